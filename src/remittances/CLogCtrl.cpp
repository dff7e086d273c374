/*
 * Reads and deletes import-log runs for the viewer, each run named by company, day and run number.
 * The loading methods map CLogDb recordsets into display structs, formatting dates, accounts and
 * amounts. CargarEjecucion, EjecucionSigue and the fingerprinted DeleteLog share
 * CLogDb::HuellaEjecucion. The viewer keeps the fingerprint read with the lines, and a later check
 * or deletion goes ahead only while the current fingerprint still equals it. All work runs inside
 * Relanzar.
 */
#include "remittances/CLogCtrl.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "remittances/CLogDb.h"

namespace {
QString Fuente(const char* metodo) { return QStringLiteral("CLogCtrl.") + QLatin1String(metodo); }
}  // namespace

QList<DiaImportacion> CLogCtrl::LoadComboFechaImp(const QString& idOrdenante) {
    return Relanzar(Fuente("LoadComboFechaImp"), [&] {
        QList<DiaImportacion> dias;
        RecordsetPtr rs = CLogDb().GetDistintImportacionesFecha(idOrdenante);
        ParaCadaFila(*rs, [&](cRecordset& r) {
            const QDate d = r.Date(QStringLiteral("strFechaImportacion"));
            dias.append({d, FechaParaMostrar(d)});
        });
        return dias;
    });
}

QList<long> CLogCtrl::LoadComboOrdenImp(const QString& idOrdenante, const QDate& strFecha) {
    return Relanzar(Fuente("LoadComboOrdenImp"), [&] {
        QList<long> ordenes;
        RecordsetPtr rs = CLogDb().GetDistintImportacionesOrden(idOrdenante, strFecha);
        // Each distinct run number of the day becomes one entry, in the order the query returns
        // them.
        ParaCadaFila(*rs, [&](cRecordset& r) { ordenes << long(r.Integer(QStringLiteral("intOrden"))); });
        return ordenes;
    });
}

QString CLogCtrl::CuentaParaMostrar(const QString& cuenta) {
    // Only 20-character accounts are split: "12345678901234567890" becomes
    // "1234-5678-90-1234567890".
    if (cuenta.size() != 20) return cuenta;
    return cuenta.mid(0, 4) + QLatin1Char('-') + cuenta.mid(4, 4) + QLatin1Char('-') + cuenta.mid(8, 2) +
           QLatin1Char('-') + cuenta.mid(10, 10);
}

QList<FilaLog> CLogCtrl::LoadLineasImp(const QString& idOrdenante, const QDate& strFecha, long intOrden) {
    return Relanzar(Fuente("LoadLineasImp"), [&] {
        QList<FilaLog> filas;
        RecordsetPtr rs = CLogDb().GetLog(idOrdenante, strFecha, intOrden);
        ParaCadaFila(*rs, [&](cRecordset& r) {
            FilaLog f;
            f.remesa = r.Text(QStringLiteral("strDescRemesa"));
            f.cliente = r.Text(QStringLiteral("strIdCliente"));
            f.cuenta = CuentaParaMostrar(r.Text(QStringLiteral("strCuenta")));
            f.vencimiento = FechaParaMostrar(r.Date(QStringLiteral("strFechaVto")));
            // The amount is rounded to cents before formatting; 1234.5 becomes 123450 cents and is
            // shown with the "#,##0.00" pattern.
            f.importe = FormatoCentimos(ACentimos(r.Number(QStringLiteral("dblImporte"))), QStringLiteral("#,##0.00"));
            f.aviso = r.Text(QStringLiteral("strDescLog"));
            filas << f;
        });
        return filas;
    });
}

// This overload filters by day and run number only, so it deletes that run's rows for every
// company.
bool CLogCtrl::DeleteLog(const QDate& strFecha, long lngOrden) {
    return Relanzar(Fuente("DeleteLog"), [&] { return CLogDb().DeleteLog(strFecha, lngOrden); });
}

bool CLogCtrl::DeleteLog(const QString& idOrdenante, const QDate& strFecha, long lngOrden) {
    return Relanzar(Fuente("DeleteLog"), [&] { return CLogDb().DeleteLog(idOrdenante, strFecha, lngOrden); });
}

EjecucionLog CLogCtrl::CargarEjecucion(const QString& idOrdenante, const QDate& strFecha, long intOrden) {
    // This method reuses the "LoadLineasImp" source name for its errors.
    return Relanzar(Fuente("LoadLineasImp"), [&] {
        CLogDb db;
        EjecucionLog e;
        // The fingerprint before and after the lines: equal, the lines are of that state.
        QString antes = db.HuellaEjecucion(idOrdenante, strFecha, intOrden);
        // Up to five passes. A pass stops when the fingerprint taken after reading equals the one
        // taken before it. If no pass matches, the last lines and fingerprint read are returned.
        for (int intento = 0; intento < 5; ++intento) {
            e.filas = LoadLineasImp(idOrdenante, strFecha, intOrden);
            e.huella = db.HuellaEjecucion(idOrdenante, strFecha, intOrden);
            if (e.huella == antes) break;
            // The next pass compares against the latest fingerprint rather than the first one.
            antes = e.huella;
        }
        return e;
    });
}

bool CLogCtrl::EjecucionSigue(const QString& idOrdenante, const QDate& strFecha, long intOrden, const QString& huella) {
    return Relanzar(Fuente("EjecucionSigue"),
                    [&] { return CLogDb().HuellaEjecucion(idOrdenante, strFecha, intOrden) == huella; });
}

bool CLogCtrl::DeleteLog(const QString& idOrdenante, const QDate& strFecha, long lngOrden, const QString& huella) {
    return Relanzar(Fuente("DeleteLog"), [&] {
        cConexion& c = gobjConexion();
        // Under the write lock: the rows compared are the rows deleted.
        cTransaccion t(c);
        CLogDb db;
        // A changed or vanished run returns false before any deletion, and the transaction is not
        // committed.
        if (db.HuellaEjecucion(idOrdenante, strFecha, lngOrden) != huella) return false;
        db.DeleteLog(idOrdenante, strFecha, lngOrden);
        t.Commit();
        return true;
    });
}

Rechazo CLogCtrl::EjecucionNoExiste() {
    // The title comes from resource 10761; the message text is fixed here.
    return Rechazo{QStringLiteral("El Log de importación mostrado ya no existe."), CargarRecurso(10761), MsgIcon::Information, {}};
}
