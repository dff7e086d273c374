/*
 * Checks a document's due date against its remittance's process date and returns a refusal aimed
 * at dtpFecha when a rule is broken. Only codes whose family has a due date are checked. The
 * remittance type picks the upper limit, and the 45-day family also gets a window check through
 * blnFechaEnPlazo.
 */
#include "documents/VencimientoDocumento.h"

#include "app/Fechas.h"
#include "base/AppError.h"
#include "documents/ReglasDocumento.h"
#include "remittances/Remesa.h"

namespace RD = ReglasDocumento;

namespace {

const QString kFechaSuperior = QString::fromUtf8("La Fecha de Vencimiento del Talón es incorrecta, no puede ser superior");

Rechazo Falla(const QString& texto) { return Rechazo{texto, {}, MsgIcon::Information, QStringLiteral("dtpFecha")}; }

}  // namespace

Comprobacion ComprobarVencimientoProceso(const QString& tipoRemesa, const QString& codDoc, const QDate& fechaVto,
                                         const QDate& fechaProceso, const QDate& fechaProceso45) {
    const QString familia = RD::Familia(codDoc.trimmed());
    if (!RD::ConVencimiento(familia)) return std::nullopt;
    if (TipoRemesa::EsPropia(tipoRemesa) && fechaVto > fechaProceso)
        return Falla(kFechaSuperior + QStringLiteral("\r") + QStringLiteral("a la fecha de proceso de la remesa."));
    // With no valid process date this limit is not checked at all.
    if (TipoRemesa::EsOtrasEntidades(tipoRemesa) && fechaProceso.isValid() && fechaVto > SiguienteDiaHabil(fechaProceso))
        return Falla(kFechaSuperior + QStringLiteral("\r") +
                     QString::fromUtf8("al siguiente día habil de la fecha de proceso de la remesa."));
    if (RD::EsPlazo45(familia)) {
        // A valid fechaProceso45 wins; otherwise the remittance's own process date is used.
        const QDate proceso = fechaProceso45.isValid() ? fechaProceso45 : fechaProceso;
        bool enPlazo = false;
        // If blnFechaEnPlazo raises AppError, the error is swallowed and enPlazo stays false, so
        // the document is refused as out of term.
        try {
            enPlazo = blnFechaEnPlazo(proceso, fechaVto);
        } catch (const AppError&) {
        }
        if (!enPlazo)
            return Falla(QString::fromUtf8("Fecha de vencimiento del talón es incorrecta.") + QStringLiteral("\r\n") +
                         kMsgFechaFueraDePlazo);
    }
    return std::nullopt;
}
