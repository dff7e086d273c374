#include "app/ui/Aplicacion.h"
#include "app/ui/AvisoEsperaImportacion.h"
#include "app/ui/QtMessageService.h"
#include "app/ui/TraduccionesQt.h"
#include "companies/frmEmpresas.h"
#include "companies/frmMantenimientoOrdenantes.h"
#include "entry/FrmMantenimientoTalones.h"
#include "entry/frmSelLectora.h"
#include "logon/frmUsuarios.h"
#include "programa/Composicion.h"
#include "programa/ui/RegistroVentanas.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ventalio"));
    // Every road out of the program ends it explicitly, after the orderly stop.
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    InstalarTraduccionesQt(&app);
    QtMessageService messages;
    MessageService::Install(&messages);
    frmEmpresas::Registrar();
    frmMantenimientoOrdenantes::Registrar();
    frmUsuarios::Registrar();
    FrmMantenimientoTalones::Registrar();
    frmSelLectora::Registrar();
    ComponerPrograma();
    InstalarAvisoEsperaImportacion();
    RegistrarVentanasPrincipal();
    // A start that fails (settings, database, a second copy) ends with a non-zero status.
    int rc = 1;
    if (Main()) rc = app.exec();
    MessageService::Install(nullptr);
    return rc;
}
