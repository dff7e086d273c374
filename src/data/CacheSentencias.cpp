#include "data/CacheSentencias.h"

#include "base/AppError.h"
#include "data/ErroresBBDD.h"

#include <sqlcipher/sqlite3.h>

namespace {
CacheSentencias g_cache;

// The kept copy of a text shares its characters: the same characters need no comparing.
bool MismoTexto(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

sqlite3_stmt* Compilar(sqlite3* db, const QString& sql, const QString& source) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK) throw Sqlc::ErrorFrom(db, rc, source);
    if (!stmt) throw AppError(ErrNum::ErrorSql, QStringLiteral("La instrucción SQL está vacía."), source);
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(stmt);
        throw AppError(ErrNum::ErrorSql, QStringLiteral("Se esperaba una sola instrucción SQL."), source);
    }
    return stmt;
}
}  // namespace

CacheSentencias& CacheDeSentencias() { return g_cache; }

EntradaCache CacheSentencias::Obtener(sqlite3* db, const QString& sql, const QString& source) {
    // The same text object comes back again and again (a literal run in a loop): it is found
    // by its address, confirmed by its text, before its text is hashed.
    EntradaCache cacheada;
    if (auto r = m_porDireccion.find(sql.constData()); r != m_porDireccion.end() && MismoTexto(r->second.texto, sql)) {
        cacheada = r->second.entrada;
    } else if (auto it = m_sentencias.find(sql); it != m_sentencias.end()) {
        cacheada = it->second;
        Recordar(sql, cacheada);
    }
    if (cacheada && !cacheada->enUso) {
        cacheada->enUso = true;
        return cacheada;
    }
    auto entrada = std::make_shared<SentenciaCacheada>();
    entrada->stmt = Compilar(db, sql, source);
    entrada->enUso = true;
    if (cacheada) {
        entrada->huerfana = true;  // the cached one is busy: this one is for a single use
    } else {
        if (m_sentencias.size() >= kMaximo) Vaciar();
        m_sentencias.emplace(sql, entrada);
        Recordar(sql, entrada);
    }
    return entrada;
}

void CacheSentencias::Devolver(const EntradaCache& entrada) {
    if (entrada->huerfana) {
        sqlite3_finalize(entrada->stmt);
        entrada->stmt = nullptr;
        return;
    }
    // Its values stay bound until the next use binds every one of them again (cValores and
    // Vincular check the count), so they are not cleared one by one here.
    sqlite3_reset(entrada->stmt);
    entrada->enUso = false;
}

void CacheSentencias::Vaciar() {
    for (auto& [sql, entrada] : m_sentencias) {
        if (entrada->enUso) {
            entrada->huerfana = true;
        } else {
            sqlite3_finalize(entrada->stmt);
            entrada->stmt = nullptr;
        }
    }
    m_sentencias.clear();
    m_porDireccion.clear();
}

void CacheSentencias::Recordar(const QString& sql, const EntradaCache& entrada) {
    if (m_porDireccion.size() >= 2 * kMaximo) m_porDireccion.clear();  // texts built afresh each time
    m_porDireccion[sql.constData()] = PorDireccion{sql, entrada};
}
