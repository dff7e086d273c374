#pragma once
// Reading numbers typed in the locale's notation, the separators, and amounts in words.
#include "app/Formato.h"

#include <QString>
#include <QVariant>

#include <optional>

// ErrConversion (the conversions' error numbers) is Formato.h's.

// A text of one to 15 ASCII digits and nothing else as its whole number (exact also as a
// double); nullopt for any other text. The quick road of the readers below.
std::optional<qint64> EnteroDeDigitos(const QString& texto);

// Reads a number in the locale's notation as CDbl does: blanks around, a leading sign,
// thousands separators in the integer part, the locale's decimal separator, an exponent.
// Returns false when the text is not a number.
bool LeerNumeroLocal(const QString& strValor, double& dblValor);
// The same, raising AppError 13 ("No coinciden los tipos") when the text is not a number.
double CDbl(const QString& strValor);
// True when LeerNumeroLocal reads the text.
bool blnEsNumerico(const QString& strValor);
// The leading number of a text, "." as decimal point, blanks ignored, 0 when there is none.
double Val(const QString& strValor);
// CStr (a number as text in the locale's notation) is Formato.h's.
// A numeric text (read as the locale reads numbers) is formatted as its number (Formato.h);
// any other text is returned unchanged.
QString Formato(const QString& strValor, const QString& strPatron);

// Number text written with the decimal separator `strSeparador` -> number, whatever the
// locale's separator; the locale's thousands separators are understood in the integer
// part. "" and the locale separator alone give 0; a value that is only "-" gives 0 and is
// replaced by "0" in the caller's variable. Raises AppError 13 when the text is not a number
// (blanks only, or an integer part that is not a number).
double ConvertirNumero(QString& strValor, const QString& strSeparador);
double ConvertirNumero(const QString& strValor, const QString& strSeparador);

// Integer part (towards zero) of a number given as text or number; 0 when the value is
// blank, not numeric or the locale separator alone. Raises AppError 13 for a value that
// begins with the separator (",5").
double ParteEntera(const QVariant& varValor, const QString& strSeparador);

// The locale's thousands separator (Formato(1111, "#,#") without its digits).
QString SeparadorMiles();
// Every locale decimal separator in the text replaced by "." (numbers written into SQL).
QString PuntoDecimal(const QString& strTexto);

// Amount in Spanish words: "doce euros con cincuenta céntimos". strImporte in the locale's
// notation; intLongitud 0 for a free length, else padded with blanks or cut to it;
// intDecimales digits form the fraction; names in the singular with their genders.
// Empty amount -> empty text. Raises AppError 13 when the amount is not a number.
// An amount between -1 and 0 reads "menos cero euros con ...".
QString ImporteEnLetra(const QString& strImporte, int intLongitud = 0, int intDecimales = 2,
                       const QString& strMoneda = QStringLiteral("euro"),
                       const QString& strFraccion = QString::fromUtf8("céntimo"),
                       bool blnMasculino = true, bool blnMasculinoFraccion = true);
// Whole number (text in the locale's notation) in words; "cero" below 1; "menos " for a
// negative number. Thirteen digits and more count billions ("un billón", "dos billones").
QString NumeroEnLetra(const QString& strNumero, bool blnMasculino);
// The name unchanged when it is blank or the amount is exactly 1 (an empty amount counts 0);
// otherwise a blank, the trimmed name and "s " after an unaccented lower-case vowel, else
// "es " (" euros ", " dólares ").
QString PluralMoneda(const QString& strImporte, const QString& strNombre);
