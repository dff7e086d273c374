#pragma once
// Logic class of the users: the checks before a user is stored, the logon answers and the
// plain data that the user windows and the logon window fill themselves with. No widgets
// here: a method that fills a window returns what the window shows.
#include "app/Rechazo.h"
#include "data/cConexion.h"
#include "logon/Usuario.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The logon check's answer for the logon window.
enum class ResultadoLogon {
    Incorrecto,      // wrong user or password: "Usuario ó Password incorrectos."
    Correcto,        // in (the session's user, glngIdUsuario, set)
    Renovar,         // old-scheme password: show FrmConfirmPasword, then check again
    ElegirPassword,  // user without a password: he must choose one in FrmConfirmPasword first
};

// One row of the users grid sprUsuarios.
struct FilaUsuario {
    bool blnActivo = false;     // column 1: green ball (active) or red ball
    QString strCodUsuario;      // column 2
    QString strNombre;          // column 3 (empty when Null)
    long intIdUsuario = 0;      // column 4
    QString strPermisos;        // column 6
    QString strActivo;          // column 7: the stored value as text, "-1" for active
};

// The user editor's fields, as CargarFormulario fills them and UpdateUsuario reads them.
struct DatosEditorUsuario {
    long mlngUsuario = 0;       // edited user's id, 0 for a new user
    QString txtUsuario;
    QString txtPassword;        // never filled from the store: starts empty
    QString txtConfirmar;
    QString txtDescripcion;
    bool chkActivo = false;
    bool chkAdministra = false;
    bool chkActivoEnabled = true;
    bool chkAdministraEnabled = true;
    // The stored user as CargarFormulario read him (code, name, permission text, Activo): a
    // change is written only while he still has the code, name, Activo and right to
    // administer companies read there. Unset for a new user.
    std::optional<Usuario> leido;
};

// The company tree of a user (loadTreeViewordenantes): root "raiz" and children "Hijo<n>".
struct ArbolOrdenantes {
    QString strRaiz;
    QStringList hijos;
};

class CUsuariosCtrl {
public:
    bool blnLogonCtrl(const QString& strusuario, const QString& strContraseña);
    bool blnLogonOldCtrl(const QString& strusuario, const QString& strContraseña);
    // The whole user-step decision of the logon window, on the trimmed typed password. For
    // Renovar and ElegirPassword, `comprobada` (when given) holds the user checked and his
    // password as found, for UpdatePswUser.
    ResultadoLogon ComprobarLogon(const QString& strusuario, const QString& strContraseña,
                                  ClaveComprobada* comprobada = nullptr);
    RecordsetPtr GetUsuarios();
    RecordsetPtr GetUsuariosAsoc(const QString& strEmpresa);
    bool EliminarUsuario(long IdUsuario);
    // Deletes the user with his links when ComprobarBajaUsuario passes for the acting user
    // `lngIdActuante`, asked inside the deletion's transaction (another copy may have deleted a
    // system administrator since, or deleted the acting user or taken his right away): false,
    // nothing deleted, with the refusal in `rechazo`, or without one when no row has the id
    // (another copy deleted the user).
    bool EliminarUsuario(long IdUsuario, long lngIdActuante, Comprobacion& rechazo);
    RecordsetPtr GetUsuario(long IdUsuario);
    // The rows of the users grid: every user (empty key) or the users linked to the company.
    QList<FilaUsuario> loadSpreadUsuarios(const QString& strEmpresa);
    QString getPermisos(long IdUsuario);
    ArbolOrdenantes loadTreeViewordenantes(long IdUsuario, const QString& strNombre);
    // The editor's fields for a stored user; nothing when no row has the id. The password
    // boxes start empty (a stored password is never shown).
    std::optional<DatosEditorUsuario> CargarFormulario(long IdUsuario);
    long getIdUsuario(const QString& strCodigo);
    bool blnEmpresaAsociadaAUsuario(const QString& strNombre, long lngId);
    // Whether the company with that key is linked to the user: checked before a company
    // chosen at logon becomes the session's company.
    bool blnOrdenanteAsociadoAUsuario(const QString& strIdOrdenante, long lngId);
    QString getDescUsuario(const QString& strIdUsuario);
    // The editor's checks: password and confirmation equal (10620), no "|" in the password,
    // a code that another user holds (10787, focus txtUsuario).
    Comprobacion ComprobarUsuario(const DatosEditorUsuario& Myform);
    // Stores the user when ComprobarUsuario passes (false, nothing written, when it refuses).
    // Empty password boxes keep the stored password of an existing user (no password for a
    // new one).
    bool UpdateUsuario(const DatosEditorUsuario& Myform);
    // The user editor's save: the user (UpdateUsuario) and his link to the company
    // `strEmpresa` the editor was opened for (empty: none), in one transaction. Nothing is
    // written when it refuses: with ComprobarUsuario's refusal, or the code another copy has
    // given another user meanwhile (10787), or "La empresa no existe." when that company is
    // gone, or UsuarioCambiado when another copy has changed what the editor read
    // (Myform.leido), or AdministradorNoModificable when the user being changed is a system
    // administrator and the acting user `lngIdActuante` is not (any more); nothing either,
    // without a refusal, when the user being changed is gone.
    bool GuardarUsuario(const DatosEditorUsuario& Myform, const QString& strEmpresa, long lngIdActuante,
                        Comprobacion& rechazo);
    // Whether the acting user (`lngIdActuante`, a system administrator or not) may delete the
    // user: the last system administrator is never deleted, and only a system administrator
    // deletes another one (10610).
    Comprobacion ComprobarBajaUsuario(long IdUsuario, long lngIdActuante);
    // Whether the acting user (0: none) is a system administrator, as stored now.
    bool ActuanteAdministrador(long lngIdActuante);
    // Password renewal (FrmConfirmPasword): the checks, then the storing as a hash.
    Comprobacion ComprobarPswUser(const QString& strCodigo, const QString& strPsw, const QString& strPswConfir);
    // Stores the new password of the user the logon checked (`comprobada`) when
    // ComprobarPswUser passes and the store takes it (CUsuariosDB::UpdatePswUsuario); false
    // otherwise.
    bool UpdatePswUser(const ClaveComprobada& comprobada, const QString& strCodigo, const QString& strPsw,
                       const QString& strPswConfir);
    bool blnActivo(long IdUsuario);
    bool BlnPermisoAdministrador(long IdUsuario);
    bool blnAdministrador(long IdUsuario);
    // The codes of the logon window's user box (the box sorts them and selects the first).
    QStringList CargarCombo();
    // False, nothing changed, when the user is gone.
    bool CambiaEstado(long IdUsuario, bool blnEstado);
    // The users list's switch of a user to `blnEstado`, from the state the list showed (the
    // opposite one), in one transaction that asks what it relies on: false, nothing changed,
    // with UsuarioNoExiste when the user is gone, EstadoCambiado when another copy has stored
    // him in another state meanwhile, and without a refusal for a system administrator, who
    // stays as he is.
    bool CambiaEstado(long IdUsuario, bool blnEstado, Comprobacion& rechazo);
    // Whether the user of a list's row is still there (ids are never given again).
    bool ExisteIdUsuario(long IdUsuario);
    // What the user windows tell when the user of a row has gone.
    static Rechazo UsuarioNoExiste();
    // What the editor tells when another copy changed the user it shows.
    static Rechazo UsuarioCambiado();
    // What the users list tells when another copy switched a user on or off meanwhile.
    static Rechazo EstadoCambiado();
    // Only a system administrator modifies a system administrator.
    static Rechazo AdministradorNoModificable();
    QString strGetNombre(long IdUsuario);
    bool ExisteUsuario(const QString& strCodigo);
    long Count_Admin();
    // Links the user to the company while both are there (an existing link is kept single):
    // false, nothing written, when either is gone (or the id is 0 or the key empty).
    bool AsociarUsuario_Empresa(long lngIdUsuario, const QString& strCIF);
    // Removes the user's link to the company while the user is there, asked in the deletion's
    // transaction: false, nothing changed, when he is gone (or the id is 0 or the key empty).
    bool DesasociarUsuario_Empresa(long lngIdUsuario, const QString& strCIF);
};
