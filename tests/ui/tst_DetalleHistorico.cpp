// Send-file viewer: a generated two-block file previewed (first node chosen, the other
// block's rows hidden, the company data in the labels), a skipped type, a document before
// any header, a key with "-" left without name; the import window's Previsualizar opening
// it with the path as typed, and doing nothing for a path that names no file.
#include "app/Globals.h"
#include "app/ui/KitVentana.h"
#include "importacion/ui/CajaIncidencias.h"
#include "programa/ui/RegistroVentanas.h"
#include "reports/FrmDetalleHistorico.h"
#include "reports/ModeloPreview.h"
#include "sendfile/FrmImportacion.h"
#include "support/EnvioPrueba.h"
#include "support/LocalePrueba.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QBuffer>
#include <QFile>
#include <QRadioButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace EnvioPrueba;

namespace {

// Writes the bytes to a file of that name in the test's temporary folder and returns its path; a
// file that cannot be opened stops the whole run, and the QFile closes when it goes out of scope,
// before the caller reads it.
QString Escribir(const QTemporaryDir& dir, const char* nombre, const QByteArray& datos) {
    const QString ruta = dir.filePath(QString::fromLatin1(nombre));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", nombre);
    f.write(datos);
    return ruta;
}

// The texts of one column of the rows shown.
QStringList Visibles(const QTableView* t, int col) {
    QStringList l;
    for (int r = 0; r < t->model()->rowCount(); ++r) l << t->model()->index(r, col).data().toString();
    return l;
}

// Only top-level items are read, so the tree's nodes are compared by the first column's text, one
// per remittance block.
QStringList Nodos(const QTreeWidget* t) {
    QStringList l;
    for (int i = 0; i < t->topLevelItemCount(); ++i) l << t->topLevelItem(i)->text(0);
    return l;
}

// Both clients are shared by the generated files: ANA's data record appears in the first block,
// LUIS's only in the other company's block.
const ClientePrueba kAna = Cliente(QStringLiteral("CLI1"), QStringLiteral("ANA"));
const ClientePrueba kLuis = Cliente(QStringLiteral("CLI2"), QStringLiteral("LUIS"));

// Amounts are in cents: 12550 and 840 show as 125,50 and 8,40, and the first footer's 13390 is
// their sum; the other company's 123456789 shows as 1.234.567,89.
QByteArray DosBloques() {
    const EmpresaPrueba otra = Ordenante(QStringLiteral("A58818501"));
    return Fichero({Cabecera(QStringLiteral("QVT")), Documento(QStringLiteral("12"), 12550, kAna), DatosCliente(kAna),
                    Referencia(kAna), Documento(QStringLiteral("13"), 840, kLuis), Pie(13390, 2, 5),
                    Cabecera(QStringLiteral("OET")), Documento(QStringLiteral("99"), 100, kAna), Pie(100, 1, 3),
                    Cabecera(QStringLiteral("QVT"), QDate(2026, 1, 2), otra),
                    Documento(QStringLiteral("7"), 123456789, kLuis, otra), DatosCliente(kLuis, otra),
                    Pie(123456789, 1, 4, otra)});
}

}  // namespace

class TstDetalleHistorico : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh locale, session and temporary folder, so files and messages never
    // carry over.
    void init() {
        locale = std::make_unique<LocalePorDefecto>(kEspanol);
        sesion = std::make_unique<SesionPrueba>();
        dir = std::make_unique<QTemporaryDir>();
    }
    // The inactivity setting is put back to zero because ficheroDeDosBloques sets it to 5.
    void cleanup() {
        dir.reset();
        sesion.reset();
        locale.reset();
        glngInactividad = 0;
    }

    // The generated file of the history: two QVT blocks around an OET one.
    void ficheroDeDosBloques() {
        const QString ruta = Escribir(*dir, "envio.csb", DosBloques());
        // The counter starts at 3 so that its drop to 0 after the preview proves the viewer resets
        // it.
        glngInactividad = 5;
        glngContadorInactividad = 3;
        QTimer tmr;
        bool visto = false;
        // The checks run inside the callback while the modal viewer is open; visto proves the
        // callback ran at all.
        AlAbrirse([&](QDialog* d) {
            auto* w = qobject_cast<FrmDetalleHistorico*>(d);
            QVERIFY(w);
            visto = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("Visor de Pagos"));
            QCOMPARE(w->LblExtracto->text(), QStringLiteral("Extracto de datos de"));
            // The label shows the display name passed to Previsualizar, not the temporary path the
            // data was read from.
            QCOMPARE(w->LblArchivo->text(), QStringLiteral("c:\\envio.csb"));
            QCOMPARE(w->lblIdOrdenante->text(), QStringLiteral("CÓDIGO EMPRESA"));
            QCOMPARE(w->LblCFGeneracion->text(), QStringLiteral("FECHA GENERACIÓN"));
            QCOMPARE(w->sprTalones->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Num. Documento"));
            QCOMPARE(w->sprTalones->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Cuenta Cliente"));
            QVERIFY(w->sprTalones->isColumnHidden(4));
            // Only the two QVT blocks get nodes: the OET block in between is skipped because QVT
            // was asked for alone.
            QCOMPARE(Nodos(w->trwRemesas), (QStringList{"R1", "R2"}));
            QCOMPARE(w->trwRemesas->currentItem(), w->trwRemesas->topLevelItem(0));
            QCOMPARE(w->LblOrdenante->text(), QStringLiteral("B12345674"));
            QCOMPARE(w->LblcccOrdenante->text(), QStringLiteral("0999.0001.47.0123456789"));
            QCOMPARE(w->LblFechaGeneracion->text(), QStringLiteral("14/12/2026"));
            QCOMPARE(Visibles(w->sprTalones, 0), (QStringList{"0000012", "0000013"}));
            // Document 13 is LUIS's, whose data record only comes in the other company's block, so
            // its name is empty here.
            QCOMPARE(Visibles(w->sprTalones, 1), (QStringList{QStringLiteral("ANA").leftJustified(35), QString()}));
            QCOMPARE(Visibles(w->sprTalones, 3), (QStringList{"125,50", "8,40"}));
            // Rows 1 and 2, the first block's documents, are shown; row 3, document 7 of the other
            // block, stays hidden.
            QVERIFY(!w->FilaOculta(1) && !w->FilaOculta(2) && w->FilaOculta(3));

            // The other block, chosen as a user does.
            QTreeWidgetItem* r2 = w->trwRemesas->topLevelItem(1);
            // Setting the current item is how a user's choice reaches the viewer, which then swaps
            // the labels and hidden rows to the second block.
            w->trwRemesas->setCurrentItem(r2);
            QCOMPARE(w->LblOrdenante->text(), QStringLiteral("A58818501"));
            QCOMPARE(w->LblFechaGeneracion->text(), QStringLiteral("02/01/2026"));
            QCOMPARE(Visibles(w->sprTalones, 0), (QStringList{"0000007"}));
            QCOMPARE(Visibles(w->sprTalones, 3), (QStringList{"1.234.567,89"}));
            QVERIFY(w->FilaOculta(1) && w->FilaOculta(2) && !w->FilaOculta(3));
            w->CmdAceptar->click();
            QVERIFY(!w->isVisible());
        });
        QVERIFY(FrmDetalleHistorico::Previsualizar(nullptr, &tmr, ruta, QStringLiteral("QVT"), false,
                                                   QStringLiteral("c:\\envio.csb"), QStringLiteral("T")));
        QVERIFY(visto);
        // The timer handed to Previsualizar must be left running after the viewer closes.
        QVERIFY(tmr.isActive());
        QCOMPARE(glngContadorInactividad, 0L);
        QVERIFY(sesion->mensajes.shown.isEmpty());
    }

    // A document before any header gets a node of its own without company data; a key with
    // "-" gets no name; the OET block asked for alone; every block in the clients preview.
    void casosDelLector() {
        const ClientePrueba guion = Cliente(QStringLiteral("A-1"), QStringLiteral("CON GUION"));
        // The first document comes before any header, and the OET block follows it.
        const QByteArray datos =
            Fichero({Documento(QStringLiteral("1"), 100, guion), DatosCliente(guion), Cabecera(QStringLiteral("OET")),
                     Documento(QStringLiteral("2"), 200, kAna), DatosCliente(kAna), Pie(200, 1, 4)});
        FrmDetalleHistorico w;
        ContenidoPreview c;
        {
            QBuffer b;
            b.setData(datos);
            b.open(QIODevice::ReadOnly);
            // The last argument false reads only the QVT type, so the OET block yields no node.
            PreviewEnvio(c).LeerImportacionPreview(b, {}, {}, QStringLiteral("QVT"), false);
        }
        w.Cargar(std::move(c));
        QCOMPARE(Nodos(w.trwRemesas), (QStringList{"R1"}));  // the OET block is skipped
        QCOMPARE(w.LblOrdenante->text(), QString());
        // An empty account still gets its three dot separators.
        QCOMPARE(w.LblcccOrdenante->text(), QStringLiteral("..."));
        QCOMPARE(w.LblFechaGeneracion->text(), QString());
        QCOMPARE(Visibles(w.sprTalones, 0), (QStringList{"0000001"}));
        // The key "A-1" holds a "-", so its data record gives the row no name.
        QCOMPARE(Visibles(w.sprTalones, 1), (QStringList{QString()}));

        ContenidoPreview todos;
        {
            QBuffer b;
            b.setData(datos);
            b.open(QIODevice::ReadOnly);
            // With true every block is read, so the OET block becomes R2.
            PreviewEnvio(todos).LeerImportacionPreview(b, {}, {}, QStringLiteral("QVT"), true);
        }
        w.Cargar(std::move(todos));
        QCOMPARE(Nodos(w.trwRemesas), (QStringList{"R1", "R2"}));
        // The click handler is called directly, as the tree does when a node is clicked.
        w.trwRemesas_NodeClick(w.trwRemesas->topLevelItem(1));
        QCOMPARE(Visibles(w.sprTalones, 1), (QStringList{QStringLiteral("ANA").leftJustified(35)}));
        // R2's labels come from its own header, which names the default company.
        QCOMPARE(w.LblOrdenante->text(), QStringLiteral("B12345674"));
    }

    // A file that holds no remittance: no node, every row shown, empty labels.
    void sinNodos() {
        // The first record is a bare "99" line rather than a header, and the document after it
        // still yields no node.
        const QString ruta = Escribir(*dir, "suelto.csb",
                                      Fichero({QStringLiteral("99"), Documento(QStringLiteral("5"), 100, kAna)}));
        AlAbrirse([&](QDialog* d) {
            auto* w = qobject_cast<FrmDetalleHistorico*>(d);
            QCOMPARE(w->trwRemesas->topLevelItemCount(), 0);
            QCOMPARE(Visibles(w->sprTalones, 0), (QStringList{"0000005"}));
            QCOMPARE(w->LblOrdenante->text(), QString());
        });
        // No timer is passed here, and the real path doubles as the display name.
        QVERIFY(FrmDetalleHistorico::Previsualizar(nullptr, nullptr, ruta, QStringLiteral("QVT"), false, ruta,
                                                   QStringLiteral("T")));
    }

    // The import window's Previsualizar: the viewer with the path as typed; nothing at all
    // for a path that names no file.
    void desdeLaImportacion() {
        RegistrarVentanasPrincipal();
        const QString ruta = Escribir(*dir, "envio.csb", DosBloques());
        // The filter is cleared and messages emptied after the window is built, so the checks
        // below concern only the preview.
        gstrFicheroFiltro.clear();
        FrmImportacion imp(0, nullptr);
        sesion->mensajes.shown.clear();
        imp.optQVMenor->setChecked(true);
        // The path is padded with spaces to show that the viewer receives it exactly as typed.
        imp.TxtFichero->setText(QStringLiteral(" ") + ruta + QStringLiteral(" "));
        imp.txtRemesa->setText(QStringLiteral("DESTINO"));
        QVERIFY(imp.cmdPreview->isEnabled());
        bool visto = false;
        AlAbrirse([&](QDialog* d) {
            auto* w = qobject_cast<FrmDetalleHistorico*>(d);
            QVERIFY(w);
            visto = true;
            QCOMPARE(w->LblArchivo->text(), QStringLiteral(" ") + ruta + QStringLiteral(" "));
            QCOMPARE(Nodos(w->trwRemesas), (QStringList{"R1", "R2"}));
        });
        imp.cmdPreview->click();
        QVERIFY(visto);
        // The preview adds nothing to the incidents box beyond its heading.
        QCOMPARE(imp.txtIncidencias->toPlainText(), QStringLiteral("Incidencias\n"));
        QVERIFY(sesion->mensajes.shown.isEmpty());

        // A path in the test folder that was never written names no file.
        imp.TxtFichero->setText(dir->filePath(QStringLiteral("no.csb")));
        imp.cmdPreview->click();  // no file: nothing opens, nothing is said
        // No modal widget open means the viewer was never shown.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(sesion->mensajes.shown.isEmpty());
    }

private:
    std::unique_ptr<LocalePorDefecto> locale;
    std::unique_ptr<SesionPrueba> sesion;
    // The folder is owned per test and reset in cleanup before the session.
    std::unique_ptr<QTemporaryDir> dir;
};

QTEST_MAIN(TstDetalleHistorico)
#include "tst_DetalleHistorico.moc"
