#include "sendfile/ServiciosImportacionBBDD.h"

#include "app/Coleccion.h"
#include "app/MessageService.h"
#include "companies/COrdenantesCtrl.h"
#include "clients/CClientesDB.h"
#include "companies/COrdenantesDB.h"
#include "documents/CTalonesCtrl.h"
#include "documents/CTalonesDB.h"
#include "remittances/CLogDb.h"
#include "remittances/CRemesasDB.h"

namespace {
Remesa ComoRemesa(const RemesaImportada& r, const QString& idOrdenante) {
    Remesa m;
    m.id = r.IdRemesa;
    m.idOrdenante = idOrdenante;
    m.descripcion = r.Descripcion;
    m.alta = r.FAlta;
    m.emision = r.FEmision;
    m.tipo = r.IdTipo;
    m.referencia12 = r.Referencia12;
    m.referencia16 = r.Referencia16;
    m.importeCentimos = 0;
    return m;
}
}  // namespace

ServiciosImportacionBBDD::ServiciosImportacionBBDD(QString idOrdenante, long idUsuario)
    : m_idOrdenante(std::move(idOrdenante)), m_idUsuario(idUsuario) {}

ServiciosImportacionBBDD::~ServiciosImportacionBBDD() = default;

void ServiciosImportacionBBDD::Empezar() { m_transaccion = std::make_unique<cTransaccion>(gobjConexion()); }
void ServiciosImportacionBBDD::Confirmar() {
    VolcarPendientes();
    if (m_transaccion) m_transaccion->Commit();
    m_transaccion.reset();
}
void ServiciosImportacionBBDD::Deshacer() {
    m_sumasRemesa.clear();
    m_referencia.reset();
    m_transaccion.reset();
}

void ServiciosImportacionBBDD::VolcarReferencia() {
    if (!m_referencia) return;
    const ReferenciaPendiente r = *std::exchange(m_referencia, std::nullopt);
    if (!CTalonesDB().UpdateReferenciasTalonImport(r.idTalon, r.referencia))
        MsgBox(kMsgReferenciaSolapamiento, MsgButtons::Ok, MsgIcon::Information, kTituloGrabarReferencias);
}

void ServiciosImportacionBBDD::VolcarPendientes() {
    VolcarReferencia();
    for (auto it = m_sumasRemesa.cbegin(); it != m_sumasRemesa.cend(); ++it)
        CRemesasDB().UpdateImporteRemesaImport(it.value(), it.key());
    m_sumasRemesa.clear();
}

double ServiciosImportacionBBDD::BuscarRemesa(const QString& descripcion, const QString& tipo) {
    return CRemesasDB().lngBuscarDescripcion(m_idOrdenante, descripcion, tipo);
}

double ServiciosImportacionBBDD::ActualizarRemesa(const RemesaImportada& remesa) {
    VolcarPendientes();
    return CRemesasDB().UpdateRemesaImportacion(ComoRemesa(remesa, m_idOrdenante));
}

double ServiciosImportacionBBDD::InsertarRemesa(const RemesaImportada& remesa) {
    return CRemesasDB().InsertRemesaImportacion(ComoRemesa(remesa, m_idOrdenante));
}

void ServiciosImportacionBBDD::SumarImporteRemesa(double idRemesa, qint64 centimos) {
    m_sumasRemesa[idRemesa] += centimos;
}

void ServiciosImportacionBBDD::PonerImporteRemesa(double idRemesa, qint64 centimos) {
    VolcarPendientes();
    CRemesasDB().UpdateImporteRemesa(centimos, idRemesa);
}

void ServiciosImportacionBBDD::VaciarRemesa(double idRemesa) {
    VolcarPendientes();
    CLogDb().DeleteLogRemesa(idRemesa);
    CTalonesDB().DeleteTalonesRemesa(idRemesa);
}

bool ServiciosImportacionBBDD::GuardarOrdenante(const OrdenanteImportado& o) {
    Coleccion col;
    col.Add(QStringLiteral("strIdordenante"), o.IdOrdenante);
    col.Add(QStringLiteral("strIdCuenta"), o.IdCuenta);
    col.Add(QStringLiteral("strNombre"), o.Nombre);
    col.Add(QStringLiteral("strPlaza"), QString());
    col.Add(QStringLiteral("strLocalidad"), QString());
    col.Add(QStringLiteral("strAliasCuenta"), QString());
    col.Add(QStringLiteral("strRepresentante"), QString());
    col.Add(QStringLiteral("strDomicilio"), QString());
    col.Add(QStringLiteral("strNumero"), QString());
    col.Add(QStringLiteral("IBAN"), o.IBAN);
    col.Add(QStringLiteral("intImportada"), QStringLiteral("1"));
    col.Add(QStringLiteral("strDescCuenta"), QString());
    return COrdenantesDB().UpdateordenanteImport(col, m_idUsuario);
}

bool ServiciosImportacionBBDD::CuentaCorvantaValida(const QString& entidad, const QString& cuenta, const QString& prefijos) {
    return COrdenantesCtrl().Comprobar_cuenta_corvanta(entidad, cuenta, prefijos);
}

double ServiciosImportacionBBDD::GuardarCliente(ClienteImportado& cliente) {
    return CClientesDB().UpdateClienteImport(cliente, {}, m_filtro);
}

double ServiciosImportacionBBDD::InsertarTalon(const TalonImportado& t) {
    Talon talon;
    talon.idRemesa = t.IdRemesa;
    if (t.IdCuentaCliente != 0) talon.idCuentaCliente = t.IdCuentaCliente;
    talon.codDoc = t.CodDoc;
    talon.chkCodDoc = t.CCDoc;
    talon.fechaVto = t.FecVto;
    talon.cobroTimbre = t.IndCobroTimbre;
    talon.importeCentimos = t.Importe;
    talon.refTal = t.RefTal;
    talon.numDoc = t.NumDoc;
    talon.chkNumDoc = t.ChkDoc;
    talon.estado = t.Estado;
    const double id = CTalonesDB().InsertTalon(talon);
    if (id == 0) MsgBox(kMsgTalonSolapamiento, MsgButtons::Ok, MsgIcon::Information, kTituloGrabarTalones);
    return id;
}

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
    if (m_referencia && m_referencia->idTalon == idTalon) m_referencia.reset();  // never written
    VolcarReferencia();
    CTalonesDB().DeleteMultireferenciasTalon(idTalon);
}

QString ServiciosImportacionBBDD::ExisteDocumento(const QString& entidad, const QString& numDoc) {
    return CTalonesCtrl().ExisteDocumento(entidad, numDoc, QString());
}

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
