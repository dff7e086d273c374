/*
 * Implements the date helpers: working days, the 45-day rule, reading date texts and writing them
 * with a pattern. A replaceable clock feeds FechaHoy, which supplies the default `hoy` of the
 * readers. ConvertirFecha is the one reader; EsFecha and blnFechaValida build on it, and
 * blnFechaValida adds checks at fixed positions. The order of day and month comes from
 * gstrFormatoFecha and the written separator from gstrSeparadorFecha. DetectarFormatoFecha sets
 * both globals, so until it runs the reader takes day first and the writer uses "/".
 */
#include "app/Fechas.h"

#include "base/AppError.h"
#include "app/Globals.h"
#include "app/Numeros.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// A function-local static, so the source exists at first use; while it is empty FechaHoy reads the
// system clock.
std::function<QDate()>& Reloj() {
    static std::function<QDate()> reloj;
    return reloj;
}

[[noreturn]] void Desbordamiento() {
    throw AppError(ErrConversion::Desbordamiento, QStringLiteral("Desbordamiento"));
}

// The range of dates the program handles: years 100 to 9999.
void ComprobarRango(const QDate& d) {
    // QDate::addDays can step to year 10000 and still be a valid QDate, so the year bounds are
    // checked here and raise the overflow error.
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) Desbordamiento();
}

// Qt numbers Monday 1 to Sunday 7, so 6 and 7 are the weekend; the only holidays are these two
// fixed dates.
bool EsFestivo(const QDate& d) {
    return d.dayOfWeek() >= 6 || (d.month() == 1 && d.day() == 1) || (d.month() == 12 && d.day() == 25);
}

// Serial day of a date and time: whole days plus the time of day as a fraction.
double Serie(const QDateTime& dt) {
    // Time of day adds a fraction (noon adds 0.5), so the difference of two serials is a number of
    // days that keeps fractional times.
    return static_cast<double>(dt.date().toJulianDay()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// Month first only when the pattern begins with "mm" in any case; an empty pattern gives day
// first.
bool MesPrimero() {
    return gstrFormatoFecha.startsWith(QLatin1String("mm"), Qt::CaseInsensitive);
}

bool SoloDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Years outside 100..9999 give a null date instead of raising, so the reader can try the other
// order or fail quietly; "099" reads as 99 and fails.
QDate Construir(int anio, int mes, int dia) {
    if (anio < 100 || anio > 9999) return {};
    return QDate(anio, mes, dia);  // invalid when the day or month is out of range
}

// Only one or two digits go through AnioCuatroCifras: "5" and "05" give 2005, "123" stays 123.
int LeerAnio(const QString& s) {
    const int v = s.toInt();
    return s.size() <= 2 ? AnioCuatroCifras(v) : v;
}

}  // namespace

QDate FechaHoy() {
    const auto& reloj = Reloj();
    return reloj ? reloj() : QDate::currentDate();
}

void EstablecerRelojFechas(std::function<QDate()> reloj) {
    Reloj() = std::move(reloj);
}

// A null date gives a null date rather than raising.
QDate SiguienteDiaHabil(const QDate& dtmFecha) {
    if (!dtmFecha.isValid()) return {};
    QDate d = dtmFecha.addDays(1);
    // Every step is checked, so stepping past 31/12/9999 raises instead of returning year 10000.
    ComprobarRango(d);
    while (EsFestivo(d)) {
        d = d.addDays(1);
        ComprobarRango(d);
    }
    return d;
}

QDateTime SiguienteDiaHabil(const QDateTime& dtmFecha) {
    if (!dtmFecha.isValid()) return {};
    QDateTime r = dtmFecha;
    r.setDate(SiguienteDiaHabil(dtmFecha.date()));
    return r;
}

bool blnFechaEnPlazo(const QDate& dtmFechaProceso, const QDate& dtmFechaVto) {
    // Midnight in UTC has no daylight-saving shift, so two dates always differ by whole days.
    return blnFechaEnPlazo(dtmFechaProceso.startOfDay(Qt::UTC), dtmFechaVto.startOfDay(Qt::UTC));
}

bool blnFechaEnPlazo(const QDateTime& dtmFechaProceso, const QDateTime& dtmFechaVto) {
    // This value is only checked for range: a due date of 1/1/100 raises because the day before
    // falls in year 99.
    const QDate vtoMenosUno = dtmFechaVto.date().addDays(-1);
    ComprobarRango(vtoMenosUno);
    // Example: due 1 January, process 14 February (44 days later) gives 44 + 1 = 45 and passes; 15
    // February gives 46 and fails.
    const double dias = Serie(dtmFechaProceso) - (Serie(dtmFechaVto) - 1.0);
    // nearbyint follows the current rounding mode, by default to nearest even: 45.5 becomes 46 and
    // fails, while 44.5 becomes 44.
    return std::nearbyint(dias) <= 45.0;  // default rounding: half to even
}

bool blnFechaValida(const QString& strFecha, const QDate& hoy) {
    if (!EsFecha(strFecha, hoy)) return false;
    double dia = 0, mes = 0, anio = 0;
    // Day and month are read from fixed positions; characters that are no number there
    // (a one-digit day or month) make the text invalid.
    if (!LeerNumeroLocal(strFecha.mid(0, 2), dia) || !LeerNumeroLocal(strFecha.mid(3, 2), mes)) return false;
    // A 10-character text takes its last four characters. Otherwise the first two digits of
    // `hoy`'s year are joined to the last two characters: with hoy in 2024, "05/03/19" gives
    // "2019".
    const QString textoAnio = strFecha.size() == 10
                                  ? strFecha.right(4)
                                  : QString::number(hoy.year()).left(2) + strFecha.right(2);
    if (!LeerNumeroLocal(textoAnio, anio)) return false;
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12) return false;
    const long a = std::lround(anio);
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    if (mes == 2) {
        // Day 30 or 31 in February always fails; day 29 fails only in a common year.
        if (dia >= 30) return false;
        if (dia == 29 && !bisiesto) return false;
    }
    if ((mes == 4 || mes == 6 || mes == 9 || mes == 11) && dia > 30) return false;
    return true;
}

void DetectarFormatoFecha() {
    DetectarFormatoFecha(QLocale());
}

void DetectarFormatoFecha(const QLocale& locale) {
    // The 14th cannot be a month, so a short date that begins with "12" can only be month first.
    const QString texto = locale.toString(QDate(2001, 12, 14), QLocale::ShortFormat);
    gstrFormatoFecha = texto.startsWith(QLatin1String("12")) ? QStringLiteral("mm/dd/yyyy")
                                                              : QStringLiteral("dd/mm/yyyy");
    QString separador;
    // The third character is the separator in "14/12/2001" and in "12/14/01". In "2001-12-14" it
    // is a digit, so the loop finds "-".
    if (texto.size() >= 3 && !texto.at(2).isDigit()) {
        separador = texto.at(2);
    } else {
        // Year first (or an unusual layout): the first character that is not a digit.
        for (QChar c : texto) {
            if (!c.isDigit()) {
                separador = c;
                break;
            }
        }
    }
    // A text with no character other than digits leaves "/".
    gstrSeparadorFecha = separador.isEmpty() ? QStringLiteral("/") : separador;
}

// Negative years and years of three or more digits come back unchanged.
int AnioCuatroCifras(int intAnio) {
    if (intAnio >= 0 && intAnio <= 29) return 2000 + intAnio;
    if (intAnio >= 30 && intAnio <= 99) return 1900 + intAnio;
    return intAnio;
}

QDateTime ConvertirFecha(const QString& strFecha, const QDate& hoy) {
    QString texto = strFecha.trimmed();
    if (texto.isEmpty()) return {};
    QTime hora(0, 0);
    // The first blank separates date and time; whatever follows it must be a time, or the text is
    // no date.
    const int blanco = texto.indexOf(QLatin1Char(' '));
    if (blanco >= 0) {
        static const QRegularExpression reHora(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
        const auto m = reHora.match(texto.mid(blanco + 1).trimmed());
        if (!m.hasMatch()) return {};
        // The pattern admits any two digits, so "25:00" or "10:61" reaches QTime, which gives an
        // invalid time, and the text is rejected.
        hora = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        if (!hora.isValid()) return {};
        texto = texto.left(blanco);
    }
    static const QRegularExpression reSeparador(QStringLiteral("[/.\\-]"));
    const QStringList partes = texto.split(reSeparador);
    // An empty part ("1//2") or a part of five or more digits rejects the text. A text with no
    // separator ("20240101") is a single part, matches no branch and gives null.
    for (const QString& p : partes)
        if (!SoloDigitos(p) || p.size() > 4) return {};
    const bool mesPrimero = MesPrimero();
    QDate d;
    if (partes.size() == 3) {
        const QString &a = partes[0], &b = partes[1], &c = partes[2];
        // Year first when the first part has three or four digits: "2024-03-05" is 5 March 2024.
        if (a.size() >= 3) {
            d = Construir(a.toInt(), b.toInt(), c.toInt());
        } else {
            const int anio = LeerAnio(c);
            const int x = a.toInt(), y = b.toInt();
            d = mesPrimero ? Construir(anio, x, y) : Construir(anio, y, x);
            // If the preferred order gives no date the other order is tried: with day first,
            // "03/25/2024" fails as month 25 and then reads as 25 March.
            if (!d.isValid()) d = mesPrimero ? Construir(anio, y, x) : Construir(anio, x, y);
        }
    } else if (partes.size() == 2) {
        const QString &a = partes[0], &b = partes[1];
        // A second part of three or more digits is a year, so "03/2024" gives 1 March 2024.
        // "2024/03" fails both orders and gives null.
        if (b.size() >= 3) {
            d = Construir(b.toInt(), a.toInt(), 1);  // month and year
        } else {
            const int x = a.toInt(), y = b.toInt();
            d = mesPrimero ? Construir(hoy.year(), x, y) : Construir(hoy.year(), y, x);
            if (!d.isValid()) d = mesPrimero ? Construir(hoy.year(), y, x) : Construir(hoy.year(), x, y);
        }
    }
    if (!d.isValid()) return {};
    // The date is kept with the parsed time, or with midnight when no time was given.
    return QDateTime(d, hora);
}

bool EsFecha(const QString& strFecha, const QDate& hoy) {
    return ConvertirFecha(strFecha, hoy).isValid();
}

namespace {
// A date and time written with a pattern; digits are put in directly (the date lists call
// this once a row).
QString ComponerFecha(const QDate& d, const QTime& t, const QString& strPatron) {
    const QString sep = gstrSeparadorFecha.isEmpty() ? QStringLiteral("/") : gstrSeparadorFecha;
    QString r;
    r.reserve(strPatron.size() + 4);
    // Writes the decimal digits into a small buffer and pads with zeros to the minimum width, with
    // no string conversions.
    auto numero = [&r](int v, int minimo) {
        char16_t buf[12];
        int n = 0;
        const bool negativo = v < 0;
        // Negating in unsigned arithmetic avoids signed overflow for INT_MIN.
        unsigned u = negativo ? 0u - unsigned(v) : unsigned(v);
        do {
            buf[n++] = char16_t(u'0' + u % 10u);
            u /= 10u;
        } while (u > 0);
        if (negativo) {
            r += QLatin1Char('-');
            --minimo;  // the sign takes a place of the width
        }
        for (int k = n; k < minimo; ++k) r += QLatin1Char('0');
        while (n > 0) r += QChar(buf[--n]);
    };
    // Set by an hour, so the next "m" run means minutes; a minutes run clears it, so a later "m"
    // is a month again.
    bool trasHora = false;
    for (int i = 0; i < strPatron.size();) {
        const QChar c = strPatron.at(i).toLower();
        int n = 1;
        while (i + n < strPatron.size() && strPatron.at(i + n).toLower() == c) ++n;
        if (c == QLatin1Char('d')) {
            numero(d.day(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('m') && !trasHora) {
            numero(d.month(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('m') || c == QLatin1Char('n')) {
            numero(t.minute(), n >= 2 ? 2 : 1);
            trasHora = false;
        } else if (c == QLatin1Char('y')) {
            // Three or more y's give the full year padded to four digits. One or two give the last
            // two digits: 2005 gives "05".
            if (n >= 3) numero(d.year(), 4);
            else numero(d.year() % 100, 2);
        } else if (c == QLatin1Char('h')) {
            numero(t.hour(), n >= 2 ? 2 : 1);
            trasHora = true;
        } else if (c == QLatin1Char('s')) {
            numero(t.second(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('/')) {
            // Each "/" in a run writes one separator.
            for (int k = 0; k < n; ++k) r += sep;
        } else {
            // Other runs are copied as written, keeping their case.
            r += QStringView(strPatron).mid(i, n);
        }
        i += n;
    }
    return r;
}
}  // namespace

QString FormatoFecha(const QDateTime& dtmFecha, const QString& strPatron) {
    if (!dtmFecha.isValid()) return QString();
    return ComponerFecha(dtmFecha.date(), dtmFecha.time(), strPatron);
}

QString FormatoFecha(const QDate& dtmFecha, const QString& strPatron) {
    if (!dtmFecha.isValid()) return QString();
    // A plain date is written with midnight, so h, n and s give zeros.
    return ComponerFecha(dtmFecha, QTime(0, 0), strPatron);
}

QString FechaParaMostrar(const QDate& dtmFecha) {
    // An empty format falls back to day first.
    return FormatoFecha(dtmFecha, gstrFormatoFecha.isEmpty() ? QStringLiteral("dd/mm/yyyy") : gstrFormatoFecha);
}
