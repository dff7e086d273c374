#include "seqimport/SustitucionPlantilla.h"

#include "base/AppError.h"
#include "base/CerrojoFichero.h"
#include "base/SincronizacionFichero.h"
#include "data/ModoFicheros.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/ReemplazoFichero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace SustitucionPlantilla {
namespace {

constexpr long kErrorFichero = 75;
constexpr int kEsperaBloqueoMs = 30000;
constexpr int kPausaBloqueoMs = 5;

AppError Fallo(const QString& ruta, const QString& detalle = QString::fromLocal8Bit(std::strerror(errno))) {
    return AppError(kErrorFichero, QStringLiteral("No se pudo guardar la plantilla %1: %2").arg(ruta, detalle),
                    QStringLiteral("SustitucionPlantilla"));
}

// Every file of one template's replacement.
struct Nombres {
    QString plantilla, opciones, copia;
    QString registro, bloqueo;
    static QString Temporal(const QString& ruta) { return ruta + QStringLiteral(".nuevo"); }

    explicit Nombres(const QString& ruta)
        : plantilla(ruta), opciones(RutaOpciones(ruta)), copia(RutaCopia(ruta)),
          registro(ruta + QStringLiteral(".pendiente")), bloqueo(ruta + QStringLiteral(".bloqueo")) {}
    // In the order they are renamed: the backup, the template, its options.
    QStringList Destinos() const { return {copia, plantilla, opciones}; }
};

QByteArray Nativo(const QString& ruta) { return QFile::encodeName(ruta); }

// A new file (never over an existing one) holding `datos`, on the disk when it returns.
void EscribirNuevo(const QString& ruta, const QByteArray& datos, const QString& mostrar) {
    const QByteArray nativo = Nativo(ruta);
    const int fd = ::open(nativo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ModoFicheros());
    if (fd < 0) throw Fallo(mostrar);
    const int fallo = EscribirYSincronizar(fd, datos);
    ::close(fd);
    if (fallo) {
        ::unlink(nativo.constData());
        errno = fallo;
        throw Fallo(mostrar);
    }
}

void Paso(const std::function<void(const char*)>& paso, const char* nombre) {
    if (paso) paso(nombre);
}

// Step 3: each temporary file left over its target, then the record goes.
void Terminar(const Nombres& n, const std::function<void(const char*)>& paso) {
    static const char* const kPasos[] = {"copia_renombrada", "plantilla_renombrada", "opciones_renombradas"};
    const QStringList destinos = n.Destinos();
    for (qsizetype i = 0; i < destinos.size(); ++i) {
        const QString temporal = Nombres::Temporal(destinos[i]);
        if (!QFileInfo::exists(temporal)) continue;
        if (::rename(Nativo(temporal).constData(), Nativo(destinos[i]).constData()) != 0) throw Fallo(n.plantilla);
        Paso(paso, kPasos[i]);
    }
    SincronizarCarpetaDe(n.plantilla);
    if (::unlink(Nativo(n.registro).constData()) != 0 && errno != ENOENT) throw Fallo(n.plantilla);
    SincronizarCarpetaDe(n.plantilla);
}

// Takes the template's lock, waiting while another copy holds it (a save holds it for the time
// of a few writes, so it is looked for again every few milliseconds). A lock whose holder has
// ended is taken over at once.
CerrojoFichero::Toma Tomar(CerrojoFichero& bloqueo, const Nombres& n) {
    return bloqueo.Esperar(n.bloqueo, kEsperaBloqueoMs, kPausaBloqueoMs);
}

QString MotivoBloqueo(CerrojoFichero::Toma t, const Nombres& n) {
    return t == CerrojoFichero::Toma::Ocupado ? QStringLiteral("otra copia del programa la está guardando.")
                                              : QStringLiteral("no se puede crear el fichero %1.").arg(n.bloqueo);
}

// The lock of a save or a completion: AppError 75 when it cannot be had.
class Bloqueo {
public:
    explicit Bloqueo(const Nombres& n) {
        const CerrojoFichero::Toma t = Tomar(m_bloqueo, n);
        if (t != CerrojoFichero::Toma::Tomado) throw Fallo(n.plantilla, MotivoBloqueo(t, n));
    }

private:
    CerrojoFichero m_bloqueo;
};

QByteArray LeerEntero(const QString& ruta, const QString& que) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(ErrNum::FicheroNoEncontrado, QStringLiteral("No se puede leer %1 \"%2\".").arg(que, ruta),
                       QStringLiteral("SustitucionPlantilla.Leer"));
    return f.readAll();
}

}  // namespace

QString RutaCopia(const QString& rutaPlantilla) {
    const QFileInfo fi(rutaPlantilla);
    const QString nombre = fi.fileName();
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    return QDir(fi.path()).filePath((punto > 0 ? nombre.left(punto) : nombre) + QStringLiteral(".bak"));
}

void Completar(const QString& rutaPlantilla) {
    const Nombres n(rutaPlantilla);
    if (!QFileInfo::exists(n.registro)) return;
    Bloqueo bloqueo(n);
    if (QFileInfo::exists(n.registro)) Terminar(n, {});
}

Par Leer(const QString& rutaPlantilla, const QString& rutaOpciones, const std::function<void(const char*)>& paso) {
    const Nombres n(rutaPlantilla);
    CerrojoFichero bloqueo;
    const CerrojoFichero::Toma toma = Tomar(bloqueo, n);
    if (toma == CerrojoFichero::Toma::Ocupado)
        throw AppError(kErrorFichero, QStringLiteral("No se puede leer la plantilla %1: %2").arg(rutaPlantilla, MotivoBloqueo(toma, n)),
                       QStringLiteral("SustitucionPlantilla.Leer"));
    if (toma == CerrojoFichero::Toma::Tomado) {
        Paso(paso, "bloqueo_tomado");
        if (QFileInfo::exists(n.registro)) Terminar(n, {});
    } else {
        // No lock file can be made there, so no save can fall between the two readings.
        Completar(rutaPlantilla);
    }
    Par par;
    par.plantilla = LeerEntero(rutaPlantilla, QStringLiteral("la plantilla"));
    Paso(paso, "plantilla_leida");
    if (QFileInfo::exists(rutaOpciones)) par.opciones = LeerEntero(rutaOpciones, QStringLiteral("el fichero de opciones"));
    return par;
}

std::optional<Par> LeerSiExiste(const QString& rutaPlantilla) {
    Completar(rutaPlantilla);
    if (!QFileInfo::exists(rutaPlantilla)) return std::nullopt;
    return Leer(rutaPlantilla, RutaOpciones(rutaPlantilla));
}

namespace {
// The pair at the template's place as it stands, read while the caller holds its lock.
std::optional<Par> LeerBajoBloqueo(const Nombres& n) {
    if (!QFileInfo::exists(n.plantilla)) return std::nullopt;
    Par par;
    par.plantilla = LeerEntero(n.plantilla, QStringLiteral("la plantilla"));
    if (QFileInfo::exists(n.opciones)) par.opciones = LeerEntero(n.opciones, QStringLiteral("el fichero de opciones"));
    return par;
}

// The save itself: under the template's lock, a pending replacement finished first; nothing is
// written when `sigue` (when given) says what stands there is no longer what the save replaces.
bool GuardarBajoBloqueo(const Nombres& n, const QByteArray& plantilla, const QByteArray& opciones,
                        const std::function<bool()>& sigue, const std::function<void(const char*)>& paso) {
    Bloqueo bloqueo(n);
    if (QFileInfo::exists(n.registro)) Terminar(n, {});
    if (sigue && !sigue()) return false;
    // What a save cut before its commit left.
    const QString registroTemporal = Nombres::Temporal(n.registro);
    QStringList temporales{registroTemporal};
    for (const QString& destino : n.Destinos()) temporales << Nombres::Temporal(destino);
    for (const QString& t : temporales) QFile::remove(t);

    bool confirmado = false;
    struct Limpieza {
        const QStringList& temporales;
        const bool& confirmado;
        ~Limpieza() {
            if (!confirmado)
                for (const QString& t : temporales) QFile::remove(t);
        }
    } limpieza{temporales, confirmado};

    EscribirNuevo(Nombres::Temporal(n.plantilla), plantilla, n.plantilla);
    Paso(paso, "plantilla_escrita");
    EscribirNuevo(Nombres::Temporal(n.opciones), opciones, n.opciones);
    if (QFileInfo::exists(n.plantilla)) {
        QFile vieja(n.plantilla);
        if (!vieja.open(QIODevice::ReadOnly)) throw Fallo(n.plantilla, vieja.errorString());
        EscribirNuevo(Nombres::Temporal(n.copia), vieja.readAll(), n.copia);
    }
    Paso(paso, "temporales_escritos");
    EscribirNuevo(registroTemporal,
                  QStringLiteral("Sustitución pendiente de %1 y %2\r\n")
                      .arg(QFileInfo(n.plantilla).fileName(), QFileInfo(n.opciones).fileName())
                      .toUtf8(),
                  n.plantilla);
    Paso(paso, "registro_escrito");
    if (::rename(Nativo(registroTemporal).constData(), Nativo(n.registro).constData()) != 0) throw Fallo(n.plantilla);
    SincronizarCarpetaDe(n.plantilla);
    confirmado = true;
    Paso(paso, "confirmado");
    Terminar(n, paso);
    Paso(paso, "hecho");
    return true;
}
}  // namespace

void Guardar(const QString& rutaPlantilla, const QByteArray& plantilla, const QByteArray& opciones,
             const std::function<void(const char*)>& paso) {
    GuardarBajoBloqueo(Nombres(rutaPlantilla), plantilla, opciones, {}, paso);
}

bool GuardarSiSigue(const QString& rutaPlantilla, const QByteArray& plantilla, const QByteArray& opciones,
                    const std::optional<Par>& sustituido, const std::function<void(const char*)>& paso) {
    const Nombres n(rutaPlantilla);
    return GuardarBajoBloqueo(n, plantilla, opciones, [&] { return LeerBajoBloqueo(n) == sustituido; }, paso);
}

}  // namespace SustitucionPlantilla
