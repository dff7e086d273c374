/*
 * Shows a modal busy box while a database write waits for another copy's import to finish. Aviso
 * is the callback installed through Sqlc::FijarAvisoEsperaImportacion and is called repeatedly
 * with the seconds waited. The first call creates the box, each call updates the text and briefly
 * processes events, and a negative count closes it. The box and a SinCajasProgreso object live in
 * statics between calls. The result is false once the user cancels.
 */
#include "app/ui/AvisoEsperaImportacion.h"

#include "app/ui/CajaProgreso.h"
#include "data/cConexion.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

#include <optional>

namespace {

bool Aviso(int segundos) {
    static QPointer<QProgressDialog> dlg;
    // A run's progress box (this copy's own import waiting for another's) stays off it.
    static std::optional<SinCajasProgreso> sinCajas;
    if (segundos < 0) {
        // A negative count is the close request. Deleting through an already-null pointer does
        // nothing, so closing twice is harmless.
        delete dlg.data();
        sinCajas.reset();
        return true;
    }
    if (!dlg) {
        // The SinCajasProgreso object lives exactly as long as the box, created with it and reset
        // on close.
        if (!sinCajas) sinCajas.emplace();
        dlg = new QProgressDialog(QApplication::activeWindow());
        dlg->setObjectName(QStringLiteral("dlgEsperaImportacion"));
        dlg->setWindowTitle(QStringLiteral("Grabación en espera"));
        // Without the close-button hint, Cancelar is the only way to stop waiting from the box.
        dlg->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dlg->setCancelButtonText(QStringLiteral("Cancelar"));
        dlg->setRange(0, 0);  // no end known: a busy bar
        dlg->setAutoClose(false);
        dlg->setAutoReset(false);
        dlg->setMinimumDuration(0);
        dlg->setWindowModality(Qt::ApplicationModal);
        dlg->setMinimumWidth(460);
    }
    dlg->setLabelText(TextoEsperaImportacion(segundos));
    if (!dlg->isVisible()) dlg->show();
    // Processing events for at most 50 ms keeps the box painted and lets the Cancelar click
    // register between the caller's polls.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // dlg is checked again because processing events may have deleted the box.
    return dlg && !dlg->wasCanceled();
}

}  // namespace

QString TextoEsperaImportacion(int segundos) {
    return QStringLiteral("Otro usuario está importando un fichero y la base de datos está ocupada hasta que termine.\n"
                          "La grabación espera (%1 s). Pulse Cancelar para dejar de esperar: no se perderá lo escrito.")
        .arg(segundos);
}

void InstalarAvisoEsperaImportacion() { Sqlc::FijarAvisoEsperaImportacion(&Aviso); }
