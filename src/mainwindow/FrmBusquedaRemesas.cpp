/*
 * Opens the shared search on the remittance grid with two fields, where column 3 holds the amount,
 * and clears gblnNoRecargarRemesas.
 */
#include "mainwindow/FrmBusquedaRemesas.h"

#include "app/Globals.h"

FrmBusquedaRemesas::FrmBusquedaRemesas(QWidget* padre, Spread* sprRemesas)
    : FrmBusqueda(padre, sprRemesas, QStringLiteral("FrmBusquedaRemesas"), 7912, {{42, 2}, {590, 3}}, 50, 3) {
    gblnNoRecargarRemesas = false;
}
