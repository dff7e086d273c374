#include "base/SincronizacionFichero.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int EscribirYSincronizar(int fd, const QByteArray& datos) {
    for (qsizetype escrito = 0; escrito < datos.size();) {
        const ssize_t n = ::write(fd, datos.constData() + escrito, size_t(datos.size() - escrito));
        if (n > 0) escrito += n;
        else if (n == 0) return EIO;
        else if (errno != EINTR) return errno;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

void Sincronizar(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SincronizarCarpetaDe(const QString& ruta) { Sincronizar(QFileInfo(ruta).absolutePath()); }
