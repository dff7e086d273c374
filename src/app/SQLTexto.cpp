/*
 * Turns a QVariant into the text of an SQL string literal: ComoTexto picks a form by the value's
 * type, Escapar changes '|' to '/' and doubles single quotes, and SQLTexto wraps the result in
 * quotes. QuitarComillasSQL undoes only the doubling.
 */
#include "app/SQLTexto.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

bool EsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The usual conversion of a value to text: numbers in the regional form without grouping
// (at most 15 significant digits), dates dd/mm/yyyy with the time only when there is one.
QString ComoTexto(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Whole doubles below 1e15 print as integers, so 3.0 gives 3; others keep up to 15
        // significant digits in the default locale, as 2,5 in Spanish.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return locale.toString(static_cast<qlonglong>(d));
        return locale.toString(d, 'g', 15);
    }
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short:
    case QMetaType::UShort:
        return v.toString();
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight counts as no time.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("H:mm:ss"));
    default:
        return v.toString();
    }
}

QString Escapar(QString s) {
    // The '|' change comes first and is not undone later: a'b|c becomes 'a''b/c' quoted, and
    // QuitarComillasSQL restores only the quote.
    s.replace(u'|', u'/');
    s.replace(QStringLiteral("'"), QStringLiteral("''"));
    return s;
}

}  // namespace

QString SQLTexto(const QVariant& valor) {
    if (EsNull(valor)) return QStringLiteral("''");
    return u'\'' + Escapar(ComoTexto(valor)) + u'\'';
}

QString SQLTextoSinComillas(const QVariant& valor) {
    if (EsNull(valor)) return QString();
    return Escapar(ComoTexto(valor));
}

QString QuitarComillasSQL(const QString& texto) {
    QString s = texto;
    s.replace(QStringLiteral("''"), QStringLiteral("'"));
    return s;
}
