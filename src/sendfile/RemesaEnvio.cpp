/*
 * Reads what the send-file checks rely on for one remittance and words the two refusals that stop
 * a generation. LeerEstadoRemesaEnvio runs a single query. Its first row fills the company, type
 * and declared amount, and each row that carries a document appends one DocumentoVisto.
 * SumaActivos and DocumentoNoEscribible then walk that list in the order it was read. The refusal
 * builders only format text and hand back a Rechazo with the exclamation icon.
 */
#include "sendfile/RemesaEnvio.h"

#include "app/Formato.h"
#include "data/Consultas.h"
#include "documents/CTalonesDB.h"

#include <cmath>

namespace {

// A stored Null becomes nullopt rather than an empty text, because the checks treat the two
// differently.
std::optional<QString> TextoONulo(const cRecordset& rs, int columna) {
    if (rs.IsNull(columna)) return std::nullopt;
    return rs.Text(columna);
}

}  // namespace

// A document whose amount was Null adds nothing to the sum; amounts are already whole cents.
qint64 EstadoRemesaEnvio::SumaActivos() const {
    qint64 suma = 0;
    for (const DocumentoVisto& d : activos) suma += d.importe.value_or(0);
    return suma;
}

// Because activos is read ordered by IdTalon, this finds the lowest-keyed unwritable document. The
// pointer points into activos and is valid only while that list is unchanged.
const DocumentoVisto* EstadoRemesaEnvio::DocumentoNoEscribible() const {
    for (const DocumentoVisto& d : activos)
        if (!d.Escribible()) return &d;
    return nullptr;
}

std::optional<EstadoRemesaEnvio> LeerEstadoRemesaEnvio(double idRemesa) {
    // One statement: the remittance and its active documents as of one moment, each joined to
    // its account and client as the writer joins it.
    static const QString sql =
        QStringLiteral("SELECT R.Idordenante, R.IdTipo, R.Importe, T.IdTalon, ROUND(T.Importe * 100), T.CodDoc,"
                       " T.FecVto, T.NumDoc, CC.IdCuentaCliente, substr(CC.Cuenta, 1, 4), C.IdCliente"
                       " FROM Remesas R LEFT JOIN Talones AS T ON T.IdRemesa = R.IdRemesa AND T.Estado = 1") +
        UnionesCuentaClienteEnvio() + QStringLiteral(" WHERE R.IdRemesa = ? ORDER BY T.IdTalon");
    // Stays nullopt only when the query returns no row, that is when the key names no remittance.
    std::optional<EstadoRemesaEnvio> estado;
    // The documents are LEFT JOINed, so a remittance without any active document still gives one
    // row, with Null document columns.
    ParaCadaFila(sql, {idRemesa}, [&](const cRecordset& rs) {
                     // The remittance columns repeat on every row, so only the first row sets
                     // them.
                     if (!estado) {
                         estado.emplace();
                         estado->idOrdenante = rs.Text(0);
                         estado->tipo = rs.Text(1);
                         if (!rs.IsNull(2)) estado->declarado = ACentimos(rs.Number(2));
                     }
                     // This is the single all-Null row of a remittance without active documents.
                     // The state is kept with an empty list.
                     if (rs.IsNull(3)) return;  // no active document
                     DocumentoVisto d;
                     d.idTalon = rs.Number(3);
                     // The query already multiplies by 100 and rounds. llround only turns that
                     // double into a qint64 of cents.
                     if (!rs.IsNull(4)) d.importe = qint64(std::llround(rs.Number(4)));
                     d.codDoc = TextoONulo(rs, 5);
                     d.fecVto = TextoONulo(rs, 6);
                     d.numDoc = rs.Text(7);
                     // Column 8 is the account's key from the join: Null means no account row was
                     // found, and column 10 does the same for the client.
                     d.conCuenta = !rs.IsNull(8);
                     d.entidad = rs.Text(9);
                     d.conCliente = !rs.IsNull(10);
                     estado->activos << d;
                 });
    return estado;
}

Rechazo RechazoRemesaCambiada(const QString& descripcion, const QString& titulo) {
    return Rechazo{QStringLiteral("La remesa «%1» ha cambiado mientras se preparaba el fichero de envío: sus documentos o "
                                  "su importe ya no son los que se comprobaron.\r\nNo se ha generado el fichero ni se ha "
                                  "grabado nada. Vuelva a generarlo.")
                       .arg(descripcion),
                   titulo, MsgIcon::Exclamation, {}};
}

// Two wordings. A document with an account but no client names its entity when known, and one
// without an account says so. Both end by saying no file will be generated.
Rechazo RechazoDocumentoNoEscribible(const DocumentoVisto& d, const QString& descripcion, const QString& titulo) {
    QString texto = QStringLiteral("El documento nº ") + d.numDoc;
    if (d.conCuenta) {
        if (!d.entidad.isEmpty()) texto += QStringLiteral(" de la entidad ") + d.entidad;
        texto += QStringLiteral(", en la remesa «%1», tiene una cuenta de cliente sin su cliente").arg(descripcion);
    } else {
        texto += QStringLiteral(" de la remesa «%1» no tiene cuenta de cliente").arg(descripcion);
    }
    return Rechazo{texto + QStringLiteral(" y no se puede escribir en el fichero de envío.\r\nEl fichero de exportación "
                                          "no se generará"),
                   titulo, MsgIcon::Exclamation, {}};
}
