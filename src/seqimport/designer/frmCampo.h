#pragma once
// The field dialog of the template designer: a field's description, the sample row it was
// taken from, its zone and its type. intModo 1 adds a field to the line named by the hidden
// labels, 2 changes the current field. A changed field that was associated gets its
// association back when the dialog closes, whichever way.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QComboBox;
class QLabel;
class QLineEdit;
class frmCrearPlantilla;

class frmCampo : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmCampo(frmCrearPlantilla* disenador);

    int intModo = 1;
    QLineEdit* txtDescripcion;
    QLineEdit* txtLinea;
    QLineEdit* txtDesde;
    QLineEdit* txtTamano;
    QComboBox* cmbTipo;
    QLabel* lblClaveLinea;
    QLabel* lblLinea;
    QLabel* lblAsociado;
    BotonComando* cmdAceptar;
    BotonComando* cmdCancelar;

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // Whether Accept or Cancel already gave the association back.
    bool AsociacionDevuelta() const { return m_devuelta; }

protected:
    void Form_Load() override;

private:
    frmCrearPlantilla* m_disenador;
    bool m_devuelta = false;
};
