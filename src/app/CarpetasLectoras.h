#pragma once
// Cheque-reader model folders: the folder "Lectoras" in the program's folder (the folder
// named by the environment variable VENTALIO_APPDIR, else the executable's folder) holds one
// sub-folder per reader model, named after the model. A model folder is usable when it holds
// the reader plugin library, whose file name is NombreLibreriaLectora(), and the model's
// settings file "Config.ini". Both file names are matched without regard to case, as the
// platform the files come from does.
#include <QString>
#include <QStringList>

// File name of the reader plugin library in a model folder: "libScanvel.so" on Linux
// ("Scanvel.dll" on Windows, "libScanvel.dylib" on macOS).
QString NombreLibreriaLectora();
// "Config.ini".
QString NombreConfigLectora();

// The program's folder followed by "/Lectoras".
QString CarpetaLectoras();

// True when at least one model folder holds both the library and "Config.ini".
bool blnHayLectoras();
// True when the model folder `lectora` holds "Config.ini". False for an empty name or a name
// that is not a single folder name (no path separators, not "." or "..").
bool blnExisteConfigLectora(const QString& lectora);

// Drops the chosen model: the registry value "Lectora" of HKEY_LOCAL_MACHINE "Software\ventalio"
// emptied, only while it still names `lectora` (the model this copy read at start); a model
// another copy chose since stays chosen.
void OlvidarLectora(const QString& lectora);

// The usable models (folder names), sorted without regard to case.
QStringList ListaLectoras();
// Full paths of the model's library and settings file as they exist on disk (whatever the
// case of their names); empty when missing.
QString RutaLibreriaLectora(const QString& lectora);
QString RutaConfigLectora(const QString& lectora);
