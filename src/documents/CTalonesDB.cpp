/*
 * Reads and writes the documents of a remittance (table Talones) together with their invoice
 * references (Multireferencia) and import-log rows (LogImportaciones). Beyond single-row reads,
 * updates and deletes, it runs pre-export checks, streams the send-file rows, computes a SHA-256
 * fingerprint of a remittance and looks up an active document by number. Amounts move in and out
 * as cents. Three members are shared state across calls: the key cache m_claveTalon, the position
 * cache m_posicionReferencia, and the ring m_sinReferencias of ids just inserted that are known to
 * have no references. InsertTalon fills the ring while remembering is on. TomarSinReferencias and
 * DeleteMultireferenciasTalon consume it, and RecordarClaves and OlvidarClaves clear it.
 */
#include "documents/CTalonesDB.h"

#include "app/Formato.h"
#include "base/AppError.h"
#include "clients/CClientesDB.h"
#include "data/ClaveSiguiente.h"
#include "data/Consultas.h"
#include "documents/ReglasDocumento.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace {

// Builds the source label passed to Relanzar and AppError; for example, Fuente("GetMaxIdTalon")
// gives "CTalonesDB.GetMaxIdTalon".
QString Fuente(const char* metodo) { return QStringLiteral("CTalonesDB.") + QLatin1String(metodo); }

QVariant Id(double id) { return QVariant(id); }

// An absent account becomes an empty QVariant, the same form the other Null parameters in this
// file take.
QVariant CuentaBBDD(const std::optional<double>& id) { return id ? QVariant(*id) : QVariant(); }

// Amount of a record set column in cents; nullopt for Null.
std::optional<qint64> Centimos(const cRecordset& rs, int columna) {
    // Null is tested first, so a Null amount stays nullopt instead of being passed through
    // ACentimos.
    if (rs.IsNull(columna)) return std::nullopt;
    return ACentimos(rs.Number(columna));
}
std::optional<qint64> Centimos(const cRecordset& rs, const QString& campo) {
    if (rs.IsNull(campo)) return std::nullopt;
    return ACentimos(rs.Number(campo));
}

// The twelve placeholders follow this column order, and InsertTalon's cValores chain binds in
// exactly the same order, so a column added here must be added there too.
const QString kInsertTalon = QStringLiteral(
    "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto,"
    " IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Used both by UpdateReferenciasTalon and by UpdateReferenciasTalonImport; despite the first one's
// name, both insert a new row.
const QString kInsertReferencia = QStringLiteral(
    "Insert into Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) Values (?, ?, ?, ?, ?)");

// Runs `f` in one transaction (joining the caller's when there is one).
template <typename F>
auto EnTransaccion(F&& f) -> decltype(f()) {
    // The transaction exists before f runs, and Commit is reached only after f returns, so an
    // exception thrown by f skips the commit.
    cTransaccion t(gobjConexion());
    // The void case needs its own branch because `auto r = f()` cannot hold a void result.
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        t.Commit();
    } else {
        auto r = f();
        t.Commit();
        return r;
    }
}

}  // namespace

// --- Documents ----------------------------------------------------------------------------

bool CTalonesDB::TalonEnRemesa(double dblIdTalon, double dblIdRemesa) {
    // True only when the document exists and belongs to that remittance.
    return HayFila(QStringLiteral("SELECT 1 FROM Talones WHERE IdTalon = ? AND IdRemesa = ?"),
                   {Id(dblIdTalon), Id(dblIdRemesa)});
}

bool CTalonesDB::UpdateTalon(const Talon& t) {
    // Matches on both id and remittance, so a document of another remittance is left unchanged.
    // Optional fields go in as their Null forms, and the last two values match the WHERE clause's
    // order.
    return gobjConexion().Execute(
        QStringLiteral("UPDATE Talones set IdCuentaCliente=?, CodDoc=?, CCDoc=?, FecVto=?,"
                       " IndCobroTimbre=?, Importe=?, RefTal=?, NumDoc=?, ChkDoc=?, Estado=? WHERE idTalon=? AND IdRemesa=?"),
        true,
        {CuentaBBDD(t.idCuentaCliente), TxtONull(t.codDoc), TxtONull(t.chkCodDoc), FechaBBDD(t.fechaVto),
         TxtONull(t.cobroTimbre), t.importeCentimos ? ImporteBBDD(*t.importeCentimos) : QVariant(), TxtONull(t.refTal),
         TxtONull(t.numDoc), TxtONull(t.chkNumDoc), t.estado, Id(t.id), Id(t.idRemesa)});
}

void CTalonesDB::DeleteTalon(double dblIdTalon) {
    // Removes only the Talones row; DeleteTalonConDependientes removes the log and reference rows
    // before calling this.
    gobjConexion().Execute(QStringLiteral("DELETE from Talones where idTalon = ?"), false, {Id(dblIdTalon)});
}

bool CTalonesDB::UpdateEstadoTalon(int IntEstado, double dblCodTalon, double dblIdRemesa) {
    // Only documents currently in state 1 or 2 change; any other state leaves the row as it is.
    return gobjConexion().Execute(
        QStringLiteral("Update Talones set Estado = ? Where IdTalon = ? AND IdRemesa = ? AND Estado IN (1, 2)"), true,
        {IntEstado, Id(dblCodTalon), Id(dblIdRemesa)});
}

RecordsetPtr CTalonesDB::GetTalon(double dblIdTalon) {
    return Consulta(QStringLiteral(
                        "Select T.IdTalon as CodTalon, T.IdRemesa as CodRemesa, T.IdCuentaCliente as CodCtaCliente, "
                        " T.CodDoc as CodDoc,T.CCDoc as CCDoc,T.FecVto as FechaVto,T.IndCobroTimbre as CobroTimbre,"
                        " T.Importe as Importe,T.RefTal as Referencia,"
                        " T.NumDoc as NumDoc,T.ChkDoc as ChkDoc,T.Estado as Estado"
                        " From Talones T "
                        " Where IdTalon= ?"),
                    {Id(dblIdTalon)});
}

// Maps GetTalon's column aliases onto a Talon, using the first row only; returns nullopt when no
// row matches.
std::optional<Talon> CTalonesDB::LeerTalon(double dblIdTalon) {
    RecordsetPtr rs = GetTalon(dblIdTalon);
    if (rs->IsEOF()) return std::nullopt;
    Talon t;
    t.id = rs->Number(QStringLiteral("CodTalon"));
    t.idRemesa = rs->Number(QStringLiteral("CodRemesa"));
    // idCuentaCliente stays empty for a Null column, which UpdateTalon and InsertTalon then write
    // back as Null.
    if (!rs->IsNull(QStringLiteral("CodCtaCliente"))) t.idCuentaCliente = rs->Number(QStringLiteral("CodCtaCliente"));
    t.codDoc = rs->Text(QStringLiteral("CodDoc"));
    t.chkCodDoc = rs->Text(QStringLiteral("CCDoc"));
    t.fechaVto = rs->Date(QStringLiteral("FechaVto"));
    t.cobroTimbre = rs->Text(QStringLiteral("CobroTimbre"));
    t.importeCentimos = Centimos(*rs, QStringLiteral("Importe"));
    t.refTal = rs->Text(QStringLiteral("Referencia"));
    t.numDoc = rs->Text(QStringLiteral("NumDoc"));
    t.chkNumDoc = rs->Text(QStringLiteral("ChkDoc"));
    t.estado = int(rs->Integer(QStringLiteral("Estado")));
    return t;
}

RecordsetPtr CTalonesDB::GetDatosUnicosTalon(double dblIdTalon) {
    // The inner join drops documents without an account. Entidad is the first four characters of
    // the account.
    return Consulta(QStringLiteral("SELECT T.NumDoc AS NumDoc, substr(CC.Cuenta, 1, 4) AS Entidad "
                                   "FROM Talones T, Cuentas_Cliente CC "
                                   "WHERE T.idCuentaCliente = CC.idCuentaCliente AND T.IdTalon = ?"),
                    {Id(dblIdTalon)});
}

bool CTalonesDB::blnExisteTalonParaCuenta(double dblIdCuenta) {
    // True when any document, in any remittance, uses that account.
    return HayFila(QStringLiteral("Select o.IdCuentaCliente as IdCuentaCliente from Talones o where o.IdCuentaCliente = ?"),
                   {Id(dblIdCuenta)});
}

void CTalonesDB::UpdateFechaTalon(const QDate& fecha, double dblCodTalon) {
    // Not limited to one remittance or state: every row with that IdTalon gets the new due date.
    gobjConexion().Execute(QStringLiteral("Update Talones set fecVto = ? Where IdTalon = ?"), false,
                           {FechaBBDD(fecha), Id(dblCodTalon)});
}

bool CTalonesDB::SaveImporteTalones(qint64 importeCentimos, double dblTalon, double dblIdRemesa) {
    return Relanzar(Fuente("SaveImporteTalones"), [&] {
        // A zero amount updates nothing and returns false; failures are rethrown by Relanzar under
        // this method's label.
        if (importeCentimos == 0) return false;
        return gobjConexion().Execute(QStringLiteral("UPDATE Talones SET Importe = ? WHERE idTalon = ? AND IdRemesa = ?"),
                                      true, {ImporteBBDD(importeCentimos), Id(dblTalon), Id(dblIdRemesa)});
    });
}

std::optional<qint64> CTalonesDB::GetImporteTalones(double dblTalon) {
    // Returns nullopt both when there is no such document and when its amount is Null.
    RecordsetPtr rs = Consulta(QStringLiteral("Select importe From Talones Where idTalon = ?"), {Id(dblTalon)});
    if (rs->IsEOF()) return std::nullopt;
    return Centimos(*rs, QStringLiteral("importe"));
}

namespace {
// "substr(CodDoc, 1, 2) IN (?, ...)" for a list of families, bound after `p`.
QString FamiliaEn(const QStringList& familias, Params& p) {
    // Each family adds one placeholder and appends its value to p. With two families the text
    // reads "substr(CodDoc, 1, 2) IN (?, ?)". The call must therefore come after the earlier
    // placeholders are bound and before any later ones.
    QStringList marcas;
    for (const QString& f : familias) {
        marcas << QStringLiteral("?");
        p << f;
    }
    return QStringLiteral("substr(CodDoc, 1, 2) IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}
// A value that did not come back counts as 0.
long Cuenta(const QVariant& v) { return v.isValid() ? long(v.toLongLong()) : 0; }
}  // namespace

bool CTalonesDB::ComprobarFecVto_Export(double dblidremesa, const QDate& fechacomprobacion) {
    return Relanzar(Fuente("ComprobarFecVto_Export"), [&] {
        // An invalid date throws before any query runs.
        if (!fechacomprobacion.isValid()) throw AppError(13, QStringLiteral("No coinciden los tipos"), QString());
        Params p{Id(dblidremesa), FechaBBDD(fechacomprobacion)};
        // Counts state-1 documents of the remittance in a family that needs a due date and whose
        // due date falls after the check date. The result is true only when there are none. Bind
        // order is remittance, date, then families, as the text reads.
        const QString sql = QStringLiteral("SELECT count(IdTalon) AS cuenta FROM Talones WHERE IdRemesa = ? AND date(FecVto) > ? AND ") +
                            FamiliaEn(ReglasDocumento::FamiliasConVencimiento(), p) + QStringLiteral(" AND Estado = 1");
        return Cuenta(gobjConexion().Scalar(sql, p)) == 0;
    });
}

bool CTalonesDB::Comp_Fec_Proc_Emi_export(const QDate& fechacomprobacion, double dblidremesa) {
    return Relanzar(Fuente("Comp_Fec_Proc_Emi_export"), [&] {
        if (!fechacomprobacion.isValid()) throw AppError(13, QStringLiteral("No coinciden los tipos"), QString());
        Params p{Id(dblidremesa), FechaBBDD(fechacomprobacion)};
        // The expression is the check date minus the due date, plus one day. A due date 45 days
        // before the check date gives 46 > 45 and counts; 44 days before gives 45 and does not. A
        // Null due date always counts.
        const QString sql = QStringLiteral("SELECT count(IdTalon) AS cuenta FROM Talones WHERE IdRemesa = ?"
                                           " AND (julianday(?) - (julianday(date(FecVto)) - 1) > 45 OR FecVto IS NULL) AND ") +
                            FamiliaEn({ReglasDocumento::FamiliaPlazo45}, p) + QStringLiteral(" AND Estado = 1");
        return Cuenta(gobjConexion().Scalar(sql, p)) == 0;
    });
}

qint64 CTalonesDB::GetImporteRemesa(double dblidremesa, int dblEstado) {
    // A state of 0 or below sums every state. SUM is Null when no row matches, so such a
    // remittance yields 0.
    return Relanzar(Fuente("GetImporteRemesa"), [&]() -> qint64 {
        QString sql = QStringLiteral("SELECT SUM(Talones.Importe) AS ImporteRemesa FROM Talones WHERE Talones.IdRemesa = ?");
        Params p{Id(dblidremesa)};
        if (dblEstado > 0) {
            sql += QStringLiteral(" and Talones.Estado = ?");
            p << dblEstado;
        }
        RecordsetPtr rs = Consulta(sql, p);
        if (rs->IsEOF() || rs->IsNull(QStringLiteral("ImporteRemesa"))) return 0;
        return ACentimos(rs->Number(QStringLiteral("ImporteRemesa")));
    });
}

RecordsetPtr CTalonesDB::GetTalonesCuenta(double dblIdCuenta) {
    return Consulta(QStringLiteral("Select IdTalon as CodTalon from Talones Where IdCuentaCliente = ? ORDER BY IdTalon"),
                    {Id(dblIdCuenta)});
}

namespace {

// The documents whose `columna` equals the value, with their references and import-log rows
// first, in one transaction. `columna` is one of the program's own column names, never data.
bool BorrarTalonesDonde(const QString& columna, double valor) {
    // References and log rows are deleted first because their subquery finds documents still
    // present in Talones; deleting Talones first would leave them behind. All three deletes commit
    // together.
    return EnTransaccion([&] {
        cConexion& c = gobjConexion();
        const Params p{Id(valor)};
        const QString talones = QStringLiteral("(SELECT IdTalon FROM Talones WHERE ") + columna + QStringLiteral(" = ?)");
        c.Execute(QStringLiteral("DELETE FROM Multireferencia WHERE IdTalon IN ") + talones, false, p);
        c.Execute(QStringLiteral("DELETE FROM LogImportaciones WHERE idTalon IN ") + talones, false, p);
        c.Execute(QStringLiteral("DELETE FROM Talones WHERE ") + columna + QStringLiteral(" = ?"), false, p);
        return true;
    });
}

}  // namespace

bool CTalonesDB::DeleteTalonConDependientes(double dblIdTalon, double dblIdRemesa) {
    // The membership check and the three deletes share one transaction. A document outside the
    // remittance returns false and nothing is deleted.
    return EnTransaccion([&] {
        // Under the transaction's write lock the document stays what this finds.
        if (!TalonEnRemesa(dblIdTalon, dblIdRemesa)) return false;
        // The order is log, then references, then the document. The reference delete is skipped
        // for ids the ring marks as having none.
        DeleteLogImportTalon(dblIdTalon);
        DeleteMultireferenciasTalon(dblIdTalon);
        DeleteTalon(dblIdTalon);
        return true;
    });
}

bool CTalonesDB::DeleteTalonesCuenta(double dblIdCuenta) {
    // The column name is fixed text, and only the value is bound.
    return BorrarTalonesDonde(QStringLiteral("IdCuentaCliente"), dblIdCuenta);
}

double CTalonesDB::InsertTalon(const Talon& t) {
    // Static, so the label is built once rather than on each insert.
    static const QString fuente = Fuente("InsertTalon");  // once: a run inserts documents by the thousand
    return Relanzar(fuente, [&] {
        const double id =
            InsertarConClaveSiguiente(m_claveTalon, QStringLiteral("Talones"), QStringLiteral("IdTalon"), {}, {}, [&](double clave) {
                if (antesDeInsertar) antesDeInsertar(clave);
                return gobjConexion().Ejecutar(kInsertTalon, true, [&](cValores& v) {
                    v.Numero(clave).Numero(t.idRemesa);
                    // An absent account is written as Null.
                    if (t.idCuentaCliente) v.Numero(*t.idCuentaCliente);
                    else v.Nulo();
                    v.Texto(t.codDoc).Texto(t.chkCodDoc).Fecha(t.fechaVto).Texto(t.cobroTimbre);
                    // A missing amount is stored as 0 here, whereas UpdateTalon writes it as Null.
                    v.Importe(t.importeCentimos.value_or(0)).Texto(t.refTal).Texto(t.numDoc).Texto(t.chkNumDoc).Entero(t.estado);
                });
            });
        // A nonzero id is recorded only while the position cache is remembering. The index wraps
        // by modulo, so with four slots the write after slot 3 goes to slot 0, overwriting the
        // oldest id.
        if (id != 0 && m_posicionReferencia.Recordando()) {  // a new document has no references
            m_sinReferencias[m_siguienteSinReferencias] = id;
            m_siguienteSinReferencias = (m_siguienteSinReferencias + 1) % m_sinReferencias.size();
        }
        return id;
    });
}

// Switches remembering for both caches and empties the ring, so no id from an earlier run is
// treated as reference-free.
void CTalonesDB::RecordarClaves(bool si) {
    m_claveTalon.Recordar(si);
    m_posicionReferencia.Recordar(si);
    m_sinReferencias.fill(0);
}

// Also empties the ring, for the same reason as RecordarClaves.
void CTalonesDB::OlvidarClaves() {
    m_claveTalon.Olvidar();
    m_posicionReferencia.Olvidar();
    m_sinReferencias.fill(0);
}

// Succeeds once per id, because the slot is cleared on success and a second call returns false. Id
// 0 never succeeds, since 0 marks an empty slot.
bool CTalonesDB::TomarSinReferencias(double dblIdTalon) {
    const auto it = std::find(m_sinReferencias.begin(), m_sinReferencias.end(), dblIdTalon);
    if (dblIdTalon == 0 || it == m_sinReferencias.end()) return false;
    *it = 0;
    return true;
}

double CTalonesDB::GetMaxIdTalon() {
    // The highest IdTalon in the table, with failures rethrown under this label.
    return Relanzar(Fuente("GetMaxIdTalon"), [] { return MaximoId(QStringLiteral("Talones"), QStringLiteral("IdTalon")); });
}

namespace {
// The documents of a remittance with their client and client account, as the send file reads
// them: the columns, then the tables (a query may join more to them).
const QString kColumnasExportacion = QStringLiteral(
    " SELECT C.Referencia as RefCli , T.NumDoc as NumDoc, "
    " T.ChkDoc as CheckNumDoc, CC.Cuenta as CuentaAdeudo, "
    " CC.Iban as IBAN , "
    " T.CodDoc as TipoDoc, T.CCDoc as CheckTipoDoc, "
    " CASE WHEN T.Importe IS NULL THEN NULL ELSE printf('%.2f', T.Importe) END as Importe, "
    " T.FecVto as FecVto, "
    " T.RefTal as Referencia12, C.Nombre as NombreCli, "
    " C.Telefono as Telefono, C.Movil as Movil, C.Email as Email, "
    " C.idCliente as IdCliente, T.IdTalon as IdTalon, "
    " T.IdRemesa as IdRemesa, T.idCuentaCliente as IdCuenta, "
    " T.Estado as Estado, T.IndCobroTimbre as IndCobroTimbre ");
// Inner joins: a document without an account or without a client is not exported by this query,
// unlike FilasExportacion's outer joins.
const QString kTablasExportacion = QStringLiteral(
    " (Clientes AS C INNER JOIN "
    " Cuentas_Cliente AS CC ON C.IdCliente = CC.IdCliente) "
    " INNER JOIN Talones AS T ON CC.IdCuentaCliente = T.IdCuentaCliente ");
}  // namespace

// One row per document, in IdTalon order, with the amount as two-decimal text from printf.
RecordsetPtr CTalonesDB::GetTalonesBenefRemesaExport(double dblidremesa) {
    return Consulta(kColumnasExportacion + QStringLiteral(" FROM ") + kTablasExportacion +
                        QStringLiteral(" Where T.IdRemesa = ? order by T.IdTalon"),
                    {Id(dblidremesa)});
}

namespace {
// The columns of a GetMultireferenciasTalon-shaped record set, found once for all its rows.
struct ColumnasReferencia {
    // Column indexes are resolved once, so each row can be read by index instead of by name.
    explicit ColumnasReferencia(const cRecordset& rs)
        : posicion(rs.Indice(QStringLiteral("Posicion"))), numFact(rs.Indice(QStringLiteral("NumFact"))),
          concepto(rs.Indice(QStringLiteral("Concepto"))), importe(rs.Indice(QStringLiteral("Importe"))) {}
    int posicion, numFact, concepto, importe;
};

// The reference of the current row.
Referencia LeerReferencia(const cRecordset& r, const ColumnasReferencia& c) {
    Referencia ref;
    // The amount becomes cents, and a Null amount becomes nullopt.
    ref.posicion = int(r.Integer(c.posicion));
    ref.numFact = r.Text(c.numFact);
    ref.concepto = r.Text(c.concepto);
    ref.importeCentimos = Centimos(r, c.importe);
    return ref;
}

}  // namespace

const QString& UnionesCuentaClienteEnvio() {
    // Left joins keep documents that have no account or client, with Null in those columns. The
    // text is built once and returned by reference.
    static const QString uniones = QStringLiteral(
        " LEFT JOIN Cuentas_Cliente AS CC ON CC.IdCuentaCliente = T.IdCuentaCliente"
        " LEFT JOIN Clientes AS C ON C.IdCliente = CC.IdCliente");
    return uniones;
}

// The reading of the send file: the columns of GetTalonesBenefRemesaExport's, over every
// document of the remittance, in the order that lets the engine hand the rows over as its
// indexes hold them: the documents by id (outer joins keep them in the outer loop), each with
// its references by position. The document's rowid after its id tells the engine that no two
// rows of the documents' loop share an id, so no sorting is needed for the positions (the
// order is the one the ORDER BY names, ties among Null positions as stored).
namespace {
// The numeric columns count on from kTextos in select order, so kCodTalon is M.IdTalon and
// kIdCuenta is CC.IdCuentaCliente. A column inserted into the select before T.Importe shifts every
// one of them.
enum ColumnaNumerica { kImporte = FilaExportacion::kTextos, kFecVto, kIdTalon, kEstado, kCodTalon, kImporteRef, kIdCuenta };
const QString& FilasExportacion() {
    // A document with k references yields k adjacent rows, while one without references yields a
    // single row whose M columns are Null.
    static const QString sql =
        QStringLiteral("SELECT T.NumDoc, T.ChkDoc, CC.Cuenta, CC.Iban, T.CodDoc, T.CCDoc, T.RefTal, C.Nombre, C.Telefono,"
                       " C.Movil, C.Email, C.IdCliente, T.IndCobroTimbre, M.NumFact, M.Concepto,"
                       " T.Importe, T.FecVto, T.IdTalon, T.Estado, M.IdTalon, M.Importe, CC.IdCuentaCliente"
                       " FROM Talones AS T") +
        UnionesCuentaClienteEnvio() +
        QStringLiteral(" LEFT JOIN Multireferencia AS M ON M.IdTalon = T.IdTalon"
                       " WHERE T.IdRemesa = ? ORDER BY T.IdTalon, T.rowid, M.Posicion");
    return sql;
}
}  // namespace

double FilaExportacion::IdTalon() const { return m_rs.Number(kIdTalon); }

int FilaExportacion::Estado() const { return int(m_rs.Integer(kEstado)); }

std::optional<qint64> FilaExportacion::ImporteCentimos() const {
    if (m_rs.IsNull(kImporte)) return std::nullopt;
    // The engine's value as its printf takes it; an amount of whole cents (the stored form)
    // has its "0.00" text without writing it.
    const double x = m_rs.Real(kImporte);
    // For example, 12.34 times 100 is very nearly 1234, lies within 1e-4 of it, and so returns
    // 1234. The 1e12 bound keeps the qint64 cast in range. Any other value goes through its
    // two-decimal text before being converted to cents.
    const double centimos = x * 100.0;
    if (std::fabs(centimos) < 1e12) {
        const double r = std::nearbyint(centimos);
        if (std::fabs(centimos - r) < 1e-4) return qint64(r);
    }
    return ACentimos(DosDecimalesBBDD(x).toDouble());
}

QDate FilaExportacion::FecVto() const { return m_rs.Date(kFecVto); }

// False when the outer join found no account for the document.
bool FilaExportacion::ConCuenta() const { return !m_rs.IsNull(kIdCuenta); }

bool FilaExportacion::ConCliente() const { return !m_rs.IsNull(IdCliente); }

// Tests M.IdTalon, which is Null only when the document has no reference row.
bool FilaExportacion::ConReferencia() const { return !m_rs.IsNull(kCodTalon); }

std::optional<qint64> FilaExportacion::ImporteReferencia() const { return Centimos(m_rs, kImporteRef); }

void CTalonesDB::ParaCadaFilaExportacion(double dblidremesa, const std::function<void(const FilaExportacion&)>& porFila) {
    // A single FilaExportacion wraps the record set and is reused for every row. The callback sees
    // each row through it and should not keep it beyond the call.
    RecordsetPtr rs = gobjConexion().Abrir(FilasExportacion(), [&](cValores& v) { v.Numero(dblidremesa); });
    FilaExportacion fila(*rs);
    // hay lets the first row count as a new document even when its id equals talon's starting
    // value of 0.
    bool hay = false;
    double talon = 0;
    ParaCadaFila(*rs, [&](const cRecordset&) {
        const double id = fila.IdTalon();
        // The rows of one document are adjacent because of the ORDER BY, so ids 5, 5, 7 give
        // m_primera as true, false, true.
        fila.m_primera = !hay || id != talon;
        talon = id;
        hay = true;
        porFila(fila);
    });
}

bool CTalonesDB::DeleteTalonesRemesa(double dblidremesa) {
    // The column name is fixed text, and only the value is bound.
    return BorrarTalonesDonde(QStringLiteral("IdRemesa"), dblidremesa);
}

QByteArray CTalonesDB::HuellaDocumentosRemesa(double dblidremesa) {
    // Both queries have a fixed order, so the same stored content always gives the same hash.
    QCryptographicHash huella(QCryptographicHash::Sha256);
    // Each value with its kind and its length, so that no two different rows read alike.
    const auto sumar = [&](const cRecordset& fila) {
        for (int i = 0; i < fila.FieldCount(); ++i) {
            const QVariant v = fila.Field(i);
            // A Null becomes "-1:0:" and an empty text becomes its type id followed by ":0:", so
            // the two differ. A two-character text "ab" adds its type id, then ":2:ab".
            const QByteArray texto = v.isNull() ? QByteArray() : v.toString().toUtf8();
            huella.addData(QByteArray::number(v.isNull() ? -1 : v.typeId()) + ':' + QByteArray::number(texto.size()) +
                           ':' + texto);
        }
        huella.addData(QByteArrayView("\n"));
    };
    ParaCadaFila(QStringLiteral("SELECT * FROM Talones WHERE IdRemesa = ? ORDER BY IdTalon"), {Id(dblidremesa)}, sumar);
    // The marker separates the document rows from the reference rows, so rows cannot shift from
    // one set to the other without changing the hash.
    huella.addData(QByteArrayView("--\n"));
    // The sort runs over every column, so even rows that share a position come out in a fixed
    // order.
    ParaCadaFila(QStringLiteral("SELECT M.* FROM Multireferencia M, Talones T"
                                " WHERE M.IdTalon = T.IdTalon AND T.IdRemesa = ?"
                                " ORDER BY M.IdTalon, M.Posicion, M.NumFact, M.Concepto, M.Importe"),
                 {Id(dblidremesa)}, sumar);
    return huella.result();
}

std::optional<DocumentoExistente> CTalonesDB::BuscarDocumento(const QString& strEntidad, const QString& strNumDoc,
                                                              double dblIdTalonExcluido) {
    // The account begins with the entity: compared as text, so "%", "_" or a quote in the
    // entity are plain characters (an empty entity matches every account).
    static const QString sql = QStringLiteral(
        "select T.IdTalon as IdTalon, R.IdRemesa as IdRemesa, R.Descripcion as Descripcion,"
        " R.Idordenante as IdOrdenante"
        " from Talones T, Cuentas_Cliente CC, Remesas R"
        " where T.idCuentaCliente = CC.idCuentaCliente"
        " and T.IdRemesa = R.IdRemesa"
        " and substr(CC.Cuenta, 1, ?) = ?"
        " and T.NumDoc = ?"
        " and T.Estado = 1");
    static const QString sqlExcluido = sql + QStringLiteral(" and T.IdTalon <> ?");
    // Most numbers looked up (every document of an import) have no active document at all:
    // the number's own index answers them, without the join.
    static const QString sqlNumero = QStringLiteral("select 1 from Talones where NumDoc = ? and Estado = 1");
    // When no active document has the number, the method returns nullopt without running the join.
    if (!gobjConexion().AbrirSiHayFilas(sqlNumero, [&](cValores& v) { v.Texto(strNumDoc); })) return std::nullopt;
    // A nonzero excluded id adds the extra condition; an id of 0 excludes nothing.
    RecordsetPtr filas = gobjConexion().Abrir(dblIdTalonExcluido != 0 ? sqlExcluido : sql, [&](cValores& v) {
        // The length is the entity's QString size, so an entity of "1234" binds 4 and compares the
        // first four characters of the account.
        v.Entero(strEntidad.size()).Texto(strEntidad).Texto(strNumDoc);  // the normalisation keeps the size
        if (dblIdTalonExcluido != 0) v.Numero(dblIdTalonExcluido);
    });
    // The document of the lowest id, picked here: the few rows of one number need no sorter
    // of the engine's (which an ORDER BY would set up for every lookup, most finding none).
    std::optional<DocumentoExistente> primero;
    ParaCadaFila(*filas, [&](const cRecordset& rs) {
        const double id = rs.Number(0);
        // Keeps the lowest id; a row with an equal or higher id is ignored.
        if (primero && primero->idTalon <= id) return;
        DocumentoExistente d;
        d.idTalon = id;
        d.idRemesa = rs.Number(1);
        d.descripcion = rs.Text(2);
        d.idOrdenante = rs.Text(3);
        primero = d;
    });
    return primero;
}

QString CTalonesDB::strExisteDocumento(const QString& strEntidad, const QString& strNumDoc, const QString& strNumTalon) {
    // A blank strNumTalon excludes nothing, so " 17 " excludes 17, while non-numeric text throws.
    // The result is the description of the match found, or a null QString when there is none.
    double excluido = 0;
    if (!strNumTalon.trimmed().isEmpty()) {
        bool ok = false;
        excluido = strNumTalon.trimmed().toDouble(&ok);
        if (!ok) throw AppError(13, QStringLiteral("No coinciden los tipos"), Fuente("strExisteDocumento"));
    }
    const auto d = BuscarDocumento(strEntidad, strNumDoc, excluido);
    return d ? d->descripcion : QString();
}

// --- Invoice references and lookups -------------------------------------------------------

int CTalonesDB::TieneReferencias(double dblIdTalon) {
    // The number of reference rows; 0 when the document has none.
    return gobjConexion()
        .Scalar(QStringLiteral("Select count(*) as NReg from Multireferencia Where idTalon = ?"), {Id(dblIdTalon)})
        .toInt();
}

RecordsetPtr CTalonesDB::GetMultireferenciasTalon(double dblIdTalon, int lngPosicion) {
    QString sql = QStringLiteral(
        "Select M.IdTalon as CodTalon, M.Posicion as Posicion, M.NumFact as NumFact,"
        " M.Concepto as Concepto, M.Importe as Importe"
        " From Multireferencia M Where M.IdTalon = ?");
    Params p{Id(dblIdTalon)};
    // Position 0 returns every reference ordered by position; any other value returns only that
    // position.
    if (lngPosicion == 0) {
        sql += QStringLiteral(" Order by M.IdTalon, M.Posicion ASC");
    } else {
        sql += QStringLiteral(" And M.Posicion = ?");
        p << lngPosicion;
    }
    return Consulta(sql, p);
}

QList<Referencia> CTalonesDB::LeerReferencias(double dblIdTalon) {
    QList<Referencia> refs;
    RecordsetPtr rs = GetMultireferenciasTalon(dblIdTalon);
    // Columns are resolved once before the loop; the references come back in position order.
    const ColumnasReferencia c(*rs);
    ParaCadaFila(*rs, [&](const cRecordset& r) { refs << LeerReferencia(r, c); });
    return refs;
}

bool CTalonesDB::UpdateReferenciasTalon(double dblCodTalon, const Referencia& r) {
    // A position of 0 or below is written as Null. The method returns true whatever Execute
    // reports.
    gobjConexion().Execute(kInsertReferencia, false,
                           {Id(dblCodTalon), r.posicion > 0 ? QVariant(r.posicion) : QVariant(), TxtONull(r.numFact),
                            TxtONull(r.concepto), r.importeCentimos ? ImporteBBDD(*r.importeCentimos) : QVariant()});
    return true;
}

bool CTalonesDB::TieneLogImport(double dblIdTalon) {
    // True when the document has at least one import-log row.
    return HayFila(QStringLiteral("Select IdTalon from LogImportaciones Where idTalon = ?"), {Id(dblIdTalon)});
}

void CTalonesDB::DeleteMultireferenciasTalon(double dblIdTalon) {
    // Id 0 is excluded from the ring test because 0 marks empty slots.
    if (dblIdTalon != 0 && std::find(m_sinReferencias.cbegin(), m_sinReferencias.cend(), dblIdTalon) != m_sinReferencias.cend())
        return;  // the run knows it has none
    gobjConexion().Execute(QStringLiteral("DELETE From Multireferencia Where idTalon = ?"), false, {Id(dblIdTalon)});
    // None is left: a position the run kept for this document starts again at 1.
    if (m_posicionReferencia.Guardada(Id(dblIdTalon)) != 0) m_posicionReferencia.Conocida(1, Id(dblIdTalon));
}

void CTalonesDB::DeleteLogImportTalon(double dblIdTalon) {
    gobjConexion().Execute(QStringLiteral("DELETE From LogImportaciones Where idTalon = ?"), false, {Id(dblIdTalon)});
}

QString CTalonesDB::GetCuenta(double dblCodCuenta) {
    RecordsetPtr rs = Consulta(QStringLiteral("Select Cuenta as CuentaCliente from Cuentas_Cliente Where IdCuentaCliente = ?"),
                               {Id(dblCodCuenta)});
    // Returns an empty QString when no account has that id.
    return rs->IsEOF() ? QString() : rs->Text(QStringLiteral("CuentaCliente"));
}

QString CTalonesDB::GetNombreBanco(const QString& strCodBanco) {
    RecordsetPtr rs =
        Consulta(QStringLiteral("Select Nombre as NombreBanco from Bancos Where Codigo = ?"), {Txt(strCodBanco)});
    // Returns an empty QString when no bank has that code.
    return rs->IsEOF() ? QString() : rs->Text(QStringLiteral("NombreBanco"));
}

RecordsetPtr CTalonesDB::GetDatosClienteTalon(double dblIdTalon) {
    // An inner join on the document's account and client; a document missing either yields no row.
    return Consulta(QStringLiteral("Select C.IdCliente as CodCliente,"
                                   " C.Nombre as NombreCli, C.Referencia as ReferenciaCli,"
                                   " C.Telefono as TlfnoCli, C.Movil as MovilCli, C.Email as EmailCli"
                                   " From Clientes C, Cuentas_Cliente CC, Talones T"
                                   " Where T.IdTalon = ?"
                                   " And CC.IdCuentaCliente = T.IdCuentaCliente"
                                   " And C.IdCliente = CC.IdCliente"),
                    {Id(dblIdTalon)});
}

bool CTalonesDB::blnExisteCuenta(const QString& strCuenta) {
    // Delegates the check to a new CClientesDB.
    return CClientesDB().blnExisteCuenta(strCuenta);
}

bool CTalonesDB::UpdateReferenciasTalonImport(double dblCodTalon, const Referencia& r) {
    // A document the run just inserted has no references, so its kept position is set to 1.
    // Because TomarSinReferencias clears the ring slot, this happens once per document.
    if (TomarSinReferencias(dblCodTalon))  // the first reference of a document the run has just inserted
        m_posicionReferencia.Conocida(1, Id(dblCodTalon));
    // (Two references captured: the attempt fits in the function object, without a block of
    // its own for every reference.)
    const double posicion = InsertarConClaveSiguiente(
        m_posicionReferencia, QStringLiteral("Multireferencia"), QStringLiteral("Posicion"), QStringLiteral("IdTalon"),
        Id(dblCodTalon), [&dblCodTalon, &r](double pos) {
            return gobjConexion().Ejecutar(kInsertReferencia, true, [&](cValores& v) {
                // Only a null text is Null here: an imported empty text stays an empty text.
                auto texto = [&v](const QString& s) {
                    if (s.isNull()) v.Nulo();
                    else v.Texto(s);
                };
                v.Numero(dblCodTalon).Numero(pos);
                texto(r.numFact);
                texto(r.concepto);
                // A missing amount stays Null here, unlike a document amount in InsertTalon.
                if (r.importeCentimos) v.Importe(*r.importeCentimos);
                else v.Nulo();
            });
        });
    return posicion != 0;
}

double CTalonesDB::GetMaxPosicion(double dblCodTalon) {
    return Relanzar(Fuente("GetMaxPosicion"), [&] {
        // The highest reference position within one document, with failures rethrown under this
        // label.
        return MaximoId(QStringLiteral("Multireferencia"), QStringLiteral("Posicion"), QStringLiteral("IdTalon"),
                        Id(dblCodTalon));
    });
}

QString CTalonesDB::GetIBANCuenta(double dblIdCuenta) {
    RecordsetPtr rs =
        Consulta(QStringLiteral("Select IBAN as CodIBAN from Cuentas_Cliente Where IdCuentaCliente = ?"), {Id(dblIdCuenta)});
    // Returns an empty QString when no account has that id.
    return rs->IsEOF() ? QString() : rs->Text(QStringLiteral("CodIBAN"));
}
