#pragma once
// The closing countdown: shown modally by an inactivity tick when the limit is reached. It
// counts down and either lets the user stay (count 0) or, when it runs out, sets
// glngContadorInactividad to -1 so that the caller closes the program.
#include "app/ui/VentanaVTL.h"

class QLabel;
class QLineEdit;
class BotonComando;
class QTimer;

class FrmCerrarApp : public VentanaVTL {
    Q_OBJECT
public:
    explicit FrmCerrarApp(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* TxtTiempo;  // read-only: the remaining seconds are kept apart from the text
    QLabel* Label2;
    BotonComando* cmdCancelar;
    QTimer* TmrFin;

    // Ticks of TmrFin so far.
    qint16 Ticks() const { return m_ticks; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TmrFin_Timer();
    void cmdCancelar_Click();
    void Descargar();

    qint16 m_ticks = 0;
    int m_segundos = 30;
};
