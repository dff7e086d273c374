/*
 * Writes and reads fixed-width records described by a layout of CampoFijo entries.
 * EscritorRegistro builds the all-empty line once; each Texto, TextoUtf8, Entero or Fecha call
 * then finds a field and, by the field's kind, formats the value in place to exactly its width as
 * windows-1252 bytes. EscribirRegistro drives one writer from a table of named values, and
 * LeerRegistro cuts a decoded line back into untrimmed texts. Positions count from 1, and a value
 * that does not fit raises AppError naming the field and its positions.
 */
#include "app/RegistroFijo.h"

#include "app/CodePages.h"
#include "base/AppError.h"

#include <algorithm>
#include <cstring>

namespace {

AppError Desborde(const CampoFijo& c, const QString& motivo) {
    // The range quotes the field's first and last positions: inicio 10 with longitud 5 reads
    // 10-14.
    return AppError(ErrNum::ArgumentoInvalido,
                    QStringLiteral("El campo %1 (posiciones %2-%3) %4.")
                        .arg(QLatin1String(c.nombre))
                        .arg(c.inicio)
                        .arg(c.inicio + c.longitud - 1)
                        .arg(motivo),
                    QStringLiteral("RegistroFijo.EscribirRegistro"));
}

// A default QVariant (what a missing hash entry gives) and a Null value count alike, so either
// leaves the field empty.
bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The empty text passes, so an N field given "" is filled with zeros.
bool SoloDigitos(const QString& s) {
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

bool EsAscii(QByteArrayView v) {
    for (char ch : v)
        if (static_cast<unsigned char>(ch) >= 0x80) return false;
    return true;
}

// The windows-1252 bytes of a UTF-8 text, each character its byte or its best fit, as
// CodePages::TextoAAnsi gives them for the decoded text, into `destino`: false when there are
// more than `maximo` characters, or bytes that a decoder might take otherwise (not valid
// UTF-8, a noncharacter, a byte order mark).
bool EnAnsi(QByteArrayView v, char* destino, qsizetype maximo, qsizetype& n) {
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    const qsizetype largo = v.size();
    n = 0;
    for (qsizetype i = 0; i < largo;) {
        // Checked before each character, so a value needing more than `maximo` bytes stops before
        // writing past the buffer.
        if (n == maximo) return false;
        const unsigned char b = p[i];
        if (b < 0x80) {
            destino[n++] = char(b);
            ++i;
            continue;
        }
        char32_t cp;
        int resto;
        // The lead byte sets the count of continuation bytes; 0x80-0xC1 and 0xF5 and above are
        // never valid leads, so they end the conversion.
        if (b >= 0xC2 && b <= 0xDF) cp = b & 0x1F, resto = 1;
        else if (b >= 0xE0 && b <= 0xEF) cp = b & 0x0F, resto = 2;
        else if (b >= 0xF0 && b <= 0xF4) cp = b & 0x07, resto = 3;
        else return false;
        // The last continuation byte is at i + resto, which must lie inside the value.
        if (i + resto >= largo) return false;
        for (int k = 1; k <= resto; ++k) {
            const unsigned char c = p[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong three- and four-byte forms, values past U+10FFFF, surrogates and noncharacters
        // are refused, so only text that decodes one way reaches the field; the 0xC2 lower bound
        // has already kept out two-byte overlongs.
        if ((resto == 2 && cp < 0x800) || (resto == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE || cp == 0xFEFF)
            return false;
        // Each character becomes one byte, so `n` counts characters: "año" is four UTF-8 bytes but
        // three here.
        destino[n++] = char(CodePages::CaracterAAnsi(cp));
        i += resto + 1;
    }
    return true;
}

// A text as the record holds it: one windows-1252 byte per character (a surrogate pair is one
// character).
QByteArray EnBytes(const QString& s) {
    // Only text with a character outside ASCII goes through the code page; otherwise Latin-1 gives
    // the same bytes.
    for (QChar ch : s)
        if (ch.unicode() >= 0x80) return CodePages::TextoAAnsi(s);
    return s.toLatin1();
}

// `n` bytes of `valor` into a field of `w` at `destino`: blanks after them, or before them
// (`derecha`), or zeros before them (`ceros`).
void Poner(char* destino, qsizetype w, const char* valor, qsizetype n, bool derecha, bool ceros) {
    // Expects n no greater than w. In a field of 6, "12" gives 000012 with `ceros`, four blanks
    // then 12 with `derecha`, and 12 then four blanks otherwise.
    const qsizetype relleno = w - n;
    if (ceros) std::memset(destino, '0', size_t(relleno));
    else if (derecha) std::memset(destino, ' ', size_t(relleno));
    if (n > 0) std::memcpy(destino + ((ceros || derecha) ? relleno : 0), valor, size_t(n));
    if (!ceros && !derecha) std::memset(destino + n, ' ', size_t(relleno));
}

// Writes `valor` into its field at `destino` (the field's own `longitud` bytes) by the rules
// of the text kinds and of N over text.
void PonerTexto(char* destino, const CampoFijo& c, const QString& valor, const FiltroTexto& filtro) {
    const qsizetype w = c.longitud;
    switch (c.tipo) {
    case TipoCampo::Filtrado:
    case TipoCampo::Texto:
    case TipoCampo::Derecha: {
        QString filtrado;
        // The filter runs only on F fields, only when one is set and only on a non-empty value;
        // its result, not the input, is what must fit.
        const bool filtrar = c.tipo == TipoCampo::Filtrado && filtro && !valor.isEmpty();
        if (filtrar) filtrado = filtro(valor);
        const QString& s = filtrar ? filtrado : valor;
        // Length counts UTF-16 units before conversion; the conversion gives one byte per
        // character, so the bytes never outnumber them.
        if (s.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 caracteres").arg(s).arg(w));
        const QByteArray b = EnBytes(s);
        Poner(destino, w, b.constData(), b.size(), c.tipo == TipoCampo::Derecha, false);
        return;
    }
    case TipoCampo::Numero:
        // N refuses signs and spaces, so a negative number reaching here from Entero fails on its
        // '-'.
        if (!SoloDigitos(valor)) throw Desborde(c, QStringLiteral("solo admite dígitos y recibe «%1»").arg(valor));
        if (valor.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 dígitos").arg(valor).arg(w));
        break;
    case TipoCampo::TextoCeros:
        if (valor.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 caracteres").arg(valor).arg(w));
        break;
    // Dates, amounts and the fixed kinds take no text here; Texto sends dates and amounts
    // elsewhere before calling.
    default:
        throw Desborde(c, QStringLiteral("no admite un texto"));
    }
    const QByteArray b = EnBytes(valor);
    Poner(destino, w, b.constData(), b.size(), false, true);
}

// Digits of a non-negative whole number, right-aligned over zeros (0 gives only zeros).
void PonerCifras(char* destino, const CampoFijo& c, qint64 valor, const QString& queEs) {
    char cifras[24];
    int n = 0;
    // Digits are gathered lowest first; 24 places hold the 19 of the largest qint64. A value of 0
    // gathers none, so it gives only zeros.
    for (qint64 v = valor; v > 0; v /= 10) cifras[n++] = char('0' + v % 10);
    if (n > c.longitud) {
        const QString s = QString::number(valor);
        throw Desborde(c, QStringLiteral("no admite %1%2: tiene más de %3 dígitos").arg(queEs, s).arg(c.longitud));
    }
    // 1234 in a field of 6: two zeros, then the digits read back from the top, giving 001234.
    char* p = destino;
    std::memset(p, '0', size_t(c.longitud - n));
    p += c.longitud - n;
    while (n > 0) *p++ = cifras[--n];
}

void PonerFecha(char* destino, const CampoFijo& c, const QDate& d) {
    // An invalid date blanks the field, as an empty one would.
    if (!d.isValid()) {
        std::memset(destino, ' ', size_t(c.longitud));
        return;
    }
    const int y = d.year();
    // The usual case is written digit by digit: day 9 and month 11 in a year ending in 07 give
    // 091107.
    if (c.longitud == 6 && y > 0 && y <= 9999) {
        int dia = 0, mes = 0, anio = 0;
        d.getDate(&anio, &mes, &dia);
        const int partes[3] = {dia, mes, y % 100};
        for (int i = 0; i < 3; ++i) {
            destino[2 * i] = char('0' + partes[i] / 10);
            destino[2 * i + 1] = char('0' + partes[i] % 10);
        }
        return;
    }
    // Other widths or years go through QDate's own ddMMyy text, which must be exactly as long as
    // the field or the write raises.
    const QString s = d.toString(QStringLiteral("ddMMyy"));
    if (s.size() != c.longitud) throw Desborde(c, QStringLiteral("no admite una fecha de %1 caracteres").arg(s.size()));
    const QByteArray b = EnBytes(s);
    std::memcpy(destino, b.constData(), size_t(b.size()));
}

// The field's value when none is given: the constant, blanks, or zeros for the numeric kinds.
void PonerVacio(char* destino, const CampoFijo& c) {
    switch (c.tipo) {
    case TipoCampo::Constante: {
        // A Constante without text reads as empty, which fits only a field of width 0.
        const QByteArrayView k(c.constante ? c.constante : "");
        if (k.size() != c.longitud) throw Desborde(c, QStringLiteral("no tiene la longitud de su constante"));
        std::memcpy(destino, k.data(), size_t(k.size()));
        return;
    }
    case TipoCampo::Numero:
    case TipoCampo::TextoCeros:
    // N, N over text and amounts start as zeros, so a field never set still reads as a number.
    case TipoCampo::Importe:
        std::memset(destino, '0', size_t(c.longitud));
        return;
    default:
        std::memset(destino, ' ', size_t(c.longitud));
    }
}

}  // namespace

int LongitudRegistro(std::span<const CampoFijo> campos) {
    int fin = 0;
    // An empty layout gives 0; a field at inicio 10 with longitud 5 reaches 14.
    for (const CampoFijo& c : campos) fin = std::max(fin, c.inicio + c.longitud - 1);
    return fin;
}

EscritorRegistro::EscritorRegistro(std::span<const CampoFijo> campos, const FiltroTexto& filtro)
    : m_campos(campos), m_filtro(filtro), m_vacia(LongitudRegistro(campos), ' ') {
    char* linea = m_vacia.data();
    for (const CampoFijo& c : m_campos) PonerVacio(linea + c.inicio - 1, c);
    m_linea = QByteArray(m_vacia.constData(), m_vacia.size());  // a copy of its own, written in place
}

void EscritorRegistro::Vaciar() {
    // The copy restores every field, so nothing written to the previous record remains.
    m_siguiente = 0;
    std::memcpy(m_linea.data(), m_vacia.constData(), size_t(m_vacia.size()));
}

// Decodes the windows-1252 bytes, one character per byte.
QString EscritorRegistro::Linea() const { return CodePages::AnsiATexto(m_linea); }

int EscritorRegistro::Indice(const char* nombre) const {
    // Fields are mostly filled in layout order: the search starts after the last one found.
    const size_t n = m_campos.size();
    // The search wraps: with fields A, B, C and B just found, it tries C first, then A, then B. An
    // empty layout skips the loop and raises.
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (m_siguiente + k) % n;
        if (std::strcmp(m_campos[i].nombre, nombre) == 0) {
            // m_siguiente is mutable so this const lookup can remember its place.
            m_siguiente = i + 1;
            return int(i);
        }
    }
    throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El registro no tiene el campo %1.").arg(QLatin1String(nombre)),
                   QStringLiteral("RegistroFijo.EscribirRegistro"));
}

const CampoFijo& EscritorRegistro::Campo(int campo) const {
    // Guards the index before Destino adds the field's offset to the line.
    if (campo < 0 || size_t(campo) >= m_campos.size())
        throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El registro no tiene el campo %1.").arg(campo),
                       QStringLiteral("RegistroFijo.EscribirRegistro"));
    return m_campos[size_t(campo)];
}

void EscritorRegistro::Texto(int campo, const QString& valor) {
    const CampoFijo& c = Campo(campo);
    // Constante and Blancos keep their prebuilt content; the value is ignored.
    if (c.tipo == TipoCampo::Constante || c.tipo == TipoCampo::Blancos) return;
    // Text that does not parse as a whole number gives 0, written as zeros.
    if (c.tipo == TipoCampo::Importe) return Entero(campo, valor.toLongLong());
    if (c.tipo == TipoCampo::Fecha) return Fecha(campo, QVariant(valor).toDate());
    PonerTexto(Destino(c), c, valor, m_filtro);
}

void EscritorRegistro::TextoUtf8(int campo, QByteArrayView utf8) {
    const CampoFijo& c = Campo(campo);
    const qsizetype n = utf8.size();
    // A value that fits, with no filter to pass through: its bytes are the field's.
    const bool filtrar = c.tipo == TipoCampo::Filtrado && m_filtro && n > 0;
    const bool deTexto = c.tipo == TipoCampo::Filtrado || c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Derecha ||
                       c.tipo == TipoCampo::TextoCeros;
    if (deTexto && !filtrar && n <= c.longitud) {
        // The common case, text on the left: copied as it is checked.
        if (c.tipo == TipoCampo::Filtrado || c.tipo == TipoCampo::Texto) {
            char* d = Destino(c);
            const char* v = utf8.data();
            unsigned char alto = 0;
            // While copying, the high bits of all bytes are gathered; any set one means non-ASCII,
            // and the paths below then rewrite the field.
            for (qsizetype i = 0; i < n; ++i) alto |= static_cast<unsigned char>(d[i] = v[i]);
            if (alto < 0x80) {
                std::memset(d + n, ' ', size_t(c.longitud - n));
                return;
            }
        }
    }
    // Right-aligned and zero-filled ASCII, and non-ASCII that converts within the width, are
    // written without building a QString.
    if (deTexto && !filtrar) {
        if (EsAscii(utf8)) {
            if (n <= c.longitud) {
                Poner(Destino(c), c.longitud, utf8.data(), n, c.tipo == TipoCampo::Derecha,
                      c.tipo == TipoCampo::TextoCeros);
                return;
            }
        } else {
            char bytes[256];
            qsizetype k = 0;
            // The 256-byte buffer holds any field narrower than itself; EnAnsi stops at the field
            // width, so a value converting to more characters goes to the general path and raises
            // there.
            if (c.longitud < qsizetype(sizeof bytes) && EnAnsi(utf8, bytes, c.longitud, k)) {
                Poner(Destino(c), c.longitud, bytes, k, c.tipo == TipoCampo::Derecha, c.tipo == TipoCampo::TextoCeros);
                return;
            }
        }
    }
    // Anything else goes the way of a text, as the file will hold it (a filter then sees the
    // characters of the file, and an error quotes them).
    const QString texto = QString::fromUtf8(utf8.data(), n);
    if (EsAscii(utf8)) return Texto(campo, texto);
    // Non-ASCII text passes through the code page and back, so a filter sees, and an error quotes,
    // the best-fit characters the file will hold.
    Texto(campo, CodePages::AnsiATexto(CodePages::TextoAAnsi(texto)));
}

void EscritorRegistro::Entero(int campo, qint64 valor) {
    const CampoFijo& c = Campo(campo);
    switch (c.tipo) {
    case TipoCampo::Constante:
    case TipoCampo::Blancos:
        return;
    case TipoCampo::Fecha:
        return Fecha(campo, QVariant(valor).toDate());
    case TipoCampo::Importe:
        // Amounts are cents without sign; this check keeps PonerCifras from ever meeting a
        // negative value.
        if (valor < 0) throw Desborde(c, QStringLiteral("no admite un importe negativo"));
        PonerCifras(Destino(c), c, valor, QStringLiteral("el importe "));
        return;
    default:
        // A number goes into N or text fields as its decimal text, with no filter.
        PonerTexto(Destino(c), c, QString::number(valor), {});
    }
}

void EscritorRegistro::Fecha(int campo, const QDate& valor) {
    const CampoFijo& c = Campo(campo);
    // A date sent to any other kind is written as its QVariant text.
    if (c.tipo != TipoCampo::Fecha) return Texto(campo, QVariant(valor).toString());
    PonerFecha(Destino(c), c, valor);
}

QString EscribirRegistro(const ValoresRegistro& valores, std::span<const CampoFijo> campos, const FiltroTexto& filtro) {
    EscritorRegistro e(campos, filtro);
    for (const CampoFijo& c : campos) {
        const QVariant v = valores.value(QLatin1String(c.nombre));
        // A missing or Null value leaves the empty value the writer prebuilt.
        if (EsNulo(v)) continue;
        switch (c.tipo) {
        case TipoCampo::Constante:
        case TipoCampo::Blancos:
            break;
        case TipoCampo::Numero:
            // Text keeps its leading zeros and is checked as digits; any other type is read as a
            // whole number, so 42 and "42" fill the field alike.
            if (v.typeId() == QMetaType::QString) e.Texto(c.nombre, v.toString());
            else e.Entero(c.nombre, v.toLongLong());
            break;
        case TipoCampo::Importe:
            e.Entero(c.nombre, v.toLongLong());
            break;
        case TipoCampo::Fecha:
            // A value that does not convert gives an invalid QDate, which blanks the field.
            e.Fecha(c.nombre, v.toDate());
            break;
        default:
            e.Texto(c.nombre, v.toString());
        }
    }
    return e.Linea();
}

bool LeerRegistro(const QString& linea, std::span<const CampoFijo> campos, ValoresRegistro& valores, bool admitirCorta) {
    // Only the layout's last position is checked; anything beyond it in the line is ignored.
    if (!admitirCorta && linea.size() < LongitudRegistro(campos)) return false;
    // mid past the end gives an empty or shorter text, which is how a short line yields its empty
    // and cut fields; a name already in `valores` is replaced.
    for (const CampoFijo& c : campos) valores.insert(QLatin1String(c.nombre), linea.mid(c.inicio - 1, c.longitud));
    return true;
}
