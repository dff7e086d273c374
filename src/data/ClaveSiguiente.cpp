#include "data/ClaveSiguiente.h"

#include "base/AppError.h"
#include "data/cConexion.h"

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
        QString sql = QStringLiteral("SELECT max(%1) FROM %2").arg(Identificador(columna), Identificador(tabla));
        if (!columnaFiltro.isEmpty()) sql += QStringLiteral(" WHERE %1 = ?").arg(Identificador(columnaFiltro));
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
