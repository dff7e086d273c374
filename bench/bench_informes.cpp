// The documents report rendered to PDF, on the shared bench (bench/Banco.h), against the
// fairest road: the same pages drawn straight with QPainter (page header with "Página: x de
// y", each remittance's heading, repeated on its later pages, its documents and its closing
// lines), from the same query through the SQLite API, the number of pages worked out from the
// remittances' sizes before drawing. Each road writes its PDF in a process of its own; both
// must give the same words on every page (a digest of the pages' text as pdftotext reads it).
//
// For each N: a copy of the first-run database with N documents in remittances of 100, each
// with its client, account and an invoice reference; every 17th erroneous.
//
//   bench_informes [--repeticiones R] [N ...]   (default: 10000 100000)
//   bench_informes --muestras DIR   the four reports of a small company as PDFs in DIR
//   bench_informes --vista          the documents report of that company in its preview
#include "Banco.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/Secretos.h"
#include "app/ui/QtMessageService.h"
#include "app/ui/TraduccionesQt.h"
#include "data/cConexion.h"
#include "reports/CInformes.h"
#include "reports/ui/VistaPreviaInforme.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Runs one SQL statement on the global connection and ignores its results and its return code.
void Paso(const char* sql) { sqlite3_exec(gdbBBDD, sql, nullptr, nullptr, nullptr); }

// Eight company names, chosen by i % 8 in Poblar, so client names repeat in a cycle of eight with
// the document number appended.
const char* const kNombres[] = {"ZAPATERIA ALONSO SL", "BODEGAS MARTIN", "FERRETERIA LA UNION", "TALLERES GIL E HIJOS",
                                "DISTRIBUCIONES RUIZ", "CAFETERIA EL PUERTO", "MUEBLES NAVARRO", "OPTICA CENTRAL"};

// Fills the open database in one transaction: one ordenante, ceil(n/100) remittances, and for each
// document a client, an account, a talón and one invoice reference, all keyed by the document
// number i. Example: n = 250 gives 3 remittances, and documents 201 to 250 go into the third.
void Poblar(int n) {
    sqlite3* db = gdbBBDD;
    Paso("BEGIN");
    // This ordenante key is the one that kConsulta, the page-count query and gstrIdOrdenante in
    // main filter on.
    Paso("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES ('B12345674', 'TALLERES DEL NORTE SL')");
    sqlite3_stmt *rem, *cli, *cta, *tal, *ref;
    sqlite3_prepare_v2(db, "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Referencia12, Referencia16, Importe) VALUES (?, 'B12345674', ?, '2026-12-01', '2026-12-03', 'OET', 'R120000001', 'R16000000000001', 0)", -1, &rem, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)", -1, &cli, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, 'ES34')", -1, &cta, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado) VALUES (?, ?, ?, ?, '3', '2027-01-15', 'N', ?, 'REF', ?, '5', ?)", -1, &tal, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, 1, ?, 'Factura', 1)", -1, &ref, nullptr);
    // Rounds up, so the last remittance may hold fewer than 100 documents: 10000 gives 100
    // remittances, 10001 gives 101.
    const int remesas = (n + 99) / 100;
    for (int r = 1; r <= remesas; ++r) {
        char d[64];
        // The number is zero-padded to five digits, so every description has the same length.
        std::snprintf(d, sizeof d, "Remesa de cheques %05d", r);
        sqlite3_bind_int(rem, 1, r);
        sqlite3_bind_text(rem, 2, d, -1, SQLITE_TRANSIENT);
        sqlite3_step(rem);
        sqlite3_reset(rem);
    }
    // Every document i reuses i as the client number, the account id and the talón id, which keeps
    // the three inserts consistent without lookups.
    for (int i = 1; i <= n; ++i) {
        char id[16], nombre[64], cuenta[21], num[8], fact[16];
        std::snprintf(id, sizeof id, "C%07d", i);
        // Example: i = 9 gives "BODEGAS MARTIN 9".
        std::snprintf(nombre, sizeof nombre, "%s %d", kNombres[i % 8], i);
        // A 10-digit prefix plus i in 10 digits gives 20 characters, which is the length the
        // report road formats as an account.
        std::snprintf(cuenta, sizeof cuenta, "2100041845%010d", i);
        // Taken modulo 10^7 so the document number always fits its 7 digits.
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
        // Puts 100 documents in each remittance: i = 100 goes to remittance 1 and i = 101 to
        // remittance 2.
        sqlite3_bind_int(tal, 2, (i - 1) / 100 + 1);
        sqlite3_bind_int(tal, 3, i);
        // Multiples of 3 get "8201", whose family "82" makes the report road print a due date; the
        // others get "4201" and no date.
        sqlite3_bind_text(tal, 4, i % 3 ? "4201" : "8201", -1, SQLITE_STATIC);
        // The amount runs from 10.00 upwards, for example i = 12345 gives 10 + 123.45 = 133.45.
        sqlite3_bind_double(tal, 5, 10 + (i % 500000) / 100.0);
        sqlite3_bind_text(tal, 6, num, -1, SQLITE_TRANSIENT);
        // Every 17th document gets state 3 and the rest state 1; the report prints any state other
        // than 1 as "Erróneo".
        sqlite3_bind_int(tal, 7, i % 17 ? 1 : 3);
        sqlite3_step(tal);
        sqlite3_reset(tal);
        sqlite3_bind_int(ref, 1, i);
        sqlite3_bind_text(ref, 2, fact, -1, SQLITE_TRANSIENT);
        sqlite3_step(ref);
        sqlite3_reset(ref);
    }
    // All five statements are finalized before the COMMIT that closes the transaction.
    for (sqlite3_stmt* s : {rem, cli, cta, tal, ref}) sqlite3_finalize(s);
    Paso("COMMIT");
}

// --- The fairest road ------------------------------------------------------------------------

// The report's query, as the report service runs it for every remittance of type OET with its
// active and erroneous documents.
const char* const kConsulta =
    "SELECT Remesas.IdRemesa, Remesas.Descripcion, Remesas.Referencia12, Remesas.Referencia16,"
    " strftime('%d/%m/%Y', Remesas.FEmision), Clientes.Nombre, Talones.NumDoc, Talones.ChkDoc, Talones.CodDoc,"
    " Talones.CCDoc, Cuentas_Cliente.Cuenta, Talones.FecVto, Talones.Importe, Talones.Estado,"
    " (SELECT Multireferencia.NumFact FROM Multireferencia WHERE Multireferencia.IdTalon = Talones.IdTalon"
    " ORDER BY Multireferencia.Posicion LIMIT 1)"
    " FROM Remesas INNER JOIN Talones ON Remesas.IdRemesa = Talones.IdRemesa"
    " LEFT JOIN Cuentas_Cliente ON Talones.IdCuentaCliente = Cuentas_Cliente.IdCuentaCliente"
    " LEFT JOIN Clientes ON Cuentas_Cliente.IdCliente = Clientes.IdCliente"
    " WHERE Remesas.Idordenante = 'B12345674' AND Remesas.IdTipo = 'OET' AND Talones.Estado <> 2"
    " ORDER BY Remesas.Descripcion COLLATE ESPANOL, Remesas.IdRemesa, Clientes.Nombre COLLATE ESPANOL, Talones.IdTalon";

// The page: landscape A4 in twips, margins of 500; the heights of the bands.
constexpr int kMargen = 500, kAncho = 16838 - 2 * kMargen, kLimite = 11906 - kMargen;
// Band heights in twips: page header, remittance heading, one document line, closing lines.
constexpr int kCabeceraPagina = 760, kCabeceraGrupo = 1500, kLinea = 260, kPie = 600;
constexpr int kCuerpo = kMargen + kCabeceraPagina;  // where the body of a page starts

// Pages of a remittance of n documents, which starts a page: 33 lines a page under its
// heading; its closing lines fit under at most 30 of them.
int PaginasGrupo(long n) {
    // (11406 - 1260 - 1500) / 260 = 8646 / 260 = 33 document lines fit under a heading. A
    // remittance's later pages repeat its heading, so every page of it has the same room.
    const int porPagina = (kLimite - kCuerpo - kCabeceraGrupo) / kLinea;
    // Ceiling division, and ultima is the count on the last page. Example: n = 100 gives 4 pages
    // with 1 line on the last.
    const long paginas = (n + porPagina - 1) / porPagina;
    const long ultima = n - (paginas - 1) * porPagina;
    // One more page when the closing band no longer fits, which is the same test pie() makes. This
    // happens when ultima * 260 > 8046, that is when the last page has 31 or more lines. Example:
    // n = 33 gives 1 + 1 = 2 pages, while n = 100 stays at 4.
    return int(paginas) + (kCuerpo + kCabeceraGrupo + ultima * kLinea + kPie > kLimite ? 1 : 0);
}

// Wraps the painter with the report's four fonts and the top of the current band, y, in twips.
// Each Texto and Raya position is taken relative to that y.
struct Pintor {
    QPainter& p;
    struct Fuente { QFont font; QFontMetricsF m; };
    Fuente f8, f8n, f9n, f12n;
    // The last font handed to the painter, so that Texto only calls setFont when the font changes.
    const Fuente* actual = nullptr;
    int y = 0;

    // The painter is scaled to twips, and a point is 20 twips, so the pixel size is points * 20 in
    // those units.
    static Fuente Hacer(int puntos, bool negrita) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(puntos * 20);
        f.setBold(negrita);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::PreferNoShaping);
        return {f, QFontMetricsF(f)};
    }
    explicit Pintor(QPainter& painter)
        : p(painter), f8(Hacer(8, false)), f8n(Hacer(8, true)), f9n(Hacer(9, true)), f12n(Hacer(12, true)) {}

    // A text in the box (x, dy, w, h) of the band at y: centred on the box's height.
    void Texto(const Fuente& f, int x, int dy, int w, int h, const QString& t, Qt::Alignment a = Qt::AlignLeft) {
        // Empty texts draw nothing and do not touch the font, so NULL columns cost nothing.
        if (t.isEmpty()) return;
        if (actual != &f) p.setFont(f.font), actual = &f;
        qreal xt = kMargen + x;
        if (a != Qt::AlignLeft) {
            const qreal ancho = f.m.horizontalAdvance(t);
            // Right alignment puts the text's end at x + w - 1; centring splits the spare width
            // evenly. Example: w = 600 and a width of 200 start the text at x + 399 or at x + 200.
            xt = a == Qt::AlignRight ? kMargen + x + w - 1 - ancho : kMargen + x + (w - ancho) / 2;
        }
        // The baseline is the box top plus half the spare height plus the ascent, which centres
        // the line of text vertically in a box of height h.
        p.drawText(QPointF(xt, y + dy + (h - f.m.height()) / 2 + f.m.ascent()), t);
    }
    // A 15-twip black rule across the whole body width at band offset dy.
    void Raya(int dy) {
        p.setPen(QPen(Qt::black, 15));
        p.drawLine(kMargen, y + dy, kMargen + kAncho - 1, y + dy);
    }
    // Draws the mark and the company name at the top left of the page. save() and restore() keep
    // the antialiasing, brush and font changes out of the rest of the page.
    void Logo() {
        const int lado = 560, x = kMargen, y0 = y;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1F, 0x4E, 0x79));
        p.drawRoundedRect(QRect(x, y0, lado, lado), lado / 6.0, lado / 6.0);
        p.setBrush(QColor(0xF2, 0xA9, 0x00));
        p.drawEllipse(QRectF(x + lado * 0.62, y0 + lado * 0.14, lado * 0.22, lado * 0.22));
        QPainterPath v;
        v.moveTo(x + lado * 0.18, y0 + lado * 0.24);
        v.lineTo(x + lado * 0.36, y0 + lado * 0.24);
        v.lineTo(x + lado * 0.50, y0 + lado * 0.62);
        v.lineTo(x + lado * 0.64, y0 + lado * 0.40);
        v.lineTo(x + lado * 0.80, y0 + lado * 0.40);
        v.lineTo(x + lado * 0.58, y0 + lado * 0.82);
        v.lineTo(x + lado * 0.42, y0 + lado * 0.82);
        v.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(v);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(lado * 2 / 5);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x1F, 0x4E, 0x79));
        // The text box ends 2300 twips from the margin, before the title box that starts at x =
        // 2600.
        p.drawText(QRect(x + lado + lado / 5, y0, 2300 - lado - lado / 5, lado), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Ventalio"));
        p.restore();
        p.setPen(Qt::black);
        // The cache is cleared so that the next Texto sets its own font again.
        actual = nullptr;
    }
};

// Draws the report in two passes: it counts each remittance's documents to get the total page
// count, then draws every page from kConsulta. gnu::noinline keeps it a separate function.
[[gnu::noinline]] void Justo(const QString& ruta) {
    sqlite3* db = gdbBBDD;
    // The number of pages, from the remittances' sizes.
    int total = 0;
    sqlite3_stmt* st = nullptr;
    // Uses the same filter as kConsulta, grouped by remittance, so each row is one remittance's
    // document count.
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM Remesas INNER JOIN Talones ON Remesas.IdRemesa = Talones.IdRemesa"
                       " WHERE Remesas.Idordenante = 'B12345674' AND Remesas.IdTipo = 'OET' AND Talones.Estado <> 2"
                       " GROUP BY Remesas.IdRemesa",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) total += PaginasGrupo(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);

    const QString titulo = Recurso(1202) + QStringLiteral(". ") + Recurso(1308);
    const QString hoy = FormatoFecha(FechaHoy(), gstrFormatoFecha), totalTexto = QString::number(total);
    const QString cRemesa = Recurso(640) + QLatin1Char(':'), cTipo = Recurso(1008), cProceso = QStringLiteral("Fecha de Proceso:"),
                  cRef12 = Recurso(1276) + QLatin1Char(':'), cRef16 = Recurso(1275) + QLatin1Char(':'),
                  cNDocs = Recurso(1311) + QLatin1Char(':'), cFecha = Recurso(662), cPagina = Recurso(663), cDe = Recurso(819);
    const QString columnas[] = {Recurso(74), Recurso(1292), Recurso(1291), Recurso(15), Recurso(609), Recurso(31), Recurso(1309),
                                Recurso(1310)};

    // QSaveFile writes to a temporary file, which replaces ruta only at commit().
    QSaveFile fichero(ruta);
    fichero.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&fichero);
        // At 1200 dpi, the scale of 1200/1440 ≈ 0.833 device pixels per unit makes one painter
        // unit equal one twip.
        pdf.setResolution(1200);
        // The page has no margins, so coordinates count from the paper's edge and kMargen supplies
        // the margins.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&pdf);
        painter.scale(pdf.logicalDpiX() / 1440.0, pdf.logicalDpiY() / 1440.0);
        Pintor p(painter);
        int pagina = 0;
        // The remittance whose heading is drawn (also on its later pages).
        QString desc, ref12, ref16, proceso;
        // Draws the heading of the current remittance at p.y and moves p.y down by kCabeceraGrupo.
        auto cabeceraGrupo = [&] {
            p.Texto(p.f9n, 0, 60, 1800, 260, cRemesa);
            p.Texto(p.f9n, 1900, 60, 9000, 260, desc);
            p.Texto(p.f8, 0, 330, 1800, 240, cTipo);
            p.Texto(p.f8, 1900, 330, 6000, 240, gstrEtiquetaOET);
            p.Texto(p.f8, 0, 580, 1800, 240, cProceso);
            p.Texto(p.f8, 1900, 580, 2000, 240, proceso);
            p.Texto(p.f8, 0, 830, 1800, 240, cRef12);
            p.Texto(p.f8, 1900, 830, 2200, 240, ref12);
            p.Texto(p.f8, 4300, 830, 1600, 240, cRef16);
            p.Texto(p.f8, 6000, 830, 2600, 240, ref16);
            p.Raya(1140);
            // Column x positions and widths in twips inside the body. The last column takes the
            // rest of the width, 15838 - 14500 = 1338.
            const int xs[] = {0, 4000, 5600, 7250, 9900, 11200, 12700, 14500}, ws[] = {3900, 1500, 1550, 2600, 1200, 1500, 1600,
                                                                                    kAncho - 14500};
            // Column 6, the amount, is right-aligned like the amounts on the lines below it.
            for (int i = 0; i < 8; ++i) p.Texto(p.f8n, xs[i], 1180, ws[i], 240, columnas[i], i == 6 ? Qt::AlignRight : Qt::AlignLeft);
            p.Raya(1450);
            p.y += kCabeceraGrupo;
        };
        // The first call opens no new page because the PDF writer already has one. pagina is
        // incremented before it is printed, so the first page reads 1.
        auto nuevaPagina = [&](bool repetir) {
            if (pagina++ > 0) pdf.newPage();
            p.y = kMargen;
            p.Logo();
            p.Texto(p.f12n, 2600, 120, kAncho - 5600, 360, titulo, Qt::AlignHCenter);
            const int x = kAncho - 2700;
            p.Texto(p.f8, x, 40, 900, 240, cFecha, Qt::AlignRight);
            p.Texto(p.f8, x + 960, 40, 1740, 240, hoy);
            p.Texto(p.f8, x, 300, 800, 240, cPagina, Qt::AlignRight);
            p.Texto(p.f8, x + 840, 300, 600, 240, QString::number(pagina), Qt::AlignRight);
            p.Texto(p.f8, x + 1480, 300, 240, 240, cDe, Qt::AlignHCenter);
            p.Texto(p.f8, x + 1760, 300, 940, 240, totalTexto);
            p.y += kCabeceraPagina;
            if (repetir) cabeceraGrupo();
        };
        // Reads column c of the current row; SQL NULL becomes an empty string, which Texto skips.
        // st is reused here after the count query has been finalized.
        auto texto = [&](int c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
        };
        // grupo = -1 means no remittance has been read yet; totals are kept in integer cents.
        qint64 grupo = -1, centimos = 0, documentos = 0;
        // Closes a remittance with its document count and total. When 600 twips no longer fit, it
        // first opens a new page with the heading repeated, matching PaginasGrupo's extra page.
        auto pie = [&] {
            if (p.y + kPie > kLimite) nuevaPagina(true);
            p.Raya(60);
            p.Texto(p.f8n, 0, 120, 900, 240, cNDocs);
            p.Texto(p.f8n, 950, 120, 900, 240, QString::number(documentos));
            p.Texto(p.f8n, 11200, 120, 3100, 240, FormatoCentimos(centimos, QStringLiteral("#,##0.00")), Qt::AlignRight);
            p.y += kPie;
        };
        sqlite3_prepare_v2(db, kConsulta, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // kConsulta orders by description and then by IdRemesa, so each remittance's rows come
            // together. A change of id closes the previous remittance and starts the next one on a
            // fresh page.
            if (sqlite3_column_int64(st, 0) != grupo) {
                if (grupo >= 0) pie();
                grupo = sqlite3_column_int64(st, 0);
                desc = texto(1), ref12 = texto(2), ref16 = texto(3), proceso = texto(4);
                centimos = documentos = 0;
                nuevaPagina(false);
                cabeceraGrupo();
            }
            // Example: with p.y at 11200, 11200 + 260 > 11406, so the line moves to a new page
            // under the repeated heading.
            if (p.y + kLinea > kLimite) nuevaPagina(true);
            const double importe = sqlite3_column_double(st, 12);
            centimos += ACentimos(importe);
            ++documentos;
            const QString cod = texto(8), cuenta = texto(10);
            // The family is the first two characters of the trimmed code. Only families 82, 90,
            // 91, 83 and 77 show a due date.
            const QString familia = cod.trimmed().left(2);
            const bool vto = familia == QLatin1String("82") || familia == QLatin1String("90") || familia == QLatin1String("91") ||
                             familia == QLatin1String("83") || familia == QLatin1String("77");
            const int estado = sqlite3_column_int(st, 13);
            p.Texto(p.f8, 0, 10, 3900, 240, texto(5));
            p.Texto(p.f8, 4000, 10, 900, 240, texto(6));
            p.Texto(p.f8, 4950, 10, 300, 240, texto(7));
            p.Texto(p.f8, 5600, 10, 600, 240, cod);
            p.Texto(p.f8, 6250, 10, 300, 240, texto(9));
            if (cuenta.size() == 20)
                p.Texto(p.f8, 7250, 10, 2600, 240,
                        cuenta.left(4) + QLatin1Char('.') + cuenta.mid(4, 4) + QLatin1Char('.') + cuenta.mid(8, 2) + QLatin1Char('.') +
                            cuenta.mid(10));
            // The stored date's first ten characters are read as ISO and printed in the program's
            // date format.
            if (vto) p.Texto(p.f8, 9900, 10, 1200, 240, FormatoFecha(QDate::fromString(texto(11).left(10), Qt::ISODate), gstrFormatoFecha));
            p.Texto(p.f8, 11200, 10, 1500, 240, texto(14));
            p.Texto(p.f8, 12700, 10, 1600, 240, Formato(importe, QStringLiteral("#,##0.00")), Qt::AlignRight);
            // The query leaves out state 2, so state 1 prints "Activado" and every other state
            // prints "Erróneo".
            p.Texto(p.f8, 14500, 10, kAncho - 14500, 240, estado == 1 ? QStringLiteral("Activado") : QStringLiteral("Erróneo"));
            p.y += kLinea;
        }
        sqlite3_finalize(st);
        // The last remittance's closing lines, which the loop never reaches.
        if (grupo >= 0) pie();
        // With no rows, one page with the page header is still written.
        if (pagina == 0) nuevaPagina(false);
    }
    fichero.commit();
}

// The words of each page, as pdftotext reads them, each page's sorted: what both roads must
// give. Read page by page, so the digest adds nothing to the road's peak memory.
QByteArray HuellaPaginas(const QString& ruta) {
    // pdftotext writes the text to stdout ("-") and ends each page with a form feed.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    QCryptographicHash huella(QCryptographicHash::Sha1);
    QByteArray pendiente;
    auto pagina = [&](const QByteArray& texto) {
        // Words are split on whitespace and sorted, so each page's digest depends on its words and
        // not on where they were placed.
        QStringList palabras = QString::fromUtf8(texto).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        std::sort(palabras.begin(), palabras.end());
        huella.addData(palabras.join(QLatin1Char(' ')).toUtf8() + '\f');
    };
    for (bool fin = false; !fin;) {
        // Waits for output with no timeout; a false return ends the loop after one last read.
        fin = !p.waitForReadyRead(-1);
        pendiente += p.readAllStandardOutput();
        // Each complete page up to a form feed is hashed and removed from the buffer, so only a
        // partial page is ever held.
        for (qsizetype k; (k = pendiente.indexOf('\f')) >= 0; pendiente.remove(0, k + 1)) pagina(pendiente.left(k));
    }
    p.waitForFinished(-1);
    // Whatever follows the last form feed is hashed as one more page.
    pagina(pendiente);
    // The first 16 hex digits of the SHA-1 over all pages.
    return huella.result().toHex().left(16);
}

// Copies the first-run database into dir, makes it readable and writable by its owner, and opens
// it as the global connection with the program's password.
void Abrir(const QTemporaryDir& dir) {
    const QString db = dir.filePath(QStringLiteral("bench.mcr"));
    QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), db);
    QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    gobjConexion().openConnection(db, gstrPwdBBDD);
}

// A small company: 180 documents in two remittances, some deactivated, some without account,
// a client with three accounts and an import run's log.
void PoblarMuestra() {
    // 180 documents make two remittances, of 100 and 80.
    Poblar(180);
    // Every 11th document goes to state 2, which the documents report leaves out.
    Paso("UPDATE Talones SET Estado = 2 WHERE IdTalon % 11 = 0");
    // Every 13th document loses its account and due date, so its account and date cells are empty.
    Paso("UPDATE Talones SET IdCuentaCliente = NULL, FecVto = NULL WHERE IdTalon % 13 = 0");
    Paso("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('SINCUENTA', 'CLIENTE SIN CUENTA')");
    // Client C0000001 already owns account 1, so these two more give it three.
    Paso("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (900001, '00491500051234567892', 'C0000001')");
    Paso("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (900002, '30580999012345678901', 'C0000001')");
    // One log line for every 7th document, dated 2026-12-03.
    Paso("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
         " SELECT '2026-12-03', 1, IdTalon, IdRemesa, IdTalon, 'Documento ' || NumDoc || ': la cuenta no es válida.'"
         " FROM Talones WHERE IdTalon % 7 = 0");
}

// The four reports of a small company, for a look at their pages.
int Muestras(const QString& carpeta) {
    QDir().mkpath(carpeta);
    QTemporaryDir dir;
    Abrir(dir);
    PoblarMuestra();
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
    // The preview runs on the real screen; every other mode uses the offscreen platform unless
    // QT_QPA_PLATFORM is already set.
    const bool vista = argc == 2 && QByteArray(argv[1]) == "--vista";
    if (!vista && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The Spanish locale for the formatting that follows.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    DetectarFormatoFecha();
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    gstrIdOrdenante = QStringLiteral("B12345674");
    gstrImporteTruncable = QStringLiteral("3.000");
    // The label printed in each remittance heading for type OET.
    gstrEtiquetaOET = QStringLiteral("Otras Entidades <= 3.000 €");
    // Needs exactly the flag and a folder.
    if (argc == 3 && QByteArray(argv[1]) == "--muestras") return Muestras(QString::fromLocal8Bit(argv[2]));
    if (vista) {
        // The preview as the program shows it: its file box and questions on screen, in Spanish.
        InstalarTraduccionesQt(&app);
        QtMessageService mensajes;
        MessageService::Install(&mensajes);
        QTemporaryDir dir;
        Abrir(dir);
        PoblarMuestra();
        // The report is then called with no file name, after the preview has been installed.
        InstalarVistaPreviaInformes();
        CInformes().intGetInfTalonesRemesasActRpt(1, 1, 1, 1, {}, QStringLiteral("OET"));
        gobjConexion().closeConnection();
        MessageService::Install(nullptr);
        return 0;
    }

    Banco::Bench b;
    b.titulo = "informe de documentos a PDF";
    b.unidad = "documentos";
    b.tamanos = {10000, 100000};
    // Builds each N's database once, with its own copy of the first-run database. The connection
    // is closed so each road's process opens the database itself.
    b.preparar = [](long n, const QString& dir) {
        const QString db = dir + QStringLiteral("/bench.mcr");
        QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), db);
        QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        gobjConexion().openConnection(db, gstrPwdBBDD);
        Poblar(int(n));
        gobjConexion().closeConnection();
    };
    // Each road opens the database, writes its PDF (timed) and reads its pages back.
    auto camino = [](const char* nombre, void (*informe)(const QString&)) {
        return Banco::Camino{nombre, [nombre, informe](long, const QString& dir) {
                                 gobjConexion().openConnection(dir + QStringLiteral("/bench.mcr"), gstrPwdBBDD);
                                 const QString ruta = dir + QLatin1Char('/') + QLatin1String(nombre) + QStringLiteral(".pdf");
                                 QElapsedTimer t;
                                 t.start();
                                 informe(ruta);
                                 const double s = t.nsecsElapsed() / 1e9;
                                 gobjConexion().closeConnection();
                                 return Banco::Resultado{s, HuellaPaginas(ruta)};
                             }};
    };
    b.caminos = {camino("nuestro",
                        [](const QString& ruta) {
                            CInformes(ruta).intGetInfTalonesRemesasActRpt(1, 1, 0, 1, {}, QStringLiteral("OET"));
                        }),
                 camino("justo", [](const QString& ruta) { Justo(ruta); })};
    // Banco::Principal reads the arguments and runs the roads.
    return Banco::Principal(argc, argv, b);
}
