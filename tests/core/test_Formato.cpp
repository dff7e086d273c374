// Number display patterns under Spanish and English separators, rounding and cents.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "base/AppError.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "support/ImprimirQString.h"
#include "support/LocalePrueba.h"

#include <QLocale>

namespace {

// A value, a pattern, and the text expected under Spanish and under English separators.
struct CasoFormato {
    double valor;
    const char* patron;
    const char* espanol;
    const char* ingles;
};

// In the pattern "," and "." are the grouping and decimal marks whatever the locale; the result
// uses the locale's marks. A "#" adds a digit only when needed and a "0" always does, so 0 with
// "###,###" gives "" and 5 with "0#" gives "05". A "." with no decimal to show stays: 12 with
// "0.##" gives "12,". Sections after ";" hold the negative and zero formats, so -5 with "0;(0)"
// gives "(5)".
const CasoFormato kCasos[] = {
    // Grouped amounts, a million and more, negative amounts.
    {1234567.891, "#,##0.00", "1.234.567,89", "1,234,567.89"},
    {-1234567.891, "#,##0.00", "-1.234.567,89", "-1,234,567.89"},
    {1e12, "#,##0.00", "1.000.000.000.000,00", "1,000,000,000,000.00"},
    {1234, "#,##0.00", "1.234,00", "1,234.00"},
    {999.995, "#,##0.00", "1.000,00", "1,000.00"},
    {0, "#,##0.00", "0,00", "0.00"},
    {0.5, "#,##0.00", "0,50", "0.50"},
    {-0.001, "#,##0.00", "0,00", "0.00"},  // no sign on a zero result
    {1234.5, "##,##0", "1.235", "1,235"},
    {1000000, "##,##0", "1.000.000", "1,000,000"},
    {-2500000, "##,##0", "-2.500.000", "-2,500,000"},
    {2.5, "##,##0", "3", "3"},  // half away from zero
    {-2.5, "##,##0", "-3", "-3"},
    {0, "##,##0", "0", "0"},
    {1234.5, "#0.#0", "1234,50", "1234.50"},
    {1234567.5, "#0.#0", "1234567,50", "1234567.50"},
    {0.05, "#0.#0", "0,05", "0.05"},
    {-7, "#0.#0", "-7,00", "-7.00"},
    {1234567.5, "#,##0.#0", "1.234.567,50", "1,234,567.50"},
    {-0.4, "#,##0.#0", "-0,40", "-0.40"},
    {0.5, "#.00", ",50", ".50"},
    {0, "#.00", ",00", ".00"},
    {1234.567, "#.00", "1234,57", "1234.57"},
    {1234567, "###,###", "1.234.567", "1,234,567"},
    {0, "###,###", "", ""},
    {1234.5, "###,###.00", "1.234,50", "1,234.50"},
    {1234.5, "#,###.00", "1.234,50", "1,234.50"},
    {12, "0.##", "12,", "12."},
    {12.345, "0.##", "12,35", "12.35"},  // decimal half, not the binary 12.3449999...
    {0.5, "#0.##", "0,5", "0.5"},
    {12, "#.##", "12,", "12."},
    {12.5, "#.##", "12,5", "12.5"},
    {0.5, "#.##", ",5", ".5"},
    {-0.5, "#.##", "-,5", "-.5"},
    {1234567.891, "#.##", "1234567,89", "1234567.89"},
    {0, "#.#", ",", "."},
    {1111, "#,#", "1.111", "1,111"},
    {5, "0#", "05", "05"},
    {91, "0#", "91", "91"},
    {5, "00", "05", "05"},
    {5, "0000000", "0000005", "0000005"},
    {1234.5, "0", "1235", "1235"},
    {1.005, "0.00", "1,01", "1.01"},
    {2.675, "0.00", "2,68", "2.68"},
    {0.125, "0.00", "0,13", "0.13"},
    {-5, "0;(0)", "(5)", "(5)"},
    {0, "0;(0);cero", "cero", "cero"},
    {12, "0 \xe2\x82\xac", "12 \xe2\x82\xac", "12 \xe2\x82\xac"},
};

// Picks the column for the language and names the value, pattern and language when a case fails.
void ComprobarCasos(bool blnEspanol) {
    for (const auto& c : kCasos) {
        const QString esperado = QString::fromUtf8(blnEspanol ? c.espanol : c.ingles);
        EXPECT_EQ(Formato(c.valor, QString::fromUtf8(c.patron)), esperado)
            << c.valor << " " << c.patron << (blnEspanol ? " es" : " en");
    }
}

}  // namespace

TEST(Formato, PatronesEnEspanol) {
    // The default locale is set through l for the cases of this test.
    LocalePorDefecto l(kEspanol);
    ComprobarCasos(true);
}

TEST(Formato, PatronesEnIngles) {
    LocalePorDefecto l(kIngles);
    ComprobarCasos(false);
}

// The separators follow the locale set by the inner block around them.
TEST(Formato, Separadores) {
    {
        LocalePorDefecto l(kEspanol);
        EXPECT_EQ(SeparadorDecimal(), QStringLiteral(","));
        EXPECT_EQ(SeparadorGrupos(), QStringLiteral("."));
    }
    {
        LocalePorDefecto l(kIngles);
        EXPECT_EQ(SeparadorDecimal(), QStringLiteral("."));
        EXPECT_EQ(SeparadorGrupos(), QStringLiteral(","));
    }
}

// A text argument is read as a number in the Spanish locale, with or without group marks, and then
// formatted. A text that is no number, or an empty one, comes back as it was.
TEST(Formato, TextoNumericoYNoNumerico) {
    LocalePorDefecto l(kEspanol);
    EXPECT_EQ(Formato(QStringLiteral("1234,5"), QStringLiteral("#,###.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(Formato(QStringLiteral("1.234,5"), QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(Formato(QStringLiteral("abc"), QStringLiteral("#,##0.00")), QStringLiteral("abc"));
    EXPECT_EQ(Formato(QString(), QStringLiteral("#,##0.00")), QString());
}

// FormatoCentimos formats a count of cents: 150 cents is 1.5, which gives "2" under "##,##0" (half
// away from zero), and -150 gives "-2".
TEST(Formato, Centimos) {
    struct Caso {
        qint64 centimos;
        const char* patron;
        const char* espanol;
    } casos[] = {
        {123456789, "#,##0.00", "1.234.567,89"},
        {-5, "#,##0.00", "-0,05"},
        {0, "#,##0.#0", "0,00"},
        {150, "#.##", "1,5"},
        {150, "##,##0", "2"},
        {-150, "##,##0", "-2"},
        {250, "##,##0", "3"},
        {922337203685477580LL, "#,##0.00", "9.223.372.036.854.775,80"},  // beyond a double's precision
    };
    LocalePorDefecto l(kEspanol);
    for (const auto& c : casos)
        EXPECT_EQ(FormatoCentimos(c.centimos, QString::fromLatin1(c.patron)), QString::fromLatin1(c.espanol))
            << c.centimos;
}

// Half to even against half away from zero: 2.5 gives 2 and 3, and -2.5 gives -2 and -3. Both take
// the written decimal value, so 2.675 counts as a half and rounds to 2.68 in each, though its
// double lies just below.
TEST(Redondeo, MitadAlParFrenteAMitadLejosDeCero) {
    struct Caso {
        double valor;
        int decimales;
        double par;
        double lejos;
    } casos[] = {
        {2.5, 0, 2, 3},        {3.5, 0, 4, 4},        {-2.5, 0, -2, -3},     {-3.5, 0, -4, -4},
        {0.5, 0, 0, 1},        {1.5, 0, 2, 2},        {2.4999, 0, 2, 2},     {0.125, 2, 0.12, 0.13},
        {0.135, 2, 0.14, 0.14}, {2.675, 2, 2.68, 2.68}, {1234.5678, 2, 1234.57, 1234.57},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(RedondeoBancario(c.valor, c.decimales), c.par) << c.valor;
        EXPECT_DOUBLE_EQ(RedondeoComercial(c.valor, c.decimales), c.lejos) << c.valor;
    }
}

// CLng, CInt and CLngLng round half to even, so 3.5 gives 4 and -2.5 gives -2. They throw AppError
// 6 "Desbordamiento" once the rounded value leaves the type's range: 2147483647.5 rounds to
// 2147483648 and fails.
TEST(Redondeo, ConversionesEnteras) {
    EXPECT_EQ(CLng(2.5), 2);
    EXPECT_EQ(CLng(3.5), 4);
    EXPECT_EQ(CLng(-2.5), -2);
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);  // half to even stays inside
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768);
    EXPECT_EQ(CLngLng(99999999999999.5), 100000000000000LL);
    for (double fuera : {2147483647.5, -2147483649.0, 1e20}) {
        // ADD_FAILURE marks a value that returned without throwing; the catch checks the number
        // and the description.
        try {
            CLng(fuera);
            ADD_FAILURE() << fuera;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number, 6);
            EXPECT_EQ(e.Description, QStringLiteral("Desbordamiento"));
        }
    }
    EXPECT_THROW(CInt(32767.5), AppError);
    EXPECT_THROW(CInt(-32769), AppError);
}

// ACentimos rounds euros to whole cents half away from zero on the decimal value: 1.005 gives 101,
// -0.005 gives -1 and -0.004 gives 0.
TEST(Centimos, IdaYVuelta) {
    struct Caso {
        double euros;
        qint64 centimos;
    } casos[] = {
        {0, 0},        {1.005, 101},   {-2.675, -268},  {0.1 + 0.2, 30},        {1234567.891, 123456789},
        {-0.004, 0},   {-0.005, -1},   {19.99, 1999},   {99999999999.99, 9999999999999LL},
        {0.29, 29},    {-0.29, -29},   {0.125, 13},     {-0.125, -13},          {1e9 + 0.01, 100000000001LL},
    };
    for (const auto& c : casos) EXPECT_EQ(ACentimos(c.euros), c.centimos) << c.euros;
    EXPECT_DOUBLE_EQ(DeCentimos(12345), 123.45);
    EXPECT_DOUBLE_EQ(DeCentimos(-5), -0.05);
    EXPECT_DOUBLE_EQ(RedondearACentimos(2.675), 2.68);
    // Sums in cents are exact where sums of doubles are not.
    qint64 suma = 0;
    // Ten calls of ACentimos(0.1) give 10 cents each, exactly 100.
    for (int i = 0; i < 10; ++i) suma += ACentimos(0.1);
    EXPECT_EQ(suma, 100);
    // 1e300 euros has more cents than a qint64 holds, and ACentimos throws.
    EXPECT_THROW(ACentimos(1e300), AppError);
}
