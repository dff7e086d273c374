#include "mainwindow/frmVTL.h"

#include "base/AppError.h"
#include "app/CicloBBDD.h"
#include "app/FrmConfiguracion.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/frmAbout.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "app/ui/modCapturar.h"
#include "companies/COrdenantesCtrl.h"
#include "logon/CUsuariosCtrl.h"
#include "logon/frmLogon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>

namespace {
QAction* Orden(QMenu* menu, const char* nombre, const QString& texto, int ayuda = 0) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nombre));
    if (ayuda > 0) a->setProperty("HelpContextID", ayuda);
    return a;
}
}  // namespace

frmVTL::frmVTL(QWidget* parent) : VentanaPrincipalVTL(parent) {
    // Loaded from code, below; it closes the program itself.
    MarcarCargada();
    SetCierrePorInactividad(false);
    setObjectName(QStringLiteral("frmVTL"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(TituloPrograma());

    // Menus.
    mnuArchivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    mnuArchivo->setObjectName(QStringLiteral("mnuArchivo"));
    mnuArchivo_Cambio_Usuario = Orden(mnuArchivo, "mnuArchivo_Cambio_Usuario", QStringLiteral("Cambio de &usuario"), 508);
    mnuArchivo->addSeparator();
    mnuArchivo_Salir = Orden(mnuArchivo, "mnuArchivo_Salir", QStringLiteral("S&alir"), 509);

    mnuEdicion = menuBar()->addMenu(QStringLiteral("&Edición"));
    mnuEdicion->setObjectName(QStringLiteral("mnuEdicion"));
    mnuEdicion->menuAction()->setEnabled(false);  // filled by the remittance and document commands

    mnuHerramientas = menuBar()->addMenu(QStringLiteral("&Herramientas"));
    mnuHerramientas->setObjectName(QStringLiteral("mnuHerramientas"));
    mnuHerram_BD = mnuHerramientas->addMenu(QStringLiteral("Herramientas de la &BD"));
    mnuHerram_BD->setObjectName(QStringLiteral("mnuHerram_BD"));
    mnuHerram_Compact = Orden(mnuHerram_BD, "mnuHerram_Compact", QStringLiteral("Com&pactar Base de datos"));
    mnuHerram_Reparar = Orden(mnuHerram_BD, "mnuHerram_Reparar", QStringLiteral("&Reparar Base de datos"));
    mnuHerram_CopiaSegur = Orden(mnuHerram_BD, "mnuHerram_CopiaSegur", QStringLiteral("&Copia de Seguridad"));
    mnuHerramientas->addSeparator();
    mnuHerram_Mante_Ordenantes = Orden(mnuHerramientas, "mnuHerram_Mante_Ordenantes", QStringLiteral("Mantenimiento de &Empresas"), 535);
    mnuHerramientas->addSeparator();
    mnuHerram_Config = Orden(mnuHerramientas, "mnuHerram_Config", QStringLiteral("&Configuración"), 539);

    mnuAyuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
    mnuAyuda->setObjectName(QStringLiteral("mnuAyuda"));
    mnuAyuda_AcercaDe = Orden(mnuAyuda, "mnuAyuda_AcercaDe", QStringLiteral("A&cerca de..."), 553);

    // Toolbar.
    tbrHerramientas = addToolBar(QStringLiteral("Herramientas"));
    tbrHerramientas->setObjectName(QStringLiteral("tbrHerramientas"));
    tbrHerramientas->setMovable(false);
    tbrHerramientas->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrOrdenantes = tbrHerramientas->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Empresas"));
    tbrOrdenantes->setObjectName(QStringLiteral("tbrOrdenantes"));
    tbrOrdenantes->setProperty("Key", QStringLiteral("ORDENANTES"));
    tbrOrdenantes->setToolTip(QStringLiteral("Mantenimiento de Empresas"));

    // Tree of remittance types on the left, grid area on the right.
    spltPrincipal = new QSplitter(Qt::Horizontal, this);
    spltPrincipal->setObjectName(QStringLiteral("spltPrincipal"));
    tvwRemesas = new QTreeWidget(spltPrincipal);
    tvwRemesas->setObjectName(QStringLiteral("tvwRemesas"));
    tvwRemesas->setHeaderHidden(true);
    sprRemesas = new Spread(spltPrincipal);
    sprRemesas->setObjectName(QStringLiteral("sprRemesas"));
    spltPrincipal->setStretchFactor(0, 0);
    spltPrincipal->setStretchFactor(1, 1);
    spltPrincipal->setChildrenCollapsible(false);
    setCentralWidget(spltPrincipal);

    // Status bar: user and company of the session.
    stbUsuario = new QLabel(this);
    stbUsuario->setObjectName(QStringLiteral("stbUsuario"));
    stbEmpresa = new QLabel(this);
    stbEmpresa->setObjectName(QStringLiteral("stbEmpresa"));
    // Two panels, each framed and padded, so the user and the company read apart.
    for (QLabel* panel : {stbUsuario, stbEmpresa}) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(6, 1, 6, 1);
    }
    statusBar()->addWidget(stbUsuario);
    statusBar()->addWidget(stbEmpresa, 1);

    TmrInactividad = new QTimer(this);
    TmrInactividad->setObjectName(QStringLiteral("TmrInactividad"));
    TmrInactividad->setInterval(Intervalos().tick);

    connect(mnuArchivo_Cambio_Usuario, &QAction::triggered, this, &frmVTL::mnuArchivo_Cambio_Usuario_Click);
    connect(mnuArchivo_Salir, &QAction::triggered, this, &frmVTL::mnuArchivo_Salir_Click);
    connect(mnuHerram_Compact, &QAction::triggered, this, &frmVTL::mnuHerram_Compact_Click);
    connect(mnuHerram_Reparar, &QAction::triggered, this, &frmVTL::mnuHerram_Reparar_Click);
    connect(mnuHerram_CopiaSegur, &QAction::triggered, this, &frmVTL::mnuHerram_CopiaSegur_Click);
    connect(mnuHerram_Config, &QAction::triggered, this, &frmVTL::mnuHerram_Config_Click);
    connect(mnuAyuda_AcercaDe, &QAction::triggered, this, &frmVTL::mnuAyuda_AcercaDe_Click);
    connect(mnuHerram_Mante_Ordenantes, &QAction::triggered, this, &frmVTL::mnuHerram_Mante_Ordenantes_Click);
    connect(tbrOrdenantes, &QAction::triggered, this, &frmVTL::mnuHerram_Mante_Ordenantes_Click);
    connect(TmrInactividad, &QTimer::timeout, this, &frmVTL::TmrInactividad_Timer);

    Form_Load();
}

frmVTL::~frmVTL() { OlvidarVTL(this); }

void frmVTL::Form_Load() {
    TraducirFormulario(this);
    PrepararVentana(true);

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
    setWindowTitle(TituloPrograma() + QStringLiteral(" - ") + empresa + QStringLiteral(" (") + usuario + QLatin1Char(')'));
    stbUsuario->setText(QStringLiteral("Usuario: ") + usuario);
    stbEmpresa->setText(QStringLiteral("Empresa: ") + empresa + QStringLiteral(" (") + gstrIdOrdenante + QLatin1Char(')'));

    CargarArbolTipos();
    // Most of the screen, centred; the tree as wide as its longest caption.
    QSize tam(fontMetrics().averageCharWidth() * 130, fontMetrics().height() * 40);
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        tam = tam.expandedTo(r.size() * 0.8).boundedTo(r.size());
    }
    resize(tam);
    int arbol = 0;
    for (int i = 0; i < tvwRemesas->topLevelItemCount(); ++i)
        arbol = std::max(arbol, tvwRemesas->fontMetrics().horizontalAdvance(tvwRemesas->topLevelItem(i)->text(0)));
    arbol += tvwRemesas->indentation() + tvwRemesas->iconSize().width() + fontMetrics().averageCharWidth() * 8;
    spltPrincipal->setSizes({arbol, std::max(tam.width() - arbol, arbol)});
    CentrarFormulario(this);

    if (glngInactividad >= 1) {
        TmrInactividad->setInterval(Intervalos().tick);
        TmrInactividad->start();
    } else {
        TmrInactividad->stop();
    }
    InstalarHookRaton(glngInactividad);
}

void frmVTL::CargarArbolTipos() {
    tvwRemesas->clear();
    for (const QString& etiqueta : {gstrEtiquetaQVT, gstrEtiquetaQVN, gstrEtiquetaOET, gstrEtiquetaOEN}) {
        auto* nodo = new QTreeWidgetItem(tvwRemesas, {etiqueta});
        nodo->setData(0, Qt::UserRole, QStringLiteral("\\") + etiqueta + QStringLiteral("\\"));
        nodo->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    }
}

void frmVTL::showEvent(QShowEvent* event) {
    VentanaPrincipalVTL::showEvent(event);
    // Activation unloads the logon window if it is still loaded.
    if (frmLogon* logon = LogonCargado()) logon->Descargar();
}

// --- File menu ------------------------------------------------------------------------

void frmVTL::mnuArchivo_Cambio_Usuario_Click() {
    if (MsgBox(Recurso(674) + QLatin1Char(' ') + Recurso(51), MsgButtons::YesNo, MsgIcon::Question, Recurso(675)) !=
        MsgAnswer::Yes)
        return;
    Descargar();
    MostrarLogon();
}

void frmVTL::mnuArchivo_Salir_Click() { close(); }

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

// --- Tools menu -----------------------------------------------------------------------

void frmVTL::mnuHerram_Compact_Click() { CompactarRepararBBDD(QString()); }

void frmVTL::mnuHerram_Reparar_Click() { CompactarRepararBBDD(QStringLiteral("R")); }

void frmVTL::mnuHerram_CopiaSegur_Click() { CopiaSeguridadBBDD(); }

void frmVTL::mnuHerram_Config_Click() {
    try {
        FrmConfiguracion frm(TmrInactividad, this);
        frm.exec();
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::NumeroYDescripcion);
    }
}

void frmVTL::mnuAyuda_AcercaDe_Click() {
    try {
        frmAbout frm(this);
        frm.exec();
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::NumeroYDescripcion);
    }
}

void frmVTL::mnuHerram_Mante_Ordenantes_Click() { MostrarFrmMantenimientoOrdenantes(this); }

// --- inactivity -----------------------------------------------------------------------

void frmVTL::TmrInactividad_Timer() {
    if (TickInactividad(TmrInactividad)) CierreInactividad();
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
