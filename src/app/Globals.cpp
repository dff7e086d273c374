/*
 * Restores both global structs to their default member values, for tests.
 */
#include "app/Globals.h"

void ReiniciarGlobales() {
    gAjustes = Ajustes{};
    gSesion = Sesion{};
}
