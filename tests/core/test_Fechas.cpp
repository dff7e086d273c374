// Next working day, the 45-day rule, date texts from files and the locale's date order.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "base/AppError.h"
#include "app/Fechas.h"
#include "app/Globals.h"
#include "support/ImprimirQString.h"

#include <QLocale>

namespace {

// Keeps the date globals and the default locale as the test found them.
class FechasTest : public ::testing::Test {
protected:
    // Saves both date globals and sets the day-first order with "/", so results do not depend on
    // the machine's locale.
    void SetUp() override {
        formato_ = gstrFormatoFecha;
        separador_ = gstrSeparadorFecha;
        gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
        gstrSeparadorFecha = QStringLiteral("/");
    }
    void TearDown() override {
        gstrFormatoFecha = formato_;
        gstrSeparadorFecha = separador_;
        // locale_ was default-constructed with the fixture, so it holds the default locale of that
        // moment. Restoring it undoes the setDefault calls in DetectarFormatoFecha.
        QLocale::setDefault(locale_);
        // Hands the clock an empty function, so the fixed days one test sets do not reach later
        // tests.
        EstablecerRelojFechas({});
    }
    QString formato_, separador_;
    QLocale locale_;
};

// Passed as today wherever a function takes one, so "14/12" becomes 14 December 2026 whatever the
// real date.
const QDate kHoy(2026, 12, 14);

}  // namespace

// Weekends, 25 December and 1 January are skipped, and only days after the given one count. For
// example, Thursday 24 December 2020 passes the holiday Friday and the weekend to Monday 28.
TEST_F(FechasTest, SiguienteDiaHabil) {
    struct Caso {
        QDate fecha, esperada;
        const char* que;
    } casos[] = {
        {QDate(2026, 12, 11), QDate(2026, 12, 14), "viernes -> lunes"},
        {QDate(2026, 12, 12), QDate(2026, 12, 14), "sabado -> lunes"},
        {QDate(2026, 12, 16), QDate(2026, 12, 17), "miercoles -> jueves"},
        {QDate(2020, 12, 24), QDate(2020, 12, 28), "jueves 24 -> lunes 28"},
        {QDate(2021, 12, 24), QDate(2021, 12, 27), "viernes 24 -> lunes 27"},
        {QDate(2025, 12, 24), QDate(2025, 12, 26), "miercoles 24 -> viernes 26"},
        {QDate(2019, 12, 31), QDate(2020, 1, 2), "31 -> 2 de enero"},
        {QDate(2021, 12, 31), QDate(2022, 1, 3), "viernes 31 -> lunes 3"},
        {QDate(2026, 1, 1), QDate(2026, 1, 2), "el propio festivo no cuenta"},
        {QDate(9999, 12, 30), QDate(9999, 12, 31), "ultimo dia del calendario"},
    };
    for (const auto& c : casos) EXPECT_EQ(SiguienteDiaHabil(c.fecha), c.esperada) << c.que;

    // The time of day is kept.
    const QDateTime conHora(QDate(2026, 12, 11), QTime(15, 30));
    EXPECT_EQ(SiguienteDiaHabil(conHora), QDateTime(QDate(2026, 12, 14), QTime(15, 30)));

    // At the last calendar day the function throws AppError number 6 instead of returning a date.
    try {
        SiguienteDiaHabil(QDate(9999, 12, 31));
        ADD_FAILURE() << "sin desbordamiento";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 6);
    }
}

// Whole days from the due date to the process date, plus one, may not exceed 45. So 44 days give
// 45 and pass, 45 give 46 and fail, and the earlier process dates tried pass. From 31 December
// 2023 to 13 February 2024 is 31 + 13 = 44 days.
TEST_F(FechasTest, FechaEnPlazoDiasEnteros) {
    const QDate vto(2026, 3, 1);
    struct Caso {
        int diasProcesoTrasVto;
        bool enPlazo;
    } casos[] = {{-30, true}, {-1, true}, {0, true}, {1, true}, {43, true}, {44, true}, {45, false}, {46, false}};
    for (const auto& c : casos)
        EXPECT_EQ(blnFechaEnPlazo(vto.addDays(c.diasProcesoTrasVto), vto), c.enPlazo) << c.diasProcesoTrasVto;
    // Across a year end and a leap day.
    EXPECT_TRUE(blnFechaEnPlazo(QDate(2024, 2, 13), QDate(2023, 12, 31)));   // 44 days
    EXPECT_FALSE(blnFechaEnPlazo(QDate(2024, 2, 14), QDate(2023, 12, 31)));  // 45 days
    EXPECT_EQ(kMsgFechaFueraDePlazo,
              QStringLiteral("La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias"));
}

TEST_F(FechasTest, FechaEnPlazoConHoras) {
    const QDateTime vto(QDate(2026, 3, 1), QTime(0, 0));
    // 44 days and a fraction: 45.4 rounds to 45 (passes), 45.5 goes to the even 46 (fails).
    EXPECT_TRUE(blnFechaEnPlazo(vto.addDays(44).addSecs(9 * 3600), vto));
    EXPECT_FALSE(blnFechaEnPlazo(vto.addDays(44).addSecs(12 * 3600), vto));
    // 43.5 days + 1 = 44.5 goes to the even 44.
    EXPECT_TRUE(blnFechaEnPlazo(vto.addDays(43).addSecs(12 * 3600), vto));
    // A due date in year 100 lies over 700,000 days before the process date, and the function
    // throws AppError 6 rather than answering false.
    try {
        blnFechaEnPlazo(QDate(2026, 1, 1), QDate(100, 1, 1));
        ADD_FAILURE() << "sin desbordamiento";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 6);
    }
}

// Day, month and year sit at fixed places, day first, with "/", "." or "-" between them. So
// "5/12/2001" fails, and "01/13/2001" has month 13. 1900 is no leap year, because a century year
// must divide by 400.
TEST_F(FechasTest, FechaValida) {
    struct Caso {
        const char* texto;
        bool valida;
    } casos[] = {
        {"29/02/2000", true},  {"29/02/1900", false}, {"29/02/2001", false}, {"30/02/2000", false},
        {"31/04/2001", false}, {"31/06/2001", false}, {"31/09/2001", false}, {"31/11/2001", false},
        {"30/04/2001", true},  {"30/01/2001", true},  {"31/12/2001", true},  {"01/01/2001", true},
        {"29/02/04", true},    {"29/02/01", false},   {"14.12.2001", true},  {"14-12-01", true},
        {"01/13/2001", false},  // a date month first, but month 13 day first
        {"25/13/2001", false}, {"00/12/2001", false}, {"abc", false},         {"", false},
        {"5/12/2001", false},   // one-digit day: no number at the fixed positions
        {"14/1/2001", false},
    };
    for (const auto& c : casos) EXPECT_EQ(blnFechaValida(QString::fromLatin1(c.texto), kHoy), c.valida) << c.texto;
    // The locale reads 01/13/2001 as 13 January, yet the text is judged day first.
    EXPECT_TRUE(EsFecha(QStringLiteral("01/13/2001"), kHoy));
}

// A two-digit year takes today's century. "00" is 2000, a leap year, while today is in 2026, and
// 2100, not a leap year, once today is in 2126. This differs from AnioCuatroCifras, whose window
// always makes 00 the year 2000.
TEST_F(FechasTest, FechaValidaAnioDeDosCifrasEnElSigloActual) {
    EXPECT_TRUE(blnFechaValida(QStringLiteral("29/02/00"), QDate(2026, 12, 14)));   // 2000 is leap
    EXPECT_FALSE(blnFechaValida(QStringLiteral("29/02/00"), QDate(2126, 1, 1)));    // 2100 is not
    // The default "today" comes from the clock that tests can set.
    EstablecerRelojFechas([] { return QDate(2126, 1, 1); });
    EXPECT_EQ(FechaHoy(), QDate(2126, 1, 1));
    EXPECT_FALSE(blnFechaValida(QStringLiteral("29/02/00")));
    EstablecerRelojFechas([] { return QDate(2026, 1, 1); });
    EXPECT_TRUE(blnFechaValida(QStringLiteral("29/02/00")));
}

// A month-first global does not change how blnFechaValida reads: 25/12/2001 is still day 25 of
// December.
TEST_F(FechasTest, FechaValidaConLocaleMesPrimero) {
    gstrFormatoFecha = QStringLiteral("mm/dd/yyyy");
    EXPECT_TRUE(blnFechaValida(QStringLiteral("25/12/2001"), kHoy));
    EXPECT_FALSE(blnFechaValida(QStringLiteral("12/25/2001"), kHoy));  // month 25 day first
    EXPECT_TRUE(blnFechaValida(QStringLiteral("29/02/2000"), kHoy));
}

TEST_F(FechasTest, DetectarFormatoFecha) {
    struct Caso {
        QLocale locale;
        const char* formato;
        const char* separador;
    } casos[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), "dd/mm/yyyy", "/"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "mm/dd/yyyy", "/"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "dd/mm/yyyy", "/"},
        {QLocale(QLocale::German, QLocale::Germany), "dd/mm/yyyy", "."},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "dd/mm/yyyy", "-"},  // year first
    };
    for (const auto& c : casos) {
        // Cleared on each turn, so values left by the previous locale cannot pass a case.
        gstrFormatoFecha.clear();
        gstrSeparadorFecha.clear();
        DetectarFormatoFecha(c.locale);
        EXPECT_EQ(gstrFormatoFecha, QString::fromLatin1(c.formato)) << c.locale.name().toStdString();
        EXPECT_EQ(gstrSeparadorFecha, QString::fromLatin1(c.separador)) << c.locale.name().toStdString();
    }
    // Without an argument it reads the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DetectarFormatoFecha();
    EXPECT_EQ(gstrFormatoFecha, QStringLiteral("mm/dd/yyyy"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    DetectarFormatoFecha();
    EXPECT_EQ(gstrFormatoFecha, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(gstrSeparadorFecha, QStringLiteral("/"));
}

// Two-digit years follow AnioCuatroCifras, so 29 is 2029 and 30 is 1930, and a missing year takes
// kHoy's. 12/13/2001 works only month first, so it is read that way. Impossible or trailing text
// gives a value whose date() is null.
TEST_F(FechasTest, ConvertirFecha) {
    struct Caso {
        const char* texto;
        QDate fecha;
    } casos[] = {
        {"14/12/2001", QDate(2001, 12, 14)}, {"14/12/01", QDate(2001, 12, 14)}, {"1/2/29", QDate(2029, 2, 1)},
        {"1/2/30", QDate(1930, 2, 1)},       {"2001-12-14", QDate(2001, 12, 14)}, {"14.12.2001", QDate(2001, 12, 14)},
        {"14/12", QDate(2026, 12, 14)},      {"12/13/2001", QDate(2001, 12, 13)},  // only possible month first
        {"31/02/2001", QDate()},             {"14/12/2001x", QDate()},             {"14//2001", QDate()},
    };
    for (const auto& c : casos) EXPECT_EQ(ConvertirFecha(QString::fromLatin1(c.texto), kHoy).date(), c.fecha) << c.texto;
    EXPECT_EQ(ConvertirFecha(QStringLiteral("14/12/2001 10:30"), kHoy),
              QDateTime(QDate(2001, 12, 14), QTime(10, 30)));
    // With the month-first order set, an ambiguous text is read month first: 02/03/2001 is 3
    // February.
    gstrFormatoFecha = QStringLiteral("mm/dd/yyyy");
    EXPECT_EQ(ConvertirFecha(QStringLiteral("02/03/2001"), kHoy).date(), QDate(2001, 2, 3));
}

// Lower-case mm is the month, but after hh it gives minutes, as in 09:05:07. A null date gives
// empty text. FechaParaMostrar uses both globals, so mm/dd/yyyy with "." gives 12.04.2001.
TEST_F(FechasTest, FormatoFecha) {
    const QDate d(2001, 12, 4);
    EXPECT_EQ(FormatoFecha(d, QStringLiteral("dd/mm/yyyy")), QStringLiteral("04/12/2001"));
    EXPECT_EQ(FormatoFecha(d, QStringLiteral("mm-dd-yyyy")), QStringLiteral("12-04-2001"));
    EXPECT_EQ(FormatoFecha(d, QStringLiteral("ddmmyy")), QStringLiteral("041201"));
    EXPECT_EQ(FormatoFecha(d, QStringLiteral("yyyymmdd")), QStringLiteral("20011204"));
    EXPECT_EQ(FormatoFecha(d, QStringLiteral("d/m/yy")), QStringLiteral("4/12/01"));
    EXPECT_EQ(FormatoFecha(QDateTime(d, QTime(9, 5, 7)), QStringLiteral("dd/mm/yyyy hh:mm:ss")),
              QStringLiteral("04/12/2001 09:05:07"));
    EXPECT_EQ(FormatoFecha(QDate(), QStringLiteral("dd/mm/yyyy")), QString());
    EXPECT_EQ(FechaParaMostrar(d), QStringLiteral("04/12/2001"));
    gstrFormatoFecha = QStringLiteral("mm/dd/yyyy");
    gstrSeparadorFecha = QStringLiteral(".");
    EXPECT_EQ(FechaParaMostrar(d), QStringLiteral("12.04.2001"));
}

// Years 0 to 29 go to the 2000s and 30 to 99 to the 1900s; a four-digit year is kept.
TEST(AnioCuatroCifras, Ventana) {
    EXPECT_EQ(AnioCuatroCifras(0), 2000);
    EXPECT_EQ(AnioCuatroCifras(29), 2029);
    EXPECT_EQ(AnioCuatroCifras(30), 1930);
    EXPECT_EQ(AnioCuatroCifras(99), 1999);
    EXPECT_EQ(AnioCuatroCifras(2001), 2001);
}
