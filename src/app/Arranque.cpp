/*
 * Start-up helpers. InstanciaUnica keeps a per-user QLockFile. The remittance captions are built
 * from gstrImporteTruncable. PrepararArranque reads the settings, the database key and the
 * first-run database, opens the connection, and then runs the work registered with
 * RegistrarAlAbrirBBDD. Its EstadoArranque tells the logon window which case arose.
 */
#include "app/Arranque.h"

#include "app/CicloBBDD.h"
#include "app/CodePages.h"
#include "app/Configuracion.h"
#include "app/Globals.h"
#include "base/AppError.h"
#include "data/cConexion.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {
QString NombreUsuarioSistema() {
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty()) usuario = qEnvironmentVariable("LOGNAME");
    // With neither variable set, the numeric user id is used.
    if (usuario.isEmpty()) usuario = QString::number(qulonglong(getuid()));
    // Only characters that are safe in a file name.
    QString limpio;
    // Every other character becomes '_', so "a.b" gives "a_b".
    for (QChar c : usuario) limpio += (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
    return limpio;
}

QString CarpetaEjecucion() {
    // Without a runtime folder of the session, the temporary folder (the file name carries the
    // user's name).
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return QDir::tempPath();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The temporary folder is also used when the runtime location is empty or missing.
    if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime;
    return QDir::tempPath();
}
}  // namespace

InstanciaUnica::InstanciaUnica(QString carpeta) : m_ruta(RutaBloqueo(carpeta)) {}

InstanciaUnica::~InstanciaUnica() { Soltar(); }

QString InstanciaUnica::RutaBloqueo(const QString& carpeta) {
    const QString dir = carpeta.isEmpty() ? CarpetaEjecucion() : carpeta;
    // Example: user "a_b" gives "ventalio-a_b.lock" inside the chosen folder.
    return QDir(dir).filePath(QStringLiteral("ventalio-%1.lock").arg(NombreUsuarioSistema()));
}

bool InstanciaUnica::Adquirir() {
    // A second call while the lock is held answers true without making a new lock.
    if (m_lock && m_lock->isLocked()) return true;
    m_lock = std::make_unique<QLockFile>(m_ruta);
    // No age limit: a lock is stale only when the process that wrote it is gone.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) return true;
    // Only LockFailedError, meaning another holder, leads to a takeover attempt. Other errors fail
    // straight away.
    if (m_lock->error() == QLockFile::LockFailedError) {
        // A lock left by a crashed copy is taken over; one held by a live copy is not.
        if (m_lock->removeStaleLockFile() && m_lock->tryLock(0)) return true;
    }
    // A failed lock object is dropped, so Soltar and the next Adquirir start afresh.
    m_lock.reset();
    return false;
}

void InstanciaUnica::Soltar() {
    if (m_lock) m_lock->unlock();
    m_lock.reset();
}

bool EuroEnCodigoAnsi() {
    const char32_t euro = U'\u20AC';
    const unsigned char codigo = CodePages::CaracterAAnsi(euro);
    // True only when the code obtained maps back to the euro sign, so a code page that substitutes
    // another character answers false.
    return CodePages::AnsiACaracter(codigo) == char16_t(euro);
}

void ConstruirEtiquetasRemesa(bool conEuro) {
    auto etiqueta = [conEuro](const QString& prefijo) {
        // Example: "3.000" with the euro gives "CORVANTA <= 3.000 €". Without it the text ends in
        // a blank.
        return prefijo + gstrImporteTruncable + QLatin1Char(' ') + (conEuro ? QStringLiteral("\u20AC") : QString());
    };
    gstrEtiquetaQVT = etiqueta(QStringLiteral("CORVANTA <= "));
    gstrEtiquetaQVN = etiqueta(QStringLiteral("CORVANTA > "));
    gstrEtiquetaOET = etiqueta(QStringLiteral("OTRAS ENTIDADES <= "));
    gstrEtiquetaOEN = etiqueta(QStringLiteral("OTRAS ENTIDADES > "));
}

void ConstruirEtiquetasRemesa() { ConstruirEtiquetasRemesa(EuroEnCodigoAnsi()); }

namespace {
std::function<QList<Rechazo>()>& AlAbrirBBDD() {
    // A function-local static exists before any registration call. An empty function means there
    // is no work to run.
    static std::function<QList<Rechazo>()> trabajo;
    return trabajo;
}
}  // namespace

void RegistrarAlAbrirBBDD(std::function<QList<Rechazo>()> trabajo) { AlAbrirBBDD() = std::move(trabajo); }

ResultadoArranque PrepararArranque() {
    ResultadoArranque r;
    // Starting at Detenida makes an exception from LeerConfiguracion stop the start.
    ResultadoConfiguracion rc = ResultadoConfiguracion::Detenida;
    try {
        rc = LeerConfiguracion(r.strUltimoUsuario, r.strUltimaEmpresa, r.rechazo);
    } catch (const AppError&) {
        rc = ResultadoConfiguracion::Detenida;
    }
    if (rc == ResultadoConfiguracion::FinInmediato) {
        r.estado = EstadoArranque::FinInmediato;
        return r;
    }
    if (rc != ResultadoConfiguracion::Correcta) {
        r.estado = EstadoArranque::Detenido;
        return r;
    }
    const QString claveAnterior = gstrPwdBBDD;
    try {
        gstrPwdBBDD = LeerClaveBBDD();
        gstrRutaBBDDTemp.clear();
        PrepararBBDDInicial();
        // The existence of the file is checked only after PrepararBBDDInicial has had its chance
        // to create it.
        if (!QFileInfo(gstrRutaBBDD).isFile()) {
            gstrPwdBBDD = claveAnterior;
            r.estado = EstadoArranque::SinBBDD;
            return r;
        }
        r.estado = gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD) ? EstadoArranque::Correcto : EstadoArranque::NoAbre;
        // The registered work runs only after a successful open.
        if (r.estado == EstadoArranque::Correcto && AlAbrirBBDD()) {
            try {
                // An error in the work drops its warnings, but the state stays Correcto.
                r.avisos = AlAbrirBBDD()();
            } catch (const AppError&) {
                // left for the next start or the next run of the work
            }
        }
    } catch (const AppError& e) {
        // Errors from the key, the preparation or the open all end here, with the error's text.
        r.estado = EstadoArranque::Error;
        r.strError = e.Description;
    }
    return r;
}
