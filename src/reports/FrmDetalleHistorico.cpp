/*
 * Builds and runs the modal send-file viewer. Previsualizar reads the file through
 * PreviewEnvio::Previsualizar first and builds the window only when that reading succeeded, so a
 * failed reading shows its rejections or an error and no window at all. Cargar then splits the
 * reading: its nodes become tree items that each carry their index into m_nodos, and its rows go
 * to the ModeloPreview behind the grid. trwRemesas_NodeClick is the one path from a chosen node to
 * the display: it fills the company labels and tells the model which block to show. m_enClick
 * keeps the tree's own signals from re-entering that path while it moves the selection.
 */
#include "reports/FrmDetalleHistorico.h"

#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "reports/ModeloPreview.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <new>

namespace {

// A value label of the company frame: sunken, right-aligned.
QLabel* Valor(QWidget* padre, const char* nombre) {
    QLabel* l = NuevaEtiqueta(padre, nombre, nullptr);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // Wide enough for an account written with its separating points, plus 16 pixels for the sunken
    // frame.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000.0000.00.0000000000")) + 16);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

FrmDetalleHistorico::FrmDetalleHistorico(QTimer* tmrInactividad, QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("FrmDetalleHistorico"));
    setProperty("Tag", QStringLiteral("0685"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    LblExtracto = NuevaEtiqueta(this, "LblExtracto", "0687");
    LblArchivo = NuevaEtiqueta(this, "LblArchivo", nullptr, QStringLiteral("c:/"));
    LblArchivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont negrita = LblArchivo->font();
    negrita.setBold(true);
    LblArchivo->setFont(negrita);

    // The grid is only a view over ModeloPreview: Cargar hands the rows to the model and
    // MostrarBloque narrows it to one block, so the view itself holds no rows.
    m_modelo = new ModeloPreview(this);
    sprTalones = new QTableView(this);
    sprTalones->setObjectName(QStringLiteral("sprTalones"));
    sprTalones->setModel(m_modelo);
    sprTalones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sprTalones->setSelectionBehavior(QAbstractItemView::SelectRows);
    sprTalones->setSelectionMode(QAbstractItemView::SingleSelection);
    sprTalones->setAlternatingRowColors(true);
    sprTalones->verticalHeader()->hide();
    sprTalones->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sprTalones->verticalHeader()->setDefaultSectionSize(sprTalones->fontMetrics().height() + 6);
    sprTalones->horizontalHeader()->setHighlightSections(false);
    sprTalones->horizontalHeader()->setStretchLastSection(false);
    // Widths for what the columns hold: a document number, a 35-character name, an account
    // with its points, an amount; the name takes what room is left.
    const QFontMetrics fm = sprTalones->fontMetrics();
    // Used only for the tree's minimum width below.
    const int ancho = fm.averageCharWidth();
    const int anchos[] = {fm.horizontalAdvance(QStringLiteral("Num. Documento")) + 16,
                          fm.horizontalAdvance(QStringLiteral("M")) * 24,
                          fm.horizontalAdvance(QStringLiteral("0000.0000.00.0000000000")) + 16,
                          fm.horizontalAdvance(QStringLiteral("99.999.999,99")) + 24};
    for (int c = 0; c < 4; ++c) sprTalones->setColumnWidth(c, anchos[c]);
    sprTalones->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    sprTalones->setColumnHidden(4, true);  // the block label
    // The four visible widths plus 24 pixels of margin, so the grid cannot shrink below its
    // columns.
    sprTalones->setMinimumWidth(anchos[0] + anchos[1] + anchos[2] + anchos[3] + 24);

    trwRemesas = new QTreeWidget(this);
    trwRemesas->setObjectName(QStringLiteral("trwRemesas"));
    trwRemesas->setHeaderHidden(true);
    trwRemesas->setRootIsDecorated(false);
    trwRemesas->setMinimumWidth(ancho * 22);

    FraOrdeante = new QGroupBox(this);
    FraOrdeante->setObjectName(QStringLiteral("FraOrdeante"));
    lblIdOrdenante = NuevaEtiqueta(FraOrdeante, "lblIdOrdenante", "0813");
    LblcccO = NuevaEtiqueta(FraOrdeante, "LblcccO", "0814");
    LblCFGeneracion = NuevaEtiqueta(FraOrdeante, "LblCFGeneracion", "0684");
    LblOrdenante = Valor(FraOrdeante, "LblOrdenante");
    LblcccOrdenante = Valor(FraOrdeante, "LblcccOrdenante");
    LblFechaGeneracion = Valor(FraOrdeante, "LblFechaGeneracion");
    auto* datos = new QGridLayout(FraOrdeante);
    datos->addWidget(lblIdOrdenante, 0, 0);
    datos->addWidget(LblOrdenante, 0, 1);
    datos->addWidget(LblcccO, 1, 0);
    datos->addWidget(LblcccOrdenante, 1, 1);
    datos->addWidget(LblCFGeneracion, 2, 0);
    datos->addWidget(LblFechaGeneracion, 2, 1);
    datos->setColumnStretch(1, 1);
    // An empty fourth row takes the spare height, keeping the three label rows at the top of the
    // frame.
    datos->setRowStretch(3, 1);

    CmdAceptar = NuevoBoton(this, "CmdAceptar", "0001");

    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(LblExtracto);
    cabecera->addWidget(LblArchivo, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(trwRemesas);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(FraOrdeante);
    derecha->addStretch();
    derecha->addWidget(CmdAceptar, 0, Qt::AlignRight);
    abajo->addLayout(derecha, 1);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(cabecera);
    raiz->addWidget(sprTalones, 3);
    raiz->addLayout(abajo, 1);

    setTabOrder(sprTalones, trwRemesas);
    setTabOrder(trwRemesas, CmdAceptar);

    connect(CmdAceptar, &BotonComando::clicked, this, &QDialog::accept);
    // currentItemChanged covers moves by keyboard; itemClicked covers a click on the item that is
    // already current, which changes nothing and so emits no currentItemChanged. Both skip while
    // m_enClick is set, because trwRemesas_NodeClick calls setCurrentItem itself and would
    // otherwise run again from its own signal.
    connect(trwRemesas, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual, QTreeWidgetItem*) {
        if (actual && !m_enClick) trwRemesas_NodeClick(actual);
    });
    connect(trwRemesas, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* nodo, int) {
        if (!m_enClick) trwRemesas_NodeClick(nodo);
    });

    // Loading.
    if (glngInactividad > 0) {
        if (tmrInactividad) tmrInactividad->start();
        glngContadorInactividad = 0;
    }
    TraducirFormulario(this);
    m_modelo->SetCabeceras({Recurso(1383), Recurso(16), Recurso(1315), Recurso(590), QStringLiteral("Idremesa")});
    MarcarCargada();
    PrepararVentana();
    // Width from the layout's hints, height about 36 text lines.
    resize(sizeHint().width(), fontMetrics().height() * 36);
    CentrarFormulario(this);
}

bool FrmDetalleHistorico::Previsualizar(QWidget* padre, QTimer* tmrInactividad, const QString& strFichero,
                                        const QString& strTipoProducto, bool blnprevBenef, const QString& strArchivo,
                                        const QString& tituloError) {
    ContenidoPreview contenido;
    try {
        QList<Rechazo> mensajes;
        BusyCursorGuard reloj;
        if (!PreviewEnvio::Previsualizar(strFichero, QStringLiteral("Verdadero"), strTipoProducto, blnprevBenef,
                                         contenido, mensajes)) {
            // The busy cursor is dropped before the rejection boxes appear, so the user is not
            // shown a busy cursor while answering them.
            reloj.Release();
            for (const Rechazo& m : mensajes) MostrarRechazo(m, padre);
            return false;
        }
    } catch (const AppError& e) {
        // A reading that throws is reported as "Error n: description" under the caller's title,
        // and no window is built.
        MsgBox(QStringLiteral("Error ") + QString::number(e.Number) + QStringLiteral(": ") + e.Description,
               MsgButtons::Ok, MsgIcon::Exclamation, tituloError);
        return false;
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading a large file is shown with the fixed error 7 text
        // instead of escaping to the caller.
        MsgBox(QStringLiteral("Error 7: Memoria insuficiente"), MsgButtons::Ok, MsgIcon::Exclamation, tituloError);
        return false;
    }
    // The window lives on the stack: exec blocks until it is closed, and the result is true
    // however it was closed.
    FrmDetalleHistorico w(tmrInactividad, padre);
    w.LblArchivo->setText(strArchivo);
    w.Cargar(std::move(contenido));
    w.exec();
    return true;
}

void FrmDetalleHistorico::Cargar(ContenidoPreview contenido) {
    // m_nodos must be filled before the items are built, because each item stores an index into
    // it.
    m_nodos = std::move(contenido.nodos);
    m_modelo->Cargar(std::move(contenido.filas));
    trwRemesas->clear();
    // Cleared here so a reading with no nodes leaves the company labels blank.
    LimpiaDatosOrdenante();
    const QIcon icono = QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    QList<QTreeWidgetItem*> items;
    items.reserve(m_nodos.size());
    for (int i = 0; i < m_nodos.size(); ++i) {
        auto* item = new QTreeWidgetItem(QStringList{m_nodos[i].etiqueta});
        item->setIcon(0, icono);
        // The node's index travels with the item; trwRemesas_NodeClick reads it back and checks it
        // against m_nodos.
        item->setData(0, Qt::UserRole, i);
        item->setToolTip(0, m_nodos[i].clave);
        items << item;
    }
    trwRemesas->addTopLevelItems(items);
    // The first node is shown at once, so the grid opens on a single block rather than waiting for
    // a click.
    if (trwRemesas->topLevelItemCount() > 0) trwRemesas_NodeClick(trwRemesas->topLevelItem(0));
}

void FrmDetalleHistorico::trwRemesas_NodeClick(QTreeWidgetItem* Node) {
    if (!Node) return;
    const int i = Node->data(0, Qt::UserRole).toInt();
    // An item whose stored index is outside m_nodos, such as one left from an earlier reading, is
    // ignored.
    if (i < 0 || i >= m_nodos.size()) return;
    // Raised only around setCurrentItem, whose currentItemChanged signal would call this method
    // again.
    m_enClick = true;
    trwRemesas->setCurrentItem(Node);
    Node->setSelected(true);
    m_enClick = false;
    LimpiaDatosOrdenante();
    MuestraDatosOrdenante(m_nodos[i]);
    // The block is named by the item's text, which Cargar set from the node's etiqueta.
    m_modelo->MostrarBloque(Node->text(0));
}

// Callers count rows from 1, the model from 0: row 1 asks the model about row 0.
bool FrmDetalleHistorico::FilaOculta(int fila) const { return m_modelo->FilaOculta(fila - 1); }

void FrmDetalleHistorico::LimpiaDatosOrdenante() {
    LblOrdenante->clear();
    LblcccOrdenante->clear();
    LblFechaGeneracion->clear();
}

void FrmDetalleHistorico::MuestraDatosOrdenante(const NodoPreview& nodo) {
    LblOrdenante->setText(nodo.ordenante);
    LblcccOrdenante->setText(nodo.cuenta);
    LblFechaGeneracion->setText(nodo.fechaTexto);
}
