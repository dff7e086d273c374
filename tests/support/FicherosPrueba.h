#pragma once
// Files a test prepares: written whole, replacing what was there.
#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole content of `ruta` (created or emptied first). False when the
// file cannot be opened for writing or not everything was written.
bool EscribirFichero(const QString& ruta, const QByteArray& bytes = {});
