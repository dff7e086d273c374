/*
 * Checks the remittance form's description and then its process date, answering the first refusal
 * met, or nullopt when both checks pass.
 */
#include "remittances/DatosFormularioRemesa.h"

#include "app/Recursos.h"

namespace DatosFormularioRemesa {

Comprobacion Validar(const QString& descripcion, const QDate& fEmision, const QDate& hoy) {
    const QString titulo = CargarRecurso(11202);
    if (descripcion.trimmed().isEmpty()) return Rechazo{Recurso(52), titulo, MsgIcon::Information, QStringLiteral("TxtDescRemesa")};
    // The length counts the untrimmed text, so leading and trailing spaces count toward the 50
    // characters.
    if (descripcion.size() > 50) return Rechazo{Recurso(91), titulo, MsgIcon::Information, QStringLiteral("TxtDescRemesa")};
    if (fEmision < hoy) return Rechazo{Recurso(1226), titulo, MsgIcon::Information, {}};
    return std::nullopt;
}

}  // namespace DatosFormularioRemesa
