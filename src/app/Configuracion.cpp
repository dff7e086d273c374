#include "app/Configuracion.h"

#include "base/AppError.h"
#include "app/CicloBBDD.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/Ini.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/Secretos.h"
#include "data/ClassRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A value of the program's key as text. One the store holds in a form that is neither a text
// nor a number (or on a line that cannot be read) raises with the value's name: read as
// empty, its default would be taken and written back over it.
QString LeerRegistro(const QString& valor) {
    ClassRegistry reg;
    const int tipo = reg.TipoValor(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), valor);
    if (tipo != 0 && tipo != REG_SZ && tipo != REG_DWORD)
        throw AppError(ErrConversion::TiposNoCoinciden,
                       QStringLiteral("El valor \"%1\" del registro (%2, fichero «%3») no se puede leer: no es un texto ni un "
                                      "número.\nCorríjalo o bórrelo.")
                           .arg(valor, RutaRegistroVentalio(), ClassRegistry::RutaAlmacen()),
                       QStringLiteral("LeerConfiguracion"));
    return reg.QueryKey(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), valor).toString();
}

// Text to a 32-bit whole number as the platform converts it (the locale's notation, half
// to even); raises AppError for a text that is not a number or does not fit.
qint32 TextoAEntero(const QString& texto) {
    double valor = 0;
    if (!LeerNumeroLocal(texto, valor))
        throw AppError(ErrConversion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"), QStringLiteral("LeerConfiguracion"));
    return CLng(valor);
}

// The start stops with this message (the logon window shows it).
ResultadoConfiguracion Detener(Comprobacion& aviso, const QString& texto) {
    aviso = Rechazo{texto, TituloPrograma(), MsgIcon::Exclamation, {}};
    return ResultadoConfiguracion::Detenida;
}

ResultadoConfiguracion Leer(QString& strUltimoUsuario, QString& strUltimaEmpresa, Comprobacion& aviso) {
    const QString seccion = SeccionDatosVentalio();

    const QString rutaIni = LeerRegistro(QStringLiteral("PathINI"));
    if (!ExisteFichero(rutaIni)) {
        return Detener(aviso, CargarRecurso(11266) + QLatin1Char('\n') + CargarRecurso(11267));
    }

    strUltimaEmpresa = LeerRegistro(QStringLiteral("Empresa"));
    strUltimoUsuario = LeerRegistro(QStringLiteral("Usuario"));
    // The cheque-reader model in use for this run (empty: none).
    gstrLectora = LeerRegistro(QStringLiteral("Lectora"));

    const QString inactividad = LeerRegistro(QStringLiteral("InactivityTimer"));
    try {
        glngInactividad = inactividad.trimmed().isEmpty() ? 0 : TextoAEntero(inactividad);
    } catch (const AppError&) {
        return Detener(aviso, QStringLiteral("El valor \"InactivityTimer\" del registro debe ser un número entero.\n") +
                                  CargarRecurso(11267));
    }

    gstrImporteTruncable = LeerIni(rutaIni, seccion, QStringLiteral("Importe remesa truncable"));
    if (gstrImporteTruncable.isEmpty() || !blnEsNumerico(gstrImporteTruncable)) {
        return Detener(aviso, CargarRecurso(11384));
    }
    try {
        glngImporteTruncable = TextoAEntero(gstrImporteTruncable);
    } catch (const AppError&) {  // beyond a 32-bit whole number
        return Detener(aviso, CargarRecurso(11384));
    }
    gstrImporteTruncable = Formato(double(glngImporteTruncable), QStringLiteral("##,##0"));

    gstrRutaExportacion = LeerIni(rutaIni, seccion, QStringLiteral("Fichero Exportacion"));
    gstrRutaHistorico = LeerIni(rutaIni, seccion, QStringLiteral("Historico"));
    gstrRutaBBDD = LeerIni(rutaIni, seccion, QStringLiteral("BBDD"));

    if (gstrRutaBBDD.trimmed().isEmpty()) {
        return Detener(aviso, CargarRecurso(11268));
    }
    // The working file, its ".mcr" form, or on a first run the template beside them.
    if (!ExisteFichero(gstrRutaBBDD) && !ExisteFichero(RutaFormaMCR(gstrRutaBBDD)) &&
        !ExisteFichero(RutaPlantillaBBDD(gstrRutaBBDD))) {
        return Detener(aviso, CargarRecurso(11269));
    }

    gstrURL = LeerIni(rutaIni, seccion, QStringLiteral("URL"));
    gstrRutaCopiaBBDD = LeerIni(rutaIni, seccion, QStringLiteral("Copia BBDD"));
    // A backup where the program keeps its own files would be deleted as a leftover.
    if (const QString motivo = MotivoCopiaNoValida(gstrRutaCopiaBBDD, gstrRutaBBDD); !motivo.isEmpty()) {
        return Detener(aviso, motivo);
    }
    gstrFicheroFiltro = LeerIni(rutaIni, seccion, QStringLiteral("Fichero Filtro Caracteres"));
    gstrFicheroCuentas = LeerIni(rutaIni, seccion, QStringLiteral("Fichero Cuentas validas"));
    gstrFicheroTiposDoc = LeerIni(rutaIni, seccion, QStringLiteral("Fichero Tipos Documento validos"));
    gstrCRCEmpresa = LeerIni(rutaIni, seccion, QStringLiteral("CRC"));
    for (auto [clave, valor] : {std::pair{"Carta Linea 2", &gstrCartaLinea2}, std::pair{"Carta Linea 3", &gstrCartaLinea3},
                                std::pair{"Carta Linea 4", &gstrCartaLinea4}})
        if (const QString texto = LeerIni(rutaIni, seccion, QLatin1String(clave)); !texto.isEmpty()) *valor = texto;

    gstrFicheroEmpresa = CarpetaPrograma() + QStringLiteral("/Telvora_Empresa.INI");

    gblnFinInmediato = false;
    gstrImporteValidacion = LeerIni(rutaIni, seccion, QStringLiteral("Importe Validacion"));
    if (gblnFinInmediato) return ResultadoConfiguracion::FinInmediato;
    return ResultadoConfiguracion::Correcta;
}
}  // namespace

ResultadoConfiguracion LeerConfiguracion(QString& strUltimoUsuario, QString& strUltimaEmpresa, Comprobacion& aviso) {
    aviso.reset();
    try {
        return Leer(strUltimoUsuario, strUltimaEmpresa, aviso);
    } catch (const AppError& e) {
        // Any other failure while reading stops the start with its description.
        return Detener(aviso, e.Description);
    }
}

QString CarpetaPrograma() {
    const QString env = qEnvironmentVariable("VENTALIO_APPDIR");
    QString carpeta = env.isEmpty() ? QCoreApplication::applicationDirPath() : env;
    while (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/'))) carpeta.chop(1);
    return carpeta;
}

QString LeerClaveBBDD() {
    const QString valor = LeerRegistro(QStringLiteral("ClaveBBDD"));
    return valor.trimmed().isEmpty() ? ClaveBBDDPorDefecto() : valor;
}

QString LeerClaveAdministrador() {
    const QString valor = LeerRegistro(QStringLiteral("ClaveAdministrador"));
    return valor.trimmed().isEmpty() ? ClaveAdministradorPorDefecto() : valor;
}

bool ExisteFichero(const QString& ruta) { return !ruta.isEmpty() && QFileInfo(ruta).isFile(); }
