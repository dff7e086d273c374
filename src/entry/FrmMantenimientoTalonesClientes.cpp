// The document entry window: the client key and the client choice panel.
#include "entry/FrmMantenimientoTalones.h"
#include "entry/FrmMantenimientoTalonesPiezas.h"
#include "entry/FrmPanelesTalon.h"

#include "app/CarpetasLectoras.h"
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/FiltrosTeclado.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/TiposDocumento.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "clients/CClientesCtrl.h"
#include "clients/Cliente.h"
#include "companies/COrdenantesCtrl.h"
#include "data/ClassRegistry.h"
#include "documents/CTalonesCtrl.h"
#include "entry/Comunica.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "remittances/CRemesasCtrl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace PiezasTalon;

// --- Client key -------------------------------------------------------------------------------

void FrmMantenimientoTalones::CompruebaClienteGenerico() {
    // The key is trimmed and upper-cased before comparing, so " generico" and "Genérico" both
    // match. Either spelling disables the client detail group; any other key enables it again.
    const QString clave = txtClaveCli->text().trimmed().toUpper();
    FraCliente->setEnabled(clave != QLatin1String("GENERICO") && clave != QString::fromUtf8("GENÉRICO"));
}

// Reads the document model through ClienteVacio(Documento()), not the boxes on screen.
bool FrmMantenimientoTalones::blnClienteVacio() const { return ClienteVacio(Documento()); }

// MuestraDatosCliente: the six client boxes for the key.
void FrmMantenimientoTalones::EscribirCliente(const QString& clave) {
    // Everything MuestraDatosCliente returns overwrites all six boxes, the key box too. The key
    // box then shows the stored code rather than the text that was typed.
    const Cliente c = CClientesCtrl().MuestraDatosCliente(clave);
    txtClaveCli->setText(c.codCliente);
    txtNombreCli->setText(c.nombre);
    txtReferenciaCli->setText(c.referencia);
    txtTelefonoCli->setText(c.telefono);
    txtMovilCli->setText(c.movil);
    txtEmailCli->setText(c.email);
}

// True when the account boxes hold only the default for the remittance type. For OE that is all
// four boxes empty. For any other type it is the entity box equal to kCorvanta with the other
// three empty. Spaces are ignored.
bool FrmMantenimientoTalones::CuentaVaciaParaRemesa() const {
    const QString e = txtEntidad->text().trimmed();
    const bool restoVacio = txtOficina->text().trimmed().isEmpty() && txtDC->text().trimmed().isEmpty() &&
                            txtNumCuenta->text().trimmed().isEmpty();
    if (EsOE(mstrTipoRemesa)) return e.isEmpty() && restoVacio;
    return e == kCorvanta && restoVacio;
}

// The typed account counts as another client's when it exists in the store but GetIdCuenta finds
// no id (0) for it under this key.
bool FrmMantenimientoTalones::CuentaDeOtroCliente(const QString& clave) {
    const QString cuenta = CuentaTecleada();
    CClientesCtrl ctrl;
    return ctrl.blnExisteCuenta(cuenta) && ctrl.GetIdCuenta(clave.trimmed(), cuenta) == 0;
}

// The client's account type must match the remittance type: QV with QV, OE with OE. Any other
// stored type gives false.
bool FrmMantenimientoTalones::TipoEncaja(const QString& clave) {
    const QString tipo = CClientesCtrl().GetTipoCuentaCliente(clave);
    return (tipo == QLatin1String("QV") && EsQV(mstrTipoRemesa)) || (tipo == QLatin1String("OE") && EsOE(mstrTipoRemesa));
}

// The four current boxes are passed to the controller. When it returns no value, the boxes stay as
// they were.
void FrmMantenimientoTalones::MostrarCuentaDelCliente(const QString& clave) {
    const CajasCuenta actuales{txtEntidad->text(), txtOficina->text(), txtDC->text(), txtNumCuenta->text()};
    const auto cajas = CClientesCtrl().MostrarCuentaCliente(clave, actuales);
    if (!cajas) return;
    txtEntidad->setText(cajas->txtEntidad);
    txtOficina->setText(cajas->txtOficina);
    txtDC->setText(cajas->txtDC);
    txtNumCuenta->setText(cajas->txtNumCuenta);
}

// Puts back the same default that CuentaVaciaParaRemesa recognises: an empty entity for OE,
// kCorvanta otherwise, with the other three boxes cleared.
void FrmMantenimientoTalones::ResetearCuenta() {
    txtEntidad->setText(EsOE(mstrTipoRemesa) ? QString() : kCorvanta);
    txtOficina->clear();
    txtDC->clear();
    txtNumCuenta->clear();
}

// True only on Yes, meaning the user keeps the typed account with this client.
bool FrmMantenimientoTalones::PreguntaQ() {
    return MsgBox(QStringLiteral("La Cuenta seleccionada actualmente pertenece a otro cliente.") + QStringLiteral("\r") +
                      QString::fromUtf8("¿Desea mantener esta Cuenta y Cliente?"),
                  MsgButtons::YesNo, MsgIcon::Question, kTitulo) == MsgAnswer::Yes;
}

// Runs when the key box loses focus and also from cmdxAceptarCliente_Click. The branch depends on
// how many accounts TieneCuentas reports for the key: none, one, or more.
void FrmMantenimientoTalones::txtClaveCli_LostFocus() {
    m_resolverClave = false;
    try {
        CompruebaClienteGenerico();
        // When mblnIgnorarClaveCli is set, only the lookup is skipped. The generic-client check
        // above and the change mark at the end still run.
        if (!mblnIgnorarClaveCli) {
            const QString clave = txtClaveCli->text();
            const int n = CClientesCtrl().TieneCuentas(clave);
            mblnClaveResuelta = true;
            if (n == 0) {
                // No accounts: the client boxes are filled first. A typed account that belongs to
                // another client survives only if the user answers Yes. An account that came from
                // elsewhere is replaced by the client's without asking.
                EscribirCliente(clave);
                if (CuentaDeOtroCliente(clave)) {
                    if (mblnCuentaTecleada) {
                        if (!PreguntaQ()) {
                            MostrarCuentaDelCliente(clave);
                            mblnCuentaTecleada = false;
                        }
                    } else {
                        MostrarCuentaDelCliente(clave);
                    }
                }
            } else if (n == 1) {
                // One account: default account boxes take the client's account only when its type
                // fits the remittance. An account of another client is either replaced (type fits)
                // or reset to the default (type does not fit), unless a typed one is kept on Yes.
                EscribirCliente(clave);
                if (CuentaVaciaParaRemesa()) {
                    if (TipoEncaja(clave)) {
                        MostrarCuentaDelCliente(clave);
                        mblnCuentaTecleada = false;
                    }
                } else if (CuentaDeOtroCliente(clave)) {
                    if (mblnCuentaTecleada) {
                        if (!PreguntaQ()) {
                            if (TipoEncaja(clave)) {
                                MostrarCuentaDelCliente(clave);
                                mblnCuentaTecleada = false;
                            } else {
                                ResetearCuenta();
                            }
                        }
                    } else if (TipoEncaja(clave)) {
                        MostrarCuentaDelCliente(clave);
                    } else {
                        ResetearCuenta();
                    }
                }
            } else if (mblnClienteDeCuenta) {
                // Several accounts and the key came from an account choice: only the client boxes
                // are filled, and the flag is consumed so the next pass behaves normally.
                EscribirCliente(clave);
                mblnClienteDeCuenta = false;
            } else if (mblnCargado) {
                // Several accounts after loading: the choice panel opens when the account is the
                // default or was not typed. It also opens when the account belongs to another
                // client and the user declines to keep it.
                EscribirCliente(clave);
                if (CuentaVaciaParaRemesa() || !mblnCuentaTecleada) cmdSelCliente_Click();
                else if (CuentaDeOtroCliente(clave) && !PreguntaQ()) cmdSelCliente_Click();
            }
        }
    } catch (const AppError& e) {
        // Controller errors are shown, and the change mark below still runs.
        MostrarFallo(e.Description);
    }
    // Skipped while loading, so filling the window does not count as an edit.
    if (!mblnCargando) MarcarCambio();
}

// --- Client choice panel ------------------------------------------------------------------------

void FrmMantenimientoTalones::CargaClientes() {
    try {
        // The whole client list replaces the panel's contents on each opening.
        fraListaCliente->PonerClientes(CClientesCtrl().GetClientes());
    } catch (const AppError& e) {
        // Redraw is switched back on before the message is shown.
        sprClientes->SetReDraw(true);
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::cmdSelCliente_Click() {
    try {
        // ActivaTabStop(true) on opening; accepting and cancelling the panel both set it back to
        // false.
        ActivaTabStop(true);
        CargaClientes();
        // Both choice labels are cleared so a previous choice does not carry over into this one.
        lblCodCli->clear();
        lblCtaCli->clear();
        MostrarPanel(fraListaCliente);
        PonCaptionBotones(QStringLiteral("CLIENTE"));
        const QString clave = txtClaveCli->text().trimmed();
        // The row of the current key is preselected through the same handler a mouse click uses,
        // which also loads that client's accounts.
        if (sprClientes->MaxRows() > 0) {
            const int fila = fraListaCliente->FilaDeClave(clave);
            sprClientes->SetActiveCell(1, fila);
            sprClientes_Click(1, fila);
        }
        // Accept is enabled only when the list has rows.
        cmdxAceptarCliente->setEnabled(sprClientes->MaxRows() > 0);
        sprClientes->setFocus();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::sprClientes_Click(int col, int row) {
    try {
        // Row 0 is the header, so a click there sorts by that column and selects nothing.
        if (row == 0) {
            OrdenarSpread(sprClientes, col);
            return;
        }
        // Column 1 holds the client code, which becomes the chosen client.
        lblCodCli->setText(sprClientes->GetText(1, row));
        const auto cuentas = CClientesCtrl().MostrarCuentasCliente(lblCodCli->text());
        if (cuentas) fraListaCliente->PonerCuentas(*cuentas);
        // A client with no accounts leaves the account label empty and has no row to select.
        if (sprCtasCli->MaxRows() == 0) {
            lblCtaCli->clear();
            return;
        }
        // The current account is joined with middle dots (U+00B7), the form FilaDeCuenta is given
        // to locate its row.
        const QString actual = txtEntidad->text() + QChar(0xB7) + txtOficina->text() + QChar(0xB7) + txtDC->text() +
                               QChar(0xB7) + txtNumCuenta->text();
        // With no key typed, the first account row is chosen instead of searching.
        const int fila = txtClaveCli->text().isEmpty() ? 1 : fraListaCliente->FilaDeCuenta(actual);
        sprCtasCli->SetActiveCell(1, fila);
        sprCtasCli_Click(1, fila);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::sprCtasCli_Click(int, int row) {
    // Header clicks are ignored. Column 1 text becomes the chosen account, which RellenaCliente
    // later cuts apart.
    if (row > 0) lblCtaCli->setText(sprCtasCli->GetText(1, row));
}

// True when the boxes hold more than the default. For OE that is any non-blank box. Otherwise it
// is an entity other than kCorvanta, or any of the other three boxes filled.
bool FrmMantenimientoTalones::DocumentoTieneCuenta() const {
    const QString e = txtEntidad->text().trimmed();
    const bool resto = !txtOficina->text().trimmed().isEmpty() || !txtDC->text().trimmed().isEmpty() ||
                       !txtNumCuenta->text().trimmed().isEmpty();
    if (EsOE(mstrTipoRemesa)) return !e.isEmpty() || resto;
    return (!e.isEmpty() && e != kCorvanta) || resto;
}

void FrmMantenimientoTalones::RellenaCliente(bool blnSoloCliente) {
    try {
        if (!blnSoloCliente) {
            const QString cta = lblCtaCli->text();
            if (!cta.isEmpty()) {
                // Cut at fixed positions with one separator between parts. For example,
                // "1111·2222·33·4444444444" gives 1111, 2222, 33 and 4444444444, taken from
                // offsets 0, 5, 10 and 13.
                txtEntidad->setText(cta.mid(0, 4));
                txtOficina->setText(cta.mid(5, 4));
                txtDC->setText(cta.mid(10, 2));
                txtNumCuenta->setText(cta.mid(13, 10));
            } else {
                // No account chosen, so the account boxes are emptied through VaciarCuenta.
                VaciarCuenta();
            }
        }
        // The client boxes are filled from the chosen code in both modes.
        EscribirCliente(lblCodCli->text());
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::cmdxAceptarCliente_Click() {
    const QString pregunta = QString::fromUtf8("¿Desea sustituir la cuenta actual del documento por la elegida en la selección de cliente?");
    const QString tituloPregunta = QStringLiteral("Eleccion de cliente");
    bool cerrar = true;
    bool enfocarImporte = false;
    // An account was chosen. If the document already has one and the user answers No, only the
    // client is filled. Otherwise the account must suit the remittance: non-OE needs a kCorvanta
    // entity and OE forbids it. A refusal keeps the panel open.
    if (!lblCtaCli->text().isEmpty()) {
        const QString e = lblCtaCli->text().left(4);
        bool soloCliente = false;
        if (DocumentoTieneCuenta() &&
            MsgBox(pregunta, MsgButtons::YesNo, MsgIcon::Question, tituloPregunta) != MsgAnswer::Yes) {
            RellenaCliente(true);
            soloCliente = true;
        }
        if (!soloCliente) {
            if (!EsOE(mstrTipoRemesa) && e != kCorvanta) {
                MsgBox(QString::fromUtf8("La Cuenta Bancaria seleccionada no pertenece a Corvanta."), MsgButtons::Ok,
                       MsgIcon::Information, kTitulo);
                cerrar = false;
            } else if (EsOE(mstrTipoRemesa) && e == kCorvanta) {
                MsgBox(QString::fromUtf8("La Cuenta Bancaria seleccionada no puede pertenecer a Corvanta."), MsgButtons::Ok,
                       MsgIcon::Information, kTitulo);
                cerrar = false;
            } else {
                RellenaCliente(false);
            }
        }
        // Focus goes to the amount only when an account choice closes the panel.
        enfocarImporte = cerrar;
    } else {
        // No account chosen: any non-blank box triggers the same question. No fills only the
        // client. Yes, or empty boxes, calls RellenaCliente(false), which clears the account
        // because the label is empty.
        const bool algo = !txtEntidad->text().trimmed().isEmpty() || !txtOficina->text().trimmed().isEmpty() ||
                          !txtDC->text().trimmed().isEmpty() || !txtNumCuenta->text().trimmed().isEmpty();
        bool no = false;
        if (algo && MsgBox(pregunta, MsgButtons::YesNo, MsgIcon::Question, tituloPregunta) != MsgAnswer::Yes) {
            RellenaCliente(true);
            no = true;
        }
        // The entity box is made editable in this branch, whatever the answer.
        txtEntidad->setReadOnly(false);
        if (!no) RellenaCliente(false);
    }
    if (cerrar) {
        MostrarPanel(fraTalon);
        PonCaptionBotones(QStringLiteral("TALON"));
        if (enfocarImporte) txtNumImporte->setFocus();
    }
    // The key is resolved again with the new client so its account rules apply. This runs even
    // when the panel stays open after a refused account.
    m_resolverClave = false;
    txtClaveCli_LostFocus();
    ActivaTabStop(false);
}

// Cancel returns to the document panel and leaves every box untouched.
void FrmMantenimientoTalones::cmdxCancelarCliente_Click() {
    MostrarPanel(fraTalon);
    PonCaptionBotones(QStringLiteral("TALON"));
    ActivaTabStop(false);
}
