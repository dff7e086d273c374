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

// The next character of a UTF-8 text (a byte that starts no valid sequence stands for itself).
char32_t Siguiente(const unsigned char* s, int n, int& i) {
    const unsigned char c = s[i++];
    if (c < 0x80) return c;
    int resto = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (resto == 0 || i + resto > n) return c;
    char32_t v = c & (0x3F >> resto);
    for (int k = 0; k < resto; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return c;
        v = (v << 6) | (s[i + k] & 0x3F);
    }
    i += resto;
    return v;
}

uint32_t Peso(char32_t c) {
    if (c < 0x80) return uint32_t(c >= 'A' && c <= 'Z' ? c + 32 : c) * 4;
    return c < kLatinos ? Tabla()[c] : PesoCalculado(c);
}

int CompararEspanol(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        const uint32_t pa = Peso(Siguiente(a, n1, i)), pb = Peso(Siguiente(b, n2, j));
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    if (i < n1) return 1;  // the other is its beginning: the shorter first
    if (j < n2) return -1;
    const int r = std::memcmp(a, b, size_t(std::min(n1, n2)));
    return r != 0 ? r : n1 - n2;
}

}  // namespace

void RegistrarColaciones(sqlite3* db) {
    sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, &CompararSinMayusculas);
    sqlite3_create_collation(db, "ESPANOL", SQLITE_UTF8, nullptr, &CompararEspanol);
}
