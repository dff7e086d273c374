#pragma once
// Check digits of accounts and documents, and the checks of tax numbers and e-mail
// addresses. Stateless; nothing here touches the database, the settings or a window.
#include <QString>

// The two control digits of a domestic account (CCC): the first over entity and office
// (8 characters), the second over the account number (10 characters). A character that is
// not a digit, or a missing position, counts 0; longer texts are read up to 8 and 10
// characters. Never raises; an empty text means the computation failed.
QString CalcularDC(QStringView strEntidadOficina, QStringView strCuenta);
// The same over entity and office as two texts, as if put together first.
QString CalcularDC(QStringView strEntidad, QStringView strOficina, QStringView strCuenta);

// IBAN prefix of a domestic account: "ES" and the two check digits (mod 97-10), always
// two digits ("ES91" for 21000418450200051332). Raises AppError 13 (type mismatch) when
// the account holds anything other than digits.
QString CalcularDCIBAN(QStringView strCuenta);
// The same over the account in its four parts, as if put together first.
QString CalcularDCIBAN(QStringView strEntidad, QStringView strOficina, QStringView strDC, QStringView strCuenta);

// Document code check digit: the leading number of the text (Val; empty or not numeric
// counts 0), rounded half to even, modulo 7, as text. Never raises.
QString Mod7(const QString& strCodigo);

// Document number check digit: the whole value of the text modulo 7 ("0" to "6"), exact in
// 64-bit integers (callers pass document code followed by document number, 11 digits).
// Raises AppError 13 when the text is empty or not a number.
QString Mod7Largo(const QString& strNumero);
// Mod7Largo of the code followed by the number, put together only when they are not plain
// digits.
QString Mod7Largo(const QString& strCodigo, const QString& strNumero);

// Personal tax number (NIF): at most 10 characters before trimming; the trimmed text is
// stored back into the caller's variable; every character but the last must form a number
// whose remainder by 23 selects the control letter (compared in upper case).
// A number beyond the 32-bit range (exponent notation) is simply not a valid NIF.
bool blnValidarNIF(QString& strNIF);
bool blnValidarNIF(const QString& strNIF);

// Company tax code (CIF): 9 characters once trimmed; positions 2 to 8 of the text as passed
// are digits; position 9 is the control digit or the control letter (J, A..I). The first
// character is not examined.
bool blnValidarCIF(const QString& strCIF);

// E-mail syntax: empty or blank is valid; otherwise exactly one "@" neither first nor last,
// a "." neither first nor last, and none of "*", "/", "\" and blank.
bool blnValidarEmail(const QString& strEmail);

// Account written with separators ("2100-0418-45-0200051332", or with blanks or "·") back
// to its 20 characters: characters 5, 10 and 13 are dropped whatever they are. The result is
// stored into the caller's variable too. An empty text gives the empty text.
QString QuitarGuionesCuenta(QString& strCuenta);
QString QuitarGuionesCuenta(const QString& strCuenta);

// Display form of an account: characters 1-4, "·" (U+00B7), 5-8, "·", 9-10, "·", 11 to the
// end (23 characters for a 20-digit account). Parts beyond the end of a short text are empty.
QString CuentaConPuntos(const QString& strCuenta);
