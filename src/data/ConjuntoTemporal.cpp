#include "data/ConjuntoTemporal.h"

#include "base/AppError.h"
#include "data/ErroresBBDD.h"
#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>

namespace {
const QString kFuente = QStringLiteral("ConjuntoTemporal");
}

ConjuntoTemporal::ConjuntoTemporal() {
    // A name of its own in the temporary folder (the file is made by the engine below).
    {
        QTemporaryFile nombre(QDir(QDir::tempPath()).filePath(QStringLiteral("ventalio-claves-XXXXXX")));
        if (!nombre.open())
            throw AppError(ErrNum::ErrorSql, QStringLiteral("No se puede crear un fichero temporal."), kFuente);
        m_ruta = nombre.fileName();
        nombre.setAutoRemove(false);
    }
    const int rc = sqlite3_open_v2(QFile::encodeName(m_ruta).constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        if (rc != SQLITE_OK) throw Sqlc::ErrorFrom(m_db, rc, kFuente);
        // A raw key of 256 random bits: nothing to derive, nobody else to know it.
        QByteArray clave = "x'";
        for (int i = 0; i < 8; ++i)
            clave += QByteArray::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
        clave += "'";
        if (sqlite3_key(m_db, clave.constData(), int(clave.size())) != SQLITE_OK)
            throw Sqlc::ErrorFrom(m_db, SQLITE_ERROR, kFuente);
        // Read back by nobody else and thrown away with the run: large pages without a
        // checksum of their own, no journal, no wait for the disk; a fixed cache.
        Sqlc::Exec(m_db, QStringLiteral("PRAGMA cipher_page_size = 4096"));
        Sqlc::Exec(m_db, QStringLiteral("PRAGMA cipher_use_hmac = OFF"));
        Sqlc::Exec(m_db, QStringLiteral("PRAGMA journal_mode = OFF"));
        Sqlc::Exec(m_db, QStringLiteral("PRAGMA synchronous = OFF"));
        Sqlc::Exec(m_db, QStringLiteral("PRAGMA cache_size = -1024"));
        Sqlc::Exec(m_db, QStringLiteral("CREATE TABLE Claves (Clave BLOB PRIMARY KEY) WITHOUT ROWID"));
        // One transaction for the file's whole life: no commit (and no rereading of the file's
        // header) after every key; pages go to the file only when the cache is full.
        Sqlc::Exec(m_db, QStringLiteral("BEGIN EXCLUSIVE"));
        if (sqlite3_prepare_v2(m_db, "INSERT OR IGNORE INTO Claves (Clave) VALUES (?)", -1, &m_anadir, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v2(m_db, "SELECT 1 FROM Claves WHERE Clave = ?", -1, &m_buscar, nullptr) != SQLITE_OK)
            throw Sqlc::ErrorFrom(m_db, sqlite3_errcode(m_db), kFuente);
    } catch (...) {
        sqlite3_finalize(m_anadir);
        sqlite3_finalize(m_buscar);
        sqlite3_close(m_db);
        QFile::remove(m_ruta);
        throw;
    }
}

ConjuntoTemporal::~ConjuntoTemporal() {
    sqlite3_finalize(m_anadir);
    sqlite3_finalize(m_buscar);
    sqlite3_close(m_db);
    QFile::remove(m_ruta);
}

bool ConjuntoTemporal::Anadir(QByteArrayView bytes) {
    sqlite3_bind_blob(m_anadir, 1, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_anadir);
    sqlite3_reset(m_anadir);
    if (rc != SQLITE_DONE) throw Sqlc::ErrorFrom(m_db, rc, kFuente);
    return sqlite3_changes(m_db) > 0;
}

bool ConjuntoTemporal::Contiene(QByteArrayView bytes) const {
    sqlite3_bind_blob(m_buscar, 1, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_buscar);
    sqlite3_reset(m_buscar);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw Sqlc::ErrorFrom(m_db, rc, kFuente);
    return rc == SQLITE_ROW;
}
