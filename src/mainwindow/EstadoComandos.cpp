/*
 * Builds the command states the main window switches between. Each state starts from Base, which
 * sets the flags for import, entry, clients, blnordenantes, the calculator, help, user and exit,
 * and then turns on its own extra flags; a flag no one sets stays false.
 */
#include "mainwindow/EstadoComandos.h"

namespace {
// What every state enables.
EstadoComandos Base() {
    EstadoComandos e;
    e.blnImportar = e.blnAlta = e.blnClientes = e.blnordenantes = true;
    e.blnEurocalc = e.blnAyuda = e.blnUsuario = e.blnSalir = true;
    return e;
}
}  // namespace

EstadoComandos EstadoComandos::Carga() {
    EstadoComandos e = Base();
    e.blnHistoricos = true;
    return e;
}

EstadoComandos EstadoComandos::ListaVacia() { return Base(); }

// The history flag is the caller's choice here. Carga always sets it and TalonesConFilas leaves it
// off.
EstadoComandos EstadoComandos::RemesasConFilas(bool blnHistoricos) {
    EstadoComandos e = Base();
    e.blnExportar = e.blnBaja = e.blnModificacion = e.blnInformes = e.blnBuscar = true;
    e.blnHistoricos = blnHistoricos;
    return e;
}

EstadoComandos EstadoComandos::TalonesConFilas() {
    EstadoComandos e = Base();
    e.blnExportar = e.blnBaja = e.blnModificacion = e.blnModifMasiva = true;
    e.blnMarcar = e.blnDesmarcar = e.blnInformes = e.blnBuscar = true;
    return e;
}
