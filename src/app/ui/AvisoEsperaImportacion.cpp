#include "app/ui/AvisoEsperaImportacion.h"

#include "data/cConexion.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

namespace {

bool Aviso(int segundos) {
    static QPointer<QProgressDialog> dlg;
    if (segundos < 0) {
        delete dlg.data();
        return true;
    }
    if (!dlg) {
        dlg = new QProgressDialog(QApplication::activeWindow());
        dlg->setObjectName(QStringLiteral("dlgEsperaImportacion"));
        dlg->setWindowTitle(QStringLiteral("Grabación en espera"));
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
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return dlg && !dlg->wasCanceled();
}

}  // namespace

QString TextoEsperaImportacion(int segundos) {
    return QStringLiteral("Otro usuario está importando un fichero y la base de datos está ocupada hasta que termine.\n"
                          "La grabación espera (%1 s). Pulse Cancelar para dejar de esperar: no se perderá lo escrito.")
        .arg(segundos);
}

void InstalarAvisoEsperaImportacion() { Sqlc::FijarAvisoEsperaImportacion(&Aviso); }
