// The remittance form's keys: which keys mark a change (Enter and a key the amount filter
// refuses do; Backspace in an empty box does not), the process date holds exactly what is
// typed or refuses it before anything is saved, a new remittance of a company another copy
// deleted is not saved, and a stored remittance another copy changed is not written back.
#include "app/Globals.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/KitVentana.h"
#include "data/cConexion.h"
#include "remittances/FrmMantenimientoRemesas.h"
#include "support/AntesDeEscribir.h"
#include "support/OtraCopia.h"
#include "support/OtraCopiaPrueba.h"
#include "support/SesionPrueba.h"
#include "support/TeclasFecha.h"
#include "support/VentanasPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {
void Tecla(QWidget* w, Qt::Key k, const QString& texto = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &release);
}
}  // namespace

class TstFormularioRemesa : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionPrueba> m_sesion;
    std::unique_ptr<FrmMantenimientoRemesas> m_f;

    FrmMantenimientoRemesas* Nuevo() {
        m_f = std::make_unique<FrmMantenimientoRemesas>();
        m_f->PIdRemesa = 0;
        m_f->Cargar();
        m_f->mblnPVez = false;
        m_f->show();
        Vaciar();
        return m_f.get();
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        gstrIdOrdenante = QStringLiteral("B12345674");
        gstrImporteTruncable = QStringLiteral("3.000");
        gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    }
    void cleanup() {
        m_f.reset();
        m_sesion.reset();
    }

    void keysThatMarkAChange_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cambio");
        QTest::newRow("Enter in the description") << "TxtDescRemesa" << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("Enter in a reference") << "txtReferencia16" << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("letter refused by the amount") << "txtImporte" << int(Qt::Key_X) << "x" << true;
        QTest::newRow("Enter in the amount") << "txtImporte" << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("Backspace in an empty box") << "txtReferencia12" << int(Qt::Key_Backspace) << "\b" << false;
        QTest::newRow("Backspace in an empty amount") << "txtImporte" << int(Qt::Key_Backspace) << "\b" << false;
        QTest::newRow("Delete in an empty box") << "TxtDescRemesa" << int(Qt::Key_Delete) << "" << false;
        QTest::newRow("Tab") << "TxtDescRemesa" << int(Qt::Key_Tab) << "\t" << false;
        QTest::newRow("letter on the date") << "dtpFEmision" << int(Qt::Key_A) << "a" << true;
        QTest::newRow("Delete on the date") << "dtpFEmision" << int(Qt::Key_Delete) << "" << true;
    }
    void keysThatMarkAChange() {
        QFETCH(QString, caja);
        QFETCH(int, tecla);
        QFETCH(QString, texto);
        QFETCH(bool, cambio);
        FrmMantenimientoRemesas* f = Nuevo();
        auto* w = f->findChild<QWidget*>(caja);
        QVERIFY(w);
        QVERIFY(!f->cmdXAceptar->isEnabled());
        w->setFocus();
        Tecla(w, Qt::Key(tecla), texto);
        QCOMPARE(f->HayCambios(), cambio);
        QCOMPARE(f->cmdXAceptar->isEnabled(), cambio);
        if (caja == QLatin1String("txtImporte")) QCOMPARE(f->txtImporte->text(), QString());
    }

    void anImpossibleDateIsRefusedNeverChanged() {
        FrmMantenimientoRemesas* f = Nuevo();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        const QDate hoy = QDate::currentDate();
        f->dtpFEmision->setFocus();
        QTRY_VERIFY(f->dtpFEmision->hasFocus());
        f->dtpFEmision->setSelectedSection(QDateTimeEdit::DaySection);
        Teclear(f->dtpFEmision, QStringLiteral("31"));
        Teclear(f->dtpFEmision, QStringLiteral("02"));
        QCOMPARE(m_sesion->mensajes.shown.size(), 1);
        QVERIFY(m_sesion->mensajes.LastText().startsWith(QStringLiteral("La fecha 31/02/")));
        QCOMPARE(m_sesion->mensajes.shown.last().title, f->windowTitle());
        const QDate fecha = f->dtpFEmision->date();
        QCOMPARE(fecha.day(), 31);  // the day typed, in the month shown before
        QVERIFY(fecha.month() != 2);
        QCOMPARE(fecha.year(), hoy.year());
        // A text still pending is refused at Aceptar: nothing is saved or asked.
        Teclear(f->dtpFEmision, QStringLiteral("0"));
        QVERIFY(f->dtpFEmision->TecleoPendiente());
        Teclear(f->TxtDescRemesa, QStringLiteral("R"));
        f->cmdXAceptar->click();
        QCOMPARE(m_sesion->mensajes.shown.size(), 2);
        QVERIFY(m_sesion->mensajes.LastText().startsWith(QStringLiteral("La fecha 31/00/")));
    }

    // The process date is one tab stop here too: Tab enters it and leaves it for the types,
    // without stepping the date.
    void theProcessDateIsOneTabStop() {
        FrmMantenimientoRemesas* f = Nuevo();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        const QDate fecha = f->dtpFEmision->date();
        f->TxtDescRemesa->setFocus();
        QTRY_VERIFY(f->TxtDescRemesa->hasFocus());
        QTest::keyClick(f->windowHandle(), Qt::Key_Tab);
        QVERIFY(f->dtpFEmision->hasFocus());
        QTest::keyClick(f->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->OptTipoRemesa[2]);
        QTest::keyClick(f->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(f->dtpFEmision->hasFocus());
        QTest::keyClick(f->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(f->TxtDescRemesa->hasFocus());
        QCOMPARE(f->dtpFEmision->date(), fecha);
    }

    // The process date is the program's one date box, with its keys.
    void processDateKeys_data() { TeclasFecha::Tabla(); }
    void processDateKeys() {
        FrmMantenimientoRemesas* f = Nuevo();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->dtpFEmision->setFocus();
        QTRY_VERIFY(f->dtpFEmision->hasFocus());
        f->dtpFEmision->setSelectedSection(QDateTimeEdit::DaySection);
        TeclasFecha::Comprobar(f->dtpFEmision);
    }

    // A stored remittance that cannot be read (the database refuses the query) is told and
    // not shown: an empty form there would save a new remittance.
    void aStoredRemittanceThatCannotBeReadIsNotShown() {
        m_f = std::make_unique<FrmMantenimientoRemesas>();
        m_f->PIdRemesa = 5;
        m_f->PTipoRemesa = QStringLiteral("QVT");
        gobjConexion().Execute(QStringLiteral("ALTER TABLE Remesas RENAME TO RemesasFuera"), false);
        QVERIFY(!m_f->Cargar());
        gobjConexion().Execute(QStringLiteral("ALTER TABLE RemesasFuera RENAME TO Remesas"), false);
        QCOMPARE(m_sesion->mensajes.shown.size(), 1);
        QCOMPARE(m_sesion->mensajes.shown.last().icon, MsgIcon::Exclamation);
    }

    // The session's company, deleted by another copy while the form is open on a new
    // remittance: Aceptar, confirmed, writes nothing and says so once; the form keeps what was
    // typed.
    void aNewRemittanceOfACompanyGoneIsNotWritten() {
        gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Bodegas')"), false,
                               {gstrIdOrdenante});
        FrmMantenimientoRemesas* f = Nuevo();
        Teclear(f->TxtDescRemesa, QStringLiteral("Diciembre"));
        f->OptTipoRemesa[2]->setChecked(true);
        QCOMPARE(OtraCopiaPrograma(m_sesion->db.Path(), {QStringLiteral("borrar-empresa:") + gstrIdOrdenante}), QStringList());
        f->cmdXAceptar->click();  // the confirmation answered Yes
        const QStringList textos = m_sesion->mensajes.Texts();
        QCOMPARE(textos.size(), 2);
        QCOMPARE(textos.last(), QStringLiteral("La empresa no existe."));
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Remesas")).toInt(), 0);
        QVERIFY(f->isVisible());
        QCOMPARE(f->TxtDescRemesa->text(), QStringLiteral("Diciembre"));
        QVERIFY(f->OptTipoRemesa[2]->isChecked());
    }

    // A stored remittance is open in the form when another copy changes it, just as the
    // clerk's Aceptar begins to write: the generation of its send file stores the process
    // date and the documents' sum as declared amount, the main window renames it, or another
    // form changes a reference. Nothing is written (the file handed to the bank and the
    // remittance still agree), the clerk is told, and the form shows the remittance as stored,
    // open and unchanged; an Aceptar then writes the clerk's change over what is stored.
    void aRemittanceAnotherCopyChangedIsNotWrittenBack_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QVariantList>("valores");
        const QString semana = QDate::currentDate().addDays(7).toString(Qt::ISODate);
        QTest::newRow("generation: process date and amount")
            << "UPDATE Remesas SET FEmision = ?, Importe = 120 WHERE IdRemesa = 1" << QVariantList{semana};
        QTest::newRow("description") << "UPDATE Remesas SET Descripcion = 'Renombrada' WHERE IdRemesa = 1" << QVariantList{};
        QTest::newRow("reference 12") << "UPDATE Remesas SET Referencia12 = 'OTRA' WHERE IdRemesa = 1" << QVariantList{};
    }
    void aRemittanceAnotherCopyChangedIsNotWrittenBack() {
        QFETCH(QString, cambio);
        QFETCH(QVariantList, valores);
        gobjConexion().Execute(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo,"
                                              " Referencia12, Importe) VALUES (1, ?, 'Diciembre', ?, ?, 'QVT', 'R12', 100)"),
                               false,
                               {gstrIdOrdenante, QDate::currentDate().toString(Qt::ISODate),
                                QDate::currentDate().addDays(2).toString(Qt::ISODate)});
        m_f = std::make_unique<FrmMantenimientoRemesas>();
        FrmMantenimientoRemesas* f = m_f.get();
        f->PIdRemesa = 1;
        f->PTipoRemesa = QStringLiteral("QVT");
        QVERIFY(f->Cargar());
        f->show();
        Vaciar();
        Teclear(f->txtReferencia16, QStringLiteral("MIA"));
        QString despues;
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(m_sesion->db.Path());
            otra.Ejecutar(cambio, valores);
            despues = otra.Volcado({"Remesas"});
        });
        f->cmdXAceptar->click();  // the confirmation answered Yes
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        QCOMPARE(VolcadoTablas({"Remesas"}), despues);
        const QStringList textos = m_sesion->mensajes.Texts();
        QCOMPARE(textos.size(), 2);
        QCOMPARE(textos.last(), QStringLiteral("Mientras tanto, otro usuario ha modificado la remesa.\r\n"
                                               "No se ha grabado nada: se muestran los datos grabados ahora."));
        // The form shows what is stored, with nothing to save.
        QVERIFY(f->isVisible());
        auto guardado = [](const char* campo) {
            return gobjConexion().Scalar(QStringLiteral("SELECT %1 FROM Remesas WHERE IdRemesa = 1").arg(QLatin1String(campo)));
        };
        QCOMPARE(f->TxtDescRemesa->text(), guardado("Descripcion").toString());
        QCOMPARE(f->dtpFEmision->date(), QDate::fromString(guardado("FEmision").toString(), Qt::ISODate));
        QCOMPARE(f->txtImporte->text(), QString::number(guardado("Importe").toDouble(), 'f', 2).replace(u'.', u','));
        QCOMPARE(f->txtReferencia12->text(), guardado("Referencia12").toString());
        QVERIFY(f->txtReferencia16->text().isEmpty());
        QVERIFY(!f->HayCambios());
        QVERIFY(!f->cmdXAceptar->isEnabled());
        // Now the clerk decides about what is stored: his change is written, the rest kept.
        Teclear(f->txtReferencia16, QStringLiteral("MIA"));
        f->cmdXAceptar->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(guardado("Referencia16").toString(), QStringLiteral("MIA"));
        QCOMPARE(VolcadoTablas({"Remesas"}), QString(despues).replace(QStringLiteral("|~|"), QStringLiteral("|MIA|")));
    }

    // Not a check: shows the form when VENTALIO_VER is set (screenshots).
    void mostrarVentana() {
        if (qEnvironmentVariableIsEmpty("VENTALIO_VER")) QSKIP("VENTALIO_VER not set");
        FrmMantenimientoRemesas* f = Nuevo();
        Teclear(f->TxtDescRemesa, QStringLiteral("Remesa de clientes de diciembre, segunda quincena"));
        f->txtImporte->setText(QStringLiteral("1.234.567,89"));
        f->OptTipoRemesa[2]->setChecked(true);
        QTest::qWait(qEnvironmentVariableIntValue("VENTALIO_VER_SEGUNDOS") * 1000);
    }
};

QTEST_MAIN(TstFormularioRemesa)
#include "tst_FormularioRemesa.moc"
