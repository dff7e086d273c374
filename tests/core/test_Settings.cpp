// Registry store, INI files and the start-up settings check.
#include "app/CodePages.h"
#include "app/Configuracion.h"
#include "app/Globals.h"
#include "app/Ini.h"
#include "app/Secretos.h"
#include "data/ClassRegistry.h"
#include "support/FicherosPrueba.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// An unopenable or missing file yields an empty array rather than a failure, so a count over it
// simply gives zero.
QByteArray LeerBytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fatal assertion inside a void helper returns only from the helper; the failure is still
// recorded against the calling test, which carries on.
void EscribirBytes(const QString& ruta, const QByteArray& bytes) { ASSERT_TRUE(EscribirFichero(ruta, bytes)); }

// Points the registry store and the program's folder into a temporary folder.
class EntornoTemporal {
public:
    // The two variables redirect the registry store file and the program folder into dir. The
    // members are built in declaration order, so dir already exists here. The previous values are
    // saved first so the destructor can restore them for later tests.
    EntornoTemporal() {
        m_registroPrevio = qgetenv("VENTALIO_REGISTRY");
        m_appPrevio = qgetenv("VENTALIO_APPDIR");
        qputenv("VENTALIO_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("reg/registro.reg"))));
        qputenv("VENTALIO_APPDIR", QFile::encodeName(dir.filePath(QStringLiteral("programa"))));
    }
    ~EntornoTemporal() {
        Restaurar("VENTALIO_REGISTRY", m_registroPrevio);
        Restaurar("VENTALIO_APPDIR", m_appPrevio);
    }
    // Builds a path inside the temporary folder; nothing is created by the call itself.
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    // The temporary folder is deleted with everything in it when the environment object is
    // destroyed.
    QTemporaryDir dir;

private:
    // qgetenv gives a null array for an unset variable, unlike an empty one. Testing isNull makes
    // an originally unset variable unset again instead of set to an empty string.
    static void Restaurar(const char* nombre, const QByteArray& valor) {
        if (valor.isNull()) qunsetenv(nombre);
        else qputenv(nombre, valor);
    }
    QByteArray m_registroPrevio, m_appPrevio;
};

// Most tests use this spelling. Others write the same key in other cases to show that lookups
// ignore case.
const QString kClave = QStringLiteral("SOFTWARE\\Ventalio");

}  // namespace

// --- registry -------------------------------------------------------------------------------

TEST(ClassRegistryTest, KeyAndValueNamesIgnoreCaseAndPersistInTheFile) {
    // The inner scope destroys the first instance before a second one reads the store, which
    // proves the values live in the file and not only in memory.
    EntornoTemporal env;
    {
        ClassRegistry reg;
        // The padded value comes back trimmed. The next two writes differ only in the case of key
        // and value name, so LUIS replaces PEPE instead of adding a second value.
        EXPECT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\ventalio"), QStringLiteral("PathINI"),
                                       QStringLiteral("  /datos/ventalio.ini  ")));
        EXPECT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Ventalio"), QStringLiteral("Usuario"),
                                       QStringLiteral("PEPE")));
        EXPECT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("usuario"), QStringLiteral("LUIS")));
    }
    EXPECT_TRUE(QFile::exists(ClassRegistry::RutaAlmacen()));
    EXPECT_EQ(ClassRegistry::RutaAlmacen(), env.Ruta(QStringLiteral("reg/registro.reg")));
    ClassRegistry reg;  // a new instance reads the file
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("pathini")).toString(), QStringLiteral("/datos/ventalio.ini"));
    // A trailing backslash on the key and any case of the value name still find the same value.
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, QStringLiteral("software\\VENTALIO\\"), QStringLiteral("USUARIO")).toString(),
              QStringLiteral("LUIS"));
    // A parent path counts as existing once a key below it has been created.
    EXPECT_TRUE(reg.ExistKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE")));
    EXPECT_FALSE(reg.ExistKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Otra")));
    // Another root is another tree.
    EXPECT_EQ(reg.QueryKey(HKEY_CURRENT_USER, kClave, QStringLiteral("Usuario")).toString(), QString());
    // One key, written once: the second spelling joined the first.
    EXPECT_EQ(LeerBytes(ClassRegistry::RutaAlmacen()).count("[HKEY_LOCAL_MACHINE"), 1);
}

TEST(ClassRegistryTest, QueryKeyByValueType) {
    EntornoTemporal env;
    ClassRegistry reg;
    // A DWORD written here comes back from QueryKey as an int variant, not as a string.
    ASSERT_TRUE(reg.CreateDwordValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Numero"), 5));
    QByteArray conNul;
    // The literal array holds six units: a, b, an embedded zero, c, d and the terminator. Each
    // becomes its low byte followed by a zero byte, giving twelve little-endian UTF-16 bytes
    // before the chop.
    for (char16_t c : u"ab\0cd") conNul.append(char(c)).append('\0');
    conNul.chop(2);  // without the literal's own terminator
    // Reading stops at the first zero unit, so only "ab" is returned.
    ASSERT_TRUE(reg.CreateRawValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("ConNul"), REG_SZ, conNul));
    // The bytes form a terminated expandable string, yet QueryKey returns it as empty.
    ASSERT_TRUE(reg.CreateRawValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Expandible"), REG_EXPAND_SZ, QByteArray("%P%\0", 4)));
    // Quote, backslash and newline must survive the file's escaping on the way out and back in
    // unchanged.
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Raro"), QStringLiteral("a\"b\\c\nd")));

    const QVariant numero = reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("numero"));
    EXPECT_EQ(numero.typeId(), QMetaType::Int);
    EXPECT_EQ(numero.toInt(), 5);
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("ConNul")).toString(), QStringLiteral("ab"));
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Expandible")).toString(), QString());
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("NoExiste")).toString(), QString());
    // An unknown key and an unknown value both give an empty result rather than an error.
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nada"), QStringLiteral("Numero")).toString(), QString());
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Raro")).toString(), QStringLiteral("a\"b\\c\nd"));
}

TEST(ClassRegistryTest, DeleteKeyAndValue) {
    EntornoTemporal env;
    ClassRegistry reg;
    // Deleting under a missing key fails, and no store file is created by the failed attempt.
    EXPECT_FALSE(reg.DeleteKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\NoExiste"), QStringLiteral("Sub")));
    EXPECT_FALSE(QFile::exists(ClassRegistry::RutaAlmacen()));  // nothing written
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave + QStringLiteral("\\Sub"), QStringLiteral("A"), QStringLiteral("1")));
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("B"), QStringLiteral("2")));
    // DeleteSubKey here removes the value B, matched ignoring case. The repeat fails because the
    // value is already gone.
    EXPECT_TRUE(reg.DeleteSubKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("b")));
    EXPECT_FALSE(reg.DeleteSubKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("b")));
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("B")).toString(), QString());
    // DeleteKey removes the named subkey of the given parent, with both matched ignoring case.
    EXPECT_TRUE(reg.DeleteKey(HKEY_LOCAL_MACHINE, QStringLiteral("software\\ventalio"), QStringLiteral("SUB")));
    EXPECT_FALSE(reg.ExistKey(HKEY_LOCAL_MACHINE, kClave + QStringLiteral("\\Sub")));
    // CreateKey makes a key with no values, which ExistKey then reports.
    EXPECT_TRUE(reg.CreateKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nueva")));
    EXPECT_TRUE(reg.ExistKey(HKEY_LOCAL_MACHINE, QStringLiteral("software\\nueva")));
}

TEST(ClassRegistryTest, HandEditedFileIsReadAndADamagedLineLosesOnlyItself) {
    EntornoTemporal env;
    QDir().mkpath(env.Ruta(QStringLiteral("reg")));
    // The hand-written store has a comment line, a lowercase root and key, a non-ASCII path and a
    // broken dword line. The broken line loses only its own value. The dword after it is hex, so
    // 0000000a reads as 10.
    EscribirBytes(ClassRegistry::RutaAlmacen(),
                  "; a mano\n[hkey_local_machine\\software\\ventalio]\n\"PathINI\"=\"/x/ñ.ini\"\n"
                  "\"Roto\"=dword:zz\n\"InactivityTimer\"=dword:0000000a\n");
    ClassRegistry reg;
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("PathINI")).toString(), QStringLiteral("/x/ñ.ini"));
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer")).toInt(), 10);
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Roto")).toString(), QString());
}

// --- INI files ----------------------------------------------------------------------------

TEST(IniTest, ReadFollowsTheProfileRules) {
    // Each INI test uses its own temporary folder, deleted when the test ends.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("v.ini"));
    const QByteArray largo(300, 'x');
    // Carriage-return endings, a section named in other case, padded key and value, a
    // 300-character value, a repeated key and high bytes are all mixed into one file. A second
    // section matching the same name comes later.
    EscribirBytes(ini, "[Otra]\r\nBBDD=no\r\n[datos VENTALIO]\r\n  bbdd  =   /d/vtl.mcr   \r\nLargo=" + largo +
                           "\r\nBBDD=segunda\r\nComillas=\"  entre  \"\r\nAcentos=A\xf1o \x80\r\n[Datos Ventalio]\r\nURL=tarde\r\n");
    // The key is matched ignoring case and padding, the value is trimmed, and the first occurrence
    // wins over "segunda".
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("BBDD")), QStringLiteral("/d/vtl.mcr"));
    // A longer value is cut to 254 characters.
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("Largo")), QString(254, QLatin1Char('x')));
    // The surrounding double quotes are removed, and the spaces they enclosed are trimmed too.
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("Comillas")), QStringLiteral("entre"));
    // The single high bytes are read as Windows-1252, not as UTF-8, which would reject them.
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("Acentos")), QStringLiteral("Año €"));
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("URL")), QString());  // only the first section counts
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Nada"), QStringLiteral("BBDD")), QString());
    // A missing file reads as an empty string, with no message.
    EXPECT_EQ(LeerIni(dir.filePath(QStringLiteral("no.ini")), QStringLiteral("Datos Ventalio"), QStringLiteral("BBDD")), QString());
}

TEST(IniTest, WriteKeepsEveryOtherLineAndRoundTripsWindows1252) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("v.ini"));
    // The comment line holds bytes that are not valid UTF-8. The exact byte comparison below
    // proves untouched lines are copied byte for byte, not decoded and re-encoded.
    const QByteArray antes =
        "; comentario \x81\xff\r\n[datos ventalio]\r\nBBDD = /d/vtl.mcr\r\ncrc=viejo\r\n\r\n[Otra]\r\nCRC=otra\r\nsin igual\r\n";
    EscribirBytes(ini, antes);
    // Message boxes are recorded instead of shown, so an empty list proves no error box appeared.
    ScriptedMessages msgs;
    // No section is passed: the key goes into the section that LeerIni reads as "Datos Ventalio",
    // found ignoring case. The existing crc line is replaced under the caller's spelling CRC,
    // while the other section's CRC stays.
    EXPECT_TRUE(EscribirIni(ini, QStringLiteral("CRC"), QStringLiteral("1a2b3c4d")));
    // A new key is inserted after the section's last key, before the blank line ahead of [Otra],
    // and its text is stored as Windows-1252 bytes.
    EXPECT_TRUE(EscribirIni(ini, QStringLiteral("URL"), QStringLiteral("http://ñandú.es/€")));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(LeerBytes(ini), QByteArray("; comentario \x81\xff\r\n[datos ventalio]\r\nBBDD = /d/vtl.mcr\r\nCRC=1a2b3c4d\r\n"
                                         "URL=http://\xf1" "and\xfa.es/\x80\r\n\r\n[Otra]\r\nCRC=otra\r\nsin igual\r\n"));
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("url")), QStringLiteral("http://ñandú.es/€"));
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Otra"), QStringLiteral("CRC")), QStringLiteral("otra"));

    // A missing section is added at the end; a missing file is created.
    const QString soloOtra = dir.filePath(QStringLiteral("otra.ini"));
    // The file ends without a newline. A newline is added after A=1 before the missing section is
    // appended, and here the added lines end with a bare newline.
    EscribirBytes(soloOtra, "[Otra]\nA=1");
    EXPECT_TRUE(EscribirIni(soloOtra, QStringLiteral("CRC"), QStringLiteral("x")));
    EXPECT_EQ(LeerBytes(soloOtra), QByteArray("[Otra]\nA=1\n[Datos Ventalio]\nCRC=x\n"));
    const QString nuevo = dir.filePath(QStringLiteral("nuevo.ini"));
    // A missing file in an existing folder is created holding the section and key.
    EXPECT_TRUE(EscribirIni(nuevo, QStringLiteral("CRC"), QStringLiteral("y")));
    EXPECT_EQ(LeerIni(nuevo, QStringLiteral("Datos Ventalio"), QStringLiteral("CRC")), QStringLiteral("y"));
}

TEST(IniTest, WriteFailureIsReportedNotTakenForSuccess) {
    QTemporaryDir dir;
    ScriptedMessages msgs;
    // The folders in this path do not exist, so the write cannot succeed.
    const QString ini = dir.filePath(QStringLiteral("no/existe/v.ini"));
    EXPECT_FALSE(EscribirIni(ini, QStringLiteral("CRC"), QStringLiteral("x")));
    ASSERT_EQ(msgs.shown.size(), 1);
    // The text starts with the error number, padded as shown, followed by the function name and a
    // line break.
    EXPECT_TRUE(msgs.LastText().startsWith(QStringLiteral("Error #  75 generado por EscribirIni\n"))) << qPrintable(msgs.LastText());
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Critical);
    EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Error"));
    // A failed write leaves no file behind at the target path.
    EXPECT_FALSE(QFile::exists(ini));
}

TEST(IniTest, ImporteValidacionMustBeANumber) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("v.ini"));
    // "abc" is not a number, while "3.000,50" counts as one: dot grouping with a comma decimal.
    EscribirBytes(ini, "[Datos Ventalio]\nImporte Validacion=abc\nBueno=3.000,50\n");
    ScriptedMessages msgs;
    // Globals are reset so gblnFinInmediato starts false and the check is seen setting it.
    ReiniciarGlobales();
    // The invalid value is still returned as read. The check's only effects are the flag and the
    // critical message.
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("Importe Validacion")), QStringLiteral("abc"));
    EXPECT_TRUE(gblnFinInmediato);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.LastText(), QStringLiteral("El Valor del Importe Validacion debe existir y ser Numerico\n"
                                              "Consulte con su Administrador del sistema.\n\n"
                                              "La aplicación se cerrará en estos momentos."));
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Critical);
    EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Leer datos Ini"));
    // Only that key, compared with case, is checked.
    ReiniciarGlobales();
    // The lowercase key is read but not checked, even though reading itself ignores case. So
    // neither line sets the flag nor adds a message.
    LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("importe validacion"));
    LeerIni(ini, QStringLiteral("Datos Ventalio"), QStringLiteral("Bueno"));
    EXPECT_FALSE(gblnFinInmediato);
    EXPECT_EQ(msgs.shown.size(), 1);
}

// --- LeerConfiguracion ------------------------------------------------------------------------

namespace {
class ConfiguracionTest : public ::testing::Test {
protected:
    // Each run starts with fresh globals and a registry whose PathINI points at an INI in the
    // temporary folder. A database file is created so the existence check passes. valores keeps
    // the INI keys in order, so a test can change one with Poner before Leer writes the file.
    void SetUp() override {
        ReiniciarGlobales();
        ini = env.Ruta(QStringLiteral("ventalio.ini"));
        datos = env.Ruta(QStringLiteral("datos"));
        QDir().mkpath(datos);
        EscribirBytes(datos + QStringLiteral("/vtl.mcr"), "x");
        ClassRegistry reg;
        reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("PathINI"), ini);
        reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Usuario"), QStringLiteral("PEPE"));
        reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Empresa"), QStringLiteral("Mi Empresa S.L."));
        reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer"), QStringLiteral("10"));
        valores = {
            {QStringLiteral("Importe remesa truncable"), QStringLiteral("30000")},
            {QStringLiteral("Fichero Exportacion"), QStringLiteral("/exp/")},
            {QStringLiteral("Historico"), QStringLiteral("/hist/")},
            {QStringLiteral("BBDD"), datos + QStringLiteral("/vtl.mcr")},
            {QStringLiteral("URL"), QStringLiteral("http://www.ejemplo.es")},
            {QStringLiteral("Copia BBDD"), QStringLiteral("/copias/vtl.mdb")},
            {QStringLiteral("Fichero Filtro Caracteres"), QStringLiteral("/f/filtro.ini")},
            {QStringLiteral("Fichero Cuentas validas"), QStringLiteral("/f/cuentas.ini")},
            {QStringLiteral("Fichero Tipos Documento validos"), QStringLiteral("/f/tipos.ini")},
            {QStringLiteral("CRC"), QStringLiteral("0a1b2c3d")},
            {QStringLiteral("Importe Validacion"), QStringLiteral("3000")},
        };
    }
    // The default locale is left Spanish afterwards, whatever locale the test had set.
    void TearDown() override {
        ReiniciarGlobales();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }
    // Each line goes through CodePages to ANSI bytes with carriage-return endings, as an INI would
    // be written on the program's original platform.
    void EscribirIniPrueba() {
        QByteArray t = "[Datos Ventalio]\r\n";
        for (const auto& [k, v] : valores) t += CodePages::TextoAAnsi(k + QLatin1Char('=') + v) + "\r\n";
        EscribirBytes(ini, t);
    }
    // The INI is rewritten on every call so edits made through Poner take effect. usuario and
    // empresa are cleared so their values must come from this read.
    ResultadoConfiguracion Leer() {
        EscribirIniPrueba();
        usuario.clear();
        empresa.clear();
        // The refusal shown as the logon window shows it.
        Comprobacion aviso;
        // A refusal comes back in aviso instead of being shown. Passing it to MsgBox lets
        // ScriptedMessages record its text, icon and title like any other message.
        const ResultadoConfiguracion r = LeerConfiguracion(usuario, empresa, aviso);
        if (aviso) MsgBox(aviso->texto, MsgButtons::Ok, aviso->icono, aviso->titulo);
        return r;
    }
    // Every entry with exactly this key is changed. An unknown or differently cased key changes
    // nothing and adds no line.
    void Poner(const QString& clave, const QString& valor) {
        for (auto& kv : valores)
            if (kv.first == clave) kv.second = valor;
    }

    EntornoTemporal env;
    ScriptedMessages msgs;
    QString ini, datos, usuario, empresa;
    QList<std::pair<QString, QString>> valores;
};
}  // namespace

TEST_F(ConfiguracionTest, ReadsEverySettingIntoItsGlobal) {
    ASSERT_EQ(Leer(), ResultadoConfiguracion::Correcta);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(usuario, QStringLiteral("PEPE"));
    EXPECT_EQ(empresa, QStringLiteral("Mi Empresa S.L."));
    EXPECT_EQ(glngInactividad, 10);
    EXPECT_EQ(glngImporteTruncable, 30000);
    // The whole-number threshold is also kept as text grouped with the locale's thousands
    // separator: 30000 becomes 30.000 under Spanish.
    EXPECT_EQ(gstrImporteTruncable, QStringLiteral("30.000"));
    EXPECT_EQ(gstrRutaExportacion, QStringLiteral("/exp/"));
    EXPECT_EQ(gstrRutaHistorico, QStringLiteral("/hist/"));
    EXPECT_EQ(gstrRutaBBDD, datos + QStringLiteral("/vtl.mcr"));
    EXPECT_EQ(gstrURL, QStringLiteral("http://www.ejemplo.es"));
    EXPECT_EQ(gstrRutaCopiaBBDD, QStringLiteral("/copias/vtl.mdb"));
    EXPECT_EQ(gstrFicheroFiltro, QStringLiteral("/f/filtro.ini"));
    EXPECT_EQ(gstrFicheroCuentas, QStringLiteral("/f/cuentas.ini"));
    EXPECT_EQ(gstrFicheroTiposDoc, QStringLiteral("/f/tipos.ini"));
    EXPECT_EQ(gstrCRCEmpresa, QStringLiteral("0a1b2c3d"));
    EXPECT_EQ(gstrImporteValidacion, QStringLiteral("3000"));
    // The company file path is built from the program folder that EntornoTemporal set, not from
    // any INI value.
    EXPECT_EQ(gstrFicheroEmpresa, env.Ruta(QStringLiteral("programa/Telvora_Empresa.INI")));

    // A second run re-reads and overwrites.
    Poner(QStringLiteral("URL"), QStringLiteral("http://otra.es"));
    // A blank InactivityTimer is read as 0 rather than stopping the start.
    ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer"), QStringLiteral("   "));
    ASSERT_EQ(Leer(), ResultadoConfiguracion::Correcta);
    EXPECT_EQ(gstrURL, QStringLiteral("http://otra.es"));
    EXPECT_EQ(glngInactividad, 0);
}

TEST_F(ConfiguracionTest, ThresholdRoundsHalfToEvenAndGroupsThousands) {
    struct Caso { const char* texto; long numero; const char* es; const char* en; };
    const Caso casos[] = {
        {"30000", 30000, "30.000", "30,000"},
        {"1234", 1234, "1.234", "1,234"},
        {"999", 999, "999", "999"},
        {"0", 0, "0", "0"},
        {"1234567", 1234567, "1.234.567", "1,234,567"},
    };
    for (const Caso& c : casos) {
        for (bool ingles : {false, true}) {
            QLocale::setDefault(ingles ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Spanish, QLocale::Spain));
            Poner(QStringLiteral("Importe remesa truncable"), QString::fromLatin1(c.texto));
            ASSERT_EQ(Leer(), ResultadoConfiguracion::Correcta) << c.texto;
            // The stored number is the same in both locales; only the grouping separator of the
            // text changes.
            EXPECT_EQ(glngImporteTruncable, c.numero);
            EXPECT_EQ(gstrImporteTruncable, QString::fromLatin1(ingles ? c.en : c.es));
        }
    }
    // Fractions in the locale's notation: an exact half goes to the even neighbour.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Fractions use the locale's comma and round half to even: 30000,5 gives 30000, 30001,5 gives
    // 30002, and 30000,51 is above half so it gives 30001.
    const std::pair<const char*, long> fracciones[] = {{"30000,5", 30000}, {"30001,5", 30002}, {"30000,51", 30001}};
    for (const auto& [texto, numero] : fracciones) {
        Poner(QStringLiteral("Importe remesa truncable"), QString::fromLatin1(texto));
        ASSERT_EQ(Leer(), ResultadoConfiguracion::Correcta) << texto;
        EXPECT_EQ(glngImporteTruncable, numero) << texto;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Under the US locale the dot is the decimal separator, so 2.5 is an exact half and rounds to
    // the even 2.
    Poner(QStringLiteral("Importe remesa truncable"), QStringLiteral("2.5"));
    ASSERT_EQ(Leer(), ResultadoConfiguracion::Correcta);
    EXPECT_EQ(glngImporteTruncable, 2);
}

TEST_F(ConfiguracionTest, EachFailedCheckStopsWithItsMessage) {
    const QString aviso11266 = QStringLiteral("Fichero INI no encontrado en la ruta del registro.\nConsulte con el administrador.");
    const QString aviso11384 =
        QStringLiteral("Debe introducir un importe en el fichero INI para determinar si una remesa es truncable o no.");
    struct Caso {
        QString nombre;
        std::function<void()> preparar;
        QString mensaje;  // empty: stops without a message
    };
    // Each case breaks one input after SetUp has restored the rest. A threshold of 99999999999
    // exceeds a 32-bit signed integer and is refused with the same message as a blank or
    // non-numeric one.
    const QList<Caso> casos = {
        {QStringLiteral("sin PathINI"), [] { ClassRegistry().DeleteSubKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("PathINI")); },
         aviso11266},
        {QStringLiteral("PathINI a un fichero que no existe"),
         [this] { ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("PathINI"), ini + QStringLiteral(".no")); },
         aviso11266},
        {QStringLiteral("umbral en blanco"), [this] { Poner(QStringLiteral("Importe remesa truncable"), QStringLiteral("  ")); }, aviso11384},
        {QStringLiteral("umbral no numérico"), [this] { Poner(QStringLiteral("Importe remesa truncable"), QStringLiteral("abc")); },
         aviso11384},
        {QStringLiteral("BBDD en blanco"), [this] { Poner(QStringLiteral("BBDD"), QString()); },
         QStringLiteral("Debe introducir la ruta de la Base de Datos en el fichero INI.")},
        {QStringLiteral("BBDD sin fichero"), [this] { Poner(QStringLiteral("BBDD"), datos + QStringLiteral("/otra.mdb")); },
         QStringLiteral("Base de Datos no encontrada en la ruta indicada en el fichero INI.")},
        {QStringLiteral("InactivityTimer no numérico"),
         [] { ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer"), QStringLiteral("abc")); },
         QStringLiteral("El valor \"InactivityTimer\" del registro debe ser un número entero.\nConsulte con el administrador.")},
        {QStringLiteral("umbral de más de 32 bits"),
         [this] { Poner(QStringLiteral("Importe remesa truncable"), QStringLiteral("99999999999")); }, aviso11384},
    };
    for (const Caso& c : casos) {
        // SetUp runs again to undo the previous case: it rewrites the registry values, recreates
        // the database file and resets valores. The fixture's folder and message list persist,
        // hence the clear that follows.
        SetUp();
        msgs.shown.clear();
        c.preparar();
        // A marker value in gstrURL shows that the reading stopped before that global was
        // assigned.
        gstrURL = QStringLiteral("previa");
        EXPECT_EQ(Leer(), ResultadoConfiguracion::Detenida) << qPrintable(c.nombre);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << qPrintable(c.nombre);
        } else {
            ASSERT_EQ(msgs.shown.size(), 1) << qPrintable(c.nombre);
            EXPECT_EQ(msgs.LastText(), c.mensaje) << qPrintable(c.nombre);
            // These refusals use the exclamation icon, unlike the critical box of the Importe
            // Validacion check.
            EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Exclamation);
            EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
        }
        EXPECT_EQ(gstrURL, QStringLiteral("previa")) << qPrintable(c.nombre);  // not reached: keeps its value
    }
}

TEST_F(ConfiguracionTest, ImporteValidacionMissingEndsTheProgramAtOnce) {
    // A non-numeric and an empty value both end the program at once, rather than giving the
    // Detenida result the other checks give.
    for (const QString& valor : {QStringLiteral("abc"), QString()}) {
        SetUp();
        msgs.shown.clear();
        Poner(QStringLiteral("Importe Validacion"), valor);
        EXPECT_EQ(Leer(), ResultadoConfiguracion::FinInmediato);
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Leer datos Ini"));
        EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Critical);
        EXPECT_TRUE(gblnFinInmediato);
    }
}

TEST_F(ConfiguracionTest, DatabaseMayBeTheMcrFormOrTheFirstRunTemplate) {
    // With the configured .mdb absent and no .mcr beside it, the start stops.
    QFile::remove(datos + QStringLiteral("/vtl.mcr"));
    Poner(QStringLiteral("BBDD"), datos + QStringLiteral("/vtl.mdb"));
    EXPECT_EQ(Leer(), ResultadoConfiguracion::Detenida);

    // The configured path names .mdb, but a file with the same stem and the .mcr extension
    // satisfies the check.
    EscribirBytes(datos + QStringLiteral("/vtl.mcr"), "x");  // only the .mcr form exists
    EXPECT_EQ(Leer(), ResultadoConfiguracion::Correcta);

    QFile::remove(datos + QStringLiteral("/vtl.mcr"));
    // With no database file at all, an INICIO.MCR template in the database's folder also lets the
    // start go on, and the global keeps the configured .mdb path.
    EscribirBytes(datos + QStringLiteral("/INICIO.MCR"), "x");  // first run, template in any case
    EXPECT_EQ(Leer(), ResultadoConfiguracion::Correcta);
    EXPECT_EQ(gstrRutaBBDD, datos + QStringLiteral("/vtl.mdb"));

    // A template elsewhere does not count, and the folder part is never changed in case.
    QFile::remove(datos + QStringLiteral("/INICIO.MCR"));
    // The template sits one folder above the database's folder, so it is not found.
    EscribirBytes(env.Ruta(QStringLiteral("inicio.mcr")), "x");
    EXPECT_EQ(Leer(), ResultadoConfiguracion::Detenida);
}

TEST(ClavesSecretasTest, RegistryOverridesTheDefaults) {
    EntornoTemporal env;
    // With no registry values, each reader returns its default.
    EXPECT_EQ(LeerClaveBBDD(), ClaveBBDDPorDefecto());
    EXPECT_EQ(LeerClaveAdministrador(), ClaveAdministradorPorDefecto());
    ClassRegistry reg;
    reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("ClaveBBDD"), QStringLiteral("otra-clave"));
    // The value name is matched ignoring case, so the lowercase spelling still overrides the
    // default.
    reg.CreateKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("software\\ventalio"), QStringLiteral("claveadministrador"),
                       QStringLiteral("Secreta1"));
    EXPECT_EQ(LeerClaveBBDD(), QStringLiteral("otra-clave"));
    EXPECT_EQ(LeerClaveAdministrador(), QStringLiteral("Secreta1"));
}

// --- values in other forms, unreadable lines, the store's mode -------------------------------

TEST(ClassRegistryTest, StringsAndNumbersWrittenAsRawBytesReadAsInTheirOwnForm) {
    EntornoTemporal env;
    QDir().mkpath(env.Ruta(QStringLiteral("reg")));
    // hex(4) stores a DWORD as four little-endian bytes, so 0a,00,00,00 is 10 and ff,ff,ff,7f is
    // 0x7fffffff. hex(1) stores a string as terminated UTF-16LE bytes.
    EscribirBytes(ClassRegistry::RutaAlmacen(),
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ventalio]\n"
                  "\"InactivityTimer\"=hex(4):0a,00,00,00\n"
                  "\"PathINI\"=hex(1):2f,00,f1,00,2e,00,69,00,6e,00,69,00,00,00\n"
                  "\"Grande\"=hex(4):ff,ff,ff,7f\n");
    ClassRegistry reg;
    const QVariant inactividad = reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer"));
    EXPECT_EQ(inactividad.typeId(), QMetaType::Int);
    EXPECT_EQ(inactividad.toInt(), 10);
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("PathINI")).toString(), QStringLiteral("/ñ.ini"));
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Grande")).toInt(), 0x7fffffff);
    // TipoValor reports the value's type whichever line form held it, matches the name ignoring
    // case, and gives 0 when the value is absent.
    EXPECT_EQ(reg.TipoValor(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("inactivitytimer")), REG_DWORD);
    EXPECT_EQ(reg.TipoValor(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("PathINI")), REG_SZ);
    EXPECT_EQ(reg.TipoValor(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("NoExiste")), 0);

    // Writing another value keeps both, with the same meaning.
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Usuario"), QStringLiteral("PEPE")));
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer")).toInt(), 10);
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("PathINI")).toString(), QStringLiteral("/ñ.ini"));
}

TEST(ClassRegistryTest, AnUnreadableLineIsKeptWhenTheFileIsWrittenAgain) {
    EntornoTemporal env;
    QDir().mkpath(env.Ruta(QStringLiteral("reg")));
    EscribirBytes(ClassRegistry::RutaAlmacen(),
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ventalio]\n"
                  "\"InactivityTimer\"=dword:zz\n"
                  "\"Corto\"=hex(4):0a,00\n"
                  "\"Expandible\"=hex(2):25,00,50,00,25,00,00,00\n");
    ClassRegistry reg;
    // An unparsable dword and a hex(4) of only two bytes both report ValorIlegible.
    EXPECT_EQ(reg.TipoValor(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer")), ClassRegistry::ValorIlegible);
    EXPECT_EQ(reg.TipoValor(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Corto")), ClassRegistry::ValorIlegible);
    // The hex(2) line parses as an expandable string, yet QueryKey still returns it empty.
    EXPECT_EQ(reg.TipoValor(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Expandible")), REG_EXPAND_SZ);
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Expandible")).toString(), QString());
    // Rewriting the store for another value copies the unreadable and unsupported lines back
    // verbatim.
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Usuario"), QStringLiteral("PEPE")));
    const QByteArray despues = LeerBytes(ClassRegistry::RutaAlmacen());
    EXPECT_TRUE(despues.contains("\"InactivityTimer\"=dword:zz\n")) << despues.constData();
    EXPECT_TRUE(despues.contains("\"Corto\"=hex(4):0a,00\n")) << despues.constData();
    EXPECT_TRUE(despues.contains("\"Expandible\"=hex(2):25,00,50,00,25,00,00,00\n")) << despues.constData();
    // Setting the value itself replaces the unreadable line.
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer"), QStringLiteral("5")));
    EXPECT_EQ(reg.QueryKey(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("InactivityTimer")).toString(), QStringLiteral("5"));
    // The old unreadable text is gone once the value itself has been set.
    EXPECT_FALSE(LeerBytes(ClassRegistry::RutaAlmacen()).contains("dword:zz"));
}

TEST(ClassRegistryTest, TheStoreIsPrivateWhenNewOrHoldingASecret) {
    EntornoTemporal env;
    // With this umask a new file would normally be readable by group and others, so an owner-only
    // mode has to be set by the store itself.
    const mode_t antes = ::umask(022);
    ClassRegistry reg;
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Usuario"), QStringLiteral("PEPE")));
    EXPECT_EQ(QFile::permissions(ClassRegistry::RutaAlmacen()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // An existing store keeps the mode it was given, until a secret goes into it.
    QFile::setPermissions(ClassRegistry::RutaAlmacen(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                                            QFile::ReadGroup | QFile::ReadOther);
    // A write of an ordinary value leaves the mode widened above untouched.
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("Empresa"), QStringLiteral("E")));
    EXPECT_TRUE(QFile::permissions(ClassRegistry::RutaAlmacen()) & QFile::ReadOther);
    // Writing ClaveBBDD narrows the file back to owner read and write.
    ASSERT_TRUE(reg.CreateKeyValue(HKEY_LOCAL_MACHINE, kClave, QStringLiteral("ClaveBBDD"), QStringLiteral("secreta")));
    EXPECT_EQ(QFile::permissions(ClassRegistry::RutaAlmacen()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // After several rewrites, no other file is left beside the store in its folder.
    EXPECT_EQ(QDir(env.Ruta(QStringLiteral("reg"))).entryList(QDir::Files), QStringList{QStringLiteral("registro.reg")});
    ::umask(antes);
}

TEST_F(ConfiguracionTest, ARegistryValueThatCannotBeReadStopsTheStartNamingIt) {
    // Three forms of InactivityTimer that start-up refuses: an expandable string, an unparsable
    // dword and an eight-byte hex(b).
    const QByteArray formas[] = {"hex(2):31,00,30,00,00,00", "dword:zz", "hex(b):0a,00,00,00,00,00,00,00"};
    for (const QByteArray& forma : formas) {
        // The store written by SetUp is edited in place. The value's line, from its name up to the
        // newline, is swapped out and every other line is kept.
        QByteArray t = LeerBytes(ClassRegistry::RutaAlmacen());
        const qsizetype i = t.indexOf("\"InactivityTimer\"=");
        ASSERT_GE(i, 0);
        // mid starts at the newline, so the newline itself is kept and the next line stays
        // separate.
        t = t.left(i) + "\"InactivityTimer\"=" + forma + t.mid(t.indexOf('\n', i));
        EscribirBytes(ClassRegistry::RutaAlmacen(), t);
        msgs.shown.clear();
        // Start-up stops with a single message that names the value and says it cannot be read.
        EXPECT_EQ(Leer(), ResultadoConfiguracion::Detenida) << forma.constData();
        ASSERT_EQ(msgs.shown.size(), 1) << forma.constData();
        EXPECT_TRUE(msgs.LastText().contains(QStringLiteral("\"InactivityTimer\""))) << qPrintable(msgs.LastText());
        EXPECT_TRUE(msgs.LastText().contains(QStringLiteral("no se puede leer"))) << qPrintable(msgs.LastText());
        // Nothing was written over it.
        EXPECT_TRUE(LeerBytes(ClassRegistry::RutaAlmacen()).contains("\"InactivityTimer\"=" + forma));
    }
    // As raw bytes of a number it is read.
    QByteArray t = LeerBytes(ClassRegistry::RutaAlmacen());
    const qsizetype i = t.indexOf("\"InactivityTimer\"=");
    // A four-byte hex(4) DWORD is accepted and read as 10.
    t = t.left(i) + "\"InactivityTimer\"=hex(4):0a,00,00,00" + t.mid(t.indexOf('\n', i));
    EscribirBytes(ClassRegistry::RutaAlmacen(), t);
    EXPECT_EQ(Leer(), ResultadoConfiguracion::Correcta);
    EXPECT_EQ(glngInactividad, 10);
}

TEST_F(ConfiguracionTest, ABackupPathWhereTheProgramKeepsItsOwnFilesStopsTheStart) {
    for (const QString& nombre : {QStringLiteral("vtlbd1.mcr"), QStringLiteral("vtltemp.mcr"), QStringLiteral("vtl.mcr"),
                                  QStringLiteral("vtlbd1.mdb"), QStringLiteral("INICIO.MCR")}) {
        // Only vtl.mcr exists in the folder, so each of these names is refused by name, not
        // because a file is there. The message quotes the key «Copia BBDD».
        Poner(QStringLiteral("Copia BBDD"), datos + QStringLiteral("/") + nombre);
        msgs.shown.clear();
        EXPECT_EQ(Leer(), ResultadoConfiguracion::Detenida) << qPrintable(nombre);
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_TRUE(msgs.LastText().contains(QStringLiteral("«Copia BBDD»"))) << qPrintable(msgs.LastText());
    }
    // Another file name in the same folder is accepted.
    Poner(QStringLiteral("Copia BBDD"), datos + QStringLiteral("/copia.mdb"));
    EXPECT_EQ(Leer(), ResultadoConfiguracion::Correcta);
}
