#include "data/Colaciones.h"

#include <sqlcipher/sqlite3.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

int CompararSinMayusculas(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    // While both texts are ASCII the first difference decides; a byte above 0x7F before it
    // sends the whole comparison the Unicode way.
    const int n = std::min(n1, n2);
    int i = 0;
    // Keys often share long stretches (client codes, accounts): equal words of ASCII bytes
    // are passed over eight at a time.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, a + i, 8);
        std::memcpy(&wb, b + i, 8);
        if (wa != wb || (wa & 0x8080808080808080ull)) break;
    }
    for (; i < n; ++i) {
        int ca = a[i], cb = b[i];
        if ((ca | cb) & 0x80) break;
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca - cb;
    }
    if (i == n) return n1 - n2;  // one is a prefix of the other: the shorter sorts first
    const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(a), n1);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(b), n2);
    return sa.compare(sb, Qt::CaseInsensitive);
}

// --- The Spanish order ----------------------------------------------------------------------
// Each character has a weight: its base letter in lower case, times 4, so that "ñ" fits
// between "n" and "o" (n * 4 + 2).
constexpr char32_t kLatinos = 0x250;  // Latin letters up to Latin Extended-B: from a table

char32_t Base(char32_t c) {
    if (c == U'ñ' || c == U'Ñ') return c;
    if (c < 0x10000) {
        const QChar q{char16_t(c)};
        const QString d = q.decomposition();
        // "Á" is "A" and an accent; "ﬁ" is "f" and "i": the first character stands for it.
        if (!d.isEmpty() && !d.at(0).isSurrogate()) c = d.at(0).unicode();
    }
    return QChar::toCaseFolded(c);
}

uint32_t PesoCalculado(char32_t c) {
    const char32_t b = Base(c);
    if (b == U'ñ' || b == U'Ñ') return uint32_t(U'n') * 4 + 2;
    return uint32_t(b) * 4;
}

const std::array<uint32_t, kLatinos>& Tabla() {
    static const std::array<uint32_t, kLatinos> tabla = [] {
        std::array<uint32_t, kLatinos> t{};
        for (char32_t c = 0; c < kLatinos; ++c) t[c] = PesoCalculado(c);
        return t;
    }();
    return tabla;
}

uint32_t Peso(char32_t c) {
    if (c < 0x80) return uint32_t(c >= 'A' && c <= 'Z' ? c + 32 : c) * 4;
    return c < kLatinos ? Tabla()[c] : PesoCalculado(c);
}

// The place of the first unit where two texts differ (the length of the shorter when one
// begins the other): equal stretches are passed eight bytes at a time.
template <typename U> size_t PrimeraDiferencia(const U* a, const U* b, size_t n) {
    constexpr size_t kPorPalabra = 8 / sizeof(U);
    size_t i = 0;
    for (; i + kPorPalabra <= n; i += kPorPalabra) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, a + i, 8);
        std::memcpy(&wb, b + i, 8);
        if (wa != wb) break;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// A text as the database holds it (UTF-8), read a character at a time. A byte that starts no
// valid sequence stands for itself.
struct Utf8 {
    using Unidad = unsigned char;
    const Unidad* s;
    size_t n;
    // The unit only ever read as the continuation of a character begun before it.
    static bool Continua(Unidad u) { return (u & 0xC0) == 0x80; }
    char32_t Leer(size_t& i) const {
        const Unidad c = s[i++];
        if (c < 0x80) return c;
        const size_t resto = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (resto == 0 || i + resto > n) return c;
        char32_t v = c & (0x3F >> resto);
        for (size_t k = 0; k < resto; ++k) {
            if (!Continua(s[i + k])) return c;
            v = (v << 6) | (s[i + k] & 0x3F);
        }
        i += resto;
        return v;
    }
    // Texts alike but for accents or case go by their bytes.
    int Desempate(const Utf8& o, size_t) const {
        const int r = std::memcmp(s, o.s, std::min(n, o.n));
        return r != 0 ? r : (n < o.n ? -1 : (n > o.n ? 1 : 0));
    }
};

// A text the program holds (UTF-16). A surrogate that is not half of a pair stands for itself.
struct Utf16 {
    using Unidad = char16_t;
    const Unidad* s;
    size_t n;
    static bool Continua(Unidad u) { return u >= 0xDC00 && u <= 0xDFFF; }
    char32_t Leer(size_t& i) const {
        const Unidad c = s[i++];
        if (c >= 0xD800 && c <= 0xDBFF && i < n && Continua(s[i])) return QChar::surrogateToUcs4(c, s[i++]);
        return c;
    }
    // Texts alike but for accents or case go by their characters' codes, the order of the
    // database's UTF-8 bytes.
    int Desempate(const Utf16& o, size_t desde) const {
        size_t i = desde, j = desde;
        while (i < n && j < o.n) {
            const char32_t ca = Leer(i), cb = o.Leer(j);
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return i < n ? 1 : (j < o.n ? -1 : 0);
    }
};

// The order ESPANOL of two texts: character by character by weight, the shorter first when
// one is the beginning of the other, then the tie-break. The stretch both begin with is
// skipped (its characters weigh the same), back to where a character starts in both.
template <typename T> int Espanol(const T& a, const T& b) {
    size_t i = PrimeraDiferencia(a.s, b.s, std::min(a.n, b.n));
    if (i == a.n && i == b.n) return 0;
    while (i > 0 && ((i < a.n && T::Continua(a.s[i])) || (i < b.n && T::Continua(b.s[i])))) --i;
    const size_t desde = i;
    size_t j = i;
    while (i < a.n && j < b.n) {
        const uint32_t pa = Peso(a.Leer(i)), pb = Peso(b.Leer(j));
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    if (i < a.n) return 1;
    if (j < b.n) return -1;
    return a.Desempate(b, desde);
}

int ColacionEspanol(void*, int n1, const void* p1, int n2, const void* p2) {
    return Espanol(Utf8{static_cast<const unsigned char*>(p1), size_t(n1)},
                   Utf8{static_cast<const unsigned char*>(p2), size_t(n2)});
}

}  // namespace

void RegistrarColaciones(sqlite3* db) {
    sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, &CompararSinMayusculas);
    sqlite3_create_collation(db, "ESPANOL", SQLITE_UTF8, nullptr, &ColacionEspanol);
}

int CompararEspanol(QStringView a, QStringView b) {
    return Espanol(Utf16{reinterpret_cast<const char16_t*>(a.utf16()), size_t(a.size())},
                   Utf16{reinterpret_cast<const char16_t*>(b.utf16()), size_t(b.size())});
}
