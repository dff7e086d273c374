// The main window's lists against the bare reading of their rows.
//
// On a fresh copy of the first-run database: one remittance of N documents (default 50,000)
// and one remittance type with M remittances (default 5,000). Times, best of R runs:
//   * bare: the window's own statement, stepped to the end with sqlite3_step and every
//     column of every row read as the engine gives it. The statement is the one that gave
//     the most rows while the window filled its grid (seen through the engine's trace), run
//     with the same values: the remittance's key, or the company and the type;
//   * window: a click on the remittance node (the document grid filled, totals included)
//     and on the type node (the remittance grid filled, the totals of its first row).
// The peak is the process's resident memory at its highest during each pair.
// The window runs on the offscreen platform unless --demo is given: then a small company
// with a few remittances and documents is shown on the display until the program is ended
// (for screenshots).
//
// Two sizes by default: 50,000 documents and 5,000 remittances, then 100,000 and 10,000.
//
//   bench_ventana [--repeticiones R] [--demo] [N1 M1 [N2 M2]]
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

#include "MemoriaPico.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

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

// One QVN remittance per size, "Remesa grande k" with documentos[k-1] documents on 500
// clients; remesas[0] remittances of type OET and remesas[1] of type OEN.
void Llenar(const QList<int>& documentos, const QList<int>& remesas) {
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
    const char* codigos[] = {"4200", "4300", "7600", "8200", "9000"};
    int idTalon = 0;
    for (int k = 0; k < documentos.size(); ++k) {
        Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                " VALUES (?, ?, ?, '2026-12-01', '2026-12-15', 'QVN', 0)"),
                 {k + 1, kEmpresa, QStringLiteral("Remesa grande %1").arg(k + 1)});
        for (int i = 1; i <= documentos[k]; ++i)
            Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe,"
                                    " NumDoc, Estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {++idTalon, k + 1, 1 + i % 500, QString::fromLatin1(codigos[i % 5]),
                      QDate(2027, 1, 1).addDays(i % 90).toString(Qt::ISODate), 3000.01 + (i % 997) * 13.37,
                      QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')), i % 17 == 0 ? 2 : 1});
    }
    int idRemesa = 100;
    for (int k = 0; k < remesas.size(); ++k)
        for (int r = 0; r < remesas[k]; ++r)
            Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo,"
                                    " Importe) VALUES (?, ?, ?, '2026-12-01', '2026-12-15', ?, ?)"),
                     {idRemesa++, kEmpresa, QStringLiteral("Remesa %1").arg(r, 5, 10, QLatin1Char('0')),
                      QString::fromLatin1(k == 0 ? "OET" : "OEN"), (r % 300) * 10.5});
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

// Rows given by each statement text while the trace is on.
std::map<std::string, int> g_filasPorSentencia;
int Trazar(unsigned tipo, void*, void* p, void*) {
    if (tipo == SQLITE_TRACE_ROW) ++g_filasPorSentencia[sqlite3_sql(static_cast<sqlite3_stmt*>(p))];
    return 0;
}

// The text of the statement that gave the most rows while `f` ran.
std::string SentenciaDe(const std::function<void()>& f) {
    g_filasPorSentencia.clear();
    sqlite3_trace_v2(gdbBBDD, SQLITE_TRACE_ROW, &Trazar, nullptr);
    f();
    sqlite3_trace_v2(gdbBBDD, 0, nullptr, nullptr);
    std::string mejor;
    int filas = -1;
    for (const auto& [sql, n] : g_filasPorSentencia)
        if (n > filas) {
            mejor = sql;
            filas = n;
        }
    return mejor;
}

// The statement stepped to the end, every column read; `valores` bound in order (numbers
// as doubles, the rest as text). Rows read.
int Filas(const std::string& sql, const QVariantList& valores) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(gdbBBDD, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "preparar: %s\n", sqlite3_errmsg(gdbBBDD));
        std::exit(1);
    }
    if (sqlite3_bind_parameter_count(st) != valores.size()) {
        std::fprintf(stderr, "la sentencia de la ventana espera %d valores: %s\n", sqlite3_bind_parameter_count(st),
                     sql.c_str());
        std::exit(1);
    }
    QList<QByteArray> textos;
    for (int i = 0; i < valores.size(); ++i) {
        if (valores[i].typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, i + 1, valores[i].toDouble());
        } else {
            textos << valores[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, textos.last().constData(), int(textos.last().size()), SQLITE_STATIC);
        }
    }
    int n = 0;
    double suma = 0;
    qsizetype largo = 0;
    const int columnas = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columnas; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: break;
            case SQLITE_TEXT: largo += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 0 : 1); break;
            default: suma += sqlite3_column_double(st, c); break;
            }
        }
        ++n;
    }
    sqlite3_finalize(st);
    if (suma < 0 || largo < 0) std::printf("?");  // keeps the reads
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
    QList<int> documentos{tam.value(0, 50000), tam.value(2, 100000)}, remesas{tam.value(1, 5000), tam.value(3, 10000)};
    if (tam.size() == 2) {
        documentos.resize(1);
        remesas.resize(1);
    }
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
    auto nodoTipo = [&](int remesasDelTipo) -> QTreeWidgetItem* {
        for (int i = 0; i < v->tvwDatos->topLevelItemCount(); ++i)
            if (v->tvwDatos->topLevelItem(i)->childCount() == remesasDelTipo) return v->tvwDatos->topLevelItem(i);
        return nullptr;
    };
    auto nodoRemesa = [&](const QString& descripcion) -> QTreeWidgetItem* {
        for (int i = 0; i < v->tvwDatos->topLevelItemCount(); ++i)
            for (int c = 0; c < v->tvwDatos->topLevelItem(i)->childCount(); ++c)
                if (v->tvwDatos->topLevelItem(i)->child(c)->text(0) == descripcion) return v->tvwDatos->topLevelItem(i)->child(c);
        return nullptr;
    };
    for (int k = 0; k < documentos.size(); ++k) {
        QTreeWidgetItem* grande = nodoRemesa(QStringLiteral("Remesa grande %1").arg(k + 1));
        QTreeWidgetItem* tipo = nodoTipo(remesas[k]);
        if (!grande || !tipo) {
            std::fprintf(stderr, "no se encuentran los nodos de la remesa grande %d o del tipo de %d remesas\n", k + 1,
                         remesas[k]);
            return 1;
        }
        const std::string sqlTalones = SentenciaDe([&] { v->tvwDatos_NodeClick(grande); });
        const std::string sqlRemesas = SentenciaDe([&] { v->tvwDatos_NodeClick(tipo); });
        const QVariantList valoresTalones{double(k + 1)},
            valoresRemesas{kEmpresa, QString::fromLatin1(k == 0 ? "OET" : "OEN")};
        int n = 0;
        MemoriaPico::Reiniciar();
        const double bareT = Medir([&] { n = Filas(sqlTalones, valoresTalones); }, repeticiones);
        // What the window asks of the document logic: the row values and the totals in one
        // pass (the grid formats the cells it shows).
        const double datosT = Medir([&] {
            QList<FilaTalonLista> filas;
            TotalesRemesa totales;
            CTalonesCtrl().LoadSprTalones(filas, k + 1, TextosLista::Sin, &totales);
        }, repeticiones);
        const double ventT = Medir([&] { v->tvwDatos_NodeClick(grande); }, repeticiones);
        if (n != v->sprGrid[1]->MaxRows()) {
            std::fprintf(stderr, "la sentencia da %d filas y la rejilla tiene %d\n", n, v->sprGrid[1]->MaxRows());
            return 1;
        }
        std::printf("remesa de %6d documentos: sentencia de la ventana %6.1f ms, ventana (grid y totales) %6.1f ms, %.2fx;"
                    " pico de memoria %.0f MB\n",
                    n, bareT, ventT, ventT / bareT, MemoriaPico::PicoMB());
        std::printf("  (filas de la lógica de documentos y totales: %.1f ms)\n", datosT);
        MemoriaPico::Reiniciar();
        const double bareR = Medir([&] { n = Filas(sqlRemesas, valoresRemesas); }, repeticiones);
        const double ventR = Medir([&] { v->tvwDatos_NodeClick(tipo); }, repeticiones);
        if (n != v->sprGrid[0]->MaxRows()) {
            std::fprintf(stderr, "la sentencia da %d filas y la rejilla tiene %d\n", n, v->sprGrid[0]->MaxRows());
            return 1;
        }
        std::printf("tipo con %6d remesas:     sentencia de la ventana %6.1f ms, ventana (grid y totales) %6.1f ms, %.2fx;"
                    " pico de memoria %.0f MB\n",
                    n, bareR, ventR, ventR / bareR, MemoriaPico::PicoMB());
    }
    v->Descargar();
    QCoreApplication::processEvents();
    gobjConexion().closeConnection();
    return 0;
}
