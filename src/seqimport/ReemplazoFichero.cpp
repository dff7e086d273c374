/*
 * Puts new contents in a file's place in one step that a kill cannot cut short. The contents are
 * written to a locked copy beside the file, under a random six-character suffix, synced, and then
 * renamed over the file. Every call to Reemplazar first runs QuitarRestos, which removes earlier
 * copies whose lock no process holds, so a copy another process is still writing is left alone.
 * The copy's lock is held from its creation until after the rename attempt.
 */
#include "seqimport/ReemplazoFichero.h"

#include "base/CerrojoFichero.h"
#include "base/SincronizacionFichero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ReemplazoFichero {
namespace {

constexpr char kCaracteres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QString NombreCopia(const QString& ruta) {
    QString sufijo(6, QLatin1Char('0'));
    // The bound is 62, the alphabet's length without its terminating null, so each character
    // matches the [A-Za-z0-9] class that QuitarRestos looks for.
    for (QChar& c : sufijo) c = QLatin1Char(kCaracteres[QRandomGenerator::system()->bounded(int(sizeof kCaracteres - 1))]);
    return ruta + QLatin1Char('.') + sufijo;
}

// A default argument is evaluated at each call, so errno is read at the moment Fallo is called,
// before anything else can change it.
bool Fallo(QString* error, int numero = errno) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(numero));
    return false;
}

}  // namespace

void QuitarRestos(const QString& ruta) {
    const QFileInfo fi(ruta);
    const QDir carpeta(fi.path());
    const QRegularExpression copia(QStringLiteral("^") + QRegularExpression::escape(fi.fileName()) +
                                   QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    for (const QString& nombre : carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (copia.match(nombre).hasMatch()) CerrojoFichero::QuitarSiLibre(carpeta.filePath(nombre));
}

bool Reemplazar(const QString& ruta, const QByteArray& datos, QString* error,
                const std::function<void(const char*)>& paso) {
    QuitarRestos(ruta);
    const QByteArray destino = QFile::encodeName(ruta);
    struct stat viejo {};
    // This is read before the copy exists. When there is no old file, fchmod is skipped and the
    // copy keeps 0666 less the umask.
    const bool hayViejo = ::stat(destino.constData(), &viejo) == 0;
    CerrojoFichero copia;
    QString nombre;
    for (int intento = 1;; ++intento) {
        nombre = NombreCopia(ruta);
        if (copia.Nuevo(nombre, 0666)) break;
        // Only a name clash is retried, with a fresh random name each time, up to 100 attempts.
        // Any other error fails at once.
        if (errno != EEXIST || intento == 100) return Fallo(error);
    }
    const int fd = copia.Descriptor();
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits of the old file and
    // drops its file-type bits.
    int fallo = hayViejo && ::fchmod(fd, viejo.st_mode & 07777) != 0 ? errno : 0;
    if (!fallo) fallo = EscribirYSincronizar(fd, datos);
    if (!fallo && paso) paso("escritas");
    // The rename happens only after the data is written and synced and `paso` has run, so the
    // target never holds a partial write.
    if (!fallo && ::rename(QFile::encodeName(nombre).constData(), destino.constData()) != 0) fallo = errno;
    copia.Soltar();  // the copy goes unless it was renamed
    return fallo ? Fallo(error, fallo) : true;
}

}  // namespace ReemplazoFichero
