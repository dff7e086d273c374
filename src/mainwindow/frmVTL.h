#pragma once
// The main window of a session: menus, toolbar, the tree of remittance types on the left and
// the grid area on the right, the status bar with the session's user and company, and the
// commands that open the program's other windows and tools.
#include "app/ui/VentanaVTL.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QTreeWidget;
class Spread;

class frmVTL : public VentanaPrincipalVTL {
    Q_OBJECT
public:
    explicit frmVTL(QWidget* parent = nullptr);
    ~frmVTL() override;

    // Unload from code: no question; the mouse watch removed; the instance released.
    void Descargar();

    QMenu* mnuArchivo;
    QAction* mnuArchivo_Cambio_Usuario;
    QAction* mnuArchivo_Salir;
    QMenu* mnuEdicion;
    QMenu* mnuHerramientas;
    QMenu* mnuHerram_BD;
    QAction* mnuHerram_Compact;
    QAction* mnuHerram_Reparar;
    QAction* mnuHerram_CopiaSegur;
    QAction* mnuHerram_Mante_Ordenantes;
    QAction* mnuHerram_Config;
    QMenu* mnuAyuda;
    QAction* mnuAyuda_AcercaDe;
    QToolBar* tbrHerramientas;
    QAction* tbrOrdenantes;  // toolbar button keyed "ORDENANTES"
    QSplitter* spltPrincipal;
    QTreeWidget* tvwRemesas;
    Spread* sprRemesas;
    QLabel* stbUsuario;
    QLabel* stbEmpresa;
    QTimer* TmrInactividad;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load() override;
    void CargarArbolTipos();
    void mnuArchivo_Cambio_Usuario_Click();
    void mnuArchivo_Salir_Click();
    void mnuHerram_Compact_Click();
    void mnuHerram_Reparar_Click();
    void mnuHerram_CopiaSegur_Click();
    void mnuHerram_Config_Click();
    void mnuAyuda_AcercaDe_Click();
    void mnuHerram_Mante_Ordenantes_Click();
    void TmrInactividad_Timer();
    void CierreInactividad();
    void DescargarOtrasVentanas();

    bool m_descargaDesdeCodigo = false;
};
