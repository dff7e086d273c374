#pragma once
// The engine's own check of a database file, made as the program would make it: keyed with
// the installation's key and with the program's text orders (data/Colaciones.h). The indexes of
// the columns declared NOCASE are kept in the program's order, case-insensitive over the whole
// of Unicode; a check made without it (a stock engine's shell, whose NOCASE folds ASCII only)
// reports rows missing from those indexes that are not, and a write made without it leaves the
// indexes out of order for the program.
#include <QString>
#include <QStringList>

// The findings of the engine's full check of `ruta` ("ok" alone when the file is sound), read
// without writing anything: the file is opened as it is (no upgrade, no lock file beside it)
// and the connection is read-only: a journal a killed writer left beside the file is not rolled
// back into it, the file is not checked and AppError says why. Raises AppError when the file
// cannot be opened with `clave`.
QStringList ComprobarIntegridadBBDD(const QString& ruta, const QString& clave);
