#pragma once
// Fixed-width records as data: a layout is a table of fields (start, width, name, kind),
// read by one reader and written by one writer. Widths count windows-1252 bytes, one per
// character, so a record is built as text and converted once at the end.
//
// The writer never cuts a value: a value longer than its field raises an error naming the
// field, and a caller that can say more (the remittance, the document) adds it.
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
// (as a missing name above) and each call fills one by its name. The rules and errors are
// those of EscribirRegistro. One writer can build many records of its layout: Vaciar()
// starts the next one in the same line.
class EscritorRegistro {
public:
    explicit EscritorRegistro(std::span<const CampoFijo> campos, const FiltroTexto& filtro = {});
    void Vaciar();
    void Filtro(const FiltroTexto& filtro) {
        if (filtro || m_filtro) m_filtro = filtro;
    }
    void Texto(const char* nombre, const QString& valor);  // text kinds, N and N over text
    void Entero(const char* nombre, qint64 valor);         // N and amounts (cents)
    void Fecha(const char* nombre, const QDate& valor);
    const QString& Linea() const { return m_linea; }

private:
    const CampoFijo& Campo(const char* nombre) const;
    std::span<const CampoFijo> m_campos;
    FiltroTexto m_filtro;
    QString m_vacia;  // the record with every field empty
    QString m_linea;
    mutable size_t m_siguiente = 0;  // where the next field search starts
};

// Cuts the fields of `linea` (already decoded) into text values, untrimmed. A line shorter
// than the layout gives false and leaves `valores` untouched, unless `admitirCorta`: then
// the fields beyond the end are empty and those cut by it keep what is there.
bool LeerRegistro(const QString& linea, std::span<const CampoFijo> campos, ValoresRegistro& valores,
                  bool admitirCorta = false);
