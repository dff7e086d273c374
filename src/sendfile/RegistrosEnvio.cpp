#include "sendfile/RegistrosEnvio.h"

#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "base/AppError.h"

#include <algorithm>
#include <cstring>

namespace Envio {

namespace {

bool EsAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

bool EsAscii(QByteArrayView v) {
    for (char c : v)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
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

bool ClienteConDatos(const DocumentoEnvio& d) {
    return !EsBlanco(d.nombre) || !EsBlanco(d.telefono) || !EsBlanco(d.movil) || !EsBlanco(d.email);
}

namespace {

// `desde` into `a`, reusing its room.
void Copiar(QByteArrayView desde, QByteArray& a) {
    a.resize(desde.size());
    if (!desde.isEmpty()) std::memcpy(a.data(), desde.data(), size_t(desde.size()));
}

// Where character `k` of a UTF-8 text starts (its size when it has fewer). A character is a
// code point, as the file gives each one byte.
qsizetype Caracter(QByteArrayView v, qsizetype k, bool ascii) {
    if (ascii) return std::min(k, v.size());
    for (qsizetype i = 0; i < v.size(); ++i)
        if ((static_cast<unsigned char>(v[i]) & 0xC0) != 0x80 && k-- == 0) return i;
    return v.size();
}

// An account's parts as its record writes them.
struct PartesCuenta {
    QByteArrayView entidad, oficina, dc, numero;
};

// Characters `desde` to `desde + n` of the account (fewer, or none, past its end).
QByteArrayView Tramo(QByteArrayView cuenta, qsizetype desde, qsizetype n, bool ascii) {
    const qsizetype a = Caracter(cuenta, desde, ascii), b = Caracter(cuenta, desde + n, ascii);
    return a < b ? cuenta.sliced(a, b - a) : QByteArrayView();
}

// The client account: each part takes the characters that fall in its range.
PartesCuenta PartesCuentaCliente(QByteArrayView cuenta) {
    const bool ascii = EsAscii(cuenta);
    return {Tramo(cuenta, 0, 4, ascii), Tramo(cuenta, 4, 4, ascii), Tramo(cuenta, 8, 2, ascii),
            Tramo(cuenta, 10, 10, ascii)};
}

// The company account: only one of at least 20 characters is split, its last ten the number.
PartesCuenta PartesCuentaOrdenante(QByteArrayView cuenta) {
    const bool ascii = EsAscii(cuenta);
    const qsizetype caracteres = ascii ? cuenta.size() : std::count_if(cuenta.begin(), cuenta.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    if (caracteres < 20) return {};
    return {Tramo(cuenta, 0, 4, ascii), Tramo(cuenta, 4, 4, ascii), Tramo(cuenta, 8, 2, ascii),
            Tramo(cuenta, caracteres - 10, 10, ascii)};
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

// An account's parts into their fields.
void Cuenta(EscritorRegistro& e, const PartesCuenta& p, int entidad, int oficina, int numero, int dc) {
    e.TextoUtf8(entidad, p.entidad);
    e.TextoUtf8(oficina, p.oficina);
    e.TextoUtf8(numero, p.numero);
    e.TextoUtf8(dc, p.dc);
}

// The records, each built in its writer from the values as the file takes them.
const EscritorRegistro& Construir1056(QByteArrayView claveOrdenante, const CabeceraEnvio& r, const FiltroTexto& filtro) {
    const Campos1056* c = nullptr;
    EscritorRegistro& e = Preparado(Escritor1056(c), filtro);
    e.TextoUtf8(c->ordenante, ClaveOrdenante(claveOrdenante));
    e.TextoUtf8(c->tipo, r.tipo);
    e.Fecha(c->generacion, r.fechaGeneracion);
    e.Fecha(c->proceso, r.fechaProceso);
    e.TextoUtf8(c->iban, r.iban);
    Cuenta(e, PartesCuentaOrdenante(r.cuenta), c->entidad, c->oficina, c->cuenta, c->dc);
    e.TextoUtf8(c->ref12, r.referencia12);
    e.TextoUtf8(c->ref16, r.referencia16);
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
    Cuenta(e, PartesCuentaCliente(d.cuenta), c->entidad, c->oficina, c->cuenta, c->dc);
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

const EscritorRegistro& Construir4056(QByteArrayView claveOrdenante, qint64 sumaCentimos, qint64 numDocumentos,
                                      qint64 numRegistros, const FiltroTexto& filtro) {
    const Campos4056* c = nullptr;
    EscritorRegistro& e = Preparado(Escritor4056(c), filtro);
    e.TextoUtf8(c->ordenante, ClaveOrdenante(claveOrdenante));
    e.Entero(c->suma, sumaCentimos);
    e.Entero(c->documentos, numDocumentos);
    e.Entero(c->registros, numRegistros);
    return e;
}

void Anadir(const EscritorRegistro& e, QByteArray& destino) {
    const QByteArrayView b = e.Bytes();
    destino.append(b.data(), b.size());
    destino.append("\r\n", 2);
}

}  // namespace

void AnadirRegistro1056(QByteArray& destino, QByteArrayView claveOrdenante, const CabeceraEnvio& cabecera,
                        const FiltroTexto& filtro) {
    Anadir(Construir1056(claveOrdenante, cabecera, filtro), destino);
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

void AnadirRegistro4056(QByteArray& destino, QByteArrayView claveOrdenante, qint64 sumaCentimos, qint64 numDocumentos,
                        qint64 numRegistros, const FiltroTexto& filtro) {
    Anadir(Construir4056(claveOrdenante, sumaCentimos, numDocumentos, numRegistros, filtro), destino);
}

}  // namespace Envio
