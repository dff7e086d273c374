#pragma once
// A file put in place of another in one step, which a kill cannot cut: written whole beside it
// under a name of its own ("<name>.XXXXXX", six letters or digits), synced, then renamed over
// it. The copy is locked (CerrojoFichero) from its making to its rename, so that what a writer
// killed on the way left is told from a copy another process is writing now: each replacement
// of a file first removes the copies of it left so, and never touches another's.
#include <QByteArray>
#include <QString>

#include <functional>

namespace ReemplazoFichero {

// False, with the system's reason in `error`, when it cannot; the old file is then as it was.
// The new file keeps the old one's mode (a first one: 0666 less the umask). `paso` (tests) is
// called with "escritas" once the copy is written and synced, before its rename.
bool Reemplazar(const QString& ruta, const QByteArray& datos, QString* error,
                const std::function<void(const char*)>& paso = {});

// Removes the copies of `ruta` that replacements killed on the way left: files of that name and
// kind that no process holds (never a link, never another kind of file).
void QuitarRestos(const QString& ruta);

}  // namespace ReemplazoFichero
