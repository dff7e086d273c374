#pragma once
// A forward-only record set: read once from first to last row, columns found by their
// alias without regard to case. Null stays apart from the empty text.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3_stmt;

class cRecordset {
public:
    // A record set without rows (what a query gives when no database is open).
    static std::unique_ptr<cRecordset> Vacio();
    // A column of a statement's current row as a value: invalid for Null, QString, qlonglong
    // or double.
    static QVariant Valor(sqlite3_stmt* stmt, int index);
    ~cRecordset();
    cRecordset(const cRecordset&) = delete;
    cRecordset& operator=(const cRecordset&) = delete;

    bool IsEOF() const { return m_eof; }
    void MoveNext();

    int FieldCount() const { return int(m_columnas->nombres.size()); }
    QString FieldName(int index) const { return m_columnas->nombres.value(index); }
    // Declared type of a column that comes straight from a table ("VARCHAR(50)", "DOUBLE"...).
    QString FieldDeclType(int index) const;
    bool HasField(const QString& name) const;

    // Value of the current row: an invalid QVariant for Null, QString for text, qlonglong
    // for integers, double for reals. Raises AppError for an unknown column or past the end.
    QVariant Field(const QString& name) const;
    QVariant Field(int index) const;
    bool IsNull(const QString& name) const;

    // Conveniences: Null reads as the empty text, 0, false or an invalid date.
    QString Text(const QString& name) const;
    double Number(const QString& name) const;
    qlonglong Integer(const QString& name) const;
    bool Boolean(const QString& name) const;  // -1/non-zero is true
    QDate Date(const QString& name) const;
    QDateTime DateTime(const QString& name) const;

    // A loop over many rows finds its columns once (Indice, -1 when there is no such
    // column) and reads each row by index, with the same rules as the calls by name. An
    // index out of range raises AppError like an unknown name.
    int Indice(const QString& name) const;
    bool IsNull(int index) const;
    QString Text(int index) const;
    double Number(int index) const;
    qlonglong Integer(int index) const;
    QDate Date(int index) const;
    // The column's text as UTF-8 without a string in between: the engine's own bytes for a
    // text column, what Text(index) gives for any other. Valid until the row moves or the
    // next call.
    QByteArrayView Utf8(int index) const;
    // The same, a column that is not text converted into `almacen` (so that the views of
    // several columns of the row stand together).
    QByteArrayView Utf8(int index, QByteArray& almacen) const;
    // The column as a real as the engine converts it (a text by its leading number, Null as
    // 0): the value the engine's own functions, printf among them, take.
    double Real(int index) const;

    // The column names of a statement, read once and shared by every record set of a
    // compiled statement that is run again and again.
    struct Columnas {
        QStringList nombres;
        QHash<QString, int> indice;  // lower-cased alias -> column (the first of a name wins)
        static std::shared_ptr<const Columnas> De(sqlite3_stmt* stmt);
    };

private:
    friend class cConexion;
    friend std::unique_ptr<cRecordset> NuevoRecordset(sqlite3_stmt*, std::function<void()>, std::shared_ptr<const Columnas>,
                                                      bool);
    // `alCerrar` gives the statement back to its owner; without it the statement is finalized.
    // `columnas`: the statement's names when already known.
    cRecordset(sqlite3_stmt* stmt, std::function<void()> alCerrar, std::shared_ptr<const Columnas> columnas = {});
    int IndexOf(const QString& name) const;
    int Columna(int index) const;  // the index itself, after checking it and the current row
    void Step();

    sqlite3_stmt* m_stmt = nullptr;
    std::function<void()> m_alCerrar;
    bool m_eof = true;
    std::shared_ptr<const Columnas> m_columnas;
    mutable QByteArray m_utf8;  // Utf8() of a column that is not text
};
