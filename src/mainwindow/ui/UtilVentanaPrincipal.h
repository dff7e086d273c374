#pragma once
// Helpers of the main window and its search dialogs: the grid search with the amount column
// named by the caller, and the road by which a web address or the help file reaches the
// desktop (tests replace it to watch what would be opened).
#include <QUrl>
#include <functional>

class Spread;

// Searches column intColumna from row intFilaInicio to the last row. In the amount column
// (intColumnaImporte) a cell matches when it is the same amount to the cent as the text;
// in any other column when it contains the text, without case. Found: only that row is
// selected and made current, and the row is returned. Nothing found: the message "Buscador"
// ("No se ha encontrado ..." from row 1, "No hay más registros ..." otherwise), no row left
// selected, and 0.
long BuscarEnGrid(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio, int intColumnaImporte);

// Sets the widths of the data columns of the main window's grid `intGrid` (0 remittances,
// 1 documents) to share `disponible` pixels in the proportions of the base widths; the
// amount, the due date and the document's number and code never narrower than their longest
// text (or their caption), taken from the others.
void AjustarColumnasGrid(Spread* s, int intGrid, int disponible);

// Asks the desktop to open `url` (a web address or a local file). True when it was handed on.
bool AbrirUrl(const QUrl& url);
using AccionAbrirUrl = std::function<bool(const QUrl&)>;
void FijarAccionAbrirUrl(AccionAbrirUrl accion);  // empty: the desktop's
