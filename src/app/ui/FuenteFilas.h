#pragma once
// Rows read by key, for a grid that keeps only the ordered keys of its rows
// (Spread::SetFilasPorClave): the grid asks its source for the rows it shows, a page of keys
// at a time, and for one column of every row when it sorts. Nothing of a row outlives the
// few pages the grid keeps, so a row is shown as the source reads it at that moment.
#include <QDate>
#include <QIcon>
#include <QStringView>

#include <span>

// Where a source writes the rows it reads. Columns are the grid's (1-based); writes to a
// column the reader does not want are ignored.
class EscritorFilas {
public:
    virtual ~EscritorFilas() = default;
    // The writes that follow go to the row of this key; false when no row asked for has it
    // (the source may skip the row).
    virtual bool Fila(double clave) = 0;
    // A text, read by the cell's type as Spread::SetText reads it.
    virtual void Texto(int col, QStringView texto) = 0;
    virtual void Float(int col, double valor, int decimales = 2, bool miles = true) = 0;
    virtual void Fecha(int col, const QDate& fecha) = 0;
    virtual void Imagen(int col, const QIcon& icono, int imagen) = 0;
};

class FuenteFilas {
public:
    virtual ~FuenteFilas() = default;
    // The rows of these keys, in any order. A key the source no longer has gets what the
    // source writes for it (its key, say) or nothing: its cells stay empty. Never raises: a
    // source that cannot read says so its own way and leaves the rows empty.
    virtual void LeerFilas(std::span<const double> claves, EscritorFilas& escritor) = 0;
    // Column `col` of every row the source has, for a sort; rows of keys the grid does not
    // hold are ignored by the writer. Never raises.
    virtual void LeerColumna(int col, EscritorFilas& escritor) = 0;
};
