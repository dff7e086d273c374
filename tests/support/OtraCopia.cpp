/*
 * Gives a test a second SQLite connection to the program's database, opened with the program's
 * key, that runs statements straight through sqlite3 and throws std::runtime_error whenever a
 * prepare or step is refused. Preparar compiles and binds each statement, Ejecutar and Valor step
 * it once and finalize it, and Volcado steps through whole tables. BorrarRemesa and CrearRemesa
 * are built only from Ejecutar and Valor calls. The connection opens in the constructor and closes
 * in the destructor, and copying is deleted, so one object owns one handle.
 */
#include "support/OtraCopia.h"

#include "app/Globals.h"
#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

#include <QStringList>

#include <stdexcept>

namespace {

// Binds by position: value i goes to placeholder i + 1, because SQLite counts parameters from 1.
// Anything that is not Null, a string or a double is bound as a 64-bit integer. A prepare failure
// throws before there is a statement to finalize; on success the caller owns the statement and
// must finalize it.
sqlite3_stmt* Preparar(sqlite3* db, const QString& sql, const QVariantList& valores) {
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("otra copia: ") + sqlite3_errmsg(db));
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        if (v.isNull()) {
            sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::QString) {
            // SQLITE_TRANSIENT makes SQLite copy the text, since the temporary QByteArray is
            // destroyed at the end of this statement.
            sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, i + 1, v.toDouble());
        } else {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
    return st;
}

}  // namespace

// gstrPwdBBDD is read at construction, so the test database must already have set it.
OtraCopia::OtraCopia(const QString& ruta) : m_db(Sqlc::OpenKeyed(ruta, gstrPwdBBDD, false)) {}

OtraCopia::~OtraCopia() { Sqlc::Close(m_db); }

int OtraCopia::Ejecutar(const QString& sql, const QVariantList& valores) {
    sqlite3_stmt* st = Preparar(m_db, sql, valores);
    // Only one step, so a SELECT here yields at most its first row; SQLITE_ROW counts as success
    // alongside SQLITE_DONE.
    const int rc = sqlite3_step(st);
    // The statement is finalized before the check so it is released on the throwing path too.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(std::string("otra copia: ") + sqlite3_errmsg(m_db));
    return sqlite3_changes(m_db);
}

QVariant OtraCopia::Valor(const QString& sql, const QVariantList& valores) {
    sqlite3_stmt* st = Preparar(m_db, sql, valores);
    QVariant v;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // An integer becomes a qlonglong, a real a double, and text or a blob UTF-8 text; a NULL
        // column leaves v invalid, the same as no row at all.
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(st, 0)); break;
        case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
        default: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(std::string("otra copia: ") + sqlite3_errmsg(m_db));
    return v;
}

QString OtraCopia::Volcado(std::initializer_list<const char*> tablas) {
    QString out;
    for (const char* t : tablas) {
        out += QLatin1String(t) + QLatin1String(":\n");
        // The table name is pasted into the SQL, not bound. Ordering by the first two columns
        // makes the dump independent of storage order, which assumes every table listed has at
        // least two columns.
        sqlite3_stmt* st = Preparar(m_db, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)), {});
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList campos;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                // NULL is written as "~" so it differs from an empty text.
                case SQLITE_NULL: campos << QStringLiteral("~"); break;
                case SQLITE_INTEGER: campos << QString::number(qlonglong(sqlite3_column_int64(st, i))); break;
                case SQLITE_FLOAT: {
                    // As cRecordset::Text: a whole number without its decimals.
                    const double d = sqlite3_column_double(st, i);
                    // For example 12.0 is written "12", while 12.5 goes through QVariant and is
                    // written "12.5".
                    campos << (d == double(qlonglong(d)) ? QString::number(qlonglong(d)) : QVariant(d).toString());
                    break;
                }
                default: campos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                }
            }
            // Each row is one line, indented two spaces, with its fields joined by '|'.
            out += QStringLiteral("  ") + campos.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
        sqlite3_finalize(st);
        // The loop stops at the first step that is not a row; anything other than SQLITE_DONE
        // throws after the statement is finalized.
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("otra copia: ") + sqlite3_errmsg(m_db));
    }
    return out;
}

bool OtraCopia::BorrarRemesa(double id) {
    // BEGIN IMMEDIATE takes the write lock at once, so all the deletes below land together at
    // COMMIT.
    Ejecutar(QStringLiteral("BEGIN IMMEDIATE"));
    const QString talones = QStringLiteral("(SELECT IdTalon FROM Talones WHERE IdRemesa = ?)");
    // Rows that point at the documents go first, while Talones still lists the documents this
    // subquery needs to find.
    Ejecutar(QStringLiteral("DELETE FROM Multireferencia WHERE IdTalon IN ") + talones, {id});
    Ejecutar(QStringLiteral("DELETE FROM LogImportaciones WHERE IdRemesa = ? OR IdTalon IN ") + talones, {id, id});
    Ejecutar(QStringLiteral("DELETE FROM Talones WHERE IdRemesa = ?"), {id});
    Ejecutar(QStringLiteral("DELETE FROM Remesas_Historico WHERE IdRemesa = ?"), {id});
    // True only when exactly one Remesas row was deleted.
    const bool borrada = Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = ?"), {id}) == 1;
    Ejecutar(QStringLiteral("COMMIT"));
    return borrada;
}

double OtraCopia::CrearRemesa(const QString& idOrdenante, const QString& tipo, const QString& descripcion) {
    // The key is computed inside the insert: with no rows IFNULL gives 0 + 1 = 1. With keys 1, 2,
    // 3 stored and 3 deleted, MAX is 2, so 3 is given again. The bound values follow the column
    // order Idordenante, Descripcion, IdTipo.
    Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                            " SELECT IFNULL(MAX(IdRemesa), 0) + 1, ?, ?, '2026-12-01', '2026-12-20', ?, 0 FROM Remesas"),
             {idOrdenante, descripcion, tipo});
    // The key is read back as the highest stored, which is the row just inserted.
    return Valor(QStringLiteral("SELECT MAX(IdRemesa) FROM Remesas")).toDouble();
}
