// Several running copies on one database: saving at once, a start meeting another copy's
// compaction, and the causes named when the database cannot be worked on.
#include "app/CicloBBDD.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/BloqueoBBDD.h"
#include "data/cConexion.h"
#include "support/HijoPrueba.h"
#include "support/ImprimirQString.h"
#include "support/OtraCopia.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>
#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QByteArray Error(const AppError& e) { return QByteArray::number(qlonglong(e.Number)) + '|' + e.Description.toUtf8(); }

}  // namespace

// Each copy saves as fast as it can, one transaction per save; none may be refused while one
// copy keeps winning the database.
TEST(VariasCopiasTest, CopiesSavingAtOnceAreNeverRefused) {
    // On the disk: each commit waits for it, which is what lets one copy keep the lock.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    const QString ruta = dir.filePath(QStringLiteral("vtl.mcr"));
    ASSERT_TRUE(QFile::copy(TestDb::InicioPath(), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    gobjConexion().openConnection(ruta, gstrPwdBBDD);
    gobjConexion().Execute(QStringLiteral("CREATE TABLE Guardado (Id INTEGER PRIMARY KEY, Copia INTEGER, N INTEGER)"), false);
    gobjConexion().closeConnection();

    constexpr int kCopias = 16;
    constexpr int kGuardados = 30;
    // Each copy opens the database, then all of them save at once.
    const std::vector<int> estados = CopiasALaVez(kCopias, [&](int c, const std::function<void()>& puerta) {
        int rechazos = 0;
        try {
            gobjConexion().openConnection(ruta, gstrPwdBBDD);
            puerta();
            for (int n = 0; n < kGuardados; ++n) {
                try {
                    cTransaccion t(gobjConexion());
                    gobjConexion().Execute(QStringLiteral("INSERT INTO Guardado (Copia, N) VALUES (?, ?)"), false, {c, n});
                    t.Commit();
                } catch (const AppError&) {
                    ++rechazos;
                }
            }
            gobjConexion().closeConnection();
        } catch (const AppError&) {
            return 100;
        }
        return std::min(rechazos, 99);
    });
    int rechazadas = 0;
    for (const int estado : estados) {
        ASSERT_GE(estado, 0);
        EXPECT_NE(estado, 100) << "a copy could not open the database";
        rechazadas += estado;
    }
    EXPECT_EQ(rechazadas, 0);
    gobjConexion().openConnection(ruta, gstrPwdBBDD);
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Guardado")).toInt(), kCopias * kGuardados);
    gobjConexion().closeConnection();
}

TEST(VariasCopiasTest, AStartWaitsForAnotherCopysCompactionToEnd) {
    TestDb db(false);
    std::atomic<int> paso{0};
    // Another copy replaces the file: it holds the exclusive lock for a second and a half, as a
    // compaction of a few tens of megabytes does.
    std::thread otra([&] {
        BloqueoBBDD reemplazo;
        if (!reemplazo.Exclusivo(db.Path())) {
            paso = -1;
            return;
        }
        paso = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    while (paso == 0) std::this_thread::yield();
    ASSERT_EQ(paso, 1);
    EXPECT_NO_THROW(gobjConexion().openConnection(db.Path(), gstrPwdBBDD));
    otra.join();
    EXPECT_TRUE(gobjConexion().IsOpen());
}

// A start that meets another copy's compaction proves its key on the file there, waits, and
// then works on the file the compaction put in its place (the one it opened first is gone).
TEST(VariasCopiasTest, AStartThatMeetsACompactionWorksOnTheFileItLeaves) {
    TestDb db(false);
    const QString compactada = db.Dir() + QStringLiteral("/vtltemp.mcr");
    ASSERT_TRUE(QFile::copy(db.Path(), compactada));
    {
        OtraCopia escritura(compactada);
        escritura.Ejecutar(QStringLiteral("CREATE TABLE Compactada (Id INTEGER)"));
    }
    const QByteArray ruta = QFile::encodeName(QFileInfo(db.Path()).canonicalFilePath());
    // Whether this process has the database file open.
    const auto abierta = [&] {
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
            if (QFile::encodeName(fd.symLinkTarget()) == ruta) return true;
        return false;
    };
    ASSERT_FALSE(abierta());
    BloqueoBBDD reemplazo;
    ASSERT_TRUE(reemplazo.Exclusivo(db.Path()));
    std::thread otra([&] {
        while (!abierta()) std::this_thread::yield();
        ::rename(QFile::encodeName(compactada).constData(), ruta.constData());
        reemplazo.Soltar();
    });
    EXPECT_NO_THROW(gobjConexion().openConnection(db.Path(), gstrPwdBBDD));
    otra.join();
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Compactada'")).toInt(), 1);
    gobjConexion().closeConnection();
}

TEST(VariasCopiasTest, AFolderThatCannotBeWrittenIsNamedAsSuch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString carpeta = dir.filePath(QStringLiteral("datos"));
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + QStringLiteral("/vtl.mcr");
    ASSERT_TRUE(QFile::copy(TestDb::InicioPath(), ruta));
    ::chmod(QFile::encodeName(ruta).constData(), 0666);
    ::chmod(QFile::encodeName(carpeta).constData(), 0555);
    const QByteArray salida = EnOtroProceso([&] {
        // The folder's owner could still write: the check runs as another user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return QByteArray("sin cambio de usuario");
        try {
            gobjConexion().openConnection(ruta, gstrPwdBBDD);
            return QByteArray("abierta");
        } catch (const AppError& e) {
            return Error(e);
        }
    });
    ::chmod(QFile::encodeName(carpeta).constData(), 0755);
    EXPECT_EQ(salida, "3051|No se puede escribir en la carpeta de la base de datos «" + QFile::encodeName(carpeta) +
                          "». Compruebe los permisos de la carpeta o consulte con el administrador.");
}

// The lock file goes with the last copy at its orderly exit (the exit compaction holds the
// exclusive lock); while another copy has the database open it stays, and the next start makes
// it again.
TEST(VariasCopiasTest, TheLockFileGoesWithTheLastCopysOrderlyExit) {
    TestDb db;
    const QString bloqueo = Sqlc::RutaBloqueo(db.Path());
    ASSERT_TRUE(QFile::exists(bloqueo));
    {
        BloqueoBBDD otra;  // another running copy
        ASSERT_TRUE(otra.Compartido(db.Path()));
        GuardarBBDDCifrada();
        EXPECT_TRUE(QFile::exists(bloqueo));
    }
    db.Open();
    GuardarBBDDCifrada();
    EXPECT_FALSE(QFile::exists(bloqueo));
    db.Open();
    EXPECT_TRUE(QFile::exists(bloqueo));
}

// A copy that opened the lock file while another held it exclusively, and gets its lock after
// that one removed the file, holds its lock on the file there now: a third copy cannot take the
// exclusive lock beside it (it would replace the database under it).
TEST(VariasCopiasTest, ACopyWaitingWhileTheLockFileGoesLocksTheNewOne) {
    TestDb db(false);
    BloqueoBBDD reemplazo;
    ASSERT_TRUE(reemplazo.Exclusivo(db.Path()));
    std::atomic<int> estado{0};  // 1: the start holds its lock, -1: it could not, 2: let go
    std::thread inicio([&] {
        BloqueoBBDD compartido;
        estado = compartido.Compartido(db.Path()) ? 1 : -1;
        while (estado == 1) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the start is waiting now
    reemplazo.Soltar();
    while (estado == 0) std::this_thread::yield();
    EXPECT_EQ(estado, 1);
    BloqueoBBDD tercera;
    EXPECT_FALSE(tercera.Exclusivo(db.Path()));
    EXPECT_TRUE(QFile::exists(Sqlc::RutaBloqueo(db.Path())));
    estado = 2;
    inicio.join();
}

// The child of the test below: a running copy with the database open until the file named by
// VENTALIO_HIJO_ALTO appears (or until it is killed).
TEST(VariasCopiasHijo, DISABLED_Abierta) {
    const QString ruta = qEnvironmentVariable("VENTALIO_HIJO_BBDD"), alto = qEnvironmentVariable("VENTALIO_HIJO_ALTO");
    if (ruta.isEmpty()) GTEST_SKIP();
    gobjConexion().openConnection(ruta, ClaveBBDDPorDefecto());
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
    while (!QFile::exists(alto)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gobjConexion().closeConnection();
    std::puts("fin 0");
    std::fflush(stdout);
}

// A start that refuses a database of a newer version leaves no lock file of its own beside it;
// the lock file of another copy, running or killed, stays as it was (the running copy keeps its
// lock on it).
TEST(VariasCopiasTest, ARefusedNewerDatabaseLeavesNoLockFileOfItsOwn) {
    enum class Otra { Ninguna, EnMarcha, Matada };
    for (const Otra otra : {Otra::Ninguna, Otra::EnMarcha, Otra::Matada}) {
        SCOPED_TRACE(int(otra));
        TestDb db(false);
        const QString bloqueo = Sqlc::RutaBloqueo(db.Path()), alto = db.Dir() + QStringLiteral("/alto");
        QProcessEnvironment env;
        env.insert(QStringLiteral("VENTALIO_HIJO_BBDD"), db.Path());
        env.insert(QStringLiteral("VENTALIO_HIJO_ALTO"), alto);
        std::unique_ptr<HijoEnMarcha> enMarcha;
        if (otra == Otra::EnMarcha) enMarcha = std::make_unique<HijoEnMarcha>(QStringLiteral("VariasCopiasHijo.DISABLED_Abierta"), env);
        if (otra == Otra::Matada) EXPECT_TRUE(EjecutarHijo(QStringLiteral("VariasCopiasHijo.DISABLED_Abierta"), env, 0).muerto);
        EXPECT_EQ(QFile::exists(bloqueo), otra != Otra::Ninguna);
        struct stat antes {};
        ::lstat(QFile::encodeName(bloqueo).constData(), &antes);
        sqlite3* h = Sqlc::OpenKeyed(db.Path(), gstrPwdBBDD, false);
        Sqlc::Exec(h, QStringLiteral("PRAGMA user_version = %1").arg(kVersionEsquema + 1));
        Sqlc::Close(h);

        long error = 0;
        try {
            gobjConexion().openConnection(db.Path(), gstrPwdBBDD);
        } catch (const AppError& e) {
            error = e.Number;
        }
        EXPECT_EQ(error, ErrNum::FormatoNoReconocido);
        struct stat despues {};
        EXPECT_EQ(::lstat(QFile::encodeName(bloqueo).constData(), &despues) == 0, otra != Otra::Ninguna);
        if (otra != Otra::Ninguna) EXPECT_EQ(despues.st_ino, antes.st_ino);
        QStringList quedan{QStringLiteral("vtl.mcr")};
        if (otra != Otra::Ninguna) quedan << QStringLiteral("vtl.mcr.lock");
        EXPECT_EQ(QDir(db.Dir()).entryList(QDir::Files | QDir::Hidden), quedan);
        if (enMarcha) {
            BloqueoBBDD reemplazo;
            EXPECT_FALSE(reemplazo.Exclusivo(db.Path()));  // the running copy still holds it
            QFile f(alto);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            EXPECT_TRUE(enMarcha->Esperar().startsWith("fin "));
        }
    }
}
