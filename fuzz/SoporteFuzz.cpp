#include "SoporteFuzz.h"

#include "app/MessageService.h"
#include "app/Globals.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>

namespace {
const QString kPrefijo = QStringLiteral("ventalio-fuzz-");

// Answers every question with its first button, as the program's default does, and shows
// nothing: a run goes through millions of inputs, and each refused one has its message.
class MensajesMudos final : public MessageService {
public:
    MsgAnswer Show(const MsgRequest& r) override { return PrimerBoton(r.buttons); }
    QString OpenFile(const FileRequest&) override { return {}; }
    QString SaveFile(const FileRequest&) override { return {}; }
};

// A process that has ended but not yet been collected by its parent counts as ended.
bool Vivo(pid_t pid) {
    if (kill(pid, 0) != 0) return errno != ESRCH;
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly)) return true;
    const QByteArray linea = estado.readAll();
    const qsizetype fin = linea.lastIndexOf(')');
    return fin < 0 || linea.mid(fin + 2, 1) != "Z";
}

// The folders of earlier runs whose process has ended without removing its own (a crash, a
// timeout, an interrupted run: the fuzzer then ends at once). A folder is named after its
// process ("ventalio-fuzz-<pid>-XXXXXX"); one of a process still running is left alone.
void BorrarCarpetasHuerfanas() {
    const QDir temporal(QDir::tempPath());
    for (const QString& nombre : temporal.entryList({kPrefijo + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const qint64 pid = nombre.mid(kPrefijo.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&numero);
        if (!numero || pid <= 0 || pid == qint64(getpid()) || Vivo(pid_t(pid))) continue;
        QDir(temporal.filePath(nombre)).removeRecursively();
    }
}

// Every temporary file of the run (the test database's folder included) goes inside the
// run's folder, so that it all goes with it.
bool TemporalesDentro(const QTemporaryDir& carpeta) {
    qputenv("TMPDIR", QFile::encodeName(carpeta.path()));
    return carpeta.isValid();
}

void BorrarEntorno();

struct Entorno {
    int argc = 1;
    char nombre[8] = "fuzz";
    char* argv[2] = {nombre, nullptr};
    QCoreApplication app{argc, argv};
    MensajesMudos mensajes;
    bool limpio = (BorrarCarpetasHuerfanas(), true);
    QTemporaryDir carpeta{QDir::tempPath() + QLatin1Char('/') + kPrefijo + QString::number(getpid()) + QStringLiteral("-XXXXXX")};
    bool dentro = TemporalesDentro(carpeta);
    TestDb db;
    Entorno() {
        MessageService::Install(&mensajes);
        // A run that ends normally (its time or its count of inputs reached) removes its folder.
        std::atexit(BorrarEntorno);
        const QString registro = carpeta.filePath(QStringLiteral("registro.reg"));
        const QString ini = carpeta.filePath(QStringLiteral("ventalio.ini"));
        QFile r(registro);
        if (r.open(QIODevice::WriteOnly))
            r.write(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ventalio]\r\n\"PathINI\"=\"%1\"\r\n").arg(ini).toUtf8());
        QFile i(ini);
        if (i.open(QIODevice::WriteOnly)) i.write("[Datos Ventalio]\r\n");
        qputenv("VENTALIO_REGISTRY", registro.toLocal8Bit());
        // Valid account prefixes, so that account checks run as in an installation.
        gstrFicheroCuentas = carpeta.filePath(QStringLiteral("CuentasValidas.ini"));
        QFile c(gstrFicheroCuentas);
        if (c.open(QIODevice::WriteOnly)) c.write("[CUENTAS VALIDAS]\r\nPrefijo1=012\r\nPrefijo2=345\r\nPrefijo3=999\r\n");
    }
    ~Entorno() { MessageService::Install(nullptr); }
};
Entorno* g_entorno = nullptr;

void BorrarEntorno() {
    delete g_entorno;
    g_entorno = nullptr;
}
}  // namespace

void PrepararFuzz() {
    if (g_entorno) return;
    g_entorno = new Entorno;  // lives for the whole run
    // The runs commit as the program does; a fuzz run needs no commit on the disk, and goes
    // many times faster without waiting for it.
    Sqlc::Exec(gdbBBDD, QStringLiteral("PRAGMA synchronous = OFF"));
}

QString CarpetaFuzz() { return g_entorno->carpeta.path(); }

QString EscribirEntrada(const QByteArray& datos, const QString& nombre) {
    const QString ruta = QDir(CarpetaFuzz()).filePath(nombre);
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(datos);
    return ruta;
}

namespace {
// The tables an import writes, children after parents; last the keys given, which the
// deletions of the others write (their triggers).
const char* const kTablasImportacion[] = {"Remesas", "Talones", "Multireferencia", "LogImportaciones", "Clientes",
                                          "Cuentas_Cliente", "Ordenantes", "Cuentas_Ordenantes", "ordenantes_Usuarios",
                                          "Cuentas_ordenantes_Usuarios", "ClavesDadas"};

QList<QList<QVariantList>> FilasImportacion() {
    QList<QList<QVariantList>> tablas;
    for (const char* t : kTablasImportacion) {
        QList<QVariantList> filas;
        ParaCadaFila(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)), {}, [&](cRecordset& rs) {
            QVariantList fila;
            for (int i = 0; i < rs.FieldCount(); ++i) fila << rs.Field(i);
            filas << fila;
        });
        tablas << filas;
    }
    return tablas;
}

const QList<QList<QVariantList>>& FilasIniciales() {
    static const QList<QList<QVariantList>> iniciales = FilasImportacion();
    return iniciales;
}
}  // namespace

bool TablasImportacionIntactas() { return FilasImportacion() == FilasIniciales(); }

void RestaurarTablasImportacion() {
    const QList<QList<QVariantList>>& iniciales = FilasIniciales();
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    for (int i = 0; i < iniciales.size(); ++i) {
        const QString tabla = QLatin1String(kTablasImportacion[i]);
        c.Execute(QStringLiteral("DELETE FROM %1").arg(tabla), false);
        for (const QVariantList& fila : iniciales[i]) {
            QStringList marcas;
            for (int k = 0; k < fila.size(); ++k) marcas << QStringLiteral("?");
            c.Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabla, marcas.join(QLatin1Char(','))), false, fila);
        }
    }
    t.Commit();
}
