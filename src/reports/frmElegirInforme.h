#pragma once
// The report chooser: opens the documents report's or the clients report's option window
// on top of itself and stays open underneath.
#include "app/ui/VentanaVTL.h"

class QFrame;
class QPushButton;

class frmElegirInforme : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmElegirInforme(QWidget* parent = nullptr);
    static void Mostrar(QWidget* padre);

    QFrame* Picture1;
    QPushButton* cmdInformeTalones;
    QPushButton* cmdInformeBene;
    QPushButton* CmdCancelar;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
