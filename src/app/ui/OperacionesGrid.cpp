/*
 * Drives a Spread grid from the windows, in 1-based grid numbering. ConfigurarGrid applies a
 * column table in two passes: first the column count and the row header, then each column.
 * OrdenarSpread flips the global gintOrdenSpread on every call that names a column, so the order
 * alternates across all grids. BuscarEnSpread clears every row's selection before it scans, so at
 * most one row is left selected. Each function returns at once on a null grid, except
 * BuscarEnSpread, which still shows its not-found message.
 */
#include "app/ui/OperacionesGrid.h"

#include "app/FiltrosTeclado.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"

#include <algorithm>

void ConfigurarGrid(Spread* spr, std::initializer_list<ColumnaGrid> columnas, Spread::OperationMode modo) {
    if (!spr) return;
    int maxCol = 0;
    bool cabeceraFilas = false;
    for (const ColumnaGrid& c : columnas) {
        maxCol = std::max(maxCol, c.col);
        // Only a table entry for column 0 keeps the row header; its width then comes from that
        // entry, and a width of 0 still hides it.
        if (c.col == 0) cabeceraFilas = true;
    }
    // The column count must be set first: SetColWidth, SetColType, SetColAlignment and SetColLock
    // ignore any column above MaxCols.
    spr->SetMaxCols(maxCol);
    if (!cabeceraFilas) spr->SetColWidth(0, 0);
    for (const ColumnaGrid& c : columnas) {
        if (c.col < 0) continue;
        spr->SetColWidth(c.col, c.ancho);
        // Column 0 takes only a width; header text, type, alignment and lock apply to data
        // columns.
        if (c.col == 0) continue;
        if (c.cabecera) spr->SetText(c.col, 0, QString::fromUtf8(c.cabecera));
        spr->SetColType(c.col, c.tipo);
        if (c.alineacion) spr->SetColAlignment(c.col, c.alineacion);
        if (c.bloqueada) spr->SetColLock(c.col, true);
    }
    spr->SetOperationMode(modo);
}

void OrdenarSpread(Spread* spr, long lngColumna) {
    if (!spr) return;
    if (lngColumna >= 0) {
        spr->SetSortKey(int(lngColumna));
        // The first call with a column sorts ascending and sets the toggle to 1; the next call, on
        // this grid or any other, sorts descending and sets it back to 0.
        if (gintOrdenSpread == 0) {
            spr->SetSortKeyOrder(Qt::AscendingOrder);
            gintOrdenSpread = 1;
        } else {
            spr->SetSortKeyOrder(Qt::DescendingOrder);
            gintOrdenSpread = 0;
        }
    }
    spr->SortRows();
}

long BuscarEnSpread(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio) {
    return BuscarEnSpread(spr, strBuscar, intColumna, intFilaInicio, {4, 6});
}

long BuscarEnSpread(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio,
                    const QList<int>& columnasImporte) {
    if (spr && intColumna != 0 && !strBuscar.trimmed().isEmpty()) {
        DesmarcarSpread(spr);
        const bool importe = columnasImporte.contains(intColumna);
        QString buscado;
        bool buscadoEsNumero = true;
        if (importe) {
            try {
                // The search text and each cell both pass through Formato with "#.00", so an
                // amount matches when both give the same two-decimal text.
                buscado = Formato(ConvertirNumero(strBuscar, SeparadorDecimal()), QStringLiteral("#.00"));
            } catch (const AppError&) {
                buscadoEsNumero = false;  // a text that is no amount matches no amount
            }
        } else {
            buscado = strBuscar.toUpper();
        }
        // The scan starts at row 1 when intFilaInicio is 0 or negative.
        for (int fila = std::max(intFilaInicio, 1); fila <= spr->MaxRows(); ++fila) {
            const QString celda = spr->GetText(intColumna, fila);
            bool coincide = false;
            if (importe) {
                double valor = 0;
                coincide = buscadoEsNumero && LeerNumeroLocal(celda, valor) &&
                           Formato(valor, QStringLiteral("#.00")) == buscado;
            } else {
                coincide = celda.toUpper().contains(buscado);
            }
            if (coincide) {
                spr->SetSelModeSelected(fila, true);
                // The cursor goes to column 1 of the found row, whatever column was searched.
                spr->SetActiveCell(1, fila);
                spr->ShowCell(1, fila);
                return fila;
            }
        }
    }
    // A fruitless search that started at row 1 and one that continued from a later row show
    // different texts (resources 751 and 836).
    MsgBox(TextoRecurso(intFilaInicio == 1 ? 751 : 836), MsgButtons::Ok, MsgIcon::Information, TextoRecurso(752));
    return 0;
}

void DesmarcarSpread(Spread* spr) {
    if (!spr) return;
    for (int fila = 1; fila <= spr->MaxRows(); ++fila) spr->SetSelModeSelected(fila, false);
}

