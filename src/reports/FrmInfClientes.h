#pragma once
// The clients report's options: the order (key, name or account). Stays open after each report.
#include "app/ui/VentanaVTL.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

class FrmInfClientes : public VentanaVTL {
    Q_OBJECT
public:
    explicit FrmInfClientes(QWidget* parent = nullptr);
    static void Mostrar(QWidget* padre);

    QGroupBox* FraParametros;
    QRadioButton* OptOrdenacion[3];  // 0 by key, 1 by name, 2 by account
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

    void CmdAceptar_Click();

protected:
    void Form_Load() override;
};
