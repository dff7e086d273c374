#pragma once
// What the two import benches share on top of bench/Banco.h: each road's own copy of the
// prepared database, what a road leaves behind as one digest (every row of every table an
// import writes, ids included, and the err file beside the input), a window that answers the
// run's questions, and the err file written the way a fair road writes it (a temporary file
// in the same folder, synced, renamed over the old one).
#include "Banco.h"

#include "app/CodePages.h"
#include "app/Globals.h"
#include "data/ClaveSiguiente.h"
#include "data/cConexion.h"
#include "importacion/ContextoImportacion.h"
#include "importacion/SalidaImportacion.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace BancoImportacion {

using Reloj = std::chrono::steady_clock;
inline double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

// The run's context of both benches: the company, the day, and the amount limits (3,000 euros).
inline ContextoImportacion ContextoBanco(const QString& empresa, const QDate& hoy) {
    ContextoImportacion ctx;
    ctx.idOrdenanteSesion = empresa;
    ctx.hoy = hoy;
    ctx.importeTruncable = 3000;
    ctx.strImporteTruncable = QStringLiteral("3.000");
    ctx.strImporteValidacion = QStringLiteral("3000");
    return ctx;
}

// Every table an import run writes (ClavesDadas by the triggers of its deletions).
inline const char* const kTablas[] = {"Remesas",         "Ordenantes",         "Cuentas_Ordenantes",
                                      "ordenantes_Usuarios", "Cuentas_ordenantes_Usuarios", "Clientes",
                                      "Cuentas_Cliente", "Talones",            "Multireferencia",
                                      "LogImportaciones", "ClavesDadas"};

// A copy of the prepared database `base` for one road, named `nombre` in `dir`.
inline QString Copia(const QString& dir, const char* base, const char* nombre) {
    const QString ruta = QDir(dir).filePath(QLatin1String(nombre));
    QFile::remove(ruta);
    if (!QFile::copy(QDir(dir).filePath(QLatin1String(base)), ruta)) {
        std::fprintf(stderr, "no se puede copiar %s\n", base);
        std::exit(1);
    }
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

// The first-run database with `preparar` run on it, saved as `nombre` in `dir`.
template <typename F>
void BasePreparada(const QString& dir, const char* nombre, F&& preparar) {
    const QString ruta = QDir(dir).filePath(QLatin1String(nombre));
    QFile::remove(ruta);
    QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), ruta);
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    gobjConexion().openConnection(ruta, gstrPwdBBDD);
    preparar(gobjConexion());
    gobjConexion().closeConnection();
}

// Digest of every row of the import's tables, whatever their order: each row's values with
// their storage classes hashed (FNV-1a, 64 bits, seeded by the table's name) and the row
// hashes summed, so no sort is needed; then the err file's bytes. The database and the err
// file are removed afterwards (moved into the folder BANCO_CONSERVAR names, when it is set:
// to see why two roads differ).
inline QByteArray Huella(const QString& ruta, const QString& err) {
    sqlite3* db = Sqlc::OpenKeyed(ruta, gstrPwdBBDD, false);
    QCryptographicHash h(QCryptographicHash::Sha1);
    qint64 filas = 0;
    for (const char* tabla : kTablas) {
        auto fnv = [](quint64 x, const char* p, size_t n) {
            for (size_t i = 0; i < n; ++i) x = (x ^ static_cast<unsigned char>(p[i])) * 1099511628211ULL;
            return x;
        };
        const quint64 semilla = fnv(14695981039346656037ULL, tabla, std::strlen(tabla));
        quint64 suma = 0;
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT * FROM ") + tabla;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++filas;
            quint64 x = semilla;
            for (int i = 0; i < n; ++i) {
                const char tipo = char('0' + sqlite3_column_type(st, i));
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                x = fnv(x, &tipo, 1);
                x = fnv(x, texto ? texto : "", texto ? size_t(sqlite3_column_bytes(st, i)) : 0);
                x = fnv(x, "|", 1);
            }
            suma += x;
        }
        sqlite3_finalize(st);
        h.addData(QByteArrayView(tabla));
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&suma), sizeof suma));
    }
    Sqlc::Close(db);
    QFile f(err);
    qint64 bytes = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (QByteArray bloque; !(bloque = f.read(65536)).isEmpty(); bytes += bloque.size()) h.addData(bloque);
        f.close();
    } else {
        h.addData(QByteArrayView("(sin fichero err)"));
    }
    if (const QString guardar = qEnvironmentVariable("BANCO_CONSERVAR"); !guardar.isEmpty()) {
        for (const QString& r : {ruta, err}) {
            const QString destino = QDir(guardar).filePath(QFileInfo(r).fileName());
            QFile::remove(destino);
            QFile::rename(r, destino);
        }
    }
    QFile::remove(ruta);
    QFile::remove(err);
    return h.result().toHex().left(16) + '-' + QByteArray::number(filas) + '-' + QByteArray::number(bytes);
}

// A window for the runs: the run's questions answered "No" (the target remittance is empty
// anyway), and any other box told on the standard error, for it means the bench went wrong.
class Salida : public SalidaImportacionMemoria {
public:
    MsgAnswer Mensaje(const MsgRequest& p) override {
        if (p.buttons == MsgButtons::YesNo) return MsgAnswer::No;
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(p.text));
        return MsgAnswer::Ok;
    }
};

// The err file as a fair road writes it: streamed through a small buffer into a temporary
// file in the same folder, synced, and renamed over the target (owner-only), as the import
// writes its own.
class FicheroErr {
public:
    explicit FicheroErr(const QString& ruta) : m_destino(QFile::encodeName(ruta)), m_temporal(m_destino + ".tmp") {
        m_fd = ::open(m_temporal.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (m_fd < 0) Fallo();
        m_buffer.reserve(kBloque);
    }
    void Escribir(const char* datos, size_t n) {
        if (m_buffer.size() + n > kBloque) Vaciar();
        if (n > kBloque) {
            Todo(datos, n);
            return;
        }
        m_buffer.append(datos, qsizetype(n));
    }
    void Escribir(QByteArrayView v) { Escribir(v.data(), size_t(v.size())); }
    void Cerrar() {
        Vaciar();
        if (::fsync(m_fd) != 0) Fallo();
        ::close(m_fd);
        ::rename(m_temporal.constData(), m_destino.constData());
    }

private:
    static constexpr size_t kBloque = 65536;
    void Vaciar() {
        Todo(m_buffer.constData(), size_t(m_buffer.size()));
        m_buffer.resize(0);  // keeps its room (clear() gives it back)
    }
    void Todo(const char* p, size_t n) {
        while (n > 0) {
            const ssize_t k = ::write(m_fd, p, n);
            if (k <= 0) Fallo();
            p += k;
            n -= size_t(k);
        }
    }
    [[noreturn]] void Fallo() const {
        std::fprintf(stderr, "no se puede escribir %s\n", m_temporal.constData());
        std::exit(1);
    }
    QByteArray m_destino, m_temporal, m_buffer;
    int m_fd = -1;
};

// The lines of a file as a fair road reads them: read(2) in 1 MB blocks, each line end (LF,
// with the CR before it dropped) found with memchr; a line inside one block is handed out in
// place, one across two blocks from a small carry-over.
class Lineas {
public:
    explicit Lineas(const QString& ruta) : m_fd(::open(QFile::encodeName(ruta).constData(), O_RDONLY)), m_bloque(kBloque) {
        if (m_fd < 0) {
            std::fprintf(stderr, "no se puede leer %s\n", qPrintable(ruta));
            std::exit(1);
        }
    }
    ~Lineas() { ::close(m_fd); }
    // The next line without its end; false at the end of the file.
    bool Siguiente(const char*& linea, size_t& n) {
        for (;;) {
            if (m_pos < m_fin) {
                const char* p = m_bloque.data() + m_pos;
                const auto* lf = static_cast<const char*>(std::memchr(p, '\n', m_fin - m_pos));
                if (lf) {
                    const size_t largo = size_t(lf - p);
                    m_pos += largo + 1;
                    if (!m_resto.empty()) {
                        m_resto.append(p, largo);
                        m_linea.swap(m_resto);
                        m_resto.clear();
                        return Entregar(m_linea.data(), m_linea.size(), linea, n);
                    }
                    return Entregar(p, largo, linea, n);
                }
                m_resto.append(p, m_fin - m_pos);
            }
            const ssize_t k = ::read(m_fd, m_bloque.data(), kBloque);
            m_pos = 0;
            m_fin = k > 0 ? size_t(k) : 0;
            if (k <= 0) {
                if (m_resto.empty()) return false;
                m_linea.swap(m_resto);
                m_resto.clear();
                return Entregar(m_linea.data(), m_linea.size(), linea, n);
            }
        }
    }

private:
    static constexpr size_t kBloque = 1 << 20;
    static bool Entregar(const char* p, size_t largo, const char*& linea, size_t& n) {
        if (largo > 0 && p[largo - 1] == '\r') --largo;
        linea = p;
        n = largo;
        return true;
    }
    int m_fd;
    std::vector<char> m_bloque;
    size_t m_pos = 0, m_fin = 0;
    std::string m_resto, m_linea;
};

// The windows-1252 bytes [inicio, inicio + largo) of a line (from 1), blanks trimmed at both
// ends, as UTF-8 into `destino` (a byte below 0x80 is itself).
inline void Campo(const char* linea, size_t n, int inicio, int largo, std::string& destino) {
    destino.clear();
    size_t a = size_t(inicio - 1), b = std::min(n, a + size_t(largo));
    if (a >= n) return;
    while (a < b && linea[a] == ' ') ++a;
    while (b > a && linea[b - 1] == ' ') --b;
    for (size_t i = a; i < b; ++i) {
        const auto c = static_cast<unsigned char>(linea[i]);
        if (c < 0x80) {
            destino += char(c);
            continue;
        }
        const char16_t u = CodePages::AnsiACaracter(c);
        if (u < 0x800) {
            destino += char(0xC0 | (u >> 6));
        } else {
            destino += char(0xE0 | (u >> 12));
            destino += char(0x80 | ((u >> 6) & 0x3F));
        }
        destino += char(0x80 | (u & 0x3F));
    }
}

// Binds a text (Null when `nulo` and it is empty).
inline void Texto(sqlite3_stmt* st, int i, const std::string& s, bool nulo = false) {
    if (nulo && s.empty()) sqlite3_bind_null(st, i);
    else sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_STATIC);
}

// Steps a statement that must succeed, and resets it.
inline void Paso(sqlite3* db, sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "justo: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_reset(st);
}

// Prepares a statement that must compile.
inline sqlite3_stmt* Preparar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "justo: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return st;
}

// One value of the first row of `sql`, as a number (0 for Null or no row).
inline double Valor(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = Preparar(db, sql);
    const double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
}

// The highest key given in `tabla` by the program's key rule (ConsultaMaximoId): the next key
// is this plus one.
inline double MaximoDado(sqlite3* db, const char* tabla, const char* columna) {
    return Valor(db, ConsultaMaximoId(QLatin1String(tabla), QLatin1String(columna)).toUtf8().constData());
}

inline void Ejecutar(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "justo: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

}  // namespace BancoImportacion
