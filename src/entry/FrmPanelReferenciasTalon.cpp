/*
 * Builds the references panel: one editable grid of invoice number, concept and amount, with Alta,
 * Baja, Aceptar and Cancelar. Any change to the grid's item model sends all rows to EntradaTalon
 * through FilasEnRejilla. PonerFilas writes the model's rows in with m_escribiendo set, so those
 * writes are not sent back. Each button first ends any cell edit, then calls the model and emits a
 * signal. Refrescar rewrites the grid only when its rows differ from the model's.
 */
#include "entry/FrmPanelReferenciasTalon.h"

#include "app/FiltrosTeclado.h"
#include "app/ui/ModeloSpread.h"
#include "app/ui/Spread.h"
#include "entry/FrmMantenimientoTalonesPiezas.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>

using namespace PiezasTalon;

PanelReferenciasTalon::PanelReferenciasTalon(EntradaTalon& modelo, QWidget* padre)
    : QTabWidget(padre), m_modelo(modelo) {
    setObjectName(QStringLiteral("fraMultiReferencia"));
    tabBar()->setFocusPolicy(Qt::NoFocus);
    auto* pag = new QWidget(this);
    addTab(pag, QStringLiteral("Mantenimiento de Referencias"));
    auto* gm = new QGridLayout(pag);
    sprMultiReferencias = new Spread(pag);
    sprMultiReferencias->setObjectName(QStringLiteral("sprMultiReferencias"));
    sprMultiReferencias->SetMaxCols(3);
    sprMultiReferencias->SetText(1, 0, QStringLiteral("Num. Factura"));
    sprMultiReferencias->SetText(2, 0, QStringLiteral("Concepto"));
    sprMultiReferencias->SetText(3, 0, QStringLiteral("Importe"));
    sprMultiReferencias->SetColWidth(1, 12.87);
    sprMultiReferencias->SetColWidth(2, 35.85);
    sprMultiReferencias->SetColWidth(3, 17.75);
    sprMultiReferencias->SetColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Normal mode keeps cells editable, unlike the locked client lists.
    sprMultiReferencias->SetOperationMode(Spread::OperationMode::Normal);
    // The minimum width is the sum of the column widths, so the amount column is never cut off.
    sprMultiReferencias->setMinimumWidth(sprMultiReferencias->AnchoColumnas());  // Importe in view
    cmdAltaRef = Boton(pag, "cmdAltaRef", QStringLiteral("A&lta"));
    cmdBajaRef = Boton(pag, "cmdBajaRef", QStringLiteral("&Baja"));
    // Baja starts disabled; Refrescar then follows bajaReferenciaHabilitada.
    cmdBajaRef->setEnabled(false);
    cmdAceptarMultiRefer = Boton(pag, "cmdAceptarMultiRefer", QStringLiteral("Aceptar"));
    cmdCancelarMultiRefer = Boton(pag, "cmdCancelarMultiRefer", QStringLiteral("Cancelar"));
    gm->addWidget(sprMultiReferencias, 0, 0, 1, 5);
    gm->addWidget(cmdAltaRef, 1, 0);
    gm->addWidget(cmdBajaRef, 1, 1);
    gm->setColumnStretch(2, 1);
    gm->addWidget(cmdAceptarMultiRefer, 1, 3);
    gm->addWidget(cmdCancelarMultiRefer, 1, 4);

    // Whatever changes the grid's rows (the user editing in place) goes to the model.
    ModeloSpread* rejilla = sprMultiReferencias->Modelo();
    // Each signal sends the whole row list, not just the changed cell; m_escribiendo blocks this
    // during PonerFilas.
    const auto entregar = [this] {
        if (!m_escribiendo) m_modelo.FilasEnRejilla(Filas());
    };
    connect(rejilla, &QAbstractItemModel::dataChanged, this, entregar);
    connect(rejilla, &QAbstractItemModel::rowsInserted, this, entregar);
    connect(rejilla, &QAbstractItemModel::rowsRemoved, this, entregar);
    connect(rejilla, &QAbstractItemModel::modelReset, this, entregar);
    connect(rejilla, &QAbstractItemModel::layoutChanged, this, entregar);
    connect(sprMultiReferencias, &Spread::Change, this, [this](int, int) {
        // The model is told of an edit, and Cambiado lets the window redraw from it.
        m_modelo.ReferenciaEditada();
        emit Cambiado();
    });
    connect(sprMultiReferencias, &Spread::KeyDown, this, [this](int tecla, int) {
        // Keys reach the grid itself only while no cell is being edited.
        if (tecla == Tecla::Escape) Cancelar();
    });
    // A command pressed by its access key leaves the focus in the cell being typed: the cell
    // ends first, so that what it holds is in the rows the command works on.
    connect(cmdAltaRef, &QPushButton::clicked, this, [this] {
        TerminarEdicion();
        m_modelo.AltaReferencia();
        emit Cambiado();
    });
    connect(cmdBajaRef, &QPushButton::clicked, this, [this] {
        TerminarEdicion();
        // The grid's current row (1-based) picks the reference to remove.
        m_modelo.BajaReferencia(sprMultiReferencias->ActiveRow());
        emit Cambiado();
    });
    connect(cmdAceptarMultiRefer, &QPushButton::clicked, this, [this] {
        TerminarEdicion();
        m_modelo.AceptarReferencias();
        emit ReferenciasAceptadas();
    });
    connect(cmdCancelarMultiRefer, &QPushButton::clicked, this, &PanelReferenciasTalon::Cancelar);
    for (QPushButton* b : {cmdAltaRef, cmdBajaRef, cmdAceptarMultiRefer, cmdCancelarMultiRefer}) b->installEventFilter(this);
}

QList<FilaReferencia> PanelReferenciasTalon::Filas() const {
    QList<FilaReferencia> filas;
    // Reads rows 1 to MaxRows, skipping the header; an empty grid gives an empty list, and texts
    // are kept untrimmed.
    for (int r = 1; r <= sprMultiReferencias->MaxRows(); ++r)
        filas.append({sprMultiReferencias->GetText(1, r), sprMultiReferencias->GetText(2, r),
                      sprMultiReferencias->GetText(3, r)});
    return filas;
}

void PanelReferenciasTalon::PonerFilas(const QList<FilaReferencia>& filas) {
    // Set before the first write and cleared after the last, so the grid model's signals during
    // the refill are not sent to the model.
    m_escribiendo = true;
    sprMultiReferencias->SetMaxRows(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        sprMultiReferencias->SetText(1, i + 1, filas[i].numFact);
        sprMultiReferencias->SetText(2, i + 1, filas[i].concepto);
        sprMultiReferencias->SetText(3, i + 1, filas[i].importe);
    }
    m_escribiendo = false;
}

void PanelReferenciasTalon::Refrescar() {
    const EntradaTalon& m = m_modelo;
    // Rows already equal to the model's are left as they are, so a refresh after each edit does
    // not rewrite the grid.
    if (Filas() != m.Referencias()) PonerFilas(m.Referencias());
    cmdAceptarMultiRefer->setEnabled(m.aceptarReferenciasHabilitado);
    cmdBajaRef->setEnabled(m.bajaReferenciaHabilitada);
    cmdAceptarMultiRefer->setText(CaptionBoton(m.mandos, PanelTalon::Referencias, true));
    cmdCancelarMultiRefer->setText(CaptionBoton(m.mandos, PanelTalon::Referencias, false));
    for (QWidget* w : std::initializer_list<QWidget*>{sprMultiReferencias, cmdAceptarMultiRefer, cmdCancelarMultiRefer})
        w->setFocusPolicy(m.mandos.tabulacion ? Qt::StrongFocus : Qt::ClickFocus);
}

void PanelReferenciasTalon::EditarAlTeclear() {
    // Adds AnyKeyPressed to the existing triggers, so typing on a cell starts editing it.
    sprMultiReferencias->setEditTriggers(sprMultiReferencias->editTriggers() | QAbstractItemView::AnyKeyPressed);
}

void PanelReferenciasTalon::IrACelda(int col, int fila) { sprMultiReferencias->SetActiveCell(col, fila); }

void PanelReferenciasTalon::TerminarEdicion() { sprMultiReferencias->EndEditMode(); }

void PanelReferenciasTalon::Enfocar() { sprMultiReferencias->setFocus(); }

bool PanelReferenciasTalon::TieneFoco() const { return sprMultiReferencias->hasFocus(); }

QWidget* PanelReferenciasTalon::EncadenarTabulacion(QWidget* anterior) {
    // Here the grid comes last: anterior, Alta, Baja, Aceptar, Cancelar, grid; the grid is
    // returned for the next chain.
    const QList<QWidget*> orden = {anterior, cmdAltaRef, cmdBajaRef, cmdAceptarMultiRefer, cmdCancelarMultiRefer,
                                   sprMultiReferencias};
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    return orden.last();
}

void PanelReferenciasTalon::Cancelar() {
    // The model drops the panel's changes before Cancelado tells the window.
    m_modelo.CancelarReferencias();
    emit Cancelado();
}

// Esc on the panel's buttons cancels the panel, not the window.
bool PanelReferenciasTalon::eventFilter(QObject* o, QEvent* e) {
    // The Esc press is consumed here, so the window never sees it.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        Cancelar();
        return true;
    }
    return QTabWidget::eventFilter(o, e);
}
