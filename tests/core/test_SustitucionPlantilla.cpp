// A template replaced all or nothing: the new pair written and synced under temporary names,
// one record of the pending replacement, then the renames; whoever finds the record finishes
// it. Cut by an exception at each step, and killed in a child process at each step and at
// random moments. Opened while another copy saves it again and again, and from a folder its user
// cannot write to; the working options put in place of the old ones in one step.
#include "support/DisenadorPrueba.h"
#include "support/HijoPrueba.h"
#include "support/TestDb.h"

#include "base/AppError.h"
#include "base/CerrojoFichero.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/ReemplazoFichero.h"
#include "seqimport/SustitucionPlantilla.h"
#include "seqimport/cImportSecuencial.h"
#include "seqimport/designer/ArchivosPlantilla.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DisenadorPrueba;

namespace {
// A template folder with an old pair and an older backup, and the pair a save brings.
struct ParPlantilla {
    QTemporaryDir dir;
    QString sec = dir.filePath("T.SEC"), opc = dir.filePath("T.opc"), bak = dir.filePath("T.bak");
    static QByteArray Nueva() { return "[LINEAS]\r\nN=02,1,2/Linea<0>0\\\r\n[CAMPOS]\r\n[N]\r\n"; }
    static QByteArray NuevasOpciones() { return "Separador Decimal = ,\r\n"; }
    ParPlantilla() {
        Escribir(sec, "[LINEAS]\r\nV=01,1,2/Linea<0>0\\\r\n[CAMPOS]\r\n[V]\r\n");
        Escribir(opc, "Separador Decimal = .\r\n");
        Escribir(bak, "muy vieja\r\n");
    }
    QStringList Ficheros() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // "vieja", "nueva" or what a mix holds.
    QString Par() const {
        const QByteArray s = Leer(sec), o = Leer(opc), b = Leer(bak);
        if (s.contains("V=01") && o == "Separador Decimal = .\r\n" && b == "muy vieja\r\n") return "vieja";
        if (s == Nueva() && o == NuevasOpciones() && b.contains("V=01")) return "nueva";
        return QString::fromLatin1(s + " / " + o + " / " + b);
    }
};
struct Corte {};  // thrown from a step to cut a save there
}  // namespace

// A save that fails before its commit leaves the old pair, its backup and nothing else; one
// cut after it is finished by whatever opens the template next (here the import's reading).
TEST(SustitucionPlantilla, AntesDeConfirmarNadaCambiaYDespuesLoTerminaQuienAbre) {
    ParPlantilla par;
    const QStringList antes = par.Ficheros();
    for (const char* paso : {"plantilla_escrita", "temporales_escritos", "registro_escrito"}) {
        EXPECT_THROW(SustitucionPlantilla::Guardar(par.sec, par.Nueva(), par.NuevasOpciones(),
                                                   [paso](const char* p) {
                                                       if (qstrcmp(p, paso) == 0) throw AppError(75, "corte", "prueba");
                                                   }),
                     AppError)
            << paso;
        EXPECT_EQ(par.Par(), "vieja") << paso;
        EXPECT_EQ(par.Ficheros(), antes) << paso;
    }
    // The working options cannot be read: nothing is written.
    EXPECT_THROW(ArchivosPlantilla::Guardar(par.sec, Plantilla{}, par.dir.filePath("no-existe.opc")), AppError);
    EXPECT_EQ(par.Ficheros(), antes);

    EXPECT_THROW(SustitucionPlantilla::Guardar(par.sec, par.Nueva(), par.NuevasOpciones(),
                                               [](const char* p) {
                                                   if (qstrcmp(p, "confirmado") == 0) throw Corte{};
                                               }),
                 Corte);
    EXPECT_EQ(par.Par(), "vieja");  // on the disk, until a reader finishes it
    const Secuencial::DefinicionSecuencial def = cImportSecuencial::CargarDefinicion(par.sec, RutaOpciones(par.sec));
    EXPECT_EQ(def.Plantilla.Lineas.value(0).Nombre, "N");
    EXPECT_EQ(def.Opciones[OpcionesImportacion::SeparadorDecimal], ",");
    EXPECT_EQ(par.Par(), "nueva");
    EXPECT_EQ(par.Ficheros(), antes);
    // With nothing pending, opening touches nothing.
    SustitucionPlantilla::Completar(par.sec);
    EXPECT_EQ(par.Ficheros(), antes);
}

// The new pair is readable by its owner only when the database is.
TEST(SustitucionPlantilla, ElParNuevoTieneElModoDeLaBase) {
    TestDb db;
    for (bool soloDueno : {true, false}) {
        QFile::setPermissions(db.Path(), soloDueno ? QFile::ReadOwner | QFile::WriteOwner
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        ParPlantilla par;
        const mode_t antes = ::umask(022);
        SustitucionPlantilla::Guardar(par.sec, par.Nueva(), par.NuevasOpciones());
        ::umask(antes);
        for (const QString& f : {par.sec, par.opc}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, soloDueno ? 0600u : 0644u) << f.toStdString();
        }
    }
}

// The child of the kill tests: one save of the new pair over the folder it is given (or one
// reading of the pair there); it kills itself at the named step, or tells when it starts so that
// the parent can kill it.
TEST(SustitucionPlantillaHijo, DISABLED_Hijo) {
    const QString sec = qEnvironmentVariable("VENTALIO_HIJO_PLANTILLA");
    if (sec.isEmpty()) GTEST_SKIP();
    const QByteArray parada = qgetenv("VENTALIO_HIJO_PARADA");
    if (qEnvironmentVariableIsSet("VENTALIO_HIJO_SIN_ESCRITURA")) {
        // Killed (SIGXFSZ) by the first byte it writes to a file, without a core.
        const struct rlimit nada {0, 0};
        ::setrlimit(RLIMIT_CORE, &nada);
        ::setrlimit(RLIMIT_FSIZE, &nada);
    }
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
    QElapsedTimer reloj;
    reloj.start();
    const auto paso = [&](const char* p) {
        if (parada == p) ::kill(::getpid(), SIGKILL);
    };
    if (qEnvironmentVariableIsSet("VENTALIO_HIJO_LEER")) SustitucionPlantilla::Leer(sec, RutaOpciones(sec), paso);
    else SustitucionPlantilla::Guardar(sec, ParPlantilla::Nueva(), ParPlantilla::NuevasOpciones(), paso);
    std::printf("fin %lld\n", static_cast<long long>(reloj.nsecsElapsed() / 1000));
    std::fflush(stdout);
}

namespace {
// Runs the child on `sec`: `parada`, the step it dies at; `retrasoUs` >= 0, killed that long
// after it starts.
ResultadoHijo SalvarEnOtroProceso(const QString& sec, const QByteArray& parada, qint64 retrasoUs = -1) {
    QProcessEnvironment env;
    env.insert("VENTALIO_HIJO_PLANTILLA", sec);
    env.insert("VENTALIO_HIJO_PARADA", QString::fromLatin1(parada));
    return EjecutarHijo("SustitucionPlantillaHijo.DISABLED_Hijo", env, retrasoUs);
}
}  // namespace

// A save killed (SIGKILL) at each of its steps and at random moments: whoever opens the
// template next finds the old pair with its backup or the new pair with the old template as
// backup, never one file of each; the next save leaves nothing else in the folder.
TEST(SustitucionPlantilla, MatadoEnCualquierMomentoDejaUnParEntero) {
    struct Caso {
        const char* paso;
        const char* par;
    } casos[] = {
        {"plantilla_escrita", "vieja"},   {"temporales_escritos", "vieja"},  {"registro_escrito", "vieja"},
        {"confirmado", "nueva"},          {"copia_renombrada", "nueva"},     {"plantilla_renombrada", "nueva"},
        {"opciones_renombradas", "nueva"}, {"hecho", "nueva"},               {"", "nueva"},
    };
    for (const Caso& c : casos) {
        ParPlantilla par;
        EXPECT_EQ(SalvarEnOtroProceso(par.sec, c.paso).muerto, *c.paso != 0) << c.paso;
        SustitucionPlantilla::Completar(par.sec);
        EXPECT_EQ(par.Par(), c.par) << c.paso;
        SustitucionPlantilla::Guardar(par.sec, "otra\r\n", "otras\r\n");
        EXPECT_EQ(par.Ficheros(), (QStringList{"T.SEC", "T.bak", "T.opc"})) << c.paso;
    }
    qint64 duracion = 0;
    for (int i = 0; i < 2; ++i) {
        ParPlantilla par;
        duracion = std::max(duracion, SalvarEnOtroProceso(par.sec, {}).duracionUs);
    }
    ASSERT_GT(duracion, 0);
    int viejas = 0, nuevas = 0;
    for (int i = 0; i < 40 && !HasFailure(); ++i) {
        ParPlantilla par;
        const qint64 retraso = qint64(QRandomGenerator::global()->bounded(quint64(duracion + 1)));
        SalvarEnOtroProceso(par.sec, {}, retraso);
        SustitucionPlantilla::Completar(par.sec);
        const QString visto = par.Par();
        EXPECT_TRUE(visto == "vieja" || visto == "nueva") << "retraso " << retraso << " us: " << visto.toStdString();
        (visto == "nueva" ? nuevas : viejas) += 1;
    }
    std::printf("[          ] %d old, %d new (save %lld us)\n", viejas, nuevas, static_cast<long long>(duracion));
}

namespace {
// Two pairs that another copy saves in turn: each template names its line after its pair, and
// its options give the pair's decimal separator.
QByteArray PlantillaDe(char par) { return QByteArray("[LINEAS]\r\n") + par + "=01,1,2/Linea<0>0\\\r\n[CAMPOS]\r\n[" + par + "]\r\n"; }
QByteArray OpcionesDe(char par) { return par == 'A' ? "Separador Decimal = .\r\n" : "Separador Decimal = ,\r\n"; }
}  // namespace

// The child that saves the two pairs in turn until the file named by VENTALIO_HIJO_ALTO
// appears; it says "listo" after its first save and prints how many it made.
TEST(SustitucionPlantillaHijo, DISABLED_GuardaSinParar) {
    const QString sec = qEnvironmentVariable("VENTALIO_HIJO_PLANTILLA"), alto = qEnvironmentVariable("VENTALIO_HIJO_ALTO");
    if (sec.isEmpty() || alto.isEmpty()) GTEST_SKIP();
    int guardados = 0;
    for (; guardados == 0 || !QFile::exists(alto); ++guardados) {
        const char par = guardados % 2 == 0 ? 'B' : 'A';
        SustitucionPlantilla::Guardar(sec, PlantillaDe(par), OpcionesDe(par));
        if (guardados == 0) {
            std::fputs("listo\n", stdout);
            std::fflush(stdout);
        }
    }
    std::printf("fin %d\n", guardados);
    std::fflush(stdout);
}

// The designer opens a template again and again while another copy of the program saves it
// again and again: each opening gets a template with the options saved with it, never one
// save's template with another's options. The opening lingers between its two readings, where
// a save would fall.
TEST(SustitucionPlantilla, AbrirMientrasOtraCopiaGuardaDaUnParDeUnMismoGuardado) {
    QTemporaryDir dir;
    const QString sec = dir.filePath("T.sec"), alto = dir.filePath("alto");
    Escribir(sec, PlantillaDe('A'));
    Escribir(RutaOpciones(sec), OpcionesDe('A'));
    QProcessEnvironment env;
    env.insert("VENTALIO_HIJO_PLANTILLA", sec);
    env.insert("VENTALIO_HIJO_ALTO", alto);
    HijoEnMarcha hijo("SustitucionPlantillaHijo.DISABLED_GuardaSinParar", env);
    auto parar = qScopeGuard([&] { Escribir(alto, ""); });  // also when an opening throws
    // Openings one after another, over ten saves as they see them.
    int aperturas = 0, mezclas = 0, cambios = 0;
    QString ultima;
    for (; cambios < 10 && !hijo.Terminado(); ++aperturas) {
        const ArchivosPlantilla::PlantillaAbierta a = ArchivosPlantilla::Abrir(sec, [](const char*) { QThread::msleep(10); });
        const QString linea = a.plantilla.Lineas.value(0).Nombre;
        const QByteArray opciones = a.opciones.value_or("ninguna");
        if (opciones != OpcionesDe(linea == "A" ? 'A' : 'B') && ++mezclas <= 3)
            ADD_FAILURE() << "template " << linea.toStdString() << " with options " << opciones.toStdString();
        if (linea != ultima && !ultima.isEmpty()) ++cambios;
        ultima = linea;
        QThread::msleep(10);  // the other copy's turn
    }
    parar.dismiss();
    Escribir(alto, "");
    const QByteArray fin = hijo.Esperar().split('\n').value(0);
    EXPECT_TRUE(fin.startsWith("fin ")) << fin.toStdString();
    EXPECT_EQ(cambios, 10);
    EXPECT_EQ(mezclas, 0) << "of " << aperturas << " openings";
}

// The child that puts new working options in place, killing itself after the step numbered by
// VENTALIO_HIJO_PASO; with VENTALIO_HIJO_ALTO, it says "listo" after its first step and waits
// there until that file appears.
TEST(SustitucionPlantillaHijo, DISABLED_PoneOpcionesDeTrabajo) {
    const QString trabajo = qEnvironmentVariable("VENTALIO_HIJO_TRABAJO");
    if (trabajo.isEmpty()) GTEST_SKIP();
    const int parada = qEnvironmentVariableIntValue("VENTALIO_HIJO_PASO");
    const QString alto = qEnvironmentVariable("VENTALIO_HIJO_ALTO");
    const auto listo = [] {
        std::fputs("listo\n", stdout);
        std::fflush(stdout);
    };
    if (alto.isEmpty()) listo();
    int pasos = 0;
    ArchivosPlantilla::PonerOpcionesTrabajo("nuevas\r\n", trabajo, [&](const char*) {
        if (++pasos == parada) ::kill(::getpid(), SIGKILL);
        if (pasos == 1 && !alto.isEmpty()) {
            listo();
            while (!QFile::exists(alto)) QThread::msleep(10);
        }
    });
    std::puts("fin 0");
    std::fflush(stdout);
}

// Opening a template replaces the working options: killed after any step, the working options
// are the old ones or the new ones, never missing.
TEST(SustitucionPlantilla, LasOpcionesDeTrabajoSeReemplazanDeUnaVez) {
    bool terminado = false;
    for (int paso = 1; paso <= 10 && !terminado; ++paso) {
        QTemporaryDir dir;
        const QString trabajo = dir.filePath("tmp.opc");
        Escribir(trabajo, "viejas\r\n");
        QProcessEnvironment env;
        env.insert("VENTALIO_HIJO_TRABAJO", trabajo);
        env.insert("VENTALIO_HIJO_PASO", QString::number(paso));
        terminado = !EjecutarHijo("SustitucionPlantillaHijo.DISABLED_PoneOpcionesDeTrabajo", env).muerto;
        const QByteArray visto = Leer(trabajo);
        if (terminado) EXPECT_EQ(visto, "nuevas\r\n");
        else EXPECT_TRUE(visto == "viejas\r\n" || visto == "nuevas\r\n") << "killed after step " << paso << ": \"" << visto.toStdString() << "\"";
    }
    EXPECT_TRUE(terminado);
}

// An opening killed while it put the working options in place leaves its copy of them
// ("tmp.opc.XXXXXX": one killed at its first step, and one found so, left before its rename);
// the next opening removes them. Only those: the copy another copy of the program is writing at
// that moment stays, and so do files of other kinds and a link of that kind (and what it names).
TEST(SustitucionPlantilla, LaSiguienteAperturaQuitaLosRestosDeLasOpcionesDeTrabajo) {
    QTemporaryDir dir, fuera;
    const QString trabajo = dir.filePath("tmp.opc"), alto = fuera.filePath("alto"), destino = fuera.filePath("destino");
    Escribir(trabajo, "viejas\r\n");
    for (const char* ajeno : {"tmp.opc.bak", "tmp.opc.12345", "tmp.opc.1234567", "tmp.opc.AB-123", "tmp.opcABC1234",
                              "otro.opc.ABC123"})
        Escribir(dir.filePath(ajeno), "ajeno\r\n");
    Escribir(destino, "fuera\r\n");
    ASSERT_TRUE(QFile::link(destino, dir.filePath("tmp.opc.ENLACE")));
    const auto ficheros = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); };
    const QStringList antes = ficheros();
    const auto nuevos = [&] {
        QStringList n = ficheros();
        for (const QString& f : antes) n.removeOne(f);
        return n;
    };
    Escribir(dir.filePath("tmp.opc.Xy12Z9"), "a med");
    QProcessEnvironment env;
    env.insert("VENTALIO_HIJO_TRABAJO", trabajo);
    env.insert("VENTALIO_HIJO_PASO", "1");
    ASSERT_TRUE(EjecutarHijo("SustitucionPlantillaHijo.DISABLED_PoneOpcionesDeTrabajo", env).muerto);
    const QStringList restos = nuevos();
    for (const QString& r : restos)
        EXPECT_TRUE(QRegularExpression("^tmp\\.opc\\.[A-Za-z0-9]{6}$").match(r).hasMatch()) << r.toStdString();

    // Another copy of the program in the middle of putting its options in place.
    env.insert("VENTALIO_HIJO_PASO", "0");
    env.insert("VENTALIO_HIJO_ALTO", alto);
    HijoEnMarcha otra("SustitucionPlantillaHijo.DISABLED_PoneOpcionesDeTrabajo", env);
    QStringList enCurso = nuevos();
    for (const QString& r : restos) enCurso.removeOne(r);
    EXPECT_EQ(enCurso.size(), 1);

    ArchivosPlantilla::PonerOpcionesTrabajo("de la apertura\r\n", trabajo);
    EXPECT_EQ(nuevos(), enCurso);
    EXPECT_EQ(Leer(trabajo), "de la apertura\r\n");
    EXPECT_EQ(Leer(destino), "fuera\r\n");
    Escribir(alto, "");
    EXPECT_TRUE(otra.Esperar().startsWith("fin "));
    EXPECT_EQ(Leer(trabajo), "nuevas\r\n");
    EXPECT_EQ(ficheros(), antes);
}

// Another process takes the copy a replacement has just made, before the replacement locks it,
// for one a killed writer left: it locks it and removes it, and still holds it when the
// replacement locks the copy. That lock means the name is taken (not that the file system has
// no locks): the replacement makes another copy and goes through, leaving nothing behind.
TEST(SustitucionPlantilla, UnaCopiaQueOtroProcesoQuitaEnSuCreacionNoImpideElReemplazo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("tmp.opc");
    Escribir(ruta, "viejas\r\n");
    int ajeno = -1;  // the other process's open file, locked, of the copy it removed
    CerrojoFichero::FijarGanchoPruebaNuevo([&](const QString& copia) {
        if (ajeno >= 0) return;
        const QByteArray nombre = QFile::encodeName(copia);
        ajeno = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(ajeno, 0);
        ASSERT_EQ(::flock(ajeno, LOCK_EX | LOCK_NB), 0);
        ASSERT_EQ(::unlink(nombre.constData()), 0);
    });
    const auto fin = qScopeGuard([&] {
        CerrojoFichero::FijarGanchoPruebaNuevo({});
        if (ajeno >= 0) ::close(ajeno);
    });
    QString error;
    EXPECT_TRUE(ReemplazoFichero::Reemplazar(ruta, "nuevas\r\n", &error)) << error.toStdString();
    EXPECT_GE(ajeno, 0);
    EXPECT_EQ(Leer(ruta), "nuevas\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"tmp.opc"});
}

// What the lock of a just-made copy answers decides what the replacement does (held by another
// process: the case above). Interrupted, it is tried again; no locks on this file system, the
// copy is written unlocked; any other error is told as itself after one copy, which goes (trying
// other names would leave a stray file per name and end in "File exists").
TEST(SustitucionPlantilla, LaRespuestaDelCerrojoDeLaCopiaDecideElReemplazo) {
    const struct {
        const char* caso;
        int error;  // what the first attempt at a copy's lock answers
        bool reemplaza;
        int copias;  // copies made
    } casos[] = {
        {"interrupted", EINTR, true, 1},
        {"no locks here", ENOLCK, true, 1},
        {"an input/output error", EIO, false, 1},
        {"out of memory", ENOMEM, false, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("tmp.opc");
        Escribir(ruta, "viejas\r\n");
        int copias = 0, respuestas = 0;
        CerrojoFichero::FijarGanchoPruebaNuevo([&](const QString&) { ++copias; });
        CerrojoFichero::FijarFlockPruebaNuevo([&](int) { return respuestas++ == 0 ? c.error : 0; });
        const auto fin = qScopeGuard([] {
            CerrojoFichero::FijarGanchoPruebaNuevo({});
            CerrojoFichero::FijarFlockPruebaNuevo({});
        });
        QString error;
        EXPECT_EQ(ReemplazoFichero::Reemplazar(ruta, "nuevas\r\n", &error), c.reemplaza);
        EXPECT_EQ(copias, c.copias);
        EXPECT_EQ(Leer(ruta), c.reemplaza ? "nuevas\r\n" : "viejas\r\n");
        if (!c.reemplaza) EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(c.error)));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"tmp.opc"});
    }
}

// A save killed holding the template's lock (at the first byte it writes to a file), or an
// opening killed right after it took the lock or between its two readings: the next reading
// takes the lock over at once, and finds the old pair; the next save leaves nothing else behind.
TEST(SustitucionPlantilla, ElBloqueoDeUnaCopiaMuertaSeTomaEnSeguida) {
    const struct {
        const char* caso;
        bool leer, sinEscritura;
        const char* parada;
    } casos[] = {
        {"save killed at its first write", false, true, ""},
        {"opening killed right after it took the lock", true, false, "bloqueo_tomado"},
        {"opening killed between its two readings", true, false, "plantilla_leida"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ParPlantilla par;
        QProcessEnvironment env;
        env.insert("VENTALIO_HIJO_PLANTILLA", par.sec);
        env.insert("VENTALIO_HIJO_PARADA", c.parada);
        if (c.leer) env.insert("VENTALIO_HIJO_LEER", "1");
        if (c.sinEscritura) env.insert("VENTALIO_HIJO_SIN_ESCRITURA", "1");
        const ResultadoHijo hijo = EjecutarHijo("SustitucionPlantillaHijo.DISABLED_Hijo", env);
        EXPECT_TRUE(hijo.muerto);
        QElapsedTimer reloj;
        reloj.start();
        QByteArray leido;
        try {
            leido = SustitucionPlantilla::Leer(par.sec, par.opc).plantilla;
        } catch (const AppError& e) {
            ADD_FAILURE() << e.Description.toStdString();
        }
        // Far below the time a reading waits for a live holder (30 s).
        EXPECT_LT(reloj.elapsed(), 20000);
        EXPECT_TRUE(leido.contains("V=01"));
        EXPECT_EQ(par.Par(), "vieja");
        SustitucionPlantilla::Guardar(par.sec, par.Nueva(), par.NuevasOpciones());
        EXPECT_EQ(par.Par(), "nueva");
        EXPECT_EQ(par.Ficheros(), (QStringList{"T.SEC", "T.bak", "T.opc"}));
    }
}

// A template in a folder its user cannot write to (where no lock file can be made) still opens,
// with its options.
TEST(SustitucionPlantilla, SeAbreDesdeUnaCarpetaDeSoloLectura) {
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString carpeta = dir.filePath("plantillas"), sec = carpeta + "/T.sec";
    QDir().mkpath(carpeta);
    Escribir(sec, PlantillaDe('A'));
    Escribir(RutaOpciones(sec), OpcionesDe('A'));
    ::chmod(QFile::encodeName(carpeta).constData(), 0555);
    const QByteArray leido = EnOtroProceso([&] {
        // Its owner could still write there as root: the reading runs as another user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return QByteArray("sin cambio de usuario");
        try {
            const ArchivosPlantilla::PlantillaAbierta a = ArchivosPlantilla::Abrir(sec);
            return a.plantilla.Lineas.value(0).Nombre.toUtf8() + " / " + a.opciones.value_or("ninguna");
        } catch (const AppError& e) {
            return e.Description.toUtf8();
        }
    });
    ::chmod(QFile::encodeName(carpeta).constData(), 0755);
    EXPECT_EQ(leido, "A / " + OpcionesDe('A'));
}
