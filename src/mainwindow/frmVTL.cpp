#include "mainwindow/frmVTL.h"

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
#include "logon/frmLogon.h"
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

namespace RV = ReglasVentanaPrincipal;

namespace {
constexpr int RolClave = Qt::UserRole;
constexpr int RolImagen = Qt::UserRole + 1;

// Grid columns.
constexpr int kColImagen = 1;
constexpr int kColDescripcion = 2;  // remittances
constexpr int kColImporteRemesa = 3;
constexpr int kColIdRemesa = 4;
constexpr int kColNumTalones = 5;
constexpr int kColCliente = 2;  // documents
constexpr int kColCuenta = 3;
constexpr int kColImporteTalon = 4;
constexpr int kColFecVto = 5;
constexpr int kColIdTalon = 6;
constexpr int kColNumDoc = 7;
constexpr int kColCodDoc = 8;

QAction* Orden(QMenu* menu, const char* nombre, const QString& texto, int ayuda = 0) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nombre));
    if (ayuda > 0) a->setProperty("HelpContextID", ayuda);
    return a;
}

QMenu* Submenu(QMenu* menu, const char* nombre, const QString& texto, int ayuda = 0) {
    QMenu* m = menu->addMenu(texto);
    m->setObjectName(QString::fromLatin1(nombre));
    m->menuAction()->setObjectName(QString::fromLatin1(nombre));
    if (ayuda > 0) m->menuAction()->setProperty("HelpContextID", ayuda);
    return m;
}

// A small round picture of one colour with an optional mark, for the state pictures.
QIcon Circulo(const QColor& color, QChar marca = QChar()) {
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color.darker(140));
    p.setBrush(color);
    p.drawEllipse(QRectF(2, 2, 12, 12));
    if (!marca.isNull()) {
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, QString(marca));
    }
    return QIcon(px);
}

// The pictures of the toolbar and menus by key.
QIcon IconoBarra(const QString& key) {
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
    auto it = mapa.constFind(key);
    return it == mapa.constEnd() ? QIcon() : s->standardIcon(*it);
}

// The amount editor of the document grid and the description editor of the remittance
// grid: the same key filter and length as the boxes of the entry window and the form.
class DelegadoEdicion : public QStyledItemDelegate {
public:
    DelegadoEdicion(bool blnImporte, QObject* parent) : QStyledItemDelegate(parent), m_importe(blnImporte) {}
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
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* caja = static_cast<QLineEdit*>(editor);
        QString texto = index.data(Qt::DisplayRole).toString();
        if (m_importe) texto.remove(SeparadorGrupos());  // edited without thousands separators
        caja->setText(texto);
        caja->selectAll();
    }

private:
    bool m_importe;
};
}  // namespace

template <typename F> void frmVTL::Proteger(F&& f) {
    try {
        f();
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
    } catch (const std::exception& e) {
        MsgBox(QString::fromLocal8Bit(e.what()), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
    }
}

QIcon frmVTL::ilsMoreIcons(int indice) {
    // Drawn (or read from the style) once per window; the lists ask for them row by row.
    // Kept for the whole run (never destroyed after the application object).
    static QPointer<QStyle> estilo;
    static auto* hechos = new QHash<int, QIcon>;
    if (estilo != QApplication::style()) {
        hechos->clear();
        estilo = QApplication::style();
    }
    if (const auto it = hechos->constFind(indice); it != hechos->constEnd()) return *it;
    QIcon icono = ilsMoreIconsNuevo(indice);
    hechos->insert(indice, icono);
    return icono;
}

QIcon frmVTL::ilsMoreIconsNuevo(int indice) {
    switch (indice) {
    case 1: return Circulo(QColor(0x2e, 0x7d, 0x32), QChar(0x2713));  // in a generated send file
    case 2: return Circulo(QColor(0x90, 0xa4, 0xae));                 // not sent
    case 7: return Circulo(QColor(0x43, 0xa0, 0x47));                 // active document
    case 8: return Circulo(QColor(0xbd, 0xbd, 0xbd));                 // deactivated document
    case 9: return Circulo(QColor(0xc6, 0x28, 0x28), QLatin1Char('!'));  // erroneous document
    case 10: return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    case 11: return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    default: return {};
    }
}

frmVTL::frmVTL(QWidget* parent) : VentanaPrincipalVTL(parent) {
    // Loaded from code, below; it closes the program itself.
    MarcarCargada();
    SetCierrePorInactividad(false);
    setObjectName(QStringLiteral("frmVTL"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setProperty("Tag", QStringLiteral("0675"));
    setWindowTitle(TituloPrograma());
    ConstruirControles();
    Conectar();
    Form_Load();
}

frmVTL::~frmVTL() { OlvidarVTL(this); }

// --- Construction ---------------------------------------------------------------------

void frmVTL::ConstruirMenus() {
    mnuArchivo = menuBar()->addMenu(Recurso(500));
    mnuArchivo->setObjectName(QStringLiteral("mnuArchivo"));
    mnuArchivo_Generar_Fich_Envio = Orden(mnuArchivo, "mnuArchivo_Generar_Fich_Envio", Recurso(501), 501);
    mnuArchivo_Importar_CSB = Orden(mnuArchivo, "mnuArchivo_Importar_CSB", Recurso(502), 502);
    mnuArchivo_Importar_BeneCSB = Orden(mnuArchivo, "mnuArchivo_Importar_BeneCSB", Recurso(503), 503);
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
    mnuEdicion_Activar->setVisible(false);
    mnuEdicion_Desactivar = Orden(mnuEdicion, "mnuEdicion_Desactivar", Recurso(516), 516);
    mnuEdicion_Desactivar->setVisible(false);
    mnuEdicion->addSeparator();
    mnuEdicion_Buscar = Orden(mnuEdicion, "mnuEdicion_Buscar", Recurso(517), 517);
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
    mnuAyuda_Ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    mnuAyuda->addSeparator();
    mnuAyuda_AcercaDe = Orden(mnuAyuda, "mnuAyuda_AcercaDe", Recurso(553), 553);
}

void frmVTL::ConstruirBarra() {
    tbrBarra = new QToolBar(QStringLiteral("tbrBarra"), this);
    tbrBarra->setObjectName(QStringLiteral("tbrBarra"));
    tbrBarra->setMovable(false);
    tbrBarra->setFloatable(false);
    tbrBarra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbrBarra->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, tbrBarra);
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
        a->setProperty("Tag", QStringLiteral("%1").arg(b.tag, 4, 10, QLatin1Char('0')));
        a->setToolTip(Recurso(b.tag));
        a->setVisible(b.visible);
        m_botones.insert(key, a);
    }
}

void frmVTL::ConstruirControles() {
    ConstruirMenus();
    ConstruirBarra();

    fraResize = new QSplitter(Qt::Horizontal, this);
    fraResize->setObjectName(QStringLiteral("fraResize"));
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
    imgLogo->installEventFilter(this);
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
        v->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 12);
        v->setAutoFillBackground(true);
        QPalette pv = v->palette();
        pv.setColor(QPalette::Window, pv.color(QPalette::Base));
        v->setPalette(pv);
        *valores[i] = v;
        tot->addWidget(lblCampo[cap], 0, i);
        tot->addWidget(v, 1, i);
        if (cap == 3) {
            lblCampo[cap]->setVisible(false);
            v->setVisible(false);
        }
    }
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(fraTotales);
    der->addLayout(pie);

    fraResize->addWidget(panIzquierdo);
    fraResize->addWidget(picVarios);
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
    for (QLabel* panel : {stbPanel1, stbMemo, stbUsuario, stbEmpresa}) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(6, 1, 6, 1);
    }
    statusBar()->setObjectName(QStringLiteral("stbCobros"));
    statusBar()->addWidget(stbPanel1);
    statusBar()->addWidget(stbMemoIcono);
    statusBar()->addWidget(stbMemo, 1);
    statusBar()->addPermanentWidget(stbUsuario);
    statusBar()->addPermanentWidget(stbEmpresa);

    TmrInactividad = new QTimer(this);
    TmrInactividad->setObjectName(QStringLiteral("TmrInactividad"));
    TmrInactividad->setInterval(Intervalos().tick);

    ConfigurarGrids();
}

void frmVTL::ConfigurarGrids() {
    Spread* r = sprGrid[0];
    r->SetMaxCols(5);
    r->SetMaxRows(0);
    const QStringList cab0{QString(), Recurso(42), Recurso(590), QStringLiteral("IdRemesa"), QStringLiteral("NumTalones")};
    for (int c = 1; c <= 5; ++c) r->SetText(c, 0, cab0.at(c - 1));
    r->SetColHidden(kColIdRemesa, true);
    r->SetColHidden(kColNumTalones, true);
    r->setItemDelegateForColumn(kColDescripcion - 1, new DelegadoEdicion(false, r));

    Spread* t = sprGrid[1];
    t->SetMaxCols(8);
    t->SetMaxRows(0);
    const QStringList cab1{QString(), Recurso(38), CargarRecurso(10015), Recurso(590), Recurso(609),
                           QStringLiteral("codOrden"), QStringLiteral("Num. Doc"), QStringLiteral("Cod. Doc.")};
    for (int c = 1; c <= 8; ++c) t->SetText(c, 0, cab1.at(c - 1));
    t->SetColHidden(kColIdTalon, true);
    t->setItemDelegateForColumn(kColImporteTalon - 1, new DelegadoEdicion(true, t));

    for (Spread* s : sprGrid) {
        s->SetRowHeadersShow(true);
        s->SetColWidth(0, 3);
        s->SetColWidth(kColImagen, 3);
        s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
        s->SetLockAll(true);
        s->horizontalHeader()->setStretchLastSection(false);
        s->setAlternatingRowColors(true);
    }
}

void frmVTL::Conectar() {
    auto con = [this](QAction* a, void (frmVTL::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { Proteger([&] { (this->*f)(); }); });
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
    con(Boton(QStringLiteral("INFORMES")), &frmVTL::mnuHerram_Informes_Click);
    con(Boton(QStringLiteral("HISTORICOS")), &frmVTL::mnuHerram_Historicos_Click);
    con(Boton(QStringLiteral("BUSCAR")), &frmVTL::mnuEdicion_Buscar_Click);
    con(Boton(QStringLiteral("AYUDA")), &frmVTL::mnuAyuda_Ayuda_Click);
    con(Boton(QStringLiteral("USUARIO")), &frmVTL::mnuArchivo_Cambio_Usuario_Click);
    con(Boton(QStringLiteral("SALIR")), &frmVTL::mnuArchivo_Salir_Click);

    connect(tvwDatos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual, QTreeWidgetItem*) {
        if (actual) Proteger([&] { tvwDatos_NodeClick(actual); });
    });
    connect(tvwDatos, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* nodo) { Proteger([&] { tvwDatos_Expand(nodo); }); });
    tvwDatos->installEventFilter(this);

    for (int i = 0; i < 2; ++i) {
        Spread* s = sprGrid[i];
        connect(s, &Spread::Click, this, [this, i](int c, int r) { Proteger([&] { sprGrid_Click(i, c, r); }); });
        connect(s, &Spread::DblClick, this, [this, i](int c, int r) { Proteger([&] { sprGrid_DblClick(i, c, r); }); });
        connect(s, &Spread::KeyUp, this, [this, i](int k, int sh) { Proteger([&] { sprGrid_KeyUp(i, k, sh); }); });
        connect(s, &Spread::LeaveCell, this, [this, i](int c, int r, int nc, int nr, bool* cancel) {
            Proteger([&] { sprGrid_LeaveCell(i, c, r, nc, nr, cancel); });
        });
        // Enter in the cell editor ends the in-place edit as leaving the cell does.
        connect(s, &Spread::Change, this, [this, i](int c, int r) {
            if (sprGrid[i]->GetOperationMode() != Spread::OperationMode::Normal) return;
            QTimer::singleShot(0, this, [this, i, c, r] {
                if (sprGrid[i]->GetOperationMode() != Spread::OperationMode::Normal) return;
                Proteger([&] {
                    if (i == 0 && c == kColDescripcion) FinEdicionDescripcion(r);
                    if (i == 1 && c == kColImporteTalon) FinEdicionImporte(r);
                });
            });
        });
    }
    connect(TmrInactividad, &QTimer::timeout, this, &frmVTL::TmrInactividad_Timer);
}

// --- Load, activation, closing --------------------------------------------------------

void frmVTL::Form_Load() {
    PrepararVentana(true);
    try {
        if (glngInactividad >= 1) {
            TmrInactividad->setInterval(Intervalos().tick);
            TmrInactividad->start();
        } else {
            TmrInactividad->stop();
        }
        InstalarHookRaton(glngInactividad);
        lblMemo->setText(SetlblMemo(QStringLiteral("0116")));
        TraducirFormulario(this);
        LoadArbolRemesas();
        RefreshToolbar();
        CargaBotones(EstadoComandos::Carga());
        if (QTreeWidgetItem* primero = Nodo(1)) tvwDatos_NodeClick(primero);
        if (sprGrid[0]->MaxRows() > 0) {
            sprGrid[0]->SetActiveCell(1, 1);
            RellenaTotalesRemesa();
        }

        QString codigo;
        QString nombreUsuario;
        QString empresa;
        try {
            CUsuariosCtrl usuarios;
            nombreUsuario = usuarios.strGetNombre(glngIdUsuario);
            RecordsetPtr rs = usuarios.GetUsuario(glngIdUsuario);
            if (rs && !rs->IsEOF()) codigo = rs->Text(QStringLiteral("strCodUsuario"));
            empresa = COrdenantesCtrl().GetDescOrdenante(gstrIdOrdenante);
        } catch (const AppError&) {
            // The captions then show what could be read.
        }
        const QString usuario = nombreUsuario.trimmed().isEmpty() ? codigo : codigo + QStringLiteral(" - ") + nombreUsuario;
        setWindowTitle(TituloPrograma() + QStringLiteral(" - ") + empresa + QStringLiteral(" - ") + usuario);
        stbUsuario->setText(QStringLiteral("Usuario: ") + usuario);
        stbEmpresa->setText(QStringLiteral("Empresa: ") + empresa + QStringLiteral(" (") + gstrIdOrdenante + QLatin1Char(')'));
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
    }

    // Most of the screen, the tree as wide as its longest caption and a little more.
    QSize tam(fontMetrics().averageCharWidth() * 150, fontMetrics().height() * 42);
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        tam = tam.expandedTo(r.size() * 0.85).boundedTo(r.size());
    }
    resize(tam);
    int arbol = 0;
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i)
        arbol = std::max(arbol, tvwDatos->fontMetrics().horizontalAdvance(tvwDatos->topLevelItem(i)->text(0)));
    arbol += tvwDatos->indentation() * 2 + tvwDatos->iconSize().width() + fontMetrics().averageCharWidth() * 16;
    fraResize->setSizes({arbol, std::max(tam.width() - arbol, arbol)});
    CentrarFormulario(this);
    AjustaColumnas();
}

void frmVTL::showEvent(QShowEvent* event) {
    VentanaPrincipalVTL::showEvent(event);
    if (!m_cargado) {
        m_cargado = true;
        Proteger([&] { Form_Activate(); });
    }
}

void frmVTL::Form_Activate() {
    if (frmLogon* logon = LogonCargado()) logon->Descargar();
    if (blnQVMayor || blnQVMenor || blnOtrasEntMayor || blnOtrasEntMenor) {
        for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
            QTreeWidgetItem* n = tvwDatos->topLevelItem(i);
            const QString t = n->text(0);
            QSignalBlocker b(tvwDatos);
            if (t == gstrEtiquetaQVN) n->setExpanded(blnQVMayor);
            else if (t == gstrEtiquetaQVT) n->setExpanded(blnQVMenor);
            else if (t == gstrEtiquetaOEN) n->setExpanded(blnOtrasEntMayor);
            else if (t == gstrEtiquetaOET) n->setExpanded(blnOtrasEntMenor);
        }
    }
    QTreeWidgetItem* nodo = Nodo(lngNodeSeleccionado);
    if (!nodo) return;
    const bool tipo = RV::CodigoDeEtiqueta(nodo->text(0)).size() > 0;
    sprGrid[0]->setVisible(tipo);
    sprGrid[1]->setVisible(!tipo);
    {
        QSignalBlocker b(tvwDatos);
        tvwDatos->setCurrentItem(nodo);
    }
    RecargaRemesasTipo();
}

void frmVTL::Form_Deactivate() {
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = tvwDatos->topLevelItem(i);
        const QString t = n->text(0);
        if (t == gstrEtiquetaQVN) blnQVMayor = n->isExpanded();
        else if (t == gstrEtiquetaQVT) blnQVMenor = n->isExpanded();
        else if (t == gstrEtiquetaOEN) blnOtrasEntMayor = n->isExpanded();
        else if (t == gstrEtiquetaOET) blnOtrasEntMenor = n->isExpanded();
    }
}

void frmVTL::RecargaRemesasTipo() {
    if (gblnNoRecargarRemesas) {
        gblnNoRecargarRemesas = false;
        return;
    }
    QTreeWidgetItem* nodo = Nodo(lngNodeSeleccionado);
    if (!nodo) return;
    if (!RV::CodigoDeEtiqueta(nodo->text(0)).isEmpty()) Carga_Spr_remesas(nodo->text(0));
}

bool frmVTL::eventFilter(QObject* obj, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (obj == tvwDatos && k->key() == Qt::Key_F5) {
            Proteger([&] { tvwDatos_KeyDown(116); });
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            if (obj != sprGrid[i] || sprGrid[i]->GetOperationMode() != Spread::OperationMode::ExtendedSelect) continue;
            const int codigo = CodigoTecla(k);
            if (codigo == 46 || codigo == 13) {
                Proteger([&] { sprGrid_KeyDown(i, codigo, EstadoMayusculas(k)); });
                return true;
            }
        }
    }
    if (obj == imgLogo && event->type() == QEvent::MouseButtonRelease) {
        Proteger([&] { imgLogo_Click(); });
        return true;
    }
    return VentanaPrincipalVTL::eventFilter(obj, event);
}

void frmVTL::closeEvent(QCloseEvent* event) {
    if (m_descargaDesdeCodigo || CerrandoAplicacion() || ProgramaTerminado()) {
        event->accept();
        return;
    }
    if (!ConfirmarSalidaPrograma(event, TmrInactividad)) return;
    m_descargaDesdeCodigo = true;
    OlvidarVTL(this);
    deleteLater();
    FinPrograma(0);
}

void frmVTL::Descargar() {
    m_descargaDesdeCodigo = true;
    TmrInactividad->stop();
    QuitarHookRaton(glngInactividad);
    DescargarOtrasVentanas();
    OlvidarVTL(this);
    if (isVisible()) close();
    deleteLater();
}

void frmVTL::DescargarOtrasVentanas() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible()) continue;
        if (auto* d = qobject_cast<QDialog*>(w); d && d->parentWidget() && d->parentWidget()->window() == this) d->reject();
    }
}

// --- Layout ---------------------------------------------------------------------------

void frmVTL::resizeEvent(QResizeEvent* event) {
    VentanaPrincipalVTL::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { AjustaColumnas(); });
}

void frmVTL::AjustaColumnas() {
    for (int i = 0; i < 2; ++i) {
        Spread* s = sprGrid[i];
        // Both grids stand on the same place: the width of the pane, less the row headers,
        // the picture column and the room of a vertical scroll bar.
        const int ancho = picVarios->contentsRect().width() - 8;
        const int cabecera = s->verticalHeader()->isVisible() ? s->verticalHeader()->sizeHint().width() : 0;
        const int disponible =
            ancho - cabecera - s->columnWidth(kColImagen - 1) - s->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
        if (disponible < 100) continue;
        // The base widths share out what is left, in their proportions.
        const QList<double> anchos = RV::AnchosColumnas(i, i == 0 ? 8025.0 : 8330.0);
        double suma = 0;
        for (int c = 2; c < anchos.size(); ++c)
            if (anchos[c] > 0) suma += anchos[c];
        for (int c = 2; c < anchos.size(); ++c) {
            if (anchos[c] <= 0 || s->ColHidden(c)) continue;
            s->setColumnWidth(c - 1, int(anchos[c] / suma * disponible));
        }
    }
}

// --- Tree and lists -------------------------------------------------------------------

void frmVTL::LoadArbolRemesas() {
    const QList<NodoArbolRemesa> nodos = CRemesasCtrl().LoadArbolRemesas(gstrIdOrdenante);
    QSignalBlocker b(tvwDatos);
    tvwDatos->clear();
    QTreeWidgetItem* tipo = nullptr;
    for (const NodoArbolRemesa& n : nodos) {
        QTreeWidgetItem* nodo = n.clavePadre.isEmpty() ? new QTreeWidgetItem(tvwDatos) : new QTreeWidgetItem(tipo);
        if (n.clavePadre.isEmpty()) {
            tipo = nodo;
            nodo->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        nodo->setText(0, n.texto);
        nodo->setData(0, RolClave, n.clave);
        nodo->setData(0, RolImagen, n.imagen);
        nodo->setIcon(0, ilsMoreIcons(n.imagen));
    }
}

void frmVTL::CargaRemesasTipo(const QString& strTipo) {
    QTreeWidgetItem* tipo = nullptr;
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i)
        if (tvwDatos->topLevelItem(i)->text(0) == strTipo) tipo = tvwDatos->topLevelItem(i);
    if (!tipo) return;
    const QList<FilaRemesa> remesas = CRemesasCtrl().LoadSprRemesas(gstrIdOrdenante, strTipo);
    // Nothing changed in the store: the nodes stay as they are.
    if (tipo->childCount() == remesas.size()) {
        bool igual = true;
        for (int i = 0; i < remesas.size() && igual; ++i)
            igual = tipo->child(i)->data(0, RolClave).toString() == RV::ClaveRemesa(strTipo, remesas.at(i).idRemesa) &&
                    tipo->child(i)->text(0) == remesas.at(i).descripcion;
        if (igual) return;
    }
    QSignalBlocker b(tvwDatos);
    // The nodes that remain are kept (a node in use by a click stays valid); the others go
    // once the current event is over.
    QHash<QString, QTreeWidgetItem*> antes;
    QTreeWidgetItem* actual = tvwDatos->currentItem();
    for (QTreeWidgetItem* h : tipo->takeChildren()) antes.insert(h->data(0, RolClave).toString(), h);
    for (const FilaRemesa& r : remesas) {
        const QString clave = RV::ClaveRemesa(strTipo, r.idRemesa);
        QTreeWidgetItem* hijo = antes.take(clave);
        if (!hijo) {
            hijo = new QTreeWidgetItem;
            hijo->setData(0, RolClave, clave);
            hijo->setData(0, RolImagen, 10);
            hijo->setIcon(0, ilsMoreIcons(10));
        }
        hijo->setText(0, r.descripcion);
        tipo->addChild(hijo);
    }
    if (actual && antes.values().contains(actual)) tvwDatos->setCurrentItem(tipo);
    else if (actual && actual->parent() == tipo) tvwDatos->setCurrentItem(actual);
    const QList<QTreeWidgetItem*> sobran = antes.values();
    if (!sobran.isEmpty()) QTimer::singleShot(0, [sobran] { qDeleteAll(sobran); });
}

void frmVTL::tvwDatos_Expand(QTreeWidgetItem* nodo) {
    if (intGet_Nivel_Nodo(nodo) == 0 && !RV::CodigoDeEtiqueta(nodo->text(0)).isEmpty()) CargaRemesasTipo(nodo->text(0));
}

void frmVTL::tvwDatos_KeyDown(int KeyCode) {
    if (KeyCode != 116) return;
    QTreeWidgetItem* actual = tvwDatos->currentItem();
    if (!actual) return;
    // The index of the selected node, found again after the rebuild.
    long indice = 0;
    for (long i = 1; i <= NumeroNodos(); ++i)
        if (Nodo(i) == actual) indice = i;
    lngNodeSeleccionado = indice;
    blnTrwExpand = actual->isExpanded();
    LoadArbolRemesas();
    if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado)) {
        QSignalBlocker b(tvwDatos);
        tvwDatos->setCurrentItem(n);
        n->setExpanded(blnTrwExpand);
    }
}

long frmVTL::NumeroNodos() const {
    long n = 0;
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) n += 1 + tvwDatos->topLevelItem(i)->childCount();
    return n;
}

QTreeWidgetItem* frmVTL::Nodo(long indice) const {
    if (indice <= 0) return nullptr;
    long n = 0;
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = tvwDatos->topLevelItem(i);
        if (++n == indice) return t;
        if (indice <= n + t->childCount()) return t->child(int(indice - n - 1));
        n += t->childCount();
    }
    return nullptr;
}

int frmVTL::intGet_Nivel_Nodo(QTreeWidgetItem* nodo) const {
    if (!nodo) return -1;
    return nodo->data(0, RolImagen).toInt() == 11 ? 0 : 1;
}

void frmVTL::tvwDatos_NodeClick(QTreeWidgetItem* nodo) {
    const int nivel = intGet_Nivel_Nodo(nodo);
    if (nivel != 0) {
        IdRemesa = RV::IdDeClave(nodo->data(0, RolClave).toString());
        Carga_Spr_Talones();
        lblRemSel->setText(nodo->text(0));
        stbMemoIcono->setPixmap(ilsMoreIcons(10).pixmap(16, 16));
    } else {
        const QString etiqueta = nodo->text(0);
        if (!RV::CodigoDeEtiqueta(etiqueta).isEmpty()) Carga_Spr_remesas(etiqueta);
        lblRemSel->setText(lblMemo->text());
        lblMoneda->clear();
        stbMemoIcono->setPixmap(ilsMoreIcons(11).pixmap(16, 16));
        if (sprGrid[0]->MaxRows() > 0) {
            sprGrid[0]->SetActiveCell(kColIdRemesa, 1);
            IdRemesa = Val(sprGrid[0]->GetText(kColIdRemesa, 1));
            RellenaTotalesRemesa();
        }
    }
    sprGrid[1]->setVisible(nivel == 1);
    sprGrid[0]->setVisible(nivel == 0);
    stbMemo->setText(nodo->text(0));
    for (long i = 1; i <= NumeroNodos(); ++i)
        if (Nodo(i) == nodo) lngNodeSeleccionado = i;
}

void frmVTL::Carga_Spr_remesas(const QString& strTipo) {
    Spread* s = sprGrid[0];
    if (s->GetOperationMode() == Spread::OperationMode::Normal) s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetReDraw(false);
    {
        BusyCursorGuard reloj;
        QList<FilaRemesa> filas;
        try {
            filas = CRemesasCtrl().LoadSprRemesas(gstrIdOrdenante, strTipo);
        } catch (...) {
            s->SetReDraw(true);
            throw;
        }
        s->SetMaxRows(0);
        s->SetMaxRows(int(filas.size()));
        const QIcon con = ilsMoreIcons(1), sin = ilsMoreIcons(2);
        for (int i = 0; i < filas.size(); ++i) {
            const FilaRemesa& f = filas.at(i);
            const int r = i + 1;
            s->SetPicture(kColImagen, r, f.enviada ? con : sin, f.enviada ? 1 : 2);
            s->SetText(kColDescripcion, r, f.descripcion);
            s->SetFloat(kColImporteRemesa, r, DeCentimos(f.importeCentimos), 2, true);
            s->SetText(kColIdRemesa, r, QString::number(qint64(f.idRemesa)));
            s->SetText(kColNumTalones, r, QString::number(f.numTalones));
        }
        s->SetLockAll(true);
        s->ClearSelectionFlags();
        if (!filas.isEmpty()) s->SetSelModeSelected(1, true);
    }
    lblMemo->setText(SetlblMemo(QStringLiteral("0116")));
    VaciaTotales();
    IdRemesa = 0;
    if (s->MaxRows() == 0) {
        AplicarEstado(EstadoComandos::ListaVacia());
    } else {
        s->SetActiveCell(kColImagen, 1);
        AplicarEstado(EstadoComandos::RemesasConFilas(s->PictureIndex(kColImagen, 1) == 1));
    }
    s->setVisible(true);
    sprGrid[1]->setVisible(false);
    OrdenarSpread(s, -1);
    s->SetReDraw(true);
    AjustaColumnas();
}

void frmVTL::Carga_Spr_Talones() {
    Spread* s = sprGrid[1];
    if (s->GetOperationMode() == Spread::OperationMode::Normal) s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetReDraw(false);
    bool correcto = true;
    TotalesTalones totales;
    {
        BusyCursorGuard reloj;
        try {
            QList<FilaTalonLista> filas;
            // The grid formats the cells it shows: values only, and the totals in the same pass.
            const long error = CTalonesCtrl().LoadSprTalones(filas, IdRemesa, TextosLista::Sin, &totales);
            s->SetMaxRows(0);
            s->SetMaxRows(int(filas.size()));
            const QIcon activo = ilsMoreIcons(7), desactivado = ilsMoreIcons(8), erroneo = ilsMoreIcons(9);
            for (int i = 0; i < filas.size(); ++i) {
                const FilaTalonLista& f = filas.at(i);
                const int r = i + 1;
                if (f.estado == 1) s->SetPicture(kColImagen, r, activo, 7);
                else if (f.estado == 2) s->SetPicture(kColImagen, r, desactivado, 8);
                else s->SetPicture(kColImagen, r, erroneo, 9);
                s->SetText(kColCliente, r, f.cliente);
                s->SetText(kColCuenta, r, f.cuenta);
                if (f.importeCentimos) s->SetFloat(kColImporteTalon, r, DeCentimos(*f.importeCentimos), 2, true);
                if (f.fecha.isValid()) s->SetDate(kColFecVto, r, f.fecha);
                s->SetText(kColIdTalon, r, QString::number(qint64(f.idTalon)));
                s->SetText(kColNumDoc, r, f.numDoc);
                s->SetText(kColCodDoc, r, f.codDoc);
            }
            s->SetLockAll(true);
            if (error != 0) throw AppError(error, QStringLiteral("No se han podido leer los documentos de la remesa (error %1).").arg(error));
        } catch (const AppError& e) {
            correcto = false;
            MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        }
    }
    OrdenarSpread(s, -1);
    if (correcto) {
        lblMemo->setText(SetlblMemo(QStringLiteral("0117")));
        lblMemo->setVisible(false);
        TotalesRemesa t;
        t.numTalones = totales.numTalones;
        t.importeTotal = totales.importeTotal;
        t.activos = totales.activos;
        t.importeActivos = totales.importeActivos;
        t.otros = totales.numTalones - totales.activos;
        MostrarTotales(t);
        AplicarEstado(s->MaxRows() == 0 ? EstadoComandos::ListaVacia() : EstadoComandos::TalonesConFilas());
    }
    s->setVisible(true);
    sprGrid[0]->setVisible(false);
    s->SetReDraw(true);
    AjustaColumnas();
    // Exactly one selected row: the remembered one when it exists, row 1 otherwise.
    s->ClearSelectionFlags();
    if (lngRowSelOrd < 1 || lngRowSelOrd > s->MaxRows()) lngRowSelOrd = 1;
    if (s->MaxRows() > 0) SeleccionarFila(s, int(lngRowSelOrd));
}

void frmVTL::SeleccionarFila(Spread* spr, int fila) {
    spr->ClearSelectionFlags();
    spr->SetSelModeSelected(fila, true);
    spr->SetActiveCell(kColImagen, fila);
    spr->ShowCell(kColImagen, fila);
}

void frmVTL::VaciaTotales() {
    lblImporteTotal->setText(QStringLiteral("0,00"));
    lblimporteTotalActivadas->setText(QStringLiteral("0,00"));
    lblTotalAct->setText(QStringLiteral("0"));
    lblTotalDesac->setText(QStringLiteral("0"));
    lblNumTalones->setText(QStringLiteral("0"));
}

void frmVTL::MostrarTotales(const TotalesRemesa& t) {
    lblNumTalones->setText(t.NumTalones());
    lblImporteTotal->setText(t.ImporteTotal());
    lblTotalAct->setText(t.Activos());
    lblimporteTotalActivadas->setText(t.ImporteActivos());
    lblTotalDesac->setText(t.Otros());
}

void frmVTL::RellenaTotalesRemesa() {
    try {
        MostrarTotales(CRemesasCtrl().GetTotalesRemesa(IdRemesa));
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
    }
}

// --- Command states -------------------------------------------------------------------

QString frmVTL::SetlblMemo(const QString& strAux) const { return Recurso(strAux.toInt()); }

bool frmVTL::EsVistaRemesas() const { return lblMemo->text() == SetlblMemo(QStringLiteral("0116")); }
bool frmVTL::EsVistaTalones() const {
    return !EsVistaRemesas() && lblMemo->text() == SetlblMemo(QStringLiteral("0117"));
}

void frmVTL::AplicarEstado(const EstadoComandos& estado) {
    CargaBotones(estado);
    CargaMenus(estado);
}

// A command whose window is not part of this build stays disabled whatever the state.
void frmVTL::CargaBotones(const EstadoComandos& e) {
    const bool entrada = VentanaRegistrada(QStringLiteral("FrmMantenimientoTalones"));
    const bool talones = EsVistaTalones();
    auto fijar = [this](const char* key, bool on) {
        if (QAction* a = Boton(QString::fromLatin1(key))) a->setEnabled(on);
    };
    fijar("EXPORTAR", e.blnExportar && VentanaRegistrada(QStringLiteral("FrmExportacion")));
    fijar("IMPORTAR", e.blnImportar && VentanaRegistrada(QStringLiteral("FrmImportacion")));
    fijar("NUEVO", e.blnAlta && (!talones || entrada));
    fijar("BORRAR", e.blnBaja);
    fijar("EDITAR", e.blnModificacion && (!talones || entrada));
    fijar("EDITAR_M", e.blnModifMasiva);
    fijar("CAMBIO_MONEDA", e.blnCambiamoneda);
    fijar("CLIENTES", e.blnClientes && VentanaRegistrada(QStringLiteral("FrmMtoClientes")));
    fijar("ORDENANTES", e.blnordenantes);
    fijar("ON", e.blnMarcar);
    fijar("OFF", e.blnDesmarcar);
    fijar("INFORMES", e.blnInformes && VentanaRegistrada(QStringLiteral("frmElegirInforme")));
    fijar("EUROCALCULADORA", e.blnEurocalc);
    fijar("HISTORICOS", e.blnHistoricos && VentanaRegistrada(QStringLiteral("FrmHistorico")));
    fijar("BUSCAR", e.blnBuscar);
    fijar("AYUDA", e.blnAyuda);
    fijar("USUARIO", e.blnUsuario);
    fijar("SALIR", e.blnSalir);
}

void frmVTL::CargaMenus(const EstadoComandos& e) {
    const bool entrada = VentanaRegistrada(QStringLiteral("FrmMantenimientoTalones"));
    const bool talones = EsVistaTalones();
    mnuArchivo_Generar_Fich_Envio->setEnabled(e.blnExportar && VentanaRegistrada(QStringLiteral("FrmExportacion")));
    const bool importar = e.blnImportar && VentanaRegistrada(QStringLiteral("FrmImportacion"));
    mnuArchivo_Importar_CSB->setEnabled(importar);
    mnuArchivo_Importar_BeneCSB->setEnabled(importar);
    mnuArchivo_ImportarDatos->setEnabled(VentanaRegistrada(QStringLiteral("frmImportar")));
    mnuArchivo_Plantilla->setEnabled(VentanaRegistrada(QStringLiteral("frmCrearPlantilla")));
    mnuArchivo_ImpSec->menuAction()->setEnabled(mnuArchivo_ImportarDatos->isEnabled() || mnuArchivo_Plantilla->isEnabled());
    mnuEdicion_Alta->setEnabled(e.blnAlta && (!talones || entrada));
    mnuEdicion_Baja->setEnabled(e.blnBaja);
    mnuEdicion_Modificacion->setEnabled(e.blnModificacion && (!talones || entrada));
    mnuEdicion_ModiMasivas->setEnabled(e.blnModifMasiva);
    mnuHerram_Mante_Clientes->setEnabled(e.blnClientes && VentanaRegistrada(QStringLiteral("FrmMtoClientes")));
    mnuHerram_Mante_Ordenantes->setEnabled(e.blnordenantes);
    mnuEdicion_Activar->setEnabled(e.blnMarcar);
    mnuEdicion_Desactivar->setEnabled(e.blnDesmarcar);
    mnuHerram_Informes_Talones->setEnabled(VentanaRegistrada(QStringLiteral("FrmInfTalones")));
    mnuHerram_Informes_Benef->setEnabled(VentanaRegistrada(QStringLiteral("FrmInfClientes")));
    mnuHerram_Informes->menuAction()->setEnabled(e.blnInformes &&
                                                 (mnuHerram_Informes_Talones->isEnabled() || mnuHerram_Informes_Benef->isEnabled()));
    mnuHerram_Eurocalc->setEnabled(e.blnEurocalc);
    mnuHerram_Historicos->setEnabled(e.blnHistoricos && VentanaRegistrada(QStringLiteral("FrmHistorico")));
    mnuEdicion_Buscar->setEnabled(e.blnBuscar);
    mnuAyuda_Ayuda->setEnabled(e.blnAyuda);
    mnuArchivo_Cambio_Usuario->setEnabled(e.blnUsuario);
    mnuArchivo_Salir->setEnabled(e.blnSalir);
    mnu_Cambio_Moneda->setEnabled(e.blnCambiamoneda);
    mnuHerram_ConsultaLog->setEnabled(VentanaRegistrada(QStringLiteral("FrmConsultaLog")));
    mnuHerram_SelLectora->setEnabled(VentanaRegistrada(QStringLiteral("frmSelLectora")));
    // No reader library is part of this build: its configuration stays off.
    mnuHerram_ConfigLectora->setEnabled(false);
}

void frmVTL::RefreshToolbar() {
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
        imgLogo->setPixmap(QPixmap(logo).scaledToHeight(60, Qt::SmoothTransformation));
    } else {
        QFont f = imgLogo->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        imgLogo->setFont(f);
        imgLogo->setText(TituloPrograma());
        imgLogo->setWordWrap(true);
    }
    imgLogo->setToolTip(gstrURL);
    CargaMenus(EstadoComandos::Carga());
}

// --- Grid events ----------------------------------------------------------------------

void frmVTL::ClickRemesa(int fila) {
    Spread* s = sprGrid[0];
    AplicarEstado(EstadoComandos::RemesasConFilas(s->PictureIndex(kColImagen, fila) == 1));
    IdRemesa = ParteEntera(s->GetText(kColIdRemesa, fila), SeparadorDecimal());
    RellenaTotalesRemesa();
}

void frmVTL::sprGrid_Click(int Index, int Col, int Row) {
    if (Row != 0) {
        if (Index == 0 && sprGrid[0]->isVisible() && Row <= sprGrid[0]->MaxRows()) ClickRemesa(Row);
        return;
    }
    if (Col != 0) OrdenarSpread(sprGrid[Index], Col);
}

void frmVTL::sprGrid_KeyUp(int Index, int KeyCode, int) {
    if (Index != 0) return;
    if (KeyCode != 33 && KeyCode != 34 && KeyCode != 38 && KeyCode != 40) return;
    Spread* s = sprGrid[0];
    if (s->MaxRows() > 0 && s->ActiveRow() != 0 && s->isVisible()) ClickRemesa(s->ActiveRow());
}

void frmVTL::sprGrid_DblClick(int Index, int Col, int Row) {
    Spread* s = sprGrid[Index];
    if (Index == 1 && Col == 1) {
        mnuEdicion_Modificacion_Click();
        return;
    }
    if (Index == 0 && Col == 1) {
        if (Row == 0 || Row > s->MaxRows()) return;
        if (s->PictureIndex(kColImagen, Row) == 1 && mnuHerram_Historicos->isEnabled()) {
            s->SetActiveCell(kColIdRemesa, Row);
            mnuHerram_Historicos_Click();
        }
        return;
    }
    if (Row == 0 || Row > s->MaxRows()) return;
    const bool editable = (Index == 0 && Col == kColDescripcion) || (Index == 1 && Col == kColImporteTalon);
    if (editable) {
        if (s->GetOperationMode() == Spread::OperationMode::Normal) {
            if (Index == 0) FinEdicionDescripcion(Row);
            else FinEdicionImporte(Row);
            return;
        }
        // Browse -> edit: only the edited column is unlocked; the user types into the cell.
        // The cursor is put on the cell first: moving it in edit mode would end the edit.
        s->SetActiveCell(Col, Row);
        s->SetOperationMode(Spread::OperationMode::Normal);
        s->SetLockAll(true);
        s->LockBlock(Col, 1, Col, -1, false);
        s->edit(s->model()->index(Row - 1, Col - 1));
        return;
    }
    s->SetActiveCell(Index == 0 ? kColIdRemesa : kColIdTalon, Row);
    mnuEdicion_Modificacion_Click();
}

void frmVTL::sprGrid_LeaveCell(int Index, int Col, int Row, int, int, bool*) {
    Spread* s = sprGrid[Index];
    if (s->GetOperationMode() != Spread::OperationMode::Normal || Row < 1 || Row > s->MaxRows()) return;
    if (Index == 0) FinEdicionDescripcion(Row);
    else if (Col == kColImporteTalon) FinEdicionImporte(Row);
}

void frmVTL::FinEdicionDescripcion(int Row) {
    Spread* s = sprGrid[0];
    if (m_guardandoCelda) return;
    QScopedValueRollback<bool> guarda(m_guardandoCelda, true);
    s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetLockAll(true);
    if (Row < 1 || Row > s->MaxRows()) return;
    const QString desc = s->GetText(kColDescripcion, Row).trimmed();
    const double id = ParteEntera(s->GetText(kColIdRemesa, Row), SeparadorDecimal());
    SaveDescRemesa(desc, id);
}

void frmVTL::FinEdicionImporte(int Row) {
    Spread* s = sprGrid[1];
    if (m_guardandoCelda) return;
    QScopedValueRollback<bool> guarda(m_guardandoCelda, true);
    s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetLockAll(true);
    if (Row < 1 || Row > s->MaxRows()) return;
    const double id = ParteEntera(s->GetText(kColIdTalon, Row), SeparadorDecimal());
    const QVariant v = s->Value(kColImporteTalon, Row);
    // A text that is not a number leaves the cell empty: refused as an amount of zero.
    const double importe = v.isValid() ? v.toDouble() : 0.0;
    s->SetActiveCell(kColImporteTalon, Row);
    if (!SaveImporteTalones(importe, id)) {
        const QVariant guardado = GetImporteTalones(id);
        if (guardado.isValid()) s->SetFloat(kColImporteTalon, Row, guardado.toDouble(), 2, true);
        else s->SetText(kColImporteTalon, Row, QString());
    }
}

void frmVTL::sprGrid_KeyDown(int Index, int KeyCode, int) {
    Spread* s = sprGrid[Index];
    if (s->GetOperationMode() != Spread::OperationMode::ExtendedSelect) return;
    if (KeyCode == 46 && s->MaxRows() > 0 && mnuEdicion_Baja->isEnabled()) mnuEdicion_Baja_Click();
    else if (KeyCode == 13 && s->MaxRows() > 0 && mnuEdicion_Modificacion->isEnabled()) mnuEdicion_Modificacion_Click();
}

void frmVTL::sprGrid_KeyPress(int Index, int& KeyAscii) {
    if (Index != 1) return;
    if (KeyAscii == 33 || KeyAscii == 34 || KeyAscii == 38 || KeyAscii == 40) return;
    Spread* s = sprGrid[1];
    if (s->MaxRows() == 0) return;
    const QString texto = s->GetText(kColImporteTalon, std::max(1, s->ActiveRow()));
    if (KeyAscii != 13 && KeyAscii != 8 && texto.size() >= 15) {
        KeyAscii = 0;
        return;
    }
    // Amounts are above zero: a minus sign is refused.
    if (KeyAscii == '-') {
        KeyAscii = 0;
        return;
    }
    ValidarTeclaDecimal(KeyAscii, texto);
}

// --- In-place saves -------------------------------------------------------------------

QString frmVTL::CodigoTipoSeleccionado() const {
    QTreeWidgetItem* n = Nodo(lngNodeSeleccionado);
    if (!n) return {};
    const QString desdeClave = RV::CodigoDeEtiqueta(RV::EtiquetaDeClave(n->data(0, RolClave).toString()));
    return desdeClave;
}

void frmVTL::SaveDescRemesa(const QString& strDesc, double dblRemesa) {
    QString tipo;
    if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado)) tipo = RV::CodigoDeEtiqueta(n->text(0));
    // The type of the remittance itself when the selected node does not name one.
    if (tipo.isEmpty()) tipo = CRemesasCtrl().GetTipoRemesa(dblRemesa);
    const QString desc = strDesc.trimmed();
    if (desc.isEmpty()) {
        MsgBox(Recurso(7907), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        Carga_Spr_remesas(RV::EtiquetaDeCodigo(tipo).isEmpty() ? tipo : RV::EtiquetaDeCodigo(tipo));
        return;
    }
    const double encontrado = CRemesasCtrl().lngBuscarDescripcion(gstrIdOrdenante, desc, tipo);
    if (encontrado == 0) {
        CRemesasCtrl().SaveDescRemesa(desc, dblRemesa);
        ReconstruirArbol();
        return;
    }
    if (encontrado != dblRemesa) {
        MsgBox(Recurso(7908), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        Carga_Spr_remesas(RV::EtiquetaDeCodigo(tipo).isEmpty() ? tipo : RV::EtiquetaDeCodigo(tipo));
        return;
    }
    // The same remittance: the description did not change; nothing is stored.
}

void frmVTL::ReconstruirArbol() {
    Form_Deactivate();
    LoadArbolRemesas();
    QSignalBlocker b(tvwDatos);
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = tvwDatos->topLevelItem(i);
        const QString t = n->text(0);
        if (t == gstrEtiquetaQVN) n->setExpanded(blnQVMayor);
        else if (t == gstrEtiquetaQVT) n->setExpanded(blnQVMenor);
        else if (t == gstrEtiquetaOEN) n->setExpanded(blnOtrasEntMayor);
        else if (t == gstrEtiquetaOET) n->setExpanded(blnOtrasEntMenor);
    }
    if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado)) tvwDatos->setCurrentItem(n);
}

bool frmVTL::SaveImporteTalones(double dblImporte, double dblTalon) {
    Spread* s = sprGrid[1];
    const int fila = std::max(1, s->ActiveRow());
    auto restaurar = [&] {
        const QVariant guardado = GetImporteTalones(dblTalon);
        if (guardado.isValid()) s->SetFloat(kColImporteTalon, fila, guardado.toDouble(), 2, true);
        else s->SetText(kColImporteTalon, fila, QString());
        s->SetActiveCell(kColImporteTalon, fila);
    };
    s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetLockAll(true);
    try {
        const qint64 centimos = ACentimos(dblImporte);
        QString tipo;
        if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado))
            tipo = RV::CodigoDeEtiqueta(RV::EtiquetaDeClave(n->data(0, RolClave).toString()));
        if (tipo.isEmpty()) tipo = CRemesasCtrl().GetTipoRemesa(IdRemesa);
        // The row's own document code, for the limits of its family.
        QString codDoc;
        for (int r = 1; r <= s->MaxRows(); ++r)
            if (ParteEntera(s->GetText(kColIdTalon, r), SeparadorDecimal()) == dblTalon) codDoc = s->GetText(kColCodDoc, r);
        if (Comprobacion rechazo = RV::ValidarImporteGrid(centimos, tipo, codDoc, glngImporteTruncable, gstrImporteValidacion)) {
            MsgBox(rechazo->texto, MsgButtons::Ok, rechazo->icono, rechazo->titulo);
            restaurar();
            return true;
        }
        if (!CTalonesCtrl().SaveImporteTalones(centimos, dblTalon)) {
            MsgBox(Recurso(7903), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
            restaurar();
            return true;
        }
        s->SetFloat(kColImporteTalon, fila, DeCentimos(centimos), 2, true);
        RellenaTotalesRemesa();
    } catch (const AppError& e) {
        // After any error the cell shows what is stored.
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        restaurar();
    }
    return true;
}

QVariant frmVTL::GetImporteTalones(double dblTalon) {
    try {
        return QVariant(DeCentimos(CTalonesCtrl().GetImporteTalones(dblTalon)));
    } catch (const AppError& e) {
        if (e.Number == 94) return {};  // a document without amount: the cell stays empty
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        return {};
    }
}

// --- Row commands ---------------------------------------------------------------------

void frmVTL::mnuEdicion_Alta_Click() {
    if (EsVistaRemesas()) {
        QString tipo;
        if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado)) tipo = RV::CodigoDeEtiqueta(n->text(0));
        Form_Deactivate();
        {
            FrmMantenimientoRemesas frm(this);
            frm.PIdRemesa = 0;
            frm.AlGrabar = [this] { ReconstruirArbol(); };
            frm.Cargar();
            if (!tipo.isEmpty()) {
                frm.FijarTipo(tipo);
                frm.mblnPVez = false;
            }
            frm.exec();
        }
        Form_Activate();
    } else if (EsVistaTalones()) {
        Form_Deactivate();
        AbrirVentana(QStringLiteral("FrmMantenimientoTalones"), this,
                     {{QStringLiteral("IdRemesa"), IdRemesa}, {QStringLiteral("IdTalon"), 0.0}});
        Carga_Spr_Talones();
        Form_Activate();
    }
}

void frmVTL::mnuEdicion_Baja_Click() {
    if (EsVistaRemesas()) {
        if (MsgBox(Recurso(7911) + QStringLiteral("\r\n") + Recurso(51), MsgButtons::YesNo, MsgIcon::Question, Recurso(47)) ==
            MsgAnswer::Yes)
            EliminaRemesas();
    } else if (EsVistaTalones()) {
        if (MsgBox(Recurso(7909) + QStringLiteral("\r\n") + Recurso(51), MsgButtons::YesNo, MsgIcon::Question, Recurso(7910)) ==
            MsgAnswer::Yes)
            EliminaTalones();
    }
}

void frmVTL::EliminaRemesas() {
    Spread* s = sprGrid[0];
    const int filas = s->MaxRows();
    try {
        for (int r = 1; r <= filas; ++r)
            if (s->SelModeSelected(r)) CRemesasCtrl().DeleteRemesa(ParteEntera(s->GetText(kColIdRemesa, r), SeparadorDecimal()));
    } catch (...) {
        // What was deleted before the failure is shown as it now stands.
        RecargaRemesasTipo();
        ReconstruirArbol();
        throw;
    }
    RecargaRemesasTipo();
    ReconstruirArbol();
}

void frmVTL::EliminaTalones() {
    Spread* s = sprGrid[1];
    const int filas = s->MaxRows();
    try {
        for (int r = 1; r <= filas; ++r)
            if (s->SelModeSelected(r)) CTalonesCtrl().DeleteTalon(ParteEntera(s->GetText(kColIdTalon, r), SeparadorDecimal()));
    } catch (...) {
        Carga_Spr_Talones();
        throw;
    }
    Carga_Spr_Talones();
}

void frmVTL::mnuEdicion_Modificacion_Click() {
    if (EsVistaRemesas()) BuscaSeleccionadoRemesa();
    else if (EsVistaTalones()) BuscaSeleccionadoTalon();
}

void frmVTL::BuscaSeleccionadoRemesa() {
    Spread* s = sprGrid[0];
    const QList<int> sel = s->SelectedRows();
    if (!sel.isEmpty()) ModificaRemesa(ParteEntera(s->GetText(kColIdRemesa, sel.first()), SeparadorDecimal()));
    RecargaRemesasTipo();
}

void frmVTL::BuscaSeleccionadoTalon() {
    Spread* s = sprGrid[1];
    const QList<int> sel = s->SelectedRows();
    if (!sel.isEmpty()) ModificaTalon(ParteEntera(s->GetText(kColIdTalon, sel.first()), SeparadorDecimal()));
    Carga_Spr_Talones();
}

void frmVTL::ModificaRemesa(double codRemesa) {
    Form_Deactivate();
    {
        FrmMantenimientoRemesas frm(this);
        frm.PIdRemesa = codRemesa;
        frm.AlGrabar = [this] { ReconstruirArbol(); };
        if (frm.Cargar()) frm.exec();
    }
    Form_Activate();
}

void frmVTL::ModificaTalon(double IdTalon) {
    Form_Deactivate();
    gblnModificandoTalon = true;
    try {
        AbrirVentana(QStringLiteral("FrmMantenimientoTalones"), this,
                     {{QStringLiteral("IdRemesa"), IdRemesa}, {QStringLiteral("IdTalon"), IdTalon}});
    } catch (...) {
        gblnModificandoTalon = false;
        throw;
    }
    gblnModificandoTalon = false;
    Form_Activate();
}

void frmVTL::CambiaEstado(int Estado) {
    Spread* s = sprGrid[1];
    const int filas = s->MaxRows();
    try {
        for (int r = 1; r <= filas; ++r) {
            if (!s->SelModeSelected(r) || s->PictureIndex(kColImagen, r) == 9) continue;
            const int error = CTalonesCtrl().UpdateEstadoTalon(Estado, ParteEntera(s->GetText(kColIdTalon, r), SeparadorDecimal()));
            if (error != 0) throw AppError(error, QStringLiteral("No se ha podido cambiar el estado del documento (error %1).").arg(error));
        }
    } catch (...) {
        Carga_Spr_Talones();
        throw;
    }
    Carga_Spr_Talones();
}

QString frmVTL::BuscaPrimerSeleccionado() const {
    const QList<int> sel = sprGrid[0]->SelectedRows();
    return sel.isEmpty() ? QString() : sprGrid[0]->GetText(kColIdRemesa, sel.first());
}

// --- Search ---------------------------------------------------------------------------

void frmVTL::mnuEdicion_Buscar_Click() {
    if (!mnuEdicion_Buscar->isEnabled()) return;
    Form_Deactivate();
    if (EsVistaRemesas()) {
        FrmBusquedaRemesas frm(this, sprGrid[0]);
        frm.exec();
        if (frm.lngFila > 0) {
            ColElegida = frm.intColumnaElegida;
            strBusqueda = frm.strTexto;
            lngRowSelRem = frm.lngFila;
            gblnNoRecargarRemesas = true;
        }
    } else if (EsVistaTalones()) {
        FrmBusquedadeTalones frm(this, sprGrid[1]);
        frm.exec();
        if (frm.lngFila > 0) {
            ColElegida = frm.intColumnaElegida;
            strBusqueda = frm.strTexto;
            lngRowSelOrd = frm.lngFila;
        }
    }
    Form_Activate();
}

void frmVTL::mnuEdicion_BuscarSig_Click() {
    if (strBusqueda.isEmpty() || ColElegida == 0) return;
    if (EsVistaRemesas()) {
        lngRowSelRem = BuscarEnGrid(sprGrid[0], strBusqueda, ColElegida, int(lngRowSelRem + 1), kColImporteRemesa);
    } else if (EsVistaTalones()) {
        lngRowSelOrd = BuscarEnGrid(sprGrid[1], strBusqueda, ColElegida, int(lngRowSelOrd + 1), kColImporteTalon);
    }
}

// --- Commands that open other windows -------------------------------------------------

void frmVTL::mnuArchivo_Generar_Fich_Envio_Click() {
    const QString filtro = gstrFicheroFiltro.trimmed();
    if (filtro.isEmpty() || !QFileInfo(filtro).isFile()) {
        MsgBox(Recurso(7915), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Error"));
        return;
    }
    Form_Deactivate();
    AbrirVentana(QStringLiteral("FrmExportacion"), this);
    Form_Activate();
}

void frmVTL::RecargaTrasImportar() {
    if (!sprGrid[0]->isVisible()) {
        Carga_Spr_Talones();
        return;
    }
    if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado))
        if (!RV::CodigoDeEtiqueta(n->text(0)).isEmpty()) Carga_Spr_remesas(n->text(0));
}

void frmVTL::mnuArchivo_Importar_CSB_Click() {
    Form_Deactivate();
    AbrirVentana(QStringLiteral("FrmImportacion"), this, {{QStringLiteral("TipoImportacion"), 0}});
    RecargaTrasImportar();
    Form_Activate();
}

void frmVTL::mnuArchivo_Importar_BeneCSB_Click() {
    Form_Deactivate();
    AbrirVentana(QStringLiteral("FrmImportacion"), this, {{QStringLiteral("TipoImportacion"), 1}});
    Form_Activate();
}

void frmVTL::mnuArchivo_ImportarDatos_Click() {
    Form_Deactivate();
    AbrirVentana(QStringLiteral("frmImportar"), this);
    RecargaTrasImportar();
    Form_Activate();
}

void frmVTL::mnuArchivo_Plantilla_Click() {
    Form_Deactivate();
    AbrirVentana(QStringLiteral("frmCrearPlantilla"), this);
    Form_Activate();
}

void frmVTL::mnuHerram_Informes_Talones_Click() { AbrirVentana(QStringLiteral("FrmInfTalones"), this); }
void frmVTL::mnuHerram_Informes_Benef_Click() { AbrirVentana(QStringLiteral("FrmInfClientes"), this); }
void frmVTL::mnuHerram_Informes_Click() { AbrirVentana(QStringLiteral("frmElegirInforme"), this); }

void frmVTL::mnuHerram_Mante_Clientes_Click() {
    Form_Deactivate();
    AbrirVentana(QStringLiteral("FrmMtoClientes"), this);
    if (sprGrid[1]->MaxRows() > 0) Carga_Spr_Talones();
    Form_Activate();
}

void frmVTL::mnuHerram_Mante_Ordenantes_Click() {
    Form_Deactivate();
    MostrarFrmMantenimientoOrdenantes(this);
    Form_Activate();
}

void frmVTL::mnuHerram_Historicos_Click() {
    const double remesa = Val(BuscaPrimerSeleccionado());
    Form_Deactivate();
    AbrirVentana(QStringLiteral("FrmHistorico"), this, {{QStringLiteral("dblRemesa"), remesa}});
    Form_Activate();
}

void frmVTL::mnuHerram_ConsultaLog_Click() { AbrirVentana(QStringLiteral("FrmConsultaLog"), this); }

void frmVTL::mnuHerram_Config_Click() {
    FrmConfiguracion frm(TmrInactividad, this);
    frm.exec();
}

void frmVTL::mnuHerram_Compact_Click() { CompactarRepararBBDD(QString()); }
void frmVTL::mnuHerram_Reparar_Click() { CompactarRepararBBDD(QStringLiteral("R")); }
void frmVTL::mnuHerram_CopiaSegur_Click() { CopiaSeguridadBBDD(); }
void frmVTL::mnuHerram_SelLectora_Click() { AbrirVentana(QStringLiteral("frmSelLectora"), this); }

void frmVTL::mnuAyuda_AcercaDe_Click() {
    frmAbout frm(this);
    frm.exec();
}

// The help file beside the program, opened as a local file by the desktop's viewer.
void frmVTL::mnuAyuda_Ayuda_Click() {
    const QString ayuda = CarpetaPrograma() + QStringLiteral("/Talvesa.html");
    if (!QFileInfo(ayuda).isFile() || !AbrirUrl(QUrl::fromLocalFile(ayuda)))
        MsgBox(Recurso(7916), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
}

// The logo opens the configured web address, only when it is an http or https address.
void frmVTL::imgLogo_Click() {
    const QUrl url(gstrURL.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        if (!gstrURL.trimmed().isEmpty()) MsgBox(Recurso(7924), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        return;
    }
    AbrirUrl(url);
}

// --- Exit, change of user, inactivity -------------------------------------------------

void frmVTL::mnuArchivo_Cambio_Usuario_Click() {
    if (MsgBox(Recurso(674) + QLatin1Char(' ') + Recurso(51), MsgButtons::YesNo, MsgIcon::Question, Recurso(675)) !=
        MsgAnswer::Yes)
        return;
    Descargar();
    MostrarLogon();
}

void frmVTL::mnuArchivo_Salir_Click() { close(); }

void frmVTL::TmrInactividad_Timer() {
    try {
        if (TickInactividad(TmrInactividad)) CierreInactividad();
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
    }
}

void frmVTL::CierreInactividad() {
    QPointer<frmVTL> self(this);
    DescargarVentanasYTerminar([self] {
                                   GuardarYLiberarBBDD();
                                   if (self && !gblnModificandoTalon) self->Descargar();
                                   QuitarHookRaton(glngInactividad);
                                   FinPrograma(0);
                               });
}
