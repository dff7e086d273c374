/*
 * Keeps one creator in a function-local static, which each registration replaces; asking for a
 * reader before any registration gives nullptr and an explanatory error.
 */
#include "app/LectoraPrograma.h"

namespace {
CreadorLectora& Creador() {
    static CreadorLectora creador;
    return creador;
}
}  // namespace

void RegistrarCreadorLectora(CreadorLectora creador) { Creador() = std::move(creador); }

std::unique_ptr<ObjetoLectora> CrearObjetoLectora(const QString& lectora, QString* error) {
    if (!Creador()) {
        if (error) *error = QStringLiteral("No hay ninguna biblioteca de lectora en el programa.");
        return nullptr;
    }
    return Creador()(lectora, error);
}
