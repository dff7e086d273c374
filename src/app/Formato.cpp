/*
 * Writes numbers as text with display patterns, rounds them, and converts doubles to whole numbers
 * and to integer cents. Doubles and cents first become NumeroDecimal digit strings: DesdeDouble
 * reads a double to 15 significant digits and DesdeCentimos splits cents exactly. Redondear rounds
 * on those digits, FormatoDecimal picks the ";" section, and AplicarSeccion lays the digits into
 * it. The amount pattern "#,##0.00" takes an integer-only road through CentimosRapido and
 * ImporteConMiles, and falls back to the digit strings when that road declines. Separators are
 * read from the default QLocale on every call, and the whole-number conversions round half to even
 * and throw AppError on overflow.
 */
#include "app/Formato.h"

#include "base/AppError.h"

#include <QStringList>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <charconv>
#include <cstdlib>

namespace {

// A number as decimal digits: sign, integer digits without leading zeros ("" for none)
// and fraction digits.
struct NumeroDecimal {
    bool negativo = false;
    // Holds no leading zeros, so a value below one leaves it empty; ADouble and AplicarSeccion
    // supply the "0" themselves.
    QString entero;
    QString fraccion;
};

// The double read to 15 significant digits, the precision the program shows numbers with,
// so that 1.005 is 1.005 and not 1.00499999999999989...
NumeroDecimal DesdeDouble(double dblValor) {
    NumeroDecimal n;
    // Zero, infinities and NaN all come back as an empty, positive NumeroDecimal, which is zero.
    if (dblValor == 0.0 || !std::isfinite(dblValor)) return n;
    n.negativo = dblValor < 0;
    char buf[64];
    // Only the magnitude is printed because the sign is already kept. For example, 1234.5 gives
    // "1.23450000000000e+03": 15 digits and exponent 3.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(dblValor));
    // buf: d.dddddddddddddde[+-]XX
    const QString s = QString::fromLatin1(buf);
    const int posE = s.indexOf(QLatin1Char('e'));
    QString digitos = s.left(posE);
    digitos.remove(QLatin1Char('.'));
    const int exponente = s.mid(posE + 1).toInt();
    if (exponente >= 0) {
        // Tracing 1234.5: the digits are "123450000000000" and the exponent is 3, so the integer
        // part is "1234" and the fraction is "50000000000", which the trimming below turns into
        // "5".
        const int nEntero = exponente + 1;
        // An exponent of 14 or more leaves no fraction: the 15 digits are padded with zeros, so
        // 1e20 gives 1 followed by 20 zeros.
        if (nEntero >= digitos.size()) {
            n.entero = digitos + QString(nEntero - digitos.size(), QLatin1Char('0'));
        } else {
            n.entero = digitos.left(nEntero);
            n.fraccion = digitos.mid(nEntero);
        }
    } else {
        // With a negative exponent every digit belongs to the fraction, after -exponente-1 leading
        // zeros. For example, 0.05 has exponent -2, so one zero is followed by "5000…", which is
        // trimmed to "05".
        n.fraccion = QString(-exponente - 1, QLatin1Char('0')) + digitos;
    }
    while (n.entero.startsWith(QLatin1Char('0'))) n.entero.remove(0, 1);
    while (n.fraccion.endsWith(QLatin1Char('0'))) n.fraccion.chop(1);
    return n;
}

NumeroDecimal DesdeCentimos(qint64 lngCentimos) {
    NumeroDecimal n;
    n.negativo = lngCentimos < 0;
    // Magnitude as unsigned so that the smallest qint64 has one too.
    const quint64 magnitud = n.negativo ? (~static_cast<quint64>(lngCentimos) + 1u)
                                        : static_cast<quint64>(lngCentimos);
    // Below one unit the integer part stays empty, as in DesdeDouble: 5 cents give "" and "05",
    // while 12345 gives "123" and "45".
    n.entero = magnitud / 100u == 0 ? QString() : QString::number(magnitud / 100u);
    n.fraccion = QStringLiteral("%1").arg(static_cast<int>(magnitud % 100u), 2, 10, QLatin1Char('0'));
    return n;
}

// Empty strings count as zero, so a default NumeroDecimal is zero whatever its sign.
bool EsCero(const NumeroDecimal& n) {
    for (QChar c : n.entero)
        if (c != QLatin1Char('0')) return false;
    for (QChar c : n.fraccion)
        if (c != QLatin1Char('0')) return false;
    return true;
}

// Rounds to intDecimales fraction digits (exactly that many afterwards).
NumeroDecimal Redondear(NumeroDecimal n, int intDecimales, bool blnMitadPar) {
    if (intDecimales < 0) intDecimales = 0;
    QString fraccion = n.fraccion;
    // When there are fewer digits than asked for, they are padded with zeros and nothing is
    // rounded: "5" to 2 decimals becomes "50".
    if (fraccion.size() <= intDecimales) {
        n.fraccion = fraccion + QString(intDecimales - fraccion.size(), QLatin1Char('0'));
        return n;
    }
    // The integer digits and the kept fraction digits form one string, so that a carry can run
    // from the fraction into the integer part.
    QString todos = n.entero + fraccion.left(intDecimales);
    const int siguiente = fraccion.at(intDecimales).digitValue();
    // Any nonzero digit after the first dropped one puts the value above the half, so it must go
    // up even in half-to-even mode.
    bool restoNoCero = false;
    for (int i = intDecimales + 1; i < fraccion.size(); ++i)
        if (fraccion.at(i) != QLatin1Char('0')) restoNoCero = true;
    bool subir;
    if (siguiente > 5) subir = true;
    else if (siguiente < 5) subir = false;
    else if (!blnMitadPar || restoNoCero) subir = true;
    else {
        // Half to even looks at the last kept digit: 2.5 to 0 decimals keeps "2", and 0.125 to 2
        // keeps "12". When no digit is kept it counts as 0, which is even, so 0.5 rounds to 0.
        const int ultimo = todos.isEmpty() ? 0 : todos.back().digitValue();
        subir = (ultimo % 2) == 1;
    }
    if (subir) {
        // The carry runs from the right. For 9.995 to 2 decimals the string is "999": each 9 turns
        // to 0 and the loop runs past the start.
        int i = todos.size() - 1;
        while (i >= 0) {
            if (todos.at(i) == QLatin1Char('9')) {
                todos[i] = QLatin1Char('0');
                --i;
            } else {
                todos[i] = QChar(todos.at(i).unicode() + 1);
                break;
            }
        }
        // Running past the start prepends a "1", so "000" becomes "1000", which is split below
        // into integer "10" and fraction "00".
        if (i < 0) todos.prepend(QLatin1Char('1'));
    }
    const int nEntero = todos.size() - intDecimales;
    n.entero = todos.left(nEntero);
    n.fraccion = todos.mid(nEntero);
    while (n.entero.startsWith(QLatin1Char('0'))) n.entero.remove(0, 1);
    return n;
}

double ADouble(const NumeroDecimal& n) {
    // The number is rebuilt in C notation with "." whatever the locale: negative, "" and "05" give
    // "-0.05".
    QString s = n.negativo ? QStringLiteral("-") : QString();
    s += n.entero.isEmpty() ? QStringLiteral("0") : n.entero;
    if (!n.fraccion.isEmpty()) s += QLatin1Char('.') + n.fraccion;
    return s.toDouble();  // QString::toDouble reads the C notation
}

bool EsMarcador(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// The separator goes before each digit that has a multiple of three digits after it, so "1234567"
// becomes "1.234.567" with ".".
QString Agrupar(const QString& strDigitos, const QString& strSeparador) {
    QString r;
    const int n = strDigitos.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r += strSeparador;
        r += strDigitos.at(i);
    }
    return r;
}

// One section of a pattern applied to a number (the sign is the caller's business).
QString AplicarSeccion(NumeroDecimal n, const QString& strPatron, bool blnConSigno) {
    // The numeric body runs from the first to the last of "0", "#", ".", ",".
    auto esCuerpo = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    int inicio = -1, fin = -1;
    for (int i = 0; i < strPatron.size(); ++i) {
        if (esCuerpo(strPatron.at(i))) {
            if (inicio < 0) inicio = i;
            fin = i;
        }
    }
    // A section without "0", "#", "." or "," is written as it stands, whatever the number.
    if (inicio < 0) return strPatron;  // no placeholders: the literal text
    const QString prefijo = strPatron.left(inicio);
    const QString sufijo = strPatron.mid(fin + 1);
    const QString cuerpo = strPatron.mid(inicio, fin - inicio + 1);

    const int posPunto = cuerpo.indexOf(QLatin1Char('.'));
    QString parteEntera = posPunto < 0 ? cuerpo : cuerpo.left(posPunto);
    const QString parteFraccion = posPunto < 0 ? QString() : cuerpo.mid(posPunto + 1);

    // Commas right before the decimal point (or the end) scale by a thousand each.
    int escala = 0;
    // A pattern such as "#,##0," divides by 1000. Commas elsewhere in the integer part only switch
    // grouping on.
    while (parteEntera.endsWith(QLatin1Char(','))) {
        parteEntera.chop(1);
        ++escala;
    }
    const bool agrupar = parteEntera.contains(QLatin1Char(','));
    // minEntero counts the placeholders from the first "0" onward: "#,##0" needs 1 integer digit,
    // "0#" needs 2 and "#.#" needs none.
    int minEntero = 0;
    {
        bool visto = false;
        for (QChar c : parteEntera) {
            if (c == QLatin1Char('0')) visto = true;
            if (visto && EsMarcador(c)) ++minEntero;
        }
    }
    // maxFraccion is the number of fraction placeholders and minFraccion is the position of the
    // last "0" among them: "#0.#0" gives 2 and 2, while "0.##" gives 2 and 0.
    int maxFraccion = 0, minFraccion = 0;
    for (QChar c : parteFraccion) {
        if (EsMarcador(c)) {
            ++maxFraccion;
            if (c == QLatin1Char('0')) minFraccion = maxFraccion;
        }
    }

    if (escala > 0) {
        // Move the decimal point 3 places left per comma.
        QString todos = n.entero + n.fraccion;
        // With one comma, integer "1234567" gives nEntero 4, so the integer becomes "1234" and the
        // fraction becomes "567" followed by the old fraction. When there are too few digits,
        // leading zeros are added first.
        int nEntero = n.entero.size() - 3 * escala;
        if (nEntero < 0) {
            todos.prepend(QString(-nEntero, QLatin1Char('0')));
            nEntero = 0;
        }
        n.entero = todos.left(nEntero);
        n.fraccion = todos.mid(nEntero);
        while (n.entero.startsWith(QLatin1Char('0'))) n.entero.remove(0, 1);
    }

    // Rounding here is always half away from zero.
    n = Redondear(n, maxFraccion, false);
    QString entero = n.entero;
    // 0.5 with "0.00" gets the integer "0". With "#.#" the integer stays empty, so 0 is written as
    // the bare separator.
    if (entero.size() < minEntero) entero.prepend(QString(minEntero - entero.size(), QLatin1Char('0')));
    QString fraccion = n.fraccion;
    while (fraccion.size() > minFraccion && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);

    QString r;
    // The sign is tested after rounding, so -0.004 with "0.00" writes "0,00". When present, the
    // minus goes before the prefix.
    if (blnConSigno && n.negativo && !EsCero(n)) r += QLatin1Char('-');
    r += prefijo;
    r += agrupar ? Agrupar(entero, SeparadorGrupos()) : entero;
    if (posPunto >= 0) r += SeparadorDecimal() + fraccion;
    r += sufijo;
    return r;
}

QString FormatoDecimal(const NumeroDecimal& n, const QString& strPatron) {
    const QStringList secciones = strPatron.split(QLatin1Char(';'));
    // The zero section is chosen on the unrounded value, so only an exact zero uses it.
    if (secciones.size() >= 3 && EsCero(n) && !secciones.at(2).isEmpty())
        return AplicarSeccion(NumeroDecimal{}, secciones.at(2), false);
    // The negative section gets the magnitude and no sign. When that section is empty, the first
    // section is used instead and writes the minus itself.
    if (n.negativo && secciones.size() >= 2 && !secciones.at(1).isEmpty()) {
        NumeroDecimal absoluto = n;
        absoluto.negativo = false;
        return AplicarSeccion(absoluto, secciones.at(1), false);
    }
    return AplicarSeccion(n, secciones.at(0), true);
}

// The amount pattern of every grid and total, "#,##0.00", written straight from cents:
// the same text the general pattern code gives, without its digit strings.
bool EsPatronImporte(const QString& strPatron) { return strPatron == QLatin1String("#,##0.00"); }

QString ImporteConMiles(qint64 lngCentimos) {
    const bool negativo = lngCentimos < 0;
    // The magnitude is taken as unsigned so that the smallest qint64 has one too.
    quint64 magnitud = negativo ? (~static_cast<quint64>(lngCentimos) + 1u) : static_cast<quint64>(lngCentimos);
    const int fraccion = int(magnitud % 100u);
    magnitud /= 100u;
    char16_t entero[20];
    int n = 0;
    // Digits are stored least significant first. The do-while writes "0" for amounts under one
    // unit, so 5 cents give "0,05". Any quint64 divided by 100 has at most 18 digits, which the 20
    // slots hold.
    do {
        entero[n++] = char16_t(u'0' + magnitud % 10u);
        magnitud /= 10u;
    } while (magnitud > 0);
    const QString grupos = SeparadorGrupos();
    const QString decimal = SeparadorDecimal();
    QString r;
    r.reserve(n + n / 3 * grupos.size() + decimal.size() + 3);
    if (negativo) r += QLatin1Char('-');
    for (int i = n - 1; i >= 0; --i) {
        r += QChar(entero[i]);
        // A group separator follows each digit that has a multiple of three digits after it, so
        // 1234567 units write "1.234.567" in Spanish.
        if (i > 0 && i % 3 == 0) r += grupos;
    }
    r += decimal;
    r += QChar(u'0' + fraccion / 10);
    r += QChar(u'0' + fraccion % 10);
    return r;
}

// ACentimos without digit strings: the double read to 15 significant digits (as
// DesdeDouble), rounded half away from zero to cents with integers. nullopt when the
// amount is too large for this road.
std::optional<qint64> CentimosRapido(double dblImporte) {
    if (dblImporte == 0.0) return qint64(0);
    char buf[64];
    // One byte is kept free for the terminator written below. Precision 14 gives the same layout
    // as "%.14e" for a finite positive value.
    const auto fin = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(dblImporte), std::chars_format::scientific, 14);
    if (fin.ec != std::errc()) return std::nullopt;
    *fin.ptr = '\0';
    // buf: d.dddddddddddddde[+-]XX, as printf's "%.14e" writes it
    qint64 mantisa = buf[0] - '0';
    // The leading digit and the 14 digits after the point make a 15-digit integer mantissa.
    for (int i = 2; i < 16; ++i) mantisa = mantisa * 10 + (buf[i] - '0');
    // Any other layout hands the amount back to the general road.
    if (buf[16] != 'e') return std::nullopt;
    const int exponente = std::atoi(buf + 17);
    // value = mantisa * 10^(exponente - 14); cents = mantisa * 10^(exponente - 12).
    const int escala = exponente - 12;
    // The mantissa is below 10^15, so a scale of up to 3 still fits qint64. Beyond that, the
    // amount is left to the general road.
    if (escala > 3) return std::nullopt;
    qint64 centimos;
    if (escala >= 0) {
        centimos = mantisa;
        for (int i = 0; i < escala; ++i) centimos *= 10;
    } else if (escala < -17) {
        centimos = 0;
    } else {
        qint64 divisor = 1;
        for (int i = 0; i < -escala; ++i) divisor *= 10;
        centimos = mantisa / divisor;
        // Rounding is half away from zero on the magnitude. For 1.005 the mantissa is
        // 100500000000000 and escala is -12, giving 100 with a remainder of exactly half the
        // divisor, hence 101. The sign is applied afterwards, so -2.675 gives -268.
        if ((mantisa % divisor) * 2 >= divisor) ++centimos;
    }
    return dblImporte < 0 ? -centimos : centimos;
}

}  // namespace

QString CStr(double dblValor) {
    // Negative zero also compares equal here, so it is written "0" and not "-0".
    if (dblValor == 0) return QStringLiteral("0");
    char buf[64];
    // The value is written with 15 significant digits, fixed or in exponent form: 2.5 gives "2.5",
    // which becomes "2,5" in Spanish, and 1e20 becomes "1E+20".
    std::snprintf(buf, sizeof buf, "%.15g", dblValor);
    QString s = QString::fromLatin1(buf);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    s.replace(QLatin1Char('.'), SeparadorDecimal());
    return s;
}

QString Formato(double dblValor, const QString& strPatron) {
    if (std::isnan(dblValor)) return QString();
    if (strPatron.isEmpty()) return CStr(dblValor);
    // When the integer road declines an amount that is too large, it drops through to the digit
    // strings.
    if (EsPatronImporte(strPatron) && std::isfinite(dblValor))
        if (const auto c = CentimosRapido(dblValor)) return ImporteConMiles(*c);
    return FormatoDecimal(DesdeDouble(dblValor), strPatron);
}

QString FormatoCentimos(qint64 lngCentimos, const QString& strPatron) {
    // An empty pattern goes through a double, so cents at or beyond 2^53 reach CStr through the
    // digit route of DeCentimos.
    if (strPatron.isEmpty()) return CStr(DeCentimos(lngCentimos));
    if (EsPatronImporte(strPatron)) return ImporteConMiles(lngCentimos);
    return FormatoDecimal(DesdeCentimos(lngCentimos), strPatron);
}

QString SeparadorDecimal() {
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QStringLiteral(".") : sep;
}

QString SeparadorGrupos() {
    const QString dec = SeparadorDecimal();
    const QString sep = QLocale().groupSeparator();
    // The group separator must differ from the decimal one. An empty or clashing value is replaced
    // by whichever of "," and "." the decimal separator is not.
    if (sep.isEmpty() || sep == dec) return dec == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    return sep;
}

double RedondeoBancario(double dblValor, int intDecimales) {
    if (!std::isfinite(dblValor)) return dblValor;
    // Rounding works on the 15-digit decimal reading, so 0.125 to 2 decimals sees exactly "125"
    // and gives 0.12. Infinities and NaN are returned untouched.
    return ADouble(Redondear(DesdeDouble(dblValor), intDecimales, true));
}

double RedondeoComercial(double dblValor, int intDecimales) {
    if (!std::isfinite(dblValor)) return dblValor;
    return ADouble(Redondear(DesdeDouble(dblValor), intDecimales, false));
}

namespace {
[[noreturn]] void Desbordamiento() {
    throw AppError(ErrConversion::Desbordamiento, QStringLiteral("Desbordamiento"));
}
}  // namespace

qint32 CLng(double dblValor) {
    const double r = RedondeoBancario(dblValor);
    // The range test is negated so that NaN, for which both comparisons are false, also counts as
    // overflow. For example, 2147483647.5 rounds to the even 2147483648 and overflows.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Desbordamiento();
    return static_cast<qint32>(r);
}

qint16 CInt(double dblValor) {
    const double r = RedondeoBancario(dblValor);
    // For 16 bits, 32767.5 rounds to 32768 and overflows, while -32768.5 rounds to -32768 and
    // fits.
    if (!(r >= -32768.0 && r <= 32767.0)) Desbordamiento();
    return static_cast<qint16>(r);
}

qint64 CLngLng(double dblValor) {
    const double r = RedondeoBancario(dblValor);
    // 2^63 is exactly representable; every double below it fits.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) Desbordamiento();
    return static_cast<qint64>(r);
}

qint64 ACentimos(double dblImporte) {
    // Infinities and NaN have no value in cents, so they raise the overflow error.
    if (!std::isfinite(dblImporte)) Desbordamiento();
    // An amount that is whole cents give or take floating-point noise: its decimal value
    // (15 significant digits) is within far less than half a cent of the same whole number.
    const double x = dblImporte * 100.0;
    if (std::fabs(x) < 1e12) {
        // For example, 12.34 × 100 is 1233.9999999999998, within 1e-4 of 1234, so the result is
        // 1234 at once. But 1.005 × 100 is 100.49999999999999, so it goes on to the decimal
        // reading and gives 101.
        const double r = std::nearbyint(x);
        if (std::fabs(x - r) < 1e-4) return qint64(r);
    }
    if (const auto c = CentimosRapido(dblImporte)) return *c;
    // This is the general road for amounts that CentimosRapido declines: the digits are rounded to
    // 2 decimals, and integer and fraction digits are read together as cents.
    const NumeroDecimal n = Redondear(DesdeDouble(dblImporte), 2, false);
    const QString todos = n.entero + n.fraccion;
    bool ok = false;
    const qint64 magnitud = todos.toLongLong(&ok);
    if (!ok) Desbordamiento();
    return n.negativo ? -magnitud : magnitud;
}

double DeCentimos(qint64 lngCentimos) {
    // Exact integers divide to the nearest double of the decimal amount, as reading it would.
    constexpr qint64 kExacto = qint64(1) << 53;
    // Below 2^53 in magnitude the cents are an exact double, and one division gives the double
    // nearest the decimal amount.
    if (lngCentimos > -kExacto && lngCentimos < kExacto) return double(lngCentimos) / 100.0;
    return ADouble(DesdeCentimos(lngCentimos));
}

double RedondearACentimos(double dblImporte) {
    // This is a round trip through cents, so it throws as ACentimos does.
    return DeCentimos(ACentimos(dblImporte));
}
