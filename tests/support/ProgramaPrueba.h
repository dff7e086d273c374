#pragma once
// Window tests of the whole program (start, logon, main window, inactivity close): taking
// down whatever a run left behind, so that the next test starts clean. Header only: the
// support library itself links no widgets.
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/modCapturar.h"
#include "data/cConexion.h"
#include "logon/frmLogon.h"
#include "mainwindow/frmVTL.h"
#include "support/VentanasPrueba.h"

// Unloads the main and logon windows, closes and releases the connection, lets the single
// instance go, puts the companies window, the end action, the mouse hook, the closing flags,
// the inactivity intervals and the globals back to their start state.
inline void DesmontarPrograma() {
    if (frmVTL* v = VTLCargado()) v->Descargar();
    if (frmLogon* l = LogonCargado()) l->Descargar();
    Vaciar();
    if (ExisteConexion() && gobjConexion().IsOpen()) gobjConexion().closeConnection();
    LiberarConexion();
    SoltarInstanciaUnica();
    RegistrarFrmEmpresas({});
    FijarAccionFinPrograma({});
    QuitarHookRaton(1);
    ReiniciarCierre();
    RestablecerIntervalos();
    ReiniciarGlobales();
}
