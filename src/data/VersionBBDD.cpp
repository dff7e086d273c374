#include "data/VersionBBDD.h"

#include "base/AppError.h"
#include "data/BloqueoBBDD.h"
#include "data/ClaveSiguiente.h"
#include "data/ErroresBBDD.h"
#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <sys/stat.h>
#include <utility>

namespace {

// A database this release may open as it is, or bring up to its own version.
int VersionQueSeAbre(sqlite3* db, const QString& ruta) {
    const int version = Sqlc::VersionEsquema(db);
    // Every database the program made carries a version: this file is told as any other file
    // that is not one of its databases.
    if (version == 0) throw Sqlc::ErrorFrom(nullptr, SQLITE_NOTADB, {});
    if (version > kVersionEsquema)
        throw AppError(ErrNum::FormatoNoReconocido,
                       QStringLiteral("La base de datos «%1» es de la versión %2 y este programa solo conoce hasta la "
                                      "versión %3: la ha creado o actualizado una versión más reciente del programa. No "
                                      "se abre, para no dañarla. Todos los equipos que comparten la base de datos deben "
                                      "usar la misma versión del programa.")
                           .arg(ruta)
                           .arg(version)
                           .arg(kVersionEsquema),
                       {});
    return version;
}

AppError OtrosLaTienenAbierta(const QString& ruta, int version) {
    return AppError(ErrNum::AbiertaPorOtroUsuario,
                    QStringLiteral("La base de datos «%1» es de la versión %2 y este programa debe actualizarla a la "
                                   "versión %3, lo que solo puede hacer cuando ningún otro equipo la tiene abierta. "
                                   "Cierre primero el programa en los demás equipos que comparten la base de datos y "
                                   "vuelva a iniciarlo. La base de datos no se ha modificado.")
                        .arg(ruta)
                        .arg(version)
                        .arg(kVersionEsquema),
                    {});
}

// The file `ruta` names now, to tell whether a handle opened on it before is still on it.
struct Identidad {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    bool operator==(const Identidad&) const = default;
};
Identidad IdentidadDe(const QString& ruta) {
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

}  // namespace

sqlite3* AbrirEnVersionActual(const QString& ruta, const QString& clave, BloqueoBBDD& bloqueo) {
    const auto compartido = [&] {
        if (bloqueo.Compartido(ruta)) return;
        if (bloqueo.CarpetaSinEscritura()) throw Sqlc::CarpetaSinEscritura(ruta, {});
        throw AppError(ErrNum::AbiertaPorOtroUsuario, QStringLiteral("La BBDD se encuentra abierta por otro usuario"), {});
    };
    // The key is proved (its slow derivation) before the lock is taken, so that copies starting
    // at the same moment hold it only short whiles and one of them can have it alone. Until the
    // lock is taken the file may be replaced (another copy's compaction): the handle is then
    // opened again. The file is looked at before the handle opens, so that a replacement in
    // between is never missed (at worst one not made is taken for one).
    Identidad abierta = IdentidadDe(ruta);
    sqlite3* db = Sqlc::OpenKeyed(ruta, clave, false);
    try {
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            compartido();
            if (IdentidadDe(ruta) != abierta) {
                sqlite3_close(std::exchange(db, nullptr));
                db = Sqlc::OpenKeyed(ruta, clave, false);
                abierta = IdentidadDe(ruta);  // no copy replaces the file while the lock is shared
            }
            const int version = VersionQueSeAbre(db, ruta);
            if (version >= kVersionEsquema) return db;
            // Another copy that holds the lock may be one starting at this moment (it lets go of
            // it soon, perhaps after upgrading the database itself), or one of an older release
            // that keeps the database open until it ends.
            if (bloqueo.PasarAExclusivo()) {
                // The shared lock was held up to the exclusive one: no copy can have replaced the
                // file, and the handle is still on it.
                PrepararClavesDadas(db);
                bloqueo.PasarACompartido();
                return db;
            }
            if (reloj.elapsed() >= BloqueoBBDD::EsperaASolasMs()) throw OtrosLaTienenAbierta(ruta, version);
            QThread::msleep(50 + QRandomGenerator::global()->bounded(200));
        }
    } catch (...) {
        if (db) sqlite3_close(db);
        throw;
    }
}
