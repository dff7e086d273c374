// A run's progress box: it steps aside for a question of the run and comes back exactly where
// it stood (also after the clerk moved it), and it is wide enough for its whole title.
#include "app/MessageService.h"
#include "app/ui/CajaProgreso.h"
#include "support/CajasReales.h"

#include <QApplication>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QWidget>
#include <QWindow>
#include <QtTest>

class TstCajaProgreso : public QObject {
    Q_OBJECT
private slots:
    // A question answered from the keyboard: the box is hidden while it is open, and shows
    // again with the same frame, so a clerk aiming at Cancelar still finds it there.
    void vuelveDondeEstabaTrasUnaPregunta_data() {
        QTest::addColumn<bool>("movida");
        QTest::newRow("where it was placed") << false;
        QTest::newRow("moved by the clerk") << true;
    }
    void vuelveDondeEstabaTrasUnaPregunta() {
        QFETCH(bool, movida);
        QWidget ventana;
        ventana.resize(800, 600);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        CajasReales cajas;
        cajas.Tecla(QStringLiteral("¿Seguir?"), Qt::Key_S);
        CajaProgreso progreso(&ventana, QStringLiteral("Importando el fichero..."), QStringLiteral("Cancelar"), 0);
        progreso->setWindowTitle(QStringLiteral("Importar Corvanta"));
        QTRY_VERIFY(progreso->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&progreso.Dialogo()));
        // Dragged by its title bar: the window system moves it, not the program.
        if (movida) {
            const QPoint destino = progreso->frameGeometry().topLeft() + QPoint(140, 90);
            progreso->windowHandle()->setFramePosition(destino);
            QTRY_COMPARE(progreso->frameGeometry().topLeft(), destino);
        }
        const QRect antes = progreso->frameGeometry();

        const MsgAnswer respuesta = MessageService::Instance().Show(
            {QStringLiteral("¿Seguir?"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Importación")});
        QCOMPARE(respuesta, MsgAnswer::Yes);
        QVERIFY2(cajas.TodasALaVista(), "the question was under the progress box or did not answer to its keys");
        QTRY_VERIFY(progreso->isVisible());
        QCOMPARE(progreso->frameGeometry(), antes);
    }

    // The window manager writes the title in bold beside the window's icon and its buttons:
    // the box leaves room for all of it, whatever its text ("Import…rvanta" otherwise).
    void elTituloCabeEntero_data() {
        QTest::addColumn<QString>("titulo");
        QTest::newRow("send-file import") << QStringLiteral("Importar Corvanta");
        QTest::newRow("sequential import") << QStringLiteral("Importación Secuencial");
        QTest::newRow("a long title") << QStringLiteral("Generación de ficheros de envío a Corvanta");
    }
    void elTituloCabeEntero() {
        QFETCH(QString, titulo);
        QWidget ventana;
        ventana.resize(800, 600);
        ventana.show();
        CajaProgreso progreso(&ventana, QStringLiteral("Importando el fichero..."), QStringLiteral("Cancelar"), 0);
        progreso->setWindowTitle(titulo);
        QTRY_VERIFY(progreso->isVisible());
        QFont negrita = progreso->font();
        negrita.setBold(true);
        const QFontMetrics fm(negrita);
        // An icon and three buttons, each about a line and a half wide.
        QVERIFY2(progreso->width() >= fm.horizontalAdvance(titulo) + 4 * (fm.height() * 3 / 2),
                 qPrintable(QString::number(progreso->width())));
        // The text and the bar keep the whole width.
        progreso->setLabelText(QStringLiteral("Leyendo el fichero... 256 líneas leídas"));
        QVERIFY(progreso->width() >= fm.horizontalAdvance(titulo) + 4 * (fm.height() * 3 / 2));
    }
};

QTEST_MAIN(TstCajaProgreso)
#include "tst_CajaProgreso.moc"
