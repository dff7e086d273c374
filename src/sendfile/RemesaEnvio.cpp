#include "sendfile/RemesaEnvio.h"

#include "app/Formato.h"
#include "data/Consultas.h"

#include <cmath>

namespace {

std::optional<QString> TextoONulo(const cRecordset& rs, int columna) {
    if (rs.IsNull(columna)) return std::nullopt;
    return rs.Text(columna);
}

}  // namespace

qint64 EstadoRemesaEnvio::SumaActivos() const {
    qint64 suma = 0;
    for (const DocumentoVisto& d : activos) suma += d.importe.value_or(0);
    return suma;
}

std::optional<EstadoRemesaEnvio> LeerEstadoRemesaEnvio(double idRemesa) {
    // One statement: the remittance and its active documents as of one moment.
    std::optional<EstadoRemesaEnvio> estado;
    ParaCadaFila(QStringLiteral("SELECT R.Idordenante, R.IdTipo, R.Importe, T.IdTalon, ROUND(T.Importe * 100), T.CodDoc,"
                                " T.FecVto FROM Remesas R LEFT JOIN Talones T ON T.IdRemesa = R.IdRemesa AND T.Estado = 1"
                                " WHERE R.IdRemesa = ? ORDER BY T.IdTalon"),
                 {idRemesa}, [&](const cRecordset& rs) {
                     if (!estado) {
                         estado.emplace();
                         estado->idOrdenante = rs.Text(0);
                         estado->tipo = rs.Text(1);
                         if (!rs.IsNull(2)) estado->declarado = ACentimos(rs.Number(2));
                     }
                     if (rs.IsNull(3)) return;  // no active document
                     DocumentoVisto d;
                     d.idTalon = rs.Number(3);
                     if (!rs.IsNull(4)) d.importe = qint64(std::llround(rs.Number(4)));
                     d.codDoc = TextoONulo(rs, 5);
                     d.fecVto = TextoONulo(rs, 6);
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
