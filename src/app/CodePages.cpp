#include "app/CodePages.h"

#include <QChar>
#include <QHash>

#include <array>
#include <cstdint>
#include <cstring>

// Best fit for characters a code page lacks (what the platform's conversions do with them,
// in our own terms):
//  1. a letter with a diacritic that the code page lacks becomes its base letter when the
//     code page has that (canonical decomposition: "ā" -> "a", "Ő" -> "O", "Š" -> "S" in
//     code page 850); "Œ"/"œ" become "O"/"o", "Ÿ" becomes "Y" and the dotless "ı" becomes "i";
//  2. typographic marks become their plain look-alike: single quotes "‚ ‘ ’" -> "," "'" "'",
//     double quotes "„ “ ”" -> '"', dashes "– —" -> "-", "ˆ" -> "^", "˜" -> "~",
//     "‹ ›" -> "<" ">";
//  3. everything else (the euro sign in code page 850, "… † ‡ ‰ • ™", box drawing in
//     windows-1252, symbols, characters outside the Basic Multilingual Plane, lone
//     surrogates) becomes "?".
// The rule is one-way: converting the result back does not give the character back.

namespace CodePages {
namespace {

// windows-1252 0x80-0x9F; 0 marks the five undefined bytes (they map to U+0080+n).
constexpr char16_t kAnsiAlto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code page 850 0x80-0xFF.
constexpr char16_t kOemAlto[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0}; // F8

struct Pagina {
    std::array<char16_t, 256> aCaracter{};
    QHash<char16_t, unsigned char> aByte;  // every character with a byte of its own
};

Pagina Construir(bool oem) {
    Pagina p;
    for (int b = 0; b < 256; ++b) {
        char16_t c;
        if (b < 0x80) c = char16_t(b);
        else if (oem) c = kOemAlto[b - 0x80];
        else if (b < 0xA0) c = kAnsiAlto[b - 0x80] ? kAnsiAlto[b - 0x80] : char16_t(b);
        else c = char16_t(b);  // 0xA0-0xFF of windows-1252 are Latin-1
        p.aCaracter[b] = c;
        p.aByte.insert(c, static_cast<unsigned char>(b));
    }
    return p;
}

const Pagina& Ansi() {
    static const Pagina p = Construir(false);
    return p;
}

const Pagina& Oem() {
    static const Pagina p = Construir(true);
    return p;
}

// Rules 1 and 2 of the best fit: the explicit look-alike of a character, or 0.
char16_t Parecido(char32_t c) {
    switch (c) {
    case 0x0152: return u'O';  // Œ
    case 0x0153: return u'o';  // œ
    case 0x0178: return u'Y';  // Ÿ
    case 0x0131: return u'i';  // ı
    case 0x201A: return u',';  // ‚
    case 0x2018: case 0x2019: return u'\'';
    case 0x201E: case 0x201C: case 0x201D: return u'"';
    case 0x2013: case 0x2014: return u'-';
    case 0x02C6: return u'^';
    case 0x02DC: return u'~';
    case 0x2039: return u'<';
    case 0x203A: return u'>';
    default: return 0;
    }
}

unsigned char ACodigo(const Pagina& p, char32_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    if (c > 0xFFFF) return '?';
    auto it = p.aByte.constFind(char16_t(c));
    if (it != p.aByte.constEnd()) return *it;
    if (const char16_t parecido = Parecido(c)) return ACodigo(p, parecido);
    // Canonical decomposition, one level at a time, so that a composed look-alike the code
    // page has ("ǖ" -> "ü") wins over the bare base letter ("u").
    QChar actual{static_cast<char16_t>(c)};
    for (int nivel = 0; nivel < 4 && actual.decompositionTag() == QChar::Canonical; ++nivel) {
        const QString d = actual.decomposition();
        if (d.isEmpty()) break;
        actual = d.at(0);
        it = p.aByte.constFind(actual.unicode());
        if (it != p.aByte.constEnd()) return *it;
        if (actual.unicode() < 0x80) return static_cast<unsigned char>(actual.unicode());
    }
    return '?';
}

template <typename F>
QByteArray Codificar(const QString& texto, F aByte) {
    QByteArray r(texto.size(), Qt::Uninitialized);
    char* d = r.data();
    qsizetype n = 0;
    const auto* u = reinterpret_cast<const char16_t*>(texto.utf16());
    const qsizetype largo = texto.size();
    for (qsizetype i = 0; i < largo; ++i) {
        char32_t c = u[i];
        if (c < 0x80) {  // the same byte in both code pages
            d[n++] = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < largo && QChar::isLowSurrogate(u[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), u[i + 1]);
            ++i;
        }
        d[n++] = static_cast<char>(aByte(c));
    }
    r.truncate(n);
    return r;
}

void Decodificar(QByteArrayView bytes, const Pagina& p, QString& destino) {
    destino.resize(bytes.size());
    char16_t* d = reinterpret_cast<char16_t*>(destino.data());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Eight bytes at a time: ASCII ones (the same characters in both pages) straight across.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, b + i, 8);
        if (w & 0x8080808080808080ull) {
            for (int k = 0; k < 8; ++k) d[i + k] = p.aCaracter[b[i + k]];
        } else {
            for (int k = 0; k < 8; ++k) d[i + k] = b[i + k];
        }
    }
    for (; i < n; ++i) d[i] = p.aCaracter[b[i]];
}

QString Decodificar(QByteArrayView bytes, const Pagina& p) {
    QString r;
    Decodificar(bytes, p, r);
    return r;
}

// The code point of the well-formed UTF-8 sequence at `p` (its lead byte above 0x7F) and its
// length; 0 for a malformed one.
int SecuenciaUtf8(const unsigned char* p, qsizetype resto, char32_t& c) {
    auto cont = [&](int i, unsigned char desde = 0x80, unsigned char hasta = 0xBF) {
        return i < resto && p[i] >= desde && p[i] <= hasta;
    };
    const unsigned char b = p[0];
    if (b >= 0xC2 && b <= 0xDF && cont(1)) {
        c = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF && cont(1, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF) && cont(2)) {
        c = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4 && cont(1, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF) && cont(2) && cont(3)) {
        c = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

}  // namespace

char16_t AnsiACaracter(unsigned char byte) { return Ansi().aCaracter[byte]; }

const char16_t* CaracteresAnsi() { return Ansi().aCaracter.data(); }

unsigned char CaracterAAnsi(char32_t caracter) {
    // Lone surrogates have no character behind them.
    if (caracter >= 0xD800 && caracter <= 0xDFFF) return '?';
    return ACodigo(Ansi(), caracter);
}

bool EsCaracterAnsi(char32_t caracter) {
    return caracter < 0x80 || (caracter <= 0xFFFF && Ansi().aByte.contains(char16_t(caracter)));
}

char16_t OemACaracter(unsigned char byte) { return Oem().aCaracter[byte]; }

unsigned char CaracterAOem(char32_t caracter) {
    if (caracter >= 0xD800 && caracter <= 0xDFFF) return '?';
    return ACodigo(Oem(), caracter);
}

bool EsCaracterOem(char32_t caracter) {
    return caracter < 0x80 || (caracter <= 0xFFFF && Oem().aByte.contains(char16_t(caracter)));
}

unsigned char AnsiAOem(unsigned char ansi) { return CaracterAOem(AnsiACaracter(ansi)); }

unsigned char OemAAnsi(unsigned char oem) { return CaracterAAnsi(OemACaracter(oem)); }

QByteArray TextoAAnsi(const QString& texto) { return Codificar(texto, CaracterAAnsi); }

QString AnsiATexto(const QByteArray& bytes) { return Decodificar(bytes, Ansi()); }

void AnsiATexto(QByteArrayView bytes, QString& destino) { Decodificar(bytes, Ansi(), destino); }

QByteArray Utf8AAnsi(QByteArrayView utf8) {
    QByteArray r(utf8.size(), Qt::Uninitialized);
    char* d = r.data();
    qsizetype n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype largo = utf8.size();
    for (qsizetype i = 0; i < largo;) {
        if (p[i] < 0x80) {
            d[n++] = char(p[i++]);
            continue;
        }
        char32_t c = 0;
        const int k = SecuenciaUtf8(p + i, largo - i, c);
        if (k == 0 || c == 0xFEFF) return TextoAAnsi(QString::fromUtf8(utf8));  // left to the decoder
        d[n++] = char(CaracterAAnsi(c));
        i += k;
    }
    r.truncate(n);
    return r;
}

QByteArray TextoAOem(const QString& texto) { return Codificar(texto, CaracterAOem); }

QString OemATexto(const QByteArray& bytes) { return Decodificar(bytes, Oem()); }

QStringList DividirLineas(const QString& contenido) {
    QStringList lineas;
    qsizetype inicio = 0;
    const qsizetype n = contenido.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = contenido.at(i);
        if (c == u'\r' || c == u'\n') {
            lineas.append(contenido.mid(inicio, i - inicio));
            if (c == u'\r' && i + 1 < n && contenido.at(i + 1) == u'\n') ++i;
            inicio = i + 1;
        }
    }
    if (inicio < n) lineas.append(contenido.mid(inicio));
    return lineas;
}

}  // namespace CodePages
