// Installations sharing the send-file folders, each with a database of its own: a second one
// choosing its names while the first one has chosen its own, two started together, and a
// folder's lock held too long. Never the same name, each history row naming its own copy.
#include "support/CorteGeneracionPrueba.h"
#include "support/ImprimirQString.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

class VariasInstalaciones : public CorteGeneracion {
protected:
    // A second installation: a database of its own (a copy of the first one's, the same rows)
    // whose settings name the same folders.
    QString OtraBBDD() {
        gobjConexion().closeConnection();
        const QString otra = dir.path() + QStringLiteral("/otra.mcr");
        QFile::remove(otra);
        EXPECT_TRUE(QFile::copy(db.Path(), otra));
        db.Open();
        return otra;
    }
    // Opens `ruta` in place of the database open.
    static void Abrir(const QString& ruta) {
        gobjConexion().closeConnection();
        gobjConexion().openConnection(ruta, ClaveBBDDPorDefecto());
    }

    // Each database generated once (the first one both remittances, `otra` the first alone) into
    // the same folders: two send files under two names, each history row naming its own copy,
    // whole, and nothing waiting or left over. `limpiar`: then both databases and the folders
    // are made ready for the next round. Leaves `otra` open.
    void CadaUnaConSuFichero(const QString& otra, bool limpiar = false) {
        QStringList copias;
        const struct {
            QString bbdd;
            qsizetype bloques;
        } instalaciones[] = {{db.Path(), 2}, {otra, 1}};
        for (const auto& i : instalaciones) {
            SCOPED_TRACE(i.bbdd.toStdString());
            Abrir(i.bbdd);
            EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosPendientes")), 0);
            EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosEnCurso")), 0);
            EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Historicos")), 1);
            const QString copia = gobjConexion().Scalar(QStringLiteral("SELECT Descripcion FROM Historicos")).toString();
            EXPECT_EQ(Leer(copia).size(), i.bloques * (2 + 2 * kDocumentos + kDocumentos / 5) * 152) << copia.toStdString();
            copias << copia;
            if (limpiar) LimpiarFilas();
        }
        ASSERT_EQ(copias.size(), 2);
        EXPECT_NE(copias[0], copias[1]);
        // Nothing else in the folders (no temporary file, no lock); each copy has its send file.
        const QStringList exp = Ficheros(Exp()), hist = Ficheros(Hist());
        QStringList nombres{QFileInfo(copias[0]).fileName(), QFileInfo(copias[1]).fileName()};
        nombres.sort();
        EXPECT_EQ(hist, nombres);
        EXPECT_EQ(exp.size(), 2) << exp.join(u' ').toStdString();
        if (exp.size() == 2) {
            EXPECT_NE(Leer(Exp() + exp[0]), Leer(Exp() + exp[1]));
            for (const QString& copia : copias)
                EXPECT_TRUE(Leer(copia) == Leer(Exp() + exp[0]) || Leer(copia) == Leer(Exp() + exp[1])) << copia.toStdString();
        }
        if (limpiar)
            for (const QString& c : {Exp(), Hist()})
                for (const QString& f : Ficheros(c)) QFile::remove(c + f);
    }
};

}  // namespace

// Two installations sharing the folders, the second one choosing its names while the first
// one has chosen its own and not yet created its temporary files: the second one waits for
// the first one's files and takes the next name.
TEST_F(VariasInstalaciones, AnotherInstallationChoosingMeanwhileTakesTheNextName) {
    const QString otra = OtraBBDD();
    QProcess primera;
    Arrancar(primera, {}, "nombres_reservados");
    ASSERT_TRUE(Esperar(primera, "pausa\n").contains("pausa\n"));
    const auto seguir = [&] { ::kill(pid_t(primera.processId()), SIGCONT); };
    Abrir(otra);
    AjustesEnvio a = AjustesCorte(Exp(), Hist());
    // Held up by the first one: it goes on now.
    a.paso = [&](const char* paso) {
        if (std::strcmp(paso, "carpeta_ocupada") == 0) seguir();
    };
    try {
        EXPECT_TRUE(CExportImport(a).Exportacion_global(Peticion(), QStringLiteral("1~"), kProceso));
    } catch (const AppError& e) {
        ADD_FAILURE() << e.Description.toStdString();
    }
    seguir();
    EXPECT_TRUE(primera.waitForFinished(60000));
    EXPECT_TRUE(primera.readAllStandardOutput().contains("fin ")) << primera.readAllStandardError().right(3000).constData();
    CadaUnaConSuFichero(otra);
}

// A folder's lock that another process keeps too long: the run stops before it chooses or
// stores anything, naming the folder, and lets go of the other folder's lock.
TEST_F(VariasInstalaciones, AFolderLockHeldTooLongStopsTheRunBeforeAnything) {
    // Held through a file of its own, as another process holds it.
    const QByteArray cerrojo = QFile::encodeName(ConfirmacionEnvio::CerrojoCarpetas::Ruta(Hist()));
    const int fd = ::open(cerrojo.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    Sqlc::FijarEsperaBloqueoMs(300);
    int ocupada = 0;
    AjustesEnvio a = AjustesCorte(Exp(), Hist());
    a.paso = [&](const char* paso) { ocupada += std::strcmp(paso, "carpeta_ocupada") == 0; };
    QString error;
    try {
        CExportImport(a).Exportacion_global(Peticion(), kRemesas, kProceso);
    } catch (const AppError& e) {
        error = e.Description;
    }
    Sqlc::FijarEsperaBloqueoMs(0);
    EXPECT_EQ(ocupada, 1);
    EXPECT_EQ(error, QStringLiteral("Otro programa está generando un fichero de envío en la carpeta «%1» y no termina de "
                                    "elegir su nombre. Vuelva a intentarlo más tarde.")
                         .arg(Hist().chopped(1)));
    EXPECT_TRUE(Ficheros(Exp()).isEmpty());
    EXPECT_EQ(Ficheros(Hist()), QStringList{QStringLiteral(".ventalio.lock")});
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosEnCurso")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Remesas WHERE FEmision IS NOT NULL")), 0);
    // Let go: the next run takes the file over and removes it.
    ::close(fd);
    ASSERT_TRUE(CExportImport(AjustesCorte(Exp(), Hist())).Exportacion_global(Peticion(), kRemesas, kProceso));
    EXPECT_EQ(Ficheros(Hist()), QStringList{QStringLiteral("hist141226.csb")});
}

// Another installation holds the folders while a run of this one waits for them: the run holds
// nothing of its own database meanwhile, so a save there (another copy of the program, a
// connection of its own) does not wait for it; the run goes on once the folders are free.
TEST_F(VariasInstalaciones, ARunWaitingForTheFoldersLeavesItsDatabaseFree) {
    // Held through a file of its own, as another process holds it.
    const QByteArray cerrojo = QFile::encodeName(ConfirmacionEnvio::CerrojoCarpetas::Ruta(Hist()));
    const int fd = ::open(cerrojo.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    QProcess hijo;
    Arrancar(hijo, {}, {}, "carpeta_ocupada");
    ASSERT_TRUE(Esperar(hijo, "aviso\n").contains("aviso\n")) << hijo.readAllStandardError().right(3000).constData();
    QElapsedTimer reloj;
    reloj.start();
    try {
        cTransaccion t(gobjConexion());
        gobjConexion().Execute(QStringLiteral("UPDATE Clientes SET Telefono = '912' WHERE IdCliente = 'CLI'"), false);
        t.Commit();
    } catch (const AppError& e) {
        ADD_FAILURE() << e.Description.toStdString();
    }
    // Far below the time the run waits for the folders (30 s).
    EXPECT_LT(reloj.elapsed(), 20000);
    EXPECT_EQ(hijo.state(), QProcess::Running);  // still waiting for the folders
    ::close(fd);
    EXPECT_TRUE(hijo.waitForFinished(60000));
    EXPECT_TRUE(hijo.readAllStandardOutput().contains("fin ")) << hijo.readAllStandardError().right(3000).constData();
    EXPECT_TRUE(TrasElArranque("after the folders were let go"));
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Telefono FROM Clientes WHERE IdCliente = 'CLI'")).toString(),
              QStringLiteral("912"));
}

// Folders where no lock can be taken (a link or a folder under the lock's name, as a file system
// without locks): the run goes on unlocked and says so once, naming them. A link is never
// followed: nothing is made or locked where it points, and it stays as it was.
TEST_F(VariasInstalaciones, FoldersThatCannotBeLockedAreToldOnceAndLinksAreNeverFollowed) {
    QTemporaryDir fuera;
    const QString destino = fuera.filePath(QStringLiteral("destino")), perdido = fuera.filePath(QStringLiteral("perdido"));
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ajeno");
    }
    const QString exp = Exp().chopped(1), hist = Hist().chopped(1);
    const QString una = QStringLiteral("No se puede bloquear la carpeta «%1».\r\nSi otra instalación del programa genera a la "
                                       "vez un fichero de envío en ella,\r\nlos nombres de los ficheros pueden coincidir.");
    const struct {
        const char* caso;
        QString exp, hist;  // what is made under the lock's name: "enlace" to `destino`, "perdido", "carpeta"
        QStringList avisos;
    } casos[] = {
        {"a link to a file", {}, QStringLiteral("enlace"), {una.arg(hist)}},
        {"a link to nothing", QStringLiteral("perdido"), {}, {una.arg(exp)}},
        {"a folder and a link",
         QStringLiteral("carpeta"),
         QStringLiteral("perdido"),
         {QStringLiteral("No se pueden bloquear las carpetas «%1» y «%2».\r\nSi otra instalación del programa genera a la "
                         "vez un fichero de envío en ellas,\r\nlos nombres de los ficheros pueden coincidir.")
              .arg(exp, hist)}},
        {"both locked", {}, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto hacer = [&](const QString& que, const QString& carpeta) {
            const QString ruta = ConfirmacionEnvio::CerrojoCarpetas::Ruta(carpeta);
            if (que == QLatin1String("enlace")) ASSERT_TRUE(QFile::link(destino, ruta));
            if (que == QLatin1String("perdido")) ASSERT_TRUE(QFile::link(perdido, ruta));
            if (que == QLatin1String("carpeta")) ASSERT_TRUE(QDir().mkdir(ruta));
        };
        hacer(c.exp, Exp());
        hacer(c.hist, Hist());
        QStringList avisos;
        bool destinoLibre = true;
        AjustesEnvio a = AjustesCorte(Exp(), Hist());
        a.aviso = [&](const QString& texto) { avisos << texto; };
        a.paso = [&](const char* paso) {
            // While the folders are held: what the link names is not locked.
            if (std::strcmp(paso, "nombres_reservados") != 0) return;
            const int fd = ::open(QFile::encodeName(destino).constData(), O_RDONLY | O_CLOEXEC);
            destinoLibre = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (fd >= 0) ::close(fd);
        };
        try {
            EXPECT_TRUE(CExportImport(a).Exportacion_global(Peticion(), kRemesas, kProceso));
        } catch (const AppError& e) {
            ADD_FAILURE() << e.Description.toStdString();
        }
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_TRUE(destinoLibre);
        EXPECT_EQ(Leer(destino), QByteArray("ajeno"));
        EXPECT_EQ(QDir(fuera.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("destino")});
        for (const auto& [que, carpeta] : {std::pair{c.exp, Exp()}, std::pair{c.hist, Hist()}}) {
            const QFileInfo fi(ConfirmacionEnvio::CerrojoCarpetas::Ruta(carpeta));
            EXPECT_EQ(fi.isSymLink(), que == QLatin1String("enlace") || que == QLatin1String("perdido"));
            EXPECT_EQ(fi.isDir() && !fi.isSymLink(), que == QLatin1String("carpeta"));
            QFile::remove(fi.filePath());
            QDir().rmdir(fi.filePath());
        }
        EXPECT_TRUE(TrasElArranque(c.caso));
        Limpiar();
    }
}

// Another installation puts its file under its name (the temporary file renamed) while this one
// is checking that name: the name is never found free, at whichever moment the rename falls.
TEST_F(VariasInstalaciones, ANameBeingPutInPlaceIsNeverFree) {
    int libres = 0;
    for (int vuelta = 0; vuelta < 300; ++vuelta) {
        const QString ruta = Exp() + QStringLiteral("%1.csb").arg(vuelta);
        const QString temporal = ConfirmacionEnvio::Temporal(ruta, ConfirmacionEnvio::NuevaClave());
        QFile f(temporal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        std::atomic<bool> hecho = false;
        std::thread otra([&] {
            QThread::usleep(ulong(vuelta % 50));
            EXPECT_TRUE(QFile::rename(temporal, ruta));
            hecho = true;
        });
        while (!hecho) libres += ConfirmacionEnvio::NombreLibre(ruta);
        libres += ConfirmacionEnvio::NombreLibre(ruta);
        otra.join();
    }
    EXPECT_EQ(libres, 0);
}

// Two installations sharing the folders, started together again and again: never the same name.
TEST_F(VariasInstalaciones, TwoInstallationsStartedTogetherTakeTwoNames) {
    const QString otra = OtraBBDD();
    gobjConexion().closeConnection();
    for (int vuelta = 0; vuelta < 10 && !HasFailure(); ++vuelta) {
        SCOPED_TRACE(vuelta);
        int puerta[2];  // both generate when it closes
        ASSERT_EQ(::pipe(puerta), 0);
        pid_t hijos[2];
        const struct {
            QString bbdd;
            QString remesas;
        } instalaciones[] = {{db.Path(), kRemesas}, {otra, QStringLiteral("1~")}};
        for (int i = 0; i < 2; ++i) {
            hijos[i] = ::fork();
            ASSERT_GE(hijos[i], 0);
            if (hijos[i] == 0) {
                ::close(puerta[1]);
                int salida = 0;
                try {
                    gobjConexion().openConnection(instalaciones[i].bbdd, ClaveBBDDPorDefecto());
                    char b;
                    while (::read(puerta[0], &b, 1) > 0) {
                    }
                    if (!CExportImport(AjustesCorte(Exp(), Hist())).Exportacion_global(Peticion(), instalaciones[i].remesas, kProceso))
                        salida = 2;
                    gobjConexion().closeConnection();
                } catch (const AppError& e) {
                    std::fprintf(stderr, "%s\n", e.Description.toUtf8().constData());
                    salida = 1;
                }
                ::_exit(salida);
            }
        }
        ::close(puerta[0]);
        ::close(puerta[1]);
        for (const pid_t hijo : hijos) {
            int estado = -1;
            ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
            EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
        }
        CadaUnaConSuFichero(otra, true);
        gobjConexion().closeConnection();
    }
    db.Open();
}
