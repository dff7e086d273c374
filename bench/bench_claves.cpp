// Cost of the max+1 key path against a bare insert.
//
// Inserts N documents (Talones rows) into fresh copies of the first-run database:
//   * clave: the key path as an import run stores them: per row the highest key given
//     (max(IdTalon) or a higher one deleted, ConsultaMaximoId), + 1,
//     INSERT through gobjConexion().Execute(sql, true, params), retried up to six times
//     (InsertarConClaveSiguiente); the run is one cTransaccion (--lote K: one every K rows);
//   * directa: one prepared INSERT, bound and stepped per row, all rows in one transaction,
//     the keys counted from the highest key given (the same key rule) read once;
//   * the key path with one cTransaccion per document, as separate user actions would save
//     them: without waiting for the disk (clave_off), with WAL + synchronous NORMAL
//     (clave_wal), and with the connection's own settings, every commit waiting for the disk
//     (clave_dur: measured on the last M documents, the first N - M stored in one
//     transaction beforehand, and its time given for N documents at that rate).
// Each road runs in a process of its own (bench/Banco.h) and must leave the same table: the
// digest of every row of Talones.
//
//   bench_claves [--lote K] [--muestra M] [--repeticiones R] [--solo-importacion]
//                [--ajustes "PRAGMA ..."] [N ...]
//   (default N: 10000 100000; K: the whole run in one transaction; M: 500; R: 3;
//    --solo-importacion: only clave and directa)
#include "Banco.h"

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
#include <cstring>
#include <random>
#include <span>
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

// The options of a run, handed to each road's process through its environment.
const char* const kEntornoLote = "BENCH_CLAVES_LOTE";
const char* const kEntornoMuestra = "BENCH_CLAVES_MUESTRA";
const char* const kEntornoAjustes = "BENCH_CLAVES_AJUSTES";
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

QString CopiaNueva(const QString& dir, const char* nombre) {
    const QString path = dir + QLatin1Char('/') + QString::fromLatin1(nombre);
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), path)) {
        std::fprintf(stderr, "no se puede copiar inicio.mcr\n");
        std::exit(1);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// The key path over `filas`, `lote` rows per transaction (1: one user action per document);
// its seconds.
double RutaClave(const QString& path, std::span<const Talon> filas, int lote, const char* ajustes = nullptr) {
    cConexion& c = gobjConexion();
    c.openConnection(path, gstrPwdBBDD);
    if (!g_ajustes.isEmpty()) Sqlc::Exec(gdbBBDD, QString::fromUtf8(g_ajustes));
    if (ajustes) Sqlc::Exec(gdbBBDD, QString::fromLatin1(ajustes));
    const int antes = c.Scalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt();
    const QString sql = QString::fromLatin1(kInsert);
    const QString tabla = QStringLiteral("Talones"), columna = QStringLiteral("IdTalon");
    const size_t n = filas.size();
    const auto inicio = Reloj::now();
    size_t i = 0;
    while (i < n) {
        cTransaccion t(c);
        for (int k = 0; k < lote && i < n; ++k, ++i) {
            const Talon& f = filas[i];
            const double id = InsertarConClaveSiguiente(tabla, columna, [&](double clave) {
                return c.Execute(sql, true,
                                 {clave, f.IdRemesa, f.IdCuentaCliente, f.CodDoc, f.CCDoc, Fecha(f.FecVto),
                                  f.IndCobroTimbre, f.Importe, f.RefTal, f.NumDoc, f.ChkDoc, f.Estado});
            });
            if (id == 0.0) {
                std::fprintf(stderr, "fila %zu: clave no grabada\n", i);
                std::exit(1);
            }
        }
        t.Commit();
    }
    const double s = std::chrono::duration<double>(Reloj::now() - inicio).count();
    const int guardadas = c.Scalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt();
    c.closeConnection();
    if (guardadas != antes + int(n)) {
        std::fprintf(stderr, "ruta de clave: %d filas en vez de %zu\n", guardadas, antes + n);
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

// One prepared statement, all rows in one transaction, keys counted on from the highest
// key given, read once; its seconds.
double Directa(const QString& path, std::span<const Talon> filas) {
    sqlite3* db = Sqlc::OpenKeyed(path, gstrPwdBBDD, false);
    if (!g_ajustes.isEmpty()) Sqlc::Exec(db, QString::fromUtf8(g_ajustes));
    sqlite3_stmt* st = nullptr;
    const auto inicio = Reloj::now();
    Sqlc::Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_prepare_v2(db, ConsultaMaximoId(QStringLiteral("Talones"), QStringLiteral("IdTalon")).toUtf8().constData(), -1,
                       &st, nullptr);
    double id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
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
            std::fprintf(stderr, "insercion directa: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Sqlc::Exec(db, QStringLiteral("COMMIT"));
    const double s = std::chrono::duration<double>(Reloj::now() - inicio).count();
    Sqlc::Close(db);
    return s;
}

// Digest of every row of Talones, in key order, each value with its storage class.
QByteArray HuellaTalones(const QString& path) {
    sqlite3* db = Sqlc::OpenKeyed(path, gstrPwdBBDD, false);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Talones ORDER BY IdTalon", -1, &st, nullptr);
    QCryptographicHash h(QCryptographicHash::Sha1);
    long filas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++filas;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const char tipo = char('0' + sqlite3_column_type(st, i));
            const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            h.addData(QByteArrayView(&tipo, 1));
            h.addData(QByteArrayView(texto ? texto : ""));
            h.addData(QByteArrayView("|"));
        }
    }
    sqlite3_finalize(st);
    Sqlc::Close(db);
    return h.result().toHex().left(16) + '-' + QByteArray::number(qlonglong(filas));
}

QString PlanMaximo(const QString& path) {
    sqlite3* db = Sqlc::OpenKeyed(path, gstrPwdBBDD, false);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        "EXPLAIN QUERY PLAN " + ConsultaMaximoId(QStringLiteral("Talones"), QStringLiteral("IdTalon")).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    QString plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += (plan.isEmpty() ? QString() : QStringLiteral(" | ")) +
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    Sqlc::Close(db);
    return plan;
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
// A road: its own copy of the database, the N documents stored by `guardar`, the table's
// digest; the copy is removed afterwards.
Banco::Resultado Camino(long n, const QString& dir, const char* nombre,
                        const std::function<double(const QString&, const std::vector<Talon>&)>& guardar) {
    const std::vector<Talon> filas = Documentos(int(n));
    const QString path = CopiaNueva(dir, nombre);
    const double s = guardar(path, filas);
    const QByteArray huella = HuellaTalones(path);
    QFile::remove(path);
    return {s, huella};
}

int Lote(long n) {
    const int lote = qEnvironmentVariableIntValue(kEntornoLote);
    return lote > 0 ? lote : int(n);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    const bool hijo = argc > 1 && !std::strcmp(argv[1], "--camino");
    bool soloImportacion = false;
    std::vector<char*> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (hijo) resto.push_back(argv[i]);
        else if (a == "--lote" && i + 1 < argc) qputenv(kEntornoLote, argv[++i]);
        else if (a == "--muestra" && i + 1 < argc) qputenv(kEntornoMuestra, argv[++i]);
        else if (a == "--ajustes" && i + 1 < argc) qputenv(kEntornoAjustes, argv[++i]);
        else if (a == "--solo-importacion") soloImportacion = true;
        else resto.push_back(argv[i]);
    }
    g_ajustes = qgetenv(kEntornoAjustes);
    const int muestra = std::max(10, qEnvironmentVariableIsSet(kEntornoMuestra) ? qEnvironmentVariableIntValue(kEntornoMuestra) : 500);

    Banco::Bench b;
    b.titulo = "max+1 key path";
    b.unidad = "documentos";
    b.tamanos = {10000, 100000};
    b.repeticiones = 3;
    b.caminos = {
        {"clave", [](long n, const QString& dir) {
             return Camino(n, dir, "clave.mcr", [n](const QString& p, const std::vector<Talon>& f) { return RutaClave(p, f, Lote(n)); });
         }},
        {"directa", [](long n, const QString& dir) {
             return Camino(n, dir, "directa.mcr", [](const QString& p, const std::vector<Talon>& f) { return Directa(p, f); });
         }},
        {"clave_off", [](long n, const QString& dir) {
             return Camino(n, dir, "off.mcr", [](const QString& p, const std::vector<Talon>& f) {
                 return RutaClave(p, f, 1, "PRAGMA synchronous = OFF");
             });
         }},
        {"clave_wal", [](long n, const QString& dir) {
             return Camino(n, dir, "wal.mcr", [](const QString& p, const std::vector<Talon>& f) {
                 return RutaClave(p, f, 1, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
             });
         }},
        {"clave_dur", [muestra](long n, const QString& dir) {
             return Camino(n, dir, "dur.mcr", [muestra](const QString& p, const std::vector<Talon>& f) {
                 const size_t m = std::min(f.size(), size_t(muestra));
                 const std::span<const Talon> todas(f);
                 RutaClave(p, todas.first(f.size() - m), int(f.size()));
                 return RutaClave(p, todas.last(m), 1) * double(f.size()) / double(m);
             });
         }},
    };
    if (soloImportacion) b.caminos.resize(2);

    if (!hijo) {
        QTemporaryDir dir;
        const QString plan = CopiaNueva(dir.path(), "plan.mcr");
        std::printf("bench_claves: documentos (Talones) por la ruta de clave max+1 frente a una insercion directa\n");
        std::printf("  plan de la clave más alta dada: %s\n", qPrintable(PlanMaximo(plan)));
        std::printf("  conexion: journal_mode=%s synchronous=%s (cada COMMIT espera al disco)\n",
                    qPrintable(Ajuste(plan, "PRAGMA journal_mode")), qPrintable(Ajuste(plan, "PRAGMA synchronous")));
        if (!g_ajustes.isEmpty()) std::printf("  ajustes: %s\n", g_ajustes.constData());
        const int lote = qEnvironmentVariableIntValue(kEntornoLote);
        std::printf("  clave: %s; clave_off, clave_wal, clave_dur: 1 transaccion por documento\n",
                    lote > 0 ? qPrintable(QStringLiteral("%1 documentos por transaccion").arg(lote))
                             : "la importacion entera en una transaccion");
        if (!soloImportacion)
            std::printf("  clave_dur: medida en los ultimos %d documentos, su tiempo dado para N a ese ritmo\n", muestra);
        std::fflush(stdout);
    }
    return Banco::Principal(int(resto.size()), resto.data(), b);
}
