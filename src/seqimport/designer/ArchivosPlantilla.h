#pragma once
// The files of the template designer: the names derived from a chosen template path, the
// per-user working options file, and the save that never leaves a half-written pair.
#include "seqimport/FormatoPlantilla.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ArchivosPlantilla {

// A chosen name whose extension is not ".sec" in any case gets ".sec" appended.
QString NombrePlantilla(const QString& ruta);
// The backup (".bak") of a template path: its final extension replaced. (The options file
// beside a template is RutaOpciones.)
QString Companero(const QString& rutaPlantilla, const QString& extension);
// "tmp.opc" in the user's configuration folder (…/ventalio/tmp.opc).
QString RutaOpcionesTrabajo();

// Writes the template's lines and a copy of the working options beside it: both go to
// temporary files in the template's folder first; only when both are complete is an existing
// template moved to ".bak" (replacing an older one) and the two renamed into place. On a
// failure the old template, its options and its backup stay as they were and the error
// describes the step.
bool Guardar(const QString& rutaPlantilla, const Plantilla& plantilla, const QString& rutaOpcionesTrabajo, QString& error);

// Tests: a step ("plantilla", "opciones", "renombrar", "renombrar opciones") that fails on purpose.
void FijarFalloPrueba(std::function<bool(const QString& paso)> fallo);

}  // namespace ArchivosPlantilla
