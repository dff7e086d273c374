#pragma once
// Data class of the users: table Usuarios and the user-company links of ordenantes_Usuarios.
// Every statement binds its values; an instance lives for one call of its caller.
//
// Passwords are stored as salted hashes (logon/HashClave.h). A password still stored in one of
// the older forms (scrambled by the current or the old scheme, or an administrator's password
// in clear) is recognised by the logon checks and re-stored as a hash at its first successful
// logon.
#include "app/Coleccion.h"
#include "data/Consultas.h"

#include <QString>

class CUsuariosDB {
public:
    // Inserts or updates a user. Two shapes of record (told apart by the item count):
    //  - import (2 items: strCodUsuario, strNombre): insert by code (active, no password,
    //    "0010") or update the name of the row holding the code;
    //  - editor (6 items: IdUsuario, strCodUsuario, strPassword, strNombre, strPermisos,
    //    strActivo): IdUsuario 0 inserts a new user, any other id updates that row. strPassword
    //    is the hashed password, or empty: no password for a new user, the stored password
    //    kept for an existing one. A code held by another user is refused (false, nothing
    //    written), so an update never reaches another user's row.
    // True when a row was written.
    bool UpdateUsuario(const Coleccion& Mycol);
    RecordsetPtr GetUsuario(long IdUsuario);
    RecordsetPtr GetUsuarios();
    RecordsetPtr GetUsuariosAsoc(const QString& strEmpresa);
    // Deletes the user with his account links and company links, in one transaction.
    bool DeleteUsuario(long IdUsuario);

    // Current-scheme logon check: the typed password against the stored hash, or against a
    // password stored the older ways (current scrambling, an administrator's clear text);
    // such a password is re-stored as a hash. Sets glngIdUsuario when true.
    // A user without a password never passes: whatever was typed, `pblnElegirPassword` (when
    // given) is set, and the user must choose a password first.
    bool blnLogonDB(const QString& strNombre, const QString& strPassword, bool* pblnElegirPassword = nullptr);
    // Old-scheme check: the stored text equals the old-scheme form of the typed password, for a
    // user not marked as current-scheme. Sets glngIdUsuario when true. Never true for a hash
    // nor for a user without a password.
    bool blnLogonOldDB(const QString& strNombre, const QString& strPassword);

    RecordsetPtr getCuentas(long IdUsuario);
    long getIdUsuario(const QString& strCodigo);
    bool CambiaEstado(long lngUsuario, bool blnEstado);
    bool ExisteUsuario(const QString& strusuario);
    // Whether a user other than `lngIdUsuario` holds the code (without regard to case).
    bool ExisteUsuarioOtro(const QString& strusuario, long lngIdUsuario);
    RecordsetPtr Count_Admin();
    // Links (colAsoc: IdUsuario, Idordenante). An existing link is kept single.
    void AsociarUsuario_Empresa(const Coleccion& colAsoc);
    void DesasociarUsuario_Empresa(const Coleccion& colAsoc);
    QString getDescUsuario(const QString& strIdUsuario);
    // Whether a company with that name (without regard to case) is linked to the user.
    bool blnEmpresaAsociadaAUsuario(const QString& strNombreOrdenante, long lngIdUsuario);
    // Whether the company with that key exists and is linked to the user.
    bool blnOrdenanteAsociadoAUsuario(const QString& strIdOrdenante, long lngIdUsuario);
    // Password change (colPswUsuario: IdUsuario = the user's CODE, strPassword = the hash).
    bool UpdatePswUsuario(const Coleccion& Mycol);
    // Permisos of the user with that code; empty when no row; raises 94 for a Null value.
    QString getPermisos(const QString& CodUsuario);

    // The permission text a user gets when his password is stored in the current form.
    static QString PermisosEsquemaActual(const QString& strPermisos);
};
