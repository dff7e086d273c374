#pragma once
// The connection's compiled statements, kept for reuse (for cConexion's own use): the data
// classes run the same few texts over and over (key lookups, inserts, imports). A statement
// still in use (an open record set) is never handed out twice; one dropped from the cache while
// in use is finalized by its user.
#include "data/cRecordset.h"

#include <QString>

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;
extern sqlite3* gdbBBDD;

struct SentenciaCacheada {
    sqlite3_stmt* stmt = nullptr;
    // The plain texts of a record set's values, bound from here: the room lives as long as the
    // statement, and only its user binds into it.
    std::array<char, 256> textos;
    bool enUso = false;
    bool huerfana = false;  // no longer in the cache: finalize when given back
    std::shared_ptr<const cRecordset::Columnas> columnas;  // read at its first record set
};
using EntradaCache = std::shared_ptr<SentenciaCacheada>;

class CacheSentencias {
public:
    // The statement of `sql`, compiled now when the cache has none free.
    EntradaCache Obtener(sqlite3* db, const QString& sql, const QString& source);
    // Gives a statement back: reset for its next use, or finalized when it left the cache.
    static void Devolver(const EntradaCache& entrada);
    // Finalizes every statement not in use; those in use are finalized by their users.
    void Vaciar();

private:
    // The kept copy holds the text alive, so no other text can take its address meanwhile.
    struct PorDireccion {
        QString texto;
        EntradaCache entrada;
    };
    void Recordar(const QString& sql, const EntradaCache& entrada);

    static constexpr size_t kMaximo = 128;
    std::unordered_map<QString, EntradaCache> m_sentencias;
    std::unordered_map<const QChar*, PorDireccion> m_porDireccion;
};

// The cache of the open connection.
CacheSentencias& CacheDeSentencias();

// Hands a cached statement back however the caller leaves.
class UsoSentencia {
public:
    UsoSentencia(const QString& sql, const QString& source) : m_entrada(CacheDeSentencias().Obtener(gdbBBDD, sql, source)) {}
    ~UsoSentencia() {
        if (m_entrada) CacheSentencias::Devolver(m_entrada);
    }
    sqlite3_stmt* Stmt() const { return m_entrada->stmt; }
    std::array<char, 256>& Textos() const { return m_entrada->textos; }
    EntradaCache Soltar() { return std::exchange(m_entrada, nullptr); }
    UsoSentencia(const UsoSentencia&) = delete;
    UsoSentencia& operator=(const UsoSentencia&) = delete;

private:
    EntradaCache m_entrada;
};
