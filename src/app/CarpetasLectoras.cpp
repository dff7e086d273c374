/*
 * Finds each cheque-reader model's plugin library and settings file in its folder under
 * "Lectoras", matching their names without regard to case, and lists a model only when both are
 * found. Each path lookup first rejects a name that is empty, "." or "..", or holds a slash or
 * backslash. OlvidarLectora clears the stored model choice only while it still names the given
 * model.
 */
#include "app/CarpetasLectoras.h"

#include "app/Configuracion.h"
#include "data/ClassRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A model name must be one folder name, never a path.
bool NombreValido(const QString& lectora) {
    return !lectora.isEmpty() && lectora != u'.' && lectora != QStringLiteral("..") &&
           !lectora.contains(u'/') && !lectora.contains(u'\\');
}

// The file of `carpeta` named `nombre` without regard to case; empty when there is none.
QString BuscarFichero(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    if (!dir.exists()) return QString();
    // The exact spelling is tried first, so the folder listing is read only when the case differs.
    const QFileInfo exacto(dir.filePath(nombre));
    if (exacto.isFile()) return exacto.filePath();
    // Listing in name order means that when several names match in different case, the first in
    // that order wins.
    const QFileInfoList ficheros = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : ficheros)
        if (fi.fileName().compare(nombre, Qt::CaseInsensitive) == 0) return fi.filePath();
    return QString();
}

}  // namespace

QString NombreLibreriaLectora() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Scanvel.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libScanvel.dylib");
#else
    return QStringLiteral("libScanvel.so");
#endif
}

QString NombreConfigLectora() { return QStringLiteral("Config.ini"); }

QString CarpetaLectoras() { return CarpetaPrograma() + QStringLiteral("/Lectoras"); }

QString RutaLibreriaLectora(const QString& lectora) {
    if (!NombreValido(lectora)) return QString();
    return BuscarFichero(CarpetaLectoras() + u'/' + lectora, NombreLibreriaLectora());
}

QString RutaConfigLectora(const QString& lectora) {
    if (!NombreValido(lectora)) return QString();
    return BuscarFichero(CarpetaLectoras() + u'/' + lectora, NombreConfigLectora());
}

QStringList ListaLectoras() {
    QStringList modelos;
    const QDir dir(CarpetaLectoras());
    if (!dir.exists()) return modelos;
    // A hidden folder counts too; on Linux a folder holding "LIBSCANVEL.SO" and "config.ini"
    // qualifies.
    const QStringList carpetas = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& c : carpetas)
        if (!RutaLibreriaLectora(c).isEmpty() && !RutaConfigLectora(c).isEmpty()) modelos.append(c);
    return modelos;
}

bool blnHayLectoras() { return !ListaLectoras().isEmpty(); }

bool blnExisteConfigLectora(const QString& lectora) { return !RutaConfigLectora(lectora).isEmpty(); }

void OlvidarLectora(const QString& lectora) {
    // The predicate gets the stored value, so the value is emptied only when it still equals
    // `lectora`.
    ClassRegistry().CreateKeyValueSi(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\ventalio"), QStringLiteral("Lectora"),
                                     QString(), [&](const QVariant& guardado) { return guardado.toString() == lectora; });
}
