#include "seqimport/designer/ArchivosPlantilla.h"

#include "base/AppError.h"
#include "seqimport/SustitucionPlantilla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ArchivosPlantilla {

QString NombrePlantilla(const QString& ruta) {
    if (QFileInfo(ruta).fileName().endsWith(QLatin1String(".sec"), Qt::CaseInsensitive)) return ruta;
    return ruta + QStringLiteral(".sec");
}

QString RutaOpcionesTrabajo() {
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/ventalio");
    QDir().mkpath(carpeta);
    return carpeta + QStringLiteral("/tmp.opc");
}

void Guardar(const QString& rutaPlantilla, const Plantilla& plantilla, const QString& rutaOpcionesTrabajo) {
    QFile trabajo(rutaOpcionesTrabajo);
    if (!trabajo.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("No se pudieron leer las opciones %1: %2").arg(rutaOpcionesTrabajo, trabajo.errorString()),
                       QStringLiteral("frmCrearPlantilla.CrearFichero"));
    SustitucionPlantilla::Guardar(rutaPlantilla, EscribirPlantilla(plantilla), trabajo.readAll());
}

}  // namespace ArchivosPlantilla
