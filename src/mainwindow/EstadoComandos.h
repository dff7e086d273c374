#pragma once
// The enabled state of the main window's commands: one value with a flag per command, read
// by both the toolbar and the menus, so the two can never disagree on the order of the flags.
struct EstadoComandos {
    bool blnExportar = false;
    bool blnImportar = false;
    bool blnAlta = false;
    bool blnBaja = false;
    bool blnModificacion = false;
    bool blnModifMasiva = false;
    bool blnCambiamoneda = false;
    bool blnClientes = false;
    bool blnordenantes = false;
    bool blnMarcar = false;
    bool blnDesmarcar = false;
    bool blnInformes = false;
    bool blnEurocalc = false;
    bool blnHistoricos = false;
    bool blnBuscar = false;
    bool blnAyuda = false;
    bool blnUsuario = false;
    bool blnSalir = false;

    // The states the window goes through.
    static EstadoComandos Carga();
    static EstadoComandos ListaVacia();
    static EstadoComandos RemesasConFilas(bool blnHistoricos);
    static EstadoComandos TalonesConFilas();

    bool operator==(const EstadoComandos&) const = default;
};
