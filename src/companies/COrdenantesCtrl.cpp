/*
 * Holds the logic behind the company and account windows. Most methods run their database work
 * inside RelanzarCtrl, so an AppError re-raised from it carries the source
 * "CordenantesCtrl.<name>". Each write opens a cTransaccion on gobjConexion(), asks again under
 * that lock what the window showed, and reaches Commit only on the path that wrote. The checks
 * (ComprobarEmpresa, ComprobarCuenta, ComprobarBajaCuenta) answer an optional Rechazo, and the
 * writes call them before writing. SepararCuenta fills four member fields that Load_datos_Cuenta
 * then copies, so those members are state shared between the two.
 */
#include "companies/COrdenantesCtrl.h"

#include "base/AppError.h"
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "companies/COrdenantesDB.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {

// An AppError raised inside `f` comes out as raised by this class's `metodo`.
template <typename F>
auto RelanzarCtrl(const QString& metodo, F&& f) -> decltype(f()) {
    // Prefixes the method name with "CordenantesCtrl." to form the source that Relanzar gives to a
    // re-raised error; the lambda's return type passes through unchanged.
    return Relanzar(QStringLiteral("CordenantesCtrl.") + metodo, std::forward<F>(f));
}

// Every notice built here uses the Information icon; `campo` names the widget to focus and stays
// empty when there is none.
Rechazo Aviso(const QString& texto, const QString& titulo, const QString& campo = {}) {
    return Rechazo{texto, titulo, MsgIcon::Information, campo};
}


}  // namespace

// Has no RelanzarCtrl wrapper, so errors leave with whatever source CEnlacesUsuarioEmpresa gives
// them.
QList<ElementoEmpresa> COrdenantesCtrl::Carga_combo_ordenantes(long lngUsuario) {
    return CEnlacesUsuarioEmpresa::EmpresasDeUsuario(lngUsuario);
}

QStringList COrdenantesCtrl::Carga_combo_cuentas_ordenantes() {
    QStringList items;
    // Depends on the session globals glngIdUsuario and gstrIdOrdenante, so the list follows
    // whoever is logged on and whichever company is chosen; a null recordset gives an empty list.
    RecordsetPtr rs = COrdenantesDB().GetCuentasordenantesAsoc(glngIdUsuario, gstrIdOrdenante);
    while (rs && !rs->IsEOF()) {
        items << CuentaConPuntos(rs->Text(QStringLiteral("IdCuenta")));
        rs->MoveNext();
    }
    return items;
}

// Looks the key up by name and answers the first row's key, or an empty string when no row
// matches.
QString COrdenantesCtrl::GetIDordenante(const QString& strDescripcion) {
    return RelanzarCtrl(QStringLiteral("GetIDordenante"), [&] {
        RecordsetPtr rs = COrdenantesDB().GetIDordenante(strDescripcion);
        if (!rs || rs->IsEOF()) return QString();
        return rs->Text(QStringLiteral("strIdOrdenante"));
    });
}

QString COrdenantesCtrl::GetDescOrdenante(const QString& strIdOrdenante) {
    return RelanzarCtrl(QStringLiteral("GetDescOrdenante"), [&] {
        RecordsetPtr rs = COrdenantesDB().GetDescOrdenante(strIdOrdenante);
        if (!rs || rs->IsEOF()) return QString();
        return rs->Text(QStringLiteral("strNombre"));
    });
}

QList<FilaEmpresa> COrdenantesCtrl::LoadSpreadordenantesUsuario(bool blnAsociado) {
    return RelanzarCtrl(QStringLiteral("LoadSpreadordenantesUsuario"), [&] {
        COrdenantesDB db;
        // blnAsociado picks the logged-on user's companies or every company; the two queries name
        // the key column differently, which is why `clave` is chosen alongside.
        RecordsetPtr rs = blnAsociado ? db.GetordenanteUsuario(glngIdUsuario) : db.Getordenantes();
        QList<FilaEmpresa> filas;
        const QString clave = blnAsociado ? QStringLiteral("idordenante") : QStringLiteral("strIdordenante");
        while (rs && !rs->IsEOF()) {
            filas.append({rs->Text(clave), rs->Text(QStringLiteral("Descripcion"))});
            rs->MoveNext();
        }
        return filas;
    });
}

Rechazo COrdenantesCtrl::EmpresaConRemesas() {
    return Aviso(QStringLiteral("No se puede eliminar la Empresa porque tiene Remesas Asociadas"), QStringLiteral("Eliminar Empresa"));
}

ResultadoOrdenante COrdenantesCtrl::Deleteordenante(const QString& strIdOrdenante) {
    return RelanzarCtrl(QStringLiteral("Deleteordenante"), [&]() -> ResultadoOrdenante {
        COrdenantesDB db;
        // A remittance another copy stores once this transaction holds the lock waits for the
        // delete; one stored before it keeps the company.
        cTransaccion t(gobjConexion());
        if (db.blnExiste_Asoc_ordenante_Remesa(strIdOrdenante)) return ResultadoOrdenante::ConRemesas;
        // A false answer means no row had the key, so the company was already gone; nothing is
        // committed on this path.
        if (!db.Deleteordenante(strIdOrdenante)) return ResultadoOrdenante::SinEmpresa;
        t.Commit();
        return ResultadoOrdenante::Hecho;
    });
}

bool COrdenantesCtrl::Existeordenante(const QString& strIdOrdenante) {
    return RelanzarCtrl(QStringLiteral("Existeordenante"), [&] { return COrdenantesDB().Existeordenante(strIdOrdenante); });
}

bool COrdenantesCtrl::ExisteCuenta(const QString& strIdCuenta, const QString& strIdOrdenante) {
    // Reports under the name "Existe_Cuenta_ordenante"; any nonzero answer counts as the account
    // existing.
    return RelanzarCtrl(QStringLiteral("Existe_Cuenta_ordenante"),
                        [&] { return COrdenantesDB().Existe_Cuenta_ordenante(strIdCuenta, strIdOrdenante) != 0; });
}

Rechazo COrdenantesCtrl::EmpresaNoExisteAlModificar() {
    return Aviso(QStringLiteral("No se puede modificar la empresa\r\nNo Existe ninguna empresa con el mismo CIF en la Base de datos"),
                 QStringLiteral("Empresas"), QStringLiteral("txtCIF"));
}

Rechazo COrdenantesCtrl::EmpresaCambiada() {
    return RechazoCambiadoPorOtroUsuario(QStringLiteral("los datos de la empresa"), QStringLiteral("Empresas"));
}

Rechazo COrdenantesCtrl::EmpresaNoExiste() { return Aviso(CEnlacesUsuarioEmpresa::EmpresaNoExiste(), CargarRecurso(10621)); }

Rechazo COrdenantesCtrl::CuentaNoExiste() { return Aviso(QStringLiteral("La cuenta no existe."), CargarRecurso(10621)); }

// The first failing check wins: empty CIF, then empty name, then a key that passes neither the NIF
// nor the CIF check. For example, a CIF of "  " trims to empty and gives 10630 + "el Id de Empresa
// ", focusing txtCIF.
Comprobacion COrdenantesCtrl::ComprobarEmpresa(const DatosEmpresa& Myform) {
    const QString titulo = CargarRecurso(10621);
    if (Myform.txtCIF.trimmed().isEmpty())
        return Aviso(CargarRecurso(10630) + QStringLiteral("el Id de Empresa "), titulo, QStringLiteral("txtCIF"));
    if (Myform.txtNombre.trimmed().isEmpty())
        return Aviso(CargarRecurso(10630) + QStringLiteral("el Nombre de Empresa "), titulo, QStringLiteral("txtNombre"));
    const QString cif = Myform.txtCIF.trimmed();
    if (!blnValidarNIF(cif) && !blnValidarCIF(cif)) return Aviso(CargarRecurso(10629), titulo);
    return std::nullopt;
}

ResultadoOrdenante COrdenantesCtrl::Updateordenante(DatosEmpresa& Myform) {
    return RelanzarCtrl(QStringLiteral("Updateordenante"), [&]() -> ResultadoOrdenante {
        // The checks run before any transaction is opened; a refusal returns Rechazado without
        // touching the database, and the key is upper-cased only after it has passed.
        if (ComprobarEmpresa(Myform)) return ResultadoOrdenante::Rechazado;
        Myform.txtCIF = Myform.txtCIF.toUpper();
        Ordenante o;
        // The key is stored without surrounding blanks, so it is found again as typed.
        o.idOrdenante = Myform.txtCIF.trimmed();
        o.nombre = Myform.txtNombre.trimmed();
        o.plaza = Myform.txtPlaza.trimmed();
        o.numero = Myform.txtNumero.trimmed();
        o.localidad = Myform.txtLocalidad.trimmed();
        o.representante = Myform.txtRepresentante.trimmed();
        o.domicilio = Myform.txtDomicilio.trimmed();
        COrdenantesDB db;
        // The mode's check, the save and the acting user's link are one write: another copy
        // that stores or deletes the company meanwhile is seen here.
        cTransaccion t(gobjConexion());
        // Read inside the transaction, so a company stored or deleted by another copy since the
        // editor opened decides the mode checks below.
        const bool existe = db.Existeordenante(o.idOrdenante);
        // An empty strMotivo matches neither mode, so the save then inserts or overwrites without
        // a mode check.
        if (Myform.strMotivo == QLatin1String("ALTA") && existe) return ResultadoOrdenante::EmpresaTomada;
        if (Myform.strMotivo == QLatin1String("MODIFICACION") && !existe) return ResultadoOrdenante::SinEmpresa;
        // What the editor shows is what it writes back (an imported company's name among it):
        // only over the company it read.
        if (existe && Myform.leida) {
            // Reads the row again and builds EmpresaLeida the same way the editor got it; a gone
            // row or any differing field or imported mark gives Cambiada.
            const std::optional<DatosEmpresa> ahora = LoadDatosordenante(o.idOrdenante);
            if (!ahora || ahora->leida != Myform.leida) return ResultadoOrdenante::Cambiada;
        }
        db.GuardarOrdenante(o);
        // A user who administers companies gets the company linked; the system administrator
        // never does.
        const long admin = Myform.lngIdAdministrador;
        // Permissions are read only for a nonzero acting user. The link is made when the last
        // character is "1" and the first is not: "01" links, "11" does not, and an empty string
        // (admin 0) never links.
        const QString permisos = admin != 0 ? CEnlacesUsuarioEmpresa::PermisosUsuario(admin) : QString();
        if (permisos.right(1) == QLatin1String("1") && permisos.left(1) != QLatin1String("1"))
            CEnlacesUsuarioEmpresa::Asociar(admin, o.idOrdenante);
        t.Commit();
        return ResultadoOrdenante::Hecho;
    });
}

std::optional<DatosEmpresa> COrdenantesCtrl::LoadDatosordenante(const QString& Idordenante) {
    return RelanzarCtrl(QStringLiteral("LoadDatosordenante"), [&]() -> std::optional<DatosEmpresa> {
        RecordsetPtr rs = COrdenantesDB().GetDatosordenante(Idordenante);
        if (!rs || rs->IsEOF()) return std::nullopt;
        DatosEmpresa d;
        d.txtCIF = rs->Text(QStringLiteral("strIdOrdenante"));
        d.txtNombre = rs->Text(QStringLiteral("strNombre"));
        d.txtPlaza = rs->Text(QStringLiteral("strPlaza"));
        d.txtLocalidad = rs->Text(QStringLiteral("strLocalidad"));
        d.txtNumero = rs->Text(QStringLiteral("strNumero"));
        d.txtRepresentante = rs->Text(QStringLiteral("strNombreRepresentante"));
        d.txtDomicilio = rs->Text(QStringLiteral("strDomicilioRepresentante"));
        // A Null mark counts as not imported; any nonzero value counts as imported.
        d.ChkImportado = !rs->IsNull(QStringLiteral("intimportada")) && rs->Number(QStringLiteral("intimportada")) != 0;
        // Built from the same values placed in the boxes, so Updateordenante compares the stored
        // row against exactly what was shown.
        d.leida = EmpresaLeida{Ordenante{d.txtCIF, d.txtNombre, d.txtPlaza, d.txtLocalidad, d.txtNumero, d.txtRepresentante,
                                         d.txtDomicilio},
                               d.ChkImportado};
        return d;
    });
}

std::optional<DatosEmpresaMant> COrdenantesCtrl::LoadDatosordenanteMant(const QString& strIdEmpresa) {
    // Has no RelanzarCtrl wrapper. Only the value 1 marks the company as imported here, while
    // LoadDatosordenante accepts any nonzero value.
    RecordsetPtr rs = COrdenantesDB().GetDatosordenante(strIdEmpresa);
    if (!rs || rs->IsEOF()) return std::nullopt;
    DatosEmpresaMant d;
    d.lblIdOrdenante = rs->Text(QStringLiteral("strIdOrdenante"));
    d.lblNombre = rs->Text(QStringLiteral("strNombre"));
    d.ChkImportado = !rs->IsNull(QStringLiteral("intimportada")) && rs->Number(QStringLiteral("intimportada")) == 1;
    return d;
}

RecordsetPtr COrdenantesCtrl::Getordenante(const QString& Idordenante, const QString& IdCuenta) {
    (void)IdCuenta;  // the company's own fields only
    return RelanzarCtrl(QStringLiteral("Getordenante"), [&] { return COrdenantesDB().GetDatosordenante(Idordenante); });
}

QList<FilaCuenta> COrdenantesCtrl::LoadsprCuentas(const QString& strIdOrdenante, bool blnAsoc) {
    return RelanzarCtrl(QStringLiteral("LoadsprCuentas"), [&] {
        COrdenantesDB db;
        // blnAsoc selects only the accounts of the company linked to the logged-on user, otherwise
        // every account of the company; each key is turned into its display text.
        RecordsetPtr rs = blnAsoc ? db.GetCuentasordenantesAsoc(glngIdUsuario, strIdOrdenante) : db.GetCuentasordenantes(strIdOrdenante);
        QList<FilaCuenta> filas;
        while (rs && !rs->IsEOF()) {
            filas.append({CuentaConPuntos(rs->Text(QStringLiteral("IdCuenta"))), rs->Text(QStringLiteral("Idordenante"))});
            rs->MoveNext();
        }
        return filas;
    });
}

Comprobacion COrdenantesCtrl::ComprobarCuenta(const DatosCuentaEditor& Myform, const QString& strAuxCuenta) {
    // Reports under "ActuaCuenta". Order: check digits computed from entity+office and account
    // against the typed DC (trimmed), then the prefix list, then the all-zero key, then the IBAN
    // only when one was typed.
    return RelanzarCtrl(QStringLiteral("ActuaCuenta"), [&]() -> Comprobacion {
        const QString titulo = CargarRecurso(10621);
        const QString entidad = QStringLiteral("txtEntidad");
        if (CalcularDC(Myform.txtEntidad + Myform.txtOficina, Myform.txtCuenta) != Myform.txtDC.trimmed())
            return Aviso(CargarRecurso(10108), titulo, entidad);
        // The 20-character key is entity (4) + office (4) + DC (2) + account (10), the same layout
        // SepararCuenta splits.
        const QString clave = Myform.txtEntidad + Myform.txtOficina + Myform.txtDC + Myform.txtCuenta;
        if (!Comprobar_cuenta_corvanta(Myform.txtEntidad, Myform.txtCuenta, strAuxCuenta))
            return Aviso(CargarRecurso(11200), titulo, entidad);
        if (clave == QString(20, QLatin1Char('0'))) return Aviso(CargarRecurso(10108), titulo, entidad);
        if (!Myform.txtIBAN.trimmed().isEmpty() && Myform.txtIBAN != CalcularDCIBAN(clave))
            return Aviso(QStringLiteral("Código IBAN no válido"), titulo, QStringLiteral("txtIBAN"));
        return std::nullopt;
    });
}

std::optional<Rechazo> COrdenantesCtrl::PreguntaAntesDeGuardarCuenta(const DatosCuentaEditor& Myform) {
    return RelanzarCtrl(QStringLiteral("ActuaCuenta"), [&]() -> std::optional<Rechazo> {
        const QString clave = Myform.txtEntidad + Myform.txtOficina + Myform.txtDC + Myform.txtCuenta;
        // A zero count means the account is not stored yet, so no question is needed before
        // saving.
        if (COrdenantesDB().Existe_Cuenta_ordenante(clave, Myform.lblIdOrdenante) == 0) return std::nullopt;
        return PreguntaCuentaExiste();
    });
}

Rechazo COrdenantesCtrl::PreguntaCuentaExiste() {
    return Rechazo{QStringLiteral("La cuenta ya existe. ¿Desea Actualizarla?"), QStringLiteral("Actualizacion de cuentas"),
                   MsgIcon::Question, QString()};
}

ResultadoOrdenante COrdenantesCtrl::ActuaCuenta(DatosCuentaEditor& Myform, const QString& strAuxCuenta, bool preguntada) {
    // The checks run outside the transaction and the RelanzarCtrl wrapper; a refusal returns
    // Rechazado with nothing written.
    if (ComprobarCuenta(Myform, strAuxCuenta)) return ResultadoOrdenante::Rechazado;
    return RelanzarCtrl(QStringLiteral("ActuaCuenta"), [&]() -> ResultadoOrdenante {
        const QString clave = Myform.txtEntidad + Myform.txtOficina + Myform.txtDC + Myform.txtCuenta;
        const QString empresa = Myform.lblIdOrdenante;
        COrdenantesDB db;
        CuentaOrdenante cuenta;
        cuenta.idCuenta = clave;
        cuenta.idOrdenante = empresa;
        cuenta.iban = Myform.txtIBAN.trimmed();
        cuenta.alias = Myform.txtalias;
        cuenta.descripcion = Myform.txtDescCta;

        // What the window showed is asked again under the write lock: the company, the
        // selected row's account, and whether the typed account is stored.
        const bool fila = Myform.cmdAltaCuentasEnabled && Myform.ActiveRow > 0;
        const QString seleccionada = fila ? strCuentaSinGuiones(Myform.strTextoFilaActiva) : QString();
        cTransaccion t(gobjConexion());
        if (!db.Existeordenante(empresa)) return ResultadoOrdenante::SinEmpresa;
        if (fila && db.Existe_Cuenta_ordenante(seleccionada, empresa) == 0) return ResultadoOrdenante::SinCuenta;
        // The write acts on the typed account as the clerk was asked about it: one he agreed to
        // update that another copy deleted since is not inserted again, and one found new that
        // another copy stored since is not written over unasked.
        const bool existe = db.Existe_Cuenta_ordenante(clave, empresa) != 0;
        if (preguntada && !existe) return ResultadoOrdenante::SinCuenta;
        if (!preguntada && existe) return ResultadoOrdenante::CuentaTomada;
        // With a selected row whose key differs from the typed one, an already stored account only
        // gets the session user's link, under the session company gstrIdOrdenante, while a new one
        // replaces the selected account (delete, then insert). The same key is modified. With no
        // row, the account is modified or inserted depending on whether it exists.
        if (fila) {
            if (clave != seleccionada) {
                if (existe) {
                    db.UpdateAsociacion(glngIdUsuario, gstrIdOrdenante, clave);
                } else {
                    db.blnDeleteCuenta(seleccionada, empresa);
                    db.blninsertarCuenta(cuenta, glngIdUsuario);
                }
            } else {
                db.blnModificarCuenta(cuenta, glngIdUsuario);
            }
        } else if (existe) {
            db.blnModificarCuenta(cuenta, glngIdUsuario);
        } else {
            db.blninsertarCuenta(cuenta, glngIdUsuario);
        }
        t.Commit();
        return ResultadoOrdenante::Hecho;
    });
}

Comprobacion COrdenantesCtrl::ComprobarBajaCuenta(const QString& strIdOrdenante) {
    // Zero or one remaining account is refused. Called inside DeleteCuenta's transaction, the
    // count sees the same state as the delete.
    if (Count_Cuentas_ordenante(strIdOrdenante) < 2) return UltimaCuenta();
    return std::nullopt;
}

Rechazo COrdenantesCtrl::UltimaCuenta() {
    return Aviso(QStringLiteral("No se permite eliminar. Un ordenante debe tener, como minimo una cuenta"),
                 QStringLiteral("Eliminar Cuenta"));
}

ResultadoOrdenante COrdenantesCtrl::DeleteCuenta(DatosCuentaEditor& Myform) {
    return RelanzarCtrl(QStringLiteral("DeleteCuenta"), [&]() -> ResultadoOrdenante {
        const QString clave = Myform.txtEntidad + Myform.txtOficina + Myform.txtDC + Myform.txtCuenta;
        const QString empresa = Myform.lblIdOrdenante;
        COrdenantesDB db;
        // Another copy that deletes this account or the company's other one meanwhile is seen
        // here, under the write lock.
        cTransaccion t(gobjConexion());
        if (db.Existe_Cuenta_ordenante(clave, empresa) == 0) return ResultadoOrdenante::SinCuenta;
        if (ComprobarBajaCuenta(empresa)) return ResultadoOrdenante::UltimaCuenta;
        db.blnDeleteCuenta(clave, empresa);
        t.Commit();
        return ResultadoOrdenante::Hecho;
    });
}

// Passes when no list is given or when the entity is not "0999". Otherwise the account's first
// three characters must equal the first three of some '~'-separated piece: list "012~005~" with
// account "0051234567" matches on "005".
bool COrdenantesCtrl::Comprobar_cuenta_corvanta(const QString& strEntidad, const QString& strCuenta,
                                                const QString& strAuxCuentas) {
    if (strAuxCuentas.isEmpty()) return true;
    if (strEntidad != QLatin1String("0999")) return true;
    const QString prefijo = strCuenta.left(3);
    const QStringList piezas = strAuxCuentas.split(QLatin1Char('~'));
    for (const QString& pieza : piezas)
        if (pieza.left(3) == prefijo) return true;
    return false;
}

QString COrdenantesCtrl::Rellenar_strcuentas(Comprobacion& aviso) {
    // Cleared first so that a message from an earlier call cannot survive a successful one.
    aviso.reset();
    const QString ruta = gstrFicheroCuentas.trimmed();
    // A missing setting or a path that is not a file gives a message and an empty list, without
    // raising; only a file that exists but cannot be opened raises 75.
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        aviso = Rechazo{QStringLiteral("No se ha definido un ini para la comprobación de cuentas Validas"),
                        QStringLiteral("Validación de cuenta"), MsgIcon::Information, {}};
        return QString();
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(ruta),
                       QStringLiteral("CordenantesCtrl.Rellenar_strcuentas"));
    // The bytes are decoded as the ANSI code page before being split into lines.
    const QString contenido = CodePages::AnsiATexto(f.readAll());
    f.close();
    QString lista;
    // Lines without '=' are skipped; the value is what follows the first '=', trimmed. A value
    // over three characters raises, and shorter ones are left-padded with zeros: "A=12" adds
    // "012~", "B=5" adds "005~", and "C=" adds "000~".
    for (const QString& linea : CodePages::DividirLineas(contenido)) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QString valor = linea.mid(igual + 1).trimmed();
        if (valor.length() > 3)
            throw AppError(ErrNum::ArgumentoInvalido,
                           QStringLiteral("El fichero de cuentas válidas contiene el valor \"%1\", de más de tres caracteres.")
                               .arg(valor),
                           QStringLiteral("CordenantesCtrl.Rellenar_strcuentas"));
        lista += valor.rightJustified(3, QLatin1Char('0')) + QLatin1Char('~');
    }
    return lista;
}

std::optional<DatosCuentaEditor> COrdenantesCtrl::Load_datos_Cuenta(const QString& strCuenta, const QString& strIdOrdenante) {
    // Uses try/catch rather than RelanzarCtrl, so the source given is
    // "CordenantesCtrl.rellenar_cuenta".
    try {
        RecordsetPtr rs = COrdenantesDB().GetCuentaordenante(strCuenta, strIdOrdenante);
        if (!rs || rs->IsEOF()) return std::nullopt;
        // Splits the stored key into the member fields, which are copied into the editor fields
        // just below.
        SepararCuenta(rs->Text(QStringLiteral("IdCuenta")));
        DatosCuentaEditor d;
        d.lblIdOrdenante = strIdOrdenante;
        d.txtIBAN = rs->Text(QStringLiteral("IBAN")).trimmed();
        d.txtEntidad = mstrEntidad;
        d.txtOficina = mstrOficina;
        d.txtDC = mstrDC;
        d.txtCuenta = mstrCuenta;
        d.txtalias = rs->Text(QStringLiteral("Alias"));
        d.txtDescCta = rs->Text(QStringLiteral("Descripcion"));
        return d;
    } catch (const AppError& e) {
        throw e.WithSource(QStringLiteral("CordenantesCtrl.rellenar_cuenta"));
    }
}

ResultadoOrdenante COrdenantesCtrl::DeleteAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return RelanzarCtrl(QStringLiteral("DeleteAsociacion"), [&]() -> ResultadoOrdenante {
        COrdenantesDB db;
        // The account (or, for every account, the company) as it is under the write lock.
        cTransaccion t(gobjConexion());
        // An empty IdCuenta means every account, so the company's existence is asked; otherwise
        // the account's. Nothing is committed when it is gone.
        if (IdCuenta.isEmpty() ? !db.Existeordenante(Idordenante) : db.Existe_Cuenta_ordenante(IdCuenta, Idordenante) == 0)
            return IdCuenta.isEmpty() ? ResultadoOrdenante::SinEmpresa : ResultadoOrdenante::SinCuenta;
        const bool borrado = db.DeleteAsociacion(IdUsuario, Idordenante, IdCuenta);
        t.Commit();
        // NadaNuevo when the database reports that no link was deleted.
        return borrado ? ResultadoOrdenante::Hecho : ResultadoOrdenante::NadaNuevo;
    });
}

ResultadoOrdenante COrdenantesCtrl::UpdateAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return RelanzarCtrl(QStringLiteral("UpdateAsociacion"), [&]() -> ResultadoOrdenante {
        COrdenantesDB db;
        // The company and its accounts as they are under the write lock, not as the grid showed
        // them: another copy may have deleted them since.
        cTransaccion t(gobjConexion());
        // Whether a link was new.
        const auto enlazar = [&](const QString& cuenta) { return db.UpdateAsociacion(IdUsuario, Idordenante, cuenta); };
        // Stays NadaNuevo unless at least one link is new, so a company with no accounts, or with
        // every account already linked, answers NadaNuevo.
        ResultadoOrdenante resultado = ResultadoOrdenante::NadaNuevo;
        if (!IdCuenta.isEmpty()) {
            if (db.Existe_Cuenta_ordenante(IdCuenta, Idordenante) == 0) return ResultadoOrdenante::SinCuenta;
            if (db.ExisteAsociacionUsuarioCuenta(IdUsuario, Idordenante, IdCuenta)) return ResultadoOrdenante::YaAsociada;
            if (enlazar(IdCuenta)) resultado = ResultadoOrdenante::Hecho;
        } else {
            if (!db.Existeordenante(Idordenante)) return ResultadoOrdenante::SinEmpresa;
            QStringList cuentas;
            {
                // The recordset goes out of scope at the end of this block, before any link is
                // written.
                RecordsetPtr rs = db.GetCuentasordenantes(Idordenante);
                while (rs && !rs->IsEOF()) {
                    cuentas << rs->Text(QStringLiteral("IdCuenta"));
                    rs->MoveNext();
                }
            }
            // Every account is linked; the grid is read again when any link was new.
            for (const QString& cuenta : cuentas)
                if (enlazar(cuenta)) resultado = ResultadoOrdenante::Hecho;
        }
        t.Commit();
        return resultado;
    });
}

bool COrdenantesCtrl::ExisteAsociacionUsuarioCuenta(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return RelanzarCtrl(QStringLiteral("ExisteAsociacionUsuarioCuenta"),
                    [&] { return COrdenantesDB().ExisteAsociacionUsuarioCuenta(IdUsuario, Idordenante, IdCuenta); });
}

long COrdenantesCtrl::Count_Cuentas_ordenante(const QString& Idordenante) {
    return RelanzarCtrl(QStringLiteral("Count_Cuentas_ordenante"),
                    [&] { return COrdenantesDB().Count_Cuentas_ordenante(Idordenante); });
}

// Drops the separators at positions 4, 9 and 12 of the display text: "0049-0001-23-4567890123"
// gives "0049" + "0001" + "23" + "4567890123". Empty input gives empty output.
QString COrdenantesCtrl::strCuentaSinGuiones(const QString& strCuenta) {
    if (strCuenta.isEmpty()) return QString();
    return strCuenta.mid(0, 4) + strCuenta.mid(5, 4) + strCuenta.mid(10, 2) + strCuenta.mid(13);
}

// For a 20-character key the four pieces cover it exactly: 0-3 entity, 4-7 office, 8-9 DC, last 10
// account. Shorter input gives shorter pieces, and these members persist until the next call.
void COrdenantesCtrl::SepararCuenta(const QString& strCuenta) {
    mstrEntidad = strCuenta.mid(0, 4);
    mstrOficina = strCuenta.mid(4, 4);
    mstrDC = strCuenta.mid(8, 2);
    mstrCuenta = strCuenta.right(10);
}
