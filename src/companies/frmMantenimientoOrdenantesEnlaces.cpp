// The company accounts window: the logged-on user's links to the accounts (one account or all
// of them), made and removed from the grid.
#include "companies/frmMantenimientoOrdenantes.h"
#include "companies/frmMantenimientoOrdenantesPiezas.h"

#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "companies/COrdenantesCtrl.h"

#include <QRadioButton>

using namespace PiezasMantenimientoOrdenantes;

// Acts only on a non-empty grid with an active row; if the user cancels it returns before
// ActualizarBotonesCuenta, so the buttons keep their state.
void frmMantenimientoOrdenantes::cmdAsociar_Click() {
    if (sprCuenta->MaxRows() == 0 || sprCuenta->ActiveRow() < 1) return;
    if (MsgBox(QStringLiteral("¿Desea asociar el usuario actual a la cuenta seleccionada?"), MsgButtons::OkCancel,
               MsgIcon::Information, Titulo()) != MsgAnswer::Ok)
        return;
    AsociarCuentasUsuario(false);
    ActualizarBotonesCuenta();
}

// Needs only a non-empty grid, not an active row, because every account of the company is linked.
void frmMantenimientoOrdenantes::cmdAsocTodos_Click() {
    if (sprCuenta->MaxRows() == 0) return;
    if (MsgBox(QStringLiteral("¿Desea asociar el usuario actual a todas las cuentas?"), MsgButtons::OkCancel,
               MsgIcon::Information, Titulo()) != MsgAnswer::Ok)
        return;
    AsociarCuentasUsuario(true);
    ActualizarBotonesCuenta();
}

void frmMantenimientoOrdenantes::AsociarCuentasUsuario(bool blnTodas) {
    if (sprCuenta->MaxRows() == 0) return;
    try {
        // When no row is active, row 1 is read, so the company still comes from the grid.
        const int fila = sprCuenta->ActiveRow() > 0 ? sprCuenta->ActiveRow() : 1;
        // An empty account string makes the write cover all the company's accounts; otherwise the
        // account is passed without its dashes.
        const QString cuenta = blnTodas ? QString() : QuitarGuionesCuenta(sprCuenta->GetText(ColCuenta, fila));
        const QString empresa = sprCuenta->GetText(ColOrdenante, fila);
        // The account, or the company, and the link are asked by the write itself.
        switch (COrdenantesCtrl().UpdateAsociacion(glngIdUsuario, empresa, cuenta).motivo) {
        // On success the grid is read again with the current filter: associated accounts only, or
        // all of them.
        case ResultadoOrdenante::Hecho: CargarCuentasEmpresa(OptCUeAsoc->isChecked()); break;
        case ResultadoOrdenante::SinCuenta: CuentaYaNoExiste(); break;
        case ResultadoOrdenante::SinEmpresa: EmpresaYaNoExiste(); break;
        // The link was already there: message 10818 is shown under title 10621. Any other result
        // is dropped without a message.
        case ResultadoOrdenante::YaAsociada:
            MsgBox(CargarRecurso(10818), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10621));
            break;
        default: break;
        }
    } catch (const AppError& e) {
        // A failed write shows text 10624 and the error description, and the grid is left as it
        // was.
        MsgBox(CargarRecurso(10624) + kSalto + e.Description, MsgButtons::Ok, MsgIcon::Critical, CargarRecurso(10621));
    }
}

// Unlike cmdAsociar_Click, the buttons are refreshed whether or not the user confirms.
void frmMantenimientoOrdenantes::cmdDesasociar_Click() {
    if (sprCuenta->MaxRows() == 0 || sprCuenta->ActiveRow() < 1) return;
    if (MsgBox(CargarRecurso(10672), MsgButtons::OkCancel, MsgIcon::Information, Titulo()) == MsgAnswer::Ok)
        DesasociarCuentasUsuario(false);
    ActualizarBotonesCuenta();
}

void frmMantenimientoOrdenantes::cmdDesasocTodos_Click() {
    if (sprCuenta->MaxRows() == 0) return;
    if (MsgBox(CargarRecurso(10672), MsgButtons::OkCancel, MsgIcon::Information, Titulo()) == MsgAnswer::Ok)
        DesasociarCuentasUsuario(true);
    ActualizarBotonesCuenta();
}

// Reads the row and the account the same way as AsociarCuentasUsuario, but has no already-linked
// case: results other than the three listed are ignored.
void frmMantenimientoOrdenantes::DesasociarCuentasUsuario(bool blnTodas) {
    if (sprCuenta->MaxRows() == 0) return;
    try {
        const int fila = sprCuenta->ActiveRow() > 0 ? sprCuenta->ActiveRow() : 1;
        const QString cuenta = blnTodas ? QString() : QuitarGuionesCuenta(sprCuenta->GetText(ColCuenta, fila));
        const QString empresa = sprCuenta->GetText(ColOrdenante, fila);
        switch (COrdenantesCtrl().DeleteAsociacion(glngIdUsuario, empresa, cuenta).motivo) {
        case ResultadoOrdenante::Hecho: CargarCuentasEmpresa(OptCUeAsoc->isChecked()); break;
        case ResultadoOrdenante::SinCuenta: CuentaYaNoExiste(); break;
        case ResultadoOrdenante::SinEmpresa: EmpresaYaNoExiste(); break;
        default: break;
        }
    } catch (const AppError& e) {
        // Unlike the link error, this message also gives the error's source before its
        // description.
        MsgBox(CargarRecurso(10625) + kSalto + e.Source + QLatin1Char(' ') + e.Description, MsgButtons::Ok,
               MsgIcon::Critical, CargarRecurso(10621));
    }
}

void frmMantenimientoOrdenantes::CuentaYaNoExiste() { NoExiste(COrdenantesCtrl::CuentaNoExiste()); }

void frmMantenimientoOrdenantes::EmpresaYaNoExiste() { NoExiste(COrdenantesCtrl::EmpresaNoExiste()); }

// The notice comes first, then the editor is cleared before the grid is read again, so it shows no
// account that is gone; the buttons then follow the new rows.
void frmMantenimientoOrdenantes::NoExiste(const Rechazo& aviso) {
    MostrarRechazo(aviso, this);
    LimpiarCuenta();
    CargarCuentasEmpresa(OptCUeAsoc->isChecked());
    ActualizarBotonesCuenta();
}
