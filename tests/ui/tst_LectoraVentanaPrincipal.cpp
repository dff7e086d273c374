// The main window and the cheque reader: the reader selection with no model installed, the
// reader check at load, the configuration command on the simulated reader (its folder), and
// a model that lost its configuration file.
#include "app/Globals.h"
#include "app/Recursos.h"
#include "data/ClassRegistry.h"
#include "mainwindow/frmVTL.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "programa/Composicion.h"
#include "support/FicherosPrueba.h"
#include "support/InstalacionPrueba.h"
#include "support/LectoraPrueba.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Returns the whole file, or an empty array when it cannot be opened, so a missing file makes the
// content checks below fail instead of stopping the test.
QByteArray LeerFichero(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Each test gets a fresh session and program from init, opens the main window through Abrir, and
// has both torn down by cleanup, so no window, message or registration carries over to the next
// test.
class TstLectoraVentanaPrincipal : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionPrueba> m_sesion;
    // Points into m_sesion's message record, so it is valid only between init and cleanup.
    ScriptedMessages* m_msg = nullptr;
    // A QPointer reads null once the window object is destroyed, so Abrir and cleanup call
    // Descargar only on a window that still exists.
    QPointer<frmVTL> m_v;
    // Counts calls of the function registered under frmSelLectora in init; each trigger of the
    // selection command that opens that window adds one.
    int m_selecciones = 0;

    // Unloads the window of any earlier call first, so at most one main window exists, and calls
    // Vaciar after the unload and again after show.
    frmVTL* Abrir() {
        if (m_v) m_v->Descargar();
        Vaciar();
        m_v = new frmVTL;
        m_v->show();
        Vaciar();
        return m_v;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        gstrIdOrdenante = QStringLiteral("B12345674");
        ComponerPrograma();
        m_selecciones = 0;
        // The lambda captures this, so cleanup must replace it before the test object's state goes
        // away.
        RegistrarVentana(QStringLiteral("frmSelLectora"), [this](QWidget*, const QVariantMap&) { ++m_selecciones; });
    }
    void cleanup() {
        if (m_v) m_v->Descargar();
        Vaciar();
        // Replaced with an empty function so the counter registered in init, which captures this,
        // is not reached by later tests.
        RegistrarVentana(QStringLiteral("frmSelLectora"), {});
        // Cleared before the session is reset, because it points into that session.
        m_msg = nullptr;
        m_sesion.reset();
    }

    // With no reader model, only the configuration command is off; the selection command shows one
    // message made of two resources joined by "\r" and opens nothing.
    void noModelInstalledSaysSoAndOpensNothing() {
        InstalacionPrueba inst;
        frmVTL* v = Abrir();
        QVERIFY(!v->mnuHerram_ConfigLectora->isEnabled());
        QVERIFY(v->mnuHerram_SelLectora->isEnabled());
        v->mnuHerram_SelLectora->trigger();
        QCOMPARE(m_selecciones, 0);
        QCOMPARE(m_msg->shown.size(), 1);
        QCOMPARE(m_msg->LastText(), CargarRecurso(11366) + QStringLiteral("\r") + CargarRecurso(11367));
        QCOMPARE(m_msg->shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
        // With a model installed the selection window opens.
        if (InstalarLectoraSimulada(inst.Carpeta()).isEmpty()) QSKIP("the simulated reader is not built");
        // Same trigger after installing the simulated reader: the window opens and no further
        // message appears.
        v->mnuHerram_SelLectora->trigger();
        QCOMPARE(m_selecciones, 1);
        QCOMPARE(m_msg->shown.size(), 1);
    }

    void configurationCommandRunsTheReadersOwnStep() {
        InstalacionPrueba inst;
        const QString entrada = InstalarLectoraSimulada(inst.Carpeta());
        if (entrada.isEmpty()) QSKIP("the simulated reader is not built");
        // A chosen model that is not installed: the command stays off, silently.
        inst.FijarRegistro(QStringLiteral("Lectora"), QStringLiteral("Otra"));
        // "Otra" is not an installed model, so loading disables the command without a message.
        QVERIFY(!Abrir()->mnuHerram_ConfigLectora->isEnabled());
        QVERIFY(m_msg->shown.isEmpty());

        inst.FijarRegistro(QStringLiteral("Lectora"), QStringLiteral("Simulada"));
        frmVTL* v = Abrir();
        // Loading the window copies the registry's chosen model into gstrLectora.
        QCOMPARE(gstrLectora, QStringLiteral("Simulada"));
        QVERIFY(v->mnuHerram_ConfigLectora->isEnabled());
        // A code-line file waiting in the folder is not read by the main window's reader.
        QVERIFY(SoltarLineaCodigo(entrada, QStringLiteral("espera"), QStringLiteral("1234567 0999 0001 1234567890 4201 1,00")));
        const QString modelo = inst.Carpeta() + QStringLiteral("/Lectoras/Simulada");
        bool visto = false;
        // Runs when the configuration dialog opens: it checks that the folder shown is the
        // reader's input folder, then sets it to "Cheques" and accepts.
        AlAbrirse([&](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmConfigLectoraSimulada"));
            auto* carpeta = Hijo<QLineEdit>(d, "txtCarpeta");
            QCOMPARE(carpeta->text(), entrada);
            // Setting VENTALIO_VER keeps the dialog on screen for VENTALIO_VER_SEGUNDOS seconds
            // before it is filled in.
            if (!qEnvironmentVariableIsEmpty("VENTALIO_VER")) QTest::qWait(qEnvironmentVariableIntValue("VENTALIO_VER_SEGUNDOS") * 1000);
            carpeta->setText(QStringLiteral("Cheques"));
            Hijo<QPushButton>(d, "cmdAceptar")->click();
            QVERIFY(!d->isVisible());
            visto = true;
        });
        v->mnuHerram_ConfigLectora->trigger();
        QVERIFY(visto);
        // Accepting creates the folder under the model's folder and writes the setting with a CRLF
        // ending, while espera.txt is left unread.
        QVERIFY(QFileInfo(modelo + QStringLiteral("/Cheques")).isDir());
        QVERIFY(LeerFichero(modelo + QStringLiteral("/Config.ini")).contains("DirectorioImg=Cheques\r\n"));
        QVERIFY(QFileInfo::exists(entrada + QStringLiteral("/espera.txt")));
        QVERIFY(m_msg->shown.isEmpty());

        // The configuration file is gone: the warning, the choice emptied, the command off.
        QVERIFY(QFile::remove(modelo + QStringLiteral("/Config.ini")));
        // With Config.ini gone, the trigger warns once, empties the registry's choice and turns
        // the command off.
        v->mnuHerram_ConfigLectora->trigger();
        QCOMPARE(m_msg->shown.size(), 1);
        QVERIFY(m_msg->LastText().startsWith(QString::fromUtf8("El fichero de configuración de la Lectora no es válido o no existe.")));
        QCOMPARE(m_msg->shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
        QCOMPARE(inst.Registro(QStringLiteral("Lectora")), QString());
        QVERIFY(!v->mnuHerram_ConfigLectora->isEnabled());
    }

    // Another copy chooses a reader model just as this one drops the model it read at start,
    // which lost its configuration file: the other copy's choice stays.
    void aModelAnotherCopyChoseIsNotDropped() {
        InstalacionPrueba inst;
        if (InstalarLectoraSimulada(inst.Carpeta()).isEmpty()) QSKIP("the simulated reader is not built");
        inst.FijarRegistro(QStringLiteral("Lectora"), QStringLiteral("Simulada"));
        frmVTL* v = Abrir();
        QVERIFY(v->mnuHerram_ConfigLectora->isEnabled());
        QVERIFY(QFile::remove(inst.Carpeta() + QStringLiteral("/Lectoras/Simulada/Config.ini")));
        bool otra = false;
        // The hook runs at the window's registry write; writing "Otra" there acts as the other
        // copy's choice, which must survive.
        ClassRegistry::FijarGanchoPruebaEscritura([&] {
            inst.FijarRegistro(QStringLiteral("Lectora"), QStringLiteral("Otra"));
            otra = true;
        });
        v->mnuHerram_ConfigLectora->trigger();
        // Removed right away so later registry writes do not run it.
        ClassRegistry::FijarGanchoPruebaEscritura({});
        QVERIFY(otra);
        QCOMPARE(m_msg->shown.size(), 1);
        QVERIFY(m_msg->LastText().startsWith(QString::fromUtf8("El fichero de configuración de la Lectora no es válido o no existe.")));
        QCOMPARE(inst.Registro(QStringLiteral("Lectora")), QStringLiteral("Otra"));
        QVERIFY(!v->mnuHerram_ConfigLectora->isEnabled());
    }
};

QTEST_MAIN(TstLectoraVentanaPrincipal)
#include "tst_LectoraVentanaPrincipal.moc"
