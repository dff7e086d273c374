#pragma once
// The program's start (Main) and the default instances of the two windows that can be the
// main window of the moment: the logon window and the main window.
#include <QString>

class frmLogon;
class frmVTL;

// The entry point, run once the application object exists: refuses a second copy for the
// same user, shows the logon window (whose load runs the whole start-up), builds the four
// remittance type captions and, when the start-up failed, unloads the logon window.
// True when the program goes on in the event loop. `carpetaBloqueo`: folder of the
// one-copy lock (empty: the user's runtime folder).
bool Main(const QString& carpetaBloqueo = {});
// Whether Main is still running (the first start-up, as opposed to "Cambio de usuario").
bool MainEnCurso();
// Gives up the one-copy lock (tests; the program keeps it until it ends).
void SoltarInstanciaUnica();

// The logon window: a new instance, shown modeless; its load runs the start-up.
frmLogon* MostrarLogon();
frmLogon* LogonCargado();  // the loaded instance, or null
// The main window: a new instance when none is loaded, shown modeless.
frmVTL* MostrarVTL();
frmVTL* VTLCargado();
// Unloads the loaded instance, if any: the logon and the main window reach each other
// through these, never through each other's headers.
void DescargarLogon();
void DescargarVTL();
// Forget the default instance (the window's unload calls these).
void OlvidarLogon(frmLogon* frm);
void OlvidarVTL(frmVTL* frm);
