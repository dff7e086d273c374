/*
 * Main window: a tree of remittance types and remittances beside two grids that share one place,
 * with only one grid visible at a time. The constructor builds the controls, connects them and
 * runs Form_Load; the first show runs Form_Activate. Each modal window opened from here is wrapped
 * in Form_Deactivate and Form_Activate, which save and restore the tree's expansion and reload the
 * list. Command enabling flows from an EstadoComandos value into both the toolbar and the menus,
 * filtered by which windows are registered. The window ends through the close box, through
 * Descargar on a change of user, or through the inactivity close.
 */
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
#include <utility>

using namespace PiezasVTL;

frmVTL::frmVTL(QWidget* parent) : VentanaPrincipalVTL(parent) {
    // Loaded from code, below; it closes the program itself.
    MarcarCargada();
    SetCierrePorInactividad(false);
    setObjectName(QStringLiteral("frmVTL"));
    // Closing this window does not end the program on its own; closeEvent calls FinPrograma
    // itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    setProperty("Tag", QStringLiteral("0675"));
    setWindowTitle(TituloPrograma());
    // Controls are built before they are connected, and Form_Load runs last because it fills them.
    ConstruirControles();
    Conectar();
    Form_Load();
}

// The destructor is with the reader code (frmVTLLectora.cpp): it releases the reader object.

// --- Load, activation, closing --------------------------------------------------------

void frmVTL::Form_Load() {
    PrepararVentana(true);
    try {
        // The inactivity timer runs only when glngInactividad is 1 or more.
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
        // Starts from the load state; selecting the first node below may set another.
        CargaBotones(EstadoComandos::Carga());
        if (QTreeWidgetItem* primero = Nodo(1)) {
            tvwDatos_NodeClick(primero);
            // Set only when a first node was clicked, so the first Form_Activate does not load
            // that list a second time.
            m_listaDeLaCarga = true;
        }
        if (sprGrid[0]->MaxRows() > 0) sprGrid[0]->SetActiveCell(1, 1);

        QString codigo;
        QString nombreUsuario;
        QString empresa;
        // A failure reading the user or the company leaves those captions partly empty instead of
        // stopping the load.
        try {
            RecordsetPtr rs = CUsuariosCtrl().GetUsuario(glngIdUsuario);
            if (rs && !rs->IsEOF()) {
                codigo = rs->Text(QStringLiteral("strCodUsuario"));
                nombreUsuario = rs->Text(QStringLiteral("strNombre"));
            }
            empresa = COrdenantesCtrl().GetDescOrdenante(gstrIdOrdenante);
        } catch (const AppError&) {
            // The captions then show what could be read.
        }
        // With a blank name only the code is shown; with code "X1" and name "N" it reads "X1 - N".
        const QString usuario = nombreUsuario.trimmed().isEmpty() ? codigo : codigo + QStringLiteral(" - ") + nombreUsuario;
        setWindowTitle(TituloPrograma() + QStringLiteral(" - ") + empresa + QStringLiteral(" - ") + usuario);
        stbUsuario->setText(QStringLiteral("Usuario: ") + usuario);
        stbEmpresa->setText(QStringLiteral("Empresa: ") + empresa + QStringLiteral(" (") + gstrIdOrdenante + QLatin1Char(')'));
        ComprobarLectora();
        mnuHerram_ConfigLectora->setEnabled(blnLectora);
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, TituloPrograma());
    }

    // Most of the screen, the tree as wide as its longest caption and a little more.
    QSize tam(fontMetrics().averageCharWidth() * 150, fontMetrics().height() * 42);
    // The size starts at 150 average characters by 42 lines. It is grown to 85% of the available
    // screen and capped at the full screen.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        tam = tam.expandedTo(r.size() * 0.85).boundedTo(r.size());
    }
    resize(tam);
    int arbol = 0;
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i)
        arbol = std::max(arbol, tvwDatos->fontMetrics().horizontalAdvance(tvwDatos->topLevelItem(i)->text(0)));
    // The tree gets its widest top-level caption plus two indentations, an icon and 16 characters.
    // The grid pane gets the rest, but never less than the tree.
    arbol += tvwDatos->indentation() * 2 + tvwDatos->iconSize().width() + fontMetrics().averageCharWidth() * 16;
    fraResize->setSizes({arbol, std::max(tam.width() - arbol, arbol)});
    CentrarFormulario(this);
    // Run after the resize so the column widths use the final pane width.
    AjustaColumnas();
}

void frmVTL::showEvent(QShowEvent* event) {
    VentanaPrincipalVTL::showEvent(event);
    // Only the first show activates. Later activations are called explicitly after each modal
    // window.
    if (!m_activada) {
        m_activada = true;
        Proteger([&] { Form_Activate(); });
    }
}

void frmVTL::Form_Activate() {
    DescargarLogon();
    // If all four flags are false, the nodes are left as they are.
    if (blnQVMayor || blnQVMenor || blnOtrasEntMayor || blnOtrasEntMenor) {
        for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
            QTreeWidgetItem* n = tvwDatos->topLevelItem(i);
            const QString t = n->text(0);
            // Signals are blocked so restoring expansion does not run the tree's handlers.
            QSignalBlocker b(tvwDatos);
            if (t == gstrEtiquetaQVN) n->setExpanded(blnQVMayor);
            else if (t == gstrEtiquetaQVT) n->setExpanded(blnQVMenor);
            else if (t == gstrEtiquetaOEN) n->setExpanded(blnOtrasEntMayor);
            else if (t == gstrEtiquetaOET) n->setExpanded(blnOtrasEntMenor);
        }
    }
    QTreeWidgetItem* nodo = Nodo(lngNodeSeleccionado);
    if (!nodo) return;
    // A node whose caption is one of the four type captions shows the remittance grid; any other
    // node shows the document grid.
    const bool tipo = RV::CodigoDeEtiqueta(nodo->text(0)).size() > 0;
    sprGrid[0]->setVisible(tipo);
    sprGrid[1]->setVisible(!tipo);
    {
        QSignalBlocker b(tvwDatos);
        tvwDatos->setCurrentItem(nodo);
    }
    // The first activation finds the list that the load has just filled.
    if (std::exchange(m_listaDeLaCarga, false)) return;
    RecargaRemesasTipo();
}

void frmVTL::Form_Deactivate() {
    m_listaDeLaCarga = false;  // another window may change what the list shows
    // Saves each type node's expansion for Form_Activate to restore.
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
    // The flag skips exactly one reload and is cleared, so it applies only to the next call.
    if (gblnNoRecargarRemesas) {
        gblnNoRecargarRemesas = false;
        return;
    }
    QTreeWidgetItem* nodo = Nodo(lngNodeSeleccionado);
    if (!nodo) return;
    // Only type nodes reload the remittance list; other nodes leave the grids as they are.
    if (!RV::CodigoDeEtiqueta(nodo->text(0)).isEmpty()) Carga_Spr_remesas(nodo->text(0));
}

bool frmVTL::eventFilter(QObject* obj, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // F5 on the tree is passed on as code 116 and consumed.
        if (obj == tvwDatos && k->key() == Qt::Key_F5) {
            Proteger([&] { tvwDatos_KeyDown(116); });
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            // Only in extended-selection mode are codes 46 and 13 from CodigoTecla passed to
            // sprGrid_KeyDown, with the grid index. Any other key goes on to the base filter.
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
    // A close started by code, or made while the application is closing or the program has ended,
    // is accepted without asking.
    if (m_descargaDesdeCodigo || CerrandoAplicacion() || ProgramaTerminado()) {
        event->accept();
        return;
    }
    // The close box is a command too: an edit in progress ends first (see Conectar).
    if (!TerminarEdicion()) {
        event->ignore();
        return;
    }
    // Without confirmation, the event is left as ConfirmarSalidaPrograma set it.
    if (!ConfirmarSalidaPrograma(event, TmrInactividad)) return;
    // Set before FinPrograma, so any close that follows is accepted at once by the first check.
    m_descargaDesdeCodigo = true;
    OlvidarVTL(this);
    deleteLater();
    FinPrograma(0);
}

void frmVTL::Descargar() {
    // Set first so that close() below goes straight through closeEvent without asking again. The
    // timer and the mouse hook stop before the dialogs are rejected.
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
        // Rejects only visible dialogs whose parent belongs to this window; other top-level
        // windows are left open.
        if (auto* d = qobject_cast<QDialog*>(w); d && d->parentWidget() && d->parentWidget()->window() == this) d->reject();
    }
}

// --- Layout ---------------------------------------------------------------------------

void frmVTL::resizeEvent(QResizeEvent* event) {
    VentanaPrincipalVTL::resizeEvent(event);
    // Queued to run after this event returns, so the widths are measured after the resize.
    QTimer::singleShot(0, this, [this] { AjustaColumnas(); });
}

void frmVTL::AjustaColumnas() {
    for (int i = 0; i < 2; ++i) {
        Spread* s = sprGrid[i];
        // Both grids stand on the same place: the width of the pane, less the row headers,
        // the picture column and the room of a vertical scroll bar.
        const int ancho = picVarios->contentsRect().width() - 8;
        // The row header's width as the view gives it (the grid widens it for long row numbers).
        const QHeaderView* filas = s->verticalHeader();
        const int cabecera =
            filas->isVisible() ? std::clamp(filas->sizeHint().width(), filas->minimumWidth(), filas->maximumWidth()) : 0;
        const int disponible =
            ancho - cabecera - s->columnWidth(kColImagen - 1) - s->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
        // A grid with under 100 pixels to share keeps its columns as they are.
        if (disponible < 100) continue;
        AjustarColumnasGrid(s, i, disponible);
    }
}

// --- Command states -------------------------------------------------------------------

QString frmVTL::SetlblMemo(const QString& strAux) const { return Recurso(strAux.toInt()); }

// The view is known from lblMemo's caption, compared with resources 116 and 117.
bool frmVTL::EsVistaRemesas() const { return lblMemo->text() == SetlblMemo(QStringLiteral("0116")); }
bool frmVTL::EsVistaTalones() const {
    // A document view is never reported while the remittance caption matches, even if both
    // resources read the same.
    return !EsVistaRemesas() && lblMemo->text() == SetlblMemo(QStringLiteral("0117"));
}

void frmVTL::AplicarEstado(const EstadoComandos& estado) {
    CargaBotones(estado);
    CargaMenus(estado);
}

// A command whose window is not part of this build stays disabled whatever the state.
void frmVTL::CargaBotones(const EstadoComandos& e) {
    // In the document view, NUEVO and EDITAR also need the document entry window to be registered.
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

// Must be kept in step with CargaBotones; AplicarEstado calls both. Some menu items follow only
// registration and ignore the state.
void frmVTL::CargaMenus(const EstadoComandos& e) {
    const bool entrada = VentanaRegistrada(QStringLiteral("FrmMantenimientoTalones"));
    const bool talones = EsVistaTalones();
    mnuArchivo_Generar_Fich_Envio->setEnabled(e.blnExportar && VentanaRegistrada(QStringLiteral("FrmExportacion")));
    const bool importar = e.blnImportar && VentanaRegistrada(QStringLiteral("FrmImportacion"));
    mnuArchivo_Importar_CSB->setEnabled(importar);
    mnuArchivo_Importar_BeneCSB->setEnabled(importar);
    mnuArchivo_ImportarDatos->setEnabled(VentanaRegistrada(QStringLiteral("frmImportar")));
    mnuArchivo_Plantilla->setEnabled(VentanaRegistrada(QStringLiteral("frmCrearPlantilla")));
    // The submenu is enabled when either of its items is.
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
    // The report submenu needs the flag and at least one report window.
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
    mnuHerram_ConfigLectora->setEnabled(blnLectora);
}

// --- Row commands ---------------------------------------------------------------------

void frmVTL::mnuEdicion_Alta_Click() {
    if (EsVistaRemesas()) {
        QString tipo;
        // The type code is read before Form_Deactivate. When a type node is selected, the new
        // remittance is fixed to that type.
        if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado)) tipo = RV::CodigoDeEtiqueta(n->text(0));
        Form_Deactivate();
        {
            FrmMantenimientoRemesas frm(this);
            frm.PIdRemesa = 0;
            frm.AlGrabar = [this](const QString& tipo) { MostrarTipoGuardado(tipo); };
            frm.Cargar();
            if (!tipo.isEmpty()) {
                frm.FijarTipo(tipo);
                frm.mblnPVez = false;
            }
            frm.exec();
        }
        Form_Activate();
    } else if (EsVistaTalones()) {
        // New documents go only into the remittance the list shows, while it is there.
        if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado); n && intGet_Nivel_Nodo(n) == 1 && !RemesaDelNodoSigue(n)) return;
        // Here the whole selected remittance is kept in IdRemesa, which the entry window receives.
        Form_Deactivate();
        AbrirVentana(QStringLiteral("FrmMantenimientoTalones"), this,
                     {{QStringLiteral("IdRemesa"), IdRemesa}, {QStringLiteral("IdTalon"), 0.0}});
        RecargarTrasEntrada();
        Form_Activate();
    }
}

void frmVTL::mnuEdicion_Baja_Click() {
    if (EsVistaRemesas()) {
        // Only Yes deletes.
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
    bool perdidas = false;  // rows whose remittance is no longer there
    try {
        // Every selected row is tried. A row whose delete returns false marks the remittance as
        // gone, and the loop still goes on.
        for (int r = 1; r <= filas; ++r)
            if (s->SelModeSelected(r) &&
                !CRemesasCtrl().DeleteRemesa(RemesaDeFila(ParteEntera(s->GetText(kColIdRemesa, r), SeparadorDecimal())),
                                             BorrarDocumentosRemesa))
                perdidas = true;
    } catch (...) {
        // What was deleted before the failure is shown as it now stands.
        RecargaRemesasTipo();
        ReconstruirArbol();
        throw;
    }
    // RemesaYaNoExiste already reloads and rebuilds the tree, so there is no second reload.
    if (perdidas) {
        RemesaYaNoExiste();
        return;
    }
    RecargaRemesasTipo();
    ReconstruirArbol();
}

// A shown remittance is identified by its id, the current gstrIdOrdenante and the type on show.
RemesaMostrada frmVTL::RemesaDeFila(double id) const { return RemesaMostrada{id, gstrIdOrdenante, m_tipoRemesas}; }

bool frmVTL::RemesaSigue(double id) {
    if (CRemesasCtrl().ExisteRemesa(RemesaDeFila(id))) return true;
    RemesaYaNoExiste();
    return false;
}

void frmVTL::RemesaYaNoExiste() {
    const Rechazo r = CRemesasCtrl::RemesaNoExiste();
    MsgBox(r.texto, MsgButtons::Ok, r.icono, r.titulo);
    // The list is reloaded only when a type is on show.
    if (!m_tipoRemesas.isEmpty()) Carga_Spr_remesas(EtiquetaOCodigo(m_tipoRemesas));
    ReconstruirArbol();
}

// The row commands on documents act on the document each row shows: its id in the remittance
// on show. A row whose document is gone (or no longer in this remittance) changes nothing; the
// clerk is told once, and the list is loaded again.
void frmVTL::EliminaTalones() {
    Spread* s = sprGrid[1];
    const int filas = s->MaxRows();
    bool noExiste = false;
    try {
        // Each selected row is deleted within IdRemesa. kTalonNoExiste is only noted, so one
        // message covers every missing row.
        for (int r = 1; r <= filas; ++r)
            if (s->SelModeSelected(r) &&
                CTalonesCtrl().DeleteTalon(ParteEntera(s->GetText(kColIdTalon, r), SeparadorDecimal()), IdRemesa) ==
                    kTalonNoExiste)
                noExiste = true;
    } catch (...) {
        // The list is reloaded even on an exception, which then goes on to the caller.
        Carga_Spr_Talones();
        throw;
    }
    if (noExiste) AvisarTalonNoExiste();
    Carga_Spr_Talones();
}

void frmVTL::AvisarTalonNoExiste() { MsgBox(kMsgTalonNoExiste, MsgButtons::Ok, MsgIcon::Information, TituloPrograma()); }

void frmVTL::mnuEdicion_Modificacion_Click() {
    if (EsVistaRemesas()) BuscaSeleccionadoRemesa();
    else if (EsVistaTalones()) BuscaSeleccionadoTalon();
}

void frmVTL::BuscaSeleccionadoRemesa() {
    Spread* s = sprGrid[0];
    const QList<int> sel = s->SelectedRows();
    // Only the first selected row is edited. The list is reloaded even when nothing was selected.
    if (!sel.isEmpty()) ModificaRemesa(ParteEntera(s->GetText(kColIdRemesa, sel.first()), SeparadorDecimal()));
    RecargaRemesasTipo();
}

void frmVTL::BuscaSeleccionadoTalon() {
    Spread* s = sprGrid[1];
    const QList<int> sel = s->SelectedRows();
    if (!sel.isEmpty()) ModificaTalon(ParteEntera(s->GetText(kColIdTalon, sel.first()), SeparadorDecimal()));
    RecargarTrasEntrada();
}

void frmVTL::RecargarTrasEntrada() {
    // When a level-1 node's remittance is gone, its type is shown instead of the document list.
    if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado); n && intGet_Nivel_Nodo(n) == 1 && !RemesaDelNodoExiste(n))
        MostrarTipoDelNodo(n);
    else
        Carga_Spr_Talones();
}

void frmVTL::ModificaRemesa(double codRemesa) {
    Form_Deactivate();
    {
        FrmMantenimientoRemesas frm(this);
        frm.PIdRemesa = codRemesa;
        frm.PTipoRemesa = m_tipoRemesas;
        frm.AlGrabar = [this](const QString& tipo) { MostrarTipoGuardado(tipo); };
        // The form opens only when Cargar succeeds.
        if (frm.Cargar()) frm.exec();
        // The form has told the clerk; the list is read again by the caller.
        if (frm.NoExiste()) ReconstruirArbol();
    }
    Form_Activate();
}

void frmVTL::ModificaTalon(double IdTalon) {
    // No window opens for a document that is not there (the caller loads the list again).
    if (!CTalonesCtrl().TalonEnRemesa(IdTalon, IdRemesa)) {
        AvisarTalonNoExiste();
        return;
    }
    Form_Deactivate();
    // While this is set, the inactivity close skips Descargar. It is cleared again on both the
    // normal path and the exception path.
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
    bool noExiste = false;
    QList<Rechazo> duplicados;  // documents not activated: their number is active at their bank
    try {
        for (int r = 1; r <= filas; ++r) {
            // A row shown as erroneous is left alone; the store keeps an erroneous document as
            // it is too, whatever the row showed.
            if (!s->SelModeSelected(r) || s->PictureIndex(kColImagen, r) == 9) continue;
            Comprobacion duplicado;
            const int error = CTalonesCtrl().UpdateEstadoTalon(
                Estado, ParteEntera(s->GetText(kColIdTalon, r), SeparadorDecimal()), IdRemesa, &duplicado);
            if (error == kTalonNoExiste) noExiste = true;
            else if (error == kTalonDuplicado) duplicados << *duplicado;
            else if (error != 0)
                throw AppError(error, QStringLiteral("No se ha podido cambiar el estado del documento (error %1).").arg(error));
        }
    } catch (...) {
        Carga_Spr_Talones();
        throw;
    }
    if (noExiste) AvisarTalonNoExiste();
    for (const Rechazo& r : duplicados) MsgBox(r.texto, MsgButtons::Ok, r.icono, r.titulo);
    Carga_Spr_Talones();
}

// Returns the id text of the first selected remittance row, or an empty string when none is
// selected.
QString frmVTL::BuscaPrimerSeleccionado() const {
    const QList<int> sel = sprGrid[0]->SelectedRows();
    return sel.isEmpty() ? QString() : sprGrid[0]->GetText(kColIdRemesa, sel.first());
}

// --- Exit, change of user, inactivity -------------------------------------------------

void frmVTL::mnuArchivo_Cambio_Usuario_Click() {
    // Only Yes goes on. The window is unloaded before the logon is shown.
    if (MsgBox(Recurso(674) + QLatin1Char(' ') + Recurso(51), MsgButtons::YesNo, MsgIcon::Question, Recurso(675)) !=
        MsgAnswer::Yes)
        return;
    Descargar();
    MostrarLogon();
}

// Goes through closeEvent, so edits end and the exit is confirmed.
void frmVTL::mnuArchivo_Salir_Click() { close(); }

void frmVTL::TmrInactividad_Timer() {
    try {
        // TickInactividad decides when the time is up.
        if (TickInactividad(TmrInactividad)) CierreInactividad();
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, TituloPrograma());
    }
}

void frmVTL::CierreInactividad() {
    // The window may be gone by the time the callback runs; self is checked before Descargar.
    QPointer<frmVTL> self(this);
    DetenerLectora();
    DescargarVentanasYTerminar([self] {
                                   GuardarYLiberarBBDD();
                                   // Skipped while a document window is open for modification,
                                   // since gblnModificandoTalon is set.
                                   if (self && !gblnModificandoTalon) self->Descargar();
                                   QuitarHookRaton(glngInactividad);
                                   FinPrograma(0);
                               });
    // What is being typed is stored before the database is put away; once the close is
    // under way, so that a refusal's message is closed with the other windows instead of
    // waiting for someone to answer it.
    TerminarEdicion();
}
