/*
 * Maintenance of the bank accounts of the session's company, gstrIdOrdenante. On the left are the
 * acting user, a view of associated or all accounts, the account grid and the link buttons; on the
 * right, the company key and name as read-only labels and an editor for one account. Selecting a
 * grid row loads its account into the editor through sprCuenta_Click and CargarCuenta. The event
 * filters also follow row-cursor moves made by dragging or by keys, so the editor always matches
 * the highlighted row. Typing in the editor sets mblnCambios. Accept saves through a check,
 * question and write loop and reloads the grid; Baja deletes the shown account after confirmation.
 */
#include "companies/frmMantenimientoOrdenantes.h"
#include "companies/frmMantenimientoOrdenantesPiezas.h"

#include "base/AppError.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "companies/COrdenantesCtrl.h"
#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/ui/MostrarRechazo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace PiezasMantenimientoOrdenantes;

namespace {

// The width is the width of `caracteres` zeros plus 16 pixels. When it equals the maximum length,
// the box is fixed to exactly that (DC: two of two). Otherwise it is only a minimum and the box
// may grow (alias: 20 shown of 30).
QLineEdit* Caja(QWidget* padre, const char* nombre, int maximo, int caracteres) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setMaxLength(maximo);
    // Short fields are as wide as what they hold; the long ones take the rest of the row.
    const QFontMetrics fm(t->font());
    const int ancho = fm.horizontalAdvance(QString(caracteres, QLatin1Char('0'))) + 16;
    if (caracteres == maximo) t->setFixedWidth(ancho);
    else t->setMinimumWidth(ancho);
    return t;
}

// Fills the accounts grid with `filas` (account, company), its first column locked; the
// number of rows.
int LlenarGridCuentas(Spread* spr, const QList<FilaCuenta>& filas) {
    // The grid is filled with drawing paused and old rows dropped first. It returns the row count,
    // 0 for an empty list; the caller sets the active cell itself.
    spr->SetReDraw(false);
    spr->SetMaxRows(0);
    spr->SetMaxRows(int(filas.size()));
    int fila = 0;
    for (const FilaCuenta& f : filas) {
        ++fila;
        spr->SetText(ColCuenta, fila, f.strCuenta);
        spr->SetText(ColOrdenante, fila, f.strIdOrdenante);
    }
    spr->SetReDraw(true);
    spr->LockBlock(1, 1);
    return fila;
}

// A sunken, framed label for values the user cannot edit but can still select and copy with the
// mouse.
QLabel* Recuadro(QWidget* padre, const char* nombre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMargin(2);
    return l;
}

}  // namespace

frmMantenimientoOrdenantes::frmMantenimientoOrdenantes(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmMantenimientoOrdenantes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("Tag", QStringLiteral("0578"));
    setWindowTitle(QStringLiteral("Mantenimiento de Empresas"));

    // The left column is built first, and all widgets exist before ConectarEventos wires them
    // together.
    QVBoxLayout* izquierda = ConstruirIzquierda();

    // --- Right: the company and the account editor ---------------------------------------
    lblIdOrdenante = Recuadro(this, "lblIdOrdenante");
    lblNombre = Recuadro(this, "lblNombre");
    auto* lblClave = NuevaEtiqueta(this, "lblClaveEmpresa", "0083", QStringLiteral("Clave Empresa (NIF,CIF)"), nullptr);
    auto* lblTitNombre = NuevaEtiqueta(this, "lblTituloNombre", "0074", QStringLiteral("Nombre"), nullptr);

    // ActualizarBotonesCuenta always disables this frame, so the check only shows the stored flag.
    fraImportado = new QGroupBox(this);
    fraImportado->setObjectName(QStringLiteral("fraImportado"));
    ChkImportado = new QCheckBox(QStringLiteral("Importado"), fraImportado);
    ChkImportado->setObjectName(QStringLiteral("ChkImportado"));
    ChkImportado->setProperty("Tag", QStringLiteral("0078"));
    auto* importado = new QHBoxLayout(fraImportado);
    importado->setContentsMargins(8, 2, 8, 2);
    importado->addWidget(ChkImportado);

    auto* empresa = new QGridLayout;
    empresa->addWidget(lblClave, 0, 0);
    empresa->addWidget(lblIdOrdenante, 1, 0);
    empresa->addWidget(fraImportado, 1, 1);
    empresa->addWidget(lblTitNombre, 2, 0, 1, 2);
    empresa->addWidget(lblNombre, 3, 0, 1, 2);
    empresa->setColumnStretch(0, 1);

    FraContrato = new QGroupBox(QStringLiteral("Cuenta"), this);
    FraContrato->setObjectName(QStringLiteral("FraContrato"));
    FraContrato->setProperty("Tag", QStringLiteral("0015"));
    txtIBAN = Caja(FraContrato, "txtIBAN", 4, 4);
    // The IBAN box is re-measured with "WW00" instead of zeros, since its first two characters are
    // letters, which are wider than digits.
    txtIBAN->setFixedWidth(QFontMetrics(txtIBAN->font()).horizontalAdvance(QStringLiteral("WW00")) + 16);
    txtEntidad = Caja(FraContrato, "txtEntidad", 4, 4);
    txtOficina = Caja(FraContrato, "txtOficina", 4, 4);
    txtDC = Caja(FraContrato, "txtDC", 2, 2);
    txtCuenta = Caja(FraContrato, "txtCuenta", 10, 10);
    txtalias = Caja(FraContrato, "txtalias", 30, 20);
    txtDescCta = Caja(FraContrato, "txtDescCta", 30, 20);
    // Only the four bank-code parts are limited to digits; the IBAN, alias and description take
    // any text.
    for (QLineEdit* t : {txtEntidad, txtOficina, txtDC, txtCuenta}) AplicarSoloNumeros(t);

    auto* cuenta = new QGridLayout(FraContrato);
    cuenta->addWidget(NuevaEtiqueta(FraContrato, "lblIBAN", nullptr, QStringLiteral("IBAN"), txtIBAN), 0, 0);
    cuenta->addWidget(NuevaEtiqueta(FraContrato, "lblEntidad", "0012", QStringLiteral("Entidad"), txtEntidad), 0, 1);
    cuenta->addWidget(NuevaEtiqueta(FraContrato, "lblOficina", "0013", QStringLiteral("Oficina"), txtOficina), 0, 2);
    cuenta->addWidget(NuevaEtiqueta(FraContrato, "lblDC", "0014", QStringLiteral("DC"), txtDC), 0, 3);
    cuenta->addWidget(NuevaEtiqueta(FraContrato, "lblCuenta", "0015", QStringLiteral("Cuenta"), txtCuenta), 0, 4);
    cuenta->addWidget(txtIBAN, 1, 0);
    cuenta->addWidget(txtEntidad, 1, 1);
    cuenta->addWidget(txtOficina, 1, 2);
    cuenta->addWidget(txtDC, 1, 3);
    cuenta->addWidget(txtCuenta, 1, 4);
    cuenta->setRowMinimumHeight(2, 6);
    cuenta->addWidget(NuevaEtiqueta(FraContrato, "lblAlias", "0080", QStringLiteral("Alias Cuenta"), txtalias), 3, 0, 1, 5);
    // Alias and description span six columns; column 5 stretches, so they take the full width of
    // the frame.
    cuenta->addWidget(txtalias, 4, 0, 1, 6);
    cuenta->addWidget(NuevaEtiqueta(FraContrato, "lblDescCta", "0659", QStringLiteral("Descripción"), txtDescCta), 5, 0, 1, 5);
    cuenta->addWidget(txtDescCta, 6, 0, 1, 6);
    cuenta->setColumnStretch(5, 1);

    cmdAceptar = NuevoBoton(this, "cmdAceptar", nullptr, QStringLiteral("Ace&ptar"));
    cmdCancelar = NuevoBoton(this, "cmdCancelar", "0002", QStringLiteral("&Cancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);

    auto* derecha = new QVBoxLayout;
    derecha->addLayout(empresa);
    derecha->addSpacing(6);
    derecha->addWidget(FraContrato);
    derecha->addStretch(1);
    derecha->addLayout(botones);

    auto* principal = new QHBoxLayout(this);
    principal->addLayout(izquierda, 1);
    principal->addSpacing(10);
    principal->addLayout(derecha);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    ConectarEventos();
    PrepararVentana();
}

// The user, the view, the grid and the links.
QVBoxLayout* frmMantenimientoOrdenantes::ConstruirIzquierda() {
    lblUsuario = new QLabel(this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblUsuario->setAlignment(Qt::AlignCenter);
    // Background filling must be on for the Window colour to be painted: the user name shows as a
    // bar in the highlight colours.
    lblUsuario->setAutoFillBackground(true);
    {
        QPalette pal = lblUsuario->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
        pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
        lblUsuario->setPalette(pal);
        lblUsuario->setMargin(3);
    }

    fraCuentas = new QGroupBox(QStringLiteral("Cuentas"), this);
    fraCuentas->setObjectName(QStringLiteral("fraCuentas"));
    fraCuentas->setProperty("Tag", QStringLiteral("1271"));
    OptCUeAsoc = new QRadioButton(QStringLiteral("Asociados a Usuario"), fraCuentas);
    OptCUeAsoc->setObjectName(QStringLiteral("OptCUeAsoc"));
    OptCUeAsoc->setProperty("Tag", QStringLiteral("0071"));
    OptCueTodos = new QRadioButton(QStringLiteral("Todos"), fraCuentas);
    OptCueTodos->setObjectName(QStringLiteral("OptCueTodos"));
    OptCueTodos->setProperty("Tag", QStringLiteral("0072"));
    // The associated view is the default, and InicializarMantenimiento selects it again on every
    // load.
    OptCUeAsoc->setChecked(true);
    auto* vista = new QVBoxLayout(fraCuentas);
    vista->addWidget(OptCUeAsoc);
    vista->addWidget(OptCueTodos);

    cmdAltaCuentas = NuevoBoton(this, "cmdAltaCuentas", nullptr, QStringLiteral("Al&ta"));
    cmdBajaCuentas = NuevoBoton(this, "cmdBajaCuentas", nullptr, QStringLiteral("Ba&ja"));

    sprCuenta = new Spread(this);
    sprCuenta->setObjectName(QStringLiteral("sprCuenta"));
    // Row mode selects whole rows. The company-key column is given width 0.
    ConfigurarGrid(sprCuenta, {{ColCuenta, "0015", 26}, {ColOrdenante, "Idordenante", 0}},
                   Spread::OperationMode::RowMode);
    sprCuenta->SetLockAll(true);
    // The last visible column reaches the right edge: no empty strip beside the headers.
    sprCuenta->horizontalHeader()->setStretchLastSection(true);
    {
        const QFontMetrics fm(sprCuenta->font());
        // The minimum width is 27 zero-widths plus 30 pixels, for the 26-character account column;
        // the minimum height is 12 lines.
        sprCuenta->setMinimumSize(fm.horizontalAdvance(QLatin1Char('0')) * 27 + 30, fm.height() * 12);
    }

    cmdAsociar = NuevoBoton(this, "cmdAsociar", "0070", QStringLiteral("A&sociar"));
    cmdDesasociar = NuevoBoton(this, "cmdDesasociar", "0569", QStringLiteral("&Desasociar"));
    cmdAsocTodos = NuevoBoton(this, "cmdAsocTodos", nullptr, QStringLiteral("Asociar T&odas"));
    cmdDesasocTodos = NuevoBoton(this, "cmdDesasocTodos", nullptr, QStringLiteral("D&esasociar Todas"));

    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(fraCuentas, 1);
    auto* altaBaja = new QVBoxLayout;
    altaBaja->addStretch(1);
    altaBaja->addWidget(cmdAltaCuentas);
    altaBaja->addWidget(cmdBajaCuentas);
    cabecera->addLayout(altaBaja);

    auto* enlaces = new QGridLayout;
    enlaces->addWidget(cmdAsociar, 0, 0);
    enlaces->addWidget(cmdDesasociar, 0, 1);
    enlaces->addWidget(cmdAsocTodos, 1, 0);
    enlaces->addWidget(cmdDesasocTodos, 1, 1);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(lblUsuario);
    izquierda->addLayout(cabecera);
    izquierda->addWidget(sprCuenta, 1);
    izquierda->addLayout(enlaces);
    return izquierda;
}

// Tab order, the event filters and the signals.
void frmMantenimientoOrdenantes::ConectarEventos() {
    setTabOrder(OptCUeAsoc, OptCueTodos);
    setTabOrder(OptCueTodos, cmdAltaCuentas);
    setTabOrder(cmdAltaCuentas, cmdBajaCuentas);
    setTabOrder(cmdBajaCuentas, sprCuenta);
    setTabOrder(sprCuenta, cmdAsociar);
    setTabOrder(cmdAsociar, cmdDesasociar);
    setTabOrder(cmdDesasociar, cmdAsocTodos);
    setTabOrder(cmdAsocTodos, cmdDesasocTodos);
    setTabOrder(cmdDesasocTodos, txtIBAN);
    setTabOrder(txtIBAN, txtEntidad);
    setTabOrder(txtEntidad, txtOficina);
    setTabOrder(txtOficina, txtDC);
    setTabOrder(txtDC, txtCuenta);
    setTabOrder(txtCuenta, txtalias);
    setTabOrder(txtalias, txtDescCta);
    setTabOrder(txtDescCta, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);

    // Installed after the digit filters, so every key is seen before a filter refuses it.
    for (QLineEdit* t : {txtIBAN, txtEntidad, txtOficina, txtDC, txtCuenta, txtalias, txtDescCta}) {
        t->installEventFilter(this);
        // textEdited is emitted only for user edits and not for setText or clear, so loading or
        // clearing an account never marks a change.
        connect(t, &QLineEdit::textEdited, this, [this] { mblnCambios = true; });
    }
    // A press on one row released on another (the row cursor dragged) is no click of the
    // grid; the editor still follows the row cursor.
    sprCuenta->viewport()->installEventFilter(this);
    // The grid itself is filtered only to see it take the focus.
    sprCuenta->installEventFilter(this);

    // Each view reloads the grid. Asociar Todas is offered only in the all-accounts view,
    // overriding what CargarCuentasEmpresa set.
    connect(OptCUeAsoc, &QRadioButton::clicked, this, [this] {
        CargarCuentasEmpresa(true);
        cmdAsocTodos->setEnabled(false);
    });
    connect(OptCueTodos, &QRadioButton::clicked, this, [this] {
        CargarCuentasEmpresa(false);
        cmdAsocTodos->setEnabled(true);
    });
    connect(cmdAltaCuentas, &QPushButton::clicked, this, &frmMantenimientoOrdenantes::cmdAltaCuentas_Click);
    connect(cmdBajaCuentas, &QPushButton::clicked, this, &frmMantenimientoOrdenantes::cmdBajaCuentas_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmMantenimientoOrdenantes::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAsociar, &QPushButton::clicked, this, &frmMantenimientoOrdenantes::cmdAsociar_Click);
    connect(cmdAsocTodos, &QPushButton::clicked, this, &frmMantenimientoOrdenantes::cmdAsocTodos_Click);
    connect(cmdDesasociar, &QPushButton::clicked, this, &frmMantenimientoOrdenantes::cmdDesasociar_Click);
    connect(cmdDesasocTodos, &QPushButton::clicked, this, &frmMantenimientoOrdenantes::cmdDesasocTodos_Click);
    connect(sprCuenta, &Spread::Click, this, &frmMantenimientoOrdenantes::sprCuenta_Click);
    // The row is recorded before the key moves the cursor; sprCuenta_KeyUp compares it with the
    // row after the move.
    connect(sprCuenta, &Spread::KeyDown, this, [this] { m_filaTecla = sprCuenta->ActiveRow(); });
    connect(sprCuenta, &Spread::KeyUp, this, &frmMantenimientoOrdenantes::sprCuenta_KeyUp);
}

void frmMantenimientoOrdenantes::Registrar() {
    // The window is built on the stack, run modally and destroyed when exec returns.
    RegistrarFrmMantenimientoOrdenantes([](QWidget* padre) {
        frmMantenimientoOrdenantes ventana(padre);
        ventana.exec();
    });
}

QString frmMantenimientoOrdenantes::Titulo() const { return windowTitle(); }

void frmMantenimientoOrdenantes::showEvent(QShowEvent* event) {
    // Centred before the load step runs.
    if (!Cargada()) CentrarFormulario(this);
    VentanaVTL::showEvent(event);
}

bool frmMantenimientoOrdenantes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sprCuenta) {
        // Keys pressed elsewhere before the grid took the focus moved none of its rows.
        if (event->type() == QEvent::FocusIn) m_filaTecla = -1;
        // No event is consumed here: each one goes on to the base filter.
        return VentanaVTL::eventFilter(watched, event);
    }
    if (watched == sprCuenta->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The press row defaults to the active row. A press on a row stores that row counting
            // from 1: indexAt gives 0 for the first row, so m_filaPulsada becomes 1.
            m_filaPulsada = sprCuenta->ActiveRow();
            const int fila = sprCuenta->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
            if (fila >= 0) m_filaPulsada = fila + 1;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The check runs on the next event-loop pass, after the grid has handled the release,
            // so ActiveRow gives the row where the cursor ended. It acts only when that row
            // differs from the pressed one; a release on the pressed row is a plain click.
            QTimer::singleShot(0, this, [this] {
                if (sprCuenta->ActiveRow() > 0 && sprCuenta->ActiveRow() != m_filaPulsada)
                    sprCuenta_Click(sprCuenta->ActiveCol(), sprCuenta->ActiveRow());
            });
        }
        return VentanaVTL::eventFilter(watched, event);
    }
    // The objects left to watch are the seven editor boxes.
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Tab only moves the focus; every other typed key counts as a change, refused or not.
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // Delete carries no text, so it is counted separately.
        if ((!k->text().isEmpty() && !tab) || k->key() == Qt::Key_Delete) mblnCambios = true;
    }
    return VentanaVTL::eventFilter(watched, event);
}

void frmMantenimientoOrdenantes::Form_Load() {
    try {
        TraducirFormulario(this);
    } catch (const AppError& e) {
        // A translation failure is shown, and loading still goes on.
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Exclamation);
    }
    InicializarMantenimiento();
    // The buttons are set only after the grid has loaded.
    ActualizarBotonesCuenta();
}

void frmMantenimientoOrdenantes::InicializarMantenimiento() {
    try {
        OptCUeAsoc->setChecked(true);
        lblUsuario->setText(CEnlacesUsuarioEmpresa::NombreUsuario(glngIdUsuario));
        CargarDatosEmpresa();
        CargarCuentasEmpresa(true);
        // A company without accounts opens straight into new-account entry, which clears the
        // editor; Alta is then enabled again.
        if (sprCuenta->MaxRows() == 0) {
            cmdAltaCuentas_Click();
            cmdAltaCuentas->setEnabled(true);
        }
        cmdAsocTodos->setEnabled(false);
    } catch (const AppError& e) {
        // Load errors are shown in the number style, under the window's title.
        MostrarError(e, EstiloError::Numero, MsgIcon::Exclamation, Titulo());
    }
}

void frmMantenimientoOrdenantes::CargarDatosEmpresa() {
    const std::optional<DatosEmpresaMant> d = COrdenantesCtrl().LoadDatosordenanteMant(gstrIdOrdenante);
    // When no company is stored under the session key, the labels keep their earlier text, which
    // is empty on first load.
    if (!d) return;
    lblIdOrdenante->setText(d->lblIdOrdenante);
    lblNombre->setText(d->lblNombre);
    ChkImportado->setChecked(d->ChkImportado);
}

// Reloads the grid for the company shown and the chosen view. False when loading failed
// (the error is shown).
bool frmMantenimientoOrdenantes::RecargarGrid() {
    // Uses the key in the label and the current view. No error is caught here: an AppError from
    // the load reaches the caller's handler.
    const QList<FilaCuenta> filas = COrdenantesCtrl().LoadsprCuentas(lblIdOrdenante->text(), OptCUeAsoc->isChecked());
    if (LlenarGridCuentas(sprCuenta, filas) > 0) sprCuenta->SetActiveCell(1, 1);
    return true;
}

void frmMantenimientoOrdenantes::CargarCuentasEmpresa(bool blnAsociadas) {
    try {
        // The session company's key is used, not the label.
        const QList<FilaCuenta> filas = COrdenantesCtrl().LoadsprCuentas(gstrIdOrdenante, blnAsociadas);
        // With rows, the first account goes into the editor. The associated view offers the two
        // unlink buttons and the all-accounts view the two link buttons.
        if (LlenarGridCuentas(sprCuenta, filas) > 0) {
            sprCuenta->SetActiveCell(1, 1);
            CargarCuenta(sprCuenta->GetText(ColCuenta, 1));
            cmdDesasociar->setEnabled(blnAsociadas);
            cmdDesasocTodos->setEnabled(blnAsociadas);
            cmdAsociar->setEnabled(!blnAsociadas);
            cmdAsocTodos->setEnabled(!blnAsociadas);
        } else {
            // An empty grid disables all four link buttons. The editor is not cleared here;
            // ActualizarBotonesCuenta clears it when the grid is empty.
            cmdAsociar->setEnabled(false);
            cmdDesasociar->setEnabled(false);
            cmdAsocTodos->setEnabled(false);
            cmdDesasocTodos->setEnabled(false);
        }
    } catch (const AppError& e) {
        // Redraw is restored in case the error came while it was paused.
        sprCuenta->SetReDraw(true);
        MsgBox(CargarRecurso(10622) + kSalto + e.Description, MsgButtons::Ok, MsgIcon::Critical, CargarRecurso(10621));
    }
}

// The account of a grid row (display text) into the editor; the editor is left as it is
// when the account is not stored for the session's company.
void frmMantenimientoOrdenantes::CargarCuenta(const QString& strCuentaVista) {
    // The grid's display text is passed through QuitarGuionesCuenta before the lookup, which is
    // limited to the session's company.
    const std::optional<DatosCuentaEditor> d =
        COrdenantesCtrl().Load_datos_Cuenta(QuitarGuionesCuenta(strCuentaVista), gstrIdOrdenante);
    if (!d) return;
    txtIBAN->setText(d->txtIBAN);
    txtEntidad->setText(d->txtEntidad);
    txtOficina->setText(d->txtOficina);
    txtDC->setText(d->txtDC);
    txtCuenta->setText(d->txtCuenta);
    txtalias->setText(d->txtalias);
    txtDescCta->setText(d->txtDescCta);
}

void frmMantenimientoOrdenantes::LimpiarCuenta() {
    // Clearing does not emit textEdited, so mblnCambios is left as it was.
    for (QLineEdit* t : {txtIBAN, txtEntidad, txtOficina, txtDC, txtCuenta, txtalias, txtDescCta}) t->clear();
}

void frmMantenimientoOrdenantes::ActualizarBotonesCuenta() {
    fraImportado->setEnabled(false);
    // An empty grid clears the editor and keeps Aceptar enabled, so the first account can be typed
    // and saved; Baja is disabled.
    if (sprCuenta->MaxRows() == 0) {
        LimpiarCuenta();
        cmdAceptar->setEnabled(true);
        cmdBajaCuentas->setEnabled(false);
        return;
    }
    // When the shown company is the session's, Aceptar, Alta and Baja are all enabled; with an
    // empty label, only Aceptar is. For any other key the buttons keep their state.
    if (lblIdOrdenante->text() == gstrIdOrdenante) {
        cmdAceptar->setEnabled(true);
        cmdAltaCuentas->setEnabled(true);
        cmdBajaCuentas->setEnabled(true);
    } else if (lblIdOrdenante->text().isEmpty()) {
        cmdAltaCuentas->setEnabled(false);
        cmdBajaCuentas->setEnabled(false);
        cmdAceptar->setEnabled(true);
    }
}

// A snapshot of the editor for the controller. It includes whether Alta is enabled, since a
// disabled Alta marks new-account entry, and the active row, whose text is read only when that row
// is 1 or higher.
DatosCuentaEditor frmMantenimientoOrdenantes::DatosEditor() const {
    DatosCuentaEditor d;
    d.txtIBAN = txtIBAN->text();
    d.txtEntidad = txtEntidad->text();
    d.txtOficina = txtOficina->text();
    d.txtDC = txtDC->text();
    d.txtCuenta = txtCuenta->text();
    d.txtalias = txtalias->text();
    d.txtDescCta = txtDescCta->text();
    d.lblIdOrdenante = lblIdOrdenante->text();
    d.cmdAltaCuentasEnabled = cmdAltaCuentas->isEnabled();
    d.ActiveRow = sprCuenta->ActiveRow();
    if (d.ActiveRow > 0) d.strTextoFilaActiva = sprCuenta->GetText(ColCuenta, d.ActiveRow);
    return d;
}

// Enters new-account entry: Alta and Baja are disabled and the editor is cleared. The focus moves
// to Entidad only when the grid has rows.
void frmMantenimientoOrdenantes::cmdAltaCuentas_Click() {
    cmdBajaCuentas->setEnabled(false);
    cmdAltaCuentas->setEnabled(false);
    LimpiarCuenta();
    if (sprCuenta->MaxRows() >= 1) txtEntidad->setFocus();
    cmdAceptar->setEnabled(true);
}

void frmMantenimientoOrdenantes::cmdAceptar_Click() {
    if (!blnGrabarCuentaEmpresa()) return;
    ActualizarBotonesCuenta();
    // The changes flag is cleared only after a successful save.
    mblnCambios = false;
    // Selecting the first row again loads its account into the editor.
    sprCuenta_Click(1, 1);
}

bool frmMantenimientoOrdenantes::blnGrabarCuentaEmpresa() {
    try {
        DatosCuentaEditor d = DatosEditor();
        COrdenantesCtrl ctrl;
        // Check, question, save.
        if (!Aceptada(ctrl.ComprobarCuenta(d, QString()), this)) return false;
        std::optional<Rechazo> pregunta = ctrl.PreguntaAntesDeGuardarCuenta(d);
        // The loop ends by break or return; it repeats only after CuentaTomada, once that question
        // has been set.
        for (;;) {
            // A No leaves everything as it is.
            if (pregunta && MsgBox(pregunta->texto, MsgButtons::YesNo, pregunta->icono, pregunta->titulo) == MsgAnswer::No)
                break;
            // The third argument tells whether a question was asked and answered Yes.
            const ResultadoOrdenante r = ctrl.ActuaCuenta(d, QString(), pregunta.has_value());
            if (r == ResultadoOrdenante::CuentaTomada) {
                // Another copy stored the account since it was found new: asked about as any
                // stored account is, before it is written over.
                pregunta = COrdenantesCtrl::PreguntaCuentaExiste();
                continue;
            }
            // The company, the selected account or the one asked about, gone since.
            if (r == ResultadoOrdenante::SinEmpresa) EmpresaYaNoExiste();
            else if (r == ResultadoOrdenante::SinCuenta) CuentaYaNoExiste();
            // Any failing result returns false. A failure other than the two handled above shows
            // nothing more here.
            if (!r) return false;
            break;
        }
        // A No on the question also reaches this point: the grid is reloaded and true is returned,
        // so cmdAceptar_Click finishes as it does after a save.
        RecargarGrid();
        return true;
    } catch (const AppError& e) {
        sprCuenta->SetReDraw(true);
        // The error's source and description follow a resource text.
        MsgBox(CargarRecurso(10617) + kSalto + e.Source + QLatin1Char(' ') + e.Description, MsgButtons::Ok,
               MsgIcon::Critical, CargarRecurso(10621));
        return false;
    }
}

void frmMantenimientoOrdenantes::cmdBajaCuentas_Click() {
    if (sprCuenta->MaxRows() == 0) return;
    try {
        COrdenantesCtrl ctrl;
        // The account in the editor, gone since (another copy deleted it), is no account to
        // keep or delete.
        const DatosCuentaEditor mostrada = DatosEditor();
        // The key is Entidad, Oficina, DC and Cuenta joined: 4+4+2+10 = 20 digits, the account
        // key. It is checked against the company in the label.
        if (!ctrl.ExisteCuenta(mostrada.txtEntidad + mostrada.txtOficina + mostrada.txtDC + mostrada.txtCuenta,
                               mostrada.lblIdOrdenante)) {
            CuentaYaNoExiste();
            return;
        }
        if (!Aceptada(ctrl.ComprobarBajaCuenta(gstrIdOrdenante), this)) return;
        // Without an active row, nothing is deleted.
        if (sprCuenta->ActiveRow() < 1) return;
        if (MsgBox(QStringLiteral("Se eliminará la asociacion de dicha cuenta a otros usuarios.") + kSalto +
                       QStringLiteral("¿Desea eliminar la cuenta del ordenante?."),
                   MsgButtons::OkCancel, MsgIcon::Question, Titulo()) != MsgAnswer::Ok)
            return;
        // The editor is read again after the question, to build the data for the delete.
        DatosCuentaEditor d = DatosEditor();
        const ResultadoOrdenante r = ctrl.DeleteCuenta(d);
        if (r == ResultadoOrdenante::SinCuenta) {
            // The account shown was deleted by another copy meanwhile.
            CuentaYaNoExiste();
            return;
        }
        if (r == ResultadoOrdenante::UltimaCuenta) {
            // Another copy deleted the company's other accounts meanwhile: this one stays.
            MostrarRechazo(COrdenantesCtrl::UltimaCuenta(), this);
            // The grid is reloaded in the current view, and the buttons follow it.
            CargarCuentasEmpresa(OptCUeAsoc->isChecked());
            ActualizarBotonesCuenta();
            return;
        }
        // After a successful delete the grid is reloaded and the editor cleared.
        RecargarGrid();
        LimpiarCuenta();
        // The cleared editor holds no account of the grid: what is typed next is a new account,
        // never a replacement of the account of the highlighted row.
        cmdAltaCuentas->setEnabled(false);
        cmdBajaCuentas->setEnabled(false);
    } catch (const AppError& e) {
        sprCuenta->SetReDraw(true);
        MostrarError(e, EstiloError::Numero, MsgIcon::Exclamation, Titulo());
    }
}

void frmMantenimientoOrdenantes::sprCuenta_Click(int col, int row) {
    try {
        // Row 0 is a header click: col below 1 is ignored, any other column sorts the grid. The
        // first row is then selected again; the recursive call uses row 1, so it does not recurse
        // further.
        if (row == 0) {
            if (col < 1) return;
            OrdenarSpread(sprCuenta, col);
            if (sprCuenta->MaxRows() > 0) sprCuenta->SetActiveCell(1, 1);
            sprCuenta_Click(1, 1);
            return;
        }
        // Rows outside the grid skip the load, but the buttons are still updated.
        if (sprCuenta->MaxRows() > 0 && row <= sprCuenta->MaxRows()) {
            LimpiarCuenta();
            // The editor is cleared first, so an account that is no longer found leaves it empty
            // instead of showing the previous account.
            CargarCuenta(sprCuenta->GetText(ColCuenta, row));
        }
        ActualizarBotonesCuenta();
    } catch (const AppError& e) {
        MsgBox(CargarRecurso(10622) + kSalto + e.Description, MsgButtons::Ok, MsgIcon::Critical, CargarRecurso(10621));
    }
}

void frmMantenimientoOrdenantes::sprCuenta_KeyUp(int keyCode, int shift) {
    (void)shift;
    // Any other key that went down in the grid and moved the row cursor (Ctrl+Home, Ctrl+End...)
    // is followed as well, so the editor never shows one account while another row is
    // highlighted. A release arriving from elsewhere (the Tab that brought the focus here) is not.
    const bool movida = m_filaTecla >= 0 && sprCuenta->ActiveRow() != m_filaTecla;
    // Reset on every release, so each KeyDown record serves one KeyUp only.
    m_filaTecla = -1;
    // The four listed key codes always reload the editor. Any other key reloads it only when it
    // moved the row cursor since its KeyDown in the grid.
    if (keyCode != 38 && keyCode != 40 && keyCode != 33 && keyCode != 34 && !movida) return;
    // Without an active row there is nothing to load.
    if (sprCuenta->ActiveRow() < 1) return;
    sprCuenta_Click(sprCuenta->ActiveCol(), sprCuenta->ActiveRow());
}
