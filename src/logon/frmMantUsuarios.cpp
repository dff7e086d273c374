/*
 * Edits one user in a dialog. With mblnCargar, the load fills the boxes from
 * CUsuariosCtrl::CargarFormulario for mlngUsuario and keeps what was read in m_leido; otherwise it
 * clears them for a new user. Accept checks the code and the description, and for a new user
 * (mblnAlta) that the code is free. blnGuardarUsuario then hands DatosFormulario's snapshot,
 * carrying m_leido, to CUsuariosCtrl::GuardarUsuario together with mstrEmpresa and the acting
 * user. A refusal decides whether the dialog stays open, closes as rejected, or reloads the user;
 * accept() closes it only after a save.
 */
#include "logon/frmMantUsuarios.h"

#include "base/AppError.h"
#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/HerramientasVentana.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Every box of the editor comes from here: a length limit and, for password boxes, the masked
// echo.
QLineEdit* Caja(QWidget* padre, const char* nombre, int maximo, bool oculta) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setMaxLength(maximo);
    if (oculta) {
        // A "*" for each character, whatever the platform's mask character.
        t->setEchoMode(QLineEdit::Password);
        t->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    // The apostrophe is never accepted, typed or pasted.
    t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), t));
    return t;
}

}  // namespace

frmMantUsuarios::frmMantUsuarios(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmMantUsuarios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("Tag", QStringLiteral("0816"));
    setWindowTitle(QStringLiteral("Alta de Usuarios"));

    lblusuario = NuevaEtiqueta(this, "lblusuario", "0061", QStringLiteral("Usuario:"));
    txtUsuario = Caja(this, "txtUsuario", 20, false);
    lblpassword = NuevaEtiqueta(this, "lblpassword", "0066", QStringLiteral("Password"));
    txtPassword = Caja(this, "txtPassword", 20, true);
    lblConfirmar = NuevaEtiqueta(this, "lblConfirmar", "0067", QStringLiteral("Confirmar Password"));
    txtConfirmar = Caja(this, "txtConfirmar", 20, true);
    lblDescripcion = NuevaEtiqueta(this, "lblDescripcion", "0068", QStringLiteral("Descripción de usuario:"));
    txtDescripcion = Caja(this, "txtDescripcion", 30, false);

    chkActivo = new QCheckBox(QStringLiteral("Activo"), this);
    chkActivo->setObjectName(QStringLiteral("chkActivo"));
    chkActivo->setProperty("Tag", QStringLiteral("0069"));
    chkAdministra = new QCheckBox(QStringLiteral("Administrar"), this);
    chkAdministra->setObjectName(QStringLiteral("chkAdministra"));

    cmdAceptar = NuevoBoton(this, "cmdAceptar", "0001", QStringLiteral("&Aceptar"));
    cmdCancelar = NuevoBoton(this, "cmdCancelar", "0002", QStringLiteral("&Cancelar"));

    lblusuario->setBuddy(txtUsuario);
    lblpassword->setBuddy(txtPassword);
    lblConfirmar->setBuddy(txtConfirmar);
    lblDescripcion->setBuddy(txtDescripcion);

    auto* campos = new QGridLayout;
    campos->setHorizontalSpacing(10);
    campos->addWidget(lblusuario, 0, 0);
    campos->addWidget(txtUsuario, 0, 1);
    campos->addWidget(lblpassword, 1, 0);
    campos->addWidget(txtPassword, 1, 1);
    campos->addWidget(lblConfirmar, 2, 0);
    campos->addWidget(txtConfirmar, 2, 1);
    campos->addWidget(lblDescripcion, 3, 0);
    campos->addWidget(txtDescripcion, 3, 1);
    campos->setColumnStretch(1, 1);
    // Example: with an "M" 10 pixels wide, the description box is at least 220 pixels wide.
    const int ancho = txtUsuario->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22;
    txtDescripcion->setMinimumWidth(ancho);

    auto* casillas = new QHBoxLayout;
    casillas->addWidget(chkActivo);
    casillas->addSpacing(20);
    casillas->addWidget(chkAdministra);
    casillas->addStretch(1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addSpacing(4);
    principal->addLayout(casillas);
    principal->addSpacing(8);
    principal->addLayout(botones);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtUsuario, txtPassword);
    setTabOrder(txtPassword, txtConfirmar);
    setTabOrder(txtConfirmar, txtDescripcion);
    setTabOrder(txtDescripcion, chkActivo);
    setTabOrder(chkActivo, chkAdministra);
    setTabOrder(chkAdministra, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);

    // All four boxes pass Return and Enter to the accept (see eventFilter).
    for (QLineEdit* t : {txtUsuario, txtPassword, txtConfirmar, txtDescripcion}) t->installEventFilter(this);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmMantUsuarios::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmMantUsuarios::cmdCancelar_Click);

    PrepararVentana();
}

bool frmMantUsuarios::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Return with Ctrl or Alt passes through, while Shift+Return still accepts.
        if (intro && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            cmdAceptar_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMantUsuarios::Form_Load() {
    // After an error the message is shown, and the boxes keep whatever was filled before it.
    try {
        CargarDatosUsuario();
        TraducirFormulario(this);
    } catch (const AppError& e) {
        MostrarError(e);
    }
}

void frmMantUsuarios::CargarDatosUsuario() {
    // mblnCargar chooses between loading an existing user and starting a new one.
    if (mblnCargar) {
        setProperty("Tag", QStringLiteral("0817"));
        const std::optional<DatosEditorUsuario> d = CUsuariosCtrl().CargarFormulario(mlngUsuario);
        // m_leido keeps what was read and goes back with every save; when nothing is found it is
        // empty and the boxes stay as they were.
        m_leido = d ? d->leido : std::nullopt;
        if (d) {
            txtUsuario->setText(d->txtUsuario);
            // The stored password is never shown: empty boxes keep it.
            txtPassword->clear();
            txtConfirmar->clear();
            txtPassword->setPlaceholderText(QStringLiteral("(sin cambios)"));
            txtConfirmar->setPlaceholderText(QStringLiteral("(sin cambios)"));
            txtDescripcion->setText(d->txtDescripcion);
            chkActivo->setChecked(d->chkActivo);
            chkAdministra->setChecked(d->chkAdministra);
            // Whether each flag can be changed comes from the loaded data, and DatosFormulario
            // sends those states back with the form.
            chkActivo->setEnabled(d->chkActivoEnabled);
            chkAdministra->setEnabled(d->chkAdministraEnabled);
        }
    } else {
        setProperty("Tag", QStringLiteral("0816"));
        txtUsuario->clear();
        txtPassword->clear();
        txtConfirmar->clear();
        txtDescripcion->clear();
        chkActivo->setChecked(false);
        // A new user starts inactive and without administration.
        chkAdministra->setChecked(false);
    }
}

// A snapshot of the boxes as typed: nothing is trimmed, and the password and its confirmation go
// as entered.
DatosEditorUsuario frmMantUsuarios::DatosFormulario() const {
    DatosEditorUsuario d;
    d.mlngUsuario = mlngUsuario;
    d.txtUsuario = txtUsuario->text();
    d.txtPassword = txtPassword->text();
    d.txtConfirmar = txtConfirmar->text();
    d.txtDescripcion = txtDescripcion->text();
    d.chkActivo = chkActivo->isChecked();
    d.chkAdministra = chkAdministra->isChecked();
    d.chkActivoEnabled = chkActivo->isEnabled();
    d.chkAdministraEnabled = chkAdministra->isEnabled();
    d.leido = m_leido;
    return d;
}

void frmMantUsuarios::cmdAceptar_Click() {
    const QString titulo = CargarRecurso(10618);
    // The checks run in order: user code, description, then a duplicate code. The first one that
    // fails puts focus on its box, and text of spaces only counts as empty.
    if (txtUsuario->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Debe Introducir el Usuario"), MsgButtons::Ok, MsgIcon::Information, titulo);
        txtUsuario->setFocus();
        return;
    }
    if (txtDescripcion->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Debe Introducir la Descripción del Usuario"), MsgButtons::Ok, MsgIcon::Information, titulo);
        txtDescripcion->setFocus();
        return;
    }
    try {
        // Only a new user is checked for an existing code, compared after trimming.
        if (mblnAlta && CUsuariosCtrl().ExisteUsuario(txtUsuario->text().trimmed())) {
            MsgBox(CargarRecurso(10787), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10615));
            txtUsuario->setFocus();
            return;
        }
    } catch (const AppError& e) {
        MostrarError(e);
        return;
    }
    // accept() runs only after a save that returned true; on a refusal, blnGuardarUsuario either
    // keeps the dialog open or closes it with reject().
    if (!blnGuardarUsuario()) return;
    accept();
}

bool frmMantUsuarios::blnGuardarUsuario() {
    try {
        CUsuariosCtrl ctrl;
        // The user and his link to the window's company, stored together.
        Comprobacion rechazo;
        // When no acting user was set, the logged-on user acts.
        const long actuante = mlngIdActuante != 0 ? mlngIdActuante : glngIdUsuario;
        if (ctrl.GuardarUsuario(DatosFormulario(), mstrEmpresa, actuante, rechazo)) return true;
        // rechazo holds the reason GuardarUsuario refused, when it gave one.
        if (rechazo) {
            Aceptada(rechazo, this);
            // Another copy deleted the company meanwhile, or left the acting user without the
            // right to modify this user: nothing was written, and nothing is left to store.
            if (rechazo->texto == CEnlacesUsuarioEmpresa::EmpresaNoExiste() ||
                rechazo->texto == CUsuariosCtrl::AdministradorNoModificable().texto)
                reject();
            // Another copy changed the user meanwhile: nothing was written; the editor shows
            // him as stored now, for the clerk to decide again.
            if (rechazo->texto == CUsuariosCtrl::UsuarioCambiado().texto) CargarDatosUsuario();
            return false;
        }
        // The user being changed was deleted by another copy meanwhile: nothing was written,
        // and there is nothing left to change.
        if (mlngUsuario != 0 && !ctrl.ExisteIdUsuario(mlngUsuario)) {
            MostrarRechazo(CUsuariosCtrl::UsuarioNoExiste(), this);
            reject();
        }
        return false;
    } catch (const AppError& e) {
        // The error description follows the resource text on a new line.
        MsgBox(CargarRecurso(10617) + QStringLiteral("\r\n") + e.Description, MsgButtons::Ok, MsgIcon::Critical,
               CargarRecurso(10618));
        return false;
    }
}

// Cancel closes the dialog as rejected, with nothing stored.
void frmMantUsuarios::cmdCancelar_Click() { reject(); }
