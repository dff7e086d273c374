#pragma once
// Password renewal: the user types his password again (and its confirmation) and it is
// stored in the current form. The same window lets a user without a password choose his
// first one (PrimeraPassword). Shown modally by the logon window, which puts the user code
// into txtUsuario first.
#include "app/ui/VentanaVTL.h"
#include "logon/Usuario.h"

class BotonComando;
class QLabel;
class QLineEdit;

class FrmConfirmPasword : public VentanaVTL {
    Q_OBJECT
public:
    explicit FrmConfirmPasword(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txtUsuario;  // hidden
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QLabel* lblConfirmar;
    QLineEdit* txtConfirmar;
    BotonComando* cmdAceptar;
    BotonComando* cmdCancelar;

    // A first password rather than a renewal: the window says so, and what the user typed at
    // the logon is already in txtPassword, so he only has to confirm it.
    void PrimeraPassword(const QString& strTecleada);

    // The user the logon checked and his password as it found it: the new password replaces
    // that one only (CUsuariosCtrl::UpdatePswUser).
    ClaveComprobada Comprobada;

    // The password stored, as typed (valid once the window was accepted).
    QString PasswordNueva() const { return m_password; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdAceptar_Click();
    QString m_password;
};
