/*
 * Starts the separate test program with the database path first and the orders after, waits up to
 * a minute, and returns its standard output split into non-empty lines.
 */
#include "support/OtraCopiaPrueba.h"

#include <QProcess>

#include <cstdio>

QStringList OtraCopiaPrograma(const QString& baseDeDatos, const QStringList& ordenes) {
    QProcess p;
    p.start(QStringLiteral(VENTALIO_TEST_OTRA_COPIA), QStringList{baseDeDatos} + ordenes);
    const bool acabada = p.waitForFinished(60000);
    if (!acabada || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "otra_copia: %s\n", p.readAllStandardError().constData());
        // Any failure prints its standard error and returns the single line "error".
        return {QStringLiteral("error")};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
