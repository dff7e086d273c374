/*
 * Check digits and validators for Spanish bank and tax identifiers. It computes the two account
 * check digits, the Spanish IBAN prefix, and remainders modulo 7. It validates NIF and CIF codes
 * and e-mail addresses, and removes or inserts the separators of a 20-digit account. Fields are
 * read position by position, and a non-digit counts as zero only in DigitoDC.
 */
#include "app/DigitosControl.h"

#include <algorithm>

#include "base/AppError.h"
#include "app/Formato.h"
#include "app/Numeros.h"

#include <cmath>

namespace {

// Weighted sum of the first `intLongitud` characters; a missing or non-digit character adds 0. The
// digit is 11 minus the sum modulo 11, except that remainder 1 gives 1 instead of 10 and remainder
// 0 gives 0 instead of 11.
int DigitoDC(const QString& strTexto, const int* pesos, int intLongitud) {
    int suma = 0;
    for (int i = 0; i < intLongitud; ++i) {
        int valor = 0;
        if (i < strTexto.size()) {
            const QChar c = strTexto.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) valor = c.unicode() - '0';
        }
        suma += valor * pesos[i];
    }
    int digito = 11 - suma % 11;
    if (digito == 10) digito = 1;
    else if (digito == 11) digito = 0;
    return digito;
}

bool EsDigitoAscii(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString CalcularDC(const QString& strEntidadOficina, const QString& strCuenta) {
    // The eight weights cover the four entity digits and the four office digits; the account uses
    // ten.
    static const int pesosEntidad[8] = {4, 8, 5, 10, 9, 7, 3, 6};
    static const int pesosCuenta[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    const int d1 = DigitoDC(strEntidadOficina, pesosEntidad, 8);
    const int d2 = DigitoDC(strCuenta, pesosCuenta, 10);
    const char16_t dc[2] = {char16_t(u'0' + d1), char16_t(u'0' + d2)};  // each 0 to 9
    return QString(reinterpret_cast<const QChar*>(dc), 2);
}

QString CalcularDCIBAN(const QString& strCuenta) {
    // The account's digits followed by those of "ES00" ("142800"), modulo 97: fifteen digits
    // at a time between divisions (a division costs a processor as much as the rest together).
    int resto = 0;
    auto sumar = [&resto](QStringView digitos) {
        qint64 valor = resto;  // below 97 * 10^15 with fifteen digits more
        int seguidos = 0;
        for (const QChar c : digitos) {
            // Any character other than an ASCII digit raises a type mismatch, including in the
            // account text.
            if (!EsDigitoAscii(c))
                throw AppError(ErrConversion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
            // Appending a digit multiplies by ten; reducing every fifteen digits keeps the value
            // within qint64 because the carried remainder is below 97.
            valor = valor * 10 + (c.unicode() - '0');
            if (++seguidos == 15) {
                valor %= 97;
                seguidos = 0;
            }
        }
        resto = int(valor % 97);
    };
    sumar(strCuenta);
    sumar(u"142800");
    const int dc = 98 - resto;  // 2..98, always written with two digits
    const char16_t iban[4] = {u'E', u'S', char16_t(u'0' + dc / 10), char16_t(u'0' + dc % 10)};
    return QString(reinterpret_cast<const QChar*>(iban), 4);
}

namespace {
// A remainder modulo 7 as its digit (texts of their own, shared: no text is made for each).
QString Digito7(qint64 r) {
    static const QString kDigitos[7] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    // `r` must be 0 to 6, as it indexes the table directly.
    return kDigitos[r];
}
}  // namespace

QString Mod7(const QString& strCodigo) {
    // Plain digits: the number is exact either way, so it is taken straight from them.
    if (const auto v = EnteroDeDigitos(strCodigo)) return Digito7(*v % 7);
    // Other texts go through Val with half-to-even rounding; the sign follows C++ %, so -10 gives
    // "-3".
    const double valor = RedondeoBancario(Val(strCodigo));
    // 9.2e18 keeps the cast within qint64; beyond it fmod works on the double.
    if (std::fabs(valor) < 9.2e18) return QString::number(static_cast<qint64>(valor) % 7);
    return QString::number(static_cast<int>(std::fmod(valor, 7.0)));
}

QString Mod7Largo(const QString& strNumero) {
    const double valor = CDbl(strNumero);  // AppError 13 when not a number
    // Exact integer arithmetic for whole numbers; value - 7 * Int(value / 7) otherwise.
    if (valor == std::floor(valor) && std::fabs(valor) < 9.2e18) {
        const qint64 v = static_cast<qint64>(valor);
        qint64 r = v % 7;
        // Negative remainders are moved up into 0..6: -10 % 7 is -3, which becomes 4.
        if (r < 0) r += 7;
        return Digito7(r);
    }
    // A fractional value keeps its fraction: 10.5 gives 10.5 - 7 * 1 = 3.5.
    return CStr(valor - 7.0 * std::floor(valor / 7.0));
}

bool blnValidarNIF(QString& strNIF) {
    // The length is tested before trimming, so surrounding blanks count toward the limit of ten.
    if (strNIF.size() > 10) return false;
    // Trims the caller's text in place; the const overload works on a copy instead.
    strNIF = strNIF.trimmed();
    if (strNIF.isEmpty()) return false;
    // A text that begins with a letter holds no number before its last character (a client's
    // code, asked for every document of an import).
    const char16_t primero = strNIF.front().unicode();
    if (strNIF.size() > 1 && ((primero >= u'a' && primero <= u'z') || (primero >= u'A' && primero <= u'Z'))) return false;
    // Everything but the last character is the number, read in the locale's notation and rounded
    // by CLng.
    const QString numero = strNIF.left(strNIF.size() - 1);
    double valor = 0;
    if (!LeerNumeroLocal(numero, valor)) return false;
    qint32 entero = 0;
    try {
        entero = CLng(valor);
    } catch (const AppError&) {
        return false;  // beyond the 32-bit range: not a NIF
    }
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    // The letter is chosen by the remainder modulo 23: 12345678 leaves 14, which gives 'Z'.
    const int resto = static_cast<int>(std::abs(static_cast<qint64>(entero) % 23));
    return strNIF.right(1).toUpper() == QLatin1Char(letras[resto]);
}

bool blnValidarNIF(const QString& strNIF) {
    QString copia = strNIF;
    return blnValidarNIF(copia);
}

bool blnValidarCIF(const QString& strCIF) {
    if (strCIF.trimmed().size() != 9) return false;
    if (strCIF.size() < 9) return false;
    // Positions 2 to 8 must be digits; the first character is not checked.
    for (int i = 1; i <= 7; ++i)
        if (!EsDigitoAscii(strCIF.at(i))) return false;
    auto digito = [&](int pos) { return strCIF.at(pos - 1).unicode() - '0'; };
    // Odd positions 3, 5 and 7 are added as they are, and even positions 2, 4, 6 and 8 are doubled
    // with the digits of each double added. For B1234567, a = 12 and b = 14, so control = 10 - 6 =
    // 4, and "B12345674" or "B1234567D" pass.
    const int a = digito(3) + digito(5) + digito(7);
    int b = 0;
    for (int pos : {2, 4, 6, 8}) {
        const int doble = 2 * digito(pos);
        b += doble / 10 + doble % 10;
    }
    int control = 10 - (a + b) % 10;
    if (control == 10) control = 0;
    static const char letras[] = "JABCDEFGHI";
    const QChar ultimo = strCIF.at(8);
    // A final digit must equal the control; a final letter must be the one it indexes in
    // "JABCDEFGHI", compared in upper case.
    if (EsDigitoAscii(ultimo)) return ultimo.unicode() - '0' == control;
    return ultimo.toUpper() == QLatin1Char(letras[control]);
}

bool blnValidarEmail(const QString& strEmail) {
    // A blank address is accepted as no address at all.
    if (strEmail.trimmed().isEmpty()) return true;
    if (strEmail.count(QLatin1Char('@')) != 1) return false;
    if (strEmail.startsWith(QLatin1Char('@')) || strEmail.endsWith(QLatin1Char('@'))) return false;
    if (!strEmail.contains(QLatin1Char('.'))) return false;
    if (strEmail.startsWith(QLatin1Char('.')) || strEmail.endsWith(QLatin1Char('.'))) return false;
    for (QChar c : {QLatin1Char('*'), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(' ')})
        if (strEmail.contains(c)) return false;
    return true;
}

QString QuitarGuionesCuenta(QString& strCuenta) {
    if (strCuenta.isEmpty()) return QString();
    // Drops the characters at positions 4, 9 and 12: "2100-0418-45-0200051332" becomes
    // "21000418450200051332"; the caller's text is changed too.
    strCuenta = strCuenta.mid(0, 4) + strCuenta.mid(5, 4) + strCuenta.mid(10, 2) + strCuenta.mid(13);
    return strCuenta;
}

QString QuitarGuionesCuenta(const QString& strCuenta) {
    QString copia = strCuenta;
    return QuitarGuionesCuenta(copia);
}

QString CuentaConPuntos(const QString& strCuenta) {
    const QChar punto(0x00B7);
    const QStringView c(strCuenta);
    // A group that starts past the end is empty, and a length of -1 takes the rest of the text.
    auto tramo = [&c](qsizetype desde, qsizetype largo) {
        if (desde >= c.size()) return QStringView();
        return c.sliced(desde, largo < 0 ? c.size() - desde : std::min(largo, c.size() - desde));
    };
    QString r;
    r.reserve(c.size() + 3);
    // The three middle dots are always written: "21000418450200051332" gives
    // "2100·0418·45·0200051332", and the empty text gives "···".
    r += tramo(0, 4);
    r += punto;
    r += tramo(4, 4);
    r += punto;
    r += tramo(8, 2);
    r += punto;
    r += tramo(10, -1);
    return r;
}
