// The client window's deletes: the client with its accounts and documents, or the account
// shown with its documents, each asked first and the window read again afterwards.
#include "clients/FrmMtoClientes.h"

#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "clients/CClientesCtrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Asks first, deletes, then reads every client again; the window is refreshed after any outcome
// that raises no error, even a refused delete, since the result of blnBajaCliente is not checked.
void FrmMtoClientes::cmdBajaCli_Click() {
    try {
        const QString clave = txtClaveCli->text().trimmed();
        if (MsgBox(CClientesCtrl::PreguntaBajaCliente(clave), MsgButtons::YesNo, MsgIcon::Information,
                   CargarRecurso(10675)) != MsgAnswer::Yes)
            return;
        blnBajaCliente();
        CargaClientes();
        LimpiaControles();
        // With clients left, row 1 is clicked to fill the boxes; with none, the account grid and
        // labels are emptied and mblnCuenta cleared so MuestraFrameCuenta shows no account.
        if (sprClientes->MaxRows() > 0) {
            sprClientes_Click(1, 1);
        } else {
            sprCuentas->SetMaxRows(0);
            lblNumCta->clear();
            lblIBAN->clear();
            mblnCuenta = false;
            MuestraFrameCuenta();
        }
        // Disabling Aceptar makes HayCambios false, so the reloaded window counts as unchanged.
        cmdAceptar->setEnabled(false);
        GestionaBotones(true);
    } catch (const AppError& e) {
        AvisoError(e);
    }
}

void FrmMtoClientes::cmdBajaCta_Click() {
    try {
        if (MsgBox(CClientesCtrl::PreguntaBajaCuenta(), MsgButtons::YesNo, MsgIcon::Information, CargarRecurso(10675)) !=
            MsgAnswer::Yes)
            return;
        // The key is taken before LimpiaControles clears the boxes, so the same client can be
        // selected again after the reload.
        const QString clave = txtClaveCli->text();
        blnBajaCuenta();
        CargaClientes();
        LimpiaControles();
        SeleccionarCliente(clave);
        cmdAceptar->setEnabled(false);
        GestionaBotones(true);
    } catch (const AppError& e) {
        AvisoError(e);
    }
}

// Each ResultadoBaja but Hecha is told to the user; every outcome returns true, and only an
// AppError returns false.
bool FrmMtoClientes::blnBajaCliente() {
    try {
        switch (CClientesCtrl().BajaCliente(txtClaveCli->text().trimmed(), gstrIdOrdenante, m_borrarDocumentos)) {
        case ResultadoBaja::Hecha: break;
        case ResultadoBaja::NoExiste:
            MsgBox(CClientesCtrl::MensajeClienteNoExiste(), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10675));
            break;
        case ResultadoBaja::Fallida:
            MsgBox(CargarRecurso(10129), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10675));
            break;
        case ResultadoBaja::OtraEmpresa:
            MsgBox(CClientesCtrl::MensajeOtraEmpresaCliente(), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10675));
            break;
        }
        return true;
    } catch (const AppError& e) {
        AvisoError(e);
        return false;
    }
}

// Same pattern as blnBajaCliente, for the account shown in the account boxes.
bool FrmMtoClientes::blnBajaCuenta() {
    try {
        // No account row shown (id 0): nothing is deleted and the call counts as done.
        if (m_idCuentaMostrada == 0) return true;
        // The account goes to the controller as its row id, the client key and the number shown in
        // lblNumCta.
        const CuentaClienteMostrada mostrada{m_idCuentaMostrada, txtClaveCli->text(), lblNumCta->text()};
        switch (CClientesCtrl().BajaCuenta(mostrada, gstrIdOrdenante, m_borrarDocumentos)) {
        case ResultadoBaja::Hecha: break;
        case ResultadoBaja::NoExiste:
            MsgBox(CClientesCtrl::MensajeCuentaNoExiste(), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10675));
            break;
        case ResultadoBaja::Fallida:
            MsgBox(CargarRecurso(11336), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10675));
            break;
        case ResultadoBaja::OtraEmpresa:
            MsgBox(CClientesCtrl::MensajeOtraEmpresaCuenta(), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10675));
            break;
        }
        return true;
    } catch (const AppError& e) {
        AvisoError(e);
        return false;
    }
}
