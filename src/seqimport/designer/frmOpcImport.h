#pragma once
// The options dialog of the template designer: how the user's file writes amounts, the four
// remittance types, the order indicator and the sign of a reference amount. It reads and
// writes the working options file only.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QComboBox;
class QLabel;
class QLineEdit;

class frmOpcImport : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmOpcImport(QWidget* parent = nullptr);

    QComboBox* cmbSeparador;
    QLabel* lblNumDec;
    QLineEdit* txtNumDec;
    QLineEdit* txtQVMenor;
    QLineEdit* txtQVMayor;
    QLineEdit* txtOtrasEntMenor;
    QLineEdit* txtOtrasEntMayor;
    QLineEdit* txtAlPortador;
    QLineEdit* txtOtros;
    QLineEdit* txtNegativo;
    QLineEdit* txtPositivo;
    BotonComando* cmdAceptar;
    BotonComando* cmdCancelar;

    // Checks the boxes and writes the ten lines; false (with the message shown and the focus
    // on the box) when a check fails or the file cannot be written.
    bool GuardarOpciones(const QString& ruta);
    void CargarOpciones();
    void cmdAceptar_Click();

protected:
    void Form_Load() override;

private:
    void MostrarDecimales();
};
