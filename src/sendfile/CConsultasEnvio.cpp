/*
 * Database queries for sending remittances (Remesas), their documents (Talones) and history
 * entries. Each function runs its body through Relanzar under the source name "CConsultasEnvio."
 * plus its own name, and passes values only through ? placeholders. Dates go to the database
 * through FechaBBDD, and amounts are turned into cents with ACentimos and back with ImporteBBDD.
 * The three export checks look only at documents with Estado = 1. Each answers true when no such
 * document breaks its rule, including when the remittance has none.
 */
#include "sendfile/CConsultasEnvio.h"

#include "app/Formato.h"
#include "data/ClaveSiguiente.h"
#include "data/Consultas.h"

namespace CConsultasEnvio {

namespace {
QString Fuente(const char* metodo) { return QStringLiteral("CConsultasEnvio.") + QLatin1String(metodo); }
}  // namespace

QList<FilaRemesaEnvio> RemesasTalones(const QString& idOrdenante, const QString& tipo) {
    return Relanzar(Fuente("RemesasTalones"), [&] {
        QList<FilaRemesaEnvio> filas;
        // The subquery sums only Estado = 1 documents, so importeActivos may differ from the
        // declared Importe. Rows with equal descriptions are kept in id order.
        ParaCadaFila(QStringLiteral("SELECT R.IdRemesa, R.Descripcion, R.IdTipo, R.Importe,"
                                    " (SELECT SUM(T.Importe) FROM Talones T WHERE T.IdRemesa = R.IdRemesa"
                                    " AND T.Estado = 1) AS Activos"
                                    " FROM Remesas R WHERE R.Idordenante = ? AND R.IdTipo = ?"
                                    " ORDER BY R.Descripcion, R.IdRemesa"),
                     {Txt(idOrdenante), Txt(tipo)}, [&](cRecordset& rs) {
                         FilaRemesaEnvio f;
                         f.idRemesa = rs.Number(QStringLiteral("IdRemesa"));
                         f.descripcion = rs.Text(QStringLiteral("Descripcion"));
                         f.tipo = rs.Text(QStringLiteral("IdTipo"));
                         f.importeDeclarado = ACentimos(rs.Number(QStringLiteral("Importe")));
                         f.importeActivos = ACentimos(rs.Number(QStringLiteral("Activos")));
                         filas.append(f);
                     });
        return filas;
    });
}

void UpdateFechaRemesa(const QDate& fecha, double idRemesa) {
    Relanzar(Fuente("UpdateFechaRemesa"), [&] {
        gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET FEmision = ? WHERE IdRemesa = ?"), false,
                               {FechaBBDD(fecha), idRemesa});
    });
}

void UpdateImporteRemesa(qint64 centimos, double idRemesa) {
    Relanzar(Fuente("UpdateImporteRemesa"), [&] {
        gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET Importe = ? WHERE IdRemesa = ?"), false,
                               {ImporteBBDD(centimos), idRemesa});
    });
}

RecordsetPtr GetRemesa(double idRemesa) {
    return Relanzar(Fuente("GetRemesa"), [&] {
        return Consulta(QStringLiteral("SELECT Descripcion, FAlta, FEmision, IdTipo, Referencia12, Referencia16, Importe,"
                                       " Idordenante FROM Remesas WHERE IdRemesa = ?"),
                        {idRemesa});
    });
}

// Inner joins: a document appears only when its account and that account's client exist. Every
// Estado value is included, in IdTalon order.
RecordsetPtr GetTalonesBenefRemesaExport(double idRemesa) {
    return Relanzar(Fuente("GetTalonesBenefRemesaExport"), [&] {
        return Consulta(
            QStringLiteral("SELECT C.Referencia AS RefCli, T.NumDoc, T.ChkDoc AS CheckNumDoc, CC.Cuenta AS CuentaAdeudo,"
                           " CC.IBAN, T.CodDoc AS TipoDoc, T.CCDoc AS CheckTipoDoc, T.Importe, T.FecVto,"
                           " T.RefTal AS Referencia12, C.Nombre AS NombreCli, C.Telefono, C.Movil, C.Email,"
                           " C.IdCliente, T.IdTalon, T.IdRemesa, T.IdCuentaCliente AS IdCuenta, T.Estado,"
                           " T.IndCobroTimbre"
                           " FROM (Clientes C INNER JOIN Cuentas_Cliente CC ON C.IdCliente = CC.IdCliente)"
                           " INNER JOIN Talones T ON CC.IdCuentaCliente = T.IdCuentaCliente"
                           " WHERE T.IdRemesa = ? ORDER BY T.IdTalon"),
            {idRemesa});
    });
}

// The lines of one document, in their Posicion order.
RecordsetPtr GetMultireferenciasTalon(double idTalon) {
    return Relanzar(Fuente("GetMultireferenciasTalon"), [&] {
        return Consulta(QStringLiteral("SELECT IdTalon AS CodTalon, Posicion, NumFact, Concepto, Importe"
                                       " FROM Multireferencia WHERE IdTalon = ? ORDER BY Posicion"),
                        {idTalon});
    });
}

long GetNumActivosExport(double idRemesa) {
    return Relanzar(Fuente("GetNumActivosExport"), [&] {
        return long(gobjConexion()
                        .Scalar(QStringLiteral("SELECT COUNT(*) FROM Talones WHERE IdRemesa = ? AND Estado = 1"),
                                {idRemesa})
                        .toLongLong());
    });
}

bool ComprobarFecVto_Export(double idRemesa, const QDate& fecha) {
    return Relanzar(Fuente("ComprobarFecVto_Export"), [&] {
        // substr keeps the first ten characters of FecVto, which are compared as text with
        // FechaBBDD(fecha). Documents without FecVto, or whose code starts otherwise, never fail.
        return !HayFila(QStringLiteral("SELECT 1 FROM Talones WHERE IdRemesa = ? AND Estado = 1"
                                       " AND substr(CodDoc, 1, 2) IN ('82', '90', '91', '83', '77')"
                                       " AND FecVto IS NOT NULL AND substr(FecVto, 1, 10) > ? LIMIT 1"),
                        {idRemesa, FechaBBDD(fecha)});
    });
}

bool Comp_Fec_Proc_Emi_export(const QDate& fecha, double idRemesa) {
    return Relanzar(Fuente("Comp_Fec_Proc_Emi_export"), [&] {
        bool bien = true;
        ParaCadaFila(QStringLiteral("SELECT FecVto FROM Talones WHERE IdRemesa = ? AND Estado = 1"
                                    " AND substr(CodDoc, 1, 2) = '77'"),
                     {idRemesa}, [&](cRecordset& rs) {
                         const QDate vto = rs.Date(QStringLiteral("FecVto"));
                         // The difference is (fecha - vto) + 1 days. Fecha 44 days after vto gives
                         // 45 and passes; 45 days after gives 46 and fails. A fecha before vto
                         // always passes. A missing or invalid FecVto fails, and the loop goes on
                         // over the remaining rows.
                         if (!vto.isValid() || vto.addDays(-1).daysTo(fecha) > 45) bien = false;
                     });
        return bien;
    });
}

bool Comprobar_Importes_Doc_Remesa(double idRemesa, long umbralEuros) {
    return Relanzar(Fuente("Comprobar_Importes_Doc_Remesa"), [&] {
        // IFNULL treats a missing amount as 0, so with umbralEuros 1 a document without Importe
        // makes the check false.
        return !HayFila(QStringLiteral("SELECT 1 FROM Talones WHERE IdRemesa = ? AND Estado = 1"
                                       " AND IFNULL(Importe, 0) < ? LIMIT 1"),
                        {idRemesa, double(umbralEuros)});
    });
}

double InsertarHistorico(const QDate& fechaGeneracion, const QString& descripcion, const QStringList& idsRemesa) {
    return Relanzar(Fuente("InsertarHistorico"), [&] {
        // The history row gets the next free IdHistorico; the closure receives that key and
        // inserts the row with it.
        const double id = InsertarConClaveSiguiente(
            QStringLiteral("Historicos"), QStringLiteral("IdHistorico"), [&](double clave) {
                return gobjConexion().Execute(
                    QStringLiteral("INSERT INTO Historicos (IdHistorico, FechaGeneracion, Descripcion) VALUES (?, ?, ?)"),
                    true, {clave, FechaBBDD(fechaGeneracion), Txt(descripcion)});
            });
        // When no key was obtained, no remittance is linked and 0 is returned.
        if (id == 0) return 0.0;
        for (const QString& idRemesa : idsRemesa)
            gobjConexion().Execute(QStringLiteral("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (?, ?)"),
                                   false, {idRemesa.trimmed().toDouble(), id});
        return id;
    });
}

}  // namespace CConsultasEnvio
