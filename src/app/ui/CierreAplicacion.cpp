#include "app/ui/CierreAplicacion.h"

#include "base/AppError.h"
#include "app/CicloBBDD.h"
#include "app/FrmCerrarApp.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/modCapturar.h"
#include "data/cConexion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {
AccionFinPrograma& Accion() {
    static AccionFinPrograma accion;
    return accion;
}
bool g_terminado = false;
// Registration order, oldest first.
QList<QPointer<QWidget>>& Registradas() {
    static QList<QPointer<QWidget>> lista;
    return lista;
}
bool g_cerrando = false;

void CerrarVentana(QWidget* w) {
    if (!w) return;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        if (d->isVisible()) d->reject();
    } else if (w->isVisible()) {
        w->hide();
    }
}

// Runs `alFinal` once no modal window is left and the nested loops have returned.
void Desenrollar(std::function<void()> alFinal, int intentos) {
    QWidget* modal = QApplication::activeModalWidget();
    const bool anidado = QThread::currentThread()->loopLevel() > 1;
    if ((modal || anidado) && intentos < 200) {
        CerrarVentana(modal);
        QTimer::singleShot(intentos < 20 ? 0 : 10, qApp, [alFinal, intentos] { Desenrollar(alFinal, intentos + 1); });
        return;
    }
    alFinal();
}
}  // namespace

void FijarAccionFinPrograma(AccionFinPrograma accion) { Accion() = std::move(accion); }

void FinPrograma(int codigo) {
    g_terminado = true;
    if (Accion()) {
        Accion()(codigo);
        return;
    }
    QCoreApplication::exit(codigo);
}

bool ProgramaTerminado() { return g_terminado; }

bool CerrandoAplicacion() { return g_cerrando; }

void ReiniciarCierre() {
    g_terminado = false;
    g_cerrando = false;
}

void GuardarYLiberarBBDD() {
    const bool abierta = ExisteConexion() && gobjConexion().IsOpen();
    if (abierta) {
        try {
            gobjConexion().closeConnection();
        } catch (const AppError& e) {
            MsgBox(e.Description, MsgButtons::Ok, MsgIcon::None);
        }
        // The file is stored back only when this run had it open: a file that could not be
        // opened is left as it is.
        GuardarBBDDCifrada();
    }
    LiberarConexion();
}

bool ConfirmarSalidaPrograma(QCloseEvent* event, QTimer* tmrInactividad) {
    if (MsgBox(Recurso(676), MsgButtons::YesNo, MsgIcon::Question, Recurso(675)) != MsgAnswer::Yes) {
        event->ignore();
        return false;
    }
    tmrInactividad->stop();
    GuardarYLiberarBBDD();
    QuitarHookRaton(glngInactividad);
    event->accept();
    return true;
}

bool TickInactividad(QTimer* tmr) {
    const ResultadoTick r = AplicarTickInactividad();
    if (r.acortar) tmr->setInterval(Intervalos().tickCorto);
    if (!r.mostrarCuentaAtras) return false;
    // The timer is stopped while the countdown is up so that it cannot fire inside it.
    tmr->stop();
    {
        // Owned by the window whose timer ticked: no task-bar entry of its own.
        FrmCerrarApp frm(qobject_cast<QWidget*>(tmr->parent()));
        frm.exec();
    }
    if (CuentaAtrasAgotada()) return true;
    if (!CerrandoAplicacion()) tmr->start();
    return false;
}

void RegistrarVentanaCierre(QWidget* ventana) {
    if (!ventana) return;
    for (const QPointer<QWidget>& w : Registradas())
        if (w == ventana) return;
    Registradas().append(QPointer<QWidget>(ventana));
}

void OlvidarVentanaCierre(QWidget* ventana) {
    Registradas().removeIf([ventana](const QPointer<QWidget>& w) { return w.isNull() || w == ventana; });
}

QList<QWidget*> VentanasRegistradasCierre() {
    QList<QWidget*> ventanas;
    for (auto it = Registradas().crbegin(); it != Registradas().crend(); ++it)
        if (*it) ventanas.append(it->data());
    return ventanas;
}

void DescargarVentanasYTerminar(std::function<void()> alFinal) {
    g_cerrando = true;
    // Newest first: a window opened from another closes before it.
    for (QWidget* w : VentanasRegistradasCierre()) CerrarVentana(w);
    // Anything else still modal (a message box, a file box) goes too.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->isVisible()) break;
        CerrarVentana(modal);
        if (QApplication::activeModalWidget() == modal) break;
    }
    QTimer::singleShot(0, qApp, [alFinal] { Desenrollar(alFinal, 0); });
}
