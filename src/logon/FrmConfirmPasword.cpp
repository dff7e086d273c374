/*
 * Builds the modal window in which a user retypes his password and confirms it, and stores that
 * password. The logon window fills the hidden txtUsuario and Comprobada, and may call
 * PrimeraPassword to turn a renewal into the choice of a first password. The button or Enter in
 * the confirmation field reaches cmdAceptar_Click. It asks CUsuariosCtrl to check the two entries,
 * then to store the password only for the user and old password held in Comprobada. The window is
 * accepted only after that write succeeds, and PasswordNueva then holds the typed text.
 */
#include "logon/FrmConfirmPasword.h"

#include "base/AppError.h"
#include "app/MessageService.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "logon/CUsuariosCtrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FrmConfirmPasword::FrmConfirmPasword(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("FrmConfirmPasword"));
    setWindowTitle(QStringLiteral("Confirmar Password"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Por motivos de seguridad, confirme de nuevo su password."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    {
        QFont f = Label1->font();
        f.setBold(true);
        Label1->setFont(f);
    }
    Label1->setWordWrap(true);
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    // The hidden code field and both password fields each take at most 20 characters.
    txtUsuario->setMaxLength(20);
    txtUsuario->hide();
    lblPassword = NuevaEtiqueta(this, "lblPassword", "0066");
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    txtPassword->setMaxLength(20);
    lblConfirmar = NuevaEtiqueta(this, "lblConfirmar", "0067");
    txtConfirmar = new QLineEdit(this);
    txtConfirmar->setObjectName(QStringLiteral("txtConfirmar"));
    txtConfirmar->setEchoMode(QLineEdit::Password);
    txtConfirmar->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    txtConfirmar->setMaxLength(20);
    lblPassword->setBuddy(txtPassword);
    lblConfirmar->setBuddy(txtConfirmar);
    cmdAceptar = NuevoBoton(this, "cmdAceptar", "0001");
    cmdCancelar = NuevoBoton(this, "cmdCancelar", "0002");

    auto* campos = new QGridLayout;
    campos->setColumnStretch(1, 1);
    campos->addWidget(lblPassword, 0, 0);
    campos->addWidget(txtPassword, 0, 1);
    campos->addWidget(lblConfirmar, 1, 0);
    campos->addWidget(txtConfirmar, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(16, 14, 16, 12);
    raiz->setSpacing(12);
    raiz->addWidget(Label1);
    raiz->addWidget(txtUsuario);
    raiz->addLayout(campos);
    raiz->addLayout(botones);
    // The window keeps its layout's size, so each later adjustSize resizes it to fit its contents.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(txtPassword, txtConfirmar);
    setTabOrder(txtConfirmar, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);

    connect(cmdAceptar, &BotonComando::clicked, this, &FrmConfirmPasword::cmdAceptar_Click);
    connect(cmdCancelar, &BotonComando::clicked, this, &QDialog::reject);
    // The filter sends Enter in the confirmation field straight to cmdAceptar_Click (see
    // eventFilter).
    txtConfirmar->installEventFilter(this);

    TraducirFormulario(this);
    PrepararVentana();
    // Gives the password field room for about 22 average characters of its own font.
    txtPassword->setMinimumWidth(txtPassword->fontMetrics().averageCharWidth() * 22);
    txtPassword->setFocus();
    adjustSize();
    CentrarFormulario(this);
}

void FrmConfirmPasword::PrimeraPassword(const QString& strTecleada) {
    setWindowTitle(QStringLiteral("Elegir Password"));
    Label1->setText(QStringLiteral("Todavía no tiene password. Elija una y escríbala de nuevo para confirmarla."));
    txtPassword->setText(strTecleada);
    // Focus goes where the user still has to type. A blank entry (spaces count as blank) means he
    // must choose a password first; otherwise he only confirms it.
    if (strTecleada.trimmed().isEmpty()) {
        txtPassword->setFocus();
    } else {
        txtConfirmar->setFocus();
    }
    // The new label text may wrap onto more lines, so the fixed-size window is resized.
    adjustSize();
}

bool FrmConfirmPasword::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on txtConfirmar are taken. Returning true consumes Return/Enter, so nothing
    // else handles that key.
    if (watched == txtConfirmar && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cmdAceptar_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmConfirmPasword::cmdAceptar_Click() {
    try {
        CUsuariosCtrl ctrl;
        // All three entries are trimmed before the check and the update.
        const QString codigo = txtUsuario->text().trimmed();
        const QString psw = txtPassword->text().trimmed();
        const QString confirmar = txtConfirmar->text().trimmed();
        // A refused password is shown; what was typed stays.
        if (!Aceptada(ctrl.ComprobarPswUser(codigo, psw, confirmar), this)) return;
        // Passing Comprobada means the write happens only while the row still holds the password
        // the logon found.
        if (!ctrl.UpdatePswUser(Comprobada, codigo, psw, confirmar)) {
            // Another copy set his password, switched him off or deleted him meanwhile: nothing
            // was stored, and the logon goes on with what was typed there (and says so).
            reject();
            return;
        }
    } catch (const AppError& e) {
        MsgBox(QStringLiteral("Error: %1 %2").arg(e.Number).arg(e.Description), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    m_password = txtPassword->text();
    accept();
}
