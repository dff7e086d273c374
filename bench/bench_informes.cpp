// Cost of the documents report rendered to PDF against the bare road: the same query read
// with the SQLite API and the same texts drawn with QPainter onto a PDF, 30 lines a page.
//
// For each N: a fresh copy of the first-run database with N active documents in remittances
// of 100, each with its client, account and an invoice reference. Prints both times, the
// ratio, the time per page (which must not grow with the number of pages) and the peak
// memory of the process (which must stay bounded: pages are drawn, not kept).
//
//   bench_informes [N ...]          (default: 10000 100000)
//   bench_informes --muestras DIR   the four reports of a small company as PDFs in DIR
#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "reports/CInformes.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace {
using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }
long MemoriaMaximaMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

void Paso(const char* sql) { sqlite3_exec(gdbBBDD, sql, nullptr, nullptr, nullptr); }

const char* const kNombres[] = {"ZAPATERIA ALONSO SL", "BODEGAS MARTIN", "FERRETERIA LA UNION", "TALLERES GIL E HIJOS",
                                "DISTRIBUCIONES RUIZ", "CAFETERIA EL PUERTO", "MUEBLES NAVARRO", "OPTICA CENTRAL"};

void Poblar(int n) {
    sqlite3* db = gdbBBDD;
    Paso("BEGIN");
    Paso("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES ('B12345674', 'TALLERES DEL NORTE SL')");
    sqlite3_stmt *rem, *cli, *cta, *tal, *ref;
    sqlite3_prepare_v2(db, "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Referencia12, Referencia16, Importe) VALUES (?, 'B12345674', ?, '2026-12-01', '2026-12-03', 'OET', 'R120000001', 'R16000000000001', 0)", -1, &rem, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)", -1, &cli, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, 'ES34')", -1, &cta, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado) VALUES (?, ?, ?, ?, '3', '2027-01-15', 'N', ?, 'REF', ?, '5', ?)", -1, &tal, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, 1, ?, 'Factura', 1)", -1, &ref, nullptr);
    const int remesas = (n + 99) / 100;
    for (int r = 1; r <= remesas; ++r) {
        char d[64];
        std::snprintf(d, sizeof d, "Remesa de cheques %05d", r);
        sqlite3_bind_int(rem, 1, r);
        sqlite3_bind_text(rem, 2, d, -1, SQLITE_TRANSIENT);
        sqlite3_step(rem);
        sqlite3_reset(rem);
    }
    for (int i = 1; i <= n; ++i) {
        char id[16], nombre[64], cuenta[21], num[8], fact[16];
        std::snprintf(id, sizeof id, "C%07d", i);
        std::snprintf(nombre, sizeof nombre, "%s %d", kNombres[i % 8], i);
        std::snprintf(cuenta, sizeof cuenta, "2100041845%010d", i);
        std::snprintf(num, sizeof num, "%07d", i % 10000000);
        std::snprintf(fact, sizeof fact, "FAC-%06d", i);
        sqlite3_bind_text(cli, 1, id, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(cli, 2, nombre, -1, SQLITE_TRANSIENT);
        sqlite3_step(cli);
        sqlite3_reset(cli);
        sqlite3_bind_int(cta, 1, i);
        sqlite3_bind_text(cta, 2, cuenta, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(cta, 3, id, -1, SQLITE_TRANSIENT);
        sqlite3_step(cta);
        sqlite3_reset(cta);
        sqlite3_bind_int(tal, 1, i);
        sqlite3_bind_int(tal, 2, (i - 1) / 100 + 1);
        sqlite3_bind_int(tal, 3, i);
        sqlite3_bind_text(tal, 4, i % 3 ? "4201" : "8201", -1, SQLITE_STATIC);
        sqlite3_bind_double(tal, 5, 10 + (i % 500000) / 100.0);
        sqlite3_bind_text(tal, 6, num, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(tal, 7, i % 17 ? 1 : 3);
        sqlite3_step(tal);
        sqlite3_reset(tal);
        sqlite3_bind_int(ref, 1, i);
        sqlite3_bind_text(ref, 2, fact, -1, SQLITE_TRANSIENT);
        sqlite3_step(ref);
        sqlite3_reset(ref);
    }
    for (sqlite3_stmt* s : {rem, cli, cta, tal, ref}) sqlite3_finalize(s);
    Paso("COMMIT");
}

// The bare road: the report's query through the SQLite API, each row's texts drawn with
// QPainter at fixed places, 30 lines a page.
[[gnu::noinline]] long long Desnudo(const QString& ruta) {
    QPdfWriter pdf(ruta);
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter p(&pdf);
    p.scale(pdf.logicalDpiX() / 1440.0, pdf.logicalDpiY() / 1440.0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(160);
    f.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(f);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(gdbBBDD,
                       "SELECT R.IdRemesa, R.Descripcion, C.Nombre, T.NumDoc, T.ChkDoc, T.CodDoc, T.CCDoc, CC.Cuenta, T.FecVto,"
                       " (SELECT M.NumFact FROM Multireferencia M WHERE M.IdTalon = T.IdTalon ORDER BY M.Posicion LIMIT 1),"
                       " T.Importe, T.Estado"
                       " FROM Remesas R JOIN Talones T ON R.IdRemesa = T.IdRemesa"
                       " LEFT JOIN Cuentas_Cliente CC ON T.IdCuentaCliente = CC.IdCuentaCliente"
                       " LEFT JOIN Clientes C ON CC.IdCliente = C.IdCliente"
                       " WHERE R.Idordenante = 'B12345674' AND R.IdTipo = 'OET' AND T.Estado <> 2"
                       " ORDER BY R.Descripcion, R.IdRemesa, C.Nombre, T.IdTalon",
                       -1, &st, nullptr);
    auto txt = [&](int c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        return QString::fromUtf8(t ? reinterpret_cast<const char*>(t) : "");
    };
    long long filas = 0;
    int y = 2000;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (y > 11000) {
            pdf.newPage();
            y = 2000;
        }
        const QString c = txt(7);
        const int xs[] = {500, 4500, 5450, 6100, 6750, 7600, 10400, 11700, 13200, 15000};
        const QString textos[] = {txt(2), txt(3), txt(4), txt(5), txt(6),
                                  c.left(4) + '.' + c.mid(4, 4) + '.' + c.mid(8, 2) + '.' + c.mid(10), txt(8), txt(9),
                                  QString::number(sqlite3_column_double(st, 10), 'f', 2),
                                  sqlite3_column_int(st, 11) == 1 ? QStringLiteral("Activado") : QStringLiteral("Erróneo")};
        for (int i = 0; i < 10; ++i) p.drawText(QPointF(xs[i], y), textos[i]);
        y += 260;
        ++filas;
    }
    sqlite3_finalize(st);
    return filas;
}

int Paginas(const QString& ruta) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {ruta});
    info.waitForFinished(60000);
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
}

void Abrir(const QTemporaryDir& dir) {
    const QString db = dir.filePath(QStringLiteral("bench.mcr"));
    QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), db);
    QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    gobjConexion().openConnection(db, gstrPwdBBDD);
}

// The four reports of a small company, for a look at their pages.
int Muestras(const QString& carpeta) {
    QDir().mkpath(carpeta);
    QTemporaryDir dir;
    Abrir(dir);
    Poblar(180);
    Paso("UPDATE Talones SET Estado = 2 WHERE IdTalon % 11 = 0");
    Paso("UPDATE Talones SET IdCuentaCliente = NULL, FecVto = NULL WHERE IdTalon % 13 = 0");
    Paso("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('SINCUENTA', 'CLIENTE SIN CUENTA')");
    Paso("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (900001, '00491500051234567892', 'C0000001')");
    Paso("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (900002, '30580999012345678901', 'C0000001')");
    Paso("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
         " SELECT '2026-12-03', 1, IdTalon, IdRemesa, IdTalon, 'Documento ' || NumDoc || ': la cuenta no es válida.'"
         " FROM Talones WHERE IdTalon % 7 = 0");
    CInformes(carpeta + QStringLiteral("/talones.pdf")).intGetInfTalonesRemesasActRpt(1, 1, 1, 1, {}, QStringLiteral("OET"));
    CInformes(carpeta + QStringLiteral("/clientes.pdf")).InfClientesActRpt(0);
    CInformes(carpeta + QStringLiteral("/log.pdf")).InfLogImportaciones(QStringLiteral("03/12/2026"), 1);
    CInformes(carpeta + QStringLiteral("/carta.pdf"))
        .InformeCartaRpt(QStringLiteral("1~2~"), QStringLiteral("B12345674"), QStringLiteral("0999"), QStringLiteral("0001"),
                         QStringLiteral("12"), QStringLiteral("0123456789"), QStringLiteral("03/12/2026"), QStringLiteral("OET"));
    gobjConexion().closeConnection();
    std::printf("talones.pdf, clientes.pdf, log.pdf y carta.pdf en %s\n", qPrintable(carpeta));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    DetectarFormatoFecha();
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    gstrIdOrdenante = QStringLiteral("B12345674");
    gstrImporteTruncable = QStringLiteral("3.000");
    gstrEtiquetaOET = QStringLiteral("Otras Entidades <= 3.000 €");
    if (argc == 3 && QByteArray(argv[1]) == "--muestras") return Muestras(QString::fromLocal8Bit(argv[2]));

    QList<int> tamanos;
    for (int i = 1; i < argc; ++i) tamanos << QByteArray(argv[i]).toInt();
    if (tamanos.isEmpty()) tamanos = {10000, 100000};

    std::printf("%10s %8s %12s %12s %8s %14s %14s %10s\n", "documentos", "paginas", "informe s", "desnudo s", "razon",
                "ms/pagina", "desnudo ms/pag", "RSS max MB");
    for (int n : tamanos) {
        QTemporaryDir dir;
        Abrir(dir);
        Poblar(n);

        auto t0 = Reloj::now();
        const long long filas = Desnudo(dir.filePath(QStringLiteral("desnudo.pdf")));
        const double desnudo = Segundos(t0);
        const int paginasDesnudo = Paginas(dir.filePath(QStringLiteral("desnudo.pdf")));

        const QString ruta = dir.filePath(QStringLiteral("informe.pdf"));
        t0 = Reloj::now();
        CInformes(ruta).intGetInfTalonesRemesasActRpt(1, 1, 0, 1, {}, QStringLiteral("OET"));
        const double informe = Segundos(t0);
        const int paginas = Paginas(ruta);
        if (filas != n) std::printf("  (el camino desnudo leyó %lld filas)\n", filas);

        std::printf("%10d %8d %12.3f %12.3f %8.2f %14.3f %14.3f %10ld\n", n, paginas, informe, desnudo, informe / desnudo,
                    informe * 1000 / paginas, desnudo * 1000 / qMax(1, paginasDesnudo), MemoriaMaximaMB());
        gobjConexion().closeConnection();
    }
    return 0;
}
