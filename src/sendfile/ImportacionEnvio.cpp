#include "sendfile/ImportacionEnvio.h"

#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "base/AppError.h"
#include "sendfile/RegistrosEnvio.h"

#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/TiposDocumento.h"
#include "companies/COrdenantesCtrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <limits>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const CampoFijo& Campo(std::span<const CampoFijo> tabla, const char* nombre) {
    for (const CampoFijo& c : tabla)
        if (std::strcmp(c.nombre, nombre) == 0) return c;
    throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El registro no tiene el campo %1.").arg(QLatin1String(nombre)),
                   QStringLiteral("CExportImport.LeerImportacion"));
}

// The field as the line holds it: what falls inside the line, untrimmed.
QString Corte(const QString& linea, const CampoFijo& c) { return linea.mid(c.inicio - 1, c.longitud); }

// Takes the trimmed field into `destino` when the line reaches its first position; a field the
// line does not reach leaves `destino` as it was.
void Tomar(const QString& linea, const CampoFijo& c, QString& destino) {
    if (linea.size() >= c.inicio) destino = Corte(linea, c).trimmed();
}

const CampoFijo& C10(const char* n) { return Campo(Envio::kRegistro1056, n); }
const CampoFijo& C20(const char* n) { return Campo(Envio::kRegistro2056, n); }
const CampoFijo& C25(const char* n) { return Campo(Envio::kRegistro2556, n); }
const CampoFijo& C30(const char* n) { return Campo(Envio::kRegistro3056, n); }
const CampoFijo& C40(const char* n) { return Campo(Envio::kRegistro4056, n); }

// An amount field in cents: its characters when they form a number, else 0.
qint64 ImporteCampo(const QString& campo) {
    if (!EsNumeroEnvio(campo)) return 0;
    return campo.trimmed().toLongLong();
}

bool EsFamiliaConVencimiento(const QString& familia) {
    return familia == QLatin1String("82") || familia == QLatin1String("90") || familia == QLatin1String("91") ||
           familia == QLatin1String("83") || familia == QLatin1String("77");
}

// The valid families are two digits each followed by "~": a family is valid when it is one of
// them as a whole.
bool FamiliaValida(const QString& familia, const QString& familias) {
    if (familia.size() != 2) return false;
    for (const QString& f : familias.split(QLatin1Char('~'), Qt::SkipEmptyParts))
        if (f == familia) return true;
    return false;
}

// Streams the lines of a file: each line ends at CR LF, CR or LF (the last one may have no
// end). Of each line only its first bytes are kept, enough for any record; its length is
// counted whole.
class LectorLineas {
public:
    explicit LectorLineas(QIODevice& f) : m_f(f) {}
    bool Siguiente(QString& texto, qint64& longitud) {
        m_prefijo.clear();
        longitud = 0;
        bool alguno = false;
        for (;;) {
            if (m_pos >= m_buf.size()) {
                m_buf = m_f.read(1 << 16);
                m_pos = 0;
                if (m_buf.isEmpty()) {
                    if (!alguno) return false;
                    break;
                }
            }
            const char* datos = m_buf.constData();
            if (m_crPendiente) {
                m_crPendiente = false;
                if (datos[m_pos] == '\n') {  // the LF of a CR LF
                    ++m_pos;
                    continue;
                }
            }
            alguno = true;
            // The rest of the line in this block: up to its CR or LF, or the block's end.
            const qsizetype desde = m_pos;
            qsizetype fin = desde;
            while (fin < m_buf.size() && datos[fin] != '\r' && datos[fin] != '\n') ++fin;
            const qsizetype tramo = fin - desde;
            if (m_prefijo.size() < kGuardar) m_prefijo.append(datos + desde, std::min(tramo, kGuardar - m_prefijo.size()));
            longitud += tramo;
            m_pos = fin;
            if (fin < m_buf.size()) {
                m_crPendiente = datos[fin] == '\r';
                ++m_pos;
                break;
            }
        }
        texto = CodePages::AnsiATexto(m_prefijo);
        return true;
    }

private:
    static constexpr qsizetype kGuardar = 160;
    QIODevice& m_f;
    QByteArray m_buf;
    QByteArray m_prefijo;
    qsizetype m_pos = 0;
    bool m_crPendiente = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------
QDate FechaEnvio(const QString& ddmmaa, const QDate& hoy) {
    if (ddmmaa.size() != 6) return {};
    for (QChar ch : ddmmaa)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return {};
    const int d = ddmmaa.left(2).toInt();
    const int m = ddmmaa.mid(2, 2).toInt();
    const int aa = ddmmaa.mid(4, 2).toInt();
    const int base = hoy.isValid() ? hoy.year() : QDate::currentDate().year();
    int anio = base - base % 100 + aa;
    if (anio > base + 50) anio -= 100;
    else if (anio <= base - 50) anio += 100;
    const QDate fecha(anio, m, d);
    return fecha.isValid() ? fecha : QDate();
}

bool EsNumeroEnvio(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

qint64 ValorContador(const QString& texto) {
    const QString t = texto.trimmed();
    qint64 valor = 0;
    for (QChar ch : t) {
        if (ch == QLatin1Char(' ')) continue;
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
        if (valor > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        valor = valor * 10 + (ch.unicode() - '0');
    }
    return valor;
}

QString RutaFicheroErr(const QString& rutaEntrada) {
    const QFileInfo info(rutaEntrada);
    const QString nombre = info.fileName();
    const int punto = nombre.indexOf(QLatin1Char('.'));
    QString err = punto >= 0 ? nombre.left(punto + 1) + QStringLiteral("err") : nombre + QStringLiteral(".err");
    if (err == nombre) err = nombre + QStringLiteral(".err");
    return info.dir().filePath(err);
}

// ---------------------------------------------------------------------------------------
ImportacionEnvio::ImportacionEnvio(ServiciosImportacion& servicios, ContextoImportacion contexto)
    : m_servicios(servicios), m_ctx(std::move(contexto)) {
    if (!m_ctx.hoy.isValid()) m_ctx.hoy = FechaHoy();
    // Both lists of keys seen start with the empty text: a blank key counts as repeated.
    m_ordenantesVistos.insert(QString());
    m_clientesVistos.insert(QString());
}

QString ImportacionEnvio::Filtrar(const QString& texto) const { return m_ctx.filtro ? m_ctx.filtro(texto) : texto; }

// ---------------------------------------------------------------------------------------
// Error numbers and the pending log text.
QString ImportacionEnvio::MensajeError(int intError) const {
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
    if (!m.isEmpty()) m_logPendiente += QLatin1Char('~') + m;
}

void ImportacionEnvio::GrabarLog(double idRemesa, double idTalon) {
    if (m_logPendiente.isEmpty()) return;
    const QStringList piezas = m_logPendiente.split(QLatin1Char('~'));
    if (m_orden == 0) m_orden = m_servicios.SiguienteOrdenLog(m_ctx.hoy);
    for (const QString& p : piezas)
        if (!p.isEmpty()) m_servicios.InsertarLog(m_ctx.hoy, m_orden, idRemesa, idTalon, p);
    m_logPendiente.clear();
}

// ---------------------------------------------------------------------------------------
// Remittance.
void ImportacionEnvio::Rellena_tRemesa_Generales(const QString& strRemesa, const QString& strTipoProducto) {
    tRemesa.Descripcion = strRemesa;
    tRemesa.IdTipo = strTipoProducto;
    tRemesa.Idordenante = m_ctx.idOrdenanteSesion;
    tRemesa.FAlta = m_ctx.hoy;
    tRemesa.FEmision = m_ctx.hoy;
}

bool ImportacionEnvio::TypeRemesaRelleno() const {
    const tRemesaImport& r = tRemesa;
    return !r.Idordenante.isEmpty() || !r.Descripcion.isEmpty() || r.FAlta.isValid() || r.FEmision.isValid() ||
           !r.IdTipo.isEmpty() || !r.Referencia16.isEmpty() || !r.Referencia12.isEmpty() || r.Importe != 0;
}

void ImportacionEnvio::VaciaTypeRemesa() { tRemesa = tRemesaImport{}; }

bool ImportacionEnvio::ComprobarTypeRemesa() {
    if (tRemesa.Descripcion.trimmed().isEmpty() && !m_ctx.txtRemesa.isEmpty()) tRemesa.Descripcion = m_ctx.txtRemesa;
    return true;
}

bool ImportacionEnvio::GrabarRemesa() {
    if (!ComprobarTypeRemesa()) return true;
    RemesaImportada r;
    // The run hands the target's name over already trimmed and filtered, once.
    r.Descripcion = tRemesa.Descripcion.trimmed();
    r.IdTipo = tRemesa.IdTipo;
    r.IdRemesa = m_servicios.BuscarRemesa(r.Descripcion, r.IdTipo);
    r.FAlta = tRemesa.FAlta.isValid() ? tRemesa.FAlta : m_ctx.hoy;
    r.FEmision = tRemesa.FEmision.isValid() ? tRemesa.FEmision : m_ctx.hoy;
    r.IdOrdenante = m_ctx.idOrdenanteSesion;
    r.Referencia12 = tRemesa.Referencia12;
    r.Referencia16 = tRemesa.Referencia16;
    m_idRemesa = r.IdRemesa != 0 ? m_servicios.ActualizarRemesa(r) : m_servicios.InsertarRemesa(r);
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

bool ImportacionEnvio::ValidarClaveOrdenante() {
    const QString clave = tOrdenante.IdOrdenante.trimmed();
    if (blnValidarNIF(clave) || blnValidarCIF(clave)) {
        tOrdenante.IdOrdenante = tOrdenante.IdOrdenante.toUpper();
        return true;
    }
    return false;
}

bool ImportacionEnvio::ComprobarTypeordenante() {
    tOrdenanteImport& o = tOrdenante;
    auto rechazar = [&](const QString& mensaje) {
        ++contadores.OrdenanteError;
        Anadir(QStringLiteral("Error en el ordenante nº ") +
               QString::number(contadores.OrdenanteImp + contadores.OrdenanteError) + QStringLiteral(" - ") + mensaje +
               kCrLf);
        return false;
    };
    try {
        o.IdOrdenante.remove(QLatin1Char('-'));
        const QString ent = o.Entidad.trimmed(), ofi = o.Oficina.trimmed(), cta = o.Cuenta.trimmed(), dc = o.DC.trimmed();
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
        if (!o.IBAN.trimmed().isEmpty()) {
            const QString calculado = CalcularDCIBAN(o.Entidad + o.Oficina + o.DC + o.Cuenta);
            if (o.IBAN.toUpper() != calculado) {
                Anadir(QStringLiteral("Error en el ordenante nº ") +
                       QString::number(contadores.OrdenanteImp + contadores.OrdenanteError + 1) + QStringLiteral(" - ") +
                       QStringLiteral("El código IBAN de la cuenta de la empresa es incorrecto") + kCrLf);
                o.IBAN = calculado;
            }
        }
        return true;
    } catch (const AppError&) {
        return false;
    }
}

bool ImportacionEnvio::Updateordenante() {
    if (!ComprobarTypeordenante()) return false;
    if (!ValidarClaveOrdenante()) return false;
    tOrdenante.Nombre = tOrdenante.IdOrdenante;
    OrdenanteImportado o;
    o.IdOrdenante = Filtrar(tOrdenante.IdOrdenante);
    o.Nombre = Filtrar(tOrdenante.Nombre.trimmed());
    o.IdCuenta = tOrdenante.Entidad.trimmed() + tOrdenante.Oficina.trimmed() + tOrdenante.DC.trimmed() +
                 tOrdenante.Cuenta.trimmed();
    o.IBAN = tOrdenante.IBAN.trimmed();
    const bool ok = m_servicios.GuardarOrdenante(o);
    ++contadores.OrdenanteImp;
    return ok;
}

// ---------------------------------------------------------------------------------------
// Client.
namespace {
bool ClienteRelleno(const tBenefImport& b) {
    return !b.CodCliente.isEmpty() || !b.Nombre.isEmpty() || !b.Referencia.isEmpty() || !b.Telefono.isEmpty() ||
           !b.Movil.isEmpty() || !b.Email.isEmpty() || !b.IBAN.isEmpty() || !b.Entidad.isEmpty() ||
           !b.Oficina.isEmpty() || !b.DC.isEmpty() || !b.Cuenta.isEmpty();
}
}  // namespace

bool ImportacionEnvio::TypeBenefRelleno(bool blnpreview) {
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

bool ImportacionEnvio::TypeBenefRellenoImportBenef() {
    if (!ClienteRelleno(tBenef)) return false;
    if (!tBenef.CodCliente.isEmpty()) return true;
    ComprobarTypeBenef(true);
    ++contadores.ClientesErroneos;
    VaciaTypeBenef();
    return false;
}

void ImportacionEnvio::VaciaTypeBenef() { tBenef = tBenefImport{}; }

bool ImportacionEnvio::ComprobarTypeBenef(bool blnImportBenef) {
    tBenefImport& b = tBenef;
    const QString prefijo =
        blnImportBenef
            ? QStringLiteral("Error en el Cliente nº ") +
                  QString::number(contadores.ClientesImp + contadores.ClientesErroneos + 1)
            : QStringLiteral("Error en el documento nº ") + QString::number(contadores.TalonesImp + 1);
    auto linea = [&](const QString& mensaje) { Anadir(prefijo + QStringLiteral(" - ") + mensaje + kCrLf); };
    QString ultimo;
    bool aceptado = true;
    try {
        b.CodCliente.remove(QLatin1Char('-'));
        if (blnValidarCIF(b.CodCliente) || blnValidarNIF(b.CodCliente)) b.CodCliente = b.CodCliente.toUpper();
        if (b.CodCliente.trimmed().isEmpty()) {
            ultimo = QStringLiteral(" Clave de Cliente incorrecta ");
            linea(ultimo);
            Rellena_strErrores(12);
            aceptado = false;
        }
        if (b.DC != CalcularDC(b.Entidad + b.Oficina, b.Cuenta)) {
            ultimo = QStringLiteral("Cuenta de Cliente erronea, no se asociará el documento a ninguna cuenta") + kCrLf;
            linea(ultimo);
            b.Cuenta.clear();
            b.DC.clear();
            b.Entidad.clear();
            b.Oficina.clear();
            tTalon.IdCtaCliente.clear();
            Rellena_strErrores(19);
        }
        if (!b.IBAN.trimmed().isEmpty()) {
            const QString calculado = CalcularDCIBAN(b.Entidad + b.Oficina + b.DC + b.Cuenta);
            if (b.IBAN.toUpper() != calculado) b.IBAN = calculado;
        }
        if (!b.Email.trimmed().isEmpty() && !blnValidarEmail(b.Email)) {
            ultimo = QStringLiteral(" Email del Cliente incorrecto, no se actualizará este campo ");
            linea(ultimo);
            b.Email.clear();
        }
        if (!b.Telefono.trimmed().isEmpty() && !EsNumeroEnvio(b.Telefono)) {
            ultimo = QStringLiteral(" Telefono del Cliente incorrecto, no se actualizará este campo ");
            linea(ultimo);
            b.Telefono.clear();
        }
        if (!b.Movil.trimmed().isEmpty() && !EsNumeroEnvio(b.Movil)) {
            ultimo = QStringLiteral(" Movil del Cliente incorrecto, no se actualizará este campo ");
            linea(ultimo);
            b.Movil.clear();
        }
        return aceptado;
    } catch (const AppError&) {
        linea(ultimo);
        return false;
    }
}

void ImportacionEnvio::GrabarCliente(bool blnImportBenef) {
    if (!ComprobarTypeBenef(blnImportBenef)) {
        ++contadores.ClientesErroneos;
        tTalon.IdCtaCliente.clear();
        VaciaTypeBenef();
        return;
    }
    ClienteImportado c;
    c.codCliente = Filtrar(tBenef.CodCliente);
    c.nombre = Filtrar(tBenef.Nombre);
    c.referencia = Filtrar(tBenef.Referencia);
    c.telefono = tBenef.Telefono;
    c.movil = tBenef.Movil;
    c.cuenta = tBenef.Entidad + tBenef.Oficina + tBenef.DC + tBenef.Cuenta;
    c.iban = tBenef.IBAN.trimmed();
    c.email = Filtrar(tBenef.Email);
    const double id = m_servicios.GuardarCliente(c);
    if (id != 0) {
        tTalon.IdCtaCliente = QString::number(id, 'f', 0);
        ++contadores.ClientesImp;
    } else {
        ++contadores.ClientesErroneos;
        VaciaTypeBenef();
    }
}

// ---------------------------------------------------------------------------------------
// Document.
bool ImportacionEnvio::TypeTalonRelleno() const {
    const tTalonImport& t = tTalon;
    return t.IdTalon != 0 || !t.IdCtaCliente.isEmpty() || !t.CodDoc.isEmpty() || !t.ChkCodDoc.isEmpty() ||
           t.FechaVto.isValid() || t.Importe != 0 || !t.NumDoc.isEmpty() || !t.ChkNumDoc.isEmpty() ||
           !t.CobroTimbre.isEmpty();
}

void ImportacionEnvio::VaciaTypeTalon() {
    const QString ref = tTalon.RefTal;
    tTalon = tTalonImport{};
    tTalon.RefTal = ref;
}

bool ImportacionEnvio::ComprobarTypeTalon(const QString& strTipoProducto) {
    tTalonImport& t = tTalon;
    const QString N = QString::number(contadores.TalonesImp + 1);
    QString ultimaAviso;  // incidence text of the last of rules 12.1, 12.2 and 13 broken
    auto error = [&](int n, const QString& texto, bool registrar = true) {
        t.Estado = 3;
        m_error = n;
        Anadir(QStringLiteral("Error en el documento nº ") + N + QStringLiteral(" - ") + texto + kCrLf);
        if (registrar) Rellena_strErrores(n);
    };
    try {
        t.Estado = 1;
        if (!m_fechaProceso.isValid()) m_fechaProceso = m_ctx.hoy;
        const QString familia = t.CodDoc.left(2);
        if (EsFamiliaConVencimiento(familia)) {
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
                if (familia == QLatin1String("77") && !blnFechaEnPlazo(m_fechaProceso, t.FechaVto)) {
                    error(33, QStringLiteral("La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias"),
                          false);
                    errorFecha = 33;
                }
            }
            if (errorFecha != 0) Rellena_strErrores(errorFecha);
            if (familia != QLatin1String("77")) {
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
        if (t.IdCtaCliente.trimmed().isEmpty())
            error(6, QStringLiteral("Datos de Cliente erroneos, no se asociará el documento a ningún cliente"));
        if (t.NumDoc.trimmed().isEmpty()) error(8, QStringLiteral("Falta el Numero de Talon"));
        if (t.CodDoc.trimmed() != QLatin1String("8299") && t.ChkNumDoc.trimmed().isEmpty())
            error(9, QStringLiteral("Falta el Check del Numero de Talon"));
        if (t.CodDoc.trimmed().isEmpty()) {
            error(10, QStringLiteral("Falta el código de documento"));
        } else {
            if (!FamiliaValida(familia, m_ctx.familiasValidas)) error(24, QStringLiteral("El código de documento es incorrecto"));
            if (t.CodDoc.trimmed().left(2) == QLatin1String("77") &&
                (strTipoProducto == QLatin1String("QVT") || strTipoProducto == QLatin1String("QVN")))
                error(32, QStringLiteral("El código de Documento es incorrecto si la remesa es Corvanta"));
        }
        if (t.ChkCodDoc.trimmed().isEmpty()) error(11, QStringLiteral("Falta el Check del código de documento"));
        const bool numDocNumerico = EsNumeroEnvio(t.NumDoc);
        if (!t.NumDoc.isEmpty() && !numDocNumerico) error(27, QStringLiteral("El número de documento debe ser numerico."));
        if (!t.CodDoc.isEmpty() && !EsNumeroEnvio(t.CodDoc)) {
            error(28, QStringLiteral("El código de documento debe ser numerico."));
        } else {
            if (!t.CodDoc.isEmpty() && t.ChkCodDoc != Mod7(t.CodDoc) && !t.ChkCodDoc.trimmed().isEmpty())
                error(18, QStringLiteral("El dígito de control del Código de documento es incorrecto."));
            if (!t.NumDoc.isEmpty() && numDocNumerico && t.CodDoc.trimmed() != QLatin1String("8299") &&
                !t.ChkNumDoc.trimmed().isEmpty() && t.ChkNumDoc != Mod7Largo(t.CodDoc + t.NumDoc))
                error(17, QStringLiteral("El dígito de control del Número de documento es incorrecto."));
        }
        const qint64 umbral = qint64(m_ctx.importeTruncable) * 100;
        if ((strTipoProducto == QLatin1String("OEN") || strTipoProducto == QLatin1String("QVN")) && t.Importe <= umbral)
            error(20, QStringLiteral("El importe del talon debe ser mayor que ") + m_ctx.strImporteTruncable +
                          QStringLiteral(" para el tipo de remesa elegido"));
        if ((strTipoProducto == QLatin1String("OET") || strTipoProducto == QLatin1String("QVT")) && t.Importe > umbral)
            error(21, QStringLiteral("El importe del talon debe ser menor o igual que ") + m_ctx.strImporteTruncable +
                          QStringLiteral(" para el tipo de remesa elegido"));
        if (t.CodDoc.size() >= 2 &&
            (familia == QLatin1String("43") || familia == QLatin1String("76") || familia == QLatin1String("83") ||
             familia == QLatin1String("91") || familia == QLatin1String("77"))) {
            const double limite = ConvertirNumero(m_ctx.strImporteValidacion, SeparadorDecimal());
            if (t.Importe >= ACentimos(limite))
                error(30, QStringLiteral("El Importe del Talón es incorrecto, tiene que ser menor que ") +
                              Formato(limite, QStringLiteral("#,###.00")) + QStringLiteral(" € para su código de Documento"));
        }
        const QString entidad = tBenef.Entidad.trimmed();
        if ((strTipoProducto == QLatin1String("QVT") || strTipoProducto == QLatin1String("QVN")) && !entidad.isEmpty() &&
            entidad != QLatin1String("0999")) {
            ultimaAviso = QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es Corvanta y la cuenta no es Corvanta") + kCrLf;
            error(22, ultimaAviso);
        }
        if ((strTipoProducto == QLatin1String("OET") || strTipoProducto == QLatin1String("OEN")) &&
            entidad == QLatin1String("0999")) {
            ultimaAviso =
                QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es 'Otras Entidades' y la cuenta es Corvanta") + kCrLf;
            error(23, ultimaAviso);
        }
        if (!m_servicios.ExisteDocumento(entidad, t.NumDoc).isEmpty()) {
            ultimaAviso = QStringLiteral("El Número de Documento ya existe para la Entidad.");
            error(26, ultimaAviso);
        }
        return true;
    } catch (const AppError&) {
        t.Estado = 3;
        Anadir(QStringLiteral("Error en el documento nº ") + N + QStringLiteral(" - ") + ultimaAviso + kCrLf);
        return false;
    }
}

double ImportacionEnvio::GrabarTalon(const QString& strTipoProducto) {
    tTalon.Estado = 1;
    if (!ComprobarTypeTalon(strTipoProducto)) {
        ++contadores.TalonesErroneas;
        m_idTalon = 0;
        return 0;
    }
    auto texto = [&](const QString& v) { return v.isEmpty() ? QString() : Filtrar(v.trimmed()); };
    TalonImportado t;
    t.IdRemesa = m_idRemesa;
    const QString cta = tTalon.IdCtaCliente.trimmed();
    t.IdCuentaCliente = cta.isEmpty() ? 0 : cta.toDouble();
    t.CodDoc = texto(tTalon.CodDoc);
    t.CCDoc = texto(tTalon.ChkCodDoc);
    t.NumDoc = texto(tTalon.NumDoc);
    t.ChkDoc = texto(tTalon.ChkNumDoc);
    t.RefTal = texto(tTalon.RefTal);
    t.IndCobroTimbre = texto(tTalon.CobroTimbre);
    if (EsFamiliaConVencimiento(tTalon.CodDoc.left(2)) && tTalon.FechaVto.isValid()) t.FecVto = tTalon.FechaVto;
    t.Importe = tTalon.Importe;
    t.Estado = tTalon.Estado;
    const double id = m_servicios.InsertarTalon(t);
    if (id != 0) m_servicios.SumarImporteRemesa(m_idRemesa, t.Importe);
    m_idTalon = id;
    if (id != 0 && !tTalon.RefTal.trimmed().isEmpty())
        m_servicios.InsertarReferencia(id, Filtrar(tTalon.RefTal), QString(), 0);
    if (id > 0) {
        ++contadores.TalonesImp;
        if (tTalon.Estado == 3) ++contadores.TalonesErroneas;
    } else {
        ++contadores.TalonesErroneas;
    }
    return id;
}

// ---------------------------------------------------------------------------------------
// Invoice reference.
bool ImportacionEnvio::TypeMultireferRelleno(bool) const {
    const tMultireferImport& m = tMultirefer;
    return !m.NumFact.isEmpty() || !m.Concepto.isEmpty() || m.Importe != 0 || !m.Signo.isEmpty();
}

void ImportacionEnvio::VaciaTypeMultirefer() { tMultirefer = tMultireferImport{}; }

bool ImportacionEnvio::ComprobarTypeMultirefer() {
    const QString prefijo = QStringLiteral("Error en la referencia nº ") + QString::number(m_ordinalReferencia + 1) +
                            QStringLiteral(" del Talon nº ") + QString::number(contadores.TalonesImp) +
                            QStringLiteral(" - ");
    bool aceptada = true;
    if (tMultirefer.NumFact.trimmed().isEmpty()) {
        Anadir(prefijo + QStringLiteral("El Numero de factura de la referencia es incorrecto") + kCrLf);
        Rellena_strErrores(16);
        aceptada = false;
    }
    const QString signo = tMultirefer.Signo.trimmed();
    if (!signo.isEmpty() && signo != QLatin1String("+") && signo != QLatin1String("-")) {
        Anadir(prefijo + QStringLiteral("El signo del importe no es valido, se tomará el importe como positivo") + kCrLf);
        Rellena_strErrores(29);
    }
    return aceptada;
}

void ImportacionEnvio::GrabarMultiRefer() {
    if (ComprobarTypeMultirefer()) {
        const QString numFact = Filtrar(tMultirefer.NumFact);
        const QString concepto = Filtrar(tMultirefer.Concepto);
        if (!tTalon.RefTal.trimmed().isEmpty()) {
            m_servicios.BorrarReferencias(m_idTalon);
            tTalon.RefTal.clear();
        }
        m_servicios.InsertarReferencia(m_idTalon, numFact, concepto, tMultirefer.Importe);
    }
    ++m_ordinalReferencia;
    VaciaTypeMultirefer();
}

// ---------------------------------------------------------------------------------------
// The flush.
void ImportacionEnvio::GrabarPendientes(const QString& strRemesa, const QString& strTipoProducto) {
    if (m_saltar) return;
    if (m_idRemesa == 0 || TypeRemesaRelleno()) {
        Rellena_tRemesa_Generales(strRemesa, strTipoProducto);
        GrabarRemesa();
    }
    if (TypeordenanteRelleno()) Updateordenante();
    if (TypeBenefRelleno(false)) GrabarCliente(false);
    if (TypeTalonRelleno()) {
        if (m_idRemesa == 0) {
            Anadir(QStringLiteral("No se pudieron importar los Talones porque la remesa es erronea") + kCrLf);
            return;
        }
        GrabarTalon(strTipoProducto);
        m_ordinalReferencia = 0;
    }
    if (TypeMultireferRelleno(false)) {
        if (m_idTalon != 0) {
            GrabarMultiRefer();
        } else {
            Anadir(QStringLiteral("No se pudieron importar las Referencias porque el talon es erroneo") + kCrLf);
            VaciaTypeMultirefer();
            return;
        }
    }
    if (!m_logPendiente.isEmpty()) GrabarLog(m_idRemesa, m_idTalon);
    VaciaTypeRemesa();
    VaciaTypeordenante();
    VaciaTypeBenef();
    VaciaTypeTalon();
}

// ---------------------------------------------------------------------------------------
// The line reader of the full import.
void ImportacionEnvio::LeerImportacion(QIODevice& fichero, const QString& strRemesa, const QString& strTipoProducto) {
    m_lineasBloque = 0;
    m_sumaBloque = 0;
    m_saltar = false;
    LectorLineas lector(fichero);
    QString linea;
    qint64 longitud = 0;
    const qint64 total = fichero.size();
    for (int n = 1; lector.Siguiente(linea, longitud); ++n) {
        ProcesarLinea(linea, longitud, strRemesa, strTipoProducto);
        if (m_ctx.progreso && n % 512 == 0) m_ctx.progreso(fichero.pos(), total);
    }
    if (m_anterior != QLatin1String("40") && !m_saltar) {
        GrabarPendientes(strRemesa, strTipoProducto);
        Anadir(QStringLiteral(" Falta Linea de Totales "));
    }
}

void ImportacionEnvio::ProcesarLinea(const QString& linea, qint64 longitud, const QString& strRemesa,
                                     const QString& strTipoProducto) {
    const QString tipo = linea.left(2);
    if (m_saltar && tipo != QLatin1String("10")) return;
    ++m_lineasBloque;
    ++m_lineasRun;
    int minimo = -1;
    if (tipo == QLatin1String("10")) {
        ++m_cabeceras;
        minimo = 64;
    } else if (tipo == QLatin1String("20")) {
        ++m_registros20;
        minimo = 64;
    } else if (tipo == QLatin1String("25")) {
        minimo = 15;
    } else if (tipo == QLatin1String("30")) {
        minimo = 90;
    } else if (tipo == QLatin1String("40")) {
        minimo = 52;
    }
    if (minimo >= 0 && longitud < minimo) {
        Anadir(QStringLiteral("La linea ") + QString::number(m_lineasRun) +
               QStringLiteral(" es una linea incompleta, le faltan datos obligatorios") + kCrLf);
        return;
    }
    if (longitud == 0) {
        Anadir(QStringLiteral("La linea ") + QString::number(m_lineasBloque) + QStringLiteral(" es una linea en blanco") +
               kCrLf);
        return;
    }
    if (minimo < 0) return;
    if (tipo == QLatin1String("10")) LineaCabecera(linea, strTipoProducto);
    else if (tipo == QLatin1String("20")) LineaDocumento(linea, strRemesa, strTipoProducto);
    else if (tipo == QLatin1String("25")) LineaCliente(linea, strRemesa, strTipoProducto);
    else if (tipo == QLatin1String("30")) LineaReferencia(linea, strRemesa, strTipoProducto);
    else LineaPie(linea, strRemesa, strTipoProducto);
}

void ImportacionEnvio::LineaCabecera(const QString& linea, const QString& strTipoProducto) {
    const QString n = QString::number(m_cabeceras);
    Tomar(linea, C10("IdOrdenante"), tOrdenante.IdOrdenante);
    QString tipo;
    Tomar(linea, C10("IdTipo"), tipo);
    tRemesa.IdTipo = tipo.isEmpty() ? strTipoProducto : tipo.toUpper();

    const QDate alta = FechaEnvio(Corte(linea, C10("FechaGeneracion")), m_ctx.hoy);
    tRemesa.FAlta = alta;
    if (!alta.isValid())
        Anadir(QStringLiteral("Error en la remesa Nº ") + n +
               QStringLiteral(" Fecha alta errónea, se actualizará con la del día.") + kCrLf);
    const QDate proceso = FechaEnvio(Corte(linea, C10("FechaProceso")), m_ctx.hoy);
    tRemesa.FEmision = proceso;
    m_fechaProceso = proceso;
    if (!proceso.isValid())
        Anadir(QStringLiteral("Error en la remesa Nº ") + n +
               QStringLiteral(" Fecha proceso errónea, se actualizará con la del día.") + kCrLf);

    QString iban;
    Tomar(linea, C10("IBAN"), iban);
    tOrdenante.IBAN = iban.toUpper();
    Tomar(linea, C10("Entidad"), tOrdenante.Entidad);
    Tomar(linea, C10("Oficina"), tOrdenante.Oficina);
    Tomar(linea, C10("Cuenta"), tOrdenante.Cuenta);
    Tomar(linea, C10("DC"), tOrdenante.DC);
    Tomar(linea, C10("Referencia12"), tRemesa.Referencia12);
    Tomar(linea, C10("Referencia16"), tRemesa.Referencia16);

    if (tRemesa.IdTipo != strTipoProducto) {
        Anadir(QStringLiteral("Error en la remesa Nº ") + n +
               QStringLiteral(" No se importará ni la remesa ni sus Documentos por ser de un tipo distinto al elegido para la importación") +
               kCrLf);
        VaciaTypeRemesa();
        VaciaTypeordenante();
        m_saltar = true;
        --m_lineasBloque;
        --m_lineasRun;
        return;
    }
    if (Buscar_ordenante(tOrdenante.IdOrdenante)) ++contadores.OrdenanteRepetido;
    else m_ordenantesVistos.insert(tOrdenante.IdOrdenante);
    // A new block has no document yet: a reference before its first document belongs to
    // none and is reported, never stored under the previous block's last document.
    m_idTalon = 0;
    m_saltar = false;
    m_anterior = QStringLiteral("10");
}

void ImportacionEnvio::VerCliente(const QString& clave) {
    if (Buscar_Cliente(clave)) ++contadores.ClientesRepetidos;
    else m_clientesVistos.insert(clave);
}

void ImportacionEnvio::LineaDocumento(const QString& linea, const QString& strRemesa, const QString& strTipoProducto) {
    static const QStringList kAntes{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")};
    if (!kAntes.contains(m_anterior)) {
        if (m_lineasBloque == 1)
            Anadir(QStringLiteral("Falta la cabecera, Se grabará la remesa con valores por defecto ") + kCrLf);
        Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    }
    m_anterior = QStringLiteral("20");
    GrabarPendientes(strRemesa, strTipoProducto);

    Tomar(linea, C20("CodCliente"), tBenef.CodCliente);
    VerCliente(tBenef.CodCliente);
    tTalon.RefTal.clear();
    Tomar(linea, C20("NumDoc"), tTalon.NumDoc);
    Tomar(linea, C20("ChkNumDoc"), tTalon.ChkNumDoc);
    QString iban;
    Tomar(linea, C20("IBAN"), iban);
    tBenef.IBAN = iban.toUpper();
    Tomar(linea, C20("Entidad"), tBenef.Entidad);
    Tomar(linea, C20("Oficina"), tBenef.Oficina);
    Tomar(linea, C20("Cuenta"), tBenef.Cuenta);
    Tomar(linea, C20("DC"), tBenef.DC);
    Tomar(linea, C20("CodDoc"), tTalon.CodDoc);
    Tomar(linea, C20("ChkCodDoc"), tTalon.ChkCodDoc);
    tTalon.Importe = ImporteCampo(Corte(linea, C20("Importe")));
    m_sumaBloque += tTalon.Importe;
    tTalon.FechaVto = QDate();
    if (linea.size() >= 81) tTalon.FechaVto = FechaEnvio(Corte(linea, C20("FechaVto")), m_ctx.hoy);
    Tomar(linea, C20("CobroTimbre"), tTalon.CobroTimbre);
    Tomar(linea, C20("RefTal"), tTalon.RefTal);
}

void ImportacionEnvio::LineaCliente(const QString& linea, const QString& strRemesa, const QString& strTipoProducto) {
    if (m_anterior != QLatin1String("20")) {
        if (m_lineasBloque == 1) {
            Anadir(QStringLiteral("Falta la cabecera, Se grabará la remesa con valores por defecto ") + kCrLf);
            Rellena_tRemesa_Generales(strRemesa, strTipoProducto);
        }
        Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    }
    m_anterior = QStringLiteral("25");
    if (tBenef.CodCliente.isEmpty()) {
        Tomar(linea, C25("CodCliente"), tBenef.CodCliente);
        VerCliente(tBenef.CodCliente);
    }
    Tomar(linea, C25("Nombre"), tBenef.Nombre);
    Tomar(linea, C25("Telefono"), tBenef.Telefono);
    Tomar(linea, C25("Movil"), tBenef.Movil);
    Tomar(linea, C25("Email"), tBenef.Email);
}

void ImportacionEnvio::LineaReferencia(const QString& linea, const QString& strRemesa, const QString& strTipoProducto) {
    if (m_lineasBloque == 1) {
        Anadir(QStringLiteral(" No se grabará la multireferencia por no tener Talon al que asociarla ") + kCrLf);
        return;
    }
    if (m_anterior != QLatin1String("20") && m_anterior != QLatin1String("25") && m_anterior != QLatin1String("30"))
        Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    m_anterior = QStringLiteral("30");
    GrabarPendientes(strRemesa, strTipoProducto);
    Tomar(linea, C30("NumFact"), tMultirefer.NumFact);
    Tomar(linea, C30("Concepto"), tMultirefer.Concepto);
    Tomar(linea, C30("Signo"), tMultirefer.Signo);
    const qint64 importe = ImporteCampo(Corte(linea, C30("Importe")));
    tMultirefer.Importe = tMultirefer.Signo == QLatin1String("-") ? -importe : importe;
}

void ImportacionEnvio::LineaPie(const QString& linea, const QString& strRemesa, const QString& strTipoProducto) {
    m_anterior = QStringLiteral("40");
    GrabarPendientes(strRemesa, strTipoProducto);
    ComprobarPie(linea, false);
}

void ImportacionEnvio::ComprobarPie(const QString& linea, bool soloCliente) {
    const bool registrosMal = ValorContador(Corte(linea, C40("NumRegistros"))) != m_lineasBloque;
    const bool documentosMal = ValorContador(Corte(linea, C40("NumDocumentos"))) != m_registros20;
    const bool importeMal = ImporteCampo(Corte(linea, C40("SumaImportes"))) != m_sumaBloque;
    if (soloCliente) {
        if (registrosMal || documentosMal || importeMal)
            Anadir(QStringLiteral("Los datos validación de totales son incorrectos") + kCrLf);
    } else {
        if (registrosMal) Anadir(QStringLiteral("El total de registros de la linea de totales no es correcto") + kCrLf);
        if (documentosMal)
            Anadir(QStringLiteral("El numero de registros 2056 de la linea de totales no es correcto") + kCrLf);
        if (importeMal) Anadir(QStringLiteral("La suma total de importes no es correcta") + kCrLf);
    }
    m_lineasBloque = 0;
    m_registros20 = 0;
    m_sumaBloque = 0;
}

// ---------------------------------------------------------------------------------------
// The clients-only import.
void ImportacionEnvio::LeerImportacion_benef(QIODevice& fichero) {
    auto guardar = [this] {
        if (TypeBenefRellenoImportBenef()) GrabarCliente(true);
        VaciaTypeBenef();
    };
    LectorLineas lector(fichero);
    QString linea;
    qint64 longitud = 0;
    const qint64 total = fichero.size();
    for (int n = 1; lector.Siguiente(linea, longitud); ++n) {
        if (m_ctx.progreso && n % 512 == 0) m_ctx.progreso(fichero.pos(), total);
        ++m_lineasBloque;
        const QString tipo = linea.left(2);
        if (tipo == QLatin1String("20")) {
            ++m_registros20;
            guardar();
            Tomar(linea, C20("CodCliente"), tBenef.CodCliente);
            Tomar(linea, C20("Entidad"), tBenef.Entidad);
            Tomar(linea, C20("Oficina"), tBenef.Oficina);
            Tomar(linea, C20("Cuenta"), tBenef.Cuenta);
            Tomar(linea, C20("DC"), tBenef.DC);
            if (longitud >= 64) {
                tTalon.Importe = ImporteCampo(Corte(linea, C20("Importe")));
                m_sumaBloque += tTalon.Importe;
            }
        } else if (tipo == QLatin1String("25") && longitud >= 15) {
            Tomar(linea, C25("CodCliente"), tBenef.CodCliente);
            VerCliente(tBenef.CodCliente);
            Tomar(linea, C25("Nombre"), tBenef.Nombre);
            Tomar(linea, C25("Telefono"), tBenef.Telefono);
            Tomar(linea, C25("Movil"), tBenef.Movil);
            Tomar(linea, C25("Email"), tBenef.Email);
        } else if (tipo == QLatin1String("40")) {
            guardar();
            ComprobarPie(linea, true);
        }
    }
    // A client staged after the last footer (a file without its last footer) is stored too.
    guardar();
}

// ---------------------------------------------------------------------------------------
// The runs.
namespace {

const QString kComienzo = QStringLiteral("** COMENZANDO LA IMPORTACIÓN **");
const QString kFin = QStringLiteral("** IMPORTACIÓN FINALIZADA **");

// Opens the input; on failure shows what the user must know and answers false.
bool AbrirEntrada(QFile& f, const QString& ruta) {
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        MsgBox(CargarRecurso(11087), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(11067));
        return false;
    }
    f.setFileName(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Ruta de archivo Histórico incorrecta."), MsgButtons::Ok, MsgIcon::Information,
               CargarRecurso(10561));
        MsgBox(CargarRecurso(11087), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(11067));
        return false;
    }
    return true;
}

// The incidences text beside the input, in windows-1252; a file that cannot be written is
// skipped without a word.
void RellenaFicheroLog(const QString& rutaEntrada, const QString& texto) {
    QSaveFile f(RutaFicheroErr(rutaEntrada));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(CodePages::TextoAAnsi(texto + kCrLf));
    f.commit();
}

// Runs `leer` inside one transaction: an error undoes it all and is raised again saying so.
template <typename F>
void EnTransaccion(ServiciosImportacion& s, F&& leer) {
    s.Empezar();
    try {
        leer();
        s.Confirmar();
    } catch (const AppError& e) {
        s.Deshacer();
        throw AppError(e.Number,
                       e.Description + kCrLf + QStringLiteral("Se ha deshecho la importación: no se ha grabado ningún dato."),
                       e.Source);
    } catch (...) {
        s.Deshacer();
        throw;
    }
}

}  // namespace

void ImportacionEnvio::Importacion_global(ServiciosImportacion& servicios, ContextoImportacion contexto,
                                          const QString& strFichero, const QString& strRemesa,
                                          const QString& strTipoProducto, ResultadoImportacion& resultado) {
    resultado.contadores = ContadoresImportacion{};
    if (!contexto.hoy.isValid()) contexto.hoy = FechaHoy();
    contexto.familiasValidas = GetTiposDocumentoValidos();
    QFile entrada;
    if (!AbrirEntrada(entrada, strFichero)) return;
    contexto.prefijosCuentas = COrdenantesCtrl().Rellenar_strcuentas();
    if (contexto.prefijosCuentas.isEmpty()) return;

    // The target's name is trimmed and filtered once: the question, the emptying and the
    // store all mean the same remittance.
    const QString objetivo = contexto.filtro ? contexto.filtro(strRemesa.trimmed()) : strRemesa.trimmed();
    contexto.txtRemesa = objetivo;
    const double existente = servicios.BuscarRemesa(objetivo, strTipoProducto);
    bool vaciar = false;
    if (existente != 0)
        vaciar = MsgBox(QStringLiteral("La remesa elegida ya existe.") + kCrLf +
                            QStringLiteral("¿Desea eliminar sus Documentos actuales?"),
                        MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Importación")) == MsgAnswer::Yes;

    ImportacionEnvio run(servicios, std::move(contexto));
    EnTransaccion(servicios, [&] {
        if (vaciar) {
            servicios.VaciarRemesa(existente);
            servicios.PonerImporteRemesa(existente, 0);
        }
        run.txtIncidencias = kComienzo + kCrLf + kCrLf;
        run.LeerImportacion(entrada, objetivo, strTipoProducto);
        run.txtIncidencias += kCrLf + kCrLf + kFin + kCrLf;
    });
    entrada.close();
    resultado.txtIncidencias = run.txtIncidencias;
    resultado.contadores = run.contadores;
    RellenaFicheroLog(strFichero, run.txtIncidencias);
}

void ImportacionEnvio::Importacion_Benef(ServiciosImportacion& servicios, ContextoImportacion contexto,
                                         const QString& strFichero, ResultadoImportacion& resultado) {
    resultado.contadores.ClientesImp = 0;
    resultado.contadores.ClientesRepetidos = 0;
    resultado.contadores.ClientesErroneos = 0;
    QFile entrada;
    if (!AbrirEntrada(entrada, strFichero)) return;
    ImportacionEnvio run(servicios, std::move(contexto));
    EnTransaccion(servicios, [&] {
        run.txtIncidencias = kComienzo + kCrLf + kCrLf;
        run.LeerImportacion_benef(entrada);
        run.txtIncidencias += kCrLf + kCrLf + kFin + kCrLf;
    });
    entrada.close();
    resultado.txtIncidencias = run.txtIncidencias;
    resultado.contadores.ClientesImp = run.contadores.ClientesImp;
    resultado.contadores.ClientesRepetidos = run.contadores.ClientesRepetidos;
    resultado.contadores.ClientesErroneos = run.contadores.ClientesErroneos;
    RellenaFicheroLog(strFichero, run.txtIncidencias);
}

void RecorrerLineasEnvio(QIODevice& fichero, const std::function<void(const QString&, qint64)>& porLinea) {
    LectorLineas lector(fichero);
    QString linea;
    qint64 longitud = 0;
    while (lector.Siguiente(linea, longitud)) porLinea(linea, longitud);
}
