/*
 * Runs the logon window from start to finish. The constructor places the user step (code and
 * password) and the company step in one grid cell, with one button row below them, and Mostrar
 * calls Form_Load, whose blnInicializar carries out the program's start-up, fills the user list
 * and may offer to import the users-and-companies file. cmdAceptar_Click sends each accept to
 * PasoUsuario or PasoEmpresa depending on whether fraEmpresa is hidden, so the visible frame is
 * the only record of the current step. PasoUsuario fills mlngIdUsuario, which CargarEmpresas and
 * PasoEmpresa read. The window is left through Descargar (no exit question), through closeEvent's
 * exit question, or through CierreInactividad.
 */
#include "logon/frmLogon.h"

#include "base/AppError.h"
#include "app/Arranque.h"
#include "app/Fechas.h"
#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/Globals.h"
#include "app/ImportacionUsuarios.h"
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "data/Colaciones.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/modCapturar.h"
#include "data/ClassRegistry.h"
#include "data/cConexion.h"
#include "logon/CUsuariosCtrl.h"
#include "logon/FrmConfirmPasword.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Title shared by the refusal for a wrong password and the refusal for an inactive user.
const QString kTituloIncorrecto = QStringLiteral("Usuario/password incorrectos");

// The lists of users and companies come in the order of every other list of names.
bool MenorEspanol(const QString& a, const QString& b) {
    // Names that CompararEspanol takes as equal fall back to QString's own comparison, so the
    // order is strict, as std::sort requires, and the same names always come out in the same
    // order.
    const int c = CompararEspanol(a, b);
    return c != 0 ? c < 0 : a < b;
}

// A frame for one block of the window: with `borde` it gets a sunken panel edge, and without it it
// only groups the widgets its layout holds.
QFrame* Marco(QWidget* padre, const char* nombre, bool borde) {
    auto* f = new QFrame(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    if (borde) {
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Sunken);
    }
    return f;
}

}  // namespace

frmLogon::frmLogon(QWidget* parent) : VentanaVTL(parent) {
    // Loaded from code (Mostrar); it closes the program itself, so the inactivity close
    // leaves it to its own unload.
    MarcarCargada();
    SetCierrePorInactividad(false);
    setObjectName(QStringLiteral("frmLogon"));
    setProperty("Tag", QStringLiteral("0832"));
    setWindowTitle(QStringLiteral("Acceso a Ventalio"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing this window alone must not quit the application; closeEvent and Descargar decide
    // when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Tracking lets mouseMoveEvent see moves made with no button held, and each move counts as
    // activity.
    setMouseTracking(true);

    Picture1 = new QLabel(TituloPrograma(), this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    // The banner is four text lines high, whatever the font.
    Picture1->setMinimumHeight(fontMetrics().height() * 4);
    Picture1->setStyleSheet(QStringLiteral(
        "QLabel#Picture1 { color: white; font-weight: bold; font-size: 15pt; padding: 10px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e8c, stop:1 #122e55); }"));

    // User step.
    fraUsuario = Marco(this, "fraUsuario", true);
    lblCodUsuario = NuevaEtiqueta(fraUsuario, "lblCodUsuario", "0061");
    cboUsuario = new QComboBox(fraUsuario);
    cboUsuario->setObjectName(QStringLiteral("cboUsuario"));
    cboUsuario->setMinimumContentsLength(20);
    lblPassword = NuevaEtiqueta(fraUsuario, "lblPassword", "0093");
    txtPassword = new QLineEdit(fraUsuario);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // as in every password box
    // The same 20-character limit as the password boxes of the user editor.
    txtPassword->setMaxLength(20);
    lblCodUsuario->setBuddy(cboUsuario);
    lblPassword->setBuddy(txtPassword);
    auto* gu = new QGridLayout(fraUsuario);
    gu->setColumnStretch(1, 1);
    gu->addWidget(lblCodUsuario, 0, 0);
    gu->addWidget(cboUsuario, 0, 1);
    gu->addWidget(lblPassword, 1, 0);
    gu->addWidget(txtPassword, 1, 1);

    // Company step, in the same place.
    fraEmpresa = Marco(this, "fraEmpresa", true);
    lblUsuario = new QLabel(fraEmpresa);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    {
        QFont f = lblUsuario->font();
        f.setBold(true);
        lblUsuario->setFont(f);
    }
    lblEmpresa = new QLabel(QStringLiteral("Empresa"), fraEmpresa);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    cboEmpresa = new QComboBox(fraEmpresa);
    cboEmpresa->setObjectName(QStringLiteral("cboEmpresa"));
    cboEmpresa->setMinimumContentsLength(20);
    lblEmpresa->setBuddy(cboEmpresa);
    auto* ge = new QGridLayout(fraEmpresa);
    ge->setColumnStretch(1, 1);
    ge->addWidget(lblUsuario, 0, 0, 1, 2);
    ge->addWidget(lblEmpresa, 1, 0);
    ge->addWidget(cboEmpresa, 1, 1);

    // Buttons.
    fraBotones = Marco(this, "fraBotones", false);
    cmdAceptar = NuevoBoton(fraBotones, "cmdAceptar", "0001");
    CmdAceptarEmpresa = NuevoBoton(fraBotones, "CmdAceptarEmpresa", "0001");
    cmdCancelar = NuevoBoton(fraBotones, "cmdCancelar", "0002");
    auto* hb = new QHBoxLayout(fraBotones);
    hb->setContentsMargins(0, 0, 0, 0);
    hb->addWidget(cmdAceptar);
    hb->addWidget(CmdAceptarEmpresa);
    hb->addWidget(cmdCancelar);
    // The company step's button waits hidden; PasoUsuario swaps it in for cmdAceptar and
    // cmdCancelar_Click swaps it back.
    CmdAceptarEmpresa->hide();

    fraImportar = Marco(this, "fraImportar", false);
    cmdAdministrar = NuevoBoton(fraImportar, "cmdAdministrar", nullptr, QStringLiteral("A&dministrar"));
    // Only PasoUsuario enables it, for a user with administrator permission, and every
    // CargarUsuarios disables it again.
    cmdAdministrar->setEnabled(false);
    cmdImportar = NuevoBoton(fraImportar, "cmdImportar", "0060");
    auto* hi = new QHBoxLayout(fraImportar);
    hi->setContentsMargins(0, 0, 0, 0);
    hi->addWidget(cmdAdministrar);
    hi->addWidget(cmdImportar);

    TmrInactividad = new QTimer(this);
    TmrInactividad->setObjectName(QStringLiteral("TmrInactividad"));
    // Form_Load sets the interval again and starts the timer only when an inactivity limit is set.
    TmrInactividad->setInterval(Intervalos().tick);

    auto* pasos = new QGridLayout;
    pasos->addWidget(fraUsuario, 0, 0);
    // Both steps share cell (0,0), and only one is shown at a time, so either step appears in the
    // same place.
    pasos->addWidget(fraEmpresa, 0, 0);
    fraEmpresa->hide();
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(fraImportar);
    abajo->addStretch();
    abajo->addWidget(fraBotones);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(14, 12, 14, 12);
    cuerpo->setSpacing(12);
    cuerpo->addLayout(pasos);
    cuerpo->addLayout(abajo);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(Picture1);
    raiz->addLayout(cuerpo);
    // With a fixed size the window follows its layout's size hint, so it resizes itself when the
    // steps swap frames or when Mostrar widens the labels.
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(cboUsuario, txtPassword);
    setTabOrder(txtPassword, cboEmpresa);
    setTabOrder(cboEmpresa, cmdAceptar);
    setTabOrder(cmdAceptar, CmdAceptarEmpresa);
    setTabOrder(CmdAceptarEmpresa, cmdCancelar);
    setTabOrder(cmdCancelar, cmdAdministrar);
    setTabOrder(cmdAdministrar, cmdImportar);

    // A password typed for one user is never kept for a user chosen afterwards.
    connect(cboUsuario, &QComboBox::currentIndexChanged, this, [this] { txtPassword->clear(); });
    connect(cmdAceptar, &BotonComando::clicked, this, &frmLogon::cmdAceptar_Click);
    // Both accept buttons go to the same slot, which picks the step from fraEmpresa, not from the
    // button that was clicked.
    connect(CmdAceptarEmpresa, &BotonComando::clicked, this, &frmLogon::cmdAceptar_Click);
    connect(cmdCancelar, &BotonComando::clicked, this, &frmLogon::cmdCancelar_Click);
    connect(cmdAdministrar, &BotonComando::clicked, this, &frmLogon::cmdAdministrar_Click);
    connect(cmdImportar, &BotonComando::clicked, this, &frmLogon::cmdImportar_Click);
    connect(TmrInactividad, &QTimer::timeout, this, &frmLogon::TmrInactividad_Timer);
    // Return or Enter in the user box or the password box runs the accept (see eventFilter).
    cboUsuario->installEventFilter(this);
    txtPassword->installEventFilter(this);
    PrepararVentana();
    // The company step's accept button, unlike the other command buttons, takes the space bar.
    CmdAceptarEmpresa->installEventFilter(this);
}

// Descargar and closeEvent also call OlvidarLogon; the destructor calls it as well, so it runs
// even when the window is deleted without going through them.
frmLogon::~frmLogon() { OlvidarLogon(this); }

void frmLogon::Mostrar() {
    // Form_Load carries out the start-up. When it fails, FalloArranque has set gblnSalir and
    // cleared m_iniciado, and the check below reads both.
    Form_Load();
    // Once the program has been ended during the start-up, nothing more is shown.
    if (ProgramaTerminado()) return;
    if (gblnSalir && !Iniciado()) {
        // Shown again by "Cambio de usuario", nobody is left to unload this window: the
        // program closes in order instead of staying with a hidden window.
        if (!MainEnCurso()) {
            GuardarYLiberarBBDD();
            Descargar();
            FinPrograma(0);
        }
        return;
    }
    // Labels of both steps as wide as the widest, so the boxes line up.
    int ancho = 0;
    // Example: if lblPassword's size hint is 70 pixels wide and the other two are 50 and 60, all
    // three get a minimum width of 70, so the boxes of both steps start at the same x.
    for (QLabel* l : {lblCodUsuario, lblPassword, lblEmpresa}) ancho = std::max(ancho, l->sizeHint().width());
    for (QLabel* l : {lblCodUsuario, lblPassword, lblEmpresa}) l->setMinimumWidth(ancho);
    show();
    // The size is adjusted before CentrarFormulario, so centring uses the final size.
    adjustSize();
    CentrarFormulario(this);
    raise();
    activateWindow();
    // When a last user was recorded, the list already has a selection (him, or the first user) and
    // the password is the next thing to type; otherwise the user list gets focus.
    if (cboUsuario->count() > 0 && cboUsuario->currentIndex() >= 0 && !mstrUltimoUsuario.trimmed().isEmpty())
        txtPassword->setFocus();
    else
        cboUsuario->setFocus();
}

// --- start-up --------------------------------------------------------------------------

void frmLogon::FalloArranque() {
    // Mostrar reads gblnSalir set together with m_iniciado false as a failed start-up.
    gblnSalir = true;
    m_iniciado = false;
    hide();
}

void frmLogon::Form_Load() {
    gintIdioma = 1;
    cmdImportar->setEnabled(true);
    // Every load starts at the user step, including when the window is shown again by "Cambio de
    // usuario".
    fraUsuario->show();
    fraEmpresa->hide();
    // It is set before blnInicializar, so restaurarAnterior acts only after a failing branch has
    // cleared it.
    m_iniciado = true;
    // blnInicializar also returns true for NoAbre, for Error and after a caught AppError, each
    // time after FalloArranque. Form_Load then goes on, and Mostrar detects the failure from
    // gblnSalir and m_iniciado.
    if (!blnInicializar()) {
        FalloArranque();
        return;
    }
    if (ProgramaTerminado()) return;
    if (glngInactividad > 0) {
        TmrInactividad->setInterval(Intervalos().tick);
        TmrInactividad->start();
    } else {
        TmrInactividad->stop();
    }
    // InstalarHookRaton receives the limit whether or not it is 0; Descargar, closeEvent and
    // CierreInactividad pass the same global to QuitarHookRaton.
    InstalarHookRaton(glngInactividad);
    DetectarFormatoFecha();
}

bool frmLogon::blnInicializar() {
    // The database this run had open before (shown again by "Cambio de usuario"): it is the
    // one stored back if the start-up stops before opening another.
    const bool habiaConexion = ExisteConexion() && gobjConexion().IsOpen();
    const QString rutaAnterior = gstrRutaBBDD;
    const QString claveAnterior = gstrPwdBBDD;
    // The restore needs all three conditions: a database was open before, one is open now, and the
    // start-up has failed (m_iniciado false).
    auto restaurarAnterior = [&] {
        if (habiaConexion && ExisteConexion() && gobjConexion().IsOpen() && !m_iniciado) {
            gstrRutaBBDD = rutaAnterior;
            gstrPwdBBDD = claveAnterior;
        }
    };

    const ResultadoArranque r = PrepararArranque();
    // The last user and company are kept whatever the outcome, for SeleccionarUltimoUsuario and
    // CargarEmpresas.
    mstrUltimoUsuario = r.strUltimoUsuario;
    mstrUltimaEmpresa = r.strUltimaEmpresa;
    switch (r.estado) {
    case EstadoArranque::FinInmediato:
        // A missing validation amount ends the program at once, without the orderly stop.
        m_iniciado = false;
        gblnSalir = true;
        FinPrograma(1);
        return false;
    case EstadoArranque::Detenido:
    case EstadoArranque::SinBBDD:
        // The reason is optional and is shown only when the start-up supplied one.
        if (r.rechazo) MostrarRechazo(*r.rechazo, this);
        m_iniciado = false;
        restaurarAnterior();
        return false;
    case EstadoArranque::NoAbre:
        MsgBox(Recurso(603) + QLatin1Char('\n') + Recurso(604), MsgButtons::Ok, MsgIcon::Critical,
               QStringLiteral("Acceso a Ventalio"));
        FalloArranque();
        return true;
    case EstadoArranque::Error:
        MsgBox(r.strError, MsgButtons::Ok, MsgIcon::None, TituloPrograma());
        FalloArranque();
        return true;
    case EstadoArranque::Correcto:
        // Warnings do not stop the start-up: each one is shown, and loading goes on.
        for (const Rechazo& aviso : r.avisos) MostrarRechazo(aviso, this);
        break;
    }
    // These steps run in order. An AppError in any of them skips the rest, shows its description
    // and marks the start-up as failed.
    try {
        CargarUsuarios();
        SeleccionarUltimoUsuario();
        TraducirFormulario(this);
        setWindowTitle(windowTitle() + QLatin1Char(' ') + Recurso(1141));
        ComprobarFicheroEmpresa();
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::None, TituloPrograma());
        FalloArranque();
    }
    return true;
}

void frmLogon::CargarUsuarios() {
    try {
        QStringList codigos = CUsuariosCtrl().CargarCombo();
        std::sort(codigos.begin(), codigos.end(), MenorEspanol);
        cboUsuario->clear();
        cboUsuario->addItems(codigos);
        // With an empty list, -1 leaves the box with no user selected.
        cboUsuario->setCurrentIndex(codigos.isEmpty() ? -1 : 0);
    } catch (...) {
        // The list stays as far as it was filled.
    }
    txtPassword->clear();
    // Administration stays off until a new PasoUsuario grants it.
    cmdAdministrar->setEnabled(false);
}

void frmLogon::SeleccionarUltimoUsuario() {
    const QString ultimo = mstrUltimoUsuario.trimmed();
    // With no recorded last user, the selection stays as CargarUsuarios left it: the first code.
    if (ultimo.isEmpty()) return;
    int indice = -1;
    try {
        // The code must still exist in the database; findText with MatchFixedString then matches
        // it ignoring case. An error during the check counts as not found.
        if (CUsuariosCtrl().ExisteUsuario(ultimo)) indice = cboUsuario->findText(ultimo, Qt::MatchFixedString);
    } catch (...) {
    }
    // Example: if the last user "ANA" has been deleted since, the index stays -1 and becomes 0
    // when the list has users; an empty list leaves the selection untouched.
    if (indice < 0 && cboUsuario->count() > 0) indice = 0;
    if (indice >= 0) cboUsuario->setCurrentIndex(indice);
}

void frmLogon::ComprobarFicheroEmpresa() {
    // The question is asked only when the file exists, importing is available and the file's
    // fingerprint differs from gstrCRCEmpresa; an equal fingerprint means this content was already
    // imported.
    if (!QFileInfo(gstrFicheroEmpresa).isFile()) return;
    if (!HayImportacionUsuarios()) return;
    const QString crc = HuellaFicheroUsuarios(gstrFicheroEmpresa);
    if (crc == gstrCRCEmpresa) return;
    // Any answer but Yes leaves the file unimported, and the question comes back at the next load
    // while the fingerprint still differs.
    if (MsgBox(Recurso(1222) + QLatin1Char('\n') + Recurso(1223), MsgButtons::YesNo, MsgIcon::Question, Recurso(771)) !=
        MsgAnswer::Yes)
        return;
    QList<Rechazo> mensajes;
    {
        BusyCursorGuard reloj;
        // Only while the file is still not the one imported last: another copy may have
        // imported it since this one read the fingerprint.
        PeticionImportacionUsuarios peticion;
        peticion.soloSiNueva = true;
        mensajes = ImportarUsuariosEmpresas(gstrFicheroEmpresa, peticion);
    }
    // The messages are shown after the busy cursor's scope has ended.
    for (const Rechazo& m : mensajes) MostrarRechazo(m, this);
    // An import can change the users, so the list is rebuilt.
    CargarUsuarios();
}

// --- user and company steps --------------------------------------------------------------

void frmLogon::cmdAceptar_Click() {
    if (fraEmpresa->isHidden()) PasoUsuario();
    else PasoEmpresa();
}

void frmLogon::PasoUsuario() {
    // The guard is released before every message or dialog, so the busy cursor never shows over
    // them.
    BusyCursorGuard reloj;
    try {
        CUsuariosCtrl ctrl;
        const QString usuario = cboUsuario->currentText();
        ClaveComprobada comprobada;
        // The password is trimmed here and in the recheck. `comprobada` receives the user and the
        // stored password that FrmConfirmPasword needs for Renovar or ElegirPassword.
        ResultadoLogon r = ctrl.ComprobarLogon(usuario, txtPassword->text().trimmed(), &comprobada);
        bool ok = r == ResultadoLogon::Correcto;
        if (r == ResultadoLogon::Renovar || r == ResultadoLogon::ElegirPassword) {
            reloj.Release();
            {
                FrmConfirmPasword frm(this);
                frm.txtUsuario->setText(usuario.trimmed());
                frm.Comprobada = comprobada;
                // For a first password, what was typed at the logon is handed to the dialog.
                if (r == ResultadoLogon::ElegirPassword) frm.PrimeraPassword(txtPassword->text());
                // On cancel, txtPassword keeps what was typed, and the recheck below runs on that
                // text.
                if (frm.exec() == QDialog::Accepted) txtPassword->setText(frm.PasswordNueva());
            }
            // The application may have begun closing while the dialog was open; nothing more is
            // done then.
            if (CerrandoAplicacion()) return;
            // After the dialog, only blnLogonCtrl's answer decides whether the user gets in.
            ok = ctrl.blnLogonCtrl(usuario, txtPassword->text().trimmed());
        }
        if (!ok) {
            reloj.Release();
            MsgBox(Recurso(602) + QLatin1Char('\n') + Recurso(616), MsgButtons::Ok, MsgIcon::Information, kTituloIncorrecto);
            return;
        }
        // The id is looked up from the typed user code.
        mlngIdUsuario = ctrl.getIdUsuario(usuario);
        if (!ctrl.blnActivo(mlngIdUsuario)) {
            reloj.Release();
            MsgBox(Recurso(601) + QLatin1Char('\n') + Recurso(616), MsgButtons::Ok, MsgIcon::Information, kTituloIncorrecto);
            return;
        }
        if (ctrl.blnAdministrador(mlngIdUsuario)) {
            // The system administrator reaches only the company list.
            mlngIdUsuarioInicial = mlngIdUsuario;
            reloj.Release();
            // After the company list closes, the user list is reloaded and the window stays at the
            // user step.
            MostrarFrmEmpresas(this, mlngIdUsuarioInicial);
            if (CerrandoAplicacion()) return;
            CargarUsuarios();
            // CmdAceptarEmpresa replaces cmdAceptar while the user step stays on show; an accept
            // still runs PasoUsuario because fraEmpresa is hidden.
            CmdAceptarEmpresa->show();
            cmdAceptar->hide();
            cboUsuario->setFocus();
            return;
        }
        // Permission to administer companies enables cmdAdministrar; CargarUsuarios and
        // cmdCancelar_Click disable it again.
        if (ctrl.BlnPermisoAdministrador(mlngIdUsuario)) cmdAdministrar->setEnabled(true);
        // The label reads "code - description", with the description looked up by the id.
        lblUsuario->setText(usuario + QStringLiteral(" - ") + ctrl.getDescUsuario(QString::number(mlngIdUsuario)));
        CargarEmpresas();
        fraEmpresa->show();
        fraUsuario->hide();
        // glngIdUsuario is set only here, after the password, activity and administrator checks.
        glngIdUsuario = mlngIdUsuario;
        CmdAceptarEmpresa->show();
        cmdAceptar->hide();
        cboEmpresa->setFocus();
    } catch (const AppError& e) {
        reloj.Release();
        MostrarError(e, EstiloError::NumeroYDescripcion);
    }
}

void frmLogon::CargarEmpresas() {
    // stable_sort keeps companies with the same name in the order their links came in; the key
    // stored as item data still tells them apart.
    QList<ElementoEmpresa> empresas = CEnlacesUsuarioEmpresa::EmpresasDeUsuario(mlngIdUsuario);
    std::stable_sort(empresas.begin(), empresas.end(),
                     [](const ElementoEmpresa& a, const ElementoEmpresa& b) { return MenorEspanol(a.strNombre, b.strNombre); });
    cboEmpresa->clear();
    for (const ElementoEmpresa& e : empresas) cboEmpresa->addItem(e.strNombre, e.strIdOrdenante);
    int indice = cboEmpresa->count() > 0 ? 0 : -1;
    // The last company is selected only if it is still linked to this user; otherwise the first
    // company is. MatchFixedString ignores case, and when names are equal findText takes the first
    // match.
    if (!mstrUltimaEmpresa.isEmpty() && CUsuariosCtrl().blnEmpresaAsociadaAUsuario(mstrUltimaEmpresa, mlngIdUsuario)) {
        const int i = cboEmpresa->findText(mstrUltimaEmpresa, Qt::MatchFixedString);
        if (i >= 0) indice = i;
    }
    cboEmpresa->setCurrentIndex(indice);
}

void frmLogon::PasoEmpresa() {
    const QString nombre = cboEmpresa->currentText().trimmed();
    // With no company chosen, the accept does nothing.
    if (nombre.isEmpty()) return;
    try {
        // The company travels by its key: names are not unique.
        QString clave = cboEmpresa->currentData().toString();
        // An item without a key is looked up by its shown name.
        if (clave.isEmpty()) clave = CEnlacesUsuarioEmpresa::IdOrdenantePorNombre(cboEmpresa->currentText());
        // A company not linked to this user makes the accept do nothing, with no message.
        if (!CUsuariosCtrl().blnOrdenanteAsociadoAUsuario(clave, mlngIdUsuario)) return;
        gstrIdOrdenante = clave;
        // The code and company name are written before the window goes, so a registry error leaves
        // the logon open with its message.
        GuardarUsuarioRegistro(cboUsuario->currentText());
        GuardarEmpresaRegistro(nombre);
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::NumeroYDescripcion);
        return;
    }
    // Descargar unloads the logon without the exit question before the main window opens.
    Descargar();
    MostrarVTL();
}

void frmLogon::cmdAdministrar_Click() {
    // The company in the box becomes the last company, so CargarEmpresas reselects it after the
    // company list if it is still linked.
    mlngIdUsuarioInicial = mlngIdUsuario;
    const QString actual = cboEmpresa->currentText().trimmed();
    if (!actual.isEmpty()) mstrUltimaEmpresa = actual;
    MostrarFrmEmpresas(this, mlngIdUsuarioInicial);
    if (CerrandoAplicacion()) return;
    try {
        // Links may have changed in the company list, so the companies are reloaded.
        CargarEmpresas();
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::NumeroYDescripcion);
    }
}

void frmLogon::cmdCancelar_Click() {
    if (fraEmpresa->isHidden()) {
        close();  // the exit question
        return;
    }
    // Back at the user step, the list is reloaded and the start-up's last user is reselected, not
    // the user just checked.
    CargarUsuarios();
    SeleccionarUltimoUsuario();
    fraUsuario->show();
    fraEmpresa->hide();
    // Importing is available again, and administration waits for the next user step.
    cmdImportar->setEnabled(true);
    cmdAdministrar->setEnabled(false);
    CmdAceptarEmpresa->hide();
    cmdAceptar->show();
    cboUsuario->setFocus();
}

// --- users-and-companies import ---------------------------------------------------------

long frmLogon::AdministradorTecleado() {
    // The check leaves glngIdUsuario as it found it: the old value is put back before returning,
    // also after an error.
    const long anterior = glngIdUsuario;
    long administrador = 0;
    try {
        CUsuariosCtrl ctrl;
        const QString usuario = cboUsuario->currentText();
        if (!usuario.trimmed().isEmpty() &&
            ctrl.ComprobarLogon(usuario, txtPassword->text().trimmed()) == ResultadoLogon::Correcto) {
            const long id = ctrl.getIdUsuario(usuario);
            if (ctrl.blnActivo(id) && ctrl.blnAdministrador(id)) administrador = id;
        }
    } catch (const AppError&) {
        administrador = 0;
    }
    glngIdUsuario = anterior;
    return administrador;
}

void frmLogon::cmdImportar_Click() {
    // Before logon anyone can reach this command: it imports only for a system administrator,
    // who must still be one as the import writes (another copy may delete him meanwhile).
    const long administrador = AdministradorTecleado();
    if (administrador == 0) {
        MsgBox(TextoImportacionSoloAdministrador(), MsgButtons::Ok, MsgIcon::Information, Recurso(771));
        return;
    }
    ImportarUsuarios(administrador);
    if (CerrandoAplicacion()) return;
    // The import can change the users, so the list is rebuilt.
    CargarUsuarios();
}

void frmLogon::ImportarUsuarios(long idAdministrador) {
    FileRequest req;
    req.title = Recurso(773);
    // Pairs of description and pattern separated by '|', with all files listed first.
    req.filter = QStringLiteral("Todos los Archivos (*.*)|*.*|Archivos INI (*.ini)|*.ini");
    req.fileName = gstrFicheroEmpresa;
    const QString fichero = MessageService::Instance().OpenFile(req);
    if (fichero.isEmpty() || CerrandoAplicacion()) return;  // cancelled: no message
    try {
        QList<Rechazo> mensajes;
        {
            BusyCursorGuard reloj;
            PeticionImportacionUsuarios peticion;
            peticion.idAdministrador = idAdministrador;
            mensajes = ImportarUsuariosEmpresas(fichero, peticion);
        }
        for (const Rechazo& m : mensajes) MostrarRechazo(m, this);
    } catch (const AppError& e) {
        // An import error is shown with its number, and the window stays at the user step.
        MostrarError(e, EstiloError::Numero, MsgIcon::Exclamation, Recurso(771), Recurso(772));
    }
}

void frmLogon::GuardarUsuarioRegistro(const QString& strUsuario) {
    // Stored as the value "Usuario" under Software\Ventalio in HKEY_LOCAL_MACHINE; PasoEmpresa
    // writes it only when the logon completes.
    ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Ventalio"), QStringLiteral("Usuario"), strUsuario);
}

void frmLogon::GuardarEmpresaRegistro(const QString& strEmpresa) {
    ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Ventalio"), QStringLiteral("Empresa"), strEmpresa);
}

// --- closing ----------------------------------------------------------------------------

void frmLogon::Descargar() {
    // It is set first, so close() below passes closeEvent without the exit question.
    m_descargaDesdeCodigo = true;
    TmrInactividad->stop();
    QuitarHookRaton(glngInactividad);
    OlvidarLogon(this);
    // A hidden window, as after a failed start-up, is not closed, but deleteLater releases it in
    // either case.
    if (isVisible()) close();
    deleteLater();
}

void frmLogon::closeEvent(QCloseEvent* event) {
    // Unloads from code and program-wide closing skip the question; the timer and mouse hook are
    // stopped here too, for closes that do not come through Descargar.
    if (m_descargaDesdeCodigo || CerrandoAplicacion() || ProgramaTerminado()) {
        TmrInactividad->stop();
        QuitarHookRaton(glngInactividad);
        event->accept();
        return;
    }
    // When ConfirmarSalidaPrograma answers false, the logon stays open.
    if (!ConfirmarSalidaPrograma(event, TmrInactividad)) return;
    m_descargaDesdeCodigo = true;
    OlvidarLogon(this);
    deleteLater();
    // Once confirmed, the window is released and the program ends.
    FinPrograma(0);
}

void frmLogon::mouseMoveEvent(QMouseEvent* event) {
    // Every mouse move over the window counts as activity for the inactivity limit.
    MarcarActividad();
    VentanaVTL::mouseMoveEvent(event);
}

bool frmLogon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CmdAceptarEmpresa && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Other keys, and space with any modifier, reach the button as usual.
        if (tecla->key() != Qt::Key_Space || tecla->modifiers() != Qt::NoModifier) return false;
        // Clicked when the bar is let go, as a button does.
        if (event->type() == QEvent::KeyRelease && !tecla->isAutoRepeat() && CmdAceptarEmpresa->isEnabled())
            CmdAceptarEmpresa->click();
        // Both the press and the release of the bar are consumed, so the button's own handling
        // never sees them and one press makes one click.
        return true;
    }
    if ((watched == cboUsuario || watched == txtPassword) && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter in the user step accepts; the key is consumed so nothing else handles
        // it.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cmdAceptar_Click();
            return true;
        }
    }
    return VentanaVTL::eventFilter(watched, event);
}

// --- inactivity -------------------------------------------------------------------------

void frmLogon::TmrInactividad_Timer() {
    // TickInactividad decides, from the timer, whether the limit has been reached.
    if (TickInactividad(TmrInactividad)) CierreInactividad();
}

void frmLogon::CierreInactividad() {
    // QPointer is used because this window may be deleted while the windows above it close; the
    // callback then skips Descargar.
    QPointer<frmLogon> self(this);
    // The windows open above this one are closed first, newest first.
    DescargarVentanasYTerminar([self] {
                                   // Inside the callback the order is: database stored and
                                   // released, this window unloaded, mouse hook removed, main
                                   // window unloaded, program ended.
                                   GuardarYLiberarBBDD();
                                   if (self) self->Descargar();
                                   QuitarHookRaton(glngInactividad);
                                   DescargarVTL();
                                   FinPrograma(0);
                               });
}
