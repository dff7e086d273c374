// Cost of the send-file generation against a bare join + format + write of the same rows.
//
// For each N: a fresh copy of the first-run database with N active documents in remittances
// of 100, each with its client (name and phone: a 2556 record) and two invoice references.
//   * generation: CExportImport::Exportacion_global over every remittance (layout tables,
//     key normalisation, both files under temporary names and synced, dates, history and the
//     pending pair in one transaction, renames, folders synced, the pair forgotten);
//   * bare: one prepared join of documents, accounts, clients and references, each row
//     formatted with snprintf into 150-character lines, written to both files under
//     temporary names, both synced; the same rows committed in one transaction (process
//     dates, history row and links, pending pair); both renamed, folders synced, the pair
//     forgotten.
// Each road runs in a child process of its own, so that its peak memory is its own.
//
//   bench_envio [N ...]   (default: 10000 100000)
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "sendfile/CExportImport.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

void Paso(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Fills the open database with `n` documents; returns the remittance list "1~2~...~".
QString Poblar(int n) {
    sqlite3* db = gdbBBDD;
    Paso(db, "BEGIN");
    Paso(db, "INSERT INTO Ordenantes (Idordenante, Nombre) VALUES ('B12345674', 'EMPRESA')");
    Paso(db, "INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES ('09990001121234567890', 'B12345674', 'ES12')");
    sqlite3_stmt *rem, *cli, *cta, *tal, *ref;
    sqlite3_prepare_v2(db, "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Referencia12, Referencia16, Importe) VALUES (?, 'B12345674', ?, '2026-12-01', 'OET', 'R12', 'R16', 0)", -1, &rem, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Clientes (IdCliente, Nombre, Telefono) VALUES (?, ?, '912345678')", -1, &cli, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, 'ES34')", -1, &cta, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado) VALUES (?, ?, ?, '8201', '3', '2027-01-15', 'N', ?, 'REF', ?, '5', 1)", -1, &tal, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, ?, ?, 'Concepto de la factura', ?)", -1, &ref, nullptr);
    QString lista;
    const int remesas = (n + 99) / 100;
    for (int r = 1; r <= remesas; ++r) {
        const QByteArray d = "Remesa " + QByteArray::number(r);
        sqlite3_bind_int(rem, 1, r);
        sqlite3_bind_text(rem, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(rem);
        sqlite3_reset(rem);
        lista += QString::number(r) + QLatin1Char('~');
    }
    for (int i = 1; i <= n; ++i) {
        const QByteArray id = "C" + QByteArray::number(i);
        const QByteArray nombre = "Cliente número " + QByteArray::number(i);
        char cuenta[21];
        std::snprintf(cuenta, sizeof cuenta, "0011123456%010d", i);
        sqlite3_bind_text(cli, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(cli, 2, nombre.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(cli);
        sqlite3_reset(cli);
        sqlite3_bind_int(cta, 1, i);
        sqlite3_bind_text(cta, 2, cuenta, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(cta, 3, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(cta);
        sqlite3_reset(cta);
        const QByteArray num = QByteArray::number(i % 10000000);
        sqlite3_bind_int(tal, 1, i);
        sqlite3_bind_int(tal, 2, (i - 1) / 100 + 1);
        sqlite3_bind_int(tal, 3, i);
        sqlite3_bind_double(tal, 4, 10 + (i % 5000) / 100.0);
        sqlite3_bind_text(tal, 5, num.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(tal);
        sqlite3_reset(tal);
        for (int p = 1; p <= 2; ++p) {
            const QByteArray fact = "F" + QByteArray::number(i) + "-" + QByteArray::number(p);
            sqlite3_bind_int(ref, 1, i);
            sqlite3_bind_int(ref, 2, p);
            sqlite3_bind_text(ref, 3, fact.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ref, 4, p == 1 ? 5.0 : -1.25);
            sqlite3_step(ref);
            sqlite3_reset(ref);
        }
    }
    for (sqlite3_stmt* s : {rem, cli, cta, tal, ref}) sqlite3_finalize(s);
    Paso(db, "COMMIT");
    return lista;
}

void Sincronizar(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void Ejecutar(const char* sql, std::initializer_list<double> numeros, const char* texto = nullptr) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(gdbBBDD, sql, -1, &st, nullptr);
    int i = 1;
    for (double n : numeros) sqlite3_bind_double(st, i++, n);
    if (texto) sqlite3_bind_text(st, i, texto, -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// The bare road: one join, snprintf, both files, the same commit as the generation's.
[[gnu::noinline]] long long Desnudo(const QString& exp, const QString& hist, int remesas) {
    const QString envio = exp + QStringLiteral("141226.csb"), copia = hist + QStringLiteral("hist141226.csb");
    FILE* f = std::fopen(QFile::encodeName(envio + QStringLiteral(".tmp")).constData(), "wb");
    FILE* h = std::fopen(QFile::encodeName(copia + QStringLiteral(".tmp")).constData(), "wb");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(gdbBBDD,
                       "SELECT T.IdRemesa, T.IdTalon, C.IdCliente, T.NumDoc, T.ChkDoc, CC.IBAN, CC.Cuenta, T.CodDoc, T.CCDoc,"
                       " T.Importe, T.FecVto, T.IndCobroTimbre, C.Nombre, C.Telefono, M.NumFact, M.Concepto, M.Importe"
                       " FROM Clientes C JOIN Cuentas_Cliente CC ON C.IdCliente = CC.IdCliente"
                       " JOIN Talones T ON CC.IdCuentaCliente = T.IdCuentaCliente"
                       " LEFT JOIN Multireferencia M ON M.IdTalon = T.IdTalon"
                       " WHERE T.Estado = 1 ORDER BY T.IdRemesa, T.IdTalon, M.Posicion",
                       -1, &st, nullptr);
    char linea[512];
    long long filas = 0;
    double talonPrevio = -1, remesaPrevia = -1;
    long long suma = 0, docs = 0, regs = 0;
    auto poner = [&] {
        std::fputs(linea, f);
        std::fputs(linea, h);
        ++regs;
    };
    auto pie = [&] {
        std::snprintf(linea, sizeof linea, "4056%-9s%13s%015lld%010lld%010lld%89s\r\n", "B12345674", "", suma, docs, regs + 1, "");
        poner();
    };
    auto txt = [&](int c) { const unsigned char* t = sqlite3_column_text(st, c); return t ? reinterpret_cast<const char*>(t) : ""; };
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++filas;
        const double remesa = sqlite3_column_double(st, 0);
        if (remesa != remesaPrevia) {
            if (remesaPrevia >= 0) pie();
            remesaPrevia = remesa;
            suma = docs = regs = 0;
            std::snprintf(linea, sizeof linea, "1056%-10s%12sOET141226151226ES1209990001123456789012%-12s%-16s%57s\r\n",
                          "B12345674", "", "R12", "R16", "");
            poner();
        }
        const double talon = sqlite3_column_double(st, 1);
        if (talon != talonPrevio) {
            talonPrevio = talon;
            const char* cuenta = txt(6);
            const long long importe = (long long)(sqlite3_column_double(st, 9) * 100 + 0.5);
            suma += importe;
            ++docs;
            std::snprintf(linea, sizeof linea, "2056%-10s%-12s%07d%-1s%-4s%.4s%.4s%.10s%.2s%-4s%-1s%013lld%-6s%-1s%-12s%55s\r\n",
                          "B12345674", txt(2), std::atoi(txt(3)), txt(4), txt(5), cuenta, cuenta + 4, cuenta + 10,
                          cuenta + 8, txt(7), txt(8), importe, "150127", txt(11), txt(14), "");
            poner();
            std::snprintf(linea, sizeof linea, "2556%-10s%-12s%-35s%9s%9s%-62s%9s\r\n", "B12345674", txt(2), txt(12),
                          txt(13), "", "", "");
            poner();
        }
        const double imp = sqlite3_column_double(st, 16);
        std::snprintf(linea, sizeof linea, "3056%-10s%-12s%-12s%-50s%c%013lld%48s\r\n", "B12345674", txt(2), txt(14), txt(15),
                      imp < 0 ? '-' : '+', (long long)((imp < 0 ? -imp : imp) * 100 + 0.5), "");
        poner();
    }
    if (remesaPrevia >= 0) pie();
    sqlite3_finalize(st);
    const long long longitud = std::ftell(f);
    for (FILE* x : {f, h}) {
        std::fflush(x);
        ::fsync(::fileno(x));
        std::fclose(x);
    }
    // The same rows as the generation, in one transaction.
    Paso(gdbBBDD, "BEGIN IMMEDIATE");
    sqlite3_stmt* fecha = nullptr;
    sqlite3_prepare_v2(gdbBBDD, "UPDATE Remesas SET FEmision = '2026-12-15' WHERE IdRemesa = ?", -1, &fecha, nullptr);
    for (int r = 1; r <= remesas; ++r) {
        sqlite3_bind_int(fecha, 1, r);
        sqlite3_step(fecha);
        sqlite3_reset(fecha);
    }
    sqlite3_finalize(fecha);
    const QByteArray c = QFile::encodeName(copia);
    Ejecutar("INSERT INTO Historicos (IdHistorico, FechaGeneracion, Descripcion) VALUES (900001, '2026-12-14', ?)", {},
             c.constData());
    sqlite3_stmt* enlace = nullptr;
    sqlite3_prepare_v2(gdbBBDD, "INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (?, 900001)", -1, &enlace, nullptr);
    for (int r = 1; r <= remesas; ++r) {
        sqlite3_bind_int(enlace, 1, r);
        sqlite3_step(enlace);
        sqlite3_reset(enlace);
    }
    sqlite3_finalize(enlace);
    const QByteArray e = QFile::encodeName(envio);
    sqlite3_stmt* par = nullptr;
    sqlite3_prepare_v2(gdbBBDD, "INSERT INTO EnviosPendientes (IdHistorico, RutaEnvio, RutaHistorico, Longitud, CRC) VALUES (900001, ?, ?, ?, 0)", -1, &par, nullptr);
    sqlite3_bind_text(par, 1, e.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(par, 2, c.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(par, 3, longitud);
    sqlite3_step(par);
    sqlite3_finalize(par);
    Paso(gdbBBDD, "COMMIT");
    std::rename((e + ".tmp").constData(), e.constData());
    std::rename((c + ".tmp").constData(), c.constData());
    Sincronizar(exp);
    Sincronizar(hist);
    Paso(gdbBBDD, "DELETE FROM EnviosPendientes");
    return filas;
}

struct Medida {
    double segundos = -1;
    long picoKb = 0;
};

// Runs `camino` in a child process with a connection of its own: its time and its peak memory.
template <typename F>
Medida EnHijo(const QString& db, F&& camino) {
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    gobjConexion().closeConnection();
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        gobjConexion().openConnection(db, gstrPwdBBDD);
        const auto t0 = Reloj::now();
        camino();
        const double s = Segundos(t0);
        (void)!::write(tubo[1], &s, sizeof s);
        ::_exit(0);
    }
    ::close(tubo[1]);
    Medida m;
    if (::read(tubo[0], &m.segundos, sizeof m.segundos) != sizeof m.segundos) m.segundos = -1;
    ::close(tubo[0]);
    int estado = 0;
    struct rusage uso {};
    ::wait4(pid, &estado, 0, &uso);
    m.picoKb = uso.ru_maxrss;
    gobjConexion().openConnection(db, gstrPwdBBDD);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i) tamanos << QByteArray(argv[i]).toInt();
    if (tamanos.isEmpty()) tamanos = {10000, 100000};

    std::printf("%10s %14s %14s %8s %16s %14s %14s\n", "documentos", "generacion s", "desnudo s", "razon", "us/documento",
                "pico gen. MB", "pico desn. MB");
    for (int n : tamanos) {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("bench.mcr"));
        QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), db);
        QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        gobjConexion().openConnection(db, gstrPwdBBDD);
        const QString lista = Poblar(n);
        const int remesas = (n + 99) / 100;
        for (const char* c : {"exp", "hist", "exp-desnudo", "hist-desnudo"}) QDir().mkpath(dir.filePath(QLatin1String(c)));

        const Medida desnudo = EnHijo(db, [&] {
            Desnudo(dir.filePath(QStringLiteral("exp-desnudo/")), dir.filePath(QStringLiteral("hist-desnudo/")), remesas);
        });
        const Medida generacion = EnHijo(db, [&] {
            AjustesEnvio a;
            a.rutaExportacion = dir.filePath(QStringLiteral("exp/"));
            a.rutaHistorico = dir.filePath(QStringLiteral("hist/"));
            CExportImport exp(a);
            const auto totales = exp.Exportacion_global(
                {QStringLiteral("B12345674"), QString::fromUtf8("0999·0001·12·1234567890")}, lista, QDate::currentDate());
            if (!totales || totales->Talones != n) std::printf("  (la generación no escribió %d documentos)\n", n);
            std::fflush(stdout);
        });
        std::printf("%10d %14.3f %14.3f %8.2f %16.2f %14.1f %14.1f\n", n, generacion.segundos, desnudo.segundos,
                    generacion.segundos / desnudo.segundos, generacion.segundos * 1e6 / n, generacion.picoKb / 1024.0,
                    desnudo.picoKb / 1024.0);
        // Both roads wrote the same content.
        QFile a(dir.filePath(QStringLiteral("exp/")) + QDate::currentDate().toString(QStringLiteral("ddMMyy")) +
                QStringLiteral(".csb"));
        QFile b(dir.filePath(QStringLiteral("exp-desnudo/141226.csb")));
        if (a.size() != b.size())
            std::printf("  (tamaños distintos: generación %lld, desnudo %lld bytes)\n", (long long)a.size(),
                        (long long)b.size());
        gobjConexion().closeConnection();
    }
    return 0;
}
