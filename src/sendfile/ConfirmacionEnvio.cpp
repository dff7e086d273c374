#include "sendfile/ConfirmacionEnvio.h"

#include "base/AppError.h"
#include "data/Consultas.h"
#include "data/ModoFicheros.h"
#include "data/cConexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace ConfirmacionEnvio {
namespace {

const QString kFuente = QStringLiteral("CExportImport");
constexpr long kErrorFichero = 75;

AppError ErrorFichero(const QString& ruta, const QString& detalle) {
    return AppError(kErrorFichero, QStringLiteral("No se pudo escribir el fichero %1: %2").arg(ruta, detalle), kFuente);
}

QString ErrorSistema() { return QString::fromLocal8Bit(std::strerror(errno)); }

quint32 SumarCrc(quint32 crc, const QByteArray& datos) {
    return quint32(crc32(uLong(crc), reinterpret_cast<const Bytef*>(datos.constData()), uInt(datos.size())));
}

// Whether `ruta` holds exactly the pair's content.
bool Completo(const QString& ruta, const ParPendiente& par) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || f.size() != par.longitud) return false;
    quint32 crc = quint32(crc32(0, nullptr, 0));
    while (!f.atEnd()) {
        const QByteArray trozo = f.read(1 << 20);
        if (trozo.isEmpty()) return false;
        crc = SumarCrc(crc, trozo);
    }
    return crc == par.crc;
}

void SincronizarCarpeta(const QString& ruta) {
    const QByteArray carpeta = QFile::encodeName(QFileInfo(ruta).absolutePath());
    const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames `de` to `a` unless a file named `a` exists. False when it was not renamed.
bool RenombrarSinReemplazar(const QString& de, const QString& a) {
    const QByteArray origen = QFile::encodeName(de);
    const QByteArray destino = QFile::encodeName(a);
    if (::renameat2(AT_FDCWD, origen.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without the no-replace rename: a hard link, else a checked rename.
    if (::link(origen.constData(), destino.constData()) == 0) {
        ::unlink(origen.constData());
        return true;
    }
    if (errno == EEXIST || QFileInfo::exists(a)) return false;
    return ::rename(origen.constData(), destino.constData()) == 0;
}

// Folder and file-name pattern of the day-names under a folder setting (a prefix).
struct Nombres {
    QString carpeta;
    QRegularExpression finales;
    QRegularExpression temporales;
};

Nombres NombresDe(const QString& prefijo) {
    const QFileInfo fi(prefijo + QStringLiteral("x"));
    const QString base = fi.fileName().chopped(1);
    const QString patron = QStringLiteral("^") + QRegularExpression::escape(base) + QStringLiteral("\\d{6}\\d*\\.csb");
    return {fi.absolutePath(), QRegularExpression(patron + QStringLiteral("$")),
            QRegularExpression(patron + QStringLiteral("\\.tmp$"))};
}

QList<ParPendiente> Pendientes() {
    QList<ParPendiente> pares;
    ParaCadaFila(QStringLiteral("SELECT IdHistorico, RutaEnvio, RutaHistorico, Longitud, CRC FROM EnviosPendientes "
                                "ORDER BY IdHistorico"),
                 {}, [&](cRecordset& rs) {
                     ParPendiente p;
                     p.idHistorico = rs.Number(0);
                     p.envio = rs.Text(1);
                     p.historico = rs.Text(2);
                     p.longitud = qint64(rs.Number(3));
                     p.crc = quint32(qint64(rs.Number(4)));
                     pares << p;
                 });
    return pares;
}

// What a cut run left in a folder and nobody finishes: temporary files no pending pair
// names, and empty files under a day-name.
QStringList Restos(const QString& prefijo, const QSet<QString>& pendientes) {
    const Nombres n = NombresDe(prefijo);
    QStringList restos;
    const QDir dir(n.carpeta);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString nombre = fi.fileName();
        if (n.temporales.match(nombre).hasMatch()) {
            if (!pendientes.contains(fi.absoluteFilePath())) restos << fi.absoluteFilePath();
        } else if (n.finales.match(nombre).hasMatch() && fi.size() == 0 && !fi.isSymLink()) {
            restos << fi.absoluteFilePath();
        }
    }
    return restos;
}

QSet<QString> TemporalesPendientes(const QList<ParPendiente>& pares) {
    QSet<QString> s;
    for (const ParPendiente& p : pares) {
        s << QFileInfo(Temporal(p.envio)).absoluteFilePath();
        s << QFileInfo(Temporal(p.historico)).absoluteFilePath();
    }
    return s;
}

// Puts both files of the pair under their names. Nothing is changed when it cannot be done:
// no complete copy of the content is left, or a name is taken by another file.
bool Completar(const ParPendiente& par, const std::function<void(const char*)>& paso) {
    const QString rutas[2] = {par.envio, par.historico};
    QString fuente;
    for (const QString& r : rutas) {
        // The temporary name first: a file only ever moves from it to the final name.
        if (fuente.isEmpty() && Completo(Temporal(r), par)) fuente = Temporal(r);
        if (fuente.isEmpty() && Completo(r, par)) fuente = r;
        if (QFileInfo::exists(r) && !Completo(r, par) && !Completo(Temporal(r), par)) return false;
    }
    if (fuente.isEmpty()) return false;

    static const char* const kPasos[2] = {"envio_renombrado", "historico_renombrado"};
    for (int i = 0; i < 2; ++i) {
        const QString& r = rutas[i];
        const QString tmp = Temporal(r);
        if (!Completo(tmp, par) && !Completo(r, par)) {
            // Lost or cut: made again from the other file (both hold the same content).
            QFile::remove(tmp);
            QFile origen(fuente);
            if (!origen.open(QIODevice::ReadOnly)) throw ErrorFichero(r, origen.errorString());
            FicheroNuevo nuevo;
            nuevo.Crear(tmp, ModoFicheros(), r);
            while (!origen.atEnd()) nuevo.Escribir(origen.read(1 << 20));
            nuevo.Sincronizar();
            nuevo.Conservar();
        }
        if (Completo(tmp, par)) {
            if (!RenombrarSinReemplazar(tmp, r)) {
                if (!Completo(r, par)) throw ErrorFichero(r, ErrorSistema());
                QFile::remove(tmp);
            }
            if (fuente == tmp) fuente = r;
        } else {
            QFile::remove(tmp);
        }
        if (paso) paso(kPasos[i]);
    }
    SincronizarCarpeta(par.envio);
    SincronizarCarpeta(par.historico);
    if (paso) paso("carpetas_sincronizadas");
    return true;
}

void Olvidar(double idHistorico) {
    gobjConexion().Execute(QStringLiteral("DELETE FROM EnviosPendientes WHERE IdHistorico = ?"), false, {idHistorico});
}

// A committed run none of whose files is left whole: it did not happen.
void Deshacer(const ParPendiente& par) {
    cConexion& c = gobjConexion();
    c.Execute(QStringLiteral("DELETE FROM Remesas_Historico WHERE IdHistorico = ?"), false, {par.idHistorico});
    c.Execute(QStringLiteral("DELETE FROM Historicos WHERE IdHistorico = ?"), false, {par.idHistorico});
    Olvidar(par.idHistorico);
    for (const QString& r : {par.envio, par.historico})
        if (!Completo(Temporal(r), par)) QFile::remove(Temporal(r));
}

}  // namespace

QString Temporal(const QString& ruta) { return ruta + QStringLiteral(".tmp"); }

FicheroNuevo::~FicheroNuevo() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_conservar && !m_ruta.isEmpty()) QFile::remove(m_ruta);
}

void FicheroNuevo::Crear(const QString& ruta, mode_t modo, const QString& mostrar) {
    m_mostrar = mostrar;
    m_fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, modo);
    if (m_fd < 0) throw ErrorFichero(mostrar, ErrorSistema());
    m_ruta = ruta;  // ours from here: removed unless kept
    m_crc = quint32(crc32(0, nullptr, 0));
}

void FicheroNuevo::Escribir(const QByteArray& datos) {
    const char* p = datos.constData();
    qsizetype falta = datos.size();
    while (falta > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw ErrorFichero(m_mostrar, ErrorSistema());
        p += n;
        falta -= n;
    }
    m_crc = SumarCrc(m_crc, datos);
    m_longitud += datos.size();
}

void FicheroNuevo::Sincronizar() {
    if (::fsync(m_fd) != 0) throw ErrorFichero(m_mostrar, ErrorSistema());
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) throw ErrorFichero(m_mostrar, ErrorSistema());
}

bool NombreLibre(const QString& ruta) {
    const QFileInfo fi(ruta);
    if (fi.exists() || fi.isSymLink()) return false;
    const QFileInfo tmp(Temporal(ruta));
    if (tmp.exists() || tmp.isSymLink()) return false;
    return !HayFila(QStringLiteral("SELECT 1 FROM EnviosPendientes WHERE RutaEnvio = ? OR RutaHistorico = ?"),
                    {ruta, ruta});
}

void RegistrarPendiente(const ParPendiente& par) {
    gobjConexion().Execute(QStringLiteral("INSERT INTO EnviosPendientes (IdHistorico, RutaEnvio, RutaHistorico, "
                                          "Longitud, CRC) VALUES (?, ?, ?, ?, ?)"),
                           false, {par.idHistorico, par.envio, par.historico, double(par.longitud), double(par.crc)});
}

bool Finalizar(const ParPendiente& par, const std::function<void(const char*)>& paso) {
    cTransaccion t(gobjConexion());
    // Another copy's recovery may have finished the pair already.
    if (!HayFila(QStringLiteral("SELECT 1 FROM EnviosPendientes WHERE IdHistorico = ?"), {par.idHistorico})) return true;
    if (!Completar(par, paso)) return false;
    Olvidar(par.idHistorico);
    t.Commit();
    if (paso) paso("hecho");
    return true;
}

void PrepararTabla() {
    if (HayFila(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'EnviosPendientes'"))) return;
    // A database made before the pending pairs were recorded: the table as the schema script
    // has it (version 2).
    cTransaccion t(gobjConexion());
    if (!HayFila(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'EnviosPendientes'"))) {
        gobjConexion().Execute(QStringLiteral("CREATE TABLE EnviosPendientes (IdHistorico DOUBLE NOT NULL PRIMARY KEY, "
                                              "RutaEnvio VARCHAR(255) NOT NULL, RutaHistorico VARCHAR(255) NOT NULL, "
                                              "Longitud DOUBLE NOT NULL, CRC DOUBLE NOT NULL)"),
                               false);
        gobjConexion().Execute(QStringLiteral("PRAGMA user_version = 2"), false);
    }
    t.Commit();
}

void Recuperar(const QString& rutaExportacion, const QString& rutaHistorico) {
    PrepararTabla();
    const auto hayAlgo = [&] {
        const QList<ParPendiente> pares = Pendientes();
        const QSet<QString> tmp = TemporalesPendientes(pares);
        return !pares.isEmpty() || !Restos(rutaExportacion, tmp).isEmpty() ||
               !Restos(rutaHistorico + QStringLiteral("hist"), tmp).isEmpty();
    };
    if (!hayAlgo()) return;  // the usual case: no need to wait for the write lock

    cTransaccion t(gobjConexion());
    const QList<ParPendiente> pares = Pendientes();
    for (const ParPendiente& par : pares) {
        if (Completar(par, {}))
            Olvidar(par.idHistorico);
        else
            Deshacer(par);
    }
    // Under the write lock no other copy is writing its temporary files.
    const QSet<QString> tmp = TemporalesPendientes(Pendientes());
    for (const QString& resto : Restos(rutaExportacion, tmp) + Restos(rutaHistorico + QStringLiteral("hist"), tmp))
        QFile::remove(resto);
    t.Commit();
}

}  // namespace ConfirmacionEnvio
