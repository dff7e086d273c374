// The rule checks of the staged records of the send-file import: each one says whether its
// record may be stored, writes its incidences and queues its log lines.
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/ImportacionEnvioDetalle.h"

#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "base/AppError.h"
#include "remittances/Remesa.h"

using namespace ImportacionEnvioDetalle;
namespace RD = ReglasDocumento;

bool ImportacionEnvio::ComprobarTypeRemesa() {
    // Fills a blank description from m_txtRemesa; the remittance is never refused here.
    if (tRemesa.Descripcion.trimmed().isEmpty() && !m_txtRemesa.isEmpty()) tRemesa.Descripcion = m_txtRemesa;
    return true;
}

bool ImportacionEnvio::ValidarClaveOrdenante() {
    const QString clave = tOrdenante.IdOrdenante.trimmed();
    // The key is checked trimmed, but upper-cased as held, surrounding blanks included.
    if (blnValidarNIF(clave) || blnValidarCIF(clave)) {
        tOrdenante.IdOrdenante = tOrdenante.IdOrdenante.toUpper();
        return true;
    }
    return false;
}

bool ImportacionEnvio::ComprobarTypeordenante() {
    tOrdenanteImport& o = tOrdenante;
    // Each refusal raises OrdenantesErroneos first, so the message number is this drawer's
    // ordinal. With 3 treated and none refused, it reads "nº 4".
    auto rechazar = [&](const QString& mensaje) {
        ++contadores.OrdenantesErroneos;
        Anadir(QStringLiteral("Error en el ordenante nº ") +
               QString::number(m_ordenantesTratados + contadores.OrdenantesErroneos) + QStringLiteral(" - ") + mensaje +
               kCrLf);
        return false;
    };
    try {
        // Hyphens are removed from the stored key before any check, so the cleaned key is kept
        // even when the drawer is refused.
        o.IdOrdenante.remove(QLatin1Char('-'));
        const QString ent = o.Entidad.trimmed(), ofi = o.Oficina.trimmed(), cta = o.Cuenta.trimmed(), dc = o.DC.trimmed();
        // The account is checked before the key. Blank parts, a check digit other than
        // CalcularDC's, or an account that CuentaCorvantaValida rejects under the configured
        // prefixes all give "Cuenta Incorrecta".
        if (ent.isEmpty() || ofi.isEmpty() || cta.isEmpty() || dc.isEmpty()) return rechazar(QStringLiteral("Cuenta Incorrecta"));
        if (dc != CalcularDC(ent + ofi, cta)) return rechazar(QStringLiteral("Cuenta Incorrecta"));
        if (!m_servicios.CuentaCorvantaValida(ent, cta, m_ctx.prefijosCuentas))
            return rechazar(QStringLiteral("Cuenta Incorrecta"));
        const QString clave = o.IdOrdenante.trimmed();
        if (clave.isEmpty()) return rechazar(QStringLiteral("Falta el Idordenante "));
        if (!blnValidarCIF(clave) && !blnValidarNIF(clave))
            return rechazar(QStringLiteral("La Clave del ordenante debe ser un NIF/CIF"));
        o.IdOrdenante = o.IdOrdenante.toUpper();
        // A user works for the session's company: another company of the file is stored only
        // by a user who may administer companies.
        if (!m_ctx.puedeAdministrarEmpresas &&
            o.IdOrdenante.trimmed().compare(m_ctx.idOrdenanteSesion.trimmed(), Qt::CaseInsensitive) != 0)
            return rechazar(QStringLiteral("La empresa no coincide con la de la sesión"));
        // A wrong IBAN does not refuse the drawer. It is reported under the ordinal a refusal
        // would use (no counter is raised, hence the +1) and replaced by the one computed from the
        // account.
        if (!o.IBAN.trimmed().isEmpty()) {
            const QString calculado = CalcularDCIBAN(o.Entidad + o.Oficina + o.DC + o.Cuenta);
            if (o.IBAN.toUpper() != calculado) {
                Anadir(QStringLiteral("Error en el ordenante nº ") +
                       QString::number(m_ordenantesTratados + contadores.OrdenantesErroneos + 1) + QStringLiteral(" - ") +
                       QStringLiteral("El código IBAN de la cuenta de la empresa es incorrecto") + kCrLf);
                o.IBAN = calculado;
            }
        }
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// An incidence of the staged client, under the client's number in the clients-only import and
// under the document's otherwise (the counters do not change in here).
void ImportacionEnvio::AnadirErrorCliente(bool blnImportBenef, const QString& mensaje) {
    if (!blnImportBenef) return AnadirErrorDocumento(mensaje);
    // Numbered as clients treated plus clients refused plus one, which names the client being
    // checked.
    Anadir(QStringLiteral("Error en el Cliente nº ") +
           QString::number(m_clientesTratados + contadores.ClientesErroneos + 1) + QStringLiteral(" - ") +
           mensaje + kCrLf);
}

bool ImportacionEnvio::ComprobarTypeBenef(bool blnImportBenef) {
    tBenefImport& b = tBenef;
    // ultimo keeps the last incidence text so the catch can repeat it.
    auto linea = [&](const QString& mensaje) { AnadirErrorCliente(blnImportBenef, mensaje); };
    QString ultimo;
    bool aceptado = true;
    try {
        b.CodCliente.remove(QLatin1Char('-'));
        // After hyphens are removed, a code that is a valid NIF or CIF is upper-cased.
        if (blnValidarCIF(b.CodCliente) || blnValidarNIF(b.CodCliente)) b.CodCliente = b.CodCliente.toUpper();
        // Only a blank client code refuses the client; the later checks clear the bad field and
        // carry on.
        if (EnBlanco(b.CodCliente)) {
            ultimo = QStringLiteral(" Clave de Cliente incorrecta ");
            linea(ultimo);
            Rellena_strErrores(12);
            aceptado = false;
        }
        // A wrong check digit keeps the client but strips its whole account and the document's
        // client account, so the document is stored with no account.
        if (b.DC != CalcularDC(b.Entidad, b.Oficina, b.Cuenta)) {
            ultimo = QStringLiteral("Cuenta de Cliente erronea, no se asociará el documento a ninguna cuenta") + kCrLf;
            linea(ultimo);
            b.Cuenta.clear();
            b.DC.clear();
            b.Entidad.clear();
            b.Oficina.clear();
            tTalon.IdCtaCliente.clear();
            Rellena_strErrores(19);
        }
        // A given IBAN that differs from the one computed from the account parts is replaced
        // without a message. Those parts may have just been cleared above.
        if (!EnBlanco(b.IBAN)) {
            const QString calculado = CalcularDCIBAN(b.Entidad, b.Oficina, b.DC, b.Cuenta);
            if (b.IBAN.toUpper() != calculado) b.IBAN = calculado;
        }
        // Email, phone and mobile are each checked only when not blank, and a bad one is cleared
        // rather than stored.
        if (!EnBlanco(b.Email) && !blnValidarEmail(b.Email)) {
            ultimo = QStringLiteral(" Email del Cliente incorrecto, no se actualizará este campo ");
            linea(ultimo);
            b.Email.clear();
        }
        if (!EnBlanco(b.Telefono) && !EsNumeroEnvio(b.Telefono)) {
            ultimo = QStringLiteral(" Telefono del Cliente incorrecto, no se actualizará este campo ");
            linea(ultimo);
            b.Telefono.clear();
        }
        if (!EnBlanco(b.Movil) && !EsNumeroEnvio(b.Movil)) {
            ultimo = QStringLiteral(" Movil del Cliente incorrecto, no se actualizará este campo ");
            linea(ultimo);
            b.Movil.clear();
        }
        return aceptado;
    } catch (const AppError&) {
        // On AppError the last message is written again (empty if none was set yet) and the client
        // is refused.
        linea(ultimo);
        return false;
    }
}

// The incidence of the staged document: the error number, its line, and its log line unless
// `registrar` is false. Out of the way of the checks, which mostly find nothing.
void ImportacionEnvio::ErrorDocumento(int n, const QString& texto, bool registrar) {
    // Any broken rule sets Estado 3 and records its number in m_error, overwriting an earlier one.
    tTalon.Estado = 3;
    m_error = n;
    AnadirErrorDocumento(texto);
    // Date rules pass false and are logged once afterwards by ComprobarTypeTalon.
    if (registrar) Rellena_strErrores(n);
}

// The document's number, written only with an incidence (the counters do not change in here).
void ImportacionEnvio::AnadirErrorDocumento(const QString& texto) {
    // The ordinal is the imported count plus one, which names the document in hand.
    Anadir(QStringLiteral("Error en el documento nº ") + QString::number(contadores.TalonesImportados + 1) +
           QStringLiteral(" - ") + texto + kCrLf);
}

bool ImportacionEnvio::ComprobarTypeTalon(const QString& strTipoProducto) {
    tTalonImport& t = tTalon;
    QString ultimaAviso;  // incidence text of the last of rules 12.1, 12.2 and 13 broken
    auto error = [this](int n, const QString& texto, bool registrar = true) { ErrorDocumento(n, texto, registrar); };
    try {
        // Estado starts at 1 and each broken rule sets it to 3. The method returns true even then,
        // and false only when an AppError escapes.
        t.Estado = 1;
        // A missing process date becomes today and stays so until the next header sets it again.
        if (!m_fechaProceso.isValid()) m_fechaProceso = m_ctx.hoy;
        const QStringView familia = RD::Familia(QStringView(t.CodDoc));
        // Only families with a due date check it. An invalid date becomes today (rule 1). A QV
        // product refuses a date after the process date (rule 2); other products refuse one after
        // the next working day (rule 3). Plazo-45 families must also fall within blnFechaEnPlazo's
        // window (rule 33).
        if (RD::ConVencimiento(familia)) {
            int errorFecha = 0;
            if (!t.FechaVto.isValid()) {
                error(1, QStringLiteral("La fecha Vto. es incorrecta, actualizada con la del día"), false);
                errorFecha = 1;
                t.FechaVto = m_ctx.hoy;
            } else {
                if (strTipoProducto.startsWith(QLatin1String("QV"))) {
                    if (t.FechaVto > m_fechaProceso) {
                        error(2, QStringLiteral("La fecha Vto. es mayor que la fecha de proceso de la remesa "), false);
                        errorFecha = 2;
                    }
                } else if (t.FechaVto > SiguienteDiaHabil(m_fechaProceso)) {
                    error(3,
                          QStringLiteral("La fecha Vto. es mayor que el siguiente día habil de la fecha de proceso de la remesa "),
                          false);
                    errorFecha = 3;
                }
                if (RD::EsPlazo45(familia) && !blnFechaEnPlazo(m_fechaProceso, t.FechaVto)) {
                    error(33, QStringLiteral("La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias"),
                          false);
                    errorFecha = 33;
                }
            }
            // Several date rules can break at once, but only the last is logged. A QV document
            // past the process date and outside the window writes incidences 2 and 33 and logs
            // only 33.
            if (errorFecha != 0) Rellena_strErrores(errorFecha);
            // Outside plazo-45 families the indicator must be exactly "S" or "N", and "S" is
            // refused for family "90". Every other case clears it.
            if (!RD::EsPlazo45(familia)) {
                const QString ind = t.CobroTimbre.trimmed();
                if (ind.isEmpty() || (t.CobroTimbre != QLatin1String("S") && t.CobroTimbre != QLatin1String("N")))
                    error(5, QStringLiteral("El Indicador A la Orden es incorrecto"));
                else if (t.CobroTimbre == QLatin1String("S") && familia == QLatin1String("90"))
                    error(31, QStringLiteral("El Indicador A la Orden es incorrecto para el Código de Documento"));
            } else {
                t.CobroTimbre.clear();
            }
        } else {
            t.CobroTimbre.clear();
        }
        // From here on each broken rule writes its own incidence, and m_error ends with the last
        // one.
        if (EnBlanco(t.IdCtaCliente))
            error(6, QStringLiteral("Datos de Cliente erroneos, no se asociará el documento a ningún cliente"));
        if (EnBlanco(t.NumDoc)) error(8, QStringLiteral("Falta el Numero de Talon"));
        // The number's check field is required only for codes that RD::ControlaNumero selects.
        const bool controlaNumero = RD::ControlaNumero(QStringView(t.CodDoc).trimmed());
        if (controlaNumero && EnBlanco(t.ChkNumDoc))
            error(9, QStringLiteral("Falta el Check del Numero de Talon"));
        if (EnBlanco(t.CodDoc)) {
            error(10, QStringLiteral("Falta el código de documento"));
        } else {
            if (!FamiliaValida(familia, m_ctx.familiasValidas)) error(24, QStringLiteral("El código de documento es incorrecto"));
            if (RD::EsPlazo45(RD::Familia(QStringView(t.CodDoc).trimmed())) &&
                TipoRemesa::EsPropia(strTipoProducto))
                error(32, QStringLiteral("El código de Documento es incorrecto si la remesa es Corvanta"));
        }
        if (EnBlanco(t.ChkCodDoc)) error(11, QStringLiteral("Falta el Check del código de documento"));
        const bool numDocNumerico = EsNumeroEnvio(t.NumDoc);
        if (!t.NumDoc.isEmpty() && !numDocNumerico) error(27, QStringLiteral("El número de documento debe ser numerico."));
        // Check digits are compared only for a numeric code and a non-blank check. The code's
        // check is compared with Mod7; the number's check, for a numeric number only, with
        // Mod7Largo over code and number.
        if (!t.CodDoc.isEmpty() && !EsNumeroEnvio(t.CodDoc)) {
            error(28, QStringLiteral("El código de documento debe ser numerico."));
        } else {
            if (!t.CodDoc.isEmpty() && t.ChkCodDoc != Mod7(t.CodDoc) && !EnBlanco(t.ChkCodDoc))
                error(18, QStringLiteral("El dígito de control del Código de documento es incorrecto."));
            if (!t.NumDoc.isEmpty() && numDocNumerico && controlaNumero && !EnBlanco(t.ChkNumDoc) &&
                t.ChkNumDoc != Mod7Largo(t.CodDoc, t.NumDoc))
                error(17, QStringLiteral("El dígito de control del Número de documento es incorrecto."));
        }
        // importeTruncable is multiplied into cents. With 3000 the threshold is 300000, so OEN and
        // QVN need more than that and OET and QVT at most that.
        const qint64 umbral = qint64(m_ctx.importeTruncable) * 100;
        if ((strTipoProducto == QLatin1String("OEN") || strTipoProducto == QLatin1String("QVN")) && t.Importe <= umbral)
            error(20, QStringLiteral("El importe del talon debe ser mayor que ") + m_ctx.strImporteTruncable +
                          QStringLiteral(" para el tipo de remesa elegido"));
        if ((strTipoProducto == QLatin1String("OET") || strTipoProducto == QLatin1String("QVT")) && t.Importe > umbral)
            error(21, QStringLiteral("El importe del talon debe ser menor o igual que ") + m_ctx.strImporteTruncable +
                          QStringLiteral(" para el tipo de remesa elegido"));
        // For families with a limit, the amount must be below strImporteValidacion, parsed with
        // the decimal separator and converted by ACentimos.
        if (t.CodDoc.size() >= 2 && RD::ConLimiteImporte(familia)) {
            const double limite = ConvertirNumero(m_ctx.strImporteValidacion, SeparadorDecimal());
            if (t.Importe >= ACentimos(limite))
                error(30, QStringLiteral("El Importe del Talón es incorrecto, tiene que ser menor que ") +
                              Formato(limite, QStringLiteral("#,###.00")) + QStringLiteral(" € para su código de Documento"));
        }
        // Own-type remittances need an own entity in the client account, and 'Otras Entidades'
        // remittances need a foreign one. A blank entity skips the first check.
        const QString entidad = tBenef.Entidad.trimmed();
        if (TipoRemesa::EsPropia(strTipoProducto) && !entidad.isEmpty() &&
            !RD::EsEntidadPropia(entidad)) {
            ultimaAviso = QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es Corvanta y la cuenta no es Corvanta") + kCrLf;
            error(22, ultimaAviso);
        }
        if (TipoRemesa::EsOtrasEntidades(strTipoProducto) &&
            RD::EsEntidadPropia(entidad)) {
            ultimaAviso =
                QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es 'Otras Entidades' y la cuenta es Corvanta") + kCrLf;
            error(23, ultimaAviso);
        }
        // A number that ExisteDocumento answers for with a non-empty result breaks rule 26.
        if (!m_servicios.ExisteDocumento(entidad, t.NumDoc).isEmpty()) {
            ultimaAviso = QStringLiteral("El Número de Documento ya existe para la Entidad.");
            error(26, ultimaAviso);
        }
        return true;
    } catch (const AppError&) {
        // On AppError the document is marked 3 and the text of the last of rules 22, 23 or 26
        // broken is written; it is empty if none of them broke.
        t.Estado = 3;
        AnadirErrorDocumento(ultimaAviso);
        return false;
    }
}

bool ImportacionEnvio::ComprobarTypeMultirefer() {
    // The reference ordinal is m_ordinalReferencia plus one, within the last document counted as
    // imported.
    auto prefijo = [&] {
        return QStringLiteral("Error en la referencia nº ") + QString::number(m_ordinalReferencia + 1) +
               QStringLiteral(" del Talon nº ") + QString::number(contadores.TalonesImportados) + QStringLiteral(" - ");
    };
    bool aceptada = true;
    // Only a blank invoice number refuses the reference.
    if (EnBlanco(tMultirefer.NumFact)) {
        Anadir(prefijo() + QStringLiteral("El Numero de factura de la referencia es incorrecto") + kCrLf);
        Rellena_strErrores(16);
        aceptada = false;
    }
    const QStringView signo = QStringView(tMultirefer.Signo).trimmed();
    // A sign other than blank, "+" or "-" is only reported. LineaReferencia negates only an exact
    // "-", so such an amount is already positive.
    if (!signo.isEmpty() && signo != QLatin1String("+") && signo != QLatin1String("-")) {
        Anadir(prefijo() + QStringLiteral("El signo del importe no es valido, se tomará el importe como positivo") + kCrLf);
        Rellena_strErrores(29);
    }
    return aceptada;
}
