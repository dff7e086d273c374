// The send-file import: the staged records, their stores, the flush, the import-log rows
// and the runs. The rule checks, the line reader and the clients-only import have files of
// their own beside this one.
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/ImportacionEnvioDetalle.h"

#include "app/CodePages.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/TiposDocumento.h"
#include "base/AppError.h"
#include "companies/COrdenantesCtrl.h"
#include "importacion/FrenteImportacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace ImportacionEnvioDetalle;

namespace ImportacionEnvioDetalle {

// True only with `f` open for reading. An empty path or one that is not a regular file gives one
// message; a failed open gives two.
bool AbrirEntrada(QFile& f, const QString& ruta, SalidaImportacion& salida) {
    const MsgRequest errorAbrir{CargarRecurso(11087), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(11067)};
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        salida.Mensaje(errorAbrir);
        return false;
    }
    f.setFileName(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        salida.Mensaje({QStringLiteral("Ruta de archivo Histórico incorrecta."), MsgButtons::Ok, MsgIcon::Information,
                        CargarRecurso(10561)});
        salida.Mensaje(errorAbrir);
        return false;
    }
    return true;
}

// Decodes the field's bytes into the line's shared buffer m_campo. The view holds only until the
// next Campo or Recortado call on the same Linea.
QStringView Linea::Campo(const CampoFijo& c) { return QStringView(m_campo, Decodificar(m_bytes, c, m_campo)); }

// `c.inicio` counts from 1. A field starting past the line's end gives an empty view, and one
// running past it is cut at the end.
QStringView Linea::Recortado(const CampoFijo& c) {
    qsizetype desde = c.inicio - 1;
    if (desde >= m_bytes.size()) return QStringView(m_campo, qsizetype(0));
    qsizetype hasta = std::min<qsizetype>(desde + c.longitud, m_bytes.size());
    const auto* b = reinterpret_cast<const unsigned char*>(m_bytes.data());
    // Fields are padded with blanks: eight of them at a time first.
    auto ochoBlancos = [b](qsizetype i) {
        std::uint64_t ocho;
        std::memcpy(&ocho, b + i, sizeof ocho);
        return ocho == 0x2020202020202020ULL;
    };
    while (hasta - desde >= 8 && ochoBlancos(hasta - 8)) hasta -= 8;
    while (hasta - desde >= 8 && ochoBlancos(desde)) desde += 8;
    while (desde < hasta && (b[desde] == ' ' || EsBlanco(b[desde]))) ++desde;
    while (hasta > desde && (b[hasta - 1] == ' ' || EsBlanco(b[hasta - 1]))) --hasta;
    return QStringView(m_campo, Decodificar(m_bytes.data(), desde, hasta, m_campo));
}

// Text that is not all digits, blank included, gives 0. Up to 18 digits always fit in qint64 and
// are summed directly: "000001250" gives 1250. Longer text goes to toLongLong.
qint64 ImporteCampo(QStringView campo) {
    if (!EsNumeroEnvio(campo)) return 0;
    const QStringView t = campo.trimmed();
    if (t.size() > 18) return t.toLongLong();  // 0 when it overflows
    qint64 v = 0;
    for (QChar ch : t) v = v * 10 + (ch.unicode() - '0');
    return v;
}

}  // namespace ImportacionEnvioDetalle

// ---------------------------------------------------------------------------------------
bool EsNumeroEnvio(QStringView texto) {
    // True only for one or more ASCII digits once trimmed; a sign, a decimal point or inner blanks
    // reject the text.
    const QStringView t = texto.trimmed();
    if (t.isEmpty()) return false;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// Reads the leading digits, skipping inner blanks and stopping at the first other character, or
// before a step that could pass qint64's maximum: "12 34x5" gives 1234, and empty text gives 0.
qint64 ValorContador(QStringView texto) {
    const QStringView t = texto.trimmed();
    qint64 valor = 0;
    for (QChar ch : t) {
        if (ch == QLatin1Char(' ')) continue;
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
        if (valor > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        valor = valor * 10 + (ch.unicode() - '0');
    }
    return valor;
}

// ---------------------------------------------------------------------------------------
ImportacionEnvio::ImportacionEnvio(ServiciosImportacion& servicios, SalidaImportacion& salida, ContextoImportacion contexto)
    : m_servicios(servicios), m_salida(salida), m_ctx(std::move(contexto)), m_incidencias(salida) {
    // A context without a date takes today from the program's date clock.
    if (!m_ctx.hoy.isValid()) m_ctx.hoy = FechaHoy();
    // Both lists of keys seen start with the empty text: a blank key counts as repeated.
    m_ordenantesVistos.insert(QString());
    m_clientesVistos.Anadir(QString());
}

// The window's filter does the work; when none loaded, the text comes back unchanged.
QString ImportacionEnvio::Filtrar(const QString& texto) const { return m_salida.Filtrar(texto); }

void ImportacionEnvio::Tomar(Linea& linea, const CampoFijo& c, QString& destino) {
    // A line too short to reach the field leaves `destino` as it was.
    if (!linea.Alcanza(c)) return;
    const QStringView texto = linea.Recortado(c);
    // A file repeats many fields line after line (the entity and office, the document code,
    // the concept): the text read last for a field is shared, not made again.
    UltimoValor& ultimo = m_ultimos[(reinterpret_cast<std::uintptr_t>(&c) / sizeof(CampoFijo)) % m_ultimos.size()];
    if (ultimo.campo == &c && ultimo.valor == texto) {
        destino = ultimo.valor;
        return;
    }
    destino = texto.toString();
    ultimo = {&c, destino};
}

// ---------------------------------------------------------------------------------------
// Error numbers and the pending log text.
QString ImportacionEnvio::MensajeError(int intError) const {
    // Unknown numbers give empty text, which Rellena_strErrores ignores. Numbers 6 and 19 share
    // one text. Numbers 20, 21 and 30 include the context's amount thresholds, and 30 formats its
    // amount as "#,###.00".
    switch (intError) {
    case 1: return QStringLiteral("La fecha Vto. es incorrecta, actualizada con la del día");
    case 2: return QStringLiteral("La fecha Vto. es mayor que la fecha de proceso de la remesa ");
    case 3: return QStringLiteral("La fecha Vto. es mayor que el siguiente día habil de la fecha de proceso de la remesa ");
    case 4: return QStringLiteral("Imposible comprobar la fecha Vto., la fecha de proceso de la remesa es invalida");
    case 5: return QStringLiteral("El Indicador A la Orden es incorrecto");
    case 6:
    case 19: return QStringLiteral("Cuenta de Cliente erronea, no se asociará el documento a ninguna cuenta");
    case 7: return QStringLiteral("Falta el Importe del Documento");
    case 8: return QStringLiteral("Falta el Numero de Talon");
    case 9: return QStringLiteral("Falta el Check del Numero de Talon");
    case 10: return QStringLiteral("Falta el código de documento");
    case 11: return QStringLiteral("Falta el Check del código de documento");
    case 12: return QStringLiteral(" Clave de Cliente incorrecta ");
    case 13: return QStringLiteral(": Nombre del Cliente erróneo");
    case 14: return QStringLiteral(" Datos de Talon erronea, no se puede asociar la referencia a ningún documento");
    case 15: return QStringLiteral("El importe de la referencia es incorrecto");
    case 16: return QStringLiteral("El Numero de factura de la referencia es incorrecto");
    case 17: return QStringLiteral("El dígito de control del Número de documento es incorrecto.");
    case 18: return QStringLiteral("El dígito de control del Código de documento es incorrecto.");
    case 20:
        return QStringLiteral("El importe del talon debe ser mayor que ") + m_ctx.strImporteTruncable +
               QStringLiteral(" para el tipo de remesa elegido");
    case 21:
        return QStringLiteral("El importe del talon debe ser menor o igual que ") + m_ctx.strImporteTruncable +
               QStringLiteral(" para el tipo de remesa elegido");
    case 22: return QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es Corvanta y la cuenta no es Corvanta");
    case 23:
        return QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es 'Otras Entidades' y la cuenta es Corvanta");
    case 24: return QStringLiteral("El código de documento es incorrecto");
    case 25:
        return QStringLiteral(
            "Codigó IBAN de Cuenta de Cliente erroneo, no se asociará el documento a ninguna cuenta");
    case 26: return QStringLiteral("El Número de Documento ya existe para la Entidad.");
    case 27: return QStringLiteral("El número de documento debe ser numerico.");
    case 28: return QStringLiteral("El código de documento debe ser numerico.");
    case 29: return QStringLiteral("El signo del importe no es valido, se tomará el importe como positivo");
    case 30:
        return QStringLiteral("El Importe del Talón es incorrecto, tiene que ser menor que ") +
               Formato(ConvertirNumero(m_ctx.strImporteValidacion, SeparadorDecimal()), QStringLiteral("#,###.00")) +
               QStringLiteral(" € para su código de Talon");
    case 31: return QStringLiteral("El Indicador A la Orden es incorrecto para el Código de Documento");
    case 32: return QStringLiteral("El código de Documento es incorrecto si la remesa es Corvanta");
    case 33: return QStringLiteral("La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias");
    default: return {};
    }
}

void ImportacionEnvio::Rellena_strErrores(int intError) {
    const QString m = MensajeError(intError);
    // Each message is preceded by '~': two errors leave "~A~B".
    if (!m.isEmpty()) m_logPendiente += QLatin1Char('~') + m;
}

void ImportacionEnvio::GrabarLog(double idRemesa, double idTalon) {
    if (m_logPendiente.isEmpty()) return;
    // The leading '~' makes an empty first piece, which is skipped.
    const QStringList piezas = m_logPendiente.split(QLatin1Char('~'));
    // The log order number is fetched on the first write of the run and shared by every later log
    // row of that run.
    if (m_orden == 0) m_orden = m_servicios.SiguienteOrdenLog(m_ctx.hoy);
    // One log row per message, tied to the current remittance and document ids.
    for (const QString& p : piezas)
        if (!p.isEmpty()) m_servicios.InsertarLog(m_ctx.hoy, m_orden, idRemesa, idTalon, p);
    m_logPendiente.clear();
}

// ---------------------------------------------------------------------------------------
// Remittance.
void ImportacionEnvio::Rellena_tRemesa_Generales(const QString& strRemesa, const QString& strTipoProducto) {
    // Stages the remittance from the run's name and type, with today as both dates.
    tRemesa.Descripcion = strRemesa;
    tRemesa.IdTipo = strTipoProducto;
    tRemesa.Idordenante = m_ctx.idOrdenanteSesion;
    tRemesa.FAlta = m_ctx.hoy;
    tRemesa.FEmision = m_ctx.hoy;
}

bool ImportacionEnvio::TypeRemesaRelleno() const {
    // Any field set counts as filled.
    const tRemesaImport& r = tRemesa;
    return !r.Idordenante.isEmpty() || !r.Descripcion.isEmpty() || r.FAlta.isValid() || r.FEmision.isValid() ||
           !r.IdTipo.isEmpty() || !r.Referencia16.isEmpty() || !r.Referencia12.isEmpty() || r.Importe != 0;
}

void ImportacionEnvio::VaciaTypeRemesa() { tRemesa = tRemesaImport{}; }

Remesa ImportacionEnvio::ConstruirColRemesa() const {
    Remesa r;
    // The run hands the target's name over already trimmed and filtered, once.
    r.descripcion = tRemesa.Descripcion.trimmed();
    r.tipo = tRemesa.IdTipo;
    // Dates the staging lacks fall back to today.
    r.alta = tRemesa.FAlta.isValid() ? tRemesa.FAlta : m_ctx.hoy;
    r.emision = tRemesa.FEmision.isValid() ? tRemesa.FEmision : m_ctx.hoy;
    r.idOrdenante = m_ctx.idOrdenanteSesion;
    r.referencia12 = tRemesa.Referencia12;
    r.referencia16 = tRemesa.Referencia16;
    r.importeCentimos = 0;  // the documents' sum is added as they are stored
    return r;
}

bool ImportacionEnvio::GrabarRemesa() {
    // A staging that fails its checks is not stored, and m_idRemesa stays as it was. The function
    // returns true on every path.
    if (!ComprobarTypeRemesa()) return true;
    Remesa r = ConstruirColRemesa();
    // Looked up by name and type: an existing remittance is updated, otherwise one is inserted,
    // and the id returned becomes m_idRemesa.
    r.id = m_servicios.BuscarRemesa(r.descripcion, r.tipo);
    m_idRemesa = r.id != 0 ? m_servicios.ActualizarRemesa(r) : m_servicios.InsertarRemesa(r);
    // The staging is kept when the store gave no id, so GrabarPendientes tries again on the next
    // flush.
    if (m_idRemesa != 0) VaciaTypeRemesa();
    return true;
}

// ---------------------------------------------------------------------------------------
// Company.
bool ImportacionEnvio::TypeordenanteRelleno() const {
    const tOrdenanteImport& o = tOrdenante;
    return !o.IdOrdenante.isEmpty() || !o.Nombre.isEmpty() || !o.Plaza.isEmpty() || !o.Numero.isEmpty() ||
           !o.Localidad.isEmpty() || !o.NombreRepresentante.isEmpty() || !o.DomicilioRepresentante.isEmpty() ||
           o.Importada || !o.IBAN.isEmpty() || !o.Entidad.isEmpty() || !o.Oficina.isEmpty() || !o.DC.isEmpty() ||
           !o.Cuenta.isEmpty() || !o.Descripcion.isEmpty() || !o.Alias.isEmpty();
}

void ImportacionEnvio::VaciaTypeordenante() { tOrdenante = tOrdenanteImport{}; }

std::pair<Ordenante, CuentaOrdenante> ImportacionEnvio::ConstruirColordenante() const {
    Ordenante o;
    o.idOrdenante = Filtrar(tOrdenante.IdOrdenante);
    o.nombre = Filtrar(tOrdenante.Nombre.trimmed());
    CuentaOrdenante cuenta;
    cuenta.idOrdenante = o.idOrdenante;
    // The account key is the trimmed entity, office, check digits and account number joined; the
    // IBAN is kept separately.
    cuenta.idCuenta = tOrdenante.Entidad.trimmed() + tOrdenante.Oficina.trimmed() + tOrdenante.DC.trimmed() +
                      tOrdenante.Cuenta.trimmed();
    cuenta.iban = tOrdenante.IBAN.trimmed();
    return {o, cuenta};
}

bool ImportacionEnvio::Updateordenante() {
    // Both checks must pass, or nothing is stored or counted.
    if (!ComprobarTypeordenante()) return false;
    if (!ValidarClaveOrdenante()) return false;
    // The stored name becomes the company's key.
    tOrdenante.Nombre = tOrdenante.IdOrdenante;
    const auto [o, cuenta] = ConstruirColordenante();
    // Every valid company is counted as handled; OrdenantesImportados counts only those whose
    // store changed something.
    ++m_ordenantesTratados;
    // Counted when the file changed what was stored.
    if (m_servicios.GuardarOrdenante(o, cuenta)) ++contadores.OrdenantesImportados;
    return true;
}

// ---------------------------------------------------------------------------------------
// Client.
namespace {
// An account id as the staged document holds it: QString::number(id, 'f', 0), whole numbers
// written straight from their digits.
QString TextoIdCuenta(double id) {
    // Whole ids below 1e15 go through qint64 and come out as their exact digits: 1234.0 gives
    // "1234". IdCuentaDeTexto reads them back the same way.
    if (id == std::floor(id) && std::fabs(id) < 1e15) return QString::number(qint64(id));
    return QString::number(id, 'f', 0);
}

bool ClienteRelleno(const tBenefImport& b) {
    // True when any client field is set.
    return !b.CodCliente.isEmpty() || !b.Nombre.isEmpty() || !b.Referencia.isEmpty() || !b.Telefono.isEmpty() ||
           !b.Movil.isEmpty() || !b.Email.isEmpty() || !b.IBAN.isEmpty() || !b.Entidad.isEmpty() ||
           !b.Oficina.isEmpty() || !b.DC.isEmpty() || !b.Cuenta.isEmpty();
}
}  // namespace

bool ImportacionEnvio::TypeBenefRelleno(bool blnpreview) {
    // Outside preview, a filled client without a code is run through the checks only for their
    // messages, counted as erroneous, unlinked from the document and cleared.
    if (!ClienteRelleno(tBenef)) return false;
    if (tBenef.CodCliente.isEmpty() && !blnpreview) {
        ComprobarTypeBenef(false);
        tTalon.IdCtaCliente.clear();
        ++contadores.ClientesErroneos;
        VaciaTypeBenef();
        return false;
    }
    return true;
}

// The clients-only variant: the same refusal of a client without a code, with no document account
// to unlink.
bool ImportacionEnvio::TypeBenefRellenoImportBenef() {
    if (!ClienteRelleno(tBenef)) return false;
    if (!tBenef.CodCliente.isEmpty()) return true;
    ComprobarTypeBenef(true);
    ++contadores.ClientesErroneos;
    VaciaTypeBenef();
    return false;
}

void ImportacionEnvio::VaciaTypeBenef() {
    // Skips the assignment when the staging is empty already.
    if (!tBenef.Nulo()) tBenef = tBenefImport{};  // most flushes find it empty already
}

ClienteImportado ImportacionEnvio::ConstruirColCliente() const {
    ClienteImportado c;
    c.codCliente = Filtrar(tBenef.CodCliente);
    c.nombre = Filtrar(tBenef.Nombre);
    c.referencia = Filtrar(tBenef.Referencia);
    c.telefono = tBenef.Telefono;
    c.movil = tBenef.Movil;
    // Entity, office, check digits and account are joined as read, with no trimming, and reserved
    // first so the join allocates once. Phone numbers are not filtered.
    c.cuenta.reserve(tBenef.Entidad.size() + tBenef.Oficina.size() + tBenef.DC.size() + tBenef.Cuenta.size());
    c.cuenta.append(tBenef.Entidad).append(tBenef.Oficina).append(tBenef.DC).append(tBenef.Cuenta);
    c.iban = tBenef.IBAN.trimmed();
    c.email = Filtrar(tBenef.Email);
    return c;
}

void ImportacionEnvio::GrabarCliente(bool blnImportBenef) {
    // A client failing its checks is counted as erroneous, unlinked from the document and cleared.
    if (!ComprobarTypeBenef(blnImportBenef)) {
        ++contadores.ClientesErroneos;
        tTalon.IdCtaCliente.clear();
        VaciaTypeBenef();
        return;
    }
    ClienteImportado c = ConstruirColCliente();
    const ServiciosImportacion::ClienteGuardado guardado = m_servicios.GuardarCliente(c);
    if (guardado.idCuenta != 0) {
        // The saved account's id, as text, links the following document to this client.
        // ConstruirColTalon reads it back.
        tTalon.IdCtaCliente = TextoIdCuenta(guardado.idCuenta);
        ++m_clientesTratados;
        // Counted when the file changed what was stored.
        if (guardado.cambiado) ++contadores.ClientesImportados;
    } else {
        ++contadores.ClientesErroneos;
        VaciaTypeBenef();
    }
}

// ---------------------------------------------------------------------------------------
// Document.
bool ImportacionEnvio::TypeTalonRelleno() const {
    const tTalonImport& t = tTalon;
    // RefTal is not among the fields: VaciaTypeTalon keeps it across flushes, so it alone never
    // makes a new document.
    return t.IdTalon != 0 || !t.IdCtaCliente.isEmpty() || !t.CodDoc.isEmpty() || !t.ChkCodDoc.isEmpty() ||
           t.FechaVto.isValid() || t.Importe != 0 || !t.NumDoc.isEmpty() || !t.ChkNumDoc.isEmpty() ||
           !t.CobroTimbre.isEmpty();
}

void ImportacionEnvio::VaciaTypeTalon() {
    // Keeps RefTal for the following references. GrabarMultiRefer clears it once the first of them
    // replaces the document's own reference.
    if (tTalon.NuloSalvoRefTal()) return;  // most flushes find it empty already
    QString ref = std::move(tTalon.RefTal);
    tTalon = tTalonImport{};
    tTalon.RefTal = std::move(ref);
}

namespace {
// The account id of the staged document: the run writes it as plain digits, read here without
// the general number parser; any other text as that parser reads it.
double IdCuentaDeTexto(const QString& texto) {
    if (texto.isEmpty() || texto.size() > 15) return texto.toDouble();
    qint64 v = 0;
    for (QChar ch : texto) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return texto.toDouble();
        v = v * 10 + (ch.unicode() - '0');
    }
    return double(v);
}
}  // namespace

Talon ImportacionEnvio::ConstruirColTalon() const {
    // Texts are trimmed and filtered; empty ones stay empty without going through the filter.
    auto texto = [&](const QString& v) { return v.isEmpty() ? QString() : Filtrar(v.trimmed()); };
    Talon t;
    t.idRemesa = m_idRemesa;
    const double cta = IdCuentaDeTexto(tTalon.IdCtaCliente.trimmed());
    // An account id of 0 leaves the document without a client account.
    if (cta != 0) t.idCuentaCliente = cta;
    t.codDoc = texto(tTalon.CodDoc);
    t.chkCodDoc = texto(tTalon.ChkCodDoc);
    t.numDoc = texto(tTalon.NumDoc);
    t.chkNumDoc = texto(tTalon.ChkNumDoc);
    t.refTal = texto(tTalon.RefTal);
    t.cobroTimbre = texto(tTalon.CobroTimbre);
    // The due date is stored only for document families that carry one, and only when it is valid.
    if (ReglasDocumento::ConVencimiento(ReglasDocumento::Familia(QStringView(tTalon.CodDoc))) && tTalon.FechaVto.isValid())
        t.fechaVto = tTalon.FechaVto;
    t.importeCentimos = tTalon.Importe;
    t.estado = tTalon.Estado;
    return t;
}

double ImportacionEnvio::GrabarTalon(const QString& strTipoProducto) {
    // State 1 is set before the checks, which may change it.
    tTalon.Estado = 1;
    if (!ComprobarTypeTalon(strTipoProducto)) {
        ++contadores.TalonesErroneos;
        // With no document id, GrabarPendientes refuses the references that follow.
        m_idTalon = 0;
        return 0;
    }
    const double id = m_servicios.InsertarTalon(ConstruirColTalon());
    // The remittance's total grows only after the document is stored.
    if (id != 0) m_servicios.SumarImporteRemesa(m_idRemesa, tTalon.Importe);
    m_idTalon = id;
    // A non-blank document reference is stored as the document's first invoice reference, with
    // amount 0.
    if (id != 0 && !EnBlanco(tTalon.RefTal)) {
        // The document's own reference, its first invoice reference until the file gives one.
        Referencia propia;
        propia.numFact = Filtrar(tTalon.RefTal);
        propia.importeCentimos = 0;
        m_servicios.InsertarReferencia(id, propia);
    }
    if (id > 0) {
        ++contadores.TalonesImportados;
        // A stored document left in state 3 counts as both imported and erroneous.
        if (tTalon.Estado == 3) ++contadores.TalonesErroneos;
    } else {
        ++contadores.TalonesErroneos;
    }
    return id;
}

// ---------------------------------------------------------------------------------------
// Invoice reference.
bool ImportacionEnvio::TypeMultireferRelleno(bool) const {
    const tMultireferImport& m = tMultirefer;
    // Filled when any reference field is set.
    return !m.NumFact.isEmpty() || !m.Concepto.isEmpty() || m.Importe != 0 || !m.Signo.isEmpty();
}

void ImportacionEnvio::VaciaTypeMultirefer() { tMultirefer = tMultireferImport{}; }

Referencia ImportacionEnvio::ConstruirColMultiRefer() const {
    Referencia r;
    r.numFact = Filtrar(tMultirefer.NumFact);
    r.concepto = Filtrar(tMultirefer.Concepto);
    r.importeCentimos = tMultirefer.Importe;
    return r;
}

void ImportacionEnvio::GrabarMultiRefer() {
    if (ComprobarTypeMultirefer()) {
        const Referencia r = ConstruirColMultiRefer();
        // The first valid reference after the document's own replaces it: the stored references
        // are deleted and RefTal is cleared, so later references are added beside this one.
        if (!EnBlanco(tTalon.RefTal)) {
            m_servicios.BorrarReferencias(m_idTalon);
            tTalon.RefTal.clear();
        }
        m_servicios.InsertarReferencia(m_idTalon, r);
    }
    // The ordinal advances for every reference, valid or not.
    ++m_ordinalReferencia;
    VaciaTypeMultirefer();
}

// ---------------------------------------------------------------------------------------
// The flush.
void ImportacionEnvio::GrabarPendientes(const QString& strRemesa, const QString& strTipoProducto) {
    // While m_saltar is set, nothing is stored or cleared.
    if (m_saltar) return;
    // Order matters: the remittance id must exist before documents, and the client is stored
    // before the document so the document's account is set when ConstruirColTalon reads it.
    if (m_idRemesa == 0 || TypeRemesaRelleno()) {
        Rellena_tRemesa_Generales(strRemesa, strTipoProducto);
        GrabarRemesa();
    }
    if (TypeordenanteRelleno()) Updateordenante();
    if (TypeBenefRelleno(false)) GrabarCliente(false);
    if (TypeTalonRelleno()) {
        if (m_idRemesa == 0) {
            // Returns without clearing the stagings or writing the pending log.
            Anadir(QStringLiteral("No se pudieron importar los Talones porque la remesa es erronea") + kCrLf);
            return;
        }
        GrabarTalon(strTipoProducto);
        // The reference ordinal restarts with each new document.
        m_ordinalReferencia = 0;
    }
    if (TypeMultireferRelleno(false)) {
        if (m_idTalon != 0) {
            GrabarMultiRefer();
        } else {
            // The refused references are cleared, but the other stagings and the pending log are
            // left as they are.
            Anadir(QStringLiteral("No se pudieron importar las Referencias porque el talon es erroneo") + kCrLf);
            VaciaTypeMultirefer();
            return;
        }
    }
    // Log rows go out after the records so they carry this flush's remittance and document ids.
    if (!m_logPendiente.isEmpty()) GrabarLog(m_idRemesa, m_idTalon);
    VaciaTypeRemesa();
    VaciaTypeordenante();
    VaciaTypeBenef();
    VaciaTypeTalon();
}

// ---------------------------------------------------------------------------------------
// The runs.
void ImportacionEnvio::Importacion_global(ServiciosImportacion& servicios, SalidaImportacion& salida,
                                          ContextoImportacion contexto, const QString& strFichero, const QString& strRemesa,
                                          const QString& strTipoProducto) {
    // Fills in today's date before the run is built.
    if (!contexto.hoy.isValid()) contexto.hoy = FechaHoy();
    QFile entrada;
    // PonerContadores with empty counters also closes the window's progress box.
    if (!AbrirEntrada(entrada, strFichero, salida) || contexto.prefijosCuentas.isEmpty()) {
        // Unread, or no valid account prefixes: nothing can be checked, nothing is imported.
        salida.PonerContadores({});
        return;
    }

    // The target's name is trimmed and filtered once: the question, the emptying and the
    // store all mean the same remittance.
    const FrenteImportacion frente = PrepararFrenteImportacion(servicios, salida, strRemesa, strTipoProducto);
    // The user is asked only when the front has a question; only a Yes empties the remittance. The
    // documents count goes into `elegida` only when emptying.
    const bool vaciar = frente.pregunta && salida.Mensaje(*frente.pregunta) == MsgAnswer::Yes;
    const RemesaElegida elegida{frente.idRemesa, vaciar, vaciar ? std::optional(frente.documentos) : std::nullopt};

    servicios.Ajustar(AjustesDeLaSalida(salida));
    ImportacionEnvio run(servicios, salida, std::move(contexto));
    run.m_txtRemesa = frente.remesa;
    // Inside the block: the front is checked again before the remittance is emptied, then the
    // heading, the lines and the closing text are written in that order.
    EnTransaccion(servicios, salida, strFichero, run.m_incidencias, [&] {
        // The company, the remittance asked about and the documents agreed to empty, as they stand
        // under the write lock.
        ComprobarFrente(servicios, run.m_ctx, frente.remesa, strTipoProducto, elegida);
        if (vaciar) servicios.VaciarRemesa(frente.idRemesa);
        run.m_incidencias.Empezar(kComienzo + kCrLf + kCrLf);
        run.LeerImportacion(entrada, frente.remesa, strTipoProducto);
        run.Anadir(kCrLf + kCrLf + kFin + kCrLf);
    });
    entrada.close();
    // Runs after the block, whether or not the block threw an AppError that EnTransaccion handled.
    run.Terminar();
}

void ImportacionEnvio::Terminar() {
    // The incidences reach the window first, then the counters, which close the progress box, then
    // each rejection the services collected, as a message.
    m_incidencias.Volcar();
    m_salida.PonerContadores(contadores);
    for (const Rechazo& r : m_servicios.TomarRechazos()) m_salida.Mensaje({r.texto, MsgButtons::Ok, r.icono, r.titulo});
}

QList<Rechazo> ImportacionEnvio::CompletarContexto(ContextoImportacion& contexto) {
    QList<Rechazo> avisos;
    Comprobacion aviso;
    // Returns up to two rejections, one from each lookup; prefixes left empty make
    // Importacion_global import nothing.
    contexto.familiasValidas = GetTiposDocumentoValidos(aviso);
    if (aviso) avisos << *aviso;
    contexto.prefijosCuentas = COrdenantesCtrl().Rellenar_strcuentas(aviso);
    if (aviso) avisos << *aviso;
    return avisos;
}
