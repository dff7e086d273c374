#pragma once
// The about box: the program's title and version, and the system-information command.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QLabel;

class frmAbout : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    BotonComando* cmdSysInfo;
    BotonComando* cmdCerrar;
};
