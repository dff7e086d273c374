/*
 * Builds the entry window's two side panels and moves rows between their Spread grids and plain
 * lists. Each panel is a QTabWidget whose single page comes from Pagina and is laid out on a grid
 * layout. In every grid, row 0 takes the column captions and the data rows run from 1 to MaxRows.
 * The client panel's grids are locked and select whole rows, while the references grid is typed
 * into in place and read back through Filas, Total and FilaSinImporte. Alta, Baja and
 * ActualizarBotones keep the Baja and Aceptar buttons in step with the row count, and the
 * constructors connect no button.
 */
#include "entry/FrmPanelesTalon.h"

#include "app/Formato.h"
#include "entry/ValidacionTalon.h"
#include "app/ui/Spread.h"
#include "entry/FrmMantenimientoTalonesPiezas.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

using namespace PiezasTalon;

namespace {

// The panel's one tab: its page.
QWidget* Pagina(QTabWidget* panel, const char* nombre, const QString& titulo) {
    // The panel itself takes the frame's object name, so the name identifies the whole panel.
    panel->setObjectName(QLatin1String(nombre));
    // With the tab bar unable to take focus, Tab moves straight among the page's controls and
    // never stops on the single tab.
    panel->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto* pagina = new QWidget(panel);
    panel->addTab(pagina, titulo);
    return pagina;
}

}  // namespace

// --- Client choice ------------------------------------------------------------------------------

PanelClientesTalon::PanelClientesTalon(QWidget* padre) : QTabWidget(padre) {
    QWidget* pag = Pagina(this, "fraListaCliente", QString::fromUtf8("Selección de Cliente"));
    auto* gl = new QGridLayout(pag);
    sprClientes = new Spread(pag);
    sprClientes->setObjectName(QStringLiteral("sprClientes"));
    // Three columns; writing at row 0 sets their captions, not data.
    sprClientes->SetMaxCols(3);
    sprClientes->SetText(1, 0, QStringLiteral("Clave Cliente"));
    sprClientes->SetText(2, 0, QStringLiteral("Nombre Cliente"));
    sprClientes->SetText(3, 0, QStringLiteral("Referencia"));
    sprClientes->SetColWidth(1, 12);
    sprClientes->SetColWidth(2, 34);
    sprClientes->SetColWidth(3, 12);
    // Row mode with every cell locked: a click selects a whole row and nothing can be typed.
    sprClientes->SetOperationMode(Spread::OperationMode::RowMode);
    sprClientes->SetLockAll(true);
    sprCtasCli = new Spread(pag);
    sprCtasCli->setObjectName(QStringLiteral("sprCtasCli"));
    sprCtasCli->SetMaxCols(3);
    sprCtasCli->SetText(1, 0, QStringLiteral("Cuenta"));
    sprCtasCli->SetText(2, 0, QStringLiteral("Id"));
    sprCtasCli->SetText(3, 0, QStringLiteral("IBAN"));
    sprCtasCli->SetColWidth(1, 25);
    // The id column holds each account's id as text without showing it.
    sprCtasCli->SetColHidden(2, true);
    sprCtasCli->SetColWidth(3, 6);
    sprCtasCli->SetOperationMode(Spread::OperationMode::RowMode);
    sprCtasCli->SetLockAll(true);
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
    // Stretch 3 to 1 gives the clients grid three quarters of the spare height and the accounts
    // grid one quarter.
    gl->setRowStretch(0, 3);
    gl->setRowStretch(1, 1);
}

void PanelClientesTalon::PonerClientes(const QList<FilaCliente>& filas) {
    // Redraw stays off while the cells are written and is turned back on once at the end; an empty
    // list leaves the grid with no data rows.
    sprClientes->SetReDraw(false);
    sprClientes->SetMaxRows(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        sprClientes->SetText(1, i + 1, filas[i].codCliente);
        sprClientes->SetText(2, i + 1, filas[i].nombre);
        sprClientes->SetText(3, i + 1, filas[i].referencia);
    }
    sprClientes->SetReDraw(true);
}

int PanelClientesTalon::FilaDeClave(const QString& clave) const {
    if (!clave.isEmpty())
        for (int r = 1; r <= sprClientes->MaxRows(); ++r)
            if (sprClientes->GetText(1, r) == clave) return r;  // exact: letter case counts
    // Both an empty key and a key that matches nothing answer 1, even when the grid has no rows.
    return 1;
}

void PanelClientesTalon::PonerCuentas(const QList<FilaCuentaCliente>& cuentas) {
    // The row count is set to the list size before the cells are written, so rows from a previous
    // client are dropped.
    sprCtasCli->SetMaxRows(int(cuentas.size()));
    for (int i = 0; i < cuentas.size(); ++i) {
        sprCtasCli->SetText(1, i + 1, cuentas[i].cuentaMostrada);
        sprCtasCli->SetText(2, i + 1, QString::number(qint64(cuentas[i].id)));
        sprCtasCli->SetText(3, i + 1, cuentas[i].iban);
    }
}

// There is no empty-text shortcut here: an empty `cuenta` matches the first row whose account cell
// is blank.
int PanelClientesTalon::FilaDeCuenta(const QString& cuenta) const {
    for (int r = 1; r <= sprCtasCli->MaxRows(); ++r)
        if (sprCtasCli->GetText(1, r) == cuenta) return r;
    return 1;
}

// --- Invoice references -------------------------------------------------------------------------

PanelReferenciasTalon::PanelReferenciasTalon(QWidget* padre) : QTabWidget(padre) {
    QWidget* pag = Pagina(this, "fraMultiReferencia", QStringLiteral("Mantenimiento de Referencias"));
    auto* gm = new QGridLayout(pag);
    sprMultiReferencias = new Spread(pag);
    sprMultiReferencias->setObjectName(QStringLiteral("sprMultiReferencias"));
    sprMultiReferencias->SetMaxCols(3);
    sprMultiReferencias->SetText(1, 0, QStringLiteral("Num. Factura"));
    sprMultiReferencias->SetText(2, 0, QStringLiteral("Concepto"));
    sprMultiReferencias->SetText(3, 0, QStringLiteral("Importe"));
    // Widths are fractional character units, so they are kept as doubles.
    sprMultiReferencias->SetColWidth(1, 12.87);
    sprMultiReferencias->SetColWidth(2, 35.85);
    sprMultiReferencias->SetColWidth(3, 17.75);
    sprMultiReferencias->SetColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Normal mode with no lock, unlike the client grids: the cells are edited in place.
    sprMultiReferencias->SetOperationMode(Spread::OperationMode::Normal);
    cmdAltaRef = Boton(pag, "cmdAltaRef", QStringLiteral("A&lta"));
    cmdBajaRef = Boton(pag, "cmdBajaRef", QStringLiteral("&Baja"));
    // Baja starts disabled because the grid has no rows yet.
    cmdBajaRef->setEnabled(false);
    cmdAceptarMultiRefer = Boton(pag, "cmdAceptarMultiRefer", QStringLiteral("Aceptar"));
    cmdCancelarMultiRefer = Boton(pag, "cmdCancelarMultiRefer", QStringLiteral("Cancelar"));
    gm->addWidget(sprMultiReferencias, 0, 0, 1, 5);
    gm->addWidget(cmdAltaRef, 1, 0);
    gm->addWidget(cmdBajaRef, 1, 1);
    gm->setColumnStretch(2, 1);
    gm->addWidget(cmdAceptarMultiRefer, 1, 3);
    gm->addWidget(cmdCancelarMultiRefer, 1, 4);
}

QList<FilaReferencia> PanelReferenciasTalon::Filas() const {
    QList<FilaReferencia> filas;
    // Every row is read, blank ones included, with the texts exactly as typed and not trimmed.
    for (int r = 1; r <= sprMultiReferencias->MaxRows(); ++r)
        filas.append({sprMultiReferencias->GetText(1, r), sprMultiReferencias->GetText(2, r),
                      sprMultiReferencias->GetText(3, r)});
    return filas;
}

void PanelReferenciasTalon::PonerFilas(const QList<FilaReferencia>& filas, bool formatear) {
    // The row count is set to the list size, which drops extra rows or adds empty ones.
    sprMultiReferencias->SetMaxRows(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        sprMultiReferencias->SetText(1, i + 1, filas[i].numFact);
        sprMultiReferencias->SetText(2, i + 1, filas[i].concepto);
        // When `formatear` is false, `c` is nullopt and the amount text is written unchanged.
        const auto c = formatear ? CentimosDeTexto(filas[i].importe) : std::nullopt;
        // The blank test keeps an empty amount blank rather than writing it as a zero amount. A
        // typed 1234.5 becomes 123450 cents and is written back with thousands grouping and two
        // decimals.
        sprMultiReferencias->SetText(3, i + 1, c && !filas[i].importe.trimmed().isEmpty()
                                                   ? FormatoCentimos(*c, QStringLiteral("#,##0.00"))
                                                   : filas[i].importe);
    }
}

qint64 PanelReferenciasTalon::Total() const {
    qint64 total = 0;
    for (int r = 1; r <= sprMultiReferencias->MaxRows(); ++r)
        if (const auto c = CentimosDeTexto(sprMultiReferencias->GetText(3, r))) total += *c;
    return total;
}

int PanelReferenciasTalon::FilaSinImporte() const {
    for (int r = 1; r <= sprMultiReferencias->MaxRows(); ++r)
        if (sprMultiReferencias->GetText(3, r).trimmed().isEmpty()) return r;
    return 0;
}

void PanelReferenciasTalon::Alta() {
    // The new row goes after the last one, with the cursor on its invoice-number cell so typing
    // starts there. Alta enables no button.
    const int fila = sprMultiReferencias->MaxRows() + 1;
    sprMultiReferencias->SetMaxRows(fila);
    sprMultiReferencias->SetActiveCell(1, fila);
    sprMultiReferencias->setFocus();
}

void PanelReferenciasTalon::Baja() {
    if (sprMultiReferencias->MaxRows() > 0) {
        // ActiveRow below 1 means no row is current, so row 1 is removed.
        const int fila = qMax(1, sprMultiReferencias->ActiveRow());
        sprMultiReferencias->DeleteRows(fila);
    }
    // Only Baja is disabled, and only once the grid is empty; Aceptar keeps its state until
    // ActualizarBotones runs.
    if (sprMultiReferencias->MaxRows() == 0) cmdBajaRef->setEnabled(false);
}

bool PanelReferenciasTalon::ActualizarBotones() {
    const bool filas = sprMultiReferencias->MaxRows() > 0;
    cmdAceptarMultiRefer->setEnabled(filas);
    cmdBajaRef->setEnabled(filas);
    return filas;
}
