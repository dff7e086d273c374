#pragma once
// The documents report's options: the remittance type, the remittances (or all of them) and
// the document states. Stays open after each report.
#include "app/ui/VentanaVTL.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class Spread;

class FrmInfTalones : public VentanaVTL {
    Q_OBJECT
public:
    explicit FrmInfTalones(QWidget* parent = nullptr);
    static void Mostrar(QWidget* padre);

    QRadioButton* optTipo[4];  // 0 QVT, 1 QVN, 2 OET, 3 OEN
    Spread* SprRemesas;
    QGroupBox* FraParametros;
    QCheckBox* ChkRemesas;
    QCheckBox* ChkActivos;
    QCheckBox* chkErroneos;
    QCheckBox* chkDesactivados;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

    void optTipo_Click(int Index);
    void ChkRemesas_Click();
    void SprRemesas_Click(int Col, int Row);
    void CmdAceptar_Click();

protected:
    void Form_Load() override;

private:
    void MostrarErrorCarga(const class AppError& e);
    int TipoElegido() const;
};
