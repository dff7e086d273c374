#pragma once
// The schema version of the database file, looked at as it opens. A database of a newer
// release is not opened: this one does not know its tables (its recovery would undo what it
// cannot read). A file without a version (0: an empty file, as a copy that failed leaves one,
// or another program's database under the same key) is no database of this program, whatever
// it holds. An older one is brought up to this release's (ClaveSiguiente.h,
// PrepararClavesDadas; the steps that need the database's folders run later, at start:
// sendfile/ConfirmacionEnvio.h), and only by a copy that has it alone: a copy of an older
// release that has it open would go on by its own rules, unaware of the change (it gives the
// highest key stored plus one, never reading the keys given).
#include <QString>

class BloqueoBBDD;
struct sqlite3;

// Opens the database file `ruta` keyed with `clave`, takes its shared lock `bloqueo` and
// answers the handle, on the file there once the lock is taken, of this release's version. An
// older database waits for the copies that hold the lock (BloqueoBBDD::EsperaASolasMs at most)
// and is upgraded under the exclusive lock, which goes back to shared; another copy may have
// upgraded it meanwhile. Raises AppError with
// nothing in the file changed: the lock not to be had (3356, or 3051 for a folder this user
// cannot write), a newer version (3343), no version (3031, as a file that is no database), an
// older one that other copies keep open (3356: they must close the program first). `bloqueo`
// is then held shared, or not at all.
sqlite3* AbrirEnVersionActual(const QString& ruta, const QString& clave, BloqueoBBDD& bloqueo);
