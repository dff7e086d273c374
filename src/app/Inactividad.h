#pragma once
// Inactivity watch: the tick rule shared by the logon window and the main window, and the
// one place where the intervals of the program's timers are kept (tests run them in
// milliseconds, or at once).
//
// State lives in the globals glngInactividad (limit in ticks; 0 or less: no watch),
// glngContadorInactividad (ticks without activity; -1 once the countdown ran out) and
// gblnActividad (activity seen since the last tick).

struct IntervalosInactividad {
    int tick = 50000;         // TmrInactividad, at design
    int tickCorto = 32700;    // TmrInactividad from the tick that leaves the count one below the limit
    int cuentaAtras = 1000;   // FrmCerrarApp's TmrFin
    int pasosCuentaAtras = 30;  // ticks of TmrFin until the program closes
    int progreso = 300;       // how long an import runs before its progress box shows
    int progresoInforme = 600;  // the same for a report being laid out or drawn
};

const IntervalosInactividad& Intervalos();
void FijarIntervalos(const IntervalosInactividad& intervalos);
void RestablecerIntervalos();

// Result of one tick of TmrInactividad.
struct ResultadoTick {
    bool acortar = false;            // the timer's interval becomes Intervalos().tickCorto for good
    bool mostrarCuentaAtras = false; // the limit was reached without activity: show FrmCerrarApp
};

// Applies one tick to the globals: count the tick, tell when to shorten the interval, reset on
// activity, and tell when the countdown is due.
ResultadoTick AplicarTickInactividad();

// Activity that resets the count at once (any mouse message of the program).
void ActividadRaton();
// Activity that the next tick turns into a reset (keys, the logon window's mouse move).
void MarcarActividad();

// The countdown ran out: the program is closing and windows close without asking.
bool CuentaAtrasAgotada();
