#include "data/BloqueoBBDD.h"

#include "data/cConexion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr int kEsperaReemplazoPorDefecto = 60000;
std::atomic<int> g_esperaReemplazo{kEsperaReemplazoPorDefecto};
constexpr int kEsperaASolasPorDefecto = 5000;
std::atomic<int> g_esperaASolas{kEsperaASolasPorDefecto};
std::function<void()> g_ganchoPruebaExclusivo;

// Waits a short time with some jitter, so that the copies waiting for one lock do not try
// again all at the same instant.
void Pausa(int minimoUs, int maximoUs) {
    QThread::usleep(ulong(minimoUs + int(QRandomGenerator::global()->bounded(quint32(maximoUs - minimoUs + 1)))));
}
}  // namespace

int BloqueoBBDD::EsperaReemplazoMs() { return g_esperaReemplazo; }

void BloqueoBBDD::FijarEsperaReemplazoMs(int ms) { g_esperaReemplazo = ms > 0 ? ms : kEsperaReemplazoPorDefecto; }

int BloqueoBBDD::EsperaASolasMs() { return g_esperaASolas; }

void BloqueoBBDD::FijarEsperaASolasMs(int ms) { g_esperaASolas = ms > 0 ? ms : kEsperaASolasPorDefecto; }

BloqueoBBDD::~BloqueoBBDD() { Soltar(); }

namespace {
// Whether the open file `fd` is the one `ruta` names now.
bool EsElFichero(int fd, const QByteArray& ruta) {
    struct stat abierto {}, nombrado {};
    return ::fstat(fd, &abierto) == 0 && ::stat(ruta.constData(), &nombrado) == 0 && abierto.st_dev == nombrado.st_dev &&
           abierto.st_ino == nombrado.st_ino;
}
}  // namespace

bool BloqueoBBDD::Tomar(const QString& dbPath, int operation) {
    Soltar();
    m_sinEscritura = false;
    const QByteArray path = QFile::encodeName(Sqlc::RutaBloqueo(dbPath));
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        bool escritura = true;
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const bool creado = fd >= 0;
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) continue;  // removed between the two: made again
        }
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A lock file made by another user can still be locked through a read-only handle.
            escritura = false;
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) m_sinEscritura = true;
        }
        if (fd < 0) return false;
        // A copy in the middle of replacing the file holds the exclusive lock until it ends: a
        // start waits for it.
        bool tomado = false;
        for (;;) {
            if (::flock(fd, operation | LOCK_NB) == 0) {
                tomado = true;
                break;
            }
            if (errno != EWOULDBLOCK || operation == LOCK_EX || reloj.elapsed() >= g_esperaReemplazo) break;
            QThread::msleep(20);
        }
        if (!tomado) {
            ::close(fd);
            return false;
        }
        // The copy that held the lock may have ended meanwhile and removed the file: this lock
        // is then on a file nobody else will find, and is taken again on the one there now.
        if (EsElFichero(fd, path)) {
            m_fd = fd;
            m_ruta = path;
            m_escritura = escritura;
            m_exclusivo = operation == LOCK_EX;
            m_creado = creado;
            return true;
        }
        ::close(fd);
    }
}

bool BloqueoBBDD::Compartido(const QString& dbPath) { return Tomar(dbPath, LOCK_SH); }

bool BloqueoBBDD::Exclusivo(const QString& dbPath) {
    if (g_ganchoPruebaExclusivo) std::exchange(g_ganchoPruebaExclusivo, {})();
    return Tomar(dbPath, LOCK_EX);
}

void BloqueoBBDD::FijarGanchoPruebaExclusivo(std::function<void()> gancho) { g_ganchoPruebaExclusivo = std::move(gancho); }

bool BloqueoBBDD::PasarAExclusivo() {
    if (m_fd < 0) return false;
    if (m_exclusivo) return true;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_exclusivo = true;
        return true;
    }
    Soltar();
    return false;
}

void BloqueoBBDD::PasarACompartido() {
    // Nobody else holds the file: the lock changes kind at once.
    if (m_fd >= 0 && m_exclusivo && ::flock(m_fd, LOCK_SH) == 0) m_exclusivo = false;
}

bool BloqueoBBDD::TomarTurno(int esperaMs) {
    if (m_turno) return true;
    if (m_fd < 0) return false;
    if (!m_escritura) return true;
    // One byte of the lock file, locked per open file (not per process), apart from the
    // whole-file lock above.
    struct flock turno {};
    turno.l_type = F_WRLCK;
    turno.l_whence = SEEK_SET;
    turno.l_start = 1;
    turno.l_len = 1;
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        if (::fcntl(m_fd, F_OFD_SETLK, &turno) == 0) {
            m_turno = true;
            return true;
        }
        const int error = errno;
        if (error != EAGAIN && error != EACCES) return true;  // no such lock here: no turn to keep
        if (reloj.elapsed() >= esperaMs) return false;
        Pausa(500, 2500);
    }
}

void BloqueoBBDD::SoltarTurno() {
    if (!m_turno || m_fd < 0) return;
    struct flock turno {};
    turno.l_type = F_UNLCK;
    turno.l_whence = SEEK_SET;
    turno.l_start = 1;
    turno.l_len = 1;
    ::fcntl(m_fd, F_OFD_SETLK, &turno);
    m_turno = false;
}

namespace {
constexpr off_t kByteImportacion = 2;

bool BloqueoByte(int fd, short tipo, off_t byte, int orden, struct flock* resultado = nullptr) {
    struct flock l {};
    l.l_type = tipo;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    const bool ok = ::fcntl(fd, orden, &l) == 0;
    if (resultado) *resultado = l;
    return ok;
}
}  // namespace

void BloqueoBBDD::MarcarImportacion() {
    if (m_importacion || m_fd < 0 || !m_escritura) return;
    m_importacion = BloqueoByte(m_fd, F_WRLCK, kByteImportacion, F_OFD_SETLK);
}

void BloqueoBBDD::DesmarcarImportacion() {
    if (!m_importacion || m_fd < 0) return;
    BloqueoByte(m_fd, F_UNLCK, kByteImportacion, F_OFD_SETLK);
    m_importacion = false;
}

bool BloqueoBBDD::ImportacionAjena() const {
    if (m_fd < 0) return false;
    struct flock l {};
    if (!BloqueoByte(m_fd, F_RDLCK, kByteImportacion, F_OFD_GETLK, &l)) return false;
    return l.l_type != F_UNLCK;
}

void BloqueoBBDD::SoltarSinRastro() {
    // Nobody else holds it: no other copy has the database open, nor waits to.
    if (m_fd >= 0 && m_creado && !m_exclusivo && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0) m_exclusivo = true;
    Soltar();
}

void BloqueoBBDD::Soltar() {
    SoltarTurno();
    DesmarcarImportacion();
    if (m_fd >= 0) {
        // No other copy has the database open: the lock file goes, while still locked, so that
        // a copy that opened it meanwhile sees it gone once it gets the lock.
        if (m_exclusivo && EsElFichero(m_fd, m_ruta)) ::unlink(m_ruta.constData());
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
    m_turno = false;
    m_escritura = false;
    m_exclusivo = false;
    m_creado = false;
    m_ruta.clear();
}
