/*
 * Turns an engine result code into an AppError. It first recovers a sharper cause hidden behind a
 * plain error or an I/O error, then picks the program's number and Spanish message from the
 * primary code.
 */
#include "data/ErroresBBDD.h"

#include "base/AppError.h"

#include <sqlcipher/sqlite3.h>

#include <cerrno>

namespace Sqlc {

// Takes the extended code: a primary SQLITE_CONSTRAINT on its own matches neither.
bool EsConflictoDeClave(int extended) {
    return extended == SQLITE_CONSTRAINT_PRIMARYKEY || extended == SQLITE_CONSTRAINT_UNIQUE;
}

// Compares the statement's placeholder count with the values given; three placeholders and two
// values raise "espera 3 valores y recibe 2".
void ComprobarNumeroValores(sqlite3_stmt* stmt, int valores, const QString& source) {
    if (sqlite3_bind_parameter_count(stmt) != valores)
        throw AppError(ErrNum::ErrorSql,
                       QStringLiteral("La instrucción SQL espera %1 valores y recibe %2.")
                           .arg(sqlite3_bind_parameter_count(stmt))
                           .arg(valores),
                       source);
}

AppError ErrorFrom(sqlite3* db, int rc, const QString& source) {
    // With a handle, the extended code and message come from the connection; without one (a failed
    // open), `rc` itself and the engine's standard text for it are used.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString detalle = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Errors of a step inside an engine function (the compaction's export) arrive as a plain
    // error carrying the engine's own text for the real cause.
    if ((rc & 0xff) == SQLITE_ERROR) {
        // A match needs the message to equal the engine's standard text for that code exactly.
        for (int causa : {SQLITE_FULL, SQLITE_IOERR, SQLITE_READONLY, SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_CANTOPEN, SQLITE_BUSY})
            if (detalle == QString::fromUtf8(sqlite3_errstr(causa))) rc = causa;
    }
    // An I/O failure whose system error is no space left or an exceeded quota is reported as a
    // full disk.
    if ((rc & 0xff) == SQLITE_IOERR && db) {
        const int sistema = sqlite3_system_errno(db);
        if (sistema == ENOSPC || sistema == EDQUOT) rc = SQLITE_FULL;
    }
    // The switch looks at the low byte only; a code not listed, such as an I/O error, keeps `rc`
    // as the error number and shows the extended code in the message.
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
        return AppError(ErrNum::FicheroBBDDNoEncontrado, QStringLiteral("No se pudo abrir el fichero de la base de datos."), source);
    case SQLITE_NOTADB:
        return AppError(ErrNum::ContrasenaNoValida,
                        QStringLiteral("La contraseña de la base de datos no es válida o el fichero no es una base de datos."), source);
    case SQLITE_BUSY: case SQLITE_LOCKED:
        return AppError(ErrNum::RegistroBloqueado, QStringLiteral("La base de datos está bloqueada por otro usuario."), source);
    case SQLITE_CONSTRAINT:
        if (EsConflictoDeClave(extended))
            return AppError(ErrNum::ClaveDuplicada,
                            QStringLiteral("No se realizaron los cambios porque crearían valores duplicados en la clave."), source);
        if (extended == SQLITE_CONSTRAINT_NOTNULL)
            return AppError(3314, QStringLiteral("Un campo obligatorio no tiene valor (%1).").arg(detalle), source);
        return AppError(3317, QStringLiteral("Los cambios no cumplen una regla de la tabla (%1).").arg(detalle), source);
    case SQLITE_CORRUPT:
        return AppError(3049, QStringLiteral("La base de datos está dañada."), source);
    case SQLITE_READONLY:
        // This is the case of an unfinished write's journal beside a file opened read-only.
        if (extended == SQLITE_READONLY_ROLLBACK)
            return AppError(3051,
                            QStringLiteral("La base de datos tiene a su lado el diario de una escritura que no "
                                           "terminó, y se ha abierto solo para leer: no se ha deshecho ni leído. "
                                           "Ábrala con el programa, que la deshace."),
                            source);
        return AppError(3051, QStringLiteral("No se puede escribir en la base de datos."), source);
    case SQLITE_FULL:
        return AppError(3035, QStringLiteral("No queda espacio libre en el disco. Libere espacio y vuelva a intentarlo."), source);
    case SQLITE_ERROR: case SQLITE_RANGE: case SQLITE_MISMATCH:
        return AppError(ErrNum::ErrorSql, QStringLiteral("Error en la instrucción SQL: %1").arg(detalle), source);
    default:
        return AppError(rc, QStringLiteral("Error de la base de datos (%1): %2").arg(extended).arg(detalle), source);
    }
}

}  // namespace Sqlc
