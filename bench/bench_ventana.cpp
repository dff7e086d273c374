// The main window's lists against the bare reading of their rows.
//
// On a fresh copy of the first-run database: one remittance of N documents (default 50,000)
// and one remittance type with M remittances (default 5,000). Times, best of R runs:
//   * bare: the SELECT of the document rows of the remittance (the statement the document
//     list reads, stepped to the end) and of the remittance rows of the type;
//   * window: a click on the remittance node (the document grid filled, totals included)
//     and on the type node (the remittance grid filled, the totals of its first row).
// The window runs on the offscreen platform unless --demo is given: then a small company
// with a few remittances and documents is shown on the display until the program is ended
// (for screenshots).
//
//   bench_ventana [--repeticiones R] [--demo] [N [M]]
#include "app/Arranque.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/QtMessageService.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "documents/CTalonesCtrl.h"
#include "mainwindow/frmVTL.h"
#include "remittances/CRemesasCtrl.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {
using Reloj = std::chrono::steady_clock;
const QString kEmpresa = QStringLiteral("B12345674");

double Medir(const std::function<void()>& f, int repeticiones) {
    double mejor = 1e30;
    for (int i = 0; i < repeticiones; ++i) {
        const auto t0 = Reloj::now();
        f();
        mejor = std::min(mejor, std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
    }
    return mejor;
}

void Ejecutar(const QString& sql, const QVariantList& p = {}) { gobjConexion().Execute(sql, false, p); }

// Remittance 1 (QVN) with `documentos` documents on 500 clients; `remesas` remittances of
// type OET; a few small ones for the demo.
void Llenar(int documentos, int remesas) {
    cTransaccion tr(gobjConexion());
    Ejecutar(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Talleres Demostración S.L.')"),
             {kEmpresa});
    for (int c = 1; c <= 500; ++c) {
        Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)"),
                 {QStringLiteral("C%1").arg(c), QStringLiteral("Cliente número %1, S.A.").arg(c)});
        Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)"),
                 {c, QStringLiteral("2100%1%2").arg(c, 4, 10, QLatin1Char('0')).arg(c * 7919LL, 12, 10, QLatin1Char('0')),
                  QStringLiteral("C%1").arg(c)});
    }
    Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                            " VALUES (1, ?, 'Remesa grande', '2026-12-01', '2026-12-15', 'QVN', 0)"),
             {kEmpresa});
    const char* codigos[] = {"4200", "4300", "7600", "8200", "9000"};
    for (int i = 1; i <= documentos; ++i)
        Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe, NumDoc,"
                                " Estado) VALUES (?, 1, ?, ?, ?, ?, ?, ?)"),
                 {i, 1 + i % 500, QString::fromLatin1(codigos[i % 5]),
                  QDate(2027, 1, 1).addDays(i % 90).toString(Qt::ISODate), 3000.01 + (i % 997) * 13.37,
                  QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')), i % 17 == 0 ? 2 : 1});
    for (int r = 0; r < remesas; ++r)
        Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                " VALUES (?, ?, ?, '2026-12-01', '2026-12-15', 'OET', ?)"),
                 {100 + r, kEmpresa, QStringLiteral("Remesa %1").arg(r, 5, 10, QLatin1Char('0')), (r % 300) * 10.5});
    tr.Commit();
}

void Demo() {
    cTransaccion tr(gobjConexion());
    Ejecutar(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Talleres Demostración S.L.')"),
             {kEmpresa});
    const char* clientes[] = {"Ferretería Hermanos Gil", "Construcciones Ribera", "Panadería La Espiga",
                              "Transportes Ebro S.L.", "Librería Cervantes", "Talleres Núñez"};
    for (int c = 0; c < 6; ++c) {
        Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)"),
                 {QStringLiteral("C%1").arg(c), QString::fromUtf8(clientes[c])});
        Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)"),
                 {c + 1, QStringLiteral("0049%1%2").arg(1500 + c).arg(2810000000LL + c * 1234567LL, 12, 10, QLatin1Char('0')),
                  QStringLiteral("C%1").arg(c)});
    }
    struct R {
        int id;
        const char* desc;
        const char* tipo;
        double importe;
    };
    const R rs[] = {{1, "Cobros diciembre", "OET", 5400}, {2, "Pagarés obra Ribera", "OET", 12800.5},
                    {3, "Cheques mostrador", "OET", 0}, {4, "Grandes clientes", "OEN", 48000},
                    {5, "Efectos enero", "QVT", 2500}};
    for (const R& r : rs)
        Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                " VALUES (?, ?, ?, '2026-12-01', '2026-12-15', ?, ?)"),
                 {r.id, kEmpresa, QString::fromUtf8(r.desc), QString::fromLatin1(r.tipo), r.importe});
    Ejecutar(QStringLiteral("INSERT INTO Historicos (IdHistorico, FechaGeneracion) VALUES (1, '2026-12-10')"));
    Ejecutar(QStringLiteral("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (2, 1)"));
    const double importes[] = {1250.0, 842.35, 2999.99, 310.0, 1575.4, 96.8, 2210.0, 415.25};
    const char* codigos[] = {"4200", "8200", "4300", "9000", "4200", "7600", "8300", "4200"};
    for (int i = 0; i < 8; ++i)
        Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe, NumDoc,"
                                " Estado) VALUES (?, 2, ?, ?, ?, ?, ?, ?)"),
                 {i + 1, 1 + i % 6, QString::fromLatin1(codigos[i]), QDate(2027, 1, 10).addDays(i * 7).toString(Qt::ISODate),
                  importes[i], QStringLiteral("%1").arg(4711001 + i * 13, 7, 10, QLatin1Char('0')),
                  i == 5 ? 2 : (i == 6 ? 3 : 1)});
    tr.Commit();
}

int Filas(const char* sql, double id) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(gdbBBDD, sql, -1, &st, nullptr);
    sqlite3_bind_double(st, 1, id);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}
}  // namespace

int main(int argc, char** argv) {
    bool demo = false;
    int repeticiones = 3;
    QList<int> tam;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--demo")) demo = true;
        else if (!std::strcmp(argv[i], "--repeticiones") && i + 1 < argc) repeticiones = std::atoi(argv[++i]);
        else tam << std::atoi(argv[i]);
    }
    const int documentos = tam.value(0, 50000), remesas = tam.value(1, 5000);
    if (!demo) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QtMessageService mensajes;
    MessageService::Install(&mensajes);

    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/vtl.mcr");
    if (!QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), ruta)) {
        std::fprintf(stderr, "no se puede copiar inicio.mcr\n");
        return 1;
    }
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    gobjConexion().openConnection(ruta, gstrPwdBBDD);
    gstrIdOrdenante = kEmpresa;
    glngIdUsuario = long(gobjConexion().Scalar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE Permisos LIKE '1%'")).toLongLong());
    glngImporteTruncable = 3000;
    gstrImporteTruncable = QStringLiteral("3.000");
    gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    ConstruirEtiquetasRemesa(true);

    if (demo) {
        Demo();
        frmVTL* v = MostrarVTL();
        v->showMaximized();
        QTreeWidgetItem* oet = v->tvwDatos->topLevelItem(0);
        oet->setExpanded(true);
        v->tvwDatos->setCurrentItem(oet->child(2));
        return app.exec();
    }

    Llenar(documentos, remesas);
    frmVTL* v = MostrarVTL();
    QCoreApplication::processEvents();
    const char* sqlTalones =
        "SELECT O.IdTalon, O.FecVto, O.Importe, O.NumDoc, O.CodDoc, O.Estado, CC.Cuenta, C.Nombre"
        " FROM Talones O LEFT JOIN Cuentas_Cliente CC ON CC.IdCuentaCliente = O.IdCuentaCliente"
        " LEFT JOIN Clientes C ON C.IdCliente = CC.IdCliente WHERE O.IdRemesa = ?";
    const char* sqlRemesas =
        "SELECT R.IdRemesa, R.Descripcion, R.Importe, (SELECT count(*) FROM Talones T WHERE T.IdRemesa = R.IdRemesa)"
        " FROM Remesas R WHERE R.IdOrdenante = 'B12345674' AND R.IdTipo = 'OET' AND R.IdRemesa > ? ORDER BY R.Descripcion";
    int n = 0;
    const double bareT = Medir([&] { n = Filas(sqlTalones, 1); }, repeticiones);
    QTreeWidgetItem* qvn = v->tvwDatos->topLevelItem(3);
    QTreeWidgetItem* grande = qvn->child(0);
    QTreeWidgetItem* oet = v->tvwDatos->topLevelItem(0);
    // What the window asks of the document logic: the row values and the totals in one pass
    // (the grid formats the cells it shows).
    const double datosT = Medir([&] {
        QList<FilaTalonLista> filas;
        TotalesRemesa totales;
        CTalonesCtrl().LoadSprTalones(filas, 1, TextosLista::Sin, &totales);
    }, repeticiones);
    std::printf("  filas de la lógica de documentos y totales: %.1f ms\n", datosT);
    const double ventT = Medir([&] { v->tvwDatos_NodeClick(grande); }, repeticiones);
    std::printf("remesa de %d documentos: SELECT %.1f ms, ventana (grid y totales) %.1f ms, %.2fx (%d filas)\n", n, bareT,
                ventT, ventT / bareT, v->sprGrid[1]->MaxRows());
    const double bareR = Medir([&] { n = Filas(sqlRemesas, 0); }, repeticiones);
    const double ventR = Medir([&] { v->tvwDatos_NodeClick(oet); }, repeticiones);
    std::printf("tipo con %d remesas: SELECT %.1f ms, ventana (grid y totales) %.1f ms, %.2fx (%d filas)\n", n, bareR,
                ventR, ventR / bareR, v->sprGrid[0]->MaxRows());
    v->Descargar();
    QCoreApplication::processEvents();
    gobjConexion().closeConnection();
    return 0;
}
