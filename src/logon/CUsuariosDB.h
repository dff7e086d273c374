#pragma once
// Data class of the users: table Usuarios and the user-company links of ordenantes_Usuarios.
// Every statement binds its values; an instance lives for one call of its caller.
//
// Passwords are stored as salted hashes (logon/HashClave.h). A password still stored in one of
// the older forms (scrambled by the current or the old scheme, or an administrator's password
// in clear) is recognised by the logon checks and re-stored as a hash at its first successful
// logon.
#include "data/Consultas.h"
#include "logon/Usuario.h"

#include <QString>

class CUsuariosDB {
public:
    // The user editor's save: id 0 inserts a new user, any other id updates that row.
    // `password` is the hashed password, or empty: no password for a new user, the stored
    // password kept for an existing one. A code held by another user is refused (false,
    // nothing written), so an update never reaches another user's row. True when a row was
    // written.
    bool GuardarUsuario(const Usuario& u);
    // The users-and-companies import: inserts the code (active, no password, "0010") or updates
    // the name of the row holding it. True when a row was written.
    bool GuardarDesdeImportacion(const QString& strCodUsuario, const QString& strNombre);
    RecordsetPtr GetUsuario(long IdUsuario);
    RecordsetPtr GetUsuarios();
    RecordsetPtr GetUsuariosAsoc(const QString& strEmpresa);
    // Deletes the user with his account links and company links, in one transaction. False,
    // nothing deleted, when no row has the id (another copy deleted the user).
    bool DeleteUsuario(long IdUsuario);

    // Current-scheme logon check: the typed password against the stored hash, or against a
    // password stored the older ways (current scrambling, an administrator's clear text);
    // such a password is re-stored as a hash. Answers the user's id, 0 when refused; the
    // caller sets the session.
    // A user without a password never passes: whatever was typed, `pblnElegirPassword` (when
    // given) is set, and the user must choose a password first; `comprobada` (when given) then
    // holds that user.
    long blnLogonDB(const QString& strNombre, const QString& strPassword, bool* pblnElegirPassword = nullptr,
                    ClaveComprobada* comprobada = nullptr);
    // Old-scheme check: the stored text equals the old-scheme form of the typed password, for a
    // user not marked as current-scheme. Answers the user's id, 0 when refused; `comprobada`
    // (when given) holds the user and the stored text that passed. Never passes for a hash nor
    // for a user without a password.
    long blnLogonOldDB(const QString& strNombre, const QString& strPassword, ClaveComprobada* comprobada = nullptr);

    RecordsetPtr getCuentas(long IdUsuario);
    long getIdUsuario(const QString& strCodigo);
    // Sets Activo; false when no row has the id.
    bool CambiaEstado(long lngUsuario, bool blnEstado);
    bool ExisteUsuario(const QString& strusuario);
    // Whether a row has the id.
    bool ExisteIdUsuario(long lngIdUsuario);
    // Whether a user other than `lngIdUsuario` holds the code (without regard to case).
    bool ExisteUsuarioOtro(const QString& strusuario, long lngIdUsuario);
    RecordsetPtr Count_Admin();
    // User-company links (colAsoc: IdUsuario, Idordenante). An existing link is kept single.
    void AsociarUsuario_Empresa(long lngIdUsuario, const QString& strIdOrdenante);
    void DesasociarUsuario_Empresa(long lngIdUsuario, const QString& strIdOrdenante);
    QString getDescUsuario(const QString& strIdUsuario);
    // Whether a company with that name (without regard to case) is linked to the user.
    bool blnEmpresaAsociadaAUsuario(const QString& strNombreOrdenante, long lngIdUsuario);
    // Whether the company with that key exists and is linked to the user.
    bool blnOrdenanteAsociadoAUsuario(const QString& strIdOrdenante, long lngIdUsuario);
    // Password change (strPassword = the hash) of the user the logon checked: the renewal of a
    // password stored the older ways, or the first password of an active user without one.
    // Written only while that user (by his id) still has the password the check found, asked
    // in the write's transaction: false, nothing written, when another copy has set another
    // one, switched the user without a password off, or deleted him since (also when it has
    // given his code to a new user).
    bool UpdatePswUsuario(const ClaveComprobada& comprobada, const QString& strPasswordHash);
    // Permisos of the user with that code; empty when no row; raises 94 for a Null value.
    QString getPermisos(const QString& CodUsuario);

    // The permission text a user gets when his password is stored in the current form.
    static QString PermisosEsquemaActual(const QString& strPermisos);
};
