/*
 * Builds a throwaway installation for start-up tests. The constructor points VENTALIO_REGISTRY and
 * VENTALIO_APPDIR at a temporary folder and fills it with config files, a database copy, the INI
 * file and registry values; the destructor puts both variables back. The `ini` map holds the INI
 * keys, so a test can change them and rewrite the file with EscribirIniCompleto. Demo sources are
 * stored in UTF-8 and converted to windows-1252 as they are copied.
 */
#include "support/InstalacionPrueba.h"

#include "app/CodePages.h"
#include "app/Ini.h"
#include "data/ClassRegistry.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {
// A file of demo/fuentes (UTF-8) written as the installation has it: windows-1252, with CR LF
// line ends when `crlf`.
void CopiarFuenteDemo(const QString& nombre, const QString& destino, bool crlf) {
    // The source is <VENTALIO_SOURCE_DIR>/demo/fuentes/<nombre>.utf8; a missing file throws, which
    // makes the fixture's construction fail.
    const QString fuente = QDir(QStringLiteral(VENTALIO_SOURCE_DIR)).filePath(
        QStringLiteral("demo/fuentes/") + nombre + QStringLiteral(".utf8"));
    QFile in(fuente);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("demo file not found");
    QString texto = QString::fromUtf8(in.readAll());
    // Every LF becomes CR LF; with `crlf` false the LF endings stay.
    if (crlf) texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QFile out(destino);
    if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write a demo file");
    out.write(CodePages::TextoAAnsi(texto));
}
}  // namespace

InstalacionPrueba::InstalacionPrueba() : InstalacionPrueba(Opciones{}) {}

InstalacionPrueba::InstalacionPrueba(const Opciones& o) {
    // Both folders are checked before anything is written or any variable is changed, so a failure
    // here leaves the environment untouched.
    if (!m_dir.isValid() || !m_bloqueo.isValid()) throw std::runtime_error("no temporary folder");
    // Whether each variable was set is kept apart from its value, so the destructor can unset one
    // that was absent instead of leaving it set to an empty text.
    m_teniaRegistro = qEnvironmentVariableIsSet("VENTALIO_REGISTRY");
    m_registroAntes = qgetenv("VENTALIO_REGISTRY");
    m_teniaAppdir = qEnvironmentVariableIsSet("VENTALIO_APPDIR");
    m_appdirAntes = qgetenv("VENTALIO_APPDIR");
    qputenv("VENTALIO_REGISTRY", RutaRegistro().toLocal8Bit());
    qputenv("VENTALIO_APPDIR", Carpeta().toLocal8Bit());

    const QDir d(Carpeta());
    for (const char* sub : {"datos", "exportacion", "historico", "copias", "config"}) d.mkpath(QString::fromLatin1(sub));
    for (const char* f : {"FiltroCaracteres.ini", "CuentasValidas.ini", "TiposDocumento.ini"})
        CopiarFuenteDemo(QString::fromLatin1(f), d.filePath(QStringLiteral("config/") + QString::fromLatin1(f)), true);
    // A first run gets only inicio.mcr; otherwise the copy goes straight to the working vtl.mcr,
    // as if the program had already run.
    const QString destino = o.primeraVez ? RutaPlantilla() : RutaBBDD();
    if (!QFile::copy(TestDb::InicioPath(), destino)) throw std::runtime_error("cannot copy inicio.mcr");
    // QFile::copy keeps the source's permissions; this makes the copy writable by its owner.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);

    ini = {
        {QStringLiteral("Importe remesa truncable"), QStringLiteral("30000")},
        {QStringLiteral("Fichero Exportacion"), d.filePath(QStringLiteral("exportacion/"))},
        {QStringLiteral("Historico"), d.filePath(QStringLiteral("historico/"))},
        {QStringLiteral("BBDD"), RutaBBDD()},
        {QStringLiteral("URL"), QStringLiteral("https://www.ejemplo.es")},
        {QStringLiteral("Copia BBDD"), d.filePath(QStringLiteral("copias/vtl.mdb"))},
        {QStringLiteral("Fichero Filtro Caracteres"), d.filePath(QStringLiteral("config/FiltroCaracteres.ini"))},
        {QStringLiteral("Fichero Cuentas validas"), d.filePath(QStringLiteral("config/CuentasValidas.ini"))},
        {QStringLiteral("Fichero Tipos Documento validos"), d.filePath(QStringLiteral("config/TiposDocumento.ini"))},
        {QStringLiteral("CRC"), QString()},
        {QStringLiteral("Importe Validacion"), QStringLiteral("3000")},
    };
    // PathINI is set whether or not the INI was written, so with conIni false it names a file that
    // does not exist.
    if (o.conIni) EscribirIniCompleto();
    FijarRegistro(QStringLiteral("PathINI"), RutaIni());
    if (!o.inactividad.isEmpty()) FijarRegistro(QStringLiteral("InactivityTimer"), o.inactividad);
    if (o.conFicheroEmpresas && !QFile::copy(FicheroEmpresasDemo(), RutaFicheroEmpresas()))
        throw std::runtime_error("cannot copy the users-and-companies file");
}

InstalacionPrueba::~InstalacionPrueba() {
    // The temporary folders themselves are removed after this body, when m_dir and m_bloqueo are
    // destroyed.
    if (m_teniaRegistro) qputenv("VENTALIO_REGISTRY", m_registroAntes);
    else qunsetenv("VENTALIO_REGISTRY");
    if (m_teniaAppdir) qputenv("VENTALIO_APPDIR", m_appdirAntes);
    else qunsetenv("VENTALIO_APPDIR");
}

QString InstalacionPrueba::RutaIni() const { return QDir(Carpeta()).filePath(QStringLiteral("ventalio.ini")); }
QString InstalacionPrueba::RutaBBDD() const { return QDir(Carpeta()).filePath(QStringLiteral("datos/vtl.mcr")); }
QString InstalacionPrueba::RutaPlantilla() const { return QDir(Carpeta()).filePath(QStringLiteral("datos/inicio.mcr")); }
QString InstalacionPrueba::RutaRegistro() const { return QDir(Carpeta()).filePath(QStringLiteral("registro.reg")); }
QString InstalacionPrueba::RutaFicheroEmpresas() const {
    return QDir(Carpeta()).filePath(QStringLiteral("Telvora_Empresa.INI"));
}

void InstalacionPrueba::EscribirIniCompleto() {
    QString texto = QStringLiteral("[Datos Ventalio]\r\n");
    // QMap iterates by key, so the keys are written in alphabetical order rather than the order of
    // the list in the constructor; each value goes unquoted after '='.
    for (auto it = ini.cbegin(); it != ini.cend(); ++it) texto += it.key() + QLatin1Char('=') + it.value() + QStringLiteral("\r\n");
    QFile f(RutaIni());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the INI file");
    f.write(CodePages::TextoAAnsi(texto));
}

QString InstalacionPrueba::Registro(const QString& nombre) const {
    return ClassRegistry().QueryKey(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), nombre).toString();
}

void InstalacionPrueba::FijarRegistro(const QString& nombre, const QString& valor) {
    ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), nombre, valor);
}

QString InstalacionPrueba::LeerIniPrueba(const QString& clave) const {
    return LeerIni(RutaIni(), QStringLiteral("Datos Ventalio"), clave);
}

QString InstalacionPrueba::FicheroEmpresasDemo() {
    // tests/support/ -> demo/fuentes/ of the same source tree; converted to windows-1252 with
    // records ended by a line feed, as the installation ships it.
    static QTemporaryDir tmp;
    // The static folder lives until the program ends, so the file is converted once and every
    // later call returns the same path.
    const QString destino = QDir(tmp.path()).filePath(QStringLiteral("Telvora_Empresa.INI"));
    if (!QFileInfo::exists(destino)) CopiarFuenteDemo(QStringLiteral("Telvora_Empresa.INI"), destino, false);
    return destino;
}
