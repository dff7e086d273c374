#include "data/ClaveSiguiente.h"

#include "base/AppError.h"
#include "data/ErroresBBDD.h"
#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

#include <vector>

#include <algorithm>

namespace {
// A table or column name written into the statement text: only plain identifiers pass.
QString Identificador(const QString& nombre) {
    bool valido = !nombre.isEmpty() && !nombre.front().isDigit();
    for (const QChar ch : nombre) {
        const char16_t u = ch.unicode();
        valido = valido && ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_');
    }
    if (!valido)
        throw AppError(ErrNum::ArgumentoInvalido,
                       QStringLiteral("El nombre «%1» no es un nombre de tabla o campo válido.").arg(nombre),
                       QStringLiteral("ClaveSiguiente.MaximoId"));
    return QLatin1Char('"') + nombre + QLatin1Char('"');
}
}  // namespace

QString ConsultaMaximoId(const QString& tabla, const QString& columna) {
    // The table's name is checked as an identifier: written as a literal it is no data.
    return QStringLiteral("SELECT max(coalesce((SELECT max(%1) FROM %2), 0),"
                          " coalesce((SELECT Maximo FROM ClavesDadas WHERE Tabla = '%3' AND Grupo = ''), 0))")
        .arg(Identificador(columna), Identificador(tabla), tabla);
}

double MaximoId(const QString& tabla, const QString& columna, const QString& columnaFiltro,
                const QVariant& valorFiltro) {
    // A bare max() over an indexed column is answered by one step down the index. Imports
    // ask for the same few keys thousands of times: each text is built (and its names
    // checked) once, and found again by its names without building anything.
    struct Texto {
        QString tabla, columna, filtro, sql;
    };
    thread_local std::vector<Texto> textos;
    const QString* encontrado = nullptr;
    for (const Texto& t : textos)
        if (t.tabla == tabla && t.columna == columna && t.filtro == columnaFiltro) {
            encontrado = &t.sql;
            break;
        }
    if (!encontrado) {
        const QString sql = columnaFiltro.isEmpty()
                                ? ConsultaMaximoId(tabla, columna)
                                : QStringLiteral("SELECT max(%1) FROM %2 WHERE %3 = ?")
                                      .arg(Identificador(columna), Identificador(tabla), Identificador(columnaFiltro));
        textos.push_back({tabla, columna, columnaFiltro, sql});
        encontrado = &textos.back().sql;
    }
    const QString& sql = *encontrado;
    Params params;
    if (!columnaFiltro.isEmpty()) params << valorFiltro;
    const QVariant v = gobjConexion().Scalar(sql, params);
    if (!v.isValid()) return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

double SiguienteId(const QString& tabla, const QString& columna, const QString& columnaFiltro,
                   const QVariant& valorFiltro) {
    return MaximoId(tabla, columna, columnaFiltro, valorFiltro) + 1.0;
}

double InsertarConClaveSiguiente(const QString& tabla, const QString& columna, const QString& columnaFiltro,
                                 const QVariant& valorFiltro, const std::function<bool(double)>& insertar,
                                 int intentos, int* intentosHechos) {
    ClaveDeRun sinRecordar;  // every candidate read from the table
    return InsertarConClaveSiguiente(sinRecordar, tabla, columna, columnaFiltro, valorFiltro, insertar, intentos,
                                     intentosHechos);
}

void ClaveDeRun::Recordar(bool si) {
    m_recordar = si;
    Olvidar();
}

void ClaveDeRun::Olvidar() {
    m_siguiente = 0;
    m_filtro = QVariant();
}

double ClaveDeRun::Guardada(const QVariant& valorFiltro) const {
    return m_recordar && m_siguiente != 0 && m_filtro == valorFiltro ? m_siguiente : 0.0;
}

double ClaveDeRun::Candidata(const QString& tabla, const QString& columna, const QString& columnaFiltro,
                             const QVariant& valorFiltro) {
    const double guardada = Guardada(valorFiltro);
    return guardada != 0 ? guardada : SiguienteId(tabla, columna, columnaFiltro, valorFiltro);
}

void ClaveDeRun::Intento(double clave, bool escrita, const QVariant& valorFiltro) {
    if (escrita) Conocida(clave + 1, valorFiltro);
    else Olvidar();
}

void ClaveDeRun::Conocida(double siguiente, const QVariant& valorFiltro) {
    if (!m_recordar) return;
    m_siguiente = siguiente;
    m_filtro = valorFiltro;
}

double InsertarConClaveSiguiente(ClaveDeRun& clave, const QString& tabla, const QString& columna,
                                 const QString& columnaFiltro, const QVariant& valorFiltro,
                                 const std::function<bool(double)>& insertar, int intentos, int* intentosHechos) {
    if (intentosHechos) *intentosHechos = 0;
    for (int hechos = 1; hechos <= intentos; ++hechos) {
        if (intentosHechos) *intentosHechos = hechos;
        const double candidata = clave.Candidata(tabla, columna, columnaFiltro, valorFiltro);
        const bool escrita = insertar(candidata);
        clave.Intento(candidata, escrita, valorFiltro);
        if (escrita) return candidata;
    }
    return 0.0;
}

double InsertarConClaveSiguiente(const QString& tabla, const QString& columna,
                                 const std::function<bool(double)>& insertar, int intentos, int* intentosHechos) {
    return InsertarConClaveSiguiente(tabla, columna, QString(), QVariant(), insertar, intentos, intentosHechos);
}

double IntentosClave::Insertar(const QString& tabla, const QString& columna, const std::function<bool(double)>& insertar) {
    return Guardar([&]() -> double {
        const double candidata = SiguienteId(tabla, columna);
        return insertar(candidata) ? candidata : 0.0;
    });
}

double IntentosClave::Guardar(const std::function<double()>& escribir) {
    const int restantes = std::max(1, kIntentosClave - m_contados);
    for (int hechos = 1;; ++hechos) {
        ++m_contados;  // an error raised by this attempt leaves it counted
        const double clave = escribir();
        if (clave != 0 || hechos >= restantes) {
            m_contados = 0;
            return clave;
        }
    }
}

// --- The key rule's schema ------------------------------------------------------------------

namespace {
// The tables whose keys are kept once deleted, as db/schema.sql makes them: the trigger's
// name, the table, its key column and the group (an SQL expression over the deleted row).
// A whole table's key is written down only when it is above every key still stored; a run
// number only when its row has a day (the day's highest stored would be no index step).
struct TablaClave {
    const char* trigger;
    const char* tabla;
    const char* columna;
    const char* grupo;
    const char* condicion;
};
constexpr TablaClave kTablasClave[] = {
    {"ClaveDadaCuentasCliente", "Cuentas_Cliente", "IdCuentaCliente", "''",
     "old.IdCuentaCliente > coalesce((SELECT max(IdCuentaCliente) FROM Cuentas_Cliente), 0)"},
    {"ClaveDadaHistoricos", "Historicos", "IdHistorico", "''",
     "old.IdHistorico > coalesce((SELECT max(IdHistorico) FROM Historicos), 0)"},
    {"ClaveDadaLogImportaciones", "LogImportaciones", "Orden", "old.FechaImportacion", "old.FechaImportacion IS NOT NULL"},
    {"ClaveDadaRemesas", "Remesas", "IdRemesa", "''", "old.IdRemesa > coalesce((SELECT max(IdRemesa) FROM Remesas), 0)"},
    {"ClaveDadaTalones", "Talones", "IdTalon", "''", "old.IdTalon > coalesce((SELECT max(IdTalon) FROM Talones), 0)"},
};

// The statements text as db/schema.sql has it (the engine keeps it, and a test compares both).
QString TextoTablaClavesDadas() {
    return QStringLiteral("CREATE TABLE ClavesDadas (\n"
                          "  Tabla VARCHAR(30) COLLATE NOCASE NOT NULL,\n"
                          "  Grupo VARCHAR(30) COLLATE NOCASE NOT NULL,\n"
                          "  Maximo DOUBLE NOT NULL,\n"
                          "  PRIMARY KEY (Tabla, Grupo)\n"
                          ")");
}

QString TextoTrigger(const TablaClave& t) {
    return QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2\n"
                          "  WHEN %5\n"
                          "   AND old.%3 > coalesce((SELECT Maximo FROM ClavesDadas WHERE Tabla = '%2' AND Grupo = %4), 0)\n"
                          "  BEGIN INSERT OR REPLACE INTO ClavesDadas (Tabla, Grupo, Maximo) VALUES ('%2', %4, old.%3); END")
        .arg(QLatin1String(t.trigger), QLatin1String(t.tabla), QLatin1String(t.columna), QLatin1String(t.grupo),
             QLatin1String(t.condicion));
}

// What the seed keeps of the table now: its highest key (of each day, for the log).
QString TextoSemilla(const TablaClave& t) {
    const QString tabla = QLatin1String(t.tabla), columna = QLatin1String(t.columna);
    if (QLatin1String(t.grupo) == QLatin1String("''"))
        return QStringLiteral("INSERT OR REPLACE INTO ClavesDadas (Tabla, Grupo, Maximo)"
                              " SELECT '%1', '', m FROM (SELECT max(%2) AS m FROM %1) WHERE m IS NOT NULL")
            .arg(tabla, columna);
    return QStringLiteral("INSERT OR REPLACE INTO ClavesDadas (Tabla, Grupo, Maximo)"
                          " SELECT '%1', FechaImportacion, max(%2) FROM %1"
                          " WHERE FechaImportacion IS NOT NULL AND %2 IS NOT NULL GROUP BY FechaImportacion")
        .arg(tabla, columna);
}

bool HayTablaClavesDadas(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ClavesDadas'", -1, &st,
                                nullptr);
    if (rc != SQLITE_OK) throw Sqlc::ErrorFrom(db, rc, {});
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw Sqlc::ErrorFrom(db, rc, {});
    return rc == SQLITE_ROW;
}
}  // namespace

void PrepararClavesDadas(sqlite3* db) {
    // The write lock first: another copy may be making the same change, and what it made is
    // seen once the lock is ours.
    Sqlc::Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const int version = Sqlc::VersionEsquema(db);
        if (version < 4) {
            if (!HayTablaClavesDadas(db)) {
                Sqlc::Exec(db, TextoTablaClavesDadas());
                for (const TablaClave& t : kTablasClave) {
                    Sqlc::Exec(db, TextoSemilla(t));
                    Sqlc::Exec(db, TextoTrigger(t));
                }
            }
            // A pragma takes no parameter; the number is the program's own.
            if (version == 3) Sqlc::Exec(db, QStringLiteral("PRAGMA user_version = 4"));
        }
        Sqlc::Exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
