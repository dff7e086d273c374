/*
 * Answers the user windows and the logon window: it reads users through CUsuariosDB and turns the
 * recordsets into plain values (grid rows, editor fields, tree, combo codes), and it runs every
 * checked write (save, delete, state switch, company link) inside a cTransaccion on
 * gobjConexion(), asking its checks again under that transaction and committing only when they and
 * the write pass. Permissions are a text whose first character "1" marks a system administrator
 * and whose last "1" marks a company administrator. ComprobarLogon and the plain logon checks are
 * the only code here that sets the session's glngIdUsuario.
 */
#include "logon/CUsuariosCtrl.h"

#include "base/AppError.h"
#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/Codificacion.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "logon/CUsuariosDB.h"
#include "logon/HashClave.h"

namespace {

// Every call in this file leaves `campo` empty, so these refusals name no field; the title is the
// resource `titulo`, loaded on each call.
Rechazo Aviso(const QString& texto, long titulo, const QString& campo = {}) {
    return Rechazo{texto, CargarRecurso(titulo), MsgIcon::Information, campo};
}

// Shared by ComprobarUsuario and ComprobarPswUser, so both refuse a "|" with the same text and
// title.
const QString kBarraInvalida = QStringLiteral("Caracter '|' Inválido. Indique la password de nuevo");

// The stored user as the editor shows him; nothing when no row has the id.
std::optional<Usuario> LeerUsuario(long IdUsuario) {
    // A null recordset and an empty one both give nothing, so callers need only test the optional.
    RecordsetPtr rs = CUsuariosDB().GetUsuario(IdUsuario);
    if (!rs || rs->IsEOF()) return std::nullopt;
    Usuario u;
    u.id = IdUsuario;
    u.codigo = rs->Text(QStringLiteral("strCodUsuario"));
    u.nombre = rs->Text(QStringLiteral("strNombre"));
    u.permisos = rs->Text(QStringLiteral("strPermisos"));
    u.activo = rs->Boolean(QStringLiteral("strActivo"));
    return u;
}

// Reads the last character: "0001" and "1111" administer companies, "0000" does not; an empty
// permission text gives false.
bool Administra(const Usuario& u) { return u.permisos.right(1) == QLatin1String("1"); }

// Whether a permission text is a system administrator's.
bool DeAdministradorDelSistema(const QString& permisos) { return permisos.left(1) == QLatin1String("1"); }

// Whether a stored Activo reads as active in the users grid ("-1").
bool ActivoEnLista(const QVariant& activo) { return activo.isValid() && activo.toLongLong() == -1; }

// Whether two readings of a user agree in what the editor shows and writes back.
bool MismosDatosDelEditor(const Usuario& a, const Usuario& b) {
    // The password and the permission text's other characters are not compared, so a change only
    // in the system-administrator flag still counts as the same data.
    return a.codigo == b.codigo && a.nombre == b.nombre && a.activo == b.activo && Administra(a) == Administra(b);
}

}  // namespace

// The session's user is set only on success; a refusal (id 0) leaves any earlier glngIdUsuario as
// it was.
bool CUsuariosCtrl::blnLogonCtrl(const QString& strusuario, const QString& strContraseña) {
    return Relanzar(QStringLiteral("CusuariosCtrl.blnLogonCtrl"), [&] {
        const long id = CUsuariosDB().blnLogonDB(strusuario, strContraseña);
        if (id != 0) glngIdUsuario = id;
        return id != 0;
    });
}

bool CUsuariosCtrl::blnLogonOldCtrl(const QString& strusuario, const QString& strContraseña) {
    return Relanzar(QStringLiteral("CusuariosCtrl.blnLogonOldCtrl"), [&] {
        const long id = CUsuariosDB().blnLogonOldDB(strusuario, strContraseña);
        if (id != 0) glngIdUsuario = id;
        return id != 0;
    });
}

// The order matters: current scheme first, then the user who must choose a password, then the old
// scheme, which is asked only when the current check has refused.
ResultadoLogon CUsuariosCtrl::ComprobarLogon(const QString& strusuario, const QString& strContraseña,
                                             ClaveComprobada* comprobada) {
    return Relanzar(QStringLiteral("CusuariosCtrl.ComprobarLogon"), [&] {
        CUsuariosDB db;
        bool elegir = false;
        ClaveComprobada hallada;
        // blnLogonDB returns a non-zero id on success; otherwise it may set `elegir` and fill
        // `hallada` with the user found without a password.
        if (const long id = db.blnLogonDB(strusuario, strContraseña, &elegir, &hallada)) {
            glngIdUsuario = id;
            return ResultadoLogon::Correcto;
        }
        // Only an active user may choose his password: nobody sets one for an account that an
        // administrator has switched off. An inactive one passes the check as before, and the
        // logon then refuses him as inactive.
        if (elegir) {
            const long id = hallada.idUsuario;
            if (blnActivo(id)) {
                // `comprobada` is written only for ElegirPassword and Renovar; for Correcto and
                // Incorrecto the caller's value is left untouched.
                if (comprobada) *comprobada = hallada;
                return ResultadoLogon::ElegirPassword;
            }
            glngIdUsuario = id;
            return ResultadoLogon::Correcto;
        }
        // The old scheme dropped a character of the typed password: it must be renewed. When it
        // dropped none, the current-scheme check has already answered. Nobody is logged on until
        // the check passes.
        if (db.blnLogonOldDB(strusuario, strContraseña, &hallada) != 0 &&
            strContraseña.trimmed().length() > CodificarPasswordAnt(strContraseña.trimmed()).trimmed().length()) {
            // Example: a trimmed password of 8 characters that the old encoding shortens to 7
            // gives Renovar; one it leaves at 8 falls through to Incorrecto even when the
            // old-scheme lookup matched. blnLogonOldDB refills `hallada` here.
            if (comprobada) *comprobada = hallada;
            return ResultadoLogon::Renovar;
        }
        return ResultadoLogon::Incorrecto;
    });
}

RecordsetPtr CUsuariosCtrl::GetUsuarios() {
    return Relanzar(QStringLiteral("CUsuarioCtrl.GetUsuarios"), [&] { return CUsuariosDB().GetUsuarios(); });
}

RecordsetPtr CUsuariosCtrl::GetUsuariosAsoc(const QString& strEmpresa) {
    return Relanzar(QStringLiteral("CUsuarioCtrl.GetUsuariosAsoc"), [&] { return CUsuariosDB().GetUsuariosAsoc(strEmpresa); });
}

// The unchecked deletion; the checked overload calls it inside its transaction.
bool CUsuariosCtrl::EliminarUsuario(long IdUsuario) { return CUsuariosDB().DeleteUsuario(IdUsuario); }

bool CUsuariosCtrl::EliminarUsuario(long IdUsuario, long lngIdActuante, Comprobacion& rechazo) {
    // Cleared first, so a false with no refusal means the deletion itself returned false.
    rechazo.reset();
    // Under the write lock: the administrators counted are the ones that stay, and the acting
    // user's right is the one he holds now.
    cTransaccion t(gobjConexion());
    // Asked after the transaction opens, so the administrator count and the acting user's right
    // are read under it; an early return leaves the transaction uncommitted.
    rechazo = ComprobarBajaUsuario(IdUsuario, lngIdActuante);
    if (rechazo || !EliminarUsuario(IdUsuario)) return false;
    t.Commit();
    return true;
}

RecordsetPtr CUsuariosCtrl::GetUsuario(long IdUsuario) {
    return Relanzar(QStringLiteral("CUsuarioCtrl.GetUsuario"), [&] { return CUsuariosDB().GetUsuario(IdUsuario); });
}

QList<FilaUsuario> CUsuariosCtrl::loadSpreadUsuarios(const QString& strEmpresa) {
    CUsuariosDB db;
    // An empty company key lists every user; any other key lists only the users linked to it.
    RecordsetPtr rs = strEmpresa.isEmpty() ? db.GetUsuarios() : db.GetUsuariosAsoc(strEmpresa);
    QList<FilaUsuario> filas;
    while (rs && !rs->IsEOF()) {
        FilaUsuario f;
        const QVariant activo = rs->Field(QStringLiteral("strActivo"));
        // Activo is read once as a QVariant and used for both columns: only a stored -1 shows
        // active (a stored 1 shows inactive), and a null value gives an inactive row with empty
        // text.
        f.blnActivo = ActivoEnLista(activo);
        f.strCodUsuario = rs->Text(QStringLiteral("strCodUsuario"));
        f.strNombre = rs->Text(QStringLiteral("strNombre"));
        f.intIdUsuario = long(rs->Integer(QStringLiteral("intIdUsuario")));
        f.strPermisos = rs->Text(QStringLiteral("strPermisos"));
        f.strActivo = activo.isValid() ? activo.toString() : QString();
        filas.append(f);
        rs->MoveNext();
    }
    return filas;
}

QString CUsuariosCtrl::getPermisos(long IdUsuario) {
    RecordsetPtr rs = CUsuariosDB().GetUsuario(IdUsuario);
    // A missing user gives empty permissions, which every permission test in this file reads as
    // false.
    if (!rs || rs->IsEOF()) return QString();
    return rs->Text(QStringLiteral("strPermisos"));
}

ArbolOrdenantes CUsuariosCtrl::loadTreeViewordenantes(long IdUsuario, const QString& strNombre) {
    ArbolOrdenantes arbol;
    arbol.strRaiz = strNombre;
    // One child per strCuentas value, in the recordset's order; no row gives a root without
    // children.
    RecordsetPtr rs = CUsuariosDB().getCuentas(IdUsuario);
    while (rs && !rs->IsEOF()) {
        arbol.hijos << rs->Text(QStringLiteral("strCuentas"));
        rs->MoveNext();
    }
    return arbol;
}

std::optional<DatosEditorUsuario> CUsuariosCtrl::CargarFormulario(long IdUsuario) {
    const std::optional<Usuario> u = LeerUsuario(IdUsuario);
    if (!u) return std::nullopt;
    DatosEditorUsuario d;
    d.mlngUsuario = IdUsuario;
    d.txtUsuario = u->codigo;
    d.txtDescripcion = u->nombre;
    d.chkActivo = u->activo;
    d.chkAdministra = Administra(*u);
    // The whole reading is kept so GuardarUsuario can compare it with the stored user at save
    // time.
    d.leido = u;
    // A system administrator's Activo and Administra boxes are disabled; UpdateUsuario writes
    // "1111" for him whatever the boxes hold.
    if (blnAdministrador(IdUsuario)) {
        d.chkActivoEnabled = false;
        d.chkAdministraEnabled = false;
    }
    return d;
}

long CUsuariosCtrl::getIdUsuario(const QString& strCodigo) { return CUsuariosDB().getIdUsuario(strCodigo); }

bool CUsuariosCtrl::blnEmpresaAsociadaAUsuario(const QString& strNombre, long lngId) {
    return Relanzar(QStringLiteral("CUsuariosCtrl.blnEmpresaAsociadaAUsuario"),
                    [&] { return CUsuariosDB().blnEmpresaAsociadaAUsuario(strNombre, lngId); });
}

bool CUsuariosCtrl::blnOrdenanteAsociadoAUsuario(const QString& strIdOrdenante, long lngId) {
    return Relanzar(QStringLiteral("CUsuariosCtrl.blnOrdenanteAsociadoAUsuario"),
                    [&] { return CUsuariosDB().blnOrdenanteAsociadoAUsuario(strIdOrdenante, lngId); });
}

QString CUsuariosCtrl::getDescUsuario(const QString& strIdUsuario) { return CUsuariosDB().getDescUsuario(strIdUsuario); }

Comprobacion CUsuariosCtrl::ComprobarUsuario(const DatosEditorUsuario& Myform) {
    // Returns the first refusal in this order: passwords compared trimmed (" abc" matches "abc "),
    // then "|", then a code held by another id, which lets a user keep his own code.
    return Relanzar(QStringLiteral("CUsuariosCtrl.Updateusuario"), [&]() -> Comprobacion {
        const QString password = Myform.txtPassword.trimmed();
        if (Myform.txtConfirmar.trimmed() != password) return Aviso(CargarRecurso(10620), 10618);
        if (password.contains(QLatin1Char('|'))) return Aviso(kBarraInvalida, 10618);
        if (CUsuariosDB().ExisteUsuarioOtro(Myform.txtUsuario.trimmed(), Myform.mlngUsuario))
            return Aviso(CargarRecurso(10787), 10615);
        return std::nullopt;
    });
}

bool CUsuariosCtrl::UpdateUsuario(const DatosEditorUsuario& Myform) {
    // The checks run again even after GuardarUsuario has run them; a refusal here only turns into
    // false, its text is dropped.
    if (ComprobarUsuario(Myform)) return false;
    return Relanzar(QStringLiteral("CUsuariosCtrl.Updateusuario"), [&]() -> bool {
        const QString password = Myform.txtPassword.trimmed();
        Usuario u;
        u.id = Myform.mlngUsuario;
        u.codigo = Myform.txtUsuario.trimmed();
        // Empty boxes: no password for a new user, the stored one kept for an existing user.
        u.password = password.isEmpty() ? QString() : CalcularHashClave(password);
        u.nombre = Myform.txtDescripcion.trimmed();
        // The first character can only be "1" for a user who already is a system administrator, so
        // the editor never grants that right.
        if (blnAdministrador(Myform.mlngUsuario)) u.permisos = QStringLiteral("1111");
        else u.permisos = Myform.chkAdministra ? QStringLiteral("0001") : QStringLiteral("0000");
        u.activo = Myform.chkActivo;
        return CUsuariosDB().GuardarUsuario(u);
    });
}

bool CUsuariosCtrl::GuardarUsuario(const DatosEditorUsuario& Myform, const QString& strEmpresa, long lngIdActuante,
                                   Comprobacion& rechazo) {
    // Under the write lock: the code and the company checked are those the user is stored with,
    // and the rights asked are those held now.
    cTransaccion t(gobjConexion());
    rechazo.reset();
    // Skipped for a new user (id 0); for an existing system administrator the acting user must be
    // one too, as stored now.
    if (Myform.mlngUsuario != 0 && blnAdministrador(Myform.mlngUsuario) && !ActuanteAdministrador(lngIdActuante))
        rechazo = AdministradorNoModificable();
    if (!rechazo) rechazo = ComprobarUsuario(Myform);
    if (!rechazo && !strEmpresa.isEmpty() && !CEnlacesUsuarioEmpresa::ExisteEmpresa(strEmpresa))
        rechazo = Aviso(CEnlacesUsuarioEmpresa::EmpresaNoExiste(), 10615);
    // What the editor shows is what it writes back: only over the user it read.
    if (!rechazo && Myform.mlngUsuario != 0 && Myform.leido) {
        const std::optional<Usuario> ahora = LeerUsuario(Myform.mlngUsuario);
        if (ahora && !MismosDatosDelEditor(*ahora, *Myform.leido)) rechazo = UsuarioCambiado();
    }
    if (rechazo || !UpdateUsuario(Myform)) return false;
    // The id is looked up from the trimmed code just stored, as a new user has none before
    // UpdateUsuario; a false here returns before Commit.
    if (!strEmpresa.isEmpty() && !AsociarUsuario_Empresa(getIdUsuario(Myform.txtUsuario.trimmed()), strEmpresa)) return false;
    t.Commit();
    return true;
}

Comprobacion CUsuariosCtrl::ComprobarBajaUsuario(long IdUsuario, long lngIdActuante) {
    // Examples: deleting a system administrator when Count_Admin gives 1 is refused; with 2 it is
    // refused only when the acting user is no system administrator; a user who is no system
    // administrator always passes.
    if (blnAdministrador(IdUsuario) && (Count_Admin() <= 1 || !ActuanteAdministrador(lngIdActuante)))
        return Aviso(CargarRecurso(10610), 10615);
    return std::nullopt;
}

bool CUsuariosCtrl::ActuanteAdministrador(long lngIdActuante) {
    // An id of 0 answers false without reading the store.
    return lngIdActuante != 0 && blnAdministrador(lngIdActuante);
}

Comprobacion CUsuariosCtrl::ComprobarPswUser(const QString& strCodigo, const QString& strPsw, const QString& strPswConfir) {
    // The empty-password refusal comes last, so a mismatched pair gets the mismatch text first.
    if (strCodigo.trimmed().isEmpty()) return Aviso(QStringLiteral("Error en el usuario. "), 10618);
    const QString psw = strPsw.trimmed();
    if (psw != strPswConfir.trimmed()) return Aviso(CargarRecurso(10620), 10618);
    if (psw.contains(QLatin1Char('|'))) return Aviso(kBarraInvalida, 10618);
    // Nobody stays without a password once he has been asked for one.
    if (psw.isEmpty()) return Aviso(QStringLiteral("Debe indicar una password."), 10618);
    return std::nullopt;
}

bool CUsuariosCtrl::UpdatePswUser(const ClaveComprobada& comprobada, const QString& strCodigo, const QString& strPsw,
                                 const QString& strPswConfir) {
    return Relanzar(QStringLiteral("CUsuariosCtrl.UpdatePswUser"), [&]() -> bool {
        if (ComprobarPswUser(strCodigo, strPsw, strPswConfir)) return false;
        // The trimmed password is hashed, the same one the checks compared.
        return CUsuariosDB().UpdatePswUsuario(comprobada, CalcularHashClave(strPsw.trimmed()));
    });
}

bool CUsuariosCtrl::blnActivo(long IdUsuario) {
    RecordsetPtr rs = CUsuariosDB().GetUsuario(IdUsuario);
    if (!rs || rs->IsEOF()) return false;
    // A missing user reads as inactive.
    return rs->Boolean(QStringLiteral("strActivo"));
}

bool CUsuariosCtrl::BlnPermisoAdministrador(long IdUsuario) {
    // The company-administrator right (last character), unlike blnAdministrador's first: "0001" is
    // true here and false there, "1111" true in both.
    return getPermisos(IdUsuario).right(1) == QLatin1String("1");
}

bool CUsuariosCtrl::blnAdministrador(long IdUsuario) { return DeAdministradorDelSistema(getPermisos(IdUsuario)); }

QStringList CUsuariosCtrl::CargarCombo() {
    QStringList codigos;
    RecordsetPtr rs = CUsuariosDB().GetUsuarios();
    while (rs && !rs->IsEOF()) {
        codigos << rs->Text(QStringLiteral("strCodUsuario"));
        rs->MoveNext();
    }
    return codigos;
}

bool CUsuariosCtrl::CambiaEstado(long IdUsuario, bool blnEstado) { return CUsuariosDB().CambiaEstado(IdUsuario, blnEstado); }

bool CUsuariosCtrl::CambiaEstado(long IdUsuario, bool blnEstado, Comprobacion& rechazo) {
    rechazo.reset();
    // Under the write lock: the user is there, is no system administrator, and is still in the
    // state the list showed (the opposite of the one asked for).
    cTransaccion t(gobjConexion());
    RecordsetPtr rs = CUsuariosDB().GetUsuario(IdUsuario);
    if (!rs || rs->IsEOF()) {
        rechazo = UsuarioNoExiste();
        return false;
    }
    // Both values are taken before rs.reset() releases the recordset, ahead of the write.
    const bool administrador = DeAdministradorDelSistema(rs->Text(QStringLiteral("strPermisos")));
    const bool activo = ActivoEnLista(rs->Field(QStringLiteral("strActivo")));
    rs.reset();
    // Returns without a refusal, so the caller gets a plain false.
    if (administrador) return false;  // a system administrator stays active
    // Example: the list showed the user active and asks for false; a stored -1 proceeds, while a
    // stored value that already reads inactive equals the request and is refused as changed
    // meanwhile.
    if (activo == blnEstado) {
        rechazo = EstadoCambiado();
        return false;
    }
    if (!CambiaEstado(IdUsuario, blnEstado)) return false;
    t.Commit();
    return true;
}

QString CUsuariosCtrl::strGetNombre(long IdUsuario) {
    RecordsetPtr rs = CUsuariosDB().GetUsuario(IdUsuario);
    if (!rs || rs->IsEOF()) return QString();
    return rs->Text(QStringLiteral("strNombre"));
}

bool CUsuariosCtrl::ExisteUsuario(const QString& strCodigo) {
    return Relanzar(QStringLiteral("CUsuarioCtrl.ExisteUsuario"), [&] { return CUsuariosDB().ExisteUsuario(strCodigo); });
}

long CUsuariosCtrl::Count_Admin() {
    RecordsetPtr rs = CUsuariosDB().Count_Admin();
    if (!rs || rs->IsEOF()) return 0;
    // No row gives 0, which ComprobarBajaUsuario counts as at most one and so refuses deleting a
    // system administrator.
    return long(rs->Integer(QStringLiteral("cuenta")));
}

bool CUsuariosCtrl::AsociarUsuario_Empresa(long lngIdUsuario, const QString& strCIF) {
    // The cheap refusals come before the transaction; the user and the company are then asked
    // again under it.
    if (lngIdUsuario == 0 || strCIF.isEmpty()) return false;
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    CUsuariosDB db;
    // True once both exist and the link call returns.
    if (!db.ExisteIdUsuario(lngIdUsuario) || !CEnlacesUsuarioEmpresa::ExisteEmpresa(strCIF)) return false;
    db.AsociarUsuario_Empresa(lngIdUsuario, strCIF);
    t.Commit();
    return true;
}

bool CUsuariosCtrl::ExisteIdUsuario(long IdUsuario) {
    return Relanzar(QStringLiteral("CUsuarioCtrl.ExisteUsuario"), [&] { return CUsuariosDB().ExisteIdUsuario(IdUsuario); });
}

Rechazo CUsuariosCtrl::UsuarioNoExiste() { return Aviso(QStringLiteral("El usuario no existe."), 10615); }

// Titled 10618, as the editor's other refusals, where EstadoCambiado uses 10615.
Rechazo CUsuariosCtrl::UsuarioCambiado() {
    return RechazoCambiadoPorOtroUsuario(QStringLiteral("los datos de este usuario"), CargarRecurso(10618));
}

Rechazo CUsuariosCtrl::EstadoCambiado() {
    return RechazoCambiadoPorOtroUsuario(QStringLiteral("el estado de este usuario"), CargarRecurso(10615));
}

Rechazo CUsuariosCtrl::AdministradorNoModificable() {
    return Aviso(QStringLiteral("No se permite modificar el usuario Administrador del sistema."), 10615);
}

bool CUsuariosCtrl::DesasociarUsuario_Empresa(long lngIdUsuario, const QString& strCIF) {
    if (lngIdUsuario == 0 || strCIF.isEmpty()) return false;
    cTransaccion t(gobjConexion());
    CUsuariosDB db;
    // Only the user is asked again; the company's existence is not checked before removing the
    // link.
    if (!db.ExisteIdUsuario(lngIdUsuario)) return false;
    db.DesasociarUsuario_Empresa(lngIdUsuario, strCIF);
    t.Commit();
    return true;
}
