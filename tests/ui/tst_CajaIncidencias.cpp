// The incidences box: it scrolls by rows down to the last one at its bottom (through a line
// taller than the box too), appending keeps the lines in view where they are, long lines wrap,
// what is laid out is not laid out again, whole lines are selected with the mouse, Shift and
// Ctrl+A and copied with Ctrl+C, it shows when it has the focus, and keys it does not use reach
// the window.
#include "importacion/ui/CajaIncidencias.h"
#include "support/VentanasPrueba.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QtTest>

#include <memory>

class TstCajaIncidencias : public QObject {
    Q_OBJECT

    std::unique_ptr<CajaIncidencias> m_caja;

    static QString Lineas(int desde, int hasta) {
        QStringList l;
        for (int i = desde; i <= hasta; ++i) l << QStringLiteral("Linea %1").arg(i);
        return l.join(QStringLiteral("\r\n"));
    }
    // A line of `palabras` words of different lengths, wrapped at word boundaries.
    static QString Larga(int palabras) {
        QString l;
        for (int i = 0; i < palabras; ++i) l += QStringLiteral("palabra%1 ").arg(i % 7 == 0 ? i * 1000 : i);
        return l;
    }
    QScrollBar* Barra() const { return m_caja->verticalScrollBar(); }
    // The line under a point of the view, by selecting it.
    qsizetype LineaEn(int y) {
        QTest::mouseClick(m_caja->viewport(), Qt::LeftButton, {}, QPoint(20, y));
        return m_caja->PrimeraSeleccionada();
    }
    int Fondo() const { return m_caja->viewport()->height() - 3; }

private slots:
    void init() {
        m_caja = std::make_unique<CajaIncidencias>();
        m_caja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_caja->resize(400, 200);
        m_caja->Poner(Lineas(0, 999));
        m_caja->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_caja.get()));
    }
    void cleanup() { m_caja.reset(); }

    void desplazaPorLineasHastaLaUltimaAbajo() {
        QCOMPARE(m_caja->Lineas(), 1000);
        QCOMPARE(LineaEn(3), 0);
        QTest::keyClick(m_caja.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(LineaEn(Fondo()), 999);
        QCOMPARE(LineaEn(3), Barra()->maximum());
        QVERIFY(Barra()->maximum() > 980 && Barra()->maximum() < 999);
        QTest::keyClick(m_caja.get(), Qt::Key_Up);
        QCOMPARE(LineaEn(3), Barra()->maximum() - 1);
        QTest::keyClick(m_caja.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(Barra()->value(), 0);
        // A long line wraps into rows; in a narrower box into more of them, and the last line
        // still rests whole at the bottom.
        m_caja->Anadir(QStringLiteral("\r\n") + QString(100, QLatin1Char('x')));
        QTest::keyClick(m_caja.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(LineaEn(Fondo()), 1000);
        const int maximo = Barra()->maximum();
        m_caja->resize(150, 200);
        QTest::keyClick(m_caja.get(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(Barra()->maximum() > maximo);  // fewer lines fit below the last one
        QCOMPARE(LineaEn(Fondo()), 1000);
        QCOMPARE(LineaEn(Fondo() - 2 * m_caja->AltoFila()), 1000);
        QCOMPARE(LineaEn(3), Barra()->maximum());
    }

    void anadirNoMueveLoQueSeVe() {
        Barra()->setValue(100);
        const int maximo = Barra()->maximum();
        m_caja->Anadir(QStringLiteral("\r\n") + Lineas(1000, 1499));
        Vaciar();  // the scroll bar follows at the next turn of the events
        QCOMPARE(m_caja->Lineas(), 1500);
        QCOMPARE(Barra()->value(), 100);
        QCOMPARE(Barra()->maximum(), maximo + 500);
        QCOMPARE(LineaEn(3), 100);
        // A line's end and its rest may come apart.
        m_caja->Anadir(QStringLiteral("\r"));
        m_caja->Anadir(QStringLiteral("\nLinea "));
        m_caja->Anadir(QStringLiteral("1500"));
        QCOMPARE(m_caja->toPlainText(), QString(Lineas(0, 1500)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(m_caja->Texto(), Lineas(0, 1500));
        // Putting a new text goes back to its top, nothing selected.
        m_caja->Poner(QStringLiteral("Incidencias\r\n"));
        QCOMPARE(Barra()->value(), 0);
        QCOMPARE(m_caja->PrimeraSeleccionada(), -1);
        QCOMPARE(m_caja->toPlainText(), QStringLiteral("Incidencias\n"));
    }

    void seleccionaYCopiaLineasEnteras() {
        const int alto = m_caja->AltoFila(), y0 = CajaIncidencias::Margen();
        QTest::mouseClick(m_caja->viewport(), Qt::LeftButton, {}, QPoint(30, y0 + 2 * alto + alto / 2));
        QTest::mouseClick(m_caja->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, y0 + 4 * alto + 1));
        QCOMPARE(m_caja->PrimeraSeleccionada(), 2);
        QCOMPARE(m_caja->UltimaSeleccionada(), 4);
        QTest::keyClick(m_caja.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Linea 2\nLinea 3\nLinea 4"));
        // Dragging upwards selects back from where the press was.
        QTest::mousePress(m_caja->viewport(), Qt::LeftButton, {}, QPoint(30, y0 + 6 * alto + 1));
        QMouseEvent arrastre(QEvent::MouseMove, QPointF(30, y0 + alto + 1), m_caja->viewport()->mapToGlobal(QPointF(30, y0 + alto + 1)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_caja->viewport(), &arrastre);
        QTest::mouseRelease(m_caja->viewport(), Qt::LeftButton, {}, QPoint(30, y0 + alto + 1));
        QCOMPARE(m_caja->PrimeraSeleccionada(), 1);
        QCOMPARE(m_caja->UltimaSeleccionada(), 6);
        QTest::keyClick(m_caja.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_caja.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), m_caja->toPlainText());
        QCOMPARE(m_caja->UltimaSeleccionada(), 999);
    }

    // A line taller than the box is scrolled through row by row (keys, the scroll bar), and its
    // end can be brought to the bottom.
    void unaLineaLargaSeRecorreEntera() {
        m_caja->Poner(Lineas(0, 2) + QStringLiteral("\r\n") + Larga(3000) + QStringLiteral("\r\n") + Lineas(4, 40));
        Vaciar();
        const int visibles = (m_caja->viewport()->height() - 2 * CajaIncidencias::Margen()) / m_caja->AltoFila();
        // Down row by row: three short lines, then every row of the long one, then the next.
        int filas = 0;
        for (int i = 0; i < 3; ++i) QTest::keyClick(m_caja.get(), Qt::Key_Down);
        QCOMPARE(m_caja->LineaArriba(), 3);
        while (m_caja->LineaArriba() == 3 && filas < 100000) {
            QCOMPARE(m_caja->FilaArriba(), filas);
            QTest::keyClick(m_caja.get(), Qt::Key_Down);
            ++filas;
        }
        QCOMPARE(m_caja->LineaArriba(), 4);
        const int ancho = m_caja->viewport()->width() - 2 * CajaIncidencias::Margen();
        const int minimo = m_caja->fontMetrics().horizontalAdvance(Larga(3000)) / ancho;
        QVERIFY2(filas >= minimo && filas <= minimo * 6 / 5 + 2, qPrintable(QStringLiteral("%1 %2").arg(filas).arg(minimo)));
        // The scroll bar counts the rows; PageUp goes back a page of them.
        QCOMPARE(Barra()->value(), 3 + filas);
        QTest::keyClick(m_caja.get(), Qt::Key_PageUp);
        QCOMPARE(m_caja->LineaArriba(), 3);
        QCOMPARE(m_caja->FilaArriba(), filas - (visibles - 1));
        // A text that is that line alone: its last row at the bottom.
        m_caja->Poner(Larga(3000));
        Vaciar();
        QCOMPARE(Barra()->maximum(), filas - visibles);
        QTest::keyClick(m_caja.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(m_caja->FilaArriba(), filas - visibles);
        Barra()->setValue(Barra()->maximum() / 2);
        QCOMPARE(m_caja->FilaArriba(), Barra()->maximum() / 2);
    }

    // What is laid out once at the box's width is not laid out again: a click or a drag over a
    // line of 200,000 characters lays out nothing, and appending to a long last line lays out
    // that line alone, once for all the appends of one turn of the events.
    void clicSinVolverADisponer() {
        m_caja->Poner(Lineas(0, 9) + QStringLiteral("\r\n") + QString(200000, QLatin1Char('x')) + QStringLiteral("\r\n") +
                      Lineas(11, 12));
        Vaciar();
        const qsizetype antes = m_caja->Disposiciones();
        const int alto = m_caja->AltoFila(), y0 = CajaIncidencias::Margen();
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(m_caja->viewport(), Qt::LeftButton, {}, QPoint(20, y0 + i * alto + 1));
            QTest::mousePress(m_caja->viewport(), Qt::LeftButton, {}, QPoint(20, y0 + 1));
            const QPointF abajo(20, Fondo());
            QMouseEvent arrastre(QEvent::MouseMove, abajo, m_caja->viewport()->mapToGlobal(abajo), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
            QApplication::sendEvent(m_caja->viewport(), &arrastre);
            QTest::mouseRelease(m_caja->viewport(), Qt::LeftButton, {}, abajo.toPoint());
            Vaciar();
        }
        QCOMPARE(m_caja->PrimeraSeleccionada(), 0);
        QCOMPARE(m_caja->UltimaSeleccionada(), 10);
        QCOMPARE(m_caja->Disposiciones(), antes);
    }
    void anadirAUnaLineaLargaLaDisponeUnaVez() {
        m_caja->Poner(Lineas(0, 999) + QStringLiteral("\r\n"));
        QTest::keyClick(m_caja.get(), Qt::Key_End, Qt::ControlModifier);
        Vaciar();
        const qsizetype conFinal = m_caja->Disposiciones();
        for (int i = 0; i < 2000; ++i) m_caja->Anadir(QStringLiteral("y "));
        Vaciar();
        QCOMPARE(m_caja->Disposiciones(), conFinal + 1);
        QCOMPARE(m_caja->Lineas(), 1001);
        QVERIFY(m_caja->Texto().endsWith(QStringLiteral("Linea 999\r\n") + QStringLiteral("y ").repeated(2000)));
        // The long last line rests whole at the bottom.
        QTest::keyClick(m_caja.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(LineaEn(Fondo()), 1000);
    }

    // Reached by Tab, the box shows that it has the focus: its frame is drawn as a focused
    // text box's, and as before once the focus leaves.
    void muestraQueTieneElFoco() {
        m_caja->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_caja.get()));
        auto borde = [this] {
            Vaciar();
            const QImage imagen = m_caja->grab().toImage();
            return imagen.pixel(0, imagen.height() / 2);
        };
        m_caja->clearFocus();
        const QRgb sinFoco = borde();
        m_caja->setFocus(Qt::TabFocusReason);
        QVERIFY(m_caja->hasFocus());
        QVERIFY(borde() != sinFoco);
        m_caja->clearFocus();
        QCOMPARE(borde(), sinFoco);
    }

    // Esc and Enter are the window's: the box leaves them.
    void lasTeclasQueNoUsaSiguen() {
        for (const int tecla : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
            QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
            QApplication::sendEvent(m_caja.get(), &e);
            QVERIFY(!e.isAccepted());
        }
    }
};

QTEST_MAIN(TstCajaIncidencias)
#include "tst_CajaIncidencias.moc"
