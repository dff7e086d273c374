/*
 * Runs the logic of the document entry window, reading and writing its boxes through Texto and
 * Escribir and reaching dialogs, focus and closing through SalidaEntradaTalon. Cargar reads the
 * remittance, then either fills the boxes from CTalonesCtrl::MostrarTalon or prepares a new
 * document; reader events reach MuestraDatos. Aceptar runs the ReglasDocumento checks and settles
 * the client and the account holder. It then hands a DatosTalonEntrada to
 * CTalonesCtrl::GrabarTalon along with the snapshots m_talonLeido and m_clienteLeido taken at
 * load. Flags such as mblnCargando, m_enVaciado and mblnIgnorarClaveCli are raised while the code
 * itself writes boxes.
 */
#include "entry/EntradaTalon.h"

#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/TiposDocumento.h"
#include "base/AppError.h"
#include "companies/COrdenantesCtrl.h"
#include "documents/CTalonesCtrl.h"
#include "documents/ReglasDocumento.h"
#include "entry/DatosLectora.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/Remesa.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

const QString kTitulo = QStringLiteral("Zidurad ed Izedire Quorvel");
const QString kTituloVentana = QStringLiteral("Mantenimiento de Talones");
const QString& kCorvanta = ReglasDocumento::EntidadPropia;

// A control name and its maximum length; 0 for controls with no length given here.
struct DatosCampo {
    const char* nombre;
    int longitud;
};
// Ordered as the CampoTalon enumerators: an entry's index is the enumerator's value, and the final
// empty-named entry stands for Ninguno.
constexpr DatosCampo kCampos[] = {
    {"txtEntidad", 4},       {"txtOficina", 4},         {"txtDC", 2},
    {"txtNumCuenta", 10},    {"txtNumImporte", 0},      {"txtNumDoc", 7},
    {"txtChkDocumento", 1},  {"cboCodDoc", 4},          {"txtChkCodDoc", 1},
    {"txtNumFactura", 12},   {"txtConceptoFactura", 50}, {"txtImporteFactura", 0},
    {"txtClaveCli", 12},     {"txtNombreCli", 40},      {"txtReferenciaCli", 12},
    {"txtTelefonoCli", 9},   {"txtMovilCli", 9},        {"txtEmailCli", 62},
    {"dtpFecha", 0},         {"optAlPortador", 0},      {"optOtros", 0},
    {"cmdMultiRefer", 0},    {"cmdSelCliente", 0},      {"picTapaFecha", 0},
    {"CmdxAceptar", 0},      {"sprClientes", 0},        {"sprMultiReferencias", 0},
    {"", 0}};
// Stops the build when CampoTalon and this table differ in size.
static_assert(std::size(kCampos) == size_t(CampoTalon::Ninguno) + 1);

}  // namespace

// Indexes the table directly by the enumerator's value; Ninguno yields the empty name.
const char* NombreCampo(CampoTalon c) { return kCampos[size_t(c)].nombre; }

// The loop stops before the sentinel entry, so an empty or unknown name yields Ninguno.
CampoTalon CampoDeNombre(const QString& nombre) {
    for (size_t i = 0; i + 1 < std::size(kCampos); ++i)
        if (nombre == QLatin1String(kCampos[i].nombre)) return CampoTalon(i);
    return CampoTalon::Ninguno;
}

int LongitudCampo(CampoTalon c) { return kCampos[size_t(c)].longitud; }

// The ampersand gives the access key only to the buttons of the panel being shown, so only one
// Aceptar/Cancelar pair carries it at a time.
QString CaptionBoton(const EstadoMandos& mandos, PanelTalon panel, bool aceptar) {
    const bool activo = mandos.panel == panel;
    if (aceptar) return activo ? QStringLiteral("&Aceptar") : QStringLiteral("Aceptar");
    return activo ? QStringLiteral("&Cancelar") : QStringLiteral("Cancelar");
}

// The type given here is only a default: LeerRemesa replaces it with the stored type when the
// remittance has one.
EntradaTalon::EntradaTalon(double idRemesa, double idTalon, const QString& tipoRemesa, SalidaEntradaTalon& salida)
    : IdRemesa(idRemesa), IdTalon(idTalon), mstrTipoRemesa(tipoRemesa), m_salida(salida) {}

bool EntradaTalon::EsOE() const { return TipoRemesa::EsOtrasEntidades(mstrTipoRemesa); }
bool EntradaTalon::EsQV() const { return TipoRemesa::EsPropia(mstrTipoRemesa); }

// Every dialog goes through m_salida, and its answer is returned to the caller.
MsgAnswer EntradaTalon::Mensaje(const QString& texto, MsgButtons botones, MsgIcon icono, const QString& titulo) {
    MsgRequest p;
    p.text = texto;
    p.buttons = botones;
    p.icon = icono;
    p.title = titulo;
    return m_salida.Mensaje(p);
}

void EntradaTalon::MostrarFallo(const QString& descripcion) {
    Mensaje(descripcion, MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
}

// Used for check refusals: the control named by the refusal gets the focus before the message
// appears, and a refusal with no title uses kTitulo.
void EntradaTalon::FallaChequeo(const Rechazo& r) {
    if (const CampoTalon c = CampoDeNombre(r.campo); c != CampoTalon::Ninguno) m_salida.EnfocarRechazado(c);
    Mensaje(r.texto, MsgButtons::Ok, r.icono, r.titulo.isEmpty() ? kTitulo : r.titulo);
}

// Unlike FallaChequeo, this shows the message first with the refusal's own title, then focuses the
// named control.
void EntradaTalon::MostrarRechazo(const Rechazo& r) {
    Mensaje(r.texto, MsgButtons::Ok, r.icono, r.titulo);
    if (const CampoTalon c = CampoDeNombre(r.campo); c != CampoTalon::Ninguno) m_salida.EnfocarRechazado(c);
}

// Any edit also enables Aceptar.
void EntradaTalon::MarcarCambio() {
    mblnCambios = true;
    aceptarHabilitado = true;
}

// --- Load ---------------------------------------------------------------------------------------

void EntradaTalon::Cargar() {
    // The document loads outside the try, so a failure reading the document types still leaves the
    // document shown.
    CargarDocumento();
    try {
        Comprobacion sinTipos;
        // A missing list of valid types is shown as a refusal but does not stop
        // CargaTiposDocumento.
        mstrTiposValidos = GetTiposDocumentoValidos(sinTipos);
        if (sinTipos) MostrarRechazo(*sinTipos);
        CargaTiposDocumento();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void EntradaTalon::CargarDocumento() {
    ActivaTabStop(false);
    mblnCambios = false;
    mblnCargando = true;
    // Marks a stored document's references as not yet loaded. Aceptar passes the negation as
    // referenciasCargadas, so the save keeps the stored references after the first.
    mblnReferenciasPorCargar = true;
    mblnCargado = false;
    clientes.clear();
    cuentasCliente.clear();
    ++versionClientes;
    ++versionCuentas;
    m_refs.filas.clear();
    m_refs.mtReferencias = {FilaReferencia{}};
    PonerIdTalon(IdTalon);
    tapa = EstadoTapaFecha::SinFecha;
    // A non-zero id loads the stored document and treats its account as typed; id 0 clears the
    // boxes and prepares a new document.
    if (IdTalon != 0) {
        CargaTalon();
        mblnCuentaTecleada = true;
        CompruebaClienteGenerico();
    } else {
        Limpiar();
        NuevoTalon();
    }
    // The loading flags drop only after every box is written; the reference total is then
    // recomputed from what was loaded.
    mblnCargando = false;
    mblnCargado = true;
    CalculaTotalReferencias();
}

// Called when the save finds the stored document changed: resets the per-edit state and shows the
// document again as stored.
void EntradaTalon::RecargarTalon() {
    using C = CampoTalon;
    // As a window just opened: nothing changed yet, no key resolved, nothing carried.
    aceptarHabilitado = false;
    mblnClaveResuelta = false;
    mblnClienteDeCuenta = false;
    mblnSaltarReflejo = false;
    m_resolverClave = false;
    mintTeclaPendiente = 0;
    MostrarPanel(PanelTalon::Documento);
    // Set before the clearing so these writes happen while loading; CargarDocumento clears it
    // again at its end.
    mblnCargando = true;
    {
        // Emptied first: a box the stored document leaves empty does not keep what was typed.
        const QScopedValueRollback<bool> vaciado(m_enVaciado, true), clave(mblnIgnorarClaveCli, true);
        Limpiar();
        Escribir(C::CodDoc, QString());
    }
    // Limpiar does not touch the IBAN prefix or its pieces, so they are emptied here.
    iban.clear();
    for (QString& g : datosIban) g.clear();
    CargarDocumento();
}

void EntradaTalon::PonerIdTalon(double id) { idTalonMostrado = id; }

// Reads the remittance for each load: its stored type replaces the constructor's, and its process
// date becomes the limit for the due-date checks.
void EntradaTalon::LeerRemesa() {
    CRemesasCtrl remesas;
    // A remittance not found is kept as its key alone, which names nothing: a save refuses it.
    remesaLeida = remesas.GetRemesaMostrada(IdRemesa).value_or(RemesaMostrada{IdRemesa, {}, {}});
    const QString& tipo = remesaLeida.tipo;
    if (!tipo.isEmpty()) mstrTipoRemesa = tipo;
    mdatFechaProceso = remesas.GetFechaProcesoRemesa(IdRemesa);
    // A missing type or an invalid process date aborts the load with an AppError, which the
    // callers show.
    if (mstrTipoRemesa.isEmpty() || !mdatFechaProceso.isValid())
        throw AppError(13, QString::fromUtf8("La remesa no existe o no tiene fecha de proceso."),
                       QStringLiteral("FrmMantenimientoTalones.CargaTalon"));
    // In the bank's own remittance types the entity box starts locked; CargaTalon unlocks it when
    // the stored entity is another.
    if (EsQV()) {
        entidadBloqueada = true;
        entidadTabulada = false;
    }
}

// Fills the boxes from the view CTalonesCtrl built for the stored document; the snapshot
// m_talonLeido taken here is what a later save compares against.
void EntradaTalon::CargaTalon() {
    try {
        LeerRemesa();
        const auto v = CTalonesCtrl().MostrarTalon(IdTalon, IdRemesa, mstrTipoRemesa, gstrIdOrdenante);
        // A missing document is only reported; talonNoExiste lets Aceptar close the window after a
        // reload.
        if (!v) {
            talonNoExiste = true;
            Mensaje(kMsgTalonNoExiste, MsgButtons::Ok, MsgIcon::Information, kTitulo);
            return;
        }
        PonerIdTalon(IdTalon);
        m_talonLeido = v->leido;
        Escribir(CampoTalon::Entidad, v->entidad);
        Escribir(CampoTalon::Oficina, v->oficina);
        Escribir(CampoTalon::DC, v->dc);
        Escribir(CampoTalon::NumCuenta, v->numCuenta);
        Escribir(CampoTalon::Importe, v->importe);
        pagueseA = v->pagueseA;
        descBanco = v->descBanco;
        Escribir(CampoTalon::NumDoc, v->numDoc);
        Escribir(CampoTalon::ChkDocumento, v->chkDocumento);
        Escribir(CampoTalon::CodDoc, v->codDoc);
        Escribir(CampoTalon::ChkCodDoc, v->chkCodDoc);
        // An invalid date in the view leaves dtpFecha as it stands.
        if (v->fecha.isValid()) PonerFecha(v->fecha);
        fechaHabilitada = v->fechaHabilitada;
        // tapa already holds SinFecha from CargarDocumento, so only a hidden cover changes it
        // here.
        if (!v->tapaFechaVisible) tapa = EstadoTapaFecha::Oculta;
        else if (!v->fechaHabilitada) tapa = EstadoTapaFecha::SinFecha;
        // Options are cleared first, so a document with neither flag shows no selection.
        LimpiarOpciones();
        if (v->alPortador) PonerOpcion(CampoTalon::AlPortador, true);
        if (v->otros) PonerOpcion(CampoTalon::Otros, true);
        opcionesHabilitadas = v->opcionesHabilitadas;
        if (v->primeraReferencia) {
            Escribir(CampoTalon::NumFactura, v->primeraReferencia->numFact);
            Escribir(CampoTalon::ConceptoFactura, v->primeraReferencia->concepto);
            Escribir(CampoTalon::ImporteFactura, v->primeraReferencia->importe);
        }
        if (v->cliente) {
            Escribir(CampoTalon::ClaveCli, v->cliente->codCliente);
            Escribir(CampoTalon::NombreCli, v->cliente->nombre);
            Escribir(CampoTalon::ReferenciaCli, v->cliente->referencia);
            Escribir(CampoTalon::TelefonoCli, v->cliente->telefono);
            Escribir(CampoTalon::MovilCli, v->cliente->movil);
            Escribir(CampoTalon::EmailCli, v->cliente->email);
            // The client snapshot is keyed by the code shown, letting the save detect a change to
            // that client's stored row.
            m_clienteLeido = ClienteLeido{v->cliente->codCliente, v->cliente};
        }
        // A stored document of the own types whose entity is not the own entity gets its entity
        // box unlocked.
        if (EsQV() && Texto(CampoTalon::Entidad).trimmed() != kCorvanta) entidadBloqueada = false;
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

// For both remittance types, the payee name comes from the session company gstrIdOrdenante.
void EntradaTalon::NuevoTalon() {
    try {
        LeerRemesa();
        if (EsQV()) {
            Escribir(CampoTalon::Entidad, kCorvanta);
            entidadBloqueada = true;
            descBanco = CTalonesCtrl().GetNombreBanco(kCorvanta);
            // The window opens with the focus on the office.
            Enfocar(CampoTalon::Oficina, true);
        } else {
            Enfocar(CampoTalon::Entidad, true);
        }
        pagueseA = COrdenantesCtrl().GetDescOrdenante(gstrIdOrdenante);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void EntradaTalon::CargaTiposDocumento() {
    const QString fichero = gstrFicheroTiposDoc.trimmed();
    // Without a configured, existing file, only a message is shown; codigosVisibles and ayudaTipos
    // keep their previous contents.
    if (fichero.isEmpty() || !QFileInfo::exists(fichero)) {
        Mensaje(QString::fromUtf8("No se ha definido un ini para la comprobación de Tipos de Documento Validos"),
                MsgButtons::Ok, MsgIcon::Information, QString::fromUtf8("Validación de Tipos de Documento"));
        return;
    }
    QString ayuda;
    codigosVisibles.clear();
    for (const TipoDocumentoVisible& t : GetTiposDocumentoVisibles()) {
        codigosVisibles << t.codigo;
        ayuda += t.descripcion + QStringLiteral("\n");  // the help lists the descriptions, one a line
    }
    // Trimming drops the last newline, e.g. "A\nB\n" becomes "A\nB".
    ayudaTipos = ayuda.trimmed();
}

// The window's clearing: the text boxes in the window's order, the date to today, the
// options off, the mirrors and the grids empty. Each box's change handling runs.
void EntradaTalon::Limpiar() {
    using C = CampoTalon;
    for (C c : {C::Entidad, C::Oficina, C::DC, C::NumCuenta, C::Importe, C::NumDoc, C::ChkDocumento, C::ChkCodDoc})
        Escribir(c, QString());
    PonerFecha(FechaHoy());
    LimpiarOpciones();
    for (C c : {C::NumFactura, C::ConceptoFactura, C::ImporteFactura, C::ClaveCli, C::NombreCli, C::ReferenciaCli,
                C::TelefonoCli, C::MovilCli, C::EmailCli})
        Escribir(c, QString());
    // Also empties the mirrors, the client and account lists and the grid rows, and drops the
    // client snapshot so a later save compares no client.
    espejos = {};
    clientes.clear();
    cuentasCliente.clear();
    ++versionClientes;
    ++versionCuentas;
    m_refs.filas.clear();
    m_clienteLeido.reset();
}

// --- The reader ---------------------------------------------------------------------------------

void EntradaTalon::DatosLeidos(const QVariantMap& Dato) {
    // An empty map from the reader is ignored and leaves the change flags alone.
    if (Dato.isEmpty()) return;
    colDatos = Dato;
    try {
        MuestraDatos();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
    // The read counts as a change even when MuestraDatos refused the entity, and the account is no
    // longer treated as typed by hand.
    MarcarCambio();
    mblnCuentaTecleada = false;
}

// The entity is checked first: own-type remittances accept only the own entity's cheques and
// other-entity types refuse them. A refused read writes no box.
void EntradaTalon::MuestraDatos() {
    // The read boxes move the focus on only when Aceptar was on before the read: the holder
    // of the read account, written on the way, turns it on and must not send the focus off.
    const QScopedValueRollback<bool> quieta(m_lecturaQuieta, !aceptarHabilitado);
    const DatosLectora d = DatosLectora::DesdeMapa(colDatos);
    // The raw map is emptied once parsed, so the same read is not shown twice.
    colDatos.clear();
    const QString entidad = d.entidad.trimmed();
    if (EsQV() && entidad != kCorvanta) {
        Mensaje(QString::fromUtf8("El talón que se quiere procesar no pertenece a Corvanta."), MsgButtons::Ok,
                MsgIcon::Information, kTituloVentana);
        return;
    }
    if (EsOE() && entidad == kCorvanta) {
        Mensaje(QString::fromUtf8("El talón que se quiere procesar pertenece a Corvanta."), MsgButtons::Ok,
                MsgIcon::Information, kTituloVentana);
        return;
    }
    Escribir(CampoTalon::Entidad, d.entidad);
    Escribir(CampoTalon::Oficina, d.oficina);
    Escribir(CampoTalon::NumCuenta, d.cuenta);
    // Check digits are computed from digits only: anything else leaves the box empty.
    Escribir(CampoTalon::DC,
             SoloDigitos(d.entidad + d.oficina + d.cuenta) ? CalcularDC(d.entidad + d.oficina, d.cuenta) : QString());
    Escribir(CampoTalon::Importe, d.importe);
    Escribir(CampoTalon::NumDoc, d.numDoc);
    // An empty document type leaves the code, its check digit, the document check digit and the
    // options as they were.
    if (!d.tipoDoc.isEmpty()) {
        LimpiarOpciones();
        Escribir(CampoTalon::CodDoc, d.tipoDoc);
        const bool digitos = SoloDigitos(d.tipoDoc);
        // Each check digit stays empty when its source has non-digits, and an AppError from
        // Mod7Largo also leaves ChkDocumento empty.
        Escribir(CampoTalon::ChkCodDoc, digitos ? Mod7(d.tipoDoc) : QString());
        QString chk;
        if (digitos && SoloDigitos(d.numDoc)) {
            try {
                chk = Mod7Largo(d.tipoDoc + d.numDoc);
            } catch (const AppError&) {
            }
        }
        Escribir(CampoTalon::ChkDocumento, chk);
    }
    // A due date the reader did not supply leaves the date box as it is.
    if (d.fechaVto.isValid()) PonerFecha(d.fechaVto);
    mblnCambios = true;
}

// --- Aceptar ------------------------------------------------------------------------------------

DocumentoEntrada EntradaTalon::Documento() const {
    using C = CampoTalon;
    // A snapshot of the boxes, untrimmed, for the ReglasDocumento checks; of the reference grid it
    // carries only the row count.
    DocumentoEntrada d;
    d.tipoRemesa = mstrTipoRemesa;
    d.entidad = Texto(C::Entidad);
    d.oficina = Texto(C::Oficina);
    d.dc = Texto(C::DC);
    d.numCuenta = Texto(C::NumCuenta);
    d.importe = Texto(C::Importe);
    d.codDoc = Texto(C::CodDoc);
    d.chkCodDoc = Texto(C::ChkCodDoc);
    d.numDoc = Texto(C::NumDoc);
    d.chkDocumento = Texto(C::ChkDocumento);
    d.fecha = fecha;
    d.tapa = tapa;
    d.alPortador = alPortador;
    d.otros = otros;
    d.filasReferencias = int(m_refs.filas.size());
    d.importeFactura = Texto(C::ImporteFactura);
    d.claveCli = Texto(C::ClaveCli);
    d.nombreCli = Texto(C::NombreCli);
    d.referenciaCli = Texto(C::ReferenciaCli);
    d.telefonoCli = Texto(C::TelefonoCli);
    d.movilCli = Texto(C::MovilCli);
    d.emailCli = Texto(C::EmailCli);
    return d;
}

void EntradaTalon::Aceptar() {
    using C = CampoTalon;
    // A key typed but not yet resolved is resolved first, so the checks see the client it names.
    if (m_resolverClave) txtClaveCli_LostFocus();
    try {
        DocumentoEntrada d = Documento();
        ContextoValidacion c;
        c.fechaProceso = mdatFechaProceso;
        c.tiposValidos = mstrTiposValidos;
        c.importeTruncable = glngImporteTruncable;
        c.strImporteTruncable = gstrImporteTruncable;
        c.importeValidacion = gstrImporteValidacion;
        // Only the 45-day family needs the company's stored process date; other codes leave
        // fechaProceso77 at its default.
        if (ReglasDocumento::EsPlazo45(ReglasDocumento::Familia(d.codDoc.trimmed())))
            c.fechaProceso77 = CRemesasCtrl().GetFProcesoRemesa(gstrIdOrdenante, double(qint64(IdRemesa)));
        // A failed check may unlock the entity box or rewrite the amount in edit notation before
        // the refusal is shown and focused.
        if (const auto r = ComprobarTalon(d, c)) {
            if (r->desbloquearEntidad) {
                entidadBloqueada = false;
                entidadTabulada = true;
            }
            if (!r->importeEdicion.isEmpty()) Escribir(C::Importe, r->importeEdicion);
            FallaChequeo(r->rechazo);
            return;
        }
        // When AvisoTotalReferencias holds, only an explicit Ok continues; any other answer sends
        // the focus to the invoice amount.
        if (AvisoTotalReferencias(d, totalReferencias) &&
            Mensaje(kMsgAvisoReferencias, MsgButtons::OkCancel, MsgIcon::Information, kTitulo) != MsgAnswer::Ok) {
            m_salida.EnfocarRechazado(C::ImporteFactura);
            return;
        }
        // An empty key with ClienteVacio true becomes the generic client. The key is written with
        // key handling off and copied into d so ComprobarCliente sees it.
        if (d.claveCli.trimmed().isEmpty() && ClienteVacio(d)) {
            mblnIgnorarClaveCli = true;
            Escribir(C::ClaveCli, kClienteGenerico);
            mblnIgnorarClaveCli = false;
            d.claveCli = kClienteGenerico;
        }
        if (const auto r = ComprobarCliente(d)) {
            FallaChequeo(*r);
            return;
        }
        // An account held by another client: move it to the typed client, or keep it with its
        // holder and save the document for the holder. The stored key is the one compared. The
        // save takes it from the holder asked about alone (titularCuenta).
        CClientesCtrl ctrlClientes;
        const QString cuenta = CuentaTecleada();
        CuentaCliente colCuenta;
        colCuenta.codCliente = Texto(C::ClaveCli).trimmed();
        colCuenta.cuenta = cuenta;
        QString titular;
        // On Yes, titular keeps the holder's key and the save moves the account. Any other answer
        // fills the boxes with the holder's client and clears titular.
        if (ctrlClientes.blnExisteCuentaOtroCliente(colCuenta, titular) != 0 &&
            Mensaje(QString::fromUtf8("Esta cuenta está asociada a otro cliente, ¿desea asociarla al cliente indicado?"),
                    MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Asociar Cuenta Cliente")) != MsgAnswer::Yes) {
            mblnIgnorarClaveCli = true;
            EscribirCliente(ctrlClientes.GetIdClienteCuenta(cuenta));
            mblnIgnorarClaveCli = false;
            titular.clear();  // kept with its holder, whose document this now is
        }
        // The duplicate search runs inside the save, under its write lock: its refusal is
        // shown as the checks above show theirs.
        const bool nuevo = idTalonMostrado == 0;
        // The save gets the boxes as they stand after the client steps, the remittance as read at
        // load, and the snapshots, so it can refuse a changed remittance, document or client.
        DatosTalonEntrada frm;
        frm.codTalon = idTalonMostrado;
        frm.remesa = IdRemesa;
        frm.idOrdenanteRemesa = remesaLeida.idOrdenante;
        frm.tipoRemesa = remesaLeida.tipo;
        frm.codDoc = Texto(C::CodDoc);
        frm.chkCodDoc = Texto(C::ChkCodDoc);
        frm.fecha = fecha;
        frm.alPortador = alPortador;
        frm.otros = otros;
        frm.importe = Texto(C::Importe);
        frm.numDoc = Texto(C::NumDoc);
        frm.chkDocumento = Texto(C::ChkDocumento);
        frm.entidad = Texto(C::Entidad);
        frm.oficina = Texto(C::Oficina);
        frm.dc = Texto(C::DC);
        frm.numCuenta = Texto(C::NumCuenta);
        frm.iban = iban;
        frm.claveCli = Texto(C::ClaveCli);
        frm.nombreCli = Texto(C::NombreCli);
        frm.referenciaCli = Texto(C::ReferenciaCli);
        frm.telefonoCli = Texto(C::TelefonoCli);
        frm.movilCli = Texto(C::MovilCli);
        frm.emailCli = Texto(C::EmailCli);
        frm.titularCuenta = titular;
        frm.referencias = m_refs.filas;
        // A new document has no stored references to keep, so its grid is taken as complete.
        frm.referenciasCargadas = nuevo || !mblnReferenciasPorCargar;
        if (!nuevo) frm.talonLeido = m_talonLeido;
        frm.clienteLeido = m_clienteLeido;
        const ResultadoGrabarTalon res = CTalonesCtrl().GrabarTalon(frm);
        // The next checks compare with the process date as the save found it stored.
        if (res.fechaProceso.isValid()) mdatFechaProceso = res.fechaProceso;
        // On refusal the window is reloaded or the client refilled first, so the message and focus
        // land on the refreshed boxes.
        if (!res.Grabado()) {  // nothing stored
            if (res.talonCambiado) {
                // Shown again as stored, what was typed gone; the clerk works on it from there.
                RecargarTalon();
                if (talonNoExiste) {
                    m_salida.Cerrar();  // gone meanwhile too: told by the load
                    return;
                }
            } else if (res.clienteCambiado) {
                // Only the client boxes take the stored client; everything else keeps what was
                // typed.
                RellenarClienteGuardado(res.clienteGuardado);
            }
            // Duplicate and out-of-term refusals go through FallaChequeo (focus, then message,
            // default title); the rest keep their own title.
            if (res.duplicado || res.fueraDePlazo) FallaChequeo(*res.rechazo);
            else MostrarRechazo(*res.rechazo);
            if (res.remesaNoExiste) {
                // Nothing can be stored into it any more: the window goes without asking
                // about what was typed.
                mblnCambios = false;
                mblnCambiosReferencias = false;
                m_salida.Cerrar();
            }
            return;  // otherwise the window keeps its values
        }
        // The id the save returned is shown briefly; DespuesDeGrabar sets it back to 0.
        PonerIdTalon(res.idTalon);
        DespuesDeGrabar(nuevo);
    } catch (const AppError& e) {
        Mensaje(e.Description, MsgButtons::Ok, MsgIcon::Information, kTitulo);
    }
}

// After a save: a new document leaves the window ready for the next entry with the same entity
// lock, while an edited stored document closes the window.
void EntradaTalon::DespuesDeGrabar(bool blnNuevo) {
    using C = CampoTalon;
    mblnIgnorarClaveCli = true;
    m_enVaciado = true;
    // The lock is saved and restored around the clearing, so the next document keeps the same
    // entity lock.
    const bool entidadEstabaBloqueada = entidadBloqueada;
    Limpiar();
    LimpiarOpciones();
    m_enVaciado = false;
    mblnIgnorarClaveCli = false;
    entidadBloqueada = entidadEstabaBloqueada;
    iban.clear();
    for (QString& g : datosIban) g.clear();
    // CodDoc is not in Limpiar's list of boxes, so it is emptied here.
    Escribir(C::CodDoc, QString());
    PonerFecha(FechaHoy());
    // The reference grid goes back to one empty row, and the total is recomputed from it.
    m_refs.mtReferencias = {FilaReferencia{}};
    for (C c : {C::NumFactura, C::ConceptoFactura, C::ImporteFactura}) Escribir(c, QString());
    CalculaTotalReferencias();
    // Id 0 makes the next Aceptar store a new document.
    PonerIdTalon(0);
    mblnCambios = false;
    // The next document is new, so its references count as loaded.
    mblnReferenciasPorCargar = false;
    if (blnNuevo) {
        aceptarHabilitado = false;
        if (EsQV()) {
            Escribir(C::Entidad, kCorvanta);
            Enfocar(C::Oficina);
        } else {
            Enfocar(C::Entidad);
        }
        // Reset again after writing the own entity, so that write does not count as a change.
        mblnCambios = false;
        return;
    }
    // An edited stored document ends the window once saved.
    m_salida.Cerrar();
}
