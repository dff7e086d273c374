/*
 * Hooks an SQLite statement trace onto the program's connection. The callback filters statements,
 * counts down write beginnings, and runs the action once, at the chosen one. It records whether
 * the action finished or the text it threw. The destructor clears the trace.
 */
#include "support/AntesDeEscribir.h"

#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

#include <exception>

namespace {

// Whether the statement starts a transaction or writes: its first word.
bool Escribe(const char* sql) {
    // Only the first space-separated word counts, upper-cased, so a statement beginning with WITH
    // is never taken as a write.
    const QString palabra = QString::fromUtf8(sql).trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    for (const char* w : {"BEGIN", "SAVEPOINT", "INSERT", "UPDATE", "DELETE", "REPLACE"})
        if (palabra == QLatin1String(w)) return true;
    return false;
}

}  // namespace

AntesDeEscribir::AntesDeEscribir(std::function<void()> accion, int vez) : m_accion(std::move(accion)), m_vez(vez) {
    sqlite3_trace_v2(gdbBBDD, SQLITE_TRACE_STMT, &AntesDeEscribir::Traza, this);
}

AntesDeEscribir::~AntesDeEscribir() {
    if (gdbBBDD) sqlite3_trace_v2(gdbBBDD, 0, nullptr, nullptr);
}

int AntesDeEscribir::Traza(unsigned tipo, void* yo, void* sentencia, void* texto) {
    auto* self = static_cast<AntesDeEscribir*>(yo);
    // m_llamada is set before the action runs, so it fires at most once, even for statements
    // traced while it runs.
    if (tipo != SQLITE_TRACE_STMT || self->m_llamada) return 0;
    // Only a statement of the program's own (not one a trigger runs), outside a transaction.
    const char* sql = static_cast<const char*>(texto);
    if (!sql || (sql[0] == '-' && sql[1] == '-') || !sqlite3_get_autocommit(sqlite3_db_handle(static_cast<sqlite3_stmt*>(sentencia))))
        return 0;
    // With vez 2, the first write beginning only decrements to 1, and the second reaches 0 and
    // fires.
    if (!Escribe(sql) || --self->m_vez > 0) return 0;
    self->m_llamada = true;
    try {
        self->m_accion();
        self->m_hecho = true;
    } catch (const std::exception& e) {
        self->m_error = QString::fromUtf8(e.what());
    } catch (...) {
        self->m_error = QStringLiteral("error");
    }
    return 0;
}
