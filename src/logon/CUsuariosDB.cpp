/*
 * Reads and writes the Usuarios table and the user rows of ordenantes_Usuarios and
 * Cuentas_ordenantes_Usuarios through the connection from gobjConexion, binding every value as a
 * parameter. Both logon checks read a user by code with kCabeceraLogon. When blnLogonDB accepts a
 * password stored in an older form, GuardarComoHash rewrites it as a salted hash in its own
 * transaction. UpdatePswUsuario stores the password chosen in the confirmation window. Each write
 * that depends on an earlier read asks again inside the write's transaction and writes only while
 * the row still matches. PermisosEsquemaActual gives the permission text of a user whose password
 * is in the current form.
 */
#include "logon/CUsuariosDB.h"

#include "base/AppError.h"
#include "app/Codificacion.h"
#include "app/CEnlacesUsuarioEmpresa.h"
#include "logon/HashClave.h"

namespace {

// Both logon checks use this query, and they read the fields by these aliases (intIdusuario,
// strPassword, strPermisos).
const QString kCabeceraLogon = QStringLiteral(
    "SELECT IdUsuario as intIdusuario, CodUsuario as strCodUsuario, Pasword as strPassword,"
    " Nombre as strNombre, Permisos as strPermisos, Activo as strActivo From Usuarios WHERE CodUsuario = ?");

// The error of reading a Null permission text as text.
AppError ErrorPermisosNulos() {
    return AppError(94, QStringLiteral("Uso no válido de Null"), QStringLiteral("CUsuariosDB.getPermisos"));
}

// Re-stores a password found in an older form (`guardada`) as a hash, with the current-scheme
// mark, while the stored password is still that one (another copy may have set another since
// it was read). The mark is put on the permission text stored now, read under the write lock:
// another copy may have changed it since the logon check read it.
void GuardarComoHash(long id, const QString& guardada, const QString& clave) {
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    RecordsetPtr rs;
    c.openrecordset(rs, QStringLiteral("SELECT Pasword, Permisos FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(id)});
    // An early return here skips Commit, and nothing has been written. The Pasword test is the
    // compare half of a compare-and-set; the UPDATE repeats it in its WHERE, so the row changes
    // only while it still holds `guardada`.
    if (!rs || rs->IsEOF() || rs->Text(QStringLiteral("Pasword")) != guardada) return;
    const QVariant permisos = rs->Field(QStringLiteral("Permisos"));
    // The needed fields are copied out first, so the recordset is released before the UPDATE runs.
    rs.reset();
    // An empty or Null permission text is left as it is, because PermisosEsquemaActual would turn
    // an empty text into "001".
    if (permisos.isValid() && !permisos.isNull() && !permisos.toString().isEmpty()) {
        c.Execute(QStringLiteral("UPDATE Usuarios SET Pasword = ?, Permisos = ? WHERE IdUsuario = ? AND Pasword = ?"), false,
                  {CalcularHashClave(clave), CUsuariosDB::PermisosEsquemaActual(permisos.toString()), qlonglong(id),
                   guardada});
    } else {
        c.Execute(QStringLiteral("UPDATE Usuarios SET Pasword = ? WHERE IdUsuario = ? AND Pasword = ?"), false,
                  {CalcularHashClave(clave), qlonglong(id), guardada});
    }
    t.Commit();
}

}  // namespace

// Any text starting with "1" becomes "1101". Any other text becomes "001" plus its last non-blank
// character. For example: "1111" gives "1101", "0011 " gives "0011", "0010" stays "0010", and an
// empty text gives "001".
QString CUsuariosDB::PermisosEsquemaActual(const QString& strPermisos) {
    if (strPermisos.left(1) == QLatin1String("1")) return QStringLiteral("1101");
    return QStringLiteral("001") + strPermisos.trimmed().right(1);
}

// ---------------------------------------------------------------------------------------
bool CUsuariosDB::GuardarDesdeImportacion(const QString& strCodUsuario, const QString& strNombre) {
    // ExisteUsuario is asked after the transaction has begun, and its answer chooses between
    // insert and update. A new row gets a Null password, permission text "0010" and Activo -1, the
    // value CambiaEstado writes for an active user.
    return Relanzar(QStringLiteral("CusuarioDB.UpdateUsuario"), [&]() -> bool {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        bool ok;
        if (!ExisteUsuario(strCodUsuario)) {
            ok = c.Execute(QStringLiteral("INSERT INTO Usuarios ( CodUsuario, Pasword, Nombre, Permisos, Activo )"
                                          " VALUES( ?, Null, ?, '0010', -1)"),
                           true, {Txt(strCodUsuario), TxtONull(strNombre)});
        } else {
            ok = c.Execute(QStringLiteral("UPDATE Usuarios SET Nombre = ? WHERE CodUsuario = ?"), true,
                           {Txt(strNombre), Txt(strCodUsuario)});
        }
        t.Commit();  // nothing to undo when nothing was written
        return ok;
    });
}

bool CUsuariosDB::GuardarUsuario(const Usuario& u) {
    return Relanzar(QStringLiteral("CusuarioDB.UpdateUsuario"), [&]() -> bool {
        cConexion& c = gobjConexion();
        const QString& codigo = u.codigo;
        const long id = u.id;
        const QString& password = u.password;
        const QString& nombre = u.nombre;
        const QString& permisos = u.permisos;
        // Activo is stored as -1 for true and 0 for false, the same values CambiaEstado writes.
        const QVariant activo = u.activo ? -1 : 0;
        cTransaccion t(c);
        // A code that another user holds is never taken over.
        if (ExisteUsuarioOtro(codigo, id)) {
            // The transaction is committed even though nothing was written, as on the other paths
            // that end without a write.
            t.Commit();
            return false;
        }
        bool ok;
        if (id == 0) {
            // A new user gets only the last character of the editor's permission text after "001",
            // so "1111" from the editor is stored as "0011".
            ok = c.Execute(QStringLiteral("INSERT INTO Usuarios( CodUsuario, Pasword, Nombre, Permisos, Activo )"
                                          " VALUES( ?, ?, ?, ?, ?)"),
                           true,
                           {Txt(codigo), TxtONull(password), TxtONull(nombre),
                            QStringLiteral("001") + permisos.right(1), activo});
        } else {
            RecordsetPtr rs;
            c.openrecordset(rs, QStringLiteral("SELECT Permisos as strPermisos FROM Usuarios WHERE IdUsuario = ?"),
                            {qlonglong(id)});
            if (!rs || rs->IsEOF()) {  // the user is gone
                rs.reset();
                t.Commit();
                return false;
            }
            // As getPermisos: a Null permission text cannot be read.
            if (rs->IsNull(QStringLiteral("strPermisos"))) throw ErrorPermisosNulos();
            // A worked example of the merge below: stored "1101" with editor text "0010" gives
            // "110" + "0" = "1100". Stored "01" with editor text "0011" gives "010" + "1" =
            // "0101".
            const QString guardados = rs->Text(QStringLiteral("strPermisos"));
            rs.reset();
            // The stored first three characters stay (a text shorter than that is completed with
            // "0", so it never reads as a system administrator); only the right to administer
            // companies comes from the editor.
            const QString nuevos =
                guardados.left(3).leftJustified(3, QLatin1Char('0')) + permisos.trimmed().right(1);
            // An empty `password` leaves Pasword out of the statement, so whatever is stored
            // stays: a hash, an older form or Null.
            if (password.isEmpty()) {
                ok = c.Execute(QStringLiteral("UPDATE Usuarios SET CodUsuario = ?, Nombre = ?, Permisos = ?, Activo = ?"
                                              " WHERE IdUsuario = ?"),
                               true, {Txt(codigo), Txt(nombre), nuevos, activo, qlonglong(id)});
            } else {
                // `password` is written as given, because the header defines it as the already
                // hashed password.
                ok = c.Execute(QStringLiteral("UPDATE Usuarios SET CodUsuario = ?, Pasword = ?, Nombre = ?, Permisos = ?,"
                                              " Activo = ? WHERE IdUsuario = ?"),
                               true, {Txt(codigo), password, Txt(nombre), nuevos, activo, qlonglong(id)});
            }
        }
        t.Commit();
        return ok;
    });
}

// The id comes back under the alias lngIdUsuario, unlike the intIdUsuario of GetUsuarios and
// GetUsuariosAsoc.
RecordsetPtr CUsuariosDB::GetUsuario(long IdUsuario) {
    return Relanzar(QStringLiteral("CUsuarioDB.GetUsuario"), [&] {
        RecordsetPtr rs;
        gobjConexion().openrecordset(
            rs,
            QStringLiteral("SELECT IdUsuario as lngIdUsuario, CodUsuario as strCodUsuario, Pasword as strPassword,"
                           " Nombre as strNombre, Permisos as strPermisos, Activo as strActivo FROM Usuarios"
                           " WHERE IdUsuario = ?"),
            {qlonglong(IdUsuario)});
        return rs;
    });
}

// Returns every user ordered by name under the ESPANOL collation, with the same aliases as
// GetUsuariosAsoc.
RecordsetPtr CUsuariosDB::GetUsuarios() {
    return Relanzar(QStringLiteral("CUsuarioDB.GetUsuarios"), [&] {
        RecordsetPtr rs;
        gobjConexion().openrecordset(
            rs, QStringLiteral("SELECT IdUsuario as intIdUsuario, CodUsuario as strCodUsuario, Pasword as strPassword,"
                               " Nombre as strNombre, Permisos as strPermisos, Activo as strActivo FROM Usuarios"
                               " ORDER BY Nombre COLLATE ESPANOL"));
        return rs;
    });
}

// Uses an inner join on ordenantes_usuarios, so a user without a link to `strEmpresa` does not
// appear.
RecordsetPtr CUsuariosDB::GetUsuariosAsoc(const QString& strEmpresa) {
    return Relanzar(QStringLiteral("CUsuarioDB.GetUsuariosAsoc"), [&] {
        RecordsetPtr rs;
        gobjConexion().openrecordset(
            rs,
            QStringLiteral("SELECT U.IdUsuario as intIdUsuario, U.CodUsuario as strCodUsuario, U.Pasword as strPassword,"
                           " U.Nombre as strNombre, U.Permisos as strPermisos, U.Activo as strActivo"
                           " FROM ordenantes_usuarios O, usuarios U WHERE O.Idordenante = ? AND O.Idusuario = U.idusuario"
                           " ORDER BY U.Nombre COLLATE ESPANOL"),
            {Txt(strEmpresa)});
        return rs;
    });
}

// Link rows are deleted before the user's own row. Any failing step returns before t.Commit(), so
// the transaction is never committed on that path.
bool CUsuariosDB::DeleteUsuario(long IdUsuario) {
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    const Params p{qlonglong(IdUsuario)};
    // The two link deletes pass false, since a user may have no links at all. Only the final
    // delete passes true, and that is where a missing id makes the call answer false.
    if (!c.Execute(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ?"), false, p)) return false;
    if (!c.Execute(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE IdUsuario = ?"), false, p)) return false;
    // The user's own row, or nothing at all.
    if (!c.Execute(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), true, p)) return false;
    t.Commit();
    return true;
}

long CUsuariosDB::blnLogonDB(const QString& strNombre, const QString& strPassword, bool* pblnElegirPassword,
                             ClaveComprobada* comprobada) {
    // The flag is cleared before the lookup, so an unknown code or a raised error never leaves an
    // earlier true behind.
    if (pblnElegirPassword) *pblnElegirPassword = false;
    return Relanzar(QStringLiteral("UsuariosDB.blnLogonDB"), [&]() -> long {
        RecordsetPtr rs;
        gobjConexion().openrecordset(rs, kCabeceraLogon, {Txt(strNombre)});
        // An unknown code answers 0 without the Null-permission check, since no permission text
        // was read.
        if (!rs || rs->IsEOF()) return 0L;
        const long id = long(rs->Integer(QStringLiteral("intIdusuario")));
        const QString guardada = rs->Text(QStringLiteral("strPassword"));
        const QVariant permisos = rs->Field(QStringLiteral("strPermisos"));
        const bool permisosNulos = rs->IsNull(QStringLiteral("strPermisos"));
        // Every field is copied out first, so the recordset is released before GuardarComoHash
        // opens its transaction.
        rs.reset();
        // A refused pair goes on to the administrator's check, which reads the permission text:
        // a Null one cannot be read.
        auto rechazar = [&] {
            if (permisosNulos) throw ErrorPermisosNulos();
            return 0L;
        };

        if (guardada.isEmpty()) {
            // No password stored: what was typed (even nothing) leads to choosing one, never in.
            if (pblnElegirPassword) {
                *pblnElegirPassword = true;
                // `guardada` is empty here. UpdatePswUsuario later writes only while the row still
                // has that empty password and the user is active.
                if (comprobada) *comprobada = ClaveComprobada{id, guardada};
                return 0L;
            }
            // Without the flag pointer, an empty entry is refused quietly. A non-empty entry goes
            // through rechazar, so it raises for a Null permission text.
            if (strPassword.isEmpty()) return 0L;
            return rechazar();
        }
        // A hash answers at once and is never rewritten here.
        if (EsHashClave(guardada)) {
            if (!VerificarHashClave(strPassword, guardada)) return rechazar();
            return id;
        }
        if (strPassword.isEmpty()) return rechazar();
        // Older forms: the current scrambling scheme, then an administrator's clear text.
        bool ok = guardada == NormalizarTextoBBDD(CodificarPassword(strPassword));
        if (!ok) {
            // Clear text is compared only for the permission texts "1111" and "1101". A user with
            // "1100" or "0011" never gets that comparison.
            const QString p = permisos.isValid() ? permisos.toString() : QString();
            if (p.left(1) == QLatin1String("1") && (p == QLatin1String("1111") || p == QLatin1String("1101")))
                ok = guardada == NormalizarTextoBBDD(strPassword);
        }
        if (!ok) return rechazar();
        // If another copy changed the password in the meantime, GuardarComoHash writes nothing,
        // yet the logon still answers this id.
        GuardarComoHash(id, guardada, strPassword);
        return id;
    });
}

long CUsuariosDB::blnLogonOldDB(const QString& strNombre, const QString& strPassword, ClaveComprobada* comprobada) {
    return Relanzar(QStringLiteral("UsuariosDB.blnLogonOldDB"), [&]() -> long {
        RecordsetPtr rs;
        gobjConexion().openrecordset(rs, kCabeceraLogon, {Txt(strNombre)});
        if (!rs || rs->IsEOF()) return 0L;
        // Unlike blnLogonDB, a Null permission text is refused with 0 rather than raised.
        if (rs->IsNull(QStringLiteral("strPermisos"))) return 0L;
        const QString permisos = rs->Text(QStringLiteral("strPermisos"));
        // These three texts are the outputs of PermisosEsquemaActual whose last character is "0"
        // or "1". So a row that GuardarComoHash or UpdatePswUsuario gave such a text never passes
        // this old-scheme check.
        if (permisos == QLatin1String("0010") || permisos == QLatin1String("0011") || permisos == QLatin1String("1101"))
            return 0L;
        const QString guardada = rs->Text(QStringLiteral("strPassword"));
        const long id = long(rs->Integer(QStringLiteral("intIdusuario")));
        rs.reset();
        // A hash is never an old-scheme text, and a user without a password must choose one.
        if (guardada.isEmpty() || EsHashClave(guardada)) return 0L;
        const QString antigua = NormalizarTextoBBDD(CodificarPasswordAnt(strPassword));
        if (guardada != antigua) return 0L;
        // `comprobada` keeps the old-scheme text, so UpdatePswUsuario can replace exactly that
        // password.
        if (comprobada) *comprobada = ClaveComprobada{id, guardada};
        return id;
    });
}

// Returns one row per company link of the user, with the cuenta column under the alias strCuentas.
RecordsetPtr CUsuariosDB::getCuentas(long IdUsuario) {
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, QStringLiteral("SELECT cuenta AS strCuentas FROM ordenantes_Usuarios WHERE idUsuario = ?"),
                                 {qlonglong(IdUsuario)});
    return rs;
}

// An unknown code answers 0.
long CUsuariosDB::getIdUsuario(const QString& strCodigo) {
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, QStringLiteral("SELECT IdUsuario as lngIdusuario FROM Usuarios WHERE CodUsuario = ?"),
                                 {Txt(strCodigo)});
    if (!rs || rs->IsEOF()) return 0;
    return long(rs->Integer(QStringLiteral("lngIdUsuario")));
}

// Writes -1 for active and 0 for inactive, the same values GuardarUsuario stores.
bool CUsuariosDB::CambiaEstado(long lngUsuario, bool blnEstado) {
    return gobjConexion().Execute(QStringLiteral("UPDATE Usuarios SET Activo = ? WHERE IdUsuario = ?"), true,
                                  {blnEstado ? -1 : 0, qlonglong(lngUsuario)});
}

bool CUsuariosDB::ExisteIdUsuario(long lngIdUsuario) {
    return HayFila(QStringLiteral("SELECT 1 FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(lngIdUsuario)});
}

// GuardarDesdeImportacion asks this inside its transaction to choose between insert and update.
bool CUsuariosDB::ExisteUsuario(const QString& strusuario) {
    return Relanzar(QStringLiteral("CUsuariosDB.ExisteUsuario"), [&] {
        RecordsetPtr rs;
        gobjConexion().openrecordset(rs, QStringLiteral("SELECT CodUsuario AS strCodUsuario FROM USUARIOS WHERE CodUsuario = ?"),
                                     {Txt(strusuario)});
        return rs && !rs->IsEOF();
    });
}

// The id's own row is excluded, so saving a user under his own code passes. With id 0 (a new
// user), every row holding the code counts.
bool CUsuariosDB::ExisteUsuarioOtro(const QString& strusuario, long lngIdUsuario) {
    return Relanzar(QStringLiteral("CUsuariosDB.ExisteUsuario"), [&] {
        RecordsetPtr rs;
        gobjConexion().openrecordset(
            rs, QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = ? AND IdUsuario <> ?"),
            {Txt(strusuario), qlonglong(lngIdUsuario)});
        return rs && !rs->IsEOF();
    });
}

// Returns one row whose column cuenta holds the number of users whose permission text starts with
// '1'. A Null text is not counted, since SQL substr of Null is Null.
RecordsetPtr CUsuariosDB::Count_Admin() {
    return Relanzar(QStringLiteral("CUsuarioDB.Count_Admin"), [&] {
        RecordsetPtr rs;
        gobjConexion().openrecordset(
            rs, QStringLiteral("SELECT count(IdUsuario) as cuenta FROM Usuarios WHERE substr(Permisos, 1, 1) = '1'"));
        return rs;
    });
}

void CUsuariosDB::AsociarUsuario_Empresa(long lngIdUsuario, const QString& strIdOrdenante) {
    Relanzar(QStringLiteral("CUsuarioDB.AsociarUsuario_Empresa"),
             [&] { CEnlacesUsuarioEmpresa::Asociar(lngIdUsuario, strIdOrdenante); });
}

void CUsuariosDB::DesasociarUsuario_Empresa(long lngIdUsuario, const QString& strIdOrdenante) {
    Relanzar(QStringLiteral("CUsuarioDB.DesasociarUsuario_Empresa"),
             [&] { CEnlacesUsuarioEmpresa::Desasociar(lngIdUsuario, strIdOrdenante); });
}

// The id arrives as text and is parsed as a number first. " 12 " binds 12.0, while "abc" or an
// empty text raises ErrorSql before any query runs.
QString CUsuariosDB::getDescUsuario(const QString& strIdUsuario) {
    bool ok = false;
    const double id = strIdUsuario.trimmed().toDouble(&ok);
    if (!ok)
        throw AppError(ErrNum::ErrorSql,
                       QStringLiteral("Error de sintaxis en la expresión de consulta 'Idusuario=%1'.").arg(strIdUsuario),
                       QStringLiteral("CConexion.openrecordset"));
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, QStringLiteral("SELECT Nombre as strDesc From Usuarios WHERE Idusuario = ?"), {id});
    // An unknown id answers an empty string.
    if (!rs || rs->IsEOF()) return QString();
    return rs->Text(QStringLiteral("strDesc"));
}

bool CUsuariosDB::blnEmpresaAsociadaAUsuario(const QString& strNombreOrdenante, long lngIdUsuario) {
    return Relanzar(QStringLiteral("CUsuarioDB.blnEmpresaAsociadaAUsuario"),
                    [&] { return CEnlacesUsuarioEmpresa::EmpresaAsociadaAUsuario(strNombreOrdenante, lngIdUsuario); });
}

bool CUsuariosDB::blnOrdenanteAsociadoAUsuario(const QString& strIdOrdenante, long lngIdUsuario) {
    return Relanzar(QStringLiteral("CUsuarioDB.blnOrdenanteAsociadoAUsuario"),
                    [&] { return CEnlacesUsuarioEmpresa::OrdenanteAsociadoAUsuario(strIdOrdenante, lngIdUsuario); });
}

bool CUsuariosDB::UpdatePswUsuario(const ClaveComprobada& comprobada, const QString& strPasswordHash) {
    return Relanzar(QStringLiteral("CusuarioDB.UpdatePswUsuario"), [&] {
        const qlonglong id = comprobada.idUsuario;
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        // What the logon found, asked again under the write lock: the same user, with the
        // password it found (still to renew, or none yet for an active user).
        RecordsetPtr rs;
        c.openrecordset(rs, QStringLiteral("SELECT Pasword, Activo, Permisos FROM Usuarios WHERE IdUsuario = ?"), {id});
        // A deleted user answers false, and this early return skips Commit.
        if (!rs || rs->IsEOF()) return false;
        const QString guardada = rs->Text(QStringLiteral("Pasword"));
        const bool activo = rs->Boolean(QStringLiteral("Activo"));
        // As getPermisos: a Null permission text cannot be read.
        if (rs->IsNull(QStringLiteral("Permisos"))) throw ErrorPermisosNulos();
        const QString permisos = rs->Text(QStringLiteral("Permisos"));
        rs.reset();
        // The write is refused when the stored password differs from what the logon found, is
        // already a hash, or is empty while the user is inactive. For example, with
        // comprobada.guardada empty, Activo 0 answers false and Activo -1 writes.
        if (guardada != comprobada.guardada || EsHashClave(guardada) || (guardada.isEmpty() && !activo)) return false;
        // The permission text is rewritten through PermisosEsquemaActual, so the user no longer
        // passes blnLogonOldDB. For example, "0111" becomes "0011".
        c.Execute(QStringLiteral("UPDATE Usuarios SET Pasword = ?, Permisos = ? WHERE IdUsuario = ?"), false,
                  {strPasswordHash, PermisosEsquemaActual(permisos), id});
        t.Commit();
        return true;
    });
}

// An unknown code answers an empty string; only an existing row holding Null raises.
QString CUsuariosDB::getPermisos(const QString& CodUsuario) {
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, QStringLiteral("SELECT Permisos as strPermisos FROM Usuarios WHERE CodUsuario = ?"),
                                 {Txt(CodUsuario)});
    if (!rs || rs->IsEOF()) return QString();
    if (rs->IsNull(QStringLiteral("strPermisos"))) throw ErrorPermisosNulos();
    return rs->Text(QStringLiteral("strPermisos"));
}
