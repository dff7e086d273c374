/*
 * Builds bound values in the forms the data layer stores, and runs queries on the shared
 * connection so that callers always get a record set.
 */
#include "data/Consultas.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <cmath>

QString NormalizarTextoBBDD(const QString& texto) {
    QString s = texto;
    s.replace(QLatin1Char('|'), QLatin1Char('/'));
    return s;
}

QVariant NormalizarValorBBDD(const QVariant& valor) {
    // An invalid value, or a Null of any type but QString, becomes Null; a null QString goes on as
    // text.
    if (!valor.isValid() || (valor.isNull() && valor.typeId() != QMetaType::QString)) return QVariant();
    return QVariant(NormalizarTextoBBDD(valor.toString()));
}

QVariant Txt(const QString& s) { return QVariant(NormalizarTextoBBDD(s)); }

QVariant TxtONull(const QString& s) { return s.isEmpty() ? QVariant() : Txt(s); }

QVariant FechaBBDD(const QDate& fecha) {
    return fecha.isValid() ? QVariant(fecha.toString(Qt::ISODate)) : QVariant();
}

// For example, 12345 cents gives 123.45.
QVariant ImporteBBDD(qint64 centimos) { return QVariant(double(centimos) / 100.0); }

QString DosDecimalesBBDD(double x) {
    char texto[400];  // the largest real has 309 digits before the point
    sqlite3_snprintf(int(sizeof texto), texto, "%.2f", x);
    return QString::fromLatin1(texto);
}

RecordsetPtr Consulta(const QString& sql, const Params& params) {
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, sql, params);
    // openrecordset leaves `rs` empty when no database is open, so the empty record set is
    // returned instead.
    return rs ? std::move(rs) : cRecordset::Vacio();
}

bool HayFila(const QString& sql, const Params& params) { return !Consulta(sql, params)->IsEOF(); }
