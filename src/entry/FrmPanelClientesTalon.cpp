/*
 * Builds the client choice panel: a clients grid, the chosen client's accounts grid, two labels
 * showing the current choice, and Aceptar and Cancelar. Clicks, and the arrow and page keys in
 * either grid, pass the choice to the EntradaTalon model and emit Cambiado. Refrescar redraws from
 * the model, refilling a grid only when the model's version counter for that list differs from the
 * one last shown. Aceptar and Cancelar call the model and then emit ClienteAceptado or Cancelado.
 * Esc in a grid or on a button cancels the panel.
 */
#include "entry/FrmPanelClientesTalon.h"

#include "app/FiltrosTeclado.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "entry/FrmMantenimientoTalonesPiezas.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

using namespace PiezasTalon;

PanelClientesTalon::PanelClientesTalon(EntradaTalon& modelo, QWidget* padre) : QTabWidget(padre), m_modelo(modelo) {
    setObjectName(QStringLiteral("fraListaCliente"));
    tabBar()->setFocusPolicy(Qt::NoFocus);
    auto* pag = new QWidget(this);
    addTab(pag, QString::fromUtf8("Selección de Cliente"));
    auto* gl = new QGridLayout(pag);
    sprClientes = new Spread(pag);
    sprClientes->setObjectName(QStringLiteral("sprClientes"));
    // Three columns; row 0 holds the headers, so client rows run from 1 to MaxRows.
    sprClientes->SetMaxCols(3);
    sprClientes->SetText(1, 0, QStringLiteral("Clave Cliente"));
    sprClientes->SetText(2, 0, QStringLiteral("Nombre Cliente"));
    sprClientes->SetText(3, 0, QStringLiteral("Referencia"));
    sprClientes->SetColWidth(1, 12);
    sprClientes->SetColWidth(2, 34);
    sprClientes->SetColWidth(3, 12);
    // Whole-row selection with every cell locked: the list is only for choosing, never for
    // editing.
    sprClientes->SetOperationMode(Spread::OperationMode::RowMode);
    sprClientes->SetLockAll(true);
    sprCtasCli = new Spread(pag);
    sprCtasCli->setObjectName(QStringLiteral("sprCtasCli"));
    sprCtasCli->SetMaxCols(3);
    sprCtasCli->SetText(1, 0, QStringLiteral("Cuenta"));
    sprCtasCli->SetText(2, 0, QStringLiteral("Id"));
    sprCtasCli->SetText(3, 0, QStringLiteral("IBAN"));
    sprCtasCli->SetColWidth(1, 25);
    // The hidden Id column holds each account's id as text, written by Refrescar.
    sprCtasCli->SetColHidden(2, true);
    sprCtasCli->SetColWidth(3, 6);
    sprCtasCli->SetOperationMode(Spread::OperationMode::RowMode);
    sprCtasCli->SetLockAll(true);
    // Both lists are read whole, the clients' reference included; Tab goes from one list to the
    // next and on to the buttons (the arrows move in a list).
    for (Spread* s : {sprClientes, sprCtasCli}) {
        s->setMinimumWidth(s->AnchoColumnas());
        s->setTabKeyNavigation(false);
    }
    gl->addWidget(sprClientes, 0, 0, 1, 4);
    gl->addWidget(sprCtasCli, 1, 0, 1, 4);
    gl->addWidget(Etiqueta(pag, QStringLiteral("Cliente seleccionado:")), 2, 0);
    lblCodCli = Recuadro(pag, "lblCodCli");
    gl->addWidget(lblCodCli, 2, 1);
    gl->addWidget(Etiqueta(pag, QStringLiteral("Cuenta seleccionada:")), 3, 0);
    lblCtaCli = Recuadro(pag, "lblCtaCli");
    gl->addWidget(lblCtaCli, 3, 1);
    cmdxAceptarCliente = Boton(pag, "cmdxAceptarCliente", QStringLiteral("Aceptar"));
    cmdxCancelarCliente = Boton(pag, "cmdxCancelarCliente", QStringLiteral("Cancelar"));
    gl->addWidget(cmdxAceptarCliente, 2, 3);
    gl->addWidget(cmdxCancelarCliente, 3, 3);
    // Spare height is split 3 to 1, so the clients grid gets three quarters of it.
    gl->setRowStretch(0, 3);
    gl->setRowStretch(1, 1);

    connect(cmdxAceptarCliente, &QPushButton::clicked, this, &PanelClientesTalon::Aceptar);
    connect(cmdxCancelarCliente, &QPushButton::clicked, this, &PanelClientesTalon::Cancelar);
    connect(sprClientes, &Spread::Click, this, &PanelClientesTalon::sprClientes_Click);
    connect(sprCtasCli, &Spread::Click, this, &PanelClientesTalon::sprCtasCli_Click);
    for (Spread* s : {sprClientes, sprCtasCli}) {
        // The up and down arrows and the page keys (38, 40, 33, 34) choose as a click does.
        connect(s, &Spread::KeyUp, this, [this, s](int tecla, int) {
            // KeyUp fires after the move, so ActiveRow is already the new row; ActiveRow() > 0
            // leaves out the header row.
            if ((tecla == 38 || tecla == 40 || tecla == 33 || tecla == 34) &&
                s->MaxRows() > 0 && s->ActiveRow() > 0) {
                if (s == sprClientes) sprClientes_Click(s->ActiveCol(), s->ActiveRow());
                else sprCtasCli_Click(s->ActiveCol(), s->ActiveRow());
            }
        });
        // Esc on a grid cancels the panel, as the event filter does for the buttons.
        connect(s, &Spread::KeyDown, this, [this](int tecla, int) {
            if (tecla == Tecla::Escape) Cancelar();
        });
    }
    for (QPushButton* b : {cmdxAceptarCliente, cmdxCancelarCliente}) b->installEventFilter(this);
}

void PanelClientesTalon::Refrescar() {
    const EntradaTalon& m = m_modelo;
    // Both counters start at -1, so the first Refrescar always fills both grids.
    if (m.versionClientes != m_versionClientes) {
        m_versionClientes = m.versionClientes;
        // Redraw is off while every client row is written, then drawn once at the end.
        sprClientes->SetReDraw(false);
        // SetMaxRows makes the row count match the list, so rows left from a longer list are
        // dropped.
        sprClientes->SetMaxRows(int(m.clientes.size()));
        for (int i = 0; i < m.clientes.size(); ++i) {
            sprClientes->SetText(1, i + 1, m.clientes[i].codCliente);
            sprClientes->SetText(2, i + 1, m.clientes[i].nombre);
            sprClientes->SetText(3, i + 1, m.clientes[i].referencia);
        }
        sprClientes->SetReDraw(true);
    }
    if (m.versionCuentas != m_versionCuentas) {
        m_versionCuentas = m.versionCuentas;
        sprCtasCli->SetMaxRows(int(m.cuentasCliente.size()));
        for (int i = 0; i < m.cuentasCliente.size(); ++i) {
            sprCtasCli->SetText(1, i + 1, m.cuentasCliente[i].cuentaMostrada);
            sprCtasCli->SetText(2, i + 1, QString::number(qint64(m.cuentasCliente[i].id)));
            sprCtasCli->SetText(3, i + 1, m.cuentasCliente[i].iban);
        }
    }
    lblCodCli->setText(m.codCli);
    lblCtaCli->setText(m.ctaCli);
    // Captions come from the shared command state for the client panel (true for accept, false for
    // cancel).
    cmdxAceptarCliente->setEnabled(m.aceptarClienteHabilitado);
    cmdxAceptarCliente->setText(CaptionBoton(m.mandos, PanelTalon::Cliente, true));
    cmdxCancelarCliente->setText(CaptionBoton(m.mandos, PanelTalon::Cliente, false));
    for (QWidget* w : std::initializer_list<QWidget*>{sprClientes, sprCtasCli, cmdxAceptarCliente, cmdxCancelarCliente})
        w->setFocusPolicy(m.mandos.tabulacion ? Qt::StrongFocus : Qt::ClickFocus);
}

// Any value other than CuentasCliente goes to the clients grid.
void PanelClientesTalon::IrACelda(RejillaTalon rejilla, int col, int fila) {
    (rejilla == RejillaTalon::CuentasCliente ? sprCtasCli : sprClientes)->SetActiveCell(col, fila);
}

void PanelClientesTalon::Enfocar() { sprClientes->setFocus(); }

bool PanelClientesTalon::TieneFoco() const { return sprClientes->hasFocus(); }

QWidget* PanelClientesTalon::EncadenarTabulacion(QWidget* anterior) {
    const QList<QWidget*> orden = {anterior, sprClientes, sprCtasCli, cmdxAceptarCliente, cmdxCancelarCliente};
    // The chain is anterior, clients, accounts, Aceptar, Cancelar; Cancelar is returned so the
    // next panel can chain after it.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    return orden.last();
}

void PanelClientesTalon::sprClientes_Click(int col, int row) {
    try {
        // A header click returns inside the try, so sorting never emits Cambiado.
        if (row == 0) {  // the header orders the clients by its column
            OrdenarSpread(sprClientes, col);
            return;
        }
        m_modelo.ClienteElegido(sprClientes->GetText(1, row));
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
    }
    emit Cambiado();
}

void PanelClientesTalon::sprCtasCli_Click(int, int row) {
    // Header or no-row clicks are ignored; the 1-based grid row goes to the model as is.
    if (row <= 0) return;
    m_modelo.CuentaElegida(row);
    emit Cambiado();
}

void PanelClientesTalon::Aceptar() {
    m_modelo.AceptarCliente();
    emit ClienteAceptado();
}

void PanelClientesTalon::Cancelar() {
    m_modelo.CancelarCliente();
    emit Cancelado();
}

// Esc on the panel's buttons cancels the panel, not the window.
bool PanelClientesTalon::eventFilter(QObject* o, QEvent* e) {
    // The key press is consumed, so Esc never reaches the window.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        Cancelar();
        return true;
    }
    return QTabWidget::eventFilter(o, e);
}
