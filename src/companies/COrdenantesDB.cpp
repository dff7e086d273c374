/*
 * Reads and writes companies, their accounts and the links between users and company accounts,
 * using bound statements on the shared connection from gobjConexion(). Each writer opens a
 * cTransaccion, runs its statements and calls Commit on the paths that finish, and most calls are
 * wrapped in Relanzar with a source label. UpdateordenanteImport is the composite path. It upserts
 * the company, links it to the user through CEnlacesUsuarioEmpresa, then inserts or updates one
 * account through blninsertarCuenta, blnModificarCuenta or blnmodif_DescyAlias_Cuenta, and each of
 * these links the account to the user through UpdateAsociacion. Whether a company exists is asked
 * through Existeordenante, which defers to CEnlacesUsuarioEmpresa::ExisteEmpresa.
 */
#include "companies/COrdenantesDB.h"

#include "base/AppError.h"
#include "app/DigitosControl.h"
#include "app/CEnlacesUsuarioEmpresa.h"
#include "data/Consultas.h"

#include <QStringList>

namespace {

// Source label for Relanzar: Fuente("Deleteordenante") gives "CordenantesDB.Deleteordenante".
QString Fuente(const char* metodo) { return QStringLiteral("CordenantesDB.") + QLatin1String(metodo); }

// An account text as stored: normalised, never Null.
QVariant TextoCuenta(const QString& s) { return Txt(s.isNull() ? QStringLiteral("") : s); }

// A text of the company editor: empty -> Null.
QVariant TextoEmpresa(const QString& s) { return TxtONull(s); }

// The company's texts in the order of kColumnasEmpresa.
QStringList CamposEmpresa(const Ordenante& o) {
    // The order must match kColumnasEmpresa and the column lists of the INSERT and UPDATE
    // statements below; index 0 is the name, which UpdateordenanteImport treats specially.
    return {o.nombre, o.plaza, o.localidad, o.numero, o.representante, o.domicilio};
}

// Paired by index with CamposEmpresa to build the SET list of UpdateordenanteImport's partial
// UPDATE.
const QStringList kColumnasEmpresa{QStringLiteral("Nombre"),    QStringLiteral("Plaza"),
                                   QStringLiteral("Localidad"), QStringLiteral("Numero"),
                                   QStringLiteral("NombreRepresentante"), QStringLiteral("DomicilioRepresentante")};


}  // namespace

// Inner join on ordenantes_Usuarios, so only companies with a link row for the user appear; the id
// is bound as qlonglong.
RecordsetPtr COrdenantesDB::GetordenanteUsuario(long CodUsuario) {
    return Consulta(QStringLiteral("Select O.idordenante as idordenante, O.Nombre as Descripcion"
                                   " from ordenantes as O, ordenantes_Usuarios as U"
                                   " where O.idordenante = U.idordenante AND U.idUsuario = ?"),
                    {qlonglong(CodUsuario)});
}

// Exact match on the name; several companies may share a name, so more than one row can come back.
RecordsetPtr COrdenantesDB::GetIDordenante(const QString& strDescripcion) {
    return Consulta(QStringLiteral("SELECT O.Idordenante as strIdordenante FROM ordenantes O WHERE O.Nombre = ?"),
                    {Txt(strDescripcion)});
}

RecordsetPtr COrdenantesDB::GetDescOrdenante(const QString& strIdOrdenante) {
    return Consulta(QStringLiteral("SELECT O.Nombre as strNombre FROM ordenantes O WHERE O.Idordenante = ?"),
                    {Txt(strIdOrdenante)});
}

RecordsetPtr COrdenantesDB::Getordenantes() {
    return Relanzar(QStringLiteral("Getordenantes.CordenantesDB"), [&] {
        return Consulta(QStringLiteral("SELECT O.Idordenante AS strIdordenante, O.Nombre AS Descripcion"
                                       " FROM ordenantes O ORDER BY O.Idordenante"));
    });
}

// True when any row of Remesas refers to the company; Deleteordenante neither checks nor removes
// these rows.
bool COrdenantesDB::blnExiste_Asoc_ordenante_Remesa(const QString& strIdOrdenante) {
    return HayFila(QStringLiteral("SELECT Idordenante as strIdordenante FROM Remesas WHERE Idordenante = ?"),
                   {Txt(strIdOrdenante)});
}

bool COrdenantesDB::Deleteordenante(const QString& Idordenante) {
    return Relanzar(Fuente("Deleteordenante"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const Params p{Txt(Idordenante)};
        // Children go first: account links, accounts, user-company links, then the company row
        // itself.
        c.Execute(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE Idordenante = ?"), false, p);
        c.Execute(QStringLiteral("DELETE FROM Cuentas_ordenanteS WHERE Idordenante = ?"), false, p);
        c.Execute(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE Idordenante = ?"), false, p);
        // The company's own row, or nothing at all.
        if (!c.Execute(QStringLiteral("DELETE FROM ordenanteS WHERE Idordenante = ?"), true, p)) return false;
        // Reached only when the company row was deleted; the false return above skips Commit, so
        // the three earlier deletes are not committed.
        t.Commit();
        return true;
    });
}

bool COrdenantesDB::UpdateordenanteImport(const Ordenante& ordenante, const CuentaOrdenante& cuentaOrdenante,
                                          long lngIdUsuario) {
    return Relanzar(Fuente("UpdateordenanteImport"), [&]() -> bool {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const QString& clave = ordenante.idOrdenante;
        const QStringList campos = CamposEmpresa(ordenante);
        // New company: the key, then the six texts with empty ones bound as Null through TxtONull;
        // Importada is written as 0.
        if (!Existeordenante(clave)) {
            Params p{Txt(clave)};
            for (const QString& campo : campos) p << TxtONull(campo);
            c.Execute(QStringLiteral("INSERT INTO ordenantes ( Idordenante,Nombre,Plaza,Localidad,Numero,"
                                     "NombreRepresentante,DomicilioRepresentante,Importada) VALUES( ?, ?, ?, ?, ?, ?, ?, 0)"),
                      false, p);
        } else {
            QStringList asignaciones;
            Params p;
            // Only non-empty fields go into the SET list. Example: name "ACME", plaza empty,
            // localidad "Madrid", the rest empty, key "B1" gives "UPDATE ordenantes SET Nombre = ?
            // , Localidad = ? WHERE Idordenante = ?" bound with ACME, Madrid, B1.
            for (int i = 0; i < campos.size(); ++i) {
                if (campos[i].isEmpty()) continue;
                // The send-file importer passes the key as the name: it never replaces a name.
                if (i == 0 && campos[i] == clave) continue;
                asignaciones << kColumnasEmpresa[i] + QStringLiteral(" = ?");
                p << Txt(campos[i]);
            }
            // When every field is empty, or the name alone equals the key, no UPDATE runs and the
            // stored row stays as it is.
            if (!asignaciones.isEmpty()) {
                // The key goes last to match the WHERE placeholder.
                p << Txt(clave);
                c.Execute(QStringLiteral("UPDATE ordenantes SET ") + asignaciones.join(QStringLiteral(" , ")) +
                              QStringLiteral(" WHERE Idordenante = ?"),
                          false, p);
            }
        }
        // Company link of the user (looked up by name, written by key).
        if (!CEnlacesUsuarioEmpresa::EmpresaAsociadaAUsuario(ordenante.nombre, lngIdUsuario))
            CEnlacesUsuarioEmpresa::Asociar(lngIdUsuario, clave);
        // Account: always the company's own.
        bool resultado = false;
        // This copy lets the key be forced to the company's own and the stored texts be filled in
        // without touching the caller's record.
        CuentaOrdenante cuenta = cuentaOrdenante;
        cuenta.idOrdenante = clave;
        // Existe_Cuenta_ordenante returns -1 when the account is found, hence the test against 0.
        if (Existe_Cuenta_ordenante(cuenta.idCuenta, clave) != 0) {
            // A text the record does not carry keeps what the company window stored.
            if (cuenta.alias.isEmpty() || cuenta.descripcion.isEmpty()) {
                RecordsetPtr rs = GetCuentaordenante(cuenta.idCuenta, clave);
                if (rs && !rs->IsEOF()) {
                    if (cuenta.alias.isEmpty()) cuenta.alias = rs->Text(QStringLiteral("alias"));
                    if (cuenta.descripcion.isEmpty()) cuenta.descripcion = rs->Text(QStringLiteral("descripcion"));
                }
            }
            // These branches test the caller's record, not the filled copy. An IBAN selects the
            // full update; otherwise a given alias or description selects the
            // alias-and-description update. With none of the three, nothing is written and
            // resultado stays false.
            if (!cuentaOrdenante.iban.isEmpty())
                resultado = blnModificarCuenta(cuenta, lngIdUsuario);
            else if (!cuentaOrdenante.alias.isEmpty() || !cuentaOrdenante.descripcion.isEmpty())
                resultado = blnmodif_DescyAlias_Cuenta(cuenta, lngIdUsuario);
        } else {
            // New account: inserted with the texts the record carries, with empty ones stored as
            // empty text by TextoCuenta.
            resultado = blninsertarCuenta(cuenta, lngIdUsuario);
        }
        // Commits even when resultado is false, so the company upsert and the user link are kept.
        t.Commit();
        return resultado;
    });
}

// The name goes through TxtONull, so an empty name is stored as Null on both insert and update;
// Importada is set to 1 either way.
bool COrdenantesDB::GuardarDesdeImportacion(const QString& strIdOrdenante, const QString& strNombre) {
    return Relanzar(Fuente("Updateordenante"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        bool ok;
        if (!Existeordenante(strIdOrdenante))
            ok = c.Execute(QStringLiteral("INSERT INTO ordenantes ( Idordenante,Nombre,Importada) VALUES( ?, ?, 1)"), false,
                           {Txt(strIdOrdenante), TxtONull(strNombre)});
        else
            ok = c.Execute(QStringLiteral("UPDATE ordenantes SET Nombre = ?, Importada = 1 WHERE Idordenante = ?"), false,
                           {TxtONull(strNombre), Txt(strIdOrdenante)});
        t.Commit();
        return ok;
    });
}

bool COrdenantesDB::GuardarOrdenante(const Ordenante& o) {
    return Relanzar(Fuente("Updateordenante"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        Params campos;
        // TextoEmpresa turns empty texts into Null, so an update clears every field the editor
        // left empty, unlike the partial update of UpdateordenanteImport.
        for (const QString& campo : CamposEmpresa(o)) campos << TextoEmpresa(campo);
        bool ok;
        if (!Existeordenante(o.idOrdenante)) {
            // The key comes first on insert and last on update, with the fields in CamposEmpresa
            // order between.
            ok = c.Execute(QStringLiteral("INSERT INTO ordenantes ( Idordenante,Nombre,Plaza,Localidad,Numero,"
                                          "NombreRepresentante,DomicilioRepresentante,Importada) VALUES( ?, ?, ?, ?, ?, ?, ?, 0)"),
                           false, Params{Txt(o.idOrdenante)} + campos);
        } else {
            ok = c.Execute(QStringLiteral("UPDATE ordenantes SET Nombre = ?, Plaza = ?, Localidad = ?, Numero = ?,"
                                          " NombreRepresentante = ?, DomicilioRepresentante = ? WHERE Idordenante = ?"),
                           false, campos + Params{Txt(o.idOrdenante)});
        }
        t.Commit();
        return ok;
    });
}

bool COrdenantesDB::Existeordenante(const QString& Idordenante) {
    // The one question, asked where the user windows (which cannot reach this store) ask it too.
    return CEnlacesUsuarioEmpresa::ExisteEmpresa(Idordenante);
}

// Returns one row by key, or none when the key is unknown.
RecordsetPtr COrdenantesDB::GetDatosordenante(const QString& Idordenante) {
    return Relanzar(Fuente("GetDatosordenante"), [&] {
        return Consulta(QStringLiteral("SELECT Idordenante as strIdordenante, Nombre as strNombre, Plaza as strPlaza,"
                                       " Numero as strNumero, NombreRepresentante as strNombreRepresentante,"
                                       " DomicilioRepresentante as strDomicilioRepresentante, Importada as intImportada,"
                                       " localidad as strLocalidad FROM Ordenantes WHERE Idordenante = ?"),
                        {Txt(Idordenante)});
    });
}

RecordsetPtr COrdenantesDB::Getordenante(const QString& Idordenante, const QString& strCuenta) {
    return Relanzar(Fuente("Getordenante"), [&] {
        // Inner join, so there is no row when the company lacks that account; the account is bound
        // with its dashes removed by QuitarGuionesCuenta.
        return Consulta(
            QStringLiteral("SELECT O.Idordenante as strIdordenante, O.Nombre as strNombre, O.Plaza as strPlaza,"
                           " O.Numero as strNumero, O.NombreRepresentante as strNombreRepresentante,"
                           " O.DomicilioRepresentante as strDomicilioRepresentante, O.Importada as intImportada,"
                           " O.localidad as strLocalidad, CO.IBAN as IBAN, CO.IdCuenta as IdCuenta,"
                           " CO.Aliascuenta as alias, CO.DescCuenta as descripcion"
                           " FROM Ordenantes O, cuentas_ordenantes CO WHERE O.Idordenante = ?"
                           " AND O.idordenante = CO.idordenante AND CO.IdCuenta = ?"),
            {Txt(Idordenante), Txt(QuitarGuionesCuenta(strCuenta))});
    });
}

// The arguments come account first, company second, while the binds come company first, account
// second.
RecordsetPtr COrdenantesDB::GetCuentaordenante(const QString& strCuenta, const QString& strIdOrdenante) {
    return Relanzar(Fuente("GetCuentaordenante"), [&] {
        return Consulta(QStringLiteral("Select IdCuenta, Aliascuenta as alias, DescCuenta as descripcion, Iban"
                                       " From cuentas_ordenantes where idordenante = ? And IdCuenta = ?"),
                        {Txt(strIdOrdenante), Txt(strCuenta)});
    });
}

RecordsetPtr COrdenantesDB::GetCuentasordenantes(const QString& strIdOrdenante) {
    return Relanzar(Fuente("GetCuentasordenantes"), [&] {
        // An empty key lists the accounts of every company, ordered by account.
        if (strIdOrdenante.isEmpty())
            return Consulta(QStringLiteral("Select Idordenante, IdCuenta From cuentas_ordenantes Order by idCuenta"));
        return Consulta(QStringLiteral("Select Idordenante, IdCuenta From cuentas_ordenantes where idordenante = ?"
                                       " Order by idCuenta"),
                        {Txt(strIdOrdenante)});
    });
}

RecordsetPtr COrdenantesDB::GetCuentasordenantesAsoc(long lngIdUsuario, const QString& strIdOrdenante) {
    return Relanzar(Fuente("GetCuentasordenantesAsoc"), [&] {
        // The same rule applies to the user's links: an empty key spans all companies.
        if (strIdOrdenante.isEmpty())
            return Consulta(QStringLiteral("Select Idordenante, IdCuenta From Cuentas_ordenantes_Usuarios"
                                           " where Idusuario = ? Order by idCuenta"),
                            {qlonglong(lngIdUsuario)});
        return Consulta(QStringLiteral("Select Idordenante, IdCuenta From Cuentas_ordenantes_Usuarios"
                                       " where Idusuario = ? AND idordenante = ? Order by idCuenta"),
                        {qlonglong(lngIdUsuario), Txt(strIdOrdenante)});
    });
}

bool COrdenantesDB::blninsertarCuenta(const CuentaOrdenante& cuenta, long lngIdUsuario) {
    return Relanzar(Fuente("blninsertarCuenta"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const bool ok = c.Execute(
            QStringLiteral("INSERT INTO cuentas_ordenantes (IdCuenta,IdOrdenante,AliasCuenta,DescCuenta,IBAN) VALUES ( ?, ?, ?, ?, ?)"),
            false,
            {TextoCuenta(cuenta.idCuenta), TextoCuenta(cuenta.idOrdenante), TextoCuenta(cuenta.alias),
             TextoCuenta(cuenta.descripcion), TextoCuenta(cuenta.iban)});
        // The link is written only after a successful insert. UpdateAsociacion returning false for
        // an existing link does not change ok.
        if (ok) UpdateAsociacion(lngIdUsuario, cuenta.idOrdenante, cuenta.idCuenta);
        t.Commit();
        return ok;
    });
}

bool COrdenantesDB::blnDeleteCuenta(const QString& strIdCuenta, const QString& strIdOrdenante) {
    return Relanzar(Fuente("blnDeleteCuenta"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const Params p{Txt(strIdCuenta), Txt(strIdOrdenante)};
        // Links go first so no link outlives its account; only the account delete decides the
        // result.
        c.Execute(QStringLiteral("Delete from Cuentas_ordenantes_Usuarios where IdCuenta = ? AND Idordenante = ?"), false, p);
        const bool ok = c.Execute(QStringLiteral("Delete from cuentas_ordenantes where IdCuenta = ? AND Idordenante = ?"), false, p);
        t.Commit();
        return ok;
    });
}

// Returns -1 for found and 0 for not found, and callers test the result against 0.
int COrdenantesDB::Existe_Cuenta_ordenante(const QString& IdCuenta, const QString& Idordenante) {
    return HayFila(QStringLiteral("SELECT IdCuenta as strIdCuenta FROM cuentas_ordenantes WHERE IdCuenta = ? AND Idordenante = ?"),
                   {Txt(IdCuenta), Txt(Idordenante)})
               ? -1
               : 0;
}

bool COrdenantesDB::blnModificarCuenta(const CuentaOrdenante& cuenta, long lngIdUsuario) {
    return Relanzar(Fuente("blnModificarCuenta"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        // Every text is bound through TextoCuenta, so an empty alias, description or IBAN
        // overwrites the stored value with empty text.
        const bool ok = c.Execute(
            QStringLiteral("UPDATE cuentas_ordenantes SET AliasCuenta = ?, DescCuenta = ?, IBAN = ?"
                           " Where Idordenante = ? AND idCuenta = ?"),
            false,
            {TextoCuenta(cuenta.alias), TextoCuenta(cuenta.descripcion), TextoCuenta(cuenta.iban),
             TextoCuenta(cuenta.idOrdenante), TextoCuenta(cuenta.idCuenta)});
        if (ok) UpdateAsociacion(lngIdUsuario, cuenta.idOrdenante, cuenta.idCuenta);
        t.Commit();
        return ok;
    });
}

bool COrdenantesDB::blnmodif_DescyAlias_Cuenta(const CuentaOrdenante& cuenta, long lngIdUsuario) {
    return Relanzar(Fuente("blnmodif_DescyAlias_Cuenta"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        // IBAN is not in the SET list, so the stored one stays.
        const bool ok = c.Execute(
            QStringLiteral("UPDATE cuentas_ordenantes SET AliasCuenta = ?, DescCuenta = ?"
                           " Where Idordenante = ? AND idCuenta = ?"),
            false,
            {TextoCuenta(cuenta.alias), TextoCuenta(cuenta.descripcion), TextoCuenta(cuenta.idOrdenante),
             TextoCuenta(cuenta.idCuenta)});
        if (ok) UpdateAsociacion(lngIdUsuario, cuenta.idOrdenante, cuenta.idCuenta);
        t.Commit();
        return ok;
    });
}

long COrdenantesDB::Count_Cuentas_ordenante(const QString& Idordenante) {
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT count(IdCuenta) as cuantos FROM cuentas_ordenantes WHERE Idordenante = ?"),
                               {Txt(Idordenante)});
    // Returns 0 when no row comes back.
    if (!rs || rs->IsEOF()) return 0;
    return long(rs->Integer(QStringLiteral("cuantos")));
}

bool COrdenantesDB::ExisteAsociacionUsuarioCuenta(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return HayFila(QStringLiteral("SELECT IdUsuario as lngIdUsuario FROM Cuentas_ordenantes_Usuarios"
                                  " WHERE IdUsuario = ? AND Idordenante = ? AND IdCuenta = ?"),
                   {qlonglong(IdUsuario), Txt(Idordenante), Txt(IdCuenta)});
}

bool COrdenantesDB::UpdateAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return Relanzar(Fuente("UpdateAsociacion"), [&] {
        // Checks, then inserts, with no cTransaccion of its own; the account writers call it while
        // theirs is open.
        if (ExisteAsociacionUsuarioCuenta(IdUsuario, Idordenante, IdCuenta)) return false;
        return gobjConexion().Execute(
            QStringLiteral("INSERT INTO Cuentas_ordenantes_Usuarios ( IdUsuario, Idordenante, idcuenta ) VALUES ( ?, ?, ?)"),
            false, {qlonglong(IdUsuario), Txt(Idordenante), Txt(IdCuenta)});
    });
}

bool COrdenantesDB::DeleteAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return Relanzar(Fuente("DeleteAsociacion"), [&] {
        // An empty account id removes every link of the user to that company's accounts.
        if (IdCuenta.isEmpty())
            return gobjConexion().Execute(
                QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND Idordenante = ?"), false,
                {qlonglong(IdUsuario), Txt(Idordenante)});
        return gobjConexion().Execute(
            QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND Idordenante = ? AND IdCuenta = ?"),
            false, {qlonglong(IdUsuario), Txt(Idordenante), Txt(IdCuenta)});
    });
}
