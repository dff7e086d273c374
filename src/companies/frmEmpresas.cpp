/*
 * Window listing every company, where the acting administrator creates, modifies and deletes
 * companies and opens the user list of the chosen ones. CargarEmpresas fills the two-column grid
 * from COrdenantesCtrl; it runs on load, after each editor closes, and after deletes. Modify,
 * Delete and Accept each check again that a company is still stored before acting on it, because
 * another copy of the program may have deleted it. Companies found gone are reported with a single
 * message. mlngIdAdministrador is passed on to the editor and to each user list.
 */
#include "companies/frmEmpresas.h"

#include "base/AppError.h"
#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/MessageService.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "companies/COrdenantesCtrl.h"
#include "companies/frmAnadirEmpresa.h"
#include "app/ui/MostrarRechazo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Empresas");

// Spread columns count from 1, so the key is column 1 and the description column 2.
enum Columna { ColClave = 1, ColDescripcion };

// Pictures of the three buttons above the grid: a new sheet, a pencil and a red cross.
QIcon Dibujo(int tipo) {
    // The icon is a 22×22 transparent pixmap. tipo 0 draws the sheet, 1 the pencil, and any other
    // value the cross.
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (tipo) {
    case 0: {  // Nueva
        QPainterPath hoja;
        // Half-pixel coordinates centre each one-pixel outline on a pixel row, so the antialiased
        // edges stay sharp.
        hoja.moveTo(4.5, 2.5);
        hoja.lineTo(13.5, 2.5);
        hoja.lineTo(17.5, 6.5);
        hoja.lineTo(17.5, 19.5);
        hoja.lineTo(4.5, 19.5);
        hoja.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 90), 1.0));
        p.setBrush(Qt::white);
        p.drawPath(hoja);
        p.setPen(QPen(QColor(20, 130, 40), 2.4));
        p.drawLine(QPointF(14.5, 11.0), QPointF(14.5, 20.0));
        p.drawLine(QPointF(10.0, 15.5), QPointF(19.0, 15.5));
        break;
    }
    case 1: {  // Modificar
        // The pencil is drawn around the centre (11,11) and rotated 45°. Along its axis the body
        // runs from -9 to 4, the tip from 4 to 9.5 and the end cap from -10.5 to -8.
        p.translate(11, 11);
        p.rotate(45);
        p.setPen(QPen(QColor(70, 70, 70), 1.0));
        p.setBrush(QColor(235, 180, 40));
        p.drawRect(QRectF(-3, -9, 6, 13));
        p.setBrush(QColor(240, 210, 170));
        QPainterPath punta;
        punta.moveTo(-3, 4);
        punta.lineTo(3, 4);
        punta.lineTo(0, 9.5);
        punta.closeSubpath();
        p.drawPath(punta);
        p.setBrush(QColor(220, 120, 140));
        p.drawRect(QRectF(-3, -10.5, 6, 2.5));
        break;
    }
    default: {  // Eliminar
        p.setPen(QPen(QColor(200, 30, 30), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(17, 17));
        p.drawLine(QPointF(17, 5), QPointF(5, 17));
        break;
    }
    }
    // The painter is ended before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

// The button shows only a picture, so its help text serves as both the tooltip and the accessible
// name.
BotonComando* BotonDibujo(QWidget* padre, const char* nombre, const QString& ayuda, int dibujo) {
    auto* b = new BotonComando(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setIcon(Dibujo(dibujo));
    b->setIconSize(QSize(22, 22));
    return b;
}

}  // namespace

frmEmpresas::frmEmpresas(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmEmpresas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Asociar Empresas"));

    cmdNueva = BotonDibujo(this, "cmdNueva", QStringLiteral("Nueva"), 0);
    cmdModificar = BotonDibujo(this, "cmdModificar", QStringLiteral("Modificar"), 1);
    cmdEliminar = BotonDibujo(this, "cmdEliminar", QStringLiteral("Eliminar"), 2);

    sprEmpresas = new Spread(this);
    sprEmpresas->setObjectName(QStringLiteral("sprEmpresas"));
    // Extended selection lets several rows be chosen at once; Delete and Accept both walk over
    // every selected row.
    ConfigurarGrid(sprEmpresas, {{ColClave, "0632", 12}, {ColDescripcion, "0659", 38}},
                   Spread::OperationMode::ExtendedSelect);
    sprEmpresas->SetLockAll(true);
    sprEmpresas->horizontalHeader()->setStretchLastSection(true);  // the names fill the width
    const QFontMetrics fm(sprEmpresas->font());
    // The minimum width is 52 zero-widths plus 30 pixels, enough for the 12- and 38-character
    // columns; the minimum height is 16 text lines.
    sprEmpresas->setMinimumSize(fm.horizontalAdvance(QLatin1Char('0')) * 52 + 30, fm.height() * 16);

    cmdAceptar = NuevoBoton(this, "cmdAceptar", "0001", QStringLiteral("&Aceptar"));
    cmdCancelar = NuevoBoton(this, "cmdCancelar", "0002", QStringLiteral("&Cancelar"));

    auto* herramientas = new QHBoxLayout;
    herramientas->addWidget(cmdNueva);
    herramientas->addWidget(cmdModificar);
    herramientas->addWidget(cmdEliminar);
    herramientas->addStretch(1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(herramientas);
    principal->addWidget(sprEmpresas, 1);
    principal->addLayout(botones);
    // The window keeps the fixed size its layout asks for.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(cmdNueva, cmdModificar);
    setTabOrder(cmdModificar, cmdEliminar);
    setTabOrder(cmdEliminar, sprEmpresas);
    setTabOrder(sprEmpresas, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);

    connect(cmdNueva, &QPushButton::clicked, this, &frmEmpresas::cmdNueva_Click);
    connect(cmdModificar, &QPushButton::clicked, this, &frmEmpresas::cmdModificar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmEmpresas::cmdEliminar_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmEmpresas::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    PrepararVentana();
}

void frmEmpresas::Registrar() {
    // Each request builds the window on the stack, hands it the acting user and runs it modally;
    // the window is destroyed when exec returns.
    RegistrarFrmEmpresas([](QWidget* padre, long lngIdAdministrador) {
        frmEmpresas ventana(padre);
        ventana.mlngIdAdministrador = lngIdAdministrador;
        ventana.exec();
    });
}

void frmEmpresas::Form_Load() {
    try {
        // A translation failure is shown, and the window still loads with its built-in texts.
        TraducirFormulario(this);
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
    }
    CentrarFormulario(this);
    CargarEmpresas();
}

void frmEmpresas::CargarEmpresas() {
    try {
        const QList<FilaEmpresa> filas = COrdenantesCtrl().LoadSpreadordenantesUsuario(false);
        // Drawing is paused while the grid fills. Setting the row count to 0 and then to the new
        // count drops every old row before the new ones are written.
        sprEmpresas->SetReDraw(false);
        sprEmpresas->SetMaxRows(0);
        sprEmpresas->SetMaxRows(int(filas.size()));
        int fila = 0;
        for (const FilaEmpresa& f : filas) {
            ++fila;
            sprEmpresas->SetText(ColClave, fila, f.strIdOrdenante);
            sprEmpresas->SetText(ColDescripcion, fila, f.strDescripcion);
        }
        sprEmpresas->SetReDraw(true);
        sprEmpresas->LockBlock(1, 1);
        // An active cell is set only when the grid has rows.
        if (fila > 0) sprEmpresas->SetActiveCell(1, 1);
    } catch (const AppError& e) {
        // Redraw is switched back on in the error path, so a failed load never leaves the grid
        // frozen.
        sprEmpresas->SetReDraw(true);
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
    }
}

// The editor runs modally with this window as parent. Whether it was accepted or cancelled, the
// list is reloaded afterwards unless the application is closing.
void frmEmpresas::AbrirEditor(const QString& strMotivo, const QString& strCIF) {
    frmAnadirEmpresa editor(this);
    editor.strMotivo = strMotivo;
    editor.strCIF = strCIF;
    editor.lngIdAdministrador = mlngIdAdministrador;
    editor.exec();
    if (CerrandoAplicacion()) return;
    CargarEmpresas();
}

void frmEmpresas::cmdNueva_Click() { AbrirEditor(QStringLiteral("ALTA"), QString()); }

void frmEmpresas::cmdModificar_Click() {
    const int fila = sprEmpresas->ActiveRow();
    // With no active row the key is empty: the existence check below is skipped and the editor
    // opens with an empty key.
    const QString clave = fila > 0 ? sprEmpresas->GetText(ColClave, fila) : QString();
    try {
        // A company another copy has deleted meanwhile opens no editor.
        if (!clave.isEmpty() && !COrdenantesCtrl().Existeordenante(clave)) {
            MostrarRechazo(COrdenantesCtrl::EmpresaNoExisteAlModificar(), this);
            CargarEmpresas();
            return;
        }
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
        return;
    }
    AbrirEditor(QStringLiteral("MODIFICACION"), clave);
}

void frmEmpresas::cmdEliminar_Click() {
    // An empty grid ignores Delete.
    if (sprEmpresas->MaxRows() == 0) return;
    if (sprEmpresas->SelModeSelCount() == 0) {
        MsgBox(QStringLiteral("Debe seleccionar las empresas a eliminar"), MsgButtons::Ok, MsgIcon::Information, kTitulo);
        return;
    }
    if (MsgBox(QStringLiteral("¿Desea eliminar las Empresas Seleccionadas?"), MsgButtons::YesNo, MsgIcon::Question,
               kTitulo) != MsgAnswer::Yes)
        return;
    COrdenantesCtrl ctrl;
    bool perdidas = false;  // rows whose company another copy has deleted
    // Each selected row is deleted on its own: an error on one row is shown and the loop goes on
    // to the next.
    for (int fila = 1; fila <= sprEmpresas->MaxRows(); ++fila) {
        if (!sprEmpresas->SelModeSelected(fila)) continue;
        try {
            // Its remittances are asked by the delete itself, under the write lock.
            const ResultadoOrdenante r = ctrl.Deleteordenante(sprEmpresas->GetText(ColClave, fila));
            // A refusal because of remittances is shown for each row that has one; companies
            // already gone are only noted and reported once after the loop.
            if (r == ResultadoOrdenante::ConRemesas) MostrarRechazo(COrdenantesCtrl::EmpresaConRemesas(), this);
            else if (r == ResultadoOrdenante::SinEmpresa) perdidas = true;
        } catch (const AppError& e) {
            MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
        }
    }
    if (perdidas) EmpresaYaNoExiste();
    // The list is reloaded after every delete run, even when nothing was removed.
    CargarEmpresas();
}

void frmEmpresas::EmpresaYaNoExiste() {
    MsgBox(CEnlacesUsuarioEmpresa::EmpresaNoExiste(), MsgButtons::Ok, MsgIcon::Information, kTitulo);
}

void frmEmpresas::cmdAceptar_Click() {
    bool perdidas = false;
    // The user lists open one after another, in row order, one for each selected company that is
    // still stored.
    for (int fila = 1; fila <= sprEmpresas->MaxRows(); ++fila) {
        if (!sprEmpresas->SelModeSelected(fila)) continue;
        const QString clave = sprEmpresas->GetText(ColClave, fila);
        try {
            // No user list for a company another copy has deleted.
            if (!COrdenantesCtrl().Existeordenante(clave)) {
                perdidas = true;
                continue;
            }
        } catch (const AppError& e) {
            MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
            // An error during the existence check ends the whole run at once, without the notice
            // or the reload.
            return;
        }
        MostrarFrmUsuarios(this, clave, sprEmpresas->GetText(ColDescripcion, fila).trimmed(), mlngIdAdministrador);
        // The run stops when the application is closing or this window has been hidden while a
        // user list was open.
        if (CerrandoAplicacion() || !isVisible()) return;
    }
    // The notice and the reload happen only when at least one selected company had gone.
    if (!perdidas) return;
    EmpresaYaNoExiste();
    CargarEmpresas();
}
