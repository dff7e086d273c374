// Filling a grid (Spread) with N documents against the fair baseline: the same statement
// stepped by hand, its rows kept as the engine gives them and shown in a plain table view
// (bench/VistaMinima.h). Each road runs in a process of its own (bench/Banco.h): it opens
// an encrypted copy of the first-run database holding N documents, shows its empty grid,
// then reads the rows into it and draws it once; that reading and drawing is the road's
// time, the process's peak its memory. Both give the digest of every cell they show.
//
// Ours: the rows through the data kit, read by index as the windows read them, each put into
// a Spread of 9 columns (state picture, document code, reference, number, check digit,
// amount "#,##0.00", due date, remittance, and the hidden key column) with drawing off.
//
//   bench_grid [--repeticiones R] [N ...]     (default N: 50000 100000)
#include "app/Globals.h"
#include "app/Secretos.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"
#include "data/Consultas.h"
#include "data/cConexion.h"

#include "Banco.h"
#include "VistaMinima.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStyle>
#include <QTableView>

#include <memory>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

enum Col { ColEstado = 1, ColCodDoc, ColRefTal, ColNumDoc, ColCCDoc, ColImporte, ColFecVto, ColRemesa, ColIdTalon };

const QString kSelect = QStringLiteral(
    "SELECT IdTalon, Estado, CodDoc, RefTal, NumDoc, CCDoc, Importe, FecVto, IdRemesa FROM Talones ORDER BY IdTalon");

// How the baseline shows the statement's columns, in the grid's order.
const std::vector<VistaMinima::Columna> kColumnas{
    {1, VistaMinima::Forma::Imagen, {1, 2, 3}}, {2, VistaMinima::Forma::Texto},  {3, VistaMinima::Forma::Texto},
    {4, VistaMinima::Forma::Texto},              {5, VistaMinima::Forma::Texto},  {6, VistaMinima::Forma::Importe},
    {7, VistaMinima::Forma::Fecha},              {8, VistaMinima::Forma::Entero}, {0, VistaMinima::Forma::Entero},
};

void Salir(const char* que, sqlite3* db) {
    std::fprintf(stderr, "%s: %s\n", que, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

QString Base(const QString& dir) { return QDir(dir).filePath(QStringLiteral("grid.mcr")); }

// N plausible documents, keys 1..N, in one transaction.
void Poblar(long n, const QString& dir) {
    const QString path = Base(dir);
    if (!QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), path)) Salir("no se puede copiar inicio.mcr", nullptr);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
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
    for (long i = 0; i < n; ++i) {
        const int familia = int(rng() % 5);
        const QByteArray ccdoc = QByteArray::number(int(rng() % 10));
        const QByteArray fecha = base.addDays(int(rng() % 180)).toString(Qt::ISODate).toLatin1();
        const QByteArray ref = QStringLiteral("F%1").arg(i, 8, 10, QLatin1Char('0')).toLatin1();
        const QByteArray num = QByteArray::number(1000000 + int(rng() % 9000000));
        sqlite3_bind_double(st, 1, double(i + 1));
        sqlite3_bind_double(st, 2, double(1 + i / 50));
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

double Segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Ours: the rows through the data kit into a Spread shown on the offscreen display.
Banco::Resultado Rejilla(long, const QString& dir) {
    gobjConexion().openConnection(Base(dir), gstrPwdBBDD);
    const QIcon iconos[] = {qApp->style()->standardIcon(QStyle::SP_DialogApplyButton),
                            qApp->style()->standardIcon(QStyle::SP_DialogCancelButton),
                            qApp->style()->standardIcon(QStyle::SP_FileIcon)};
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

    QElapsedTimer reloj;
    reloj.start();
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
    rs.reset();
    spr.SetMaxRows(fila);
    spr.SetReDraw(true);
    spr.repaint();
    const double s = Segundos(reloj);

    VistaMinima::Huella h;
    VistaMinima::AnadirFilas(h, spr);
    return {s, h.Resultado()};
}

// The baseline: the statement stepped by hand, every row kept as the engine gives it, and a
// plain table view over it.
Banco::Resultado Justo(long, const QString& dir) {
    gobjConexion().openConnection(Base(dir), gstrPwdBBDD);
    const std::unique_ptr<QTableView> vista = VistaMinima::VistaMostrada();

    QElapsedTimer reloj;
    reloj.start();
    sqlite3_stmt* st = VistaMinima::Sentencia(kSelect.toUtf8());
    VistaMinima::Filas filas;
    filas.Leer(st, [](sqlite3_stmt*) {});
    sqlite3_finalize(st);
    VistaMinima::Modelo modelo(filas, kColumnas);
    vista->setModel(&modelo);
    vista->repaint();
    const double s = Segundos(reloj);

    VistaMinima::Huella h;
    VistaMinima::AnadirFilas(h, filas, kColumnas);
    vista->setModel(nullptr);
    return {s, h.Resultado()};
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    gstrPwdBBDD = ClaveBBDDPorDefecto();

    Banco::Bench b;
    b.titulo = "bench_grid: documentos en una rejilla de 9 columnas frente a la sentencia y una vista mínima";
    b.unidad = "documentos";
    b.tamanos = {50000, 100000};
    b.repeticiones = 5;
    b.preparar = Poblar;
    b.caminos = {{"rejilla", Rejilla}, {"justo", Justo}};
    return Banco::Principal(argc, argv, b);
}
