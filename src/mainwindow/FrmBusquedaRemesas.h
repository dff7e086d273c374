#pragma once
// Search of the remittance grid: by description or amount.
#include "mainwindow/FrmBusqueda.h"

class FrmBusquedaRemesas : public FrmBusqueda {
    Q_OBJECT
public:
    FrmBusquedaRemesas(QWidget* padre, Spread* sprRemesas);
};
