// The check of an imported document and its drawer before both are stored. A failed rule
// writes an incidence line and marks the document erroneous (Estado 3); the document is
// stored all the same.
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "documents/ReglasDocumento.h"
#include "remittances/Remesa.h"
#include "seqimport/cImportSecuencial.h"

using namespace Secuencial;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// Checks the imported document (e.tTalon) and its drawer (e.tBenef) against the run's options and
// type. Every rule is tried in turn, so one document can write several incidence lines. Each
// failure goes through `fallo`, which sets Estado 3. The document's counters rise at most once
// each, at the end. The method returns true on every path, including when an AppError cuts the
// check short; that path leaves both counters unchanged.
bool cImportSecuencial::ComprobarTypeTalones() {
    tTalonImport& t = e.tTalon;
    tBenefImport& b = e.tBenef;
    const OpcionesImportacion& op = m_def->Opciones;
    // The document's number, written only with an incidence (the counters do not change in here).
    auto n = [&] { return QString::number(e.tratados.talones + 1); };
    // Each incidence is a new line reading "Error en el documento nº N - message", where N is
    // tratados.talones + 1. For example, with four documents already counted, the line says nº 5.
    auto incidencia = [&](const QString& mensaje) {
        Anadir(Unir({kCrLf, u"Error en el documento nº ", n(), u" - ", mensaje}));
    };
    bool erroneo = false, clienteErroneo = false;
    QString ultimo;
    // `ultimo` keeps the last message so that the catch below can repeat it if a later call
    // raises.
    auto fallo = [&](const QString& mensaje) {
        ultimo = mensaje;
        incidencia(mensaje);
        t.Estado = 3;
        erroneo = true;
    };
    // The classes of the run's type come from the chosen code.
    const bool qv = TipoRemesa::EsPropia(mstrTipoRemesa);
    // `mayor` and `hasta` apply only to own or other-entities types. For any other type both are
    // false and no amount threshold is checked.
    const bool oe = TipoRemesa::EsOtrasEntidades(mstrTipoRemesa);
    const bool mayor = (qv || oe) && TipoRemesa::EsMayor(mstrTipoRemesa);
    const bool hasta = (qv || oe) && !mayor;
    try {
        // Estado starts at 1. Only `fallo` and the catch change it, always to 3, so the order of
        // the rules never turns a failed document back to 1.
        t.Estado = 1;
        // An unset process date becomes today before the due-date rules compare against it.
        if (!e.mdtFechaProceso.isValid()) e.mdtFechaProceso = m_ctx.hoy;
        // This is the first two characters of the code as stored, untrimmed. A shorter code gives
        // what there is.
        const QStringView familia = QStringView(t.CodDoc).left(2);  // ReglasDocumento::Familia, in place
        if (ReglasDocumento::ConVencimiento(familia)) {
            if (!t.FecVto.isValid()) {
                // An invalid due date is replaced by today, so the document is stored with a date
                // even though it is marked erroneous.
                t.FecVto = m_ctx.hoy;
                fallo(QStringLiteral("La fecha Vto. es incorrecta, actualizada con la del día"));
            } else {
                // For an own type the due date may not pass the process date. For any other type
                // it may reach the next working day after it.
                if (qv && t.FecVto > e.mdtFechaProceso)
                    fallo(QStringLiteral("La fecha Vto. es mayor que la fecha de emision de la remesa"));
                else if (!qv && t.FecVto > SiguienteDiaHabil(e.mdtFechaProceso))
                    fallo(QStringLiteral("La fecha Vto. es mayor que la del siguiente día habil a la fecha de emision de la remesa"));
                // This rule is independent of the previous one, so a due date can fail both
                // checks.
                if (ReglasDocumento::EsPlazo45(familia) && !blnFechaEnPlazo(e.mdtFechaProceso, t.FecVto))
                    fallo(kMsgFechaFueraDePlazo);
            }
            if (ReglasDocumento::ConCobroTimbre(familia)) {
                const QString i = t.IndCobroTimbre.trimmed();
                // The trimmed indicator must equal one of the two trimmed option values. Only the
                // first message that applies is written: empty, unknown, or "Otros" for the bearer
                // family.
                const QString p = op[OpcionesImportacion::AlPortador].trimmed();
                const QString o = op[OpcionesImportacion::Otros].trimmed();
                if (i.isEmpty())
                    fallo(QStringLiteral("El campo Ind. A la Orden es obligatorio para Pagarés o pagos certificados "));
                else if (i != p && i != o)
                    fallo(QStringLiteral("El campo Ind. A la Orden es incorrecto "));
                else if (i == o && familia == ReglasDocumento::FamiliaAlPortador)
                    fallo(QStringLiteral("El campo Ind. A la Orden es incorrecto para el Código de Documento "));
            } else {
                // Families without stamp charging, or without a due date, keep no indicator.
                t.IndCobroTimbre.clear();
            }
        } else {
            t.IndCobroTimbre.clear();
        }

        const qint64 a = t.Importe;
        // Importe is in cents, so the whole-unit threshold is scaled by 100. For example, with a
        // threshold of 3000 the limit is 300000: an amount of exactly 300000 passes "hasta" but
        // fails "mayor".
        const qint64 umbral = qint64(m_ctx.importeTruncable) * 100;
        // A zero amount fails, but the threshold rules are still applied to it.
        if (a == 0) fallo(QStringLiteral("El importe es 0"));
        if (mayor && a <= umbral)
            fallo(QStringLiteral("El importe del talon debe ser mayor que ") + m_ctx.strImporteTruncable +
                  QStringLiteral(" para el tipo de remesa elegido"));
        else if (hasta && a > umbral)
            fallo(QStringLiteral("El importe del talon debe ser menor o igual que ") + m_ctx.strImporteTruncable +
                  QStringLiteral(" para el tipo de remesa elegido"));
        if (t.CodDoc.size() >= 2 && ReglasDocumento::ConLimiteImporte(familia)) {
            const double limite = ConvertirNumero(m_ctx.strImporteValidacion, SeparadorDecimal());
            // The limit text is read with the local decimal separator and turned into cents. The
            // amount must be strictly below it, so an amount equal to the limit fails.
            if (a >= ACentimos(limite))
                fallo(QStringLiteral("El Importe del Talón es incorrecto, tiene que ser menor que ") +
                      Formato(limite, QStringLiteral("#,###.00")) + QStringLiteral(" € para su código de Documento"));
        }

        // A blank entity is not judged for own types.
        if (qv && !Blanco(b.Entidad) && !ReglasDocumento::EsEntidadPropia(b.Entidad))
            fallo(QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es Corvanta y la cuenta no es Corvanta") + kCrLf);
        if (oe && ReglasDocumento::EsEntidadPropia(b.Entidad))
            fallo(QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es 'Otras Entidades' y la cuenta es Corvanta") +
                  kCrLf);

        // The trimmed code drives the presence and number-control rules. The untrimmed one drives
        // the family and the check digits.
        const QString codDoc = t.CodDoc.trimmed();
        if (Blanco(t.NumDoc)) fallo(QStringLiteral("Falta el Numero de Talon"));
        if (ReglasDocumento::ControlaNumero(codDoc) && Blanco(t.ChkDoc)) fallo(QStringLiteral("Falta el Check del Numero de Talon"));
        bool codigoRechazado = false;  // by the code's own rules just below
        if (codDoc.isEmpty()) {
            fallo(QStringLiteral("Falta el código de documento"));
        } else {
            // Both code rules can fail on the same document. Either one sets `codigoRechazado`,
            // which the number's check digit uses below.
            if (!FamiliaValida(familia, m_ctx.familiasValidas)) {
                fallo(QStringLiteral("El código de documento es incorrecto"));
                codigoRechazado = true;
            }
            if (qv && ReglasDocumento::EsPlazo45(QStringView(codDoc).left(2))) {  // its family
                fallo(QStringLiteral("El código de Documento es incorrecto si la remesa es Corvanta"));
                codigoRechazado = true;
            }
        }
        if (Blanco(t.CCDoc)) fallo(QStringLiteral("Falta el Check del código de documento"));
        // Computed once here and reused in the check-digit condition.
        const bool numDocNumerico = blnEsNumerico(t.NumDoc);
        if (!t.NumDoc.isEmpty() && !numDocNumerico) fallo(QStringLiteral("El Número de documento debe ser numerico."));
        // A non-numeric code skips both check-digit comparisons.
        if (!t.CodDoc.isEmpty() && !blnEsNumerico(t.CodDoc)) {
            fallo(QStringLiteral("El código de documento debe ser numerico."));
        } else {
            if (!t.CodDoc.isEmpty() && !Blanco(t.CCDoc) && t.CCDoc != Mod7(t.CodDoc))
                fallo(QStringLiteral("El dígito de control del Código de documento es incorrecto."));
            // The number's check digit is computed from the code and the number as stored. A
            // code shorter than its zone ("4" and blanks) that the code's own rules refused
            // gives no number to compute it from and is not judged again here; anything else
            // that gives no number ends the check as a failure (Mod7Largo raises).
            const bool codigoCortoRechazado = codigoRechazado && codDoc.size() < t.CodDoc.size();
            // Thanks to short-circuiting, Mod7Largo runs only after every other condition has
            // held.
            if (!t.NumDoc.isEmpty() && numDocNumerico && ReglasDocumento::ControlaNumero(codDoc) && !Blanco(t.ChkDoc) &&
                !codigoCortoRechazado && t.ChkDoc != Mod7Largo(Juntos({t.CodDoc, t.NumDoc}).Texto()))
                fallo(QStringLiteral("El dígito de control del Número de documento es incorrecto."));
        }

        // This must run before the account check, which may clear b.Entidad. A non-empty result
        // means the number is already stored for that entity.
        if (!m_servicios.ExisteDocumento(b.Entidad, t.NumDoc).isEmpty())
            fallo(QStringLiteral("El Número de Documento ya existe para la Entidad."));

        // Hyphens are dropped before validation. The key is upper-cased only when it passes as a
        // NIF or a CIF.
        b.IdCliente.remove(QLatin1Char('-'));
        if (blnValidarNIF(b.IdCliente) || blnValidarCIF(b.IdCliente)) b.IdCliente = b.IdCliente.toUpper();
        // A blank key becomes "GENERICO" with a note line, not a failure: Estado and the counters
        // stay as they are. `ultimo` takes resource 10788, so that text is what a later raise
        // would report.
        if (Blanco(b.IdCliente)) {
            b.IdCliente = QStringLiteral("GENERICO");
            Anadir(kCrLf + QStringLiteral("Falta clave de cliente en el documento nº ") + n() +
                   QStringLiteral(" - Se actualizará con el genérico."));
            ultimo = CargarRecurso(10788);
        }
        // When the control digits do not match entity, office and account, all the account parts
        // and IdCtaCliente are cleared, and the drawer is also counted as erroneous.
        if (b.DC != CalcularDC(Juntos({b.Entidad, b.Oficina}).Texto(), b.Cuenta)) {
            t.IdCtaCliente = 0;
            b.Cuenta.clear();
            b.DC.clear();
            b.Entidad.clear();
            b.Oficina.clear();
            fallo(QStringLiteral("Cuenta de Cliente erronea, no se asociará el documento a ninguna cuenta") + kCrLf);
            clienteErroneo = true;
        }
        // The IBAN is computed from the parts as they stand, possibly cleared. A given IBAN that
        // differs is replaced; a blank one stays blank.
        const QString iban = CalcularDCIBAN(Juntos({b.Entidad, b.Oficina, b.DC, b.Cuenta}).Texto());
        if (!Blanco(b.IBAN) && b.IBAN.toUpper() != iban) b.IBAN = iban;
        // `aviso` writes an incidence without marking the document. The bad field is cleared
        // instead.
        auto aviso = [&](const QString& mensaje) {
            ultimo = mensaje;
            incidencia(mensaje);
        };
        if (!Blanco(b.Email) && !blnValidarEmail(b.Email.trimmed())) {
            aviso(QStringLiteral(" Email del Cliente incorrecto, no se actualizará este campo "));
            b.Email.clear();
        }
        if (!Blanco(b.Telefono) && !blnEsNumerico(b.Telefono)) {
            aviso(QStringLiteral(" Telefono del Cliente incorrecto, no se actualizará este campo "));
            b.Telefono.clear();
        }
        if (!Blanco(b.Movil) && !blnEsNumerico(b.Movil)) {
            aviso(QStringLiteral(" Movil del Cliente incorrecto, no se actualizará este campo "));
            b.Movil.clear();
        }
    } catch (const AppError&) {
        t.Estado = 3;
        incidencia(ultimo);
        return true;
    }
    // Each counter rises at most once per document, however many rules failed.
    if (erroneo) ++e.c.TalonesErroneos;
    if (clienteErroneo) ++e.c.ClientesErroneos;
    return true;
}
