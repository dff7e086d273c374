// The client window's save behind Aceptar: the boxes checked, the question asked, the client
// and its account written in one transaction, and the window read again.
#include "clients/FrmMtoClientes.h"

#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "clients/CClientesCtrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

EdicionCliente FrmMtoClientes::Edicion() const {
    EdicionCliente e;
    e.txtClaveCli = txtClaveCli->text();
    e.txtNombreCli = txtNombreCli->text();
    e.txtReferenciaCli = txtReferenciaCli->text();
    e.txtTelefonoCli = txtTelefonoCli->text();
    e.txtMovilCli = txtMovilCli->text();
    e.txtEmailCli = txtEmailCli->text();
    e.txtEntidad = txtEntidad->text();
    e.txtOficina = txtOficina->text();
    e.txtDC = txtDC->text();
    e.txtCuenta = txtCuenta->text();
    e.txtIBAN = txtIBAN->text();
    e.lblNumCta = lblNumCta->text();
    e.lblIBAN = lblIBAN->text();
    e.mblnModificado = mblnModificado;
    e.mblnCuenta = mblnCuenta;
    e.mblnCuentaNueva = mblnCuentaNueva;
    e.mblnClienteNuevo = mblnClienteNuevo;
    return e;
}

Cliente FrmMtoClientes::Cajas() const {
    return Cliente{txtClaveCli->text(), txtNombreCli->text(), txtReferenciaCli->text(),
                   txtTelefonoCli->text(), txtMovilCli->text(), txtEmailCli->text()};
}

void FrmMtoClientes::PonerCajas(const Cliente& c) {
    txtClaveCli->setText(c.codCliente);
    txtNombreCli->setText(c.nombre);
    txtReferenciaCli->setText(c.referencia);
    txtTelefonoCli->setText(c.telefono);
    txtMovilCli->setText(c.movil);
    txtEmailCli->setText(c.email);
}

bool FrmMtoClientes::blnGrabar() {
    CClientesCtrl ctrl;
    if (EsClaveGenerica(txtClaveCli->text().trimmed())) txtClaveCli->setText(kClienteGenerico);
    EdicionCliente e = Edicion();
    ValidacionCliente v;
    try {
        v = ctrl.ValidaDatos(e);
    } catch (const AppError& err) {
        // A lookup that fails stops the save.
        AvisoError(err);
        return true;
    }
    mblnCuenta = e.mblnCuenta;
    if (v.veredicto == ValidacionCliente::Veredicto::Rechazada) {
        mblnErrorValidacion = v.errorValidacion;
        Enfocar(v.rechazo.campo);
        MsgBox(v.rechazo.texto, MsgButtons::Ok, v.rechazo.icono, v.rechazo.titulo);
        return true;
    }
    if (v.veredicto == ValidacionCliente::Veredicto::NadaQueGrabar) return true;
    mblnErrorValidacion = false;
    if (!v.confirmacion.isEmpty() &&
        MsgBox(v.confirmacion, MsgButtons::YesNo, MsgIcon::Question, CargarRecurso(11202)) != MsgAnswer::Yes)
        return true;

    Cliente cliente;
    if (mblnModificado) {
        if (const Comprobacion r = ctrl.CargaColCliente(e, cliente)) {
            Enfocar(r->campo);
            MsgBox(r->texto, MsgButtons::Ok, r->icono, r->titulo);
            return false;
        }
    }
    GrabacionCliente g;
    // The client the save may write over: the one shown, as read then; for a new key, the one
    // the question was about (none when the key was free).
    std::optional<Cliente> leido = e.mblnClienteNuevo ? v.guardado : m_clienteLeido;
    for (;;) {
        try {
            g = ctrl.GrabarEdicion(e, mblnModificado ? &cliente : nullptr, leido);
        } catch (const AppError& err) {
            // Nothing stayed written: the window keeps what was typed, and Aceptar, for another try.
            AvisoError(err);
            return true;
        }
        if (g.estado != GrabacionCliente::Estado::ClaveTomada) break;
        // Another copy stored the key since it was found free: asked about as any stored key
        // is before its client is written over; No saves nothing and keeps what was typed.
        if (MsgBox(g.confirmacion, MsgButtons::YesNo, MsgIcon::Question, CargarRecurso(11202)) != MsgAnswer::Yes)
            return true;
        leido = g.guardado;
    }
    // What the save has to tell: a refusal, the client or the account gone, or an account the
    // store could not write (the rest saved).
    if (g.rechazo) {
        Enfocar(g.rechazo->campo);
        MsgBox(g.rechazo->texto, MsgButtons::Ok, g.rechazo->icono, g.rechazo->titulo);
    }
    if (g.estado == GrabacionCliente::Estado::Rechazada) {
        // As the checks before the question: nothing written, what was typed kept.
        mblnErrorValidacion = g.errorValidacion;
        return true;
    }
    if (g.estado == GrabacionCliente::Estado::ClienteCambiado) {
        // Nothing written: the boxes the clerk left as read show the client as stored now, the
        // others keep his typing, and the next Aceptar writes over what is shown.
        PonerCajas(CClientesCtrl::CajasTrasCambio(Cajas(), leido, g.guardado));
        if (!e.mblnClienteNuevo) m_clienteLeido = g.guardado;
        return true;
    }
    if (g.estado == GrabacionCliente::Estado::SinCliente) {
        // Nothing written: the clients left, the first of them shown.
        CargaClientes();
        sprCuentas->SetMaxRows(0);
        MostrarPrimerCliente();
        cmdAceptar->setEnabled(false);
        return true;
    }
    if (g.estado == GrabacionCliente::Estado::SinCuenta) {
        // Nothing written: the client shown again, with the accounts left.
        CargaClientes();
        GestionaBotones(true);
        SeleccionarCliente(e.Clave());
        return true;
    }
    const QString clave = mblnModificado ? cliente.codCliente : e.Clave();
    const QString cuenta = mblnCuenta ? e.Cuenta() : QString();
    if (mblnModificado) {
        txtClaveCli->setReadOnly(true);
        mblnModificado = false;
    }
    mblnCuenta = false;

    // The same client, and the account just saved, are selected again by their keys.
    CargaClientes();
    GestionaBotones(true);
    SeleccionarCliente(clave, cuenta);
    MuestraFrameCuenta();
    mblnClienteNuevo = false;
    mblnCuentaNueva = false;
    cmdAceptar->setEnabled(false);
    return true;
}
