/*
 * Finds the system-information tool through two registry places and starts it through a
 * replaceable launcher. Once the first place yields a non-empty string, its launch result is
 * returned without trying the second place. The second place is used only if the file built from
 * it exists.
 */
#include "app/InfoSistema.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
// Starts only an existing regular executable file, by its absolute path and detached; false
// otherwise.
bool LanzarReal(const QString& programa) {
    const QFileInfo fi(programa);
    if (!fi.exists() || !fi.isFile() || !fi.isExecutable()) return false;
    return QProcess::startDetached(fi.absoluteFilePath(), QStringList{});
}

LanzadorPrograma& Lanzador() {
    static LanzadorPrograma lanzador;
    return lanzador;
}

bool Lanzar(const QString& programa) {
    // A launcher that was set replaces the real start entirely.
    if (Lanzador()) return Lanzador()(programa);
    return LanzarReal(programa);
}

}  // namespace

void FijarLanzadorPrograma(LanzadorPrograma lanzador) { Lanzador() = std::move(lanzador); }

bool LeerValorRegistro(HKEY raiz, const QString& rutaClave, const QString& nombreValor, QString& valor) {
    valor.clear();
    ClassRegistry reg;
    if (!reg.ExistKey(raiz, rutaClave)) return false;
    const QVariant v = reg.QueryKey(raiz, rutaClave, nombreValor);
    if (v.typeId() != QMetaType::QString) return false;  // only string values are wanted here
    valor = v.toString();
    // An empty string counts as missing, so the caller moves on to the next place.
    return !valor.isEmpty();
}

bool LanzarInfoSistema() {
    // Any exception from the registry or the launch is reported as false.
    try {
        QString ruta;
        if (LeerValorRegistro(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                              QStringLiteral("PATH"), ruta))
            return Lanzar(ruta);
        QString carpeta;
        if (LeerValorRegistro(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                              QStringLiteral("MSINFO"), carpeta)) {
            const QString programa = QDir(carpeta).filePath(QStringLiteral("MSINFO32.EXE"));
            if (QFileInfo::exists(programa)) return Lanzar(programa);
        }
        return false;
    } catch (...) {
        return false;
    }
}
