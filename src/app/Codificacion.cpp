#include "app/Codificacion.h"

#include "base/AppError.h"
#include "app/CodePages.h"
#include "app/Configuracion.h"

#include <array>

namespace {

// The pairing of the current scheme, by windows-1252 code. Each pair swaps two codes:
//  - the ten digits and six marks with the upper-case letters A to P;
//  - the upper-case letters Q to W with seven further marks;
//  - the lower-case letters a, e, o with "@", "=", "?";
//  - the other 23 lower-case letters with the codes just below "a" (X, Y, Z and the marks
//    "[ \ ] ^ _ `") and just above "z" ("{ } ~" and eleven marks at the start of the upper
//    half: € ‚ „ … † ‡ ˆ ‰ ‹ ‘ ’).
// The blank, the marks " ' , . < > |, DEL, the controls, the letters of the upper half and
// every other code have no partner.
constexpr unsigned char kPares[][2] = {
    // digits and marks <-> A..P
    {'0', 'K'}, {'1', 'D'}, {'2', 'P'}, {'3', 'A'}, {'4', 'M'}, {'5', 'G'}, {'6', 'B'},
    {'7', 'N'}, {'8', 'F'}, {'9', 'J'}, {'!', 'C'}, {'#', 'H'}, {'$', 'E'}, {'%', 'L'},
    {'&', 'O'}, {'*', 'I'},
    // Q..W <-> marks
    {'Q', '-'}, {'R', '('}, {'S', '/'}, {'T', ')'}, {'U', ';'}, {'V', '+'}, {'W', ':'},
    // three lower-case letters <-> marks
    {'a', '@'}, {'e', '='}, {'o', '?'},
    // the other lower-case letters <-> codes just below "a" and just above "z"
    {'b', '~'}, {'c', 0x86}, {'d', 'X'}, {'f', 0x91}, {'g', '^'}, {'h', 0x80}, {'i', '['},
    {'j', 0x88}, {'k', '}'}, {'l', 'Z'}, {'m', 0x84}, {'n', '`'}, {'p', 0x89}, {'q', '\\'},
    {'r', '{'}, {'s', 0x82}, {'t', '_'}, {'u', 0x92}, {'v', 'Y'}, {'w', 0x87}, {'x', ']'},
    {'y', 0x85}, {'z', 0x8B},
};

using Tabla = std::array<unsigned char, 256>;

constexpr Tabla ConstruirTabla() {
    Tabla t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (const auto& par : kPares) {
        t[par[0]] = par[1];
        t[par[1]] = par[0];
    }
    return t;
}

constexpr Tabla kTabla = ConstruirTabla();

// The table is a pairing: every code is its partner's partner, and "|" stays alone.
constexpr bool EsInvolucion() {
    for (int i = 0; i < 256; ++i)
        if (kTabla[kTabla[i]] != i) return false;
    return kTabla['|'] == '|';
}
static_assert(EsInvolucion(), "the scrambling table must pair codes two by two");

QString TextoDe(const QVariant& texto, const char* origen) {
    if (!texto.isValid() || texto.isNull())
        throw AppError(94, QStringLiteral("Uso no válido de Null"), QString::fromLatin1(origen));
    return texto.toString();
}

// The partner of one code point; characters without a windows-1252 code of their own pass.
char32_t Pareja(char32_t c) {
    if (!CodePages::EsCaracterAnsi(c)) return c;
    return CodePages::AnsiACaracter(kTabla[CodePages::CaracterAAnsi(c)]);
}

}  // namespace

QString CodificarPassword(const QVariant& texto) {
    const QString s = TextoDe(texto, "Tools.CodificarPassword");
    QString r = s;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (c.isSurrogate()) continue;  // outside windows-1252: unchanged
        r[i] = QChar(char16_t(Pareja(c.unicode())));
    }
    return r;
}

QString CodificarPasswordAnt(const QVariant& texto) {
    const QString s = TextoDe(texto, "Tools.CodificarPasswordAnt");
    if (s == LeerClaveAdministrador()) return s;
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'8'))
            r.append(QChar(char16_t(Pareja(u))));
    }
    return r;
}

QString CodificarPasswordSeguro(const QVariant& texto) noexcept {
    try {
        return CodificarPassword(texto);
    } catch (...) {
        return QString();
    }
}
