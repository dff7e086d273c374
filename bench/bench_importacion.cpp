// Cost of the send-file import against a bare bulk insert of the same rows.
//
// For each N: a send file of one block with N documents, each with a client record (2556)
// and two invoice references (3056), imported into an empty remittance of a fresh copy of
// the first-run database:
//   * import: ImportacionEnvio::Importacion_global (line reader, every rule, client upsert,
//     duplicate search, keys by max+1, import log), one transaction;
//   * bare: the same clients, accounts, documents and references inserted with prepared
//     statements in one transaction, keys given.
//
// Memory: the peak of the process's resident size during each road, less its size when the
// road started (the file's text and the rows the bare road inserts are held by the
// benchmark before either road starts).
//
//   bench_importacion [--solo-importacion] [N ...]   (default: 100000 300000; --solo-importacion
//   leaves the bare road out, for a profiler)
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/RegistrosEnvio.h"
#include "importacion/ServiciosImportacionBBDD.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>

#include "MemoriaPico.h"
#include <cstdio>

namespace {
using Reloj = std::chrono::steady_clock;
double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }
// Processor time of the process: what a road costs when the machine is shared (the wait for
// a processor left out; both roads commit once and wait for the disk alike).
double SegundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

const QString kEmpresa = QStringLiteral("B12345674");

QString Cuenta(const QString& entOfi, int i) {
    const QString numero = QString::number(i).rightJustified(10, QLatin1Char('0'));
    return entOfi + CalcularDC(entOfi, numero) + numero;
}

struct Doc {
    QString cliente, cuenta, numDoc, chk;
    qint64 importe;
};

QList<Doc> Documentos(int n) {
    QList<Doc> docs;
    docs.reserve(n);
    for (int i = 1; i <= n; ++i) {
        Doc d;
        d.cliente = QStringLiteral("C%1").arg(i);
        d.cuenta = Cuenta(QStringLiteral("09990002"), i);
        d.numDoc = QString::number(i).rightJustified(7, QLatin1Char('0'));
        d.chk = Mod7Largo(QStringLiteral("4201") + d.numDoc);
        d.importe = 1000 + i % 50000;
        docs << d;
    }
    return docs;
}

QByteArray Fichero(const QList<Doc>& docs) {
    tOrdenanteImport o;
    o.IdOrdenante = kEmpresa;
    Envio::PartirCuentaOrdenante(Cuenta(QStringLiteral("09990001"), 12345678), o);
    o.IBAN = CalcularDCIBAN(Cuenta(QStringLiteral("09990001"), 12345678));
    tRemesaImport r;
    r.IdTipo = QStringLiteral("QVT");
    QByteArray f = Envio::LineaEnvio(Envio::Registro1056(o, r, QDate(2026, 12, 14), QDate(2026, 12, 14)));
    qint64 suma = 0;
    for (const Doc& d : docs) {
        tBenefImport b;
        b.CodCliente = d.cliente;
        b.Nombre = QStringLiteral("Cliente ") + d.cliente;
        b.Telefono = QStringLiteral("912345678");
        Envio::PartirCuentaCliente(d.cuenta, b);
        b.IBAN = CalcularDCIBAN(d.cuenta);
        tTalonImport t;
        t.NumDoc = d.numDoc;
        t.ChkNumDoc = d.chk;
        t.CodDoc = QStringLiteral("4201");
        t.ChkCodDoc = Mod7(QStringLiteral("4201"));
        t.Importe = d.importe;
        t.RefTal = QStringLiteral("FA1");
        f += Envio::LineaEnvio(Envio::Registro2056(o, t, b));
        f += Envio::LineaEnvio(Envio::Registro2556(o, b));
        for (int k = 1; k <= 2; ++k) {
            tMultireferImport m;
            m.NumFact = QStringLiteral("FA%1").arg(k);
            m.Concepto = QStringLiteral("Concepto de la factura");
            m.Importe = d.importe / 2;
            f += Envio::LineaEnvio(Envio::Registro3056(o, b, m));
        }
        suma += d.importe;
    }
    f += Envio::LineaEnvio(Envio::Registro4056(o, suma, docs.size(), qint64(docs.size()) * 4 + 2));
    return f;
}

// A fresh database with the company, its account and the empty target remittance.
void BaseNueva(const QString& ruta) {
    QFile::remove(ruta);
    QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), ruta);
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    gobjConexion().openConnection(ruta, gstrPwdBBDD);
    gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false,
                           {kEmpresa, kEmpresa});
    gobjConexion().Execute(QStringLiteral("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante) VALUES (?, ?)"), false,
                           {Cuenta(QStringLiteral("09990001"), 12345678), kEmpresa});
    gobjConexion().Execute(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo, Importe)"
                                          " VALUES (1, ?, 'DESTINO', 'QVT', 0)"),
                           false, {kEmpresa});
}

// Peak resident memory above the size at the start, in MB, and processor seconds of the last
// road measured.
double g_picoMB = 0;
double g_cpu = 0;

[[gnu::noinline]] double Importar(const QString& carpeta) {
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("entrada.csb"));
    BaseNueva(QDir(carpeta).filePath(QStringLiteral("imp.mcr")));
    ContextoImportacion ctx;
    ctx.idOrdenanteSesion = kEmpresa;
    ctx.importeTruncable = 3000;
    ctx.strImporteTruncable = QStringLiteral("3.000");
    ctx.strImporteValidacion = QStringLiteral("3000");
    ImportacionEnvio::CompletarContexto(ctx);
    ServiciosImportacionBBDD s(kEmpresa, 1);
    SalidaImportacionMemoria r;
    MemoriaPico::Reiniciar();
    const double antes = MemoriaPico::ActualMB();
    const auto t0 = Reloj::now();
    const double c0 = SegundosCpu();
    ImportacionEnvio::Importacion_global(s, r, ctx, ruta, QStringLiteral("DESTINO"), QStringLiteral("QVT"));
    const double t = Segundos(t0);
    g_cpu = SegundosCpu() - c0;
    g_picoMB = MemoriaPico::PicoMB() - antes;
    if (r.contadores.TalonesImportados == 0) std::fprintf(stderr, "nada importado:\n%s\n", qPrintable(r.incidencias));
    gobjConexion().closeConnection();
    return t;
}

[[gnu::noinline]] double Bare(const QString& carpeta, const QList<Doc>& docs) {
    BaseNueva(QDir(carpeta).filePath(QStringLiteral("bare.mcr")));
    sqlite3* db = gdbBBDD;
    MemoriaPico::Reiniciar();
    const double antes = MemoriaPico::ActualMB();
    const auto t0 = Reloj::now();
    const double c0 = SegundosCpu();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *cli, *cta, *tal, *ref;
    sqlite3_prepare_v2(db, "INSERT INTO Clientes (IdCliente, Nombre, Telefono) VALUES (?, ?, '912345678')", -1, &cli, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, 'ES00')", -1, &cta, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, RefTal, NumDoc, ChkDoc, Estado) VALUES (?, 1, ?, '4201', '3', ?, 'FA1', ?, ?, 1)", -1, &tal, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, ?, ?, 'Concepto de la factura', ?)", -1, &ref, nullptr);
    int i = 0;
    for (const Doc& d : docs) {
        ++i;
        const QByteArray cliente = d.cliente.toUtf8(), nombre = ("Cliente " + d.cliente).toUtf8(), cuenta = d.cuenta.toUtf8(),
                         num = d.numDoc.toUtf8(), chk = d.chk.toUtf8();
        sqlite3_bind_text(cli, 1, cliente.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(cli, 2, nombre.constData(), -1, SQLITE_STATIC);
        sqlite3_step(cli);
        sqlite3_reset(cli);
        sqlite3_bind_int(cta, 1, i);
        sqlite3_bind_text(cta, 2, cuenta.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(cta, 3, cliente.constData(), -1, SQLITE_STATIC);
        sqlite3_step(cta);
        sqlite3_reset(cta);
        sqlite3_bind_int(tal, 1, i);
        sqlite3_bind_int(tal, 2, i);
        sqlite3_bind_double(tal, 3, double(d.importe) / 100);
        sqlite3_bind_text(tal, 4, num.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(tal, 5, chk.constData(), -1, SQLITE_STATIC);
        sqlite3_step(tal);
        sqlite3_reset(tal);
        for (int k = 1; k <= 2; ++k) {
            const QByteArray fact = "FA" + QByteArray::number(k);
            sqlite3_bind_int(ref, 1, i);
            sqlite3_bind_int(ref, 2, k);
            sqlite3_bind_text(ref, 3, fact.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_double(ref, 4, double(d.importe / 2) / 100);
            sqlite3_step(ref);
            sqlite3_reset(ref);
        }
    }
    for (sqlite3_stmt* s : {cli, cta, tal, ref}) sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = Segundos(t0);
    g_cpu = SegundosCpu() - c0;
    g_picoMB = MemoriaPico::PicoMB() - antes;
    gobjConexion().closeConnection();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    QTemporaryDir carpeta;
    gstrFicheroCuentas = carpeta.filePath(QStringLiteral("CuentasValidas.ini"));
    QFile c(gstrFicheroCuentas);
    c.open(QIODevice::WriteOnly);
    c.write("[CUENTAS VALIDAS]\r\nPrefijo1=012\r\nPrefijo2=123\r\n");
    c.close();
    gstrFicheroTiposDoc = carpeta.filePath(QStringLiteral("TiposDocumento.ini"));
    QFile t(gstrFicheroTiposDoc);
    t.open(QIODevice::WriteOnly);
    t.write("[TIPOS]\r\nT1=42\r\n[TIPOS VISIBLES]\r\n");
    t.close();
    gstrIdOrdenante = kEmpresa;
    glngIdUsuario = 1;

    QList<int> tamanos;
    bool soloImportacion = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--solo-importacion") soloImportacion = true;
        else tamanos << QByteArray(argv[i]).toInt();
    }
    if (tamanos.isEmpty()) tamanos = {100000, 300000};
    std::printf("%10s %12s %12s %8s %14s %12s %12s %16s %12s\n", "documentos", "importacion", "bare", "ratio", "us/documento",
                "cpu import.", "cpu bare", "pico importacion", "pico bare");
    for (int n : tamanos) {
        const QList<Doc> docs = Documentos(n);
        {
            QFile f(QDir(carpeta.path()).filePath(QStringLiteral("entrada.csb")));
            f.open(QIODevice::WriteOnly);
            f.write(Fichero(docs));
        }
        const double imp = Importar(carpeta.path());
        const double picoImp = g_picoMB, cpuImp = g_cpu;
        const double bare = soloImportacion ? 1.0 : Bare(carpeta.path(), docs);
        std::printf("%10d %11.3fs %11.3fs %7.2fx %14.1f %11.3fs %11.3fs (%.2fx) %9.1f MB %9.1f MB\n", n, imp, bare,
                    imp / bare, imp * 1e6 / n, cpuImp, g_cpu, cpuImp / g_cpu, picoImp, g_picoMB);
    }
    return 0;
}
