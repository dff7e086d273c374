// The five staged records of the sequential import: how each value is stored, the filled
// tests, the remittance and company checks, the saves and the clearing.
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "documents/ReglasDocumento.h"
#include "seqimport/cImportSecuencial.h"

using namespace Secuencial;

namespace {

// Field values from the import file are staged in five records of the shared state e, mostly
// keeping the first non-blank value of each member. Each record has a fill test, a builder that
// maps it to a store type with texts passed through m_salida.Filtrar, a save through m_servicios
// that updates the counters in e.c and e.tratados, and a clearing. Some records also have a check
// that logs incidences through Anadir. Saves pass ids forward: the remittance id and client
// account id go into the document record, and the document id into the reference record, so each
// is saved before what depends on it.
const QString kCrLf = QStringLiteral("\r\n");

using M = CampoMotor::Miembro;

}  // namespace

// --- Values that cannot be read --------------------------------------------------------------
QString cImportSecuencial::EtiquetaDe(RegistroIncidencia r) const {
    // The ordinal in each label is derived from the counters, not stored. A remittance with 2
    // erroneous and 3 treated is "nº 6". A document is treated talones plus one. A reference is
    // mlngNumReferencias plus one, paired with the document number without the plus one.
    switch (r) {
    case RegistroIncidencia::Remesa:
        return QStringLiteral("Error en la remesa nº ") + QString::number(e.c.RemesasErroneas + e.tratados.remesas + 1);
    case RegistroIncidencia::Talon:
        return QStringLiteral("Error en el documento nº ") + QString::number(e.tratados.talones + 1);
    case RegistroIncidencia::Referencia:
        return QStringLiteral("Error en la referencia nº ") + QString::number(e.mlngNumReferencias + 1) +
               QStringLiteral(" del Talon nº ") + QString::number(e.tratados.talones);
    }
    return {};
}

// To the callers here a null date means "not set". A blank value yields one silently and an
// unreadable one yields one with an incidence. Text is converted relative to m_ctx.hoy.
QDate cImportSecuencial::FechaDeDato(const Dato& d, RegistroIncidencia r) {
    if (d.esFecha) return d.fecha;
    if (Blanco(d.valor)) return {};
    const QDateTime f = ConvertirFecha(d.valor.toString(), m_ctx.hoy);
    if (f.isValid()) return f.date();
    Anadir(kCrLf + EtiquetaDe(r) + QStringLiteral(" - La fecha \"") + d.valor.trimmed().toString() + QStringLiteral("\" del campo ") +
           d.campo->campo->Campo + QStringLiteral(" no es válida, se deja vacía."));
    return {};
}

// Leer gives an optional-like result. On failure an incidence is logged and 0 comes back, which
// the callers treat as unset, so a later line of the same member can still fill the amount.
qint64 cImportSecuencial::ImporteDeDato(const Dato& d, RegistroIncidencia r) {
    const auto c = m_importes->Leer(d.valor);
    if (!c)
        Anadir(kCrLf + EtiquetaDe(r) + QStringLiteral(" - El importe \"") + d.valor.trimmed().toString() + QStringLiteral("\" del campo ") +
               d.campo->campo->Campo + QStringLiteral(" no es válido, se deja vacío."));
    return c.value_or(0);
}

// --- Remittance ------------------------------------------------------------------------------
void cImportSecuencial::AnadirDatoRemesas(const Dato& d) {
    tRemesaImport& r = e.tRemesa;
    const auto etiqueta = RegistroIncidencia::Remesa;
    // Every member here but IdTipo is filled only while unset, so the first value read wins and
    // repeats are ignored.
    switch (d.campo->miembro) {
    case M::RemDescripcion:
        if (Blanco(r.Descripcion)) r.Descripcion = d.valor.toString();
        break;
    case M::RemFAlta:
        if (!r.FAlta.isValid()) r.FAlta = FechaDeDato(d, etiqueta);
        break;
    case M::RemFEmision:
        if (!r.FEmision.isValid()) {
            r.FEmision = FechaDeDato(d, etiqueta);
            // The process date follows the emission date only at the moment the emission date is
            // first set.
            e.mdtFechaProceso = r.FEmision;
        }
        break;
    case M::RemImporte:
        if (r.Importe == 0) r.Importe = ImporteDeDato(d, etiqueta);
        break;
    case M::RemIdordenante:
        if (r.Idordenante.isEmpty()) {
            r.Idordenante = d.valor.toString();
            // The company record gets the same id; AnadirDatoordenante mirrors it back the other
            // way, each side only while its own id is empty.
            e.tOrdenante.Idordenante = r.Idordenante;
        }
        break;
    // IdTipo is overwritten by each value, uppercased, and a blank value falls back to
    // mstrTipoRemesa.
    case M::RemIdTipo: r.IdTipo = (Blanco(d.valor) ? mstrTipoRemesa : d.valor.toString()).toUpper(); break;
    case M::RemReferencia12:
        if (r.Referencia12.isEmpty()) r.Referencia12 = d.valor.toString();
        break;
    case M::RemReferencia16:
        if (r.Referencia16.isEmpty()) r.Referencia16 = d.valor.toString();
        break;
    default: break;
    }
}

// IdRemesa and IdTipo are left out, so a record holding only those counts as empty.
bool cImportSecuencial::TypeRemesaRelleno() const {
    const tRemesaImport& r = e.tRemesa;
    return !r.Idordenante.isEmpty() || !r.Descripcion.isEmpty() || r.FAlta.isValid() || r.FEmision.isValid() ||
           r.Importe != 0 || !r.Referencia12.isEmpty() || !r.Referencia16.isEmpty();
}

// Always returns true, so a date error is counted and logged but never stops the save. A blank
// description skips the date checks altogether, taking m_txtRemesa when that is not empty.
bool cImportSecuencial::ComprobarTypeRemesa() {
    tRemesaImport& r = e.tRemesa;
    if (Blanco(r.Descripcion)) {
        if (!m_txtRemesa.isEmpty()) r.Descripcion = m_txtRemesa;
        return true;
    }
    // The number is fixed before any increment, so both messages of one remittance share it. With
    // both dates missing, two lines carry the same number and RemesasErroneas grows by one.
    const QString n = QString::number(e.c.RemesasErroneas + e.tratados.remesas + 1);
    bool error = false;
    if (!r.FAlta.isValid()) {
        Anadir(kCrLf + QStringLiteral("Error en la remesa nº ") + n + QStringLiteral(" - ") +
               QStringLiteral("La fecha de Alta es incorrecta."));
        error = true;
    }
    if (!r.FEmision.isValid()) {
        Anadir(kCrLf + QStringLiteral("Error en la remesa nº ") + n + QStringLiteral(" - ") +
               QStringLiteral("La fecha de Proceso es incorrecta.") + kCrLf);
        error = true;
    }
    if (error) ++e.c.RemesasErroneas;
    return true;
}

// The company id comes from the session, not the record, and the type from mstrTipoRemesa rather
// than IdTipo. A missing alta date becomes today.
Remesa cImportSecuencial::ConstruirColRemesa() const {
    const tRemesaImport& t = e.tRemesa;
    Remesa r;
    r.id = t.IdRemesa;
    r.descripcion = m_salida.Filtrar(t.Descripcion.trimmed());
    r.idOrdenante = m_salida.Filtrar(m_ctx.idOrdenanteSesion);
    r.importeCentimos = t.Importe;
    r.alta = t.FAlta.isValid() ? t.FAlta : m_ctx.hoy;
    r.emision = t.FEmision;
    r.tipo = mstrTipoRemesa;
    r.referencia12 = m_salida.Filtrar(t.Referencia12);
    r.referencia16 = m_salida.Filtrar(t.Referencia16);
    return r;
}

void cImportSecuencial::GrabarRemesa() {
    const Remesa r = ConstruirColRemesa();
    bool grabada = false;  // a new remittance, or a change of the stored one
    // A non-zero IdRemesa takes the update branch. CambiaRemesa reports whether the header
    // differs, then ActualizarRemesa supplies the id kept in e.mdblIdRemesa.
    if (r.id != 0) {
        // A header that repeats what is stored changes nothing, its declared amount included.
        grabada = m_servicios.CambiaRemesa(r);
        // Applies only to the remittance chosen for emptying, and only while mblnRemesaVaciada is
        // false. When nothing changed, a non-zero declared amount is kept in mImporteDeclarado
        // instead.
        if (r.id == m_elegida.IdVaciar() && !e.mblnRemesaVaciada) {
            // The emptying the user agreed to comes with the first change of the remittance.
            if (grabada) VaciarRemesaElegida();
            else if (r.importeCentimos.value_or(0) != 0) e.mImporteDeclarado = *r.importeCentimos;
        }
        e.mdblIdRemesa = m_servicios.ActualizarRemesa(r);
    } else {
        e.mdblIdRemesa = m_servicios.InsertarRemesa(r);
        // Writing the new id back means a later save of the same record takes the update branch.
        e.tRemesa.IdRemesa = e.mdblIdRemesa;
        grabada = e.mdblIdRemesa != 0;
    }
    // Every save counts as treated; only a new or changed remittance counts as imported.
    ++e.tratados.remesas;
    if (grabada) ++e.c.RemesasImportadas;
    // A zero id leaves the document record's remittance as it was.
    if (e.mdblIdRemesa != 0) e.tTalon.IdRemesa = e.mdblIdRemesa;
}

// IdRemesa and IdTipo survive the clearing.
void cImportSecuencial::VaciaTypeRemesa() {
    tRemesaImport& r = e.tRemesa;
    r.Descripcion.clear();
    r.Referencia12.clear();
    r.Referencia16.clear();
    r.Idordenante.clear();
    r.FAlta = QDate();
    r.FEmision = QDate();
    r.Importe = 0;
}

// --- Company ---------------------------------------------------------------------------------
void cImportSecuencial::AnadirDatoordenante(CampoMotor::Miembro m, QStringView v) {
    tOrdenanteImport& o = e.tOrdenante;
    // Fills a member only while Blanco reports it, so the first value wins.
    auto primero = [](QString& destino, QStringView valor) {
        if (Blanco(destino)) destino = valor.toString();
    };
    switch (m) {
    case M::OrdIdordenante:
        if (Blanco(o.Idordenante)) {
            o.Idordenante = v.toString();
            e.tRemesa.Idordenante = o.Idordenante;
        }
        break;
    case M::OrdNombre: primero(o.Nombre, v); break;
    case M::OrdPlaza: primero(o.Plaza, v); break;
    case M::OrdNumero: primero(o.Numero, v); break;
    case M::OrdLocalidad: primero(o.Localidad, v); break;
    case M::OrdNombreRepresentante: primero(o.NombreRepresentante, v); break;
    case M::OrdDomicilioRepresentante: primero(o.DomicilioRepresentante, v); break;
    // The IBAN is uppercased before being stored.
    case M::OrdIBAN: primero(o.IBAN, v.toString().toUpper()); break;
    case M::OrdEntidad: primero(o.Entidad, v); break;
    case M::OrdOficina: primero(o.Oficina, v); break;
    case M::OrdDC: primero(o.DC, v); break;
    case M::OrdCuenta: primero(o.Cuenta, v); break;
    case M::OrdDescCuenta: primero(o.DescCuenta, v); break;
    case M::OrdAliasCuenta: primero(o.AliasCuenta, v); break;
    default: break;
    }
}

// Uses isEmpty, not Blanco, so a member holding only spaces counts as filled.
bool cImportSecuencial::TypeordenanteRelleno() const {
    const tOrdenanteImport& o = e.tOrdenante;
    for (const QString* s : {&o.Idordenante, &o.Nombre, &o.Plaza, &o.Numero, &o.Localidad, &o.NombreRepresentante,
                             &o.DomicilioRepresentante, &o.Entidad, &o.Oficina, &o.DC, &o.Cuenta, &o.DescCuenta,
                             &o.AliasCuenta, &o.IBAN})
        if (!s->isEmpty()) return true;
    return false;
}

// The checks run in order and stop at the first failure. Entity, office, account and check digits
// must all be present, and the digits must match CalcularDC. Then the id must be present, a CIF or
// NIF, and equal to the session's unless the user may administer companies.
bool cImportSecuencial::ComprobarTypeordenante() {
    tOrdenanteImport& o = e.tOrdenante;
    // The counter grows before the message, so the number is errors plus treated after the
    // increment. With none erroneous and 2 treated, the first error reads "nº 3".
    auto error = [&](const QString& texto) {
        ++e.c.OrdenantesErroneos;
        Anadir(kCrLf + QStringLiteral("Error en el ordenante nº ") +
               QString::number(e.c.OrdenantesErroneos + e.tratados.ordenantes) + QStringLiteral(" - ") + texto);
        return false;
    };
    // Dashes are removed before any test, so "B-1234" is checked as "B1234".
    o.Idordenante.remove(QLatin1Char('-'));
    const QString ent = o.Entidad.trimmed(), ofi = o.Oficina.trimmed(), cta = o.Cuenta.trimmed(), dc = o.DC.trimmed();
    if (ent.isEmpty() || ofi.isEmpty() || cta.isEmpty() || dc.isEmpty()) return error(QStringLiteral("Cuenta Incorrecta"));
    if (CalcularDC(ent + ofi, cta) != dc) return error(QStringLiteral("Cuenta Incorrecta"));
    const QString clave = o.Idordenante.trimmed();
    if (clave.isEmpty()) return error(QStringLiteral("Falta el Idordenante "));
    if (!blnValidarCIF(clave) && !blnValidarNIF(clave)) return error(QStringLiteral("El Id ordenante debe ser un NIF/CIF"));
    // A company other than the session's is stored only by a user who may administer them.
    if (!m_ctx.puedeAdministrarEmpresas && clave.compare(m_ctx.idOrdenanteSesion.trimmed(), Qt::CaseInsensitive) != 0)
        return error(QStringLiteral("La empresa no coincide con la de la sesión"));
    o.Idordenante = o.Idordenante.toUpper();
    const QString iban = CalcularDCIBAN(o.Entidad + o.Oficina + o.DC + o.Cuenta);
    // A given IBAN that differs from the one computed from the account is replaced; a blank one
    // stays blank.
    if (!Blanco(o.IBAN) && o.IBAN.toUpper() != iban) o.IBAN = iban;
    // ".." in Plaza or Localidad is cleared rather than stored.
    if (o.Plaza.trimmed() == QLatin1String("..")) o.Plaza.clear();
    if (o.Localidad.trimmed() == QLatin1String("..")) o.Localidad.clear();
    return true;
}

// The account id joins the four trimmed parts in the order entity, office, check digits, account.
// Numero and IBAN are trimmed but not passed through Filtrar.
std::pair<Ordenante, CuentaOrdenante> cImportSecuencial::ConstruirColordenante() const {
    const tOrdenanteImport& o = e.tOrdenante;
    Ordenante ordenante;
    ordenante.idOrdenante = m_salida.Filtrar(o.Idordenante);
    ordenante.nombre = m_salida.Filtrar(o.Nombre.trimmed());
    ordenante.plaza = m_salida.Filtrar(o.Plaza.trimmed());
    ordenante.localidad = m_salida.Filtrar(o.Localidad.trimmed());
    ordenante.representante = m_salida.Filtrar(o.NombreRepresentante.trimmed());
    ordenante.domicilio = m_salida.Filtrar(o.DomicilioRepresentante.trimmed());
    ordenante.numero = o.Numero.trimmed();
    CuentaOrdenante cuenta;
    cuenta.idCuenta = o.Entidad.trimmed() + o.Oficina.trimmed() + o.DC.trimmed() + o.Cuenta.trimmed();
    cuenta.idOrdenante = ordenante.idOrdenante;
    cuenta.alias = m_salida.Filtrar(o.AliasCuenta.trimmed());
    cuenta.descripcion = m_salida.Filtrar(o.DescCuenta.trimmed());
    cuenta.iban = o.IBAN.trimmed();
    return {ordenante, cuenta};
}

// The id is tested again here. On failure a resource message is shown, the error is counted, and
// the method returns before the treated count and the clearing.
void cImportSecuencial::Grabarordenante() {
    tOrdenanteImport& o = e.tOrdenante;
    if (!blnValidarNIF(o.Idordenante) && !blnValidarCIF(o.Idordenante)) {
        Mensaje({CargarRecurso(10629), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10621)});
        ++e.c.OrdenantesErroneos;
        return;
    }
    o.Idordenante = o.Idordenante.toUpper();
    // The stored name is always the uppercased id, whatever name the file gave.
    o.Nombre = o.Idordenante;
    const auto [ordenante, cuenta] = ConstruirColordenante();
    ++e.tratados.ordenantes;
    // Treated is counted before the store call; imported is counted only when GuardarOrdenante
    // reports success.
    if (m_servicios.GuardarOrdenante(ordenante, cuenta)) ++e.c.OrdenantesImportados;
    VaciaTypeordenante();
}

void cImportSecuencial::VaciaTypeordenante() { e.tOrdenante = tOrdenanteImport{}; }

// --- Client ----------------------------------------------------------------------------------
void cImportSecuencial::AnadirDatoCliente(CampoMotor::Miembro m, QStringView v) {
    tBenefImport& b = e.tBenef;
    const QStringView recortado = Recortado(v);
    const bool blanco = recortado.isEmpty();
    switch (m) {
    case M::CliIdCliente:
        if (Blanco(b.IdCliente)) Poner(b.IdCliente, recortado);
        break;
    case M::CliIBAN:
        if (Blanco(b.IBAN)) b.IBAN = v.toString().toUpper();
        break;
    case M::CliNombre:
        if (Blanco(b.Nombre)) Poner(b.Nombre, v);
        break;
    case M::CliReferencia:
        if (!blanco) Poner(b.Referencia, recortado);
        break;
    case M::CliTelefono:
        // A blank value is passed to Poner as an empty view rather than its spaces; a non-blank
        // one is passed untrimmed.
        if (Blanco(b.Telefono)) Poner(b.Telefono, blanco ? QStringView() : v);
        break;
    case M::CliMovil:
        if (Blanco(b.Movil)) Poner(b.Movil, blanco ? QStringView() : v);
        break;
    case M::CliEmail:
        if (!blanco) b.Email += recortado;
        break;
    case M::CliEntidad:
        if (!blanco) Poner(b.Entidad, recortado);
        break;
    case M::CliOficina:
        if (!blanco) Poner(b.Oficina, recortado);
        break;
    case M::CliDC:
        if (!blanco) Poner(b.DC, recortado);
        break;
    case M::CliCuenta:
        if (!blanco) Poner(b.Cuenta, recortado);
        break;
    default: break;
    }
}

bool cImportSecuencial::TypeBenefRelleno() const {
    const tBenefImport& b = e.tBenef;
    for (const QString* s : {&b.IdCliente, &b.Nombre, &b.Referencia, &b.Telefono, &b.Movil, &b.Email, &b.Entidad,
                             &b.Oficina, &b.DC, &b.Cuenta, &b.IBAN})
        if (!s->isEmpty()) return true;
    return false;
}

// The account is built by Unir from the four parts. Telephone, mobile and IBAN skip Filtrar.
ClienteImportado cImportSecuencial::ConstruirColCliente() const {
    const tBenefImport& b = e.tBenef;
    ClienteImportado c;
    c.codCliente = m_salida.Filtrar(b.IdCliente);
    c.nombre = m_salida.Filtrar(b.Nombre);
    c.referencia = m_salida.Filtrar(b.Referencia);
    c.telefono = b.Telefono;
    c.movil = b.Movil;
    c.cuenta = Unir({b.Entidad, b.Oficina, b.DC, b.Cuenta});
    c.iban = b.IBAN;
    c.email = m_salida.Filtrar(b.Email);
    return c;
}

// The client record is not cleared here; GrabarTalon clears it. So the client is saved before its
// document, whose record receives the account id.
void cImportSecuencial::GrabarCliente() {
    ClienteImportado c = ConstruirColCliente();
    const ServiciosImportacion::ClienteGuardado guardado = m_servicios.GuardarCliente(c);
    e.tTalon.IdCtaCliente = guardado.idCuenta;
    if (guardado.cambiado) ++e.c.ClientesImportados;
}

void cImportSecuencial::VaciaTypeBenef() {
    tBenefImport& b = e.tBenef;
    for (QString* s : {&b.IdCliente, &b.Nombre, &b.Referencia, &b.Telefono, &b.Movil, &b.Email, &b.Entidad, &b.Oficina,
                       &b.DC, &b.Cuenta, &b.IBAN})
        Vaciar(*s);
}

// --- Document --------------------------------------------------------------------------------
void cImportSecuencial::AnadirDatoTalones(const Dato& d) {
    tTalonImport& t = e.tTalon;
    const auto etiqueta = RegistroIncidencia::Talon;
    auto primero = [&](QString& destino) {
        if (Blanco(destino)) Poner(destino, d.valor);
    };
    switch (d.campo->miembro) {
    case M::TalFecVto:
        // 1900-01-01 counts as unset too, so a later value may replace it, but only a valid date
        // does. For example, with 1900-01-01 held, the text "xx" gives a null f and the held date
        // stays.
        if (!t.FecVto.isValid() || t.FecVto == QDate(1900, 1, 1)) {
            const QDate f = FechaDeDato(d, etiqueta);
            if (f.isValid() || !t.FecVto.isValid()) t.FecVto = f;
        }
        break;
    case M::TalImporte:
        if (t.Importe == 0) t.Importe = ImporteDeDato(d, etiqueta);
        break;
    case M::TalRefTal: Poner(t.RefTal, d.valor); break;
    case M::TalCodDoc: primero(t.CodDoc); break;
    case M::TalCCDoc: primero(t.CCDoc); break;
    case M::TalNumDoc: primero(t.NumDoc); break;
    case M::TalChkDoc: primero(t.ChkDoc); break;
    case M::TalIndCobroTimbre: primero(t.IndCobroTimbre); break;
    default: break;
    }
}

// IdCtaCliente counts, so a document record holding only the account id from GrabarCliente is
// already filled. RefTal and Estado are not tested.
bool cImportSecuencial::TypeTalonesRelleno() const {
    const tTalonImport& t = e.tTalon;
    return t.IdTalon != 0 || t.IdCtaCliente != 0 || !t.CodDoc.isEmpty() || !t.CCDoc.isEmpty() ||
           !t.NumDoc.isEmpty() || !t.ChkDoc.isEmpty() || !t.IndCobroTimbre.isEmpty() || t.FecVto.isValid() ||
           t.Importe != 0;
}

Talon cImportSecuencial::ConstruirColTalon() const {
    const tTalonImport& t = e.tTalon;
    const OpcionesImportacion& op = m_def->Opciones;
    Talon talon;
    if (t.IdCtaCliente != 0) talon.idCuentaCliente = t.IdCtaCliente;
    talon.idRemesa = t.IdRemesa;
    talon.refTal = m_salida.Filtrar(t.RefTal);
    // fechaVto stays unset when ConVencimiento rejects the first two characters of the code.
    if (ReglasDocumento::ConVencimiento(QStringView(t.CodDoc).left(2))) talon.fechaVto = t.FecVto;  // its family
    talon.importeCentimos = t.Importe;
    talon.codDoc = t.CodDoc;
    talon.chkCodDoc = t.CCDoc;
    talon.numDoc = t.NumDoc;
    talon.chkNumDoc = t.ChkDoc;
    // The indicator is stored by the same trimmed comparison that validated it; with empty
    // options an empty indicator is the first of them.
    const QString ind = t.IndCobroTimbre.trimmed();
    // With options "P" and "O", an indicator " P " trims to "P" and stores "N". One matching
    // neither leaves cobroTimbre unset, and AlPortador is tested first if both options match.
    if (ind == op[OpcionesImportacion::AlPortador].trimmed()) talon.cobroTimbre = QStringLiteral("N");
    else if (ind == op[OpcionesImportacion::Otros].trimmed()) talon.cobroTimbre = QStringLiteral("S");
    talon.estado = t.Estado;
    return talon;
}

// A zero id from InsertarTalon means nothing is counted, the remittance total is unchanged and no
// reference is written.
void cImportSecuencial::GrabarTalon() {
    tTalonImport& t = e.tTalon;
    double id = 0;
    {  // the stores' copy of the record goes before the record is emptied, whose texts serve again
        const Talon talon = ConstruirColTalon();
        id = m_servicios.InsertarTalon(talon);
        e.mdblIdTalonGrabado = id;
        e.mblnRefTalGrabada = false;
        if (id != 0) {
            ++e.c.TalonesImportados;
            // The amount added is the record's own, read from t before the clearing below.
            m_servicios.SumarImporteRemesa(talon.idRemesa, t.Importe);
            if (!Blanco(t.RefTal)) {
                // The document's own reference, its first invoice reference until the file gives one.
                Referencia r;
                r.numFact = talon.refTal;
                r.concepto = QStringLiteral("");
                r.importeCentimos = 0;
                // This first reference carries the document's reference text with an empty concept
                // and zero amount. mblnRefTalGrabada lets GrabarMultiRefer delete it when the file
                // supplies its own.
                m_servicios.InsertarReferencia(id, r);
                e.mblnRefTalGrabada = true;
            }
        }
    }
    // CodTalon takes the id even when it is zero, which makes ComprobarTypeMultirefer reject the
    // references that follow.
    e.tMultirefer.CodTalon = id;
    // The reference text belongs to this document only.
    Vaciar(t.RefTal);
    // The client and document records are cleared, but the remittance record stays, so the next
    // document uses the same remittance id.
    VaciaTypeBenef();
    VaciaTypeTalones();
}

// IdRemesa and RefTal are not cleared here; GrabarTalon clears RefTal itself.
void cImportSecuencial::VaciaTypeTalones() {
    tTalonImport& t = e.tTalon;
    t.IdTalon = 0;
    t.IdCtaCliente = 0;
    Vaciar(t.CodDoc);
    Vaciar(t.CCDoc);
    t.FecVto = QDate();
    t.Importe = 0;
    Vaciar(t.NumDoc);
    Vaciar(t.ChkDoc);
    t.Estado = 0;
    Vaciar(t.IndCobroTimbre);
}

// --- Invoice reference -----------------------------------------------------------------------
void cImportSecuencial::AnadirDatoMultireferencia(const Dato& d) {
    tMultireferImport& m = e.tMultirefer;
    const QStringView v = d.valor;
    switch (d.campo->miembro) {
    case M::RefNumFact:
        if (Blanco(m.NumFact)) Poner(m.NumFact, v);
        break;
    case M::RefConcepto:
        if (m.Concepto.isEmpty()) Poner(m.Concepto, v);
        break;
    case M::RefSigno:
        if (m.Signo.isEmpty()) Poner(m.Signo, v);
        break;
    case M::RefImporte:
        if (m.Importe == 0) m.Importe = ImporteDeDato(d, RegistroIncidencia::Referencia);
        break;
    default: break;
    }
}

bool cImportSecuencial::TypeMultireferRelleno() const {
    const tMultireferImport& m = e.tMultirefer;
    return !m.NumFact.isEmpty() || !m.Concepto.isEmpty() || !m.Signo.isEmpty() || m.Importe != 0;
}

bool cImportSecuencial::ComprobarTypeMultirefer() {
    const tMultireferImport& m = e.tMultirefer;
    const OpcionesImportacion& op = m_def->Opciones;
    // The reference's numbers, written only with an incidence.
    auto numeros = [&] {
        return QString::number(e.mlngNumReferencias + 1) + QStringLiteral(" del Talon nº ") +
               QString::number(e.tratados.talones) + QStringLiteral(" - ");
    };
    // Without a saved document there is nothing to attach to, so the reference is dropped.
    if (m.CodTalon == 0) {
        Anadir(QStringLiteral("Error en la Referencia nº ") + numeros() +
               QStringLiteral(" Datos de Talon erronea, no se puede asociar la referencia a ningún documento") + kCrLf);
        return false;
    }
    // An unknown sign is only a warning: the check still passes and the builder keeps the amount
    // positive. A blank sign passes silently.
    if (!Blanco(m.Signo) && m.Signo != op[OpcionesImportacion::Positivo] &&
        m.Signo != op[OpcionesImportacion::Negativo])
        Anadir(QStringLiteral("Error en la referencia nº ") + numeros() +
               QStringLiteral("El signo del importe no es valido, se tomará el importe como positivo") + kCrLf);
    return true;
}

// With Importe 1250 and Signo equal to the "Negativo" option, 1250 becomes -1250. Any other sign,
// known or not, keeps the amount positive.
Referencia cImportSecuencial::ConstruirColMultiRefer() const {
    const tMultireferImport& m = e.tMultirefer;
    const QString& negativo = m_def->Opciones[OpcionesImportacion::Negativo];
    Referencia r;
    r.numFact = m_salida.Filtrar(m.NumFact);
    r.concepto = m_salida.Filtrar(m.Concepto);
    // Texts of a reference line are texts, never Null.
    if (r.numFact.isNull()) r.numFact = QStringLiteral("");
    if (r.concepto.isNull()) r.concepto = QStringLiteral("");
    // An empty "Negativo" negates nothing.
    r.importeCentimos = !negativo.isEmpty() && m.Signo == negativo ? -m.Importe : m.Importe;
    return r;
}

// The record is cleared whether or not the check passes, while CodTalon stays, so following
// references attach to the same document.
void cImportSecuencial::GrabarMultiRefer() {
    if (ComprobarTypeMultirefer()) {
        const Referencia r = ConstruirColMultiRefer();
        // The first file reference replaces the one GrabarTalon made from RefTal. The document's
        // references are deleted once, then the flag is cleared so later ones are added beside it.
        if (e.mblnRefTalGrabada) {
            m_servicios.BorrarReferencias(e.mdblIdTalonGrabado);
            e.mblnRefTalGrabada = false;
        }
        m_servicios.InsertarReferencia(e.mdblIdTalonGrabado, r);
    }
    VaciaTypeMultirefer();
}

// CodTalon is kept, tying later references to the current document.
void cImportSecuencial::VaciaTypeMultirefer() {
    tMultireferImport& m = e.tMultirefer;
    Vaciar(m.NumFact);
    Vaciar(m.Concepto);
    Vaciar(m.Signo);
    m.Importe = 0;
}
