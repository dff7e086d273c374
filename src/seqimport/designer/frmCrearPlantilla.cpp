/*
 * The window owns a DisenadorPlantilla, m_d, that holds the template's state and rules. Each
 * command calls into m_d, opens a dialog or a file box, and the caller then runs Refrescar, which
 * copies m_d's trees, data labels and button flags onto the widgets. The dialogs reach back
 * through Disenador() and the public labels. Messages from m_d.Cargar are kept until Form_Load can
 * show them. Saving writes the template together with the working options file through
 * ArchivosPlantilla. Opening reads both back and installs the options as the working file.
 * m_pintando is true while the trees are being repainted so that the tree handlers ignore that
 * work.
 */
#include "seqimport/designer/frmCrearPlantilla.h"

#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "seqimport/designer/ArchivosPlantilla.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/SustitucionPlantilla.h"
#include "seqimport/designer/ModeloDocumentoUsuario.h"
#include "seqimport/designer/frmCampo.h"
#include "seqimport/designer/frmLineas.h"
#include "seqimport/designer/frmOpcImport.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QSet>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The image list shared by both trees: 1 table or line, 2 free field, 3 associated field,
// 5 a long database field holding one association.
QIcon Imagen(int n) {
    // Each picture is drawn once per number and then served from the cache. Any number other than
    // 1, 2 or 3 gets the amber circle.
    static QHash<int, QIcon> cache;
    if (cache.contains(n)) return cache.value(n);
    // The pixmap is filled transparent so that only the drawn shape shows on the tree's
    // background.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (n) {
    case 1:
        g.setBrush(QColor(0xE8, 0xB8, 0x4A));
        g.setPen(QColor(0x9A, 0x70, 0x10));
        g.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 2, 2);
        break;
    case 2:
        g.setBrush(Qt::white);
        g.setPen(QColor(0x60, 0x60, 0x60));
        g.drawRect(QRectF(3.5, 2.5, 9, 11));
        break;
    case 3:
        g.setBrush(QColor(0x4C, 0xAF, 0x50));
        g.setPen(QColor(0x2E, 0x7D, 0x32));
        g.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        break;
    default:
        g.setBrush(QColor(0xFF, 0xB3, 0x00));
        g.setPen(QColor(0xC6, 0x80, 0x00));
        g.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        break;
    }
    // The painter must finish before the pixmap is turned into an icon.
    g.end();
    cache.insert(n, QIcon(p));
    return cache.value(n);
}

}  // namespace

// Controls are built first. Load messages are held in m_erroresCarga because the window is not on
// screen yet; Form_Load shows them.
frmCrearPlantilla::frmCrearPlantilla(CatalogoEsquema catalogo, QWidget* parent)
    : VentanaVTL(parent), m_d(std::move(catalogo)) {
    setObjectName(QStringLiteral("frmCrearPlantilla"));
    setProperty("Tag", QStringLiteral("1252"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ConstruirControles();
    m_erroresCarga = m_d.Cargar();
    PrepararVentana(true);
    Refrescar();
}

// If the catalogue cannot be read, the error is shown and the designer still opens with a
// default-built catalogue.
void frmCrearPlantilla::Mostrar(QWidget* parent) {
    CatalogoEsquema catalogo;
    try {
        catalogo = CatalogoEsquema::Leer(gobjConexion());
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, Recurso(1000));
    }
    frmCrearPlantilla w(std::move(catalogo), parent);
    w.exec();
}

QString frmCrearPlantilla::TituloCambios() const { return Recurso(1202); }

void frmCrearPlantilla::Form_Load() {
    CentrarFormulario(this);
    try {
        TraducirFormulario(this);
    } catch (const AppError& e) {
        MostrarFallo(e);
    }
    // The layout is activated so that its minimum size reflects the translated captions. The size
    // only grows: for example, 1000x700 against a minimum of 1040x680 gives 1040x700.
    layout()->activate();
    setFixedSize(size().expandedTo(layout()->minimumSize()));
    // Each load message is shown once, then cleared so a later Form_Load does not repeat it.
    for (const QString& e : m_erroresCarga) MsgBox(e, MsgButtons::Ok, MsgIcon::Information, Recurso(1000));
    m_erroresCarga.clear();
    Refrescar();
}

void frmCrearPlantilla::changeEvent(QEvent* event) {
    // m_d.Activada runs only when the window gains activation, such as on coming back from one of
    // its dialogs, and not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) m_d.Activada();
    VentanaVTL::changeEvent(event);
}

// The range used is the one holding the current cell, or else the last one. A range from the first
// column to the last, with more than one column, counts as whole rows and sends -1s. Otherwise
// columns go to the core 1-based: view columns 3 to 6 with the current cell in column 5 give
// BloqueCambiado(4, 7, 6). A one-column model never counts as whole rows.
void frmCrearPlantilla::SeleccionRejilla() {
    const QItemSelection sel = sprDocumento->selectionModel()->selection();
    if (sel.isEmpty()) return;
    const QModelIndex actual = sprDocumento->selectionModel()->currentIndex();
    QItemSelectionRange rango = sel.last();
    for (const QItemSelectionRange& r : sel)
        if (r.contains(actual)) rango = r;
    const bool filasEnteras = rango.left() == 0 && rango.right() == m_modelo->columnCount() - 1 && m_modelo->columnCount() > 1;
    if (filasEnteras) m_d.BloqueCambiado(-1, -1, -1);
    else m_d.BloqueCambiado(rango.left() + 1, rango.right() + 1, actual.isValid() ? actual.column() + 1 : rango.left() + 1);
    Refrescar();
}

// setCurrentItem, clear and setExpanded below emit the tree signals that the click and collapse
// handlers listen to. m_pintando makes those handlers ignore them.
void frmCrearPlantilla::PintarArboles() {
    m_pintando = true;
    auto pintar = [](QTreeWidget* vista, const ArbolClaves& arbol) {
        // Same nodes as shown: texts and pictures updated in place, so that the item a click
        // arrived with lives on. Otherwise the tree is drawn again, keeping what was folded.
        QList<QTreeWidgetItem*> vistos;
        // The items are collected in the tree's pre-order and compared with arbol.Ids() position
        // by position.
        for (QTreeWidgetItemIterator it(vista); *it; ++it) vistos << *it;
        const QList<int> ids = arbol.Ids();
        // The layout counts as unchanged only when the counts match and each position has the same
        // id and the same parent id, with a top node's parent taken as -1.
        bool igual = vistos.size() == ids.size();
        for (int k = 0; igual && k < ids.size(); ++k) {
            const auto& n = arbol.N(ids[k]);
            QTreeWidgetItem* padre = vistos[k]->parent();
            igual = vistos[k]->data(0, Qt::UserRole).toInt() == ids[k] &&
                    (padre ? padre->data(0, Qt::UserRole).toInt() : -1) == n.padre;
        }
        QHash<int, QTreeWidgetItem*> items;
        if (igual) {
            for (int k = 0; k < ids.size(); ++k) items.insert(ids[k], vistos[k]);
        } else {
            // Folding is remembered by id. A node with children that was folded stays folded; any
            // other node with children, including a new one, opens expanded.
            QSet<int> plegados;
            for (QTreeWidgetItem* i : vistos)
                if (i->childCount() > 0 && !i->isExpanded()) plegados.insert(i->data(0, Qt::UserRole).toInt());
            vista->clear();
            for (int id : ids) {
                const auto& n = arbol.N(id);
                // Ids must list each parent before its children, because the parent's item is
                // looked up in items when the child is made.
                auto* item = n.padre < 0 ? new QTreeWidgetItem(vista) : new QTreeWidgetItem(items.value(n.padre));
                item->setData(0, Qt::UserRole, id);
                items.insert(id, item);
            }
            for (auto it = items.cbegin(); it != items.cend(); ++it)
                if (it.value()->childCount() > 0) it.value()->setExpanded(!plegados.contains(it.key()));
        }
        // Text, picture and tooltip are set only when they differ. UserRole+1 keeps the picture
        // number because icons cannot be compared.
        for (int id : ids) {
            const auto& n = arbol.N(id);
            QTreeWidgetItem* item = items.value(id);
            if (item->text(0) != n.texto) item->setText(0, n.texto);
            if (item->data(0, Qt::UserRole + 1).toInt() != n.imagen) {
                item->setIcon(0, Imagen(n.imagen));
                item->setData(0, Qt::UserRole + 1, n.imagen);
            }
            if (item->toolTip(0) != n.clave) item->setToolTip(0, n.clave);
        }
        // The current item follows arbol.Seleccionado(). When that id has no item, for instance
        // -1, the current item is cleared.
        QTreeWidgetItem* sel = items.value(arbol.Seleccionado());
        if (sel && vista->currentItem() != sel) vista->setCurrentItem(sel);
        else if (!sel && vista->currentItem()) vista->setCurrentItem(nullptr);
    };
    pintar(trwLineas, m_d.trwLineas);
    pintar(trwCampos, m_d.trwCampos);
    m_pintando = false;
}

// The trees are painted first. Then every data label, the catalogue footer labels and each
// command's enabled state are taken from m_d.
void frmCrearPlantilla::Refrescar() {
    PintarArboles();
    const EtiquetasDatos& d = m_d.datos;
    lblLinea->setText(d.Linea);
    lbldesde->setText(d.Desde);
    lblValor->setText(d.Valor);
    lblValor->setEnabled(d.ValorHabilitado);
    lblTamanoLinea->setText(d.Tamano);
    lblDescripcion->setText(d.Descripcion);
    lblTipoLinea->setText(d.Tipo);
    lblValor2->setText(d.Valor2);
    lblDesde2->setText(d.Desde2);
    lblTamano2->setText(d.Tamano2);
    lblTamano->setText(m_d.lblTamano);
    lblTipo->setText(m_d.lblTipo);
    const BotonesDisenador& b = m_d.botones;
    cmdNuevaLinea->setEnabled(b.NuevaLinea);
    cmdAbrirPlantilla->setEnabled(b.AbrirPlantilla);
    cmdGuardarPlantilla->setEnabled(b.GuardarPlantilla);
    cmdOpcionesPlantilla->setEnabled(b.OpcionesPlantilla);
    cmdBorrar->setEnabled(b.Borrar);
    cmdModificar->setEnabled(b.Modificar);
    cmdAltaCampo->setEnabled(b.AltaCampo);
    cmdAsociar->setEnabled(b.Asociar);
    cmdDesasociar->setEnabled(b.Desasociar);
}

// An empty Comprobacion shows nothing.
void frmCrearPlantilla::Mostrar(const Comprobacion& c) {
    if (c) MsgBox(c->texto, MsgButtons::Ok, c->icono, c->titulo);
}

void frmCrearPlantilla::MostrarFallo(const AppError& e) {
    // Errors numbered 32755 or 0 are dropped with no message. Any other error shows resource 1066,
    // the number, resource 1007 and the description.
    if (e.Number == 32755 || e.Number == 0) return;
    MsgBox(Recurso(1066) + QString::number(e.Number) + QLatin1Char(' ') + Recurso(1007) + QLatin1Char(' ') + e.Description,
           MsgButtons::Ok, MsgIcon::Information, Recurso(1000));
}

// ---- commands ----

void frmCrearPlantilla::cmdAbrirFichero_Click() {
    // The filter is written as description|pattern pairs, each ending in "|". A result of "*.*" or
    // "*.txt" is the box's proposed name returned unchanged, and is treated like a cancel.
    FileRequest r;
    r.filter = QStringLiteral("Todos los Archivos (*.*)|*.*|TXT (*.txt)|*.txt|");
    r.fileName = QStringLiteral("*.*");
    const QString ruta = MessageService::Instance().OpenFile(r);
    if (ruta.isEmpty() || ruta == QLatin1String("*.*") || ruta == QLatin1String("*.txt")) return;
    DocumentoUsuario doc;
    QString error;
    {
        // The busy cursor lasts only while the file loads. A failed load throws error 75 with the
        // path and the reason, which the command wrapper shows. The document is moved into the
        // model and not used again here.
        BusyCursorGuard espera;
        if (!doc.Cargar(ruta, error)) throw AppError(75, QStringLiteral("%1: %2").arg(ruta, error), QStringLiteral("frmCrearPlantilla"));
        m_modelo->Mostrar(std::move(doc));
    }
    // The path label, mstrRutaFichero and m_d.FicheroCargado change only after a successful load.
    lblPath->setText(QStringLiteral("Archivo : ") + ruta);
    mstrRutaFichero = ruta;
    m_d.FicheroCargado();
}

// mblnCambios is set whatever way the dialog closed.
void frmCrearPlantilla::cmdNuevaLinea_Click() {
    frmLineas dlg(this);
    dlg.intModo = 1;
    dlg.exec();
    m_d.mblnCambios = true;
}

void frmCrearPlantilla::cmdAltaCampo_Click() {
    // With no line to add to, nothing happens. Otherwise the dialog's hidden labels name that
    // line.
    const auto linea = m_d.LineaParaCampo();
    if (!linea) return;
    frmCampo dlg(this);
    dlg.lblClaveLinea->setText(linea->clave);
    dlg.lblLinea->setText(linea->texto);
    dlg.intModo = 1;
    dlg.exec();
    m_d.mblnCambios = true;
}

void frmCrearPlantilla::cmdModificar_Click() {
    // With no lines nothing happens and mblnCambios is left alone. A selected node at level 1
    // opens the field dialog; any other level opens the line dialog.
    if (m_d.trwLineas.Cuenta() == 0) return;
    const int id = m_d.trwLineas.Seleccionado();
    m_d.mintNivelLineas = m_d.trwLineas.Nivel(id);
    if (m_d.mintNivelLineas == 1) {
        const auto campo = m_d.EnviaDatosCampo();
        if (campo) {
            frmCampo dlg(this);
            dlg.lblClaveLinea->setText(campo->claveLinea);
            dlg.lblLinea->setText(campo->textoLinea);
            dlg.txtDescripcion->setText(campo->datos.descripcion);
            dlg.txtDesde->setText(campo->datos.desde);
            dlg.txtTamano->setText(campo->datos.tamano);
            dlg.cmbTipo->setEditText(campo->datos.tipo);
            if (!campo->datos.asociacion.isEmpty()) dlg.lblAsociado->setText(campo->datos.asociacion);
            dlg.intModo = 2;
            // The designer's labels are brought up to date with m_d before the dialog runs. Accept
            // checks its line box against these labels.
            Refrescar();
            dlg.exec();
            // Esc and the close box give the association back too.
            if (!dlg.AsociacionDevuelta() && !campo->datos.asociacion.isEmpty())
                Mostrar(m_d.Reasociar(campo->datos.asociacion, true));
        }
    } else if (id >= 0) {
        // The line's values are decoded from its key and preset in the line dialog.
        const ClavesPlantilla::DatosLinea l = ClavesPlantilla::LeerClaveLinea(m_d.trwLineas.N(id).clave);
        frmLineas dlg(this);
        dlg.txtDescripcion->setText(l.descripcion);
        dlg.txtValor->setText(l.valor);
        dlg.txtDesde->setText(l.desde);
        dlg.txtTamano->setText(l.tamano);
        dlg.txtValor2->setText(l.valor2);
        dlg.txtDesde2->setText(l.desde2);
        dlg.txtTamano2->setText(l.tamano2);
        dlg.intModo = 2;
        dlg.exec();
    }
    // This is reached after either dialog, and also when nothing is opened because no line node is
    // selected.
    m_d.mblnCambios = true;
}

void frmCrearPlantilla::cmdBorrar_Click() {
    // With no question to ask, nothing is deleted. Otherwise Borrar is told whether the answer was
    // Yes.
    const auto pregunta = m_d.PreguntaBorrar();
    if (!pregunta) return;
    const MsgAnswer r = MsgBox(*pregunta, MsgButtons::YesNo, MsgIcon::Question, Recurso(1000));
    m_d.Borrar(r == MsgAnswer::Yes);
}

void frmCrearPlantilla::cmdAsociar_Click() { Mostrar(m_d.Asociar()); }

void frmCrearPlantilla::cmdDesasociar_Click() { m_d.Desasociar(); }

void frmCrearPlantilla::cmdOpcionesPlantilla_Click() {
    frmOpcImport dlg(this);
    dlg.exec();
    m_d.mblnCambios = true;
}

void frmCrearPlantilla::cmdGuardarPlantilla_Click() {
    // A template cannot be saved until a working options file exists; message 1088 says so.
    const QString opcTrabajo = ArchivosPlantilla::RutaOpcionesTrabajo();
    if (!QFile::exists(opcTrabajo)) {
        MsgBox(Recurso(1088), MsgButtons::Ok, MsgIcon::Information, Recurso(1000));
        return;
    }
    // Each warning about mandatory items is only shown; the save goes on.
    for (const QString& aviso : m_d.AvisosObligatorios()) MsgBox(aviso, MsgButtons::Ok, MsgIcon::Information, Recurso(1000));
    FileRequest r;
    r.filter = QStringLiteral("SEC (*.sec *.SEC)|*.sec *.SEC|");
    r.fileName = m_rutaPlantilla.isEmpty() ? QStringLiteral("*.sec") : m_rutaPlantilla;
    r.confirmOverwrite = false;  // the question below is the one asked
    QString ruta = MessageService::Instance().SaveFile(r);
    // The box's own "*.sec" accepted as it was comes back as a path that names no file.
    const QString nombre = QFileInfo(ruta).fileName();
    if (ruta.isEmpty() || nombre.contains(QLatin1Char('*')) || nombre.contains(QLatin1Char('?'))) {
        MsgBox(Recurso(1080) + QStringLiteral("\r\n") + Recurso(1081), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The path from NombrePlantilla is the one that is checked, saved, shown and proposed next
    // time.
    ruta = ArchivosPlantilla::NombrePlantilla(ruta);
    for (;;) {
        // What stands there now (a save of it cut short finished first) is what the question is
        // about, and what the save replaces: another copy that saves or removes the template
        // meanwhile has the clerk asked again about what is there then.
        const std::optional<SustitucionPlantilla::Par> actual = SustitucionPlantilla::LeerSiExiste(ruta);
        if (actual &&
            MsgBox(OverwriteQuestion(ruta), MsgButtons::YesNo, MsgIcon::Question, OverwriteTitle()) != MsgAnswer::Yes)
            return;
        // The save is given what was read. When it returns false, the loop reads the place again
        // and asks again about what stands there then.
        if (ArchivosPlantilla::Guardar(ruta, m_d.RellenarFichero(), opcTrabajo, actual)) break;
    }
    // The change flag, the label and the proposed name change only after a save that succeeded.
    m_d.mblnCambios = false;
    lblPlantilla->setText(QStringLiteral("Plantilla : ") + ruta);
    m_rutaPlantilla = ruta;
}

void frmCrearPlantilla::cmdAbrirPlantilla_Click() {
    // The guard runs on every exit: a cancel, a success, or an exception from Abrir. It turns off
    // five node commands. The wrapper's Refrescar runs after it, so the buttons show as off.
    auto alFinal = qScopeGuard([this] {
        m_d.botones.Borrar = m_d.botones.AltaCampo = m_d.botones.Modificar = false;
        m_d.botones.Asociar = m_d.botones.Desasociar = false;
    });
    FileRequest r;
    r.filter = QStringLiteral("SEC (*.sec *.SEC)|*.sec *.SEC|");
    r.fileName = QStringLiteral("*.sec");
    const QString ruta = MessageService::Instance().OpenFile(r);
    // A cancel, or the proposed "*.sec" returned unchanged, resets the label and leaves the
    // designer and the options untouched.
    if (ruta.isEmpty() || ruta == QLatin1String("*.sec")) {
        lblPlantilla->setText(QStringLiteral("Plantilla : *.sec"));
        return;
    }
    // The template and its options as one save left them, the whole file read and checked
    // before the designer changes.
    const ArchivosPlantilla::PlantillaAbierta abierta = ArchivosPlantilla::Abrir(ruta);
    // Each message from loading the template into the designer is shown in turn.
    for (const QString& e : m_d.AbrirPlantilla(abierta.plantilla))
        MsgBox(e, MsgButtons::Ok, MsgIcon::Information, Recurso(1000));
    lblPlantilla->setText(QStringLiteral("Plantilla : ") + ruta);
    mstrRutaFichero = ruta;
    m_rutaPlantilla = ruta;
    // The template's options become the working options file only after the template has reached
    // the designer.
    ArchivosPlantilla::PonerOpcionesTrabajo(abierta.opciones, ArchivosPlantilla::RutaOpcionesTrabajo());
}
