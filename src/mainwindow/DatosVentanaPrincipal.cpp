/*
 * Reads and writes the remittances and documents behind the main window in SQL, through Consulta,
 * ParaCadaFila and the shared gobjConexion() connection. Each list function runs one statement and
 * copies every row into the matching struct from the header. Amounts are turned into whole cents
 * with ACentimos, and a Null amount becomes 0 or nullopt depending on the field. Every write runs
 * inside a cTransaction that is committed after its last statement, so a deletion that touches
 * several tables is done as a single unit.
 */
#include "mainwindow/DatosVentanaPrincipal.h"

#include "app/Formato.h"
#include "data/Consultas.h"
#include "data/cConexion.h"

namespace {
// Type condition: every type when the code is empty.
QString CondicionTipo(const QString& strIdTipo, Params& params) {
    // The parameter is added only when a type is given, so the number of "?" marks always matches
    // params. The company comes first and the type second: "QVT" gives [company, "QVT"] and " AND
    // R.IdTipo = ?".
    if (strIdTipo.isEmpty()) return {};
    params << strIdTipo;
    return QStringLiteral(" AND R.IdTipo = ?");
}

qint64 Centimos(const cRecordset& rs, const QString& campo) {
    // A Null amount is read as 0 cents, so a grid row always has a number.
    return rs.IsNull(campo) ? 0 : ACentimos(rs.Number(campo));
}
}  // namespace

namespace DatosVentanaPrincipal {

QList<NodoRemesa> RemesasArbol(const QString& idOrdenante, const QString& strIdTipo) {
    Params p{Txt(idOrdenante)};
    // Equal descriptions are ordered by IdRemesa, which keeps the order the same from one read to
    // the next.
    const QString sql = QStringLiteral("SELECT R.IdRemesa, R.Descripcion FROM Remesas R WHERE R.Idordenante = ?") +
                        CondicionTipo(strIdTipo, p) + QStringLiteral(" ORDER BY R.Descripcion, R.IdRemesa");
    QList<NodoRemesa> l;
    ParaCadaFila(sql, p, [&](cRecordset& rs) {
        l.append({rs.Number(QStringLiteral("IdRemesa")), rs.Text(QStringLiteral("Descripcion"))});
    });
    return l;
}

QList<FilaRemesa> RemesasGrid(const QString& idOrdenante, const QString& strIdTipo) {
    Params p{Txt(idOrdenante)};
    // The document count and the history flag come from subqueries for each remittance, so the
    // grid needs only this one statement. EXISTS yields 0 or 1, which is read as an integer below.
    const QString sql =
        QStringLiteral(
            "SELECT R.IdRemesa, R.Descripcion, R.Importe,"
            " (SELECT count(*) FROM Talones T WHERE T.IdRemesa = R.IdRemesa) AS NumTalones,"
            " EXISTS (SELECT 1 FROM Remesas_Historico H WHERE H.IdRemesa = R.IdRemesa) AS Historico"
            " FROM Remesas R WHERE R.Idordenante = ?") +
        CondicionTipo(strIdTipo, p) + QStringLiteral(" ORDER BY R.Descripcion, R.IdRemesa");
    QList<FilaRemesa> l;
    ParaCadaFila(sql, p, [&](cRecordset& rs) {
        FilaRemesa f;
        f.id = rs.Number(QStringLiteral("IdRemesa"));
        f.descripcion = rs.Text(QStringLiteral("Descripcion"));
        f.importeCentimos = Centimos(rs, QStringLiteral("Importe"));
        f.numTalones = rs.Integer(QStringLiteral("NumTalones"));
        f.blnHistorico = rs.Integer(QStringLiteral("Historico")) != 0;
        l.append(f);
    });
    return l;
}

QList<FilaTalon> TalonesRemesa(double idRemesa) {
    QList<FilaTalon> l;
    ParaCadaFila(
        QStringLiteral("SELECT O.IdTalon AS CodTalon, O.FecVto AS Fecha, O.Importe AS importe, O.NumDoc AS NumDoc,"
                       " O.CodDoc AS CodDoc, O.Estado AS estado, CC.IdCuentaCliente AS IdCuenta,"
                       " CC.Cuenta AS CuentaCli, C.Nombre AS Cliente"
                       " FROM Talones O"
                       " LEFT JOIN Cuentas_Cliente CC ON CC.IdCuentaCliente = O.IdCuentaCliente"
                       " LEFT JOIN Clientes C ON C.IdCliente = CC.IdCliente"
                       " WHERE O.IdRemesa = ? ORDER BY O.IdTalon"),
        {idRemesa}, [&](cRecordset& rs) {
            FilaTalon f;
            f.id = rs.Number(QStringLiteral("CodTalon"));
            f.estado = int(rs.Integer(QStringLiteral("estado")));
            f.blnConCuenta = !rs.IsNull(QStringLiteral("IdCuenta"));
            f.cuenta = rs.Text(QStringLiteral("CuentaCli"));
            f.cliente = rs.Text(QStringLiteral("Cliente"));
            // A Null amount leaves importeCentimos as nullopt, so the grid can tell "no amount"
            // apart from zero.
            if (!rs.IsNull(QStringLiteral("importe"))) f.importeCentimos = ACentimos(rs.Number(QStringLiteral("importe")));
            f.fecVto = rs.Date(QStringLiteral("Fecha"));
            f.numDoc = rs.Text(QStringLiteral("NumDoc"));
            f.codDoc = rs.Text(QStringLiteral("CodDoc"));
            l.append(f);
        });
    return l;
}

TotalesRemesa Totales(double idRemesa) {
    TotalesRemesa t;
    // An aggregate without GROUP BY returns one row, and SQLite's total() gives 0.0 rather than
    // Null when there are no rows. For example, documents of 10.50 in state 1 and 4.25 in state 2
    // give Num 2, Importe 14.75, NumActivos 1.0 and ImporteActivos 10.5.
    RecordsetPtr rs = Consulta(
        QStringLiteral("SELECT count(*) AS Num, round(total(Importe), 2) AS Importe,"
                       " total(CASE WHEN Estado = 1 THEN 1 ELSE 0 END) AS NumActivos,"
                       " round(total(CASE WHEN Estado = 1 THEN Importe ELSE 0 END), 2) AS ImporteActivos"
                       " FROM Talones WHERE IdRemesa = ?"),
        {idRemesa});
    if (rs->IsEOF()) return t;
    t.numTalones = rs->Integer(QStringLiteral("Num"));
    t.importeCentimos = ACentimos(rs->Number(QStringLiteral("Importe")));
    // total() always returns a floating value, so the count of active documents is read as a
    // number and cast.
    t.numActivos = qint64(rs->Number(QStringLiteral("NumActivos")));
    t.importeActivosCentimos = ACentimos(rs->Number(QStringLiteral("ImporteActivos")));
    return t;
}

double BuscarDescripcion(const QString& idOrdenante, const QString& strDesc, const QString& strIdTipo) {
    // Both descriptions are trimmed and compared without case, and the stored IdTipo is trimmed
    // too. When several remittances match, LIMIT 1 with the ORDER BY returns the lowest IdRemesa.
    // The parameters follow the order of the "?" marks: description, type, company.
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT IdRemesa FROM Remesas WHERE TRIM(Descripcion) = TRIM(?) COLLATE NOCASE"
                                              " AND TRIM(IdTipo) = ? AND Idordenante = ? ORDER BY IdRemesa LIMIT 1"),
                               {Txt(strDesc), strIdTipo, Txt(idOrdenante)});
    return rs->IsEOF() ? 0 : rs->Number(QStringLiteral("IdRemesa"));
}

void GuardarDescripcion(double idRemesa, const QString& strDesc) {
    cTransaccion tr(gobjConexion());
    gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET Descripcion = ? WHERE IdRemesa = ?"), false,
                           {Txt(strDesc), idRemesa});
    tr.Commit();
}

QString TipoRemesa(double idRemesa) {
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT IdTipo FROM Remesas WHERE IdRemesa = ?"), {idRemesa});
    // The stored type is returned trimmed, so callers can compare it with codes such as "QVT".
    return rs->IsEOF() ? QString() : rs->Text(QStringLiteral("IdTipo")).trimmed();
}

std::optional<qint64> ImporteTalon(double idTalon) {
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT Importe FROM Talones WHERE IdTalon = ?"), {idTalon});
    // An amount that is missing or Null gives nullopt. It is never read as 0.
    if (rs->IsEOF() || rs->IsNull(QStringLiteral("Importe"))) return std::nullopt;
    return ACentimos(rs->Number(QStringLiteral("Importe")));
}

void GuardarImporteTalon(double idTalon, qint64 importeCentimos) {
    cTransaccion tr(gobjConexion());
    gobjConexion().Execute(QStringLiteral("UPDATE Talones SET Importe = ? WHERE IdTalon = ?"), false,
                           {ImporteBBDD(importeCentimos), idTalon});
    tr.Commit();
}

void CambiarEstadoTalon(double idTalon, int estado) {
    cTransaccion tr(gobjConexion());
    gobjConexion().Execute(QStringLiteral("UPDATE Talones SET Estado = ? WHERE IdTalon = ?"), false, {estado, idTalon});
    tr.Commit();
}

void BorrarTalon(double idTalon) {
    cConexion& c = gobjConexion();
    cTransaccion tr(c);
    // The dependent rows of the document are deleted before the document itself, all inside a
    // single transaction.
    c.Execute(QStringLiteral("DELETE FROM Multireferencia WHERE IdTalon = ?"), false, {idTalon});
    c.Execute(QStringLiteral("DELETE FROM LogImportaciones WHERE idTalon = ?"), false, {idTalon});
    c.Execute(QStringLiteral("DELETE FROM Talones WHERE IdTalon = ?"), false, {idTalon});
    tr.Commit();
}

void BorrarRemesa(double idRemesa) {
    cConexion& c = gobjConexion();
    cTransaccion tr(c);
    // This runs while the documents still exist, because the subquery finds the references through
    // Talones. If Talones were emptied first, these references would be left behind.
    c.Execute(QStringLiteral("DELETE FROM Multireferencia WHERE IdTalon IN (SELECT IdTalon FROM Talones WHERE IdRemesa = ?)"),
              false, {idRemesa});
    c.Execute(QStringLiteral("DELETE FROM LogImportaciones WHERE IdRemesa = ?"
                             " OR idTalon IN (SELECT IdTalon FROM Talones WHERE IdRemesa = ?)"),
              false, {idRemesa, idRemesa});
    c.Execute(QStringLiteral("DELETE FROM Talones WHERE IdRemesa = ?"), false, {idRemesa});
    // History entries that were only this remittance's go with it.
    c.Execute(QStringLiteral("DELETE FROM Historicos WHERE IdHistorico IN (SELECT IdHistorico FROM Remesas_Historico"
                             " WHERE IdRemesa = ?) AND IdHistorico NOT IN (SELECT IdHistorico FROM Remesas_Historico"
                             " WHERE IdRemesa <> ?)"),
              false, {idRemesa, idRemesa});
    // The links are deleted after the history statement, because that statement looks up the
    // entries through these same rows.
    c.Execute(QStringLiteral("DELETE FROM Remesas_Historico WHERE IdRemesa = ?"), false, {idRemesa});
    c.Execute(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = ?"), false, {idRemesa});
    tr.Commit();
}

}  // namespace DatosVentanaPrincipal
