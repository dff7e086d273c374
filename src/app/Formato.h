#pragma once
// Number display patterns, separators, rounding and money in integer cents.
//
// Formato() writes a number with a display pattern in the style the program's screens and
// reports use: "##,##0", "#,##0.00", "#0.#0", "#,##0.#0", "#.00", "###,###", "###,###.00",
// "#,###.00", "0.##", "#0.##", "0.00", "#.#", "#.##", "#,#", "0#", "00", "0000000", "0".
//   "0"  a digit always written; "#" a digit written only when significant;
//   "."  the decimal separator (always written when the pattern has one: 12 with "#.##"
//        gives "12,", 0 with "#.#" gives ",");
//   ","  between digit placeholders of the integer part: thousands grouping;
//   other characters before or after the placeholders are copied.
// Rounding to the pattern's decimals is half away from zero on the decimal value (the
// double read to 15 significant digits, as the screens show it). A result that rounds to
// zero has no minus sign. Sections separated by ";" (positive;negative;zero) are honoured.
// Separators follow the current default QLocale: the decimal separator is the locale's
// (Spanish ",", English "."), thousands are grouped by us every three digits with the
// locale's group separator (Spanish ".", English ","), whatever the locale's own
// grouping rules say.
#include <QLocale>
#include <QString>
#include <QtGlobal>

// Error numbers raised by the conversions (as the platform numbers them).
namespace ErrConversion {
constexpr long Desbordamiento = 6;      // "Desbordamiento"
constexpr long TiposNoCoinciden = 13;   // "No coinciden los tipos"
}  // namespace ErrConversion

QString Formato(double dblValor, const QString& strPatron);
// A number as text with the locale's decimal separator and no thousands separators
// (up to 15 significant digits): 2.5 -> "2,5" in Spanish.
QString CStr(double dblValor);
// An amount in integer cents, written exactly (no binary rounding on the way).
QString FormatoCentimos(qint64 lngCentimos, const QString& strPatron);

// The locale's decimal separator: Formato(0, "#.#") ("," in Spanish, "." in English).
QString SeparadorDecimal();
// The thousands separator used by Formato ("." in Spanish, "," in English).
QString SeparadorGrupos();

// Round half to even (banker's rounding): RedondeoBancario(2.5) == 2, RedondeoBancario(0.125, 2) == 0.12.
double RedondeoBancario(double dblValor, int intDecimales = 0);
// Round half away from zero (as Format does): RedondeoComercial(2.5) == 3.
double RedondeoComercial(double dblValor, int intDecimales = 0);
// Whole-number conversions, half to even; AppError 6 ("Desbordamiento") outside the type.
qint32 CLng(double dblValor);   // 32-bit range
qint16 CInt(double dblValor);   // 16-bit range
qint64 CLngLng(double dblValor);  // 64-bit range

// Money: euros as double <-> integer cents. ACentimos rounds half away from zero on the
// decimal value (1.005 -> 101, -2.675 -> -268). DeCentimos(12345) == 123.45.
qint64 ACentimos(double dblImporte);
double DeCentimos(qint64 lngCentimos);
// An amount rounded to cents, as stored (REAL rounded to cents).
double RedondearACentimos(double dblImporte);
