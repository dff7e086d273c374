#pragma once
// How the program ends: the orderly stop of the database, the end of the event loops, and
// the inactivity close that first takes down every window open above the main one.
#include <QList>
#include <functional>

class QCloseEvent;
class QTimer;
class QWidget;

// Ends the program: every running event loop is left and the main loop returns `codigo`.
// Tests replace the action to watch it.
void FinPrograma(int codigo = 0);
using AccionFinPrograma = std::function<void(int codigo)>;
void FijarAccionFinPrograma(AccionFinPrograma accion);  // empty: the real one
// Whether FinPrograma was called in this run.
bool ProgramaTerminado();

// The inactivity close is under way: code that comes back from a modal window must return
// at once and ask nothing.
bool CerrandoAplicacion();
// Puts the two flags above back to their start state (tests, and a new start in the run).
void ReiniciarCierre();

// The orderly stop of the database: closeConnection (when open), GuardarBBDDCifrada (the
// encrypting compaction), gobjConexion released. Shows its problems; never raises.
void GuardarYLiberarBBDD();

// The user closing the logon or the main window: asks whether to leave the program (676,
// title 675). On yes stops the window's TmrInactividad, stores the database back
// (GuardarYLiberarBBDD), removes the mouse hook, accepts `event` and returns true; when the
// user stays, ignores `event` and returns false.
bool ConfirmarSalidaPrograma(QCloseEvent* event, QTimer* tmrInactividad);

// One tick of a window's TmrInactividad: the tick rule, the shortened interval and, at the
// limit without activity, the countdown FrmCerrarApp. True when the countdown ran out
// (glngContadorInactividad is -1): the caller closes the program. When the user stays the
// timer is running again on return.
bool TickInactividad(QTimer* tmrInactividad);

// The windows the inactivity close takes down. Each window of the program (VentanaVTL)
// registers itself when built and leaves when destroyed; registering twice is harmless.
void RegistrarVentanaCierre(QWidget* ventana);
void OlvidarVentanaCierre(QWidget* ventana);
// The registered windows still alive, newest first.
QList<QWidget*> VentanasRegistradasCierre();

// The inactivity close: sets the closing flag, closes the registered windows newest first
// (rejecting dialogs, never deleting them under their own modal loop) and any other modal
// window still open, and runs `alFinal` once the modal loops have unwound.
void DescargarVentanasYTerminar(std::function<void()> alFinal);
