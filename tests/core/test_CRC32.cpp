// CRC-32 and the 32-bit helpers, checked against zlib.
#include "base/AppError.h"
#include "app/CodePages.h"
#include "companies/CRC32.h"
#include "companies/modBits.h"
#include "support/FicherosPrueba.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

// zlib's crc32 started from 0 is the reference value that every checksum in this file is compared
// with.
uint32_t Zlib(const QByteArray& b) {
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
}

// Returns n pseudo-random bytes that are the same for the same seed, so a failing run can be
// repeated. Each byte is the low 8 bits of one Mersenne Twister draw.
QByteArray Aleatorio(qsizetype n, unsigned semilla) {
    std::mt19937 gen(semilla);
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) b[i] = char(gen() & 0xFF);
    return b;
}

// These are standard CRC-32 check values. The empty input gives 00000000 because the initial and
// final inversions of all ones cancel.
TEST(CRC32, CheckValues) {
    const struct {
        const char* texto;
        const char* hex;
    } casos[] = {{"", "00000000"}, {"123456789", "CBF43926"}, {"a", "E8B7BE43"}, {"abc", "352441C2"}};
    for (const auto& c : casos) {
        // The table is built before the text call and freed after it. The byte-array call that
        // follows must still give the same checksum once the table is freed.
        InicializarTablaCRC();
        const uint32_t crc = CalcularCRC32(QString::fromLatin1(c.texto));
        LiberarTablaCRC();
        EXPECT_EQ(Hex32(crc), QString::fromLatin1(c.hex)) << c.texto;
        EXPECT_EQ(CalcularCRC32(QByteArray(c.texto)), crc);
    }
}

TEST(CRC32, TableIsTheStandardOne) {
    // Entry 1 is 0x77073096, and entry 128 is the reflected polynomial 0xEDB88320 itself. Index
    // 256 is past the 256 entries and raises AppError.
    EXPECT_EQ(EntradaTablaCRC(1), 0x77073096u);
    EXPECT_EQ(EntradaTablaCRC(128), 0xEDB88320u);
    const z_crc_t* zt = get_crc_table();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(EntradaTablaCRC(i), uint32_t(zt[i])) << i;
    EXPECT_THROW(EntradaTablaCRC(256), AppError);
}

// Raw bytes, the same bytes handed over as windows-1252 text, and a file read in chunks
// all give zlib's checksum.
TEST(CRC32, LargeRandomInputMatchesZlib) {
    // The length is three 64 KiB blocks plus 12345 bytes, so it is no multiple of 64 KiB.
    const QByteArray datos = Aleatorio(3 * 64 * 1024 + 12345, 20261214);
    const uint32_t esperado = Zlib(datos);
    EXPECT_EQ(CalcularCRC32(datos), esperado);
    // The same bytes are handed over as windows-1252 text and must give the checksum of the raw
    // bytes.
    EXPECT_EQ(CalcularCRC32(CodePages::AnsiATexto(datos)), esperado);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("Telvora_Empresa.INI"));
    ASSERT_TRUE(EscribirFichero(ruta, datos));
    EXPECT_EQ(CalcularCRC32Fichero(ruta), esperado);

    // Prefixes of 1, 7, 255 and 4096 bytes are each checked against zlib.
    for (int n : {1, 7, 255, 4096}) {
        const QByteArray trozo = datos.left(n);
        EXPECT_EQ(CalcularCRC32(trozo), Zlib(trozo)) << n;
    }
}

TEST(CRC32, FileErrors) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vacio = dir.filePath(QStringLiteral("vacio.ini"));
    ASSERT_TRUE(EscribirFichero(vacio));
    // An empty file gives 0, the same as empty text. A missing file raises AppError number 53.
    EXPECT_EQ(CalcularCRC32Fichero(vacio), 0u);

    try {
        CalcularCRC32Fichero(dir.filePath(QStringLiteral("no_existe.ini")));
        FAIL() << "a missing file must raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 53);
    }
    EXPECT_THROW(CalcularCRC32Fichero(dir.path()), AppError);  // a folder is no file
}

TEST(modBits, Hex32) {
    EXPECT_EQ(Hex32(0), QStringLiteral("00000000"));
    EXPECT_EQ(Hex32(255), QStringLiteral("000000FF"));
    EXPECT_EQ(Hex32(0x1234ABCD), QStringLiteral("1234ABCD"));
    EXPECT_EQ(Hex32(4294967295LL), QStringLiteral("FFFFFFFF"));
    // Hex32 takes a 64-bit value. Anything outside 0..4294967295 prints as #OVERFLOW# rather than
    // being cut to 32 bits.
    EXPECT_EQ(Hex32(4294967296LL), QStringLiteral("#OVERFLOW#"));
    EXPECT_EQ(Hex32(-1), QStringLiteral("#OVERFLOW#"));
    EXPECT_EQ(Hex32(INT64_MIN), QStringLiteral("#OVERFLOW#"));
}

TEST(modBits, ShiftsAndBitOperations) {
    const uint32_t alto = 0x80000000u;
    // Bits shifted past bit 31 are dropped: 0x80000001 shifted left by 1 keeps only 2. A negative
    // count leaves the value unchanged, and a count of 32 or more gives 0.
    EXPECT_EQ(ShiftLeft32(alto + 1, 1), 2u);
    EXPECT_EQ(ShiftLeft32(alto + 1, 0), alto + 1);
    EXPECT_EQ(ShiftLeft32(alto + 1, -3), alto + 1);
    EXPECT_EQ(ShiftLeft32(0xFFu, 24), 0xFF000000u);
    EXPECT_EQ(ShiftLeft32(1, 31), alto);
    EXPECT_EQ(ShiftLeft32(1, 32), 0u);
    EXPECT_EQ(ShiftRight32(0xFFFFFFFFu, 8), 0x00FFFFFFu);
    EXPECT_EQ(ShiftRight32(0xFFFFFFFFu, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ShiftRight32(0xFFFFFFFFu, -1), 0xFFFFFFFFu);
    EXPECT_EQ(ShiftRight32(0xFFFFFFFFu, 31), 1u);
    EXPECT_EQ(ShiftRight32(0xFFFFFFFFu, 40), 0u);

    EXPECT_EQ(And32(0xDEADBEEFu, 0), 0u);
    EXPECT_EQ(And32(0xF0F0F0F0u, 0xFF00FF00u), 0xF000F000u);
    EXPECT_EQ(Or32(0, 0xDEADBEEFu), 0xDEADBEEFu);
    EXPECT_EQ(Or32(alto, 1), alto + 1);
    EXPECT_EQ(Xor32(0xDEADBEEFu, 0xDEADBEEFu), 0u);
    EXPECT_EQ(Xor32(0xFFFFFFFFu, alto), 0x7FFFFFFFu);
    EXPECT_EQ(Xor32(alto + 5, 3), alto + 6);
}

TEST(modBits, ReflejarBits) {
    // Reverses the lowest n bits. For example, 1 over 8 bits becomes 128, and 0xF1 over 4 bits
    // turns 0001 into 1000, which is 0x8.
    EXPECT_EQ(ReflejarBits(1, 8), 128u);
    EXPECT_EQ(ReflejarBits(1, 32), 0x80000000u);
    EXPECT_EQ(ReflejarBits(0x04C11DB7u, 32), 0xEDB88320u);
    EXPECT_EQ(ReflejarBits(0xF1u, 4), 0x8u);  // only the lowest 4 bits count
}

}  // namespace
