#include "data/cValores.h"

#include "base/AppError.h"
#include "data/Consultas.h"
#include "data/ErroresBBDD.h"

#include <sqlcipher/sqlite3.h>

#include <cstring>

namespace {
// The plain ASCII texts of the statement being bound, side by side as UTF-8 (the same bytes),
// bound without a copy of their own when the statement is stepped at once. A text that does
// not fit, or is not plain ASCII, goes the general way (copied by the engine).
constexpr std::size_t kBloque = 65536;
thread_local char g_bloque[kBloque];
// The same for a statement stepped later (a record set): the engine copies each text as it is
// bound, so one text's room serves the next.
constexpr qsizetype kCopia = 1024;
thread_local char g_copia[kCopia];

// The text's UTF-8 bytes into `destino` when it is plain ASCII ("|" as "/", as stored). The
// copy goes on to the end before the text is judged, so that it runs without a branch.
bool CopiarAscii(const QString& s, char* destino) {
    const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());  // its length bounds it: no terminator needed
    const qsizetype n = s.size();
    char16_t todos = 0;
    for (qsizetype k = 0; k < n; ++k) {
        todos |= u[k];
        destino[k] = char(u[k]);
    }
    if (todos >= 0x80) return false;
    for (char* p = destino; (p = static_cast<char*>(std::memchr(p, '|', size_t(destino + n - p)))) != nullptr;) *p++ = '/';
    return true;
}
}  // namespace

cValores::cValores(sqlite3_stmt* stmt, const QString& source, bool alMomento, char* sitio, std::size_t cabida)
    : m_stmt(stmt), m_source(source), m_alMomento(alMomento), m_sitio(sitio), m_cabida(cabida) {}

void cValores::Comprobar(int rc) const {
    if (rc != SQLITE_OK) throw Sqlc::ErrorFrom(sqlite3_db_handle(m_stmt), rc, m_source);
}

void cValores::Terminar() const { Sqlc::ComprobarNumeroValores(m_stmt, m_pos, m_source); }

cValores& cValores::Texto(const QString& s) {
    const int pos = ++m_pos;
    const qsizetype n = s.size();
    if (n == 0) {
        Comprobar(sqlite3_bind_text(m_stmt, pos, "", 0, SQLITE_STATIC));
        return *this;
    }
    if (m_alMomento) {
        char* libre = g_bloque + m_usado;
        if (m_usado + std::size_t(n) <= kBloque && CopiarAscii(s, libre)) {
            m_usado += std::size_t(n);
            Comprobar(sqlite3_bind_text(m_stmt, pos, libre, int(n), SQLITE_STATIC));
            return *this;
        }
    } else if (m_sitio && m_usado + std::size_t(n) <= m_cabida && CopiarAscii(s, m_sitio + m_usado)) {
        Comprobar(sqlite3_bind_text(m_stmt, pos, m_sitio + m_usado, int(n), SQLITE_STATIC));
        m_usado += std::size_t(n);
        return *this;
    } else if (n <= kCopia && CopiarAscii(s, g_copia)) {
        Comprobar(sqlite3_bind_text(m_stmt, pos, g_copia, int(n), SQLITE_TRANSIENT));
        return *this;
    }
    const QByteArray t = NormalizarTextoBBDD(s).toUtf8();
    Comprobar(sqlite3_bind_text(m_stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT));
    return *this;
}

cValores& cValores::TextoONull(const QString& s) { return s.isEmpty() ? Nulo() : Texto(s); }

cValores& cValores::Numero(double v) {
    Comprobar(sqlite3_bind_double(m_stmt, ++m_pos, v));
    return *this;
}

cValores& cValores::Entero(qint64 v) {
    Comprobar(sqlite3_bind_int64(m_stmt, ++m_pos, v));
    return *this;
}

cValores& cValores::Nulo() {
    Comprobar(sqlite3_bind_null(m_stmt, ++m_pos));
    return *this;
}

cValores& cValores::Importe(qint64 centimos) { return Numero(double(centimos) / 100.0); }

cValores& cValores::Fecha(const QDate& fecha) {
    if (!fecha.isValid()) return Nulo();
    const QByteArray t = fecha.toString(Qt::ISODate).toUtf8();
    Comprobar(sqlite3_bind_text(m_stmt, ++m_pos, t.constData(), int(t.size()), SQLITE_TRANSIENT));
    return *this;
}
