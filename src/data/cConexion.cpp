#include "data/cConexion.h"

#include "data/BloqueoBBDD.h"
#include "data/CacheSentencias.h"
#include "data/Colaciones.h"
#include "data/ErroresBBDD.h"
#include "data/VersionBBDD.h"

#include <sqlcipher/sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <unistd.h>

#include <vector>
#include <utility>

sqlite3* gdbBBDD = nullptr;

namespace {
std::unique_ptr<cConexion> g_conexion;
std::unique_ptr<cConexion> g_retirada;  // a released instance whose method may still be running
BloqueoBBDD g_bloqueo;                  // shared lock of the open database
int g_nivelTransaccion = 0;
bool g_soloDeshacer = false;

// The plain ASCII texts of one statement's values, side by side, as UTF-8 (the same bytes):
// bound without a copy of their own when the statement runs at once (Execute), copied by the
// engine for a record set that steps later. Any other text goes the general way.
thread_local std::vector<char> g_textosAscii;

void Bind(sqlite3* db, sqlite3_stmt* stmt, const Params& params, const QString& source, bool alMomento) {
    qsizetype total = 0;
    for (const QVariant& v : params)
        if (v.typeId() == QMetaType::QString) total += static_cast<const QString*>(v.constData())->size();
    // Only statements of ordinary texts: the block stays as large as the largest it served.
    const bool rapido = total <= 65536;
    if (rapido && g_textosAscii.size() < size_t(total)) g_textosAscii.resize(size_t(total));  // no pointer is out yet
    char* libre = g_textosAscii.data();
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        const int pos = i + 1;
        int rc = SQLITE_OK;
        if (rapido && v.typeId() == QMetaType::QString && !v.isNull()) {
            const QString& s = *static_cast<const QString*>(v.constData());
            const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
            const qsizetype n = s.size();
            qsizetype k = 0;
            for (; k < n && u[k] < 0x80; ++k) libre[k] = char(u[k]);
            if (k == n) {
                // The empty text never from the block (which may have no storage yet): a null
                // pointer would bind Null.
                rc = n == 0 ? sqlite3_bind_text(stmt, pos, "", 0, SQLITE_STATIC)
                            : sqlite3_bind_text(stmt, pos, libre, int(n), alMomento ? SQLITE_STATIC : SQLITE_TRANSIENT);
                libre += n;
                if (rc != SQLITE_OK) throw Sqlc::ErrorFrom(db, rc, source);
                continue;
            }
        }
        if (!v.isValid() || v.isNull()) {
            // A null QString is still the empty text: only an invalid QVariant is Null.
            if (v.typeId() == QMetaType::QString) rc = sqlite3_bind_text(stmt, pos, "", 0, SQLITE_STATIC);
            else rc = sqlite3_bind_null(stmt, pos);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, pos, v.toBool() ? -1 : 0);
                break;
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::LongLong:
            case QMetaType::Short: case QMetaType::UShort: case QMetaType::ULong:
                rc = sqlite3_bind_int64(stmt, pos, v.toLongLong());
                break;
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, pos, qlonglong(v.toULongLong()));
                break;
            case QMetaType::Double: case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, pos, v.toDouble());
                break;
            case QMetaType::QDate: {
                const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                rc = sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) throw Sqlc::ErrorFrom(db, rc, source);
    }
}

// `alMomento`: the statement is stepped before any other statement is bound (Execute, Scalar).
void Vincular(sqlite3* db, sqlite3_stmt* stmt, const Params& params, const QString& source, bool alMomento = false) {
    Sqlc::ComprobarNumeroValores(stmt, int(params.size()), source);
    Bind(db, stmt, params, source, alMomento);
}

// How long a statement waits for a lock held by another copy before it is refused.
constexpr int kEsperaBloqueoPorDefecto = 30000;
std::atomic<int> g_esperaBloqueo{kEsperaBloqueoPorDefecto};

std::function<bool(int)> g_avisoImportacion;
bool g_avisoMostrado = false;  // the aviso was called during the current wait

// The engine calls this while another connection holds the lock it needs. Short waits with
// jitter, growing a little: the copies waiting do not retry in step, and none of them sleeps
// so long that the others take every free moment. A wait behind another copy's import goes
// on as long as the import does, while the user lets it.
int EsperarBloqueo(void*, int intento) {
    thread_local QElapsedTimer desde;
    thread_local QElapsedTimer ultimaMirada;
    thread_local bool importando = false;
    if (intento == 0 || !desde.isValid()) {
        desde.start();
        importando = false;
        ultimaMirada.invalidate();
    }
    const qint64 esperado = desde.elapsed();
    if (g_avisoImportacion && esperado >= 200 && (!ultimaMirada.isValid() || ultimaMirada.elapsed() >= 200)) {
        ultimaMirada.start();
        importando = g_bloqueo.ImportacionAjena();
        if (importando) {
            g_avisoMostrado = true;
            if (!g_avisoImportacion(int(esperado / 1000))) return 0;  // the user gave up
        }
    }
    if (esperado >= g_esperaBloqueo && !importando) return 0;
    const int techoUs = intento < 3 ? 500 << intento : 4000;
    QThread::usleep(ulong(techoUs / 4 + int(QRandomGenerator::global()->bounded(quint32(techoUs)))));
    return 1;
}

void FinEspera() {
    if (!g_avisoMostrado) return;
    g_avisoMostrado = false;
    if (g_avisoImportacion) g_avisoImportacion(-1);
}

AppError SinBaseDeDatos(const QString& source) {
    return AppError(ErrNum::SinBaseDeDatos, QStringLiteral("No hay ninguna base de datos abierta."), source);
}
}  // namespace

// ---------------------------------------------------------------------------------------
namespace Sqlc {

QString RutaBloqueo(const QString& dbPath) { return dbPath + QStringLiteral(".lock"); }

int EsperaBloqueoMs() { return g_esperaBloqueo; }
void FijarEsperaBloqueoMs(int ms) { g_esperaBloqueo = ms > 0 ? ms : kEsperaBloqueoPorDefecto; }
void FijarAvisoEsperaImportacion(std::function<bool(int)> aviso) { g_avisoImportacion = std::move(aviso); }

AppError CarpetaSinEscritura(const QString& dbPath, const QString& source) {
    const QString carpeta = QFileInfo(dbPath).absolutePath();
    return AppError(3051,
                    QStringLiteral("No se puede escribir en la carpeta de la base de datos «%1». Compruebe los permisos "
                                   "de la carpeta o consulte con el administrador.")
                        .arg(carpeta),
                    source);
}

void Exec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) throw ErrorFrom(db, rc, {});
}

namespace {

sqlite3* AbrirConClave(const QString& path, const QString& key, int modo) {
    sqlite3* db = nullptr;
    // A connection is used by one thread only (each thread opens its own), so the engine's
    // per-call locking is left out.
    const int flags = modo | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        AppError e = ErrorFrom(nullptr, rc, {});
        sqlite3_close(db);  // never key a handle whose open failed
        throw e;
    }
    try {
        // Pinned settings: the files stay readable by newer releases of the engine.
        Exec(db, QStringLiteral("PRAGMA cipher_default_compatibility = 3"));
        const QByteArray k = key.toUtf8();
        rc = sqlite3_key(db, k.constData(), int(k.size()));
        if (rc != SQLITE_OK) throw ErrorFrom(db, rc, {});
        Exec(db, QStringLiteral("PRAGMA cipher_compatibility = 3"));
        Exec(db, QStringLiteral("PRAGMA cipher_page_size = 1024"));
        Exec(db, QStringLiteral("PRAGMA kdf_iter = 64000"));
        sqlite3_busy_handler(db, &EsperarBloqueo, nullptr);
        Exec(db, QStringLiteral("PRAGMA cache_size = -16000"));
        RegistrarColaciones(db);
        // The first read proves the key: a wrong one answers "not a database".
        Exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

}  // namespace

sqlite3* OpenKeyed(const QString& path, const QString& key, bool create) {
    return AbrirConClave(path, key, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
}

sqlite3* OpenKeyedSoloLectura(const QString& path, const QString& key) {
    return AbrirConClave(path, key, SQLITE_OPEN_READONLY);
}

int VersionEsquema(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA main.user_version", -1, &st, nullptr);
    if (rc != SQLITE_OK) throw ErrorFrom(db, rc, {});
    rc = sqlite3_step(st);
    const int version = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) throw ErrorFrom(db, rc, {});
    return version;
}

void Close(sqlite3* db) {
    if (db) sqlite3_close_v2(db);
}
}  // namespace Sqlc

// ---------------------------------------------------------------------------------------
bool cConexion::openConnection(const QString& strPath, const QString& strClave) {
    try {
        if (gdbBBDD) closeConnection();
        // OpenDatabaseAccess: shared open with the key; a failure discards the instance.
        try {
            if (!QFileInfo::exists(strPath))
                throw AppError(ErrNum::FicheroBBDDNoEncontrado,
                               QStringLiteral("No se encuentra el fichero de la base de datos «%1».").arg(strPath), {});
            // The engine writes its journal beside the file: a folder this user cannot write
            // is no database to work on, and no other user's doing.
            if (::access(QFile::encodeName(QFileInfo(strPath).absolutePath()).constData(), W_OK) != 0)
                throw Sqlc::CarpetaSinEscritura(strPath, {});
            try {
                gdbBBDD = AbrirEnVersionActual(strPath, strClave, g_bloqueo);
            } catch (...) {
                g_bloqueo.SoltarSinRastro();
                throw;
            }
        } catch (const AppError& e) {
            LiberarConexion();
            throw e.WithSource(QStringLiteral("CConexion.OpenDatabaseAccess"));
        }
        return true;
    } catch (const AppError& e) {
        throw e.WithSource(QStringLiteral("CConexion.OpenConnection"));
    }
}

bool cConexion::closeConnection() {
    if (!gdbBBDD) return true;
    if (g_nivelTransaccion > 0) {
        sqlite3_exec(gdbBBDD, "ROLLBACK", nullptr, nullptr, nullptr);
        g_nivelTransaccion = 0;
        g_soloDeshacer = false;
    }
    CacheDeSentencias().Vaciar();
    const int rc = sqlite3_close(gdbBBDD);
    if (rc != SQLITE_OK) throw Sqlc::ErrorFrom(gdbBBDD, rc, QStringLiteral("CConexion.CloseConnection"));
    gdbBBDD = nullptr;
    g_bloqueo.Soltar();
    return true;
}

namespace {
// The record set of a bound statement, on its first row; the statement goes back to the cache
// when the record set ends.
RecordsetPtr RecordsetDe(UsoSentencia& uso, bool enFila = false) {
    sqlite3_stmt* stmt = uso.Stmt();
    EntradaCache entrada = uso.Soltar();
    if (!entrada->columnas) entrada->columnas = cRecordset::Columnas::De(stmt);
    return NuevoRecordset(stmt, [entrada] { CacheSentencias::Devolver(entrada); }, entrada->columnas, enFila);
}

// Steps an action statement to its end: false when `blnRecordsAffected` and no row changed
// (a key clash included); any other error raises.
bool Accion(sqlite3_stmt* stmt, bool blnRecordsAffected, const QString& source) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const int extended = sqlite3_extended_errcode(gdbBBDD);
        const AppError error = Sqlc::ErrorFrom(gdbBBDD, rc, source);
        if (blnRecordsAffected && Sqlc::EsConflictoDeClave(extended)) return false;
        throw error;
    }
    if (blnRecordsAffected) return sqlite3_changes(gdbBBDD) > 0;
    return true;
}
}  // namespace

RecordsetPtr NuevoRecordset(sqlite3_stmt* stmt, std::function<void()> alCerrar,
                            std::shared_ptr<const cRecordset::Columnas> columnas, bool enFila) {
    RecordsetPtr rs(new cRecordset(stmt, std::move(alCerrar), std::move(columnas)));
    if (enFila) rs->m_eof = false;
    else rs->Step();  // the first row; an error raises with the record set's source
    return rs;
}

bool cConexion::openrecordset(RecordsetPtr& adoResultado, const QString& strsql, const Params& params) {
    if (!gdbBBDD) return true;
    const QString source = QStringLiteral("CConexion.openrecordset");
    UsoSentencia uso(strsql, source);
    Vincular(gdbBBDD, uso.Stmt(), params, source);
    adoResultado = RecordsetDe(uso);
    return true;
}

RecordsetPtr cConexion::AbrirCon(const QString& strsql, Vinculador vincular, void* valores) {
    if (!gdbBBDD) return cRecordset::Vacio();
    const QString source = QStringLiteral("CConexion.openrecordset");
    UsoSentencia uso(strsql, source);
    cValores v(uso.Stmt(), source, false, uso.Textos().data(), uso.Textos().size());
    vincular(valores, v);
    v.Terminar();
    return RecordsetDe(uso);
}

bool cConexion::closerecordset(RecordsetPtr& adoResultado) {
    adoResultado.reset();
    return true;
}

bool cConexion::Execute(const QString& strsql, bool blnRecordsAffected, const Params& params) {
    const QString source = QStringLiteral("CConexion.Execute");
    if (!gdbBBDD) throw SinBaseDeDatos(source);
    UsoSentencia uso(strsql, source);
    sqlite3_stmt* stmt = uso.Stmt();
    Vincular(gdbBBDD, stmt, params, source, true);
    return Accion(stmt, blnRecordsAffected, source);
}

RecordsetPtr cConexion::AbrirSiHayFilasCon(const QString& strsql, Vinculador vincular, void* valores) {
    if (!gdbBBDD) return nullptr;
    const QString source = QStringLiteral("CConexion.openrecordset");
    UsoSentencia uso(strsql, source);
    sqlite3_stmt* stmt = uso.Stmt();
    auto paso = [&](bool alMomento) {
        cValores v(stmt, source, alMomento);
        vincular(valores, v);
        v.Terminar();
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw Sqlc::ErrorFrom(gdbBBDD, rc, source);
        return rc == SQLITE_ROW;
    };
    // The first look binds the values where they stand, as a statement run at once does; a
    // query that finds rows outlives that binding, so it starts again with copies of its own.
    if (!paso(true)) return nullptr;  // the statement goes back to the cache unread
    sqlite3_reset(stmt);
    if (!paso(false)) return nullptr;
    return RecordsetDe(uso, true);
}

bool cConexion::EjecutarCon(const QString& strsql, bool blnRecordsAffected, Vinculador vincular, void* valores) {
    const QString source = QStringLiteral("CConexion.Execute");
    if (!gdbBBDD) throw SinBaseDeDatos(source);
    UsoSentencia uso(strsql, source);
    cValores v(uso.Stmt(), source, true);
    vincular(valores, v);
    v.Terminar();
    return Accion(uso.Stmt(), blnRecordsAffected, source);
}

QVariant cConexion::Scalar(const QString& strsql, const Params& params) {
    const QString source = QStringLiteral("CConexion.openrecordset");
    if (!gdbBBDD) throw SinBaseDeDatos(source);
    // The first row's first value straight from the statement: no record set in between.
    UsoSentencia uso(strsql, source);
    sqlite3_stmt* stmt = uso.Stmt();
    Vincular(gdbBBDD, stmt, params, source, true);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return sqlite3_column_count(stmt) > 0 ? cRecordset::Valor(stmt, 0) : QVariant();
    if (rc != SQLITE_DONE) throw Sqlc::ErrorFrom(gdbBBDD, rc, source);
    return {};
}

bool cConexion::IsOpen() const { return gdbBBDD != nullptr; }

QString cConexion::RutaFichero() const {
    const char* ruta = gdbBBDD ? sqlite3_db_filename(gdbBBDD, "main") : nullptr;
    return ruta ? QFile::decodeName(ruta) : QString();
}

qlonglong cConexion::LastInsertId() const { return gdbBBDD ? sqlite3_last_insert_rowid(gdbBBDD) : 0; }

void cConexion::BeginTransaction(bool importacion) {
    if (!gdbBBDD) throw SinBaseDeDatos(QStringLiteral("CConexion.BeginTrans"));
    if (g_nivelTransaccion == 0) {
        // The writers' turn first: the copies waiting to write take the database in turn. Those
        // waiting behind another copy's import wait for as long as it lasts (see EsperarBloqueo).
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            if (g_bloqueo.TomarTurno(g_avisoImportacion ? 200 : int(g_esperaBloqueo))) break;
            const bool importando = g_avisoImportacion && g_bloqueo.ImportacionAjena();
            if (importando) g_avisoMostrado = true;
            if (importando ? !g_avisoImportacion(int(reloj.elapsed() / 1000)) : reloj.elapsed() >= g_esperaBloqueo) {
                FinEspera();
                throw AppError(ErrNum::RegistroBloqueado, QStringLiteral("La base de datos está bloqueada por otro usuario."),
                               QStringLiteral("CConexion.BeginTrans"));
            }
        }
        try {
            Sqlc::Exec(gdbBBDD, QStringLiteral("BEGIN IMMEDIATE"));
        } catch (const AppError& e) {
            g_bloqueo.SoltarTurno();
            FinEspera();
            throw e.WithSource(QStringLiteral("CConexion.BeginTrans"));
        }
        g_bloqueo.SoltarTurno();
        FinEspera();
        if (importacion) g_bloqueo.MarcarImportacion();
        g_soloDeshacer = false;
    }
    ++g_nivelTransaccion;
}

void cConexion::CommitTransaction() {
    if (g_nivelTransaccion <= 0) return;
    if (--g_nivelTransaccion > 0) return;
    if (g_soloDeshacer) {
        g_soloDeshacer = false;
        sqlite3_exec(gdbBBDD, "ROLLBACK", nullptr, nullptr, nullptr);
        g_bloqueo.DesmarcarImportacion();
        throw AppError(3034, QStringLiteral("La operación se ha cancelado y no se ha grabado nada."), QStringLiteral("CConexion.CommitTrans"));
    }
    try {
        Sqlc::Exec(gdbBBDD, QStringLiteral("COMMIT"));
    } catch (const AppError& e) {
        sqlite3_exec(gdbBBDD, "ROLLBACK", nullptr, nullptr, nullptr);
        g_bloqueo.DesmarcarImportacion();
        throw e.WithSource(QStringLiteral("CConexion.CommitTrans"));
    }
    g_bloqueo.DesmarcarImportacion();
}

void cConexion::RollbackTransaction() {
    if (g_nivelTransaccion <= 0) return;
    if (--g_nivelTransaccion > 0) {
        g_soloDeshacer = true;  // the outer transaction will not commit
        return;
    }
    g_soloDeshacer = false;
    if (gdbBBDD) sqlite3_exec(gdbBBDD, "ROLLBACK", nullptr, nullptr, nullptr);
    g_bloqueo.DesmarcarImportacion();
}

bool cConexion::InTransaction() const { return g_nivelTransaccion > 0; }

void cConexion::Savepoint(const char* nombre) {
    if (!gdbBBDD) throw SinBaseDeDatos(QStringLiteral("CConexion.Savepoint"));
    Sqlc::Exec(gdbBBDD, QStringLiteral("SAVEPOINT ") + QLatin1String(nombre));
}

void cConexion::ReleaseSavepoint(const char* nombre) {
    if (!gdbBBDD) throw SinBaseDeDatos(QStringLiteral("CConexion.Savepoint"));
    Sqlc::Exec(gdbBBDD, QStringLiteral("RELEASE ") + QLatin1String(nombre));
}

void cConexion::RollbackToSavepoint(const char* nombre) {
    if (!gdbBBDD) throw SinBaseDeDatos(QStringLiteral("CConexion.Savepoint"));
    Sqlc::Exec(gdbBBDD, QStringLiteral("ROLLBACK TO ") + QLatin1String(nombre));
    Sqlc::Exec(gdbBBDD, QStringLiteral("RELEASE ") + QLatin1String(nombre));
    g_soloDeshacer = false;
}

cTransaccion::cTransaccion(cConexion& conexion, Tipo tipo) : m_conexion(conexion) {
    m_conexion.BeginTransaction(tipo == Importacion);
}

cTransaccion::~cTransaccion() {
    if (!m_done) m_conexion.RollbackTransaction();
}

void cTransaccion::Commit() {
    m_done = true;
    m_conexion.CommitTransaction();
}

// ---------------------------------------------------------------------------------------
cConexion& gobjConexion() {
    if (!g_conexion) g_conexion = std::make_unique<cConexion>();
    return *g_conexion;
}

void LiberarConexion() {
    if (g_conexion) g_retirada = std::move(g_conexion);
}

bool ExisteConexion() { return g_conexion != nullptr; }
