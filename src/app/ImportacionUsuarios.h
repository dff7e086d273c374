#pragma once
// How the logon window reaches the users-and-companies import, which lives with the companies
// and stores users through the users' store: the program joins them at start
// (programa/Composicion.h), so logon/ and companies/ never include each other.
#include "app/Rechazo.h"

#include <QList>
#include <QString>
#include <functional>

struct ImportacionUsuarios {
    // The file's fingerprint (CRC-32, eight lower-case hexadecimal digits), compared with the
    // "CRC" setting to know whether the file changed since the last import.
    std::function<QString(const QString& fichero)> huella;
    // The whole run; the messages to show, in order.
    std::function<QList<Rechazo>(const QString& fichero)> importar;
};

void RegistrarImportacionUsuarios(ImportacionUsuarios importacion);  // empty: none
// Whether an import is registered.
bool HayImportacionUsuarios();
// The registered functions; raise AppError when none is registered.
QString HuellaFicheroUsuarios(const QString& fichero);
QList<Rechazo> ImportarUsuariosEmpresas(const QString& fichero);
