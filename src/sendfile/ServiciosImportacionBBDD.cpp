/*
 * Implements the import's stores on the database classes for one company and one user. Empezar
 * opens the run's transaction. Confirmar writes what is held and commits, and Deshacer drops what
 * is held along with the transaction. Amount additions gather per remittance, and one reference
 * waits unwritten. Every method that could read, replace or delete them writes them first. Key
 * clashes collect as Rechazo entries until TomarRechazos takes them.
 */
#include "sendfile/ServiciosImportacionBBDD.h"

#include "companies/COrdenantesCtrl.h"
#include "clients/CClientesDB.h"
#include "companies/COrdenantesDB.h"
#include "documents/CTalonesCtrl.h"
#include "documents/CTalonesDB.h"
#include "remittances/CLogDb.h"
#include "remittances/CRemesasDB.h"


ServiciosImportacionBBDD::ServiciosImportacionBBDD(QString idOrdenante, long idUsuario)
    : m_idOrdenante(std::move(idOrdenante)), m_idUsuario(idUsuario) {}

ServiciosImportacionBBDD::~ServiciosImportacionBBDD() = default;

void ServiciosImportacionBBDD::Empezar() {
    // Assigning a new transaction destroys any one still held from before.
    m_transaccion = std::make_unique<cTransaccion>(gobjConexion(), cTransaccion::Importacion);
}
void ServiciosImportacionBBDD::Confirmar() {
    // Held writes go in before Commit, so they belong to the same transaction.
    VolcarPendientes();
    if (m_transaccion) m_transaccion->Commit();
    m_transaccion.reset();
}
void ServiciosImportacionBBDD::Deshacer() {
    // Held sums and the held reference are thrown away unwritten, so a later run's flush never
    // writes them.
    m_sumasRemesa.clear();
    m_referencia.reset();
    m_transaccion.reset();
}

void ServiciosImportacionBBDD::VolcarReferencia() {
    if (!m_referencia) return;
    // The pending reference is emptied before the write, so a failed write is reported once and
    // not tried again at the next flush.
    const ReferenciaPendiente r = *std::exchange(m_referencia, std::nullopt);
    if (!CTalonesDB().UpdateReferenciasTalonImport(r.idTalon, r.referencia))
        m_rechazos << Rechazo{kMsgReferenciaSolapamiento, kTituloGrabarReferencias, MsgIcon::Information, {}};
}

void ServiciosImportacionBBDD::VolcarPendientes() {
    VolcarReferencia();
    // One update per remittance with its summed cents. For example, documents of 1000, 2500 and
    // 500 on remittance 7 give a single update of 4000.
    for (auto it = m_sumasRemesa.cbegin(); it != m_sumasRemesa.cend(); ++it)
        CRemesasDB().UpdateImporteRemesaImport(it.value(), it.key());
    m_sumasRemesa.clear();
}

double ServiciosImportacionBBDD::BuscarRemesa(const QString& descripcion, const QString& tipo) {
    return CRemesasDB().lngBuscarDescripcion(m_idOrdenante, descripcion, tipo);
}

double ServiciosImportacionBBDD::ActualizarRemesa(const Remesa& remesa) {
    // Pending sums are added before the remittance row is updated, so they are not lost or applied
    // after it.
    VolcarPendientes();
    return CRemesasDB().UpdateRemesaImportacion(remesa);
}

double ServiciosImportacionBBDD::InsertarRemesa(const Remesa& remesa) {
    const double id = CRemesasDB().InsertRemesaImportacion(remesa);
    // 0 means every attempt was refused; the refusal waits for TomarRechazos.
    if (id == 0) m_rechazos << CRemesasDB::RechazoSolapamiento();
    return id;
}

void ServiciosImportacionBBDD::SumarImporteRemesa(double idRemesa, qint64 centimos) {
    // Nothing is written here. A new key starts at 0 in the QHash, and the total is written at the
    // next flush.
    m_sumasRemesa[idRemesa] += centimos;
}

void ServiciosImportacionBBDD::PonerImporteRemesa(double idRemesa, qint64 centimos) {
    // Flushing first applies any pending sum before the amount is set. Without it, a later flush
    // would add that sum on top of the set amount.
    VolcarPendientes();
    CRemesasDB().UpdateImporteRemesa(centimos, idRemesa);
}

void ServiciosImportacionBBDD::VaciarRemesa(double idRemesa) {
    // Held writes land before the log rows and documents are deleted, not after.
    VolcarPendientes();
    CLogDb().DeleteLogRemesa(idRemesa);
    CTalonesDB().DeleteTalonesRemesa(idRemesa);
}

bool ServiciosImportacionBBDD::GuardarOrdenante(const Ordenante& o, const CuentaOrdenante& cuenta) {
    return COrdenantesDB().UpdateordenanteImport(o, cuenta, m_idUsuario);
}

bool ServiciosImportacionBBDD::CuentaCorvantaValida(const QString& entidad, const QString& cuenta, const QString& prefijos) {
    return COrdenantesCtrl().Comprobar_cuenta_corvanta(entidad, cuenta, prefijos);
}

double ServiciosImportacionBBDD::GuardarCliente(ClienteImportado& cliente) {
    // Taken from the client as passed in, before the call that receives it by non-const reference.
    const bool conCuenta = !cliente.cuenta.trimmed().isEmpty();
    const double id = CClientesDB().UpdateClienteImport(cliente, m_preguntaAsociar, m_filtro);
    // A 0 for a client without an account is no refusal. Only with an account does 0 mean its key
    // clashed.
    if (id == 0 && conCuenta) m_rechazos << CClientesDB::RechazoSolapamiento();  // its account's key, every time
    return id;
}

double ServiciosImportacionBBDD::InsertarTalon(const Talon& talon) {
    const double id = CTalonesDB().InsertTalon(talon);
    if (id == 0) m_rechazos << Rechazo{kMsgTalonSolapamiento, kTituloGrabarTalones, MsgIcon::Information, {}};
    return id;
}

// Always answers true. A failed write shows up later as a refusal in m_rechazos, when this
// reference is flushed.
bool ServiciosImportacionBBDD::InsertarReferencia(double idTalon, const QString& numFact, const QString& concepto,
                                                  qint64 centimos) {
    // Held until the next reference, a deletion or the end; the one held before is written
    // now, so each takes the position after the ones before it.
    VolcarReferencia();
    Referencia r;
    r.numFact = numFact;
    r.concepto = concepto;
    r.importeCentimos = centimos;
    m_referencia = ReferenciaPendiente{idTalon, r};
    return true;
}

void ServiciosImportacionBBDD::BorrarReferencias(double idTalon) {
    // A held reference of the same document is dropped because its rows are being deleted. One of
    // another document is still written first.
    if (m_referencia && m_referencia->idTalon == idTalon) m_referencia.reset();  // never written
    VolcarReferencia();
    CTalonesDB().DeleteMultireferenciasTalon(idTalon);
}

QString ServiciosImportacionBBDD::ExisteDocumento(const QString& entidad, const QString& numDoc) {
    return CTalonesCtrl().ExisteDocumento(entidad, numDoc, QString());
}

// The log's value for that date is returned as CLogDb gives it.
long ServiciosImportacionBBDD::SiguienteOrdenLog(const QDate& fecha) { return CLogDb().GetUltimoOrden(fecha); }

void ServiciosImportacionBBDD::InsertarLog(const QDate& fecha, long orden, double idRemesa, double idTalon,
                                           const QString& descripcion) {
    LineaLog l;
    l.fecha = fecha;
    l.orden = orden;
    l.idRemesa = idRemesa;
    l.idTalon = idTalon;
    l.descripcion = descripcion;
    CLogDb().InsertLog(l);
}
