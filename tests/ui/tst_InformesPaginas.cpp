// How the reports lie on their pages, rendered to PDF and read back with pdftotext: groups of
// 20 to 75 documents running over pages in the documents report and the covering letter, long
// texts that grow instead of being cut, page numbers of five digits, the letter's account
// columns under their captions.
#include "reports/ActRptClientes.h"
#include "reports/ActRptTalones.h"
#include "reports/ActiveReport1.h"
#include "reports/CInformes.h"
#include "support/InformesPrueba.h"

#include <QHash>
#include <QtTest>

#include <functional>

namespace {

// Remittances of 20 to 60 documents and one of 75, all of type OET and active: remittance n
// is "GRUPO nnn", created n days after 1 January, its documents numbered nnn0001.. of 1,00.
QList<int> Grupos() {
    QList<int> tamanos;
    for (int n = 20; n <= 60; ++n) tamanos << n;
    return tamanos << 75;
}
void PoblarGrupos(const QString& empresa) {
    cTransaccion t(gobjConexion());
    for (int n : Grupos()) {
        const QString desc = QStringLiteral("GRUPO %1").arg(n, 3, 10, QLatin1Char('0'));
        const QString alta = QDate(2026, 1, 1).addDays(n).toString(Qt::ISODate);
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Referencia12, Referencia16, Importe)"
             " VALUES (?, ?, ?, ?, '2026-03-05', 'OET', ?, ?, 0)",
             {n, empresa, desc, alta, QStringLiteral("R12-%1").arg(n), QStringLiteral("R16-%1").arg(n)});
        for (int k = 1; k <= n; ++k)
            Talon(n * 1000 + k, n, QVariant(), "4201", QVariant(), 1, 1,
                  qPrintable(QStringLiteral("%1%2").arg(n, 3, 10, QLatin1Char('0')).arg(k, 4, 10, QLatin1Char('0'))));
    }
    t.Commit();
}

// Walks the pages of a grouped report: each page's heading (the group it names, when it has
// one) must name the group of every document line under it (a page without heading goes on
// with the group of the page before); each group's closing comes once, after all its
// documents; no page is empty. `cabecera` finds the group a page's heading names (0 when it
// has none, -1 when it is malformed), `cierre` the group size a closing on the page states (0
// when it has none, -1 for a closing that states no size, -2 when it is malformed).
void RecorrerGrupos(const Pdf& pdf, const std::function<int(const QString&)>& cabecera,
                    const std::function<int(const QString&)>& cierre) {
    static const QRegularExpression documento(QStringLiteral("\\b(\\d{3})(\\d{4})\\b"));
    QHash<int, int> vistos, cierres;
    int grupo = 0;
    const QStringList paginas = pdf.texto.split(QLatin1Char('\f'));
    for (int i = 0; i < pdf.paginas; ++i) {
        const QString& pagina = paginas.value(i);
        const QString ctx = QStringLiteral("página %1").arg(i + 1);
        const int g = cabecera(pagina);
        QVERIFY2(g >= 0, qPrintable(ctx + QStringLiteral(": cabecera mal formada")));
        if (g) grupo = g;
        QVERIFY2(grupo != 0, qPrintable(ctx));
        int lineas = 0;
        for (auto it = documento.globalMatch(pagina); it.hasNext();) {
            const auto m = it.next();
            QCOMPARE(m.captured(1).toInt(), grupo);
            ++vistos[grupo];
            ++lineas;
        }
        const int n = cierre(pagina);
        QVERIFY2(n >= -1, qPrintable(ctx + QStringLiteral(": cierre mal formado")));
        if (n) {
            if (n > 0) QVERIFY2(n == grupo, qPrintable(ctx + QStringLiteral(": cierre de %1 bajo el grupo %2").arg(n).arg(grupo)));
            QCOMPARE(vistos.value(grupo), grupo);
            ++cierres[grupo];
        }
        QVERIFY2(lineas > 0 || n, qPrintable(ctx + QStringLiteral(" vacía")));
    }
    for (int n : Grupos()) {
        QCOMPARE(vistos.value(n), n);
        QCOMPARE(cierres.value(n), 1);
    }
}

// The words of a PDF with where they start: pdftotext -bbox, points from the page's top left.
struct Palabra {
    QString texto;
    double x = 0, y = 0;
};
QList<Palabra> Palabras(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ruta, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression palabra(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<Palabra> l;
    for (auto it = palabra.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        l << Palabra{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return l;
}
// The word `texto` on the row of the word `fila` (same top, within a point).
Palabra EnFila(const QList<Palabra>& palabras, const QString& fila, const QString& texto) {
    double y = -1;
    for (const Palabra& p : palabras)
        if (p.texto == fila) y = p.y;
    for (const Palabra& p : palabras)
        if (p.texto == texto && qAbs(p.y - y) < 1) return p;
    return {};
}

}  // namespace

class TstInformesPaginas : public QObject {
    Q_OBJECT
private slots:
    void init() { entorno = std::make_unique<EntornoInformes>(); }
    void cleanup() { entorno.reset(); }

    // Groups of 20 to 60 documents and one of 75: a group that runs onto another page (at
    // times with only its closing lines) carries its own heading there, never the next one's;
    // "Página: x de y" right on every page; no empty page.
    void talonesGruposLargos() {
        PoblarGrupos(kEmpresa);
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("grupos.pdf"));
        CInformes(ruta).intGetInfTalonesRemesasActRpt(1, 1, 0, 0, {}, QStringLiteral("OET"));
        const Pdf pdf = Leer(ruta);
        const QStringList paginas = pdf.texto.split(QLatin1Char('\f'));
        for (int i = 0; i < pdf.paginas; ++i)
            QVERIFY2(QRegularExpression(QStringLiteral("Página:\\s+%1\\s+de\\s+%2\\n").arg(i + 1).arg(pdf.paginas))
                         .match(paginas.value(i))
                         .hasMatch(),
                     qPrintable(paginas.value(i).left(400)));
        RecorrerGrupos(
            pdf,
            [](const QString& p) {
                static const QRegularExpression remesa(QStringLiteral("Remesa:\\s+GRUPO (\\d{3})")),
                    ref(QStringLiteral("Referencia 12:\\s+R12-(\\d+)\\s+Referencia 16:\\s+R16-(\\d+)"));
                QList<int> grupos, refs;
                for (auto it = remesa.globalMatch(p); it.hasNext();) grupos << it.next().captured(1).toInt();
                for (auto it = ref.globalMatch(p); it.hasNext();) {
                    const auto m = it.next();
                    refs << m.captured(1).toInt() << m.captured(2).toInt();
                }
                if (grupos.isEmpty()) return refs.isEmpty() ? 0 : -1;
                return grupos.size() == 1 && refs == QList<int>{grupos[0], grupos[0]} ? grupos[0] : -1;
            },
            [](const QString& p) {
                static const QRegularExpression ndocs(QStringLiteral("NDocs:\\s+(\\d+)\\s+(\\S+)"));
                const auto m = ndocs.match(p);
                if (!m.hasMatch()) return 0;
                const int n = m.captured(1).toInt();
                return m.captured(2) == QString::number(n) + QStringLiteral(",00") ? n : -2;
            });
    }

    // The same groups in covering letters: a letter that runs onto another page keeps its own
    // count, total and dates there; its closing follows all its documents; no letter shows
    // the next one's figures or an empty heading.
    void cartaGruposLargos() {
        PoblarGrupos(kEmpresa);
        QStringList ids;
        for (int n : Grupos()) ids << QString::number(n) + QLatin1Char('~');
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("cartas.pdf"));
        CInformes(ruta).InformeCartaRpt(ids.join(QString()), kEmpresa, QStringLiteral("0999"), QStringLiteral("0001"),
                                        QStringLiteral("12"), QStringLiteral("0123456789"), QStringLiteral("05/03/2026"),
                                        QStringLiteral("OET"));
        const Pdf pdf = Leer(ruta);
        RecorrerGrupos(
            pdf,
            [](const QString& p) {
                static const QRegularExpression alta(QStringLiteral("Fecha de Alta:\\s+(\\S+)")),
                    num(QStringLiteral("Nº Documentos:\\s+(\\d+)")), total(QStringLiteral("Importe Total:\\s+(\\S+)"));
                const auto a = alta.match(p), d = num.match(p), t = total.match(p);
                if (!a.hasMatch() && !d.hasMatch() && !t.hasMatch()) return 0;
                const int n = int(QDate(2026, 1, 1).daysTo(QDate::fromString(a.captured(1), QStringLiteral("dd/MM/yyyy"))));
                return d.captured(1).toInt() == n && t.captured(1) == QString::number(n) + QStringLiteral(",00") ? n : -1;
            },
            [](const QString& p) { return p.contains(QStringLiteral("Muy Señores Nuestros:")) ? -1 : 0; });
    }

    // Nothing printed is cut: every warning text the import writes prints whole on one line of
    // the import-log report; a remittance description of 50 characters and a client name of
    // 40 wide ones grow onto more lines, pushing the lines below, in every report.
    void textosLargos() {
        const QString desc = QStringLiteral("REMESA DE CHEQUES Y PAGARES DEL MES DE DICIEMBRE W");  // 50
        const QString nombre = QStringLiteral("WWWWWWWW MMMMMMMM WWWWWWWW MMMMMMMM WWWW");              // 40
        QCOMPARE(desc.size(), 50);
        QCOMPARE(nombre.size(), 40);
        Cliente("C1", qPrintable(nombre));
        Cuenta(1, "C1", kCuenta1);
        Remesa(60, kEmpresa, qPrintable(desc), "OET");
        Talon(600, 60, 1, "4201", "2026-02-10", 1234.5, 1, "6000001");
        Talon(601, 60, QVariant(), "4201", QVariant(), 10, 1, "6000002");
        // The longest texts the send-file import writes into the log.
        const QStringList avisos = {
            QStringLiteral("La fecha Vto. es mayor que el siguiente día habil de la fecha de proceso de la remesa "),
            QStringLiteral("Codigó IBAN de Cuenta de Cliente erroneo, no se asociará el documento a ninguna cuenta"),
            QStringLiteral("La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias"),
            QStringLiteral("El Importe del Talón es incorrecto, tiene que ser menor que 999.999.999,00 € para su código de Talon"),
            QStringLiteral("Cuenta de Cliente erronea, el tipo de remesa es 'Otras Entidades' y la cuenta es Corvanta"),
            QStringLiteral(" Datos de Talon erronea, no se puede asociar la referencia a ningún documento"),
            QStringLiteral("El importe del talon debe ser menor o igual que 999.999.999 para el tipo de remesa elegido"),
        };
        for (int i = 0; i < avisos.size(); ++i)
            Exec("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
                 " VALUES ('2026-03-05', 1, ?, 60, ?, ?)",
                 {i, i % 2 ? 601 : 600, avisos[i]});
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("largos.pdf"));
        CInformes(ruta).InfLogImportaciones(QStringLiteral("05/03/2026"), 1);
        Pdf pdf = Leer(ruta);
        QVERIFY(!pdf.texto.contains(QChar(0x2026)));
        for (const QString& aviso : avisos)
            QVERIFY2(LineaCon(pdf.texto, aviso.simplified().left(30)).endsWith(aviso.simplified()), qPrintable(aviso));
        for (const QString& palabra : desc.split(QLatin1Char(' '))) QVERIFY2(pdf.Tiene(QStringLiteral("\\b") + palabra + QStringLiteral("\\b")), qPrintable(palabra));

        CInformes(ruta).intGetInfTalonesRemesasActRpt(1, 1, 0, 0, {}, QStringLiteral("OET"));
        pdf = Leer(ruta);
        QVERIFY(!pdf.texto.contains(QChar(0x2026)));
        QVERIFY(pdf.Tiene(QStringLiteral("Remesa:\\s+") + desc.left(40)));
        QCOMPARE(pdf.Veces(QStringLiteral("\\b(WWWWWWWW|MMMMMMMM|WWWW)\\b")), 5);
        // The client's name takes two lines; the next document's line stays whole below it.
        QCOMPARE(LineaCon(pdf.texto, QStringLiteral("6000002")), QStringLiteral("6000002 3 4201 5 10,00 Activado"));

        CInformes(ruta).InfClientesActRpt(1);
        pdf = Leer(ruta);
        QVERIFY(!pdf.texto.contains(QChar(0x2026)));
        QCOMPARE(pdf.Veces(QStringLiteral("\\b(WWWWWWWW|MMMMMMMM|WWWW)\\b")), 5);
    }

    // "Página: 12000 de 12000": each report's page numbers hold five digits on their line.
    void paginasDeCincoCifras() {
        ActRptTalones talones;
        ActRptClientes clientes;
        ActiveReport1 log;
        const std::pair<InformeBandas*, std::array<const char*, 2>> numeros[] = {
            {&talones, {"fldPagX", "fldPagY"}}, {&clientes, {"fldPagX", "fldPagY"}}, {&log, {"fldPagina", "fldTotal"}}};
        for (const auto& [informe, campos] : numeros)
            for (const char* campo : campos)
                QVERIFY2(MotorInforme::Lineas(informe->Control(QLatin1String(campo)), QStringLiteral("12000")).size() == 1, campo);
    }

    // The letter's bank, office and account of each document start where their captions do.
    void cartaColumnasBajoSusTitulos() {
        Cliente("C1", "ZAPATERIA ALONSO");
        Cuenta(1, "C1", kCuenta1);
        Remesa(40, kEmpresa, "CARTA", "OET");
        Talon(400, 40, 1, "8201", "2026-04-07", 1000, 1, "4000001");
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("columnas.pdf"));
        CInformes(ruta).InformeCartaRpt(QStringLiteral("40~"), kEmpresa, QStringLiteral("0999"), QStringLiteral("0001"),
                                        QStringLiteral("12"), QStringLiteral("0123456789"), QStringLiteral("03/05/2026"),
                                        QStringLiteral("OET"));
        const QList<Palabra> palabras = Palabras(ruta);
        const std::pair<const char*, const char*> columnas[] = {{"Banco", "2100"}, {"Oficina", "0418"}, {"Cuenta", "0200051332"}};
        for (const auto& [titulo, valor] : columnas) {
            const Palabra t = EnFila(palabras, QStringLiteral("Banco"), QLatin1String(titulo));
            const Palabra v = EnFila(palabras, QStringLiteral("4000001"), QLatin1String(valor));
            QVERIFY2(!t.texto.isEmpty() && !v.texto.isEmpty(), titulo);
            QVERIFY2(qAbs(t.x - v.x) < 0.5, qPrintable(QStringLiteral("%1 en %2, %3 en %4").arg(titulo).arg(t.x).arg(valor).arg(v.x)));
        }
    }

private:
    std::unique_ptr<EntornoInformes> entorno;
};

QTEST_MAIN(TstInformesPaginas)
#include "tst_InformesPaginas.moc"
