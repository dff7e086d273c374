#include "importacion/ServiciosImportacionBBDD.h"

#include "app/CEnlacesUsuarioEmpresa.h"
#include "companies/COrdenantesCtrl.h"
#include "data/Consultas.h"
#include "documents/CTalonesCtrl.h"

#include <utility>

namespace {
constexpr const char* kPunto = "documento_importado";
}

ServiciosImportacionBBDD::ServiciosImportacionBBDD(QString idOrdenante, long idUsuario)
    : m_idOrdenante(std::move(idOrdenante)), m_idUsuario(idUsuario) {}

ServiciosImportacionBBDD::~ServiciosImportacionBBDD() = default;

void ServiciosImportacionBBDD::Empezar() {
    m_rechazos.clear();
    m_transaccion = std::make_unique<cTransaccion>(gobjConexion(), cTransaccion::Importacion);
    RecordarClaves(true);
}

void ServiciosImportacionBBDD::Confirmar() {
    VolcarPendientes();
    RecordarClaves(false);
    if (m_transaccion) m_transaccion->Commit();
    m_transaccion.reset();
}

void ServiciosImportacionBBDD::Deshacer() {
    OlvidarSumas();
    m_referencia.reset();
    m_rechazos.clear();  // nothing they speak of was kept
    RecordarClaves(false);
    m_transaccion.reset();
}

// While the run's transaction holds the write lock, only the run writes: the stores keep the
// next keys instead of asking the table before every insert. Outside it, they ask.
void ServiciosImportacionBBDD::RecordarClaves(bool si) {
    m_talones.RecordarClaves(si);
    m_clientes.RecordarClaves(si);
}

void ServiciosImportacionBBDD::OlvidarClaves() {
    m_talones.OlvidarClaves();
    m_clientes.OlvidarClaves();
}

// The savepoint starts with nothing held back, so that rolling back to it forgets exactly
// what was written after it.
void ServiciosImportacionBBDD::PonerPunto() {
    VolcarPendientes();
    gobjConexion().Savepoint(kPunto);
    m_rechazosPunto = m_rechazos.size();
}

void ServiciosImportacionBBDD::LiberarPunto() {
    VolcarPendientes();
    gobjConexion().ReleaseSavepoint(kPunto);
}

void ServiciosImportacionBBDD::VolverAlPunto() {
    OlvidarSumas();
    m_referencia.reset();
    m_rechazos.resize(std::min(m_rechazos.size(), m_rechazosPunto));
    OlvidarClaves();  // the rows after the savepoint are gone
    gobjConexion().RollbackToSavepoint(kPunto);
}

QList<Rechazo> ServiciosImportacionBBDD::TomarRechazos() {
    VolcarPendientes();  // a reference held back may still be refused
    m_rechazosPunto = 0;
    return std::exchange(m_rechazos, {});
}

void ServiciosImportacionBBDD::VolcarReferencia() {
    if (!m_referencia) return;
    const ReferenciaPendiente r = *std::exchange(m_referencia, std::nullopt);
    if (!m_talones.UpdateReferenciasTalonImport(r.idTalon, r.referencia))
        m_rechazos << Rechazo{kMsgReferenciaSolapamiento, kTituloGrabarReferencias, MsgIcon::Information, {}};
}

void ServiciosImportacionBBDD::VolcarPendientes() {
    VolcarReferencia();
    if (m_sumaUltima.idRemesa != 0) m_sumasRemesa[m_sumaUltima.idRemesa] += m_sumaUltima.centimos;
    m_sumaUltima = {};
    for (auto it = m_sumasRemesa.cbegin(); it != m_sumasRemesa.cend(); ++it)
        if (it.value() != 0) m_remesas.UpdateImporteRemesaImport(it.value(), it.key());
    m_sumasRemesa.clear();
}

void ServiciosImportacionBBDD::OlvidarSumas() {
    m_sumaUltima = {};
    m_sumasRemesa.clear();
}

bool ServiciosImportacionBBDD::ExisteEmpresa() { return m_ordenantes.Existeordenante(m_idOrdenante); }

// The permission's character is the last of the user's permission text (none: no user).
bool ServiciosImportacionBBDD::PuedeAdministrarEmpresas() {
    return CEnlacesUsuarioEmpresa::PermisosUsuario(m_idUsuario).right(1) == QLatin1String("1");
}

double ServiciosImportacionBBDD::BuscarRemesa(const QString& descripcion, const QString& tipo) {
    return m_remesas.lngBuscarDescripcion(m_idOrdenante, descripcion, tipo);
}

double ServiciosImportacionBBDD::InsertarRemesa(const Remesa& remesa) {
    const double id = m_remesas.InsertRemesaImportacion(remesa);
    if (id == 0) m_rechazos << CRemesasDB::RechazoSolapamiento();
    return id;
}

double ServiciosImportacionBBDD::ActualizarRemesa(const Remesa& remesa) {
    VolcarPendientes();
    return m_remesas.UpdateRemesaImportacion(remesa);
}

bool ServiciosImportacionBBDD::CambiaRemesa(const Remesa& r) {
    VolcarPendientes();  // the stored amount with every document added
    const std::optional<Remesa> actual = m_remesas.LeerRemesa(r.id);
    if (!actual) return true;
    // Compared as the update would store them.
    const qint64 importe = r.importeCentimos.value_or(0);
    return actual->descripcion != NormalizarTextoBBDD(r.descripcion) || actual->emision != r.emision ||
           actual->tipo != NormalizarTextoBBDD(r.tipo) || actual->referencia12 != NormalizarTextoBBDD(r.referencia12) ||
           actual->referencia16 != NormalizarTextoBBDD(r.referencia16) ||
           (importe != 0 && actual->importeCentimos.value_or(0) != importe);
}

void ServiciosImportacionBBDD::SumarImporteRemesa(double idRemesa, qint64 centimos) {
    if (idRemesa != m_sumaUltima.idRemesa) {
        if (m_sumaUltima.idRemesa != 0) m_sumasRemesa[m_sumaUltima.idRemesa] += m_sumaUltima.centimos;
        m_sumaUltima = {idRemesa, 0};
    }
    m_sumaUltima.centimos += centimos;
}

void ServiciosImportacionBBDD::VaciarRemesa(double idRemesa) {
    VolcarPendientes();
    m_log.DeleteLogRemesa(idRemesa);
    m_talones.DeleteTalonesRemesa(idRemesa);
    OlvidarClaves();  // the highest keys may be gone with them
    m_remesas.UpdateImporteRemesa(0, idRemesa);
}

QByteArray ServiciosImportacionBBDD::HuellaDocumentosRemesa(double idRemesa) {
    return m_talones.HuellaDocumentosRemesa(idRemesa);
}

namespace {
// Every row the store of a company may write, as one text: the company, its account, and the
// user's links to both (a header of the file is read once a remittance: reading them twice
// costs nothing that shows).
QString FilasDeEmpresa(const QString& idOrdenante, const QString& idCuenta, long idUsuario) {
    QString filas;
    auto leer = [&](const QString& sql, const Params& p) {
        ParaCadaFila(sql, p, [&](cRecordset& rs) {
            for (int i = 0; i < rs.FieldCount(); ++i)
                filas += rs.IsNull(i) ? QStringLiteral("\x01|") : rs.Text(i) + QLatin1Char('|');
            filas += QLatin1Char('\n');
        });
        filas += QLatin1Char('#');
    };
    const QVariant ord = Txt(idOrdenante), cta = Txt(idCuenta), usuario = qlonglong(idUsuario);
    leer(QStringLiteral("SELECT * FROM Ordenantes WHERE Idordenante = ?"), {ord});
    leer(QStringLiteral("SELECT * FROM Cuentas_Ordenantes WHERE IdOrdenante = ? AND IdCuenta = ?"), {ord, cta});
    leer(QStringLiteral("SELECT * FROM ordenantes_Usuarios WHERE Idordenante = ? AND IdUsuario = ?"), {ord, usuario});
    leer(QStringLiteral("SELECT * FROM Cuentas_ordenantes_Usuarios WHERE Idordenante = ? AND IdCuenta = ? AND IdUsuario = ?"),
         {ord, cta, usuario});
    return filas;
}
}  // namespace

bool ServiciosImportacionBBDD::GuardarOrdenante(const Ordenante& o, const CuentaOrdenante& cuenta) {
    const QString antes = FilasDeEmpresa(o.idOrdenante, cuenta.idCuenta, m_idUsuario);
    m_ordenantes.UpdateordenanteImport(o, cuenta, m_idUsuario);
    return FilasDeEmpresa(o.idOrdenante, cuenta.idCuenta, m_idUsuario) != antes;
}

bool ServiciosImportacionBBDD::CuentaCorvantaValida(const QString& entidad, const QString& cuenta, const QString& prefijos) {
    return COrdenantesCtrl().Comprobar_cuenta_corvanta(entidad, cuenta, prefijos);
}

ServiciosImportacion::ClienteGuardado ServiciosImportacionBBDD::GuardarCliente(ClienteImportado& cliente) {
    const bool conCuenta = !cliente.cuenta.trimmed().isEmpty();
    ClienteGuardado g;
    g.idCuenta = m_clientes.UpdateClienteImport(cliente, m_ajustes.asociarCuenta, m_ajustes.filtro, &g.cambiado);
    if (g.idCuenta == 0 && conCuenta) m_rechazos << CClientesDB::RechazoSolapamiento();  // its account's key, every time
    return g;
}

double ServiciosImportacionBBDD::InsertarTalon(const Talon& talon) {
    const double id = m_talones.InsertTalon(talon);
    if (id == 0) m_rechazos << Rechazo{kMsgTalonSolapamiento, kTituloGrabarTalones, MsgIcon::Information, {}};
    return id;
}

bool ServiciosImportacionBBDD::InsertarReferencia(double idTalon, const Referencia& referencia) {
    // Held until the next reference, a deletion or the end; the one held before is written
    // now, so each takes the position after the ones before it.
    VolcarReferencia();
    m_referencia = ReferenciaPendiente{idTalon, referencia};
    return true;
}

void ServiciosImportacionBBDD::BorrarReferencias(double idTalon) {
    if (m_referencia && m_referencia->idTalon == idTalon) m_referencia.reset();  // never written
    VolcarReferencia();
    m_talones.DeleteMultireferenciasTalon(idTalon);
}

QString ServiciosImportacionBBDD::ExisteDocumento(const QString& entidad, const QString& numDoc) {
    return CTalonesCtrl().ExisteDocumento(entidad, numDoc, QString());
}

long ServiciosImportacionBBDD::SiguienteOrdenLog(const QDate& fecha) { return m_log.GetUltimoOrden(fecha); }

void ServiciosImportacionBBDD::InsertarLog(const QDate& fecha, long orden, double idRemesa, double idTalon,
                                           const QString& descripcion) {
    LineaLog l;
    l.fecha = fecha;
    l.orden = orden;
    l.idRemesa = idRemesa;
    l.idTalon = idTalon;
    l.descripcion = descripcion;
    m_log.InsertLog(l);
}
