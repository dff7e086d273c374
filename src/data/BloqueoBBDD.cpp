#include "data/BloqueoBBDD.h"

#include "data/cConexion.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

BloqueoBBDD::~BloqueoBBDD() { Soltar(); }

bool BloqueoBBDD::Tomar(const QString& dbPath, int operation) {
    Soltar();
    const QByteArray path = QFile::encodeName(Sqlc::RutaBloqueo(dbPath));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // A copy in the middle of replacing the file holds the lock briefly: wait a little.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::flock(fd, operation | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK || operation == LOCK_EX) break;
        QThread::msleep(50);
    }
    ::close(fd);
    return false;
}

bool BloqueoBBDD::Compartido(const QString& dbPath) { return Tomar(dbPath, LOCK_SH); }

bool BloqueoBBDD::Exclusivo(const QString& dbPath) { return Tomar(dbPath, LOCK_EX); }

void BloqueoBBDD::Soltar() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}
