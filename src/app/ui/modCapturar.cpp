/*
 * Keeps at most one application-wide event filter, tracked by g_hook. It reports every mouse
 * press, release, double click, move and wheel event, in client or title-bar areas, to
 * ActividadRaton. Other events pass through untouched.
 */
#include "app/ui/modCapturar.h"

#include "app/Inactividad.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {
class HookRaton final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
            ActividadRaton();
            break;
        default:
            break;
        }
        // Never consumes an event, so it still reaches its target.
        return QObject::eventFilter(watched, event);
    }
};

// The QPointer turns null if the filter dies with qApp, which its parent destroys.
QPointer<HookRaton> g_hook;
}  // namespace

void InstalarHookRaton(long limite) {
    // A limit of 0 or less means inactivity control is off.
    if (limite <= 0 || !qApp) return;
    if (g_hook) return;
    g_hook = new HookRaton;
    g_hook->setParent(qApp);
    qApp->installEventFilter(g_hook);
}

void QuitarHookRaton(long limite) {
    if (limite <= 0 || !g_hook) return;
    if (qApp) qApp->removeEventFilter(g_hook);
    // Removed from qApp before it is deleted.
    delete g_hook.data();
    g_hook = nullptr;
}

bool HookRatonInstalado() { return !g_hook.isNull(); }

