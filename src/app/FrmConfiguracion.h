#pragma once
// The configuration window: shows the export, history and backup paths of the settings and
// lets the user change the inactivity limit, which is stored in the registry and applied at
// once to the inactivity watch of the main window.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QLabel;
class QLineEdit;
class QTimer;

class FrmConfiguracion : public VentanaVTL {
    Q_OBJECT
public:
    // `tmrInactividad`: the main window's inactivity timer (may be null).
    explicit FrmConfiguracion(QTimer* tmrInactividad, QWidget* parent = nullptr);

    QLabel* Texto;
    QLabel* LblConfiguracion;
    QLabel* LblExport;
    QLabel* lblRutaExport;
    QLabel* LblHist;
    QLabel* lblRutaHist;
    QLabel* LblBackup;
    QLabel* LblDirBackup;
    QLabel* Label1;
    QLineEdit* txtInactividad;
    QLabel* Label2;
    BotonComando* cmdAceptar;

    bool Cambiado() const { return m_cambiado; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdAceptar_Click();
    // Whether the window may close now (asks when something was typed).
    bool PuedeCerrar();

    QTimer* m_tmr;
    bool m_cambiado = false;
};
