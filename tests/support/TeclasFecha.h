#pragma once
// The keys of a date box, as one table that each window test runs on its own date boxes: every
// date box of the program is the one box, with the same keys. The keys go in through the
// box's window, as the desktop delivers them (into the open calendar when there is one).
// Header only: the support library itself links no widgets.
#include "support/VentanasPrueba.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

namespace TeclasFecha {

// The table's columns:
//  - teclas: 'A' Alt+Down, 'F' F4, 'U' Alt+Up, '<' '>' '^' 'v' the arrows, 'P' Page Down,
//    'E' Enter, 'X' Esc; any other character typed as it is (digits, letters, space, '/');
//  - fecha: the date once the box is left, from the one it started with: "=" the same, "+n"
//    n days on, "+n+mM" n days then m months on, "dNN" day NN of its month, or a whole date
//    "dd/MM/yyyy";
//  - elegida: the keys took a date (typed one, or opened the calendar): the due date's cover
//    goes.
inline void Tabla() {
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<bool>("elegida");
    QTest::newRow("Alt+Down, Enter") << "AE" << "=" << true;
    QTest::newRow("F4, Right, Enter") << "F>E" << "+1" << true;
    QTest::newRow("Alt+Down, Down, Page Down, Enter") << "AvPE" << "+7+1M" << true;
    QTest::newRow("Esc after the arrows") << "Av>X" << "=" << true;
    QTest::newRow("Alt+Up in the box") << "U" << "=" << false;
    QTest::newRow("Alt+Up closes the calendar") << "Av<U" << "=" << true;
    QTest::newRow("a day typed") << "28" << "d28" << true;
    QTest::newRow("a whole date typed") << "05012027" << "05/01/2027" << true;
    QTest::newRow("a day typed with its separator") << "3/" << "d03" << true;
    QTest::newRow("letters, space, slash") << "ab /" << "=" << false;
}

inline QDate Esperada(const QString& fecha, const QDate& inicio) {
    if (fecha == QLatin1String("=")) return inicio;
    if (fecha.startsWith(u'd')) return QDate(inicio.year(), inicio.month(), fecha.mid(1).toInt());
    if (fecha.startsWith(u'+')) {
        const QStringList partes = fecha.mid(1).split(u'+');
        QDate d = inicio.addDays(partes[0].toInt());
        if (partes.size() > 1) d = d.addMonths(partes[1].chopped(1).toInt());
        return d;
    }
    return QDate::fromString(fecha, QStringLiteral("dd/MM/yyyy"));
}

// A key as the desktop gives it: to the window, which hands it to its focus or to an open
// calendar.
inline void Pulsar(QDateEdit* caja, Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(caja->window()->windowHandle(), tecla, mods);
    Vaciar();
}

// Runs the row's keys on `caja`, which has the focus, its day shown selected; Tab then leaves
// it. The date it started with is the one to compare with.
inline void Comprobar(QDateEdit* caja) {
    QFETCH(QString, teclas);
    QFETCH(QString, fecha);
    QTRY_VERIFY(caja->hasFocus());
    const QDate inicio = caja->date();
    QCalendarWidget* calendario = caja->calendarWidget();
    QVERIFY(calendario);
    for (QChar c : teclas) {
        switch (c.unicode()) {
        case 'A':
        case 'F':
            if (c == u'A') Pulsar(caja, Qt::Key_Down, Qt::AltModifier);
            else Pulsar(caja, Qt::Key_F4);
            // Open on the date the box holds, which it still holds.
            QTRY_VERIFY(calendario->isVisible());
            QCOMPARE(calendario->selectedDate(), caja->date());
            QCOMPARE(caja->date(), inicio);
            break;
        case 'U': Pulsar(caja, Qt::Key_Up, Qt::AltModifier); break;
        case '<': Pulsar(caja, Qt::Key_Left); break;
        case '>': Pulsar(caja, Qt::Key_Right); break;
        case '^': Pulsar(caja, Qt::Key_Up); break;
        case 'v': Pulsar(caja, Qt::Key_Down); break;
        case 'P': Pulsar(caja, Qt::Key_PageDown); break;
        case 'E': Pulsar(caja, Qt::Key_Return); break;
        case 'X': Pulsar(caja, Qt::Key_Escape); break;
        default:
            QTest::keyClick(caja->window()->windowHandle(), c.toLatin1());
            Vaciar();
            break;
        }
        // The arrows move the calendar's selection only: the box keeps its date meanwhile.
        if (calendario->isVisible()) QCOMPARE(caja->date(), inicio);
    }
    QTRY_VERIFY(!calendario->isVisible());
    QTRY_VERIFY(caja->hasFocus());
    Pulsar(caja, Qt::Key_Tab);
    QVERIFY(!caja->hasFocus());
    const QDate esperada = Esperada(fecha, inicio);
    QCOMPARE(caja->date(), esperada);
    QCOMPARE(caja->findChild<QLineEdit*>()->text(), esperada.toString(QStringLiteral("dd/MM/yyyy")));
}

}  // namespace TeclasFecha
