#pragma once
// How the logon window reaches the users-and-companies import, which lives with the companies
// and stores users through the users' store: the program joins them at start
// (programa/Composicion.h), so logon/ and companies/ never include each other.
#include "app/Rechazo.h"

#include <QList>
#include <QString>
#include <functional>

// What a run rests on; the run checks it itself as it writes, whatever its caller saw before.
struct PeticionImportacionUsuarios {
    // The offer at start: the file is imported only while its fingerprint is not the stored
    // one (another copy may just have imported it).
    bool soloSiNueva = false;
    // The import command: the system administrator who gave it, who must still be one, and
    // active, as each record is written (0: nobody, the offer at start).
    long idAdministrador = 0;
};

struct ImportacionUsuarios {
    // The file's fingerprint (CRC-32, eight lower-case hexadecimal digits), compared with the
    // "CRC" setting to know whether the file changed since the last import.
    std::function<QString(const QString& fichero)> huella;
    // The whole run; the messages to show, in order.
    std::function<QList<Rechazo>(const QString& fichero, const PeticionImportacionUsuarios& peticion)> importar;
};

void RegistrarImportacionUsuarios(ImportacionUsuarios importacion);  // empty: none
// Whether an import is registered.
bool HayImportacionUsuarios();
// The registered functions; raise AppError when none is registered.
QString HuellaFicheroUsuarios(const QString& fichero);
QList<Rechazo> ImportarUsuariosEmpresas(const QString& fichero, const PeticionImportacionUsuarios& peticion = {});

// What the import command says to a user who is not a system administrator.
QString TextoImportacionSoloAdministrador();
