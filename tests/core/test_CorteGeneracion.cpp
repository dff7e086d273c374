// A send-file generation killed (SIGKILL) at each step of its commit and at random moments, in
// a child process running this same program: after the next start's recovery either both
// files are whole under their names with the dates and the history entry stored, or there is
// no file, no temporary file and nothing stored. A start that cannot reach the folders leaves
// a committed run waiting and says so; a second database writing into the same folders never
// touches the first one's files.
#include "app/Arranque.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "sendfile/CExportImport.h"
#include "programa/Composicion.h"
#include "sendfile/ConfirmacionEnvio.h"
#include "support/CorteGeneracionPrueba.h"
#include "support/ImprimirQString.h"
#include "support/InstalacionPrueba.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

// The child: one generation on the database and folders it is given; it kills itself at the
// named step, or tells when it starts so that the parent can kill it.
TEST(CorteGeneracionHijo, DISABLED_Hijo) {
    const QString bbdd = qEnvironmentVariable("VENTALIO_HIJO_BBDD");
    if (bbdd.isEmpty()) GTEST_SKIP();
    ScriptedMessages mensajes;
    gobjConexion().openConnection(bbdd, ClaveBBDDPorDefecto());
    const QByteArray parada = qgetenv("VENTALIO_HIJO_PARADA");
    QByteArray pausa = qgetenv("VENTALIO_HIJO_PAUSA");
    const QByteArray aviso = qgetenv("VENTALIO_HIJO_AVISO");
    AjustesEnvio a = AjustesCorte(qEnvironmentVariable("VENTALIO_HIJO_EXP"), qEnvironmentVariable("VENTALIO_HIJO_HIST"));
    a.paso = [&](const char* paso) {
        if (parada == paso) ::kill(::getpid(), SIGKILL);
        if (aviso == paso) {
            std::fputs("aviso\n", stdout);
            std::fflush(stdout);
        }
        if (pausa == paso) {
            // Stopped in the middle of its run (the first time) until the parent lets it go on.
            pausa.clear();
            std::fputs("pausa\n", stdout);
            std::fflush(stdout);
            ::raise(SIGSTOP);
        }
    };
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
    QElapsedTimer reloj;
    reloj.start();
    CExportImport(a).Exportacion_global(Peticion(), kRemesas, kProceso);
    std::printf("fin %lld\n", static_cast<long long>(reloj.nsecsElapsed() / 1000));
    std::fflush(stdout);
    gobjConexion().closeConnection();
}


TEST_F(CorteGeneracion, KilledAtEachStepOfTheCommitLeavesTheWholeOrNothing) {
    struct Caso {
        const char* paso;
        bool entero;  // what the next start finds
    } casos[] = {
        {"nombres_reservados", false},     {"temporales_creados", false},   {"bloque_escrito", false},
        {"temporales_escritos", false},    {"filas_grabadas", false},
        {"confirmado", true},              {"envio_renombrado", true},      {"historico_renombrado", true},
        {"carpetas_sincronizadas", true},  {"hecho", true},                 {"", true},
    };
    for (const Caso& c : casos) {
        const Resultado r = Hijo(c.paso);
        EXPECT_EQ(r.muerto, *c.paso != 0) << c.paso;
        EXPECT_EQ(TrasElArranque(c.paso), c.entero) << c.paso;
        Limpiar();
    }
}

TEST_F(CorteGeneracion, KilledAtRandomMomentsLeavesTheWholeOrNothing) {
    // How long the generation takes here, to spread the kills over it.
    qint64 duracion = 0;
    for (int i = 0; i < 2; ++i) {
        duracion = std::max(duracion, Hijo({}).duracionUs);
        Limpiar();
    }
    ASSERT_GT(duracion, 0);
    int enteros = 0, vacios = 0;
    for (int i = 0; i < 40; ++i) {
        const qint64 retraso = qint64(QRandomGenerator::global()->bounded(quint64(duracion + 1)));
        Hijo({}, retraso);
        (TrasElArranque("retraso " + std::to_string(retraso) + " us") ? enteros : vacios) += 1;
        Limpiar();
        if (HasFailure()) break;
    }
    std::printf("[          ] %d whole, %d nothing (generation %lld us)\n", enteros, vacios,
                static_cast<long long>(duracion));
}

TEST_F(CorteGeneracion, TheNextGenerationFinishesACutOneAndTakesTheNextName) {
    Hijo("confirmado");
    // Left by an older version: a day-name reserved empty and never filled.
    { QFile(Exp() + QStringLiteral("1312261.csb")).open(QIODevice::WriteOnly); }
    EXPECT_FALSE(TemporalDe(Exp(), QStringLiteral("141226.csb")).isEmpty());
    CExportImport otra(AjustesCorte(Exp(), Hist()));
    ASSERT_TRUE(otra.Exportacion_global(Peticion(), QStringLiteral("1~"), kProceso));
    EXPECT_EQ(otra.RutaEnvio(), Exp() + QStringLiteral("1412261.csb"));
    EXPECT_EQ(otra.RutaHistorico(), Hist() + QStringLiteral("hist1412261.csb"));
    EXPECT_EQ(Ficheros(Exp()), (QStringList{QStringLiteral("141226.csb"), QStringLiteral("1412261.csb")}));
    EXPECT_EQ(Ficheros(Hist()), (QStringList{QStringLiteral("hist141226.csb"), QStringLiteral("hist1412261.csb")}));
    EXPECT_EQ(Leer(Exp() + QStringLiteral("141226.csb")), Leer(Hist() + QStringLiteral("hist141226.csb")));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Historicos")), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosPendientes")), 0);
}

TEST_F(CorteGeneracion, ACommittedPairWithOneCopyLostIsMadeWholeFromTheOther) {
    Hijo("confirmado");
    ASSERT_TRUE(QFile::remove(TemporalDe(Hist(), QStringLiteral("hist141226.csb"))));
    EXPECT_TRUE(TrasElArranque("history copy lost"));
    Limpiar();
    // Neither copy left whole: the run did not happen, its history entry goes.
    Hijo("confirmado");
    QFile::resize(TemporalDe(Exp(), QStringLiteral("141226.csb")), 100);
    ASSERT_TRUE(QFile::remove(TemporalDe(Hist(), QStringLiteral("hist141226.csb"))));
    EXPECT_EQ(Arranque(), QString());
    EXPECT_TRUE(Ficheros(Exp()).isEmpty());
    EXPECT_TRUE(Ficheros(Hist()).isEmpty());
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Historicos")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Remesas_Historico")), 0);
}

TEST_F(CorteGeneracion, FilesAreReadableByTheOwnerOnlyWhenTheDatabaseIs) {
    for (bool soloDueno : {true, false}) {
        QFile::setPermissions(db.Path(), soloDueno ? QFile::ReadOwner | QFile::WriteOwner
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::ReadOther);
        const mode_t antes = ::umask(022);
        CExportImport exp(AjustesCorte(Exp(), Hist()));
        const auto totales = exp.Exportacion_global(Peticion(), kRemesas, kProceso);
        ::umask(antes);
        ASSERT_TRUE(totales);
        for (const QString& f : {exp.RutaEnvio(), exp.RutaHistorico()}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, soloDueno ? 0600u : 0644u) << f.toStdString();
        }
        Limpiar();
    }
}

// A committed run whose folders cannot be reached at the next start (a share not mounted yet):
// it waits, untouched, and the start says once which file waits and where; when the folders are
// back, it is put in place. Either folder alone missing does the same.
TEST_F(CorteGeneracion, KilledAfterItsCommitWaitsWhileTheFoldersCannotBeReached) {
    for (const bool faltaExportacion : {true, false}) {
        SCOPED_TRACE(faltaExportacion ? "export folder missing" : "history folder missing");
        Hijo("confirmado");
        const QString carpeta = faltaExportacion ? Exp() : Hist();
        const QString fuera = dir.path() + QStringLiteral("/fuera");
        ASSERT_TRUE(QDir().rename(carpeta, fuera));

        const QString aviso = Arranque();
        EXPECT_TRUE(aviso.contains(QStringLiteral("«") + Exp() + QStringLiteral("141226.csb»"))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("no se puede acceder a la carpeta «%1»").arg(carpeta.chopped(1))))
            << aviso.toStdString();
        // Nothing undone, nothing removed.
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosPendientes")), 1);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Historicos")), 1);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Remesas WHERE FEmision IS NOT NULL")), 2);
        // Told once in the program's run; the next generation waits for the folder too.
        EXPECT_EQ(Arranque(), QString());
        CExportImport otra(AjustesCorte(Exp(), Hist()));
        EXPECT_FALSE(otra.Exportacion_global(Peticion(), QStringLiteral("1~"), kProceso));
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosPendientes")), 1);

        ASSERT_TRUE(QDir().rename(fuera, carpeta));
        EXPECT_TRUE(TrasElArranque("folder back"));
        Limpiar();
    }
}

// A second installation (a database of its own, here a copy of the first) whose settings name
// the same folders starts and generates while the first one's run is written, or after it was
// cut: it never touches the first one's files, and each database finishes or clears its own.
TEST_F(CorteGeneracion, ASecondDatabaseSharingTheFoldersLeavesTheFirstOnesFilesAlone) {
    gobjConexion().closeConnection();
    const QString otra = dir.path() + QStringLiteral("/otra.mcr");
    ASSERT_TRUE(QFile::copy(db.Path(), otra));
    db.Open();
    // The second installation's start and its own generation, of one remittance.
    const auto segunda = [&] {
        gobjConexion().closeConnection();
        gobjConexion().openConnection(otra, ClaveBBDDPorDefecto());
        EXPECT_EQ(Arranque(), QString());
        CExportImport exportacion(AjustesCorte(Exp(), Hist()));
        const auto totales = exportacion.Exportacion_global(Peticion(), QStringLiteral("1~"), kProceso);
        EXPECT_TRUE(totales);
        const QString nombre = QFileInfo(exportacion.RutaEnvio()).fileName();
        gobjConexion().closeConnection();
        db.Open();
        return nombre;
    };
    const auto deLaSegunda = [&](const QString& nombre) {
        const QString envio = Exp() + nombre, copia = Hist() + QStringLiteral("hist") + nombre;
        EXPECT_EQ(Leer(envio).size(), (2 + 2 * kDocumentos + kDocumentos / 5) * 152);  // one block
        EXPECT_EQ(Leer(envio), Leer(copia));
        QFile::remove(envio);
        QFile::remove(copia);
    };

    struct Caso {
        const char* paso;
        bool muere;   // killed there (else stopped there while the second one works, then let go)
        bool entero;  // what the first database has after its own next start
    } casos[] = {{"bloque_escrito", false, true}, {"bloque_escrito", true, false}, {"confirmado", true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.paso) + (c.muere ? " killed" : " stopped"));
        QProcess hijo;
        Arrancar(hijo, c.muere ? QByteArray(c.paso) : QByteArray(), c.muere ? QByteArray() : QByteArray(c.paso));
        if (c.muere) {
            EXPECT_TRUE(hijo.waitForFinished(60000));
        } else {
            ASSERT_TRUE(Esperar(hijo, "pausa\n").contains("pausa\n"));
        }
        const QString temporal = TemporalDe(Exp(), QStringLiteral("141226.csb"));
        ASSERT_FALSE(temporal.isEmpty());
        const QByteArray antes = Leer(temporal);

        const QString nombre = segunda();
        EXPECT_EQ(nombre, QStringLiteral("1412261.csb"));  // the first one's name is taken
        EXPECT_EQ(Leer(temporal), antes) << "the first database's file was touched";
        EXPECT_FALSE(TemporalDe(Hist(), QStringLiteral("hist141226.csb")).isEmpty());

        if (!c.muere) {
            ::kill(pid_t(hijo.processId()), SIGCONT);
            EXPECT_TRUE(hijo.waitForFinished(60000));
            EXPECT_TRUE(hijo.readAllStandardOutput().contains("fin ")) << hijo.readAllStandardError().right(3000).constData();
        }
        deLaSegunda(nombre);
        EXPECT_EQ(TrasElArranque("first database's next start"), c.entero);
        Limpiar();
    }
}

// The program's start finishes a committed pair and clears what a cut run of its own database
// left, and nothing else: another installation's temporary file and a temporary file no record
// of this database names stay.
TEST(CorteGeneracionArranque, TheStartFinishesAPendingPairAndClearsOnlyItsOwnCutRun) {
    ScriptedMessages msgs;
    ReiniciarGlobales();
    InstalacionPrueba inst;
    ASSERT_EQ(PrepararArranque().estado, EstadoArranque::Correcto);
    const QString exp = gstrRutaExportacion, hist = gstrRutaHistorico;
    ASSERT_TRUE(QDir().mkpath(exp));
    ASSERT_TRUE(QDir().mkpath(hist));
    const QByteArray contenido = QByteArray(150, 'x') + "\r\n";
    auto escribir = [](const QString& ruta, const QByteArray& datos) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    };
    const quint32 crc =
        quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(contenido.constData()), uInt(contenido.size())));
    // Committed, the send file whole under its temporary name, the history copy lost.
    ConfirmacionEnvio::ParPendiente par{7, exp + QStringLiteral("141226.csb"), hist + QStringLiteral("hist141226.csb"),
                                        contenido.size(), crc, QStringLiteral("00000000000000a1")};
    escribir(ConfirmacionEnvio::Temporal(par.envio, par.clave), contenido);
    ConfirmacionEnvio::RegistrarPendiente(par);
    // A committed pair whose history folder is not there: it waits, and the start says so.
    const QString sinMontar = inst.Carpeta() + QStringLiteral("/sin-montar/");
    ConfirmacionEnvio::ParPendiente espera{8, exp + QStringLiteral("1412262.csb"), sinMontar + QStringLiteral("hist1412262.csb"),
                                           contenido.size(), crc, QStringLiteral("00000000000000a2")};
    escribir(ConfirmacionEnvio::Temporal(espera.envio, espera.clave), contenido);
    ConfirmacionEnvio::RegistrarPendiente(espera);
    // This database's cut run: recorded, its files half written.
    ConfirmacionEnvio::RegistrarEnCurso(QStringLiteral("00000000000000b1"), exp + QStringLiteral("1412261.csb"),
                                        hist + QStringLiteral("hist1412261.csb"));
    escribir(ConfirmacionEnvio::Temporal(exp + QStringLiteral("1412261.csb"), QStringLiteral("00000000000000b1")), "a medias");
    escribir(ConfirmacionEnvio::Temporal(hist + QStringLiteral("hist1412261.csb"), QStringLiteral("00000000000000b1")),
             "a medias");
    // Another installation's run being written, a temporary file of an older version that no
    // record names, a name an older version reserved and never filled, and a file of somebody's.
    const QString ajeno = ConfirmacionEnvio::Temporal(exp + QStringLiteral("1412263.csb"), QStringLiteral("00000000000000c1"));
    escribir(ajeno, "de otra instalación");
    escribir(exp + QStringLiteral("1412264.csb.tmp"), "no consta");
    escribir(exp + QStringLiteral("1312261.csb"), {});
    escribir(exp + QStringLiteral("notas.txt"), "no es nuestro");
    gobjConexion().closeConnection();

    ComponerPrograma();
    const ResultadoArranque r = PrepararArranque();
    const ResultadoArranque otra = PrepararArranque();  // a change of user opens the database again
    RegistrarAlAbrirBBDD({});
    ASSERT_EQ(r.estado, EstadoArranque::Correcto);
    const QDir::Filters todos = QDir::Files | QDir::Hidden;
    EXPECT_EQ(QDir(exp).entryList(todos, QDir::Name),
              (QStringList{QFileInfo(ConfirmacionEnvio::Temporal(espera.envio, espera.clave)).fileName(),
                           QFileInfo(ajeno).fileName(), QStringLiteral("141226.csb"), QStringLiteral("1412264.csb.tmp"),
                           QStringLiteral("notas.txt")}));
    EXPECT_EQ(QDir(hist).entryList(todos), QStringList{QStringLiteral("hist141226.csb")});
    EXPECT_EQ(Leer(par.historico), contenido);
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT IdHistorico FROM EnviosPendientes")).toDouble(), 8.0);
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT COUNT(*) FROM EnviosEnCurso")).toLongLong(), 0);
    // Told once, by the logon window, as a warning naming the file and the folder.
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos[0].icono, MsgIcon::Exclamation);
    EXPECT_EQ(r.avisos[0].texto,
              QStringLiteral("El fichero de envío «%1» y su copia «%2» están generados y grabados, pero todavía no tienen "
                             "su nombre: no se puede acceder a la carpeta «%3». Su contenido está en «%4».\n\n"
                             "El programa lo completará en cuanto pueda: al generar otro fichero o al volver a iniciarse.")
                  .arg(espera.envio, espera.historico, sinMontar.chopped(1),
                       ConfirmacionEnvio::Temporal(espera.envio, espera.clave)));
    EXPECT_TRUE(otra.avisos.isEmpty());
    EXPECT_TRUE(msgs.shown.isEmpty());
    gobjConexion().closeConnection();
    LiberarConexion();
    ReiniciarGlobales();
}

// Databases of the first and the second schema get the tables of runs as the schema script
// makes them; a pair the second left pending (its temporary name without a key) is finished.
TEST_F(CorteGeneracion, DatabasesOfEarlierSchemasGetTheTablesOfRunsAndGenerate) {
    const QByteArray contenido = QByteArray(150, 'x') + "\r\n";
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        cConexion& c = gobjConexion();
        c.Execute(QStringLiteral("DROP TABLE EnviosEnCurso"), false);
        c.Execute(QStringLiteral("DROP TABLE EnviosPendientes"), false);
        if (version == 2) {
            c.Execute(QStringLiteral("CREATE TABLE EnviosPendientes (IdHistorico DOUBLE NOT NULL PRIMARY KEY, RutaEnvio "
                                     "VARCHAR(255) NOT NULL, RutaHistorico VARCHAR(255) NOT NULL, Longitud DOUBLE NOT NULL, "
                                     "CRC DOUBLE NOT NULL)"),
                      false);
            c.Execute(QStringLiteral("INSERT INTO EnviosPendientes VALUES (?, ?, ?, ?, ?)"), false,
                      {9, Exp() + QStringLiteral("131226.csb"), Hist() + QStringLiteral("hist131226.csb"),
                       double(contenido.size()),
                       double(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(contenido.constData()),
                                    uInt(contenido.size())))});
            QFile f(Exp() + QStringLiteral("131226.csb.tmp"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        c.Execute(QStringLiteral("PRAGMA user_version = %1").arg(version), false);
        CExportImport exportacion(AjustesCorte(Exp(), Hist()));
        ASSERT_TRUE(exportacion.Exportacion_global(Peticion(), QStringLiteral("1~"), kProceso));
        EXPECT_EQ(Ficheros(Exp()), version == 1 ? QStringList{QStringLiteral("141226.csb")}
                                                : (QStringList{QStringLiteral("131226.csb"), QStringLiteral("141226.csb")}));
        if (version == 2) EXPECT_EQ(Leer(Hist() + QStringLiteral("hist131226.csb")), contenido);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosPendientes")), 0);
        EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("PRAGMA user_version")).toInt(), kVersionEsquema);
        // The tables made now are the ones the schema script makes.
        const auto tipos = [](const char* tabla) {
            QStringList columnas;
            for (RecordsetPtr rs = Consulta(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(tabla))); !rs->IsEOF();
                 rs->MoveNext())
                columnas << rs->Text(QStringLiteral("name")) + u' ' + rs->Text(QStringLiteral("type"));
            return columnas;
        };
        EXPECT_EQ(tipos("EnviosPendientes"), (QStringList{"IdHistorico DOUBLE", "RutaEnvio VARCHAR(255)",
                                                          "RutaHistorico VARCHAR(255)", "Longitud DOUBLE", "CRC DOUBLE",
                                                          "Clave VARCHAR(32)"}));
        EXPECT_EQ(tipos("EnviosEnCurso"),
                  (QStringList{"Clave VARCHAR(32)", "RutaEnvio VARCHAR(255)", "RutaHistorico VARCHAR(255)"}));
        Limpiar();
    }
}
