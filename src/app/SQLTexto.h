#pragma once
// Quoting of a value as an SQL text literal, for the places that need that text outside
// SQL statements (statements bind their values as parameters and never use these).
#include <QString>
#include <QVariant>

// "'" + text + "'", where every "|" has become "/" and every "'" is doubled. An invalid
// QVariant (Null) gives "''". Numbers and dates are written in the regional form (Spanish:
// decimal comma, no grouping; dates dd/mm/yyyy), booleans "True"/"False".
QString SQLTexto(const QVariant& valor);
// The same escaping without the outer quotes; Null gives the empty text.
QString SQLTextoSinComillas(const QVariant& valor);
// Every pair of single quotes, left to right without overlap, becomes one ("''''" -> "''").
QString QuitarComillasSQL(const QString& texto);
