#pragma once
// The structure of the open database as the template designer reads it: the tables in the
// database's own order (sqlite_master), each with its columns in declared order, their
// declared types mapped to the classic data-type numbers (1 boolean, 2 byte, 3 integer,
// 4 long integer, 5 currency, 6 single, 7 double, 8 date, 9 binary, 10 text, 12 memo) and
// their declared sizes.
#include <QList>
#include <QString>

class cConexion;

struct CampoEsquema {
    QString nombre;
    int tipo = 0;
    int tamano = 0;
};

struct TablaEsquema {
    QString nombre;
    QList<CampoEsquema> campos;
};

class CatalogoEsquema {
public:
    CatalogoEsquema() = default;
    explicit CatalogoEsquema(QList<TablaEsquema> tablas) : m_tablas(std::move(tablas)) {}
    // Reads the tables of the open database. Raises AppError as the connection does.
    static CatalogoEsquema Leer(cConexion& conexion);

    int Cuenta() const { return int(m_tablas.size()); }
    // The table at a 0-based index; nullptr out of range.
    const TablaEsquema* Tabla(int indice) const;
    const QList<TablaEsquema>& Tablas() const { return m_tablas; }

    // A declared column type ("VARCHAR(50)", "DOUBLE", "DATETIME", "BIT", ...) as a type
    // number and size.
    static CampoEsquema TipoDeclarado(const QString& nombre, const QString& declarado);

private:
    QList<TablaEsquema> m_tablas;
};
