// The report windows: the chooser opening both option windows in turn and its hover border;
// the documents report window's load state, type change, all-remittances box, grid clicks,
// refusals and the report it asks for, and its error message; the clients report window's
// order and error message; a report cancelled from its progress window; the main window's
// commands registered.
#include "app/Globals.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "programa/ui/RegistroVentanas.h"
#include "reports/CInformes.h"
#include "reports/FrmInfClientes.h"
#include "reports/FrmInfTalones.h"
#include "reports/frmElegirInforme.h"
#include "reports/ui/VistaPreviaInforme.h"
#include "support/LocalePrueba.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");

void Exec(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }

void Remesa(int id, const QString& empresa, const char* desc, const char* tipo) {
    Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
         " VALUES (?, ?, ?, '2026-03-01', '2026-03-05', ?, 100)",
         {id, empresa, desc, tipo});
}
void Talon(int id, int remesa, int estado) {
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, Importe, NumDoc, Estado) VALUES (?, ?, '4201', 10, '1234567', ?)",
         {id, remesa, estado});
}

// What the report service handed to the preview.
struct Informe {
    QString titulo;
    int filas = 0;
    Qt::CursorShape cursor = Qt::ArrowCursor;  // of the calling window while the report runs
};

}  // namespace

class TstVentanasInformes : public QObject {
    Q_OBJECT
private slots:
    void init() {
        locale = std::make_unique<LocalePorDefecto>(kEspanol);
        sesion = std::make_unique<SesionPrueba>();
        gstrIdOrdenante = kEmpresa;
        gstrImporteTruncable = QStringLiteral("3.000");
        gstrEtiquetaOET = QStringLiteral("Otras Entidades <= 3.000 €");
        Remesa(1, kEmpresa, "ZETA", "OET");
        Remesa(2, kEmpresa, "ALFA", "OET");
        Remesa(3, kEmpresa, "MEDIO", "OET");
        Remesa(4, kEmpresa, "GRANDE", "OEN");
        Remesa(5, QStringLiteral("OTRA"), "AJENA", "OET");
        Talon(10, 1, 1);
        Talon(11, 2, 1);
        Talon(12, 2, 3);
        Talon(13, 3, 2);
        Talon(14, 4, 1);
        informes.clear();
        InstalarPresentadorInformes([this](InformeBandas& inf) {
            if (fallo) throw *fallo;
            QWidget* llamante = QApplication::activeModalWidget();
            Informe i{inf.Tag, 0, llamante ? llamante->cursor().shape() : Qt::BlankCursor};
            RecordsetPtr rs = inf.origen();
            for (; !rs->IsEOF(); rs->MoveNext()) ++i.filas;
            informes << i;
        });
    }
    void cleanup() {
        InstalarPresentadorInformes({});
        fallo.reset();
        sesion.reset();
        locale.reset();
    }

    // The chooser opens the documents window, then (after it closes) the clients window.
    void elegirAbreAmbas() {
        frmElegirInforme w;
        w.show();
        Vista(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Informes"));
        QCOMPARE(w.cmdInformeTalones->text(), QStringLiteral("Ver informe de &Remesas"));
        QCOMPARE(w.cmdInformeBene->text(), QStringLiteral("Ver informe de &Clientes"));
        QCOMPARE(w.CmdCancelar->text(), QStringLiteral("&Cancelar"));
        QStringList abiertas;
        AlAbrirse([&](QDialog* d) { abiertas << d->objectName() + QLatin1Char('/') + d->windowTitle(); });
        w.cmdInformeTalones->click();
        AlAbrirse([&](QDialog* d) { abiertas << d->objectName() + QLatin1Char('/') + d->windowTitle(); });
        w.cmdInformeBene->click();
        QCOMPARE(abiertas, QStringList({QStringLiteral("FrmInfTalones/Remesas"), QStringLiteral("FrmInfClientes/Clientes")}));
        QVERIFY(w.isVisible());

        // Border style 4 while the pointer is over a report button, 0 again when it leaves.
        QCOMPARE(w.cmdInformeTalones->property("borderstyle").toInt(), 0);
        QEvent entra(QEvent::Enter), sale(QEvent::Leave);
        QApplication::sendEvent(w.cmdInformeTalones, &entra);
        QCOMPARE(w.cmdInformeTalones->property("borderstyle").toInt(), 4);
        QVERIFY(!w.cmdInformeTalones->isFlat());
        QApplication::sendEvent(w.cmdInformeTalones, &sale);
        QCOMPARE(w.cmdInformeTalones->property("borderstyle").toInt(), 0);
        QVERIFY(w.cmdInformeTalones->isFlat());

        // The space bar presses a report button; only Cancelar ignores it.
        abiertas.clear();
        AlAbrirse([&](QDialog* d) { abiertas << d->objectName(); });
        w.cmdInformeBene->setFocus();
        QTest::keyClick(w.cmdInformeBene, Qt::Key_Space);
        QCOMPARE(abiertas, QStringList{QStringLiteral("FrmInfClientes")});
        Vaciar();
        w.CmdCancelar->setFocus();
        QTest::keyClick(w.CmdCancelar, Qt::Key_Space);
        QVERIFY(w.isVisible());

        w.CmdCancelar->click();
        QVERIFY(!w.isVisible());
    }

    // The documents window: load state, refusals, the grid and the box, the reports it asks for.
    void talones() {
        FrmInfTalones w;
        w.show();
        Vista(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Remesas"));
        QCOMPARE(Hijo<QLabel>(&w, "LblRemesas")->text(), QStringLiteral("Selección de Remesas"));
        QVERIFY(Hijo<QLabel>(&w, "LblDesc")->text().startsWith(QStringLiteral("Seleccione el Tipo de Remesa")));
        QVERIFY(w.optTipo[2]->isChecked());
        QCOMPARE(w.optTipo[0]->text(), QStringLiteral("Corvanta <= 3.000 €"));
        QCOMPARE(w.optTipo[3]->text(), QStringLiteral("Otras Entidades > 3.000 €"));
        QCOMPARE(w.FraParametros->title(), QStringLiteral("Parámetros"));
        QCOMPARE(w.ChkRemesas->text(), QStringLiteral("Todas las Remesas"));
        QVERIFY(!w.ChkRemesas->isChecked() && w.ChkActivos->isChecked() && !w.chkErroneos->isChecked());
        QVERIFY(!w.chkDesactivados->isVisible());
        QCOMPARE(w.SprRemesas->GetText(2, 0), QStringLiteral("Remesas"));
        QCOMPARE(w.SprRemesas->GetText(3, 0), QStringLiteral("Importe total"));
        QCOMPARE(Columna(w.SprRemesas, 2), QStringList({"ALFA", "MEDIO", "ZETA"}));
        QCOMPARE(Columna(w.SprRemesas, 4), QStringList({"2", "3", "1"}));
        QVERIFY(w.SprRemesas->ColHidden(4) || w.SprRemesas->ColWidth(4) == 0);

        // Nothing selected; then no state chosen.
        w.CmdAceptar->click();
        QCOMPARE(sesion->mensajes.LastText(), QStringLiteral("Debe seleccionar alguna remesa para elaborar el informe."));
        QCOMPARE(sesion->mensajes.shown.last().title, QStringLiteral("Remesas"));
        QCOMPARE(sesion->mensajes.shown.last().icon, MsgIcon::Information);
        w.SprRemesas->SetSelModeSelected(1, true);
        w.ChkActivos->setChecked(false);
        w.CmdAceptar->click();
        QCOMPARE(sesion->mensajes.LastText(),
                 QStringLiteral("Debe seleccionar el tipo de documento que aparecerá en el informe."));
        QVERIFY(informes.isEmpty());

        // ALFA's documents of states 1 and 3.
        w.ChkActivos->setChecked(true);
        w.chkErroneos->setChecked(true);
        w.CmdAceptar->click();
        QCOMPARE(informes.size(), 1);
        QCOMPARE(informes[0].titulo, QStringLiteral("Zidurad ed Izedire Quorvel. Informe de Talones"));
        QCOMPARE(informes[0].filas, 2);
        QCOMPARE(informes[0].cursor, Qt::WaitCursor);
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);

        // The all-remittances box selects every row; a click on a data row unchecks it and
        // leaves nothing selected.
        w.ChkRemesas->click();
        QCOMPARE(w.SprRemesas->SelModeSelCount(), 3);
        w.CmdAceptar->click();
        QCOMPARE(informes.last().filas, 3);  // 10, 11, 12 (13 is deactivated)
        const QRect celda = w.SprRemesas->visualRect(w.SprRemesas->model()->index(1, 2));
        QTest::mouseClick(w.SprRemesas->viewport(), Qt::LeftButton, {}, celda.center());
        QVERIFY(!w.ChkRemesas->isChecked());
        QCOMPARE(w.SprRemesas->SelModeSelCount(), 0);

        // A header click sorts; a type change refills, keeping the box's choice.
        emit w.SprRemesas->Click(2, 0);
        emit w.SprRemesas->Click(2, 0);
        QCOMPARE(Columna(w.SprRemesas, 2).size(), 3);
        w.ChkRemesas->click();
        w.optTipo[3]->click();
        QCOMPARE(Columna(w.SprRemesas, 2), QStringList({"GRANDE"}));
        QCOMPARE(w.SprRemesas->SelModeSelCount(), 1);
        w.optTipo[0]->click();
        QCOMPARE(w.SprRemesas->MaxRows(), 0);
        const int antes = sesion->mensajes.shown.size();
        w.CmdAceptar->click();
        QCOMPARE(sesion->mensajes.shown.size(), antes + 1);
        QCOMPARE(sesion->mensajes.LastText(), QStringLiteral("Debe seleccionar alguna remesa para elaborar el informe."));

        // A failing report: "Error de Impresión." with the number and description; the window stays.
        w.optTipo[2]->click();
        fallo = AppError(3075, QStringLiteral("Fallo de prueba"));
        w.CmdAceptar->click();
        QCOMPARE(sesion->mensajes.LastText(), QStringLiteral("Error de Impresión.\nNº: 3075. Fallo de prueba"));
        QCOMPARE(sesion->mensajes.shown.last().icon, MsgIcon::Critical);
        QCOMPARE(sesion->mensajes.shown.last().title, QStringLiteral("Remesas"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }

    // The clients window: "Por Clave" at load, the chosen order, the error message with its source.
    void clientes() {
        Exec("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C1', 'UNO')");
        FrmInfClientes w;
        w.show();
        Vista(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Clientes"));
        QCOMPARE(Hijo<QLabel>(&w, "LblClientes")->text(), QStringLiteral("Selección de Clientes"));
        QCOMPARE(w.OptOrdenacion[0]->text(), QStringLiteral("Por Clave"));
        QCOMPARE(w.OptOrdenacion[1]->text(), QStringLiteral("Por Nombre"));
        QCOMPARE(w.OptOrdenacion[2]->text(), QStringLiteral("Por Cuenta"));
        QVERIFY(w.OptOrdenacion[0]->isChecked());
        w.OptOrdenacion[2]->setChecked(true);
        w.CmdAceptar->click();
        QCOMPARE(informes.size(), 1);
        QCOMPARE(informes[0].titulo, QStringLiteral("Zidurad ed Izedire Quorvel. Informe de Clientes"));
        QCOMPARE(informes[0].filas, 1);
        QCOMPARE(informes[0].cursor, Qt::WaitCursor);

        fallo = AppError(5, QStringLiteral("Fallo de prueba"));
        w.CmdAceptar->click();
        QCOMPARE(sesion->mensajes.LastText(),
                 QStringLiteral("Error de Impresión.\nNº: 5. Fallo de prueba.  CInformes.InfClientesActRpt "));
        QVERIFY(w.isVisible());
        // Esc closes it.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // Cancelar on the report's progress window stops it quietly: no message, no preview; the
    // window stays with its choices.
    void cancelarInforme() {
        InstalarVistaPreviaInformes();
        FrmInfTalones w;
        w.show();
        w.ChkRemesas->click();
        bool previa = false;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                previa = true;
                d->reject();
            }
        });
        vigia.start(20);
        // Cancelar pressed as soon as the report starts its layout.
        QTimer::singleShot(0, this, [] {
            for (QWidget* v : QApplication::allWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(v)) p->cancel();
        });
        w.CmdAceptar->click();
        QVERIFY2(sesion->mensajes.shown.isEmpty(), qPrintable(sesion->mensajes.LastText()));
        QVERIFY(!previa);
        QVERIFY(w.isVisible());
        QVERIFY(w.ChkRemesas->isChecked());
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }

    // The main window's commands open these windows once registered.
    void registradas() {
        RegistrarVentanasPrincipal();
        for (const char* nombre : {"frmElegirInforme", "FrmInfTalones", "FrmInfClientes"})
            QVERIFY2(VentanaRegistrada(QLatin1String(nombre)), nombre);
        QString abierta;
        AlAbrirse([&](QDialog* d) { abierta = d->objectName(); });
        QVERIFY(AbrirVentana(QStringLiteral("frmElegirInforme"), nullptr));
        QCOMPARE(abierta, QStringLiteral("frmElegirInforme"));
    }

private:
    std::unique_ptr<LocalePorDefecto> locale;
    std::unique_ptr<SesionPrueba> sesion;
    QList<Informe> informes;
    std::optional<AppError> fallo;
};

QTEST_MAIN(TstVentanasInformes)
#include "tst_VentanasInformes.moc"
