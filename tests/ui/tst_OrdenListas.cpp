// Every list that sorts on a click of its column header sorts names and descriptions in the
// Spanish order of the database, the printouts and the tree (the collation ESPANOL: accents
// and case do not count, "Ñ" after "N"), one click ascending and the next descending; the
// main window's two lists keep that order when they are loaded again.
#include "app/Globals.h"
#include "app/ui/Spread.h"
#include "clients/FrmMtoClientes.h"
#include "data/cConexion.h"
#include "documents/CTalonesCtrl.h"
#include "entry/FrmMantenimientoTalones.h"
#include "mainwindow/frmVTL.h"
#include "reports/FrmConsultaLog.h"
#include "reports/FrmInfTalones.h"
#include "sendfile/FrmExportacion.h"
#include "sendfile/FrmImportacion.h"
#include "support/FicherosPrueba.h"
#include "support/OrdenPrueba.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace OrdenPrueba;

namespace {
const QString kEmpresa = QStringLiteral("B12345674");
constexpr double kDocumentos = 100;  // the QVN remittance holding a document of every client

void Exec(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }

// The names of the column, in any order, are all there.
bool Contiene(const QStringList& columna) {
    for (const QString& n : Nombres())
        if (!columna.contains(n)) return false;
    return true;
}
}  // namespace

class tst_OrdenListas : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SesionPrueba> m_sesion;
    std::unique_ptr<QTemporaryDir> m_dir;
    QTimer m_inactividad;

    // Two clicks on the header of `col`, the column holding every name first, then in the
    // collation's order each time; false when not (the test has failed).
    static bool DosClicks(QTableView* t, int col) {
        const QStringList antes = Textos(t, col);
        if (!Contiene(antes)) {
            QTest::qFail(qPrintable(QStringLiteral("la columna no tiene los nombres: ") + antes.join(u',')), __FILE__, __LINE__);
            return false;
        }
        const QString d = ComprobarDosClicks(t, col, antes);
        if (!d.isEmpty()) QTest::qFail(qPrintable(d), __FILE__, __LINE__);
        return d.isEmpty();
    }

    static frmVTL* VentanaPrincipal() {
        auto* v = new frmVTL;
        v->show();
        Vaciar();
        return v;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    // Every name is a client with an account, an OET remittance with one active document, and
    // a line of one import run; the QVN remittance kDocumentos has a document of each client.
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_sesion->EmpresaDeVentana(kEmpresa, QStringLiteral("6000"));
        m_dir = std::make_unique<QTemporaryDir>();
        gstrFicheroFiltro = m_dir->filePath(QStringLiteral("filtro.txt"));
        QVERIFY(EscribirFichero(gstrFicheroFiltro, QByteArray("FILTRO CARACTERES\r\n164=n\r\n")));
        gstrFicheroTiposDoc = m_dir->filePath(QStringLiteral("TiposDocumento.ini"));
        QVERIFY(EscribirFichero(gstrFicheroTiposDoc,
                                QByteArray("[TIPOS VALIDOS]\r\nTipo1=42\r\n[TIPOS VISIBLES]\r\n4201=Cheque bancario\r\n")));
        Exec(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                            " VALUES (?, ?, 'Documentos', '2026-12-01', '2026-12-15', 'QVN', 0)"),
             {kDocumentos, kEmpresa});
        const QStringList nombres = Nombres();
        for (int i = 1; i <= nombres.size(); ++i) {
            const QString cliente = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)"), {cliente, nombres[i - 1]});
            Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)"),
                 {i, QStringLiteral("0049000100%1").arg(i, 10, 10, QLatin1Char('0')), cliente});
            Exec(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                " VALUES (?, ?, ?, '2026-12-01', '2026-12-15', 'OET', 100)"),
                 {i, kEmpresa, nombres[i - 1]});
            for (const double remesa : {double(i), kDocumentos})
                Exec(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe, NumDoc,"
                                    " Estado) VALUES (?, ?, ?, '4201', '2027-01-15', 100, ?, 1)"),
                     {remesa * 100 + i, remesa, i, QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))});
            Exec(QStringLiteral("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon,"
                                " Descripcion) VALUES ('2026-12-10', 1, ?, ?, ?, 'Aviso')"),
                 {i, i, i * 100.0 + i});
        }
        m_inactividad.setInterval(100000);
    }
    void cleanup() {
        Vaciar();
        m_sesion.reset();
        m_dir.reset();
    }

    // The main window's remittances of a type: sorted by a click, and so again after the
    // list is loaded again (another node clicked and this one again).
    void remesasDeLaVentanaPrincipal() {
        QPointer<frmVTL> v = VentanaPrincipal();
        QTreeWidgetItem* oet = v->tvwDatos->topLevelItem(0);
        QCOMPARE(oet->text(0), gstrEtiquetaOET);
        v->tvwDatos->setCurrentItem(oet);
        Spread* r = v->sprGrid[0];
        if (!DosClicks(r, 2)) return v->Descargar();
        const QStringList ordenadas = Textos(r, 2);
        v->tvwDatos->setCurrentItem(v->tvwDatos->topLevelItem(3));
        v->tvwDatos->setCurrentItem(oet);
        QCOMPARE(Textos(r, 2), ordenadas);
        v->Carga_Spr_remesas(gstrEtiquetaOET);
        QCOMPARE(Textos(r, 2), ordenadas);
        v->Descargar();
    }

    // The main window's documents by client (a list that reads its rows by key): sorted by a
    // click, and so again after the list is loaded again.
    void documentosDeLaVentanaPrincipal() {
        QPointer<frmVTL> v = VentanaPrincipal();
        QTreeWidgetItem* qvn = v->tvwDatos->topLevelItem(3);
        QCOMPARE(qvn->text(0), gstrEtiquetaQVN);
        qvn->setExpanded(true);
        v->tvwDatos->setCurrentItem(qvn->child(0));
        Spread* t = v->sprGrid[1];
        QVERIFY(t->isVisible());
        if (!DosClicks(t, 2)) return v->Descargar();
        Vista(v, QStringLiteral("OrdenListas_documentos_por_cliente"));
        const QStringList ordenadas = Textos(t, 2);
        v->Carga_Spr_Talones();
        QCOMPARE(Textos(t, 2), ordenadas);
        v->tvwDatos->setCurrentItem(qvn);
        v->tvwDatos->setCurrentItem(qvn->child(0));
        QCOMPARE(Textos(t, 2), ordenadas);
        v->Descargar();
    }

    // The remittances offered for a send file (a view over a model of its own).
    void remesasParaEnviar() {
        FrmExportacion w(&m_inactividad);
        QVERIFY(w.Cargar());
        w.show();
        Vaciar();
        DosClicks(w.SprRemesas, 2);
    }

    // The remittances offered as the target of an import.
    void remesasDeLaImportacion() {
        FrmImportacion w(0, &m_inactividad);
        w.show();
        w.optOtrasEntMenor->click();
        w.cmdBuscarRemesa->click();
        Vaciar();
        DosClicks(w.SprRemesas, 2);
    }

    // The remittances offered for the documents report.
    void remesasDelInforme() {
        FrmInfTalones w;
        w.show();
        w.optTipo[2]->click();
        Vaciar();
        DosClicks(w.SprRemesas, 2);
    }

    // The import-log viewer, by remittance.
    void visorDelLog() {
        FrmConsultaLog w;
        w.show();
        w.cboFecha->setCurrentIndex(0);
        emit w.cboFecha->activated(0);
        Vaciar();
        DosClicks(w.sprImporLog, 1);
    }

    // The clients window, by name.
    void clientes() {
        FrmMtoClientes w(nullptr, BorrarDocumentosCuenta);
        w.show();
        Vaciar();
        DosClicks(Hijo<Spread>(&w, "sprClientes"), 2);
    }

    // The client choice of the document entry window, by name.
    void clientesDeLaEntrada() {
        FrmMantenimientoTalones w(kDocumentos, 0);
        w.show();
        Vaciar();
        Hijo<QPushButton>(&w, "cmdSelCliente")->click();
        Vaciar();
        DosClicks(Hijo<Spread>(&w, "sprClientes"), 2);
    }
};

QTEST_MAIN(tst_OrdenListas)
#include "tst_OrdenListas.moc"
