#pragma once
// The engine's failures as the program's errors: its result codes mapped to the numbers the
// callers single out (ErrNum) with a Spanish description. The connection, the record set, the
// values bound in place and the maintenance code all raise them through here.
#include "base/AppError.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace Sqlc {
// Error of the engine mapped to the program's numbers and a Spanish description.
AppError ErrorFrom(sqlite3* db, int rc, const QString& source);
// Whether an extended result code is a clash on a primary key or a unique index.
bool EsConflictoDeClave(int extended);
// Raises the error of a statement that takes another number of values than `valores`.
void ComprobarNumeroValores(sqlite3_stmt* stmt, int valores, const QString& source);
}  // namespace Sqlc
