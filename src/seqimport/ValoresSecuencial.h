#pragma once
// How the sequential import reads the values it cuts from a line: dates of the eight field
// types and amounts with the template's options.
#include "seqimport/FormatoOpciones.h"

#include <QDate>
#include <QString>

#include <initializer_list>
#include <optional>

// Blanks alone, or nothing (blanks as trimmed() takes them).
inline bool Blanco(QStringView s) {
    for (const QChar c : s)
        if (!c.isSpace()) return false;
    return true;
}

// The text without the blanks at both ends, as trimmed() gives it.
inline QStringView Recortado(QStringView s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a].isSpace()) ++a;
    while (b > a && s[b - 1].isSpace()) --b;
    return s.sliced(a, b - a);
}

// `destino` takes the characters of `valor` (null: null), in the room it already has when no
// one else shares it: the records take values from every line, and their texts are used again
// rather than made anew for each document.
void Poner(QString& destino, QStringView valor);
// Empties `destino`, keeping its room when no one else shares it.
void Vaciar(QString& destino);

// Texts one after another (the parts of an account), put together in one go; null when all
// of them are.
QString Unir(std::initializer_list<QStringView> partes);

// The same put together in room of its own when they are short (the parts of an account, a
// code and its number): for a computation that only reads them, with no text made for it.
// It must outlive every use of Texto().
class Juntos {
public:
    explicit Juntos(std::initializer_list<QStringView> partes);
    Juntos(const Juntos&) = delete;
    Juntos& operator=(const Juntos&) = delete;
    const QString& Texto() const { return m_texto; }

private:
    char16_t m_sitio[48];
    QString m_texto;  // over m_sitio when they fit
};

// The date of a value of a date field type ("FECHA_DDMMAA", "FECHA_DDMMAAAA", "FECHA_MMDDAA",
// "FECHA_MMDDAAAA", "FECHA_AAAAMMDD", "FECHA_AAMMDD"): the trimmed value's characters at the
// type's positions for day, month and year. A two-digit year is read as the send-file import
// reads it (FechaEnvio, within fifty years of `hoy`). Null QDate (the zero date) when the
// value is no number or its parts make no valid date, or the type is none of the eight.
QDate FechaDeTipo(const QString& strTipo, const QString& strValor, const QDate& hoy);

// How amounts of one run are read.
class LectorImportes {
public:
    explicit LectorImportes(const OpcionesImportacion& opciones);
    // The amount in cents: with the options' separator ("." or ",", the other one taken as
    // thousands grouping in the whole part), or, with a blank separator, a whole number of
    // the smallest unit with the options' implied decimals; without options, in the locale's
    // notation. Rounded to cents half away from zero. Blanks alone give 0; nullopt when the
    // text is no amount.
    std::optional<qint64> Leer(QStringView texto) const;

private:
    enum class Modo { Separador, Implicitos, Local } m_modo;
    QChar m_separador;
    QChar m_grupo;
    int m_decimales = 0;
};
