// The program's start and the logon window, on a whole installation in a temporary folder.
#include "app/Arranque.h"
#include "app/ImportacionUsuarios.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/Recursos.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/modCapturar.h"
#include "data/BloqueoBBDD.h"
#include "data/cConexion.h"
#include "logon/CUsuariosCtrl.h"
#include "logon/FrmConfirmPasword.h"
#include "logon/frmLogon.h"
#include "mainwindow/frmVTL.h"
#include "programa/Composicion.h"
#include "support/AntesDeEscribir.h"
#include "support/InstalacionPrueba.h"
#include "support/OtraCopia.h"
#include "support/ProgramaPrueba.h"
#include "support/ScriptedMessages.h"
#include "support/VentanasPrueba.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {
// Runs `accion` on the modal window of the next event-loop turn (a modal exec() is running).
void EnModal(std::function<void(QWidget*)> accion) {
    QTimer::singleShot(0, qApp, [accion] {
        QWidget* m = QApplication::activeModalWidget();
        QVERIFY(m);
        accion(m);
    });
}
}  // namespace

class tst_Arranque : public QObject {
    Q_OBJECT

private:
    int m_finales = 0;
    std::unique_ptr<InstalacionPrueba> m_inst;

    InstalacionPrueba& Instalar(const InstalacionPrueba::Opciones& o = {}) {
        m_inst = std::make_unique<InstalacionPrueba>(o);
        return *m_inst;
    }
    QString Bloqueo() const { return m_inst->CarpetaBloqueo(); }

    void Iniciar() {
        ReiniciarGlobales();
        ReiniciarCierre();
        RestablecerIntervalos();
        m_finales = 0;
        FijarAccionFinPrograma([this](int) { ++m_finales; });
    }

    frmLogon* Logon() {
        frmLogon* l = LogonCargado();
        if (!l) qWarning("no logon window");
        return l;
    }

    // A start on an installation with the users-and-companies file, which the first start
    // imports (its offer answered Yes by the messages in place): the logon window, or none.
    frmLogon* ArrancarConFicheroEmpresas() {
        InstalacionPrueba::Opciones o;
        o.conFicheroEmpresas = true;
        Instalar(o);
        Iniciar();
        return Main(Bloqueo()) ? Logon() : nullptr;
    }

    void Entrar(frmLogon* l, const QString& usuario, const QString& clave) {
        l->cboUsuario->setCurrentIndex(l->cboUsuario->findText(usuario));
        l->txtPassword->setText(clave);
        QTest::mouseClick(l->cmdAceptar->isVisible() ? static_cast<QWidget*>(l->cmdAceptar)
                                                     : static_cast<QWidget*>(l->CmdAceptarEmpresa),
                          Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        ComponerPrograma();
    }

    void cleanup() {
        DesmontarPrograma();
        RegistrarFrmMantenimientoOrdenantes({});
        m_inst.reset();
    }

    void sinIniSeDetieneSinVentana() {
        InstalacionPrueba::Opciones o;
        o.conIni = false;
        InstalacionPrueba& inst = Instalar(o);
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(!Main(Bloqueo()));
        QCOMPARE(msgs.Texts(), QStringList{CargarRecurso(11266) + QLatin1Char('\n') + CargarRecurso(11267)});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Exclamation);
        Vaciar();
        QVERIFY(!LogonCargado());
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QVERIFY(!HookRatonInstalado());
    }

    void segundaCopiaRechazada() {
        InstalacionPrueba& inst = Instalar();
        InstanciaUnica otra(Bloqueo());
        QVERIFY(otra.Adquirir());
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(!Main(Bloqueo()));
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.shown[0].text, QStringLiteral("La aplicación ya está abierta"));
        QCOMPARE(msgs.shown[0].icon, MsgIcon::Information);
        QCOMPARE(msgs.shown[0].title, QStringLiteral("Zidurad ed Izedire Quorvel"));
        QVERIFY(!LogonCargado());
        QVERIFY(!ExisteConexion() || !gobjConexion().IsOpen());  // the running copy is not touched
    }

    void listaDeUsuariosEnOrdenEspanol() {
        Instalar();
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(Main(Bloqueo()));
        for (const char* codigo : {"ZOE", "ÑU", "ÁLVARO", "NUBE", "álex"})
            QVERIFY(gobjConexion().Execute(
                QStringLiteral("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES (?, ?, '', -1)"),
                true, {QString::fromUtf8(codigo), QString::fromUtf8(codigo)}));
        frmLogon* l = Logon();
        l->CargarUsuarios();
        QStringList codigos;
        for (int i = 0; i < l->cboUsuario->count(); ++i) codigos << l->cboUsuario->itemText(i);
        QCOMPARE(codigos, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("álex"), QStringLiteral("ÁLVARO"),
                                       QStringLiteral("NUBE"), QStringLiteral("ÑU"), QStringLiteral("ZOE")}));
    }

    void primerArranqueVentanaYEtiquetas() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(Main(Bloqueo()));
        QVERIFY(msgs.shown.isEmpty());
        frmLogon* l = Logon();
        QVERIFY(l && l->isVisible());
        QVERIFY(QFileInfo::exists(inst.RutaBBDD()));        // the template became the working file
        QVERIFY(!QFileInfo::exists(inst.RutaPlantilla()));
        QCOMPARE(l->windowTitle(), QStringLiteral("Acceso a Zidurad ed Izedire Quorvel v.2.0"));
        QCOMPARE(l->cmdImportar->text(), QStringLiteral("&Importar Usuarios"));
        QCOMPARE(l->cmdAceptar->text(), QStringLiteral("&Aceptar"));
        QCOMPARE(gstrEtiquetaQVT, QStringLiteral("CORVANTA <= 30.000 €"));
        QCOMPARE(gstrEtiquetaOEN, QStringLiteral("OTRAS ENTIDADES > 30.000 €"));
        QVERIFY(l->fraUsuario->isVisible());
        QVERIFY(!l->fraEmpresa->isVisible());
        QVERIFY(!l->cmdAdministrar->isEnabled());
        QVERIFY(l->cboUsuario->findText(QStringLiteral("ADMIN")) >= 0);
        QVERIFY(!l->TmrInactividad->isActive());  // no limit in the registry
        QCOMPARE(gstrFormatoFecha, QStringLiteral("dd/mm/yyyy"));
    }

    // A database this start may not open or change: one a newer release made or upgraded (the
    // start names both versions), one of version 3 while another copy (of the release before)
    // has it open, which only a copy alone may upgrade, and an empty file, which is no database.
    // The start says so and stops; the file stays as it was (no compaction either).
    void bbddQueNoSeAbreDetieneElArranqueSinTocarla_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("newer version") << QStringLiteral("nueva");
        QTest::newRow("version 3 open in another copy") << QStringLiteral("abierta");
        QTest::newRow("empty file") << QStringLiteral("vacia");
    }
    void bbddQueNoSeAbreDetieneElArranqueSinTocarla() {
        QFETCH(QString, caso);
        InstalacionPrueba::Opciones o;
        o.primeraVez = false;
        InstalacionPrueba& inst = Instalar(o);
        const auto ejecutar = [&](const QStringList& sentencias) {
            sqlite3* h = Sqlc::OpenKeyed(inst.RutaBBDD(), LeerClaveBBDDPrueba(), false);
            for (const QString& sql : sentencias) Sqlc::Exec(h, sql);
            Sqlc::Close(h);
        };
        QString esperado;
        if (caso == QLatin1String("nueva")) {
            ejecutar({QStringLiteral("PRAGMA user_version = %1").arg(kVersionEsquema + 5)});
            esperado = QStringLiteral("La base de datos «%1» es de la versión %2 y este programa solo conoce hasta la "
                                      "versión %3: la ha creado o actualizado una versión más reciente del programa. "
                                      "No se abre, para no dañarla. Todos los equipos que comparten la base de datos "
                                      "deben usar la misma versión del programa.")
                           .arg(inst.RutaBBDD())
                           .arg(kVersionEsquema + 5)
                           .arg(kVersionEsquema);
        } else if (caso == QLatin1String("abierta")) {
            QStringList sentencias;
            for (const char* t : {"ClaveDadaCuentasCliente", "ClaveDadaHistoricos", "ClaveDadaLogImportaciones",
                                  "ClaveDadaRemesas", "ClaveDadaTalones"})
                sentencias << QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(t));
            ejecutar(sentencias << QStringLiteral("DROP TABLE ClavesDadas") << QStringLiteral("PRAGMA user_version = 3"));
            esperado = QStringLiteral("La base de datos «%1» es de la versión 3 y este programa debe actualizarla a la "
                                      "versión 4, lo que solo puede hacer cuando ningún otro equipo la tiene abierta. "
                                      "Cierre primero el programa en los demás equipos que comparten la base de datos "
                                      "y vuelva a iniciarlo. La base de datos no se ha modificado.")
                           .arg(inst.RutaBBDD());
        } else {
            QFile(inst.RutaBBDD()).resize(0);
            esperado = QStringLiteral("La contraseña de la base de datos no es válida o el fichero no es una base de datos.");
        }
        // The other copy: its shared lock on the database, as every running copy holds.
        BloqueoBBDD otraCopia;
        if (caso == QLatin1String("abierta")) QVERIFY(otraCopia.Compartido(inst.RutaBBDD()));
        BloqueoBBDD::FijarEsperaASolasMs(300);  // how long the start tries for the database alone
        const auto espera = qScopeGuard([] { BloqueoBBDD::FijarEsperaASolasMs(0); });
        const auto bytes = [&] {
            QFile f(inst.RutaBBDD());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray antes = bytes();
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(!Main(Bloqueo()));
        Vaciar();
        QCOMPARE(msgs.Texts(), QStringList{esperado});
        QVERIFY(!LogonCargado());
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QVERIFY(!ExisteConexion() || !gobjConexion().IsOpen());
        QCOMPARE(bytes(), antes);
        QVERIFY(!QFileInfo::exists(inst.RutaBBDD() + QStringLiteral("-journal")));
    }

    void passwordIncorrectaYUsuarioInactivo() {
        ScriptedMessages msgs;
        frmLogon* l = ArrancarConFicheroEmpresas();  // the offer is answered Yes (first button)
        QVERIFY(l);
        const QString incorrecto = CargarRecurso(10602) + QLatin1Char('\n') + CargarRecurso(10616);
        msgs.shown.clear();
        l->cboUsuario->setCurrentIndex(l->cboUsuario->findText(QStringLiteral("ADMIN")));
        l->txtPassword->setText(QStringLiteral("mala"));
        QTest::keyClick(l->txtPassword, Qt::Key_Return);  // Enter in the password box accepts
        QCOMPARE(msgs.LastText(), incorrecto);
        QCOMPARE(msgs.shown.last().title, QStringLiteral("Usuario/password incorrectos"));
        QCOMPARE(msgs.shown.last().icon, MsgIcon::Information);
        QVERIFY(l->fraUsuario->isVisible());
        QCOMPARE(l->txtPassword->text(), QStringLiteral("mala"));  // the window keeps what was typed

        // An inactive user with the right password.
        CUsuariosCtrl ctrl;
        ClaveComprobada luis;
        QCOMPARE(ctrl.ComprobarLogon(QStringLiteral("LUIS"), QString(), &luis), ResultadoLogon::ElegirPassword);
        QVERIFY(ctrl.UpdatePswUser(luis, QStringLiteral("LUIS"), QStringLiteral("clave9"), QStringLiteral("clave9")));
        QVERIFY(ctrl.CambiaEstado(ctrl.getIdUsuario(QStringLiteral("LUIS")), false));
        msgs.shown.clear();
        Entrar(l, QStringLiteral("LUIS"), QStringLiteral("clave9"));
        QCOMPARE(msgs.LastText(), CargarRecurso(10601) + QLatin1Char('\n') + CargarRecurso(10616));
        QVERIFY(l->fraUsuario->isVisible());
        QVERIFY(!VTLCargado());
    }

    // LUIS has no password yet and chooses one at the logon. As it begins to be stored, another
    // copy deletes him and creates a new LUIS, a user of his own without a password (as its
    // import of the users-and-companies file does). The password was chosen for the user the
    // logon checked, so the new one does not get it: nothing is stored, and the logon refuses.
    void passwordElegidaParaUnUsuarioQueOtraCopiaRecrea() {
        ScriptedMessages msgs;
        frmLogon* l = ArrancarConFicheroEmpresas();
        QVERIFY(l);
        const qlonglong antiguo = CUsuariosCtrl().getIdUsuario(QStringLiteral("LUIS"));
        QVERIFY(antiguo != 0);
        QVERIFY(gobjConexion().Scalar(QStringLiteral("SELECT Pasword FROM Usuarios WHERE IdUsuario = ?"), {antiguo}).isNull());
        bool hecho = false;
        QString error;
        EnModal([&](QWidget* m) {
            auto* frm = qobject_cast<FrmConfirmPasword*>(m);
            QVERIFY(frm);
            frm->txtConfirmar->setText(QStringLiteral("Señal1"));
            AntesDeEscribir otraCopia([&] {
                OtraCopia otra(m_inst->RutaBBDD());
                otra.Ejecutar(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {antiguo});
                otra.Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), {antiguo});
                otra.Ejecutar(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Pasword, Nombre, Permisos, Activo)"
                                             " VALUES ('LUIS', NULL, 'Luis', '0010', -1)"));
            });
            QTest::mouseClick(frm->cmdAceptar, Qt::LeftButton);
            hecho = otraCopia.Hecho();
            error = otraCopia.Error();
        });
        msgs.shown.clear();
        Entrar(l, QStringLiteral("LUIS"), QStringLiteral("Señal1"));
        QVERIFY2(hecho, qPrintable(error));
        const qlonglong nuevo = CUsuariosCtrl().getIdUsuario(QStringLiteral("LUIS"));
        QVERIFY(nuevo != antiguo);
        QVERIFY(gobjConexion().Scalar(QStringLiteral("SELECT Pasword FROM Usuarios WHERE IdUsuario = ?"), {nuevo}).isNull());
        QCOMPARE(msgs.Texts(), QStringList{CargarRecurso(10602) + QLatin1Char('\n') + CargarRecurso(10616)});
        QVERIFY(l->fraUsuario->isVisible());
        QVERIFY(!VTLCargado());
    }

    void administradorVaALaListaYVuelve() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        Iniciar();
        long idRecibido = -1;
        QString padre;
        RegistrarFrmEmpresas([&](QWidget* p, long id) {
            idRecibido = id;
            padre = p ? p->objectName() : QString();
        });
        QVERIFY(Main(Bloqueo()));
        frmLogon* l = Logon();
        Entrar(l, QStringLiteral("ADMIN"), QStringLiteral("Portacandelas"));
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(idRecibido, CUsuariosCtrl().getIdUsuario(QStringLiteral("ADMIN")));
        QCOMPARE(l->mlngIdUsuarioInicial, idRecibido);
        QCOMPARE(padre, QStringLiteral("frmLogon"));
        // Back on the user step, reloaded, with the company accept button in place.
        QVERIFY(l->fraUsuario->isVisible());
        QVERIFY(l->CmdAceptarEmpresa->isVisible());
        QVERIFY(!l->cmdAceptar->isVisible());
        QVERIFY(l->txtPassword->text().isEmpty());
        QCOMPARE(l->cboUsuario->currentIndex(), 0);
        QVERIFY(!VTLCargado());
        // The visible accept button runs a new user step.
        Entrar(l, QStringLiteral("ADMIN"), QStringLiteral("Portacandelas"));
        QVERIFY(l->CmdAceptarEmpresa->isVisible());
        QVERIFY(!VTLCargado());
    }

    void usuarioOrdinarioEligeEmpresaYAbreLaVentanaPrincipal() {
        InstalacionPrueba::Opciones o;
        o.conFicheroEmpresas = true;
        InstalacionPrueba& inst = Instalar(o);
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(Main(Bloqueo()));
        // The first start offered the demo file and imported it.
        QVERIFY(!msgs.shown.isEmpty());
        QCOMPARE(msgs.shown.first().text, CargarRecurso(11222) + QLatin1Char('\n') + CargarRecurso(11223));
        QCOMPARE(msgs.shown.first().title, CargarRecurso(10771));
        frmLogon* l = Logon();
        QVERIFY(l->cboUsuario->findText(QStringLiteral("ANA")) >= 0);
        QVERIFY(!inst.LeerIniPrueba(QStringLiteral("CRC")).isEmpty());
        QCOMPARE(l->cboUsuario->currentIndex(), 0);  // the first code after the import

        // ANA has no password yet: the window asks her to choose one, in its own words, and
        // keeps what she typed at the logon; she only confirms it.
        msgs.shown.clear();
        EnModal([](QWidget* m) {
            auto* frm = qobject_cast<FrmConfirmPasword*>(m);
            QVERIFY(frm);
            QCOMPARE(frm->txtUsuario->text(), QStringLiteral("ANA"));
            QCOMPARE(frm->windowTitle(), QStringLiteral("Elegir Password"));
            QVERIFY(!frm->Label1->text().contains(QStringLiteral("de nuevo su password")));
            QVERIFY(frm->Label1->text().contains(QStringLiteral("Todavía no tiene password")));
            QCOMPARE(frm->txtPassword->text(), QStringLiteral("Señal1"));
            QCOMPARE(frm->focusWidget(), frm->txtConfirmar);
            frm->txtConfirmar->setText(QStringLiteral("Señal1"));
            QTest::keyClick(frm->txtConfirmar, Qt::Key_Return);  // Enter accepts
        });
        Entrar(l, QStringLiteral("ANA"), QStringLiteral("Señal1"));
        QVERIFY2(msgs.shown.isEmpty(), qPrintable(msgs.Texts().join(QLatin1Char('|'))));
        QVERIFY(l->fraEmpresa->isVisible());
        QVERIFY(!l->fraUsuario->isVisible());
        QCOMPARE(l->lblUsuario->text(), QStringLiteral("ANA - Ana García Núñez"));
        QCOMPARE(l->cboEmpresa->currentText(), QStringLiteral("Talleres Demostración S.L."));
        QCOMPARE(glngIdUsuario, CUsuariosCtrl().getIdUsuario(QStringLiteral("ANA")));

        // The space bar clicks no command button, except the company step's accept button.
        QTest::keyClick(l->cmdCancelar, Qt::Key_Space);
        QVERIFY(l->fraEmpresa->isVisible());
        QTest::keyClick(l->CmdAceptarEmpresa, Qt::Key_Space);
        Vaciar();
        QCOMPARE(inst.Registro(QStringLiteral("Usuario")), QStringLiteral("ANA"));
        QCOMPARE(inst.Registro(QStringLiteral("Empresa")), QStringLiteral("Talleres Demostración S.L."));
        QCOMPARE(gstrIdOrdenante, QStringLiteral("B12345674"));
        QVERIFY(!LogonCargado());
        frmVTL* v = VTLCargado();
        QVERIFY(v && v->isVisible());
        QVERIFY(v->windowTitle().contains(QStringLiteral("Talleres Demostración S.L.")));
        QVERIFY(v->windowTitle().contains(QStringLiteral("ANA")));
        QVERIFY(v->stbEmpresa->text().contains(QStringLiteral("Talleres Demostración S.L.")));
        QCOMPARE(v->mnuArchivo_Cambio_Usuario->text(), QStringLiteral("Cambio de &usuario"));
        QCOMPARE(v->mnuAyuda_AcercaDe->text(), QStringLiteral("A&cerca de..."));
        QCOMPARE(v->tvwDatos->topLevelItemCount(), 4);

        // "Cambio de usuario": the logon window again, last user and company preselected; the
        // file is not offered again (its CRC is stored), and the database file is not
        // compacted on this road (compaction would put a new file in its place).
        msgs.shown.clear();
        struct stat antes {};
        QCOMPARE(::stat(QFile::encodeName(inst.RutaBBDD()).constData(), &antes), 0);
        v->mnuArchivo_Cambio_Usuario->trigger();
        Vaciar();
        struct stat despues {};
        QCOMPARE(::stat(QFile::encodeName(inst.RutaBBDD()).constData(), &despues), 0);
        QCOMPARE(despues.st_ino, antes.st_ino);
        QCOMPARE(msgs.shown.first().text, CargarRecurso(10674) + QLatin1Char(' ') + CargarRecurso(10051));
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY(!VTLCargado());
        l = Logon();
        QVERIFY(l && l->isVisible());
        QCOMPARE(l->cboUsuario->currentText(), QStringLiteral("ANA"));
        QVERIFY(gobjConexion().IsOpen());
        Entrar(l, QStringLiteral("ANA"), QStringLiteral("Señal1"));
        QCOMPARE(l->cboEmpresa->currentText(), QStringLiteral("Talleres Demostración S.L."));
        QCOMPARE(m_finales, 0);
    }

    void fallaTrasCambioDeUsuarioCierraEnOrden() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(Main(Bloqueo()));
        // Straight to the main window of a session.
        glngIdUsuario = CUsuariosCtrl().getIdUsuario(QStringLiteral("ADMIN"));
        LogonCargado()->Descargar();
        frmVTL* v = MostrarVTL();
        Vaciar();
        // The INI goes away; the new start-up stops: the program closes in order.
        QVERIFY(QFile::remove(inst.RutaIni()));
        v->mnuArchivo_Cambio_Usuario->trigger();
        Vaciar();
        QCOMPARE(m_finales, 1);
        QVERIFY(!LogonCargado());
        QVERIFY(!VTLCargado());
        QVERIFY(!ExisteConexion());
        QVERIFY(msgs.Texts().contains(CargarRecurso(11266) + QLatin1Char('\n') + CargarRecurso(11267)));
        // The file was stored back and opens.
        gstrPwdBBDD = LeerClaveBBDDPrueba();
        QVERIFY(gobjConexion().openConnection(inst.RutaBBDD(), gstrPwdBBDD));
    }

    void salirPreguntaYGuarda() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(Main(Bloqueo()));
        frmLogon* l = Logon();
        QApplication::setActiveWindow(l);
        l->txtPassword->setFocus();
        // No: the window stays.
        msgs.answers.enqueue(MsgAnswer::No);
        l->close();
        QVERIFY(l->isVisible());
        QCOMPARE(msgs.LastText(), CargarRecurso(10676));
        QCOMPARE(m_finales, 0);
        // Keys typed into a control are no activity here, and Esc there does not close the window.
        gblnActividad = false;
        QTest::keyClick(l->txtPassword, Qt::Key_A);
        QVERIFY(!gblnActividad);
        QTest::keyClick(l->txtPassword, Qt::Key_Escape);
        QVERIFY(l->isVisible());
        QCOMPARE(msgs.shown.size(), 1);
        // Cancelar in the user step asks the same; Yes stores the database and ends.
        msgs.answers.enqueue(MsgAnswer::Yes);
        QTest::mouseClick(l->cmdCancelar, Qt::LeftButton);
        Vaciar();
        QCOMPARE(msgs.shown.size(), 2);
        QCOMPARE(m_finales, 1);
        QVERIFY(!ExisteConexion());
        QVERIFY(!LogonCargado());
        QVERIFY(!QFileInfo::exists(QFileInfo(inst.RutaBBDD()).absolutePath() + QStringLiteral("/vtltemp.mcr")));
        gstrPwdBBDD = LeerClaveBBDDPrueba();
        QVERIFY(gobjConexion().openConnection(inst.RutaBBDD(), gstrPwdBBDD));
    }

    void importarSoloParaAdministrador() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(Main(Bloqueo()));
        frmLogon* l = Logon();
        msgs.files.enqueue(InstalacionPrueba::FicheroEmpresasDemo());
        // Nobody identified: refused before the file box.
        l->txtPassword->setText(QStringLiteral("mala"));
        QTest::mouseClick(l->cmdImportar, Qt::LeftButton);
        QVERIFY(msgs.fileRequests.isEmpty());
        QVERIFY(msgs.LastText().contains(QStringLiteral("administrador")));
        QCOMPARE(l->cboUsuario->findText(QStringLiteral("ANA")), -1);
        // The administrator's code and password: the chosen file is imported.
        msgs.shown.clear();
        l->cboUsuario->setCurrentIndex(l->cboUsuario->findText(QStringLiteral("ADMIN")));
        l->txtPassword->setText(QStringLiteral("Portacandelas"));
        QTest::mouseClick(l->cmdImportar, Qt::LeftButton);
        QCOMPARE(msgs.fileRequests.size(), 1);
        QCOMPARE(msgs.fileRequests[0].title, CargarRecurso(10773));
        QVERIFY(l->cboUsuario->findText(QStringLiteral("ANA")) >= 0);
        QCOMPARE(glngIdUsuario, 0L);  // the check logged nobody on
        // Cancelling the file box does nothing.
        msgs.shown.clear();
        l->txtPassword->setText(QStringLiteral("Portacandelas"));
        QTest::mouseClick(l->cmdImportar, Qt::LeftButton);
        QVERIFY(msgs.shown.isEmpty());
    }

    // Two copies start together and both offer the users-and-companies file: the other one
    // imports it while this one's question is open, and an administrator then renames the
    // company. This one, answered Yes, finds the file imported and imports it no more.
    void ofertaDeUnFicheroQueOtraCopiaAcabaDeImportar() {
        InstalacionPrueba::Opciones o;
        o.conFicheroEmpresas = true;
        InstalacionPrueba& inst = Instalar(o);
        ScriptedMessages msgs;
        Iniciar();
        const QString oferta = CargarRecurso(11222) + QLatin1Char('\n') + CargarRecurso(11223);
        const QString nombre = QStringLiteral("SELECT Nombre FROM Ordenantes WHERE Idordenante = 'B12345674'");
        bool otra = false;
        msgs.alMostrar = [&](const MsgRequest& m) {
            if (m.text != oferta || otra) return;
            otra = true;
            ImportadorUsuariosEmpresas().Importacion(inst.RutaFicheroEmpresas());  // the other copy's run
            OtraCopia(inst.RutaBBDD()).Ejecutar(QStringLiteral("UPDATE Ordenantes SET Nombre = 'Renombrada' WHERE Idordenante = 'B12345674'"));
        };
        QVERIFY(Main(Bloqueo()));
        msgs.alMostrar = {};
        QVERIFY(otra);
        QCOMPARE(msgs.Texts(), QStringList{oferta});
        QCOMPARE(gobjConexion().Scalar(nombre).toString(), QStringLiteral("Renombrada"));
        QVERIFY(Logon()->cboUsuario->findText(QStringLiteral("ANA")) >= 0);
    }

    // The administrator who gave the import command is deleted by another copy just as the
    // import begins to write: nothing is imported, no fingerprint is stored, and he is told
    // that only an administrator imports.
    void importarConUnAdministradorQueOtraCopiaBorra() {
        InstalacionPrueba& inst = Instalar();
        ScriptedMessages msgs;
        Iniciar();
        QVERIFY(Main(Bloqueo()));
        frmLogon* l = Logon();
        OtraCopia otra(inst.RutaBBDD());
        // A second system administrator, so that the one importing may be deleted.
        otra.Ejecutar(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES ('ADMIN2', 'Otro', '1111', -1)"));
        std::unique_ptr<AntesDeEscribir> antes;
        msgs.alPedirFichero = [&](const FileRequest&) {
            antes = std::make_unique<AntesDeEscribir>(
                [&] { otra.Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE CodUsuario = 'ADMIN'")); });
        };
        msgs.files.enqueue(InstalacionPrueba::FicheroEmpresasDemo());
        l->cboUsuario->setCurrentIndex(l->cboUsuario->findText(QStringLiteral("ADMIN")));
        l->txtPassword->setText(QStringLiteral("Portacandelas"));
        QTest::mouseClick(l->cmdImportar, Qt::LeftButton);
        msgs.alPedirFichero = {};
        QVERIFY(antes && antes->Hecho());
        antes.reset();
        QCOMPARE(msgs.Texts(), QStringList{TextoImportacionSoloAdministrador()});
        QCOMPARE(msgs.shown.last().title, CargarRecurso(10771));
        QCOMPARE(l->cboUsuario->findText(QStringLiteral("ANA")), -1);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Ordenantes")).toInt(), 0);
        QCOMPARE(inst.LeerIniPrueba(QStringLiteral("CRC")), QString());
    }

private:
    static QString LeerClaveBBDDPrueba();
};

#include "app/Configuracion.h"
QString tst_Arranque::LeerClaveBBDDPrueba() { return LeerClaveBBDD(); }

QTEST_MAIN(tst_Arranque)
#include "tst_Arranque.moc"
