/*
 * Provides POSIX file helpers: a full write followed by fsync that returns an errno, and a
 * best-effort fsync by path that also works on a folder to persist its entries. It also renames
 * without replacing, falling back when renameat2 lacks RENAME_NOREPLACE.
 */
#include "base/SincronizacionFichero.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int EscribirYSincronizar(int fd, const QByteArray& datos) {
    for (qsizetype escrito = 0; escrito < datos.size();) {
        // Short writes continue from the next byte and EINTR retries. A 0 return is reported as
        // EIO so the loop cannot spin.
        const ssize_t n = ::write(fd, datos.constData() + escrito, size_t(datos.size() - escrito));
        if (n > 0) escrito += n;
        else if (n == 0) return EIO;
        else if (errno != EINTR) return errno;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

void Sincronizar(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    // Silently does nothing when the path cannot be opened.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SincronizarCarpetaDe(const QString& ruta) { Sincronizar(QFileInfo(ruta).absolutePath()); }

bool RenombrarSinReemplazar(const QString& de, const QString& a) {
    const QByteArray origen = QFile::encodeName(de);
    const QByteArray destino = QFile::encodeName(a);
    // One step; fails with EEXIST when the target exists.
    if (::renameat2(AT_FDCWD, origen.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without the no-replace rename: a hard link, else a checked rename.
    if (::link(origen.constData(), destino.constData()) == 0) {
        ::unlink(origen.constData());
        return true;
    }
    // When link fails, an existing target still counts as taken before falling back to a plain
    // rename.
    if (errno == EEXIST || QFileInfo::exists(a)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(origen.constData(), destino.constData()) == 0;
}
