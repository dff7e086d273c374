#include "app/ui/CajaProgreso.h"

#include "app/MessageService.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QList>
#include <QProgressDialog>

namespace {

// A progress box that does not show while a box of its run is open, nor once it is closed
// or cancelled (Qt's own box shows itself from its timer and from setValue).
class DialogoProgreso final : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

    bool cancelada = false;  // its "Cancelar", remembered (a reset of the box forgets its own flag)
    bool cerrada = false;
    bool pendiente = false;  // to be shown when the boxes of the run are closed

    bool Cancelada() const { return cancelada || wasCanceled(); }
    void setVisible(bool visible) override;
    void Suspender() {
        if (!isVisible()) return;
        pendiente = true;
        // It comes back where it stands now. A dialog not placed by the program is placed
        // again over its parent at every show, and the window manager, which takes the
        // frame off a hidden window, puts it a title bar lower (or where it was before the
        // clerk moved it): a clerk aiming at Cancelar would hit the bar.
        setAttribute(Qt::WA_Moved);
        QProgressDialog::setVisible(false);
    }
    void Reanudar() {
        if (!pendiente) return;
        pendiente = false;
        show();
    }
    // Esc and the close box are its "Cancelar"; without one they do nothing.
    void reject() override {
        if (m_conCancelar) emit canceled();
    }
    void ConCancelar(bool con) { m_conCancelar = con; }

protected:
    void changeEvent(QEvent* event) override {
        QProgressDialog::changeEvent(event);
        if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange) AnchoDelTitulo();
    }

private:
    // The window manager writes the title in bold between the window's icon and its buttons
    // (each about a line and a half wide): the box is wide enough for all of it, so the
    // title is never cut ("Import…rvanta").
    void AnchoDelTitulo() {
        QFont negrita = font();
        negrita.setBold(true);
        const QFontMetrics fm(negrita);
        setMinimumWidth(fm.horizontalAdvance(windowTitle()) + 8 * fm.height());
    }

    bool m_conCancelar = false;
};

QList<DialogoProgreso*> g_cajas;  // the live progress boxes, oldest first
int g_sinCajas = 0;               // SinCajasProgreso alive

void DialogoProgreso::setVisible(bool visible) {
    if (visible && (cerrada || Cancelada())) return;
    if (visible && g_sinCajas > 0) {
        pendiente = true;
        return;
    }
    QProgressDialog::setVisible(visible);
}

// Shows a box of the message service with the progress boxes hidden and, for as long as it
// waits for the user, the normal pointer instead of the run's hourglass.
template <typename F>
auto Abierta(F&& mostrar) {
    SinCajasProgreso sinCajas;
    const bool reloj = QApplication::overrideCursor() != nullptr;
    if (reloj) QApplication::setOverrideCursor(Qt::ArrowCursor);
    struct Reloj {
        bool puesto;
        ~Reloj() {
            if (puesto) QApplication::restoreOverrideCursor();
        }
    } volver{reloj};
    return mostrar();
}

// The message service while a progress box lives: every box, question and file dialog goes
// through Abierta.
class ServicioSinCajas final : public MessageService {
public:
    explicit ServicioSinCajas(MessageService& anterior) : m_anterior(anterior) {}
    MessageService& Anterior() const { return m_anterior; }

    MsgAnswer Show(const MsgRequest& request) override {
        return Abierta([&] { return m_anterior.Show(request); });
    }
    QString OpenFile(const FileRequest& request) override {
        return Abierta([&] { return m_anterior.OpenFile(request); });
    }
    QString SaveFile(const FileRequest& request) override {
        return Abierta([&] { return m_anterior.SaveFile(request); });
    }
    void BusyCursor(bool busy) override { m_anterior.BusyCursor(busy); }

private:
    MessageService& m_anterior;
};

ServicioSinCajas* g_servicio = nullptr;  // installed while any progress box lives

}  // namespace

struct CajaProgreso::Estado {
    DialogoProgreso dlg;
    Estado(const QString& texto, const QString& cancelar, QWidget* padre) : dlg(texto, cancelar, 0, 0, padre) {}
};

CajaProgreso::CajaProgreso(QWidget* padre, const QString& texto, const QString& cancelar, int espera)
    : d(std::make_unique<Estado>(texto, cancelar, padre)) {
    DialogoProgreso& dlg = d->dlg;
    dlg.ConCancelar(!cancelar.isEmpty());
    if (cancelar.isEmpty()) dlg.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QObject::connect(&dlg, &QProgressDialog::canceled, &dlg, [&dlg] { dlg.cancelada = true; });
    dlg.setWindowModality(Qt::WindowModal);
    // The box stays as it is until the run closes it: a full bar neither hides it nor forgets
    // its "Cancelar".
    dlg.setAutoReset(false);
    dlg.setAutoClose(false);
    dlg.setMinimumDuration(espera);
    dlg.setValue(0);  // its timer counts from now (the duration alone leaves Qt's first 4 s)
    g_cajas.append(&dlg);
    if (!g_servicio) {
        g_servicio = new ServicioSinCajas(MessageService::Instance());
        MessageService::Install(g_servicio);
    }
}

CajaProgreso::~CajaProgreso() {
    Cerrar();
    g_cajas.removeOne(&d->dlg);
    if (g_cajas.isEmpty() && g_servicio) {
        // Unless another service was installed meanwhile, the one before comes back.
        if (&MessageService::Instance() == g_servicio) MessageService::Install(&g_servicio->Anterior());
        delete g_servicio;
        g_servicio = nullptr;
    }
}

QProgressDialog& CajaProgreso::Dialogo() { return d->dlg; }

bool CajaProgreso::Cancelada() const { return d->dlg.Cancelada(); }

void CajaProgreso::Cerrar() {
    d->dlg.cerrada = true;
    d->dlg.pendiente = false;
    d->dlg.hide();
}

SinCajasProgreso::SinCajasProgreso() {
    if (g_sinCajas++ == 0)
        for (DialogoProgreso* c : g_cajas) c->Suspender();
}

SinCajasProgreso::~SinCajasProgreso() {
    if (--g_sinCajas == 0)
        for (DialogoProgreso* c : g_cajas) c->Reanudar();
}
