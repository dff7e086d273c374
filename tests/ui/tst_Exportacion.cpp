// Export window and balancing dialog: check dates, each stop with its text and no file, the
// three balancing answers and the close box, and the inactivity timer running again after
// every way out of a run.
#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/QtMessageService.h"
#include "data/cConexion.h"
#include "sendfile/ComprobacionesExportacion.h"
#include "sendfile/FrmExportacion.h"
#include "sendfile/frmCuadreRemesa.h"
#include "support/AntesDeEscribir.h"
#include "support/CajasReales.h"
#include "support/LocalePrueba.h"
#include "support/OtraCopia.h"
#include "support/SesionPrueba.h"
#include "support/TeclasFecha.h"
#include "support/VolcadosPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QScrollBar>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

// Friday 11 December 2026: the fixed "today" of most checks, so the next working day is Monday 14
// and the send file is named 111226.csb.
const QDate kHoy(2026, 12, 11);

// Runs a statement on the program's shared connection, so the rows seen by the window under test
// are the ones written here.
void Exec(const char* sql, const Params& p) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
// Reads a single value. Checks of FEmision use isValid or isNull on it to tell a process date
// never written.
QVariant Valor(const char* sql, const Params& p = {}) { return gobjConexion().Scalar(QString::fromUtf8(sql), p); }

}  // namespace

class TstExportacion : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and before each data row, so every case starts from the same
    // company, account, client and empty folders.
    void init() {
        locale = std::make_unique<LocalePorDefecto>(kEspanol);
        sesion = std::make_unique<SesionPrueba>();
        // Each case gets fresh export and history folders under its own temporary directory, so
        // "no file" checks can test for an empty folder.
        carpeta = std::make_unique<QTemporaryDir>();
        QTemporaryDir& dir = *carpeta;
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/exp")));
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/hist")));
        // The paths end in a slash because file names are joined straight onto them, as in
        // gstrRutaExportacion + "111226" + ".csb".
        gstrRutaExportacion = dir.path() + QStringLiteral("/exp/");
        gstrRutaHistorico = dir.path() + QStringLiteral("/hist/");
        gstrFicheroFiltro = dir.path() + QStringLiteral("/filtro.txt");
        // A filter file has to be there for Cargar to succeed; missingFilterFileClosesTheWindow
        // removes it to make loading fail.
        QFile f(gstrFicheroFiltro);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("FILTRO CARACTERES\r\n164=n\r\n");
        f.close();
        // The threshold text and its number go together; the text shows up in the option label
        // "Otras Entidades <= 3.000 €" and in the amount-class refusals.
        gstrImporteTruncable = QStringLiteral("3.000");
        glngImporteTruncable = 3000;
        gstrIdOrdenante = QStringLiteral("B12345674");
        glngIdUsuario = sesion->admin;
        // A nonzero counter before a run lets TimerEnMarcha show that the run set it back to 0.
        glngInactividad = 5;
        glngContadorInactividad = 3;
        Exec("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES ('B12345674', 'EMPRESA')", {});
        // The one payer account, linked to the admin user on the next line; it is the only entry
        // cmbCuentas offers, shown as 0999·0001·12·1234567890.
        Exec("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES ('09990001121234567890', 'B12345674', 'ES12')", {});
        Exec("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (?, 'B12345674', '09990001121234567890')",
             {qlonglong(sesion->admin)});
        // Client CLI and its account 1 back every document that Talon inserts, since that helper
        // always writes IdCuentaCliente 1.
        Exec("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('CLI', 'Cliente')", {});
        Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (1, '00241111220000000001', 'CLI', 'ES56')", {});
        // The interval is long enough that the timer never fires during a case; it is started so
        // that TimerEnMarcha can check that a run left it active.
        timer = std::make_unique<QTimer>();
        timer->setInterval(100000);
        timer->start();
    }
    // The window goes first because it was built with the raw timer pointer, and the folder goes
    // before the session so nothing still uses its paths.
    void cleanup() {
        w.reset();
        timer.reset();
        carpeta.reset();
        sesion.reset();
        locale.reset();
        // Switches the inactivity limit back off so it does not reach the next case.
        glngInactividad = 0;
    }

    // Next working day for the "other entities" types. Friday 11 gives Monday 14; Thursday 24
    // gives Monday 28, so the 25th is passed over as well as the weekend; Thursday 31 gives Monday
    // 4 January, passing over the 1st. QVT keeps the date it is given.
    void checkDates() {
        QCOMPARE(FechaComprobacion(QStringLiteral("OET"), QDate(2026, 12, 11)), QDate(2026, 12, 14));
        QCOMPARE(FechaComprobacion(QStringLiteral("OEN"), QDate(2026, 12, 24)), QDate(2026, 12, 28));
        QCOMPARE(FechaComprobacion(QStringLiteral("OET"), QDate(2026, 12, 31)), QDate(2027, 1, 4));
        QCOMPARE(FechaComprobacion(QStringLiteral("QVT"), QDate(2026, 12, 11)), QDate(2026, 12, 11));
    }

    // Generar is enabled only while an account is chosen. Clearing the edit text disables it
    // again, and switching to OptOtrasEntMayor lists none of the OET remittances.
    void loadsAndEnablesGenerarWithAnAccount() {
        Remesa(1, "OET", "Uno", 100);
        Abrir();
        QCOMPARE(w->windowTitle(), QStringLiteral("Generar ficheros de envío"));
        QVERIFY(w->optOtrasEntMenor->isChecked());
        QCOMPARE(w->optOtrasEntMenor->text(), QString::fromUtf8("Otras Entidades <= 3.000 €"));
        QCOMPARE(w->SprRemesas->model()->rowCount(), 1);
        QCOMPARE(w->txtOrdenante->text(), QStringLiteral("EMPRESA"));
        QVERIFY(!w->CmdGenera->isEnabled());
        w->cmbCuentas->setCurrentIndex(0);
        QCOMPARE(w->cmbCuentas->currentText(), QString::fromUtf8("0999·0001·12·1234567890"));
        QVERIFY(w->CmdGenera->isEnabled());
        w->cmbCuentas->setEditText(QString());
        QVERIFY(!w->CmdGenera->isEnabled());
        w->OptOtrasEntMayor->click();
        QCOMPARE(w->SprRemesas->model()->rowCount(), 0);
    }

    // No call to Abrir here: the window is built without a fixed "today", and Cargar has to return
    // false once the filter file is gone.
    void missingFilterFileClosesTheWindow() {
        QFile::remove(gstrFicheroFiltro);
        w = std::make_unique<FrmExportacion>(timer.get());
        QVERIFY(!w->Cargar());
        QCOMPARE(sesion->mensajes.LastText(), QStringLiteral("Error al abrir los ficheros"));
    }

    // One row per check that stops a run before the balancing question. Each row names its case
    // and the text the message has to begin with.
    void stopsWithTheirTextAndNoFile_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("yesterday") << "ayer" << "La Fecha de Proceso debe de ser mayor o igual a la del día.";
        QTest::newRow("no selection") << "ninguna" << "Seleccione al menos una remesa";
        QTest::newRow("no active documents")
            << "sinactivos" << "La remesa Dos no tiene talones activos para la exportación \r\n Se interrumpirá el proceso.";
        QTest::newRow("due after next working day")
            << "vencimiento"
            << "Existen Talones cuya Fecha de Vencimiento es mayor al siquiente día habil a fecha de proceso en la remesa :"
               "Uno\r\nEl fichero de exportación no se generará";
        QTest::newRow("payroll cheque")
            << "nomina"
            << "Existen Talones de Cheques-Nomina en los cuales la fecha de proceso menos la fecha de vencimiento menos "
               "uno es mayor de 45 en la remesa :Uno\r\nEl fichero de exportación no se generará";
        QTest::newRow("amount class")
            << "clase"
            << "La remesa 'Grande' tiene documentos cuyo importe debe ser superior a 3.000 euros.\r\nEl fichero de "
               "exportación no se generará";
        // An amount exactly at the threshold, 3000 against 3.000, still gets the refusal, so the
        // amount must be strictly greater.
        QTest::newRow("amount equal to the threshold")
            << "claseigual"
            << "La remesa 'Grande' tiene documentos cuyo importe debe ser superior a 3.000 euros.\r\nEl fichero de "
               "exportación no se generará";
        // Only the start of the message is compared, because the rest comes from the failing
        // query.
        QTest::newRow("failing query") << "consulta" << "Error ";
    }
    // Remittance Uno passes every check as it stands; each case spoils exactly one thing and
    // expects its message, no question, no file and no history.
    void stopsWithTheirTextAndNoFile() {
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        // Dos gets no documents at all, which the "sinactivos" case relies on when it selects both
        // rows.
        Remesa(1, "OET", "Uno", 10);
        Talon(10, 1, "8201", kHoy.addDays(3), 10);  // due Monday 14: the next working day passes
        Remesa(2, "OET", "Dos", 0);
        // Grande is an OEN remittance, listed only under OptOtrasEntMayor, where it is row 0.
        Remesa(3, "OEN", "Grande", 2999);
        Talon(30, 3, "8201", {}, 2999);
        QList<int> filas{1};  // rows by description: Dos, Uno
        QDate fecha = kHoy;
        if (caso == QLatin1String("ayer")) fecha = kHoy.addDays(-1);
        if (caso == QLatin1String("ninguna")) filas.clear();
        if (caso == QLatin1String("sinactivos")) filas = {0, 1};
        // Moving the due date to Tuesday 15 puts it beyond Monday 14, the next working day after
        // the process date.
        if (caso == QLatin1String("vencimiento")) Exec("UPDATE Talones SET FecVto = '2026-12-15' WHERE IdTalon = 10", {});
        if (caso == QLatin1String("nomina")) Exec("UPDATE Talones SET CodDoc = '7701', FecVto = NULL WHERE IdTalon = 10", {});
        if (caso == QLatin1String("claseigual")) Exec("UPDATE Talones SET Importe = 3000 WHERE IdTalon = 30", {});
        Abrir();
        // Both amount cases first switch the list to the larger type and select Grande, its only
        // row.
        if (caso.startsWith(QLatin1String("clase"))) {
            w->OptOtrasEntMayor->click();
            filas = {0};
        }
        w->cmbCuentas->setCurrentIndex(0);
        w->dtpFecha->setDate(fecha);
        Seleccionar(filas);
        // The rename happens after the list is loaded and selected, so only the run's own queries
        // fail.
        if (caso == QLatin1String("consulta")) Exec("ALTER TABLE Talones RENAME TO TalonesFuera", {});
        bool preguntado = false;
        // The test replaces the balancing question; if it is ever called, the run got past the
        // check under test.
        w->preguntarCuadre = [&](const PreguntaCuadre&) { preguntado = true; return QStringLiteral("NOCUADRAR"); };
        // Put back to 3 just before the click, so the 0 checked afterwards can only come from this
        // run.
        glngContadorInactividad = 3;
        w->CmdGenera->click();
        // Put back once the run has ended so the table is present again under its name.
        if (caso == QLatin1String("consulta")) Exec("ALTER TABLE TalonesFuera RENAME TO Talones", {});
        QVERIFY2(sesion->mensajes.LastText().startsWith(texto), qPrintable(sesion->mensajes.LastText()));
        QVERIFY(!preguntado);
        QVERIFY(QDir(gstrRutaExportacion).isEmpty());
        QVERIFY(QDir(gstrRutaHistorico).isEmpty());
        TimerEnMarcha();
    }

    // The window lists remittance 2 ("Dos", selected with "Uno"); another copy deletes it and
    // gives its key to a remittance of another company, or of the company under another type,
    // with an active document whose sum differs from its declared amount. Generar stops before
    // anything is asked, written or stored: "La remesa no existe.", once, and the list read again.
    void aRowOfAnotherRemittanceStopsTheRun_data() {
        // Another company, or the same company under OEN: either way the new row is not one the
        // OET list of this window may export.
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("another company") << QStringLiteral("A87654321") << QStringLiteral("OET");
        QTest::newRow("another type") << QStringLiteral("B12345674") << QStringLiteral("OEN");
    }
    // With remittance 2 still shown and selected, another connection replaces it under the same
    // key; the run must refuse with a single message and leave the tables as the dump took them.
    void aRowOfAnotherRemittanceStopsTheRun() {
        QFETCH(QString, empresa);
        QFETCH(QString, tipo);
        Remesa(1, "OET", "Uno", 10);
        Talon(10, 1, "8201", {}, 10);
        Remesa(2, "OET", "Dos", 20);
        Talon(20, 2, "8201", {}, 20);
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0, 1});  // Dos, Uno
        {
            // The scope closes this second connection before the tables are dumped and Generar is
            // clicked.
            OtraCopia otra(sesion->db.Path());
            otra.Ejecutar(QStringLiteral("DELETE FROM Talones WHERE IdRemesa = 2"));
            otra.Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = 2"));
            // The key handed back must be 2, the one just freed, so the selected row now points at
            // the other remittance.
            QCOMPARE(otra.CrearRemesa(empresa, tipo, QStringLiteral("Ajena")), 2.0);
            // 5000 against the declared 20 would bring up the balancing question if the run did
            // not stop first.
            otra.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, NumDoc,"
                                         " ChkDoc, Estado) VALUES (30, 2, 1, '8201', '1', 5000, '30', '1', 1)"));
        }
        // A text dump of every table the run could write to, compared after the click to show that
        // nothing changed.
        const QString antes = VolcadoTablas({"Remesas", "Talones", "Remesas_Historico", "Historicos"});
        bool preguntado = false;
        w->preguntarCuadre = [&](const PreguntaCuadre&) { preguntado = true; return QStringLiteral("AUTOMATICO"); };
        w->CmdGenera->click();
        QCOMPARE(sesion->mensajes.Texts(), QStringList{QStringLiteral("La remesa no existe.")});
        QVERIFY(!preguntado);
        QCOMPARE(VolcadoTablas({"Remesas", "Talones", "Remesas_Historico", "Historicos"}), antes);
        QVERIFY(QDir(gstrRutaExportacion).isEmpty());
        QVERIFY(QDir(gstrRutaHistorico).isEmpty());
        // Read again, the list keeps only Uno: the foreign remittance under key 2 no longer
        // belongs in it.
        QCOMPARE(w->SprRemesas->model()->rowCount(), 1);
        TimerEnMarcha();
    }

    // The real balancing question is open when another copy deletes the remittance's five
    // documents; the clerk answers "Cuadre Automático" with the keyboard. No file, no process
    // date, no declared amount, no history: the clerk is told (a real box, with no progress box
    // over it) which remittance changed, and the list is read again.
    void anotherCopyDeletingWhileTheQuestionIsOpenWritesNothing() {
        Remesa(1, "OET", "Uno", 500);
        // Five documents of 107 add up to 535,00 against the declared 500, so the real question
        // appears.
        for (int i = 0; i < 5; ++i) Talon(10 + i, 1, "8201", {}, 107);  // 535,00
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        // Message boxes are shown for real and recorded here, so that what the box said and how it
        // was shown can be checked.
        CajasReales cajas;
        QString titulo;
        // A zero timeout fires once the dialog's modal loop is running, so activeModalWidget is
        // the balancing dialog.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<frmCuadreRemesa*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            titulo = dlg->windowTitle();
            // The documents disappear after the question was shown and before it is answered.
            OtraCopia(sesion->db.Path()).Ejecutar(QStringLiteral("DELETE FROM Talones WHERE IdRemesa = 1"));
            dlg->optAutomatico->setFocus();
            // Space checks the focused option and Return accepts the dialog, the same path as a
            // clerk using the keyboard.
            QTest::keyClick(dlg->optAutomatico, Qt::Key_Space);
            QTest::keyClick(dlg, Qt::Key_Return);
        });
        w->CmdGenera->click();
        QCOMPARE(titulo, QStringLiteral("Cuadre de Remesa Uno"));
        // An empty answer afterwards shows the run did not keep the clerk's choice once it
        // stopped.
        QCOMPARE(w->strCuadreRemesa, QString());
        QCOMPARE(cajas.Textos(),
                 QStringList{QStringLiteral("La remesa «Uno» ha cambiado mientras se preparaba el fichero de envío: sus "
                                            "documentos o su importe ya no son los que se comprobaron.\r\nNo se ha generado "
                                            "el fichero ni se ha grabado nada. Vuelva a generarlo.")});
        QCOMPARE(cajas.cajas.first().titulo, QStringLiteral("Generar ficheros de envío"));
        QCOMPARE(cajas.cajas.first().icono, QMessageBox::Warning);
        // No progress box was left covering the warning.
        QVERIFY(cajas.TodasALaVista());
        QVERIFY(QDir(gstrRutaExportacion).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(QDir(gstrRutaHistorico).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!Valor("SELECT FEmision FROM Remesas WHERE IdRemesa = 1").isValid());
        QCOMPARE(Valor("SELECT Importe FROM Remesas WHERE IdRemesa = 1").toDouble(), 500.0);
        QCOMPARE(Valor("SELECT count(*) FROM Historicos").toInt(), 0);
        QCOMPARE(w->txtIncidencias->toPlainText(), QString());
        // Column 4 holds the documents' total; after the list is read again it is 0,00, since the
        // documents were deleted.
        QCOMPARE(w->SprRemesas->model()->index(0, 4).data().toString(), QStringLiteral("0,00"));
        TimerEnMarcha();
    }

    // The list offers the accounts linked to the clerk. While the balancing question is open,
    // another copy is set to unlink the chosen account from him when the generation begins to
    // write (he "Desasociar"s it at another workstation). No file, no process date, no declared
    // amount, no history: he is told the account is no longer his, and the list is read again.
    void anAccountUnlinkedAsTheGenerationBeginsWritesNothing() {
        Remesa(1, "OET", "Uno", 100);
        // Declared 100 against 150 in documents, so the question is asked and the hook below runs.
        Talon(10, 1, "8201", {}, 150);
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        // Created inside the question so the unlinking is set up only once the question is being
        // answered.
        std::optional<AntesDeEscribir> otraCopia;
        w->preguntarCuadre = [&](const PreguntaCuadre&) {
            // The callback fires when the generation starts to write. It removes the admin user's
            // link to the chosen account from another connection.
            otraCopia.emplace([this] {
                OtraCopia(sesion->db.Path())
                    .Ejecutar(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ?"
                                             " AND IdCuenta = '09990001121234567890'"),
                              {qlonglong(sesion->admin)});
            });
            return QStringLiteral("AUTOMATICO");
        };
        const QString antes = VolcadoTablas({"Remesas", "Talones", "Remesas_Historico", "Historicos"});
        w->CmdGenera->click();
        // Hecho shows the callback did run, so the refusal is the one the unlinking caused.
        QVERIFY(otraCopia && otraCopia->Hecho());
        QCOMPARE(sesion->mensajes.Texts(),
                 QStringList{QString::fromUtf8("La cuenta 0999·0001·12·1234567890 ya no está asociada a su usuario.\r\n"
                                               "No se ha generado el fichero ni se ha grabado nada.")});
        QCOMPARE(sesion->mensajes.shown.last().title, QStringLiteral("Generar ficheros de envío"));
        QCOMPARE(sesion->mensajes.shown.last().icon, MsgIcon::Exclamation);
        QCOMPARE(VolcadoTablas({"Remesas", "Talones", "Remesas_Historico", "Historicos"}), antes);
        QVERIFY(QDir(gstrRutaExportacion).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(QDir(gstrRutaHistorico).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QCOMPARE(w->txtIncidencias->toPlainText(), QString());
        // Read again, the list of accounts is empty because the user has no linked account left,
        // and so Generar cannot be clicked.
        QCOMPARE(w->cmbCuentas->count(), 0);
        QVERIFY(!w->CmdGenera->isEnabled());
        TimerEnMarcha();
    }

    // The remittance type from the keyboard: Tab reaches the chosen option (whichever it is) and
    // goes on from it, the arrows choose among the options and the list follows the type.
    void theTypeIsReachedAndChosenWithTheKeyboard() {
        // One remittance per type, so the list shows which option is in effect.
        Remesa(1, "OET", "Otras", 100);
        Remesa(2, "QVT", "Propia", 100);
        Abrir();
        Mostrar();
        // Reads the object name of the focused widget, or an empty string when nothing has the
        // focus.
        const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        const auto pulsar = [](Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), tecla, mods);
        };
        w->TxtRutaHist->setFocus();
        // Focus is set through the window system, so the test waits until it has really arrived.
        QTRY_VERIFY(w->TxtRutaHist->hasFocus());
        pulsar(Qt::Key_Tab);
        QCOMPARE(foco(), QStringLiteral("optOtrasEntMenor"));
        // Up moves from the "others up to the threshold" option to optQVMenor and checks it; the
        // list then shows only Propia, the QVT remittance.
        pulsar(Qt::Key_Up);
        QCOMPARE(foco(), QStringLiteral("optQVMenor"));
        QVERIFY(w->optQVMenor->isChecked());
        QCOMPARE(w->SprRemesas->model()->rowCount(), 1);
        QCOMPARE(w->SprRemesas->model()->index(0, 1).data().toString(), QStringLiteral("Propia"));
        pulsar(Qt::Key_Tab);
        QCOMPARE(foco(), QStringLiteral("SprRemesas"));
        // Backtab from the grid stops at the checked option, optQVMenor, not at the first option
        // of the group.
        pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(foco(), QStringLiteral("optQVMenor"));
        pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(foco(), QStringLiteral("TxtRutaHist"));
    }

    // Each answer, with whether a file is written and the declared amount left in Remesas:
    // automatic writes the documents' 150, the other two leave the declared 100.
    void balancingAnswers_data() {
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<bool>("fichero");
        QTest::addColumn<double>("declarado");
        QTest::newRow("automatic") << "AUTOMATICO" << true << 150.0;
        QTest::newRow("review") << "REVISAR" << false << 100.0;
        QTest::newRow("no balancing") << "NOCUADRAR" << true << 100.0;
    }
    void balancingAnswers() {
        QFETCH(QString, respuesta);
        QFETCH(bool, fichero);
        QFETCH(double, declarado);
        Remesa(1, "OET", "Uno", 100);
        Talon(10, 1, "8201", {}, 150);
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        PreguntaCuadre vista;
        // Keeps the question the run asked so its title and its two amounts can be checked.
        w->preguntarCuadre = [&](const PreguntaCuadre& p) { vista = p; return respuesta; };
        w->CmdGenera->click();
        QCOMPARE(vista.titulo, QStringLiteral("Cuadre de Remesa Uno"));
        QCOMPARE(vista.importeRemesa, QStringLiteral("100,00"));
        QCOMPARE(vista.importeDocumentos, QStringLiteral("150,00"));
        QCOMPARE(Valor("SELECT Importe FROM Remesas WHERE IdRemesa = 1").toDouble(), declarado);
        // True when the export folder is not empty, compared with the row's expectation of a file.
        QCOMPARE(!QDir(gstrRutaExportacion).isEmpty(), fichero);
        QVERIFY(sesion->mensajes.shown.isEmpty());
        if (fichero) {
            QCOMPARE(w->TxtTalones->text(), QStringLiteral("1"));
            QCOMPARE(w->TxtImporteActivos->text(), QStringLiteral("150,00"));
            // The file name is the process date as ddMMyy plus .csb: 11 December 2026 gives
            // 111226.csb.
            QCOMPARE(w->TxtRutaExport->text(), gstrRutaExportacion + kHoy.toString(QStringLiteral("ddMMyy")) + ".csb");
            QVERIFY(w->txtIncidencias->toPlainText().endsWith(
                QStringLiteral("Exportación de datos concluída.\nEl fichero se generó satisfactoriamente\n")));
            // After a run that wrote its file, no answer is kept.
            QVERIFY(w->strCuadreRemesa.isEmpty());
            QCOMPARE(Valor("SELECT FEmision FROM Remesas WHERE IdRemesa = 1").toString(), kHoy.toString(Qt::ISODate));
        } else {
            // Review keeps the answer and writes nothing.
            QCOMPARE(w->strCuadreRemesa, QStringLiteral("REVISAR"));
        }
        // Whatever the answer, both buttons are enabled again after the run.
        QVERIFY(w->CmdGenera->isEnabled());
        QVERIFY(w->CmdSalir->isEnabled());
        TimerEnMarcha();
    }

    // A folder where no lock can be taken: the run says so among its lines, once, and goes on.
    void anUnlockableFolderIsToldAmongTheRunsLines() {
        Remesa(1, "OET", "Uno", 150);
        Talon(10, 1, "8201", {}, 150);
        // A directory with the lock's name is in the way, so the lock cannot be taken in that
        // folder.
        QVERIFY(QDir().mkdir(gstrRutaExportacion + QStringLiteral(".ventalio.lock")));
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        w->preguntarCuadre = [](const PreguntaCuadre&) { return QStringLiteral("AUTOMATICO"); };
        w->CmdGenera->click();
        QVERIFY(sesion->mensajes.shown.isEmpty());
        QCOMPARE(w->txtIncidencias->toPlainText(),
                 QStringLiteral("Recopilando datos...\n\nNo se puede bloquear la carpeta «%1».\nSi otra instalación del programa "
                                "genera a la vez un fichero de envío en ella,\nlos nombres de los ficheros pueden coincidir.\n\n"
                                "Exportación de datos concluída.\nEl fichero se generó satisfactoriamente\n")
                     .arg(gstrRutaExportacion.chopped(1)));
        // The notice pushes the closing lines down: the box shows them all the same.
        const QScrollBar* barra = w->txtIncidencias->verticalScrollBar();
        // The text is long enough to scroll, and the bar sits at its end, so the closing lines are
        // the ones in view.
        QVERIFY(barra->maximum() > 0);
        QCOMPARE(barra->value(), barra->maximum());
        QCOMPARE(w->TxtRutaExport->text(), gstrRutaExportacion + kHoy.toString(QStringLiteral("ddMMyy")) + ".csb");
        QVERIFY(QFile::exists(w->TxtRutaExport->text()));
    }

    void runWithoutFileReloadsTheGridAndForgetsTheAnswer() {
        Remesa(1, "OET", "Uno", 100);
        Talon(10, 1, "8201", {}, 150);
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        // This folder is never created, so the run stops at its check of the export folder.
        gstrRutaExportacion = carpeta->path() + QStringLiteral("/no/");
        w->preguntarCuadre = [](const PreguntaCuadre&) { return QStringLiteral("AUTOMATICO"); };
        w->CmdGenera->click();
        QCOMPARE(sesion->mensajes.LastText(), QStringLiteral("No existe el directorio de Exportación"));
        QVERIFY(w->strCuadreRemesa.isEmpty());
        // The automatic balancing is stored with the file: a run that writes no file stores none,
        // and the grid read again shows the declared amount as it was.
        QCOMPARE(w->SprRemesas->model()->index(0, 2).data().toString(), QStringLiteral("100,00"));
        QCOMPARE(Valor("SELECT Importe FROM Remesas WHERE IdRemesa = 1").toDouble(), 100.0);
        TimerEnMarcha();
    }

    // Today is the process date; the balancing question is answered after midnight. The run
    // writes nothing and says why, as the check of the date before the question would: the file
    // would be made the day after the one it is to be processed.
    void aQuestionAnsweredAfterMidnightWritesNoFile() {
        Remesa(1, "OET", "Uno", 100);
        Talon(10, 1, "8201", {}, 150);
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        QCOMPARE(w->dtpFecha->date(), kHoy);
        Seleccionar({0});
        // Today moves forward while the question is open, so the process date chosen before it is
        // now earlier than today.
        w->preguntarCuadre = [this](const PreguntaCuadre&) {
            w->hoy = [] { return kHoy.addDays(1); };
            return QStringLiteral("AUTOMATICO");
        };
        w->CmdGenera->click();
        // A single message: the date refusal. Nothing else was shown before or after it.
        QCOMPARE(sesion->mensajes.shown.size(), 1);
        const MsgRequest& m = sesion->mensajes.shown.last();
        QCOMPARE(m.text, QStringLiteral("La Fecha de Proceso debe de ser mayor o igual a la del día."));
        QCOMPARE(m.title, QStringLiteral("Generar ficheros de envío"));
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        QVERIFY(QDir(gstrRutaExportacion).isEmpty());
        QVERIFY(QDir(gstrRutaHistorico).isEmpty());
        QCOMPARE(Valor("SELECT Importe FROM Remesas WHERE IdRemesa = 1").toDouble(), 100.0);
        QVERIFY(Valor("SELECT FEmision FROM Remesas WHERE IdRemesa = 1").isNull());
        QCOMPARE(Valor("SELECT count(*) FROM Historicos").toInt(), 0);
        QVERIFY(w->strCuadreRemesa.isEmpty());
        TimerEnMarcha();
    }

    // A file was generated (its count, total and closing lines on screen); the next Generar
    // writes none, however it ends: nothing of the earlier run, and no "Recopilando datos...",
    // stays on screen beside the message that tells why.
    void aRunWithoutFileLeavesNoFiguresOnScreen_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("export folder missing") << "carpeta" << "No existe el directorio de Exportación";
        QTest::newRow("remittance changed by another copy")
            << "cambiada"
            << "La remesa «Uno» ha cambiado mientras se preparaba el fichero de envío: sus documentos o su importe ya no "
               "son los que se comprobaron.\r\nNo se ha generado el fichero ni se ha grabado nada. Vuelva a generarlo.";
        QTest::newRow("generation error") << "error" << "Error 5: Remesa «Uno» (1), documento nº 10: El campo Nombre";
        QTest::newRow("a check stops it") << "ninguna" << "Seleccione al menos una remesa";
    }
    // A first run writes a file. The run after it, which writes none, has to clear the file count,
    // the total and the run's lines, and leave only its message.
    void aRunWithoutFileLeavesNoFiguresOnScreen() {
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        // Declared amount and documents both 150, so the first run asks nothing and needs no hook.
        Remesa(1, "OET", "Uno", 150);
        Talon(10, 1, "8201", {}, 150);
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        w->CmdGenera->click();
        QVERIFY(sesion->mensajes.shown.isEmpty());
        QCOMPARE(w->TxtTalones->text(), QStringLiteral("1"));
        QCOMPARE(w->TxtImporteActivos->text(), QStringLiteral("150,00"));
        QVERIFY(w->txtIncidencias->toPlainText().endsWith(QStringLiteral("El fichero se generó satisfactoriamente\n")));

        std::optional<AntesDeEscribir> otraCopia;
        if (caso == QLatin1String("carpeta")) gstrRutaExportacion = carpeta->path() + QStringLiteral("/no/");
        if (caso == QLatin1String("error"))
            Exec("UPDATE Clientes SET Nombre = ? WHERE IdCliente = 'CLI'", {QString(40, QLatin1Char('N'))});
        if (caso == QLatin1String("cambiada")) {
            // Unbalanced: while the question is open, another copy is set to change the document
            // when the program next begins to write (the generation, after the checks).
            Exec("UPDATE Remesas SET Importe = 100", {});
            w->optOtrasEntMenor->click();  // the list read again
            w->preguntarCuadre = [&](const PreguntaCuadre&) {
                otraCopia.emplace([] {
                    // Another connection opened on the program's database file changes every
                    // document's amount just before the first write.
                    OtraCopia(gobjConexion().RutaFichero()).Ejecutar(QStringLiteral("UPDATE Talones SET Importe = 7"));
                });
                return QStringLiteral("NOCUADRAR");
            };
        }
        // The "ninguna" case clears the selection, and the run stops at its first check.
        Seleccionar(caso == QLatin1String("ninguna") ? QList<int>{} : QList<int>{0});
        w->CmdGenera->click();
        // Only for the "cambiada" case: the change set up in the question actually ran.
        QVERIFY(!otraCopia || otraCopia->Hecho());
        QVERIFY2(sesion->mensajes.LastText().startsWith(texto), qPrintable(sesion->mensajes.LastText()));
        QCOMPARE(w->TxtTalones->text(), QString());
        QCOMPARE(w->TxtImporteActivos->text(), QString());
        QCOMPARE(w->txtIncidencias->toPlainText(), QString());
        // The first run's file is still there except in the "carpeta" case, where the path checked
        // is the missing folder and so lists nothing.
        QCOMPARE(QDir(gstrRutaExportacion).entryList(QDir::Files).size(), caso == QLatin1String("carpeta") ? 0 : 1);
        TimerEnMarcha();
    }

    // An active document the send file cannot hold (its account row, or its account's client
    // row, is not there) stops the run at the checks, before anything is asked or written, and
    // the clerk is told which document of which remittance.
    void anActiveDocumentWithoutItsAccountOrClientRowStopsTheRun_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("texto");
        QTest::newRow("account row missing")
            << "DELETE FROM Cuentas_Cliente" << "El documento nº 11 de la remesa «Uno» no tiene cuenta de cliente";
        QTest::newRow("client row missing")
            << "DELETE FROM Clientes"
            << "El documento nº 11 de la entidad 0024, en la remesa «Uno», tiene una cuenta de cliente sin su cliente";
    }
    // Document 11 is moved to a second client account and client, whose row is then deleted. The
    // check has to name document 11 of Uno and stop before the question.
    void anActiveDocumentWithoutItsAccountOrClientRowStopsTheRun() {
        QFETCH(QString, sql);
        QFETCH(QString, texto);
        Remesa(1, "OET", "Uno", 100);
        Talon(10, 1, "8201", {}, 60);
        // 60 + 60 = 120 against the declared 100.
        Talon(11, 1, "8201", {}, 60);  // 120,00 against 100,00: a question, were the checks passed
        Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (2, '00249999220000000002', 'OTRO',"
             " 'ES56')", {});
        Exec("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('OTRO', 'Otro')", {});
        Exec("UPDATE Talones SET IdCuentaCliente = 2 WHERE IdTalon = 11", {});
        // The WHERE clause limits the delete to OTRO, so client CLI and account 1 stay for
        // document 10.
        Exec(qPrintable(sql + QStringLiteral(" WHERE IdCliente = 'OTRO'")), {});
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        bool preguntado = false;
        w->preguntarCuadre = [&](const PreguntaCuadre&) { preguntado = true; return QStringLiteral("AUTOMATICO"); };
        w->CmdGenera->click();
        QCOMPARE(sesion->mensajes.Texts(),
                 QStringList{texto + QStringLiteral(" y no se puede escribir en el fichero de envío.\r\nEl fichero de "
                                                    "exportación no se generará")});
        QCOMPARE(sesion->mensajes.shown.last().title, QStringLiteral("Generar ficheros de envío"));
        QVERIFY(!preguntado);
        QVERIFY(QDir(gstrRutaExportacion).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(QDir(gstrRutaHistorico).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!Valor("SELECT FEmision FROM Remesas WHERE IdRemesa = 1").isValid());
        QCOMPARE(Valor("SELECT Importe FROM Remesas WHERE IdRemesa = 1").toDouble(), 100.0);
        QCOMPARE(Valor("SELECT count(*) FROM Historicos").toInt(), 0);
        TimerEnMarcha();
    }

    // First a real message box and its width, then the grid's layout with six wide amounts.
    void messageBoxesAndGridAreReadable() {
        // A message box titled with the window's caption is wide enough for it.
        QtMessageService real;
        // The real service replaces the session's recorder so that a box is actually shown; the
        // recorder is put back right after.
        MessageService::Install(&real);
        int ancho = 0;
        // Runs inside the box's modal loop, measures it and closes it so MsgBox returns.
        QTimer::singleShot(0, [&] {
            if (QWidget* caja = QApplication::activeModalWidget()) {
                ancho = caja->width();
                caja->close();
            }
        });
        MsgBox(QStringLiteral("Seleccione al menos una remesa"), MsgButtons::Ok, MsgIcon::Exclamation,
               QStringLiteral("Generar ficheros de envío"));
        MessageService::Install(&sesion->mensajes);
        // The box is at least 100 pixels wider than its title text.
        QVERIFY2(ancho >= QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Generar ficheros de envío")) + 100,
                 qPrintable(QString::number(ancho)));
        // The grid shows several rows and no internal id; the documents' total fits.
        for (int i = 1; i <= 6; ++i) Remesa(i, "OET", "Remesa", 1234567.89);
        Abrir();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Column 3 is the hidden one, the internal id.
        QVERIFY(w->SprRemesas->isColumnHidden(3));
        QVERIFY(w->SprRemesas->viewport()->height() >= 6 * w->SprRemesas->rowHeight(0));
        // The right edge of column 4 stays inside the viewport, so the total is not cut off by
        // scrolling.
        const int x4 = w->SprRemesas->columnViewportPosition(4) + w->SprRemesas->columnWidth(4);
        QVERIFY(x4 <= w->SprRemesas->viewport()->width());
        QVERIFY(w->SprRemesas->columnWidth(4) >=
                w->SprRemesas->fontMetrics().horizontalAdvance(QStringLiteral("1.234.567,89")));
    }

    // Esc with the account box or with the grid focused leaves the window open; only with no
    // focused control does it close.
    void escClosesOnlyWhileNoControlHasTheFocus() {
        Abrir();
        w->show();
        QApplication::setActiveWindow(w.get());
        w->cmbCuentas->setFocus();
        QTest::keyClick(w->cmbCuentas, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QTest::keyClick(w->SprRemesas, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        // The focus is taken off whatever control has it, so the next Esc reaches the window.
        QApplication::focusWidget()->clearFocus();  // no control has the focus
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // The process date is the program's one date box, with its keys.
    void processDateKeys_data() { TeclasFecha::Tabla(); }
    // The shared date-key table is run on the process date box; Mostrar puts the focus on it
    // first.
    void processDateKeys() {
        Abrir();
        Mostrar();
        TeclasFecha::Comprobar(w->dtpFecha);
    }

    // What the clerk typed is the process date of the run, even when Generar is pressed by its
    // key before the box is left (a day still being typed is a date first): the header of the
    // send file and the remittance take it. The calendar opened and left with Esc changed nothing.
    void theProcessDateTypedIsTheOneStored_data() {
        // In the keys column, A is Alt+Down (opens the calendar), X is Esc, and anything else is
        // typed as a character.
        QTest::addColumn<QString>("teclas");  // 'A' Alt+Down, 'X' Esc, digits typed, in the day
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("mensaje");  // the run's refusal, empty when the file is written
        QTest::newRow("31 after the calendar") << "AX31" << QDate(2026, 12, 31) << "";
        QTest::newRow("a whole date") << "05012027" << QDate(2027, 1, 5) << "";
        // A single 1 in the day section gives 1 December 2026, earlier than today, so the run
        // refuses it.
        QTest::newRow("a day still being typed") << "1" << QDate(2026, 12, 1)
                                                 << "La Fecha de Proceso debe de ser mayor o igual a la del día.";
    }
    // Keys are sent to the window, as a clerk would type them; Alt+G presses Generar while the
    // date box still has the focus.
    void theProcessDateTypedIsTheOneStored() {
        QFETCH(QString, teclas);
        QFETCH(QDate, fecha);
        QFETCH(QString, mensaje);
        Remesa(1, "OET", "Uno", 150);
        Talon(10, 1, "4201", {}, 150);
        Abrir();
        Mostrar();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        QWindow* ventana = w->windowHandle();
        // After each key the queue is emptied, and the calendar must be closed unless the key just
        // opened it.
        for (QChar c : teclas) {
            if (c == u'A') QTest::keyClick(ventana, Qt::Key_Down, Qt::AltModifier);
            else if (c == u'X') QTest::keyClick(ventana, Qt::Key_Escape);
            else QTest::keyClick(ventana, c.toLatin1());
            Vaciar();
            // Waits for the calendar to close after Esc or a typed key; right after A it is
            // expected to be open.
            QTRY_VERIFY(!w->dtpFecha->calendarWidget()->isVisible() || c == u'A');
        }
        QVERIFY(w->dtpFecha->hasFocus());
        QTest::keyClick(ventana, Qt::Key_G, Qt::AltModifier);
        Vaciar();
        QCOMPARE(w->dtpFecha->date(), fecha);
        if (mensaje.isEmpty()) {
            QVERIFY2(sesion->mensajes.shown.isEmpty(), qPrintable(sesion->mensajes.LastText()));
            // Only the first 10 characters are compared, which is the ISO date part of FEmision.
            QCOMPARE(Valor("SELECT FEmision FROM Remesas WHERE IdRemesa = 1").toString().left(10),
                     fecha.toString(Qt::ISODate));
            QFile envio(w->TxtRutaExport->text());
            QVERIFY(envio.open(QIODevice::ReadOnly));
            // The first line of the send file, its header, has to contain the process date as
            // ddMMyy.
            QVERIFY2(envio.readLine().contains(fecha.toString(QStringLiteral("ddMMyy")).toLatin1()),
                     qPrintable(w->TxtRutaExport->text()));
        } else {
            QCOMPARE(sesion->mensajes.LastText(), mensaje);
            QVERIFY(QDir(gstrRutaExportacion).isEmpty());
            QVERIFY(Valor("SELECT FEmision FROM Remesas WHERE IdRemesa = 1").isNull());
        }
    }

    // No fixed "today" here: the date comes from the clock set for the program's date functions.
    void todayComesFromTheProgramsClock() {
        EstablecerRelojFechas([] { return QDate(2027, 3, 9); });
        w = std::make_unique<FrmExportacion>(timer.get());
        const bool cargada = w->Cargar();
        // The clock is put back before any check, so a failing check does not leave it set for the
        // cases after this one.
        EstablecerRelojFechas({});
        QVERIFY(cargada);
        QCOMPARE(w->dtpFecha->date(), QDate(2027, 3, 9));
    }

    // 0,5 declared against 1234,5 in documents: the question shows ,50 and 1234,50, with no
    // thousands separator and no leading zero.
    void balancingAmountsWithoutThousandsOrLeadingZero() {
        Remesa(1, "OET", "Uno", 0.5);
        Talon(10, 1, "8201", {}, 1234.5);
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        QString remesa, documentos;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<frmCuadreRemesa*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            remesa = dlg->LblImpRemesa->text();
            documentos = dlg->LblImporteDoc->text();
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Cuadre de Remesa Uno"));
            // Review is chosen, so the run writes nothing after the dialog closes.
            dlg->optRevisar->setChecked(true);
            dlg->cmdAceptar->click();
        });
        w->CmdGenera->click();
        QCOMPARE(remesa, QStringLiteral(",50"));
        QCOMPARE(documentos, QStringLiteral("1234,50"));
        // Fixed size, as wide as its title needs, without minimise or maximise buttons.
        frmCuadreRemesa d;
        const QString titulo = QStringLiteral("Cuadre de Remesa Remesa de clientes de la delegación norte");
        d.Preparar(titulo, QStringLiteral("1,00"), QStringLiteral("2,00"));
        QVERIFY(d.width() >= QFontMetrics(d.font()).horizontalAdvance(titulo));
        // Equal minimum and maximum sizes mean it cannot be resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void generationErrorIsShownAndLeavesNothing() {
        Remesa(1, "OET", "Uno", 10);
        Talon(10, 1, "8201", {}, 10);
        // The over-long client name makes the generation fail on document 10.
        Exec("UPDATE Clientes SET Nombre = ? WHERE IdCliente = 'CLI'", {QString(40, QLatin1Char('N'))});
        Abrir();
        w->cmbCuentas->setCurrentIndex(0);
        Seleccionar({0});
        w->CmdGenera->click();
        QVERIFY2(sesion->mensajes.LastText().startsWith(QStringLiteral("Error 5: Remesa «Uno» (1), documento nº 10: El campo Nombre")),
                 qPrintable(sesion->mensajes.LastText()));
        // This box takes its title from the generation's error, not from the window's caption.
        QCOMPARE(sesion->mensajes.shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
        QVERIFY(QDir(gstrRutaExportacion).isEmpty());
        QVERIFY(!Valor("SELECT FEmision FROM Remesas WHERE IdRemesa = 1").isValid());
        TimerEnMarcha();
    }

    // Shows the dialog's rules: no option is chosen when it opens, Aceptar without one warns under
    // the dialog's title and keeps it open, each option gives its own word, and closing without
    // Aceptar gives REVISAR.
    void balancingDialog() {
        frmCuadreRemesa d;
        d.Preparar(QStringLiteral("Cuadre de Remesa Uno"), QStringLiteral("100,00"), QStringLiteral("150,00"));
        QCOMPARE(d.LblImpRemesa->text(), QStringLiteral("100,00"));
        QCOMPARE(d.LblImporteDoc->text(), QStringLiteral("150,00"));
        QVERIFY(!d.optAutomatico->isChecked() && !d.optRevisar->isChecked() && !d.optNoCuadrar->isChecked());
        d.cmdAceptar->click();
        QCOMPARE(sesion->mensajes.LastText(), QStringLiteral("Debe elegir una de las opciones"));
        QCOMPARE(sesion->mensajes.shown.last().title, QStringLiteral("Cuadre de Remesa Uno"));
        // A result of 0 means the dialog was not accepted.
        QCOMPARE(d.result(), 0);

        // Pointers to the three option members, each with the word Preguntar must give back when
        // that option is accepted.
        const struct {
            QRadioButton* frmCuadreRemesa::*opcion;
            const char* texto;
        } casos[] = {{&frmCuadreRemesa::optAutomatico, "AUTOMATICO"},
                     {&frmCuadreRemesa::optRevisar, "REVISAR"},
                     {&frmCuadreRemesa::optNoCuadrar, "NOCUADRAR"}};
        for (const auto& c : casos) {
            QString respuesta;
            // Runs inside each Preguntar call, once its dialog is modal, then chooses and accepts.
            QTimer::singleShot(0, [&] {
                auto* dlg = qobject_cast<frmCuadreRemesa*>(QApplication::activeModalWidget());
                QVERIFY(dlg);
                QVERIFY(!(dlg->*c.opcion)->isChecked());  // each showing starts without an answer
                (dlg->*c.opcion)->setChecked(true);
                dlg->cmdAceptar->click();
            });
            respuesta = frmCuadreRemesa::Preguntar(nullptr, QStringLiteral("t"), QStringLiteral("1,00"), QStringLiteral("2,00"));
            QCOMPARE(respuesta, QString::fromLatin1(c.texto));
        }
        // Close box or Esc: review.
        for (bool esc : {false, true}) {
            QTimer::singleShot(0, [&] {
                auto* dlg = qobject_cast<frmCuadreRemesa*>(QApplication::activeModalWidget());
                QVERIFY(dlg);
                dlg->optNoCuadrar->setChecked(true);  // chosen but not accepted
                if (esc) QTest::keyClick(dlg, Qt::Key_Escape);
                else dlg->close();
            });
            QCOMPARE(frmCuadreRemesa::Preguntar(nullptr, QStringLiteral("t"), QStringLiteral("1,00"), QStringLiteral("2,00")),
                     QStringLiteral("REVISAR"));
        }
    }

    // From the keyboard alone: Tab reaches the first option from wherever the dialog opens,
    // the space chooses it, the arrows another, Enter accepts.
    void balancingDialogFromTheKeyboard() {
        // Holds the name of the first radio button reached by Tab.
        QString foco;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<frmCuadreRemesa*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QApplication::setActiveWindow(dlg);
            // At most four Tabs, stopping as soon as a radio button has the focus.
            for (int i = 0; i < 4 && !qobject_cast<QRadioButton*>(QApplication::focusWidget()); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dlg, Qt::Key_Tab);
            foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // Space checks optAutomatico, Down moves to optRevisar and checks it, and Return
            // accepts with that choice.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // If the dialog is still open it is rejected, so Preguntar returns and the test does
            // not hang.
            if (QApplication::activeModalWidget() == dlg) dlg->reject();
        });
        const QString respuesta =
            frmCuadreRemesa::Preguntar(nullptr, QStringLiteral("t"), QStringLiteral("1,00"), QStringLiteral("2,00"));
        QCOMPARE(foco, QStringLiteral("optAutomatico"));
        QCOMPARE(respuesta, QStringLiteral("REVISAR"));
    }

    // Not a check: shows the window named in VENTALIO_VER for a while (screenshots).
    void mostrarVentana() {
        // Without the variable the case is skipped, so normal runs do not wait on it.
        const QString cual = qEnvironmentVariable("VENTALIO_VER");
        if (cual.isEmpty()) QSKIP("VENTALIO_VER names the window to show");
        Remesa(1, "OET", "Remesa de clientes de diciembre", 12345.67);
        Remesa(2, "OET", "Pagarés de la delegación norte", 250000);
        Remesa(3, "OET", "Cheques", 10);
        // Twelve documents spread over the three remittances through i % 3, each with a different
        // amount.
        for (int i = 0; i < 12; ++i) Talon(100 + i, 1 + i % 3, "8201", {}, 98765.43 + i);
        QtMessageService real;
        MessageService::Install(&real);
        if (cual == QLatin1String("frmCuadreRemesa")) {
            // Ends the dialog's modal loop after 25 seconds so Preguntar returns.
            QTimer::singleShot(25000, [] { QApplication::exit(); });
            frmCuadreRemesa::Preguntar(nullptr, QStringLiteral("Cuadre de Remesa Remesa de clientes de diciembre"),
                                       QStringLiteral("12345,67"), QStringLiteral("1234567,89"));
        } else {
            // A folder that cannot be locked: the run's lines say so.
            if (cual == QLatin1String("sinCerrojo")) QDir().mkdir(gstrRutaExportacion + QStringLiteral(".ventalio.lock"));
            Abrir();
            w->show();
            if (cual == QLatin1String("sinCerrojo")) {
                w->cmbCuentas->setCurrentIndex(0);
                Seleccionar({0});
                w->preguntarCuadre = [](const PreguntaCuadre&) { return QStringLiteral("AUTOMATICO"); };
                w->CmdGenera->click();
                QTest::qWait(25000);
            } else if (cual == QLatin1String("mensaje")) {
                QTimer::singleShot(25000, [] { QApplication::exit(); });
                // Generar is enabled by hand with no account chosen, so the click ends in a
                // message box.
                w->CmdGenera->setEnabled(true);
                w->CmdGenera->click();
            } else {
                QTest::qWait(25000);
            }
        }
        MessageService::Install(&sesion->mensajes);
    }

private:
    // The id is a double because the connection's parameters are built from these values as given;
    // the payer and FAlta are always the same.
    static void Remesa(double id, const char* tipo, const char* desc, double importe) {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (?, 'B12345674', ?, '2026-12-01', ?, ?)",
             {id, QString::fromUtf8(desc), QString::fromLatin1(tipo), importe});
    }
    // A null due date when vto is invalid. NumDoc is the id as text, and every document is active
    // (Estado 1) on client account 1.
    static void Talon(double id, double remesa, const char* codDoc, const QDate& vto, double importe) {
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, Importe, NumDoc, ChkDoc, Estado)"
             " VALUES (?, ?, 1, ?, '1', ?, ?, ?, '1', 1)",
             {id, remesa, QString::fromLatin1(codDoc), vto.isValid() ? QVariant(vto.toString(Qt::ISODate)) : QVariant(),
              importe, QString::number(id)});
    }
    // Fixes "today" to kHoy before Cargar, so the process date starts on 11 December 2026.
    void Abrir() {
        w = std::make_unique<FrmExportacion>(timer.get());
        w->hoy = [] { return kHoy; };
        QVERIFY(w->Cargar());
    }
    // Shown and active, the focus in the process date on its day.
    void Mostrar() {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->dtpFecha->setFocus();
        QTRY_VERIFY(w->dtpFecha->hasFocus());
        w->dtpFecha->setSelectedSection(QDateTimeEdit::DaySection);
        Vaciar();
    }
    // Clears first, so an empty list leaves nothing selected, then selects whole rows by position
    // in the list as shown.
    void Seleccionar(const QList<int>& filas) {
        auto* sel = w->SprRemesas->selectionModel();
        sel->clearSelection();
        for (int r : filas)
            sel->select(w->SprRemesas->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // After any way a run ends, the inactivity timer is running again and its counter is back at
    // 0.
    void TimerEnMarcha() {
        QVERIFY(timer->isActive());
        QCOMPARE(glngContadorInactividad, 0L);
    }

    std::unique_ptr<LocalePorDefecto> locale;
    std::unique_ptr<SesionPrueba> sesion;
    std::unique_ptr<QTimer> timer;
    // Built by Abrir, or directly by the tests that call Cargar without it; every window holds a
    // pointer to timer.
    std::unique_ptr<FrmExportacion> w;
    std::unique_ptr<QTemporaryDir> carpeta;
};

// Creates the application object and runs each private slot as a test, with init and cleanup
// around each one and each of its data rows.
QTEST_MAIN(TstExportacion)
#include "tst_Exportacion.moc"
