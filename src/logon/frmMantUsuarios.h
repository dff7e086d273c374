#pragma once
// User editor: a new user (Alta) or the data of an existing one (Modificar). Modal above the
// user list, which sets the public members before showing it.
#include "app/ui/VentanaVTL.h"

#include "logon/CUsuariosCtrl.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class BotonComando;

class frmMantUsuarios : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmMantUsuarios(QWidget* parent = nullptr);

    long mlngUsuario = 0;       // IdUsuario of the user to modify; 0 for a new user
    QString mstrEmpresa;        // company the saved user is associated with
    bool mblnCargar = false;    // load the user's data (modify mode)
    bool mblnAlta = false;      // new user
    long mlngIdActuante = 0;    // IdUsuario of the acting user; 0: the session's user

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load() override;
    // Fills the boxes: the stored user (modify mode, kept as read for the save) or none.
    void CargarDatosUsuario();
    bool blnGuardarUsuario();
    DatosEditorUsuario DatosFormulario() const;
    std::optional<Usuario> m_leido;  // the user as the boxes were filled from him
    void cmdAceptar_Click();
    void cmdCancelar_Click();


    QLabel* lblusuario;
    QLineEdit* txtUsuario;
    QLabel* lblpassword;
    QLineEdit* txtPassword;
    QLabel* lblConfirmar;
    QLineEdit* txtConfirmar;
    QLabel* lblDescripcion;
    QLineEdit* txtDescripcion;
    QCheckBox* chkActivo;
    QCheckBox* chkAdministra;
    BotonComando* cmdAceptar;
    BotonComando* cmdCancelar;
};
