/*
 * Reads and writes the Clientes and Cuentas_Cliente tables through gobjConexion, for the client
 * window and for the import. An account row is keyed by IdCuentaCliente, taken as the current
 * maximum plus one. A CCC may appear in rows of different clients. TitularesCuenta reads those
 * rows once, sorted by id, and OtroTitular and CuentaPropia answer from that list, comparing
 * client keys without case. Before a client is written, the generic key has its data fields
 * cleared and is normalized to kClienteGenerico. The account inserts run through the Guardar of
 * mintIntentosCuenta or mintIntentosImport, and callers take an answer of 0 as nothing written.
 */
#include "clients/CClientesDB.h"

#include "app/MessageService.h"
#include "base/AppError.h"
#include "data/ClaveSiguiente.h"
#include "data/Consultas.h"

#include <QStringList>

#include <algorithm>

namespace {

// The table and id column passed to MaximoId, which finds the highest key used.
const QString kTablaCuentas = QStringLiteral("Cuentas_Cliente");
const QString kColumnaIdCuenta = QStringLiteral("IdCuentaCliente");

// A CCC as it is stored: an empty one is kept as a single blank.
QVariant CuentaBBDD(const QString& cuenta) { return cuenta.isEmpty() ? QVariant(QStringLiteral(" ")) : Txt(cuenta); }

// The five data fields in the order of the table.
QStringList Datos(const Cliente& c) { return {c.nombre, c.referencia, c.telefono, c.movil, c.email}; }
// The same order as Datos, so index i ties an imported value to its column in UpdateClienteImport.
const QStringList kColumnasDatos{QStringLiteral("Nombre"), QStringLiteral("Referencia"), QStringLiteral("Telefono"),
                                 QStringLiteral("Movil"), QStringLiteral("Email")};

// Inserts a new client; empty fields as Null, every other value as it stands. With
// `siEsNuevo`, a key already stored (the key compares without case, as a lookup of it does)
// writes nothing and answers false; without it, it raises.
bool InsertarCliente(const Cliente& c, bool siEsNuevo = false) {
    // The statement is static, so its text is built once.
    static const QString sql = QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre, Referencia, Telefono, Movil,"
                                              " Email) VALUES (?, ?, ?, ?, ?, ?)");
    // The trailing `|| !siEsNuevo` makes a plain insert answer true whenever it returns. Only with
    // `siEsNuevo` does Ejecutar's answer reach the caller, and false then means the key is stored.
    return gobjConexion().Ejecutar(sql, siEsNuevo,
                                   [&](cValores& v) {
                                       // The key is always bound as text. The five data fields are
                                       // bound through TextoONull.
                                       v.Texto(c.codCliente).TextoONull(c.nombre).TextoONull(c.referencia);
                                       v.TextoONull(c.telefono).TextoONull(c.movil).TextoONull(c.email);
                                   }) ||
           !siEsNuevo;
}

// The rows of one account (CCC) that name a client, by id: a row without a client answers no
// question about a client (Null compares to nothing).
struct TitularCuenta {
    double idCuenta = 0;
    QString idCliente;
};
// The result is sorted ascending by id. OtroTitular's "first" is therefore the lowest id of
// another client, and CuentaPropia's "last" is the highest id of this client.
QList<TitularCuenta> TitularesCuenta(const QString& ccc) {
    QList<TitularCuenta> titulares;
    // In the order of their ids, sorted here: the few rows of one CCC need no sorter of the
    // engine's (which an ORDER BY would set up for every lookup, most of them finding none).
    static const QString sql = QStringLiteral("SELECT IdCuentaCliente, IdCliente FROM Cuentas_Cliente WHERE Cuenta = ?");
    RecordsetPtr rs = gobjConexion().AbrirSiHayFilas(sql, [&](cValores& v) { v.Texto(ccc); });
    if (!rs) return titulares;  // most accounts of an import are new
    ParaCadaFila(*rs, [&](cRecordset& r) {
        if (!r.IsNull(1)) titulares.append({r.Number(0), r.Text(1)});
    });
    if (titulares.size() > 1)  // (the list's begin() alone would give an empty one storage)
        std::sort(titulares.begin(), titulares.end(),
                  [](const TitularCuenta& a, const TitularCuenta& b) { return a.idCuenta < b.idCuenta; });
    return titulares;
}
// Client keys compare without case, as the column does.
bool EsDe(const TitularCuenta& t, const QString& cliente) {
    // Only the caller's key goes through NormalizarTextoBBDD. The stored key is compared as read.
    return QString::compare(t.idCliente, NormalizarTextoBBDD(cliente), Qt::CaseInsensitive) == 0;
}
// The first row held by another client; nullptr when there is none.
const TitularCuenta* OtroTitular(const QList<TitularCuenta>& titulares, const QString& cliente) {
    // The pointer points into `titulares`, so the caller must keep that list alive while using it.
    for (const TitularCuenta& t : titulares)
        if (!EsDe(t, cliente)) return &t;
    return nullptr;
}
// The client's own row (the last of them); 0 when there is none.
double CuentaPropia(const QList<TitularCuenta>& titulares, const QString& cliente) {
    // With rows 3 (A), 7 (B) and 9 (A) for client A, this answers 9, and OtroTitular answers row
    // 7.
    double id = 0;
    for (const TitularCuenta& t : titulares)
        if (EsDe(t, cliente)) id = t.idCuenta;
    return id;
}

}  // namespace

QString CClientesDB::MensajeSolapamiento() {
    return QStringLiteral("La Cuenta de cliente no se pudo grabar por solapamiento con otro usuario que está realizando "
                          "la misma acción");
}

QString CClientesDB::TituloSolapamiento() { return QStringLiteral("Grabar Cuentas de Clientes"); }
// The overlap refusal uses the information icon and focuses no box.
Rechazo CClientesDB::RechazoSolapamiento() { return Rechazo{MensajeSolapamiento(), TituloSolapamiento(), MsgIcon::Information, {}}; }
QString CClientesDB::TituloPreguntaAsociar() { return QStringLiteral("Asociar Cuenta Cliente"); }

// The question names the current holder and the key that would take the account.
QString CClientesDB::PreguntaAsociar(const QString& titular, const QString& clave) {
    return QStringLiteral("La cuenta leída está asociada a cliente '") + titular +
           QStringLiteral("' , ¿desea asociarla al cliente '") + clave + QStringLiteral("'?");
}

// The generic key is tested here after trimming. The key itself is replaced afterwards by
// NormalizaClaveGenerica, which both callers run second.
void CClientesDB::LimpiaDatosGenerico(Cliente& colCliente) {
    if (!EsClaveGenerica(colCliente.codCliente.trimmed())) return;
    colCliente.nombre.clear();
    colCliente.referencia.clear();
    colCliente.telefono.clear();
    colCliente.movil.clear();
    colCliente.email.clear();
}

void CClientesDB::NormalizaClaveGenerica(Cliente& colCliente) {
    if (EsClaveGenerica(colCliente.codCliente)) colCliente.codCliente = kClienteGenerico;
}

// A stored key is updated with the five fields (TxtONull) and the key last, in placeholder order.
// Any other key is inserted without `siEsNuevo`, so a stored key raises instead of answering, and
// `ok` is then set true.
bool CClientesDB::UpdateCliente(Cliente& colCliente) {
    LimpiaDatosGenerico(colCliente);
    NormalizaClaveGenerica(colCliente);
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    bool ok;
    if (blnExisteCliente(colCliente.codCliente)) {
        Params p;
        for (const QString& v : Datos(colCliente)) p << TxtONull(v);
        p << Txt(colCliente.codCliente);
        ok = c.Execute(QStringLiteral("UPDATE Clientes SET Nombre = ?, Referencia = ?, Telefono = ?, Movil = ?,"
                                      " Email = ? WHERE IdCliente = ?"),
                       false, p);
    } else {
        InsertarCliente(colCliente);
        ok = true;
    }
    t.Commit();
    return ok;
}

// Every holder of the CCC is read, and any question is asked, before the transaction opens. The
// client row is then inserted, or updated only where the import brings something new. After that
// the account is moved, its IBAN set or a new row added. `codCliente` leaves naming the account's
// holder. The answer is the id found or made, or 0 without a CCC.
double CClientesDB::UpdateClienteImport(ClienteImportado& colCliente, const PreguntaAsociarCuenta& pregunta,
                                        const FiltroCliente& filtro, bool* cambiado) {
    bool cambio = false;
    auto fin = [&](double id) {
        if (cambiado) *cambiado = cambio;
        return id;
    };
    LimpiaDatosGenerico(colCliente);
    NormalizaClaveGenerica(colCliente);
    const QString ccc = colCliente.cuenta;
    const bool conCuenta = !ccc.trimmed().isEmpty();

    // Who else holds the CCC is settled, and the user asked, before anything is written: the
    // question never waits with the database locked.
    double id = 0;
    bool mover = false;
    QString claveCuenta = colCliente.codCliente;  // whose account the document goes to
    // Every account row of the CCC, read once: who else holds it, and the client's own row.
    QList<TitularCuenta> titulares;
    if (conCuenta) {
        titulares = TitularesCuenta(ccc);
        QString titular;
        if (const TitularCuenta* otro = OtroTitular(titulares, colCliente.codCliente)) {
            // The id is truncated to a whole number through qint64.
            id = double(qint64(otro->idCuenta));
            titular = otro->idCliente;
        }
        // The generic client never takes an account. Its document goes to the current holder, and
        // id is reset so no own row is sought for the generic key.
        if (id != 0 && EsClaveGenerica(colCliente.codCliente)) {
            // The generic client's document goes to the holder of the account, unasked.
            id = 0;
            claveCuenta = titular;
        } else if (id != 0) {
            // Without a question callback nothing is moved. When the user declines, id stays the
            // other holder's row, and that is what the method answers.
            mover = pregunta && pregunta(titular, colCliente.codCliente);
        }
    }

    cConexion& c = gobjConexion();
    cTransaccion t(c);
    // The client row: an import never erases what a client already has. Most clients of an
    // import are new: the insert itself tells whether the key is already stored.
    if (InsertarCliente(colCliente, true)) {
        cambio = true;
    } else {
        QStringList asignaciones;
        Params p;
        const QStringList datos = Datos(colCliente);
        QStringList guardados;
        // `guardados` stays empty when no row is read, and the `i < guardados.size()` guard then
        // lets every non-blank value through.
        ParaCadaFila(QStringLiteral("SELECT Nombre, Referencia, Telefono, Movil, Email FROM Clientes WHERE IdCliente = ?"),
                     {Txt(colCliente.codCliente)}, [&](cRecordset& rs) {
                         for (int i = 0; i < kColumnasDatos.size(); ++i) guardados << rs.Text(i);
                     });
        // Blank imported values are skipped, so nothing is erased. A value equal, after trimming,
        // to a non-blank stored one is also skipped. The filter applies to the stored side only:
        // stored " ANA" against imported "ANA" is skipped.
        for (int i = 0; i < datos.size(); ++i) {
            if (datos[i].trimmed().isEmpty()) continue;
            if (i < guardados.size() && !guardados[i].isEmpty() &&
                (filtro ? filtro(guardados[i]) : guardados[i]).trimmed() == datos[i].trimmed())
                continue;
            // Only column names from kColumnasDatos enter the SQL text; every value is bound.
            asignaciones << kColumnasDatos[i] + QStringLiteral(" = ?");
            p << Txt(datos[i]);
        }
        if (!asignaciones.isEmpty()) {
            p << Txt(colCliente.codCliente);
            c.Execute(QStringLiteral("UPDATE Clientes SET ") + asignaciones.join(QStringLiteral(" , ")) +
                          QStringLiteral(" WHERE IdCliente = ?"),
                      false, p);
            cambio = true;
        }
    }

    // From here on the key names the account's holder: the other holder for the generic client,
    // otherwise the client itself.
    colCliente.codCliente = claveCuenta;
    if (!conCuenta) {
        t.Commit();
        return fin(0);
    }
    // Only moving an account changes its rows after the reading above.
    if (id != 0) {
        if (mover) {
            UpdateIdClienteCuenta(colCliente.codCliente, double(qint64(id)));
            cambio = true;
        }
    } else {
        // With no other holder, the client's own row, the highest id, is the account.
        id = CuentaPropia(titulares, colCliente.codCliente);
    }
    if (id != 0 && !colCliente.iban.isEmpty()) {
        // After a move the holders changed, so the rows are read again. The IBAN goes to the
        // client's own row.
        const double propia = CuentaPropia(mover ? TitularesCuenta(ccc) : titulares, colCliente.codCliente);
        if (propia != 0 && UpdateIBAN(colCliente.iban, propia)) cambio = true;
    }
    // Still 0 means no row fits: a new account row is written with the CCC and IBAN.
    if (id == 0) {
        CuentaCliente nueva;
        nueva.codCliente = colCliente.codCliente;
        nueva.cuenta = ccc;
        nueva.iban = colCliente.iban;
        id = InsertCuentaImport(nueva);
        if (id != 0) cambio = true;
    }
    t.Commit();
    return fin(id);
}

// A non-zero key held by m_claveCuentaImport is tried before a fresh maximum plus one. Each
// attempt is reported back with Intento. The answer is the key written, or 0.
double CClientesDB::InsertCuentaImport(const CuentaCliente& ColCta) {
    return mintIntentosImport.Guardar([&]() -> double {
        const double guardada = m_claveCuentaImport.Guardada();
        const double clave = guardada != 0 ? guardada : GetMaxIdCuentaCliente() + 1;
        static const QString sql =
            QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, ?)");
        const bool escrita = gobjConexion().Ejecutar(sql, true, [&](cValores& v) {
            v.Numero(clave);
            if (ColCta.cuenta.isEmpty()) v.Texto(QStringLiteral(" "));  // as CuentaBBDD
            else v.Texto(ColCta.cuenta);
            v.Texto(ColCta.codCliente).Texto(ColCta.iban);
        });
        m_claveCuentaImport.Intento(clave, escrita);
        return escrita ? clave : 0.0;
    });
}

double CClientesDB::GetMaxIdCuentaCliente() {
    return Relanzar(QStringLiteral("CclientesDB.GetMaxIdCuentaCliente"),
                    [] { return MaximoId(kTablaCuentas, kColumnaIdCuenta); });
}

// `strIdCliente` is filled only when another holder exists. The id answered is truncated through
// qint64.
double CClientesDB::dblExisteCuentaOtroCliente(const CuentaCliente& colCuenta, QString& strIdCliente) {
    const QList<TitularCuenta> titulares = TitularesCuenta(colCuenta.cuenta);
    const TitularCuenta* otro = OtroTitular(titulares, colCuenta.codCliente);
    if (!otro) return 0;
    strIdCliente = otro->idCliente;
    return double(qint64(otro->idCuenta));
}

// Answers 1 once the DELETE returns.
int CClientesDB::DeleteCliente(const QString& idCliente) {
    gobjConexion().Execute(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = ?"), false, {Txt(idCliente)});
    return 1;
}

// Rows come in rowid order.
RecordsetPtr CClientesDB::rsGetClientesLista() {
    return Consulta(QStringLiteral("SELECT B.IdCliente AS codCliente, B.Nombre AS strNombre, B.Referencia AS strReferencia"
                                   " FROM Clientes AS B ORDER BY B.rowid"));
}

bool CClientesDB::blnExisteCliente(const QString& strCliente) {
    return HayFila(QStringLiteral("SELECT IdCliente FROM Clientes WHERE IdCliente = ?"), {Txt(strCliente)});
}

bool CClientesDB::blnTieneTalonesCliente(const QString& strCliente) {
    return HayFila(QStringLiteral("SELECT T.IdTalon FROM Talones T, Cuentas_Cliente CC"
                                  " WHERE CC.IdCliente = ? AND T.IdCuentaCliente = CC.IdCuentaCliente"),
                   {Txt(strCliente)});
}

// An empty key answers nullptr without a query, and the controller's nullopt and early returns
// rely on that. Rows are sorted by id, so the first row is the client's oldest account.
RecordsetPtr CClientesDB::GetCuentasCliente(const QString& strCodCliente) {
    if (strCodCliente.isEmpty()) return nullptr;
    return Consulta(QStringLiteral("SELECT CC.IdCuentaCliente AS CodCuentaCliente, CC.Cuenta AS CuentaCliente,"
                                   " CC.IBAN AS IBAN FROM Cuentas_Cliente CC WHERE CC.IdCliente = ?"
                                   " ORDER BY CC.IdCuentaCliente"),
                    {Txt(strCodCliente)});
}

bool CClientesDB::blnExisteCuenta(const QString& strCuenta) {
    return HayFila(QStringLiteral("SELECT IdCuentaCliente FROM Cuentas_Cliente WHERE Cuenta = ?"), {Txt(strCuenta)});
}

// Both entry points share IntentaCuenta. InsertaCuenta passes an empty old CCC, which selects the
// insert.
double CClientesDB::UpdateCuenta(const CuentaCliente& ColCta, const QString& strCuentaAntigua) {
    return IntentaCuenta(ColCta, strCuentaAntigua);
}

double CClientesDB::InsertaCuenta(const CuentaCliente& ColCta) { return IntentaCuenta(ColCta, {}); }

// Each attempt computes a fresh maximum plus one for an insert; the insert writes no IBAN. An
// update finds the row by client and trimmed old CCC. A false Execute answer yields 0 for that
// attempt.
double CClientesDB::IntentaCuenta(const CuentaCliente& ColCta, const QString& strCuentaAntigua) {
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    const double escrito = mintIntentosCuenta.Guardar([&]() -> double {
        const double clave = GetMaxIdCuentaCliente() + 1;
        if (strCuentaAntigua.isEmpty())
            return c.Execute(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)"),
                             true, {clave, CuentaBBDD(ColCta.cuenta), Txt(ColCta.codCliente)})
                       ? clave
                       : 0.0;
        const double id = ObtieneIdCuenta(ColCta.codCliente, strCuentaAntigua.trimmed());
        return c.Execute(QStringLiteral("UPDATE Cuentas_Cliente SET Cuenta = ? WHERE IdCuentaCliente = ?"), true,
                         {CuentaBBDD(ColCta.cuenta), id})
                   ? id
                   : 0.0;
    });
    t.Commit();
    return escrito;
}

// Moves the account row to another client, keeping its id.
bool CClientesDB::UpdateIdClienteCuenta(const QString& strIdCliente, double dblIdCuenta) {
    return gobjConexion().Execute(QStringLiteral("UPDATE Cuentas_Cliente SET IdCliente = ? WHERE IdCuentaCliente = ?"),
                                  false, {Txt(strIdCliente), dblIdCuenta});
}

// The IBAN is bound twice. COLLATE BINARY makes a change of case alone count as a change, and a
// row already holding that exact IBAN is not touched.
bool CClientesDB::UpdateIBAN(const QString& strIBAN, double dblIdCuenta) {
    const QVariant iban = Txt(strIBAN);
    return gobjConexion().Execute(QStringLiteral("UPDATE Cuentas_Cliente SET IBAN = ? WHERE IdCuentaCliente = ?"
                                                 " AND (IBAN IS NULL OR IBAN <> ? COLLATE BINARY)"),
                                  true, {iban, dblIdCuenta, iban});
}

// Answers the client's own row with the highest id, or 0.
double CClientesDB::ObtieneIdCuenta(const QString& idCliente, const QString& strCuenta) {
    return CuentaPropia(TitularesCuenta(strCuenta), idCliente);
}

// Each row overwrites `cliente`, so the holder of the highest id wins. No row leaves it empty.
QString CClientesDB::ObtieneIdClienteCuenta(const QString& strCta) {
    QString cliente;
    ParaCadaFila(QStringLiteral("SELECT IdCliente FROM Cuentas_Cliente WHERE Cuenta = ? ORDER BY IdCuentaCliente"),
                 {Txt(strCta)}, [&](cRecordset& rs) { cliente = rs.Text(QStringLiteral("IdCliente")); });
    return cliente;
}

bool CClientesDB::blnDeleteCuentas(const QString& idCliente) {
    return gobjConexion().Execute(QStringLiteral("DELETE FROM Cuentas_Cliente WHERE IdCliente = ?"), false,
                                  {Txt(idCliente)});
}

// Rows stored with a blank CCC are not counted, so BajaCliente skips DeleteCuentas when the client
// has only such rows.
int CClientesDB::blnTieneCuentas(const QString& idCliente) {
    return int(gobjConexion()
                   .Scalar(QStringLiteral("SELECT count(*) AS NReg FROM Cuentas_Cliente WHERE IdCliente = ?"
                                          " AND TRIM(Cuenta) <> ''"),
                           {Txt(idCliente)})
                   .toLongLong());
}

bool CClientesDB::blnTieneTalonesCuenta(double dblCodCuenta) {
    return HayFila(QStringLiteral("SELECT IdTalon FROM Talones WHERE IdCuentaCliente = ?"), {dblCodCuenta});
}

bool CClientesDB::blnDeleteCuenta(double dblCodCuenta) {
    return gobjConexion().Execute(QStringLiteral("DELETE FROM Cuentas_Cliente WHERE IdCuentaCliente = ?"), false,
                                  {dblCodCuenta});
}

// Key, client and CCC must all match in one row, so a reused key of another client's account
// answers false.
bool CClientesDB::ExisteCuentaCliente(double dblCodCuenta, const QString& idCliente, const QString& cuenta) {
    return HayFila(QStringLiteral("SELECT 1 FROM Cuentas_Cliente WHERE IdCuentaCliente = ? AND IdCliente = ? AND Cuenta = ?"),
                   {dblCodCuenta, Txt(idCliente), Txt(cuenta)});
}

RecordsetPtr CClientesDB::GetDatosCliente(const QString& strCodCliente) {
    return Consulta(QStringLiteral("SELECT C.IdCliente AS CodCliente, C.Nombre AS strNombre, C.Referencia AS strReferencia,"
                                   " C.Telefono AS strTlf, C.Movil AS strMovil, C.Email AS strEmail"
                                   " FROM Clientes C WHERE C.IdCliente = ?"),
                    {Txt(strCodCliente)});
}

// The fields are built in the order key, name, reference, telephone, mobile and e-mail.
std::optional<Cliente> CClientesDB::LeerCliente(const QString& strCodCliente) {
    RecordsetPtr rs = GetDatosCliente(strCodCliente);
    if (rs->IsEOF()) return std::nullopt;
    return Cliente{rs->Text(QStringLiteral("CodCliente")), rs->Text(QStringLiteral("strNombre")),
                   rs->Text(QStringLiteral("strReferencia")), rs->Text(QStringLiteral("strTlf")),
                   rs->Text(QStringLiteral("strMovil")), rs->Text(QStringLiteral("strEmail"))};
}

// Client keys come in account-id order, and one key appears for each row holding the CCC.
RecordsetPtr CClientesDB::GetClientesCuenta(const QString& strCuenta) {
    return Consulta(QStringLiteral("SELECT CC.IdCliente AS CodCliente FROM Cuentas_Cliente CC WHERE CC.Cuenta = ?"
                                   " ORDER BY CC.IdCuentaCliente"),
                    {Txt(strCuenta)});
}
