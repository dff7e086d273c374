#pragma once
// The line dialog of the template designer: a line's description, its key value with the
// zone that holds it, and an optional second key. intModo 1 adds a line, 2 changes the
// current one.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QLineEdit;
class frmCrearPlantilla;

class frmLineas : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmLineas(frmCrearPlantilla* disenador);

    int intModo = 1;
    QLineEdit* txtDescripcion;
    QLineEdit* txtValor;
    QLineEdit* txtDesde;
    QLineEdit* txtTamano;
    QLineEdit* txtValor2;
    QLineEdit* txtDesde2;
    QLineEdit* txtTamano2;
    BotonComando* cmdAceptar;
    BotonComando* cmdCancelar;

    void cmdAceptar_Click();

protected:
    void Form_Load() override;

private:
    frmCrearPlantilla* m_disenador;
};
