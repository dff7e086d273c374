// Quoting of values as SQL text literals.
#include "app/SQLTexto.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

namespace {

// Each row gives a value with its expected quoted and unquoted forms. An invalid variant, a null
// pointer and an empty string all give an empty body. Every apostrophe is doubled and every "|"
// becomes "/", so "l'agua|1" gives l''agua/1, or 'l''agua/1' once wrapped. Integers are written
// without quotes of their own, a bool as True, and a date as day/month/year.
TEST(SQLTexto, Cases) {
    const struct {
        QVariant valor;
        const char* conComillas;
        const char* sinComillas;
    } casos[] = {
        {QVariant(), "''", ""},
        {QVariant::fromValue(nullptr), "''", ""},
        {QStringLiteral(""), "''", ""},
        {QStringLiteral("l'agua|1"), "'l''agua/1'", "l''agua/1"},
        {QStringLiteral("l'agua"), "'l''agua'", "l''agua"},
        {QStringLiteral("''"), "''''''", "''''"},
        {QStringLiteral("a||b"), "'a//b'", "a//b"},
        {42, "'42'", "42"},
        {-7LL, "'-7'", "-7"},
        {true, "'True'", "True"},
        {QDate(2026, 12, 14), "'14/12/2026'", "14/12/2026"},
    };
    // The quoted form is streamed as the label on both checks, so a failing row is named the same
    // way whichever function failed.
    for (const auto& c : casos) {
        EXPECT_EQ(SQLTexto(c.valor), QString::fromUtf8(c.conComillas)) << c.conComillas;
        EXPECT_EQ(SQLTextoSinComillas(c.valor), QString::fromUtf8(c.sinComillas)) << c.conComillas;
    }
    // Non-ASCII letters and symbols pass through unchanged; only apostrophes and bars are
    // rewritten.
    EXPECT_EQ(SQLTexto(QStringLiteral("Peñalver·Ñ")), QStringLiteral("'Peñalver·Ñ'"));
}

// Numbers are written in the regional form, without grouping.
TEST(SQLTexto, NumbersFollowTheLocale) {
    // The default locale is process-wide. The current one is kept so it can be put back at the
    // end; otherwise later tests would inherit US formatting.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Under Spanish the decimal separator is a comma and no thousands grouping is added, so
    // 1234567.25 gives '1234567,25'. A whole double such as 1234.0 prints with no fraction.
    EXPECT_EQ(SQLTexto(1.5), QStringLiteral("'1,5'"));
    EXPECT_EQ(SQLTexto(1234567.25), QStringLiteral("'1234567,25'"));
    EXPECT_EQ(SQLTexto(1234.0), QStringLiteral("'1234'"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(SQLTexto(1.5), QStringLiteral("'1.5'"));
    EXPECT_EQ(SQLTexto(1234567.25), QStringLiteral("'1234567.25'"));
    QLocale::setDefault(antes);
}

// Each pair of apostrophes collapses to one, and a lone trailing apostrophe stays as it is. So
// three apostrophes give two: one from the pair plus the leftover.
TEST(SQLTexto, QuitarComillasSQL) {
    EXPECT_EQ(QuitarComillasSQL(QStringLiteral("l''agua")), QStringLiteral("l'agua"));
    EXPECT_EQ(QuitarComillasSQL(QStringLiteral("''''")), QStringLiteral("''"));
    EXPECT_EQ(QuitarComillasSQL(QStringLiteral("'''")), QStringLiteral("''"));
    EXPECT_EQ(QuitarComillasSQL(QStringLiteral("sin")), QStringLiteral("sin"));
    EXPECT_EQ(QuitarComillasSQL(QString()), QString());
    // Undoes the doubling of SQLTextoSinComillas ("|" stays "/").
    EXPECT_EQ(QuitarComillasSQL(SQLTextoSinComillas(QStringLiteral("it's 'x'|y"))), QStringLiteral("it's 'x'/y"));
}

}  // namespace
