/*
 * Computes the standard reflected CRC-32 (polynomial 0x04C11DB7, as in zlib) over byte arrays,
 * text and files. A 256-entry table is built at compile time and checked by static_assert.
 * Actualizar folds bytes into a running register, while its callers supply the 0xFFFFFFFF start
 * value and the final inversion, so the file reader can feed it block by block. Empty data and
 * empty files yield 0.
 */
#include "companies/CRC32.h"

#include "base/AppError.h"
#include "app/CodePages.h"
#include "companies/modBits.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

constexpr uint32_t kPolinomio = 0x04C11DB7u;

// Reverses the low n bits of valor and drops any higher bits. Example: Reflejar(0b0001, 4) sets
// bit 3, giving 0b1000; n = 0 gives 0.
constexpr uint32_t Reflejar(uint32_t valor, int n) {
    uint32_t r = 0;
    for (int i = 1; i <= n; ++i) {
        if (valor & 1u) r |= uint32_t(1) << (n - i);
        valor >>= 1;
    }
    return r;
}

// Each entry: the index reflected over 8 bits, moved to the top byte, divided bit by bit by
// the polynomial, and the remainder reflected over 32 bits.
constexpr std::array<uint32_t, 256> ConstruirTabla() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t v = Reflejar(i, 8) << 24;
        // Divides MSB first by the unreflected polynomial; reflecting the input and the result
        // gives the entry for the LSB-first algorithm that Actualizar runs.
        for (int b = 0; b < 8; ++b) v = (v & 0x80000000u) ? (v << 1) ^ kPolinomio : (v << 1);
        t[i] = Reflejar(v, 32);
    }
    return t;
}

constexpr std::array<uint32_t, 256> kTabla = ConstruirTabla();
// Compile-time check of two known entries; entry 128 equals the reflected polynomial.
static_assert(kTabla[1] == 0x77073096u && kTabla[128] == 0xEDB88320u);

uint32_t Actualizar(uint32_t crc, const char* datos, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        crc = (crc >> 8) ^ kTabla[(crc ^ static_cast<unsigned char>(datos[i])) & 0xFFu];
    return crc;
}

}  // namespace

// Does nothing, since the table is a compile-time constant.
void InicializarTablaCRC() {}

void LiberarTablaCRC() {}

// Indices outside 0..255 throw AppError rather than read past the table.
uint32_t EntradaTablaCRC(int i) {
    if (i < 0 || i > 255)
        throw AppError(9, QStringLiteral("El subíndice está fuera del intervalo"),
                       QStringLiteral("modCRC.EntradaTablaCRC"));
    return kTabla[i];
}

uint32_t ReflejarBits(uint32_t valor, uint8_t n) {
    // Widths above 32 are clamped, keeping every shift in Reflejar within a 32-bit value.
    if (n > 32) n = 32;
    return Reflejar(valor, n);
}

uint32_t CalcularCRC32(const QByteArray& datos) {
    // Gives the same result the loop would, since 0xFFFFFFFF XOR 0xFFFFFFFF is 0.
    if (datos.isEmpty()) return 0;
    return Actualizar(0xFFFFFFFFu, datos.constData(), datos.size()) ^ 0xFFFFFFFFu;
}

uint32_t CalcularCRC32(const QString& texto) { return CalcularCRC32(CodePages::TextoAAnsi(texto)); }

uint32_t CalcularCRC32Fichero(const QString& ruta) {
    const QString origen = QStringLiteral("modCRC.CalcularCRC32");
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        throw AppError(ErrNum::FicheroNoEncontrado, QStringLiteral("No se ha encontrado el archivo"), origen);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("Error de acceso a la ruta o al archivo"), origen);
    uint32_t crc = 0xFFFFFFFFu;
    qint64 total = 0;
    QByteArray bloque(64 * 1024, Qt::Uninitialized);
    // The register runs across 64 KiB blocks, so the result equals CalcularCRC32 of the whole
    // content; a negative read throws, and a zero-byte read ends the loop.
    for (;;) {
        const qint64 leidos = f.read(bloque.data(), bloque.size());
        if (leidos < 0)
            throw AppError(75, QStringLiteral("Error de acceso a la ruta o al archivo"), origen);
        if (leidos == 0) break;
        crc = Actualizar(crc, bloque.constData(), leidos);
        total += leidos;
    }
    return total == 0 ? 0 : crc ^ 0xFFFFFFFFu;
}
