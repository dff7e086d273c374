// The main window: the remittance tree, the two lists and the totals.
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
    ResituarNodo();
}

// The selected node found again by its key after the tree changed; a remittance node that
// has gone gives its type node.
void frmVTL::ResituarNodo() {
    if (m_claveNodo.isEmpty()) return;
    const QString claveTipo = RV::ClaveTipo(RV::EtiquetaDeClave(m_claveNodo));
    QTreeWidgetItem* tipo = nullptr;
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = tvwDatos->topLevelItem(i);
        if (t->data(0, RolClave).toString() == claveTipo) tipo = t;
        if (t->data(0, RolClave).toString() == m_claveNodo) {
            lngNodeSeleccionado = IndiceNodo(t);
            return;
        }
        for (int c = 0; c < t->childCount(); ++c)
            if (t->child(c)->data(0, RolClave).toString() == m_claveNodo) {
                lngNodeSeleccionado = IndiceNodo(t->child(c));
                return;
            }
    }
    if (!tipo) return;
    m_claveNodo = claveTipo;
    lngNodeSeleccionado = IndiceNodo(tipo);
}

QTreeWidgetItem* frmVTL::NodoDeClave(const QString& clave) const {
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = tvwDatos->topLevelItem(i);
        if (t->data(0, RolClave).toString() == clave) return t;
        for (int c = 0; c < t->childCount(); ++c)
            if (t->child(c)->data(0, RolClave).toString() == clave) return t->child(c);
    }
    return nullptr;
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
    ResituarNodo();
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
    // The selected node, found again after the rebuild.
    lngNodeSeleccionado = IndiceNodo(actual);
    m_claveNodo = actual->data(0, RolClave).toString();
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

long frmVTL::IndiceNodo(const QTreeWidgetItem* nodo) const {
    long n = 0;
    for (int i = 0; nodo && i < tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = tvwDatos->topLevelItem(i);
        ++n;
        if (t == nodo) return n;
        if (nodo->parent() == t) return n + 1 + t->indexOfChild(const_cast<QTreeWidgetItem*>(nodo));
        n += t->childCount();
    }
    return 0;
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
    // An edit in progress ends before the click changes the current remittance and the
    // lists. A description stored rebuilds the tree (and selects the node of the list it was
    // typed in): the clicked node is found again by its key and selected.
    if (EdicionEnCurso()) {
        const QString clave = nodo->data(0, RolClave).toString();
        TerminarEdicion();
        nodo = NodoDeClave(clave);
        if (!nodo) return;
        QSignalBlocker b(tvwDatos);
        tvwDatos->setCurrentItem(nodo);
    }
    const int nivel = intGet_Nivel_Nodo(nodo);
    if (nivel != 0 && !RemesaDelNodoSigue(nodo)) return;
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
        // The list's load has made its first remittance the current one, with its totals.
        if (sprGrid[0]->MaxRows() > 0) sprGrid[0]->SetActiveCell(kColIdRemesa, 1);
    }
    sprGrid[1]->setVisible(nivel == 1);
    sprGrid[0]->setVisible(nivel == 0);
    stbMemo->setText(nodo->text(0));
    lngNodeSeleccionado = IndiceNodo(nodo);
    m_claveNodo = nodo->data(0, RolClave).toString();
}

bool frmVTL::RemesaDelNodoExiste(QTreeWidgetItem* nodo) {
    const QString clave = nodo->data(0, RolClave).toString();
    return CRemesasCtrl().ExisteRemesa(
        RemesaMostrada{RV::IdDeClave(clave), gstrIdOrdenante, CodigoDeEtiqueta(RV::EtiquetaDeClave(clave))});
}

bool frmVTL::RemesaDelNodoSigue(QTreeWidgetItem* nodo) {
    if (RemesaDelNodoExiste(nodo)) return true;
    const Rechazo r = CRemesasCtrl::RemesaNoExiste();
    MsgBox(r.texto, MsgButtons::Ok, r.icono, r.titulo);
    MostrarTipoDelNodo(nodo);
    return false;
}

void frmVTL::MostrarTipoDelNodo(QTreeWidgetItem* nodo) {
    const QString etiqueta = RV::EtiquetaDeClave(nodo->data(0, RolClave).toString());
    // The type's nodes read again (the gone one is deleted once this event is over) and the
    // type's list shown in place of the remittance's documents.
    CargaRemesasTipo(etiqueta);
    if (QTreeWidgetItem* tipo = NodoDeClave(RV::ClaveTipo(etiqueta))) {
        {
            QSignalBlocker b(tvwDatos);
            tvwDatos->setCurrentItem(tipo);
        }
        tvwDatos_NodeClick(tipo);
    }
}

void frmVTL::Carga_Spr_remesas(const QString& strTipo) {
    // What is being typed into either grid is stored (or refused) before the rows go.
    TerminarEdicion();
    ++m_cargasListas;
    m_tipoRemesas = CodigoDeEtiqueta(strTipo);
    Spread* s = sprGrid[0];
    // An edit that leaving its cell leaves open (the document grid off the amount column).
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
    }
    lblMemo->setText(SetlblMemo(QStringLiteral("0116")));
    s->setVisible(true);
    sprGrid[1]->setVisible(false);
    OrdenarSpread(s, -1);
    // Row 1 as the list now stands (sorted) is the selected row, the current remittance and
    // the one the totals describe.
    s->ClearSelectionFlags();
    if (s->MaxRows() == 0) {
        VaciaTotales();
        IdRemesa = 0;
        AplicarEstado(EstadoComandos::ListaVacia());
    } else {
        s->SetSelModeSelected(1, true);
        s->SetActiveCell(kColImagen, 1);
        IdRemesa = ParteEntera(s->GetText(kColIdRemesa, 1), SeparadorDecimal());
        AplicarEstado(EstadoComandos::RemesasConFilas(s->PictureIndex(kColImagen, 1) == 1));
        RellenaTotalesRemesa();
    }
    s->SetReDraw(true);
    AjustaColumnas();
}

void frmVTL::Carga_Spr_Talones() {
    // What is being typed into either grid is stored (or refused) before the rows go.
    TerminarEdicion();
    ++m_cargasListas;
    Spread* s = sprGrid[1];
    // An edit that leaving its cell leaves open (the document grid off the amount column).
    if (s->GetOperationMode() == Spread::OperationMode::Normal) s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetReDraw(false);
    bool correcto = true;
    TotalesRemesa totales;
    {
        BusyCursorGuard reloj;
        try {
            s->SetMaxRows(0);
            // The grid keeps the keys of the remittance's documents, in id order, and reads the
            // rows it shows by key, a page at a time (FuenteTalones); the totals are counted in
            // the same pass as the keys.
            std::vector<double> claves;
            const long error = CTalonesCtrl().ClavesSprTalones(IdRemesa, claves, &totales);
            QPointer<frmVTL> ventana(this);
            s->SetFilasPorClave(std::make_shared<FuenteTalones>(IdRemesa, [ventana](const AppError& e) {
                                    if (ventana) ventana->AvisarErrorLectura(e);
                                }),
                                std::move(claves));
            s->SetLockAll(true);
            if (error != 0) throw AppError(error, QStringLiteral("No se han podido leer los documentos de la remesa (error %1).").arg(error));
        } catch (const AppError& e) {
            correcto = false;
            MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, TituloPrograma());
        }
    }
    OrdenarSpread(s, -1);
    if (correcto) {
        lblMemo->setText(SetlblMemo(QStringLiteral("0117")));
        lblMemo->setVisible(false);
        MostrarTotales(totales);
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
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, TituloPrograma());
    }
}
