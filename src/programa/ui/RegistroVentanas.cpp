/*
 * Registers, under string names, the factories by which the main window opens windows defined in
 * other folders; each factory receives the parent widget and a map of arguments. Most windows are
 * built on the stack and run modally with exec. Several receive the main window's inactivity
 * timer, found through TemporizadorDe. After the two import windows close, the main window's tree
 * is rebuilt, and the import window's preview is sent to the history viewer.
 */
#include "programa/ui/RegistroVentanas.h"

#include "clients/FrmMtoClientes.h"
#include "documents/CTalonesCtrl.h"
#include "mainwindow/frmVTL.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "reports/FrmConsultaLog.h"
#include "reports/FrmDetalleHistorico.h"
#include "reports/FrmHistorico.h"
#include "reports/FrmInfClientes.h"
#include "reports/FrmInfTalones.h"
#include "reports/frmElegirInforme.h"
#include "reports/ui/VistaPreviaInforme.h"
#include "sendfile/FrmExportacion.h"
#include "sendfile/FrmImportacion.h"
#include "seqimport/designer/frmCrearPlantilla.h"

#include "app/Recursos.h"
#include "seqimport/frmImportar.h"

namespace {
// The main window's inactivity timer, which the export and the import pause for a run.
QTimer* TemporizadorDe(QWidget* padre) {
    // A parent that is not the main window, or a null one, yields no timer, so the forms receive
    // nullptr.
    auto* principal = qobject_cast<frmVTL*>(padre);
    return principal ? principal->TmrInactividad : nullptr;
}
}  // namespace

void RegistrarVentanasPrincipal() {
    InstalarVistaPreviaInformes();
    RegistrarVentana(QStringLiteral("FrmMtoClientes"),
                     [](QWidget* padre, const QVariantMap&) { FrmMtoClientes::Mostrar(padre, BorrarDocumentosCuenta); });
    RegistrarVentana(QStringLiteral("FrmExportacion"), [](QWidget* padre, const QVariantMap&) {
        FrmExportacion w(TemporizadorDe(padre), padre);
        // When Cargar returns false, the dialog is never shown.
        if (w.Cargar()) w.exec();
    });
    RegistrarVentana(QStringLiteral("FrmImportacion"), [](QWidget* padre, const QVariantMap& argumentos) {
        // A missing TipoImportacion argument reads as 0.
        FrmImportacion w(argumentos.value(QStringLiteral("TipoImportacion")).toInt(), TemporizadorDe(padre), padre);
        w.exec();
        // Every way out of the import (Salir, the close box, Esc) leaves the tree rebuilt.
        if (auto* principal = qobject_cast<frmVTL*>(padre)) principal->ReconstruirArbol();
    });
    // The import window's Previsualizar shows the file in the send-file viewer.
    FrmImportacion::RegistrarPreview([](QWidget* ventana, const QString& strFichero, const QString& strTipoProducto,
                                        bool blnprevBenef, const QString& strArchivo) {
        // The preview receives the import window itself, so the timer is looked up on that
        // window's parent.
        FrmDetalleHistorico::Previsualizar(ventana, TemporizadorDe(ventana ? ventana->parentWidget() : nullptr),
                                           strFichero, strTipoProducto, blnprevBenef, strArchivo, TituloPrograma());
    });
    RegistrarVentana(QStringLiteral("FrmHistorico"), [](QWidget* padre, const QVariantMap& argumentos) {
        // A missing dblRemesa reads as 0, and a missing strTipoRemesa as an empty string.
        FrmHistorico w(argumentos.value(QStringLiteral("dblRemesa")).toDouble(),
                       argumentos.value(QStringLiteral("strTipoRemesa")).toString(), TemporizadorDe(padre), padre);
        w.exec();
    });
    RegistrarVentana(QStringLiteral("FrmConsultaLog"), [](QWidget* padre, const QVariantMap&) {
        FrmConsultaLog w(padre);
        w.exec();
    });
    RegistrarVentana(QStringLiteral("frmCrearPlantilla"),
                     [](QWidget* padre, const QVariantMap&) { frmCrearPlantilla::Mostrar(padre); });
    RegistrarVentana(QStringLiteral("frmElegirInforme"),
                     [](QWidget* padre, const QVariantMap&) { frmElegirInforme::Mostrar(padre); });
    RegistrarVentana(QStringLiteral("FrmInfTalones"), [](QWidget* padre, const QVariantMap&) { FrmInfTalones::Mostrar(padre); });
    RegistrarVentana(QStringLiteral("FrmInfClientes"), [](QWidget* padre, const QVariantMap&) { FrmInfClientes::Mostrar(padre); });
    RegistrarVentana(QStringLiteral("frmImportar"), [](QWidget* padre, const QVariantMap&) {
        auto* principal = qobject_cast<frmVTL*>(padre);
        // principal is captured by value; when the parent is not the main window, the callback
        // does nothing.
        frmImportar w(TemporizadorDe(padre), [principal] {
            if (principal) principal->ReconstruirArbol();
        }, padre);
        w.exec();
    });
}
