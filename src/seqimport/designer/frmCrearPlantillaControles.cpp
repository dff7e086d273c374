// The controls of the template designer and the signals that join them to its commands.
#include "seqimport/designer/frmCrearPlantilla.h"

#include "app/ui/KitVentana.h"
#include "base/AppError.h"
#include "seqimport/designer/ModeloDocumentoUsuario.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {
// The sample grid: nothing typed reaches it.
class VistaDocumento : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // Typed printable characters are swallowed, so "a" does nothing. Arrows, Tab and other keys
    // with no printable text go on to the table.
    void keyPressEvent(QKeyEvent* e) override {
        if (!e->text().isEmpty() && e->text()[0].isPrint()) {
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }
};

// The "click" of a tree node that every command follows: a node made current in any way
// (the mouse, the arrow keys, Home and End, typing its first letters) and a click on the
// node already current. A press of the mouse that makes a node current counts once, not
// again when the button is released.
class ClicNodo : public QObject {
public:
    // The filter sits on the viewport, so it sees a mouse press before the tree acts on it.
    // Clicking node 4 when it is not current: the press sets m_pulsando, currentItemChanged calls
    // m_alClic and records 4, and itemClicked finds 4 and skips. Clicking the node that is already
    // current: no change signal fires, m_contado stays -1, and itemClicked calls m_alClic. Keys
    // change the current item with m_pulsando false, so they are never recorded.
    ClicNodo(QTreeWidget* arbol, QObject* padre, std::function<void(QTreeWidgetItem*)> alClic)
        : QObject(padre), m_alClic(std::move(alClic)) {
        arbol->viewport()->installEventFilter(this);
        connect(arbol, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
            // A null current item, as when the tree is cleared, is not a click.
            if (!actual) return;
            if (m_pulsando) m_contado = Id(actual);
            m_alClic(actual);
        });
        connect(arbol, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
            const bool contado = Id(item) == m_contado;
            // The record is cleared after each click, so the next click on the same node counts.
            m_contado = -1;
            if (!contado) m_alClic(item);
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A double-click's press starts a new click as well.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            m_pulsando = true;
            m_contado = -1;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_pulsando = false;
        }
        // Events are only watched, never consumed; the tree still handles every press.
        return false;
    }

private:
    // The node id lives in UserRole, where PintarArboles puts it; -1 means no item.
    static int Id(QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; }
    std::function<void(QTreeWidgetItem*)> m_alClic;
    bool m_pulsando = false;
    int m_contado = -1;
};

// A value label: a sunken panel at least 60 pixels wide that Refrescar fills.
QLabel* Dato(QWidget* padre, const char* nombre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(60);
    return l;
}
}  // namespace

void frmCrearPlantilla::ConstruirControles() {
    auto* raiz = new QVBoxLayout(this);

    auto* tira = new QHBoxLayout;
    lblPath = NuevaEtiqueta(this, "lblPath", "1001");
    cmdAbrirFichero = NuevoBoton(this, "cmdAbrirFichero", "1019");
    tira->addWidget(lblPath, 1);
    tira->addWidget(cmdAbrirFichero);
    raiz->addLayout(tira);

    // VistaDocumento together with NoEditTriggers keeps the sample read-only.
    sprDocumento = new VistaDocumento(this);
    sprDocumento->setObjectName(QStringLiteral("sprDocumento"));
    m_modelo = new ModeloDocumentoUsuario(this);
    sprDocumento->setModel(m_modelo);
    sprDocumento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A contiguous selection gives the single block of cells that SeleccionRejilla turns into a
    // zone.
    sprDocumento->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sprDocumento->setTabKeyNavigation(false);  // Tab leaves the grid; the arrows move in it
    QFont fuente(QStringLiteral("Sans Serif"));
    fuente.setPointSizeF(8.25);
    sprDocumento->setFont(fuente);
    const int ancho = QFontMetrics(fuente).averageCharWidth();
    sprDocumento->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Widths come from the font's average character width plus 4 pixels. With a width of 6, the
    // default column is 22 pixels and each of the first 99 is 19.
    sprDocumento->horizontalHeader()->setDefaultSectionSize(int(ancho * 3.0) + 4);
    sprDocumento->horizontalHeader()->setMinimumSectionSize(4);
    sprDocumento->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sprDocumento->verticalHeader()->setDefaultSectionSize(QFontMetrics(fuente).height() + 4);
    sprDocumento->horizontalHeader()->setFont(fuente);
    sprDocumento->verticalHeader()->setFont(fuente);
    sprDocumento->setMinimumHeight(230);
    // Columns 1 to 99 are two and a half characters wide, the rest three.
    auto anchos = [this, ancho] {
        for (int c = 0; c < 99 && c < m_modelo->columnCount(); ++c) sprDocumento->horizontalHeader()->resizeSection(c, int(ancho * 2.5) + 4);
    };
    // The narrower widths are applied on each model reset, once the new column count is known.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, anchos);
    raiz->addWidget(sprDocumento, 1);

    auto* abajo = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    fraDatos = new QGroupBox(QStringLiteral("Datos"), this);
    fraDatos->setObjectName(QStringLiteral("fraDatos"));
    auto* rejilla = new QGridLayout(fraDatos);
    lblLinea = Dato(fraDatos, "lblLinea");
    lbldesde = Dato(fraDatos, "lbldesde");
    lblValor = Dato(fraDatos, "lblValor");
    lblTamanoLinea = Dato(fraDatos, "lblTamanoLinea");
    lblDescripcion = Dato(fraDatos, "lblDescripcion");
    lblTipoLinea = Dato(fraDatos, "lblTipoLinea");
    lblValor2 = Dato(fraDatos, "lblValor2");
    lblDesde2 = Dato(fraDatos, "lblDesde2");
    lblTamano2 = Dato(fraDatos, "lblTamaño2");
    // Each row gives a caption's name and translation tag, its value label, and the grid cell
    // where the caption goes. The value goes in the column after the caption.
    const struct {
        const char* nombre;
        const char* tag;
        QLabel* dato;
        int fila, col;
    } filas[] = {
        {"lblCapLinea", "1002", lblLinea, 0, 0},        {"lblCapDesde", "1003", lbldesde, 0, 2},
        {"lblCapValor", "1005", lblValor, 1, 0},        {"lblCapTamano", "1004", lblTamanoLinea, 1, 2},
        {"lblCapDescripcion", "1007", lblDescripcion, 2, 0}, {"lblCapTipo", "1008", lblTipoLinea, 3, 0},
        {"lblCapValor2", "1009", lblValor2, 4, 0},      {"lblCapDesde2", "1010", lblDesde2, 4, 2},
        {"lblCapTamano2", "1011", lblTamano2, 5, 2},
    };
    for (const auto& f : filas) {
        rejilla->addWidget(NuevaEtiqueta(fraDatos, f.nombre, f.tag), f.fila, f.col);
        // Description and type span three columns, since their values are longer.
        const bool ancha = f.dato == lblDescripcion || f.dato == lblTipoLinea;
        rejilla->addWidget(f.dato, f.fila, f.col + 1, 1, ancha ? 3 : 1);
    }
    izquierda->addWidget(fraDatos);
    auto* botonesLinea = new QGridLayout;
    cmdBorrar = NuevoBoton(this, "cmdBorrar", "1012");
    cmdModificar = NuevoBoton(this, "cmdModificar", "1013");
    cmdNuevaLinea = NuevoBoton(this, "cmdNuevaLinea", "1014");
    // This button's caption is given as text, not as a translation tag.
    cmdAltaCampo = NuevoBoton(this, "cmdAltaCampo", nullptr, QStringLiteral("A&lta campo"));
    botonesLinea->addWidget(cmdNuevaLinea, 0, 0);
    botonesLinea->addWidget(cmdAltaCampo, 0, 1);
    botonesLinea->addWidget(cmdModificar, 1, 0);
    botonesLinea->addWidget(cmdBorrar, 1, 1);
    izquierda->addLayout(botonesLinea);
    abajo->addLayout(izquierda);

    trwLineas = new QTreeWidget(this);
    trwLineas->setObjectName(QStringLiteral("trwLineas"));
    trwLineas->setHeaderHidden(true);
    trwLineas->setMinimumWidth(220);
    abajo->addWidget(trwLineas, 1);

    auto* centro = new QVBoxLayout;
    centro->addStretch();
    cmdAsociar = NuevoBoton(this, "cmdAsociar", nullptr, QStringLiteral(">:<"));
    cmdDesasociar = NuevoBoton(this, "cmdDesasociar", nullptr, QStringLiteral("<:>"));
    QFont negrita = cmdAsociar->font();
    negrita.setBold(true);
    negrita.setPointSizeF(9.75);
    cmdAsociar->setFont(negrita);
    cmdDesasociar->setFont(negrita);
    cmdAsociar->setFixedWidth(48);
    cmdDesasociar->setFixedWidth(48);
    centro->addWidget(cmdAsociar);
    centro->addWidget(cmdDesasociar);
    centro->addStretch();
    abajo->addLayout(centro);

    fraCampos = new QGroupBox(this);
    fraCampos->setObjectName(QStringLiteral("fraCampos"));
    fraCampos->setProperty("Tag", QStringLiteral("1020"));
    auto* campos = new QVBoxLayout(fraCampos);
    trwCampos = new QTreeWidget(fraCampos);
    trwCampos->setObjectName(QStringLiteral("trwCampos"));
    trwCampos->setHeaderHidden(true);
    campos->addWidget(trwCampos, 1);
    auto* pie = new QHBoxLayout;
    lblTamano = Dato(fraCampos, "lblTamano");
    lblTipo = Dato(fraCampos, "lblTipo");
    pie->addWidget(new QLabel(QStringLiteral("Tamaño:"), fraCampos));
    pie->addWidget(lblTamano);
    pie->addWidget(new QLabel(QStringLiteral("Tipo:"), fraCampos));
    pie->addWidget(lblTipo, 1);
    campos->addLayout(pie);
    fraCampos->setMinimumWidth(300);
    abajo->addWidget(fraCampos, 1);
    raiz->addLayout(abajo, 1);

    lblPlantilla = NuevaEtiqueta(this, "lblPlantilla", nullptr, QStringLiteral("Plantilla :"));
    raiz->addWidget(lblPlantilla);
    auto* fila = new QHBoxLayout;
    cmdAbrirPlantilla = NuevoBoton(this, "cmdAbrirPlantilla", "1016");
    cmdOpcionesPlantilla = NuevoBoton(this, "cmdOpcionesPlantilla", "1017");
    cmdGuardarPlantilla = NuevoBoton(this, "cmdGuardarPlantilla", "1018");
    cmdCerrar = NuevoBoton(this, "cmdCerrar", "1021");
    fila->addWidget(cmdAbrirPlantilla);
    fila->addWidget(cmdOpcionesPlantilla);
    fila->addWidget(cmdGuardarPlantilla);
    fila->addStretch();
    fila->addWidget(cmdCerrar);
    raiz->addLayout(fila);
    setFixedSize(1000, 700);  // a fixed dialog; widened at load if the captions need it
    // Tab goes as one reads: the sample, the line buttons row by row, the trees with the
    // association buttons between them, the template buttons.
    const QList<QWidget*> tabulador = {cmdAbrirFichero, sprDocumento, cmdNuevaLinea, cmdAltaCampo, cmdModificar,
                                       cmdBorrar, trwLineas, cmdAsociar, cmdDesasociar, trwCampos,
                                       cmdAbrirPlantilla, cmdOpcionesPlantilla, cmdGuardarPlantilla, cmdCerrar};
    // Each widget is chained after the one before it, in the list's order.
    for (qsizetype i = 1; i < tabulador.size(); ++i) setTabOrder(tabulador[i - 1], tabulador[i]);

    // Every command runs inside the same wrapper. An AppError is shown through MostrarFallo, and
    // Refrescar runs whether or not the command threw, so the screen shows whatever m_d holds
    // afterwards.
    auto orden = [this](BotonComando* b, void (frmCrearPlantilla::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] {
            try {
                (this->*f)();
            } catch (const AppError& e) {
                MostrarFallo(e);
            }
            Refrescar();
        });
    };
    orden(cmdAbrirFichero, &frmCrearPlantilla::cmdAbrirFichero_Click);
    orden(cmdNuevaLinea, &frmCrearPlantilla::cmdNuevaLinea_Click);
    orden(cmdAltaCampo, &frmCrearPlantilla::cmdAltaCampo_Click);
    orden(cmdModificar, &frmCrearPlantilla::cmdModificar_Click);
    orden(cmdBorrar, &frmCrearPlantilla::cmdBorrar_Click);
    orden(cmdAsociar, &frmCrearPlantilla::cmdAsociar_Click);
    orden(cmdDesasociar, &frmCrearPlantilla::cmdDesasociar_Click);
    orden(cmdOpcionesPlantilla, &frmCrearPlantilla::cmdOpcionesPlantilla_Click);
    orden(cmdGuardarPlantilla, &frmCrearPlantilla::cmdGuardarPlantilla_Click);
    orden(cmdAbrirPlantilla, &frmCrearPlantilla::cmdAbrirPlantilla_Click);
    connect(cmdCerrar, &QPushButton::clicked, this, [this] { close(); });

    // The model's row and column start at 0 and the core's at 1, so cell (0, 0) becomes
    // ClickCelda(1, 1).
    connect(sprDocumento, &QTableView::clicked, this, [this](const QModelIndex& i) {
        m_d.ClickCelda(i.row() + 1, i.column() + 1);
        Refrescar();
    });
    connect(sprDocumento->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SeleccionRejilla(); });

    // Gives the node's id from UserRole, or -1 when there is no item.
    auto nodo = [](QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; };
    new ClicNodo(trwLineas, this, [this, nodo](QTreeWidgetItem* item) {
        // During PintarArboles the current item is changed by code; m_pintando keeps that from
        // being reported as a click.
        if (m_pintando) return;
        m_d.ClickLinea(nodo(item));
        Refrescar();
    });
    new ClicNodo(trwCampos, this, [this, nodo](QTreeWidgetItem* item) {
        if (m_pintando) return;
        m_d.ClickCampo(nodo(item));
        Refrescar();
    });
    // setExpanded(false) and clear during a repaint can emit itemCollapsed, so the same guard
    // applies. Only a collapse by the clerk reaches the core.
    connect(trwLineas, &QTreeWidget::itemCollapsed, this, [this, nodo](QTreeWidgetItem* item) {
        if (m_pintando) return;
        m_d.ColapsoLinea(nodo(item));
        Refrescar();
    });
    connect(trwCampos, &QTreeWidget::itemCollapsed, this, [this, nodo](QTreeWidgetItem* item) {
        if (m_pintando) return;
        m_d.ColapsoCampo(nodo(item));
        Refrescar();
    });
}

