/*
 * Writes, reads and deletes rows of LogImportaciones. A run is the set of rows sharing a day and a
 * run number, and each row has a position within its run. InsertarEjecucion takes the next run
 * number of the day and inserts every line under it in one transaction, with each InsertLog taking
 * the next position. Queries by company join Remesas on IdRemesa. Every day argument passes
 * through Dia, and HuellaEjecucion serializes a run's rows into a text that CLogCtrl compares to
 * detect changes.
 */
#include "remittances/CLogDb.h"

#include "base/AppError.h"
#include "data/Consultas.h"

namespace {

QString Fuente(const char* metodo) { return QStringLiteral("CLogDb.") + QLatin1String(metodo); }

// A day argument: an invalid date is refused as the locale refused a text that is no date.
QVariant Dia(const QDate& fecha) {
    // Thrown before any SQL runs, so an invalid day never reaches a query as a null parameter.
    if (!fecha.isValid()) throw AppError(13, QStringLiteral("No coinciden los tipos"), QString());
    return FechaBBDD(fecha);
}

}  // namespace

bool CLogDb::InsertLog(const LineaLog& colImporLog) {
    return Relanzar(Fuente("InsertLog"), [&] {
        // The day is checked before the position is read.
        const QVariant dia = Dia(colImporLog.fecha);
        // The position is computed per line, so the first line of a new run gets 0, the next 1,
        // and so on.
        const long posicion = GetUltimaPosicion(colImporLog.fecha, colImporLog.orden);
        return gobjConexion().Execute(
            QStringLiteral("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            false,
            {dia, qlonglong(colImporLog.orden), qlonglong(posicion), colImporLog.idRemesa, colImporLog.idTalon,
             Txt(colImporLog.descripcion)});
    });
}

// lineas is taken by value, so the loop can overwrite fecha and orden without touching the
// caller's list.
long CLogDb::InsertarEjecucion(const QDate& fecha, QList<LineaLog> lineas) {
    return Relanzar(Fuente("InsertLog"), [&]() -> long {
        // An empty list returns 0 without opening a transaction or taking a run number.
        if (lineas.isEmpty()) return 0;
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        // The run number is read inside the transaction that inserts its lines.
        const long orden = GetUltimoOrden(fecha);
        for (LineaLog& l : lineas) {
            l.fecha = fecha;
            l.orden = orden;
            InsertLog(l);
        }
        t.Commit();
        return orden;
    });
}

RecordsetPtr CLogDb::GetDistintImportacionesFecha(const QString& idOrdenante) {
    return Relanzar(Fuente("GetDistintImportacionesFecha"), [&] {
        // DISTINCT gives one entry per day, however many runs or rows that day has.
        return Consulta(QStringLiteral("SELECT DISTINCT L.FechaImportacion AS strFechaImportacion"
                                       " FROM Remesas R INNER JOIN LogImportaciones L ON R.IdRemesa = L.IdRemesa"
                                       " WHERE R.Idordenante = ? ORDER BY L.FechaImportacion"),
                        {Txt(idOrdenante)});
    });
}

RecordsetPtr CLogDb::GetDistintImportacionesOrden(const QString& idOrdenante, const QDate& strFecha) {
    return Relanzar(Fuente("GetDistintImportacionesOrden"), [&] {
        return Consulta(QStringLiteral("SELECT DISTINCT L.Orden AS intOrden"
                                       " FROM Remesas R INNER JOIN LogImportaciones L ON R.IdRemesa = L.IdRemesa"
                                       " WHERE L.FechaImportacion = ? AND R.Idordenante = ? ORDER BY L.Orden"),
                        {Dia(strFecha), Txt(idOrdenante)});
    });
}

RecordsetPtr CLogDb::GetLog(const QString& idOrdenante, const QDate& strFecha, long intOrden) {
    return Relanzar(Fuente("GetLog"), [&] {
        // The inner join on Talones drops log rows whose document is gone. The left join on
        // Cuentas_Cliente keeps documents without an account, with a null client and account. Rows
        // are ordered by remittance description (ESPANOL collation), then client, due date and
        // position.
        return Consulta(
            QStringLiteral("SELECT R.Descripcion AS strDescRemesa, CC.IdCliente AS strIdcliente, CC.Cuenta AS strCuenta,"
                           " T.FecVto AS strFechaVto, T.Importe AS dblImporte, L.Descripcion AS strDescLog"
                           " FROM ((LogImportaciones L INNER JOIN Remesas R ON L.IdRemesa = R.IdRemesa)"
                           " INNER JOIN Talones T ON L.idTalon = T.IdTalon)"
                           " LEFT JOIN Cuentas_Cliente CC ON T.IdCuentaCliente = CC.IdCuentaCliente"
                           " WHERE L.FechaImportacion = ? AND L.Orden = ? AND R.Idordenante = ?"
                           " ORDER BY R.Descripcion COLLATE ESPANOL, CC.IdCliente, T.FecVto, L.Posicion"),
            {Dia(strFecha), qlonglong(intOrden), Txt(idOrdenante)});
    });
}

bool CLogDb::DeleteLogRemesa(double dblidremesa) {
    return Relanzar(Fuente("DeleteLogRemesa"), [&] {
        return gobjConexion().Execute(QStringLiteral("DELETE FROM LogImportaciones WHERE IdRemesa = ?"), false,
                                      {dblidremesa});
    });
}

bool CLogDb::DeleteLog(const QDate& strFecha, long lngOrden) {
    return Relanzar(Fuente("DeleteLog"), [&] {
        return gobjConexion().Execute(QStringLiteral("DELETE FROM LogImportaciones WHERE FechaImportacion = ? AND Orden = ?"),
                                      false, {Dia(strFecha), qlonglong(lngOrden)});
    });
}

bool CLogDb::DeleteLog(const QString& idOrdenante, const QDate& strFecha, long lngOrden) {
    return Relanzar(Fuente("DeleteLog"), [&] {
        // Only rows of the company's remittances are removed; other companies' rows with the same
        // day and run number remain.
        return gobjConexion().Execute(
            QStringLiteral("DELETE FROM LogImportaciones WHERE FechaImportacion = ? AND Orden = ?"
                           " AND IdRemesa IN (SELECT IdRemesa FROM Remesas WHERE Idordenante = ?)"),
            false, {Dia(strFecha), qlonglong(lngOrden), Txt(idOrdenante)});
    });
}

QString CLogDb::HuellaEjecucion(const QString& idOrdenante, const QDate& strFecha, long intOrden) {
    return Relanzar(Fuente("HuellaEjecucion"), [&] {
        QString huella;
        // Ordering by rowid makes the same set of rows always produce the same text. Including
        // rowid means a row deleted and reinserted with the same values still changes the
        // fingerprint.
        ParaCadaFila(QStringLiteral("SELECT L.rowid, L.Posicion, L.IdRemesa, L.idTalon, L.Descripcion FROM LogImportaciones L"
                                    " WHERE L.FechaImportacion = ? AND L.Orden = ?"
                                    " AND L.IdRemesa IN (SELECT IdRemesa FROM Remesas WHERE Idordenante = ?) ORDER BY L.rowid"),
                     {Dia(strFecha), qlonglong(intOrden), Txt(idOrdenante)}, [&](cRecordset& rs) {
                         for (int i = 0; i < rs.FieldCount(); ++i)
                             huella += (rs.IsNull(i) ? QStringLiteral("~") : rs.Text(i)) + QLatin1Char('|');
                         huella += QLatin1Char('\n');
                     });
        return huella;
    });
}

long CLogDb::GetUltimoOrden(const QDate& strFecha) {
    return Relanzar(Fuente("GetUltimoOrden"), [&] {
        // A run number once given on a day is not given again that day, though its run was
        // deleted since (ClavesDadas keeps the highest deleted one of each day).
        const QVariant dia = Dia(strFecha);
        // The larger of the day's highest live run and the ClavesDadas record, plus one. A live
        // maximum of 3 and a recorded 5 give 6; neither present gives 0 + 1 = 1.
        const QVariant v = gobjConexion().Scalar(
            QStringLiteral("SELECT max(coalesce((SELECT MAX(Orden) FROM LogImportaciones WHERE FechaImportacion = ?), 0),"
                           " coalesce((SELECT Maximo FROM ClavesDadas WHERE Tabla = 'LogImportaciones' AND Grupo = ?), 0))"
                           " + 1 AS intOrden"),
            {dia, dia});
        // An invalid result also yields 1, the first run of a day.
        return v.isValid() ? long(v.toLongLong()) : 1L;
    });
}

long CLogDb::GetUltimaPosicion(const QDate& strFecha, long intOrden) {
    return Relanzar(Fuente("GetUltimaPosicion"), [&] {
        const QVariant v = gobjConexion().Scalar(
            QStringLiteral("SELECT MAX(Posicion) + 1 AS lngPosicion FROM LogImportaciones"
                           " WHERE FechaImportacion = ? AND Orden = ?"),
            {Dia(strFecha), qlonglong(intOrden)});
        // With no rows in the run, MAX gives null; an invalid result yields 0, the first position
        // of a new run.
        return v.isValid() ? long(v.toLongLong()) : 0L;
    });
}
