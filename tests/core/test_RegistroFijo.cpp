/*
 * Tests for the fixed-width record code, run against one eight-field layout that has one field of
 * each kind. A record is written from a map of values, then read back as raw slices. The writer
 * must refuse any value that does not fit and name the field and its positions. A line shorter
 * than the layout is read only when the caller asks for it. The writer's UTF-8 entry must give the
 * same bytes and errors as text passed through the code page. The Fallo helper runs a write and
 * returns the error description, so each case can check the message text.
 */
#include "app/CodePages.h"
#include "app/RegistroFijo.h"
#include "base/AppError.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// Starts are 1-based and follow each other: 1+4=5, 5+6=11, 11+5=16, 16+4=20, 20+8=28, 28+6=34,
// 34+2=36 and 36+5=41, so the record is 40 characters long. The constant field writes "5670" even
// when no value is given.
constexpr CampoFijo kPrueba[] = {
    {1, 4, "codigo", TipoCampo::Constante, "5670"},
    {5, 6, "nombre", TipoCampo::Texto},
    {11, 5, "ciudad", TipoCampo::Derecha},
    {16, 4, "numero", TipoCampo::Numero},
    {20, 8, "importe", TipoCampo::Importe},
    {28, 6, "fecha", TipoCampo::Fecha},
    {34, 2, "libre", TipoCampo::Blancos},
    {36, 5, "filtrado", TipoCampo::Filtrado},
};

// The AppError's description when `valores` are written, or "" when they are.
QString Fallo(const ValoresRegistro& valores) {
    try {
        EscribirRegistro(valores, kPrueba);
    } catch (const AppError& e) {
        // Any refusal must carry ArgumentoInvalido. A different number fails the test but still
        // returns its description. Exceptions that are not AppError are not caught here.
        EXPECT_EQ(e.Number, ErrNum::ArgumentoInvalido);
        return e.Description;
    }
    return QString();
}

}  // namespace

TEST(RegistroFijo, WritesEveryKindAndReadsItBack) {
    // 40 is where the last field ends: 36+5-1.
    ASSERT_EQ(LongitudRegistro(kPrueba), 40);
    const ValoresRegistro valores{{QStringLiteral("nombre"), QStringLiteral("ANA")},
                                  {QStringLiteral("ciudad"), QStringLiteral("LEON")},
                                  {QStringLiteral("numero"), 42},
                                  {QStringLiteral("importe"), qint64(123456)},
                                  {QStringLiteral("fecha"), QDate(2026, 3, 9)},
                                  {QStringLiteral("filtrado"), QStringLiteral("ñu")}};
    // Upper-casing turns "ñu" into "ÑU", then Ñ (U+00D1) becomes N, so the filtered field holds
    // "NU".
    const FiltroTexto filtro = [](const QString& s) { return s.toUpper().replace(QChar(0x00D1), QLatin1Char('N')); };
    const QString linea = EscribirRegistro(valores, kPrueba, filtro);
    // The line traced field by field: "5670", "ANA" left-justified to 6, "LEON" right-aligned in
    // 5, 42 zero-padded to 4, 123456 padded to 8 digits, 9 March 2026 as ddMMyy "090326", two
    // blanks, then "NU" padded to 5.
    EXPECT_EQ(linea, QStringLiteral("5670ANA    LEON004200123456090326  NU   "));

    ValoresRegistro leidos;
    // The reader stores each field's slice as the line holds it: padding, zeros and the constant
    // are all kept.
    ASSERT_TRUE(LeerRegistro(linea, kPrueba, leidos));
    EXPECT_EQ(leidos.value(QStringLiteral("codigo")).toString(), QStringLiteral("5670"));
    EXPECT_EQ(leidos.value(QStringLiteral("nombre")).toString(), QStringLiteral("ANA   "));  // untrimmed
    EXPECT_EQ(leidos.value(QStringLiteral("ciudad")).toString(), QStringLiteral(" LEON"));
    EXPECT_EQ(leidos.value(QStringLiteral("importe")).toString(), QStringLiteral("00123456"));

    // Write -> read -> write gives the same bytes.
    ValoresRegistro otra{{QStringLiteral("nombre"), leidos.value(QStringLiteral("nombre")).toString().trimmed()},
                         {QStringLiteral("ciudad"), leidos.value(QStringLiteral("ciudad")).toString().trimmed()},
                         {QStringLiteral("numero"), leidos.value(QStringLiteral("numero")).toString()},
                         {QStringLiteral("importe"), leidos.value(QStringLiteral("importe")).toLongLong()},
                         {QStringLiteral("fecha"), QDate::fromString(leidos.value(QStringLiteral("fecha")).toString(),
                                                                     QStringLiteral("ddMMyy")).addYears(100)},
                         {QStringLiteral("filtrado"), leidos.value(QStringLiteral("filtrado")).toString().trimmed()}};
    // Qt reads a "yy" year in the 1900s, so "090326" comes back as 1926 and needs addYears(100).
    // The numero string "0042" is written again as the same four digits.
    EXPECT_EQ(EscribirRegistro(otra, kPrueba, filtro), linea);

    // Missing values: blanks for text and dates, zeros for numbers and amounts.
    EXPECT_EQ(EscribirRegistro({}, kPrueba),
              QStringLiteral("5670") + QString(11, QLatin1Char(' ')) + QString(12, QLatin1Char('0')) + QString(13, QLatin1Char(' ')));
}

TEST(RegistroFijo, WriterRefusesWhatDoesNotFitNamingTheField) {
    struct Caso {
        const char* campo;
        QVariant valor;
        const char* dice;
    };
    // Each overflow message is expected to give the field's name and its positions, from start to
    // start+length-1. For example, nombre starts at 5 with length 6, which gives "5-10". The digit
    // and sign rules use their own wording.
    const Caso casos[] = {
        {"nombre", QStringLiteral("DEMASIADO"), "nombre (posiciones 5-10)"},
        {"ciudad", QStringLiteral("VALENCIA"), "ciudad (posiciones 11-15)"},
        {"numero", QStringLiteral("12345"), "numero (posiciones 16-19)"},
        {"numero", QStringLiteral("12a"), "solo admite dígitos"},
        {"numero", QStringLiteral("-1"), "solo admite dígitos"},
        {"importe", qint64(-1), "negativo"},
        {"importe", qint64(123456789), "importe (posiciones 20-27)"},
    };
    for (const Caso& c : casos) {
        // Each case writes that single field alone, so the error can only come from it.
        const QString fallo = Fallo({{QLatin1String(c.campo), c.valor}});
        EXPECT_TRUE(fallo.contains(QString::fromUtf8(c.dice))) << c.campo << ": " << fallo.toStdString();
    }
    // Exactly the width is accepted.
    EXPECT_EQ(Fallo({{QStringLiteral("nombre"), QStringLiteral("SEISSS")}, {QStringLiteral("importe"), qint64(99999999)}}),
              QString());
    // A filter that makes a value longer is caught too.
    try {
        // The filter doubles "abcde" to 10 characters, more than filtrado's 5, so the width is
        // checked after filtering.
        EscribirRegistro({{QStringLiteral("filtrado"), QStringLiteral("abcde")}}, kPrueba,
                         [](const QString& s) { return s + s; });
        // Reaching this line means the write did not throw.
        ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Description.contains(QStringLiteral("filtrado")));
    }
}

TEST(RegistroFijo, ReaderRefusesAShortLineUnlessAskedToTakeIt) {
    const QString linea = EscribirRegistro({{QStringLiteral("nombre"), QStringLiteral("ANA")}}, kPrueba);
    // The map starts with an unrelated entry, so the test can tell whether a refused read wrote
    // anything into it.
    ValoresRegistro v{{QStringLiteral("previo"), 1}};
    // 39 characters is one short of the 40 the layout needs.
    EXPECT_FALSE(LeerRegistro(linea.left(39), kPrueba, v));
    EXPECT_EQ(v.size(), 1);  // untouched
    // With the last argument true, a 12-character line still reads. nombre (5-10) fits whole, and
    // ciudad (11-15) gets only positions 11-12.
    EXPECT_TRUE(LeerRegistro(linea.left(12), kPrueba, v, true));
    EXPECT_EQ(v.value(QStringLiteral("nombre")).toString(), QStringLiteral("ANA   "));
    EXPECT_EQ(v.value(QStringLiteral("ciudad")).toString(), QStringLiteral("  "));  // cut by the end
    EXPECT_EQ(v.value(QStringLiteral("fecha")).toString(), QString());             // beyond it
    // A line longer than the layout is accepted without that flag.
    EXPECT_TRUE(LeerRegistro(linea + QStringLiteral("resto"), kPrueba, v));       // longer lines are read
}

// A value given as UTF-8 (as the database keeps it) is written as its text as the file holds
// it: each character its windows-1252 byte or best fit, then the rules of its kind, the
// filter included; so are its errors. Plain ASCII, letters of the code page, letters beyond
// it, characters beyond the BMP, bytes that are not UTF-8, too long and not digits.
TEST(RegistroFijo, Utf8ValuesAreWrittenAsTheirTextAsTheFileHoldsIt) {
    const QByteArray valores[] = {"",      "ANA",          "SEISSS",       "DEMASIADO",   "12",           "12a",
                                  " 7 ",   "\xC3\xB1u",    "\xE2\x82\xAC", "\xCE\xA9x",   "\xF0\x9F\x98\x80z",
                                  "\xC3(", "\xC0\xAF",     "\xED\xA0\x80", "\xEF\xBB\xBF" "a", "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1",
                                  "a\xC2\xA0", "\xEF\xBF\xBF"};
    // Every value is tried with no filter and with an upper-casing one, so the filter is applied
    // the same way on both paths.
    const FiltroTexto filtros[] = {{}, [](const QString& s) { return s.toUpper(); }};
    // The loop starts at 1, which skips the constant field at index 0.
    for (const FiltroTexto& filtro : filtros)
        for (int campo = 1; campo < int(std::size(kPrueba)); ++campo)
            for (const QByteArray& v : valores) {
                SCOPED_TRACE(std::string(kPrueba[campo].nombre) + " «" + v.toHex().toStdString() + "»" +
                             (filtro ? " filtered" : ""));
                // Amount and date fields take numbers and dates, not text, so they are left out.
                if (kPrueba[campo].tipo == TipoCampo::Importe || kPrueba[campo].tipo == TipoCampo::Fecha) continue;
                // Both writers get the same layout and filter. One receives the raw UTF-8 bytes;
                // the other receives the QString after a round trip to the code page and back.
                EscritorRegistro utf8(kPrueba, filtro), texto(kPrueba, filtro);
                QString falloUtf8, falloTexto;
                try {
                    utf8.TextoUtf8(campo, v);
                } catch (const AppError& e) {
                    falloUtf8 = e.Description;
                }
                try {
                    texto.Texto(campo, CodePages::AnsiATexto(CodePages::TextoAAnsi(QString::fromUtf8(v))));
                } catch (const AppError& e) {
                    falloTexto = e.Description;
                }
                // The descriptions stay empty when both writes succeed. After a refusal, the bytes
                // must still match, so both writers hold the same partial state.
                EXPECT_EQ(falloUtf8, falloTexto);
                EXPECT_EQ(utf8.Bytes(), texto.Bytes());
            }
    // The record holds the code page's bytes; as text it reads back.
    EscritorRegistro e(kPrueba);
    e.TextoUtf8(e.Indice("nombre"), "\xC3\xB1u");
    // Bytes are indexed from 0, so 4..9 is the nombre field. Each character takes one byte here,
    // so "ñu" fills 2 of the 6 places and blanks fill the rest.
    EXPECT_EQ(e.Bytes().sliced(4, 6), QByteArrayView("\xF1u    "));
    EXPECT_EQ(e.Linea().mid(4, 6), QString::fromUtf8("ñu    "));
}
