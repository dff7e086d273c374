// The document store's statements of the main window's document grid: the whole list, the
// keys with what the totals count, the rows of some keys, and one column of every row.
#include "documents/CTalonesDB.h"

#include "base/AppError.h"
#include "data/Consultas.h"

namespace {

// Builds the source text an AppError carries, such as "CTalonesDB.GetTalonesPorClave" for the
// too-many-keys error.
QString Fuente(const char* metodo) { return QStringLiteral("CTalonesDB.") + QLatin1String(metodo); }

QVariant Id(double id) { return QVariant(id); }

// The document grid's columns of documents; the conditions follow.
const QString kSelectTalonesLista = QStringLiteral(
    " SELECT O.IdTalon AS CodTalon, O.IdRemesa AS Remesa, "
    " O.FecVto AS Fecha, O.Importe AS importe, "
    " O.NumDoc AS NumDoc, O.CodDoc AS CodDoc, "
    " O.Estado AS estado, CC.Cuenta AS CuentaCli, CC.IdCuentaCliente AS IdCuentaCli, "
    " (select C.Nombre from clientes C "
    " where C.IdCliente = CC.IdCliente ) AS Cliente,"
    " ROUND(O.Importe * 100) AS CentimosTotal"
    " FROM Talones AS O LEFT JOIN Cuentas_Cliente AS CC "
    " ON CC.IdCuentaCliente = O.IdCuentaCliente");

}  // namespace

// The LEFT JOIN keeps documents without a client account, whose CuentaCli and IdCuentaCli come
// back Null. Cliente comes from a subquery, so it is also Null when the account's client row is
// missing.
RecordsetPtr CTalonesDB::GetTalonesRemesa(double dblidremesa) {
    return Consulta(kSelectTalonesLista + QStringLiteral(" WHERE O.IdRemesa = ? ORDER BY O.IdTalon"), {Id(dblidremesa)});
}

// Reads Talones alone, with no join, so it needs no account or client rows. CentimosTotal is the
// amount times 100, rounded: an Importe of 12.5 gives 1250, and a Null Importe gives Null.
RecordsetPtr CTalonesDB::GetClavesTalonesRemesa(double dblidremesa) {
    return Consulta(QStringLiteral("SELECT IdTalon AS CodTalon, Estado AS estado, ROUND(Importe * 100) AS CentimosTotal"
                                   " FROM Talones WHERE IdRemesa = ? ORDER BY IdTalon"),
                    {Id(dblidremesa)});
}

RecordsetPtr CTalonesDB::GetTalonesPorClave(double dblidremesa, std::span<const double> claves) {
    // One statement for every call: kTalonesPorClave places, those beyond the keys given
    // bound Null (which matches no document).
    static const QString sql = [] {
        // Builds the marks for the IN list: kTalonesPorClave marks joined by commas ("?, ?, …",
        // 128 in all). With the remittance's mark before them, the statement binds 129 values.
        QString marcas = QStringLiteral("?");
        for (int i = 1; i < kTalonesPorClave; ++i) marcas += QStringLiteral(", ?");
        return kSelectTalonesLista + QStringLiteral(" WHERE O.IdRemesa = ? AND O.IdTalon IN (%1)").arg(marcas);
    }();
    // A longer span would have keys with no place to bind, so it is refused with AppError 5 before
    // anything runs.
    if (claves.size() > size_t(kTalonesPorClave))
        throw AppError(5, QStringLiteral("Demasiados documentos para una lectura."), Fuente("GetTalonesPorClave"));
    // Values bind in mark order: the remittance first, then the 128 IN places. For 3 keys that is
    // 3 numbers followed by 125 Nulls, and a Null in IN never equals an IdTalon.
    return gobjConexion().Abrir(sql, [&](cValores& v) {
        v.Numero(dblidremesa);
        for (size_t i = 0; i < size_t(kTalonesPorClave); ++i) {
            if (i < claves.size()) v.Numero(claves[i]);
            else v.Nulo();
        }
    });
}

// Every branch returns the same eleven column names, so a caller reads any choice the same way.
// The columns a branch does not read are given as NULL.
RecordsetPtr CTalonesDB::GetColumnasTalonesRemesa(double dblidremesa, ColumnasListaTalones columnas) {
    switch (columnas) {
    case ColumnasListaTalones::Propias:
        return Consulta(QStringLiteral("SELECT IdTalon AS CodTalon, IdRemesa AS Remesa, FecVto AS Fecha, Importe AS importe,"
                                       " NumDoc AS NumDoc, CodDoc AS CodDoc, Estado AS estado, NULL AS CuentaCli,"
                                       " NULL AS IdCuentaCli, NULL AS Cliente, ROUND(Importe * 100) AS CentimosTotal"
                                       " FROM Talones WHERE IdRemesa = ?"),
                        {Id(dblidremesa)});
    case ColumnasListaTalones::ConCuenta:
        return Consulta(QStringLiteral("SELECT O.IdTalon AS CodTalon, O.IdRemesa AS Remesa, O.FecVto AS Fecha,"
                                       " O.Importe AS importe, O.NumDoc AS NumDoc, O.CodDoc AS CodDoc, O.Estado AS estado,"
                                       " CC.Cuenta AS CuentaCli, CC.IdCuentaCliente AS IdCuentaCli, NULL AS Cliente,"
                                       " ROUND(O.Importe * 100) AS CentimosTotal"
                                       " FROM Talones AS O LEFT JOIN Cuentas_Cliente AS CC"
                                       " ON CC.IdCuentaCliente = O.IdCuentaCliente WHERE O.IdRemesa = ?"),
                        {Id(dblidremesa)});
    // ConCliente leaves the switch and uses the full statement below. An enum value outside the
    // listed ones also reaches it.
    case ColumnasListaTalones::ConCliente: break;
    }
    return Consulta(kSelectTalonesLista + QStringLiteral(" WHERE O.IdRemesa = ?"), {Id(dblidremesa)});
}
