#pragma once
// The one road by which SQL reaches the encrypted database. Every value goes in as a bound
// parameter; the statement text never carries data.
#include "base/AppError.h"
#include "data/cRecordset.h"
#include "data/cValores.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <type_traits>

struct sqlite3;


using Params = QVariantList;
using RecordsetPtr = std::unique_ptr<cRecordset>;

// The open database of the run (empty when closed), shared by every cConexion instance.
extern sqlite3* gdbBBDD;

// The schema version this program knows: the one db/schema.sql gives the first-run database
// (PRAGMA user_version). Older databases are brought up to it; a newer one is not opened.
constexpr int kVersionEsquema = 4;

class cConexion {
public:
    // Opens `strPath` with the key `strClave`, closing an open database first. Succeeds
    // (true) or raises AppError with the source "CConexion.OpenConnection"; a failed open
    // also empties gobjConexion. The file's schema version is looked at as it opens, and an
    // older one upgraded or a newer one refused without a change (data/VersionBBDD.h).
    bool openConnection(const QString& strPath, const QString& strClave);
    bool closeConnection();
    // With no database open returns true and leaves `adoResultado` as it was.
    bool openrecordset(RecordsetPtr& adoResultado, const QString& strsql, const Params& params = {});
    bool closerecordset(RecordsetPtr& adoResultado);
    // Runs an action statement. With `blnRecordsAffected` it answers false when no row
    // changed, a clash with an existing key included (the callers retry with a fresh key);
    // without it a key clash raises, so a refused statement is never taken for saved.
    bool Execute(const QString& strsql, bool blnRecordsAffected, const Params& params = {});

    // Execute and openrecordset with the values bound one by one by `valores(cValores&)`
    // instead of a list: for the statements run for every row of an import. Abrir answers a
    // record set without rows when no database is open.
    template <typename F>
    bool Ejecutar(const QString& strsql, bool blnRecordsAffected, F&& valores) {
        return EjecutarCon(strsql, blnRecordsAffected, &Llamar<F>, &valores);
    }
    template <typename F>
    RecordsetPtr Abrir(const QString& strsql, F&& valores) {
        return AbrirCon(strsql, &Llamar<F>, &valores);
    }
    // Abrir for a lookup that mostly finds nothing: no record set at all (nullptr) when the
    // query gives no row, so that such a lookup costs only its statement.
    template <typename F>
    RecordsetPtr AbrirSiHayFilas(const QString& strsql, F&& valores) {
        return AbrirSiHayFilasCon(strsql, &Llamar<F>, &valores);
    }

    // Conveniences over openrecordset for one value of the first row (Null when none).
    QVariant Scalar(const QString& strsql, const Params& params = {});
    bool IsOpen() const;
    // The path of the open database file (empty when none is open).
    QString RutaFichero() const;
    qlonglong LastInsertId() const;

    // Transactions: one per user action. Nested calls join the outer transaction. An import
    // (`importacion`) marks that it holds the write lock for a long run (BloqueoBBDD).
    void BeginTransaction(bool importacion = false);
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const;

    // Savepoints inside the open transaction (`nombre` is a fixed name of the caller, never
    // data). Rolling back to one also forgets that a nested transaction failed after it was
    // set, so the outer transaction may still commit.
    void Savepoint(const char* nombre);
    void ReleaseSavepoint(const char* nombre);
    void RollbackToSavepoint(const char* nombre);

private:
    using Vinculador = void (*)(void* valores, cValores& v);
    template <typename F>
    static void Llamar(void* valores, cValores& v) {
        (*static_cast<std::remove_reference_t<F>*>(valores))(v);
    }
    bool EjecutarCon(const QString& strsql, bool blnRecordsAffected, Vinculador vincular, void* valores);
    RecordsetPtr AbrirCon(const QString& strsql, Vinculador vincular, void* valores);
    RecordsetPtr AbrirSiHayFilasCon(const QString& strsql, Vinculador vincular, void* valores);
    friend RecordsetPtr NuevoRecordset(sqlite3_stmt* stmt, std::function<void()> alCerrar,
                                       std::shared_ptr<const cRecordset::Columnas> columnas, bool enFila);
};

// A record set over a bound statement, on its first row (for cConexion's own use); `enFila`:
// the statement already stands on it.
RecordsetPtr NuevoRecordset(sqlite3_stmt* stmt, std::function<void()> alCerrar,
                            std::shared_ptr<const cRecordset::Columnas> columnas, bool enFila = false);

// Rolls back unless committed; joins an enclosing transaction.
class cTransaccion {
public:
    enum Tipo { Normal, Importacion };  // Importacion: see cConexion::BeginTransaction
    explicit cTransaccion(cConexion& conexion, Tipo tipo = Normal);
    ~cTransaccion();
    void Commit();
    cTransaccion(const cTransaccion&) = delete;
    cTransaccion& operator=(const cTransaccion&) = delete;
private:
    cConexion& m_conexion;
    bool m_done = false;
};

// The process-wide instance, created on first use.
cConexion& gobjConexion();
// Empties gobjConexion (the next use creates a fresh instance).
void LiberarConexion();
bool ExisteConexion();

// Low-level helpers shared with the database maintenance code.
namespace Sqlc {
// Opens `path` keyed with `key`, pinned cipher settings, collations (data/Colaciones.h) and busy timeout.
// `create`: allow creating a new file. Raises AppError (source empty) on failure.
sqlite3* OpenKeyed(const QString& path, const QString& key, bool create);
// The same, for reading only: nothing is ever written to the file, not even the rollback of a
// journal a killed writer left beside it (its first read is refused instead).
sqlite3* OpenKeyedSoloLectura(const QString& path, const QString& key);
void Close(sqlite3* db);
// The schema version of the database's main file (PRAGMA user_version).
int VersionEsquema(sqlite3* db);
// Runs statements without results (no data pasted in; used for fixed SQL text).
void Exec(sqlite3* db, const QString& sql);
// The lock file that tells running copies apart from a file that may be replaced.
QString RutaBloqueo(const QString& dbPath);
// How long a statement waits for another copy's lock before it is refused (3260); tests
// shorten it. <= 0: the default.
int EsperaBloqueoMs();
void FijarEsperaBloqueoMs(int ms);
// A write that finds another copy importing waits past that limit, until the import ends or
// `aviso` gives up: it is called about every 200 ms with the seconds waited (answer false to
// give up: the write is refused as busy), and once with -1 when the wait is over. Without an
// aviso (no window to ask), the usual limit holds.
void FijarAvisoEsperaImportacion(std::function<bool(int segundos)> aviso);
// The error of a database whose folder this user cannot write.
AppError CarpetaSinEscritura(const QString& dbPath, const QString& source);
}  // namespace Sqlc

