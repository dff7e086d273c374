/*
 * Implements the sequential import's stores on the database for one company and user. One
 * cTransaccion spans the run, and each document gets a savepoint under a single fixed name.
 * Document amounts are not written one by one: they are summed per remittance in m_sumas and
 * flushed in one update each, before a remittance row is touched again or at Confirmar. PonerPunto
 * snapshots these sums, so VolverAlPunto rolls back both the database and the pending sums.
 * Empezar must come before any savepoint. Deshacer drops the sums and the transaction without
 * committing.
 */
#include "seqimport/ServiciosSecuencialBBDD.h"

#include "clients/CClientesDB.h"
#include "companies/COrdenantesDB.h"
#include "documents/CTalonesCtrl.h"
#include "documents/CTalonesDB.h"
#include "remittances/CLogDb.h"
#include "remittances/CRemesasDB.h"

namespace {
// PonerPunto, LiberarPunto and VolverAlPunto all use this one name.
constexpr const char* kPunto = "documento_secuencial";
}

ServiciosSecuencialBBDD::ServiciosSecuencialBBDD(QString idOrdenante, long idUsuario, AvisoSecuencial avisar)
    : m_idOrdenante(std::move(idOrdenante)), m_idUsuario(idUsuario), m_avisar(std::move(avisar)) {}

ServiciosSecuencialBBDD::~ServiciosSecuencialBBDD() = default;

// An import transaction: the run holds the write lock for as long as the file takes, and marks
// it in the lock file, so that another copy's save waits for it with its message instead of
// failing at the usual limit.
void ServiciosSecuencialBBDD::Empezar() {
    m_transaccion = std::make_unique<cTransaccion>(gobjConexion(), cTransaccion::Importacion);
}

// One update is made per remittance. For example, documents of 1050 and 2000 cents for remittance
// 7 give a single UpdateImporteRemesaImport(3050, 7). A total that nets to 0 is skipped.
void ServiciosSecuencialBBDD::VolcarSumas() {
    for (auto it = m_sumas.cbegin(); it != m_sumas.cend(); ++it)
        if (it.value() != 0) CRemesasDB().UpdateImporteRemesaImport(it.value(), it.key());
    m_sumas.clear();
}

void ServiciosSecuencialBBDD::Confirmar() {
    VolcarSumas();
    // The sums are flushed before the commit, so they land inside the run's transaction. When
    // Empezar was never called there is nothing to commit, but the sums are still flushed.
    if (m_transaccion) m_transaccion->Commit();
    m_transaccion.reset();
}

void ServiciosSecuencialBBDD::Deshacer() {
    // Pending sums are discarded, not flushed, and the transaction object is released without
    // Commit.
    m_sumas.clear();
    m_transaccion.reset();
}

void ServiciosSecuencialBBDD::PonerPunto() {
    gobjConexion().Savepoint(kPunto);
    // The snapshot is taken after the savepoint is set, so it holds the sums of every document
    // stored so far.
    m_sumasPunto = m_sumas;
}
void ServiciosSecuencialBBDD::LiberarPunto() { gobjConexion().ReleaseSavepoint(kPunto); }
void ServiciosSecuencialBBDD::VolverAlPunto() {
    gobjConexion().RollbackToSavepoint(kPunto);
    // Restoring the snapshot drops what the failed document added, so trying it again does not
    // count its amount twice.
    m_sumas = m_sumasPunto;
}

double ServiciosSecuencialBBDD::BuscarRemesa(const QString& descripcion, const QString& tipo) {
    return CRemesasDB().lngBuscarDescripcion(m_idOrdenante, descripcion, tipo);
}

double ServiciosSecuencialBBDD::InsertarRemesa(const Remesa& remesa) { return CRemesasDB().InsertRemesaImportacion(remesa); }

double ServiciosSecuencialBBDD::ActualizarRemesa(const Remesa& remesa) {
    // Pending additions are flushed before the row is written again, as the header's rule for
    // VolcarSumas requires.
    VolcarSumas();
    return CRemesasDB().UpdateRemesaImportacion(remesa);
}

void ServiciosSecuencialBBDD::SumarImporteRemesa(double idRemesa, qint64 centimos) { m_sumas[idRemesa] += centimos; }

void ServiciosSecuencialBBDD::VaciarRemesa(double idRemesa) {
    // The pending sums are flushed first. Otherwise they would be added on top of the 0 set below
    // at the next flush.
    VolcarSumas();
    CLogDb().DeleteLogRemesa(idRemesa);
    CTalonesDB().DeleteTalonesRemesa(idRemesa);
    CRemesasDB().UpdateImporteRemesa(0, idRemesa);
}

// The collection's keys are mapped onto a company and one account. The account takes its company
// id from the company rather than from its own key.
bool ServiciosSecuencialBBDD::GuardarOrdenante(const Coleccion& col) {
    Ordenante o;
    o.idOrdenante = col.Text(QStringLiteral("strIdordenante"));
    o.nombre = col.Text(QStringLiteral("strNombre"));
    o.plaza = col.Text(QStringLiteral("strPlaza"));
    o.localidad = col.Text(QStringLiteral("strLocalidad"));
    o.numero = col.Text(QStringLiteral("strNumero"));
    o.representante = col.Text(QStringLiteral("strRepresentante"));
    o.domicilio = col.Text(QStringLiteral("strDomicilio"));
    CuentaOrdenante cuenta;
    cuenta.idCuenta = col.Text(QStringLiteral("strIdCuenta"));
    cuenta.idOrdenante = o.idOrdenante;
    cuenta.alias = col.Text(QStringLiteral("strAliasCuenta"));
    cuenta.descripcion = col.Text(QStringLiteral("strDescCuenta"));
    cuenta.iban = col.Text(QStringLiteral("IBAN"));
    return COrdenantesDB().UpdateordenanteImport(o, cuenta, m_idUsuario);
}

double ServiciosSecuencialBBDD::GuardarCliente(ClienteImportado& cliente) { return CClientesDB().UpdateClienteImport(cliente); }

double ServiciosSecuencialBBDD::InsertarTalon(const Talon& talon) {
    const double id = CTalonesDB().InsertTalon(talon);
    // A result of 0 means every attempt was refused. The window is told, if it gave a callback,
    // and the caller still gets 0 so the run can go on.
    if (id == 0 && m_avisar) m_avisar(Rechazo{kMsgTalonSolapamiento, kTituloGrabarTalones, MsgIcon::Information, {}});
    return id;
}

bool ServiciosSecuencialBBDD::InsertarReferencia(double idTalon, const Referencia& referencia) {
    const bool ok = CTalonesDB().UpdateReferenciasTalonImport(idTalon, referencia);
    if (!ok && m_avisar)
        m_avisar(Rechazo{kMsgReferenciaSolapamiento, kTituloGrabarReferencias, MsgIcon::Information, {}});
    return ok;
}

void ServiciosSecuencialBBDD::BorrarReferencias(double idTalon) { CTalonesDB().DeleteMultireferenciasTalon(idTalon); }

QString ServiciosSecuencialBBDD::ExisteDocumento(const QString& entidad, const QString& numDoc) {
    return CTalonesCtrl().ExisteDocumento(entidad, numDoc, QString());
}
