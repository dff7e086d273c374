/*
 * Wraps a QTableView over a ModeloSpread so that windows address cells 1-based as (col, row): row
 * 0 means the column headers and column 0 the row header, and every call converts to the model's
 * 0-based indices. The signals Click, DblClick, LeaveCell, Change and the key signals report the
 * view's events in that same numbering. The flag m_cambiandoCursor is raised through
 * QScopedValueRollback around each structural change and around the cursor's own corrections, so
 * LeaveCell fires only for moves the user makes. AsegurarCursor then puts the cursor on the first
 * cell when the grid has cells and none is current. Column widths are kept in characters in
 * m_anchos, where index 0 is the row header and -1 marks a width never set.
 */
#include "app/ui/Spread.h"

#include "app/ui/ModeloSpread.h"
#include "app/ui/Teclas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

// The model is created with the grid as its parent, so it lives and dies with the widget.
Spread::Spread(QWidget* parent) : QTableView(parent), m_modelo(new ModeloSpread(this)) {
    setModel(m_modelo);
    // The view's own header sorting stays off; rows are reordered only through SortRows.
    setSortingEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(true);
    // A header click is reported to the window (which may sort); it does not select the column.
    QObject::disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    // sectionEntered is disconnected too, so dragging across the headers selects nothing either.
    QObject::disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);

    // Qt's indices are 0-based, hence the +1. A header click reports row 0 (column header) or
    // column 0 (row header).
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) { emit Click(i.column() + 1, i.row() + 1); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit DblClick(i.column() + 1, i.row() + 1); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit Click(c + 1, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int c) { emit DblClick(c + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int r) { emit Click(0, r + 1); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int r) { emit DblClick(0, r + 1); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                // LeaveCell receives the cell being left and the cell entered. The cell entered is
                // reported as (0, 0) when the new current index is invalid.
                const int r = actual.row(), c = actual.column(), pr = anterior.row(), pc = anterior.column();
                // This skips moves the program makes and the first placement, when there is no
                // previous cell.
                if (m_cambiandoCursor || pr < 0 || pc < 0) return;
                bool cancelar = false;
                emit LeaveCell(pc + 1, pr + 1, r < 0 ? 0 : c + 1, r < 0 ? 0 : r + 1, &cancelar);
                // A listener that sets cancelar sends the cursor back, but only when the old cell
                // still exists. The guard stops this move from emitting LeaveCell again, and
                // NoUpdate leaves the selection as it is.
                if (cancelar && pr < MaxRows() && pc < MaxCols()) {
                    QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
                    FijarCursor(pr, pc, QItemSelectionModel::NoUpdate);
                }
            });
    // The row header follows the row count (five and six digits show whole).
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, [this] { AjustarCabeceraFilas(); });
    connect(m_modelo, &QAbstractItemModel::rowsRemoved, this, [this] { AjustarCabeceraFilas(); });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { AjustarCabeceraFilas(); });
    // Applies the default operation mode's selection and edit settings.
    AplicarModo();
}

// Takes 0-based indices, unlike the public calls.
void Spread::FijarCursor(int row0, int col0, QItemSelectionModel::SelectionFlags flags) {
    selectionModel()->setCurrentIndex(m_modelo->index(row0, col0), flags);
}

// --- Size -------------------------------------------------------------------------------

int Spread::MaxRows() const { return m_modelo->Filas(); }
int Spread::MaxCols() const { return m_modelo->Columnas(); }

void Spread::ReserveRows(int n) { m_modelo->ReservarFilas(n); }

void Spread::SetMaxRows(int n) {
    {
        // Rows vanishing move Qt's current index; the guard keeps those moves from emitting
        // LeaveCell. The guard is released before AsegurarCursor, which raises its own.
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        if (n <= 0) clearSelection();
        m_modelo->SetFilas(n);
    }
    AsegurarCursor();
}

void Spread::SetMaxCols(int n) {
    n = std::max(n, 0);
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        m_modelo->SetColumnas(n);
    }
    // Widths of columns beyond the new count are dropped. Index 0 is the row header, so n + 1
    // entries stay: SetMaxCols(3) keeps m_anchos[0] to m_anchos[3].
    if (m_anchos.size() > n + 1) m_anchos.resize(n + 1);
    AsegurarCursor();
}

void Spread::SetFilasPorClave(std::shared_ptr<FuenteFilas> fuente, std::vector<double> claves) {
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        // The selection is cleared so that no flag stays on a row whose contents the source
        // replaces.
        clearSelection();
        m_modelo->CargarPorClave(std::move(fuente), std::move(claves));
    }
    AsegurarCursor();
}

bool Spread::FilasPorClave() const { return m_modelo->PorClave(); }

void Spread::ClearData() {
    // The selection flags are cleared before the model is emptied.
    ClearSelectionFlags();
    m_modelo->Vaciar();
}

void Spread::InsertRows(int row, int count) {
    // A row one past the last appends: with 5 rows, InsertRows(6, 2) adds rows 6 and 7. Any other
    // row outside 1..MaxRows()+1 does nothing.
    if (count <= 0 || row < 1 || row > MaxRows() + 1) return;
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        m_modelo->InsertarFilas(row - 1, count);
    }
    AsegurarCursor();
}

void Spread::DeleteRows(int row, int count) {
    // The first row must exist; a count of 0 or less does nothing.
    if (count <= 0 || row < 1 || row > MaxRows()) return;
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        m_modelo->BorrarFilas(row - 1, count);
    }
    AsegurarCursor();
}

// --- Cursor -------------------------------------------------------------------------------

int Spread::ActiveRow() const {
    // Returns 0 on a grid with no rows or no columns, even if the view still holds an index.
    if (MaxRows() == 0 || MaxCols() == 0) return 0;
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int Spread::ActiveCol() const {
    if (MaxRows() == 0 || MaxCols() == 0) return 0;
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void Spread::SetActiveCell(int col, int row) {
    // Cells outside the data area are ignored. In RowMode the whole row becomes the only
    // selection; in the other modes the selection is left untouched.
    if (!EsCeldaDatos(col, row)) return;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
    if (m_modo == OperationMode::RowMode) flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    FijarCursor(row - 1, col - 1, flags);
    ShowCell(col, row);
}

void Spread::ShowCell(int col, int row) {
    if (!EsCeldaDatos(col, row)) return;
    scrollTo(m_modelo->index(row - 1, col - 1));
}

// The cell cursor stands on a cell whenever the grid has cells, as the user expects.
void Spread::AsegurarCursor() {
    // Does nothing when a cell is already current or the grid is empty; otherwise the cursor goes
    // to the first data cell.
    if (MaxRows() == 0 || MaxCols() == 0 || currentIndex().isValid()) return;
    QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
    if (m_modo == OperationMode::RowMode) flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    FijarCursor(0, 0, flags);
}

// --- Cells --------------------------------------------------------------------------------

bool Spread::EsCeldaDatos(int col, int row) const {
    return col >= 1 && col <= MaxCols() && row >= 1 && row <= MaxRows();
}

QString Spread::GetText(int col, int row) const {
    // GetText(0, 0) takes this branch and returns empty, as does any header outside 1..MaxCols().
    // Data cells are passed to the model without a range check here.
    if (row == 0) {
        if (col < 1 || col > MaxCols()) return {};
        return m_modelo->Cabecera(col - 1);
    }
    if (col == 0) {
        if (row < 1 || row > MaxRows()) return {};
        return m_modelo->CabeceraFila(row - 1);
    }
    return m_modelo->Texto(row - 1, col - 1);
}

void Spread::SetText(int col, int row, const QString& text) {
    if (row == 0) {
        // Header texts go to the model unchecked; the range rule for headers is the model's.
        m_modelo->SetCabecera(col - 1, text);
        return;
    }
    if (col == 0) {
        m_modelo->SetCabeceraFila(row - 1, text);
        return;
    }
    m_modelo->EscribirTexto(row - 1, col - 1, text);
}

void Spread::SetTextUtf8(int col, int row, QByteArrayView utf8) {
    // Header texts are decoded here; data cells hand the UTF-8 bytes to the model as they are.
    if (row == 0 || col == 0) SetText(col, row, QString::fromUtf8(utf8));
    else m_modelo->EscribirTextoUtf8(row - 1, col - 1, utf8);
}

QVariant Spread::Value(int col, int row) const {
    // Gives an invalid QVariant for a cell outside the grid or an empty one.
    const ModeloSpread::Celda* c = m_modelo->CeldaEn(row - 1, col - 1);
    if (!c || ModeloSpread::Vacia(*c)) return {};
    switch (c->tipo) {
    case ModeloSpread::Tipo::Float: return c->numero;
    // A date is held as a Julian day number in the cell's numeric field.
    case ModeloSpread::Tipo::Date: return QDate::fromJulianDay(qint64(c->numero));
    // For pictures, the value is the image index the cell holds.
    case ModeloSpread::Tipo::Picture: return c->imagen;
    case ModeloSpread::Tipo::Edit: return m_modelo->Texto(*c);
    }
    return {};
}

void Spread::SetFloat(int col, int row, double value, int intDecimales, bool blnSeparadorMiles) {
    m_modelo->EscribirFloat(row - 1, col - 1, value, intDecimales, blnSeparadorMiles);
}

void Spread::SetDate(int col, int row, const QDate& date) { m_modelo->EscribirFecha(row - 1, col - 1, date); }

void Spread::SetPicture(int col, int row, const QIcon& icon, int intImagen) {
    m_modelo->EscribirImagen(row - 1, col - 1, icon, intImagen);
}

int Spread::PictureIndex(int col, int row) const {
    const ModeloSpread::Celda* c = m_modelo->CeldaEn(row - 1, col - 1);
    // Returns 0 for a cell outside the grid or one that is not a picture.
    return c && c->tipo == ModeloSpread::Tipo::Picture ? c->imagen : 0;
}

Spread::CellType Spread::GetCellType(int col, int row) const {
    const ModeloSpread::Celda* c = m_modelo->CeldaEn(row - 1, col - 1);
    // CellType and ModeloSpread::Tipo are converted by value in both directions (here and in
    // SetColType), so their values must stay aligned.
    return c ? CellType(c->tipo) : CellType::Edit;
}

bool Spread::Lock(int col, int row) const {
    const ModeloSpread::Celda* c = m_modelo->CeldaEn(row - 1, col - 1);
    // A cell outside the grid reports the grid-wide lock set by SetLockAll.
    return c ? c->bloqueada : m_lockAll;
}

void Spread::SetLock(int col, int row, bool locked) {
    if (ModeloSpread::Celda* c = m_modelo->CeldaEn(row - 1, col - 1)) {
        c->bloqueada = locked;
        m_modelo->Avisar(row - 1, col - 1);
    }
}

void Spread::LockBlock(int col, int row, int col2, int row2, bool locked) {
    // A negative col2 or row2 stands for the last column or the last row.
    if (col2 < 0) col2 = MaxCols();
    if (row2 < 0) row2 = MaxRows();
    // Whole columns: the rows read later by key take the lock too.
    if (row <= 1 && row2 >= MaxRows()) {
        // With 100 rows, LockBlock(2, 1, 3, -1) makes row2 100 and takes this path, locking
        // columns 2 and 3 in the model's column records.
        m_modelo->BloquearColumnas(std::max(col, 1) - 1, std::min(col2, MaxCols()) - 1, locked);
        return;
    }
    // Both ranges are clamped to the grid, so each CeldaEn here falls inside it.
    for (int r = std::max(row, 1); r <= std::min(row2, MaxRows()); ++r)
        for (int c = std::max(col, 1); c <= std::min(col2, MaxCols()); ++c)
            m_modelo->CeldaEn(r - 1, c - 1)->bloqueada = locked;
    // One notice after the whole block, instead of one for each cell.
    m_modelo->AvisarTodo();
}

void Spread::SetLockAll(bool locked) {
    // The flag is kept for Lock() on cells outside the grid; LockBlock then covers every existing
    // cell.
    m_lockAll = locked;
    m_modelo->SetBloqueoTodas(locked);
    LockBlock(1, 1, -1, -1, locked);
}

void Spread::SetColLock(int col, bool locked) {
    if (col < 1 || col > MaxCols()) return;
    // The column's record is set first for rows added later, then every existing cell of the
    // column through LockBlock.
    m_modelo->DefColumna(col - 1).bloqueada = locked;
    LockBlock(col, 1, col, -1, locked);
}

void Spread::SetColType(int col, CellType tipo, int intDecimales, bool blnSeparadorMiles) {
    if (col < 1 || col > MaxCols()) return;
    ModeloSpread::Columna& d = m_modelo->DefColumna(col - 1);
    d.tipo = ModeloSpread::Tipo(tipo);
    // The number of decimals is clamped to 0..14: SetColType(c, Float, 20) stores 14.
    d.decimales = quint8(std::clamp(intDecimales, 0, 14));
    d.miles = blnSeparadorMiles;
    // A Float column gets right alignment unless the column already has one.
    if (tipo == CellType::Float && d.alineacion == 0) d.alineacion = quint16(Qt::AlignRight | Qt::AlignVCenter);
    m_modelo->ParaCadaCelda(col - 1, [&](ModeloSpread::Celda& c) {
        // Only empty cells take the new type and format; cells that hold a value keep their type.
        if (!ModeloSpread::Vacia(c)) return;
        m_modelo->CambiarTipo(c, d.tipo);
        c.decimales = d.decimales;
        c.miles = d.miles;
        if (d.alineacion) c.alineacion = d.alineacion;
    });
    m_modelo->AvisarTodo();
}

void Spread::SetCellAlignment(int col, int row, Qt::Alignment alignment) {
    if (ModeloSpread::Celda* c = m_modelo->CeldaEn(row - 1, col - 1)) {
        // Stored in 16 bits, as the column alignment is.
        c->alineacion = quint16(alignment.toInt());
        m_modelo->Avisar(row - 1, col - 1);
    }
}

void Spread::SetColAlignment(int col, Qt::Alignment alignment) {
    if (col < 1 || col > MaxCols()) return;
    // Kept for the column so rows added later take it too.
    m_modelo->DefColumna(col - 1).alineacion = quint16(alignment.toInt());
    m_modelo->ParaCadaCelda(col - 1, [&](ModeloSpread::Celda& c) { c.alineacion = quint16(alignment.toInt()); });
    m_modelo->AvisarTodo();
}

// --- Columns and rows -----------------------------------------------------------------------

int Spread::AnchoCaracter() const {
    // The character unit is the width of '0'; the minimum of 1 keeps the divisions in ColWidth
    // from dividing by zero.
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

double Spread::ColWidth(int col) const {
    if (col < 0 || col > MaxCols()) return 0;
    // A width set through SetColWidth is returned as given. Otherwise the width is measured from
    // the view's pixels and turned into characters.
    if (col < m_anchos.size() && m_anchos.at(col) >= 0) return m_anchos.at(col);
    if (col == 0) return verticalHeader()->isVisible() ? double(verticalHeader()->width()) / AnchoCaracter() : 0;
    return double(columnWidth(col - 1)) / AnchoCaracter();
}

void Spread::SetColWidth(int col, double chars) {
    if (col < 0 || col > MaxCols()) return;
    chars = std::max(chars, 0.0);
    while (m_anchos.size() <= col) m_anchos.append(-1);
    m_anchos[col] = chars;
    // Pixels are characters times the '0' width, rounded, plus 8 of padding: 10 characters with a
    // 7-pixel '0' give 78. Any width of 0 or less gives 0.
    const int px = chars <= 0 ? 0 : int(chars * AnchoCaracter() + 0.5) + 8;
    if (col == 0) {
        // The row header's exact width comes from AjustarCabeceraFilas, forced because the width
        // in characters changed.
        verticalHeader()->setVisible(px > 0);
        AjustarCabeceraFilas(true);
        return;
    }
    if (px == 0) {
        setColumnHidden(col - 1, true);
    } else {
        setColumnWidth(col - 1, px);
    }
}

void Spread::AjustarCabeceraFilas(bool forzar) {
    // Only a row header given a positive width through SetColWidth(0, …) is sized here.
    if (m_anchos.isEmpty() || m_anchos.at(0) <= 0) return;
    int cifras = 1;
    // Counts the digits of the row count: 12345 rows give 5.
    for (int n = MaxRows(); n >= 10; n /= 10) ++cifras;
    // Without forzar, the header is re-measured only when the number of digits changes, such as
    // from 99 rows to 100.
    if (!forzar && cifras == m_cifrasCabecera) return;
    m_cifrasCabecera = cifras;
    // The widest number of that many digits, measured as the header measures its sections:
    // in bold (the current row's number is drawn bold), with the style's margins.
    QHeaderView* cabecera = verticalHeader();
    QFont negrita = cabecera->font();
    negrita.setBold(true);
    const QFontMetrics fm(negrita);
    QChar ancha = QLatin1Char('0');
    // Digits can differ in width in a proportional font, so the widest one is repeated.
    for (char c = '1'; c <= '9'; ++c)
        if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(ancha)) ancha = QLatin1Char(c);
    QStyleOptionHeader opcion;
    opcion.initFrom(cabecera);
    opcion.orientation = Qt::Vertical;
    opcion.fontMetrics = fm;
    opcion.text = QString(cifras, ancha);
    const int numeros = cabecera->style()->sizeFromContents(QStyle::CT_HeaderSection, &opcion, QSize(), cabecera).width();
    // The header takes the larger of the width asked for in characters and the width the numbers
    // need.
    const int px = std::max(int(m_anchos.at(0) * AnchoCaracter() + 0.5) + 8, numeros);
    // An unchanged width skips the fixed-width call and the relayout.
    if (cabecera->minimumWidth() == px && cabecera->maximumWidth() == px) return;
    cabecera->setFixedWidth(px);
    updateGeometries();
}

void Spread::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Font and style changes alter every measurement, so the header is sized again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) AjustarCabeceraFilas(true);
}

int Spread::AnchoColumnas() const {
    // Width of the whole grid with every visible column showing: the frame on both sides, one
    // scroll bar, the row header when shown, and the visible columns.
    int ancho = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (!verticalHeader()->isHidden()) ancho += std::max(verticalHeader()->width(), verticalHeader()->sizeHint().width());
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c)) ancho += columnWidth(c);
    return ancho;
}

bool Spread::ColHidden(int col) const {
    // Column 0 is the row header.
    if (col == 0) return !verticalHeader()->isVisible();
    if (col < 1 || col > MaxCols()) return false;
    return isColumnHidden(col - 1);
}

void Spread::SetColHidden(int col, bool hidden) {
    if (col == 0) {
        verticalHeader()->setVisible(!hidden);
        return;
    }
    if (col < 1 || col > MaxCols()) return;
    setColumnHidden(col - 1, hidden);
}

void Spread::SetRowHeight(int row, double pixels) {
    if (row == 0) {
        // Row 0 sets the column header's height.
        horizontalHeader()->setFixedHeight(std::max(0, int(pixels + 0.5)));
        return;
    }
    // Heights are in pixels, rounded; a negative height becomes 0.
    if (row >= 1 && row <= MaxRows()) setRowHeight(row - 1, std::max(0, int(pixels + 0.5)));
}

bool Spread::RowHidden(int row) const { return row >= 1 && row <= MaxRows() && isRowHidden(row - 1); }

void Spread::SetRowHidden(int row, bool hidden) {
    if (row >= 1 && row <= MaxRows()) setRowHidden(row - 1, hidden);
}

// An integer the model keeps for each row.
int Spread::RowData(int row) const { return m_modelo->MarcaFila(row - 1); }
void Spread::SetRowData(int row, int value) { m_modelo->SetMarcaFila(row - 1, value); }

void Spread::SetColHeadersShow(bool show) { horizontalHeader()->setVisible(show); }
void Spread::SetRowHeadersShow(bool show) { verticalHeader()->setVisible(show); }

// --- Selection flags ----------------------------------------------------------------------

bool Spread::SelModeSelected(int row) const {
    // A row outside the grid, or any row of a grid without columns, is never selected.
    if (row < 1 || row > MaxRows() || MaxCols() == 0) return false;
    return selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void Spread::SetSelModeSelected(int row, bool selected) {
    if (row < 1 || row > MaxRows() || MaxCols() == 0) return;
    const QModelIndex indice = m_modelo->index(row - 1, 0);
    // Selects or clears the whole row through its first cell and the Rows flag, whatever the
    // selection behavior.
    selectionModel()->select(indice, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                         QItemSelectionModel::Rows);
}

// Counted from SelectedRows, so it follows the same rules.
int Spread::SelModeSelCount() const { return int(SelectedRows().size()); }

QList<int> Spread::SelectedRows() const {
    QList<int> filas;
    const int maxRows = MaxRows(), maxCols = MaxCols();
    if (maxCols == 0 || maxRows == 0) return filas;
    // From the selection's ranges: a row inside a range of whole rows is selected; one that
    // ranges only cross in part is asked as SelModeSelected asks. (The selection model's own
    // list of selected rows looks through every range for each row it holds: a selection
    // broken into many ranges, as a sort leaves a block of rows, took quadratic time.)
    enum : char { Fuera, Entera, EnParte };
    std::vector<char> marca(size_t(maxRows), Fuera);
    for (const QItemSelectionRange& rango : selectionModel()->selection()) {
        if (!rango.isValid() || rango.parent().isValid()) continue;
        // With 4 columns, a range over columns 0..3 marks its rows Entera; a range over column 1
        // alone marks them EnParte.
        const bool entera = rango.left() == 0 && rango.right() == maxCols - 1;
        for (int r = std::max(rango.top(), 0); r <= std::min(rango.bottom(), maxRows - 1); ++r)
            if (marca[size_t(r)] != Entera) marca[size_t(r)] = entera ? Entera : EnParte;
    }
    for (int r = 0; r < maxRows; ++r)
        if (marca[size_t(r)] == Entera || (marca[size_t(r)] == EnParte && selectionModel()->isRowSelected(r, {})))
            filas.append(r + 1);
    return filas;
}

void Spread::ClearSelectionFlags() { selectionModel()->clearSelection(); }

// --- Modes, drawing -----------------------------------------------------------------------

void Spread::SetOperationMode(OperationMode mode) {
    // The mode is kept for SetActiveCell and AsegurarCursor, which select the whole row in
    // RowMode.
    m_modo = mode;
    AplicarModo();
}

void Spread::AplicarModo() {
    // Editing starts on a double click or the platform's edit key, in Normal and RowMode only; the
    // other modes never edit.
    const EditTriggers edicion = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed;
    switch (m_modo) {
    case OperationMode::Normal:
        setSelectionBehavior(SelectItems);
        setSelectionMode(SingleSelection);
        setEditTriggers(edicion);
        break;
    case OperationMode::ReadOnly:
        setSelectionBehavior(SelectItems);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        break;
    case OperationMode::RowMode:
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        setEditTriggers(edicion);
        break;
    case OperationMode::SingleSelect:
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        break;
    case OperationMode::MultiSelect:
        setSelectionBehavior(SelectRows);
        // In this mode each click toggles its row without clearing the others.
        setSelectionMode(MultiSelection);
        setEditTriggers(NoEditTriggers);
        break;
    case OperationMode::ExtendedSelect:
        setSelectionBehavior(SelectRows);
        setSelectionMode(ExtendedSelection);
        setEditTriggers(NoEditTriggers);
        break;
    }
}

void Spread::SetReDraw(bool on) {
    // Repeated calls with the same value do nothing, so enabling twice repaints once.
    if (m_redraw == on) return;
    m_redraw = on;
    // Off: no notice per cell; on: one notice for the whole grid, one repaint.
    m_modelo->SetAvisos(on);
    setUpdatesEnabled(on);
    // One repaint of the viewport replaces the notices held back while drawing was off.
    if (on) viewport()->update();
}

void Spread::SetBackColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void Spread::SetForeColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

// --- Sorting ------------------------------------------------------------------------------

void Spread::SortRows() {
    const int filas = MaxRows();
    // The sort key must be a column of the grid (1-based), and there must be at least 2 rows to
    // sort.
    if (m_sortKey < 1 || m_sortKey > MaxCols() || filas < 2) return;
    // The model's reordering moves the current index; the guard keeps those moves from emitting
    // LeaveCell.
    QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
    std::vector<bool> seleccionadas(size_t(filas), false);
    // The flags are recorded by old row before the model reorders.
    for (int r : SelectedRows()) seleccionadas[size_t(r - 1)] = true;
    // orden maps each new row to its old row: {2, 0, 1} means new row 0 was old row 2.
    const std::vector<int> orden = m_modelo->Ordenar(m_sortKey - 1, m_sortOrder == Qt::AscendingOrder);
    // The selection flags move with their rows: each run of selected rows as one range, set
    // on an emptied selection. (The selection model compares the old selection with the new
    // one range by range: one range a row, with every row selected, took minutes.)
    auto elegida = [&](int r) { return seleccionadas[size_t(orden[size_t(r)])]; };
    QItemSelection seleccion;
    for (int r = 0; r < filas; ++r) {
        if (!elegida(r)) continue;
        const int desde = r;
        while (r + 1 < filas && elegida(r + 1)) ++r;
        seleccion.select(m_modelo->index(desde, 0), m_modelo->index(r, MaxCols() - 1));
    }
    selectionModel()->clearSelection();
    selectionModel()->select(seleccion, QItemSelectionModel::Select);
    viewport()->update();
}

// The view's type-ahead is disabled, so typing never jumps between rows; keys still reach KeyDown
// and KeyPress.
void Spread::keyboardSearch(const QString& search) { (void)search; }

// --- Events -------------------------------------------------------------------------------

void Spread::keyPressEvent(QKeyEvent* event) {
    // KeyDown fires before the view handles the key. KeyPress fires only for keys that produce
    // text, sends the first character, and skips Ctrl and Alt combinations.
    emit KeyDown(CodigoTecla(event), EstadoMayusculas(event));
    const QString texto = event->text();
    if (!texto.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        emit KeyPress(texto.at(0).unicode());
    QTableView::keyPressEvent(event);
}

void Spread::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(CodigoTecla(event), EstadoMayusculas(event));
    QTableView::keyReleaseEvent(event);
}

bool Spread::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The view keeps its editors to itself: the one this call opens is the viewport's new child.
    const QObjectList antes = viewport()->children();
    if (!QTableView::edit(index, trigger, event)) return false;
    // Any widget child that was not there before the call is taken as the editor; the last one
    // found wins.
    for (QObject* hijo : viewport()->children())
        if (hijo->isWidgetType() && !antes.contains(hijo)) m_editor = static_cast<QWidget*>(hijo);
    return true;
}

void Spread::EndEditMode() {
    QWidget* editor = m_editor;
    // Does nothing when no editor is open or the view is not editing.
    if (!editor || state() != EditingState) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void Spread::commitData(QWidget* editor) {
    // The reported cell is the current index, read before the model stores the text.
    const QModelIndex indice = currentIndex();
    // The model reads the edited text by the cell's type.
    QTableView::commitData(editor);
    if (!indice.isValid()) return;
    // Change fires after the model holds the new value.
    emit Change(indice.column() + 1, indice.row() + 1);
}
