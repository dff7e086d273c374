/*
 * Writes a test file whole, truncating it first; a short write counts as failure.
 */
#include "support/FicherosPrueba.h"

#include <QFile>

bool EscribirFichero(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}
