// Amounts in words and the number helpers that read typed numbers.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "base/AppError.h"
#include "app/Numeros.h"
#include "support/ImprimirQString.h"
#include "support/LocalePrueba.h"

#include <QLocale>

namespace {

// Decodes UTF-8 literals so accented words compare correctly.
QString U(const char* s) { return QString::fromUtf8(s); }

// The callers' arguments: free length, 2 decimals, euro / céntimo, both masculine.
QString EnEuros(const char* importe) { return ImporteEnLetra(U(importe), 0, 2, U("euro"), U("céntimo"), true, true); }
// Pesetas are feminine (false), while céntimo stays masculine.
QString EnPesetas(const char* importe) {
    return ImporteEnLetra(U(importe), 0, 2, U("peseta"), U("céntimo"), false, true);
}

struct Caso {
    const char* importe;  // Spanish notation
    const char* letra;
};

// Fractions are rounded to two digits, so "0,005" gives one céntimo and "1,999" carries into two
// euros. Negatives keep the plural ("menos un euros"). Short forms take an accent only before
// another word ("veintiún mil" but "veintiun euros"). No "de" follows millón or billón.
const Caso kEuros[] = {
    {"0", "cero euros"},
    {"0,50", "cero euros con cincuenta céntimos"},
    {"0,005", "cero euros con un céntimo"},
    {"1", "un euro"},
    {"1,01", "un euro con un céntimo"},
    {"1,999", "dos euros"},
    {"2", "dos euros"},
    {"12,5", "doce euros con cincuenta céntimos"},
    {"-5,25", "menos cinco euros con veinticinco céntimos"},
    {"-1", "menos un euros"},
    {"-0,5", "menos cero euros con cincuenta céntimos"},
    {"10", "diez euros"},
    {"11", "once euros"},
    {"15", "quince euros"},
    {"16", "dieciseis euros"},
    {"20", "veinte euros"},
    {"21", "veintiun euros"},
    {"22", "veintidos euros"},
    {"23,23", "veintitres euros con veintitres céntimos"},  // the last word of a number keeps no accent
    {"31", "treinta y un euros"},
    {"99", "noventa y nueve euros"},
    {"21.000", "veintiún mil euros"},
    {"22.000", "veintidós mil euros"},
    {"26.000", "veintiséis mil euros"},
    {"100", "cien euros"},
    {"101", "ciento un euros"},
    {"115", "ciento quince euros"},
    {"200", "doscientos euros"},
    {"555", "quinientos cincuenta y cinco euros"},
    {"100.000", "cien mil euros"},
    {"1.000", "mil euros"},
    {"1.001", "mil un euros"},
    {"1.100", "mil cien euros"},
    {"2.000", "dos mil euros"},
    {"1.000.000", "un millón euros"},
    {"1.000.001", "un millón un euros"},
    {"1.001.000", "un millón un mil euros"},
    {"1.500.000", "un millón quinientos mil euros"},
    {"2.000.000", "dos millones euros"},
    {"2.001.001", "dos millones un mil un euros"},
    {"21.000.000", "veintiún millones euros"},
    {"1.000.000.000", "mil millones euros"},
    {"1.001.000.000", "mil un millones euros"},
    {"999.999.999.999,99",
     "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
     "novecientos noventa y nueve euros con noventa y nueve céntimos"},
    {"1.000.000.000.000", "un billón euros"},
    {"2.000.000.000.001", "dos billones un euros"},
    {"21.000.001.000.000", "veintiún billones un millón euros"},
    {"1.234.567,891",
     "un millón doscientos treinta y cuatro mil quinientos sesenta y siete euros con ochenta y nueve céntimos"},
};

// The feminine flag changes units, hundreds and thousands (una, veintiuna, doscientas mil) but not
// the millions count, which stays masculine: "veintiún millones", "doscientos millones".
const Caso kPesetas[] = {
    {"1", "una peseta"},
    {"21", "veintiuna pesetas"},
    {"200", "doscientas pesetas"},
    {"21.000", "veintiuna mil pesetas"},
    {"1.200.000", "un millón doscientas mil pesetas"},
    {"2.200.000", "dos millones doscientas mil pesetas"},
    {"21.000.000", "veintiún millones pesetas"},
    {"200.200.000", "doscientos millones doscientas mil pesetas"},
    {"231.500.000", "doscientos treinta y un millones quinientas mil pesetas"},
    {"1,01", "una peseta con un céntimo"},
    {"2.000.000.200.000", "dos billones doscientas mil pesetas"},
    {"1.003.200.000", "mil tres millones doscientas mil pesetas"},
};

}  // namespace

TEST(ImporteEnLetra, EurosEnEspanol) {
    // LocalePorDefecto sets the default locale for its scope, which decides the separators that
    // are read.
    LocalePorDefecto l(kEspanol);
    for (const auto& c : kEuros) EXPECT_EQ(EnEuros(c.importe), U(c.letra)) << c.importe;
}

TEST(ImporteEnLetra, EurosEnIngles) {
    // The same amounts typed with English separators give the same words.
    LocalePorDefecto l(kIngles);
    for (const auto& c : kEuros) {
        QString importe = U(c.importe);
        // Swaps "." and "," through a "#" placeholder so the two replacements do not undo each
        // other. For example "1.234,5" becomes "1#234,5", then "1#234.5", then "1,234.5".
        importe.replace(QLatin1Char('.'), QLatin1Char('#')).replace(QLatin1Char(','), QLatin1Char('.'));
        importe.replace(QLatin1Char('#'), QLatin1Char(','));
        EXPECT_EQ(ImporteEnLetra(importe, 0, 2, U("euro"), U("céntimo"), true, true), U(c.letra)) << c.importe;
    }
}

TEST(ImporteEnLetra, MonedaFemenina) {
    LocalePorDefecto l(kEspanol);
    for (const auto& c : kPesetas) EXPECT_EQ(EnPesetas(c.importe), U(c.letra)) << c.importe;
    // A feminine fraction name.
    EXPECT_EQ(ImporteEnLetra(U("1,21"), 0, 2, U("libra"), U("pieza"), false, false),
              U("una libra con veintiuna piezas"));
}

TEST(ImporteEnLetra, NombresLongitudYErrores) {
    LocalePorDefecto l(kEspanol);
    // A currency name ending in a consonant takes "es" in the plural.
    EXPECT_EQ(ImporteEnLetra(U("2"), 0, 2, U("dólar"), U("centavo"), true, true), U("dos dólares"));
    // Empty or blank names give bare numbers joined by "con".
    EXPECT_EQ(ImporteEnLetra(U("1.234,5"), 0, 2, U(""), U("  "), true, true),
              U("mil doscientos treinta y cuatro con cincuenta"));
    // Spaces around the currency name are trimmed.
    EXPECT_EQ(ImporteEnLetra(U("3"), 0, 2, U("  euro  "), U("céntimo"), true, true), U("tres euros"));
    EXPECT_EQ(ImporteEnLetra(QString()), QString());
    // The second argument is a fixed length. "un euro" is padded with spaces to 10 characters, and
    // at 3 it is cut to "un ".
    EXPECT_EQ(ImporteEnLetra(U("1"), 10), U("un euro   "));
    EXPECT_EQ(ImporteEnLetra(U("1"), 3), U("un "));
    // With zero fraction digits the ",5" is dropped and does not carry into the units.
    EXPECT_EQ(ImporteEnLetra(U("1,5"), 0, 0), U("un euro"));  // no fraction digits
    try {
        // Text that is not a number raises AppError number 13.
        ImporteEnLetra(U("abc"));
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 13);
    }
}

TEST(PluralMoneda, Reglas) {
    // Only "1" and "01" stay singular. Any other count, the empty one included, takes the plural.
    // Surrounding spaces are kept, and a blank name is returned unchanged.
    EXPECT_EQ(PluralMoneda(U("1"), U(" euro ")), U(" euro "));
    EXPECT_EQ(PluralMoneda(U("01"), U(" euro ")), U(" euro "));
    EXPECT_EQ(PluralMoneda(U("2"), U(" euro ")), U(" euros "));
    EXPECT_EQ(PluralMoneda(U(""), U(" euro ")), U(" euros "));
    EXPECT_EQ(PluralMoneda(U("2"), U(" dólar ")), U(" dólares "));
    EXPECT_EQ(PluralMoneda(U("2"), U(" ")), U(" "));
}

TEST(NumeroEnLetra, Generos) {
    LocalePorDefecto l(kEspanol);
    // An empty number reads as "cero". The flag chooses masculine "un" or feminine "una". A final
    // "veintiun" takes no accent, and millions stay masculine even when the flag is false.
    EXPECT_EQ(NumeroEnLetra(U(""), true), U("cero"));
    EXPECT_EQ(NumeroEnLetra(U("1"), false), U("una"));
    EXPECT_EQ(NumeroEnLetra(U("1"), true), U("un"));
    EXPECT_EQ(NumeroEnLetra(U("500"), false), U("quinientas"));
    EXPECT_EQ(NumeroEnLetra(U("-21"), true), U("menos veintiun"));
    EXPECT_EQ(NumeroEnLetra(U("3.000.000"), false), U("tres millones"));
}

TEST(ConvertirNumero, Espanol) {
    LocalePorDefecto l(kEspanol);
    struct CasoN {
        const char* valor;
        const char* separador;
        double numero;
    } casos[] = {
        {"1.234,56", ",", 1234.56}, {"12,", ",", 12},         {"-,5", ",", -0.5},     {"-2,5", ",", -2.5},
        {"1234.56", ".", 1234.56},  {"", ",", 0},             {",", ",", 0},          {"1.234", ",", 1234},
        {"1.234.567,891", ",", 1234567.891},                  {" 7 ", ",", 7},        {"-1.234,5", ",", -1234.5},
    };
    // The second argument names the decimal separator. Under the Spanish locale "." is dropped as
    // a thousands separator when "," is the decimal mark, and it is read as the decimal point when
    // passed as the separator.
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(ConvertirNumero(U(c.valor), U(c.separador)), c.numero) << c.valor;
    QString guion = U("-");
    // A lone "-" yields 0 and also rewrites the caller's string to "0", because the argument is
    // taken by reference.
    EXPECT_EQ(ConvertirNumero(guion, U(",")), 0.0);
    EXPECT_EQ(guion, U("0"));
    // Blanks only, or letters in either part, raise error 13.
    for (const char* malo : {"   ", "abc,5", "12,x", "abc"}) {
        try {
            ConvertirNumero(U(malo), U(","));
            ADD_FAILURE() << malo;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number, 13) << malo;
        }
    }
}

TEST(ConvertirNumero, Ingles) {
    LocalePorDefecto l(kIngles);
    EXPECT_DOUBLE_EQ(ConvertirNumero(U("1,234.56"), U(".")), 1234.56);
    // Under the English locale, "1234,56" with "," passed still reads as a decimal. The separator
    // argument rules over the locale.
    EXPECT_DOUBLE_EQ(ConvertirNumero(U("1234,56"), U(",")), 1234.56);
    EXPECT_DOUBLE_EQ(ConvertirNumero(U("-,5"), U(",")), -0.5);
    EXPECT_DOUBLE_EQ(ConvertirNumero(U("."), U(",")), 0);
}

TEST(ParteEntera, TextosYNumeros) {
    LocalePorDefecto l(kEspanol);
    // ParteEntera truncates toward zero, so -2,5 gives -2 and -2.75 gives -2. It takes text or
    // numeric QVariants.
    EXPECT_EQ(ParteEntera(U("-2,5"), U(",")), -2);
    EXPECT_EQ(ParteEntera(U("2,99"), U(",")), 2);
    EXPECT_EQ(ParteEntera(U("1.234,9"), U(",")), 1234);
    EXPECT_EQ(ParteEntera(U("17"), U(",")), 17);
    // Letters, blanks and a lone separator give 0, while ",5" raises AppError.
    EXPECT_EQ(ParteEntera(U("abc"), U(",")), 0);
    EXPECT_EQ(ParteEntera(U("  "), U(",")), 0);
    EXPECT_EQ(ParteEntera(U(","), U(",")), 0);
    EXPECT_EQ(ParteEntera(QVariant(2.75), U(",")), 2);
    EXPECT_EQ(ParteEntera(QVariant(-2.75), U(",")), -2);
    EXPECT_EQ(ParteEntera(QVariant(42), U(",")), 42);
    EXPECT_THROW(ParteEntera(U(",5"), U(",")), AppError);
    LocalePorDefecto en(kIngles);
    EXPECT_EQ(ParteEntera(QVariant(2.75), U(".")), 2);
    EXPECT_EQ(ParteEntera(U("-2.5"), U(".")), -2);
}

TEST(Separadores, MilesYPuntoDecimal) {
    {
        LocalePorDefecto l(kEspanol);
        EXPECT_EQ(SeparadorMiles(), U("."));
        EXPECT_EQ(PuntoDecimal(U("1234,50")), U("1234.50"));
        // Only the decimal comma becomes a point. CStr formats with the locale's decimal mark.
        EXPECT_EQ(PuntoDecimal(U("1.234,50")), U("1.234.50"));  // thousands separators are left alone
        EXPECT_EQ(CStr(2.5), U("2,5"));
    }
    {
        LocalePorDefecto l(kIngles);
        EXPECT_EQ(SeparadorMiles(), U(","));
        EXPECT_EQ(PuntoDecimal(U("1234.50")), U("1234.50"));
        EXPECT_EQ(CStr(2.5), U("2.5"));
    }
}

TEST(LeerNumeroLocal, ComoCDbl) {
    LocalePorDefecto l(kEspanol);
    double v = 0;
    EXPECT_TRUE(LeerNumeroLocal(U("1.234,5"), v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    // LeerNumeroLocal follows the locale, so a point is a thousands separator and "1234.5" reads
    // as 12345.
    EXPECT_TRUE(LeerNumeroLocal(U("1234.5"), v));  // "." is the thousands separator here
    EXPECT_DOUBLE_EQ(v, 12345);
    EXPECT_TRUE(LeerNumeroLocal(U("1,5E3"), v));
    EXPECT_DOUBLE_EQ(v, 1500);
    EXPECT_TRUE(LeerNumeroLocal(U(",5"), v));
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_TRUE(LeerNumeroLocal(U(" 0042 "), v));
    EXPECT_DOUBLE_EQ(v, 42);
    // It is refused on empty or sign-only text, repeated decimal marks, a trailing thousands
    // separator, an incomplete exponent, trailing letters, out-of-range values such as 1e400, and
    // leading letters.
    for (const char* malo : {"", " ", "-", ",", "1,2,3", "12.", "1e", "12a", "1e400", "C123", " e5"})
        EXPECT_FALSE(LeerNumeroLocal(U(malo), v)) << malo;
    // Val reads the leading number, skipping spaces, and stops at the first other character. So "
    // 1 2.5x" gives 12.5 and "abc" gives 0.
    EXPECT_DOUBLE_EQ(Val(U("12ab")), 12);
    EXPECT_DOUBLE_EQ(Val(U(" 1 2.5x")), 12.5);
    EXPECT_DOUBLE_EQ(Val(U("abc")), 0);
}
