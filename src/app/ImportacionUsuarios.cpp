/*
 * Keeps one process-wide registered pair of import functions and forwards each call to it. A call
 * raises AppError when the function it needs is empty, and registering again replaces the earlier
 * pair.
 */
#include "app/ImportacionUsuarios.h"

#include "base/AppError.h"

namespace {
// A function-local static, so the registration exists on first use whatever the order in which
// statics are initialised.
ImportacionUsuarios& Registrada() {
    static ImportacionUsuarios i;
    return i;
}
AppError NoDisponible() {
    return AppError(ErrNum::ArgumentoInvalido, QStringLiteral("La importación de usuarios no está disponible."),
                    QStringLiteral("ImportacionUsuarios"));
}
}  // namespace

void RegistrarImportacionUsuarios(ImportacionUsuarios importacion) { Registrada() = std::move(importacion); }

// Both functions must be set; a half-filled registration counts as none.
bool HayImportacionUsuarios() { return Registrada().huella && Registrada().importar; }

QString HuellaFicheroUsuarios(const QString& fichero) {
    if (!Registrada().huella) throw NoDisponible();
    return Registrada().huella(fichero);
}

QList<Rechazo> ImportarUsuariosEmpresas(const QString& fichero, const PeticionImportacionUsuarios& peticion) {
    if (!Registrada().importar) throw NoDisponible();
    return Registrada().importar(fichero, peticion);
}

QString TextoImportacionSoloAdministrador() {
    return QStringLiteral("Para importar usuarios indique el usuario y la password de un administrador del sistema.");
}
