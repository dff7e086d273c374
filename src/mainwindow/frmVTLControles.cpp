// The main window: its menus, toolbar, controls and grids, built and wired.
#include "mainwindow/frmVTL.h"
#include "mainwindow/frmVTLPiezas.h"

#include "app/CicloBBDD.h"
#include "app/Configuracion.h"
#include "app/Formato.h"
#include "app/FrmConfiguracion.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/frmAbout.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "app/ui/modCapturar.h"
#include "base/AppError.h"
#include "companies/COrdenantesCtrl.h"
#include "logon/CUsuariosCtrl.h"
#include "documents/CTalonesCtrl.h"
#include "remittances/CRemesasCtrl.h"
#include "mainwindow/FrmBusquedaRemesas.h"
#include "mainwindow/FrmBusquedadeTalones.h"
#include "mainwindow/ReglasVentanaPrincipal.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "mainwindow/ui/UtilVentanaPrincipal.h"
#include "remittances/FrmMantenimientoRemesas.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

using namespace PiezasVTL;

namespace {

// Adds one command to the menu and names the action after the given identifier, so it can be found
// by object name. The help context is set only for a positive number: the database, backup and
// reader entries built from literal texts pass none, so they carry no HelpContextID property at
// all.
QAction* Orden(QMenu* menu, const char* nombre, const QString& texto, int ayuda = 0) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nombre));
    if (ayuda > 0) a->setProperty("HelpContextID", ayuda);
    return a;
}

// Works like Orden for a submenu. The name goes on both the QMenu and its menuAction, so a lookup
// by object name finds it whether it searches menus or actions. The help id goes on the action,
// because that is the entry the parent menu shows.
QMenu* Submenu(QMenu* menu, const char* nombre, const QString& texto, int ayuda = 0) {
    QMenu* m = menu->addMenu(texto);
    m->setObjectName(QString::fromLatin1(nombre));
    m->menuAction()->setObjectName(QString::fromLatin1(nombre));
    if (ayuda > 0) m->menuAction()->setProperty("HelpContextID", ayuda);
    return m;
}

// A small round picture of one colour with an optional mark, for the state pictures.
QIcon Circulo(const QColor& color, QChar marca = QChar()) {
    // The pixmap is cleared to transparent before painting, so only the circle shows on the row's
    // background.
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color.darker(140));
    p.setBrush(color);
    // The circle is 12 px wide with a 2 px margin on every side. Its outline is the fill colour
    // passed through QColor::darker(140), which divides the brightness by 1.4.
    p.drawEllipse(QRectF(2, 2, 12, 12));
    // The default argument is a null QChar, which means a plain circle with no mark.
    if (!marca.isNull()) {
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // The mark is drawn white, bold and 10 px high, centred in the same rectangle as the
        // circle, so it sits in the middle of the disc.
        p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, QString(marca));
    }
    return QIcon(px);
}

// The pictures of the toolbar and menus by key.
QIcon IconoBarra(const QString& key) {
    // The style is read on every call, so the pictures follow whatever style the application has
    // at that moment. The key-to-picture table is built only once.
    QStyle* s = QApplication::style();
    static const QHash<QString, QStyle::StandardPixmap> mapa{
        {QStringLiteral("EXPORTAR"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("IMPORTAR"), QStyle::SP_DialogOpenButton},
        {QStringLiteral("NUEVO"), QStyle::SP_FileIcon},
        {QStringLiteral("BORRAR"), QStyle::SP_TrashIcon},
        {QStringLiteral("EDITAR"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("MASIVO"), QStyle::SP_FileDialogListView},
        {QStringLiteral("CLIENTES"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("ORDENANTES"), QStyle::SP_ComputerIcon},
        {QStringLiteral("ON"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("OFF"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("INFORME"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("EUROCALC"), QStyle::SP_DesktopIcon},
        {QStringLiteral("HISTORICO"), QStyle::SP_BrowserReload},
        {QStringLiteral("BUSCAR"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("AYUDA"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("USUARIO"), QStyle::SP_DirLinkIcon},
        {QStringLiteral("SALIR"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("CAMBIOMONEDA"), QStyle::SP_ArrowRight},
    };
    // An unknown key yields a null QIcon rather than failing. The toolbar looks pictures up by its
    // imagen column, not by the button key, so the INFORMES button finds its picture under
    // INFORME.
    auto it = mapa.constFind(key);
    return it == mapa.constEnd() ? QIcon() : s->standardIcon(*it);
}

// The amount editor of the document grid and the description editor of the remittance
// grid: the same key filter and length as the boxes of the entry window and the form.
class DelegadoEdicion : public QStyledItemDelegate {
public:
    // The flag fixed here decides once which of the two editors this delegate makes.
    // ConfigurarGrids creates one delegate of each kind, each parented to its grid.
    DelegadoEdicion(bool blnImporte, QObject* parent) : QStyledItemDelegate(parent), m_importe(blnImporte) {}
    // The editor is a frameless QLineEdit so it fits inside the cell. The amount box allows up to
    // 15 characters, is right-aligned and gets the decimal-key handling of AplicarTeclaDecimal.
    // The description box allows up to 50 characters.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* caja = new QLineEdit(parent);
        caja->setFrame(false);
        if (m_importe) {
            caja->setObjectName(QStringLiteral("txtImporteCelda"));
            caja->setMaxLength(15);
            caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            AplicarTeclaDecimal(caja);
        } else {
            caja->setObjectName(QStringLiteral("txtDescripcionCelda"));
            caja->setMaxLength(50);
        }
        return caja;
    }
    // The cast relies on createEditor always returning a QLineEdit. The starting text is the
    // cell's displayed text. Writing the result back is left to QStyledItemDelegate, which stores
    // the box's text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* caja = static_cast<QLineEdit*>(editor);
        QString texto = index.data(Qt::DisplayRole).toString();
        // For example, with a grouping separator of '.', a cell showing 1.234.567,89 opens as
        // 1234567,89. Nothing else in the text is touched.
        if (m_importe) texto.remove(SeparadorGrupos());  // edited without thousands separators
        caja->setText(texto);
        // Everything is selected, so the first key typed replaces the whole old value instead of
        // adding to it.
        caja->selectAll();
    }

private:
    // Set once at construction and never changed.
    bool m_importe;
};

}  // namespace

// Icons are cached by index. The cache is emptied whenever the application style is not the one
// the icons were made with.
QIcon frmVTL::ilsMoreIcons(int indice) {
    // Drawn (or read from the style) once per window; the lists ask for them row by row.
    // Kept for the whole run (never destroyed after the application object).
    static QPointer<QStyle> estilo;
    static auto* hechos = new QHash<int, QIcon>;
    // A QPointer turns null when its style object is deleted. Both a replaced style and a
    // destroyed one therefore differ from the current style and clear the cache. This matters for
    // indices 10 and 11, whose pictures come from the style.
    if (estilo != QApplication::style()) {
        hechos->clear();
        estilo = QApplication::style();
    }
    // On a hit, the stored icon is returned without drawing anything.
    if (const auto it = hechos->constFind(indice); it != hechos->constEnd()) return *it;
    // Whatever comes back is stored, an empty icon included. Later requests for an unknown index
    // are then also answered from the cache.
    QIcon icono = ilsMoreIconsNuevo(indice);
    hechos->insert(indice, icono);
    return icono;
}

// Only indices 1, 2 and 7 to 11 have pictures. Every other index gives an empty QIcon.
QIcon frmVTL::ilsMoreIconsNuevo(int indice) {
    switch (indice) {
    case 1: return Circulo(QColor(0x2e, 0x7d, 0x32), QChar(0x2713));  // in a generated send file
    case 2: return Circulo(QColor(0x90, 0xa4, 0xae));                 // not sent
    case 7: return Circulo(QColor(0x43, 0xa0, 0x47));                 // active document
    case 8: return Circulo(QColor(0xbd, 0xbd, 0xbd));                 // deactivated document
    case 9: return Circulo(QColor(0xc6, 0x28, 0x28), QLatin1Char('!'));  // erroneous document
    // Unlike the drawn circles, these two depend on the current style.
    case 10: return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    case 11: return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    default: return {};
    }
}

// --- Construction ---------------------------------------------------------------------

void frmVTL::ConstruirMenus() {
    // Each menu is built top to bottom in display order. For most entries the same resource number
    // gives both the text and the help context, so 501 is used for both the caption and the help
    // of the first item.
    mnuArchivo = menuBar()->addMenu(Recurso(500));
    mnuArchivo->setObjectName(QStringLiteral("mnuArchivo"));
    mnuArchivo_Generar_Fich_Envio = Orden(mnuArchivo, "mnuArchivo_Generar_Fich_Envio", Recurso(501), 501);
    mnuArchivo_Importar_CSB = Orden(mnuArchivo, "mnuArchivo_Importar_CSB", Recurso(502), 502);
    mnuArchivo_Importar_BeneCSB = Orden(mnuArchivo, "mnuArchivo_Importar_BeneCSB", Recurso(503), 503);
    // Hidden from the start but still created and connected in Conectar, so showing it is enough
    // for it to work.
    mnuArchivo_Importar_BeneCSB->setVisible(false);
    mnuArchivo_ImpSec = Submenu(mnuArchivo, "mnuArchivo_ImpSec", Recurso(504), 504);
    mnuArchivo_ImportarDatos = Orden(mnuArchivo_ImpSec, "mnuArchivo_ImportarDatos", Recurso(1380), 1380);
    mnuArchivo_Plantilla = Orden(mnuArchivo_ImpSec, "mnuArchivo_Plantilla", Recurso(1104), 1104);
    mnuArchivo->addSeparator();
    mnuArchivo_Cambio_Usuario = Orden(mnuArchivo, "mnuArchivo_Cambio_Usuario", Recurso(508), 508);
    mnuArchivo->addSeparator();
    mnuArchivo_Salir = Orden(mnuArchivo, "mnuArchivo_Salir", Recurso(509), 509);

    mnuEdicion = menuBar()->addMenu(Recurso(510));
    mnuEdicion->setObjectName(QStringLiteral("mnuEdicion"));
    mnuEdicion_Alta = Orden(mnuEdicion, "mnuEdicion_Alta", Recurso(511), 511);
    mnuEdicion_Baja = Orden(mnuEdicion, "mnuEdicion_Baja", Recurso(512), 512);
    mnuEdicion_Modificacion = Orden(mnuEdicion, "mnuEdicion_Modificacion", Recurso(513), 513);
    mnuEdicion_ModiMasivas = Orden(mnuEdicion, "mnuEdicion_ModiMasivas", Recurso(514), 514);
    mnuEdicion_ModiMasivas->setVisible(false);
    mnu_Cambio_Moneda = Orden(mnuEdicion, "mnu_Cambio_Moneda", Recurso(830), 830);
    mnu_Cambio_Moneda->setVisible(false);
    mnuEdicion_Activar = Orden(mnuEdicion, "mnuEdicion_Activar", Recurso(515), 515);
    // Activate and deactivate start hidden, like their ON and OFF toolbar buttons, but both are
    // connected in Conectar.
    mnuEdicion_Activar->setVisible(false);
    mnuEdicion_Desactivar = Orden(mnuEdicion, "mnuEdicion_Desactivar", Recurso(516), 516);
    mnuEdicion_Desactivar->setVisible(false);
    mnuEdicion->addSeparator();
    mnuEdicion_Buscar = Orden(mnuEdicion, "mnuEdicion_Buscar", Recurso(517), 517);
    // The shortcuts live on menu-bar actions, so Ctrl+F and F3 work anywhere in the window, even
    // while the grids have the focus.
    mnuEdicion_Buscar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuEdicion_BuscarSig = Orden(mnuEdicion, "mnuEdicion_BuscarSig", Recurso(518), 518);
    mnuEdicion_BuscarSig->setShortcut(QKeySequence(Qt::Key_F3));

    mnuHerram = menuBar()->addMenu(Recurso(530));
    mnuHerram->setObjectName(QStringLiteral("mnuHerram"));
    mnuHerram_Informes = Submenu(mnuHerram, "mnuHerram_Informes", Recurso(531), 531);
    mnuHerram_Informes_Talones = Orden(mnuHerram_Informes, "mnuHerram_Informes_Talones", Recurso(599), 599);
    mnuHerram_Informes_Benef = Orden(mnuHerram_Informes, "mnuHerram_Informes_Benef", Recurso(598), 598);
    mnuHerram->addSeparator();
    mnuHerram_Mante_Clientes = Orden(mnuHerram, "mnuHerram_Mante_Clientes", Recurso(534), 534);
    mnuHerram_Mante_Ordenantes = Orden(mnuHerram, "mnuHerram_Mante_Ordenantes", Recurso(535), 535);
    mnuHerram_Eurocalc = Orden(mnuHerram, "mnuHerram_Eurocalc", Recurso(536), 536);
    mnuHerram_Eurocalc->setVisible(false);
    mnuHerram_Historicos = Orden(mnuHerram, "mnuHerram_Historicos", Recurso(537), 537);
    mnuHerram_ConsultaLog = Orden(mnuHerram, "mnuHerram_ConsultaLog", Recurso(538), 538);
    mnuHerram->addSeparator();
    mnuHerram_Config = Orden(mnuHerram, "mnuHerram_Config", Recurso(539), 539);
    mnuHerram->addSeparator();
    // These database, backup and reader entries use literal texts and no help number, so no
    // HelpContextID is set on them.
    mnuHerram_HerramBD = Submenu(mnuHerram, "mnuHerram_HerramBD", QStringLiteral("Herramientas de la &BD"));
    mnuHerram_Compact = Orden(mnuHerram_HerramBD, "mnuHerram_Compact", QStringLiteral("Com&pactar Base de datos"));
    mnuHerram_Reparar = Orden(mnuHerram_HerramBD, "mnuHerram_Reparar", QStringLiteral("&Reparar Base de datos"));
    mnuHerram->addSeparator();
    mnuHerram_CopiaSegur = Orden(mnuHerram, "mnuHerram_CopiaSegur", QStringLiteral("&Copia de Seguridad"));
    mnuHerram->addSeparator();
    mnuHerram_Lectora = Submenu(mnuHerram, "mnuHerram_Lectora", QStringLiteral("Herramien&tas de la Lectora"));
    mnuHerram_ConfigLectora = Orden(mnuHerram_Lectora, "mnuHerram_ConfigLectora", QStringLiteral("Configuración &Lectora Cheques"));
    mnuHerram_Lectora->addSeparator();
    mnuHerram_SelLectora = Orden(mnuHerram_Lectora, "mnuHerram_SelLectora", QStringLiteral("&Seleccionar Lectora Cheques"));

    mnuAyuda = menuBar()->addMenu(Recurso(550));
    mnuAyuda->setObjectName(QStringLiteral("mnuAyuda"));
    mnuAyuda_Ayuda = Orden(mnuAyuda, "mnuAyuda_Ayuda", Recurso(551), 551);
    // F1 is bound to the help item, so the help key runs through the same command path as the
    // menu.
    mnuAyuda_Ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    mnuAyuda->addSeparator();
    mnuAyuda_AcercaDe = Orden(mnuAyuda, "mnuAyuda_AcercaDe", Recurso(553), 553);
}

void frmVTL::ConstruirBarra() {
    // A fixed toolbar at the top, showing 24 px icons only. The text of each button is therefore
    // seen only through its tooltip.
    tbrBarra = new QToolBar(QStringLiteral("tbrBarra"), this);
    tbrBarra->setObjectName(QStringLiteral("tbrBarra"));
    tbrBarra->setMovable(false);
    tbrBarra->setFloatable(false);
    tbrBarra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbrBarra->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, tbrBarra);
    // Each entry holds the lookup name for m_botones and the object name (key), the resource
    // number for the text and the Tag property (tag), the IconoBarra picture key (imagen) and the
    // starting visibility.
    struct DefBoton {
        const char* key;
        int tag;
        const char* imagen;
        bool visible;
    };
    // Separators are entries with no key.
    static const DefBoton botones[] = {
        {"EXPORTAR", 571, "EXPORTAR", true},   {"IMPORTAR", 572, "IMPORTAR", true},
        {nullptr, 0, nullptr, true},           {"NUEVO", 573, "NUEVO", true},
        {"BORRAR", 574, "BORRAR", true},       {"EDITAR", 575, "EDITAR", true},
        {"EDITAR_M", 780, "MASIVO", false},    {"CAMBIO_MONEDA", 830, "CAMBIOMONEDA", false},
        {nullptr, 0, nullptr, true},           {"CLIENTES", 577, "CLIENTES", true},
        {"ORDENANTES", 578, "ORDENANTES", true}, {nullptr, 0, nullptr, true},
        {"ON", 579, "ON", false},              {"OFF", 580, "OFF", false},
        {nullptr, 0, nullptr, false},          {"INFORMES", 581, "INFORME", true},
        {nullptr, 0, nullptr, true},           {"EUROCALCULADORA", 118, "EUROCALC", false},
        {nullptr, 0, nullptr, false},          {"HISTORICOS", 582, "HISTORICO", true},
        {"BUSCAR", 583, "BUSCAR", true},       {"AYUDA", 584, "AYUDA", true},
        {nullptr, 0, nullptr, true},           {"USUARIO", 585, "USUARIO", true},
        {"SALIR", 586, "SALIR", true},
    };
    // Hidden separators follow the hidden ON/OFF pair and the hidden EUROCALCULADORA button. While
    // those buttons stay hidden, this keeps two visible separators from standing side by side.
    for (const DefBoton& b : botones) {
        if (!b.key) {
            QAction* sep = tbrBarra->addSeparator();
            sep->setVisible(b.visible);
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction* a = tbrBarra->addAction(IconoBarra(QString::fromLatin1(b.imagen)), Recurso(b.tag));
        a->setObjectName(QStringLiteral("tbrBarra_") + key);
        a->setProperty("Key", key);
        // The tag is zero-padded to four digits, so 118 is stored as "0118" and 571 as "0571".
        a->setProperty("Tag", QStringLiteral("%1").arg(b.tag, 4, 10, QLatin1Char('0')));
        // The tooltip repeats the text, since icon-only buttons show no text.
        a->setToolTip(Recurso(b.tag));
        a->setVisible(b.visible);
        // Only real buttons go into m_botones; separators are never stored. Every key in the table
        // is distinct, so no entry overwrites another. Conectar's Boton lookups rely on these
        // keys.
        m_botones.insert(key, a);
    }
}

// The menus and toolbar are built first, and the grids are configured last, because
// ConfigurarGrids needs both sprGrid entries to exist.
void frmVTL::ConstruirControles() {
    ConstruirMenus();
    ConstruirBarra();

    fraResize = new QSplitter(Qt::Horizontal, this);
    fraResize->setObjectName(QStringLiteral("fraResize"));
    // Neither pane can be collapsed to nothing by dragging the 6 px handle.
    fraResize->setChildrenCollapsible(false);
    fraResize->setHandleWidth(6);

    // Left: the tree and the logo under it.
    panIzquierdo = new QWidget(fraResize);
    panIzquierdo->setObjectName(QStringLiteral("panIzquierdo"));
    auto* izq = new QVBoxLayout(panIzquierdo);
    izq->setContentsMargins(4, 4, 0, 4);
    tvwDatos = new QTreeWidget(panIzquierdo);
    tvwDatos->setObjectName(QStringLiteral("tvwDatos"));
    tvwDatos->setHeaderHidden(true);
    tvwDatos->setMinimumWidth(120);
    tvwDatos->setRootIsDecorated(true);
    imgLogo = new QLabel(panIzquierdo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setMinimumHeight(60);
    imgLogo->setCursor(Qt::PointingHandCursor);
    // The window filters the logo's events, as it does for the grids and the tree. The hand cursor
    // shows that the logo reacts to the mouse.
    imgLogo->installEventFilter(this);
    // Stretch 1 gives the tree all the spare height. The logo keeps its own size of at least 60
    // px.
    izq->addWidget(tvwDatos, 1);
    izq->addWidget(imgLogo);

    // Right: the list heading, the two grids on the same place, the totals.
    picVarios = new QWidget(fraResize);
    picVarios->setObjectName(QStringLiteral("picVarios"));
    auto* der = new QVBoxLayout(picVarios);
    der->setContentsMargins(0, 4, 4, 4);
    auto* cabecera = new QHBoxLayout;
    lblRemSel = new QLabel(picVarios);
    lblRemSel->setObjectName(QStringLiteral("lblRemSel"));
    QFont negrita = lblRemSel->font();
    negrita.setBold(true);
    // The font is 1.15 times larger, so a 9 pt font becomes 10.35 pt.
    negrita.setPointSizeF(negrita.pointSizeF() * 1.15);
    lblRemSel->setFont(negrita);
    lblMoneda = new QLabel(picVarios);
    lblMoneda->setObjectName(QStringLiteral("lblMoneda"));
    lblMemo = new QLabel(picVarios);
    lblMemo->setObjectName(QStringLiteral("lblMemo"));
    lblMemo->setVisible(false);
    cabecera->addWidget(lblRemSel);
    cabecera->addWidget(lblMoneda);
    cabecera->addStretch(1);
    cabecera->addWidget(lblMemo);
    der->addLayout(cabecera);
    // Both grids share one layout slot with stretch 1. Only grid 0 is visible at the start, and
    // the Index property keeps each grid's number, 0 or 1.
    for (int i = 0; i < 2; ++i) {
        sprGrid[i] = new Spread(picVarios);
        sprGrid[i]->setObjectName(QStringLiteral("sprGrid(%1)").arg(i));
        sprGrid[i]->setProperty("Index", i);
        sprGrid[i]->installEventFilter(this);
        der->addWidget(sprGrid[i], 1);
    }
    sprGrid[1]->setVisible(false);

    fraTotales = new QFrame(picVarios);
    fraTotales->setObjectName(QStringLiteral("fraTotales"));
    fraTotales->setFrameShape(QFrame::StyledPanel);
    fraTotales->setAutoFillBackground(true);
    QPalette pal = fraTotales->palette();
    // A darker(106) factor makes the panel just slightly darker than the window.
    pal.setColor(QPalette::Window, pal.color(QPalette::Window).darker(106));
    fraTotales->setPalette(pal);
    auto* tot = new QGridLayout(fraTotales);
    tot->setContentsMargins(10, 6, 10, 6);
    tot->setHorizontalSpacing(18);
    // Captions 4, 0, 1, 2 in that order across; 3 (the deactivated count) stays hidden.
    const int orden[] = {4, 0, 1, 2, 3};
    const int textos[] = {7919, 7920, 7921, 7922, 7918};  // by caption index 0..4
    QLabel** valores[] = {&lblNumTalones, &lblImporteTotal, &lblTotalAct, &lblimporteTotalActivadas, &lblTotalDesac};
    const char* nombresValor[] = {"lblNumTalones", "lblImporteTotal", "lblTotalAct", "lblimporteTotalActivadas",
                                  "lblTotalDesac"};
    for (int i = 0; i < 5; ++i) {
        const int cap = orden[i];
        lblCampo[cap] = new QLabel(Recurso(textos[cap]), fraTotales);
        lblCampo[cap]->setObjectName(QStringLiteral("lblCampo(%1)").arg(cap));
        QLabel* v = new QLabel(fraTotales);
        v->setObjectName(QString::fromLatin1(nombresValor[i]));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::StyledPanel);
        v->setFrameShadow(QFrame::Sunken);
        // The width fits the sample 999.999.999,99 plus 12 px, so large totals are not cut off.
        v->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 12);
        v->setAutoFillBackground(true);
        QPalette pv = v->palette();
        // The value boxes take the Base colour, so they look like fields against the darker panel.
        pv.setColor(QPalette::Window, pv.color(QPalette::Base));
        v->setPalette(pv);
        *valores[i] = v;
        tot->addWidget(lblCampo[cap], 0, i);
        tot->addWidget(v, 1, i);
        // The hidden caption and value still occupy grid column 4, so showing them needs no change
        // to the layout.
        if (cap == 3) {
            lblCampo[cap]->setVisible(false);
            v->setVisible(false);
        }
    }
    auto* pie = new QHBoxLayout;
    // The stretch pushes the totals panel to the right edge.
    pie->addStretch(1);
    pie->addWidget(fraTotales);
    der->addLayout(pie);

    fraResize->addWidget(panIzquierdo);
    fraResize->addWidget(picVarios);
    // Extra width on resize goes only to the right-hand pane. The tree pane keeps its size.
    fraResize->setStretchFactor(0, 0);
    fraResize->setStretchFactor(1, 1);
    setCentralWidget(fraResize);

    // Status bar: the selected node, then the session's user and company.
    stbPanel1 = new QLabel(Recurso(7917), this);
    stbPanel1->setObjectName(QStringLiteral("stbPanel1"));
    stbMemoIcono = new QLabel(this);
    stbMemoIcono->setObjectName(QStringLiteral("stbMemoIcono"));
    stbMemo = new QLabel(this);
    stbMemo->setObjectName(QStringLiteral("stbMemo"));
    stbUsuario = new QLabel(this);
    stbUsuario->setObjectName(QStringLiteral("stbUsuario"));
    stbEmpresa = new QLabel(this);
    stbEmpresa->setObjectName(QStringLiteral("stbEmpresa"));
    // The memo icon is left out, so it has no sunken frame.
    for (QLabel* panel : {stbPanel1, stbMemo, stbUsuario, stbEmpresa}) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(6, 1, 6, 1);
    }
    statusBar()->setObjectName(QStringLiteral("stbCobros"));
    // Panels added with addWidget are hidden while the status bar shows a temporary message. The
    // user and company panels are permanent, so they stay visible on the right.
    statusBar()->addWidget(stbPanel1);
    statusBar()->addWidget(stbMemoIcono);
    statusBar()->addWidget(stbMemo, 1);
    statusBar()->addPermanentWidget(stbUsuario);
    statusBar()->addPermanentWidget(stbEmpresa);

    TmrInactividad = new QTimer(this);
    TmrInactividad->setObjectName(QStringLiteral("TmrInactividad"));
    // The tick interval is only set here. The timer is connected in Conectar and is not started in
    // this method.
    TmrInactividad->setInterval(Intervalos().tick);

    ConfigurarGrids();
}

void frmVTL::ConfigurarGrids() {
    // Spread columns count from 1, with row 0 as the header row, so header c takes cab0.at(c - 1).
    // With no data rows, the grid starts empty.
    Spread* r = sprGrid[0];
    r->SetMaxCols(5);
    r->SetMaxRows(0);
    const QStringList cab0{QString(), Recurso(42), Recurso(590), QStringLiteral("IdRemesa"), QStringLiteral("NumTalones")};
    for (int c = 1; c <= 5; ++c) r->SetText(c, 0, cab0.at(c - 1));
    r->SetColHidden(kColIdRemesa, true);
    r->SetColHidden(kColNumTalones, true);
    // Qt view columns count from 0 while Spread columns count from 1, so the delegate goes to view
    // column kColDescripcion - 1.
    r->setItemDelegateForColumn(kColDescripcion - 1, new DelegadoEdicion(false, r));

    Spread* t = sprGrid[1];
    t->SetMaxCols(8);
    t->SetMaxRows(0);
    const QStringList cab1{QString(), Recurso(38), CargarRecurso(10015), Recurso(590), Recurso(609),
                           QStringLiteral("codOrden"), QStringLiteral("Num. Doc"), QStringLiteral("Cod. Doc.")};
    for (int c = 1; c <= 8; ++c) t->SetText(c, 0, cab1.at(c - 1));
    t->SetColHidden(kColIdTalon, true);
    // Same one-column shift as above, for the amount editor on the document grid.
    t->setItemDelegateForColumn(kColImporteTalon - 1, new DelegadoEdicion(true, t));

    for (Spread* s : sprGrid) {
        s->SetRowHeadersShow(true);
        // Column 0 is the row-header column; it and the image column are both set to width 3.
        s->SetColWidth(0, 3);
        s->SetColWidth(kColImagen, 3);
        // Several rows can be chosen at once. The Change handlers in Conectar do nothing while a
        // grid stays in this mode.
        s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
        s->SetLockAll(true);
        s->horizontalHeader()->setStretchLastSection(false);
        s->setAlternatingRowColors(true);
    }
}

void frmVTL::Conectar() {
    // A command (menu, toolbar button or shortcut, none of which takes the focus from a cell
    // editor) first ends the edit in progress, so that it acts on what is stored and never
    // drops what was typed. When that reloaded the list (a refused description), the rows the
    // command was meant for are no longer chosen: it does not run.
    auto con = [this](QAction* a, void (frmVTL::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] {
            if (TerminarEdicion()) Proteger([&] { (this->*f)(); });
        });
    };
    con(mnuArchivo_Generar_Fich_Envio, &frmVTL::mnuArchivo_Generar_Fich_Envio_Click);
    con(mnuArchivo_Importar_CSB, &frmVTL::mnuArchivo_Importar_CSB_Click);
    con(mnuArchivo_Importar_BeneCSB, &frmVTL::mnuArchivo_Importar_BeneCSB_Click);
    con(mnuArchivo_ImportarDatos, &frmVTL::mnuArchivo_ImportarDatos_Click);
    con(mnuArchivo_Plantilla, &frmVTL::mnuArchivo_Plantilla_Click);
    con(mnuArchivo_Cambio_Usuario, &frmVTL::mnuArchivo_Cambio_Usuario_Click);
    con(mnuArchivo_Salir, &frmVTL::mnuArchivo_Salir_Click);
    con(mnuEdicion_Alta, &frmVTL::mnuEdicion_Alta_Click);
    con(mnuEdicion_Baja, &frmVTL::mnuEdicion_Baja_Click);
    con(mnuEdicion_Modificacion, &frmVTL::mnuEdicion_Modificacion_Click);
    con(mnuEdicion_Activar, &frmVTL::mnuEdicion_Activar_Click);
    con(mnuEdicion_Desactivar, &frmVTL::mnuEdicion_Desactivar_Click);
    con(mnuEdicion_Buscar, &frmVTL::mnuEdicion_Buscar_Click);
    con(mnuEdicion_BuscarSig, &frmVTL::mnuEdicion_BuscarSig_Click);
    con(mnuHerram_Informes_Talones, &frmVTL::mnuHerram_Informes_Talones_Click);
    con(mnuHerram_Informes_Benef, &frmVTL::mnuHerram_Informes_Benef_Click);
    con(mnuHerram_Mante_Clientes, &frmVTL::mnuHerram_Mante_Clientes_Click);
    con(mnuHerram_Mante_Ordenantes, &frmVTL::mnuHerram_Mante_Ordenantes_Click);
    con(mnuHerram_Historicos, &frmVTL::mnuHerram_Historicos_Click);
    con(mnuHerram_ConsultaLog, &frmVTL::mnuHerram_ConsultaLog_Click);
    con(mnuHerram_Config, &frmVTL::mnuHerram_Config_Click);
    con(mnuHerram_Compact, &frmVTL::mnuHerram_Compact_Click);
    con(mnuHerram_Reparar, &frmVTL::mnuHerram_Reparar_Click);
    con(mnuHerram_CopiaSegur, &frmVTL::mnuHerram_CopiaSegur_Click);
    con(mnuHerram_SelLectora, &frmVTL::mnuHerram_SelLectora_Click);
    con(mnuHerram_ConfigLectora, &frmVTL::mnuHerram_ConfigLectora_Click);
    con(mnuAyuda_Ayuda, &frmVTL::mnuAyuda_Ayuda_Click);
    con(mnuAyuda_AcercaDe, &frmVTL::mnuAyuda_AcercaDe_Click);
    // The toolbar buttons run the commands of their menu items.
    con(Boton(QStringLiteral("EXPORTAR")), &frmVTL::mnuArchivo_Generar_Fich_Envio_Click);
    con(Boton(QStringLiteral("IMPORTAR")), &frmVTL::mnuArchivo_Importar_CSB_Click);
    con(Boton(QStringLiteral("NUEVO")), &frmVTL::mnuEdicion_Alta_Click);
    con(Boton(QStringLiteral("BORRAR")), &frmVTL::mnuEdicion_Baja_Click);
    con(Boton(QStringLiteral("EDITAR")), &frmVTL::mnuEdicion_Modificacion_Click);
    con(Boton(QStringLiteral("CLIENTES")), &frmVTL::mnuHerram_Mante_Clientes_Click);
    con(Boton(QStringLiteral("ORDENANTES")), &frmVTL::mnuHerram_Mante_Ordenantes_Click);
    con(Boton(QStringLiteral("ON")), &frmVTL::mnuEdicion_Activar_Click);
    con(Boton(QStringLiteral("OFF")), &frmVTL::mnuEdicion_Desactivar_Click);
    // Informes is a submenu with no single command, so its toolbar button runs
    // mnuHerram_Informes_Click.
    con(Boton(QStringLiteral("INFORMES")), &frmVTL::mnuHerram_Informes_Click);
    con(Boton(QStringLiteral("HISTORICOS")), &frmVTL::mnuHerram_Historicos_Click);
    con(Boton(QStringLiteral("BUSCAR")), &frmVTL::mnuEdicion_Buscar_Click);
    con(Boton(QStringLiteral("AYUDA")), &frmVTL::mnuAyuda_Ayuda_Click);
    con(Boton(QStringLiteral("USUARIO")), &frmVTL::mnuArchivo_Cambio_Usuario_Click);
    con(Boton(QStringLiteral("SALIR")), &frmVTL::mnuArchivo_Salir_Click);

    // A cleared tree reports a null current item, which is ignored, so tvwDatos_NodeClick always
    // gets a real node.
    connect(tvwDatos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual, QTreeWidgetItem*) {
        if (actual) Proteger([&] { tvwDatos_NodeClick(actual); });
    });
    connect(tvwDatos, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* nodo) { Proteger([&] { tvwDatos_Expand(nodo); }); });
    tvwDatos->installEventFilter(this);

    // The grid index i is captured by value, so each handler knows which grid raised the signal.
    for (int i = 0; i < 2; ++i) {
        Spread* s = sprGrid[i];
        connect(s, &Spread::Click, this, [this, i](int c, int r) { Proteger([&] { sprGrid_Click(i, c, r); }); });
        connect(s, &Spread::DblClick, this, [this, i](int c, int r) { Proteger([&] { sprGrid_DblClick(i, c, r); }); });
        connect(s, &Spread::KeyUp, this, [this, i](int k, int sh) { Proteger([&] { sprGrid_KeyUp(i, k, sh); }); });
        // The cancel pointer is passed straight through, so sprGrid_LeaveCell can stop the move to
        // the new cell.
        connect(s, &Spread::LeaveCell, this, [this, i](int c, int r, int nc, int nr, bool* cancel) {
            Proteger([&] { sprGrid_LeaveCell(i, c, r, nc, nr, cancel); });
        });
        // Enter in the cell editor ends the in-place edit as leaving the cell does.
        connect(s, &Spread::Change, this, [this, i](int c, int r) {
            // The mode is checked twice: when the signal arrives and again when the deferred call
            // runs, because the mode can change in between. The zero-delay call waits until Spread
            // has finished its own handling of the change.
            if (sprGrid[i]->GetOperationMode() != Spread::OperationMode::Normal) return;
            QTimer::singleShot(0, this, [this, i, c, r] {
                if (sprGrid[i]->GetOperationMode() != Spread::OperationMode::Normal) return;
                Proteger([&] {
                    // Only two cells end an edit: the description column of grid 0 and the amount
                    // column of grid 1. For example, a change at i = 0, c = kColDescripcion, r = 3
                    // calls FinEdicionDescripcion(3); changes in other columns do nothing.
                    if (i == 0 && c == kColDescripcion) FinEdicionDescripcion(r);
                    if (i == 1 && c == kColImporteTalon) FinEdicionImporte(r);
                });
            });
        });
    }
    connect(TmrInactividad, &QTimer::timeout, this, &frmVTL::TmrInactividad_Timer);
}

void frmVTL::RefreshToolbar() {
    // Menu items get the same pictures as the matching toolbar buttons, looked up by the same
    // IconoBarra keys. The import submenu shares IMPORTAR, and the report entries share INFORME.
    const QList<std::pair<QAction*, const char*>> iconos{
        {mnuArchivo_Generar_Fich_Envio, "EXPORTAR"}, {mnuArchivo_Importar_CSB, "IMPORTAR"},
        {mnuArchivo_ImpSec->menuAction(), "IMPORTAR"}, {mnuArchivo_Cambio_Usuario, "USUARIO"},
        {mnuArchivo_Salir, "SALIR"}, {mnuEdicion_Alta, "NUEVO"}, {mnuEdicion_Baja, "BORRAR"},
        {mnuEdicion_Modificacion, "EDITAR"}, {mnuEdicion_Buscar, "BUSCAR"},
        {mnuHerram_Informes->menuAction(), "INFORME"}, {mnuHerram_Informes_Talones, "INFORME"},
        {mnuHerram_Informes_Benef, "INFORME"}, {mnuHerram_Mante_Clientes, "CLIENTES"},
        {mnuHerram_Mante_Ordenantes, "ORDENANTES"}, {mnuHerram_Historicos, "HISTORICO"}, {mnuAyuda_Ayuda, "AYUDA"},
    };
    for (const auto& [a, key] : iconos) a->setIcon(IconoBarra(QString::fromLatin1(key)));
    // The logo under the tree: the program's logo file when there is one, else its name.
    const QString logo = CarpetaPrograma() + QStringLiteral("/logo.png");
    if (QFileInfo::exists(logo)) {
        // The logo is scaled to 60 px high, the label's minimum height, keeping its proportions.
        imgLogo->setPixmap(QPixmap(logo).scaledToHeight(60, Qt::SmoothTransformation));
    } else {
        QFont f = imgLogo->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        imgLogo->setFont(f);
        imgLogo->setText(TituloPrograma());
        imgLogo->setWordWrap(true);
    }
    // The tooltip is gstrURL whether the logo shows the picture or the program's name.
    imgLogo->setToolTip(gstrURL);
    CargaMenus(EstadoComandos::Carga());
}
