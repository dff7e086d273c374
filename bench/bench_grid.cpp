// Cost of filling a grid against the raw reading of the same rows.
//
// An encrypted copy of the first-run database gets N documents (Talones rows). Then, with the
// connection open and the statement warm:
//   * raw read (the baseline): the statement stepped with sqlite3_step, every column of every
//     row read as the engine gives it (text bytes or number), nothing built from it;
//   * data kit (shown for reference): the same rows through Consulta, every column read;
//   * grid: the same rows through the data kit, read by index as the windows read them, each
//     row put into a Spread of 9 columns (state picture, document code, reference, number,
//     check digit, amount "#,##0.00", due date, remittance, and the hidden key column) with
//     drawing off, then drawing on and one repaint of the visible part; the grid is on
//     screen (offscreen platform) all along.
// Each is run R times and the best time kept. The peak is the process's resident memory at
// its highest while one size runs (the grid of the size before is gone by then).
//
//   bench_grid [--repeticiones R] [N ...]     (default N: 50000 100000; R: 5)
#include "app/Globals.h"
#include "app/Secretos.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "MemoriaPico.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QStyle>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {
using Reloj = std::chrono::steady_clock;

enum Col { ColEstado = 1, ColCodDoc, ColRefTal, ColNumDoc, ColCCDoc, ColImporte, ColFecVto, ColRemesa, ColIdTalon };

const QString kSelect = QStringLiteral(
    "SELECT IdTalon, Estado, CodDoc, RefTal, NumDoc, CCDoc, Importe, FecVto, IdRemesa FROM Talones ORDER BY IdTalon");

void Salir(const char* que, sqlite3* db) {
    std::fprintf(stderr, "%s: %s\n", que, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

// N plausible documents, keys 1..N, in one transaction.
void Poblar(const QString& path, int n) {
    sqlite3* db = Sqlc::OpenKeyed(path, gstrPwdBBDD, false);
    Sqlc::Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, "
                           "IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr) != SQLITE_OK)
        Salir("preparar", db);
    std::mt19937 rng(20261214);
    const char* codigos[] = {"0100", "0101", "0200", "0300", "0400"};
    const QDate base(2026, 12, 14);
    for (int i = 0; i < n; ++i) {
        const int familia = int(rng() % 5);
        const QByteArray ccdoc = QByteArray::number(int(rng() % 10));
        const QByteArray fecha = base.addDays(int(rng() % 180)).toString(Qt::ISODate).toLatin1();
        const QByteArray ref = QStringLiteral("F%1").arg(i, 8, 10, QLatin1Char('0')).toLatin1();
        const QByteArray num = QByteArray::number(1000000 + int(rng() % 9000000));
        sqlite3_bind_double(st, 1, i + 1);
        sqlite3_bind_double(st, 2, 1 + i / 50);
        sqlite3_bind_double(st, 3, 1 + double(rng() % 5000));
        sqlite3_bind_text(st, 4, codigos[familia], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, ccdoc.constData(), -1, SQLITE_TRANSIENT);
        if (familia >= 3) sqlite3_bind_text(st, 6, fecha.constData(), -1, SQLITE_TRANSIENT);
        else sqlite3_bind_null(st, 6);
        sqlite3_bind_text(st, 7, familia >= 3 ? "N" : "", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 8, double(100 + rng() % 2500000) / 100.0);
        sqlite3_bind_text(st, 9, ref.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 10, num.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 11, "0", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 12, 1 + int(rng() % 3));
        if (sqlite3_step(st) != SQLITE_DONE) Salir("insertar", db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Sqlc::Exec(db, QStringLiteral("COMMIT"));
    Sqlc::Close(db);
}

double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

// The baseline: the statement stepped by hand, every column read as the engine stores it.
[[gnu::noinline]] double LeerCrudo(sqlite3_stmt* st, int& filas) {
    const auto inicio = Reloj::now();
    filas = 0;
    double suma = 0;
    qsizetype largo = 0;
    sqlite3_reset(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < 9; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: break;
            case SQLITE_TEXT:
                largo += sqlite3_column_bytes(st, i) + (sqlite3_column_text(st, i) ? 0 : 1);
                break;
            default: suma += sqlite3_column_double(st, i); break;
            }
        }
        ++filas;
    }
    const double s = Segundos(inicio);
    if (suma < 0 || largo < 0) std::printf("?");  // keeps the reads
    return s;
}

// The same through the data kit: every column of every row as a value.
[[gnu::noinline]] double Consultar(int& filas) {
    const auto inicio = Reloj::now();
    filas = 0;
    double suma = 0;
    qsizetype largo = 0;
    ParaCadaFila(kSelect, {}, [&](cRecordset& rs) {
        for (int i = 0; i < 9; ++i) {
            const QVariant v = rs.Field(i);
            if (v.typeId() == QMetaType::QString) largo += v.toString().size();
            else suma += v.toDouble();
        }
        ++filas;
    });
    const double s = Segundos(inicio);
    if (suma < 0 || largo < 0) std::printf("?");  // keeps the reads
    return s;
}

// The same rows into the grid.
[[gnu::noinline]] double Llenar(Spread& spr, const QIcon* iconos, int& filas) {
    const auto inicio = Reloj::now();
    spr.SetReDraw(false);
    spr.SetMaxRows(0);
    int fila = 0;
    RecordsetPtr rs = Consulta(kSelect);
    // One grid row per record: the size is not known before the last one, so rows are added
    // in blocks and the surplus cut at the end.
    ParaCadaFila(*rs, [&](const cRecordset& r) {
        if (fila == spr.MaxRows()) spr.SetMaxRows(std::max(1024, fila * 2));
        ++fila;
        const int estado = int(r.Integer(1));
        spr.SetPicture(ColEstado, fila, iconos[std::clamp(estado, 1, 3) - 1], estado);
        spr.SetTextUtf8(ColCodDoc, fila, r.Utf8(2));
        spr.SetTextUtf8(ColRefTal, fila, r.Utf8(3));
        spr.SetTextUtf8(ColNumDoc, fila, r.Utf8(4));
        spr.SetTextUtf8(ColCCDoc, fila, r.Utf8(5));
        spr.SetFloat(ColImporte, fila, r.Number(6));
        spr.SetDate(ColFecVto, fila, r.Date(7));
        spr.SetFloat(ColRemesa, fila, r.Number(8), 0, false);
        spr.SetFloat(ColIdTalon, fila, r.Number(0), 0, false);
    });
    spr.SetMaxRows(fila);
    spr.SetReDraw(true);
    spr.repaint();
    filas = fila;
    return Segundos(inicio);
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    int repeticiones = 5;
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--repeticiones" && i + 1 < argc) repeticiones = std::max(1, QByteArray(argv[++i]).toInt());
        else if (a.toInt() >= 10) tamanos.push_back(a.toInt());
    }
    if (tamanos.empty()) tamanos = {50000, 100000};

    QTemporaryDir dir;
    std::printf("bench_grid: documentos (Talones) en una rejilla de 9 columnas frente a la lectura cruda de las mismas filas\n");
    std::printf("  mejor de %d; la rejilla en pantalla (offscreen), dibujo apagado durante el llenado\n", repeticiones);
    const QIcon iconos[] = {app.style()->standardIcon(QStyle::SP_DialogApplyButton),
                            app.style()->standardIcon(QStyle::SP_DialogCancelButton),
                            app.style()->standardIcon(QStyle::SP_FileIcon)};
    for (int n : tamanos) {
        const QString path = dir.filePath(QStringLiteral("grid%1.mcr").arg(n));
        if (!QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), path)) {
            std::fprintf(stderr, "no se puede copiar inicio.mcr\n");
            return 1;
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Poblar(path, n);
        MemoriaPico::Reiniciar();
        gobjConexion().openConnection(path, gstrPwdBBDD);

        Spread spr;
        ConfigurarGrid(&spr,
                       {{ColEstado, "Estado", 3, Spread::CellType::Picture},
                        {ColCodDoc, "Documento", 9},
                        {ColRefTal, "Referencia", 12},
                        {ColNumDoc, "Número", 9},
                        {ColCCDoc, "DC", 3},
                        {ColImporte, "Importe", 14, Spread::CellType::Float},
                        {ColFecVto, "Vencimiento", 11, Spread::CellType::Date},
                        {ColRemesa, "Remesa", 8, Spread::CellType::Float},
                        {ColIdTalon, "IdTalon", 0, Spread::CellType::Float}},
                       Spread::OperationMode::ExtendedSelect);
        spr.SetLockAll(true);
        spr.resize(1000, 700);
        spr.show();
        QApplication::processEvents();

        sqlite3_stmt* st = nullptr;
        const QByteArray sql = kSelect.toUtf8();
        if (sqlite3_prepare_v2(gdbBBDD, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) Salir("preparar", gdbBBDD);
        int filasCrudo = 0, filasKit = 0, filasGrid = 0;
        double crudo = 1e9, kit = 1e9, grid = 1e9;
        LeerCrudo(st, filasCrudo);  // warm: pages in the cache, statements compiled
        Consultar(filasKit);
        for (int r = 0; r < repeticiones; ++r) {
            crudo = std::min(crudo, LeerCrudo(st, filasCrudo));
            kit = std::min(kit, Consultar(filasKit));
            grid = std::min(grid, Llenar(spr, iconos, filasGrid));
            QApplication::processEvents();
        }
        sqlite3_finalize(st);
        if (filasCrudo != n || filasKit != n || filasGrid != n || spr.MaxRows() != n) {
            std::fprintf(stderr, "filas: %d leidas, %d por el kit, %d en la rejilla, esperadas %d\n", filasCrudo, filasKit,
                         filasGrid, n);
            return 1;
        }
        // A look at the last row, so the fill is known to be whole.
        std::printf("  %6d filas: lectura cruda %.3f s, rejilla %.3f s, proporcion %.2fx; kit de datos %.3f s (%.2fx);"
                    " pico de memoria %.0f MB\n"
                    "         (ultima fila: %s | %s | %s)\n",
                    n, crudo, grid, grid / crudo, kit, kit / crudo, MemoriaPico::PicoMB(),
                    qPrintable(spr.GetText(ColRefTal, n)), qPrintable(spr.GetText(ColImporte, n)),
                    qPrintable(spr.GetText(ColFecVto, n)));
        gobjConexion().closeConnection();
    }
    return 0;
}
