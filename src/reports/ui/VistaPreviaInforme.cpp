#include "reports/ui/VistaPreviaInforme.h"

#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/ui/CajaProgreso.h"
#include "base/AppError.h"
#include "reports/CInformes.h"
#include "reports/MotorInforme.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <optional>

namespace {

// A progress window that shows up only when the work lasts; Cancelar stops the run.
class Progreso {
public:
    explicit Progreso(QWidget* padre)
        : m_caja(padre, QStringLiteral("Preparando el informe..."), QStringLiteral("Cancelar"), Intervalos().progresoInforme) {
        m_caja->setWindowTitle(QStringLiteral("Informe"));
        m_reloj.start();
    }
    AvanceInforme Avance(int paginas) {
        return [this, paginas](int pasada, int pagina) {
            if (m_reloj.elapsed() < 100 * m_llamadas) return !m_caja.Cancelada();
            ++m_llamadas;
            if (pasada == 1) {
                m_caja->setLabelText(QStringLiteral("Preparando el informe: página %1...").arg(pagina));
                m_caja->setRange(0, 0);
            } else {
                m_caja->setLabelText(QStringLiteral("Dibujando la página %1 de %2...").arg(pagina).arg(paginas));
                m_caja->setRange(0, paginas);
                m_caja->setValue(pagina);
            }
            QCoreApplication::processEvents();
            return !m_caja.Cancelada();
        };
    }
    void Cerrar() { m_caja.Cerrar(); }

private:
    CajaProgreso m_caja;
    QElapsedTimer m_reloj;
    qint64 m_llamadas = 0;
};

}  // namespace

void MostrarVistaPrevia(InformeBandas& informe, QWidget* padre) {
    MotorInforme motor(informe);
    try {
        Progreso progreso(padre);
        motor.ContarPaginas(progreso.Avance(0));
    } catch (const AppError& e) {
        // Cancelar on the progress window: the user asked for nothing more.
        if (e.Number == kInformeCancelado) return;
        throw;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(informe.Tag);
    MotorInforme::PrepararPagina(&printer, informe);

    QPrintPreviewDialog dlg(&printer, padre);
    dlg.setObjectName(QStringLiteral("VistaPreviaInforme"));
    dlg.setWindowTitle(informe.Tag);
    if (const QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen())
        dlg.resize(pantalla->availableGeometry().size() * 0.9);
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    std::optional<AppError> fallo;
    bool cerrando = false;
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter* p) {
        if (cerrando) return;
        try {
            p->setFullPage(true);
            Progreso progreso(&dlg);
            motor.Dibujar(p, progreso.Avance(motor.Paginas()));
        } catch (const AppError& e) {
            // A cancelled drawing closes the preview quietly.
            if (e.Number != kInformeCancelado) fallo = e;
            cerrando = true;
            QMetaObject::invokeMethod(&dlg, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    if (auto* barra = dlg.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(QStringLiteral("Guardar PDF"));
        pdf->setObjectName(QStringLiteral("GuardarPdf"));
        pdf->setToolTip(QStringLiteral("Guardar como PDF (Ctrl+G)"));
        pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));  // the tool bar takes no focus: a key reaches it
        QObject::connect(pdf, &QAction::triggered, &dlg, [&] {
            FileRequest req;
            req.title = QStringLiteral("Guardar el informe como PDF");
            req.filter = QStringLiteral("Documentos PDF (*.pdf)|*.pdf");
            req.fileName = QStringLiteral("informe.pdf");
            for (;;) {
                bool sustituir = false;
                const QString ruta = SaveFileAs(req, QStringLiteral(".pdf"), &sustituir);
                if (ruta.isEmpty()) return;
                try {
                    BusyCursorGuard reloj;
                    Progreso progreso(&dlg);
                    // A name that was free when the box looked and is taken once the PDF is
                    // complete (another program, another copy, saved there meanwhile): the
                    // question is asked then, about that file.
                    std::function<bool()> ocupado;
                    if (!sustituir)
                        ocupado = [&] {
                            progreso.Cerrar();
                            reloj.Release();
                            return MsgBox(OverwriteQuestion(ruta), MsgButtons::YesNo, MsgIcon::Question, OverwriteTitle()) ==
                                   MsgAnswer::Yes;
                        };
                    if (MotorInforme(informe).ExportarPdf(ruta, progreso.Avance(motor.Paginas()), ocupado)) return;
                } catch (const AppError& e) {
                    // Cancelled: no file is written (it is put in place only when complete).
                    if (e.Number != kInformeCancelado)
                        MsgBox(QStringLiteral("No se pudo guardar el PDF.\n") + e.Description, MsgButtons::Ok,
                               MsgIcon::Exclamation, informe.Tag);
                    return;
                }
                req.fileName = ruta;  // No: the box again, with that name
            }
        });
    }
    // A caller's hourglass stays over the caller, not over the preview.
    const bool reloj = QApplication::overrideCursor() != nullptr;
    if (reloj) QApplication::setOverrideCursor(Qt::ArrowCursor);
    dlg.exec();
    if (reloj) QApplication::restoreOverrideCursor();
    if (fallo) throw *fallo;
}

void InstalarVistaPreviaInformes() {
    InstalarPresentadorInformes([](InformeBandas& informe) {
        QWidget* padre = QApplication::activeModalWidget();
        if (!padre) padre = QApplication::activeWindow();
        MostrarVistaPrevia(informe, padre);
    });
}
