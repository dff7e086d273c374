#include "seqimport/designer/ArchivosPlantilla.h"

#include "seqimport/FormatoOpciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>

namespace ArchivosPlantilla {

namespace {
std::function<bool(const QString&)>& Fallo() {
    static std::function<bool(const QString&)> f;
    return f;
}
bool FallaPaso(const QString& paso) { return Fallo() && Fallo()(paso); }
}  // namespace

void FijarFalloPrueba(std::function<bool(const QString&)> fallo) { Fallo() = std::move(fallo); }

QString NombrePlantilla(const QString& ruta) {
    if (QFileInfo(ruta).fileName().endsWith(QLatin1String(".sec"), Qt::CaseInsensitive)) return ruta;
    return ruta + QStringLiteral(".sec");
}

QString Companero(const QString& rutaPlantilla, const QString& extension) {
    const QFileInfo fi(rutaPlantilla);
    const QString nombre = fi.fileName();
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    const QString base = punto > 0 ? nombre.left(punto) : nombre;
    return QDir(fi.path()).filePath(base + extension);
}

QString RutaOpcionesTrabajo() {
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/ventalio");
    QDir().mkpath(carpeta);
    return carpeta + QStringLiteral("/tmp.opc");
}

bool Guardar(const QString& rutaPlantilla, const Plantilla& plantilla, const QString& rutaOpcionesTrabajo, QString& error) {
    const QString opc = RutaOpciones(rutaPlantilla);
    const QString bak = Companero(rutaPlantilla, QStringLiteral(".bak"));
    const QString tmpSec = rutaPlantilla + QStringLiteral(".nuevo");
    const QString tmpOpc = opc + QStringLiteral(".nuevo");
    auto limpiar = [&] {
        QFile::remove(tmpSec);
        QFile::remove(tmpOpc);
    };
    QFile::remove(tmpSec);
    QFile::remove(tmpOpc);
    const QByteArray datos = EscribirPlantilla(plantilla);
    QFile f(tmpSec);
    if (FallaPaso(QStringLiteral("plantilla")) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(datos) != datos.size() || !f.flush()) {
        f.close();
        error = QStringLiteral("No se pudo escribir el fichero %1").arg(tmpSec);
        limpiar();
        return false;
    }
    f.close();
    if (FallaPaso(QStringLiteral("opciones")) || !QFile::copy(rutaOpcionesTrabajo, tmpOpc)) {
        error = QStringLiteral("No se pudieron copiar las opciones %1 en %2").arg(rutaOpcionesTrabajo, tmpOpc);
        limpiar();
        return false;
    }
    const bool existia = QFile::exists(rutaPlantilla);
    const QString bakViejo = bak + QStringLiteral(".viejo");
    const bool habiaBak = existia && QFile::exists(bak);
    if (existia) {
        QFile::remove(bakViejo);
        if (habiaBak && !QFile::rename(bak, bakViejo)) {
            error = QStringLiteral("No se pudo apartar la copia %1").arg(bak);
            limpiar();
            return false;
        }
        if (!QFile::rename(rutaPlantilla, bak)) {
            error = QStringLiteral("No se pudo guardar la copia %1").arg(bak);
            if (habiaBak) QFile::rename(bakViejo, bak);
            limpiar();
            return false;
        }
    }
    // Both renames replace their target in one step.
    auto renombrar = [](const QString& de, const QString& a) {
        std::error_code ec;
        std::filesystem::rename(de.toStdString(), a.toStdString(), ec);
        return !ec;
    };
    auto deshacer = [&] {
        if (existia) {
            renombrar(bak, rutaPlantilla);
            if (habiaBak) renombrar(bakViejo, bak);
        }
        limpiar();
    };
    if (FallaPaso(QStringLiteral("renombrar")) || !renombrar(tmpSec, rutaPlantilla)) {
        error = QStringLiteral("No se pudo escribir la plantilla %1").arg(rutaPlantilla);
        deshacer();
        return false;
    }
    if (FallaPaso(QStringLiteral("renombrar opciones")) || !renombrar(tmpOpc, opc)) {
        error = QStringLiteral("No se pudo escribir el fichero de opciones %1").arg(opc);
        if (!existia) QFile::remove(rutaPlantilla);
        deshacer();
        return false;
    }
    QFile::remove(bakViejo);
    return true;
}

}  // namespace ArchivosPlantilla
