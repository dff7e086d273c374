#include "app/CicloBBDD.h"

#include "base/AppError.h"
#include "base/SincronizacionFichero.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "data/BloqueoBBDD.h"
#include "data/ErroresBBDD.h"
#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const QString kNombrePlantilla = QStringLiteral("inicio.mcr");
std::function<void()> g_ganchoPruebaPrimerArranque;

bool Existe(const QString& ruta) { return !ruta.isEmpty() && QFileInfo(ruta).isFile(); }

QString NombreDeRuta(const QString& ruta) { return ruta.mid(ruta.lastIndexOf(QLatin1Char('/')) + 1); }

// The file's name up to its first ".".
QString BaseDeRuta(const QString& ruta) {
    const QString nombre = NombreDeRuta(ruta);
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    return punto < 0 ? nombre : nombre.left(punto);
}

AppError ErrorFichero(const QString& descripcion) { return AppError(75, descripcion, QStringLiteral("Tools")); }

AppError ErrorDiscoLleno(const QString& fuente) {
    return Sqlc::ErrorFrom(nullptr, SQLITE_FULL, fuente);
}

AppError ErrorAbiertaPorOtro() {
    return AppError(ErrNum::AbiertaPorOtroUsuario, CargarRecurso(10681), QStringLiteral("Tools"));
}

void Borrar(const QString& ruta) {
    if (!QFileInfo::exists(ruta) && !QFileInfo(ruta).isSymLink()) return;
    if (!QFile::remove(ruta)) throw ErrorFichero(QStringLiteral("No se pudo borrar el fichero «%1».").arg(ruta));
}

// Puts `origen` in place of `destino` in one step (a file at `destino` is replaced).
void Reemplazar(const QString& origen, const QString& destino) {
    if (!Existe(origen)) throw AppError(ErrNum::FicheroNoEncontrado,
                                        QStringLiteral("No se ha encontrado el archivo «%1».").arg(origen), QStringLiteral("Tools"));
    if (::rename(QFile::encodeName(origen).constData(), QFile::encodeName(destino).constData()) != 0)
        throw ErrorFichero(QStringLiteral("No se pudo sustituir el fichero «%1».").arg(destino));
    SincronizarCarpetaDe(destino);
}

void Copiar(const QString& origen, const QString& destino) {
    Borrar(destino);
    if (!QFile::copy(origen, destino)) {
        QFile::remove(destino);
        throw ErrorFichero(QStringLiteral("No se pudo copiar la base de datos en «%1».").arg(destino));
    }
    QFile::setPermissions(destino, QFile::permissions(origen));
    Sincronizar(destino);
}

// The same file, whatever the spelling of the two paths.
bool MismoFichero(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void Reabrir(const QString& titulo) {
    try {
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
    } catch (const AppError&) {
        MsgBox(CargarRecurso(10677) + QLatin1Char('\n') + CargarRecurso(10679), MsgButtons::Ok, MsgIcon::Critical, titulo);
    }
}

// The message of a failed maintenance step.
void AvisarError(const AppError& e) {
    const QString texto = e.Number == ErrNum::AbiertaPorOtroUsuario
                              ? CargarRecurso(10680) + QLatin1Char('.') + CargarRecurso(10681)
                              : e.Description;
    MsgBox(texto, MsgButtons::Ok, MsgIcon::Exclamation, CargarRecurso(10675));
}

// Hourglass that can be switched off and on again; normal pointer when it goes.
class Puntero {
public:
    Puntero() { Reloj(); }
    ~Puntero() { Normal(); }
    void Reloj() {
        if (!m_reloj) MessageService::Instance().BusyCursor(true);
        m_reloj = true;
    }
    void Normal() {
        if (m_reloj) MessageService::Instance().BusyCursor(false);
        m_reloj = false;
    }
private:
    bool m_reloj = false;
};
}  // namespace

// --- file names ---------------------------------------------------------------------------
QString CarpetaDeRuta(const QString& strRuta) { return strRuta.left(strRuta.lastIndexOf(QLatin1Char('/')) + 1); }

QString RutaFormaMCR(const QString& strRuta) {
    // Only the file's own name changes: a folder called "datos.mdb" stays as it is.
    QString nombre = NombreDeRuta(strRuta);
    return CarpetaDeRuta(strRuta) + nombre.replace(QLatin1String(".mdb"), QLatin1String(".mcr"), Qt::CaseSensitive);
}

QString RutaPlantillaBBDD(const QString& strRutaBBDD) {
    const QString carpeta = CarpetaDeRuta(strRutaBBDD);
    const QStringList encontrados = QDir(carpeta.isEmpty() ? QStringLiteral(".") : carpeta)
                                        .entryList(QStringList{kNombrePlantilla}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The platform the installations come from does not tell the case of file names apart.
    if (encontrados.contains(kNombrePlantilla)) return carpeta + kNombrePlantilla;
    for (const QString& nombre : encontrados)
        if (nombre.compare(kNombrePlantilla, Qt::CaseInsensitive) == 0) return carpeta + nombre;
    return carpeta + kNombrePlantilla;
}

QString RutaTemporalBBDD(const QString& strRutaBBDD) {
    return CarpetaDeRuta(strRutaBBDD) + BaseDeRuta(strRutaBBDD) + QStringLiteral("temp.mcr");
}

QString RutaIntermediaBBDD(const QString& strRutaBBDD) {
    return CarpetaDeRuta(strRutaBBDD) + BaseDeRuta(strRutaBBDD) + QStringLiteral("bd1.mcr");
}

// One spelling for a path: absolute, tidied, the folder's links resolved.
static QString RutaNormalizada(const QString& ruta) {
    const QFileInfo fi(ruta);
    QString carpeta = QFileInfo(fi.absolutePath()).canonicalFilePath();
    if (carpeta.isEmpty()) carpeta = QDir::cleanPath(fi.absolutePath());
    return carpeta + QLatin1Char('/') + fi.fileName();
}

QString MotivoCopiaNoValida(const QString& strRutaCopia, const QString& strRutaBBDD) {
    if (strRutaCopia.trimmed().isEmpty() || strRutaBBDD.trimmed().isEmpty()) return {};
    const QString mcr = RutaFormaMCR(strRutaBBDD);
    QStringList reservadas;
    for (const QString& r : {strRutaBBDD, mcr, RutaTemporalBBDD(strRutaBBDD), RutaIntermediaBBDD(strRutaBBDD),
                             strRutaBBDD + QStringLiteral("-journal"), mcr + QStringLiteral("-journal"),
                             Sqlc::RutaBloqueo(strRutaBBDD), Sqlc::RutaBloqueo(mcr)})
        reservadas << RutaNormalizada(r);
    const QString carpetaBBDD = QFileInfo(RutaNormalizada(strRutaBBDD)).path();
    bool coincide = false;
    for (const QString& c : {strRutaCopia, RutaFormaMCR(strRutaCopia)}) {
        const QString n = RutaNormalizada(c);
        if (reservadas.contains(n)) coincide = true;
        // The template is found without regard to case, and deleted beside a working file.
        const QFileInfo fi(n);
        if (fi.path() == carpetaBBDD && fi.fileName().compare(kNombrePlantilla, Qt::CaseInsensitive) == 0) coincide = true;
    }
    // The backup is first written to its own scratch copy, which must not be the working file.
    const QString temporalCopia = RutaNormalizada(RutaTemporalBBDD(strRutaCopia));
    if (temporalCopia == RutaNormalizada(strRutaBBDD) || temporalCopia == RutaNormalizada(mcr)) coincide = true;
    if (!coincide) return {};
    return QStringLiteral("La ruta de la copia de seguridad «%1» no es válida: coincide con la base de datos o con uno "
                          "de los ficheros que la aplicación crea y borra junto a ella.\nIndique otra ruta en la clave "
                          "«Copia BBDD» del fichero INI.")
        .arg(strRutaCopia);
}

// --- compaction ---------------------------------------------------------------------------
void CompactarBBDDCifrada(const QString& strOrigen, const QString& strDestino, const QString& strClave) {
    const QString fuente = QStringLiteral("Tools.CompactDatabase");
    if (MismoFichero(strOrigen, strDestino))
        throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El origen y el destino de la compactación son el mismo fichero."), fuente);
    Borrar(strDestino);
    Borrar(strDestino + QStringLiteral("-journal"));

    // The engine attaches with the source's open flags, which never allow creating a file:
    // the copy starts as an empty file of ours.
    // It is born with the source's mode, so a private database never has a readable copy.
    {
        struct stat origen {};
        const mode_t modo = ::stat(QFile::encodeName(strOrigen).constData(), &origen) == 0 ? (origen.st_mode & 0666) : 0600;
        const int fd = ::open(QFile::encodeName(strDestino).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (fd < 0) {
            if (errno == ENOSPC) throw ErrorDiscoLleno(fuente);
            throw AppError(75, QStringLiteral("No se pudo crear el fichero «%1».").arg(strDestino), fuente);
        }
        ::fchmod(fd, modo);
        ::close(fd);
    }
    sqlite3* db = nullptr;
    try {
        db = Sqlc::OpenKeyed(strOrigen, strClave, false);
    } catch (const AppError& e) {
        QFile::remove(strDestino);
        throw e.WithSource(fuente);
    }
    bool adjunta = false;
    try {
        // The copy: a new file under the same key, filled by the engine's export.
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS copia KEY ?", -1, &st, nullptr);
        if (rc != SQLITE_OK) throw Sqlc::ErrorFrom(db, rc, fuente);
        const QByteArray ruta = QFile::encodeName(strDestino);
        const QByteArray clave = strClave.toUtf8();
        sqlite3_bind_text(st, 1, ruta.constData(), int(ruta.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, clave.constData(), int(clave.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            const AppError e = Sqlc::ErrorFrom(db, rc, fuente);
            throw AppError(e.Number, QStringLiteral("No se pudo crear el fichero «%1».").arg(strDestino), fuente);
        }
        adjunta = true;
        Sqlc::Exec(db, QStringLiteral("SELECT sqlcipher_export('copia')"));

        // The schema version travels with the copy.
        const int version = Sqlc::VersionEsquema(db);
        // A pragma takes no parameters; the number is ours, read just above.
        Sqlc::Exec(db, QStringLiteral("PRAGMA copia.user_version = %1").arg(version));

        Sqlc::Exec(db, QStringLiteral("DETACH DATABASE copia"));
        adjunta = false;
    } catch (const AppError& e) {
        if (adjunta) sqlite3_exec(db, "DETACH DATABASE copia", nullptr, nullptr, nullptr);
        Sqlc::Close(db);
        QFile::remove(strDestino);
        QFile::remove(strDestino + QStringLiteral("-journal"));
        throw e.Source.isEmpty() ? e.WithSource(fuente) : e;
    }
    Sqlc::Close(db);

    // The copy must open with the key and pass the engine's check before it replaces anything.
    try {
        sqlite3* copia = Sqlc::OpenKeyed(strDestino, strClave, false);
        sqlite3_stmt* st = nullptr;
        QString resultado;
        if (sqlite3_prepare_v2(copia, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK) {
            if (sqlite3_step(st) == SQLITE_ROW)
                resultado = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        Sqlc::Close(copia);
        if (resultado != QLatin1String("ok"))
            throw AppError(3049, QStringLiteral("La copia compactada de la base de datos está dañada."), fuente);
    } catch (const AppError& e) {
        QFile::remove(strDestino);
        throw e.Source.isEmpty() ? e.WithSource(fuente) : e;
    }
    QFile::setPermissions(strDestino, QFile::permissions(strOrigen));
    Sincronizar(strDestino);
}

// --- procedures of the life cycle -------------------------------------------------------
void PrepararBBDDInicial() {
    try {
        if (gstrRutaBBDD.isEmpty()) return;
        const QString mcr = RutaFormaMCR(gstrRutaBBDD);
        if (!Existe(gstrRutaBBDD) && !Existe(mcr)) {
            if (g_ganchoPruebaPrimerArranque) std::exchange(g_ganchoPruebaPrimerArranque, {})();
            // The rename is the look: never over an existing file, and another copy starting at
            // the same time may have made the working file of the template already. Only when
            // neither is there afterwards is something wrong.
            const QString plantilla = RutaPlantillaBBDD(gstrRutaBBDD);
            if (!QFile::rename(plantilla, mcr) && !Existe(mcr) && !Existe(gstrRutaBBDD)) {
                if (!Existe(RutaPlantillaBBDD(gstrRutaBBDD)))
                    throw AppError(ErrNum::FicheroNoEncontrado,
                                   QStringLiteral("No se ha encontrado el archivo «%1».").arg(plantilla), QStringLiteral("Tools"));
                throw ErrorFichero(QStringLiteral("No se pudo renombrar «%1» como «%2».").arg(plantilla, mcr));
            }
        }
        // A template left beside the working file goes (never the working file itself).
        const QString plantilla = RutaPlantillaBBDD(gstrRutaBBDD);
        if (Existe(plantilla) && !MismoFichero(plantilla, gstrRutaBBDD) && !MismoFichero(plantilla, mcr))
            Borrar(plantilla);
        // A database configured under an ".mdb" name is stored under its ".mcr" form (first
        // run, every exit): that is the file to open.
        if (!Existe(gstrRutaBBDD) && Existe(mcr)) gstrRutaBBDD = mcr;
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::None, TituloPrograma());
    }
}

void FijarGanchoPruebaPrimerArranque(std::function<void()> gancho) { g_ganchoPruebaPrimerArranque = std::move(gancho); }

void GuardarBBDDCifrada() {
    try {
        if (gstrRutaBBDD.isEmpty()) return;  // nothing was opened this run
        if (gdbBBDD) gobjConexion().closeConnection();
        gstrRutaBBDDTemp = RutaTemporalBBDD(gstrRutaBBDD);
        // Never over a backup copy that shares a scratch name (the start refuses such a path).
        const QString motivo = MotivoCopiaNoValida(gstrRutaCopiaBBDD, gstrRutaBBDD);
        if (!motivo.isEmpty()) throw ErrorFichero(motivo);
        BloqueoBBDD bloqueo;
        if (!bloqueo.Exclusivo(gstrRutaBBDD)) throw ErrorAbiertaPorOtro();
        CompactarBBDDCifrada(gstrRutaBBDD, gstrRutaBBDDTemp, gstrPwdBBDD);
        const QString mcr = RutaFormaMCR(gstrRutaBBDD);
        try {
            Reemplazar(gstrRutaBBDDTemp, mcr);
        } catch (...) {
            QFile::remove(gstrRutaBBDDTemp);
            throw;
        }
        // A working file configured as ".mdb" now lives on as its ".mcr" form.
        if (mcr != gstrRutaBBDD) Borrar(gstrRutaBBDD);
    } catch (const AppError& e) {
        if (e.Number == ErrNum::AbiertaPorOtroUsuario) return;
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::None, TituloPrograma());
    }
}

void CompactarRepararBBDD(const QString& strModo) {
    Puntero puntero;
    const QString intermedia = RutaIntermediaBBDD(gstrRutaBBDD);
    const QString motivo = MotivoCopiaNoValida(gstrRutaCopiaBBDD, gstrRutaBBDD);
    if (!motivo.isEmpty()) {
        // The scratch copy would take the backup's place: nothing is done.
        puntero.Normal();
        MsgBox(motivo, MsgButtons::Ok, MsgIcon::Exclamation, CargarRecurso(10675));
        return;
    }
    try {
        if (!gobjConexion().closeConnection()) {
            puntero.Normal();
            MsgBox(CargarRecurso(10677) + QLatin1Char('\n') + CargarRecurso(10678), MsgButtons::Ok, MsgIcon::Critical,
                   TituloPrograma());
            return;
        }
        {
            BloqueoBBDD bloqueo;
            if (!bloqueo.Exclusivo(gstrRutaBBDD)) throw ErrorAbiertaPorOtro();
            CompactarBBDDCifrada(gstrRutaBBDD, intermedia, gstrPwdBBDD);
            Reemplazar(intermedia, gstrRutaBBDD);
        }  // the exclusive lock goes before the database is opened again
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
        puntero.Normal();
        MsgBox(CargarRecurso(strModo.isEmpty() ? 10682 : 10683), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10675));
    } catch (const AppError& e) {
        puntero.Normal();
        QFile::remove(intermedia);
        AvisarError(e);
        Reabrir(TituloPrograma());
    }
}

void CopiaSeguridadBBDD() {
    Puntero puntero;
    const QString titulo = CargarRecurso(10824);
    QString temporalCopia;
    QString intermedia;
    try {
        if (!gobjConexion().closeConnection()) {
            puntero.Normal();
            MsgBox(CargarRecurso(10677) + QLatin1Char('\n') + CargarRecurso(10678), MsgButtons::Ok, MsgIcon::Critical, titulo);
            return;
        }
        if (gstrRutaCopiaBBDD.trimmed().isEmpty())
            throw ErrorFichero(QStringLiteral("No se ha indicado la ruta de la copia de seguridad (clave «Copia BBDD» del fichero INI)."));
        if (const QString motivo = MotivoCopiaNoValida(gstrRutaCopiaBBDD, gstrRutaBBDD); !motivo.isEmpty())
            throw ErrorFichero(motivo);

        {
            // Every copy of the program writes the backup holding the database alone: the copy
            // found here, and asked about, is the one the new copy replaces.
            BloqueoBBDD bloqueo;
            if (!bloqueo.Exclusivo(gstrRutaBBDD)) throw ErrorAbiertaPorOtro();
            if (Existe(gstrRutaCopiaBBDD) || Existe(RutaFormaMCR(gstrRutaCopiaBBDD))) {
                puntero.Normal();
                const QString pregunta = CargarRecurso(10821) + gstrRutaCopiaBBDD + CargarRecurso(10822) +
                                         QStringLiteral("\n\n") + CargarRecurso(10823);
                if (MsgBox(pregunta, MsgButtons::YesNo, MsgIcon::None, titulo) != MsgAnswer::Yes) {
                    bloqueo.Soltar();
                    Reabrir(titulo);
                    return;
                }
                puntero.Reloj();
                // The earlier copy is replaced only once the new one is complete.
            }
            temporalCopia = RutaTemporalBBDD(gstrRutaCopiaBBDD);
            intermedia = RutaIntermediaBBDD(gstrRutaBBDD);
            try {
                CompactarBBDDCifrada(gstrRutaBBDD, temporalCopia, gstrPwdBBDD);
            } catch (const AppError& e) {
                if (e.Number != 75) throw;
                throw ErrorFichero(QStringLiteral("No se pudo escribir la copia de seguridad «%1».").arg(gstrRutaCopiaBBDD));
            }
            // The working file becomes the compacted copy too.
            Copiar(temporalCopia, intermedia);
            Reemplazar(intermedia, gstrRutaBBDD);
            Reemplazar(temporalCopia, gstrRutaCopiaBBDD);
            RenombrarCopiaMCR();
        }
        gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD);
        puntero.Normal();
        MsgBox(CargarRecurso(10825), MsgButtons::Ok, MsgIcon::Information, titulo);
    } catch (const AppError& e) {
        puntero.Normal();
        if (!temporalCopia.isEmpty()) QFile::remove(temporalCopia);
        if (!intermedia.isEmpty()) QFile::remove(intermedia);
        AvisarError(e);
        Reabrir(TituloPrograma());
    }
}

void RenombrarCopiaMCR() {
    try {
        if (RutaFormaMCR(gstrRutaCopiaBBDD) == gstrRutaCopiaBBDD) return;
        Reemplazar(gstrRutaCopiaBBDD, RutaFormaMCR(gstrRutaCopiaBBDD));
    } catch (const AppError& e) {
        if (e.Number == ErrNum::AbiertaPorOtroUsuario) return;
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::None, TituloPrograma());
    }
}
