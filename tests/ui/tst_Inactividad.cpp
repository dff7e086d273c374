// The inactivity watch and its closing countdown, the configuration window and the about box.
#include "app/FrmCerrarApp.h"
#include "app/FrmConfiguracion.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/InfoSistema.h"
#include "app/Recursos.h"
#include "app/frmAbout.h"
#include "app/Configuracion.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/modCapturar.h"
#include "data/ClassRegistry.h"
#include "data/cConexion.h"
#include "logon/frmLogon.h"
#include "mainwindow/frmVTL.h"
#include "programa/Composicion.h"
#include "support/InstalacionPrueba.h"
#include "support/ProgramaPrueba.h"
#include "support/ScriptedMessages.h"
#include "support/VentanasPrueba.h"

#include <QAction>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Milliseconds instead of seconds.
IntervalosInactividad Rapidos() {
    // With a countdown step of 1, the closing countdown of 30 ticks finishes in milliseconds, so
    // each test sees a whole inactivity cycle well inside its 10000 ms wait.
    IntervalosInactividad i;
    i.tick = 20;
    i.tickCorto = 10;
    i.cuentaAtras = 1;
    return i;
}
}  // namespace

// Each test that needs an installation builds a fresh one through Instalar, and cleanup dismantles
// the composed program afterwards, so no state from one slot reaches the next.
class tst_Inactividad : public QObject {
    Q_OBJECT

    int m_finales = 0;
    // Owns the current test installation; Instalar replaces it and cleanup resets it last, after
    // the program that uses it is dismantled.
    std::unique_ptr<InstalacionPrueba> m_inst;

    // The installation is created before the globals and the closing state are reset, and the
    // end-of-program action is swapped for a counter. A test can therefore wait for m_finales to
    // reach exactly 1 instead of ending the process.
    InstalacionPrueba& Instalar(const InstalacionPrueba::Opciones& o = {}) {
        m_inst = std::make_unique<InstalacionPrueba>(o);
        ReiniciarGlobales();
        ReiniciarCierre();
        m_finales = 0;
        // The int passed to the end action is ignored; only the number of calls matters to the
        // assertions.
        FijarAccionFinPrograma([this](int) { ++m_finales; });
        return *m_inst;
    }

private slots:
    void initTestCase() {
        // The default locale is fixed once, before ComponerPrograma, so every slot compares texts
        // under the same Spanish locale.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        ComponerPrograma();
    }

    void cleanup() {
        DesmontarPrograma();
        // The program launcher is emptied here because acercaDeSinHerramientaDeSistema installs
        // one that captures local variables.
        FijarLanzadorPrograma({});
        m_inst.reset();
    }

    // With a limit of 1 the test expects a silent close: no message, the logon window gone, the
    // mouse hook removed, the connection closed and the countdown counter left at -1.
    void limiteDeUnTickCierraEnOrden() {
        InstalacionPrueba::Opciones o;
        o.inactividad = QStringLiteral("1");
        InstalacionPrueba& inst = Instalar(o);
        ScriptedMessages msgs;
        FijarIntervalos(Rapidos());
        QVERIFY(Main(m_inst->CarpetaBloqueo()));
        frmLogon* l = LogonCargado();
        QVERIFY(l && l->TmrInactividad->isActive());
        QVERIFY(HookRatonInstalado());
        QCOMPARE(glngInactividad, 1L);
        // Waits up to 10000 ms for exactly one program end; a second end would make the comparison
        // fail.
        QTRY_COMPARE_WITH_TIMEOUT(m_finales, 1, 10000);
        Vaciar();
        QCOMPARE(glngContadorInactividad, -1L);
        QVERIFY(msgs.shown.isEmpty());  // no question on this road
        QVERIFY(!LogonCargado());
        QVERIFY(!HookRatonInstalado());
        QVERIFY(!ExisteConexion());
        // The database was stored back and opens again.
        gstrPwdBBDD = LeerClaveBBDD();
        // Reopening the database with the password read back checks that closing left the database
        // usable.
        QVERIFY(gobjConexion().openConnection(inst.RutaBBDD(), gstrPwdBBDD));
        QVERIFY(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Usuarios")).toInt() >= 1);
    }

    // The countdown closes the application while a modal dialog is in exec, and the test checks
    // how that dialog returns.
    void cierreConVentanaModalAbierta() {
        InstalacionPrueba::Opciones o;
        o.inactividad = QStringLiteral("1");
        Instalar(o);
        ScriptedMessages msgs;
        FijarIntervalos(Rapidos());
        int resultado = -1;
        bool cerrandoAlVolver = false;
        // The factory ignores its long argument; it records what exec returned and whether closing
        // was already under way when exec came back.
        RegistrarFrmEmpresas([&](QWidget* padre, long) {
            QDialog dlg(padre);
            dlg.setObjectName(QStringLiteral("frmEmpresas"));
            resultado = dlg.exec();  // the countdown runs out while this is up
            cerrandoAlVolver = CerrandoAplicacion();
        });
        QVERIFY(Main(m_inst->CarpetaBloqueo()));
        frmLogon* l = LogonCargado();
        l->cboUsuario->setCurrentIndex(l->cboUsuario->findText(QStringLiteral("ADMIN")));
        l->txtPassword->setText(QStringLiteral("Portacandelas"));
        // The click is expected to reach the registered factory, so mouseClick itself blocks in
        // exec until the countdown rejects the dialog; that is why resultado can be compared right
        // after it.
        QTest::mouseClick(l->cmdAceptar, Qt::LeftButton);
        QCOMPARE(resultado, int(QDialog::Rejected));
        QVERIFY(cerrandoAlVolver);
        QTRY_COMPARE_WITH_TIMEOUT(m_finales, 1, 10000);
        Vaciar();
        QVERIFY(!LogonCargado());
        QVERIFY(!ExisteConexion());
        QVERIFY(msgs.shown.isEmpty());
    }

    void ventanaPrincipalCierraConConfiguracionAbierta() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        QVERIFY(Main(m_inst->CarpetaBloqueo()));
        glngIdUsuario = 1;
        LogonCargado()->Descargar();
        // The limit is set after the logon window is unloaded and before MostrarVTL, so the main
        // window starts its timer with it, at 50000 ms as checked below.
        glngInactividad = 1;
        frmVTL* v = MostrarVTL();
        Vaciar();
        QVERIFY(v->TmrInactividad->isActive());
        QCOMPARE(v->TmrInactividad->interval(), 50000);
        QVERIFY(HookRatonInstalado());
        FijarIntervalos(Rapidos());
        // FijarIntervalos does not touch a timer that is already running, so the main window's
        // timer is shortened by hand to the fast tick.
        v->TmrInactividad->setInterval(Rapidos().tick);
        v->mnuHerram_Config->trigger();  // the countdown runs out while the window is up
        // The check runs right after trigger returns, so the configuration window must have been
        // shown and then closed by the countdown inside that call.
        QVERIFY(CerrandoAplicacion());
        QTRY_COMPARE_WITH_TIMEOUT(m_finales, 1, 10000);
        Vaciar();
        QVERIFY(!VTLCargado());
        QVERIFY(!ExisteConexion());
        QVERIFY(!HookRatonInstalado());
        QVERIFY(msgs.shown.isEmpty());
        gstrPwdBBDD = LeerClaveBBDD();
        QVERIFY(gobjConexion().openConnection(inst.RutaBBDD(), gstrPwdBBDD));
    }

    void salirDeLaVentanaPrincipal() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        QVERIFY(Main(m_inst->CarpetaBloqueo()));
        glngIdUsuario = 1;
        LogonCargado()->Descargar();
        frmVTL* v = MostrarVTL();
        Vaciar();
        // Answers are queued before the action, because the question is asked inside trigger: No
        // keeps the window, then Yes lets the close box end the program.
        msgs.answers.enqueue(MsgAnswer::No);
        v->mnuArchivo_Salir->trigger();
        QVERIFY(v->isVisible());
        QCOMPARE(msgs.LastText(), CargarRecurso(10676));
        QCOMPARE(msgs.shown.last().icon, MsgIcon::Question);
        msgs.answers.enqueue(MsgAnswer::Yes);
        v->close();  // the close box asks the same
        Vaciar();
        // Plain QCOMPARE, not QTRY: the program end is expected to have happened by the time
        // Vaciar returns.
        QCOMPARE(m_finales, 1);
        QVERIFY(!VTLCargado());
        QVERIFY(!ExisteConexion());
        gstrPwdBBDD = LeerClaveBBDD();
        QVERIFY(gobjConexion().openConnection(inst.RutaBBDD(), gstrPwdBBDD));
    }

    // Runs without an installation; only globals and the closing window are used.
    void cuentaAtrasYCancelar() {
        ReiniciarGlobales();
        glngContadorInactividad = 3;
        IntervalosInactividad i;
        i.cuentaAtras = 60000;  // no tick during the first checks
        FijarIntervalos(i);
        {
            // The first window lives in this block, so it is destroyed before the second one is
            // built with new intervals.
            FrmCerrarApp frm;
            QCOMPARE(frm.TxtTiempo->text(), QStringLiteral("00:30"));
            QVERIFY(frm.TxtTiempo->isReadOnly());
            QCOMPARE(frm.cmdCancelar->text(), QStringLiteral("   &Cancelar cierre aplicación"));
            QVERIFY(frm.windowFlags() & Qt::WindowStaysOnTopHint);
            frm.show();
            // Only the mouse click cancels: the counter stays at 3, then a click sets it to 0 and
            // clears gblnActividad.
            QTest::keyClick(frm.cmdCancelar, Qt::Key_Space);  // the space bar does not cancel
            QVERIFY(frm.isVisible());
            QCOMPARE(glngContadorInactividad, 3L);
            gblnActividad = true;
            QTest::mouseClick(frm.cmdCancelar, Qt::LeftButton);
            QVERIFY(!frm.isVisible());
            QCOMPARE(glngContadorInactividad, 0L);
            QVERIFY(!gblnActividad);
        }
        // Running out: the count becomes -1 after 30 ticks; 00:01 is never shown.
        i.cuentaAtras = 1;
        FijarIntervalos(i);
        glngContadorInactividad = 2;
        FrmCerrarApp frm;
        QStringList vistos;
        // Connected after construction, so the initial 00:30 is not recorded. Of the 30 ticks, 28
        // change the text, from 00:29 down to 00:02.
        connect(frm.TxtTiempo, &QLineEdit::textChanged, this, [&](const QString& t) { vistos << t; });
        frm.show();
        QTRY_COMPARE(glngContadorInactividad, -1L);
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.Ticks(), qint16(30));
        QCOMPARE(vistos.size(), 28);
        QCOMPARE(vistos.first(), QStringLiteral("00:29"));
        QCOMPARE(vistos.last(), QStringLiteral("00:02"));
    }

    // Limit 2: the first tick without activity shortens the logon window's timer, the second
    // shows the countdown; after the user stays the timer runs on at the short interval.
    void intervaloCortoParaSiempre() {
        InstalacionPrueba::Opciones o;
        o.inactividad = QStringLiteral("2");
        Instalar(o);
        ScriptedMessages msgs;
        IntervalosInactividad i = Rapidos();
        i.cuentaAtras = 60000;  // the countdown waits for its button
        FijarIntervalos(i);
        QVERIFY(Main(m_inst->CarpetaBloqueo()));
        frmLogon* l = LogonCargado();
        QCOMPARE(l->TmrInactividad->interval(), i.tick);
        int intervaloEnCuenta = 0;
        // Polls every 2 ms for the countdown as the active modal widget, because its modal loop
        // would block a direct call from the test body.
        QTimer sondeo;
        connect(&sondeo, &QTimer::timeout, this, [&] {
            auto* c = qobject_cast<FrmCerrarApp*>(QApplication::activeModalWidget());
            if (!c) return;
            // Only the first sighting is recorded, since each cancel lets the cycle repeat and the
            // countdown may show again.
            if (intervaloEnCuenta == 0) intervaloEnCuenta = l->TmrInactividad->interval();
            QTest::mouseClick(c->cmdCancelar, Qt::LeftButton);
        });
        sondeo.start(2);
        QTRY_VERIFY(intervaloEnCuenta != 0);
        sondeo.stop();
        QCOMPARE(intervaloEnCuenta, i.tickCorto);
        QVERIFY(l->TmrInactividad->isActive());
        QCOMPARE(l->TmrInactividad->interval(), i.tickCorto);
        QCOMPARE(m_finales, 0);
        // Stopped so no further countdown opens before cleanup dismantles the program.
        l->TmrInactividad->stop();
    }

    void configuracionEscribeYAplicaElLimite() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        gstrRutaExportacion = QStringLiteral("/datos/exportación/");
        glngInactividad = 0;
        QTimer tmr;
        tmr.setInterval(50000);
        {
            // The window gets the timer to start or stop when a limit is applied, and it reads the
            // current limit and export path from the globals.
            FrmConfiguracion frm(&tmr);
            QCOMPARE(frm.windowTitle(), QStringLiteral("Configuración"));
            QCOMPARE(frm.lblRutaExport->text(), QStringLiteral("/datos/exportación/"));
            QCOMPARE(frm.LblHist->text(), QStringLiteral("Directorio por defecto Históricos"));
            QCOMPARE(frm.txtInactividad->text(), QStringLiteral("0"));
            frm.show();
            // A letter changes nothing in the box but counts as typing: closing asks.
            frm.txtInactividad->selectAll();
            Teclear(frm.txtInactividad, QStringLiteral("ñ"));
            QCOMPARE(frm.txtInactividad->text(), QStringLiteral("0"));
            msgs.answers.enqueue(MsgAnswer::No);
            frm.close();
            QVERIFY(frm.isVisible());
            QCOMPARE(msgs.LastText(), CargarRecurso(11142));
            // Empty: refused.
            frm.txtInactividad->clear();
            QTest::mouseClick(frm.cmdAceptar, Qt::LeftButton);
            QCOMPARE(msgs.LastText(), QStringLiteral("El valor del control de inactividad debe ser numerico"));
            QCOMPARE(msgs.shown.last().title, QStringLiteral("Error"));
            QVERIFY(frm.isVisible());
            // 6: stored and applied at once. The window sees its controls' keys: typing is activity.
            QApplication::setActiveWindow(&frm);
            frm.txtInactividad->setFocus();
            // Cleared first, so only the typing just below can set it.
            gblnActividad = false;
            Teclear(frm.txtInactividad, QStringLiteral("6"));
            QVERIFY(gblnActividad);
            QTest::mouseClick(frm.cmdAceptar, Qt::LeftButton);
            QVERIFY(!frm.isVisible());
        }
        // Applying 6 writes the registry, sets the global, starts the timer and installs the hook.
        QCOMPARE(inst.Registro(QStringLiteral("InactivityTimer")), QStringLiteral("6"));
        QCOMPARE(glngInactividad, 6L);
        QVERIFY(tmr.isActive());
        QVERIFY(HookRatonInstalado());
        {
            // The value in force: closes without writing.
            inst.FijarRegistro(QStringLiteral("InactivityTimer"), QStringLiteral("06"));
            FrmConfiguracion frm(&tmr);
            // The registry still reads "06" afterwards: a stored value equal to the one in force
            // is not rewritten, although its text differs.
            QTest::mouseClick(frm.cmdAceptar, Qt::LeftButton);
            QCOMPARE(inst.Registro(QStringLiteral("InactivityTimer")), QStringLiteral("06"));
        }
        {
            // 0 switches the watch off.
            FrmConfiguracion frm(&tmr);
            frm.show();
            frm.txtInactividad->clear();
            Teclear(frm.txtInactividad, QStringLiteral("0"));
            QTest::mouseClick(frm.cmdAceptar, Qt::LeftButton);
        }
        QCOMPARE(inst.Registro(QStringLiteral("InactivityTimer")), QStringLiteral("0"));
        QCOMPARE(glngInactividad, 0L);
        // A limit of 0 stops the timer and removes the hook.
        QVERIFY(!tmr.isActive());
        QVERIFY(!HookRatonInstalado());
        // After the countdown ran out, the window closes without asking.
        msgs.shown.clear();
        FrmConfiguracion frm(&tmr);
        frm.show();
        Teclear(frm.txtInactividad, QStringLiteral("5"));
        // A counter of -1 marks the countdown as run out; with it the typed change is dropped
        // without the question.
        glngContadorInactividad = -1;
        frm.close();
        QVERIFY(!frm.isVisible());
        QVERIFY(msgs.shown.isEmpty());
    }

    // Another copy stored another limit while this window was open: Aceptar stores the value
    // shown when it is not the one stored now (also when it is this copy's own), and applies
    // the one typed when it is not this copy's.
    void configuracionComparaConElValorGuardado_data() {
        // In every row the typed value is stored and applied, whether it equals this window's
        // starting 10, the other copy's 20, or neither.
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<long>("aplicado");
        QTest::newRow("el de esta copia") << QStringLiteral("10") << QStringLiteral("10") << 10L;
        QTest::newRow("el de la otra") << QStringLiteral("20") << QStringLiteral("20") << 20L;
        QTest::newRow("otro") << QStringLiteral("30") << QStringLiteral("30") << 30L;
    }
    void configuracionComparaConElValorGuardado() {
        QFETCH(QString, tecleado);
        QFETCH(QString, guardado);
        QFETCH(long, aplicado);
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        inst.FijarRegistro(QStringLiteral("InactivityTimer"), QStringLiteral("10"));
        glngInactividad = 10;
        QTimer tmr;
        tmr.setInterval(50000);
        FrmConfiguracion frm(&tmr);
        frm.show();
        QCOMPARE(frm.txtInactividad->text(), QStringLiteral("10"));
        // Written after the window has read 10, so the window's value and the stored one differ
        // when Aceptar runs.
        inst.FijarRegistro(QStringLiteral("InactivityTimer"), QStringLiteral("20"));  // the other copy
        frm.txtInactividad->clear();
        Teclear(frm.txtInactividad, tecleado);
        QTest::mouseClick(frm.cmdAceptar, Qt::LeftButton);
        QVERIFY(!frm.isVisible());
        QCOMPARE(inst.Registro(QStringLiteral("InactivityTimer")), guardado);
        QCOMPARE(glngInactividad, aplicado);
        QVERIFY(msgs.shown.isEmpty());
        // Applying a non-zero limit installs the mouse hook, as
        // configuracionEscribeYAplicaElLimite checks, so it is removed before the next row.
        QuitarHookRaton(glngInactividad);
    }

    // Without the registry key, the system-information button shows a message with no icon; once
    // the key names a path, that path goes to the launcher and no message is shown.
    void acercaDeSinHerramientaDeSistema() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        frmAbout frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("Acerca de..."));
        QCOMPARE(frm.lblTitle->text(), QStringLiteral("Zidurad ed Izedire Quorvel"));
        QCOMPARE(frm.lblVersion->text(), QStringLiteral("v.2.0"));
        QTest::mouseClick(frm.cmdSysInfo, Qt::LeftButton);
        QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("La información del sistema no está disponible en este momento")});
        QCOMPARE(msgs.shown[0].icon, MsgIcon::None);
        // A tool named in the registry is started directly.
        QString lanzado;
        // Returns true so the launch counts as successful; cleanup empties this launcher again.
        FijarLanzadorPrograma([&](const QString& p) {
            lanzado = p;
            return true;
        });
        ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                       QStringLiteral("PATH"), QStringLiteral("/usr/bin/infosistema"));
        msgs.shown.clear();
        QTest::mouseClick(frm.cmdSysInfo, Qt::LeftButton);
        QCOMPARE(lanzado, QStringLiteral("/usr/bin/infosistema"));
        QVERIFY(msgs.shown.isEmpty());
        Q_UNUSED(inst);
    }
};

// QTEST_MAIN builds the application object and runs the private slots in declaration order,
// calling cleanup after each one.
QTEST_MAIN(tst_Inactividad)
#include "tst_Inactividad.moc"
