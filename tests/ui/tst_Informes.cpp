// Reports rendered to PDF and read back with pdftotext: the documents report (groups, page
// numbering without an empty last page, the state clauses, states, due dates, accounts,
// remittances sharing a description), the clients report in its three orders, the import-log
// report limited to the session's company, the covering letter, and the errors each raises;
// the Spanish order of names and descriptions, the mode of the PDF file. How they lie on their
// pages: tst_InformesPaginas.
#include "base/AppError.h"
#include "reports/CInformes.h"
#include "reports/MotorInforme.h"
#include "reports/ui/VistaPreviaInforme.h"
#include "support/CajasReales.h"
#include "support/InformesPrueba.h"
#include "support/VentanasPrueba.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The texts of `claves` in the order they first appear in `texto` (those missing left out).
QStringList EnOrden(const QString& texto, QStringList claves) {
    claves.erase(std::remove_if(claves.begin(), claves.end(), [&](const QString& c) { return !texto.contains(c); }), claves.end());
    std::stable_sort(claves.begin(), claves.end(),
                     [&](const QString& a, const QString& b) { return texto.indexOf(a) < texto.indexOf(b); });
    return claves;
}

}  // namespace

class TstInformes : public QObject {
    Q_OBJECT
private slots:
    void init() { entorno = std::make_unique<EntornoInformes>(); }
    void cleanup() { entorno.reset(); }

    // Groups per remittance (two of them share a description), page numbering, no empty last
    // page, the state texts, due dates by family, accounts and the documents without account.
    void talonesGruposYFormatos() {
        Cliente("C1", "ZAPATERIA ALONSO");
        Cliente("C2", "BODEGAS MARTIN");
        Cuenta(1, "C1", kCuenta1);
        Cuenta(2, "C2", QStringLiteral("1234"));
        Remesa(10, kEmpresa, "REMESA ENERO", "OET");
        Remesa(11, kEmpresa, "REMESA ENERO", "OET");
        Remesa(12, kEmpresa, "REMESA FEBRERO", "OET");
        Remesa(13, kEmpresa, "REMESA OEN", "OEN");
        Remesa(14, kOtra, "REMESA AJENA", "OET");
        Talon(100, 10, 1, "4201", "2026-04-20", 1500.5, 1, "1111111");   // family 42: no due date shown
        Talon(101, 10, 2, "7701", "2026-04-21", 250, 3, "2222222");      // family 77: due date, short account
        Talon(102, 11, 1, "8201", "2026-04-22", 100, 1, "3333333");
        Talon(103, 11, QVariant(), "4201", QVariant(), 99.99, 1, "4444444");  // no account, no client
        Talon(104, 12, 1, "4201", QVariant(), 10, 2, "5555555");          // only deactivated: no group
        Talon(105, 13, 1, "4201", QVariant(), 7, 1, "6666666");           // another type
        Talon(106, 14, 1, "4201", QVariant(), 8, 1, "7777777");           // another company
        Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (100, 2, 'FAC-B', '', 1)");
        Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (100, 1, 'FAC-A', '', 1)");

        const QString ruta = entorno->carpeta.filePath(QStringLiteral("talones.pdf"));
        QCOMPARE(CInformes(ruta).intGetInfTalonesRemesasActRpt(1, 1, 0, 1, {}, QStringLiteral("OET")), 0);
        const Pdf pdf = Leer(ruta);
        // One page per remittance; the last one leaves no empty page behind.
        QCOMPARE(pdf.paginas, 2);
        QVERIFY(pdf.Tiene(QStringLiteral("Página:\\s+1\\s+de\\s+2")));
        QVERIFY(pdf.Tiene(QStringLiteral("Página:\\s+2\\s+de\\s+2")));
        QVERIFY(pdf.Tiene(QStringLiteral("Zidurad ed Izedire Quorvel. Informe de Talones")));
        QVERIFY(pdf.Tiene(QStringLiteral("Fecha:\\s+14/12/2026")));
        // The two remittances named alike keep their own groups, counts and sums.
        QCOMPARE(pdf.Veces(QStringLiteral("Remesa:\\s+REMESA ENERO")), 2);
        const QStringList p1 = pdf.Pagina(1), p2 = pdf.Pagina(2);
        QVERIFY(!p1.filter(QStringLiteral("ZAPATERIA ALONSO")).isEmpty() && !p1.filter(QStringLiteral("2222222")).isEmpty());
        QVERIFY(p1.filter(QStringLiteral("3333333")).isEmpty());
        QVERIFY(QRegularExpression(QStringLiteral("NDocs:\\s+2\\s+1\\.750,50")).match(p1.join('\n')).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("NDocs:\\s+2\\s+199,99")).match(p2.join('\n')).hasMatch());
        QVERIFY(!pdf.Tiene(QStringLiteral("REMESA FEBRERO|REMESA OEN|REMESA AJENA|5555555|6666666|7777777")));
        QVERIFY(pdf.Tiene(QStringLiteral("Tipo:\\s+Otras Entidades <= 3.000 €")));
        QVERIFY(pdf.Tiene(QStringLiteral("Fecha de Proceso:\\s+05/03/2026")));
        QVERIFY(pdf.Tiene(QStringLiteral("Referencia 12:\\s+REF12\\s+Referencia 16:\\s+REF16")));

        const QString l100 = LineaCon(pdf.texto, QStringLiteral("1111111"));
        QCOMPARE(l100, QStringLiteral("ZAPATERIA ALONSO 1111111 3 4201 5 2100.0418.45.0200051332 FAC-A 1.500,50 Activado"));
        const QString l101 = LineaCon(pdf.texto, QStringLiteral("2222222"));
        QCOMPARE(l101, QStringLiteral("BODEGAS MARTIN 2222222 3 7701 5 21/04/2026 250,00 Erróneo"));
        QCOMPARE(LineaCon(pdf.texto, QStringLiteral("3333333")),
                 QStringLiteral("ZAPATERIA ALONSO 3333333 3 8201 5 2100.0418.45.0200051332 22/04/2026 100,00 Activado"));
        QCOMPARE(LineaCon(pdf.texto, QStringLiteral("4444444")), QStringLiteral("4444444 3 4201 5 99,99 Activado"));
    }

    // The seven state clauses, and only the selected remittances when not all are wanted.
    void talonesEstados_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("e");
        QTest::addColumn<QStringList>("esperados");
        const QString act = QStringLiteral("Activado"), des = QStringLiteral("Desactivado"), err = QStringLiteral("Erróneo");
        QTest::newRow("A D E") << 1 << 1 << 1 << QStringList{act, des, err};
        QTest::newRow("A D") << 1 << 1 << 0 << QStringList{act, des};
        QTest::newRow("A E") << 1 << 0 << 1 << QStringList{act, err};
        QTest::newRow("D E") << 0 << 1 << 1 << QStringList{des, err};
        QTest::newRow("A") << 1 << 0 << 0 << QStringList{act};
        QTest::newRow("D") << 0 << 1 << 0 << QStringList{des};
        QTest::newRow("E") << 0 << 0 << 1 << QStringList{err};
    }
    void talonesEstados() {
        QFETCH(int, a);
        QFETCH(int, d);
        QFETCH(int, e);
        QFETCH(QStringList, esperados);
        Remesa(20, kEmpresa, "R1", "QVT");
        Remesa(21, kEmpresa, "R2", "QVT");
        Talon(1, 20, QVariant(), "4201", QVariant(), 1, 1);
        Talon(2, 20, QVariant(), "4201", QVariant(), 2, 2);
        Talon(3, 20, QVariant(), "4201", QVariant(), 3, 3);
        Talon(4, 21, QVariant(), "4201", QVariant(), 4, 1);
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("estados.pdf"));
        CInformes(ruta).intGetInfTalonesRemesasActRpt(0, a, d, e, {QStringLiteral(" 20 ")}, QStringLiteral("QVT"));
        const Pdf pdf = Leer(ruta);
        for (const QString& estado : {QStringLiteral("Activado"), QStringLiteral("Desactivado"), QStringLiteral("Erróneo")})
            QCOMPARE(pdf.Tiene(QStringLiteral("\\b") + estado + QStringLiteral("\\b")), esperados.contains(estado));
        QVERIFY(!pdf.Tiene(QStringLiteral("Remesa:\\s+R2")));
        QCOMPARE(pdf.paginas, 1);
    }

    // Wrong arguments come back with the operation's source; a report without rows still renders.
    void talonesErroresYVacio() {
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("e.pdf"));
        for (const QStringList& ids : {QStringList{QStringLiteral("1; DROP TABLE Talones")}, QStringList{}}) {
            try {
                CInformes(ruta).intGetInfTalonesRemesasActRpt(0, 1, 0, 0, ids, QStringLiteral("OET"));
                QFAIL("expected an error");
            } catch (const AppError& e) {
                QCOMPARE(e.Source, QStringLiteral(" CInforme.intGetInfTalonesRemesasActRpt "));
            }
        }
        // A type code is a bound value, never SQL.
        CInformes(ruta).intGetInfTalonesRemesasActRpt(1, 1, 1, 1, {}, QStringLiteral("OET' OR '1'='1"));
        const Pdf pdf = Leer(ruta);
        QCOMPARE(pdf.paginas, 1);
        QVERIFY(pdf.Tiene(QStringLiteral("Página:\\s+1\\s+de\\s+1")));
        QVERIFY(!pdf.Tiene(QStringLiteral("NDocs")));
    }

    // Names and descriptions in the Spanish order (accents and case do not count, "Ñ" after
    // "N") in every report that orders by them.
    void ordenEspanol() {
        // Clients in the order expected, stored shuffled.
        const QStringList nombres = {QStringLiteral("ÁLVAREZ"), QStringLiteral("álvaro"), QStringLiteral("ECHEVARRÍA"),
                                     QStringLiteral("ÉCIJA"),   QStringLiteral("Nieto"),  QStringLiteral("NUÑO"),
                                     QStringLiteral("ÑÚÑEZ"),   QStringLiteral("OCHOA"),  QStringLiteral("ZAPATA")};
        const QStringList remesas = {QStringLiteral("ÁVILA"), QStringLiteral("NAVARRA"), QStringLiteral("ÑANDÚ"),
                                     QStringLiteral("OVIEDO"), QStringLiteral("ZARAGOZA")};
        const QList<int> mezcla = {8, 3, 6, 0, 5, 2, 7, 1, 4};
        for (int i : mezcla) {
            const QByteArray clave = "C" + QByteArray::number(i);
            Cliente(clave.constData(), qPrintable(nombres[i]));
            Cuenta(i + 1, clave.constData(), kCuenta1);
        }
        for (int r : {4, 2, 0, 3, 1}) {
            Remesa(70 + r, kEmpresa, qPrintable(remesas[r]), "OET");
            Talon(700 + r, 70 + r, 1 + r, "4201", QVariant(), 1, 1, qPrintable(QStringLiteral("700000%1").arg(r)));
            Exec("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
                 " VALUES ('2026-03-05', 1, ?, ?, ?, 'Aviso')",
                 {r, 70 + r, 700 + r});
        }
        // The first remittance holds a document of every client.
        for (int i : mezcla) Talon(800 + i, 70, i + 1, "4201", QVariant(), 1, 1, qPrintable(QStringLiteral("800000%1").arg(i)));

        const QString ruta = entorno->carpeta.filePath(QStringLiteral("orden.pdf"));
        CInformes(ruta).InfClientesActRpt(1);
        QCOMPARE(EnOrden(Leer(ruta).texto, nombres), nombres);

        CInformes(ruta).intGetInfTalonesRemesasActRpt(1, 1, 0, 0, {}, QStringLiteral("OET"));
        Pdf pdf = Leer(ruta);
        QCOMPARE(EnOrden(pdf.texto, remesas), remesas);
        QCOMPARE(EnOrden(pdf.Pagina(1).join('\n'), nombres), nombres);

        CInformes(ruta).InfLogImportaciones(QStringLiteral("05/03/2026"), 1);
        QCOMPARE(EnOrden(Leer(ruta).texto, remesas), remesas);

        CInformes(ruta).InformeCartaRpt(QStringLiteral("70~71~72~73~74~"), kEmpresa, QStringLiteral("0999"), QStringLiteral("0001"),
                                        QStringLiteral("12"), QStringLiteral("0123456789"), QStringLiteral("05/03/2026"),
                                        QStringLiteral("OET"));
        QCOMPARE(EnOrden(Leer(ruta).texto, {"7000000", "7000001", "7000002", "7000003", "7000004"}),
                 (QStringList{"7000000", "7000001", "7000002", "7000003", "7000004"}));
    }

    // A report's PDF is readable by its owner only when the database is, also over an older
    // file readable by all; otherwise it is as readable as the database.
    void pdfConElModoDeLaBase() {
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("modo.pdf"));
        QFile viejo(ruta);
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.close();
        const auto todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                           QFile::ReadOther;
        QVERIFY(viejo.setPermissions(todos));
        const auto propietario = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        for (const auto modo : {propietario, todos}) {
            QVERIFY(QFile::setPermissions(entorno->sesion.db.Path(), modo));
            CInformes(ruta).InfClientesActRpt(0);
            QCOMPARE(QFileInfo(ruta).permissions(), modo);
            QCOMPARE(Leer(ruta).paginas, 1);
        }
    }

    // The clients report in its three orders: repeated keys blanked, "-" for a missing or
    // malformed account.
    void clientesOrdenes_data() {
        QTest::addColumn<int>("orden");
        QTest::addColumn<QStringList>("lineas");
        const QString a1 = QStringLiteral("2100.0418.45.0200051332"), a2 = QStringLiteral("0049.1500.05.1234567892"),
                      a3 = QStringLiteral("3058.0999.01.2345678901");
        QTest::newRow("clave") << 0
                               << QStringList{QStringLiteral("AAA ZULEMA PEREZ ") + a2, a1, a3,
                                              QStringLiteral("BBB ANTONIO GIL -"), QStringLiteral("CCC MARIA RUIZ -")};
        QTest::newRow("nombre") << 1
                                << QStringList{QStringLiteral("BBB ANTONIO GIL -"), QStringLiteral("CCC MARIA RUIZ -"),
                                               QStringLiteral("AAA ZULEMA PEREZ ") + a2, a1, a3};
        QTest::newRow("cuenta") << 2
                                << QStringList{QStringLiteral("BBB ANTONIO GIL -"), QStringLiteral("CCC MARIA RUIZ -"),
                                               QStringLiteral("AAA ZULEMA PEREZ ") + a2, a1, a3};
    }
    void clientesOrdenes() {
        QFETCH(int, orden);
        QFETCH(QStringList, lineas);
        Cliente("AAA", "ZULEMA PEREZ");
        Cliente("BBB", "ANTONIO GIL");
        Cliente("CCC", "MARIA RUIZ");
        Cuenta(1, "AAA", kCuenta1);
        Cuenta(2, "AAA", kCuenta2);
        Cuenta(3, "AAA", kCuenta3);
        Cuenta(4, "CCC", QStringLiteral(" "));
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("clientes.pdf"));
        CInformes(ruta).InfClientesActRpt(orden);
        const Pdf pdf = Leer(ruta);
        QVERIFY(pdf.Tiene(QStringLiteral("Zidurad ed Izedire Quorvel. Informe de Clientes")));
        QVERIFY(pdf.Tiene(QStringLiteral("Clave\\s+Nombre\\s+Cuenta")));
        QVERIFY(pdf.Tiene(QStringLiteral("Página:\\s+1\\s+de\\s+1")));
        QStringList cuerpo;
        bool dentro = false;
        for (const QString& l : pdf.Pagina(1)) {
            if (dentro && !l.trimmed().isEmpty()) cuerpo << l.simplified();
            if (l.contains(QStringLiteral("Clave"))) dentro = true;
        }
        QCOMPARE(cuerpo, lineas);
    }

    // The import log of one run: only the session company's remittances, "-" for a missing
    // due date or account, the run's header, a date read as the user writes it.
    void logImportaciones() {
        Cliente("C1", "ZAPATERIA ALONSO");
        Cuenta(1, "C1", kCuenta1);
        Remesa(30, kEmpresa, "REMESA LOG", "OET");
        Remesa(31, kOtra, "REMESA DE OTRA", "OET");
        Talon(300, 30, 1, "4201", "2026-02-10", 1234.5, 3);
        Talon(301, 30, QVariant(), "4201", QVariant(), 10, 3);
        Talon(302, 31, 1, "4201", QVariant(), 20, 3);
        const auto log = [](const char* fecha, int orden, int pos, int remesa, int talon, const char* texto) {
            Exec("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
                 " VALUES (?, ?, ?, ?, ?, ?)",
                 {fecha, orden, pos, remesa, talon, texto});
        };
        log("2026-03-05", 2, 0, 30, 300, "Aviso uno");
        log("2026-03-05", 2, 1, 30, 301, "Aviso dos");
        log("2026-03-05", 2, 2, 31, 302, "Aviso de la otra empresa");
        log("2026-03-05", 1, 0, 30, 300, "Aviso de otra ejecucion");
        log("2026-05-03", 2, 0, 30, 300, "Aviso de otro dia");
        log("2026-03-05", 2, 3, 30, 999, "Aviso de un documento borrado");

        const QString ruta = entorno->carpeta.filePath(QStringLiteral("log.pdf"));
        CInformes(ruta).InfLogImportaciones(QStringLiteral("05/03/2026"), 2);
        const Pdf pdf = Leer(ruta);
        QVERIFY(pdf.Tiene(QStringLiteral("Zidurad ed Izedire Quorvel: Informe de LogImportaciones")));
        QVERIFY(pdf.Tiene(QStringLiteral("Fecha Log:\\s+05/03/2026")));
        QVERIFY(pdf.Tiene(QStringLiteral("Orden:\\s+2\\n")));
        QVERIFY(pdf.Tiene(QStringLiteral("Remesa\\s+Clave Cliente\\s+Cuenta Cliente\\s+Fecha Vto.\\s+Importe\\s+Descripción del Error")));
        QCOMPARE(LineaCon(pdf.texto, QStringLiteral("Aviso uno")),
                 QStringLiteral("REMESA LOG C1 2100.0418.45.0200051332 10/02/2026 1.234,50 Aviso uno"));
        QCOMPARE(LineaCon(pdf.texto, QStringLiteral("Aviso dos")), QStringLiteral("REMESA LOG - - 10,00 Aviso dos"));
        QVERIFY(!pdf.Tiene(QStringLiteral("otra empresa|otra ejecucion|otro dia|borrado")));

        // A date that is no date comes back with the operation's source.
        try {
            CInformes(ruta).InfLogImportaciones(QStringLiteral("no es fecha"), 2);
            QFAIL("expected an error");
        } catch (const AppError& e) {
            QCOMPARE(e.Source, QStringLiteral(" CInformes.InfLogImportaciones "));
        }
    }

    // One letter per remittance with active documents; threshold texts by type; dates day
    // first under an English locale; the ids list refused when empty or malformed.
    void cartaPorRemesa() {
        LocalePorDefecto ingles(kIngles);
        DetectarFormatoFecha();
        QCOMPARE(gstrFormatoFecha, QStringLiteral("mm/dd/yyyy"));
        Cliente("C1", "ZAPATERIA ALONSO");
        Cuenta(1, "C1", kCuenta1);
        Cuenta(2, "C1", QStringLiteral("12345"));
        Remesa(40, kEmpresa, "CARTA B", "OET", "2026-03-05", "2026-03-02");
        Remesa(41, kEmpresa, "CARTA A", "OET", "2026-03-05", "2026-03-01");
        Remesa(42, kEmpresa, "CARTA SIN ACTIVOS", "OET");
        Talon(400, 40, 1, "8201", "2026-04-07", 1000, 1, "4000001");
        Talon(401, 40, 2, "4201", QVariant(), 500.25, 1, "4000002");
        Talon(402, 40, 1, "4201", QVariant(), 99, 2, "4000003");
        Talon(410, 41, 1, "4201", QVariant(), 20, 1, "4100001");
        Talon(420, 42, 1, "4201", QVariant(), 30, 3, "4200001");

        const QString ruta = entorno->carpeta.filePath(QStringLiteral("carta.pdf"));
        CInformes(ruta).InformeCartaRpt(QStringLiteral(" 40~41~42~ "), kEmpresa, QStringLiteral("0999"), QStringLiteral("0001"),
                                        QStringLiteral("12"), QStringLiteral("0123456789"), QStringLiteral("03/05/2026"),
                                        QStringLiteral("OET"));
        Pdf pdf = Leer(ruta);
        QCOMPARE(pdf.paginas, 2);
        // Letters in description order.
        QVERIFY(pdf.Pagina(1).join('\n').contains(QStringLiteral("4100001")));
        QVERIFY(pdf.Pagina(2).join('\n').contains(QStringLiteral("4000001")));
        QVERIFY(!pdf.Tiene(QStringLiteral("4000003|4200001")));
        QCOMPARE(pdf.Veces(QStringLiteral("REMESAS DE CHEQUES INFERIORES A 3.000 EUROS")), 2);
        QVERIFY(pdf.Tiene(QStringLiteral("Para entregar en cualquier oficina Corvanta")));
        QVERIFY(pdf.Tiene(QStringLiteral("Fecha: 12/14/2026")));
        QVERIFY(pdf.Tiene(QStringLiteral("Fecha de Proceso:\\s+05/03/2026")));
        QVERIFY(pdf.Tiene(QStringLiteral("Fecha de Alta:\\s+02/03/2026")));
        QVERIFY(pdf.Tiene(QStringLiteral("Nº Documentos:\\s+2\\s+Cuenta:\\s+0999-0001-12-0123456789")));
        QVERIFY(pdf.Tiene(QStringLiteral("Importe Total:\\s+1,500.25")));
        QCOMPARE(LineaCon(pdf.texto, QStringLiteral("4000001")), QStringLiteral("4000001 2100 0418 0200051332 07/04/2026 S 1,000.00"));
        QCOMPARE(LineaCon(pdf.texto, QStringLiteral("4000002")), QStringLiteral("4000002 S 500.25"));
        QVERIFY(pdf.Tiene(QStringLiteral("Muy Señores Nuestros:")));
        QVERIFY(pdf.Tiene(QStringLiteral("<0999/0001/12/0123456789>")));
        QCOMPARE(pdf.Veces(QStringLiteral("TALLERES DEL NORTE SL")), 2);

        CInformes(ruta).InformeCartaRpt(QStringLiteral("41~"), kEmpresa, QStringLiteral("0999"), QStringLiteral("0001"),
                                        QStringLiteral("12"), QStringLiteral("0123456789"), QStringLiteral("03/05/2026"),
                                        QStringLiteral("OEN"));
        pdf = Leer(ruta);
        QCOMPARE(pdf.paginas, 1);
        QVERIFY(pdf.Tiene(QStringLiteral("REMESAS DE CHEQUES SUPERIORES A 3.000 EUROS")));
        QVERIFY(pdf.Tiene(QStringLiteral("Para entregar en oficina <0001>")));

        // A process date that is no date does not stop the letter: it prints as given.
        for (const QString& fecha : {QString(), QStringLiteral("sin fecha")}) {
            CInformes(ruta).InformeCartaRpt(QStringLiteral("41~"), kEmpresa, QStringLiteral("0999"), QStringLiteral("0001"),
                                            QStringLiteral("12"), QStringLiteral("0123456789"), fecha, QStringLiteral("OET"));
            pdf = Leer(ruta);
            QCOMPARE(pdf.paginas, 1);
            QVERIFY(pdf.Tiene(QStringLiteral("4100001")));
            QCOMPARE(LineaCon(pdf.texto, QStringLiteral("Fecha de Proceso:")),
                     (QStringLiteral("Oficina: 0001 Fecha de Proceso: ") + fecha).trimmed());
        }

        for (const char* lista : {"", "   ", "41", "~", "41~x~", "41;1~", "41~~"}) {
            try {
                CInformes(ruta).InformeCartaRpt(QString::fromLatin1(lista), kEmpresa, {}, {}, {}, {},
                                                QStringLiteral("03/05/2026"), QStringLiteral("OET"));
                QFAIL(lista);
            } catch (const AppError& e) {
                QCOMPARE(e.Source, QStringLiteral(" CInformes.InformeCartaRpt "));
                QVERIFY2(e.Description.contains(QStringLiteral("mal formada")), qPrintable(e.Description));
            }
        }
    }

    // The preview: the report's pages drawn on request, its PDF button saving the report (a
    // name typed without ".pdf" gets it; an existing file is replaced only after the question
    // about that name: No shows the box again, Yes replaces it), an error of the data reaching
    // the caller after the preview is gone.
    void vistaPrevia() {
        Remesa(50, kEmpresa, "PREVIA", "OET");
        Talon(500, 50, QVariant(), "4201", QVariant(), 12.5, 1, "5000001");
        InstalarVistaPreviaInformes();
        const QString ruta = entorno->carpeta.filePath(QStringLiteral("previa.pdf"));
        const QString tecleado = entorno->carpeta.filePath(QStringLiteral("previa"));
        ScriptedMessages& mensajes = entorno->sesion.mensajes;
        mensajes.files.enqueue(tecleado);
        QByteArray trasNo;
        QString pregunta, tituloPregunta, propuesto;
        int preguntas = 0;
        QString titulo;
        QTimer espera;
        EnLaVistaPrevia(espera, [&](QPrintPreviewDialog* d) {
            titulo = d->objectName() + QLatin1Char('/') + d->windowTitle();
            Vista(d);
            if (auto* pdf = d->findChild<QAction*>(QStringLiteral("GuardarPdf"))) {
                pdf->trigger();  // a new file: no question
                const qsizetype antes = mensajes.shown.size();
                QFile f(ruta);
                if (f.open(QIODevice::WriteOnly)) f.write("el viejo");
                f.close();
                mensajes.files.enqueue(tecleado);
                mensajes.answers.enqueue(MsgAnswer::No);
                mensajes.files.enqueue(QString());  // the box again, cancelled
                pdf->trigger();
                QFile leido(ruta);
                if (leido.open(QIODevice::ReadOnly)) trasNo = leido.readAll();
                leido.close();
                preguntas = int(mensajes.shown.size() - antes);
                if (preguntas > 0) {
                    pregunta = mensajes.shown.last().text;
                    tituloPregunta = mensajes.shown.last().title;
                }
                propuesto = mensajes.fileRequests.last().fileName;
                mensajes.files.enqueue(tecleado);
                mensajes.answers.enqueue(MsgAnswer::Yes);
                pdf->trigger();
            }
        });
        CInformes().intGetInfTalonesRemesasActRpt(1, 1, 0, 0, {}, QStringLiteral("OET"));
        QCOMPARE(titulo, QStringLiteral("VistaPreviaInforme/Zidurad ed Izedire Quorvel. Informe de Talones"));
        QCOMPARE(preguntas, 1);
        QCOMPARE(pregunta, QStringLiteral("El archivo ") + ruta + QStringLiteral("  ya existe.\r\n¿Desea sobreescribirlo?"));
        QCOMPARE(tituloPregunta, QStringLiteral("Creacion de fichero"));
        QCOMPARE(trasNo, QByteArray("el viejo"));
        QCOMPARE(propuesto, ruta);
        const Pdf pdf = Leer(ruta);
        QCOMPARE(pdf.paginas, 1);
        QVERIFY(pdf.Tiene(QStringLiteral("5000001")));

        // No preview installed: a clear error, with the operation's source.
        InstalarPresentadorInformes({});
        try {
            CInformes().InfClientesActRpt(0);
            QFAIL("expected an error");
        } catch (const AppError& e) {
            QCOMPARE(e.Source, QStringLiteral(" CInformes.InfClientesActRpt "));
        }
    }

    // Another program saves a file under the name just as the PDF is put in place: when the
    // box asked nothing (the name was free then), the question is asked now about that file
    // (No keeps it and shows the box again; Sí replaces it); after a Sí given in the box, the
    // PDF replaces whatever is there without a second question. Nothing is left beside it.
    void pdfConUnNombreQueSeOcupaAlGuardar_data() {
        QTest::addColumn<bool>("existia");
        QTest::addColumn<int>("respuesta");  // to the question asked once the PDF is complete
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<bool>("queda");  // the other program's file stays
        QTest::newRow("libre, No") << false << int(MsgAnswer::No) << 1 << true;
        QTest::newRow("libre, Sí") << false << int(MsgAnswer::Yes) << 1 << false;
        QTest::newRow("Sí en la caja") << true << -1 << 1 << false;
    }
    void pdfConUnNombreQueSeOcupaAlGuardar() {
        QFETCH(bool, existia);
        QFETCH(int, respuesta);
        QFETCH(int, preguntas);
        QFETCH(bool, queda);
        Remesa(50, kEmpresa, "PREVIA", "OET");
        Talon(500, 50, QVariant(), "4201", QVariant(), 12.5, 1, "5000001");
        InstalarVistaPreviaInformes();
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("previa.pdf"));
        const auto leer = [&] {
            QFile f(ruta);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const auto escribir = [&](const QByteArray& b) {
            QFile f(ruta);
            return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
        };
        if (existia) QVERIFY(escribir("el viejo"));
        ScriptedMessages& mensajes = entorno->sesion.mensajes;
        mensajes.files.enqueue(ruta);
        if (existia) mensajes.answers.enqueue(MsgAnswer::Yes);  // the box's question
        if (respuesta >= 0) mensajes.answers.enqueue(MsgAnswer(respuesta));
        mensajes.files.enqueue(QString());  // the box again, if shown: cancelled
        QByteArray alPreguntar;
        mensajes.alMostrar = [&](const MsgRequest& m) {
            if (m.title == OverwriteTitle()) alPreguntar = leer();
        };
        bool otro = false;
        MotorInforme::FijarGanchoPruebaColocar([&](const QString& r) { otro = r == ruta && escribir("el otro"); });
        QTimer espera;
        EnLaVistaPrevia(espera, [](QPrintPreviewDialog* d) {
            if (auto* pdf = d->findChild<QAction*>(QStringLiteral("GuardarPdf"))) pdf->trigger();
        });
        CInformes().intGetInfTalonesRemesasActRpt(1, 1, 0, 0, {}, QStringLiteral("OET"));
        MotorInforme::FijarGanchoPruebaColocar({});
        mensajes.alMostrar = {};
        QVERIFY(otro);
        QCOMPARE(int(mensajes.shown.size()), preguntas);
        QCOMPARE(mensajes.shown.last().text, OverwriteQuestion(ruta));
        QCOMPARE(alPreguntar, existia ? QByteArray("el viejo") : QByteArray("el otro"));
        QCOMPARE(int(mensajes.fileRequests.size()), respuesta == int(MsgAnswer::No) ? 2 : 1);
        QCOMPARE(mensajes.fileRequests.last().fileName, respuesta == int(MsgAnswer::No) ? ruta : QStringLiteral("informe.pdf"));
        if (queda) {
            QCOMPARE(leer(), QByteArray("el otro"));
        } else {
            const Pdf pdf = Leer(ruta);
            QCOMPARE(pdf.paginas, 1);
            QVERIFY(pdf.Tiene(QStringLiteral("5000001")));
        }
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("previa.pdf")});
    }

    // The same with the real boxes, from the keyboard: "Guardar PDF" by its key (Ctrl+G), the
    // file box filled in and accepted with Enter, another
    // program saves under the name as the PDF is put in place, and the question about that
    // file comes as the active window (no progress box over it) and is answered "Sí" with the
    // keyboard. The PDF takes the name.
    void pdfConUnNombreQueSeOcupaAlGuardarConLasCajasReales() {
        Remesa(50, kEmpresa, "PREVIA", "OET");
        Talon(500, 50, QVariant(), "4201", QVariant(), 12.5, 1, "5000001");
        InstalarVistaPreviaInformes();
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("previa.pdf"));
        CajasReales cajas;
        cajas.Tecla(OverwriteQuestion(ruta), Qt::Key_S);
        IntervalosInactividad intervalos = Intervalos();
        intervalos.progresoInforme = 0;
        FijarIntervalos(intervalos);
        // The file box, as the clerk fills it in.
        int cajasDeFichero = 0;
        QTimer dialogo;
        dialogo.setInterval(10);
        connect(&dialogo, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            ++cajasDeFichero;
            d->selectFile(ruta);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Return);
        });
        dialogo.start();
        bool otro = false;
        MotorInforme::FijarGanchoPruebaColocar([&](const QString& r) {
            QFile f(r);
            otro = r == ruta && f.open(QIODevice::WriteOnly) && f.write("el otro") == 7;
        });
        QTimer espera;
        EnLaVistaPrevia(espera, [](QPrintPreviewDialog* d) {
            // The tool bar takes no focus: its key reaches "Guardar PDF".
            QApplication::setActiveWindow(d);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_G, Qt::ControlModifier);
        });
        CInformes().intGetInfTalonesRemesasActRpt(1, 1, 0, 0, {}, QStringLiteral("OET"));
        MotorInforme::FijarGanchoPruebaColocar({});
        dialogo.stop();
        QVERIFY(otro);
        QCOMPARE(cajasDeFichero, 1);
        QCOMPARE(cajas.Textos(), QStringList{OverwriteQuestion(ruta)});
        QCOMPARE(cajas.cajas.first().titulo, OverwriteTitle());
        QVERIFY2(cajas.TodasALaVista(), "the question was under the progress box or did not answer to its keys");
        const Pdf pdf = Leer(ruta);
        QCOMPARE(pdf.paginas, 1);
        QVERIFY(pdf.Tiene(QStringLiteral("5000001")));
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("previa.pdf")});
    }

private:
    // Runs `accion` on the preview once it shows (the progress of the layout may come and go
    // first), then closes the preview.
    void EnLaVistaPrevia(QTimer& espera, std::function<void(QPrintPreviewDialog*)> accion) {
        espera.setInterval(20);
        connect(&espera, &QTimer::timeout, this, [&espera, accion] {
            auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            espera.stop();
            accion(d);
            d->reject();
        });
        espera.start();
    }

    std::unique_ptr<EntornoInformes> entorno;
};

QTEST_MAIN(TstInformes)
#include "tst_Informes.moc"
