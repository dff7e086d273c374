#pragma once
// Grid operations of the windows: the column table that sets a grid up in one call, sorting,
// searching and unselecting.
#include "app/ui/Spread.h"

#include <QList>
#include <QString>
#include <initializer_list>

// One column of a grid: its number (1-based), its header (a four-digit resource code that
// TraducirFormulario replaces, or a plain caption; nullptr leaves it empty), its width in
// characters (0 hides the column) and its cell type; `alineacion` (0: the type's own) and
// `bloqueada` (locked: never edited) complete it.
struct ColumnaGrid {
    int col;
    const char* cabecera = nullptr;
    double ancho = 10;
    Spread::CellType tipo = Spread::CellType::Edit;
    Qt::Alignment alineacion = {};
    bool bloqueada = false;
};

// Sets the grid up from its column table: MaxCols (the highest column named), headers,
// widths, hidden columns, cell types of the columns (rows added later take them too),
// alignment and locks; the row header column hidden (width 0) unless the table names
// column 0 with a width; then the operation mode. Header texts are UTF-8.
void ConfigurarGrid(Spread* spr, std::initializer_list<ColumnaGrid> columnas, Spread::OperationMode modo);

// Sorts the grid's rows by lngColumna, ascending and descending alternating through one
// toggle shared by every grid of the program (gintOrdenSpread); a negative column repeats
// the grid's last sort without touching the toggle.
void OrdenarSpread(Spread* spr, long lngColumna);
// Searches column intColumna from row intFilaInicio to the last row. Columns 4 and 6 are
// amount columns (same amount to two decimals); the others match when the cell contains
// the text, without case. Found: only that row is selected, the cell cursor goes to its
// column 1, and the row is returned. No match, column 0 or a blank text: the message
// "Buscador" (10751 from row 1, 10836 otherwise) and 0.
long BuscarEnSpread(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio);
// The same search with the grid's own amount columns.
long BuscarEnSpread(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio,
                    const QList<int>& columnasImporte);
// Clears every row's selection flag.
void DesmarcarSpread(Spread* spr);

