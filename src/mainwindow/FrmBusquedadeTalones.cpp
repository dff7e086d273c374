/*
 * Opens the shared search on the document grid with three fields; column 4 holds amounts and the
 * text is limited to 36 characters.
 */
#include "mainwindow/FrmBusquedadeTalones.h"

FrmBusquedadeTalones::FrmBusquedadeTalones(QWidget* padre, Spread* sprTalones)
    : FrmBusqueda(padre, sprTalones, QStringLiteral("FrmBusquedadeTalones"), 7913, {{38, 2}, {609, 5}, {590, 4}}, 36, 4) {}
