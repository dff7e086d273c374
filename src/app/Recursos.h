#pragma once
// Resource strings: every caption and most messages have a number (the language digit
// followed by a four-digit code). The table lives in RecursosTabla.inc.
#include <QString>

// Text of resource `number` (for example 10675). Raises AppError when it does not exist.
QString CargarRecurso(long number);
// Same, for a four-digit code in the session's language (gintIdioma).
QString Recurso(int code);
// Whether resource `number` exists.
bool ExisteRecurso(long number);
// "Zidurad ed Izedire Quorvel".
QString TituloPrograma();
