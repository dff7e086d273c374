#include "seqimport/designer/CatalogoEsquema.h"

#include "data/cConexion.h"

#include <QRegularExpression>

const TablaEsquema* CatalogoEsquema::Tabla(int indice) const {
    // A negative or past-the-end index gives nullptr. The pointer points into m_tablas, so it is
    // valid only while this catalog lives.
    if (indice < 0 || indice >= m_tablas.size()) return nullptr;
    return &m_tablas[indice];
}

CampoEsquema CatalogoEsquema::TipoDeclarado(const QString& nombre, const QString& declarado) {
    CampoEsquema c;
    c.nombre = nombre;
    // Trimming and upper-casing make "varchar(50)" and " VarChar (50)" give the same base name.
    const QString t = declarado.trimmed().toUpper();
    // The lazy first group takes the letters and spaces before "(", and the second group takes the
    // leading digits after it. So "DECIMAL(10,2)" gives base "DECIMAL" and 10, and the scale is
    // not read. The pattern is static, so it is compiled only once.
    static const QRegularExpression conTamano(QStringLiteral("^([A-Z ]+?)\\s*\\(\\s*(\\d+)"));
    const auto m = conTamano.match(t);
    // Without a "(digits" part, the whole text is the base and the size is 0. For example,
    // "DOUBLE" gives base "DOUBLE".
    const QString base = m.hasMatch() ? m.captured(1).trimmed() : t;
    const int tamano = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHAR") || base == QLatin1String("NVARCHAR") ||
        base == QLatin1String("NCHAR") || base == QLatin1String("CHARACTER") || base == QLatin1String("VARYING CHARACTER")) {
        c.tipo = 10;
        // A text type with no length gets 255: "VARCHAR" gives 10/255, while "VARCHAR(50)" gives
        // 10/50.
        c.tamano = m.hasMatch() ? tamano : 255;
    } else if (base == QLatin1String("TEXT") || base == QLatin1String("MEMO") || base == QLatin1String("LONGTEXT") ||
               base == QLatin1String("CLOB")) {
        // Memo types keep size 0.
        c.tipo = 12;
    } else if (base == QLatin1String("BIT") || base == QLatin1String("BOOLEAN") || base == QLatin1String("YESNO")) {
        c.tipo = 1; c.tamano = 1;
    } else if (base == QLatin1String("BYTE") || base == QLatin1String("TINYINT")) {
        c.tipo = 2; c.tamano = 1;
    } else if (base == QLatin1String("SMALLINT") || base == QLatin1String("SHORT")) {
        c.tipo = 3; c.tamano = 2;
    } else if (base == QLatin1String("INTEGER") || base == QLatin1String("INT") || base == QLatin1String("LONG") ||
               base == QLatin1String("BIGINT")) {
        // All four names, BIGINT included, give type 4 with size 4.
        c.tipo = 4; c.tamano = 4;
    } else if (base == QLatin1String("CURRENCY") || base == QLatin1String("MONEY")) {
        c.tipo = 5; c.tamano = 8;
    } else if (base == QLatin1String("SINGLE") || base == QLatin1String("FLOAT4") || base == QLatin1String("REAL")) {
        c.tipo = 6; c.tamano = 4;
    } else if (base == QLatin1String("DOUBLE") || base == QLatin1String("FLOAT") || base == QLatin1String("NUMERIC") ||
               base == QLatin1String("DECIMAL") || base == QLatin1String("DOUBLE PRECISION")) {
        // NUMERIC and DECIMAL become double with size 8, whatever precision was declared.
        c.tipo = 7; c.tamano = 8;
    } else if (base == QLatin1String("DATETIME") || base == QLatin1String("DATE") || base == QLatin1String("TIMESTAMP")) {
        c.tipo = 8; c.tamano = 8;
    } else if (base == QLatin1String("BLOB") || base == QLatin1String("BINARY") || base == QLatin1String("VARBINARY")) {
        // Binary keeps the declared size, or 0 when none is given.
        c.tipo = 9; c.tamano = tamano;
    } else {
        // An unknown type, or an empty one (SQLite allows a column without a declared type), gives
        // type 0 and size 0.
        c.tipo = 0;
    }
    return c;
}

namespace {
// A table name as a quoted SQL identifier. The names come from sqlite_master itself; the
// quoting keeps any name, quotes included, a single identifier.
QString Identificador(const QString& nombre) {
    QString q = nombre;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
}  // namespace

CatalogoEsquema CatalogoEsquema::Leer(cConexion& conexion) {
    QList<TablaEsquema> tablas;
    RecordsetPtr rs;
    // The type filter is passed as a bound parameter.
    conexion.openrecordset(rs, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? ORDER BY rowid"),
                           {QStringLiteral("table")});
    // A null recordset counts as no rows, so the catalog is left empty.
    while (rs && !rs->IsEOF()) {
        TablaEsquema t;
        t.nombre = rs->Text(0);
        tablas << t;
        rs->MoveNext();
    }
    for (TablaEsquema& t : tablas) {
        // PRAGMA takes no bound table name on this engine version (no pragma_table_info).
        RecordsetPtr cols;
        // The name is formatted into the text already quoted, so a table named my"t is sent as
        // "my""t".
        conexion.openrecordset(cols, QStringLiteral("PRAGMA table_info(%1)").arg(Identificador(t.nombre)));
        while (cols && !cols->IsEOF()) {
            t.campos << TipoDeclarado(cols->Text(QStringLiteral("name")), cols->Text(QStringLiteral("type")));
            cols->MoveNext();
        }
    }
    return CatalogoEsquema(std::move(tablas));
}
