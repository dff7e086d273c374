#pragma once
// Small helpers of the window tests: typing text, letting queued work and deferred deletes
// run, answering the next modal window, finding a named control and reading a grid column.
// Header only: the support library itself links no widgets.
#include "app/ui/Spread.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QtTest>

#include <functional>

// Types text key by key (keyClicks refuses non-ASCII text).
inline void Teclear(QWidget* w, const QString& texto) {
    for (QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Runs the pending events, the deferred deletes and what they post in turn.
inline void Vaciar() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Saves a picture of `w` as it stands into the folder named by VENTALIO_CAPTURAS, when set
// (only to look at the windows; no check).
inline void Vista(QWidget* w, const QString& nombre = {}) {
    const QString carpeta = qEnvironmentVariable("VENTALIO_CAPTURAS");
    if (carpeta.isEmpty() || !w) return;
    const QString ruta = carpeta + QLatin1Char('/') + (nombre.isEmpty() ? w->objectName() : nombre) + QStringLiteral(".png");
    if (QFile::exists(ruta)) return;
    QTest::qWait(200);
    w->grab().save(ruta);
}

// Runs `accion` on the next modal window to open; whatever it leaves open is then cancelled,
// so a failing check never hangs the test.
inline void AlAbrirse(std::function<void(QDialog*)> accion) {
    QTimer::singleShot(0, [accion] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            QTest::qFail("no modal window opened", __FILE__, __LINE__);
            return;
        }
        Vista(dlg);
        accion(dlg);
        if (dlg->isVisible()) dlg->reject();
    });
}

// Runs `orden` while a watch closes every modal window that opens meanwhile: the object name
// of the last one (its title when it has none), empty when none opened. For the commands that
// must open no window.
inline QString VentanaModalDurante(const std::function<void()>& orden) {
    QString abierta;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            abierta = d->objectName().isEmpty() ? d->windowTitle() : d->objectName();
            d->reject();
        }
    });
    vigia.start(0);
    orden();
    Vaciar();
    return abierta;
}

// The control of `w` named `nombre`; a missing one ends the test program.
template <typename T> T* Hijo(QWidget* w, const char* nombre) {
    T* h = w->findChild<T*>(QString::fromUtf8(nombre));
    if (!h) qFatal("missing control %s", nombre);
    return h;
}

// The texts of column `col` of the grid, rows 1 to the last.
inline QStringList Columna(const Spread& spr, int col) {
    QStringList l;
    for (int r = 1; r <= spr.MaxRows(); ++r) l << spr.GetText(col, r);
    return l;
}
inline QStringList Columna(const Spread* spr, int col) { return Columna(*spr, col); }
