// The line reader the imports and the preview share: CR LF, LF and CR ends, a last line
// without an end (told apart from the lines that have one), ends and lines that straddle the reader's 64 KB blocks, the kept prefix of
// an overlong line, the bytes taken so far, and windows-1252 decoding.
#include "app/CodePages.h"
#include "app/LectorLineasFichero.h"
#include "support/ImprimirQString.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <random>

namespace {

struct Leida {
    QString texto;
    qint64 longitud;
    bool fin = true;  // the line had its end
    bool operator==(const Leida&) const = default;
};

// Every line has its end but a last one that the data leaves without.
void SinFinLaUltima(std::vector<Leida>& l, const QByteArray& datos) {
    if (!l.empty() && !datos.endsWith('\n') && !datos.endsWith('\r')) l.back().fin = false;
}

std::vector<Leida> Leer(const QByteArray& datos, qsizetype guardar = std::numeric_limits<qsizetype>::max(),
                        qint64* leidos = nullptr) {
    QBuffer b;
    b.setData(datos);
    b.open(QIODevice::ReadOnly);
    LectorLineasFichero lector(b, guardar);
    std::vector<Leida> l;
    QString texto;
    qint64 longitud = 0;
    while (lector.Siguiente(texto, longitud)) l.push_back({texto, longitud, lector.ConFinDeLinea()});
    if (leidos) *leidos = lector.Leidos();
    return l;
}

// What the reader must give, from the program's own splitting of a decoded text.
std::vector<Leida> Esperado(const QByteArray& datos) {
    std::vector<Leida> l;
    for (const QString& s : CodePages::DividirLineas(CodePages::AnsiATexto(datos))) l.push_back({s, s.size()});
    SinFinLaUltima(l, datos);
    return l;
}

void PrintTo(const Leida& l, std::ostream* os) {
    *os << l.longitud << ":" << l.texto.left(40).toStdString() << (l.fin ? "" : " (sin fin)");
}

constexpr qsizetype kBloque = 65536;

}  // namespace

TEST(LectorLineasFichero, FinesDeLinea) {
    const struct {
        const char* datos;
        std::vector<const char*> lineas;
    } casos[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"\r\n\r\n", {"", ""}},
        {"\r\r", {"", ""}},
        {"\n\r", {"", ""}},      // LF then CR: two ends
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\nb\r", {"a", "", "b"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QByteArray(c.datos).toPercentEncoding().constData());
        std::vector<Leida> esperado;
        for (const char* s : c.lineas) esperado.push_back({QString::fromLatin1(s), qint64(qstrlen(s))});
        SinFinLaUltima(esperado, c.datos);
        qint64 leidos = -1;
        EXPECT_EQ(Leer(c.datos, std::numeric_limits<qsizetype>::max(), &leidos), esperado);
        EXPECT_EQ(leidos, qstrlen(c.datos));
    }
}

// The bytes are windows-1252, every one kept (NUL and the high ones included).
TEST(LectorLineasFichero, DecodificaWindows1252) {
    const QByteArray datos("Pe\xF1" "a \x80\r\n\x00x\x81", 11);
    const std::vector<Leida> l = Leer(datos);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].texto, QString::fromUtf8("Peña €"));
    EXPECT_EQ(l[1].texto, QString(QChar(0)) + QLatin1Char('x') + QChar(0x81));
    EXPECT_EQ(l[1].longitud, 3);
}

// Ends and lines across the blocks the file is read in: a CR LF split between two blocks, a
// line longer than a block (kept up to `guardar`, counted whole), and the bytes taken so far.
TEST(LectorLineasFichero, LineasEntreBloques) {
    QByteArray datos(kBloque - 1, 'x');
    datos += "\r\ny\r";
    datos += QByteArray(3 * kBloque + 7, 'z');
    datos += "\nfin";
    std::vector<Leida> l = Leer(datos);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].longitud, kBloque - 1);
    EXPECT_EQ(l[0].texto, QString(kBloque - 1, QLatin1Char('x')));
    EXPECT_EQ(l[1].texto, QStringLiteral("y"));
    EXPECT_EQ(l[2].texto.size(), 3 * kBloque + 7);
    EXPECT_EQ(l[3].texto, QStringLiteral("fin"));
    EXPECT_TRUE(l[2].fin);
    EXPECT_FALSE(l[3].fin);

    qint64 leidos = 0;
    l = Leer(datos, 160, &leidos);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].texto, QString(160, QLatin1Char('x')));
    EXPECT_EQ(l[0].longitud, kBloque - 1);
    EXPECT_EQ(l[2].texto, QString(160, QLatin1Char('z')));
    EXPECT_EQ(l[2].longitud, 3 * kBloque + 7);
    EXPECT_EQ(l[3].texto, QStringLiteral("fin"));
    EXPECT_EQ(leidos, datos.size());
    // A last line without an end that began in an earlier block.
    l = Leer(QByteArray(kBloque + 10, 'w'));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_FALSE(l[0].fin);
    l = Leer(QByteArray(kBloque + 10, 'w') + '\r');
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(l[0].fin);

    // After the first line of a CR LF, the LF still waits.
    QBuffer b;
    b.setData("ab\r\ncd");
    b.open(QIODevice::ReadOnly);
    LectorLineasFichero lector(b);
    QString texto;
    ASSERT_TRUE(lector.Siguiente(texto));
    EXPECT_EQ(lector.Leidos(), 3);
}

// Files of many lines with one kind of end, or a mixture, over several blocks: the same lines
// as the program's own splitting of the whole text.
TEST(LectorLineasFichero, IgualQueDividirElTexto) {
    std::mt19937 rng(20261214);
    const char* const fines[] = {"\r\n", "\n", "\r"};
    for (int modo = 0; modo < 4; ++modo) {
        SCOPED_TRACE(modo);
        QByteArray datos;
        while (datos.size() < 3 * kBloque) {
            datos += QByteArray(int(rng() % 300), char('a' + rng() % 26));
            datos += fines[modo < 3 ? modo : rng() % 3];
        }
        if (modo == 3) datos += "sin fin";
        EXPECT_EQ(Leer(datos), Esperado(datos));
    }
}
