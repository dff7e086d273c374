/*
 * Maintenance dialog for the clients and their accounts, built in one constructor: on the left a
 * client grid and an account grid, each with Alta and Baja buttons, and on the right the client's
 * boxes with the IBAN and CCC frames. Form_Load fills the client grid through CClientesCtrl and
 * shows the first client. A client click reads that client into the boxes and rebuilds the account
 * grid, then clicks its first account, which fills the CCC boxes and the hidden labels. The first
 * user edit in any box marks the form modified, turns Aceptar on and the four Alta/Baja buttons
 * off; HayCambios reads that same Aceptar state. The flags mblnClienteNuevo, mblnCuentaNueva,
 * mblnCuenta and mblnModificado, with m_clienteLeido and m_idCuentaMostrada, are shared by every
 * handler, and each click or Alta resets them.
 */
#include "clients/FrmMtoClientes.h"

#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/KitVentana.h"
#include "base/AppError.h"
#include "clients/CClientesCtrl.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid columns are 1-based: client key in 1, name in 2, reference in 3.
enum ColCliente { ColClave = 1, ColNombre, ColReferencia };
// The account grid shows the CCC in its shown form in column 1 and carries the account id and IBAN
// in columns 2 and 3, which sprCuentas_Click reads back.
enum ColCuenta { ColCcc = 1, ColId, ColIban };

// The width is the advance of `caracteres` zeros plus 16 pixels. It is fixed when the box takes
// exactly that many characters, and only a minimum otherwise. The name box (35 allowed, 30
// measured) can therefore grow, while the key box (12 and 12) cannot.
QLineEdit* Caja(QWidget* padre, const char* nombre, int maximo, int caracteres) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setMaxLength(maximo);
    const QFontMetrics fm(t->font());
    const int ancho = fm.horizontalAdvance(QString(caracteres, QLatin1Char('0'))) + 16;
    if (caracteres == maximo) t->setFixedWidth(ancho);
    else t->setMinimumWidth(ancho);
    return t;
}

// The window's buttons: the kit's command buttons.
QPushButton* Boton(QWidget* padre, const char* nombre, const char* tag, const QString& texto) {
    return NuevoBoton(padre, nombre, tag, texto);
}

}  // namespace

FrmMtoClientes::FrmMtoClientes(QWidget* parent, BorradoDocumentosCuenta borrarDocumentos)
    : VentanaVTL(parent), m_borrarDocumentos(std::move(borrarDocumentos)) {
    setObjectName(QStringLiteral("FrmMtoClientes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("Tag", QStringLiteral("0005"));
    setWindowTitle(QStringLiteral("Mantenimiento de Clientes"));
    // Mostrar builds the window on the stack and runs exec(), so delete-on-close must stay off: Qt
    // would otherwise delete an object the stack also destroys.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // --- Left: the two grids, each with its Alta and Baja buttons ------------------------
    auto* fraGrids = new QFrame(this);
    fraGrids->setObjectName(QStringLiteral("fraGrids"));
    fraGrids->setFrameShape(QFrame::StyledPanel);
    cmdAltaCli = Boton(fraGrids, "cmdAltaCli", "0003", QStringLiteral("&Alta"));
    cmdBajaCli = Boton(fraGrids, "cmdBajaCli", "0004", QStringLiteral("&Baja"));
    sprClientes = new Spread(fraGrids);
    sprClientes->setObjectName(QStringLiteral("sprClientes"));
    ConfigurarGrid(sprClientes, {{ColClave, "0010", 13}, {ColNombre, "0016", 24}, {ColReferencia, "0031", 12}},
                   Spread::OperationMode::RowMode);
    sprClientes->SetMaxRows(0);
    sprClientes->SetRowHeadersShow(false);
    sprClientes->SetLockAll(true);
    sprClientes->horizontalHeader()->setStretchLastSection(true);

    cmdAltaCta = Boton(fraGrids, "cmdAltaCta", "0573", QStringLiteral("A&lta"));
    cmdBajaCta = Boton(fraGrids, "cmdBajaCta", "0574", QStringLiteral("Ba&ja"));
    sprCuentas = new Spread(fraGrids);
    sprCuentas->setObjectName(QStringLiteral("sprCuentas"));
    // The id and IBAN columns get width 0, so only the CCC is seen, but their texts stay readable
    // by row.
    ConfigurarGrid(sprCuentas, {{ColCcc, "1271", 26}, {ColId, "IdCuentaCliente", 0}, {ColIban, "IBAN", 0}},
                   Spread::OperationMode::RowMode);
    sprCuentas->SetMaxRows(0);
    sprCuentas->SetRowHeadersShow(false);
    sprCuentas->SetLockAll(true);
    sprCuentas->horizontalHeader()->setStretchLastSection(true);
    {
        const QFontMetrics fm(sprClientes->font());
        sprClientes->setMinimumSize(fm.horizontalAdvance(QLatin1Char('0')) * 52 + 30, fm.height() * 12);
        sprCuentas->setMinimumHeight(fm.height() * 6);
    }

    auto* botonesCli = new QHBoxLayout;
    botonesCli->addStretch(1);
    botonesCli->addWidget(cmdAltaCli);
    botonesCli->addWidget(cmdBajaCli);
    auto* botonesCta = new QHBoxLayout;
    botonesCta->addStretch(1);
    botonesCta->addWidget(cmdAltaCta);
    botonesCta->addWidget(cmdBajaCta);
    auto* izquierda = new QVBoxLayout(fraGrids);
    izquierda->addLayout(botonesCli);
    izquierda->addWidget(sprClientes, 3);
    izquierda->addSpacing(6);
    izquierda->addLayout(botonesCta);
    izquierda->addWidget(sprCuentas, 2);

    // --- Right: client boxes, IBAN and account frames, Aceptar and Cancelar --------------
    auto* fraDerecha = new QFrame(this);
    fraDerecha->setObjectName(QStringLiteral("fraDatos"));
    fraDerecha->setFrameShape(QFrame::StyledPanel);
    FraClteGenerico = new QFrame(fraDerecha);
    FraClteGenerico->setObjectName(QStringLiteral("FraClteGenerico"));
    FraClteGenerico->setFrameShape(QFrame::NoFrame);
    txtClaveCli = Caja(FraClteGenerico, "txtClaveCli", 12, 12);
    txtNombreCli = Caja(FraClteGenerico, "txtNombreCli", 35, 30);
    txtReferenciaCli = Caja(FraClteGenerico, "txtReferenciaCli", 12, 12);
    txtTelefonoCli = Caja(FraClteGenerico, "txtTelefonoCli", 9, 9);
    txtMovilCli = Caja(FraClteGenerico, "txtMovilCli", 9, 9);
    txtEmailCli = Caja(FraClteGenerico, "txtEmailCli", 62, 30);
    auto* cliente = new QGridLayout(FraClteGenerico);
    cliente->setContentsMargins(0, 0, 0, 0);
    cliente->addWidget(NuevaEtiqueta(FraClteGenerico, "lblClaveCli", "0010", QStringLiteral("Clave Cliente"), txtClaveCli), 0, 0, 1, 2);
    cliente->addWidget(txtClaveCli, 1, 0, 1, 2, Qt::AlignLeft);
    cliente->addWidget(NuevaEtiqueta(FraClteGenerico, "lblNombreCli", "0016", QStringLiteral("Nombre Cliente"), txtNombreCli), 2, 0, 1, 2);
    cliente->addWidget(txtNombreCli, 3, 0, 1, 2);
    cliente->addWidget(NuevaEtiqueta(FraClteGenerico, "lblReferenciaCli", "0031", QStringLiteral("Referencia"), txtReferenciaCli), 4, 0, 1, 2);
    cliente->addWidget(txtReferenciaCli, 5, 0, 1, 2, Qt::AlignLeft);
    cliente->addWidget(NuevaEtiqueta(FraClteGenerico, "lblTelefonoCli", "0023", QStringLiteral("Teléfono"), txtTelefonoCli), 6, 0);
    cliente->addWidget(NuevaEtiqueta(FraClteGenerico, "lblMovilCli", "1280", QStringLiteral("Móvil"), txtMovilCli), 6, 1);
    cliente->addWidget(txtTelefonoCli, 7, 0, Qt::AlignLeft);
    cliente->addWidget(txtMovilCli, 7, 1, Qt::AlignLeft);
    cliente->addWidget(NuevaEtiqueta(FraClteGenerico, "lblEmailCli", "1203", QStringLiteral("E-Mail"), txtEmailCli), 8, 0, 1, 2);
    cliente->addWidget(txtEmailCli, 9, 0, 1, 2);
    cliente->setColumnStretch(1, 1);

    fraIBAN = new QGroupBox(QStringLiteral("IBAN"), fraDerecha);
    fraIBAN->setObjectName(QStringLiteral("fraIBAN"));
    fraIBAN->setProperty("Tag", QStringLiteral("1327"));
    txtIBAN = Caja(fraIBAN, "txtIBAN", 4, 4);
    // The IBAN box takes 4 characters: "ES" and two check digits. Its fixed width is measured on
    // "WW00" rather than on the zeros Caja used, because it holds letters.
    txtIBAN->setFixedWidth(QFontMetrics(txtIBAN->font()).horizontalAdvance(QStringLiteral("WW00")) + 16);
    auto* iban = new QGridLayout(fraIBAN);
    // The blank label fills row 0, where the account frame has its captions, so txtIBAN sits in
    // row 1 level with the four CCC boxes.
    iban->addWidget(new QLabel(QStringLiteral(" "), fraIBAN), 0, 0);
    iban->addWidget(txtIBAN, 1, 0);

    fraCuenta = new QGroupBox(QStringLiteral("Cuenta"), fraDerecha);
    fraCuenta->setObjectName(QStringLiteral("fraCuenta"));
    fraCuenta->setProperty("Tag", QStringLiteral("0015"));
    // The four boxes split the 20-digit CCC as 4 + 4 + 2 + 10.
    txtEntidad = Caja(fraCuenta, "txtEntidad", 4, 4);
    txtOficina = Caja(fraCuenta, "txtOficina", 4, 4);
    txtDC = Caja(fraCuenta, "txtDC", 2, 2);
    txtCuenta = Caja(fraCuenta, "txtCuenta", 10, 10);
    auto* cuenta = new QGridLayout(fraCuenta);
    cuenta->addWidget(NuevaEtiqueta(fraCuenta, "lblEntidad", "0012", QStringLiteral("Entidad"), txtEntidad), 0, 0);
    cuenta->addWidget(NuevaEtiqueta(fraCuenta, "lblOficina", "0013", QStringLiteral("Oficina"), txtOficina), 0, 1);
    cuenta->addWidget(NuevaEtiqueta(fraCuenta, "lblDC", "0014", QStringLiteral("DC"), txtDC), 0, 2);
    cuenta->addWidget(NuevaEtiqueta(fraCuenta, "lblCuenta", "0015", QStringLiteral("Cuenta"), txtCuenta), 0, 3);
    cuenta->addWidget(txtEntidad, 1, 0);
    cuenta->addWidget(txtOficina, 1, 1);
    cuenta->addWidget(txtDC, 1, 2);
    cuenta->addWidget(txtCuenta, 1, 3);

    // The digit boxes take digits and Backspace only, up to their length.
    AplicarTeclaImporte(txtTelefonoCli, 9, 0);
    AplicarTeclaImporte(txtMovilCli, 9, 0);
    AplicarTeclaImporte(txtEntidad, 4, 0);
    AplicarTeclaImporte(txtOficina, 4, 0);
    AplicarTeclaImporte(txtDC, 2, 0);
    AplicarTeclaImporte(txtCuenta, 10, 0);

    // Both labels stay hidden and serve as state. lblNumCta holds the shown account's CCC in grid
    // form and lblIBAN its IBAN. The header sort reads lblNumCta to find the account again.
    lblNumCta = new QLabel(this);
    lblNumCta->setObjectName(QStringLiteral("lblNumCta"));
    lblNumCta->setVisible(false);
    lblIBAN = new QLabel(this);
    lblIBAN->setObjectName(QStringLiteral("lblIBAN"));
    lblIBAN->setVisible(false);

    cmdAceptar = Boton(fraDerecha, "cmdAceptar", "1375", QStringLiteral("Ace&ptar"));
    cmdCancelar = Boton(fraDerecha, "cmdCancelar", "0002", QStringLiteral("&Cancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);

    auto* cuentas = new QHBoxLayout;
    cuentas->addWidget(fraIBAN);
    cuentas->addWidget(fraCuenta);
    cuentas->addStretch(1);
    auto* derecha = new QVBoxLayout(fraDerecha);
    derecha->addWidget(FraClteGenerico);
    derecha->addSpacing(8);
    derecha->addLayout(cuentas);
    derecha->addStretch(1);
    derecha->addLayout(botones);

    auto* principal = new QHBoxLayout(this);
    principal->addWidget(fraGrids, 1);
    principal->addWidget(fraDerecha);
    // The window takes the layout's size hint and cannot be resized, matching the fixed-size
    // dialog flag set above.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(cmdAltaCli, cmdBajaCli);
    setTabOrder(cmdBajaCli, sprClientes);
    setTabOrder(sprClientes, cmdAltaCta);
    setTabOrder(cmdAltaCta, cmdBajaCta);
    setTabOrder(cmdBajaCta, sprCuentas);
    setTabOrder(sprCuentas, txtClaveCli);
    setTabOrder(txtClaveCli, txtNombreCli);
    setTabOrder(txtNombreCli, txtReferenciaCli);
    setTabOrder(txtReferenciaCli, txtTelefonoCli);
    setTabOrder(txtTelefonoCli, txtMovilCli);
    setTabOrder(txtMovilCli, txtEmailCli);
    setTabOrder(txtEmailCli, txtIBAN);
    setTabOrder(txtIBAN, txtEntidad);
    setTabOrder(txtEntidad, txtOficina);
    setTabOrder(txtOficina, txtDC);
    setTabOrder(txtDC, txtCuenta);
    setTabOrder(txtCuenta, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);

    // Every change the user makes to a box counts: Aceptar comes on and the close asks.
    for (QLineEdit* t : {txtClaveCli, txtNombreCli, txtReferenciaCli, txtTelefonoCli, txtMovilCli, txtEmailCli, txtIBAN,
                         txtEntidad, txtOficina, txtDC, txtCuenta})
        connect(t, &QLineEdit::textEdited, this, &FrmMtoClientes::GestionaBotonesEdicion);

    connect(cmdAltaCli, &QPushButton::clicked, this, &FrmMtoClientes::cmdAltaCli_Click);
    connect(cmdAltaCta, &QPushButton::clicked, this, &FrmMtoClientes::cmdAltaCta_Click);
    connect(cmdBajaCli, &QPushButton::clicked, this, &FrmMtoClientes::cmdBajaCli_Click);
    connect(cmdBajaCta, &QPushButton::clicked, this, &FrmMtoClientes::cmdBajaCta_Click);
    // Aceptar runs the save; its result is not used here.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { blnGrabar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(sprClientes, &Spread::Click, this, &FrmMtoClientes::sprClientes_Click);
    connect(sprCuentas, &Spread::Click, this, &FrmMtoClientes::sprCuentas_Click);
    // Both grids share one key handler, which is told which grid raised the event.
    connect(sprClientes, &Spread::KeyUp, this, [this](int k, int) { spr_KeyUp(sprClientes, k); });
    connect(sprCuentas, &Spread::KeyUp, this, [this](int k, int) { spr_KeyUp(sprCuentas, k); });

    // Esc closes only while no control has the focus; Enter presses nothing by itself.
    QuitarBotonesPorDefecto(this);
    InstalarControlTeclaEscape(this, false);
}

// The window is modal and lives only for this call; the document-deletion callback is moved into
// it.
void FrmMtoClientes::Mostrar(QWidget* padre, BorradoDocumentosCuenta borrarDocumentos) {
    FrmMtoClientes ventana(padre, std::move(borrarDocumentos));
    ventana.exec();
}

// Pending changes are read from Aceptar's enabled state. Every path that shows stored data must
// therefore turn Aceptar off again, as both grid clicks do.
bool FrmMtoClientes::HayCambios() const { return cmdAceptar->isEnabled(); }

QString FrmMtoClientes::TituloCambios() const { return CargarRecurso(11202); }

void FrmMtoClientes::AvisoError(const AppError& e) {
    ::MostrarError(e, EstiloError::Numero, MsgIcon::Exclamation, CargarRecurso(11202));
}

// An empty name, or one no child widget has, does nothing.
void FrmMtoClientes::Enfocar(const QString& nombre) {
    if (nombre.isEmpty()) return;
    if (auto* w = findChild<QWidget*>(nombre)) w->setFocus();
}

// CargaClientes must run before MostrarPrimerCliente, which decides by the grid's row count. The
// first AppError is shown once and the remaining steps are skipped.
void FrmMtoClientes::Form_Load() {
    try {
        mblnClienteNuevo = false;
        mblnCuentaNueva = false;
        TraducirFormulario(this);
        txtClaveCli->setReadOnly(false);
        mblnModificado = false;
        mblnCuenta = false;
        cmdAceptar->setEnabled(false);
        CentrarFormulario(this);
        CargaClientes();
        MostrarPrimerCliente();
    } catch (const AppError& e) {
        AvisoError(e);
    }
}

// A grid with rows and a non-empty first key shows row 1. Otherwise a new client is started, and
// since cmdAltaCli_Click switches every Alta/Baja button off, Alta is turned back on here.
void FrmMtoClientes::MostrarPrimerCliente() {
    if (sprClientes->MaxRows() > 0 && blnHayFilas(sprClientes)) {
        sprClientes_Click(1, 1);
    } else {
        cmdAltaCli_Click();
        cmdAltaCli->setEnabled(true);
    }
}

// Redraw is off while filling. Setting 0 rows before the real count discards the old rows. On an
// error redraw is turned back on so the grid is not left frozen.
void FrmMtoClientes::CargaClientes() {
    try {
        const QList<FilaCliente> filas = CClientesCtrl().GetClientes(false);
        sprClientes->SetReDraw(false);
        sprClientes->SetMaxRows(0);
        sprClientes->SetMaxRows(int(filas.size()));
        int fila = 0;
        for (const FilaCliente& f : filas) {
            ++fila;
            sprClientes->SetText(ColClave, fila, f.codCliente);
            sprClientes->SetText(ColNombre, fila, f.nombre);
            sprClientes->SetText(ColReferencia, fila, f.referencia);
        }
        sprClientes->SetReDraw(true);
    } catch (const AppError& e) {
        sprClientes->SetReDraw(true);
        AvisoError(e);
    }
}

void FrmMtoClientes::RellenaCliente() {
    try {
        // One reading gives both what the boxes show and what a save compares with.
        const QString clave = txtClaveCli->text();
        m_clienteLeido = CClientesCtrl().LeerCliente(clave);
        // When no client has the key, the boxes show only the key: the aggregate sets codCliente
        // and leaves the other fields empty.
        PonerCajas(m_clienteLeido ? CClientesCtrl::DatosMostrados(*m_clienteLeido) : Cliente{clave});
    } catch (const AppError& e) {
        AvisoError(e);
    }
}

// A grid counts as filled only when row 1 has text in column 1 (the key, or the CCC for accounts).
bool FrmMtoClientes::blnHayFilas(const Spread* spr) {
    return spr->MaxRows() > 0 && !spr->GetText(1, 1).isEmpty();
}

// Every Alta/Baja button goes off, so no other client or account can be started while edits are
// pending.
void FrmMtoClientes::GestionaBotonesEdicion() {
    mblnModificado = true;
    cmdAceptar->setEnabled(true);
    GestionaBotones(false);
}

// strCta comes in the grid form, for example "1234·5678·90·1234567890". The parts are read at
// positions 0-3, 5-8, 10-11 and 13-22, skipping the separators at 4, 9 and 12. An empty CCC leaves
// the four boxes as they were, and the IBAN is trimmed in either case.
void FrmMtoClientes::RellenaCuentaCliente(const QString& strCta, const QString& strIBAN) {
    if (!strCta.isEmpty()) {
        txtEntidad->setText(strCta.mid(0, 4));
        txtOficina->setText(strCta.mid(5, 4));
        txtDC->setText(strCta.mid(10, 2));
        txtCuenta->setText(strCta.mid(13, 10));
    }
    txtIBAN->setText(strIBAN.trimmed());
}

// Column is clamped to 1 before use. Each click drops the edit and new-record flags, so unsaved
// input is abandoned rather than merged.
void FrmMtoClientes::sprClientes_Click(int col, int row) {
    try {
        if (col < 1) col = 1;
        sprClientes->SetActiveCell(col, row);
        mblnModificado = false;
        mblnClienteNuevo = false;
        mblnCuentaNueva = false;
        if (row == 0) {
            // A header click sorts; the client shown stays selected in its new place.
            const QString clave = txtClaveCli->text();
            OrdenarSpread(sprClientes, col);
            sprClientes->SetBackColor(Qt::white);
            sprClientes->SetForeColor(Qt::black);
            // lblNumCta holds the grid form, which CuentaSinPuntos turns back into the CCC.
            // SeleccionarCliente matches that against the rebuilt account grid; an empty label
            // selects no account.
            SeleccionarCliente(clave, lblNumCta->text().isEmpty() ? QString() : CuentaSinPuntos(lblNumCta->text()));
            return;
        }
        if (row > sprClientes->MaxRows()) return;
        const QString clave = sprClientes->GetText(ColClave, row);
        // The key is trimmed for the test, since EsClaveGenerica keeps blanks. The generic client
        // disables the whole data frame, key box included.
        if (EsClaveGenerica(clave.trimmed())) DeshabilitaDatosCliente();
        else HabilitaDatosCliente();
        // A stored client's key cannot be edited; only cmdAltaCli_Click makes it writable.
        txtClaveCli->setReadOnly(true);
        // Boxes are cleared and filled with setText, which does not emit textEdited, so loading
        // never turns Aceptar on.
        LimpiaControles();
        txtClaveCli->setText(clave);
        if (!clave.isEmpty()) {
            RellenaCliente();
            const auto filas = CClientesCtrl().MostrarCuentasCliente(clave);
            if (filas) {
                sprCuentas->SetMaxRows(0);
                sprCuentas->SetMaxRows(int(filas->size()));
                int fila = 0;
                for (const FilaCuentaCliente& f : *filas) {
                    ++fila;
                    sprCuentas->SetText(ColId, fila, QString::number(qint64(f.id)));
                    sprCuentas->SetText(ColIban, fila, f.iban);
                    sprCuentas->SetText(ColCcc, fila, f.cuentaMostrada);
                }
            }
            // With no accounts, mblnCuenta hides the IBAN and CCC frames and the shown-account
            // state is cleared. Otherwise row 1 is clicked, which sets lblNumCta, lblIBAN and
            // m_idCuentaMostrada.
            if (sprCuentas->MaxRows() == 0) {
                mblnCuenta = false;
                lblNumCta->clear();
                lblIBAN->clear();
                m_idCuentaMostrada = 0;
            } else {
                sprCuentas_Click(1, 1);
                mblnCuenta = true;
            }
            GestionaBotones(true);
            MuestraFrameCuenta();
        }
        cmdAceptar->setEnabled(false);
    } catch (const AppError& e) {
        AvisoError(e);
    }
}

void FrmMtoClientes::sprCuentas_Click(int col, int row) {
    if (col < 1) col = 1;
    // Header click: the shown account is found again by its grid text after sorting. The last
    // match wins, and row 1 is used when none matches. With no rows nothing is clicked, and the
    // recursive call always has a row of at least 1, so it never sorts again.
    if (row == 0) {
        const QString mostrada = lblNumCta->text();
        OrdenarSpread(sprCuentas, col);
        sprCuentas->SetBackColor(Qt::white);
        sprCuentas->SetForeColor(Qt::black);
        // The account shown stays selected in its new place.
        int fila = sprCuentas->MaxRows() > 0 ? 1 : 0;
        for (int r = 1; r <= sprCuentas->MaxRows(); ++r)
            if (sprCuentas->GetText(ColCcc, r) == mostrada) fila = r;
        if (fila > 0) sprCuentas_Click(1, fila);
        return;
    }
    if (row > sprCuentas->MaxRows()) return;
    // The row shown is the row the account commands act on.
    sprCuentas->SetActiveCell(col, row);
    const QString cta = sprCuentas->GetText(ColCcc, row);
    const QString iban = sprCuentas->GetText(ColIban, row);
    RellenaCuentaCliente(cta, iban);
    GestionaBotones(true);
    cmdAceptar->setEnabled(false);
    lblNumCta->setText(cta);
    lblIBAN->setText(iban);
    // The id comes back from the hidden column; text that is not a number gives 0, the value for
    // no stored account.
    m_idCuentaMostrada = sprCuentas->GetText(ColId, row).toDouble();
}

// For only the four listed key codes, the handler re-runs the grid's click on the row now active,
// so moving through a grid with those keys shows each row as a click would.
void FrmMtoClientes::spr_KeyUp(Spread* spr, int keyCode) {
    if (spr->MaxRows() == 0) return;
    if (keyCode != 38 && keyCode != 40 && keyCode != 33 && keyCode != 34) return;
    if (spr->ActiveRow() == 0 || !spr->isVisible()) return;
    if (spr == sprClientes) sprClientes_Click(spr->ActiveCol(), spr->ActiveRow());
    else sprCuentas_Click(spr->ActiveCol(), spr->ActiveRow());
}

// With false every Alta/Baja button goes off. With true, client Alta is always on and client Baja
// needs clients. Account Alta needs accounts or at least one client, and account Baja needs
// accounts.
void FrmMtoClientes::GestionaBotones(bool blnActivar) {
    if (!blnActivar) {
        for (QPushButton* b : {cmdAltaCli, cmdBajaCli, cmdAltaCta, cmdBajaCta}) b->setEnabled(false);
        return;
    }
    const bool hayClientes = sprClientes->MaxRows() > 0;
    cmdAltaCli->setEnabled(true);
    cmdBajaCli->setEnabled(hayClientes);
    if (sprCuentas->MaxRows() > 0) {
        cmdAltaCta->setEnabled(true);
        cmdBajaCta->setEnabled(true);
    } else {
        cmdAltaCta->setEnabled(hayClientes);
        cmdBajaCta->setEnabled(false);
    }
}

void FrmMtoClientes::LimpiaControles() {
    for (QLineEdit* t : {txtClaveCli, txtNombreCli, txtReferenciaCli, txtTelefonoCli, txtMovilCli, txtEmailCli, txtIBAN,
                         txtEntidad, txtOficina, txtDC, txtCuenta})
        t->clear();
}

// Only the IBAN and CCC boxes are cleared; the client boxes and the hidden labels keep their text.
void FrmMtoClientes::LimpiaCuenta() {
    for (QLineEdit* t : {txtEntidad, txtOficina, txtDC, txtCuenta, txtIBAN}) t->clear();
}

// The IBAN and CCC frames are always shown or hidden together, following mblnCuenta.
void FrmMtoClientes::MuestraFrameCuenta() {
    fraCuenta->setVisible(mblnCuenta);
    fraIBAN->setVisible(mblnCuenta);
}

void FrmMtoClientes::HabilitaDatosCliente() { FraClteGenerico->setEnabled(true); }

void FrmMtoClientes::DeshabilitaDatosCliente() { FraClteGenerico->setEnabled(false); }

// A new client always starts with a new account: both flags are set, the frames are shown and the
// client read earlier is forgotten. Aceptar stays off until the first edit. The key box is only
// re-enabled and focused when the grid has rows.
void FrmMtoClientes::cmdAltaCli_Click() {
    mblnClienteNuevo = true;
    m_clienteLeido.reset();
    mblnCuentaNueva = true;
    txtClaveCli->setReadOnly(false);
    mblnModificado = true;
    mblnCuenta = true;
    GestionaBotones(false);
    lblNumCta->clear();
    m_idCuentaMostrada = 0;
    LimpiaControles();
    MuestraFrameCuenta();
    if (sprClientes->MaxRows() > 0) {
        txtClaveCli->setEnabled(true);
        HabilitaDatosCliente();
        txtClaveCli->setFocus();
    }
}

// The client boxes are kept and only the account boxes are cleared. The shown id and lblNumCta are
// reset so that no stored account is taken as the one shown.
void FrmMtoClientes::cmdAltaCta_Click() {
    mblnCuentaNueva = true;
    mblnCuenta = true;
    mblnClienteNuevo = false;
    mblnModificado = false;
    GestionaBotones(false);
    lblNumCta->clear();
    m_idCuentaMostrada = 0;
    MuestraFrameCuenta();
    LimpiaCuenta();
    txtEntidad->setFocus();
}

// The first exact key match stops the search. A case-insensitive match is remembered, the last one
// found, unless an exact one follows; with neither, row 1 is used. For example, with "ABC" at row
// 2 and "abc" at row 5, looking for "abc" gives row 5, and looking for "Abc" also gives row 5.
void FrmMtoClientes::SeleccionarCliente(const QString& clave, const QString& cuenta) {
    int fila = sprClientes->MaxRows() > 0 ? 1 : 0;
    for (int r = 1; r <= sprClientes->MaxRows(); ++r) {
        const QString k = sprClientes->GetText(ColClave, r);
        if (k == clave) {
            fila = r;
            break;
        }
        if (k.compare(clave, Qt::CaseInsensitive) == 0) fila = r;
    }
    if (fila == 0) return;
    sprClientes_Click(1, fila);
    if (cuenta.isEmpty()) return;
    // The account is looked up by CCC after the client click has rebuilt the account grid,
    // comparing the CCC without its dots.
    for (int r = 1; r <= sprCuentas->MaxRows(); ++r)
        if (CuentaSinPuntos(sprCuentas->GetText(ColCcc, r)) == cuenta) {
            sprCuentas_Click(1, r);
            break;
        }
}
