// Users-and-companies import: record layout, line ends, refused records, re-import and the
// stored fingerprint.
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Ini.h"
#include "app/Recursos.h"
#include "base/CerrojoFichero.h"
#include "companies/CImportacionOrdenantes.h"
#include "programa/Composicion.h"
#include "data/ClassRegistry.h"
#include "data/cConexion.h"
#include "logon/HashClave.h"
#include "support/AntesDeEscribir.h"
#include "support/FicherosPrueba.h"
#include "support/ImprimirQString.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

namespace {

// Expected text of the single message a successful run shows. The tests compare it against what
// the scripted message box recorded.
const QString kExito = QStringLiteral("Importación realizada con exito");
// Expected text when no user was written. It appears both for a CRLF file and for an empty file.
const QString kNada = QStringLiteral("No se Importó ningún usuario.\r\nFormato de archivo Incorrecto.");

QString Linea(int n) {
    return QStringLiteral("Error en la linea %1 faltan datos necesarios.\r\n Los datos necesarios son : \r\n"
                          "CIF de Empresa.\r\nCuenta de Empresa.")
        .arg(n);
}

// One record of the layout; 109 characters, or 169 with description and alias.
QByteArray Registro(const QString& usuario, const QString& nombre, const QString& cif, const QString& empresa,
                    const QString& entidad = QStringLiteral("2100"), const QString& oficina = QStringLiteral("0418"),
                    const QString& parte1 = QStringLiteral("45"), const QString& parte2 = QStringLiteral("0200051"),
                    const QString& desc = {}, const QString& alias = {}) {
    // Field widths are 7 user, 12 filler, 30 name, 10 CIF, 30 company, 4 entity, 4 office, 2 and 7
    // account parts, and 3 trailer, which sum to 109. leftJustified with truncate set pads short
    // values with spaces and cuts long ones, so every column starts at a fixed offset.
    QString r = usuario.leftJustified(7, QLatin1Char(' '), true) + QString(12, QLatin1Char('x')) +
                nombre.leftJustified(30, QLatin1Char(' '), true) + cif.leftJustified(10, QLatin1Char(' '), true) +
                empresa.leftJustified(30, QLatin1Char(' '), true) + entidad.leftJustified(4, QLatin1Char(' '), true) +
                oficina.leftJustified(4, QLatin1Char(' '), true) + parte1.leftJustified(2, QLatin1Char(' '), true) +
                parte2.leftJustified(7, QLatin1Char(' '), true) + QStringLiteral("zzz");
    // Description and alias are added together when either is given. A record is therefore 109 or
    // 169 characters, never in between.
    if (!desc.isEmpty() || !alias.isEmpty())
        r += desc.leftJustified(30, QLatin1Char(' '), true) + alias.leftJustified(30, QLatin1Char(' '), true);
    // The text becomes code-page bytes, one byte per character. That is why the record with "ñ"
    // and "€" still measures 109.
    return CodePages::TextoAAnsi(r);
}

// Rebuilds the account key the import is expected to store. The key is entity, office, CalcularDC
// of those two, then a number made of "0" plus both parts. For 0999/0001/12/3456789 the number is
// "0123456789".
QString CuentaDe(const QString& entidad, const QString& oficina, const QString& parte1, const QString& parte2) {
    const QString numero = QStringLiteral("0") + parte1 + parte2;
    return entidad + oficina + CalcularDC(entidad + oficina, numero) + numero;
}

class ImportacionTest : public ::testing::Test {
protected:
    // Every test runs against private files in the temporary folder. The registry is redirected
    // through an environment variable, PathINI points at a fresh ini, and the prefix list is
    // written to cuentas.ini. The fixed records kR1 to kR3 all pass that prefix list.
    void SetUp() override {
        ReiniciarGlobales();
        ASSERT_TRUE(dir.isValid());
        // Saved so TearDown can put the variable back, or remove it if it was unset.
        antiguoRegistro = qgetenv("VENTALIO_REGISTRY");
        qputenv("VENTALIO_REGISTRY", dir.filePath(QStringLiteral("registro.reg")).toLocal8Bit());
        ini = dir.filePath(QStringLiteral("ventalio.ini"));
        ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), QStringLiteral("PathINI"), ini);
        gstrFicheroCuentas = dir.filePath(QStringLiteral("cuentas.ini"));
        Escribir(gstrFicheroCuentas, "[Cuentas]\r\nP1=012\r\nP2=45\r\n");
        // The test database is built only after the registry and ini paths are in place. As the
        // counts of 1 after refused runs show, it starts with one user row.
        db = std::make_unique<TestDb>();
    }
    void TearDown() override {
        // No password is in the database in clear or scrambled form.
        EXPECT_EQ(TestDb::UsuariosConClaveSinHash().join(u',').toStdString(), "");
        // The database is closed before the registry variable is restored, while paths still point
        // at the temporary folder.
        db.reset();
        if (antiguoRegistro.isNull()) qunsetenv("VENTALIO_REGISTRY");
        else qputenv("VENTALIO_REGISTRY", antiguoRegistro);
        ReiniciarGlobales();
    }
    static void Escribir(const QString& ruta, const QByteArray& contenido) {
        ASSERT_TRUE(EscribirFichero(ruta, contenido));
    }
    // Always the same path, so each call replaces the previous content. The re-import tests rely
    // on importing the same path twice.
    QString Fichero(const QByteArray& contenido) {
        const QString ruta = dir.filePath(QStringLiteral("Telvora_Empresa.INI"));
        Escribir(ruta, contenido);
        return ruta;
    }
    // Runs a one-value query, optionally with positional parameters, and reads the value as an
    // integer count.
    qlonglong N(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p).toLongLong(); }
    // The run, its messages shown in order as the logon window shows them.
    static void Importar(const QString& ruta, const PeticionImportacionUsuarios& peticion = {}) {
        // Importacion returns the messages instead of showing them. Each one is passed to MsgBox,
        // which ScriptedMessages records in order into msgs.shown.
        for (const Rechazo& m : ImportadorUsuariosEmpresas().Importacion(ruta, peticion))
            MsgBox(m.texto, MsgButtons::Ok, m.icono, m.titulo);
    }
    // The fingerprint the import stored in the ini. It is an empty string when none was ever
    // written.
    QString CrcGuardado() { return LeerPerfil(ini, SeccionDatosVentalio(), QStringLiteral("CRC")); }
    // zlib crc32 of the raw bytes as 8 lowercase hex digits, zero padded. For empty input this is
    // "00000000".
    static QString Crc(const QByteArray& b) {
        return QStringLiteral("%1").arg(uLong(crc32(0L, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size()))), 8, 16,
                                        QLatin1Char('0'));
    }

    // All files written by a test live here and are removed with the fixture.
    QTemporaryDir dir;
    QByteArray antiguoRegistro;
    QString ini;
    std::unique_ptr<TestDb> db;
    ScriptedMessages msgs;
};

// kR1 and kR3 share CIF and company but differ in the account's last digit. Together they give one
// company with two accounts. kR2 is a second company and the only long record, carrying
// description and alias.
const QByteArray kR1 = Registro(QStringLiteral("U1"), QStringLiteral("Usuario Uno"), QStringLiteral("B12345674"),
                                QStringLiteral("Empresa Uno"));
const QByteArray kR2 = Registro(QStringLiteral("U2"), QStringLiteral("Usuario Dos"), QStringLiteral("A58818501"),
                                QStringLiteral("Empresa Dos"), QStringLiteral("0999"), QStringLiteral("0001"),
                                QStringLiteral("12"), QStringLiteral("3456789"), QStringLiteral("Descripción"),
                                QStringLiteral("Alias"));
const QByteArray kR3 = Registro(QStringLiteral("U3"), QStringLiteral("Usuario Tres"), QStringLiteral("B12345674"),
                                QStringLiteral("Empresa Uno"), QStringLiteral("2100"), QStringLiteral("0418"),
                                QStringLiteral("45"), QStringLiteral("0200052"));

}  // namespace

TEST_F(ImportacionTest, ThreeRecordsWithFinalLineFeed) {
    // Every record, the last included, ends with a bare line feed.
    const QByteArray contenido = kR1 + "\n" + kR2 + "\n" + kR3 + "\n";
    Importar(Fichero(contenido));
    EXPECT_EQ(msgs.Texts(), QStringList{kExito});
    EXPECT_EQ(msgs.shown.last().title, CargarRecurso(10771));
    // Imported users get no password, permissions '0010' and Activo -1.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario IN ('U1','U2','U3')"
                               " AND Pasword IS NULL AND Permisos = '0010' AND Activo = -1")),
              3);
    // The three records yield two companies, because kR1 and kR3 share one. They also yield three
    // accounts and three links of each kind.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes WHERE Importada = 1")), 2);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes")), 3);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios")), 3);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios")), 3);
    const QString cuenta2 = CuentaDe(QStringLiteral("0999"), QStringLiteral("0001"), QStringLiteral("12"), QStringLiteral("3456789"));
    // The long record's description and alias land on its account, and IBAN is left empty.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE IdCuenta = ? AND IdOrdenante = 'A58818501'"
                               " AND DescCuenta = 'Descripción' AND AliasCuenta = 'Alias' AND IBAN = ''"),
                {cuenta2}),
              1);
    // The stored fingerprint is the CRC of the whole file as read.
    EXPECT_EQ(CrcGuardado(), Crc(contenido));
}

TEST_F(ImportacionTest, ColumnsAreCutFromTheDecodedAnsiText) {
    // "ñ", "€" and "·" are one byte each in the file: the columns after them stay in place.
    const QByteArray r = Registro(QStringLiteral("Ñ1"), QStringLiteral("Peña € · Ñ"), QStringLiteral("B12345674"),
                                  QStringLiteral("Compañía €"));
    // 109 bytes confirms the non-ASCII characters took one byte each.
    ASSERT_EQ(r.size(), 109);
    Importar(Fichero(r + "\n"));
    EXPECT_EQ(msgs.Texts(), QStringList{kExito});
    cConexion& c = gobjConexion();
    // The user code is looked up in lower case ("ñ1" for "Ñ1"), while the name keeps its case.
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT Nombre FROM Usuarios WHERE CodUsuario = ?"), {QStringLiteral("ñ1")}).toString(),
              QStringLiteral("Peña € · Ñ"));
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT Nombre FROM Ordenantes WHERE Idordenante = 'B12345674'")).toString(),
              QStringLiteral("Compañía €"));
}

TEST_F(ImportacionTest, MissingFinalLineFeedDropsTheLastRecord) {
    // kR3 has no line feed after it.
    Importar(Fichero(kR1 + "\n" + kR2 + "\n" + kR3));
    EXPECT_EQ(msgs.Texts(), QStringList{kExito});
    // Only U1 and U2 are written, yet the success message is still shown.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario IN ('U1','U2','U3')")), 2);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario = 'U3'")), 0);
}

// With CRLF line ends no record is accepted, and only the starting user row remains. The
// fingerprint is stored all the same.
TEST_F(ImportacionTest, CrLfImportsNothingAndStillStoresTheFingerprint) {
    const QByteArray contenido = kR1 + "\r\n" + kR2 + "\r\n";
    Importar(Fichero(contenido));
    EXPECT_EQ(msgs.Texts(), QStringList{kNada});
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios")), 1);
    EXPECT_EQ(CrcGuardado(), Crc(contenido));

    // An empty file also yields kNada. It overwrites the stored fingerprint with the CRC of no
    // bytes.
    Importar(Fichero(QByteArray()));
    EXPECT_EQ(msgs.LastText(), kNada);
    EXPECT_EQ(CrcGuardado(), QStringLiteral("00000000"));
}

TEST_F(ImportacionTest, RefusedRecordsAreReportedWithTheirLineNumber) {
    // Record 1 is one character short of the layout and is refused.
    const QByteArray corto = kR1.left(108);
    // Record 2 is exactly 109 characters with a hyphenated CIF, and it is accepted.
    const QByteArray exacto = Registro(QStringLiteral("U109"), QStringLiteral("Justo"), QStringLiteral("B-12345674"),
                                       QStringLiteral("Empresa Guiones"));
    ASSERT_EQ(exacto.size(), 109);
    // Records 3 to 6 are refused for a bad CIF check character, an empty company, a letter in the
    // office (with a bad CIF as well), and an account whose "099" number is outside the prefix
    // list.
    const QByteArray cifMalo = Registro(QStringLiteral("UC"), QStringLiteral("C"), QStringLiteral("B12345675"), QStringLiteral("X"));
    const QByteArray sinNombre = Registro(QStringLiteral("UN"), QStringLiteral("N"), QStringLiteral("B12345674"), QString());
    const QByteArray oficinaMala = Registro(QStringLiteral("UO"), QStringLiteral("O"), QStringLiteral("B12345675"),
                                            QStringLiteral("X"), QStringLiteral("2100"), QStringLiteral("04A8"));
    const QByteArray sinPrefijo = Registro(QStringLiteral("UP"), QStringLiteral("P"), QStringLiteral("B12345674"),
                                           QStringLiteral("X"), QStringLiteral("0999"), QStringLiteral("0001"),
                                           QStringLiteral("99"), QStringLiteral("1234567"));
    Importar(
        Fichero(corto + "\n" + exacto + "\n" + cifMalo + "\n" + sinNombre + "\n" + oficinaMala + "\n" + sinPrefijo + "\n"));
    // Each refusal uses the same text with only its line number changed. The success message still
    // closes the run.
    EXPECT_EQ(msgs.Texts(), QStringList({Linea(1), Linea(3), Linea(4), Linea(5), Linea(6), kExito}));
    // The count is the starting row plus U109.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios")), 2);
    // The hyphen is dropped from the stored CIF.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes WHERE Idordenante = 'B12345674' AND Nombre = 'Empresa Guiones'")), 1);
    // The one account comes from a 109-character record, so description and alias are empty.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE DescCuenta = '' AND AliasCuenta = ''")), 1);
}

TEST_F(ImportacionTest, ReImportLeavesTheSameRowsAndKeepsTheStoredIban) {
    const QString ruta = Fichero(kR1 + "\n" + kR2 + "\n" + kR3 + "\n");
    Importar(ruta);
    const QString cuenta1 = CuentaDe(QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"), QStringLiteral("0200051"));
    const QString iban = CalcularDCIBAN(cuenta1);
    cConexion& c = gobjConexion();
    // Simulates later edits that the second import must not undo: a set IBAN, a hashed password
    // and changed permissions and name.
    c.Execute(QStringLiteral("UPDATE Cuentas_Ordenantes SET IBAN = ? WHERE IdCuenta = ?"), false, {iban, cuenta1});
    const QString hash = CalcularHashClave(QStringLiteral("elegida"));
    c.Execute(QStringLiteral("UPDATE Usuarios SET Pasword = ?, Permisos = '0011', Nombre = 'Cambiado' WHERE CodUsuario = 'U1'"),
              false, {hash});

    const char* tablas[] = {"Usuarios", "Ordenantes", "Cuentas_Ordenantes", "ordenantes_Usuarios", "Cuentas_ordenantes_Usuarios"};
    QList<qlonglong> antes;
    // Row counts of every table the import writes, taken before the second run.
    for (const char* t : tablas) antes << N(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t)));
    Importar(ruta);
    // Equal counts show the second run adds no duplicate rows in any table.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tablas[i]))), antes[i]) << tablas[i];

    // The IBAN, password and permissions survive, while the name is overwritten with the file's
    // value.
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT IBAN FROM Cuentas_Ordenantes WHERE IdCuenta = ?"), {cuenta1}).toString(), iban);
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT Nombre FROM Usuarios WHERE CodUsuario = 'U1'")).toString(), QStringLiteral("Usuario Uno"));
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT Pasword FROM Usuarios WHERE CodUsuario = 'U1'")).toString(), hash);
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT Permisos FROM Usuarios WHERE CodUsuario = 'U1'")).toString(), QStringLiteral("0011"));
}

// The offer at start rests on the fingerprint read then. Another copy imports the file, and an
// administrator renames its company, just as this copy's run begins: this run imports nothing
// and says nothing. A file whose fingerprint is not the stored one is imported.
TEST_F(ImportacionTest, AnOfferedFileAnotherCopyImportsAsTheRunBeginsIsNotImportedAgain) {
    const QByteArray contenido = kR1 + "\n";
    const QString ruta = Fichero(contenido);
    PeticionImportacionUsuarios oferta;
    oferta.soloSiNueva = true;
    bool otra = false;
    // The hook fires while this run waits for the turn lock. Inside it, another full import of the
    // same file runs and the company is then renamed, so when this run proceeds the stored
    // fingerprint already matches the file.
    CerrojoFichero::FijarGanchoPruebaEsperar([&](const QString&) {
        otra = true;
        ImportadorUsuariosEmpresas().Importacion(ruta);  // the other copy's run
        gobjConexion().Execute(QStringLiteral("UPDATE Ordenantes SET Nombre = 'Renombrada' WHERE Idordenante = 'B12345674'"), false);
    });
    Importar(ruta, oferta);
    // Cleared so later imports in this test do not trigger the simulated copy again.
    CerrojoFichero::FijarGanchoPruebaEsperar({});
    EXPECT_TRUE(otra);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.LastText().toStdString();
    // The rename survives, showing this run wrote nothing to the company.
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Nombre FROM Ordenantes WHERE Idordenante = 'B12345674'")).toString(),
              QStringLiteral("Renombrada"));
    EXPECT_EQ(CrcGuardado(), Crc(contenido));

    // New content has a different fingerprint, so the same offer request imports it.
    const QByteArray otro = kR1 + "\n" + kR2 + "\n";
    Importar(Fichero(otro), oferta);
    EXPECT_EQ(msgs.Texts(), QStringList{kExito});
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario = 'U2'")), 1);
    EXPECT_EQ(CrcGuardado(), Crc(otro));
}

// The file is replaced by another content (another user's U2 added) as the run writes the
// records it read, offered at start or imported by command: the fingerprint stored is the one of
// what was imported, so the new content is offered at the next start, and imported then.
class ImportacionReemplazada : public ImportacionTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks soloSiNueva, that is, the offer at start or the import command.
TEST_P(ImportacionReemplazada, KeepsTheFingerprintOfWhatWasImported) {
    const QByteArray leido = kR1 + "\n";
    const QByteArray nuevo = kR1 + "\n" + kR2 + "\n";
    const QString ruta = Fichero(leido);
    PeticionImportacionUsuarios peticion;
    peticion.soloSiNueva = GetParam();
    {
        // AntesDeEscribir runs the lambda just before the run writes, swapping the file's content
        // after it was read.
        AntesDeEscribir reemplazo([&] { Escribir(ruta, nuevo); });
        Importar(ruta, peticion);
        // Hecho confirms the swap actually happened. If not, Error explains why.
        EXPECT_TRUE(reemplazo.Hecho()) << reemplazo.Error().toStdString();
    }
    EXPECT_EQ(msgs.Texts(), QStringList{kExito});
    // U2 is only in the new content, so its absence shows the run wrote what it had read.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario = 'U2'")), 0);
    EXPECT_EQ(CrcGuardado(), Crc(leido));
    // What the start compares: the new content is offered, and imported.
    EXPECT_NE(CImportacionOrdenantes().Comprobar_CRC(ruta), CrcGuardado());
    PeticionImportacionUsuarios alArrancar;
    alArrancar.soloSiNueva = true;
    Importar(ruta, alArrancar);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario = 'U2'")), 1);
    EXPECT_EQ(CrcGuardado(), Crc(nuevo));
}

// Gives the two instances readable names instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(OfferedOrByCommand, ImportacionReemplazada, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "OfferedAtStart" : "ImportCommand");
                         });

// Where the turn lock cannot be had though nobody holds it (here a folder bears its name, as
// where the file system offers no locks), the run does not go on alone: it says why and
// imports nothing, storing no fingerprint.
TEST_F(ImportacionTest, ATurnLockThatCannotBeHadStopsTheRun) {
    // A folder under the lock file's name makes the lock impossible to take even though no one
    // holds it.
    ASSERT_TRUE(QDir().mkdir(ini + QStringLiteral(".bloqueo")));
    const QString ruta = Fichero(kR1 + "\n");
    for (const bool oferta : {true, false}) {
        SCOPED_TRACE(oferta ? "offered at start" : "import command");
        // Messages accumulate across iterations, so the list is cleared before each mode.
        msgs.shown.clear();
        PeticionImportacionUsuarios peticion;
        peticion.soloSiNueva = oferta;
        Importar(ruta, peticion);
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].text.toStdString(),
                  QStringLiteral("No se puede bloquear el fichero «%1», que evita que dos usuarios importen a la vez.\r\n"
                                 "No se ha importado ningún usuario.")
                      .arg(ini + QStringLiteral(".bloqueo"))
                      .toStdString());
        EXPECT_EQ(msgs.shown[0].title, CargarRecurso(10771));
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario = 'U1'")), 0);
        // Nothing is stored, so the stored value stays an empty string.
        EXPECT_EQ(CrcGuardado(), QString());
    }
}

TEST_F(ImportacionTest, MissingFileOrPrefixListStopsBeforeReading) {
    // A missing file gives one message joining two resources with CRLF.
    Importar(dir.filePath(QStringLiteral("no_existe.ini")));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, CargarRecurso(10850) + QStringLiteral("\r\n") + CargarRecurso(10851));
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Exclamation);

    msgs.shown.clear();
    // With no prefix-list path, two separate messages are shown and nothing is read or stored.
    gstrFicheroCuentas.clear();
    Importar(Fichero(kR1 + "\n"));
    EXPECT_EQ(msgs.Texts(), QStringList({QStringLiteral("No se ha definido un ini para la comprobación de cuentas Validas"),
                                         CargarRecurso(10851)}));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios")), 1);
    EXPECT_EQ(CrcGuardado(), QString());
}

TEST_F(ImportacionTest, FingerprintIsTheFilesCrc32) {
    QByteArray contenido = kR1 + "\n";
    // The values i*7 mod 256 run through every byte value, zero and high bytes included. This
    // shows the CRC is taken over raw bytes rather than decoded text.
    for (int i = 0; i < 3000; ++i) contenido += char(i * 7 % 256);  // more than one read block of text
    const QString ruta = Fichero(contenido);
    EXPECT_EQ(CImportacionOrdenantes().Comprobar_CRC(ruta), Crc(contenido));
    Escribir(ruta, "123456789");
    // "cbf43926" is the standard CRC-32 check value of "123456789".
    EXPECT_EQ(CImportacionOrdenantes().Comprobar_CRC(ruta), QStringLiteral("cbf43926"));
    try {
        // A missing file raises AppError, whose Source names the method.
        CImportacionOrdenantes().Comprobar_CRC(dir.filePath(QStringLiteral("no.ini")));
        ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Source, QStringLiteral("CImportacionordenantes.Comprobar_CRC"));
    }
}

TEST_F(ImportacionTest, ImportReturnsAReportAndShowsNothing) {
    const QByteArray sinNombre = Registro(QStringLiteral("UN"), QStringLiteral("N"), QStringLiteral("B12345674"), QString());
    const QString ruta = Fichero(kR1 + "\n" + kR1.left(50) + "\n" + sinNombre + "\n" + kR2 + "\n");
    // The second argument is the prefix list given directly. Under "045~" only kR1's account,
    // whose number starts "045", qualifies.
    const InformeImportacion informe = ImportadorUsuariosEmpresas().Importar(ruta, QStringLiteral("045~"));
    EXPECT_EQ(informe.leidos, 4);
    EXPECT_EQ(informe.grabados, 1);  // the second company's account is outside the prefix list
    ASSERT_EQ(informe.incidencias.size(), 3);
    EXPECT_EQ(informe.incidencias[0].linea, 2);
    EXPECT_EQ(informe.incidencias[1].linea, 3);
    EXPECT_EQ(informe.incidencias[2].linea, 4);
    EXPECT_EQ(informe.incidencias[0].motivo, Linea(2));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(CrcGuardado(), QString());  // the caller stores the fingerprint
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario IN ('U1', 'UN', 'U2')")), 1);

    // Without a way to store users the import refuses to start.
    EXPECT_THROW(CImportacionOrdenantes().Importar(ruta, QStringLiteral("012~")), AppError);
}
