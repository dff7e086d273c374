#pragma once
// Search of the document grid: by client, due date or amount.
#include "mainwindow/FrmBusqueda.h"

class FrmBusquedadeTalones : public FrmBusqueda {
    Q_OBJECT
public:
    FrmBusquedadeTalones(QWidget* padre, Spread* sprTalones);
};
