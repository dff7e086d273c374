// Builds the first-run database "inicio.mcr" from the versioned schema script, encrypted
// with the installation's key, with the built-in system administrator (password hashed).
//   mkdb <schema.sql> <out.mcr> <key> <admin code> <admin password>
#include "data/cConexion.h"
#include "logon/HashClave.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "uso: mkdb esquema.sql salida.mcr clave usuario contraseña\n");
        return 2;
    }
    const QString schemaPath = QString::fromLocal8Bit(argv[1]);
    const QString outPath = QString::fromLocal8Bit(argv[2]);
    // The database is built under a ".part" name and only renamed to the output name at the end,
    // so any failure before the rename leaves an existing output file untouched.
    const QString tmpPath = outPath + QStringLiteral(".part");
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkdb: no se puede leer %s\n", argv[1]);
        return 1;
    }
    const QString sql = QString::fromUtf8(schema.readAll());
    // Clears a ".part" file left by an earlier failed run, since the error returns below do not
    // delete it.
    QFile::remove(tmpPath);
    try {
        sqlite3* db = Sqlc::OpenKeyed(tmpPath, QString::fromUtf8(argv[3]), true);
        // COMMIT is reached only after both the schema script and the administrator insert
        // succeed.
        Sqlc::Exec(db, QStringLiteral("BEGIN"));
        char* err = nullptr;
        // sqlite3_exec runs the script's statements in order and stops at the first error; the
        // message it allocates must be released with sqlite3_free.
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "mkdb: %s\n", err ? err : "error");
            sqlite3_free(err);
            Sqlc::Close(db);
            return 1;
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Usuarios (CodUsuario, Pasword, Nombre, Permisos, Activo) "
                           "VALUES (?, ?, ?, '1101', -1)",
                           -1, &st, nullptr);
        const QByteArray code = QByteArray(argv[4]);
        const QByteArray hash = CalcularHashClave(QString::fromUtf8(argv[5])).toUtf8();
        const QByteArray name = QStringLiteral("Administrador del sistema").toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time, so the local arrays need not
        // outlive the statement.
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, hash.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.constData(), -1, SQLITE_TRANSIENT);
        // A single-row INSERT reports success as SQLITE_DONE, not SQLITE_ROW.
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "mkdb: %s\n", sqlite3_errmsg(db));
            Sqlc::Close(db);
            return 1;
        }
        Sqlc::Exec(db, QStringLiteral("COMMIT"));
        Sqlc::Close(db);
    } catch (const AppError& e) {
        std::fprintf(stderr, "mkdb: %s\n", e.what());
        return 1;
    }
    // QFile::rename fails if the target exists, so the old output is removed first.
    QFile::remove(outPath);
    if (!QFile::rename(tmpPath, outPath)) {
        std::fprintf(stderr, "mkdb: no se puede escribir %s\n", argv[2]);
        return 1;
    }
    return 0;
}
