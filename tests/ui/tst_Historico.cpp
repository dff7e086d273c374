// History viewer: the list of a remittance's send files, all or between two days (both
// included), the refused range, the criterion options, and opening a copy: the viewer with
// the blocks of the remittance's type, a deleted copy's messages with no viewer, and an
// error told as "Error n: desc" with the window still usable.
#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/KitVentana.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "programa/ui/RegistroVentanas.h"
#include "reports/FrmConsultaLog.h"
#include "reports/FrmDetalleHistorico.h"
#include "reports/FrmHistorico.h"
#include "support/EnvioPrueba.h"
#include "support/LocalePrueba.h"
#include "support/OtraCopia.h"
#include "support/SesionPrueba.h"
#include "support/TeclasFecha.h"
#include "support/VentanasPrueba.h"

#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace EnvioPrueba;

namespace {

const QDate kHoy(2026, 12, 14);
void Exec(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }

}  // namespace

class TstHistorico : public QObject {
    Q_OBJECT
private slots:
    void init() {
        locale = std::make_unique<LocalePorDefecto>(kEspanol);
        sesion = std::make_unique<SesionPrueba>();
        gstrIdOrdenante = QStringLiteral("B12345674");
        dir = std::make_unique<QTemporaryDir>();
        EstablecerRelojFechas([] { return kHoy; });
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo) VALUES (1, 'B12345674', 'R', 'QVT')");
        // Three copies of remittance 1 (10, 12 and 14 December) and one of another remittance.
        const struct {
            int id;
            const char* dia;
            const char* nombre;
            int remesa;
        } copias[] = {{1, "2026-12-10", "E20261210.csb", 1},
                      {2, "2026-12-12", "E20261212.csb", 1},
                      {3, "2026-12-14", "E20261214.csb", 1},
                      {4, "2026-12-12", "OTRA.csb", 2}};
        for (const auto& c : copias) {
            const QString ruta = dir->filePath(QString::fromLatin1(c.nombre));
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const ClientePrueba ana = Cliente(QStringLiteral("CLI1"), QStringLiteral("ANA"));
            f.write(Fichero({Cabecera(QStringLiteral("QVT")), Documento(QString::number(c.id), 100, ana),
                             DatosCliente(ana), Pie(100, 1, 4), Cabecera(QStringLiteral("OET")),
                             Documento(QStringLiteral("99"), 100, ana), Pie(100, 1, 3)}));
            Exec("INSERT INTO Historicos (IdHistorico, FechaGeneracion, Descripcion) VALUES (?, ?, ?)",
                 {c.id, QString::fromLatin1(c.dia), ruta});
            Exec("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (?, ?)", {c.remesa, c.id});
        }
    }
    void cleanup() {
        w.reset();
        dir.reset();
        sesion.reset();
        locale.reset();
        EstablecerRelojFechas({});
    }

    // Opening lists every copy of the remittance; the pickers wait on today, disabled.
    void carga() {
        Abrir(1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Relación de Históricos"));
        QCOMPARE(w->sprHistorico->GetText(1, 0), QStringLiteral("Archivo"));
        QCOMPARE(w->sprHistorico->GetText(2, 0), QStringLiteral("Fecha Generación"));
        QCOMPARE(w->FraParam->title(), QStringLiteral("Parametrización"));
        QCOMPARE(w->OptCriterio0->text(), QStringLiteral("Ver todos los disponibles"));
        QCOMPARE(w->LblAnd->text(), QStringLiteral("y"));
        QVERIFY(w->OptCriterio0->isChecked());
        QCOMPARE(Columna(w->sprHistorico, 2), (QStringList{"10/12/2026", "12/12/2026", "14/12/2026"}));
        QVERIFY(w->sprHistorico->GetText(1, 1).endsWith(QStringLiteral("E20261210.csb")));
        QVERIFY(w->CmdAceptar->isEnabled());
        QCOMPARE(w->dtpFechaIni->date(), kHoy);
        QVERIFY(!w->dtpFechaIni->isEnabled() && !w->dtpFechaFin->isEnabled());
        QCOMPARE(w->dtpFechaIni->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        w->show();
        Vista(w.get());

        w.reset();
        Abrir(0);  // no remittance chosen
        QCOMPARE(w->sprHistorico->MaxRows(), 0);
        QVERIFY(!w->CmdAceptar->isEnabled());
        QVERIFY(sesion->mensajes.shown.isEmpty());
    }

    // "Between" lists the copies of the range, both days included; a reversed range is
    // refused and the list stays; "all" puts the pickers back without reloading.
    void rangoDeFechas() {
        Abrir(1);
        w->OptCriterio1->click();
        QVERIFY(w->dtpFechaIni->isEnabled() && w->dtpFechaFin->isEnabled());
        const struct {
            QDate ini, fin;
            QStringList dias;
        } casos[] = {{QDate(2026, 12, 10), QDate(2026, 12, 12), {"10/12/2026", "12/12/2026"}},
                     {QDate(2026, 12, 12), QDate(2026, 12, 12), {"12/12/2026"}},
                     {QDate(2026, 12, 11), QDate(2026, 12, 11), {}},
                     {QDate(2026, 12, 1), QDate(2026, 12, 31), {"10/12/2026", "12/12/2026", "14/12/2026"}}};
        for (const auto& c : casos) {
            w->dtpFechaIni->setDate(c.ini);
            w->dtpFechaFin->setDate(c.fin);
            w->cmdActualizar->click();
            QCOMPARE(Columna(w->sprHistorico, 2), c.dias);
            QCOMPARE(w->CmdAceptar->isEnabled(), !c.dias.isEmpty());
        }
        QVERIFY(sesion->mensajes.shown.isEmpty());

        w->dtpFechaIni->setDate(QDate(2026, 12, 13));
        w->dtpFechaFin->setDate(QDate(2026, 12, 12));
        w->cmdActualizar->click();
        QCOMPARE(sesion->mensajes.Texts(), QStringList{QStringLiteral("Rango de fechas no válido.")});
        QCOMPARE(sesion->mensajes.shown[0].icon, MsgIcon::Exclamation);
        QCOMPARE(sesion->mensajes.shown[0].title, QStringLiteral("Relación de Históricos"));
        QCOMPARE(w->sprHistorico->MaxRows(), 3);

        w->dtpFechaIni->setDate(QDate(2026, 12, 12));
        w->dtpFechaFin->setDate(QDate(2026, 12, 12));
        w->cmdActualizar->click();
        w->OptCriterio0->click();
        QCOMPARE(w->dtpFechaIni->date(), kHoy);
        QVERIFY(!w->dtpFechaIni->isEnabled());
        QCOMPARE(w->sprHistorico->MaxRows(), 1);  // until Actualizar
        w->cmdActualizar->click();
        QCOMPARE(w->sprHistorico->MaxRows(), 3);
    }

    // The two dates of "between" are the program's one date box, with its keys: the first, and
    // the second reached from it by Tab.
    void rangeDateKeys_data() { TeclasFecha::Tabla(); }
    void rangeDateKeys() {
        Entre();
        TeclasFecha::Comprobar(w->dtpFechaIni);
        TeclasFecha::Comprobar(w->dtpFechaFin);
    }

    // A range typed from the keyboard, Tab from one day to the other, is the range Alt+D lists;
    // a day still being typed is a date before the list is read.
    void aTypedRangeIsTheOneListed_data() {
        QTest::addColumn<QString>("teclas");  // in the first date, on its day: digits, 'T' Tab
        QTest::addColumn<QStringList>("dias");
        QTest::newRow("both days") << "10T12" << QStringList{"10/12/2026", "12/12/2026"};
        QTest::newRow("a day still being typed") << "1" << QStringList{"10/12/2026", "12/12/2026", "14/12/2026"};
    }
    void aTypedRangeIsTheOneListed() {
        QFETCH(QString, teclas);
        QFETCH(QStringList, dias);
        Entre();
        for (QChar c : teclas) {
            if (c == u'T') QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
            else QTest::keyClick(w->windowHandle(), c.toLatin1());
            Vaciar();
        }
        QTest::keyClick(w->windowHandle(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(Columna(w->sprHistorico, 2), dias);
        QVERIFY(sesion->mensajes.shown.isEmpty());
    }

    // Opening a copy shows the blocks of the remittance's type only; a deleted copy is told
    // and opens no viewer; the header row and a blank path do nothing.
    void abrirCopia() {
        Abrir(1);
        QString archivo;
        QStringList nodos;
        AlAbrirse([&](QDialog* d) {
            auto* v = qobject_cast<FrmDetalleHistorico*>(d);
            QVERIFY(v);
            archivo = v->LblArchivo->text();
            for (int i = 0; i < v->trwRemesas->topLevelItemCount(); ++i) nodos << v->trwRemesas->topLevelItem(i)->text(0);
        });
        w->sprHistorico->SetActiveCell(1, 2);
        w->CmdAceptar->click();
        QCOMPARE(archivo, w->sprHistorico->GetText(1, 2));
        QCOMPARE(nodos, QStringList{QStringLiteral("R1")});

        // Enter on the grid opens the row under the cursor.
        archivo.clear();
        AlAbrirse([&](QDialog* d) { archivo = qobject_cast<FrmDetalleHistorico*>(d)->LblArchivo->text(); });
        w->sprHistorico->SetActiveCell(1, 1);
        QTest::keyClick(w->sprHistorico, Qt::Key_Return);
        QCOMPARE(archivo, w->sprHistorico->GetText(1, 1));

        QFile::remove(w->sprHistorico->GetText(1, 3));
        emit w->sprHistorico->DblClick(1, 3);
        QCOMPARE(sesion->mensajes.Texts(),
                 QStringList{QStringLiteral("La ruta del Archivo Histórico no es correcta.\r\nNo se puede mostrar el fichero.")});
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT COUNT(*) FROM Historicos")).toInt(), 4);

        emit w->sprHistorico->DblClick(1, 0);
        w->sprHistorico->SetText(1, 1, QStringLiteral("   "));
        emit w->sprHistorico->DblClick(1, 1);
        QCOMPARE(sesion->mensajes.shown.size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // An error while opening a copy is told with its number and the window stays usable.
    void errorAlAbrir() {
        Abrir(1);
        gobjConexion().Execute(QStringLiteral("DROP TABLE Remesas"), false);
        emit w->sprHistorico->DblClick(1, 1);
        QCOMPARE(sesion->mensajes.shown.size(), 1);
        QVERIFY2(sesion->mensajes.LastText().startsWith(QStringLiteral("Error ")), qPrintable(sesion->mensajes.LastText()));
        QVERIFY(sesion->mensajes.LastText().contains(QStringLiteral(": ")));
        QVERIFY(!QApplication::activeModalWidget());
        w->cmdActualizar->click();  // still answers
        QCOMPARE(w->sprHistorico->MaxRows(), 3);
        w->cmdCancelar->click();
        QVERIFY(!w->isVisible());
    }

    // While the viewer is open another copy deletes the remittance and gives its key to another
    // company's remittance, sent in a file of its own: opening a copy and Actualizar say the
    // remittance does not exist and list nothing, that company's send files least of all.
    void remesaDeOtraEmpresa() {
        Abrir(1);
        QCOMPARE(w->sprHistorico->MaxRows(), 3);
        {
            OtraCopia otra(sesion->db.Path());
            otra.Ejecutar(QStringLiteral("DELETE FROM Remesas_Historico WHERE IdRemesa = 1"));
            otra.Ejecutar(QStringLiteral("DELETE FROM Historicos WHERE IdHistorico <> 4"));
            otra.Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = 1"));
            QCOMPARE(otra.CrearRemesa(QStringLiteral("A87654321"), QStringLiteral("QVT"), QStringLiteral("Ajena")), 1.0);
            otra.Ejecutar(QStringLiteral("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (1, 4)"));
        }
        const QString abierta = VentanaModalDurante([&] { emit w->sprHistorico->DblClick(1, 1); });
        QVERIFY2(abierta.isEmpty(), qPrintable(abierta));
        QCOMPARE(sesion->mensajes.Texts(), QStringList{QStringLiteral("La remesa no existe.")});
        QCOMPARE(w->sprHistorico->MaxRows(), 0);
        QVERIFY(!w->CmdAceptar->isEnabled());
        w->cmdActualizar->click();
        QCOMPARE(w->sprHistorico->MaxRows(), 0);
        QCOMPARE(sesion->mensajes.LastText(), QStringLiteral("La remesa no existe."));
    }

    // The main window's "Históricos" and "Consulta log importaciones" open the two viewers.
    void desdeLaVentanaPrincipal() {
        RegistrarVentanasPrincipal();
        QVERIFY(VentanaRegistrada(QStringLiteral("FrmHistorico")) && VentanaRegistrada(QStringLiteral("FrmConsultaLog")));
        double remesa = -1;
        int filas = -1;
        AlAbrirse([&](QDialog* d) {
            auto* h = qobject_cast<FrmHistorico*>(d);
            QVERIFY(h);
            remesa = h->dblRemesa;
            filas = h->sprHistorico->MaxRows();
        });
        QVERIFY(AbrirVentana(QStringLiteral("FrmHistorico"), nullptr,
                             {{QStringLiteral("dblRemesa"), 1.0}, {QStringLiteral("strTipoRemesa"), QStringLiteral("QVT")}}));
        QCOMPARE(remesa, 1.0);
        QCOMPARE(filas, 3);
        bool log = false;
        AlAbrirse([&](QDialog* d) { log = qobject_cast<FrmConsultaLog*>(d) != nullptr; });
        QVERIFY(AbrirVentana(QStringLiteral("FrmConsultaLog"), nullptr));
        QVERIFY(log);
    }

private:
    void Abrir(double remesa) { w = std::make_unique<FrmHistorico>(remesa, QStringLiteral("QVT")); }
    // Remittance 1 shown and active in "between", the focus in the first date on its day.
    void Entre() {
        Abrir(1);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->OptCriterio1->click();
        w->dtpFechaIni->setFocus();
        QTRY_VERIFY(w->dtpFechaIni->hasFocus());
        w->dtpFechaIni->setSelectedSection(QDateTimeEdit::DaySection);
        Vaciar();
    }

    std::unique_ptr<LocalePorDefecto> locale;
    std::unique_ptr<SesionPrueba> sesion;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FrmHistorico> w;
};

QTEST_MAIN(TstHistorico)
#include "tst_Historico.moc"
