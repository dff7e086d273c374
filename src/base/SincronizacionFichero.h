#pragma once
// Writing a whole file and getting it, and a folder's entries, to the disk: what every file the
// program writes as a whole (a template, its options, the registry store, a database copy, a
// send file's renames, a report's PDF) goes through before it counts as written; and putting
// a file under a name without replacing a file there.
#include <QByteArray>
#include <QString>

// Writes the whole of `datos` to the open file `fd` (again after an interruption) and syncs it
// to the disk: 0, or the errno of what failed.
int EscribirYSincronizar(int fd, const QByteArray& datos);

// Syncs the file or folder `ruta` to the disk, as far as the system lets it be opened.
void Sincronizar(const QString& ruta);

// Syncs the entries of the folder that holds `ruta` (a rename or a removal there).
void SincronizarCarpetaDe(const QString& ruta);

// Renames `de` to `a` unless a file named `a` exists, in one step where the file system allows
// it. False when it was not renamed; errno is EEXIST when the name was taken.
bool RenombrarSinReemplazar(const QString& de, const QString& a);
