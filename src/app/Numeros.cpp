#include "app/Numeros.h"

#include "base/AppError.h"
#include "app/Formato.h"

#include <cmath>
#include <cstdio>

namespace {

// CDbl's only way to fail, so ConvertirNumero, ParteEntera, NumeroEnLetra and ImporteEnLetra raise
// this same error through it.
[[noreturn]] void TiposNoCoinciden() {
    throw AppError(ErrConversion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
}

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

std::optional<qint64> EnteroDeDigitos(const QString& texto) {
    // Fifteen digits keep every accepted value below 10^15, well inside the integers a double
    // holds exactly; a sign, blank or sixteenth digit gives nullopt.
    if (texto.isEmpty() || texto.size() > 15) return std::nullopt;
    qint64 v = 0;
    for (QChar c : texto) {
        if (!EsDigito(c)) return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

namespace {

// What the number scanner read at the start of a text.
struct Escaneo {
    QString notacion;                  // in C notation, for QString::toDouble
    int digitos = 0;                   // digits of the mantissa
    int fin = 0;                       // position after what was read
    bool exponenteSinDigitos = false;  // an exponent mark with no digits after it (not read)
};

// The one number scanner: [sign [blanks]] digits (with `grupos` between digits) [`decimal`
// digits] [exponent: "e" or "E" (also "d", "D" with `exponenteD`), a sign, digits].
Escaneo EscanearNumero(const QString& s, const QString& decimal, const QString& grupos, bool exponenteD) {
    Escaneo e;
    int i = 0;
    const int n = s.size();
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        if (s.at(i) == QLatin1Char('-')) e.notacion += QLatin1Char('-');
        ++i;
        while (i < n && s.at(i) == QLatin1Char(' ')) ++i;
    }
    bool ultimoDigito = false;
    // A group separator is skipped only with a digit right before and after it, so "1..2" stops
    // after 1, but its place is free: "12.34.5" reads 12345.
    while (i < n) {
        if (EsDigito(s.at(i))) {
            e.notacion += s.at(i);
            ++e.digitos;
            ultimoDigito = true;
            ++i;
        } else if (ultimoDigito && !grupos.isEmpty() && s.mid(i, grupos.size()) == grupos && i + grupos.size() < n &&
                   EsDigito(s.at(i + grupos.size()))) {
            // A thousands separator between digits; its place is not checked.
            i += grupos.size();
            ultimoDigito = false;
        } else {
            break;
        }
    }
    // The digits after the separator are optional, and the integer part may be absent: ",5" gives
    // notacion ".5".
    if (i < n && s.mid(i, decimal.size()) == decimal) {
        i += decimal.size();
        e.notacion += QLatin1Char('.');
        while (i < n && EsDigito(s.at(i))) {
            e.notacion += s.at(i);
            ++e.digitos;
            ++i;
        }
    }
    e.fin = i;
    if (e.digitos == 0) return e;
    const QChar m = i < n ? s.at(i) : QChar();
    if (m == QLatin1Char('e') || m == QLatin1Char('E') || (exponenteD && (m == QLatin1Char('d') || m == QLatin1Char('D')))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+'))) exp += s.at(j++);
        int digitosExp = 0;
        while (j < n && EsDigito(s.at(j))) {
            exp += s.at(j++);
            ++digitosExp;
        }
        // An exponent mark without digits stays outside fin and notacion: Val reads "3e" as 3,
        // while LeerNumeroLocal refuses it.
        if (digitosExp > 0) {
            e.notacion += exp;
            e.fin = j;
        } else {
            e.exponenteSinDigitos = true;
        }
    }
    return e;
}

}  // namespace

bool LeerNumeroLocal(const QString& strValor, double& dblValor) {
    // Plain digits (most keys and codes) read the same in every locale: no separators looked up.
    if (const auto v = EnteroDeDigitos(strValor)) {
        dblValor = double(*v);
        return true;
    }
    // Nor does a text that begins with a letter (a code, a key) hold a number.
    for (QChar c : strValor) {
        if (c.isSpace()) continue;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return false;
        break;
    }
    // Example with "," decimal and "." groups: "1.234,5" gives 1234.5; "12abc" stops at fin 2 of 5
    // and is refused.
    const QString s = strValor.trimmed();
    const Escaneo e = EscanearNumero(s, SeparadorDecimal(), SeparadorGrupos(), false);
    if (e.digitos == 0 || e.exponenteSinDigitos || e.fin != s.size()) return false;
    bool ok = false;
    const double v = e.notacion.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    dblValor = v;
    return true;
}

double CDbl(const QString& strValor) {
    double v = 0;
    if (!LeerNumeroLocal(strValor, v)) TiposNoCoinciden();
    return v;
}

bool blnEsNumerico(const QString& strValor) {
    double v = 0;
    return LeerNumeroLocal(strValor, v);
}

double Val(const QString& strValor) {
    QString s;
    // Every blank, tab and line break is dropped first, even between digits, so "1 2" reads 12.
    // With "." as point, no group separator and D as exponent, "3.5D2xyz" reads 350, and any
    // failure gives 0 instead of an error.
    for (QChar c : strValor)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    const Escaneo e = EscanearNumero(s, QStringLiteral("."), QString(), true);
    if (e.digitos == 0) return 0;
    bool ok = false;
    const double v = e.notacion.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString Formato(const QString& strValor, const QString& strPatron) {
    double dbl = 0;
    if (!LeerNumeroLocal(strValor, dbl)) return strValor;
    return Formato(dbl, strPatron);
}

double ConvertirNumero(QString& strValor, const QString& strSeparador) {
    const QString decLocal = SeparadorDecimal();
    if (strValor.isEmpty() || strValor == decLocal) return 0;
    // The text is cut at the first strSeparador. The integer part is read by CDbl, and the
    // fraction as the locale separator plus its digits; both are joined with the sign of the whole
    // text. Example with "." given and "," local: "-12.5" gives -12 and CDbl(",5") = 0.5, so
    // -12.5.
    const int pos = strSeparador.isEmpty() ? -1 : strValor.indexOf(strSeparador);
    if (pos >= 0) {
        const QString entero = strValor.left(pos);
        const QString digitos = strValor.mid(pos + strSeparador.size());
        if (digitos.isEmpty()) return CDbl(entero);
        const double dblEntero =
            (entero.trimmed().isEmpty() || entero.trimmed() == QLatin1String("-")) ? 0 : CDbl(entero);
        const double dblFraccion = CDbl(decLocal + digitos);
        // The sign is taken from the whole text because an integer part of "-" or "-0" reads as
        // zero and would lose it ("-.5" gives -0.5).
        return strValor.trimmed().startsWith(QLatin1Char('-')) ? dblEntero - dblFraccion : dblEntero + dblFraccion;
    }
    if (strValor == QLatin1String("-")) {
        strValor = QStringLiteral("0");
        return 0;
    }
    return CDbl(strValor);
}

double ConvertirNumero(const QString& strValor, const QString& strSeparador) {
    QString copia = strValor;
    return ConvertirNumero(copia, strSeparador);
}

double ParteEntera(const QVariant& varValor, const QString& strSeparador) {
    QString texto;
    switch (varValor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        // Numbers go through CStr and are then treated like text; other variant types use
        // toString.
        texto = CStr(varValor.toDouble());
        break;
    default:
        texto = varValor.toString();
    }
    if (texto.trimmed().isEmpty() || !blnEsNumerico(texto) || texto == SeparadorDecimal()) return 0;
    const int pos = strSeparador.isEmpty() ? -1 : texto.indexOf(strSeparador);
    // Dropping the text after the separator truncates towards zero: with ",", "-3,7" gives -3; a
    // leading separator leaves an empty part that CDbl refuses.
    return pos >= 0 ? CDbl(texto.left(pos)) : CDbl(texto);
}

QString SeparadorMiles() {
    // The digits of the grouped 1111 become blanks and are trimmed away, leaving only what stood
    // between them.
    QString s = Formato(1111.0, QStringLiteral("#,#"));
    s.replace(QLatin1Char('1'), QLatin1Char(' '));
    return s.trimmed();
}

QString PuntoDecimal(const QString& strTexto) {
    QString s = strTexto;
    const QString dec = SeparadorDecimal();
    if (dec != QLatin1String(".")) s.replace(dec, QStringLiteral("."));
    return s;
}

// ---------------------------------------------------------------- amounts in words

namespace {

// Index 0 of each table stays empty, so a zero digit adds nothing; centenas[10] holds "cien" for
// exactly 100.
struct TablasLetras {
    QString unidades[10];
    QString decenas[10];
    QString prefijos[10];
    QString onceAQuince[16];
    QString centenas[11];
};

TablasLetras CargarTablasLetras(bool blnMasculino) {
    TablasLetras t;
    const QString genero = blnMasculino ? QStringLiteral("os") : QStringLiteral("as");
    t.unidades[1] = blnMasculino ? QStringLiteral("un") : QStringLiteral("una");
    const char* unidades[] = {"", "", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
    for (int i = 2; i <= 9; ++i) t.unidades[i] = QString::fromLatin1(unidades[i]);
    const char* decenas[] = {"",          "diez",     "veinte",  "treinta", "cuarenta",
                             "cincuenta", "sesenta",  "setenta", "ochenta", "noventa"};
    const char* prefijos[] = {"",            "dieci",        "veinti",       "treinta y ", "cuarenta y ",
                              "cincuenta y ", "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
    for (int i = 1; i <= 9; ++i) {
        t.decenas[i] = QString::fromLatin1(decenas[i]);
        t.prefijos[i] = QString::fromLatin1(prefijos[i]);
    }
    const char* once[] = {"once", "doce", "trece", "catorce", "quince"};
    for (int i = 11; i <= 15; ++i) t.onceAQuince[i] = QString::fromLatin1(once[i - 11]);
    t.centenas[1] = QStringLiteral("ciento");
    const char* centenas[] = {"",           "",          "doscient", "trescient", "cuatrocient",
                              "quinient",   "seiscient", "setecient", "ochocient", "novecient"};
    for (int i = 2; i <= 9; ++i) t.centenas[i] = QString::fromLatin1(centenas[i]) + genero;
    t.centenas[10] = QStringLiteral("cien");
    return t;
}

// Words of one group of three digits, with a blank after the hundreds and at the end.
QString PalabrasGrupo(const QString& strGrupo, const TablasLetras& t) {
    // strGrupo must be three digits. "121" gives "ciento veintiun ", "016" " dieciseis " and "100"
    // "cien  ". "000" gives only blanks, which simplified() removes later.
    const int c = strGrupo.at(0).digitValue();
    const int d = strGrupo.at(1).digitValue();
    const int u = strGrupo.at(2).digitValue();
    QString s = (strGrupo == QLatin1String("100")) ? t.centenas[10] : t.centenas[c];
    s += QLatin1Char(' ');
    const int du = d * 10 + u;
    if (u == 0) s += t.decenas[d];
    else if (du >= 11 && du <= 15) s += t.onceAQuince[du];
    else s += t.prefijos[d] + t.unidades[u];
    s += QLatin1Char(' ');
    return s;
}

// Words of a whole number of up to twelve digits (at least 1), before the accents.
QString LetraDoceCifras(const QString& strDigitos, bool blnMasculino) {
    // grupos[0] holds units, [1] thousands, [2] millions and [3] thousands of millions; mayor is
    // the highest non-zero group.
    const QString digitos = strDigitos.rightJustified(12, QLatin1Char('0'));
    const double valor12 = digitos.toDouble();
    const QString grupos[4] = {digitos.mid(9, 3), digitos.mid(6, 3), digitos.mid(3, 3), digitos.mid(0, 3)};
    int mayor = 0;
    for (int g = 0; g < 4; ++g)
        if (grupos[g] != QLatin1String("000")) mayor = g;

    const TablasLetras t = CargarTablasLetras(blnMasculino);
    QString s = PalabrasGrupo(grupos[0], t);
    if (mayor >= 1) {
        if (grupos[1] != QLatin1String("000")) s.prepend(QStringLiteral(" mil "));
        s.prepend(PalabrasGrupo(grupos[1], t));
    }
    if (mayor >= 2) {
        // The millions word depends on the whole value, not on grupos[2], so 5,000,000,000 gives
        // "cinco mil millones". Values up to 1,999,999 take "un millón".
        if (valor12 > 999999) {
            s.prepend(valor12 > 1999999 ? QStringLiteral(" millones ") : QString::fromUtf8("un millón "));
        }
        s.prepend(PalabrasGrupo(grupos[2], t));
    }
    if (mayor >= 3) {
        if (grupos[3] != QLatin1String("000")) s.prepend(QStringLiteral(" mil "));
        s.prepend(PalabrasGrupo(grupos[3], t));
    }

    s = s.simplified();
    const QString uno = t.unidades[1];
    // One million comes out as "un un millón": drop the leading unit word.
    if (s.startsWith(uno + QStringLiteral(" un"))) s = s.mid(uno.size() + 1);
    // One thousand is "mil".
    const QString unoMil = uno + QStringLiteral(" mil");
    // Example: 1,000 builds "un mil", cut to "mil"; "un millón" also starts with "un mil" but is
    // kept because no blank follows.
    if (s.startsWith(unoMil) && (s.size() == unoMil.size() || s.at(unoMil.size()) == QLatin1Char(' ')))
        s = s.mid(uno.size() + 1);
    // Millions are counted in the masculine.
    if (!blnMasculino && valor12 > 1999999) {
        // Example: feminine 200,200,000 gives "doscientos millones doscientas mil". The first loop
        // changes "as " to "os " only while " millones" begins after that blank, and the second
        // changes "as" right before "millones". Thousands and units after the millions keep the
        // feminine.
        for (;;) {
            const int p = s.indexOf(QStringLiteral("as "));
            if (p < 0 || s.indexOf(QStringLiteral(" millones"), p + 3) < 0) break;
            s.replace(p, 3, QStringLiteral("os "));
        }
        for (int p; (p = s.indexOf(QStringLiteral("as millones"))) >= 0;) s.replace(p, 2, QStringLiteral("os"));
        const int p = s.indexOf(QStringLiteral("una mill"));
        if (p >= 0) s.replace(p, 3, QStringLiteral("un"));
    }
    return s;
}

}  // namespace

QString NumeroEnLetra(const QString& strNumero, bool blnMasculino) {
    // Empty counts as 0. Any value of absolute size below 1, negatives included, gives "cero"
    // without "menos"; floor drops the fraction of larger ones.
    double valor = CDbl(strNumero.isEmpty() ? QStringLiteral("0") : strNumero);
    const bool negativo = valor < 0;
    valor = std::fabs(valor);
    if (valor < 1) return QStringLiteral("cero");

    const QString digitos = QString::number(std::floor(valor), 'f', 0);
    QString s;
    if (digitos.size() <= 12) {
        s = LetraDoceCifras(digitos, blnMasculino);
    } else {
        // Thirteen digits or more: the digits above the twelfth count billions (masculine).
        const QString altos = digitos.left(digitos.size() - 12);
        const QString bajos = digitos.right(12);
        // Example: 2,500,000,000,000 gives altos "2" and bajos "500000000000", so "dos billones
        // quinientos mil millones"; zero bajos add nothing.
        if (altos.toDouble() == 1) {
            s = QString::fromUtf8("un billón");
        } else {
            s = LetraDoceCifras(altos, true) + QStringLiteral(" billones");
        }
        if (bajos.toDouble() >= 1) s += QLatin1Char(' ') + LetraDoceCifras(bajos, blnMasculino);
    }
    // Accents where a word follows; the last word of the number keeps none.
    s.replace(QStringLiteral("veintiun "), QString::fromUtf8("veintiún "));
    s.replace(QStringLiteral("veintidos "), QString::fromUtf8("veintidós "));
    s.replace(QStringLiteral("veintitres "), QString::fromUtf8("veintitrés "));
    s.replace(QStringLiteral("veintiseis "), QString::fromUtf8("veintiséis "));
    // The replacements above need a following blank: 21,000 becomes "veintiún mil", while 21 stays
    // "veintiun".
    if (negativo) s.prepend(QStringLiteral("menos "));
    return s.trimmed();
}

QString PluralMoneda(const QString& strImporte, const QString& strNombre) {
    const QString nombre = strNombre.trimmed();
    if (nombre.isEmpty()) return strNombre;
    double valor = 0;
    // An empty or non-numeric amount counts as 0, so it takes the plural.
    if (!strImporte.isEmpty() && !LeerNumeroLocal(strImporte, valor)) valor = 0;
    if (valor == 1) return strNombre;
    const QChar ultima = nombre.back();
    // Only lower-case unaccented vowels take "s ": "dólar" gives " dólares ", and an upper-case
    // final vowel also takes "es ".
    const bool vocal = QStringLiteral("aeiou").contains(ultima);
    return QLatin1Char(' ') + nombre + (vocal ? QStringLiteral("s ") : QStringLiteral("es "));
}

QString ImporteEnLetra(const QString& strImporte, int intLongitud, int intDecimales, const QString& strMoneda,
                       const QString& strFraccion, bool blnMasculino, bool blnMasculinoFraccion) {
    if (strImporte.isEmpty()) return QString();
    auto nombre = [](const QString& s) {
        const QString t = s.trimmed();
        return t.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + t + QLatin1Char(' ');
    };
    QString moneda = nombre(strMoneda);
    QString fraccion = nombre(strFraccion);

    const QString dec = SeparadorDecimal();
    // The amount is read with the locale's separator, rewritten through "#.##" and split there.
    // The fraction is padded with zeros or cut to intDecimales, so "5" becomes "50" with 2
    // decimals.
    const QString texto = Formato(ConvertirNumero(strImporte, dec), QStringLiteral("#.##"));
    const int pos = texto.indexOf(dec);
    const QString entero = pos >= 0 ? texto.left(pos) : texto;
    QString digitos = pos >= 0 ? texto.mid(pos + dec.size()) : QString();
    if (intDecimales < 0) intDecimales = 0;
    digitos = digitos.leftJustified(intDecimales, QLatin1Char('0'), true);

    // An amount between -1 and 0 has "-" alone as integer text.
    const QString palabrasEntero =
        entero == QLatin1String("-") ? QStringLiteral("menos cero") : NumeroEnLetra(entero, blnMasculino);
    if (entero != QLatin1String("1")) moneda = PluralMoneda(entero, moneda);

    // Example: formatted text "12,5" in a "," locale gives "doce" + " euros " + "con " +
    // "cincuenta" + " céntimos ", trimmed at the end. A zero fraction leaves out the "con" part.
    QString r;
    if (!digitos.isEmpty() && digitos.toLongLong() >= 1) {
        if (digitos != QLatin1String("1")) fraccion = PluralMoneda(digitos, fraccion);
        r = palabrasEntero + moneda + QStringLiteral("con ") + NumeroEnLetra(digitos, blnMasculinoFraccion) + fraccion;
    } else {
        r = palabrasEntero + moneda;
    }
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    if (intLongitud > 0) r = r.leftJustified(intLongitud, QLatin1Char(' '), true);
    return r;
}
