// The main window's lists against the fair baseline: the statement that gives the grid its
// rows, stepped by hand, its rows kept as the engine gives them and shown in a plain table
// view (bench/VistaMinima.h). Each road runs in a process of its own (bench/Banco.h), on
// the database prepared once per size:
//   * documents (default): a company with one remittance of N documents on 500 clients.
//     Ours opens the main window on the company (its load and first activation: the tree,
//     the first type's list) and clicks the remittance's node: the document grid filled
//     with the remittance's totals, drawn once. The baseline sums the same totals while it
//     steps the rows.
//   * --tipo: a company with one type of N remittances; ours clicks that type's node (the
//     remittance grid and the totals of its first row).
// The time runs from the click (the baseline: from the statement) to the grid drawn; the
// opening of the database and of the window is not in it, but the peak memory is the whole
// process's. The statement is the one that gave the most rows while the window filled its
// grid, seen through the engine's trace in the parent and run with the same values. Both
// roads give the digest of every cell of the grid (and, for documents, of the totals).
//
//   bench_ventana [--repeticiones R] [--tipo] [N ...]   (default N: 50000 100000; --tipo: 5000 10000)
//   bench_ventana --demo     a small demo company in the main window until it is closed (screenshots)
#include "app/Arranque.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/QtMessageService.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "mainwindow/frmVTL.h"
#include "remittances/Remesa.h"

#include "Banco.h"
#include "VistaMinima.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {
const QString kEmpresa = QStringLiteral("B12345674");
const QString kGrande = QStringLiteral("Remesa grande");
bool g_tipo = false;  // the remittance list of one type instead of one remittance's documents

void Fallo(const char* que) {
    std::fprintf(stderr, "%s\n", que);
    std::exit(1);
}

void Ejecutar(const QString& sql, const QVariantList& p = {}) { gobjConexion().Execute(sql, false, p); }

QString Base(const QString& dir) { return QDir(dir).filePath(QStringLiteral("vtl.mcr")); }
QString FicheroSentencia(const QString& dir) { return QDir(dir).filePath(QStringLiteral("sentencia.txt")); }

// The session of the company on the database of `dir`.
void Sesion(const QString& dir) {
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    gobjConexion().openConnection(Base(dir), gstrPwdBBDD);
    gstrIdOrdenante = kEmpresa;
    glngIdUsuario =
        long(gobjConexion().Scalar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE Permisos LIKE '1%'")).toLongLong());
    glngImporteTruncable = 3000;
    gstrImporteTruncable = QStringLiteral("3.000");
    gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    ConstruirEtiquetasRemesa(true);
}

// Documents: the QVN remittance "Remesa grande" with n documents on 500 clients. --tipo: n
// remittances of type OEN.
void Llenar(long n) {
    cTransaccion tr(gobjConexion());
    Ejecutar(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Talleres Demostración S.L.')"),
             {kEmpresa});
    if (g_tipo) {
        for (long r = 0; r < n; ++r)
            Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo,"
                                    " Importe) VALUES (?, ?, ?, '2026-12-01', '2026-12-15', 'OEN', ?)"),
                     {double(r + 1), kEmpresa, QStringLiteral("Remesa %1").arg(r, 6, 10, QLatin1Char('0')),
                      (r % 300) * 10.5});
        tr.Commit();
        return;
    }
    for (int c = 1; c <= 500; ++c) {
        Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)"),
                 {QStringLiteral("C%1").arg(c), QStringLiteral("Cliente número %1, S.A.").arg(c)});
        Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)"),
                 {c, QStringLiteral("2100%1%2").arg(c, 4, 10, QLatin1Char('0')).arg(c * 7919LL, 12, 10, QLatin1Char('0')),
                  QStringLiteral("C%1").arg(c)});
    }
    const char* codigos[] = {"4200", "4300", "7600", "8200", "9000"};
    Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                            " VALUES (1, ?, ?, '2026-12-01', '2026-12-15', 'QVN', 0)"),
             {kEmpresa, kGrande});
    for (long i = 1; i <= n; ++i)
        Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe,"
                                " NumDoc, Estado) VALUES (?, 1, ?, ?, ?, ?, ?, ?)"),
                 {double(i), double(1 + i % 500), QString::fromLatin1(codigos[i % 5]),
                  QDate(2027, 1, 1).addDays(int(i % 90)).toString(Qt::ISODate), 3000.01 + double(i % 997) * 13.37,
                  QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')), i % 17 == 0 ? 2 : 1});
    tr.Commit();
}

// The node the road clicks: the big remittance, or the type node holding the remittances.
QTreeWidgetItem* NodoMedido(frmVTL* v) {
    for (int i = 0; i < v->tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = v->tvwDatos->topLevelItem(i);
        if (g_tipo && t->text(0) == gstrEtiquetaOEN) return t;
        for (int c = 0; !g_tipo && c < t->childCount(); ++c)
            if (t->child(c)->text(0) == kGrande) return t->child(c);
    }
    Fallo("no se encuentra el nodo medido");
    return nullptr;
}

// Rows given by each statement text while the trace is on.
std::map<std::string, int> g_filasPorSentencia;
int Trazar(unsigned tipo, void*, void* p, void*) {
    if (tipo == SQLITE_TRACE_ROW) ++g_filasPorSentencia[sqlite3_sql(static_cast<sqlite3_stmt*>(p))];
    return 0;
}

// The database of size n, and beside it the statement of the window's grid: its text on the
// first line, then its values, one a line ("d" number, "t" text).
void Preparar(long n, const QString& dir) {
    if (!QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), Base(dir))) Fallo("no se puede copiar inicio.mcr");
    QFile::setPermissions(Base(dir), QFile::ReadOwner | QFile::WriteOwner);
    Sesion(dir);
    Llenar(n);
    frmVTL* v = MostrarVTL();
    QApplication::processEvents();
    QTreeWidgetItem* nodo = NodoMedido(v);
    g_filasPorSentencia.clear();
    sqlite3_trace_v2(gdbBBDD, SQLITE_TRACE_ROW, &Trazar, nullptr);
    v->tvwDatos_NodeClick(nodo);
    sqlite3_trace_v2(gdbBBDD, 0, nullptr, nullptr);
    std::string sql;
    int filas = -1;
    for (const auto& [texto, k] : g_filasPorSentencia)
        if (k > filas) {
            sql = texto;
            filas = k;
        }
    v->Descargar();
    QApplication::processEvents();
    gobjConexion().closeConnection();
    QFile f(FicheroSentencia(dir));
    if (!f.open(QIODevice::WriteOnly)) Fallo("no se puede escribir la sentencia");
    f.write(QByteArray::fromStdString(sql) + '\n');
    if (g_tipo) f.write("t " + kEmpresa.toUtf8() + "\nt OEN\n");
    else f.write("d 1\n");
}

// The grid's digest, with the totals' labels for documents.
QByteArray HuellaVentana(frmVTL* v) {
    VistaMinima::Huella h;
    VistaMinima::AnadirFilas(h, *v->sprGrid[g_tipo ? 0 : 1]);
    if (!g_tipo)
        for (QLabel* l : {v->lblNumTalones, v->lblImporteTotal, v->lblTotalAct, v->lblimporteTotalActivadas}) h.Celda(l->text());
    return h.Resultado();
}

Banco::Resultado Ventana(long, const QString& dir) {
    QtMessageService mensajes;
    MessageService::Install(&mensajes);
    Sesion(dir);
    frmVTL* v = MostrarVTL();
    QApplication::processEvents();
    QTreeWidgetItem* nodo = NodoMedido(v);

    QElapsedTimer reloj;
    reloj.start();
    v->tvwDatos->setCurrentItem(nodo);
    v->sprGrid[g_tipo ? 0 : 1]->repaint();
    const double s = double(reloj.nsecsElapsed()) / 1e9;
    return {s, HuellaVentana(v)};
}

// How the baseline shows the statement's columns (by their names), in the grid's order.
std::vector<VistaMinima::Columna> Columnas(sqlite3_stmt* st) {
    auto col = [st](const char* nombre) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (qstricmp(sqlite3_column_name(st, c), nombre) == 0) return c;
        Fallo("la sentencia de la ventana no tiene las columnas esperadas");
        return -1;
    };
    using F = VistaMinima::Forma;
    if (g_tipo)
        return {{col("Enviada"), F::Imagen, {1, 2, 2}}, {col("Descripcion"), F::Texto}, {col("Importe"), F::Importe},
                {col("IdRemesa"), F::Entero}, {col("NumTalones"), F::Entero}};
    return {{col("estado"), F::Imagen, {7, 8, 9}}, {col("Cliente"), F::Texto}, {col("CuentaCli"), F::Cuenta},
            {col("importe"), F::Importe},          {col("Fecha"), F::Fecha},    {col("CodTalon"), F::Entero},
            {col("NumDoc"), F::Texto},             {col("CodDoc"), F::Texto}};
}

Banco::Resultado Justo(long, const QString& dir) {
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    gobjConexion().openConnection(Base(dir), gstrPwdBBDD);
    gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    QFile f(FicheroSentencia(dir));
    if (!f.open(QIODevice::ReadOnly)) Fallo("no se puede leer la sentencia");
    const QList<QByteArray> lineas = f.readAll().split('\n');
    const std::unique_ptr<QTableView> vista = VistaMinima::VistaMostrada();

    QElapsedTimer reloj;
    reloj.start();
    sqlite3_stmt* st = VistaMinima::Sentencia(lineas.value(0));
    int valor = 0;
    for (int i = 1; i < lineas.size(); ++i) {
        const QByteArray& l = lineas[i];
        if (l.startsWith("d ")) sqlite3_bind_double(st, ++valor, l.mid(2).toDouble());
        else if (l.startsWith("t ")) sqlite3_bind_text(st, ++valor, l.constData() + 2, int(l.size() - 2), SQLITE_STATIC);
    }
    const std::vector<VistaMinima::Columna> columnas = Columnas(st);
    int cEstado = -1, cCentimos = -1;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        if (qstricmp(sqlite3_column_name(st, c), "estado") == 0) cEstado = c;
        if (qstricmp(sqlite3_column_name(st, c), "CentimosTotal") == 0) cCentimos = c;
    }
    TotalesRemesa t;
    VistaMinima::Filas filas;
    filas.Leer(st, [&](sqlite3_stmt* s) {
        if (g_tipo) return;
        const qint64 centimos = qint64(sqlite3_column_double(s, cCentimos));
        ++t.numTalones;
        t.importeTotal += centimos;
        if (sqlite3_column_type(s, cEstado) != SQLITE_NULL && sqlite3_column_double(s, cEstado) == 1.0) {
            ++t.activos;
            t.importeActivos += centimos;
        }
    });
    sqlite3_finalize(st);
    VistaMinima::Modelo modelo(filas, columnas);
    vista->setModel(&modelo);
    vista->repaint();
    const double s = double(reloj.nsecsElapsed()) / 1e9;

    VistaMinima::Huella h;
    VistaMinima::AnadirFilas(h, filas, columnas);
    if (!g_tipo)
        for (const QString& l : {t.NumTalones(), t.ImporteTotal(), t.Activos(), t.ImporteActivos()}) h.Celda(l);
    vista->setModel(nullptr);
    return {s, h.Resultado()};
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

int MostrarDemo(QApplication& app) {
    QTemporaryDir dir;
    if (!QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), Base(dir.path()))) Fallo("no se puede copiar inicio.mcr");
    QFile::setPermissions(Base(dir.path()), QFile::ReadOwner | QFile::WriteOwner);
    QtMessageService mensajes;
    MessageService::Install(&mensajes);
    Sesion(dir.path());
    Demo();
    frmVTL* v = MostrarVTL();
    v->showMaximized();
    QTreeWidgetItem* oet = v->tvwDatos->topLevelItem(0);
    oet->setExpanded(true);
    v->tvwDatos->setCurrentItem(oet->child(2));
    return app.exec();
}
}  // namespace

int main(int argc, char** argv) {
    bool demo = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--demo")) demo = true;
        else if (!std::strcmp(argv[i], "--tipo")) g_tipo = true;
        else args.push_back(argv[i]);
    }
    // A road's process knows its mode by the road's name.
    if (args.size() > 2 && !std::strcmp(args[1], "--camino")) g_tipo = std::strstr(args[2], "tipo") != nullptr;
    if (!demo) qputenv("QT_QPA_PLATFORM", "offscreen");
    int n = int(args.size());
    QApplication app(n, args.data());
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    if (demo) return MostrarDemo(app);

    Banco::Bench b;
    b.titulo = g_tipo ? "bench_ventana: lista de remesas de un tipo frente a la sentencia y una vista mínima"
                      : "bench_ventana: documentos de una remesa frente a la sentencia y una vista mínima";
    b.unidad = g_tipo ? "remesas" : "documentos";
    b.tamanos = g_tipo ? std::vector<long>{5000, 10000} : std::vector<long>{50000, 100000};
    b.repeticiones = 5;
    b.preparar = Preparar;
    if (g_tipo) b.caminos = {{"ventana-tipo", Ventana}, {"justo-tipo", Justo}};
    else b.caminos = {{"ventana", Ventana}, {"justo", Justo}};
    return Banco::Principal(n, args.data(), b);
}
