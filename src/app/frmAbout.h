#pragma once
// The about box: the program's title and version, and the system-information command.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QLabel;

// Starts the system-information tool (LanzarInfoSistema) or says that there is none.
void MostrarInfoSistema();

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
