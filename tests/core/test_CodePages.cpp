// windows-1252 and code page 850 tables, checked against glibc's iconv.
#include "app/CodePages.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace {

// One conversion through iconv; nullopt when iconv refuses the input.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::optional<QByteArray> Convert(const QByteArray& in) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray src = in;
        char out[16];
        char* pin = src.data();
        size_t nin = size_t(src.size());
        char* pout = out;
        size_t nout = sizeof out;
        if (iconv(m_cd, &pin, &nin, &pout, &nout) == size_t(-1)) return std::nullopt;
        return QByteArray(out, int(pout - out));
    }

private:
    iconv_t m_cd;
};

QByteArray Ucs4(char32_t c) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((c >> (8 * i)) & 0xFF);
    return b;
}

char32_t DesdeUcs4(const QByteArray& b) {
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) c = (c << 8) | static_cast<unsigned char>(b.at(i));
    return c;
}

struct Pagina {
    const char* nombre;
    char16_t (*aCaracter)(unsigned char);
    unsigned char (*aByte)(char32_t);
    bool (*tiene)(char32_t);
};

void PrintTo(const Pagina& p, std::ostream* os) { *os << p.nombre; }

class CodePagesIconv : public ::testing::TestWithParam<Pagina> {};

// Every byte decodes as iconv decodes it (windows-1252's five undefined bytes, which iconv
// refuses, give the C1 control of the same value), and encodes back to itself.
TEST_P(CodePagesIconv, EveryByteAgreesWithIconvAndRoundTrips) {
    const Pagina p = GetParam();
    Iconv dec("UTF-32LE", p.nombre);
    ASSERT_TRUE(dec.ok()) << p.nombre;
    QList<int> sinCaracter;
    for (int b = 0; b < 256; ++b) {
        const auto u = dec.Convert(QByteArray(1, char(b)));
        if (!u) {
            sinCaracter << b;
            EXPECT_EQ(p.aCaracter(uchar(b)), char16_t(b)) << p.nombre << " byte " << b;
        } else {
            ASSERT_EQ(u->size(), 4);
            EXPECT_EQ(char32_t(p.aCaracter(uchar(b))), DesdeUcs4(*u)) << p.nombre << " byte " << b;
        }
        EXPECT_EQ(p.aByte(p.aCaracter(uchar(b))), b) << p.nombre << " byte " << b;
    }
    if (QByteArray(p.nombre) == "CP1252")
        EXPECT_EQ(sinCaracter, (QList<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D}));
    else
        EXPECT_TRUE(sinCaracter.isEmpty());
}

// Over the whole Basic Multilingual Plane, a character has a byte of its own exactly when
// iconv encodes it, and then the same byte.
TEST_P(CodePagesIconv, EveryCharacterEncodesAsIconvDoes) {
    const Pagina p = GetParam();
    Iconv enc(p.nombre, "UTF-32LE");
    ASSERT_TRUE(enc.ok());
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto b = enc.Convert(Ucs4(c));
        const bool c1Propio = QByteArray(p.nombre) == "CP1252" &&
                              (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D);
        if (b) {
            ASSERT_EQ(b->size(), 1);
            EXPECT_TRUE(p.tiene(c)) << p.nombre << " U+" << std::hex << unsigned(c);
            EXPECT_EQ(p.aByte(c), static_cast<unsigned char>(b->at(0))) << p.nombre << " U+" << std::hex << unsigned(c);
        } else {
            EXPECT_EQ(p.tiene(c), c1Propio) << p.nombre << " U+" << std::hex << unsigned(c);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paginas, CodePagesIconv,
                         ::testing::Values(Pagina{"CP1252", CodePages::AnsiACaracter, CodePages::CaracterAAnsi,
                                                  CodePages::EsCaracterAnsi},
                                           Pagina{"CP850", CodePages::OemACaracter, CodePages::CaracterAOem,
                                                  CodePages::EsCaracterOem}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(CodePages, WholeTextsInBothPages) {
    const QString texto = QStringLiteral("€ 12·ñÑº");
    const QByteArray ansi = CodePages::TextoAAnsi(texto);
    EXPECT_EQ(ansi, QByteArray("\x80 12\xB7\xF1\xD1\xBA"));
    EXPECT_EQ(CodePages::AnsiATexto(ansi), texto);

    EXPECT_EQ(CodePages::TextoAOem(QStringLiteral("ñÑºé")), QByteArray("\xA4\xA5\xA7\x82"));
    EXPECT_EQ(CodePages::OemATexto(QByteArray("\xA4\xA5\xA7\x82")), QStringLiteral("ñÑºé"));

    // Every byte survives a text round trip in both pages.
    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos.append(char(b));
    EXPECT_EQ(CodePages::TextoAAnsi(CodePages::AnsiATexto(todos)), todos);
    EXPECT_EQ(CodePages::TextoAOem(CodePages::OemATexto(todos)), todos);
}

TEST(CodePages, BestFitForMissingCharacters) {
    struct Caso {
        char32_t c;
        unsigned char ansi;
        unsigned char oem;
    };
    const Caso casos[] = {
        {0x20AC, 0x80, '?'},   // euro sign: windows-1252 has it, code page 850 does not
        {0x0160, 0x8A, 'S'},   // Š
        {0x017E, 0x9E, 'z'},   // ž
        {0x0152, 0x8C, 'O'},   // Œ
        {0x0178, 0x9F, 'Y'},   // Ÿ
        {0x2019, 0x92, '\''},  // ’
        {0x201C, 0x93, '"'},   // “
        {0x2014, 0x97, '-'},   // —
        {0x2026, 0x85, '?'},   // …
        {0x2122, 0x99, '?'},   // ™
        {0x0101, 'a', 'a'},    // ā
        {0x0150, 'O', 'O'},    // Ő
        {0x01D6, 0xFC, 0x81},  // ǖ: ü in both pages
        {0x0131, 'i', 0xD5},   // dotless i: code page 850 has it
        {0x2502, '?', 0xB3},   // box drawing
        {0x4E2D, '?', '?'},    // CJK
        {0x1F600, '?', '?'},   // outside the BMP
        {0xD800, '?', '?'},    // lone surrogate
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CodePages::CaracterAAnsi(c.c), c.ansi) << std::hex << unsigned(c.c);
        EXPECT_EQ(CodePages::CaracterAOem(c.c), c.oem) << std::hex << unsigned(c.c);
    }
    // A character outside the BMP is one character: one byte.
    EXPECT_EQ(CodePages::TextoAAnsi(QString::fromUcs4(U"a\U0001F600b")), QByteArray("a?b"));
    EXPECT_EQ(CodePages::TextoAOem(QString::fromUcs4(U"a\U0001F600b")), QByteArray("a?b"));
}

// The err file is written from UTF-8 straight to windows-1252: byte for byte what the way
// through a text gives, best fits, characters outside the BMP, a BOM and broken sequences included.
TEST(CodePages, Utf8ToAnsiAsThroughAText) {
    QByteArray todos;  // every windows-1252 character, as UTF-8
    for (int b = 1; b < 256; ++b) todos += QString(QChar(CodePages::AnsiACaracter(uchar(b)))).toUtf8();
    const QByteArray casos[] = {
        "",
        "Incidencias\r\nError en el documento n\xC2\xBA 5 - El d\xC3\xADgito de control",
        todos,
        QString::fromUcs4(U"\u0160\u2019\u2014\u2026\u0101\u01D6\u4E2D\U0001F600 \u20AC").toUtf8(),
        "\xEF\xBB\xBF" "a\xEF\xBB\xBF",  // BOMs
        "a\xC3",                          // cut inside a character
        "a\xC0\xAF b\xED\xA0\x80 c\xF8\x88\x80\x80\x80 d\x80",  // overlong, surrogate, too long, lone
    };
    for (const QByteArray& utf8 : casos)
        EXPECT_EQ(CodePages::Utf8AAnsi(utf8), CodePages::TextoAAnsi(QString::fromUtf8(utf8))) << utf8.toHex().constData();
}

// A line decoded into the text that held the one before takes its own length and characters.
TEST(CodePages, DecodesIntoAReusedText) {
    QString texto = QStringLiteral("una línea anterior más larga");
    const QString compartido = texto;
    CodePages::AnsiATexto(QByteArrayView("\xF1u\x80"), texto);
    EXPECT_EQ(texto, QStringLiteral("ñu€"));
    EXPECT_EQ(compartido, QStringLiteral("una línea anterior más larga"));
    CodePages::AnsiATexto(QByteArrayView(), texto);
    EXPECT_TRUE(texto.isEmpty());
}

TEST(CodePages, AnsiToOemByte) {
    EXPECT_EQ(CodePages::AnsiAOem(0xF1), 0xA4);  // ñ
    EXPECT_EQ(CodePages::AnsiAOem(0xBA), 0xA7);  // º
    EXPECT_EQ(CodePages::AnsiAOem(0xB7), 0xFA);  // ·
    EXPECT_EQ(CodePages::AnsiAOem(0x80), '?');   // €
    EXPECT_EQ(CodePages::AnsiAOem(13), 13);
    EXPECT_EQ(CodePages::OemAAnsi(0xA4), 0xF1);
    // Every windows-1252 letter of Latin-1 exists in code page 850: the conversion is exact.
    for (int b = 0xA0; b < 256; ++b)
        EXPECT_EQ(CodePages::OemAAnsi(CodePages::AnsiAOem(uchar(b))), b) << b;
}

TEST(CodePages, SplitsLinesAtEveryEnding) {
    using CodePages::DividirLineas;
    EXPECT_EQ(DividirLineas(QString()), QStringList());
    EXPECT_EQ(DividirLineas(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(DividirLineas(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(DividirLineas(QStringLiteral("\n")), QStringList{QString()});
}

}  // namespace
