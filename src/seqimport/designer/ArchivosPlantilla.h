#pragma once
// The files of the template designer: the name of a chosen template, the per-user working
// options file, and the save of a template with a copy of the working options beside it.
#include "seqimport/FormatoPlantilla.h"

#include <QString>

namespace ArchivosPlantilla {

// A chosen name whose extension is not ".sec" in any case gets ".sec" appended.
QString NombrePlantilla(const QString& ruta);
// "tmp.opc" in the user's configuration folder (…/ventalio/tmp.opc).
QString RutaOpcionesTrabajo();

// Saves the template's lines and a copy of the working options as one pair
// (SustitucionPlantilla): an existing template becomes its ".bak". AppError 75 when the
// working options cannot be read or the pair cannot be written.
void Guardar(const QString& rutaPlantilla, const Plantilla& plantilla, const QString& rutaOpcionesTrabajo);

}  // namespace ArchivosPlantilla
