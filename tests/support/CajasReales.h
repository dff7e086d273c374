#pragma once
// The program's real message boxes in a window test, answered with the keyboard as a user
// answers them, while a run's progress box may be up (it is due at once: its interval is 0).
// A watch looks at every turn of the events. Each message box that opens is watched for a few
// turns (long enough for a progress box due at once to show), noted (its text, whether it was
// the active modal window all along and whether a progress box showed with it) and answered
// with Alt and the access key given for it. A box that the keys cannot reach (another window
// modal over it) is freed as a clerk would free it, with the progress box's Cancelar, and
// answered by a click, so a failing check never hangs the test. Optionally the progress box's
// "Cancelar" is pressed the first time it shows with no box open.
// Header only: the support library itself links no widgets.
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/ui/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

class CajasReales {
public:
    struct Caja {
        QString texto;
        QString titulo;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        bool modal = true;         // the active modal window while it was open
        bool conProgreso = false;  // a progress box showed while it was open
        bool conTecla = true;      // answered by its access key
    };

    CajasReales() : m_anterior(MessageService::Instance()), m_intervalos(Intervalos()) {
        IntervalosInactividad i = m_intervalos;
        i.progreso = 0;
        FijarIntervalos(i);
        MessageService::Install(&m_servicio);
        m_vigia.setInterval(0);
        QObject::connect(&m_vigia, &QTimer::timeout, [this] { Mirar(); });
        m_vigia.start();
    }
    ~CajasReales() {
        m_vigia.stop();
        MessageService::Install(&m_anterior);
        FijarIntervalos(m_intervalos);
    }
    CajasReales(const CajasReales&) = delete;
    CajasReales& operator=(const CajasReales&) = delete;

    // The access key of the boxes whose text begins with `inicio` (the others: Alt+A, "Aceptar").
    void Tecla(const QString& inicio, Qt::Key tecla) { m_teclas.append({inicio, tecla}); }

    QList<Caja> cajas;
    // Called with the text of each box as it is first seen open (what happens while it is).
    std::function<void(const QString&)> alAbrirse;
    bool cancelarProgreso = false;   // press the progress box's Cancelar once
    bool progresoCancelado = false;  // it was pressed

    QStringList Textos() const {
        QStringList t;
        for (const Caja& c : cajas) t << c.texto;
        return t;
    }
    // Every box was the active modal window with no progress box over it, and its key answered it.
    bool TodasALaVista() const {
        for (const Caja& c : cajas)
            if (!c.modal || c.conProgreso || !c.conTecla) return false;
        return true;
    }

private:
    static constexpr int kVueltas = 5;  // turns of the events a box is watched before it is answered

    template <typename T> static T* Visible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
        return nullptr;
    }
    Qt::Key TeclaDe(const QString& texto) const {
        for (const auto& [inicio, tecla] : m_teclas)
            if (texto.startsWith(inicio)) return tecla;
        return Qt::Key_A;
    }
    static QAbstractButton* BotonDeTecla(QMessageBox* box, Qt::Key tecla) {
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->shortcut() == QKeySequence(Qt::ALT | tecla)) return b;
        return nullptr;
    }
    static void CancelarProgresos() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                if (auto* b = p->findChild<QPushButton*>()) b->click();
                else p->cancel();
            }
    }

    void Mirar() {
        QProgressDialog* progreso = Visible<QProgressDialog>();
        QMessageBox* box = Visible<QMessageBox>();
        if (box) {
            if (box == m_respondida) {
                // Answered by its key: the button's click is on its way. Never left open.
                if (m_desde.elapsed() > 10000) {
                    cajas.last().conTecla = false;
                    if (QAbstractButton* b = BotonDeTecla(box, TeclaDe(box->text()))) b->click();
                    else box->reject();
                }
                return;
            }
            if (box != m_vista) {
                m_vista = box;
                m_vueltas = 0;
                cajas.append({box->text(), box->windowTitle(), box->icon()});
                if (alAbrirse) alAbrirse(box->text());
            }
            Caja& c = cajas.last();
            c.modal = c.modal && QApplication::activeModalWidget() == box;
            c.conProgreso = c.conProgreso || progreso;
            if (++m_vueltas < kVueltas) return;
            m_respondida = box;
            m_desde.start();
            const Qt::Key tecla = TeclaDe(box->text());
            if (c.modal) {
                QTest::keyClick(box, tecla, Qt::AltModifier);
                return;
            }
            // Out of the keys' reach: Cancelar on the progress box, then a click.
            CancelarProgresos();
            c.conTecla = false;
            if (QAbstractButton* b = BotonDeTecla(box, tecla)) b->click();
            else box->reject();
            return;
        }
        if (cancelarProgreso && !progresoCancelado && progreso) {
            if (auto* b = progreso->findChild<QPushButton*>(); b && b->isVisible()) {
                b->click();
                progresoCancelado = true;
            }
        }
    }

    MessageService& m_anterior;
    const IntervalosInactividad m_intervalos;
    QtMessageService m_servicio;
    QTimer m_vigia;
    QList<QPair<QString, Qt::Key>> m_teclas;
    QPointer<QMessageBox> m_vista;       // the box being watched
    QPointer<QMessageBox> m_respondida;  // the box last answered
    QElapsedTimer m_desde;
    int m_vueltas = 0;
};
