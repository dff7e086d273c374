// The main window: the search and the commands that open other windows.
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

// --- Search ---------------------------------------------------------------------------

void frmVTL::mnuEdicion_Buscar_Click() {
    // The command does nothing while its menu entry is disabled, whoever calls it.
    if (!mnuEdicion_Buscar->isEnabled()) return;
    // Form_Activate at the end pairs with this call; neither branch returns early, so every path
    // reaches it.
    Form_Deactivate();
    if (EsVistaRemesas()) {
        FrmBusquedaRemesas frm(this, sprGrid[0]);
        frm.exec();
        // Only a found row (lngFila above 0) replaces the stored column, text and row. A cancelled
        // dialog leaves the previous search for Find Next to continue.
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
            // Document hits are kept in lngRowSelOrd, apart from lngRowSelRem, so each view
            // resumes its own search.
            lngRowSelOrd = frm.lngFila;
        }
    }
    Form_Activate();
}

void frmVTL::mnuEdicion_BuscarSig_Click() {
    // The text and column are set only by a successful search above, so before one Find Next does
    // nothing.
    if (strBusqueda.isEmpty() || ColElegida == 0) return;
    if (EsVistaRemesas()) {
        // The search resumes one row after the last hit, so a hit on row 7 makes the next search
        // start at row 8. The row it returns becomes the next starting point.
        lngRowSelRem = BuscarEnGrid(sprGrid[0], strBusqueda, ColElegida, int(lngRowSelRem + 1), kColImporteRemesa);
    } else if (EsVistaTalones()) {
        lngRowSelOrd = BuscarEnGrid(sprGrid[1], strBusqueda, ColElegida, int(lngRowSelOrd + 1), kColImporteTalon);
    }
}

// --- Commands that open other windows -------------------------------------------------

void frmVTL::mnuArchivo_Generar_Fich_Envio_Click() {
    // A blank setting is refused here like a path that is not an existing file, and the export
    // window is not opened.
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
    // With the remittance grid hidden, the document list is read again. Otherwise the selected
    // node's remittance list is reloaded, but only when the node's caption maps to a type code.
    if (!sprGrid[0]->isVisible()) {
        Carga_Spr_Talones();
        return;
    }
    if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado))
        if (!RV::CodigoDeEtiqueta(n->text(0)).isEmpty()) Carga_Spr_remesas(n->text(0));
}

void frmVTL::mnuArchivo_Importar_CSB_Click() {
    Form_Deactivate();
    // Type 0 imports all data and is followed by a reload of the visible list.
    AbrirVentana(QStringLiteral("FrmImportacion"), this, {{QStringLiteral("TipoImportacion"), 0}});
    RecargaTrasImportar();
    Form_Activate();
}

void frmVTL::mnuArchivo_Importar_BeneCSB_Click() {
    Form_Deactivate();
    // Type 1 imports clients only, and no reload follows.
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
    // The document grid shows client names, so it is read again after maintenance, but only when
    // it holds rows.
    if (sprGrid[1]->MaxRows() > 0) Carga_Spr_Talones();
    Form_Activate();
}

void frmVTL::mnuHerram_Mante_Ordenantes_Click() {
    Form_Deactivate();
    MostrarFrmMantenimientoOrdenantes(this);
    Form_Activate();
}

void frmVTL::mnuHerram_Historicos_Click() {
    // With nothing selected, Val gives 0, which skips the check and opens the history without a
    // remittance.
    const double remesa = Val(BuscaPrimerSeleccionado());
    // Another copy's remittance under the row's key is not ours to list.
    if (remesa != 0 && !RemesaSigue(remesa)) return;
    Form_Deactivate();
    // Besides dblRemesa, the window gets the type of the list now shown.
    AbrirVentana(QStringLiteral("FrmHistorico"), this,
                 {{QStringLiteral("dblRemesa"), remesa}, {QStringLiteral("strTipoRemesa"), m_tipoRemesas}});
    Form_Activate();
}

void frmVTL::mnuHerram_ConsultaLog_Click() { AbrirVentana(QStringLiteral("FrmConsultaLog"), this); }

void frmVTL::mnuHerram_Config_Click() {
    FrmConfiguracion frm(TmrInactividad, this);
    frm.exec();
}

// An empty argument compacts, and "R" repairs.
void frmVTL::mnuHerram_Compact_Click() { CompactarRepararBBDD(QString()); }
void frmVTL::mnuHerram_Reparar_Click() { CompactarRepararBBDD(QStringLiteral("R")); }
void frmVTL::mnuHerram_CopiaSegur_Click() { CopiaSeguridadBBDD(); }

void frmVTL::mnuAyuda_AcercaDe_Click() {
    frmAbout frm(this);
    frm.exec();
}

// The help file beside the program, opened as a local file by the desktop's viewer.
void frmVTL::mnuAyuda_Ayuda_Click() {
    const QString ayuda = CarpetaPrograma() + QStringLiteral("/Talvesa.html");
    // Message 7916 shows when the file is missing or the desktop cannot open it.
    if (!QFileInfo(ayuda).isFile() || !AbrirUrl(QUrl::fromLocalFile(ayuda)))
        MsgBox(Recurso(7916), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
}

// The logo opens the configured web address, only when it is an http or https address.
void frmVTL::imgLogo_Click() {
    const QUrl url(gstrURL.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        // A blank setting is ignored silently, and only a wrong non-blank address shows message
        // 7924.
        if (!gstrURL.trimmed().isEmpty()) MsgBox(Recurso(7924), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        return;
    }
    AbrirUrl(url);
}
