/*
 * Runs the Aceptar checks over a snapshot of the window's boxes. ComprobarTalon returns at the
 * first failing check with a RechazoTalon, which holds the message, the title, the icon and the
 * box to focus, plus flags for the window; nullopt means every check passed. Amounts are turned
 * into whole cents before they are compared, so the limits are exact. AvisoTotalReferencias,
 * ClienteVacio and ComprobarCliente are separate steps that the caller runs on its own.
 */
#include "entry/ValidacionTalon.h"

#include "app/DigitosControl.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "base/AppError.h"
#include "documents/ReglasDocumento.h"
#include "documents/VencimientoDocumento.h"
#include "remittances/Remesa.h"

namespace RD = ReglasDocumento;

namespace {

// One text is shared by several of the account refusals.
const QString kCuentaNoValida = QString::fromUtf8("La Cuenta Bancaria introducida no es una Cuenta válida.");

bool EsQV(const QString& tipo) { return TipoRemesa::EsPropia(tipo); }
bool EsOE(const QString& tipo) { return TipoRemesa::EsOtrasEntidades(tipo); }

// Every refusal built here uses the information icon and kTituloTalones. An empty `campo` names no
// box to focus.
RechazoTalon Falla(const QString& texto, const QString& campo) {
    RechazoTalon r;
    r.rechazo = Rechazo{texto, kTituloTalones, MsgIcon::Information, campo};
    return r;
}

// The number of a text in the locale's notation; nullopt when it is not one.
std::optional<double> Numero(const QString& texto) {
    // ConvertirNumero reports bad text by throwing AppError; only that exception is turned into
    // nullopt.
    try {
        return ConvertirNumero(texto, SeparadorDecimal());
    } catch (const AppError&) {
        return std::nullopt;
    }
}

}  // namespace

// Empty text fails, and only the ASCII digits 0 to 9 pass.
bool SoloDigitos(const QString& texto) {
    if (texto.isEmpty()) return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

std::optional<qint64> CentimosDeTexto(const QString& texto) {
    const auto n = Numero(texto.trimmed());
    if (!n) return std::nullopt;
    return ACentimos(*n);
}

std::optional<RechazoTalon> ComprobarTalon(const DocumentoEntrada& d, const ContextoValidacion& c) {
    const QString entidad = d.entidad.trimmed();
    const QString oficina = d.oficina.trimmed();
    const QString dc = d.dc.trimmed();
    const QString numCuenta = d.numCuenta.trimmed();
    const QString entidadBox = QStringLiteral("txtEntidad");

    // Account code: the focus always goes to the entity box.
    if (entidad.size() != 4) return Falla(kCuentaNoValida, entidadBox);
    // A QV-type remittance needs an account of the institution's own entity, and an OE-type one
    // refuses it. Both refusals ask the window to unlock the entity box.
    if (EsQV(d.tipoRemesa) && !RD::EsEntidadPropia(entidad)) {
        auto r = Falla(QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo Corvanta."), entidadBox);
        r.desbloquearEntidad = true;
        return r;
    }
    if (EsOE(d.tipoRemesa) && RD::EsEntidadPropia(entidad)) {
        auto r = Falla(QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo 'Otras Entidades'."), entidadBox);
        r.desbloquearEntidad = true;
        return r;
    }
    if (oficina.size() != 4) return Falla(QString::fromUtf8("La Cuenta no es válida."), entidadBox);
    if (d.numCuenta.size() != 10) return Falla(kCuentaNoValida, entidadBox);
    // Check digits are computed over digits only: any other character makes the account invalid.
    if (dc.isEmpty() || dc.size() != 2 || !SoloDigitos(entidad + oficina + dc + numCuenta) ||
        dc != CalcularDC(entidad + oficina, numCuenta))
        return Falla(kCuentaNoValida, entidadBox);

    // Amount.
    const QString importeBox = QStringLiteral("txtNumImporte");
    const QString importe = d.importe.trimmed();
    if (importe.isEmpty()) return Falla(QString::fromUtf8("El Importe del Talón no es válido."), importeBox);
    const std::optional<double> valor = Numero(importe);
    // Text that is not a number and any amount whose cents come to 0 both get the "cannot be 0"
    // message.
    if (!valor || ACentimos(*valor) == 0) return Falla(QString::fromUtf8("El Importe del Talón no puede ser 0."), importeBox);
    const qint64 centimos = ACentimos(*valor);
    // The threshold is given in whole euros, so 3000 becomes 300000 cents. QVT and OET need the
    // amount to be at most that, QVN and OEN need more than it, so exactly the threshold belongs
    // to the T types.
    const qint64 umbral = qint64(c.importeTruncable) * 100;
    // The refusal carries this plain edition of the amount so the window can rewrite the box with
    // it.
    const QString edicion = Formato(*valor, QStringLiteral("#0.#0")).trimmed();
    const QString sufijoUmbral = QStringLiteral(" ") + c.strImporteTruncable + QString::fromUtf8(" €");
    if ((d.tipoRemesa == QLatin1String("QVT") || d.tipoRemesa == QLatin1String("OET")) && centimos > umbral) {
        auto r = Falla(QString::fromUtf8("El Importe del Talón no es válido, tiene que ser menor o igual que") + sufijoUmbral, importeBox);
        r.importeEdicion = edicion;
        return r;
    }
    if ((d.tipoRemesa == QLatin1String("QVN") || d.tipoRemesa == QLatin1String("OEN")) && centimos <= umbral) {
        auto r = Falla(QString::fromUtf8("El Importe del Talón no es válido, tiene que ser mayor que") + sufijoUmbral, importeBox);
        r.importeEdicion = edicion;
        return r;
    }
    const QString codigoCaja = d.codDoc;
    // Familia needs at least two characters of the code. A limit that does not parse skips the
    // check, and an amount equal to the limit is refused.
    if (codigoCaja.size() >= 2 && RD::ConLimiteImporte(RD::Familia(codigoCaja))) {
        if (const auto limite = Numero(c.importeValidacion); limite && centimos >= ACentimos(*limite)) {
            auto r = Falla(QString::fromUtf8("El Importe del Talón es incorrecto, tiene que ser menor que ") +
                               Formato(*limite, QStringLiteral("#,###.00")) +
                               QString::fromUtf8(" € para este código de Documento"),
                           importeBox);
            r.importeEdicion = edicion;
            return r;
        }
    }

    // Document code.
    const QString codBox = QStringLiteral("cboCodDoc");
    const QString codigo = d.codDoc.trimmed();
    const QString familia = RD::Familia(codigo);
    // The code must be exactly four digits and its family must appear in the "~"-separated list;
    // `contains` is a substring test on that list, so "42" passes against "42~82".
    if (codigo.isEmpty() || codigo.size() != 4 || !c.tiposValidos.contains(familia) || !SoloDigitos(codigo))
        return Falla(QString::fromUtf8("El Código de Documento del Talón no es válido."), codBox);
    if (RD::EsPlazo45(familia) && EsQV(d.tipoRemesa))
        return Falla(QString::fromUtf8("El código de Documento del Talón es incorrecto si la remesa es Corvanta"), codBox);
    // The check digit is compared as text with Mod7 of the trimmed code.
    if (d.chkCodDoc.trimmed() != Mod7(codigo))
        return Falla(QString::fromUtf8("El dígito de control del Código de Documento no es válido."), QStringLiteral("txtChkCodDoc"));

    // Document number.
    const QString numDoc = d.numDoc.trimmed();
    if (numDoc.isEmpty() || numDoc.size() != 7 || !SoloDigitos(numDoc))
        return Falla(QString::fromUtf8("El Número de Documento del Talón no es válido."), QStringLiteral("txtNumDoc"));
    // Only codes that ControlaNumero selects need the number's check digit, which is computed by
    // Mod7Largo over the code followed by the seven-digit number.
    if (RD::ControlaNumero(d.codDoc)) {
        const QString chk = d.chkDocumento.trimmed();
        if (chk.isEmpty())
            return Falla(QString::fromUtf8("Debe rellenar el dígito de control del Número de Documento."), QStringLiteral("txtChkDocumento"));
        if (chk != Mod7Largo(codigo + numDoc))
            return Falla(QString::fromUtf8("El dígito de control del Número de Documento no es válido."), QStringLiteral("txtChkDocumento"));
    }

    // Due date and note type.
    if (RD::ConVencimiento(familia)) {
        const QString fechaBox = QStringLiteral("dtpFecha");
        // A due date that is still pending is refused before the date itself is compared with the
        // process dates.
        if (d.tapa == EstadoTapaFecha::FechaPendiente)
            return Falla(QString::fromUtf8("La Fecha de Vencimiento del Talón no es válida."), fechaBox);
        if (const Comprobacion r =
                ComprobarVencimientoProceso(d.tipoRemesa, codigo, d.fecha, c.fechaProceso, c.fechaProceso77))
            return Falla(r->texto, r->campo);
        // Every dated family except the 45-day one needs a note type. The refusal names no box to
        // focus.
        if (!RD::EsPlazo45(familia) && !d.alPortador && !d.otros)
            return Falla(QString::fromUtf8("Debe seleccionar el Tipo de Pagaré (Al portador u Otros)."), QString());
    }

    // First reference amount.
    if (d.filasReferencias > 0 && d.importeFactura.trimmed().isEmpty())
        return Falla(QString::fromUtf8("Debe especificar el Importe de la Factura."), QStringLiteral("txtImporteFactura"));
    return std::nullopt;
}

bool AvisoTotalReferencias(const DocumentoEntrada& d, qint64 totalReferenciasCentimos) {
    // With no references there is no warning. A document amount that does not parse always warns,
    // and any one-cent difference from the total warns.
    if (d.filasReferencias <= 0) return false;
    const auto importe = CentimosDeTexto(d.importe);
    return !importe || *importe != totalReferenciasCentimos;
}

bool ClienteVacio(const DocumentoEntrada& d) {
    // Each of the six texts is trimmed, so a box holding only spaces counts as blank.
    return d.claveCli.trimmed().isEmpty() && d.nombreCli.trimmed().isEmpty() && d.referenciaCli.trimmed().isEmpty() &&
           d.movilCli.trimmed().isEmpty() && d.emailCli.trimmed().isEmpty() && d.telefonoCli.trimmed().isEmpty();
}

Comprobacion ComprobarCliente(const DocumentoEntrada& d) {
    // The client key is checked before the e-mail, so a missing key is reported first.
    if (d.claveCli.trimmed().isEmpty())
        return Rechazo{QString::fromUtf8("Debe especificar un Cliente."), kTituloTalones, MsgIcon::Information,
                       QStringLiteral("txtClaveCli")};
    if (!blnValidarEmail(d.emailCli.trimmed()))
        return Rechazo{QString::fromUtf8("La dirección de correo electrónico no es válida."), kTituloTalones,
                       MsgIcon::Information, QStringLiteral("txtEmailCli")};
    return std::nullopt;
}
