// Cost of the max+1 key path against a bare insert.
//
// Inserts N documents (Talones rows) into fresh copies of the first-run database:
//   * bare: one prepared INSERT, bound and stepped per row, all rows in one transaction;
//   * key path, as an import run stores them: per row SELECT max(IdTalon), + 1, INSERT
//     through gobjConexion().Execute(sql, true, params), retried up to six times
//     (InsertarConClaveSiguiente); the run is one cTransaccion (--lote K: one every K rows);
//   * key path with one cTransaccion per document, as separate user actions would save
//     them: without waiting for the disk, with WAL + synchronous NORMAL, and with the
//     connection's own settings (every commit waits for the disk; on a sample of M rows
//     added to a table that already holds N).
//
//   bench_claves [--lote K] [--muestra M] [--repeticiones R] [--solo-importacion]
//                [--ajustes "PRAGMA ..."] [N ...]
//   (default N: 10000 100000; K: the whole run in one transaction; M: 500; R: 3)
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/ClaveSiguiente.h"
#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {
using Reloj = std::chrono::steady_clock;

struct Talon {
    double IdRemesa;
    double IdCuentaCliente;
    QString CodDoc, CCDoc, FecVto, IndCobroTimbre;
    double Importe;
    QString RefTal, NumDoc, ChkDoc;
    int Estado;
};

// Extra settings for every connection of a run (--ajustes "PRAGMA ..."), for experiments.
QByteArray g_ajustes;

const char* const kInsert =
    "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, "
    "Importe, RefTal, NumDoc, ChkDoc, Estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Plausible documents: remittances of ~50 documents, cheques and promissory notes drawn on
// a few thousand client accounts, amounts in cents, due dates over the next months.
std::vector<Talon> Documentos(int n) {
    std::mt19937 rng(20261214);
    const char* codigos[] = {"0100", "0101", "0200", "0300", "0400"};
    std::vector<Talon> out;
    out.reserve(n);
    const QDate base(2026, 12, 14);
    for (int i = 0; i < n; ++i) {
        Talon t;
        t.IdRemesa = 1 + i / 50;
        t.IdCuentaCliente = 1 + double(rng() % 5000);
        const int familia = int(rng() % 5);
        t.CodDoc = QString::fromLatin1(codigos[familia]);
        t.CCDoc = QString::number(rng() % 10);
        t.FecVto = familia >= 3 ? base.addDays(int(rng() % 180)).toString(Qt::ISODate) : QString();
        t.IndCobroTimbre = familia >= 3 ? QStringLiteral("N") : QString();
        t.Importe = double(100 + rng() % 2500000) / 100.0;
        t.RefTal = QStringLiteral("F%1").arg(i, 8, 10, QLatin1Char('0'));
        t.NumDoc = QStringLiteral("%1").arg(1000000 + int(rng() % 9000000));
        t.ChkDoc = QString::number(rng() % 10);
        t.Estado = 1;
        out.push_back(t);
    }
    return out;
}

QVariant Fecha(const QString& iso) { return iso.isEmpty() ? QVariant() : QVariant(iso); }

QString CopiaNueva(QTemporaryDir& dir, const char* nombre) {
    const QString path = dir.filePath(QString::fromLatin1(nombre));
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), path)) {
        std::fprintf(stderr, "no se puede copiar inicio.mcr\n");
        std::exit(1);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// The key path, `lote` rows per transaction (1: one user action per document).
// Fills `tramos` with the seconds spent on each tenth of the rows.
double RutaClave(const QString& path, const std::vector<Talon>& filas, int lote, std::vector<double>& tramos,
                 int& reintentos, const char* ajustes = nullptr) {
    cConexion& c = gobjConexion();
    c.openConnection(path, gstrPwdBBDD);
    if (!g_ajustes.isEmpty()) Sqlc::Exec(gdbBBDD, QString::fromUtf8(g_ajustes));
    if (ajustes) Sqlc::Exec(gdbBBDD, QString::fromLatin1(ajustes));
    const int antes = c.Scalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt();
    const QString sql = QString::fromLatin1(kInsert);
    const QString tabla = QStringLiteral("Talones"), columna = QStringLiteral("IdTalon");
    const int n = int(filas.size());
    tramos.assign(10, 0.0);
    reintentos = 0;
    const auto inicio = Reloj::now();
    auto tramoInicio = inicio;
    int i = 0;
    while (i < n) {
        cTransaccion t(c);
        for (int k = 0; k < lote && i < n; ++k, ++i) {
            const Talon& f = filas[i];
            int intentos = 0;
            const double id = InsertarConClaveSiguiente(tabla, columna, [&](double clave) {
                return c.Execute(sql, true,
                                 {clave, f.IdRemesa, f.IdCuentaCliente, f.CodDoc, f.CCDoc, Fecha(f.FecVto),
                                  f.IndCobroTimbre, f.Importe, f.RefTal, f.NumDoc, f.ChkDoc, f.Estado});
            }, kIntentosClave, &intentos);
            reintentos += intentos - 1;
            if (id == 0.0) {
                std::fprintf(stderr, "fila %d: clave no grabada\n", i);
                std::exit(1);
            }
            if ((i + 1) % (n / 10) == 0 && (i + 1) / (n / 10) <= 10) {
                const auto ahora = Reloj::now();
                tramos[(i + 1) / (n / 10) - 1] = std::chrono::duration<double>(ahora - tramoInicio).count();
                tramoInicio = ahora;
            }
        }
        t.Commit();
    }
    const double s = std::chrono::duration<double>(Reloj::now() - inicio).count();
    const int guardadas = c.Scalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt();
    c.closeConnection();
    if (guardadas != antes + n) {
        std::fprintf(stderr, "ruta de clave: %d filas en vez de %d\n", guardadas, antes + n);
        std::exit(1);
    }
    return s;
}

void Bind(sqlite3_stmt* st, int pos, const QString& s) {
    if (s.isNull()) {
        sqlite3_bind_text(st, pos, "", 0, SQLITE_STATIC);
        return;
    }
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// One prepared statement, all rows in one transaction, keys 1..N.
double Directa(const QString& path, const std::vector<Talon>& filas, std::vector<double>& tramos) {
    sqlite3* db = Sqlc::OpenKeyed(path, gstrPwdBBDD, false);
    if (!g_ajustes.isEmpty()) Sqlc::Exec(db, QString::fromUtf8(g_ajustes));
    sqlite3_stmt* st = nullptr;
    const auto inicio = Reloj::now();
    Sqlc::Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
    double id = 0;
    const int n = int(filas.size());
    tramos.assign(10, 0.0);
    auto tramoInicio = inicio;
    for (const Talon& f : filas) {
        sqlite3_bind_double(st, 1, ++id);
        sqlite3_bind_double(st, 2, f.IdRemesa);
        sqlite3_bind_double(st, 3, f.IdCuentaCliente);
        Bind(st, 4, f.CodDoc);
        Bind(st, 5, f.CCDoc);
        if (f.FecVto.isEmpty()) sqlite3_bind_null(st, 6);
        else Bind(st, 6, f.FecVto);
        Bind(st, 7, f.IndCobroTimbre);
        sqlite3_bind_double(st, 8, f.Importe);
        Bind(st, 9, f.RefTal);
        Bind(st, 10, f.NumDoc);
        Bind(st, 11, f.ChkDoc);
        sqlite3_bind_int(st, 12, f.Estado);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "inserción directa: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(st);
        const int hechas = int(id);
        if (hechas % (n / 10) == 0 && hechas / (n / 10) <= 10) {
            const auto ahora = Reloj::now();
            tramos[hechas / (n / 10) - 1] = std::chrono::duration<double>(ahora - tramoInicio).count();
            tramoInicio = ahora;
        }
    }
    sqlite3_finalize(st);
    Sqlc::Exec(db, QStringLiteral("COMMIT"));
    const double s = std::chrono::duration<double>(Reloj::now() - inicio).count();
    Sqlc::Close(db);
    return s;
}

QString PlanMaximo(const QString& path) {
    sqlite3* db = Sqlc::OpenKeyed(path, gstrPwdBBDD, false);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN SELECT max(\"IdTalon\") FROM \"Talones\"", -1, &st, nullptr);
    QString plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    Sqlc::Close(db);
    return plan;
}

void Imprimir(const char* nombre, int n, double s, double directa) {
    std::printf("  %-58s %9.3f s %9.2f us/fila %8.2fx\n", nombre, s, s * 1e6 / n, s / directa);
}

void Tramos(const std::vector<double>& tramos, int n, int reintentos = -1) {
    std::printf("      us/fila por decimo:");
    for (double t : tramos) std::printf(" %.1f", t * 1e6 / (n / 10));
    if (reintentos >= 0) std::printf("   reintentos: %d", reintentos);
    std::printf("\n");
}

QString Ajuste(const QString& path, const char* pragma) {
    sqlite3* db = Sqlc::OpenKeyed(path, gstrPwdBBDD, false);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
    QString v;
    if (sqlite3_step(st) == SQLITE_ROW) v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    Sqlc::Close(db);
    return v;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    int lote = 0;  // 0: the whole import run in one transaction
    int muestra = 500;
    bool soloImportacion = false;  // only the bare run and the import's key path
    int repeticiones = 3;
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--lote" && i + 1 < argc) lote = QByteArray(argv[++i]).toInt();
        else if (a == "--solo-importacion") soloImportacion = true;
        else if (a == "--repeticiones" && i + 1 < argc) repeticiones = std::max(1, QByteArray(argv[++i]).toInt());
        else if (a == "--ajustes" && i + 1 < argc) g_ajustes = QByteArray(argv[++i]);
        else if (a == "--muestra" && i + 1 < argc) muestra = QByteArray(argv[++i]).toInt();
        else if (a.toInt() >= 10) tamanos.push_back(a.toInt());
    }
    if (tamanos.empty()) tamanos = {10000, 100000};
    if (muestra < 10) muestra = 10;

    QTemporaryDir dir;
    const QString plan = CopiaNueva(dir, "plan.mcr");
    std::printf("bench_claves: documentos (Talones) por la ruta de clave max+1 frente a una insercion directa\n");
    std::printf("  plan de max(IdTalon): %s\n", qPrintable(PlanMaximo(plan)));
    std::printf("  conexion: journal_mode=%s synchronous=%s (cada COMMIT espera al disco)\n",
                qPrintable(Ajuste(plan, "PRAGMA journal_mode")), qPrintable(Ajuste(plan, "PRAGMA synchronous")));
    if (!g_ajustes.isEmpty()) std::printf("  ajustes: %s\n", g_ajustes.constData());
    std::printf("  la ruta de clave de la importacion graba %s; \"1 transaccion por documento\" es lo que\n"
                "  cuesta guardar cada documento como una accion de usuario aparte\n",
                lote > 0 ? qPrintable(QStringLiteral("%1 documentos por transaccion").arg(lote))
                         : "la importacion entera en una transaccion");

    for (int n : tamanos) {
        const std::vector<Talon> filas = Documentos(n);
        std::printf("\nN = %d\n", n);
        // The machine is shared: the bare run and the import's key path are each run
        // `repeticiones` times and the fastest run counts.
        std::vector<double> tramos, tramosDirecta;
        double directa = 1e100;
        for (int r = 0; r < repeticiones; ++r) {
            const double s = Directa(CopiaNueva(dir, "directa.mcr"), filas, tramos);
            if (s < directa) {
                directa = s;
                tramosDirecta = tramos;
            }
        }
        tramos = tramosDirecta;
        Imprimir("directa: 1 sentencia preparada, 1 transaccion", n, directa, directa);
        Tramos(tramos, n);

        int reintentos = 0;
        const QString llena = dir.filePath(QStringLiteral("lote.mcr"));  // left filled by the last run
        char nombre[96];
        if (lote > 0) std::snprintf(nombre, sizeof nombre, "ruta de clave: importacion, %d documentos por transaccion", lote);
        else std::snprintf(nombre, sizeof nombre, "ruta de clave: importacion en 1 transaccion");
        double agrupada = 1e100;
        std::vector<double> mejores;
        for (int r = 0; r < repeticiones; ++r) {
            const double s = RutaClave(CopiaNueva(dir, "lote.mcr"), filas, lote > 0 ? lote : n, tramos, reintentos);
            if (s < agrupada) {
                agrupada = s;
                mejores = tramos;
            }
        }
        tramos = mejores;
        Imprimir(nombre, n, agrupada, directa);
        Tramos(tramos, n, reintentos);
        // Both runs slow down as the table and its indexes outgrow the page cache; what the
        // key path adds is the ratio, decile by decile.
        std::printf("      clave/directa por decimo:");
        for (int d = 0; d < 10; ++d) std::printf(" %.2f", tramosDirecta[d] > 0 ? tramos[d] / tramosDirecta[d] : 0.0);
        std::printf("\n");
        if (soloImportacion) continue;

        const double sinEspera = RutaClave(CopiaNueva(dir, "off.mcr"), filas, 1, tramos, reintentos,
                                           "PRAGMA synchronous = OFF");
        Imprimir("ruta de clave: 1 transaccion por documento, sin esperar al disco", n, sinEspera, directa);
        Tramos(tramos, n, reintentos);

        const double wal = RutaClave(CopiaNueva(dir, "wal.mcr"), filas, 1, tramos, reintentos,
                                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
        Imprimir("ruta de clave: 1 transaccion por documento, WAL + NORMAL", n, wal, directa);
        Tramos(tramos, n, reintentos);

        // The connection's own settings: every commit waits for the disk. Measured on a
        // sample of documents added to the table that the grouped run filled with N rows.
        const std::vector<Talon> extra(filas.begin(), filas.begin() + std::min<int>(muestra, n));
        const double duradera = RutaClave(llena, extra, 1, tramos, reintentos);
        std::snprintf(nombre, sizeof nombre, "ruta de clave: 1 transaccion por documento (%d mas, tabla de N)",
                      int(extra.size()));
        std::printf("  %-58s %9.3f s %9.2f us/fila %8.2fx (por fila)\n", nombre, duradera, duradera * 1e6 / extra.size(),
                    (duradera / extra.size()) / (directa / n));
    }
    return 0;
}
