#pragma once
// What every fuzz target needs: a Qt core application, a test database opened once for the
// whole run, and a folder for the input written as a file.
#include <QByteArray>
#include <QString>

// Prepares the process once (idempotent): application object, database, registry and INI in
// a folder of the run ("ventalio-fuzz-<pid>-XXXXXX" in the temporary folder, where every
// temporary file of the run goes too), and a message service that answers every question
// with its first button and writes nothing. A run that ends normally removes its folder; a
// run that could not (a crash) has it removed by the next run.
void PrepararFuzz();
// Writes `datos` to a file of the temporary folder named `nombre` and returns its path.
QString EscribirEntrada(const QByteArray& datos, const QString& nombre);
// Folder of the run.
QString CarpetaFuzz();

// The tables an import writes, as they stood the first time either function below was called
// (call it before the first run): whether they hold exactly those rows now, and putting them
// back so (the undo a harness performs after a run that has committed or rolled back on its
// own, so that every input finds the database as the first one did).
bool TablasImportacionIntactas();
void RestaurarTablasImportacion();
