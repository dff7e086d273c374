#include "sendfile/RegistrosEnvio.h"

#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "base/AppError.h"

#include <cstring>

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
    return CodePages::AnsiATexto(CodePages::TextoAAnsi(s));
}

// Null, empty or only blanks (as QString::trimmed counts them).
bool EsBlanco(QByteArrayView v) {
    for (char ch : v) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) return QString::fromUtf8(v.data(), v.size()).trimmed().isEmpty();
        if (c != ' ' && (c < '\t' || c > '\r')) return false;
    }
    return true;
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

bool ClienteConDatos(const DocumentoEnvio& d) {
    return !EsBlanco(d.nombre) || !EsBlanco(d.telefono) || !EsBlanco(d.movil) || !EsBlanco(d.email);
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

// `desde` into `a`, reusing its room.
void Copiar(QByteArrayView desde, QByteArray& a) {
    a.resize(desde.size());
    if (!desde.isEmpty()) std::memcpy(a.data(), desde.data(), size_t(desde.size()));
}

// The keys repeat on every record of a run: the last key normalised by each rule is kept,
// per thread, as the file will hold it (in UTF-8).
template <QString (*Normalizar)(const QString&)>
QByteArrayView ClaveNormalizada(QByteArrayView clave) {
    thread_local QByteArray ultima, normalizada;
    thread_local bool hay = false;
    if (!hay || ultima != clave) {
        const QString leida = QString::fromUtf8(clave.data(), clave.size());
        const QString lista = Ansi(Normalizar(leida));
        // Mostly the key as stored: its bytes are copied into the room already there.
        if (lista == leida) Copiar(clave, normalizada);
        else normalizada = lista.toUtf8();
        Copiar(clave, ultima);
        hay = true;
    }
    return normalizada;
}

QByteArrayView ClaveOrdenante(QByteArrayView clave) { return ClaveNormalizada<NormalizarClaveOrdenante>(clave); }
QByteArrayView ClaveCliente(QByteArrayView clave) { return ClaveNormalizada<NormalizarClaveCliente>(clave); }

// One writer per layout and thread, reused record after record, with the places of its
// fields found once. The filter is set anew for every record.
struct Campos1056 {
    int ordenante, tipo, generacion, proceso, iban, entidad, oficina, cuenta, dc, ref12, ref16;
};
struct Campos2056 {
    int ordenante, cliente, numDoc, chkNumDoc, iban, entidad, oficina, cuenta, dc, codDoc, chkCodDoc, importe, vto, timbre,
        refTal;
};
struct Campos2556 {
    int ordenante, cliente, nombre, telefono, movil, email;
};
struct Campos3056 {
    int ordenante, cliente, numFact, concepto, signo, importe;
};
struct Campos4056 {
    int ordenante, suma, documentos, registros;
};

EscritorRegistro& Preparado(EscritorRegistro& e, const FiltroTexto& filtro) {
    e.Filtro(filtro);
    e.Vaciar();
    return e;
}

EscritorRegistro& Escritor1056(const Campos1056*& c) {
    thread_local EscritorRegistro e(kRegistro1056);
    thread_local const Campos1056 campos{e.Indice("IdOrdenante"), e.Indice("IdTipo"), e.Indice("FechaGeneracion"),
                                         e.Indice("FechaProceso"), e.Indice("IBAN"), e.Indice("Entidad"),
                                         e.Indice("Oficina"), e.Indice("Cuenta"), e.Indice("DC"),
                                         e.Indice("Referencia12"), e.Indice("Referencia16")};
    c = &campos;
    return e;
}
EscritorRegistro& Escritor2056(const Campos2056*& c) {
    thread_local EscritorRegistro e(kRegistro2056);
    thread_local const Campos2056 campos{e.Indice("IdOrdenante"), e.Indice("CodCliente"), e.Indice("NumDoc"),
                                         e.Indice("ChkNumDoc"), e.Indice("IBAN"), e.Indice("Entidad"),
                                         e.Indice("Oficina"), e.Indice("Cuenta"), e.Indice("DC"),
                                         e.Indice("CodDoc"), e.Indice("ChkCodDoc"), e.Indice("Importe"),
                                         e.Indice("FechaVto"), e.Indice("CobroTimbre"), e.Indice("RefTal")};
    c = &campos;
    return e;
}
EscritorRegistro& Escritor2556(const Campos2556*& c) {
    thread_local EscritorRegistro e(kRegistro2556);
    thread_local const Campos2556 campos{e.Indice("IdOrdenante"), e.Indice("CodCliente"), e.Indice("Nombre"),
                                         e.Indice("Telefono"), e.Indice("Movil"), e.Indice("Email")};
    c = &campos;
    return e;
}
EscritorRegistro& Escritor3056(const Campos3056*& c) {
    thread_local EscritorRegistro e(kRegistro3056);
    thread_local const Campos3056 campos{e.Indice("IdOrdenante"), e.Indice("CodCliente"), e.Indice("NumFact"),
                                         e.Indice("Concepto"), e.Indice("Signo"), e.Indice("Importe")};
    c = &campos;
    return e;
}
EscritorRegistro& Escritor4056(const Campos4056*& c) {
    thread_local EscritorRegistro e(kRegistro4056);
    thread_local const Campos4056 campos{e.Indice("IdOrdenante"), e.Indice("SumaImportes"), e.Indice("NumDocumentos"),
                                         e.Indice("NumRegistros")};
    c = &campos;
    return e;
}

// The records, each built in its writer from the values as the file takes them.
const EscritorRegistro& Construir1056(const tOrdenanteImport& o, const tRemesaImport& r, const QDate& fechaGeneracion,
                                      const QDate& fechaProceso, const FiltroTexto& filtro) {
    const Campos1056* c = nullptr;
    EscritorRegistro& e = Preparado(Escritor1056(c), filtro);
    e.TextoUtf8(c->ordenante, ClaveOrdenante(o.IdOrdenante.toUtf8()));
    e.TextoUtf8(c->tipo, r.IdTipo.toUtf8());
    e.Fecha(c->generacion, fechaGeneracion);
    e.Fecha(c->proceso, fechaProceso);
    e.TextoUtf8(c->iban, o.IBAN.toUtf8());
    e.TextoUtf8(c->entidad, o.Entidad.toUtf8());
    e.TextoUtf8(c->oficina, o.Oficina.toUtf8());
    e.TextoUtf8(c->cuenta, o.Cuenta.toUtf8());
    e.TextoUtf8(c->dc, o.DC.toUtf8());
    e.TextoUtf8(c->ref12, r.Referencia12.toUtf8());
    e.TextoUtf8(c->ref16, r.Referencia16.toUtf8());
    return e;
}

const EscritorRegistro& Construir2056(QByteArrayView claveOrdenante, const DocumentoEnvio& d, const FiltroTexto& filtro) {
    const Campos2056* c = nullptr;
    EscritorRegistro& e = Preparado(Escritor2056(c), filtro);
    e.TextoUtf8(c->ordenante, ClaveOrdenante(claveOrdenante));
    e.TextoUtf8(c->cliente, ClaveCliente(d.codCliente));
    e.TextoUtf8(c->numDoc, d.numDoc);
    e.TextoUtf8(c->chkNumDoc, d.chkNumDoc);
    e.TextoUtf8(c->iban, d.iban);
    e.TextoUtf8(c->entidad, d.entidad);
    e.TextoUtf8(c->oficina, d.oficina);
    e.TextoUtf8(c->cuenta, d.cuenta);
    e.TextoUtf8(c->dc, d.dc);
    e.TextoUtf8(c->codDoc, d.codDoc);
    e.TextoUtf8(c->chkCodDoc, d.chkCodDoc);
    e.Entero(c->importe, d.importe);  // a negative amount is refused by the field
    e.Fecha(c->vto, d.fechaVto);
    // Null, empty or blank: one blank.
    if (!EsBlanco(d.cobroTimbre)) e.TextoUtf8(c->timbre, d.cobroTimbre);
    e.TextoUtf8(c->refTal, d.refTal);
    return e;
}

const EscritorRegistro& Construir2556(QByteArrayView claveOrdenante, const DocumentoEnvio& d, const FiltroTexto& filtro) {
    const Campos2556* c = nullptr;
    EscritorRegistro& e = Preparado(Escritor2556(c), filtro);
    e.TextoUtf8(c->ordenante, ClaveOrdenante(claveOrdenante));
    e.TextoUtf8(c->cliente, ClaveCliente(d.codCliente));
    e.TextoUtf8(c->nombre, d.nombre);
    e.TextoUtf8(c->telefono, d.telefono);
    e.TextoUtf8(c->movil, d.movil);
    e.TextoUtf8(c->email, d.email);
    return e;
}

const EscritorRegistro& Construir3056(QByteArrayView claveOrdenante, QByteArrayView codCliente, const ReferenciaEnvio& m,
                                      const FiltroTexto& filtro) {
    const Campos3056* c = nullptr;
    EscritorRegistro& e = Preparado(Escritor3056(c), filtro);
    e.TextoUtf8(c->ordenante, ClaveOrdenante(claveOrdenante));
    e.TextoUtf8(c->cliente, ClaveCliente(codCliente));
    e.TextoUtf8(c->numFact, m.numFact);
    e.TextoUtf8(c->concepto, m.concepto);
    e.TextoUtf8(c->signo, m.importe < 0 ? "-" : "+");
    e.Entero(c->importe, m.importe < 0 ? -m.importe : m.importe);
    return e;
}

const EscritorRegistro& Construir4056(const tOrdenanteImport& o, qint64 sumaCentimos, qint64 numDocumentos,
                                      qint64 numRegistros, const FiltroTexto& filtro) {
    const Campos4056* c = nullptr;
    EscritorRegistro& e = Preparado(Escritor4056(c), filtro);
    e.TextoUtf8(c->ordenante, ClaveOrdenante(o.IdOrdenante.toUtf8()));
    e.Entero(c->suma, sumaCentimos);
    e.Entero(c->documentos, numDocumentos);
    e.Entero(c->registros, numRegistros);
    return e;
}

// The values of the held records as the byte-level records take them; the texts live as
// long as this object.
struct Utf8DeRegistros {
    Utf8DeRegistros(const tTalonImport& t, const tBenefImport& b) {
        const QString* fuentes[] = {&b.CodCliente, &t.NumDoc, &t.ChkNumDoc, &t.CodDoc,  &t.ChkCodDoc, &t.CobroTimbre,
                                    &t.RefTal,     &b.IBAN,   &b.Entidad,   &b.Oficina, &b.Cuenta,    &b.DC,
                                    &b.Nombre,     &b.Telefono, &b.Movil,   &b.Email};
        QByteArrayView* destinos[] = {&d.codCliente, &d.numDoc, &d.chkNumDoc, &d.codDoc,  &d.chkCodDoc, &d.cobroTimbre,
                                      &d.refTal,     &d.iban,   &d.entidad,   &d.oficina, &d.cuenta,    &d.dc,
                                      &d.nombre,     &d.telefono, &d.movil,   &d.email};
        for (std::size_t i = 0; i < std::size(fuentes); ++i) {
            textos[i] = fuentes[i]->toUtf8();
            *destinos[i] = textos[i];
        }
        d.importe = t.Importe;
        d.fechaVto = t.FechaVto;
    }
    QByteArray textos[16];
    DocumentoEnvio d;
};

void Anadir(const EscritorRegistro& e, QByteArray& destino) {
    const QByteArrayView b = e.Bytes();
    destino.append(b.data(), b.size());
    destino.append("\r\n", 2);
}

}  // namespace

QString Registro1056(const tOrdenanteImport& o, const tRemesaImport& r, const QDate& fechaGeneracion,
                     const QDate& fechaProceso, const FiltroTexto& filtro) {
    return Construir1056(o, r, fechaGeneracion, fechaProceso, filtro).Linea();
}

QString Registro2056(const tOrdenanteImport& o, const tTalonImport& t, const tBenefImport& c, const FiltroTexto& filtro) {
    const Utf8DeRegistros v(t, c);
    return Construir2056(o.IdOrdenante.toUtf8(), v.d, filtro).Linea();
}

QString Registro2556(const tOrdenanteImport& o, const tBenefImport& c, const FiltroTexto& filtro) {
    const Utf8DeRegistros v(tTalonImport{}, c);
    return Construir2556(o.IdOrdenante.toUtf8(), v.d, filtro).Linea();
}

QString Registro3056(const tOrdenanteImport& o, const tBenefImport& c, const tMultireferImport& m,
                     const FiltroTexto& filtro) {
    const QByteArray numFact = m.NumFact.toUtf8(), concepto = m.Concepto.toUtf8();
    return Construir3056(o.IdOrdenante.toUtf8(), c.CodCliente.toUtf8(), {numFact, concepto, m.Importe}, filtro).Linea();
}

QString Registro4056(const tOrdenanteImport& o, qint64 sumaCentimos, qint64 numDocumentos, qint64 numRegistros,
                     const FiltroTexto& filtro) {
    return Construir4056(o, sumaCentimos, numDocumentos, numRegistros, filtro).Linea();
}

void AnadirRegistro2056(QByteArray& destino, QByteArrayView claveOrdenante, const DocumentoEnvio& documento,
                        const FiltroTexto& filtro) {
    Anadir(Construir2056(claveOrdenante, documento, filtro), destino);
}

void AnadirRegistro2556(QByteArray& destino, QByteArrayView claveOrdenante, const DocumentoEnvio& documento,
                        const FiltroTexto& filtro) {
    Anadir(Construir2556(claveOrdenante, documento, filtro), destino);
}

void AnadirRegistro3056(QByteArray& destino, QByteArrayView claveOrdenante, QByteArrayView codCliente,
                        const ReferenciaEnvio& referencia, const FiltroTexto& filtro) {
    Anadir(Construir3056(claveOrdenante, codCliente, referencia, filtro), destino);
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
