#pragma once
// The values of one statement, bound straight onto it in their order (cConexion::Ejecutar and
// cConexion::Abrir): the road of the statements an import runs for every document, where
// building a list of values (Params) each time would cost more than the statement itself.
// The same rules as the list's: texts go through the "|" -> "/" normalisation (as Txt and
// TxtONull), amounts and dates as ImporteBBDD and FechaBBDD give them.
#include <QDate>
#include <QString>

#include <cstddef>

struct sqlite3_stmt;

class cValores {
public:
    cValores& Texto(const QString& s);       // as Txt: a null or empty text is the empty text
    cValores& TextoONull(const QString& s);  // as TxtONull: the empty text is Null
    cValores& Numero(double v);
    cValores& Entero(qint64 v);
    cValores& Nulo();
    cValores& Importe(qint64 centimos);  // euros with two decimals
    cValores& Fecha(const QDate& fecha);  // "yyyy-MM-dd"; an invalid date is Null

private:
    friend class cConexion;
    // `alMomento`: the statement is stepped before any other is bound (texts need no copy).
    // Otherwise `sitio` (`cabida` bytes), when given, is room that lives as long as the
    // statement and is used by nothing else: its plain texts are bound from there without a
    // copy of the engine's.
    cValores(sqlite3_stmt* stmt, const QString& source, bool alMomento, char* sitio = nullptr, std::size_t cabida = 0);
    // Raises the error of a statement that takes another number of values.
    void Terminar() const;
    void Comprobar(int rc) const;

    sqlite3_stmt* m_stmt;
    const QString& m_source;
    bool m_alMomento;
    char* m_sitio;
    std::size_t m_cabida;
    int m_pos = 0;
    std::size_t m_usado = 0;  // bytes of the texts' block taken by this statement
};
