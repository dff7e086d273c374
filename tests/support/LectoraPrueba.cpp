/*
 * Sets up the simulated cheque reader and feeds it code lines; installing it works only in builds
 * that define VENTALIO_TEST_LECTORA and returns an empty path otherwise.
 */
#include "support/LectoraPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString InstalarLectoraSimulada(const QString& carpetaPrograma, const QString& modelo) {
#ifdef VENTALIO_TEST_LECTORA
    const QString carpeta = carpetaPrograma + QStringLiteral("/Lectoras/") + modelo;
    if (!QDir().mkpath(carpeta + QStringLiteral("/Entrada"))) return {};
    const QString libreria = carpeta + u'/' + QFileInfo(QStringLiteral(VENTALIO_TEST_LECTORA)).fileName();
    // QFile::copy does not overwrite, so files left by an earlier install are removed first.
    QFile::remove(libreria);
    QFile::remove(carpeta + QStringLiteral("/Config.ini"));
    if (!QFile::copy(QStringLiteral(VENTALIO_TEST_LECTORA), libreria)) return {};
    if (!QFile::copy(QStringLiteral(VENTALIO_TEST_LECTORA_CONFIG), carpeta + QStringLiteral("/Config.ini"))) return {};
    return carpeta + QStringLiteral("/Entrada");
#else
    Q_UNUSED(carpetaPrograma);
    Q_UNUSED(modelo);
    return {};
#endif
}

bool SoltarLineaCodigo(const QString& carpeta, const QString& nombre, const QString& linea) {
    // The line is written under .tmp and then renamed to .txt, so a folder watcher never sees a
    // half-written file.
    const QString tmp = carpeta + u'/' + nombre + QStringLiteral(".tmp");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(linea.toUtf8() + "\r\n");
    f.close();
    return QFile::rename(tmp, carpeta + u'/' + nombre + QStringLiteral(".txt"));
}
