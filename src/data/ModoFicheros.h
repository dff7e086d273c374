#pragma once
// The mode of the files the program writes from the database's data (send files, history
// copies, report PDFs, import err files, templates): readable by the owner only when the
// database file is, so a file never shows more than the database it comes from.
#include <QFile>
#include <QString>
#include <sys/types.h>

mode_t ModoFicheros();
// The same mode as Qt permissions (for QSaveFile and QFile::setPermissions).
QFile::Permissions PermisosFicheros();
