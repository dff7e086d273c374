#include "programa/ui/RegistroVentanas.h"

#include "clients/FrmMtoClientes.h"
#include "documents/CTalonesCtrl.h"
#include "mainwindow/frmVTL.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "sendfile/FrmExportacion.h"
#include "sendfile/FrmImportacion.h"
#include "seqimport/designer/frmCrearPlantilla.h"
#include "seqimport/frmImportar.h"

namespace {
// The main window's inactivity timer, which the export and the import pause for a run.
QTimer* TemporizadorDe(QWidget* padre) {
    auto* principal = qobject_cast<frmVTL*>(padre);
    return principal ? principal->TmrInactividad : nullptr;
}
}  // namespace

void RegistrarVentanasPrincipal() {
    RegistrarVentana(QStringLiteral("FrmMtoClientes"),
                     [](QWidget* padre, const QVariantMap&) { FrmMtoClientes::Mostrar(padre, BorrarDocumentosCuenta); });
    RegistrarVentana(QStringLiteral("FrmExportacion"), [](QWidget* padre, const QVariantMap&) {
        FrmExportacion w(TemporizadorDe(padre), padre);
        if (w.Cargar()) w.exec();
    });
    RegistrarVentana(QStringLiteral("FrmImportacion"), [](QWidget* padre, const QVariantMap& argumentos) {
        FrmImportacion w(argumentos.value(QStringLiteral("TipoImportacion")).toInt(), TemporizadorDe(padre), padre);
        w.exec();
        // Every way out of the import (Salir, the close box, Esc) leaves the tree rebuilt.
        if (auto* principal = qobject_cast<frmVTL*>(padre)) principal->ReconstruirArbol();
    });
    RegistrarVentana(QStringLiteral("frmCrearPlantilla"),
                     [](QWidget* padre, const QVariantMap&) { frmCrearPlantilla::Mostrar(padre); });
    RegistrarVentana(QStringLiteral("frmImportar"), [](QWidget* padre, const QVariantMap&) {
        auto* principal = qobject_cast<frmVTL*>(padre);
        frmImportar w(TemporizadorDe(padre), [principal] {
            if (principal) principal->ReconstruirArbol();
        }, padre);
        w.exec();
    });
}
