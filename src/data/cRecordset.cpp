// The rows of a statement as the data classes read them: stepping, columns by name or place,
// and each column as text, number, date or its bytes.
#include "data/cRecordset.h"

#include "base/AppError.h"
#include "data/ErroresBBDD.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QVariant>

// Builds the names once per statement, plus a lower-cased index over them. A null statement counts
// as zero columns, which gives the empty list that Vacio's record set uses.
std::shared_ptr<const cRecordset::Columnas> cRecordset::Columnas::De(sqlite3_stmt* stmt) {
    auto c = std::make_shared<Columnas>();
    const int n = stmt ? sqlite3_column_count(stmt) : 0;
    c->nombres.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        c->nombres << name;
        // With aliases "Id" and "ID", the key "id" keeps 0; the second column is still reachable
        // by its position.
        if (!c->indice.contains(name.toLower())) c->indice.insert(name.toLower(), i);  // first of a name wins
    }
    return c;
}

cRecordset::cRecordset(sqlite3_stmt* stmt, std::function<void()> alCerrar, std::shared_ptr<const Columnas> columnas)
    : m_stmt(stmt), m_alCerrar(std::move(alCerrar)), m_columnas(std::move(columnas)) {
    // Names passed in that are missing, or that don't match the statement's column count, are
    // rebuilt from the statement. This way FieldCount and Columna's range check always agree with
    // the statement actually read.
    if (!m_columnas || m_columnas->nombres.size() != (stmt ? sqlite3_column_count(stmt) : 0))
        m_columnas = Columnas::De(stmt);
}

// No statement and no closer: m_eof starts true, so every read raises 3021. The destructor's
// finalize of a null statement does nothing.
std::unique_ptr<cRecordset> cRecordset::Vacio() {
    return std::unique_ptr<cRecordset>(new cRecordset(nullptr, {}));
}

// With a closer the statement goes back to its owner instead of being destroyed. So the destructor
// must be the only place that gives the statement up.
cRecordset::~cRecordset() {
    if (m_alCerrar) m_alCerrar();
    else sqlite3_finalize(m_stmt);
}

// m_eof is set before raising. A caller that catches the error then finds the set at its end
// rather than on a stale row.
void cRecordset::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_eof = false;
    } else {
        m_eof = true;
        if (rc != SQLITE_DONE) throw Sqlc::ErrorFrom(sqlite3_db_handle(m_stmt), rc, QStringLiteral("CConexion.openrecordset"));
    }
}

// Stepping again once the statement has ended is refused here, so a finished statement is never
// stepped.
void cRecordset::MoveNext() {
    if (m_eof) throw AppError(3021, QStringLiteral("No hay registro actual."), QStringLiteral("Recordset.MoveNext"));
    Step();
}

QString cRecordset::FieldDeclType(int index) const {
    const char* t = sqlite3_column_decltype(m_stmt, index);
    return t ? QString::fromUtf8(t) : QString();
}

bool cRecordset::HasField(const QString& name) const { return Indice(name) >= 0; }

// The scan returns the first column whose name matches. That is the same first-wins rule the hash
// keeps, which keeps lookups by name and by Indice consistent.
int cRecordset::Indice(const QString& name) const {
    // A handful of columns: comparing without case beats lower-casing the name into a key.
    const QStringList& nombres = m_columnas->nombres;
    for (int i = 0; i < nombres.size(); ++i)
        if (QString::compare(nombres.at(i), name, Qt::CaseInsensitive) == 0) return i;
    return m_columnas->indice.value(name.toLower(), -1);
}

int cRecordset::IndexOf(const QString& name) const {
    const int i = Indice(name);
    if (i < 0)
        throw AppError(3265, QStringLiteral("No se encuentra el campo «%1».").arg(name), QStringLiteral("Recordset.Fields"));
    return i;
}

// The range is checked before the current row. An out-of-range index past the end reports 3265,
// not 3021.
int cRecordset::Columna(int index) const {
    if (index < 0 || index >= m_columnas->nombres.size())
        throw AppError(3265, QStringLiteral("No se encuentra el campo %1.").arg(index), QStringLiteral("Recordset.Fields"));
    if (m_eof) throw AppError(3021, QStringLiteral("No hay registro actual."), QStringLiteral("Recordset.Fields"));
    return index;
}

// Reads the current row without checking it. Text and blobs are taken by their byte count, so
// embedded zero bytes survive. The default branch is what handles SQLITE_TEXT.
QVariant cRecordset::Valor(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, index));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, index)));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, index)));
    }
    }
}

// Only the current row is checked here. The by-name overload validates the name first through
// IndexOf.
QVariant cRecordset::Field(int index) const {
    if (m_eof) throw AppError(3021, QStringLiteral("No hay registro actual."), QStringLiteral("Recordset.Fields"));
    return Valor(m_stmt, index);
}

QVariant cRecordset::Field(const QString& name) const { return Field(IndexOf(name)); }

bool cRecordset::IsNull(const QString& name) const { return IsNull(IndexOf(name)); }

bool cRecordset::IsNull(int index) const { return sqlite3_column_type(m_stmt, Columna(index)) == SQLITE_NULL; }

QString cRecordset::Text(const QString& name) const { return Text(IndexOf(name)); }

// Text and integers are converted straight from the engine. Reals and blobs go through Field. A
// whole real such as 3.0 comes out as "3", while 2.5 falls through to QVariant's own text.
QString cRecordset::Text(int index) const {
    switch (sqlite3_column_type(m_stmt, Columna(index))) {
    case SQLITE_NULL: return {};
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, index));
    }
    case SQLITE_INTEGER: return QString::number(qlonglong(sqlite3_column_int64(m_stmt, index)));
    default: break;
    }
    const QVariant v = Field(index);
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == double(qlonglong(d))) return QString::number(qlonglong(d));
    }
    return v.toString();
}

// A text column is viewed in the engine's memory. Any other column is converted into the single
// m_utf8, so a second call for a non-text column replaces what the first view pointed at.
QByteArrayView cRecordset::Utf8(int index) const {
    if (sqlite3_column_type(m_stmt, Columna(index)) == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return QByteArrayView(p, sqlite3_column_bytes(m_stmt, index));
    }
    m_utf8 = Text(index).toUtf8();
    return m_utf8;
}

// Null yields an empty view and leaves `almacen` untouched. Only non-text, non-null columns are
// written into it.
QByteArrayView cRecordset::Utf8(int index, QByteArray& almacen) const {
    // The column's value taken once and read in place: a connection of this program is used
    // by one thread and opened without the engine's mutex, so the value needs no protection.
    sqlite3_value* valor = sqlite3_column_value(m_stmt, Columna(index));
    const int tipo = sqlite3_value_type(valor);
    if (tipo == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(valor));
        return QByteArrayView(p, sqlite3_value_bytes(valor));
    }
    if (tipo == SQLITE_NULL) return {};
    almacen = Text(index).toUtf8();
    return almacen;
}

double cRecordset::Real(int index) const { return sqlite3_column_double(m_stmt, Columna(index)); }

double cRecordset::Number(const QString& name) const { return Number(IndexOf(name)); }

// Text goes through QVariant, so "12abc" reads as 0 here, whereas Real gives the engine's
// leading-number 12.
double cRecordset::Number(int index) const {
    switch (sqlite3_column_type(m_stmt, Columna(index))) {
    case SQLITE_NULL: return 0.0;
    case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, index);
    case SQLITE_INTEGER: return double(qlonglong(sqlite3_column_int64(m_stmt, index)));
    default: return Field(index).toDouble();
    }
}

qlonglong cRecordset::Integer(const QString& name) const { return Integer(IndexOf(name)); }

// Reals are rounded half away from zero: 2.5 gives 3 and -2.5 gives -3.
qlonglong cRecordset::Integer(int index) const {
    switch (sqlite3_column_type(m_stmt, Columna(index))) {
    case SQLITE_NULL: return 0;
    case SQLITE_FLOAT: return qlonglong(std::llround(sqlite3_column_double(m_stmt, index)));
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(m_stmt, index));
    default: return Field(index).toLongLong();
    }
}

// Text is trimmed and lower-cased before the comparison, so " True " is true and "yes" is false.
// Numbers are true when non-zero, and Null is false.
bool cRecordset::Boolean(const QString& name) const {
    const QVariant v = Field(name);
    if (!v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("-1") || s == QLatin1String("1") ||
               s == QLatin1String("verdadero");
    }
    return v.toDouble() != 0.0;
}

QDate cRecordset::Date(const QString& name) const { return Date(IndexOf(name)); }

// A text column of at least ten bytes shaped as four digits, dash, two digits, dash, two digits is
// parsed from those bytes, so trailing time text is ignored. Digits that form no real day, such as
// month 13, give an invalid date without trying the slower path.
QDate cRecordset::Date(int index) const {
    if (sqlite3_column_type(m_stmt, Columna(index)) == SQLITE_TEXT && sqlite3_column_bytes(m_stmt, index) >= 10) {
        // The stored form "yyyy-mm-dd" read straight from the row.
        const auto* p = reinterpret_cast<const unsigned char*>(sqlite3_column_text(m_stmt, index));
        auto digito = [p](int i) { return p[i] >= '0' && p[i] <= '9'; };
        bool iso = p[4] == '-' && p[7] == '-';
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) iso = iso && digito(i);
        if (iso) {
            auto num = [p](int i, int n) {
                int v = 0;
                for (int k = 0; k < n; ++k) v = v * 10 + (p[i + k] - '0');
                return v;
            };
            return QDate(num(0, 4), num(5, 2), num(8, 2));
        }
    }
    // Other shapes and types go through Text and Qt's ISO parser on the first ten characters. Null
    // and empty text give an invalid date.
    const QString s = Text(index);
    if (s.isEmpty()) return {};
    return QDate::fromString(s.left(10), Qt::ISODate);
}

// Text of ten characters or fewer is taken as a date at midnight. Longer text is tried first in
// the space-separated seconds form and then as ISO, so the 'T' form is also read. Null gives an
// invalid value.
QDateTime cRecordset::DateTime(const QString& name) const {
    const QString s = Text(name);
    if (s.isEmpty()) return {};
    if (s.size() <= 10) return QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    return dt;
}
