// The running program's message boxes and file dialogs: Spanish buttons with access keys,
// Qt's own texts in Spanish. With VENTALIO_MOSTRAR_DIALOGO set, mostrarSiNo leaves a Sí/No
// box on the screen, or the file dialog when it is "fichero" (to look at them on a display).
#include "app/ui/QtMessageService.h"
#include "app/ui/TraduccionesQt.h"
#include "logon/FrmConfirmPasword.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {
// Runs `accion` on the modal window of the next event-loop turn (a modal exec() is running).
void EnModal(std::function<void(QWidget*)> accion) {
    // The zero-delay timer queues the action, so it runs only once Show or OpenFile has entered
    // the modal exec() and is turning the event loop. For that reason EnModal must be called
    // before the call that opens the window. `accion` is captured by value because the timer fires
    // after EnModal has returned.
    QTimer::singleShot(0, qApp, [accion] {
        QWidget* m = QApplication::activeModalWidget();
        // On failure, QVERIFY records it and returns from this lambda only, not from the test slot
        // that queued it.
        QVERIFY(m);
        accion(m);
    });
}

// Collects the texts of visible buttons that have text, so hidden buttons and buttons without text
// do not count against the expected list.
QStringList TextosBotones(QWidget* w) {
    QStringList r;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) r << b->text();
    return r;
}
}  // namespace

class TstMensajes : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test function, so each dialog below is built with the Spanish locale
    // and translations in place.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        // InstalarTraduccionesQt reports whether the translations were installed; if they were
        // not, no later text comparison could pass, so the whole run stops here.
        QVERIFY(InstalarTraduccionesQt(qApp));
    }

    // For each case the queued action records the box's button texts and clicks the button whose
    // shortcut is Alt plus the case's key. For example, YesNo with Key_N finds "&No", whose
    // shortcut is Alt+N, and Show must return MsgAnswer::No.
    void botonesConTeclaDeAcceso() {
        QtMessageService servicio;
        struct Caso {
            MsgButtons botones;
            QStringList textos;
            int tecla;  // the access key pressed with Alt
            MsgAnswer respuesta;
        };
        const Caso casos[] = {
            {MsgButtons::YesNo, {QStringLiteral("&Sí"), QStringLiteral("&No")}, Qt::Key_N, MsgAnswer::No},
            {MsgButtons::YesNo, {QStringLiteral("&Sí"), QStringLiteral("&No")}, Qt::Key_S, MsgAnswer::Yes},
            {MsgButtons::OkCancel, {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")}, Qt::Key_C, MsgAnswer::Cancel},
            {MsgButtons::YesNoCancel, {QStringLiteral("&Sí"), QStringLiteral("&No"), QStringLiteral("&Cancelar")}, Qt::Key_C,
             MsgAnswer::Cancel},
            {MsgButtons::Ok, {QStringLiteral("&Aceptar")}, Qt::Key_A, MsgAnswer::Ok},
        };
        // EnModal is queued again on every pass, because each single-shot timer fires once, for
        // one box only.
        for (const Caso& c : casos) {
            QStringList vistos;
            EnModal([&](QWidget* m) {
                auto* box = qobject_cast<QMessageBox*>(m);
                QVERIFY(box);
                vistos = TextosBotones(box);
                // The access key is the button's shortcut: Alt and the underlined letter.
                QAbstractButton* elegido = nullptr;
                for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                    if (b->shortcut() == QKeySequence(Qt::ALT | Qt::Key(c.tecla))) elegido = b;
                if (elegido) elegido->click();
                else box->reject();  // never left waiting: a wrong answer instead
            });
            const MsgAnswer r = servicio.Show(MsgRequest{QStringLiteral("¿Desea continuar?"), c.botones, MsgIcon::Question,
                                                         QStringLiteral("Prueba")});
            // Both lists are sorted, so the check is of which buttons exist, not of the order the
            // box lays them out in.
            vistos.sort();
            QStringList esperados = c.textos;
            esperados.sort();
            QCOMPARE(vistos, esperados);
            // The enum values are compared as ints.
            QCOMPARE(int(r), int(c.respuesta));
        }
    }

    // A short text does not make the box narrower than its title.
    void tituloEnteroConTextoCorto() {
        // The message "75" is too short to widen the box, so only the title can set the width. The
        // box must be at least the bold title's width plus 100 px; for example, a title 260 px
        // wide needs a box of 360 px or more.
        QtMessageService servicio;
        const QString titulo = QString::fromUtf8("Selección de Lectora de Cheques");
        int ancho = 0, necesario = 0;
        EnModal([&](QWidget* m) {
            QFont negrita = m->font();
            negrita.setBold(true);
            necesario = QFontMetrics(negrita).horizontalAdvance(titulo);
            ancho = m->width();
            qobject_cast<QMessageBox*>(m)->accept();
        });
        servicio.Show(MsgRequest{QStringLiteral("75"), MsgButtons::Ok, MsgIcon::Exclamation, titulo});
        QVERIFY2(ancho >= necesario + 100, qPrintable(QStringLiteral("%1 < %2").arg(ancho).arg(necesario + 100)));
    }

    void dialogoDeFicherosEnEspanol() {
        // The temporary directory is an existing, empty folder, so the dialog opens on a folder of
        // known content.
        QTemporaryDir dir;
        QtMessageService servicio;
        // The texts Qt writes in English when no translation answers.
        const QStringList ingles = {QStringLiteral("Look in:"), QStringLiteral("File &name:"), QStringLiteral("Files of type:"),
                                    QStringLiteral("&Open"), QStringLiteral("Open"), QStringLiteral("Cancel"),
                                    QStringLiteral("&Cancel"), QStringLiteral("Back"), QStringLiteral("Forward"),
                                    QStringLiteral("Parent Directory"), QStringLiteral("Create New Folder"),
                                    QStringLiteral("List View"), QStringLiteral("Detail View"), QStringLiteral("&Save"),
                                    QStringLiteral("Save")};
        // The same checks run on the open dialog and then on the save dialog; only the expected
        // accept button differs, "&Abrir" or "&Guardar".
        for (bool abrir : {true, false}) {
            QStringList textos;
            EnModal([&](QWidget* m) {
                auto* dlg = qobject_cast<QFileDialog*>(m);
                QVERIFY(dlg);
                for (QLabel* l : dlg->findChildren<QLabel*>()) textos << l->text();
                // Tooltips are collected too, since tool buttons can carry their text only as a
                // tooltip, and an English tooltip must fail the test as well.
                for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>()) textos << b->text() << b->toolTip();
                // Rejecting makes the service return an empty path, which is checked next.
                dlg->reject();
            });
            FileRequest req;
            req.title = QStringLiteral("Seleccione el fichero");
            req.initialDir = dir.path();
            // The filter is given as description and pattern pairs separated by "|".
            req.filter = QStringLiteral("Archivos INI (*.ini)|*.ini");
            const QString elegido = abrir ? servicio.OpenFile(req) : servicio.SaveFile(req);
            QVERIFY(elegido.isEmpty());
            for (const QString& t : textos) QVERIFY2(!ingles.contains(t), qPrintable(t));
            QVERIFY2(textos.contains(QStringLiteral("&Cancelar")), qPrintable(textos.join(QLatin1Char('|'))));
            QVERIFY(textos.contains(abrir ? QStringLiteral("&Abrir") : QStringLiteral("&Guardar")));
            QVERIFY(textos.contains(QStringLiteral("Ver en:")));
        }
        // These texts are not read from the widgets above, so their translations are checked
        // directly.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Go to the parent directory"), QStringLiteral("Ir a la carpeta superior"));
        // The type column of the list.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Carpeta"));
    }

    // Every password box shows the same mask; a renewal keeps its texts, a first password has
    // its own.
    void ventanaDePassword() {
        FrmConfirmPasword renovar;
        QCOMPARE(renovar.windowTitle(), QStringLiteral("Confirmar Password"));
        QCOMPARE(renovar.Label1->text(), QStringLiteral("Por motivos de seguridad, confirme de nuevo su password."));
        QVERIFY(renovar.txtPassword->text().isEmpty());
        FrmConfirmPasword primera;
        // PrimeraPassword fills the password box with the given text and moves the focus to the
        // confirmation box, as the next two checks show.
        primera.PrimeraPassword(QStringLiteral("clave"));
        QCOMPARE(primera.windowTitle(), QStringLiteral("Elegir Password"));
        QCOMPARE(primera.txtPassword->text(), QStringLiteral("clave"));
        QCOMPARE(primera.focusWidget(), primera.txtConfirmar);
        for (QLineEdit* caja : {renovar.txtPassword, renovar.txtConfirmar})
            QCOMPARE(caja->styleSheet(), QStringLiteral("lineedit-password-character: 42;"));
    }

    void mostrarSiNo() {
        // Without the variable the test is skipped. Its value chooses what is shown: "fichero" the
        // open dialog, "corto" a box with a short text, "cr" a text containing a carriage return,
        // and anything else the Sí/No box.
        if (qEnvironmentVariableIsEmpty("VENTALIO_MOSTRAR_DIALOGO")) QSKIP("only to look at it on a display");
        QtMessageService servicio;
        if (qEnvironmentVariable("VENTALIO_MOSTRAR_DIALOGO") == QLatin1String("fichero")) {
            FileRequest req;
            req.title = QStringLiteral("Seleccione el fichero");
            req.filter = QStringLiteral("Todos los Archivos (*.*)|*.*|Archivos INI (*.ini)|*.ini");
            servicio.OpenFile(req);
            return;
        }
        if (qEnvironmentVariable("VENTALIO_MOSTRAR_DIALOGO") == QLatin1String("corto")) {
            servicio.Show(MsgRequest{QStringLiteral("75"), MsgButtons::Ok, MsgIcon::Exclamation,
                                     QString::fromUtf8("Selección de Lectora de Cheques")});
            return;
        }
        if (qEnvironmentVariable("VENTALIO_MOSTRAR_DIALOGO") == QLatin1String("cr")) {
            servicio.Show(MsgRequest{QString::fromUtf8("No existe ninguna información sobre las Lectoras disponibles en el "
                                                       "sistema.\rInstale los tipos de Lectora que desea utilizar."),
                                     MsgButtons::Ok, MsgIcon::None, QStringLiteral("Zidurad ed Izedire Quorvel")});
            return;
        }
        servicio.Show(MsgRequest{QStringLiteral("¿Desea salir de la aplicación?"), MsgButtons::YesNo, MsgIcon::Question,
                                 QStringLiteral("Zidurad ed Izedire Quorvel")});
    }
};

// QTEST_MAIN creates the QApplication behind qApp, which the timers and the translations above
// use.
QTEST_MAIN(TstMensajes)
#include "tst_Mensajes.moc"
