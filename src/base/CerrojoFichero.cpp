#include "base/CerrojoFichero.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Whether the open file `fd` is the one `ruta` names now (not through a link).
bool EsElFichero(int fd, const QByteArray& ruta) {
    struct stat abierto {}, nombrado {};
    return ::fstat(fd, &abierto) == 0 && ::lstat(ruta.constData(), &nombrado) == 0 && abierto.st_dev == nombrado.st_dev &&
           abierto.st_ino == nombrado.st_ino;
}

bool SinPermiso(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// What flock answers where the file system offers no locks.
bool SinCerrojos(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL; }

std::function<void(const QString&)> g_ganchoPruebaNuevo;
std::function<int(int)> g_flockPruebaNuevo;

// Nuevo's attempt at the lock of the file it made: 0, or the error flock answered.
int BloquearNuevo(int fd) {
    for (;;) {
        if (g_flockPruebaNuevo) {
            if (const int error = g_flockPruebaNuevo(fd)) {
                if (error != EINTR) return error;
                continue;
            }
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

std::function<void(const QString&)> g_ganchoPruebaEsperar;

}  // namespace

CerrojoFichero::CerrojoFichero(CerrojoFichero&& otro) noexcept
    : m_fd(std::exchange(otro.m_fd, -1)), m_ruta(std::move(otro.m_ruta)) {}

CerrojoFichero& CerrojoFichero::operator=(CerrojoFichero&& otro) noexcept {
    if (this != &otro) {
        Soltar();
        m_fd = std::exchange(otro.m_fd, -1);
        m_ruta = std::move(otro.m_ruta);
    }
    return *this;
}

CerrojoFichero::Toma CerrojoFichero::Intentar(const QString& ruta) {
    Soltar();
    const QByteArray r = QFile::encodeName(ruta);
    for (;;) {
        int fd = ::open(r.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        // Another user's lock file can still be locked through a handle that only reads.
        if (fd < 0 && SinPermiso(errno)) fd = ::open(r.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) return SinPermiso(errno) || errno == ENOENT ? Toma::SinPermiso : Toma::SinCerrojo;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Toma::SinCerrojo;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK || error == EINTR ? Toma::Ocupado : Toma::SinCerrojo;
        }
        // Its last holder removes the file as it lets go: the lock counts only on the file that
        // still bears the name.
        if (EsElFichero(fd, r)) {
            m_fd = fd;
            m_ruta = ruta;
            return Toma::Tomado;
        }
        ::close(fd);
    }
}

CerrojoFichero::Toma CerrojoFichero::Esperar(const QString& ruta, int esperaMs, int pausaMs) {
    if (g_ganchoPruebaEsperar) std::exchange(g_ganchoPruebaEsperar, {})(ruta);
    QDeadlineTimer limite(esperaMs);
    for (;;) {
        const Toma t = Intentar(ruta);
        if (t != Toma::Ocupado || limite.hasExpired()) return t;
        QThread::msleep(ulong(pausaMs));
    }
}

bool CerrojoFichero::Nuevo(const QString& ruta, mode_t modo) {
    Soltar();
    const QByteArray r = QFile::encodeName(ruta);
    const int fd = ::open(r.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, modo);
    if (fd < 0) return false;
    if (g_ganchoPruebaNuevo) g_ganchoPruebaNuevo(ruta);
    const int error = BloquearNuevo(fd);
    // Between its making and its lock, another process may have taken it for a file left: it
    // holds its lock while it removes it, or has removed it already. Either way the name counts
    // as taken, and the file is that process's to remove.
    if (error == 0 ? !EsElFichero(fd, r) : error == EWOULDBLOCK) {
        ::close(fd);
        errno = EEXIST;
        return false;
    }
    // Any other refusal is the lock's own fault, not the name's: the file made goes, and the
    // caller hears the error itself (trying other names would only leave more files behind).
    if (error != 0 && !SinCerrojos(error)) {
        if (EsElFichero(fd, r)) ::unlink(r.constData());
        ::close(fd);
        errno = error;
        return false;
    }
    // Without locks (a file system that offers none) the file is still written: nobody can
    // take it for a file left, since nobody can lock it.
    m_fd = fd;
    m_ruta = ruta;
    return true;
}

void CerrojoFichero::Soltar() {
    if (m_fd < 0) return;
    const QByteArray r = QFile::encodeName(m_ruta);
    if (EsElFichero(m_fd, r)) ::unlink(r.constData());
    ::close(m_fd);
    m_fd = -1;
    m_ruta.clear();
}

void CerrojoFichero::FijarGanchoPruebaNuevo(std::function<void(const QString&)> gancho) {
    g_ganchoPruebaNuevo = std::move(gancho);
}

void CerrojoFichero::FijarFlockPruebaNuevo(std::function<int(int)> flock) {
    g_flockPruebaNuevo = std::move(flock);
}

void CerrojoFichero::FijarGanchoPruebaEsperar(std::function<void(const QString&)> gancho) {
    g_ganchoPruebaEsperar = std::move(gancho);
}

void CerrojoFichero::QuitarSiLibre(const QString& ruta) {
    const QByteArray r = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(r.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const int fd = ::open(r.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && EsElFichero(fd, r)) ::unlink(r.constData());
    ::close(fd);
}
