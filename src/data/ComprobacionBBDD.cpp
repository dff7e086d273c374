/*
 * Opens the file read-only with the given key, collects every row of the engine's full integrity
 * check as one finding, and closes the connection on success and on any raised error alike.
 */
#include "data/ComprobacionBBDD.h"

#include "data/ErroresBBDD.h"
#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

QStringList ComprobarIntegridadBBDD(const QString& ruta, const QString& clave) {
    sqlite3* db = Sqlc::OpenKeyedSoloLectura(ruta, clave);
    QStringList hallazgos;
    try {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
            throw Sqlc::ErrorFrom(db, sqlite3_errcode(db), {});
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            hallazgos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // Finalized before the step's result is judged, so a step that fails still releases the
        // statement before its error is raised.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw Sqlc::ErrorFrom(db, rc, {});
    } catch (...) {
        Sqlc::Close(db);
        throw;
    }
    Sqlc::Close(db);
    return hallazgos;
}
