#include "sendfile/ConfirmacionEnvio.h"

#include "base/AppError.h"
#include "base/CerrojoFichero.h"
#include "base/SincronizacionFichero.h"
#include "data/Consultas.h"
#include "data/ModoFicheros.h"
#include "data/cConexion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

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

quint32 SumarCrc(quint32 crc, const char* datos, qsizetype n) {
    return quint32(crc32(uLong(crc), reinterpret_cast<const Bytef*>(datos), uInt(n)));
}

// Whether `ruta` holds exactly the pair's content.
bool Completo(const QString& ruta, const ParPendiente& par) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || f.size() != par.longitud) return false;
    quint32 crc = quint32(crc32(0, nullptr, 0));
    while (!f.atEnd()) {
        const QByteArray trozo = f.read(1 << 20);
        if (trozo.isEmpty()) return false;
        crc = SumarCrc(crc, trozo.constData(), trozo.size());
    }
    return crc == par.crc;
}

QString CarpetaDe(const QString& ruta) { return QFileInfo(ruta).absolutePath(); }

// A folder the program can list and open files in: one not there (a share not mounted, a
// disk not attached) cannot tell whether a file is in it.
bool Alcanzable(const QString& carpeta) {
    const QFileInfo fi(carpeta);
    return fi.isDir() && fi.isReadable() && fi.isExecutable();
}

bool Existe(const QString& ruta) {
    const QFileInfo fi(ruta);
    return fi.exists() || fi.isSymLink();
}

// Removes a file; true when it is not there afterwards.
bool Quitar(const QString& ruta) { return QFile::remove(ruta) || !Existe(ruta); }

// The empty files older versions created under a day-name to reserve it (under a folder
// setting, a prefix): nobody's content, and never created now, so they go.
QStringList Reservas(const QString& prefijo) {
    const QFileInfo fi(prefijo + QStringLiteral("x"));
    const QRegularExpression dia(QStringLiteral("^") + QRegularExpression::escape(fi.fileName().chopped(1)) +
                                 QStringLiteral("\\d{6}\\d*\\.csb$"));
    QStringList reservas;
    for (const QFileInfo& f : QDir(fi.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (dia.match(f.fileName()).hasMatch() && f.size() == 0 && !f.isSymLink()) reservas << f.absoluteFilePath();
    return reservas;
}

QList<ParPendiente> Pendientes() {
    QList<ParPendiente> pares;
    ParaCadaFila(QStringLiteral("SELECT IdHistorico, RutaEnvio, RutaHistorico, Longitud, CRC, Clave FROM EnviosPendientes "
                                "ORDER BY IdHistorico"),
                 {}, [&](cRecordset& rs) {
                     ParPendiente p;
                     p.idHistorico = rs.Number(0);
                     p.envio = rs.Text(1);
                     p.historico = rs.Text(2);
                     p.longitud = qint64(rs.Number(3));
                     p.crc = quint32(qint64(rs.Number(4)));
                     p.clave = rs.Text(5);
                     pares << p;
                 });
    return pares;
}

// Runs of this database that recorded their key and never committed (or are between their
// two transactions: their files do not exist yet).
struct RunEnCurso {
    QString clave, envio, historico;
};
QList<RunEnCurso> RunsEnCurso() {
    QList<RunEnCurso> runs;
    ParaCadaFila(QStringLiteral("SELECT Clave, RutaEnvio, RutaHistorico FROM EnviosEnCurso ORDER BY Clave"), {},
                 [&](cRecordset& rs) { runs << RunEnCurso{rs.Text(0), rs.Text(1), rs.Text(2)}; });
    return runs;
}

enum class Resultado { Hecho, SinCopia, NombreOcupado };

// Puts both files of the pair under their names. Nothing is changed when it cannot be done:
// no complete copy of the content is left, or a name is taken by another file.
Resultado Completar(const ParPendiente& par, const std::function<void(const char*)>& paso) {
    const QString rutas[2] = {par.envio, par.historico};
    const auto tmp = [&](const QString& r) { return Temporal(r, par.clave); };
    QString fuente;
    for (const QString& r : rutas) {
        // The temporary name first: a file only ever moves from it to the final name.
        if (fuente.isEmpty() && Completo(tmp(r), par)) fuente = tmp(r);
        if (fuente.isEmpty() && Completo(r, par)) fuente = r;
    }
    if (fuente.isEmpty()) return Resultado::SinCopia;
    for (const QString& r : rutas)
        if (Existe(r) && !Completo(r, par)) return Resultado::NombreOcupado;

    static const char* const kPasos[2] = {"envio_renombrado", "historico_renombrado"};
    for (int i = 0; i < 2; ++i) {
        const QString& r = rutas[i];
        const QString t = tmp(r);
        if (!Completo(t, par) && !Completo(r, par)) {
            // Lost or cut: made again from the other file (both hold the same content).
            Quitar(t);
            QFile origen(fuente);
            if (!origen.open(QIODevice::ReadOnly)) throw ErrorFichero(r, origen.errorString());
            FicheroNuevo nuevo;
            nuevo.Crear(t, ModoFicheros(), r);
            while (!origen.atEnd()) nuevo.Escribir(origen.read(1 << 20));
            nuevo.Sincronizar();
            nuevo.Conservar();
        }
        if (Completo(t, par)) {
            if (!RenombrarSinReemplazar(t, r)) {
                if (!Completo(r, par)) throw ErrorFichero(r, ErrorSistema());
                Quitar(t);
            }
            if (fuente == t) fuente = r;
        } else {
            Quitar(t);
        }
        if (paso) paso(kPasos[i]);
    }
    SincronizarCarpetaDe(par.envio);
    SincronizarCarpetaDe(par.historico);
    if (paso) paso("carpetas_sincronizadas");
    return Resultado::Hecho;
}

// The run's own files, complete and synced by this process a moment ago: straight to their
// names. False (and nothing more done) as soon as a rename does not go through.
bool Colocar(const ParPendiente& par, const std::function<void(const char*)>& paso) {
    if (par.clave.isEmpty()) return false;
    if (!RenombrarSinReemplazar(Temporal(par.envio, par.clave), par.envio)) return false;
    if (paso) paso("envio_renombrado");
    if (!RenombrarSinReemplazar(Temporal(par.historico, par.clave), par.historico)) return false;
    if (paso) paso("historico_renombrado");
    SincronizarCarpetaDe(par.envio);
    SincronizarCarpetaDe(par.historico);
    if (paso) paso("carpetas_sincronizadas");
    return true;
}

void Olvidar(double idHistorico) {
    gobjConexion().Execute(QStringLiteral("DELETE FROM EnviosPendientes WHERE IdHistorico = ?"), false, {idHistorico});
}

// A committed run none of whose files is left whole, its folders reachable: it did not happen.
void Deshacer(const ParPendiente& par) {
    cConexion& c = gobjConexion();
    c.Execute(QStringLiteral("DELETE FROM Remesas_Historico WHERE IdHistorico = ?"), false, {par.idHistorico});
    c.Execute(QStringLiteral("DELETE FROM Historicos WHERE IdHistorico = ?"), false, {par.idHistorico});
    Olvidar(par.idHistorico);
    for (const QString& r : {par.envio, par.historico}) Quitar(Temporal(r, par.clave));
}

QString CarpetaInalcanzable(const ParPendiente& par) {
    for (const QString& r : {par.envio, par.historico})
        if (!Alcanzable(CarpetaDe(r))) return CarpetaDe(r);
    return {};
}

bool HayTabla(const char* nombre) {
    return HayFila(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                   {QString::fromLatin1(nombre)});
}

bool HayColumna(const char* tabla, const char* columna) {
    RecordsetPtr rs = Consulta(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(tabla)));
    for (; !rs->IsEOF(); rs->MoveNext())
        if (rs->Text(QStringLiteral("name")).compare(QLatin1String(columna), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QString NuevaClave() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

QString Temporal(const QString& ruta, const QString& clave) {
    if (clave.isEmpty()) return ruta + QStringLiteral(".tmp");
    const QFileInfo fi(ruta);
    return fi.path() + QStringLiteral("/.") + fi.fileName() + QLatin1Char('.') + clave + QStringLiteral(".tmp");
}

FicheroNuevo::~FicheroNuevo() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_conservar && !m_ruta.isEmpty()) QFile::remove(m_ruta);
}

void FicheroNuevo::Crear(const QString& ruta, mode_t modo, const QString& mostrar, bool conCrc) {
    m_mostrar = mostrar;
    m_conCrc = conCrc;
    m_fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, modo);
    if (m_fd < 0) throw ErrorFichero(mostrar, ErrorSistema());
    m_ruta = ruta;  // ours from here: removed unless kept
    m_crc = quint32(crc32(0, nullptr, 0));
}

void FicheroNuevo::Escribir(const QByteArray& datos) { Escribir(datos.constData(), datos.size()); }

void FicheroNuevo::Escribir(const char* datos, qsizetype n) {
    const char* p = datos;
    qsizetype falta = n;
    while (falta > 0) {
        const ssize_t k = ::write(m_fd, p, size_t(falta));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) throw ErrorFichero(m_mostrar, ErrorSistema());
        p += k;
        falta -= k;
    }
    if (m_conCrc) m_crc = SumarCrc(m_crc, datos, n);
    m_longitud += n;
}

void FicheroNuevo::Sincronizar() {
    if (::fsync(m_fd) != 0) throw ErrorFichero(m_mostrar, ErrorSistema());
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) throw ErrorFichero(m_mostrar, ErrorSistema());
}

bool FicheroNuevo::Presente() const {
    struct stat propio {}, nombre {};
    return m_fd >= 0 && ::fstat(m_fd, &propio) == 0 && ::lstat(QFile::encodeName(m_ruta).constData(), &nombre) == 0 &&
           propio.st_dev == nombre.st_dev && propio.st_ino == nombre.st_ino;
}

QString CerrojoCarpetas::Ruta(const QString& carpeta) { return QDir(carpeta).filePath(QStringLiteral(".ventalio.lock")); }

CerrojoCarpetas::CerrojoCarpetas(const QStringList& carpetas, const std::function<void(const char*)>& paso) {
    // Each folder once: two open files of one lock file would keep each other out.
    QStringList unicas;
    QSet<QPair<quint64, quint64>> vistas;
    for (const QString& carpeta : carpetas) {
        struct stat st {};
        if (::stat(QFile::encodeName(carpeta).constData(), &st) == 0) {
            const QPair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
            if (vistas.contains(id)) continue;
            vistas.insert(id);
        }
        unicas << carpeta;
    }
    QElapsedTimer reloj;
    reloj.start();
    bool avisado = false;
    for (;;) {
        QString ocupada;
        m_sinCerrojo.clear();
        for (const QString& carpeta : unicas) {
            CerrojoFichero cerrojo;
            const CerrojoFichero::Toma t = cerrojo.Intentar(Ruta(carpeta));
            if (t == CerrojoFichero::Toma::Tomado) m_tomados.push_back(std::move(cerrojo));
            // Without a lock to take the folder goes unlocked, and the run says so. One where no
            // file can be made (SinPermiso) goes unlocked silently: the run's own files say what
            // fails there, under their names.
            if (t == CerrojoFichero::Toma::SinCerrojo) m_sinCerrojo << carpeta;
            if (t == CerrojoFichero::Toma::Ocupado) {
                ocupada = carpeta;
                break;
            }
        }
        if (ocupada.isEmpty()) return;
        // All or none: a run holding one folder never waits for the other one.
        m_tomados.clear();
        if (!avisado && paso) paso("carpeta_ocupada");
        avisado = true;
        if (reloj.elapsed() >= Sqlc::EsperaBloqueoMs())
            throw AppError(kErrorFichero,
                           QStringLiteral("Otro programa está generando un fichero de envío en la carpeta «%1» y no "
                                          "termina de elegir su nombre. Vuelva a intentarlo más tarde.")
                               .arg(CarpetaDe(Ruta(ocupada))),
                           kFuente);
        QThread::usleep(ulong(500 + QRandomGenerator::global()->bounded(2000)));
    }
}

CerrojoCarpetas::~CerrojoCarpetas() = default;

void CerrojoCarpetas::QuitarAbandonado(const QString& carpeta) { CerrojoFichero::QuitarSiLibre(Ruta(carpeta)); }

bool NombreLibre(const QString& ruta) {
    // Any run's temporary file of that name, ours or another installation's, and only then the
    // name itself: a file only ever moves from its temporary name to the name, and another
    // installation does so without the folders' lock, so a rename falling between the two
    // looks is then seen at the name.
    const QFileInfo fi(ruta);
    const QString patron = QLatin1Char('.') + fi.fileName() + QStringLiteral(".*.tmp");
    if (Existe(Temporal(ruta, {})) ||
        !QDir(fi.path()).entryList({patron}, QDir::Files | QDir::Hidden | QDir::System).isEmpty() || Existe(ruta))
        return false;
    return !HayFila(QStringLiteral("SELECT 1 FROM EnviosPendientes WHERE RutaEnvio = ? OR RutaHistorico = ? "
                                   "UNION ALL SELECT 1 FROM EnviosEnCurso WHERE RutaEnvio = ? OR RutaHistorico = ?"),
                    {ruta, ruta, ruta, ruta});
}

void RegistrarEnCurso(const QString& clave, const QString& envio, const QString& historico) {
    gobjConexion().Execute(QStringLiteral("INSERT INTO EnviosEnCurso (Clave, RutaEnvio, RutaHistorico) VALUES (?, ?, ?)"),
                           false, {clave, envio, historico});
}

bool EnCurso(const QString& clave) {
    return HayFila(QStringLiteral("SELECT 1 FROM EnviosEnCurso WHERE Clave = ?"), {clave});
}

void OlvidarEnCurso(const QString& clave) {
    gobjConexion().Execute(QStringLiteral("DELETE FROM EnviosEnCurso WHERE Clave = ?"), false, {clave});
}

void RegistrarPendiente(const ParPendiente& par) {
    gobjConexion().Execute(QStringLiteral("INSERT INTO EnviosPendientes (IdHistorico, RutaEnvio, RutaHistorico, "
                                          "Longitud, CRC, Clave) VALUES (?, ?, ?, ?, ?, ?)"),
                           false,
                           {par.idHistorico, par.envio, par.historico, double(par.longitud), double(par.crc),
                            par.clave.isEmpty() ? QVariant() : QVariant(par.clave)});
}

bool Finalizar(const ParPendiente& par, const std::function<void(const char*)>& paso) {
    cTransaccion t(gobjConexion());
    // Another copy's recovery may have finished the pair already.
    if (!HayFila(QStringLiteral("SELECT 1 FROM EnviosPendientes WHERE IdHistorico = ?"), {par.idHistorico})) return true;
    if (!Colocar(par, paso) && (!CarpetaInalcanzable(par).isEmpty() || Completar(par, paso) != Resultado::Hecho))
        return false;
    Olvidar(par.idHistorico);
    t.Commit();
    if (paso) paso("hecho");
    return true;
}

void PrepararTabla() {
    if (HayTabla("EnviosEnCurso")) return;
    // A database made before the runs were recorded: the tables as the schema script has them.
    // The open brought in every other table of this release's schema (cConexion), so the
    // database is then of this release's version.
    cTransaccion t(gobjConexion());
    cConexion& c = gobjConexion();
    if (!HayTabla("EnviosPendientes"))
        c.Execute(QStringLiteral("CREATE TABLE EnviosPendientes (IdHistorico DOUBLE NOT NULL PRIMARY KEY, "
                                 "RutaEnvio VARCHAR(255) NOT NULL, RutaHistorico VARCHAR(255) NOT NULL, "
                                 "Longitud DOUBLE NOT NULL, CRC DOUBLE NOT NULL, Clave VARCHAR(32))"),
                  false);
    else if (!HayColumna("EnviosPendientes", "Clave"))
        c.Execute(QStringLiteral("ALTER TABLE EnviosPendientes ADD COLUMN Clave VARCHAR(32)"), false);
    if (!HayTabla("EnviosEnCurso")) {
        c.Execute(QStringLiteral("CREATE TABLE EnviosEnCurso (Clave VARCHAR(32) NOT NULL PRIMARY KEY, "
                                 "RutaEnvio VARCHAR(255) NOT NULL, RutaHistorico VARCHAR(255) NOT NULL)"),
                  false);
        c.Execute(QStringLiteral("PRAGMA user_version = %1").arg(kVersionEsquema), false);
    }
    t.Commit();
}

QList<ParEnEspera> Recuperar(const QString& rutaExportacion, const QString& rutaHistorico) {
    PrepararTabla();
    for (const QString& prefijo : {rutaExportacion, rutaHistorico}) {
        const QString carpeta = CarpetaDe(prefijo + QStringLiteral("x"));
        if (Alcanzable(carpeta)) CerrojoCarpetas::QuitarAbandonado(carpeta);
    }
    const auto reservas = [&] { return Reservas(rutaExportacion) + Reservas(rutaHistorico + QStringLiteral("hist")); };
    if (Pendientes().isEmpty() && RunsEnCurso().isEmpty() && reservas().isEmpty())
        return {};  // the usual case: no need to wait for the write lock

    QList<ParEnEspera> espera;
    cTransaccion t(gobjConexion());
    // Under the write lock no run of this database is writing: a run recorded here and not
    // committed is cut (or has not created its files yet, and starts again when it finds its
    // record gone).
    for (const RunEnCurso& run : RunsEnCurso()) {
        if (!Alcanzable(CarpetaDe(run.envio)) || !Alcanzable(CarpetaDe(run.historico))) continue;
        if (Quitar(Temporal(run.envio, run.clave)) && Quitar(Temporal(run.historico, run.clave))) OlvidarEnCurso(run.clave);
    }
    for (const ParPendiente& par : Pendientes()) {
        const QString carpeta = CarpetaInalcanzable(par);
        if (!carpeta.isEmpty()) {
            espera << ParEnEspera{par, QStringLiteral("no se puede acceder a la carpeta «%1»").arg(carpeta)};
            continue;
        }
        try {
            switch (Completar(par, {})) {
            case Resultado::Hecho: Olvidar(par.idHistorico); break;
            case Resultado::SinCopia: Deshacer(par); break;
            case Resultado::NombreOcupado:
                espera << ParEnEspera{par, QStringLiteral("ya existe otro fichero con ese nombre; retírelo de la carpeta para "
                                                          "que se pueda colocar")};
                break;
            }
        } catch (const AppError& e) {
            espera << ParEnEspera{par, e.Description};
        }
    }
    for (const QString& reserva : reservas()) QFile::remove(reserva);
    t.Commit();
    return espera;
}

QString AvisoEnEspera(const QList<ParEnEspera>& pares) {
    QStringList partes;
    for (const ParEnEspera& e : pares)
        partes << QStringLiteral("El fichero de envío «%1» y su copia «%2» están generados y grabados, pero todavía no "
                                 "tienen su nombre: %3. Su contenido está en «%4».")
                      .arg(e.par.envio, e.par.historico, e.motivo, Temporal(e.par.envio, e.par.clave));
    if (partes.isEmpty()) return {};
    return partes.join(QStringLiteral("\n\n")) +
           QStringLiteral("\n\nEl programa lo completará en cuanto pueda: al generar otro fichero o al volver a iniciarse.");
}

QString AvisoSinCerrojo(const QStringList& carpetas) {
    QStringList nombres;
    for (const QString& c : carpetas) nombres << QStringLiteral("«%1»").arg(c);
    const bool una = nombres.size() == 1;
    // In lines short enough for the run's box, which does not wrap them.
    return QStringLiteral("%1 %2.\r\nSi otra instalación del programa genera a la vez un fichero de envío en %3,\r\nlos "
                          "nombres de los ficheros pueden coincidir.")
        .arg(una ? QStringLiteral("No se puede bloquear la carpeta") : QStringLiteral("No se pueden bloquear las carpetas"),
             nombres.join(QStringLiteral(" y ")), una ? QStringLiteral("ella") : QStringLiteral("ellas"));
}

QString RecuperarAlArrancar(const QString& rutaExportacion, const QString& rutaHistorico) {
    // Told once in the program's run (a change of user opens the database again).
    static QSet<QString> contados;
    QList<ParEnEspera> nuevos;
    for (const ParEnEspera& e : Recuperar(rutaExportacion, rutaHistorico)) {
        const QString clave = gobjConexion().RutaFichero() + QLatin1Char('|') + QString::number(e.par.idHistorico, 'f', 0) +
                              QLatin1Char('|') + e.par.clave;
        if (contados.contains(clave)) continue;
        contados << clave;
        nuevos << e;
    }
    return AvisoEnEspera(nuevos);
}

}  // namespace ConfirmacionEnvio
