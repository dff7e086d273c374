#pragma once
// The program's data grid: a table view over its own model (ModeloSpread), addressed the way
// the windows and logic classes address their grids. No widget item per cell: a grid of a
// hundred thousand rows fills and scrolls as one of ten. For a bulk fill, turn drawing off
// (SetReDraw(false)), size the grid once (SetMaxRows, or ReserveRows and InsertRows), set
// the cells and turn drawing on: the view is told once.
//
// Addressing: data rows 1..MaxRows() and columns 1..MaxCols(); row 0 is the header row
// (GetText(col, 0) / SetText(col, 0, ...) are the column headers; a header that reads as a
// number is a resource code until TraducirFormulario replaces it); column 0 is the row
// header column (its width 0 hides it). The inherited QTableView API stays available and
// is 0-based: prefer the methods below.
//
// Three things are kept apart:
//  - Row()/Col(): the addressed cell of the property-style calls (Text(), SetText(text),
//    SetPicture(...), SelModeSelected()). Setting them moves nothing on screen.
//  - ActiveRow()/ActiveCol(): the cell cursor (the user's current cell), moved by the user
//    or by SetActiveCell(). Commands on "the row shown" (Modificar) use it.
//  - SelModeSelected(row): each row's selection flag (rows selected by the user in the
//    selection modes, or set by the program). Commands on "the rows chosen" (Baja,
//    Asociar, Eliminar) use these flags. Moving the cell cursor with SetActiveCell does not
//    change the flags, and setting a flag does not move the cursor.
//
// Typing never starts editing (no edit-on-key); editable cells (unlocked, in the Normal
// and RowMode operation modes) are edited with a double click or F2. What is typed stays in
// the cell's editor until the edit ends (Enter, Tab, the cursor or the focus leaving it, or
// EndEditMode), which writes it into the cell and emits Change.
#include "app/ui/FuenteFilas.h"

#include <QByteArrayView>
#include <QColor>
#include <QDate>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTableView>
#include <QVariant>

#include <memory>
#include <vector>

class ModeloSpread;

class Spread : public QTableView {
    Q_OBJECT
public:
    enum class OperationMode {
        Normal,          // cell cursor, editable unlocked cells
        ReadOnly,        // cell cursor, nothing editable
        RowMode,         // the row holding the cell cursor is highlighted whole
        SingleSelect,    // one row selected at a time, read only
        MultiSelect,     // each click toggles a row's selection, read only
        ExtendedSelect,  // several rows with Ctrl/Shift and the mouse, read only
    };
    enum class CellType { Edit, Float, Date, Picture };

    explicit Spread(QWidget* parent = nullptr);

    // --- Size -----------------------------------------------------------------------------
    int MaxRows() const;
    void SetMaxRows(int n);  // 0 empties the grid (headers stay)
    int MaxCols() const;
    void SetMaxCols(int n);
    // Room for n rows without reallocating (a bulk fill); the row count does not change.
    void ReserveRows(int n);
    // Empties every data cell and every selection flag, keeping MaxRows, MaxCols and headers.
    void ClearData();
    // The rows become those of `claves`, in that order (every selection flag cleared): the
    // grid keeps the keys only and reads the cells of the rows it shows, or that a call
    // addresses, from `fuente`, a page of rows at a time, keeping the last few pages
    // (ModeloSpread). Everything else works as with cells of its own: sorting reads the key
    // column of every row from the source and moves the keys; a cell written is kept while
    // its page is (the caller stores what it writes). SetMaxRows(0) ends it.
    void SetFilasPorClave(std::shared_ptr<FuenteFilas> fuente, std::vector<double> claves);
    bool FilasPorClave() const;
    void InsertRows(int row, int count = 1);
    void DeleteRows(int row, int count = 1);

    // --- Addressed cell (Row/Col) ---------------------------------------------------------
    int Row() const { return m_row; }
    void SetRow(int row) { m_row = row; }
    int Col() const { return m_col; }
    void SetCol(int col) { m_col = col; }
    // Text of the addressed cell.
    QString Text() const { return GetText(m_col, m_row); }
    void SetText(const QString& text) { SetText(m_col, m_row, text); }

    // --- Cell cursor ----------------------------------------------------------------------
    // 0 when the grid has no rows (or no columns).
    int ActiveRow() const;
    int ActiveCol() const;
    // Moves the cell cursor to (col, row) and scrolls it into view; the selection flags are
    // not touched. Out-of-range positions are ignored.
    void SetActiveCell(int col, int row);
    // The cursor to the addressed cell (Row/Col).
    void ActionActiveCell() { SetActiveCell(m_col, m_row); }
    void ShowCell(int col, int row);

    // --- Cell contents --------------------------------------------------------------------
    // Display text of a cell (float cells as shown, with separators; picture cells "").
    // Row 0: column header; column 0: row header.
    QString GetText(int col, int row) const;
    // Float cells read the text as a number in the locale's notation (empty or not a
    // number: the cell is emptied); date cells read it as a date.
    void SetText(int col, int row, const QString& text);
    // The same from UTF-8 text as the database gives it (cRecordset::Utf8): a bulk fill
    // stores it without a string in between.
    void SetTextUtf8(int col, int row, QByteArrayView utf8);
    // The value behind a cell: double for float cells, QDate for date cells, the picture
    // index for picture cells, the text otherwise; invalid for an empty cell.
    QVariant Value(int col, int row) const;

    // Float cell: right aligned, shown with the locale's separators, intDecimales decimals
    // and thousands grouping (when blnSeparadorMiles). Sorted by value.
    void SetFloat(int col, int row, double value, int intDecimales = 2, bool blnSeparadorMiles = true);
    // Date cell: shown "dd/mm/yyyy" (gstrFormatoFecha), sorted by date. A null date empties it.
    void SetDate(int col, int row, const QDate& date);
    // Picture cell: an icon; intImagen is the index of the picture in the window's image
    // list (-32768..32767), kept so callers and tests can read which picture a cell shows.
    void SetPicture(int col, int row, const QIcon& icon, int intImagen = 0);
    int PictureIndex(int col, int row) const;  // 0 for a cell without picture
    CellType GetCellType(int col, int row) const;

    // Locked cells are never edited. LockBlock locks (or unlocks) the block of cells
    // col..col2 x row..row2 (data cells only; -1 for col2/row2: up to the last).
    bool Lock(int col, int row) const;
    void SetLock(int col, int row, bool locked);
    void LockBlock(int col, int row, int col2 = -1, int row2 = -1, bool locked = true);
    // Every data cell, current and added later.
    void SetLockAll(bool locked);
    // Every cell of the column, current and added later.
    void SetColLock(int col, bool locked);
    // The type the cells of a column take: the empty cells now and every cell added later
    // (float: intDecimales decimals, thousands grouping when blnSeparadorMiles). Cells with
    // contents keep theirs.
    void SetColType(int col, CellType tipo, int intDecimales = 2, bool blnSeparadorMiles = true);

    void SetCellAlignment(int col, int row, Qt::Alignment alignment);
    void SetColAlignment(int col, Qt::Alignment alignment);

    // --- Columns and rows -----------------------------------------------------------------
    // Width in characters of the grid's font (0 hides the column). Column 0: the row
    // header column, which also grows as the row count needs, so that every row number
    // shows whole (ColWidth(0) still gives the width set).
    double ColWidth(int col) const;
    void SetColWidth(int col, double chars);
    // The width in pixels that shows every column whole without a horizontal scroll bar: the
    // shown columns, the row header, the frame and room for the vertical scroll bar. A grid
    // that must be read whole takes it as its minimum width.
    int AnchoColumnas() const;
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    void SetRowHeight(int row, double pixels);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    // The row's own value (the window's mark for it: a state, a key), moving with its row
    // when sorted; 0 for a new row.
    int RowData(int row) const;
    void SetRowData(int row, int value);
    void SetColHeadersShow(bool show);
    void SetRowHeadersShow(bool show);

    // --- Selection flags ------------------------------------------------------------------
    bool SelModeSelected(int row) const;
    void SetSelModeSelected(int row, bool selected);
    // Of the addressed row (Row()).
    bool SelModeSelected() const { return SelModeSelected(m_row); }
    void SetSelModeSelected(bool selected) { SetSelModeSelected(m_row, selected); }
    int SelModeSelCount() const;
    QList<int> SelectedRows() const;  // ascending
    void ClearSelectionFlags();

    // --- Modes, drawing, appearance -------------------------------------------------------
    OperationMode GetOperationMode() const { return m_modo; }
    void SetOperationMode(OperationMode mode);
    // Drawing off during a reload (false) and on again (true), which repaints once.
    bool ReDraw() const { return m_redraw; }
    void SetReDraw(bool on);
    void SetBackColor(const QColor& color);
    void SetForeColor(const QColor& color);

    // --- Sorting --------------------------------------------------------------------------
    // Sort key (a data column; 0 or less: none) and order, then SortRows() sorts the data
    // rows 1..MaxRows by them, every column moving with its row (selection flags too; the
    // cell cursor keeps its position). Text compares in the Spanish order of the database's
    // lists (CompararEspanol, data/Colaciones.h), float and date cells by value, empty cells
    // first. Stable.
    int SortKey() const { return m_sortKey; }
    void SetSortKey(int col) { m_sortKey = col; }
    Qt::SortOrder SortKeyOrder() const { return m_sortOrder; }
    void SetSortKeyOrder(Qt::SortOrder order) { m_sortOrder = order; }
    void SortRows();

    // Typing does not jump to a matching row.
    void keyboardSearch(const QString& search) override;

    // The grid's model (0-based).
    ModeloSpread* Modelo() const { return m_modelo; }

    // --- Editing --------------------------------------------------------------------------
    // Ends the typing into a cell now: the open editor's text goes into its cell (Change is
    // emitted, as when the user leaves the cell) and the editor closes. Nothing when no
    // editor is open. Before the rows move (a sort), so that what was typed is not left in
    // an editor standing over another row.
    void EndEditMode();
    using QTableView::edit;

signals:
    // A click on a cell; row 0 is the header row, column 0 the row header.
    void Click(int col, int row);
    void DblClick(int col, int row);
    // Keys while the grid has the focus: virtual key codes (CodigoTecla) and the shift mask
    // (1 Shift, 2 Ctrl, 4 Alt); KeyPress with the typed character's code.
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    void KeyPress(int keyAscii);
    // The cell cursor left (col, row) for (newCol, newRow) (0 and 0 when it left the
    // grid's rows). Set *cancel to true to keep it where it was.
    void LeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    // The user finished editing a cell.
    void Change(int col, int row);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

protected slots:
    void commitData(QWidget* editor) override;

private:
    bool EsCeldaDatos(int col, int row) const;
    void AsegurarCursor();
    void FijarCursor(int row0, int col0, QItemSelectionModel::SelectionFlags flags);
    void AplicarModo();
    int AnchoCaracter() const;
    // The row header column set to a width (SetColWidth(0, n)): that width, or the room of
    // the widest row number when that is more. `forzar`: measured again even when the row
    // count still has as many digits.
    void AjustarCabeceraFilas(bool forzar = false);

    ModeloSpread* m_modelo;
    int m_row = 1;
    int m_col = 1;
    OperationMode m_modo = OperationMode::Normal;
    bool m_redraw = true;
    bool m_lockAll = false;
    bool m_cambiandoCursor = false;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<double> m_anchos;  // width in characters per column, index = column (0: row header)
    int m_cifrasCabecera = 0;  // digits of the row count the row header was last measured for
    QPointer<QWidget> m_editor;  // the cell editor opened last (gone or closed: none open)
};
