#include "app/ui/Aplicacion.h"
#include "app/ui/QtMessageService.h"
#include "companies/frmEmpresas.h"
#include "companies/frmMantenimientoOrdenantes.h"
#include "logon/frmUsuarios.h"
#include "programa/Composicion.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ventalio"));
    // Every road out of the program ends it explicitly, after the orderly stop.
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QTranslator qtbase;
    if (qtbase.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);
    QtMessageService messages;
    MessageService::Install(&messages);
    frmEmpresas::Registrar();
    frmMantenimientoOrdenantes::Registrar();
    frmUsuarios::Registrar();
    ComponerPrograma();
    int rc = 0;
    if (Main()) rc = app.exec();
    MessageService::Install(nullptr);
    return rc;
}
