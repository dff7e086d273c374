#pragma once
// Date helpers: next working day, the 45-day rule, the check of date texts from imported
// files and the detection of the locale's date order and separator.
// Whole days are counted; a QDateTime keeps its time of day.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

// The program's "today". Reads the system clock unless a test has set another source.
QDate FechaHoy();
// Sets the source of FechaHoy(); an empty function restores the system clock.
void EstablecerRelojFechas(std::function<QDate()> reloj);

// Next working day after the date: the day after, skipping Saturdays, Sundays, 1 January
// and 25 December. The given date itself is never returned. Raises AppError 6 (overflow)
// beyond 31/12/9999.
QDate SiguienteDiaHabil(const QDate& dtmFecha);
QDateTime SiguienteDiaHabil(const QDateTime& dtmFecha);

// 45-day rule: process date minus (due date minus one day), in days, rounded half to even,
// is at most 45. In whole days: the process date lies at most 44 days after the due date.
// A due date later than the process date always passes. Raises AppError 6 when the due
// date minus one day falls outside the date range.
bool blnFechaEnPlazo(const QDate& dtmFechaProceso, const QDate& dtmFechaVto);
bool blnFechaEnPlazo(const QDateTime& dtmFechaProceso, const QDateTime& dtmFechaVto);
// The message callers show when the rule fails.
inline const QString kMsgFechaFueraDePlazo =
    QStringLiteral("La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias");

// Date text from an imported file, "dd/mm/yyyy" or "dd/mm/yy" with any one-character
// separator: it must read as a date (EsFecha), then day (characters 1-2) 1..31, month
// (characters 4-5) 1..12, February 29 only in a leap year, no 31 in April, June,
// September, November. A two-digit year is taken in the century of `hoy`.
// Day or month characters that are not a number make the text invalid.
bool blnFechaValida(const QString& strFecha, const QDate& hoy = FechaHoy());

// Sets gstrFormatoFecha ("mm/dd/yyyy" when the locale's short date puts the month first,
// else "dd/mm/yyyy") and gstrSeparadorFecha (its date separator) from how the locale
// writes 14 December 2001. A year-first locale gives "dd/mm/yyyy" and its separator.
void DetectarFormatoFecha();                        // current default QLocale
void DetectarFormatoFecha(const QLocale& locale);

// Two-digit year as the platform's date conversion reads it: 00-29 -> 2000-2029,
// 30-99 -> 1930-1999. Years of three or four digits are returned unchanged.
int AnioCuatroCifras(int intAnio);

// Reads a date text as the locale's date conversion does (IsDate/CDate): day, month and
// year separated by "/", "-" or "."; the order of gstrFormatoFecha first (day first unless
// the month comes first), the other order when that gives no date, year first when the
// first number has four digits; one- or two-digit day and month; a two- or four-digit year
// (two digits by AnioCuatroCifras); no year means the year of `hoy`. An optional time
// "hh:mm[:ss]" may follow after a blank. Null QDateTime when the text is no date.
QDateTime ConvertirFecha(const QString& strFecha, const QDate& hoy = FechaHoy());
bool EsFecha(const QString& strFecha, const QDate& hoy = FechaHoy());

// Formats a date with a date pattern: d, dd, m, mm, yy, yyyy, h, hh, n/nn (minutes),
// s, ss; "m"/"mm" right after an hour means minutes; "/" is the date separator
// gstrSeparadorFecha ("/" when empty); other characters are copied.
// FormatoFecha(d, "mm-dd-yyyy"), FormatoFecha(d, "ddmmyy"), FormatoFecha(d, gstrFormatoFecha).
QString FormatoFecha(const QDate& dtmFecha, const QString& strPatron);
QString FormatoFecha(const QDateTime& dtmFecha, const QString& strPatron);
// The date as shown to the user: FormatoFecha(dtmFecha, gstrFormatoFecha). Null date -> "".
QString FechaParaMostrar(const QDate& dtmFecha);
