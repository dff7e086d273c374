/*
 * Handles the designer's template files. It names a chosen file, places the per-user working
 * options, saves a template with those options as one pair through SustitucionPlantilla, and opens
 * a pair back. An opened pair's options can then replace the working file through
 * ReemplazoFichero. The options bytes are read whole before any save starts.
 */
#include "seqimport/designer/ArchivosPlantilla.h"

#include "base/AppError.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/ReemplazoFichero.h"
#include "seqimport/SustitucionPlantilla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ArchivosPlantilla {

// Only the file name is checked, case-insensitively. For example, "a.SEC" is kept, while
// "x.sec.txt" becomes "x.sec.txt.sec".
QString NombrePlantilla(const QString& ruta) {
    if (QFileInfo(ruta).fileName().endsWith(QLatin1String(".sec"), Qt::CaseInsensitive)) return ruta;
    return ruta + QStringLiteral(".sec");
}

// The folder is created if missing each time the path is asked for.
QString RutaOpcionesTrabajo() {
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/ventalio");
    QDir().mkpath(carpeta);
    return carpeta + QStringLiteral("/tmp.opc");
}

namespace {
// Reads the whole file. A file that cannot be opened raises AppError 75.
QByteArray LeerOpcionesTrabajo(const QString& rutaOpcionesTrabajo) {
    QFile trabajo(rutaOpcionesTrabajo);
    if (!trabajo.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("No se pudieron leer las opciones %1: %2").arg(rutaOpcionesTrabajo, trabajo.errorString()),
                       QStringLiteral("frmCrearPlantilla.CrearFichero"));
    return trabajo.readAll();
}
}  // namespace

void Guardar(const QString& rutaPlantilla, const Plantilla& plantilla, const QString& rutaOpcionesTrabajo) {
    // Both arguments are built before the pair is saved, so unreadable options stop the save
    // before anything is written.
    SustitucionPlantilla::Guardar(rutaPlantilla, EscribirPlantilla(plantilla), LeerOpcionesTrabajo(rutaOpcionesTrabajo));
}

bool Guardar(const QString& rutaPlantilla, const Plantilla& plantilla, const QString& rutaOpcionesTrabajo,
             const std::optional<SustitucionPlantilla::Par>& sustituido) {
    return SustitucionPlantilla::GuardarSiSigue(rutaPlantilla, EscribirPlantilla(plantilla),
                                                LeerOpcionesTrabajo(rutaOpcionesTrabajo), sustituido);
}

PlantillaAbierta Abrir(const QString& ruta, const std::function<void(const char*)>& paso) {
    // The options path comes from RutaOpciones, and the template is parsed from the bytes of the
    // pair.
    SustitucionPlantilla::Par par = SustitucionPlantilla::Leer(ruta, RutaOpciones(ruta), paso);
    return {LeerPlantilla(par.plantilla, ruta), std::move(par.opciones)};
}

void PonerOpcionesTrabajo(const std::optional<QByteArray>& opciones, const QString& rutaOpcionesTrabajo,
                          const std::function<void(const char*)>& paso) {
    // Without options, only the leftover copies are removed; the working file itself is untouched.
    if (!opciones) {
        ReemplazoFichero::QuitarRestos(rutaOpcionesTrabajo);
        return;
    }
    QString error;
    if (!ReemplazoFichero::Reemplazar(rutaOpcionesTrabajo, *opciones, &error, paso))
        throw AppError(75, QStringLiteral("No se pudieron copiar las opciones en %1: %2").arg(rutaOpcionesTrabajo, error),
                       QStringLiteral("frmCrearPlantilla"));
}

}  // namespace ArchivosPlantilla
