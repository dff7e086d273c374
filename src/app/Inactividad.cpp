#include "app/Inactividad.h"

#include "app/Globals.h"

namespace {
IntervalosInactividad g_intervalos;
}

const IntervalosInactividad& Intervalos() { return g_intervalos; }

void FijarIntervalos(const IntervalosInactividad& intervalos) { g_intervalos = intervalos; }

void RestablecerIntervalos() { g_intervalos = IntervalosInactividad{}; }

ResultadoTick AplicarTickInactividad() {
    ResultadoTick r;
    glngContadorInactividad = glngContadorInactividad + 1;
    if (glngInactividad - glngContadorInactividad == 1) r.acortar = true;
    if (gblnActividad) {
        glngContadorInactividad = 0;
        gblnActividad = false;
    } else if (glngContadorInactividad >= glngInactividad) {
        r.mostrarCuentaAtras = true;
    }
    return r;
}

void ActividadRaton() {
    // Once the countdown has run out the program is closing: a late mouse message must not
    // bring the windows back to asking questions.
    if (glngContadorInactividad == -1) return;
    glngContadorInactividad = 0;
    gblnActividad = true;
}

void MarcarActividad() { gblnActividad = true; }

bool CuentaAtrasAgotada() { return glngContadorInactividad == -1; }
