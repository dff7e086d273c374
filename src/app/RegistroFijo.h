#pragma once
// Fixed-width records as data: a layout is a table of fields (start, width, name, kind),
// read by one reader and written by one writer. Widths count windows-1252 bytes, one per
// character: the writer builds the record as those bytes (a character the code page lacks
// takes its best-fit byte).
//
// The writer never cuts a value: a value longer than its field raises an error naming the
// field, and a caller that can say more (the remittance, the document) adds it.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <span>

enum class TipoCampo {
    Constante,  // fixed text (the record code); `constante` holds it
    Filtrado,   // F: text through the character filter, blank-filled on the right
    Texto,      // T: text, blank-filled on the right
    Derecha,    // R: text preceded by blanks
    Numero,     // N: digits preceded by zeros
    TextoCeros, // N over a number stored as text (a document number): the text as it is,
                // preceded by zeros; no digit check
    Importe,    // A: amount in cents without sign, preceded by zeros (0 gives only zeros)
    Fecha,      // D: "ddmmyy"
    Blancos,    // B: spaces
};

struct CampoFijo {
    int inicio;    // first position, from 1
    int longitud;  // width in bytes
    const char* nombre;
    TipoCampo tipo;
    const char* constante = nullptr;
};

// Values of one record by field name. A missing name or a Null value writes an empty value:
// blanks for text and dates, zeros for numbers and amounts. Text fields take QString,
// numbers take digits as text or whole numbers, amounts take cents (qint64), dates QDate.
using ValoresRegistro = QHash<QString, QVariant>;

// The character filter applied to F fields (identity when empty).
using FiltroTexto = std::function<QString(const QString&)>;

// Length of a layout: the last position any field reaches.
int LongitudRegistro(std::span<const CampoFijo> campos);

// Builds one record as text (one character per byte). Raises AppError 5 when a value does
// not fit its field, a number holds something other than digits or an amount is negative;
// the description names the field.
QString EscribirRegistro(const ValoresRegistro& valores, std::span<const CampoFijo> campos,
                         const FiltroTexto& filtro = {});

// The same writer, field by field and without a table of values: every field starts empty
// (as a missing name above) and each call fills one, by its name or by its place in the
// layout (Indice, found once for records written again and again). The rules and errors are
// those of EscribirRegistro. One writer can build many records of its layout: Vaciar()
// starts the next one in the same line.
class EscritorRegistro {
public:
    explicit EscritorRegistro(std::span<const CampoFijo> campos, const FiltroTexto& filtro = {});
    void Vaciar();
    void Filtro(const FiltroTexto& filtro) {
        if (filtro || m_filtro) m_filtro = filtro;
    }
    void Texto(const char* nombre, const QString& valor) { Texto(Indice(nombre), valor); }  // text kinds, N and N over text
    void Entero(const char* nombre, qint64 valor) { Entero(Indice(nombre), valor); }       // N and amounts (cents)
    void Fecha(const char* nombre, const QDate& valor) { Fecha(Indice(nombre), valor); }

    // The place of a field in the layout; AppError 5 when the layout has no such field.
    int Indice(const char* nombre) const;
    void Texto(int campo, const QString& valor);
    // A text given as UTF-8 (as the database keeps it): taken as the file will hold it (each
    // character its windows-1252 byte, or its best fit), then written as Texto writes it. An
    // ASCII value goes straight into the record.
    void TextoUtf8(int campo, QByteArrayView utf8);
    void Entero(int campo, qint64 valor);
    void Fecha(int campo, const QDate& valor);

    // The record: its windows-1252 bytes, and the same as text (one character per byte).
    QByteArrayView Bytes() const { return m_linea; }
    QString Linea() const;

private:
    const CampoFijo& Campo(int campo) const;
    char* Destino(const CampoFijo& c) { return m_linea.data() + c.inicio - 1; }
    std::span<const CampoFijo> m_campos;
    FiltroTexto m_filtro;
    QByteArray m_vacia;  // the record with every field empty
    QByteArray m_linea;
    mutable size_t m_siguiente = 0;  // where the next field search starts
};

// Cuts the fields of `linea` (already decoded) into text values, untrimmed. A line shorter
// than the layout gives false and leaves `valores` untouched, unless `admitirCorta`: then
// the fields beyond the end are empty and those cut by it keep what is there.
bool LeerRegistro(const QString& linea, std::span<const CampoFijo> campos, ValoresRegistro& valores,
                  bool admitirCorta = false);
