#pragma once
// The files of the template designer: the name of a chosen template, the per-user working
// options file, the save of a template with a copy of the working options beside it, and
// opening a template with its options.
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/SustitucionPlantilla.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace ArchivosPlantilla {

// A chosen name whose extension is not ".sec" in any case gets ".sec" appended.
QString NombrePlantilla(const QString& ruta);
// "tmp.opc" in the user's configuration folder (…/ventalio/tmp.opc).
QString RutaOpcionesTrabajo();

// Saves the template's lines and a copy of the working options as one pair
// (SustitucionPlantilla): an existing template becomes its ".bak". AppError 75 when the
// working options cannot be read or the pair cannot be written.
void Guardar(const QString& rutaPlantilla, const Plantilla& plantilla, const QString& rutaOpcionesTrabajo);
// The same, made only while what stands at the template's place is still `sustituido`
// (SustitucionPlantilla::GuardarSiSigue): false, nothing written, when another copy has saved
// or removed the template since it was read.
bool Guardar(const QString& rutaPlantilla, const Plantilla& plantilla, const QString& rutaOpcionesTrabajo,
             const std::optional<SustitucionPlantilla::Par>& sustituido);

// A template read for the designer, with its options as they were saved with it.
struct PlantillaAbierta {
    Plantilla plantilla;
    std::optional<QByteArray> opciones;  // none when the template has no options file
};
// Reads the template at `ruta` and its options file as one save left them
// (SustitucionPlantilla::Leer, which calls `paso`), the template checked whole. AppError when
// either cannot be read or the template is malformed; nothing is changed.
PlantillaAbierta Abrir(const QString& ruta, const std::function<void(const char*)>& paso = {});
// Puts the options of a template opened in place of the working options file in one step
// (ReemplazoFichero: written whole beside it, then renamed over it), so that a kill leaves the
// old file or the new one; first removes the copies an opening killed on the way left. Without
// options the working options stay as they are (their leftover copies go all the same). `paso`
// (tests) is called after each step. AppError 75 when it cannot; the old file is then as it was.
void PonerOpcionesTrabajo(const std::optional<QByteArray>& opciones, const QString& rutaOpcionesTrabajo,
                          const std::function<void(const char*)>& paso = {});

}  // namespace ArchivosPlantilla
