#pragma once
// The logon window: its load runs the program's start-up (settings, database, user list,
// captions, the users-and-companies file offer, inactivity watch, date format); then it
// leads the user through the user step (code and password) and the company step (the
// session's company), and opens the main window.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;

class frmLogon : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmLogon(QWidget* parent = nullptr);
    ~frmLogon() override;

    // Load (the start-up) and show; the window stays hidden when the start-up failed.
    void Mostrar();
    // Unload from code: no question, the mouse watch removed, the instance released.
    void Descargar();

    // Reloads the user list (all codes, the first selected) and disables cmdAdministrar.
    void CargarUsuarios();

    long mlngIdUsuarioInicial = 0;

    QLabel* Picture1;
    QFrame* fraUsuario;
    QLabel* lblCodUsuario;
    QComboBox* cboUsuario;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QFrame* fraEmpresa;
    QLabel* lblUsuario;
    QLabel* lblEmpresa;
    QComboBox* cboEmpresa;
    QFrame* fraBotones;
    BotonComando* cmdAceptar;
    BotonComando* CmdAceptarEmpresa;
    BotonComando* cmdCancelar;
    QFrame* fraImportar;
    BotonComando* cmdAdministrar;
    BotonComando* cmdImportar;
    QTimer* TmrInactividad;

    // Whether the load's start-up succeeded.
    bool Iniciado() const { return m_iniciado; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load() override;
    bool blnInicializar();
    void ComprobarFicheroEmpresa();
    // The file chosen in the box, imported as the system administrator `idAdministrador` asked.
    void ImportarUsuarios(long idAdministrador);
    void GuardarUsuarioRegistro(const QString& strUsuario);
    void GuardarEmpresaRegistro(const QString& strEmpresa);
    void SeleccionarUltimoUsuario();
    void CargarEmpresas();
    // The id of the active system administrator whose code and password are typed; 0 for none.
    long AdministradorTecleado();
    void FalloArranque();

    void cmdAceptar_Click();
    void PasoUsuario();
    void PasoEmpresa();
    void cmdAdministrar_Click();
    void cmdCancelar_Click();
    void cmdImportar_Click();
    void TmrInactividad_Timer();
    void CierreInactividad();

    long mlngIdUsuario = 0;
    QString mstrUltimoUsuario;
    QString mstrUltimaEmpresa;
    bool m_iniciado = false;
    bool m_descargaDesdeCodigo = false;
};
