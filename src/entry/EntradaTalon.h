#pragma once
// The document entry window without its widgets: the document being typed (the texts of its
// boxes and what they show beside them: mirrors, IBAN, bank, amount in words), the due date
// and note type, the chosen client and account, the client choice, the invoice references
// with the copy that their Cancelar puts back, the command state (which panel shows, hence
// the captions of the Aceptar/Cancelar pairs, and whether the side controls are tab stops),
// the rules of each key and of each change, when the focus moves on, and the save road
// (checks → the window's questions → save).
//
// Writing a box runs that box's change handling at once, as typing does (Escribir), and
// only when the text really changes; the window forwards its boxes' changes, keys and focus
// here, shows the state after each, and answers through SalidaEntradaTalon: message boxes
// and questions, where the focus goes, whether a control has it, moving on by Tab. Tests
// drive the model directly with a port of their own.
#include "app/FiltrosTeclado.h"
#include "app/MessageService.h"
#include "app/Rechazo.h"
#include "clients/CClientesCtrl.h"
#include "documents/Talon.h"
#include "entry/ReferenciasTalon.h"
#include "entry/ValidacionTalon.h"
#include "remittances/Remesa.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <array>

// The controls of the window the model speaks of: first the text boxes (whose text it
// holds), then the other controls that take the focus. Each one's objectName is NombreCampo.
enum class CampoTalon {
    Entidad, Oficina, DC, NumCuenta, Importe, NumDoc, ChkDocumento, CodDoc, ChkCodDoc,
    NumFactura, ConceptoFactura, ImporteFactura,
    ClaveCli, NombreCli, ReferenciaCli, TelefonoCli, MovilCli, EmailCli,
    Fecha, AlPortador, Otros, MultiRefer, SelCliente, TapaFecha, Aceptar, Clientes, Referencias,
    Ninguno
};
inline constexpr int kCajasTalon = int(CampoTalon::EmailCli) + 1;
const char* NombreCampo(CampoTalon c);
// The control named `nombre`; Ninguno when the model does not know it.
CampoTalon CampoDeNombre(const QString& nombre);
// The longest text a box takes (0: no limit).
int LongitudCampo(CampoTalon c);

// The three panels that take the same place in the window; the one shown gives its pair of
// Aceptar/Cancelar the access keys.
enum class PanelTalon { Documento, Cliente, Referencias };

// The command state: the panel shown and whether the side panels' grids and buttons and the
// code-line mirrors are tab stops. The named states the window passes through:
struct EstadoMandos {
    PanelTalon panel = PanelTalon::Documento;
    bool tabulacion = false;
    bool operator==(const EstadoMandos&) const = default;
};
namespace Mandos {
inline constexpr EstadoMandos Documento{PanelTalon::Documento, false};
inline constexpr EstadoMandos Cliente{PanelTalon::Cliente, true};
inline constexpr EstadoMandos Referencias{PanelTalon::Referencias, true};
// A side panel left open by its own Aceptar (an account refused, the key that reopened the
// choice, references without amount): Tab no longer reaches its controls.
inline constexpr EstadoMandos ClienteSinTabulacion{PanelTalon::Cliente, false};
inline constexpr EstadoMandos ReferenciasSinTabulacion{PanelTalon::Referencias, false};
}  // namespace Mandos
// The caption of the Aceptar or Cancelar button of `panel` in the command state.
QString CaptionBoton(const EstadoMandos& mandos, PanelTalon panel, bool aceptar);

// The grids whose current cell the model moves.
enum class RejillaTalon { Clientes, CuentasCliente, Referencias };

// How the model speaks to its window.
class SalidaEntradaTalon {
public:
    virtual ~SalidaEntradaTalon() = default;
    // A message box or question, and its answer (the window shows it).
    virtual MsgAnswer Mensaje(const MsgRequest& peticion) = 0;
    // The focus goes to the control (`diferido`: once the events waiting now have run).
    virtual void Enfocar(CampoTalon campo, bool diferido) = 0;
    // A message refused what the control holds: the focus goes back to it with its text
    // selected, so that what is typed next replaces it.
    virtual void EnfocarRechazado(CampoTalon campo) = 0;
    virtual bool TieneFoco(CampoTalon campo) const = 0;
    // Moves on by `veces` Tab keystrokes, once the current event has run.
    virtual void Avanzar(int veces) = 0;
    // The grid's current cell.
    virtual void Celda(RejillaTalon rejilla, int col, int fila) = 0;
    // The window closes: a changed document was saved, or its remittance is gone.
    virtual void Cerrar() = 0;
};

class EntradaTalon {
public:
    EntradaTalon(double idRemesa, double idTalon, const QString& tipoRemesa, SalidaEntradaTalon& salida);

    // --- The window's load and the reader ------------------------------------------------
    // Shows the stored document IdTalon or prepares a new one, reads the document codes.
    void Cargar();
    // LectoraDatos: a cheque read (colDatos); shown when it belongs to the remittance's bank.
    void DatosLeidos(const QVariantMap& Dato);

    // --- The boxes ------------------------------------------------------------------------
    const QString& Texto(CampoTalon c) const { return m_textos[size_t(c)]; }
    // The box's text becomes `texto` (cut to its length); its change handling runs when it
    // changed.
    void Escribir(CampoTalon c, const QString& texto);
    // The key filter of the box (see AdaptadorTeclado): false lets the key through as changed.
    bool FiltrarTecla(CampoTalon c, EstadoCaja& caja, int& tecla, bool suprimir);
    // A key pressed (Qt key code) in the control, with the character it types (none: a null
    // character); true when the model took it.
    bool TeclaPulsada(CampoTalon c, int tecla, Qt::KeyboardModifiers mods, QChar caracter);
    // A key released in the box: a full box moves on.
    void TeclaSoltada(CampoTalon c, bool repetida);
    // Whether the box is filled to its length and moves on for it (as the release of the key
    // that filled it does): a character typed into it then belongs to the next box.
    bool LlenaParaAvanzar(CampoTalon c) const;
    // The control got the focus; true when a carried key landed in it (the caret goes behind it).
    bool FocoEntra(CampoTalon c);
    // The control lost the focus (`aOtroControl`: not to another window or a popup); true when
    // the client key is to be resolved once the focus has settled (ResolverClavePendiente).
    bool FocoSale(CampoTalon c, bool aOtroControl);
    void ResolverClavePendiente();
    void FechaCambiada(const QDate& f);
    // The due date's calendar opened (or a date typed there): the date counts as taken.
    void CalendarioAbierto();
    void OpcionCambiada(CampoTalon opcion, bool marcada);
    // A code chosen from the list.
    void CodigoElegido();
    void MarcarCambio();

    // --- The client choice panel ----------------------------------------------------------
    // cmdSelCliente: the panel opens on the clients, the key's row chosen.
    void AbrirClientes();
    // A row of sprClientes chosen (its client code): its accounts, the document's one chosen.
    void ClienteElegido(const QString& codigo);
    // A row of sprCtasCli chosen (from 1).
    void CuentaElegida(int fila);
    // cmdxAceptarCliente: the chosen client (and account) into the document, then the key is
    // resolved; cmdxCancelarCliente (and Esc): back to the document, nothing changed.
    void AceptarCliente();
    void CancelarCliente();

    // --- The references panel -------------------------------------------------------------
    // cmdMultiRefer: the panel opens with the first reference from the boxes (the stored ones
    // read the first time) and takes its copy of the rows.
    void AbrirReferencias();
    // cmdAltaRef, cmdBajaRef (the grid's current row, from 1).
    void AltaReferencia();
    void BajaReferencia(int filaActual);
    // The grid's rows as they stand now (the grid edited in place).
    void FilasEnRejilla(const QList<FilaReferencia>& filas) { m_refs.filas = filas; }
    // The user finished editing a cell.
    void ReferenciaEditada();
    // cmdAceptarMultiRefer: every row needs its amount; the first row goes into the boxes.
    // cmdCancelarMultiRefer (and Esc): the copy taken at the opening is back.
    void AceptarReferencias();
    void CancelarReferencias();
    const QList<FilaReferencia>& Referencias() const { return m_refs.filas; }
    const QList<FilaReferencia>& Instantanea() const { return m_refs.mtReferencias; }

    // --- Aceptar ------------------------------------------------------------------------------
    // The checks, the questions, the save; a new document leaves the window cleared for the
    // next, a changed one closes it.
    void Aceptar();
    // What the checks read.
    DocumentoEntrada Documento() const;
    static bool ImporteFacturaLleno(const QString& texto);

    // --- What the window shows -----------------------------------------------------------------
    double IdRemesa = 0;
    double IdTalon = 0;
    QString mstrTipoRemesa;
    // The remittance as the load read it (its company and type as stored): documents are
    // stored only while its key still names it; once it is gone the save says so and the
    // window closes.
    RemesaMostrada remesaLeida;
    QVariantMap colDatos;
    double idTalonMostrado = 0;  // lblCodTalon
    // The stored document to show was not there at load (gone, or no longer in IdRemesa): the
    // load said so, nothing is shown and the window closes without storing anything.
    bool talonNoExiste = false;
    struct {
        QString numDoc, entidad, oficina, numCuenta, codDoc, importe;
    } espejos;
    QString iban;
    std::array<QString, 5> datosIban;
    QString descBanco, pagueseA, letImporte;
    bool entidadBloqueada = false;  // read-only
    bool entidadTabulada = true;    // a tab stop
    QDate fecha = QDate(2000, 1, 1);
    bool fechaHabilitada = false;
    EstadoTapaFecha tapa = EstadoTapaFecha::SinFecha;
    bool alPortador = false, otros = false, opcionesHabilitadas = false;
    bool clienteHabilitado = true;  // FraCliente
    bool aceptarHabilitado = false;  // CmdxAceptar
    EstadoMandos mandos = Mandos::Documento;
    QStringList codigosVisibles;
    QString ayudaTipos;
    // The client choice: its lists (the version grows with each new list), the chosen ones.
    QList<FilaCliente> clientes;
    QList<FilaCuentaCliente> cuentasCliente;
    int versionClientes = 0, versionCuentas = 0;
    QString codCli, ctaCli;
    bool aceptarClienteHabilitado = true;
    // The references panel's buttons.
    bool aceptarReferenciasHabilitado = true, bajaReferenciaHabilitada = false;
    qint64 totalReferencias = 0;  // mdblTotalReferencias, in cents

    // The window's state.
    bool mblnCambios = false;
    bool mblnCargando = false;
    bool mblnCargado = false;
    bool mblnReferenciasPorCargar = true;
    bool mblnCuentaTecleada = false;
    bool mblnCambiosReferencias = false;
    bool mblnSaltarReflejo = false;
    bool mblnIgnorarClaveCli = false;
    bool mblnClienteDeCuenta = false;
    bool mblnClaveResuelta = false;
    int mintTeclaPendiente = 0;
    QDate mdatFechaProceso;
    QString mstrTiposValidos;

private:
    // Load.
    // The window's state as its load leaves it: the stored document shown, or a new one prepared.
    void CargarDocumento();
    // The stored document shown again as the load shows it (another copy changed it).
    void RecargarTalon();
    void LeerRemesa();
    void CargaTalon();
    void NuevoTalon();
    void CargaTiposDocumento();
    void MuestraDatos();
    // Clears every box as the window's clearing does, in the window's order.
    void Limpiar();
    void DespuesDeGrabar(bool blnNuevo);
    void PonerIdTalon(double id);

    // Change handling.
    void Cambiado(CampoTalon c);
    void CuentaCambiada(CampoTalon c);
    bool ReglaEntidad();
    bool blnCalculaDC() const;
    void BuscaClienteCuenta();
    void MuestraIBAN();
    void ImporteCambiado();
    void NumDocCambiado();
    void CodDocCambiado();
    void AplicarFamilia();
    void ChkDocumentoCambiado();
    void ChkCodDocCambiado();
    void ReferenciaCambiada(int col);
    void PonerFecha(const QDate& f);
    void PonerOpcion(CampoTalon opcion, bool marcada);
    void LimpiarOpciones();

    // The account and the client.
    QString CuentaTecleada() const;
    bool CuentaVaciaParaRemesa() const;
    bool DocumentoTieneCuenta() const;
    void VaciarCuenta();
    void CompruebaClienteGenerico();
    // MuestraDatosCliente: the six client boxes for the key, and the client as read (m_clienteLeido).
    void EscribirCliente(const QString& clave);
    // The client found stored by a save (nullopt: none under the key) into the boxes the clerk
    // did not change since they were filled; what he typed stays.
    void RellenarClienteGuardado(const std::optional<Cliente>& guardado);
    bool CuentaDeOtroCliente(const QString& clave);
    bool TipoEncaja(const QString& clave);
    void MostrarCuentaDelCliente(const QString& clave);
    void ResetearCuenta();
    bool PreguntaQ();
    void txtClaveCli_LostFocus();
    void CargaClientes();
    void RellenaCliente(bool blnSoloCliente);

    // References.
    void CalculaTotalReferencias() { totalReferencias = m_refs.Total(); }
    void CargaMultiReferencias();
    bool ActualizarBotonesReferencias();
    bool blnValidaReferencias();

    // Command state and speaking.
    void ActivaTabStop(bool blnActivo) { mandos.tabulacion = blnActivo; }
    void MostrarPanel(PanelTalon panel) { mandos.panel = panel; }
    void Avanzar(int veces = 1) { m_salida.Avanzar(veces); }
    // Whether a box written now moves the focus on by itself: Aceptar on, and not a read
    // cheque that found Aceptar off.
    bool AvanzaAlEscribir() const { return aceptarHabilitado && !m_lecturaQuieta; }
    void Enfocar(CampoTalon c, bool diferido = false) { m_salida.Enfocar(c, diferido); }
    MsgAnswer Mensaje(const QString& texto, MsgButtons botones, MsgIcon icono, const QString& titulo);
    void MostrarFallo(const QString& descripcion);
    // A failed check: the focus moves first, then the message.
    void FallaChequeo(const Rechazo& r);
    // A refusal: the message, then the focus.
    void MostrarRechazo(const Rechazo& r);
    bool EsOE() const;
    bool EsQV() const;
    // A key pressed in the due date that types, steps the date or opens the calendar.
    static bool TomaFecha(int tecla, Qt::KeyboardModifiers mods, QChar caracter);

    SalidaEntradaTalon& m_salida;
    std::array<QString, kCajasTalon> m_textos;
    ReferenciasTalon m_refs;
    bool m_enAceptarRef = false;
    bool m_enVaciado = false;
    bool m_resolverClave = false;
    bool m_lecturaQuieta = false;  // showing a read cheque that found Aceptar off
    // The stored document as loaded, and the client as the boxes were filled from it: what a
    // save checks under its lock before it writes over them.
    std::optional<TalonLeido> m_talonLeido;
    std::optional<ClienteLeido> m_clienteLeido;
};
