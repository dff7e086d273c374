/*
 * Lists the users of one company, or every user, in a grid, and runs the commands on the selected
 * rows: create, modify, delete, switch active and associate with the company. Each command calls
 * CUsuariosCtrl and then reads the list again through Recargar, which follows the chosen radio
 * button, so the grid shows the store after every change. A user who has vanished goes through
 * NoExiste, which shows the rejection once and reloads. The acting user is mlngIdAdministrador, or
 * the session's user when it is 0, and both the editor and the deletions receive that id. The
 * caller sets the public members before exec, because Form_Load and the loaders read them.
 */
#include "logon/frmUsuarios.h"

#include "base/AppError.h"
#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/Spread.h"
#include "logon/CUsuariosCtrl.h"
#include "logon/frmMantUsuarios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// Grid columns are numbered from 1, to match the row loops below, which also run from 1.
enum Columna { ColImagen = 1, ColUsuario, ColDescripcion, ColIdUsuario, ColPassword, ColPermisos, ColActivo };

// An 18 by 18 ball with a little light on it.
QIcon Bola(const QColor& color) {
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(6.5, 6.5), 9.0);
    g.setColorAt(0.0, color.lighter(190));
    g.setColorAt(1.0, color.darker(130));
    p.setBrush(g);
    p.setPen(QPen(color.darker(170), 1.0));
    p.drawEllipse(QRectF(1.5, 1.5, 15.0, 15.0));
    p.end();
    return QIcon(pm);
}

}  // namespace

frmUsuarios::frmUsuarios(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmUsuarios"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("Tag", QStringLiteral("0059"));
    setWindowTitle(QStringLiteral("Gestión de Usuarios"));

    // Index 0 holds an empty icon, so that the indexes CargarUsuarios picks (1 inactive, 2 active)
    // point straight at the red and the green ball.
    ilsImagenes << QIcon() << Bola(QColor(200, 30, 30)) << Bola(QColor(30, 160, 40));

    lblEmpresa = new QLabel(this);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    QFont negrita = lblEmpresa->font();
    negrita.setBold(true);
    lblEmpresa->setFont(negrita);

    FraOrdenantes = new QGroupBox(QStringLiteral("Usuarios"), this);
    FraOrdenantes->setObjectName(QStringLiteral("FraOrdenantes"));
    OptOrdAsoc = new QRadioButton(QStringLiteral("Asociados a la empresa"), FraOrdenantes);
    OptOrdAsoc->setObjectName(QStringLiteral("OptOrdAsoc"));
    OptOrdTodos = new QRadioButton(QStringLiteral("Todos"), FraOrdenantes);
    OptOrdTodos->setObjectName(QStringLiteral("OptOrdTodos"));
    OptOrdTodos->setProperty("Tag", QStringLiteral("0072"));
    OptOrdAsoc->setChecked(true);
    auto* opciones = new QHBoxLayout(FraOrdenantes);
    opciones->addWidget(OptOrdAsoc);
    opciones->addSpacing(20);
    opciones->addWidget(OptOrdTodos);
    opciones->addStretch(1);

    sprUsuarios = new Spread(this);
    sprUsuarios->setObjectName(QStringLiteral("sprUsuarios"));
    // Columns given width 0 (the id, password, permissions and active flag) hold values the
    // commands read back from the row.
    ConfigurarGrid(sprUsuarios,
                   {{ColImagen, "                  Imagen", 2.5, Spread::CellType::Picture},
                    {ColUsuario, "0062", 11},
                    {ColDescripcion, "0063", 29.87},
                    {ColIdUsuario, "IdUsuario", 0},
                    {ColPassword, "Password", 0},
                    {ColPermisos, "Permisos", 0},
                    {ColActivo, "Activo", 0}},
                   Spread::OperationMode::ExtendedSelect);
    sprUsuarios->SetLockAll(true);
    // The last visible column reaches the right edge: no empty strip beside the headers.
    sprUsuarios->horizontalHeader()->setStretchLastSection(true);

    cmdAsociar = NuevoBoton(this, "cmdAsociar", "0070", QStringLiteral("A&sociar"));
    cmdDesasociar = NuevoBoton(this, "cmdDesasociar", "0569", QStringLiteral("&Desasociar"));
    cmdAlta = NuevoBoton(this, "cmdAlta", "0003", QStringLiteral("&Alta"));
    cmdBaja = NuevoBoton(this, "cmdBaja", "0004", QStringLiteral("&Baja"));
    cmdModificar = NuevoBoton(this, "cmdModificar", "0064", QStringLiteral("&Modificar"));
    cmdCancelar = NuevoBoton(this, "cmdCancelar", "0065", QStringLiteral("&Cerrar"));

    auto* asociacion = new QHBoxLayout;
    asociacion->addWidget(cmdAsociar);
    asociacion->addWidget(cmdDesasociar);
    asociacion->addStretch(1);
    auto* mantenimiento = new QHBoxLayout;
    mantenimiento->addWidget(cmdAlta);
    mantenimiento->addWidget(cmdBaja);
    mantenimiento->addWidget(cmdModificar);
    mantenimiento->addStretch(1);
    mantenimiento->addWidget(cmdCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(lblEmpresa);
    principal->addWidget(FraOrdenantes);
    principal->addWidget(sprUsuarios, 1);
    principal->addLayout(asociacion);
    principal->addSpacing(6);
    principal->addLayout(mantenimiento);

    // Wide enough for the visible columns, tall enough for a dozen users.
    const QFontMetrics fm(sprUsuarios->font());
    // 46 digit widths is a little over 43.37, the sum of the three nonzero column widths (2.5 + 11
    // + 29.87), and 30 pixels more are added to that.
    sprUsuarios->setMinimumSize(fm.horizontalAdvance(QLatin1Char('0')) * 46 + 30, fm.height() * 16);

    // The tab order runs top to bottom: the list choice, then the grid, then the association row,
    // then the maintenance row.
    setTabOrder(OptOrdAsoc, OptOrdTodos);
    setTabOrder(OptOrdTodos, sprUsuarios);
    setTabOrder(sprUsuarios, cmdAsociar);
    setTabOrder(cmdAsociar, cmdDesasociar);
    setTabOrder(cmdDesasociar, cmdAlta);
    setTabOrder(cmdAlta, cmdBaja);
    setTabOrder(cmdBaja, cmdModificar);
    setTabOrder(cmdModificar, cmdCancelar);

    connect(OptOrdAsoc, &QRadioButton::clicked, this, [this] { CargarUsuariosAsociados(); });
    connect(OptOrdTodos, &QRadioButton::clicked, this, [this] { CargarTodosUsuarios(); });
    connect(cmdAlta, &QPushButton::clicked, this, &frmUsuarios::cmdAlta_Click);
    connect(cmdModificar, &QPushButton::clicked, this, &frmUsuarios::cmdModificar_Click);
    connect(cmdBaja, &QPushButton::clicked, this, &frmUsuarios::cmdBaja_Click);
    connect(cmdAsociar, &QPushButton::clicked, this, &frmUsuarios::cmdAsociar_Click);
    connect(cmdDesasociar, &QPushButton::clicked, this, &frmUsuarios::cmdDesasociar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(sprUsuarios, &Spread::DblClick, this, &frmUsuarios::sprUsuarios_DblClick);

    PrepararVentana();
}

void frmUsuarios::Registrar() {
    // The window is created on the stack and shown modally. The three values have to be set before
    // exec, because Form_Load shows the description and the loaders use the company key.
    RegistrarFrmUsuarios([](QWidget* padre, const QString& strEmpresa, const QString& strDescEmpresa, long lngIdAdministrador) {
        frmUsuarios usuarios(padre);
        usuarios.strEmpresaElegida = strEmpresa;
        usuarios.strDescEmpresaElegida = strDescEmpresa;
        usuarios.mlngIdAdministrador = lngIdAdministrador;
        usuarios.exec();
    });
}

void frmUsuarios::Form_Load() {
    lblEmpresa->setText(QStringLiteral("Empresa : ") + strDescEmpresaElegida);
    // This matches OptOrdAsoc, which the constructor checked. An error in loading is shown inside
    // CargarUsuariosAsociados, so the translation below still runs.
    CargarUsuariosAsociados();
    try {
        TraducirFormulario(this);
    } catch (const AppError& e) {
        // A translation failure is reported, but the window still opens.
        MostrarError(e);
    }
}

void frmUsuarios::CargarUsuarios(const QString& strEmpresa) {
    const QList<FilaUsuario> filas = CUsuariosCtrl().loadSpreadUsuarios(strEmpresa);
    sprUsuarios->SetMaxRows(0);
    // The row count is first dropped to 0 and then set to the new count. Every row from 1 to that
    // count is then filled by the loop.
    sprUsuarios->SetMaxRows(int(filas.size()));
    int fila = 0;
    for (const FilaUsuario& f : filas) {
        ++fila;
        // An active user gets picture 2, the green ball, and an inactive one gets picture 1, the
        // red ball. The index is also passed with the picture.
        const int imagen = f.blnActivo ? 2 : 1;
        sprUsuarios->SetPicture(ColImagen, fila, ilsImagenes.value(imagen), imagen);
        sprUsuarios->SetText(ColUsuario, fila, f.strCodUsuario);
        sprUsuarios->SetText(ColDescripcion, fila, f.strNombre);
        sprUsuarios->SetText(ColIdUsuario, fila, QString::number(f.intIdUsuario));
        sprUsuarios->SetText(ColPermisos, fila, f.strPermisos);
        sprUsuarios->SetText(ColActivo, fila, f.strActivo);
    }
    sprUsuarios->LockBlock(1, 1);
    // The first cell is made active only when the list has rows, so an empty list leaves no active
    // row and the row commands return early.
    if (fila > 0) sprUsuarios->SetActiveCell(1, 1);
}

void frmUsuarios::CargarUsuariosAsociados() {
    try {
        CargarUsuarios(strEmpresaElegida);
        const bool filas = sprUsuarios->MaxRows() > 0;
        // Every row listed here is already associated with the company, so Asociar stays off. The
        // row commands are on only when there are rows.
        cmdAsociar->setEnabled(false);
        cmdDesasociar->setEnabled(filas);
        cmdBaja->setEnabled(filas);
        cmdModificar->setEnabled(filas);
    } catch (const AppError& e) {
        MostrarError(e);
    }
}

void frmUsuarios::CargarTodosUsuarios() {
    try {
        CargarUsuarios(QString());
        const bool filas = sprUsuarios->MaxRows() > 0;
        cmdAsociar->setEnabled(filas);
        cmdDesasociar->setEnabled(false);
        cmdBaja->setEnabled(filas);
        cmdModificar->setEnabled(filas);
    } catch (const AppError& e) {
        MostrarError(e);
    }
}

void frmUsuarios::Recargar() {
    // The list that was on screen is read again, so a command never switches the user from one
    // list to the other.
    if (OptOrdAsoc->isChecked()) CargarUsuariosAsociados();
    else CargarTodosUsuarios();
}

long frmUsuarios::IdFila(int fila) const {
    // The hidden id text is turned into a number with ParteEntera and the decimal separator of the
    // current settings.
    return long(ParteEntera(sprUsuarios->GetText(ColIdUsuario, fila), SeparadorDecimal()));
}

// For example, with mlngIdAdministrador 0 the result is glngIdUsuario. With 15 it is 15, whoever
// is logged in.
long frmUsuarios::IdActuante() const { return mlngIdAdministrador != 0 ? mlngIdAdministrador : glngIdUsuario; }

bool frmUsuarios::ActuanteEsAdministrador() const { return CUsuariosCtrl().ActuanteAdministrador(IdActuante()); }

bool frmUsuarios::AbrirEditor(long lngUsuario, bool blnAlta) {
    frmMantUsuarios editor(this);
    editor.mlngUsuario = lngUsuario;
    editor.mstrEmpresa = strEmpresaElegida;
    editor.mblnAlta = blnAlta;
    // mblnCargar is always the opposite of mblnAlta, so the editor is either empty for a new user
    // or filled from lngUsuario. It is never both.
    editor.mblnCargar = !blnAlta;
    editor.mlngIdActuante = IdActuante();
    // The result is true only when the editor was accepted. The callers reload either way.
    return editor.exec() == QDialog::Accepted;
}

void frmUsuarios::cmdAlta_Click() {
    try {
        AbrirEditor(0, true);
    } catch (const AppError& e) {
        MostrarError(e);
        // After an error the list is left as it was and not read again.
        return;
    }
    // While the application is closing, the list is not read again.
    if (CerrandoAplicacion()) return;
    Recargar();
}

void frmUsuarios::cmdModificar_Click() {
    // The active row, not the selection, chooses the user to modify. A value below 1 means there
    // is no row.
    const int fila = sprUsuarios->ActiveRow();
    if (fila < 1) return;
    try {
        const long id = IdFila(fila);
        // The user is checked first, so a row deleted elsewhere produces the not-found message and
        // a reload. It never opens an empty editor.
        if (!CUsuariosCtrl().ExisteIdUsuario(id)) {
            NoExiste(CUsuariosCtrl::UsuarioNoExiste());
            return;
        }
        // An administrator's row opens only when the acting user is an administrator too.
        // Otherwise the rejection is shown and nothing is reloaded.
        if (CUsuariosCtrl().blnAdministrador(id) && !ActuanteEsAdministrador()) {
            MostrarRechazo(CUsuariosCtrl::AdministradorNoModificable(), this);
            return;
        }
        AbrirEditor(id, false);
    } catch (const AppError& e) {
        MostrarError(e);
        return;
    }
    if (CerrandoAplicacion()) return;
    Recargar();
}

void frmUsuarios::cmdBaja_Click() {
    try {
        const QString titulo = CargarRecurso(10615);
        if (MsgBox(QStringLiteral("¿Desea borrar los usuarios seleccionados?"), MsgButtons::OkCancel, MsgIcon::Question,
                   titulo) != MsgAnswer::Ok)
            return;
        CUsuariosCtrl ctrl;
        // Each selected row is tried on its own. A rejected row shows its own message and does not
        // stop the rows after it.
        bool perdidos = false;  // rows whose user another copy has deleted
        for (int fila = 1; fila <= sprUsuarios->MaxRows(); ++fila) {
            if (!sprUsuarios->SelModeSelected(fila)) continue;
            // The system administrators' checks (the last one stays, and only one of them
            // deletes another) are made where the deletion is.
            Comprobacion rechazo;
            if (ctrl.EliminarUsuario(IdFila(fila), IdActuante(), rechazo)) continue;
            // EliminarUsuario returned false. If it gave no rejection, the user was missing, and
            // all such rows produce a single message after the loop.
            if (rechazo) MostrarRechazo(*rechazo, this);
            else perdidos = true;
        }
        if (perdidos) {
            NoExiste(CUsuariosCtrl::UsuarioNoExiste());
            // NoExiste has already reloaded, so the reload at the end is skipped.
            return;
        }
    } catch (const AppError& e) {
        MostrarError(e);
        return;
    }
    Recargar();
}

void frmUsuarios::cmdAsociar_Click() {
    CUsuariosCtrl ctrl;
    std::optional<Rechazo> perdido;  // a user (or the company) that another copy has deleted
    try {
        for (int fila = 1; fila <= sprUsuarios->MaxRows(); ++fila) {
            if (!sprUsuarios->SelModeSelected(fila)) continue;
            // Users missing from the store are remembered and the loop goes on with the others.
            const long id = sprUsuarios->GetText(ColIdUsuario, fila).toLong();
            if (ctrl.AsociarUsuario_Empresa(id, strEmpresaElegida)) continue;
            if (!ctrl.ExisteIdUsuario(id)) {
                // A missing user only records the not-found rejection, and the loop goes on.
                perdido = CUsuariosCtrl::UsuarioNoExiste();
            } else {
                // The user exists, so the failure is put down to the company. The loop stops here,
                // and the rows handled before stay associated.
                perdido = Rechazo{CEnlacesUsuarioEmpresa::EmpresaNoExiste(), CargarRecurso(10615), MsgIcon::Information, {}};
                break;
            }
        }
    } catch (const AppError& e) {
        // A command that ends in an error leaves the list as it was.
        MostrarError(e);
        return;
    }
    // When something was lost, a single message is shown, and NoExiste also reloads the list.
    if (perdido) NoExiste(*perdido);
    else Recargar();
}

void frmUsuarios::cmdDesasociar_Click() {
    CUsuariosCtrl ctrl;
    bool perdidos = false;
    try {
        for (int fila = 1; fila <= sprUsuarios->MaxRows(); ++fila) {
            if (!sprUsuarios->SelModeSelected(fila)) continue;
            const long id = sprUsuarios->GetText(ColIdUsuario, fila).toLong();
            // Every selected row is tried, whatever happened to the previous ones. Any failure
            // gives a single not-found message at the end.
            if (!ctrl.DesasociarUsuario_Empresa(id, strEmpresaElegida)) perdidos = true;
        }
    } catch (const AppError& e) {
        MostrarError(e);
        return;
    }
    if (perdidos) NoExiste(CUsuariosCtrl::UsuarioNoExiste());
    else Recargar();
}

void frmUsuarios::NoExiste(const Rechazo& rechazo) {
    // The message comes first and the reload after it, so the row of the vanished user goes from
    // the grid once the user has read why.
    MostrarRechazo(rechazo, this);
    Recargar();
}

void frmUsuarios::sprUsuarios_DblClick(int col, int row) {
    // Only a double click on the picture column of a data row switches the user. Clicks on other
    // columns and on the header do nothing.
    if (col != ColImagen || row < 1) return;
    const int fila = sprUsuarios->ActiveRow();
    if (fila < 1) return;
    try {
        CUsuariosCtrl ctrl;
        const long id = IdFila(fila);
        // blnEstado is true whenever the hidden Activo text is anything other than "-1". That
        // value goes to CambiaEstado together with the id.
        const bool blnEstado = sprUsuarios->GetText(ColActivo, fila) != QLatin1String("-1");
        // Whether the user is there, is no system administrator (who stays active, without a
        // word) and is as the row shows him is asked where the change is written.
        Comprobacion rechazo;
        if (!ctrl.CambiaEstado(id, blnEstado, rechazo)) {
            // A refusal with no rejection text leaves the grid untouched and shows nothing.
            if (!rechazo) return;
            // The two rejections are told apart by their text. The not-found one reloads through
            // NoExiste, and any other one is shown and then falls through to the reload below.
            if (rechazo->texto == CUsuariosCtrl::UsuarioNoExiste().texto) {
                NoExiste(*rechazo);
                return;
            }
            // Another copy switched him meanwhile: the row shows him as stored.
            MostrarRechazo(*rechazo, this);
        }
        // Redraw is off while the list is rebuilt, so the grid does not flicker. The cursor then
        // goes back to the same row number, which may now hold a different user if the list
        // changed meanwhile.
        sprUsuarios->SetReDraw(false);
        Recargar();
        sprUsuarios->SetActiveCell(1, fila);
        sprUsuarios->SetReDraw(true);
    } catch (const AppError& e) {
        // Redraw is turned back on in case the error was raised after it was turned off.
        sprUsuarios->SetReDraw(true);
        MostrarError(e);
    }
}
