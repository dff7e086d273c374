// Life cycle of the database file: first run, exit compaction, compact/repair and backup.
#include "app/CicloBBDD.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/BloqueoBBDD.h"
#include "data/cConexion.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace {

// SHA-256 of the whole file, or an empty array when it cannot be opened. Comparing it to an
// earlier value therefore catches any change of bytes, and a file that has gone no longer matches
// a real hash.
QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Rows of the test table in the file at `ruta`, opened on its own with `clave`;
// -1 when the file does not open with that key.
int Filas(const QString& ruta, const QString& clave) {
    // n stays -2 when the file opens but the count cannot be read (for example, no Prueba table).
    // That keeps this case apart from -1, which means the key was refused.
    try {
        sqlite3* db = Sqlc::OpenKeyed(ruta, clave, false);
        sqlite3_stmt* st = nullptr;
        int n = -2;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM Prueba", -1, &st, nullptr) == SQLITE_OK) {
            if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        Sqlc::Close(db);
        return n;
    } catch (const AppError&) {
        return -1;
    }
}

// Files of a folder other than the lock files.
QStringList Ficheros(const QString& carpeta) {
    QStringList r;
    // Sorting by name makes the results comparable with fixed QStringLists. Files ending in
    // ".lock" are dropped, so the tests compare data files only.
    for (const QString& f : QDir(carpeta).entryList(QDir::Files, QDir::Name))
        if (!f.endsWith(QLatin1String(".lock"))) r << f;
    return r;
}

// A stand-in for a backup copy: any bytes.
bool EscribirCopia(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write("copia de seguridad") > 0;
}

// Each test starts with reset globals, the default key and its own temporary folder.
// ScriptedMessages records every message shown and answers questions from its queue instead of a
// user.
class CicloTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarGlobales();
        gstrPwdBBDD = ClaveBBDDPorDefecto();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        // A throwing close is swallowed so that LiberarConexion and ReiniciarGlobales still run
        // and the next test starts from a clean slate.
        try {
            if (gdbBBDD) gobjConexion().closeConnection();
        } catch (...) {
        }
        LiberarConexion();
        ReiniciarGlobales();
    }
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }

    // A working database with a table of `filas` rows, closed, at `ruta`.
    void CrearBBDD(const QString& ruta, int filas = 3) {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        ASSERT_TRUE(QFile::copy(TestDb::InicioPath(), ruta));
        // Owner read and write are set whatever permissions came with the copied template.
        // CopiesAreBornWithTheDatabaseMode expects exactly this mode on the working file.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        // Setting gstrRutaBBDD here makes every later life-cycle call in the test act on this
        // file.
        gstrRutaBBDD = ruta;
        gobjConexion().openConnection(ruta, gstrPwdBBDD);
        gobjConexion().Execute(QStringLiteral("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Txt TEXT)"), false);
        for (int i = 0; i < filas; ++i)
            gobjConexion().Execute(QStringLiteral("INSERT INTO Prueba (Txt) VALUES (?)"), false, {QStringLiteral("fila %1").arg(i)});
        // Closing leaves a file on disk with no live connection, which is the state the exit and
        // first-run steps expect.
        gobjConexion().closeConnection();
    }

    QTemporaryDir dir;
    ScriptedMessages msgs;
};
}  // namespace

TEST(NombresBBDDTest, DerivedNamesComeFromTheFileItself) {
    // The temporary name is built from the file name up to its first dot, so "vtl.2024.mcr" gives
    // "vtltemp.mcr". Dots in folder names are ignored, as "/mis.datos/" shows.
    EXPECT_EQ(RutaTemporalBBDD(QStringLiteral("/datos/vtl.mcr")), QStringLiteral("/datos/vtltemp.mcr"));
    EXPECT_EQ(RutaTemporalBBDD(QStringLiteral("/mis.datos/vtl.mcr")), QStringLiteral("/mis.datos/vtltemp.mcr"));
    EXPECT_EQ(RutaTemporalBBDD(QStringLiteral("/d/vtl.2024.mcr")), QStringLiteral("/d/vtltemp.mcr"));
    EXPECT_EQ(RutaIntermediaBBDD(QStringLiteral("/mis.datos/vtl.mcr")), QStringLiteral("/mis.datos/vtlbd1.mcr"));
    // Only the file's own name takes the ".mcr" form, never a folder.
    EXPECT_EQ(RutaFormaMCR(QStringLiteral("/c.mdb/vtl.mdb")), QStringLiteral("/c.mdb/vtl.mcr"));
    // Only a lower-case ".mdb" ending is turned into ".mcr": ".bak" and ".MDB" stay as they are.
    EXPECT_EQ(RutaFormaMCR(QStringLiteral("/c.mdb/vtl.bak")), QStringLiteral("/c.mdb/vtl.bak"));
    EXPECT_EQ(RutaFormaMCR(QStringLiteral("vtl.mdb")), QStringLiteral("vtl.mcr"));
    EXPECT_EQ(RutaFormaMCR(QStringLiteral("/c/vtl.MDB")), QStringLiteral("/c/vtl.MDB"));
    // The folder keeps its trailing slash; a bare file name has no folder and gives an empty
    // string.
    EXPECT_EQ(CarpetaDeRuta(QStringLiteral("/c/d/vtl.mcr")), QStringLiteral("/c/d/"));
    EXPECT_EQ(CarpetaDeRuta(QStringLiteral("vtl.mcr")), QString());
}

TEST_F(CicloTest, FirstRunTurnsTheTemplateIntoTheWorkingFile) {
    // Both spellings of the template must be found. Each one gets its own folder ("ini.datos",
    // "INI.datos") so the two runs do not meet.
    for (const QString& plantilla : {QStringLiteral("inicio.mcr"), QStringLiteral("INICIO.MCR")}) {
        const QString carpeta = Ruta(plantilla.left(3) + QStringLiteral(".datos"));
        QDir().mkpath(carpeta);
        ASSERT_TRUE(QFile::copy(TestDb::InicioPath(), carpeta + QLatin1Char('/') + plantilla));
        gstrRutaBBDD = carpeta + QStringLiteral("/vtl.mcr");
        PrepararBBDDInicial();
        // Only vtl.mcr is left, so the template has become the working file rather than being
        // copied beside it. The file opens with the default key.
        EXPECT_EQ(Ficheros(carpeta), QStringList{QStringLiteral("vtl.mcr")}) << qPrintable(plantilla);
        EXPECT_NO_THROW(gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD));
        gobjConexion().closeConnection();
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(CicloTest, AnMdbNameRunsOnItsMcrFormFromTheFirstStartOn) {
    ASSERT_TRUE(QFile::copy(TestDb::InicioPath(), Ruta(QStringLiteral("inicio.mcr"))));
    const QString configurada = Ruta(QStringLiteral("vtl.mdb"));
    // On the first start the .mdb name is rewritten to vtl.mcr; the second start finds that file.
    // Neither start, nor the exit compaction between them, ever creates a .mdb file.
    for (int arranque = 0; arranque < 2; ++arranque) {
        gstrRutaBBDD = configurada;
        PrepararBBDDInicial();
        EXPECT_EQ(gstrRutaBBDD, Ruta(QStringLiteral("vtl.mcr")));
        EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
        gobjConexion().closeConnection();
        GuardarBBDDCifrada();
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << qPrintable(msgs.LastText());
}

TEST_F(CicloTest, LeftoverTemplateIsDeletedAndTheWorkingFileKept) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    // The working file's hash is taken before a leftover "Inicio.mcr" is added. Afterwards the
    // template must be gone while the working file keeps its exact bytes.
    const QByteArray antes = Huella(gstrRutaBBDD);
    QFile::copy(TestDb::InicioPath(), Ruta(QStringLiteral("Inicio.mcr")));
    PrepararBBDDInicial();
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_EQ(Huella(gstrRutaBBDD), antes);

    // A working file that is itself called "inicio.mcr" is never taken for a leftover.
    gstrRutaBBDD = Ruta(QStringLiteral("vtl.mcr"));
    // The working file itself is renamed to INICIO.MCR. It must not be deleted as a leftover
    // template, which the unchanged hash confirms.
    QFile::rename(gstrRutaBBDD, Ruta(QStringLiteral("INICIO.MCR")));
    gstrRutaBBDD = Ruta(QStringLiteral("INICIO.MCR"));
    PrepararBBDDInicial();
    EXPECT_EQ(Huella(gstrRutaBBDD), antes);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(CicloTest, NoTemplateAndNoWorkingFileShowsTheErrorAndCreatesNothing) {
    gstrRutaBBDD = Ruta(QStringLiteral("vtl.mcr"));
    // With neither a template nor a working file there is exactly one plain OK message, and the
    // folder stays empty.
    PrepararBBDDInicial();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::None);
    EXPECT_EQ(msgs.shown.last().buttons, MsgButtons::Ok);
    EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    EXPECT_TRUE(Ficheros(dir.path()).isEmpty());
}

// Two copies start for the first time together: the other one makes the working file of the
// template just as this one, having found none, is about to. This one says nothing and opens
// that file.
TEST_F(CicloTest, AFirstStartThatMeetsAnotherCopysFirstStartSaysNothing) {
    // The test runs with both a .mcr and a .mdb configured name. In the .mdb case the path must
    // also end up as vtl.mcr.
    for (const QString& configurada : {QStringLiteral("vtl.mcr"), QStringLiteral("vtl.mdb")}) {
        const QString carpeta = Ruta(configurada.right(3));
        QDir().mkpath(carpeta);
        ASSERT_TRUE(QFile::copy(TestDb::InicioPath(), carpeta + QStringLiteral("/inicio.mcr")));
        gstrRutaBBDD = carpeta + QLatin1Char('/') + configurada;
        bool otra = false;
        // This hook runs inside PrepararBBDDInicial after it has found no working file. Renaming
        // the template to vtl.mcr at that moment acts as the other copy; otra checks that the hook
        // ran and the rename succeeded.
        FijarGanchoPruebaPrimerArranque([&] {
            otra = QFile::rename(carpeta + QStringLiteral("/inicio.mcr"), carpeta + QStringLiteral("/vtl.mcr"));
        });
        PrepararBBDDInicial();
        EXPECT_TRUE(otra);
        EXPECT_TRUE(msgs.shown.isEmpty()) << qPrintable(msgs.LastText());
        EXPECT_EQ(gstrRutaBBDD, carpeta + QStringLiteral("/vtl.mcr"));
        EXPECT_EQ(Ficheros(carpeta), QStringList{QStringLiteral("vtl.mcr")});
        EXPECT_NO_THROW(gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD));
        gobjConexion().closeConnection();
    }
}

TEST_F(CicloTest, ExitCompactionLeavesAnEncryptedFileAndNoTemporary) {
    // A dot in a folder name does not move the temporary file out of the database folder.
    const QString carpeta = Ruta(QStringLiteral("mis.datos"));
    CrearBBDD(carpeta + QStringLiteral("/vtl.mcr"), 5);
    gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    gobjConexion().Execute(QStringLiteral("PRAGMA user_version = 7"), false);
    gobjConexion().Execute(QStringLiteral("DELETE FROM Prueba WHERE Id > 2"), false);
    gobjConexion().closeConnection();

    GuardarBBDDCifrada();
    EXPECT_TRUE(msgs.shown.isEmpty()) << qPrintable(msgs.LastText());
    EXPECT_EQ(gstrRutaBBDDTemp, carpeta + QStringLiteral("/vtltemp.mcr"));
    EXPECT_EQ(Ficheros(carpeta), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_TRUE(Ficheros(dir.path()).isEmpty());
    EXPECT_EQ(Filas(gstrRutaBBDD, gstrPwdBBDD), 2);
    // -1 means the other key was refused, so the result is keyed and not open to any key.
    EXPECT_EQ(Filas(gstrRutaBBDD, QStringLiteral("otra clave")), -1);
    // Not readable as a plain database either.
    QFile f(gstrRutaBBDD);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file begins with the 16-byte header "SQLite format 3\0". An encrypted
    // one must not.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();
    // The schema version travels with the copy (read straight: the program opens no database
    // of a version above its own).
    sqlite3* db = Sqlc::OpenKeyed(gstrRutaBBDD, gstrPwdBBDD, false);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 7);
    sqlite3_finalize(st);
    Sqlc::Close(db);
}

TEST_F(CicloTest, ExitCompactionOfAnMdbNameStoresItsMcrForm) {
    // Exit compaction of a database named vtl.mdb stores the result as vtl.mcr, leaves no .mdb
    // behind and keeps all 4 rows.
    CrearBBDD(Ruta(QStringLiteral("vtl.mdb")), 4);
    GuardarBBDDCifrada();
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_EQ(Filas(Ruta(QStringLiteral("vtl.mcr")), gstrPwdBBDD), 4);
}

TEST_F(CicloTest, AFailedExitCompactionLosesNothing) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    const QByteArray antes = Huella(gstrRutaBBDD);
    const QString clave = gstrPwdBBDD;
    // A wrong key makes the exit compaction fail. It must show one plain message, leave the file
    // byte for byte as it was, leave no temporary file, and keep the file readable with the right
    // key (3 rows).
    gstrPwdBBDD = QStringLiteral("equivocada");
    GuardarBBDDCifrada();
    ASSERT_EQ(msgs.shown.size(), 1);  // the error's description, plain
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::None);
    EXPECT_EQ(Huella(Ruta(QStringLiteral("vtl.mcr"))), antes);
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_EQ(Filas(Ruta(QStringLiteral("vtl.mcr")), clave), 3);
}

TEST_F(CicloTest, AnotherCopyHoldingTheDatabaseStopsEveryReplacement) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    gstrRutaCopiaBBDD = Ruta(QStringLiteral("copias/vtl.mdb"));
    QDir().mkpath(Ruta(QStringLiteral("copias")));
    const QByteArray antes = Huella(gstrRutaBBDD);
    // A shared lock taken through a second BloqueoBBDD acts as another running copy that has the
    // database open.
    BloqueoBBDD otraCopia;
    ASSERT_TRUE(otraCopia.Compartido(gstrRutaBBDD));

    GuardarBBDDCifrada();  // silently skipped
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(Huella(gstrRutaBBDD), antes);

    const QString abierta = QStringLiteral("No se pudo realizar la operación.La BBDD se encuentra abierta por otro usuario");
    gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    CompactarRepararBBDD(QString());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.LastText(), abierta);
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    EXPECT_TRUE(gobjConexion().IsOpen());
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Prueba")).toInt(), 3);

    CopiaSeguridadBBDD();
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.LastText(), abierta);
    EXPECT_TRUE(gobjConexion().IsOpen());
    gobjConexion().closeConnection();

    // Nothing was replaced and no backup was written. msgs.busyDepth ends at 0, as it started.
    EXPECT_EQ(Huella(gstrRutaBBDD), antes);
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_TRUE(Ficheros(Ruta(QStringLiteral("copias"))).isEmpty());
    EXPECT_EQ(msgs.busyDepth, 0);
}

TEST_F(CicloTest, CompactAndRepairRewriteInPlaceAndReopen) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")), 6);
    // An empty mode compacts and "R" repairs. Each pass first deletes the highest row, so the 6
    // rows become 4, and each pass shows one Information message.
    const std::pair<QString, QString> modos[] = {
        {QString(), QStringLiteral("La base de datos se ha compactado correctamente")},
        {QStringLiteral("R"), QStringLiteral("La base de datos se ha reparado correctamente")},
    };
    for (const auto& [modo, texto] : modos) {
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
        gobjConexion().Execute(QStringLiteral("DELETE FROM Prueba WHERE Id = (SELECT max(Id) FROM Prueba)"), false);
        CompactarRepararBBDD(modo);
        EXPECT_EQ(msgs.LastText(), texto);
        EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Information);
        EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
        // Both operations must reopen the connection and leave no temporary or intermediate file
        // beside vtl.mcr.
        ASSERT_TRUE(gobjConexion().IsOpen());
        gobjConexion().closeConnection();
        EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
    }
    EXPECT_EQ(Filas(gstrRutaBBDD, gstrPwdBBDD), 4);
    EXPECT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.busyDepth, 0);
}

TEST_F(CicloTest, BackupStoresTheMcrFormAndAsksBeforeOverwriting) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")), 2);
    const QString copias = Ruta(QStringLiteral("copias"));
    QDir().mkpath(copias);
    // The configured backup path ends in .mdb, but the copy is written and looked for under its
    // .mcr form.
    gstrRutaCopiaBBDD = copias + QStringLiteral("/vtl.mdb");

    // Neither form exists: no question.
    gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    CopiaSeguridadBBDD();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.LastText(), QStringLiteral("La copia de seguridad se ha realizado correctamente."));
    EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Copia de seguridad"));
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Information);
    EXPECT_TRUE(gobjConexion().IsOpen());
    EXPECT_EQ(Ficheros(copias), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_EQ(Filas(copias + QStringLiteral("/vtl.mcr"), gstrPwdBBDD), 2);
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});

    // The .mcr form exists: the question names the configured path; No changes nothing.
    gobjConexion().Execute(QStringLiteral("INSERT INTO Prueba (Txt) VALUES (?)"), false, {QStringLiteral("nueva")});
    const QByteArray copiaAntes = Huella(copias + QStringLiteral("/vtl.mcr"));
    msgs.shown.clear();
    // Each queued answer is taken by the next question; No here must leave the copy's hash
    // unchanged.
    msgs.answers.enqueue(MsgAnswer::No);
    CopiaSeguridadBBDD();
    ASSERT_EQ(msgs.shown.size(), 1);
    // The question names the configured .mdb path, not the .mcr file that actually exists.
    EXPECT_EQ(msgs.LastText(), QStringLiteral("La Base de datos ") + gstrRutaCopiaBBDD +
                                   QStringLiteral(" ya existe.\n\n¿Desea sobreescribirla?"));
    EXPECT_EQ(msgs.shown.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::None);
    EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Copia de seguridad"));
    EXPECT_TRUE(gobjConexion().IsOpen());
    EXPECT_EQ(Huella(copias + QStringLiteral("/vtl.mcr")), copiaAntes);

    // Yes: the copy is replaced by the current database.
    msgs.shown.clear();
    msgs.answers.enqueue(MsgAnswer::Yes);
    CopiaSeguridadBBDD();
    // Two messages this time: the question, answered Yes, and then the success message. The copy
    // now holds the 3 rows, including the one just inserted.
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.LastText(), QStringLiteral("La copia de seguridad se ha realizado correctamente."));
    EXPECT_TRUE(gobjConexion().IsOpen());
    gobjConexion().closeConnection();
    EXPECT_EQ(Ficheros(copias), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_EQ(Filas(copias + QStringLiteral("/vtl.mcr"), gstrPwdBBDD), 3);
    EXPECT_EQ(Filas(gstrRutaBBDD, gstrPwdBBDD), 3);
    EXPECT_EQ(msgs.busyDepth, 0);
}

// Another copy of the program writes the backup just as this one takes the database to write
// its own: the question is asked about the copy there then (also when this one found none
// before), and No leaves that copy as it is.
TEST_F(CicloTest, TheBackupQuestionIsAboutTheCopyThereWhenTheDatabaseIsTaken) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")), 2);
    const QString copias = Ruta(QStringLiteral("copias"));
    QDir().mkpath(copias);
    gstrRutaCopiaBBDD = copias + QStringLiteral("/vtl.mdb");
    const QString copia = copias + QStringLiteral("/vtl.mcr");
    const auto leer = [&] {
        QFile f(copia);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The test runs once with no earlier copy and once with one. In both cases the hook writes the
    // other copy's bytes while the database is being taken exclusively.
    for (const bool habiaCopia : {false, true}) {
        QFile::remove(copia);
        if (habiaCopia) ASSERT_TRUE(EscribirCopia(copia));
        BloqueoBBDD::FijarGanchoPruebaExclusivo([&] {
            QFile f(copia);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("la de la otra copia") > 0);
        });
        QByteArray alPreguntar;
        // alMostrar records the copy's content at the moment the question appears. This proves the
        // question is asked after the database was taken, about the copy present then.
        msgs.alMostrar = [&](const MsgRequest&) { alPreguntar = leer(); };
        msgs.shown.clear();
        msgs.answers.enqueue(MsgAnswer::No);
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
        CopiaSeguridadBBDD();
        // Both hooks are cleared so they cannot act in the next pass or in later tests.
        msgs.alMostrar = {};
        BloqueoBBDD::FijarGanchoPruebaExclusivo({});
        ASSERT_EQ(msgs.shown.size(), 1) << habiaCopia;
        EXPECT_EQ(msgs.LastText(), QStringLiteral("La Base de datos ") + gstrRutaCopiaBBDD +
                                       QStringLiteral(" ya existe.\n\n¿Desea sobreescribirla?"));
        EXPECT_EQ(alPreguntar, QByteArray("la de la otra copia")) << habiaCopia;
        // The No answer must leave the other copy's bytes in place, and no second file may appear
        // in copias.
        EXPECT_EQ(leer(), QByteArray("la de la otra copia")) << habiaCopia;
        EXPECT_EQ(Ficheros(copias), QStringList{QStringLiteral("vtl.mcr")});
        EXPECT_TRUE(gobjConexion().IsOpen());
        gobjConexion().closeConnection();
    }
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_EQ(msgs.busyDepth, 0);
}

TEST_F(CicloTest, BackupPathWithoutMdbKeepsItsName) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    // A backup path without .mdb is used as given, so vtl.bak holds the 3 rows.
    gstrRutaCopiaBBDD = Ruta(QStringLiteral("vtl.bak"));
    gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    CopiaSeguridadBBDD();
    EXPECT_EQ(msgs.LastText(), QStringLiteral("La copia de seguridad se ha realizado correctamente."));
    EXPECT_EQ(Ficheros(dir.path()), (QStringList{QStringLiteral("vtl.bak"), QStringLiteral("vtl.mcr")}));
    EXPECT_EQ(Filas(gstrRutaCopiaBBDD, gstrPwdBBDD), 3);
}

TEST_F(CicloTest, BackupIntoAMissingFolderLosesNothing) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    const QByteArray antes = Huella(gstrRutaBBDD);
    // The copy goes to a folder that does not exist, so the backup fails. It must show one
    // exclamation naming that path, keep the connection open with 3 rows, and leave the database
    // unchanged.
    gstrRutaCopiaBBDD = Ruta(QStringLiteral("no/existe/vtl.mdb"));
    gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    CopiaSeguridadBBDD();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(msgs.shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    EXPECT_TRUE(msgs.LastText().contains(gstrRutaCopiaBBDD)) << qPrintable(msgs.LastText());
    ASSERT_TRUE(gobjConexion().IsOpen());
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Prueba")).toInt(), 3);
    gobjConexion().closeConnection();
    EXPECT_EQ(Huella(gstrRutaBBDD), antes);
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
    EXPECT_EQ(msgs.busyDepth, 0);
}

TEST_F(CicloTest, AFailedReopenEndsWithTheConnectionMessage) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    // The key changes under the open database: the compaction fails, and so does the reopen.
    gstrPwdBBDD = QStringLiteral("equivocada");
    CompactarRepararBBDD(QString());
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown.at(0).icon, MsgIcon::Exclamation);
    EXPECT_EQ(msgs.LastText(), QStringLiteral("Error de conexión\nNo se pudo abrir la Base de Datos"));
    EXPECT_EQ(msgs.shown.last().icon, MsgIcon::Critical);
    EXPECT_FALSE(gdbBBDD);
    EXPECT_EQ(Filas(gstrRutaBBDD, ClaveBBDDPorDefecto()), 3);
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
}

TEST_F(CicloTest, AFolderNamedMdbSurvivesFirstRunAndEveryExit) {
    // The folder's own ".mdb" is never rewritten, since only the file name takes the .mcr form.
    // Over two starts the rows grow from 1 to 2, and no "datos.mcr" folder appears beside it.
    const QString carpeta = Ruta(QStringLiteral("datos.mdb"));
    QDir().mkpath(carpeta);
    ASSERT_TRUE(QFile::copy(TestDb::InicioPath(), carpeta + QStringLiteral("/inicio.mcr")));
    for (int arranque = 0; arranque < 2; ++arranque) {
        gstrRutaBBDD = carpeta + QStringLiteral("/vtl.mdb");
        PrepararBBDDInicial();
        EXPECT_EQ(gstrRutaBBDD, carpeta + QStringLiteral("/vtl.mcr"));
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
        gobjConexion().Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Prueba (Id INTEGER PRIMARY KEY, Txt TEXT)"), false);
        gobjConexion().Execute(QStringLiteral("INSERT INTO Prueba (Txt) VALUES (?)"), false, {QStringLiteral("x")});
        GuardarBBDDCifrada();
        EXPECT_TRUE(msgs.shown.isEmpty()) << qPrintable(msgs.LastText());
        EXPECT_EQ(Ficheros(carpeta), QStringList{QStringLiteral("vtl.mcr")});
        EXPECT_EQ(Filas(carpeta + QStringLiteral("/vtl.mcr"), gstrPwdBBDD), arranque + 1);
    }
    EXPECT_EQ(Ficheros(dir.path()), QStringList());  // nothing under a ".mcr" folder beside it
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("datos.mdb")});
}

TEST_F(CicloTest, ABackupUnderAScratchNameIsRefusedAndNeverDeleted) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    const QByteArray bbdd = Huella(gstrRutaBBDD);
    // The names the life cycle creates and deletes beside the database, and the database itself.
    for (const QString& nombre : {QStringLiteral("vtlbd1.mcr"), QStringLiteral("vtltemp.mcr"), QStringLiteral("vtlbd1.mdb"),
                                  QStringLiteral("./vtltemp.mcr"), QStringLiteral("Inicio.mcr")}) {
        SCOPED_TRACE(qPrintable(nombre));
        const QString copia = Ruta(nombre);
        // fichero is the file that a backup to copia would really hit: cleanPath drops "./" and
        // RutaFormaMCR turns .mdb into .mcr.
        const QString fichero = RutaFormaMCR(QDir::cleanPath(copia));
        ASSERT_TRUE(EscribirCopia(fichero));
        const QByteArray huella = Huella(fichero);
        gstrRutaCopiaBBDD = copia;
        EXPECT_FALSE(MotivoCopiaNoValida(copia, gstrRutaBBDD).isEmpty());

        msgs.shown.clear();
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
        CompactarRepararBBDD(QString());
        CompactarRepararBBDD(QStringLiteral("R"));
        CopiaSeguridadBBDD();
        EXPECT_TRUE(gobjConexion().IsOpen());
        GuardarBBDDCifrada();
        // Compact, repair, backup and exit compaction each refuse once with a message naming
        // «Copia BBDD». The planted file and the database keep their hashes.
        ASSERT_EQ(msgs.shown.size(), 4);
        for (const MsgRequest& m : msgs.shown) EXPECT_TRUE(m.text.contains(QStringLiteral("«Copia BBDD»"))) << qPrintable(m.text);
        EXPECT_EQ(Huella(fichero), huella);
        EXPECT_EQ(Huella(gstrRutaBBDD), bbdd);
        QFile::remove(fichero);
    }
    // The working file itself, however it is spelt.
    for (const QString& copia : {gstrRutaBBDD, Ruta(QStringLiteral("sub/../vtl.mcr")), Ruta(QStringLiteral("vtl.mdb"))}) {
        gstrRutaCopiaBBDD = copia;
        msgs.shown.clear();
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
        CopiaSeguridadBBDD();
        ASSERT_EQ(msgs.shown.size(), 1) << qPrintable(copia);
        EXPECT_TRUE(msgs.LastText().contains(QStringLiteral("«Copia BBDD»")));
        gobjConexion().closeConnection();
        EXPECT_EQ(Huella(gstrRutaBBDD), bbdd);
    }
    EXPECT_EQ(Ficheros(dir.path()), QStringList{QStringLiteral("vtl.mcr")});
    // Other names are free.
    for (const QString& libre : {Ruta(QStringLiteral("copias/vtl.mdb")), Ruta(QStringLiteral("vtl2.mcr")),
                                 Ruta(QStringLiteral("copias/vtlbd1.mcr"))})
        EXPECT_TRUE(MotivoCopiaNoValida(libre, gstrRutaBBDD).isEmpty()) << qPrintable(libre);
}

TEST_F(CicloTest, CopiesAreBornWithTheDatabaseMode) {
    // With umask 022 a file created by default would get 0644. The copies must still come out
    // 0600, so the mode is set on purpose rather than inherited.
    const mode_t antes = ::umask(022);
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    const QFileDevice::Permissions privado = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    ASSERT_EQ(QFile::permissions(gstrRutaBBDD), privado);

    // Another connection holds the database, so the compaction waits just after creating its copy.
    sqlite3* otra = Sqlc::OpenKeyed(gstrRutaBBDD, gstrPwdBBDD, false);
    // The exclusive transaction blocks the compaction after it has created its destination file.
    // This lets the mode be read at the moment of creation.
    Sqlc::Exec(otra, QStringLiteral("BEGIN EXCLUSIVE"));
    const QString destino = Ruta(QStringLiteral("vtltemp.mcr"));
    std::atomic<bool> hecho{false};
    QString error;
    std::thread compactacion([&] {
        try {
            CompactarBBDDCifrada(gstrRutaBBDD, destino, gstrPwdBBDD);
        } catch (const AppError& e) {
            error = e.Description;
        }
        hecho = true;
    });
    struct stat st {};
    while (!hecho && ::stat(QFile::encodeName(destino).constData(), &st) != 0) std::this_thread::yield();
    const bool vista = !hecho;
    // Rolling back releases the database so the compaction can finish and the thread can be
    // joined.
    Sqlc::Exec(otra, QStringLiteral("ROLLBACK"));
    Sqlc::Close(otra);
    compactacion.join();
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    ASSERT_TRUE(vista);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFile::permissions(destino), privado);
    QFile::remove(destino);

    // Exit compaction, compact and backup leave private files.
    GuardarBBDDCifrada();
    EXPECT_EQ(QFile::permissions(gstrRutaBBDD), privado);
    gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    CompactarRepararBBDD(QString());
    EXPECT_EQ(QFile::permissions(gstrRutaBBDD), privado);
    gstrRutaCopiaBBDD = Ruta(QStringLiteral("copias/vtl.mdb"));
    QDir().mkpath(Ruta(QStringLiteral("copias")));
    CopiaSeguridadBBDD();
    EXPECT_EQ(QFile::permissions(Ruta(QStringLiteral("copias/vtl.mcr"))), privado);
    EXPECT_EQ(QFile::permissions(gstrRutaBBDD), privado);
    ::umask(antes);
}

TEST_F(CicloTest, AFullDiskIsNamedInTheProgramsWords) {
    CrearBBDD(Ruta(QStringLiteral("vtl.mcr")));
    const QString lleno = QStringLiteral("No queda espacio libre en el disco. Libere espacio y vuelva a intentarlo.");
    // The compaction's export reports a full disk as a plain error carrying the engine's text
    // for it; a function that fails the same way stands in for it.
    sqlite3* db = Sqlc::OpenKeyed(gstrRutaBBDD, gstrPwdBBDD, false);
    // This SQL function fails with SQLite's own text for SQLITE_FULL. Sqlc::Exec must still report
    // number 3035 with the program's wording rather than the engine's.
    sqlite3_create_function(db, "exportar_lleno", 0, SQLITE_UTF8, nullptr,
                            [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_error(ctx, sqlite3_errstr(SQLITE_FULL), -1); },
                            nullptr, nullptr);
    try {
        Sqlc::Exec(db, QStringLiteral("SELECT exportar_lleno()"));
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 3035);
        EXPECT_EQ(e.Description, lleno);
    }
    Sqlc::Close(db);

    // A statement that meets a full database says the same.
    gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    const int paginas = gobjConexion().Scalar(QStringLiteral("PRAGMA page_count")).toInt();
    // Capping max_page_count at the current page count stops the file from growing, so the
    // 20000-character insert meets a full database. The open connection is closed by TearDown.
    gobjConexion().Scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));
    try {
        gobjConexion().Execute(QStringLiteral("INSERT INTO Prueba (Txt) VALUES (?)"), false, {QString(20000, QLatin1Char('x'))});
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 3035);
        EXPECT_EQ(e.Description, lleno);
    }
}
