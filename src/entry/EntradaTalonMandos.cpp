// The entry model's commands: the client key and the client choice, and the invoice
// references panel with the copy its Cancelar puts back.
#include "entry/EntradaTalon.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "base/AppError.h"
#include "clients/Cliente.h"
#include "documents/CTalonesCtrl.h"
#include "documents/ReglasDocumento.h"
#include "remittances/CRemesasCtrl.h"

#include <QScopedValueRollback>

namespace {

// Title shown on every message box these commands raise, except the question about replacing the
// account, which has its own title.
const QString kTitulo = QStringLiteral("Zidurad ed Izedire Quorvel");
// A reference to ReglasDocumento::EntidadPropia, not a copy. It is the entity preset in the
// account boxes of non-OE documents and the only entity a non-OE chosen account may carry.
const QString& kCorvanta = ReglasDocumento::EntidadPropia;

}  // namespace

// --- The client key ----------------------------------------------------------------------------

void EntradaTalon::CompruebaClienteGenerico() {
    // Trimmed and upper-cased before comparing, so " generico " or "Genérico" also count as the
    // generic key, and the client frame is disabled for them.
    const QString clave = Texto(CampoTalon::ClaveCli).trimmed().toUpper();
    clienteHabilitado = clave != QLatin1String("GENERICO") && clave != QString::fromUtf8("GENÉRICO");
}

// One stored record feeds both the boxes and m_clienteLeido. When no client is stored under the
// key, the boxes show what Cliente{clave} holds and the remembered copy is nullopt. An empty key
// forgets the reading altogether.
void EntradaTalon::EscribirCliente(const QString& clave) {
    // One reading gives both what the boxes show and what a save compares with.
    CClientesCtrl ctrl;
    const std::optional<Cliente> guardado = ctrl.LeerCliente(clave);
    const Cliente c = guardado ? CClientesCtrl::DatosMostrados(*guardado) : Cliente{clave};
    Escribir(CampoTalon::ClaveCli, c.codCliente);
    Escribir(CampoTalon::NombreCli, c.nombre);
    Escribir(CampoTalon::ReferenciaCli, c.referencia);
    Escribir(CampoTalon::TelefonoCli, c.telefono);
    Escribir(CampoTalon::MovilCli, c.movil);
    Escribir(CampoTalon::EmailCli, c.email);
    if (clave.isEmpty()) m_clienteLeido.reset();
    else m_clienteLeido = ClienteLeido{c.codCliente, guardado};
}

// Merges a newly stored client into the boxes. CajasTrasCambio gets the boxes, the copy read
// earlier (or nullopt when nothing was read) and the new copy. Its answer then becomes the new
// reading.
void EntradaTalon::RellenarClienteGuardado(const std::optional<Cliente>& guardado) {
    using C = CampoTalon;
    const Cliente cajas{Texto(C::ClaveCli), Texto(C::NombreCli), Texto(C::ReferenciaCli),
                        Texto(C::TelefonoCli), Texto(C::MovilCli), Texto(C::EmailCli)};
    const Cliente c =
        CClientesCtrl::CajasTrasCambio(cajas, m_clienteLeido ? m_clienteLeido->guardado : std::nullopt, guardado);
    const std::pair<C, QString Cliente::*> campos[] = {{C::NombreCli, &Cliente::nombre},
                                                       {C::ReferenciaCli, &Cliente::referencia},
                                                       {C::TelefonoCli, &Cliente::telefono},
                                                       {C::MovilCli, &Cliente::movil},
                                                       {C::EmailCli, &Cliente::email}};
    // A box is written only when its text differs, so boxes that already agree see no Escribir at
    // all.
    for (const auto& [campo, dato] : campos)
        if (Texto(campo) != c.*dato) Escribir(campo, c.*dato);  // what the clerk typed stays as it is
    if (guardado) {
        // While the key is rewritten, txtClaveCli_LostFocus skips resolving it. The rollback puts
        // the flag back on leaving the block.
        const QScopedValueRollback<bool> ignorar(mblnIgnorarClaveCli, true);
        Escribir(C::ClaveCli, c.codCliente);
    }
    m_clienteLeido = ClienteLeido{c.codCliente, guardado};
}

// True when the account boxes hold what ResetearCuenta leaves. For OE documents all four must be
// blank. Otherwise the entity must equal kCorvanta with the other three blank. Example: a non-OE
// document with entity kCorvanta and blank office, DC and number gives true.
bool EntradaTalon::CuentaVaciaParaRemesa() const {
    const QString e = Texto(CampoTalon::Entidad).trimmed();
    const bool restoVacio = Texto(CampoTalon::Oficina).trimmed().isEmpty() && Texto(CampoTalon::DC).trimmed().isEmpty() &&
                            Texto(CampoTalon::NumCuenta).trimmed().isEmpty();
    if (EsOE()) return e.isEmpty() && restoVacio;
    return e == kCorvanta && restoVacio;
}

// For non-OE documents an entity of kCorvanta on its own is not an account, since ResetearCuenta
// presets it. Any office, DC or number text counts for both types.
bool EntradaTalon::DocumentoTieneCuenta() const {
    const QString e = Texto(CampoTalon::Entidad).trimmed();
    const bool resto = !Texto(CampoTalon::Oficina).trimmed().isEmpty() || !Texto(CampoTalon::DC).trimmed().isEmpty() ||
                       !Texto(CampoTalon::NumCuenta).trimmed().isEmpty();
    if (EsOE()) return !e.isEmpty() || resto;
    return (!e.isEmpty() && e != kCorvanta) || resto;
}

bool EntradaTalon::CuentaDeOtroCliente(const QString& clave) {
    const QString cuenta = CuentaTecleada();
    CClientesCtrl ctrl;
    // True when the typed account is on record but the lookup with this (trimmed) key gives 0.
    return ctrl.blnExisteCuenta(cuenta) && ctrl.GetIdCuenta(clave.trimmed(), cuenta) == 0;
}

bool EntradaTalon::TipoEncaja(const QString& clave) {
    const QString tipo = CClientesCtrl().GetTipoCuentaCliente(clave);
    // Any type other than "QV" or "OE", including an empty one, never fits.
    return (tipo == QLatin1String("QV") && EsQV()) || (tipo == QLatin1String("OE") && EsOE());
}

void EntradaTalon::MostrarCuentaDelCliente(const QString& clave) {
    const CajasCuenta actuales{Texto(CampoTalon::Entidad), Texto(CampoTalon::Oficina), Texto(CampoTalon::DC),
                               Texto(CampoTalon::NumCuenta)};
    const auto cajas = CClientesCtrl().MostrarCuentaCliente(clave, actuales);
    // With no answer from the controller, the four boxes keep what they hold.
    if (!cajas) return;
    Escribir(CampoTalon::Entidad, cajas->txtEntidad);
    Escribir(CampoTalon::Oficina, cajas->txtOficina);
    Escribir(CampoTalon::DC, cajas->txtDC);
    Escribir(CampoTalon::NumCuenta, cajas->txtNumCuenta);
}

void EntradaTalon::ResetearCuenta() {
    // Leaves the state in which CuentaVaciaParaRemesa answers true for either document type.
    Escribir(CampoTalon::Entidad, EsOE() ? QString() : kCorvanta);
    Escribir(CampoTalon::Oficina, QString());
    Escribir(CampoTalon::DC, QString());
    Escribir(CampoTalon::NumCuenta, QString());
}

bool EntradaTalon::PreguntaQ() {
    // True only on Yes; closing or answering No keeps neither choice.
    return Mensaje(QStringLiteral("La Cuenta seleccionada actualmente pertenece a otro cliente.") + QStringLiteral("\r") +
                       QString::fromUtf8("¿Desea mantener esta Cuenta y Cliente?"),
                   MsgButtons::YesNo, MsgIcon::Question, kTitulo) == MsgAnswer::Yes;
}

void EntradaTalon::txtClaveCli_LostFocus() {
    m_resolverClave = false;
    try {
        CompruebaClienteGenerico();
        // Set while RellenarClienteGuardado writes the key, so a key written by the model is not
        // resolved again.
        if (!mblnIgnorarClaveCli) {
            const QString clave = Texto(CampoTalon::ClaveCli);
            // The branches follow the client's count of accounts: none, exactly one, or more.
            const int n = CClientesCtrl().TieneCuentas(clave);
            mblnClaveResuelta = true;
            if (n == 0) {
                EscribirCliente(clave);
                if (CuentaDeOtroCliente(clave)) {
                    // A typed account is kept unless the clerk answers No, in which case the
                    // client's own account replaces it. An account not typed is replaced without
                    // asking.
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
                EscribirCliente(clave);
                // An empty account takes the client's only account, but only if its type fits the
                // document's.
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
                EscribirCliente(clave);
                mblnClienteDeCuenta = false;
            } else if (mblnCargado) {
                EscribirCliente(clave);
                // The chooser opens when there is no account to keep, or when the account belongs
                // to another client and the clerk declines it.
                if (CuentaVaciaParaRemesa() || !mblnCuentaTecleada) AbrirClientes();
                else if (CuentaDeOtroCliente(clave) && !PreguntaQ()) AbrirClientes();
            }
        }
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
    // Runs after an AppError too, so a failed resolution still marks the document changed unless
    // it is loading.
    if (!mblnCargando) MarcarCambio();
}

// --- The client choice ---------------------------------------------------------------------------

void EntradaTalon::CargaClientes() {
    try {
        clientes = CClientesCtrl().GetClientes();
        // The version counter moves only when a list was actually read. On AppError the old list
        // and version stay.
        ++versionClientes;
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void EntradaTalon::AbrirClientes() {
    try {
        ActivaTabStop(true);
        CargaClientes();
        // The previous choice is dropped before the panel shows, so Aceptar with nothing picked
        // starts from empty code and account.
        codCli.clear();
        ctaCli.clear();
        MostrarPanel(PanelTalon::Cliente);
        const QString clave = Texto(CampoTalon::ClaveCli).trimmed();
        if (!clientes.isEmpty()) {
            // Example: key "ab12" and a row "AB12" do not match, so row 1 is chosen.
            int fila = 1;  // the row whose code is exactly the key (letter case counts)
            if (!clave.isEmpty())
                for (int r = 0; r < clientes.size(); ++r)
                    if (clientes[r].codCliente == clave) {
                        fila = r + 1;
                        break;
                    }
            // The grid cursor and the chosen client are moved together so they cannot disagree.
            m_salida.Celda(RejillaTalon::Clientes, 1, fila);
            ClienteElegido(clientes[fila - 1].codCliente);
        }
        aceptarClienteHabilitado = !clientes.isEmpty();
        Enfocar(CampoTalon::Clientes);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void EntradaTalon::ClienteElegido(const QString& codigo) {
    try {
        codCli = codigo;
        // When the controller gives no list, the previous cuentasCliente is kept and searched
        // below.
        if (const auto cuentas = CClientesCtrl().MostrarCuentasCliente(codCli)) {
            cuentasCliente = *cuentas;
            ++versionCuentas;
        }
        if (cuentasCliente.isEmpty()) {
            ctaCli.clear();
            return;
        }
        // Built in the same form as cuentaMostrada, parts joined by U+00B7, e.g.
        // "1234·5678·90·1234567890". That is 23 characters, which RellenaCliente splits again.
        const QString actual = Texto(CampoTalon::Entidad) + QChar(0xB7) + Texto(CampoTalon::Oficina) + QChar(0xB7) +
                               Texto(CampoTalon::DC) + QChar(0xB7) + Texto(CampoTalon::NumCuenta);
        int fila = 1;
        // With an empty key no match is looked for and row 1 is chosen.
        if (!Texto(CampoTalon::ClaveCli).isEmpty())
            for (int r = 0; r < cuentasCliente.size(); ++r)
                if (cuentasCliente[r].cuentaMostrada == actual) {
                    fila = r + 1;
                    break;
                }
        m_salida.Celda(RejillaTalon::CuentasCliente, 1, fila);
        CuentaElegida(fila);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void EntradaTalon::CuentaElegida(int fila) {
    // Rows are 1-based; out-of-range rows leave ctaCli unchanged.
    if (fila > 0 && fila <= cuentasCliente.size()) ctaCli = cuentasCliente[fila - 1].cuentaMostrada;
}

void EntradaTalon::RellenaCliente(bool blnSoloCliente) {
    try {
        // With blnSoloCliente the account boxes are left as they are and only the client is
        // written.
        if (!blnSoloCliente) {
            if (!ctaCli.isEmpty()) {
                // The offsets skip the separators at 4, 9 and 12. For "1234·5678·90·1234567890"
                // they give "1234", "5678", "90" and "1234567890".
                Escribir(CampoTalon::Entidad, ctaCli.mid(0, 4));
                Escribir(CampoTalon::Oficina, ctaCli.mid(5, 4));
                Escribir(CampoTalon::DC, ctaCli.mid(10, 2));
                Escribir(CampoTalon::NumCuenta, ctaCli.mid(13, 10));
            } else {
                VaciarCuenta();
            }
        }
        EscribirCliente(codCli);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void EntradaTalon::AceptarCliente() {
    const QString pregunta =
        QString::fromUtf8("¿Desea sustituir la cuenta actual del documento por la elegida en la selección de cliente?");
    const QString tituloPregunta = QStringLiteral("Eleccion de cliente");
    bool cerrar = true;
    bool enfocarImporte = false;
    // An account was chosen. If the document already has one and the clerk says No, only the
    // client is taken. Otherwise the account's entity must suit the document type.
    if (!ctaCli.isEmpty()) {
        const QString e = ctaCli.left(4);
        bool soloCliente = false;
        if (DocumentoTieneCuenta() &&
            Mensaje(pregunta, MsgButtons::YesNo, MsgIcon::Question, tituloPregunta) != MsgAnswer::Yes) {
            RellenaCliente(true);
            soloCliente = true;
        }
        if (!soloCliente) {
            if (!EsOE() && e != kCorvanta) {
                Mensaje(QString::fromUtf8("La Cuenta Bancaria seleccionada no pertenece a Corvanta."), MsgButtons::Ok,
                        MsgIcon::Information, kTitulo);
                // The panel stays open so another account can be picked.
                cerrar = false;
            } else if (EsOE() && e == kCorvanta) {
                Mensaje(QString::fromUtf8("La Cuenta Bancaria seleccionada no puede pertenecer a Corvanta."),
                        MsgButtons::Ok, MsgIcon::Information, kTitulo);
                cerrar = false;
            } else {
                RellenaCliente(false);
            }
        }
        // Importe is focused only when an account choice closed the panel.
        enfocarImporte = cerrar;
    } else {
        // No account chosen: the clerk is asked only if some account box holds text, and No keeps
        // those boxes.
        bool algo = false;
        for (CampoTalon c : {CampoTalon::Entidad, CampoTalon::Oficina, CampoTalon::DC, CampoTalon::NumCuenta})
            algo = algo || !Texto(c).trimmed().isEmpty();
        bool no = false;
        if (algo && Mensaje(pregunta, MsgButtons::YesNo, MsgIcon::Question, tituloPregunta) != MsgAnswer::Yes) {
            RellenaCliente(true);
            no = true;
        }
        // Cleared whatever the answer.
        entidadBloqueada = false;
        if (!no) RellenaCliente(false);
    }
    if (cerrar) {
        MostrarPanel(PanelTalon::Documento);
        if (enfocarImporte) Enfocar(CampoTalon::Importe);
    }
    m_resolverClave = false;
    // Resolves the chosen key at once, as leaving the key box would, so account checks run on the
    // new client.
    txtClaveCli_LostFocus();
    ActivaTabStop(false);
}

// The choice made in the panel is discarded; codCli, ctaCli and the boxes are left as they were.
void EntradaTalon::CancelarCliente() {
    MostrarPanel(PanelTalon::Documento);
    ActivaTabStop(false);
}

// --- Invoice references --------------------------------------------------------------------------

void EntradaTalon::ReferenciaCambiada(int col) {
    // No change is marked while loading or while the boxes are being emptied.
    if (!mblnCargando && !m_enVaciado) MarcarCambio();
    if (m_enVaciado) return;
    // The concept is compared untrimmed, so a box holding only spaces still counts as text there.
    const bool vacias = Texto(CampoTalon::NumFactura).trimmed().isEmpty() && Texto(CampoTalon::ConceptoFactura).isEmpty() &&
                        Texto(CampoTalon::ImporteFactura).trimmed().isEmpty();
    QList<FilaReferencia>& filas = m_refs.filas;
    if (vacias) {
        // The first reference is removed; the next one moves up into the boxes. A pending skip
        // is spent here too, so the next reference typed is not lost.
        mblnSaltarReflejo = false;
        // Example: with three rows, the first is removed and AceptarReferencias writes the new
        // first row into the boxes. With one row the list simply empties.
        if (filas.size() == 1) {
            filas.clear();
        } else if (filas.size() > 1) {
            filas.removeFirst();
            AceptarReferencias();
        }
        CalculaTotalReferencias();
        return;
    }
    // Set by AceptarReferencias so its own writes to the boxes are not copied back into row 1.
    if (mblnSaltarReflejo) {
        mblnSaltarReflejo = false;
        return;
    }
    if (filas.isEmpty()) filas.append(FilaReferencia{});
    // Column 1 stores the trimmed number, column 2 the concept as typed, any other column the
    // amount.
    if (col == 1) filas[0].numFact = Texto(CampoTalon::NumFactura).trimmed();
    else if (col == 2) filas[0].concepto = Texto(CampoTalon::ConceptoFactura);
    else filas[0].importe = Texto(CampoTalon::ImporteFactura);
    CalculaTotalReferencias();
    const CampoTalon caja = col == 1 ? CampoTalon::NumFactura : CampoTalon::ConceptoFactura;
    // Moves on when the focused number or concept box reaches its field length. For example, with
    // LongitudCampo 10, the tenth character advances. The amount column never advances here.
    if (col != 3 && aceptarHabilitado && m_salida.TieneFoco(caja) && Texto(caja).size() == LongitudCampo(caja)) Avanzar();
}

void EntradaTalon::CargaMultiReferencias() {
    try {
        // On AppError the rows already held stay.
        m_refs.filas = CTalonesCtrl().GetMultiReferencias(idTalonMostrado);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

// Aceptar and Baja follow whether the grid has rows; answers whether it has.
bool EntradaTalon::ActualizarBotonesReferencias() {
    const bool filas = !m_refs.filas.isEmpty();
    aceptarReferenciasHabilitado = filas;
    bajaReferenciaHabilitada = filas;
    return filas;
}

void EntradaTalon::AbrirReferencias() {
    ActivaTabStop(true);
    const bool algo = !Texto(CampoTalon::NumFactura).trimmed().isEmpty() ||
                      !Texto(CampoTalon::ConceptoFactura).trimmed().isEmpty() ||
                      !Texto(CampoTalon::ImporteFactura).trimmed().isEmpty();
    // Stored references are read at most once per shown document, and only when the boxes hold
    // something. The flag is spent either way.
    if (idTalonMostrado != 0 && mblnReferenciasPorCargar) {
        if (algo) CargaMultiReferencias();
        mblnReferenciasPorCargar = false;
    }
    if (algo) {
        if (m_refs.filas.isEmpty()) m_refs.filas.append(FilaReferencia{});
        // The boxes win over row 1, trimmed.
        m_refs.filas[0] = {Texto(CampoTalon::NumFactura).trimmed(), Texto(CampoTalon::ConceptoFactura).trimmed(),
                           Texto(CampoTalon::ImporteFactura).trimmed()};
    }
    ActualizarBotonesReferencias();
    // The snapshot CancelarReferencias restores.
    m_refs.GuardaReferencias();
    mblnCambiosReferencias = false;
    MostrarPanel(PanelTalon::Referencias);
    Enfocar(CampoTalon::Referencias);
}

void EntradaTalon::AltaReferencia() {
    m_refs.filas.append(FilaReferencia{});
    // The cursor goes to column 1 of the new last row (1-based).
    m_salida.Celda(RejillaTalon::Referencias, 1, int(m_refs.filas.size()));
    Enfocar(CampoTalon::Referencias);
}

void EntradaTalon::BajaReferencia(int filaActual) {
    // Zero or negative rows remove the first row; rows past the end remove nothing.
    const int fila = qMax(1, filaActual);
    if (fila <= m_refs.filas.size()) m_refs.filas.removeAt(fila - 1);
    if (m_refs.filas.isEmpty()) bajaReferenciaHabilitada = false;
}

void EntradaTalon::ReferenciaEditada() {
    // An edit that leaves the grid empty does not set the change flag.
    if (ActualizarBotonesReferencias()) mblnCambiosReferencias = true;
}

bool EntradaTalon::blnValidaReferencias() {
    // 0 means every row has an amount; otherwise it is the 1-based row lacking one.
    const int r = m_refs.FilaSinImporte();
    if (r == 0) return true;
    Mensaje(QStringLiteral("Debe especificar el Importe de la Factura."), MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
    // The grid can take the focus only on its own panel: show it first.
    if (mandos.panel != PanelTalon::Referencias) {
        // Snapshot taken here too, since the panel was not opened through AbrirReferencias.
        m_refs.GuardaReferencias();
        MostrarPanel(PanelTalon::Referencias);
        ActivaTabStop(true);
    }
    Enfocar(CampoTalon::Referencias);
    m_salida.Celda(RejillaTalon::Referencias, 3, r);
    return false;
}

void EntradaTalon::AceptarReferencias() {
    // Reentry guard: ReferenciaCambiada can call back into this while the boxes are written. Fin
    // clears the flag on every exit, exceptions included.
    if (m_enAceptarRef) return;
    m_enAceptarRef = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{m_enAceptarRef};
    // On a refused validation the total stays 0 and the panel stays on the grid.
    totalReferencias = 0;
    if (blnValidaReferencias()) {
        CalculaTotalReferencias();
        mblnSaltarReflejo = true;
        if (!m_refs.filas.isEmpty()) {
            FilaReferencia& primera = m_refs.filas[0];
            const QString importe = primera.importe;
            // The grid keeps ImporteRejilla's form of the amount. The box gets the "#,##0.#0"
            // format when it parses as cents, or is blanked when it does not or is empty.
            primera.importe = ReferenciasTalon::ImporteRejilla(importe);
            const QString numFact = primera.numFact, concepto = primera.concepto;
            const auto c = CentimosDeTexto(importe);
            Escribir(CampoTalon::NumFactura, numFact);
            Escribir(CampoTalon::ConceptoFactura, concepto);
            Escribir(CampoTalon::ImporteFactura, (c && !importe.trimmed().isEmpty())
                                                     ? FormatoCentimos(*c, QStringLiteral("#,##0.#0")).trimmed()
                                                     : QString());
        } else {
            Escribir(CampoTalon::NumFactura, QString());
            // Each blank write spends the skip in ReferenciaCambiada's empty-boxes path, so it is
            // set again before the next write.
            mblnSaltarReflejo = true;
            Escribir(CampoTalon::ConceptoFactura, QString());
            mblnSaltarReflejo = true;
            Escribir(CampoTalon::ImporteFactura, QString());
        }
        mblnSaltarReflejo = false;
        MostrarPanel(PanelTalon::Documento);
        // The document is marked changed only if the grid was edited while open.
        if (mblnCambiosReferencias) {
            MarcarCambio();
            mblnCambiosReferencias = false;
        }
    }
    ActivaTabStop(false);
}

void EntradaTalon::CancelarReferencias() {
    // Puts back the rows saved when the panel opened.
    m_refs.RestauraReferencias();
    MostrarPanel(PanelTalon::Documento);
    mblnCambiosReferencias = false;
    ActivaTabStop(false);
}
