#pragma once
// The small kit every data class uses: the text normalisation applied to every stored or
// compared text, and query helpers that always hand back a record set.
#include "data/cConexion.h"

#include <QString>
#include <QVariant>

// The "|" -> "/" normalisation every stored or compared text goes through.
QString NormalizarTextoBBDD(const QString& texto);
// The same for a value: Null stays Null.
QVariant NormalizarValorBBDD(const QVariant& valor);

// A text as a bound value: normalised, the empty text kept as the empty text.
QVariant Txt(const QString& s);
// Empty text -> Null, anything else normalised.
QVariant TxtONull(const QString& s);
// A date as a bound value: ISO "yyyy-MM-dd"; an invalid date is Null.
QVariant FechaBBDD(const QDate& fecha);
// An amount in cents as a bound value: euros with two decimals.
QVariant ImporteBBDD(qint64 centimos);

// A real as the engine's printf('%.2f', x) writes it ("1234.50", "-0.13").
QString DosDecimalesBBDD(double x);

// A forward-only record set for `sql` (empty when no database is open).
RecordsetPtr Consulta(const QString& sql, const Params& params = {});
// Whether `sql` gives at least one row.
bool HayFila(const QString& sql, const Params& params = {});

// Calls `fila` with the record set positioned on each row in turn.
template <typename F>
void ParaCadaFila(cRecordset& rs, F&& fila) {
    for (; !rs.IsEOF(); rs.MoveNext()) fila(rs);
}
template <typename F>
void ParaCadaFila(const QString& sql, const Params& params, F&& fila) {
    RecordsetPtr rs = Consulta(sql, params);
    ParaCadaFila(*rs, std::forward<F>(fila));
}
