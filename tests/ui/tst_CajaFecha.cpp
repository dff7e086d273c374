// The date box: what is typed is held exactly or refused with a message; a click on a cover
// laid over the box, a key or the wheel never changes a date the user did not change; Alt+Down
// and F4 open the calendar, whose keys then choose the day.
#include "app/ui/CajaFecha.h"
#include "support/ScriptedMessages.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TstCajaFecha : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_ventana;
    CajaFecha* m_caja = nullptr;
    QLineEdit* m_otra = nullptr;

    void Teclear(const QString& teclas) {
        for (QChar c : teclas) QTest::keyClick(m_caja, c.toLatin1());
    }
    QString Texto() const { return m_caja->findChild<QLineEdit*>()->text(); }
    void Empezar(const QDate& fecha, QDateTimeEdit::Section seccion = QDateTimeEdit::DaySection) {
        m_caja->setDate(fecha);
        m_caja->setFocus();
        QTRY_VERIFY(m_caja->hasFocus());
        m_caja->setSelectedSection(seccion);
    }
    void Salir() {
        m_otra->setFocus();
        QTRY_VERIFY(m_otra->hasFocus());
    }

private slots:
    void init() {
        m_ventana = std::make_unique<QWidget>();
        m_ventana->setWindowTitle(QStringLiteral("Fechas"));
        m_caja = new CajaFecha(m_ventana.get());
        m_caja->setCalendarPopup(true);
        m_caja->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_caja->setGeometry(10, 10, 160, 28);
        m_otra = new QLineEdit(m_ventana.get());
        m_otra->setGeometry(10, 50, 160, 28);
        m_ventana->resize(200, 100);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        m_ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
    }
    void cleanup() { m_ventana.reset(); }

    void aClickOnTheCoverNeverStepsTheDate() {
        // The entry window's cover: a label over the text part of the box that gives way to the
        // box when pressed.
        m_caja->setDate(QDate(2026, 12, 10));
        auto* tapa = new QLabel(m_caja);
        tapa->setAutoFillBackground(true);
        tapa->setFocusPolicy(Qt::ClickFocus);
        tapa->setGeometry(0, 0, m_caja->width() - 24, m_caja->height());
        tapa->show();
        struct Quitar : QObject {
            QLabel* tapa;
            CajaFecha* caja;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (o == tapa && e->type() == QEvent::FocusIn) {
                    tapa->hide();
                    caja->setFocus();
                }
                return false;
            }
        } quitar;
        quitar.tapa = tapa;
        quitar.caja = m_caja;
        tapa->installEventFilter(&quitar);
        QSignalSpy cambios(m_caja, &QDateEdit::dateChanged);
        QTest::mousePress(tapa, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(tapa, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::qWait(1200);  // longer than the step auto-repeat's first delay
        QVERIFY(tapa->isHidden());
        QCOMPARE(m_caja->date(), QDate(2026, 12, 10));
        QCOMPARE(cambios.count(), 0);
        // A press on the box's own text part, and the wheel while the box has no focus.
        QTest::mouseClick(m_caja, Qt::LeftButton, {}, QPoint(5, 5));
        Salir();
        QWheelEvent rueda(QPointF(20, 10), m_caja->mapToGlobal(QPointF(20, 10)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_caja, &rueda);
        QTest::qWait(50);
        QCOMPARE(m_caja->date(), QDate(2026, 12, 10));
        // The arrow still opens the calendar.
        QTest::mouseClick(m_caja, Qt::LeftButton, {}, QPoint(m_caja->width() - 8, m_caja->height() / 2));
        QTRY_VERIFY(m_caja->calendarWidget()->isVisible());
        m_caja->calendarWidget()->window()->hide();
    }

    void typedDatesAreHeldExactlyOrRefused_data() {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<int>("seccion");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QDate>("fecha");      // what the box holds after leaving it
        QTest::addColumn<QString>("mensaje");  // the refused text, empty for none
        const int dia = QDateTimeEdit::DaySection, anio = QDateTimeEdit::YearSection;
        QTest::newRow("31 then 02") << QDate(2026, 12, 14) << dia << "3102" << QDate(2026, 12, 31) << "31/02/2026";
        QTest::newRow("31 in February") << QDate(2026, 2, 14) << dia << "31" << QDate(2026, 2, 14) << "31/02/2026";
        QTest::newRow("3 in February") << QDate(2026, 2, 14) << dia << "3" << QDate(2026, 2, 3) << "";
        QTest::newRow("leap day, other year") << QDate(2028, 2, 29) << anio << "2027" << QDate(2028, 2, 29)
                                              << "29/02/2027";
        QTest::newRow("31 then April") << QDate(2026, 12, 31) << int(QDateTimeEdit::MonthSection) << "04"
                                       << QDate(2026, 12, 31) << "31/04/2026";
        QTest::newRow("day 0 left") << QDate(2026, 12, 14) << dia << "0" << QDate(2026, 12, 14) << "00/12/2026";
        QTest::newRow("whole date") << QDate(2026, 12, 14) << dia << "05032027" << QDate(2027, 3, 5) << "";
        QTest::newRow("with separators") << QDate(2026, 12, 14) << dia << "5/3/2027" << QDate(2027, 3, 5) << "";
        QTest::newRow("short year") << QDate(2026, 12, 14) << anio << "27" << QDate(2026, 12, 14) << "14/12/27";
        QTest::newRow("letters") << QDate(2026, 12, 14) << dia << "ab" << QDate(2026, 12, 14) << "";
    }
    void typedDatesAreHeldExactlyOrRefused() {
        QFETCH(QDate, inicio);
        QFETCH(int, seccion);
        QFETCH(QString, teclas);
        QFETCH(QDate, fecha);
        QFETCH(QString, mensaje);
        ScriptedMessages msg;
        Empezar(inicio, QDateTimeEdit::Section(seccion));
        Teclear(teclas);
        Salir();
        QCOMPARE(m_caja->date(), fecha);
        QCOMPARE(Texto(), fecha.toString(QStringLiteral("dd/MM/yyyy")));
        if (mensaje.isEmpty()) {
            QCOMPARE(msg.shown.size(), 0);
        } else {
            QCOMPARE(msg.shown.size(), 1);
            QCOMPARE(msg.LastText(), QStringLiteral("La fecha %1 no es una fecha válida.\r\nSe mantiene la fecha %2.")
                                         .arg(mensaje, fecha.toString(QStringLiteral("dd/MM/yyyy"))));
            QCOMPARE(msg.shown.last().title, QStringLiteral("Fechas"));
        }
    }

    void pendingTextIsConfirmedBeforeItIsRead() {
        ScriptedMessages msg;
        Empezar(QDate(2026, 12, 14));
        Teclear(QStringLiteral("7"));
        QVERIFY(m_caja->TecleoPendiente() == false);  // a 7 cannot take a second digit: day 07
        QCOMPARE(m_caja->date(), QDate(2026, 12, 7));
        Teclear(QStringLiteral("0"));  // month pending
        QVERIFY(m_caja->TecleoPendiente());
        QVERIFY(!m_caja->ConfirmarTecleo());  // month 00
        QCOMPARE(m_caja->date(), QDate(2026, 12, 7));
        QCOMPARE(msg.shown.size(), 1);
        // A date set from elsewhere (the calendar, the program) replaces a pending text.
        Teclear(QStringLiteral("1"));
        QVERIFY(m_caja->TecleoPendiente());
        m_caja->setDate(QDate(2027, 1, 15));
        QVERIFY(!m_caja->TecleoPendiente());
        Salir();
        QCOMPARE(m_caja->date(), QDate(2027, 1, 15));
        QCOMPARE(Texto(), QStringLiteral("15/01/2027"));
        QCOMPARE(msg.shown.size(), 1);
        Empezar(QDate(2026, 12, 7));
        // Up and Down step the date the user sees.
        m_caja->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(m_caja, Qt::Key_Up);
        QCOMPARE(m_caja->date(), QDate(2026, 12, 8));
    }

    // Alt+Down and F4 open the calendar on the date the box holds (a lone digit typed first
    // becomes its day) and change nothing by themselves; the calendar's arrows and Enter choose
    // the day, Esc leaves the date as it was; the box then shows selected the part it showed
    // before. Keys in the calendar: '<' Left, '>' Right, 'v' Down, 'E' Enter, 'X' Esc.
    void altDownAndF4OpenTheCalendar_data() {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<int>("seccion");
        QTest::addColumn<QString>("tecleado");  // digits typed before the key
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QDate>("abierta");     // the date while the calendar shows
        QTest::addColumn<QString>("calendario");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("seleccion");
        const int dia = QDateTimeEdit::DaySection, anio = QDateTimeEdit::YearSection;
        const int alt = int(Qt::AltModifier), ninguno = int(Qt::NoModifier);
        QTest::newRow("Alt+Down on the year") << QDate(2026, 12, 28) << anio << "" << int(Qt::Key_Down) << alt
                                              << QDate(2026, 12, 28) << ">E" << QDate(2026, 12, 29) << "2026";
        QTest::newRow("Alt+Down on the day") << QDate(2027, 1, 5) << dia << "" << int(Qt::Key_Down) << alt
                                             << QDate(2027, 1, 5) << "<E" << QDate(2027, 1, 4) << "04";
        QTest::newRow("F4, a week on") << QDate(2026, 12, 14) << int(QDateTimeEdit::MonthSection) << ""
                                       << int(Qt::Key_F4) << ninguno << QDate(2026, 12, 14) << "vE" << QDate(2026, 12, 21)
                                       << "12";
        QTest::newRow("F4 after a lone digit") << QDate(2026, 12, 14) << dia << "3" << int(Qt::Key_F4) << ninguno
                                               << QDate(2026, 12, 3) << "E" << QDate(2026, 12, 3) << "03";
        QTest::newRow("Alt+Down after a whole date typed") << QDate(2026, 12, 14) << dia << "20012027" << int(Qt::Key_Down)
                                                           << alt << QDate(2027, 1, 20) << ">E" << QDate(2027, 1, 21)
                                                           << "2027";
        QTest::newRow("Esc") << QDate(2026, 12, 28) << anio << "" << int(Qt::Key_Down) << alt << QDate(2026, 12, 28)
                             << "X" << QDate(2026, 12, 28) << "2026";
    }
    void altDownAndF4OpenTheCalendar() {
        QFETCH(QDate, inicio);
        QFETCH(int, seccion);
        QFETCH(QString, tecleado);
        QFETCH(int, tecla);
        QFETCH(int, mods);
        QFETCH(QDate, abierta);
        QFETCH(QString, calendario);
        QFETCH(QDate, fecha);
        QFETCH(QString, seleccion);
        ScriptedMessages msg;
        Empezar(inicio, QDateTimeEdit::Section(seccion));
        Teclear(tecleado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla), Qt::KeyboardModifiers(mods));
        QCOMPARE(m_caja->date(), abierta);
        QCalendarWidget* cal = m_caja->calendarWidget();
        QTRY_VERIFY(cal->isVisible());
        QCOMPARE(cal->selectedDate(), abierta);
        QTRY_VERIFY(cal->isAncestorOf(QApplication::focusWidget()));
        for (QChar c : calendario) {
            const Qt::Key k = c == u'<' ? Qt::Key_Left : c == u'>' ? Qt::Key_Right : c == u'v' ? Qt::Key_Down
                            : c == u'E' ? Qt::Key_Return : Qt::Key_Escape;
            QTest::keyClick(QApplication::focusWidget(), k);
        }
        QTRY_VERIFY(!cal->isVisible());
        QTRY_VERIFY(m_caja->hasFocus());
        QCOMPARE(m_caja->date(), fecha);
        QCOMPARE(Texto(), fecha.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(m_caja->findChild<QLineEdit*>()->selectedText(), seleccion);
        QCOMPARE(msg.shown.size(), 0);
    }

    // One tab stop: Left and Right walk day, month and year (a lone digit typed takes its
    // leading zero as it is left), Up and Down step the section shown, Tab and Shift+Tab leave.
    // Keys: '<' Left, '>' Right, '^' Up, 'v' Down, 'T' Tab, 'B' Shift+Tab, digits typed.
    void arrowsWalkTheSectionsAndTabLeaves_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<bool>("dentro");  // the box keeps the focus
        QTest::newRow("day typed, the month shown steps") << "07v" << QDate(2026, 11, 7) << true;
        QTest::newRow("month") << ">v" << QDate(2026, 11, 14) << true;
        QTest::newRow("year") << ">>v" << QDate(2025, 12, 14) << true;
        QTest::newRow("past the year") << ">>>>v" << QDate(2025, 12, 14) << true;
        QTest::newRow("back to the day") << "><^" << QDate(2026, 12, 15) << true;
        QTest::newRow("before the day") << "<<^" << QDate(2026, 12, 15) << true;
        QTest::newRow("lone digit left") << "1>03" << QDate(2026, 3, 1) << true;
        QTest::newRow("typed month, then day") << ">05<<09" << QDate(2026, 5, 9) << true;
        QTest::newRow("Tab leaves") << "Tv" << QDate(2026, 12, 14) << false;
        QTest::newRow("Tab after a section") << ">Tv" << QDate(2026, 12, 14) << false;
        QTest::newRow("Shift+Tab leaves") << ">>B" << QDate(2026, 12, 14) << false;
        QTest::newRow("Tab completes a lone digit") << "2T" << QDate(2026, 12, 2) << false;
    }
    void arrowsWalkTheSectionsAndTabLeaves() {
        QFETCH(QString, teclas);
        QFETCH(QDate, fecha);
        QFETCH(bool, dentro);
        ScriptedMessages msg;
        Empezar(QDate(2026, 12, 14));
        for (QChar c : teclas) {
            // As the desktop gives a key: to the window, which hands it to the control with the focus.
            const auto pulsar = [this](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(m_ventana->windowHandle(), k, m); };
            switch (c.unicode()) {
            case '<': pulsar(Qt::Key_Left); break;
            case '>': pulsar(Qt::Key_Right); break;
            case '^': pulsar(Qt::Key_Up); break;
            case 'v': pulsar(Qt::Key_Down); break;
            case 'T': pulsar(Qt::Key_Tab); break;
            case 'B': pulsar(Qt::Key_Backtab, Qt::ShiftModifier); break;
            default: QTest::keyClick(m_ventana->windowHandle(), Qt::Key(Qt::Key_0 + c.digitValue())); break;
            }
        }
        QCOMPARE(m_caja->hasFocus(), dentro);
        Salir();
        QCOMPARE(m_caja->date(), fecha);
        QCOMPARE(msg.shown.size(), 0);
    }
};

QTEST_MAIN(TstCajaFecha)
#include "tst_CajaFecha.moc"
