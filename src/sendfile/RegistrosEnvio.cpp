#include "sendfile/RegistrosEnvio.h"

#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "base/AppError.h"

namespace Envio {

namespace {

bool EsAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// A text as the file will hold it: every character one windows-1252 byte (a character the
// code page lacks takes its best-fit byte), so counting characters counts bytes.
QString Ansi(const QString& s) {
    if (EsAscii(s)) return s;
    QString r(s.size(), Qt::Uninitialized);
    QChar* d = r.data();
    for (QChar c : s) {
        if (c.isSurrogate()) return CodePages::AnsiATexto(CodePages::TextoAAnsi(s));  // pairs become one byte
        *d++ = QChar(CodePages::AnsiACaracter(CodePages::CaracterAAnsi(c.unicode())));
    }
    return r;
}

// Fills a text field with `s` as the file will hold it, copying nothing when it is ASCII.
void Poner(EscritorRegistro& e, const char* campo, const QString& s) {
    if (EsAscii(s)) e.Texto(campo, s);
    else e.Texto(campo, Ansi(s));
}

}  // namespace

std::span<const CampoFijo> LayoutPorTipo(const QString& dosPrimeros) {
    if (dosPrimeros == QLatin1String("10")) return kRegistro1056;
    if (dosPrimeros == QLatin1String("20")) return kRegistro2056;
    if (dosPrimeros == QLatin1String("25")) return kRegistro2556;
    if (dosPrimeros == QLatin1String("30")) return kRegistro3056;
    if (dosPrimeros == QLatin1String("40")) return kRegistro4056;
    return {};
}

QString NormalizarClaveOrdenante(const QString& clave) {
    QString s = clave;
    const bool nif = blnValidarNIF(s);  // trims a key of at most ten characters
    if (nif || blnValidarCIF(s)) s = s.toUpper();
    return s;
}

QString NormalizarClaveCliente(const QString& clave) {
    QString s = clave;
    const bool cif = blnValidarCIF(s);
    const bool nif = blnValidarNIF(s);
    if (cif || nif) s = s.toUpper();
    return s;
}

bool ClienteConDatos(const tBenefImport& c) {
    return !c.Nombre.trimmed().isEmpty() || !c.Telefono.trimmed().isEmpty() || !c.Movil.trimmed().isEmpty() ||
           !c.Email.trimmed().isEmpty();
}

void PartirCuentaOrdenante(const QString& cuenta, tOrdenanteImport& o) {
    if (cuenta.size() >= 20) {
        o.Entidad = cuenta.mid(0, 4);
        o.Oficina = cuenta.mid(4, 4);
        o.DC = cuenta.mid(8, 2);
        o.Cuenta = cuenta.right(10);
    } else {
        o.Entidad.clear();
        o.Oficina.clear();
        o.DC.clear();
        o.Cuenta.clear();
    }
}

void PartirCuentaCliente(const QString& cuenta, tBenefImport& c) {
    c.Entidad = cuenta.mid(0, 4);
    c.Oficina = cuenta.mid(4, 4);
    c.DC = cuenta.mid(8, 2);
    c.Cuenta = cuenta.mid(10, 10);
}

namespace {

// The keys repeat on every record of a run: the last key normalised by each rule is kept,
// per thread.
template <QString (*Normalizar)(const QString&)>
const QString& ClaveNormalizada(const QString& clave) {
    thread_local QString ultima, normalizada;
    thread_local bool hay = false;
    if (!hay || ultima != clave) {
        normalizada = Ansi(Normalizar(clave));
        ultima = clave;
        hay = true;
    }
    return normalizada;
}

const QString& ClaveOrdenante(const QString& clave) { return ClaveNormalizada<NormalizarClaveOrdenante>(clave); }
const QString& ClaveCliente(const QString& clave) { return ClaveNormalizada<NormalizarClaveCliente>(clave); }

// One writer per layout and thread, reused record after record. The filter is set anew
// for every record.
EscritorRegistro& Escritor(std::span<const CampoFijo> campos, const FiltroTexto& filtro) {
    thread_local EscritorRegistro e1056(kRegistro1056), e2056(kRegistro2056), e2556(kRegistro2556),
        e3056(kRegistro3056), e4056(kRegistro4056);
    EscritorRegistro& e = campos.data() == kRegistro1056   ? e1056
                          : campos.data() == kRegistro2056 ? e2056
                          : campos.data() == kRegistro2556 ? e2556
                          : campos.data() == kRegistro3056 ? e3056
                                                           : e4056;
    e.Filtro(filtro);
    e.Vaciar();
    return e;
}

}  // namespace

QString Registro1056(const tOrdenanteImport& o, const tRemesaImport& r, const QDate& fechaGeneracion,
                     const QDate& fechaProceso, const FiltroTexto& filtro) {
    EscritorRegistro& e = Escritor(kRegistro1056, filtro);
    e.Texto("IdOrdenante", ClaveOrdenante(o.IdOrdenante));
    Poner(e, "IdTipo", r.IdTipo);
    e.Fecha("FechaGeneracion", fechaGeneracion);
    e.Fecha("FechaProceso", fechaProceso);
    Poner(e, "IBAN", o.IBAN);
    Poner(e, "Entidad", o.Entidad);
    Poner(e, "Oficina", o.Oficina);
    Poner(e, "Cuenta", o.Cuenta);
    Poner(e, "DC", o.DC);
    Poner(e, "Referencia12", r.Referencia12);
    Poner(e, "Referencia16", r.Referencia16);
    return e.Linea();
}

QString Registro2056(const tOrdenanteImport& o, const tTalonImport& t, const tBenefImport& c, const FiltroTexto& filtro) {
    EscritorRegistro& e = Escritor(kRegistro2056, filtro);
    e.Texto("IdOrdenante", ClaveOrdenante(o.IdOrdenante));
    e.Texto("CodCliente", ClaveCliente(c.CodCliente));
    Poner(e, "NumDoc", t.NumDoc);
    Poner(e, "ChkNumDoc", t.ChkNumDoc);
    Poner(e, "IBAN", c.IBAN);
    Poner(e, "Entidad", c.Entidad);
    Poner(e, "Oficina", c.Oficina);
    Poner(e, "Cuenta", c.Cuenta);
    Poner(e, "DC", c.DC);
    Poner(e, "CodDoc", t.CodDoc);
    Poner(e, "ChkCodDoc", t.ChkCodDoc);
    e.Entero("Importe", t.Importe);  // a negative amount is refused by the field
    e.Fecha("FechaVto", t.FechaVto);
    // Null, empty or blank: one blank.
    if (!t.CobroTimbre.trimmed().isEmpty()) Poner(e, "CobroTimbre", t.CobroTimbre);
    Poner(e, "RefTal", t.RefTal);
    return e.Linea();
}

QString Registro2556(const tOrdenanteImport& o, const tBenefImport& c, const FiltroTexto& filtro) {
    EscritorRegistro& e = Escritor(kRegistro2556, filtro);
    e.Texto("IdOrdenante", ClaveOrdenante(o.IdOrdenante));
    e.Texto("CodCliente", ClaveCliente(c.CodCliente));
    Poner(e, "Nombre", c.Nombre);
    Poner(e, "Telefono", c.Telefono);
    Poner(e, "Movil", c.Movil);
    Poner(e, "Email", c.Email);
    return e.Linea();
}

QString Registro3056(const tOrdenanteImport& o, const tBenefImport& c, const tMultireferImport& m,
                     const FiltroTexto& filtro) {
    EscritorRegistro& e = Escritor(kRegistro3056, filtro);
    e.Texto("IdOrdenante", ClaveOrdenante(o.IdOrdenante));
    e.Texto("CodCliente", ClaveCliente(c.CodCliente));
    Poner(e, "NumFact", m.NumFact);
    Poner(e, "Concepto", m.Concepto);
    e.Texto("Signo", m.Importe < 0 ? QStringLiteral("-") : QStringLiteral("+"));
    e.Entero("Importe", m.Importe < 0 ? -m.Importe : m.Importe);
    return e.Linea();
}

QString Registro4056(const tOrdenanteImport& o, qint64 sumaCentimos, qint64 numDocumentos, qint64 numRegistros,
                     const FiltroTexto& filtro) {
    EscritorRegistro& e = Escritor(kRegistro4056, filtro);
    e.Texto("IdOrdenante", ClaveOrdenante(o.IdOrdenante));
    e.Entero("SumaImportes", sumaCentimos);
    e.Entero("NumDocumentos", numDocumentos);
    e.Entero("NumRegistros", numRegistros);
    return e.Linea();
}

void AnadirLineaEnvio(const QString& registro, QByteArray& destino) {
    const qsizetype antes = destino.size();
    const qsizetype n = registro.size();
    destino.resize(antes + n);
    char* p = destino.data() + antes;
    const char16_t* u = reinterpret_cast<const char16_t*>(registro.constData());
    // A record is nearly always plain ASCII: copied in one branch-free pass, then mapped
    // character by character only when something above 0x7F turned up.
    char16_t todos = 0;
    for (qsizetype i = 0; i < n; ++i) {
        todos |= u[i];
        p[i] = char(u[i]);
    }
    if (todos >= 0x80) {
        bool fueraBmp = false;
        for (qsizetype i = 0; i < n && !fueraBmp; ++i) {
            if (u[i] < 0x80) continue;
            fueraBmp = QChar::isSurrogate(u[i]);
            p[i] = char(CodePages::CaracterAAnsi(u[i]));
        }
        if (fueraBmp) {  // a character beyond the BMP: the whole text is converted
            destino.truncate(antes);
            destino.append(CodePages::TextoAAnsi(registro));
        }
    }
    if (destino.size() - antes != kLongitudRegistro) {
        const qsizetype tiene = destino.size() - antes;
        destino.truncate(antes);
        throw AppError(ErrNum::ArgumentoInvalido,
                       QStringLiteral("El registro %1 tiene %2 caracteres en lugar de %3.")
                           .arg(registro.left(4))
                           .arg(tiene)
                           .arg(kLongitudRegistro),
                       QStringLiteral("Envio.LineaEnvio"));
    }
    destino.append("\r\n", 2);
}

QByteArray LineaEnvio(const QString& registro) {
    QByteArray b;
    b.reserve(kLongitudRegistro + 2);
    AnadirLineaEnvio(registro, b);
    return b;
}

}  // namespace Envio
