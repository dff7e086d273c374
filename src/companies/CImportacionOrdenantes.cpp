#include "companies/CImportacionOrdenantes.h"

#include "base/CerrojoFichero.h"
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Ini.h"
#include "app/Recursos.h"
#include "companies/COrdenantesCtrl.h"
#include "companies/COrdenantesDB.h"
#include "companies/CRC32.h"
#include "companies/modBits.h"
#include "data/ClassRegistry.h"
#include "data/cConexion.h"
#include "app/CEnlacesUsuarioEmpresa.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// How long a run waits for another copy's run to end (a file of a few hundred records takes
// a second or two), and how often it looks.
constexpr int kEsperaTurnoMs = 30000;
constexpr int kPausaTurnoMs = 50;

bool EsNumero(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// The stored form of a CRC-32: eight lower-case hexadecimal digits.
QString Huella(uint32_t crc) { return Hex32(int64_t(crc)).toLower(); }

QString MensajeRegistro(int n) {
    return QStringLiteral("Error en la linea ") + QString::number(n) + QStringLiteral(" faltan datos necesarios.") + kCrLf +
           QStringLiteral(" Los datos necesarios son : ") + kCrLf + QStringLiteral("CIF de Empresa.") + kCrLf +
           QStringLiteral("Cuenta de Empresa.");
}

struct Registro {
    QString strCodUsuario;
    QString strNombreUsuario;
    QString strCIF;
    QString strNombreEmpresa;
    QString strCuenta;
    QString strDescCuenta;
    QString strAliasCuenta;
};

// One record: user, company, account and links, all or nothing. True when the user was
// written (a user that the database refuses is not reported as imported).
bool GrabarRegistro(const Registro& r, const GrabadorUsuario& grabarUsuario, const std::function<bool()>& actuanteVale) {
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    if (actuanteVale && !actuanteVale())
        throw AppError(kImportacionSinAdministrador, TextoImportacionSoloAdministrador(),
                       QStringLiteral("CImportacionordenantes.Importacion"));
    COrdenantesDB ordenantes;

    const long idUsuario = grabarUsuario(r.strCodUsuario, r.strNombreUsuario);
    const bool usuarioGrabado = idUsuario != 0;
    if (usuarioGrabado) {
        if (ordenantes.GuardarDesdeImportacion(r.strCIF, r.strNombreEmpresa)) {
            CuentaOrdenante cuenta;
            cuenta.idCuenta = r.strCuenta;
            cuenta.idOrdenante = r.strCIF;
            cuenta.descripcion = r.strDescCuenta;
            cuenta.alias = r.strAliasCuenta;
            // The file carries no IBAN: a stored one is kept.
            if (ordenantes.Existe_Cuenta_ordenante(r.strCuenta, r.strCIF) != 0)
                ordenantes.blnmodif_DescyAlias_Cuenta(cuenta, idUsuario);
            else
                ordenantes.blninsertarCuenta(cuenta, idUsuario);
        }
        if (!CEnlacesUsuarioEmpresa::EmpresaAsociadaAUsuario(r.strNombreEmpresa, idUsuario))
            CEnlacesUsuarioEmpresa::Asociar(idUsuario, r.strCIF);
    }
    t.Commit();
    return usuarioGrabado;
}

}  // namespace

CImportacionOrdenantes::CImportacionOrdenantes(GrabadorUsuario grabarUsuario, ComprobadorAdministrador esAdministrador)
    : m_grabarUsuario(std::move(grabarUsuario)), m_esAdministrador(std::move(esAdministrador)) {}

InformeImportacion CImportacionOrdenantes::Importar(const QString& StrFicheroImp, const QString& strPrefijosValidos,
                                                    long idAdministrador, QString* huella) {
    if (!m_grabarUsuario || (idAdministrador != 0 && !m_esAdministrador))
        throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("No se ha indicado cómo se graban los usuarios."),
                       QStringLiteral("CImportacionordenantes.Importacion"));
    std::function<bool()> actuanteVale;
    if (idAdministrador != 0) actuanteVale = [&] { return m_esAdministrador(idAdministrador); };
    // The content up to the first CR, split at every LF; the piece after the last LF is not
    // a record.
    QFile f(StrFicheroImp);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(StrFicheroImp),
                       QStringLiteral("CImportacionordenantes.Importacion"));
    QByteArray bytes = f.readAll();
    f.close();
    if (huella) *huella = Huella(CalcularCRC32(bytes));
    const int cr = bytes.indexOf('\r');
    if (cr >= 0) bytes.truncate(cr);
    QStringList piezas = CodePages::AnsiATexto(bytes).split(QLatin1Char('\n'));
    piezas.removeLast();

    const std::span<const CampoFijo> todos(kRegistroUsuarioEmpresa);
    const std::span<const CampoFijo> obligatorios = todos.first(kCamposObligatoriosUsuarioEmpresa);
    const std::span<const CampoFijo> opcionales = todos.subspan(kCamposObligatoriosUsuarioEmpresa);

    COrdenantesCtrl ctrl;
    InformeImportacion informe;
    for (int i = 0; i < piezas.size(); ++i) {
        const int n = i + 1;
        const QString& linea = piezas[i];
        ++informe.leidos;
        ValoresRegistro v;
        if (!LeerRegistro(linea, obligatorios, v)) {
            informe.incidencias.append({n, MensajeRegistro(n)});
            continue;
        }
        LeerRegistro(linea, opcionales, v, true);
        auto campo = [&](const char* nombre) { return v.value(QLatin1String(nombre)).toString().trimmed(); };
        Registro r;
        r.strCodUsuario = campo("CodUsuario");
        r.strNombreUsuario = campo("NombreUsuario");
        QString cif = campo("CIF");
        cif.remove(QLatin1Char('-'));
        cif = cif.trimmed();
        const bool cifValido = blnValidarCIF(cif);
        if (cifValido) cif = cif.toUpper();
        r.strCIF = cif;
        r.strNombreEmpresa = campo("NombreEmpresa");
        const bool nombreValido = !r.strNombreEmpresa.isEmpty();
        const QString entidad = campo("Entidad");
        const QString oficina = campo("Oficina");
        const QString parte1 = campo("Cuenta1");
        const QString parte2 = campo("Cuenta2");
        bool cuentaValida = false;
        if (EsNumero(entidad) && EsNumero(oficina) && EsNumero(parte1) && EsNumero(parte2)) {
            const QString numero = QStringLiteral("0") + parte1 + parte2;
            r.strCuenta = entidad + oficina + CalcularDC(entidad + oficina, numero) + numero;
            cuentaValida = ctrl.Comprobar_cuenta_corvanta(entidad, numero, strPrefijosValidos);
        }
        r.strDescCuenta = campo("DescCuenta");
        r.strAliasCuenta = campo("AliasCuenta");

        if (cifValido && nombreValido && cuentaValida) {
            if (GrabarRegistro(r, m_grabarUsuario, actuanteVale)) ++informe.grabados;
        } else {
            // Every refused record is reported with its number, a bad account included.
            informe.incidencias.append({n, MensajeRegistro(n)});
        }
    }
    return informe;
}

QList<Rechazo> CImportacionOrdenantes::Importacion(const QString& StrFicheroImp, const PeticionImportacionUsuarios& peticion) {
    const QString titulo = CargarRecurso(10771);
    if (StrFicheroImp.isEmpty() || !QFileInfo(StrFicheroImp).isFile())
        return {{CargarRecurso(10850) + kCrLf + CargarRecurso(10851), titulo, MsgIcon::Exclamation, {}}};
    const QString rutaIni =
        ClassRegistry().QueryKey(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), QStringLiteral("PathINI")).toString();
    // One run at a time among the copies, from its start to the fingerprint it stores. Where the
    // lock file cannot be made (a folder this user cannot write to: the fingerprint cannot be
    // stored either), the run goes on without it. Where it is made but cannot be locked (a file
    // system without locks, or no plain file bearing its name), the fingerprint could be stored
    // unguarded: the run stops.
    CerrojoFichero turno;
    if (!rutaIni.isEmpty()) {
        const QString bloqueo = rutaIni + QStringLiteral(".bloqueo");
        const CerrojoFichero::Toma toma = turno.Esperar(bloqueo, kEsperaTurnoMs, kPausaTurnoMs);
        if (toma == CerrojoFichero::Toma::Ocupado)
            return {{QStringLiteral("Otro usuario está importando usuarios en este momento. Inténtelo de nuevo más tarde."),
                     titulo, MsgIcon::Information, {}}};
        if (toma == CerrojoFichero::Toma::SinCerrojo)
            return {{QStringLiteral("No se puede bloquear el fichero «%1», que evita que dos usuarios importen a la vez.\r\n"
                                    "No se ha importado ningún usuario.")
                         .arg(bloqueo),
                     titulo, MsgIcon::Exclamation, {}}};
    }
    // The offer was made on the fingerprint this copy read at start: another copy may have
    // imported the file since.
    if (peticion.soloSiNueva && LeerIni(rutaIni, SeccionDatosVentalio(), QStringLiteral("CRC")) == Comprobar_CRC(StrFicheroImp))
        return {};
    QList<Rechazo> mensajes;
    Comprobacion sinCuentas;
    const QString prefijos = COrdenantesCtrl().Rellenar_strcuentas(sinCuentas);
    if (sinCuentas) mensajes << *sinCuentas;
    if (prefijos.isEmpty()) return mensajes << Rechazo{CargarRecurso(10851), titulo, MsgIcon::Information, {}};

    InformeImportacion informe;
    // The fingerprint of the bytes the records were read from: a file replaced meanwhile is
    // still new to the next start.
    QString huella;
    try {
        informe = Importar(StrFicheroImp, prefijos, peticion.idAdministrador, &huella);
    } catch (const AppError& e) {
        if (e.Number != kImportacionSinAdministrador) throw;
        return {{e.Description, titulo, MsgIcon::Information, {}}};
    }
    for (const IncidenciaImportacion& inc : informe.incidencias) mensajes << Rechazo{inc.motivo, titulo, MsgIcon::Information, {}};

    EscribirIni(rutaIni, QStringLiteral("CRC"), huella);

    if (informe.grabados > 0)
        mensajes << Rechazo{QStringLiteral("Importación realizada con exito"), titulo, MsgIcon::Information, {}};
    else
        mensajes << Rechazo{QStringLiteral("No se Importó ningún usuario.") + kCrLf + QStringLiteral("Formato de archivo Incorrecto."),
                            titulo, MsgIcon::Information, {}};
    return mensajes;
}

QString CImportacionOrdenantes::Comprobar_CRC(const QString& StrFicheroImpUsu) {
    try {
        return Huella(CalcularCRC32Fichero(StrFicheroImpUsu));
    } catch (const AppError& e) {
        throw e.WithSource(QStringLiteral("CImportacionordenantes.Comprobar_CRC"));
    }
}
