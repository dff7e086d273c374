// The main window's lists against the fair baseline. Each road runs in a process of its own
// (bench/Banco.h), on the database prepared once per size:
//   * documents (default): a company with one remittance of N documents on 500 clients.
//     Ours opens the main window on the company (its load and first activation: the tree,
//     the first type's list) and clicks the remittance's node: the document grid with the
//     remittance's totals, drawn once. The grid keeps the keys of the rows and reads the rows
//     it shows by key. The baseline is the bare statement: the statement that lists the
//     remittance's documents, stepped to its end with nothing kept, summing the totals, and
//     the rows the grid shows read with the statement that reads them (by key), formatted as
//     the grid shows them; no window and no view.
//   * --tipo: a company with one type of N remittances; ours clicks that type's node (the
//     remittance grid and the totals of its first row). The baseline: the list's statement
//     stepped by hand, its rows kept as the engine gives them and shown in a plain table view
//     (bench/VistaMinima.h).
//   * --orden: the documents of the first mode, shown; ours clicks the client column's header
//     (the grid reads every document's client and sorts its keys in the Spanish order). The
//     baseline: the statement that orders the remittance's documents by client with the
//     collation ESPANOL (then by id, as the grid's sort is stable over the id order), stepped
//     to its end keeping the keys of the rows in view, and those rows read by key and
//     formatted as the grid shows them.
// The time runs from the click (the baseline: from the statement) to the grid drawn; the
// opening of the database and of the window is not in it, but the peak memory is the whole
// process's. The statements are those the window ran while it filled its grid, seen through
// the engine's trace in the parent, run with the same values. Both roads give the digest of
// what the grid shows: documents, the row count, the rows in view and the totals (sorted: the
// row count and the rows in view); a type, every cell of the grid.
//
//   bench_ventana [--repeticiones R] [--tipo | --orden] [N ...]
//                 (default N: 50000 100000; --tipo: 5000 10000; --orden: 100000 500000)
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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {
const QString kEmpresa = QStringLiteral("B12345674");
const QString kGrande = QStringLiteral("Remesa grande");
bool g_tipo = false;   // the remittance list of one type instead of one remittance's documents
bool g_orden = false;  // one remittance's documents sorted by client with a header click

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

// Rows in view in the document grid (those at least partly shown).
int FilasVisibles(const Spread& s) {
    const int ultima = s.rowAt(s.viewport()->height() - 1);
    return ultima < 0 ? s.MaxRows() : ultima + 1;
}

// The database of size n, and beside it what the baseline runs, one item a line: "sentencia"
// and the statement that gave the most rows while the window filled its grid; for a type,
// its values ("t" text); for documents, "pagina" and the statement that read the rows shown
// (of the others, the one that takes the most values: the keys), and "visibles" with the rows
// in view.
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
    v->sprGrid[g_tipo ? 0 : 1]->repaint();
    sqlite3_trace_v2(gdbBBDD, 0, nullptr, nullptr);
    std::vector<std::pair<int, std::string>> porFilas;
    for (const auto& [texto, k] : g_filasPorSentencia) porFilas.emplace_back(k, texto);
    std::sort(porFilas.rbegin(), porFilas.rend());
    const int visibles = FilasVisibles(*v->sprGrid[1]);
    v->Descargar();
    QApplication::processEvents();
    gobjConexion().closeConnection();
    if (porFilas.empty() || (!g_tipo && porFilas.size() < 2)) Fallo("la ventana no ha leído sus filas");
    QFile f(FicheroSentencia(dir));
    if (!f.open(QIODevice::WriteOnly)) Fallo("no se puede escribir la sentencia");
    f.write("sentencia " + QByteArray::fromStdString(porFilas[0].second) + '\n');
    if (g_tipo) {
        f.write("t " + kEmpresa.toUtf8() + "\nt OEN\n");
    } else {
        auto valores = [](const std::string& sql) { return std::count(sql.begin(), sql.end(), '?'); };
        const auto pagina = std::max_element(porFilas.begin() + 1, porFilas.end(), [&](const auto& a, const auto& b) {
            return valores(a.second) < valores(b.second);
        });
        f.write("pagina " + QByteArray::fromStdString(pagina->second) + '\n');
        f.write("visibles " + QByteArray::number(visibles) + '\n');
    }
}

// What Preparar wrote: the lines by their first word (the values "t" in order).
struct Preparado {
    QByteArray sentencia, pagina;
    int visibles = 0;
    QList<QByteArray> textos;
};
Preparado LeerPreparado(const QString& dir) {
    QFile f(FicheroSentencia(dir));
    if (!f.open(QIODevice::ReadOnly)) Fallo("no se puede leer la sentencia");
    Preparado p;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const int blanco = l.indexOf(' ');
        const QByteArray clave = l.left(blanco), valor = l.mid(blanco + 1);
        if (clave == "sentencia") p.sentencia = valor;
        else if (clave == "pagina") p.pagina = valor;
        else if (clave == "visibles") p.visibles = valor.toInt();
        else if (clave == "t") p.textos << valor;
    }
    return p;
}

// A baseline's start: the database of `dir` opened (no session, no window) and what Preparar
// wrote beside it.
Preparado AbrirPreparado(const QString& dir) {
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    gobjConexion().openConnection(Base(dir), gstrPwdBBDD);
    gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    return LeerPreparado(dir);
}

// The digest of what the window shows: a type's grid, every cell; documents, the row count,
// the rows in view and the totals' labels.
QByteArray HuellaVentana(frmVTL* v) {
    VistaMinima::Huella h;
    if (g_tipo) {
        VistaMinima::AnadirFilas(h, *v->sprGrid[0]);
        return h.Resultado();
    }
    const Spread& s = *v->sprGrid[1];
    h.Celda(QString::number(s.MaxRows()));
    h.FinFila();
    VistaMinima::AnadirFilas(h, s, FilasVisibles(s));
    for (QLabel* l : {v->lblNumTalones, v->lblImporteTotal, v->lblTotalAct, v->lblimporteTotalActivadas}) h.Celda(l->text());
    return h.Resultado();
}

// Ours' start: the session on the database of `dir` and the main window shown on it.
frmVTL* VentanaAbierta(const QString& dir) {
    static QtMessageService mensajes;
    MessageService::Install(&mensajes);
    Sesion(dir);
    frmVTL* v = MostrarVTL();
    QApplication::processEvents();
    return v;
}

Banco::Resultado Ventana(long, const QString& dir) {
    frmVTL* v = VentanaAbierta(dir);
    QTreeWidgetItem* nodo = NodoMedido(v);

    QElapsedTimer reloj;
    reloj.start();
    v->tvwDatos->setCurrentItem(nodo);
    v->sprGrid[g_tipo ? 0 : 1]->repaint();
    const double s = double(reloj.nsecsElapsed()) / 1e9;
    return {s, HuellaVentana(v)};
}

// The documents shown, then sorted by client with a click on its header.
Banco::Resultado VentanaOrden(long, const QString& dir) {
    frmVTL* v = VentanaAbierta(dir);
    v->tvwDatos->setCurrentItem(NodoMedido(v));
    Spread* s = v->sprGrid[1];
    s->repaint();

    QElapsedTimer reloj;
    reloj.start();
    emit s->Click(2, 0);
    s->repaint();
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;
    VistaMinima::Huella h;
    h.Celda(QString::number(s->MaxRows()));
    h.FinFila();
    VistaMinima::AnadirFilas(h, *s, FilasVisibles(*s));
    return {segundos, h.Resultado()};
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

// A type: the list's statement stepped by hand, every row kept and shown in a plain view.
Banco::Resultado JustoTipo(long, const QString& dir) {
    const Preparado p = AbrirPreparado(dir);
    const std::unique_ptr<QTableView> vista = VistaMinima::VistaMostrada();
    // The window's opening has read every remittance for its tree before its node is clicked,
    // so the list's pages are in the engine's cache when it is timed: the same here.
    auto ligar = [&p](sqlite3_stmt* st) {
        for (int i = 0; i < p.textos.size(); ++i)
            sqlite3_bind_text(st, i + 1, p.textos[i].constData(), int(p.textos[i].size()), SQLITE_STATIC);
    };
    {
        sqlite3_stmt* st = VistaMinima::Sentencia(p.sentencia);
        ligar(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
    }

    QElapsedTimer reloj;
    reloj.start();
    sqlite3_stmt* st = VistaMinima::Sentencia(p.sentencia);
    ligar(st);
    const std::vector<VistaMinima::Columna> columnas = Columnas(st);
    VistaMinima::Filas filas;
    filas.Leer(st, [](sqlite3_stmt*) {});
    sqlite3_finalize(st);
    VistaMinima::Modelo modelo(filas, columnas);
    vista->setModel(&modelo);
    vista->repaint();
    const double s = double(reloj.nsecsElapsed()) / 1e9;

    VistaMinima::Huella h;
    VistaMinima::AnadirFilas(h, filas, columnas);
    vista->setModel(nullptr);
    return {s, h.Resultado()};
}

// The column of the statement by its name.
int ColumnaDe(sqlite3_stmt* s, const char* nombre) {
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        if (qstricmp(sqlite3_column_name(s, c), nombre) == 0) return c;
    Fallo("la sentencia de la ventana no tiene las columnas esperadas");
    return -1;
}

// The rows in view, by key, read with the statement that reads them (the remittance, then the
// keys, Null for the places left) and formatted as the grid shows them, in the keys' order.
void AnadirVistas(VistaMinima::Huella& h, const Preparado& p, const std::vector<double>& vistas) {
    sqlite3_stmt* pg = VistaMinima::Sentencia(p.pagina);
    const int valores = sqlite3_bind_parameter_count(pg);
    if (valores < 1 + int(vistas.size())) Fallo("la sentencia de las filas no toma sus claves");
    sqlite3_bind_double(pg, 1, 1.0);
    for (int i = 0; i < valores - 1; ++i) {
        if (i < int(vistas.size())) sqlite3_bind_double(pg, i + 2, vistas[size_t(i)]);
        else sqlite3_bind_null(pg, i + 2);
    }
    const std::vector<VistaMinima::Columna> columnas = Columnas(pg);
    const int cIdPagina = ColumnaDe(pg, "CodTalon");
    VistaMinima::Filas filas;
    filas.Leer(pg, [](sqlite3_stmt*) {});
    sqlite3_finalize(pg);
    for (double clave : vistas) {
        for (int f = 0; f < filas.Cuantas(); ++f) {
            if (filas.Numero(f, cIdPagina) != clave) continue;
            for (const VistaMinima::Columna& c : columnas) h.Celda(VistaMinima::Texto(filas, f, c));
            h.FinFila();
        }
    }
}

// Documents: the bare statement stepped to its end, nothing kept but the keys of the rows in
// view, the totals summed on the way; then those rows read and formatted as the grid shows
// them. No window, no view.
Banco::Resultado JustoTalones(long, const QString& dir) {
    const Preparado p = AbrirPreparado(dir);

    QElapsedTimer reloj;
    reloj.start();
    sqlite3_stmt* st = VistaMinima::Sentencia(p.sentencia);
    sqlite3_bind_double(st, 1, 1.0);
    const int cId = ColumnaDe(st, "CodTalon"), cEstado = ColumnaDe(st, "estado"), cCentimos = ColumnaDe(st, "CentimosTotal");
    TotalesRemesa t;
    std::vector<double> vistas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const qint64 centimos = qint64(sqlite3_column_double(st, cCentimos));
        ++t.numTalones;
        t.importeTotal += centimos;
        if (sqlite3_column_type(st, cEstado) != SQLITE_NULL && sqlite3_column_double(st, cEstado) == 1.0) {
            ++t.activos;
            t.importeActivos += centimos;
        }
        if (int(vistas.size()) < p.visibles) vistas.push_back(sqlite3_column_double(st, cId));
    }
    sqlite3_finalize(st);
    VistaMinima::Huella h;
    h.Celda(QString::number(t.numTalones));
    h.FinFila();
    AnadirVistas(h, p, vistas);
    for (const QString& l : {t.NumTalones(), t.ImporteTotal(), t.Activos(), t.ImporteActivos()}) h.Celda(l);
    const QByteArray huella = h.Resultado();
    const double s = double(reloj.nsecsElapsed()) / 1e9;
    return {s, huella};
}

// Documents sorted by client: the engine orders them with the same collation, stepped to the
// end keeping the keys of the rows in view; then those rows read by key. No window, no view.
Banco::Resultado JustoOrden(long, const QString& dir) {
    const Preparado p = AbrirPreparado(dir);

    QElapsedTimer reloj;
    reloj.start();
    sqlite3_stmt* st = VistaMinima::Sentencia(
        "SELECT O.IdTalon FROM Talones AS O LEFT JOIN Cuentas_Cliente AS CC ON CC.IdCuentaCliente = O.IdCuentaCliente"
        " LEFT JOIN Clientes AS C ON C.IdCliente = CC.IdCliente WHERE O.IdRemesa = ?"
        " ORDER BY C.Nombre COLLATE ESPANOL, O.IdTalon");
    sqlite3_bind_double(st, 1, 1.0);
    long filas = 0;
    std::vector<double> vistas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++filas;
        if (int(vistas.size()) < p.visibles) vistas.push_back(sqlite3_column_double(st, 0));
    }
    sqlite3_finalize(st);
    VistaMinima::Huella h;
    h.Celda(QString::number(filas));
    h.FinFila();
    AnadirVistas(h, p, vistas);
    const QByteArray huella = h.Resultado();
    const double s = double(reloj.nsecsElapsed()) / 1e9;
    return {s, huella};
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
        else if (!std::strcmp(argv[i], "--orden")) g_orden = true;
        else args.push_back(argv[i]);
    }
    // A road's process knows its mode by the road's name.
    if (args.size() > 2 && !std::strcmp(args[1], "--camino")) {
        g_tipo = std::strstr(args[2], "tipo") != nullptr;
        g_orden = std::strstr(args[2], "orden") != nullptr;
    }
    if (!demo) qputenv("QT_QPA_PLATFORM", "offscreen");
    int n = int(args.size());
    QApplication app(n, args.data());
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    if (demo) return MostrarDemo(app);

    Banco::Bench b;
    b.titulo = g_tipo    ? "bench_ventana: lista de remesas de un tipo frente a la sentencia y una vista mínima"
               : g_orden ? "bench_ventana: documentos de una remesa ordenados por cliente frente a la sentencia con ORDER BY"
                         : "bench_ventana: documentos de una remesa frente a la sentencia desnuda";
    b.unidad = g_tipo ? "remesas" : "documentos";
    b.tamanos = g_tipo ? std::vector<long>{5000, 10000} : g_orden ? std::vector<long>{100000, 500000} : std::vector<long>{50000, 100000};
    b.repeticiones = 5;
    b.preparar = Preparar;
    if (g_tipo) b.caminos = {{"ventana-tipo", Ventana}, {"justo-tipo", JustoTipo}};
    else if (g_orden) b.caminos = {{"ventana-orden", VentanaOrden}, {"justo-orden", JustoOrden}};
    else b.caminos = {{"ventana", Ventana}, {"sentencia", JustoTalones}};
    return Banco::Principal(n, args.data(), b);
}
