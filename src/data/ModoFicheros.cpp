/*
 * Derives new files' mode from the open database file: owner read and write, plus group or other
 * read only where the database has them.
 */
#include "data/ModoFicheros.h"

#include "data/cConexion.h"

#include <sys/stat.h>

mode_t ModoFicheros() {
    const QString bbdd = gobjConexion().RutaFichero();
    struct stat st {};
    // With no open database or a failed stat, the mode is 0644; a database at 0640 gives 0640.
    if (bbdd.isEmpty() || ::stat(QFile::encodeName(bbdd).constData(), &st) != 0) return 0644;
    return 0600 | (st.st_mode & 0044);
}

QFile::Permissions PermisosFicheros() {
    const mode_t modo = ModoFicheros();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    if (modo & 0040) p |= QFile::ReadGroup;
    if (modo & 0004) p |= QFile::ReadOther;
    return p;
}
