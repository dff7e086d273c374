#pragma once
// Password renewal: the user types his password again (and its confirmation) and it is
// stored in the current form. Shown modally by the logon window, which puts the user code
// into txtUsuario first.
#include "app/ui/VentanaVTL.h"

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

    // The password stored, as typed (valid once the window was accepted).
    QString PasswordNueva() const { return m_password; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdAceptar_Click();
    QString m_password;
};
