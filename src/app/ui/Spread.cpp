#include "app/ui/Spread.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "app/ui/HerramientasVentana.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <algorithm>

namespace {
// Data kept in each cell beside its display text.
constexpr int RolTipo = Qt::UserRole + 1;       // Spread::CellType
constexpr int RolValor = Qt::UserRole + 2;      // double (float) or QDate (date)
constexpr int RolDecimales = Qt::UserRole + 3;  // float cells
constexpr int RolMiles = Qt::UserRole + 4;      // float cells: thousands grouping
constexpr int RolImagen = Qt::UserRole + 5;     // picture cells: index in the image list
constexpr int RolBloqueada = Qt::UserRole + 6;  // bool

Spread::CellType TipoDe(const QTableWidgetItem* item) {
    if (!item) return Spread::CellType::Edit;
    const QVariant v = item->data(RolTipo);
    return v.isValid() ? Spread::CellType(v.toInt()) : Spread::CellType::Edit;
}

QString PatronFloat(int decimales, bool miles) {
    QString patron = miles ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimales > 0) patron += QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
    return patron;
}

bool Vacia(const QTableWidgetItem* item) {
    if (!item) return true;
    switch (TipoDe(item)) {
    case Spread::CellType::Float:
    case Spread::CellType::Date: return !item->data(RolValor).isValid();
    case Spread::CellType::Picture: return item->data(RolImagen).toInt() == 0 && item->icon().isNull();
    case Spread::CellType::Edit: return item->text().isEmpty();
    }
    return true;
}

// Sort order of two cells of the key column: empty cells first, numbers and dates by value,
// text without case.
int Comparar(const QTableWidgetItem* a, const QTableWidgetItem* b) {
    const bool va = Vacia(a), vb = Vacia(b);
    if (va || vb) return va == vb ? 0 : (va ? -1 : 1);
    const Spread::CellType ta = TipoDe(a), tb = TipoDe(b);
    if (ta == tb && ta == Spread::CellType::Float) {
        const double x = a->data(RolValor).toDouble(), y = b->data(RolValor).toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (ta == tb && ta == Spread::CellType::Date) {
        const QDate x = a->data(RolValor).toDate(), y = b->data(RolValor).toDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (ta == tb && ta == Spread::CellType::Picture) {
        const int x = a->data(RolImagen).toInt(), y = b->data(RolImagen).toInt();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return QString::compare(a->text(), b->text(), Qt::CaseInsensitive);
}
}  // namespace

Spread::Spread(QWidget* parent) : QTableWidget(parent) {
    setSortingEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(true);
    // A header click is reported to the window (which may sort); it does not select the column.
    QObject::disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    QObject::disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);

    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) { emit Click(c + 1, r + 1); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { emit DblClick(c + 1, r + 1); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit Click(c + 1, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int c) { emit DblClick(c + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int r) { emit Click(0, r + 1); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int r) { emit DblClick(0, r + 1); });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) {
        if (m_cambiandoCursor || pr < 0 || pc < 0) return;
        bool cancelar = false;
        emit LeaveCell(pc + 1, pr + 1, r < 0 ? 0 : c + 1, r < 0 ? 0 : r + 1, &cancelar);
        if (cancelar && pr < rowCount() && pc < columnCount()) {
            QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
            setCurrentCell(pr, pc, QItemSelectionModel::NoUpdate);
        }
    });
    AplicarModo();
}

// --- Size -------------------------------------------------------------------------------

void Spread::SetMaxRows(int n) {
    n = std::max(n, 0);
    const int antes = rowCount();
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        if (n == 0) clearSelection();
        setRowCount(n);
        for (int r = antes; r < n; ++r)
            for (int c = 0; c < columnCount(); ++c) CeldaCreada(c + 1, r + 1);
    }
    AsegurarCursor();
}

void Spread::SetMaxCols(int n) {
    n = std::max(n, 0);
    const int antes = columnCount();
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        setColumnCount(n);
        for (int c = antes; c < n; ++c)
            for (int r = 0; r < rowCount(); ++r) CeldaCreada(c + 1, r + 1);
    }
    if (m_anchos.size() > n + 1) m_anchos.resize(n + 1);
    AsegurarCursor();
}

void Spread::ClearData() {
    ClearSelectionFlags();
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            const bool bloqueada = Lock(c + 1, r + 1);
            delete takeItem(r, c);
            AplicarBloqueo(CeldaCreada(c + 1, r + 1), bloqueada);
        }
}

void Spread::InsertRows(int row, int count) {
    if (count <= 0 || row < 1 || row > rowCount() + 1) return;
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        for (int i = 0; i < count; ++i) {
            insertRow(row - 1);
            for (int c = 0; c < columnCount(); ++c) CeldaCreada(c + 1, row);
        }
    }
    AsegurarCursor();
}

void Spread::DeleteRows(int row, int count) {
    if (count <= 0 || row < 1 || row > rowCount()) return;
    count = std::min(count, rowCount() - row + 1);
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        for (int i = 0; i < count; ++i) removeRow(row - 1);
    }
    AsegurarCursor();
}

// --- Cursor -------------------------------------------------------------------------------

int Spread::ActiveRow() const {
    if (rowCount() == 0 || columnCount() == 0) return 0;
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

int Spread::ActiveCol() const {
    if (rowCount() == 0 || columnCount() == 0) return 0;
    return currentColumn() < 0 ? 0 : currentColumn() + 1;
}

void Spread::SetActiveCell(int col, int row) {
    if (!EsCeldaDatos(col, row)) return;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
    if (m_modo == OperationMode::RowMode)
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    setCurrentCell(row - 1, col - 1, flags);
    ShowCell(col, row);
}

void Spread::ShowCell(int col, int row) {
    if (!EsCeldaDatos(col, row)) return;
    scrollTo(model()->index(row - 1, col - 1));
}

// The cell cursor stands on a cell whenever the grid has cells, as the user expects.
void Spread::AsegurarCursor() {
    if (rowCount() == 0 || columnCount() == 0 || currentRow() >= 0) return;
    QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
    if (m_modo == OperationMode::RowMode)
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    setCurrentCell(0, 0, flags);
}

// --- Cells --------------------------------------------------------------------------------

bool Spread::EsCeldaDatos(int col, int row) const {
    return col >= 1 && col <= columnCount() && row >= 1 && row <= rowCount();
}

QTableWidgetItem* Spread::Celda(int col, int row) const {
    return EsCeldaDatos(col, row) ? item(row - 1, col - 1) : nullptr;
}

QTableWidgetItem* Spread::CeldaCreada(int col, int row) {
    if (!EsCeldaDatos(col, row)) return nullptr;
    QTableWidgetItem* it = item(row - 1, col - 1);
    if (!it) {
        it = new QTableWidgetItem;
        const QTableWidgetItem* cabecera = horizontalHeaderItem(col - 1);
        const QVariant alineacion = cabecera ? cabecera->data(Qt::UserRole + 10) : QVariant();
        if (alineacion.isValid()) it->setTextAlignment(Qt::Alignment(alineacion.toInt()));
        AplicarBloqueo(it, m_lockAll);
        setItem(row - 1, col - 1, it);
    }
    return it;
}

void Spread::AplicarBloqueo(QTableWidgetItem* it, bool locked) const {
    if (!it) return;
    it->setData(RolBloqueada, locked);
    Qt::ItemFlags f = it->flags();
    const bool editable = !locked && TipoDe(it) != CellType::Picture;
    it->setFlags(editable ? (f | Qt::ItemIsEditable) : (f & ~Qt::ItemIsEditable));
}

QString Spread::GetText(int col, int row) const {
    if (row == 0) {
        if (col < 1 || col > columnCount()) return {};
        const QTableWidgetItem* h = horizontalHeaderItem(col - 1);
        return h ? h->text() : QString();
    }
    if (col == 0) {
        if (row < 1 || row > rowCount()) return {};
        const QTableWidgetItem* h = verticalHeaderItem(row - 1);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = Celda(col, row);
    return it ? it->text() : QString();
}

void Spread::SetText(int col, int row, const QString& text) {
    if (row == 0) {
        if (col < 1 || col > columnCount()) return;
        if (QTableWidgetItem* h = horizontalHeaderItem(col - 1)) h->setText(text);
        else setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
        return;
    }
    if (col == 0) {
        if (row < 1 || row > rowCount()) return;
        if (QTableWidgetItem* h = verticalHeaderItem(row - 1)) h->setText(text);
        else setVerticalHeaderItem(row - 1, new QTableWidgetItem(text));
        return;
    }
    QTableWidgetItem* it = CeldaCreada(col, row);
    if (!it) return;
    switch (TipoDe(it)) {
    case CellType::Float: {
        double valor = 0;
        if (!text.trimmed().isEmpty() && LeerNumeroLocal(text, valor)) {
            SetFloat(col, row, valor, it->data(RolDecimales).toInt(), it->data(RolMiles).toBool());
        } else {
            it->setData(RolValor, QVariant());
            it->setText(QString());
        }
        return;
    }
    case CellType::Date: {
        QDate fecha;
        if (!text.trimmed().isEmpty()) {
            try {
                fecha = ConvertirFecha(text).date();
            } catch (...) {
                fecha = QDate();
            }
        }
        SetDate(col, row, fecha);
        return;
    }
    case CellType::Picture:
    case CellType::Edit:
        it->setText(text);
        return;
    }
}

QVariant Spread::Value(int col, int row) const {
    const QTableWidgetItem* it = Celda(col, row);
    if (!it || Vacia(it)) return {};
    switch (TipoDe(it)) {
    case CellType::Float:
    case CellType::Date: return it->data(RolValor);
    case CellType::Picture: return it->data(RolImagen);
    case CellType::Edit: return it->text();
    }
    return {};
}

void Spread::SetFloat(int col, int row, double value, int intDecimales, bool blnSeparadorMiles) {
    QTableWidgetItem* it = CeldaCreada(col, row);
    if (!it) return;
    intDecimales = std::clamp(intDecimales, 0, 14);
    it->setData(RolTipo, int(CellType::Float));
    it->setData(RolDecimales, intDecimales);
    it->setData(RolMiles, blnSeparadorMiles);
    it->setData(RolValor, value);
    it->setIcon(QIcon());
    it->setText(Formato(value, PatronFloat(intDecimales, blnSeparadorMiles)));
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AplicarBloqueo(it, it->data(RolBloqueada).toBool());
}

void Spread::SetDate(int col, int row, const QDate& date) {
    QTableWidgetItem* it = CeldaCreada(col, row);
    if (!it) return;
    it->setData(RolTipo, int(CellType::Date));
    it->setData(RolValor, date.isValid() ? QVariant(date) : QVariant());
    it->setIcon(QIcon());
    it->setText(date.isValid() ? FechaParaMostrar(date) : QString());
    AplicarBloqueo(it, it->data(RolBloqueada).toBool());
}

void Spread::SetPicture(int col, int row, const QIcon& icon, int intImagen) {
    QTableWidgetItem* it = CeldaCreada(col, row);
    if (!it) return;
    it->setData(RolTipo, int(CellType::Picture));
    it->setData(RolImagen, intImagen);
    it->setData(RolValor, QVariant());
    it->setText(QString());
    it->setIcon(icon);
    AplicarBloqueo(it, it->data(RolBloqueada).toBool());
}

int Spread::PictureIndex(int col, int row) const {
    const QTableWidgetItem* it = Celda(col, row);
    return it && TipoDe(it) == CellType::Picture ? it->data(RolImagen).toInt() : 0;
}

Spread::CellType Spread::GetCellType(int col, int row) const { return TipoDe(Celda(col, row)); }

bool Spread::Lock(int col, int row) const {
    const QTableWidgetItem* it = Celda(col, row);
    return it ? it->data(RolBloqueada).toBool() : m_lockAll;
}

void Spread::SetLock(int col, int row, bool locked) { AplicarBloqueo(CeldaCreada(col, row), locked); }

void Spread::LockBlock(int col, int row, int col2, int row2, bool locked) {
    if (col2 < 0) col2 = columnCount();
    if (row2 < 0) row2 = rowCount();
    for (int r = std::max(row, 1); r <= std::min(row2, rowCount()); ++r)
        for (int c = std::max(col, 1); c <= std::min(col2, columnCount()); ++c) SetLock(c, r, locked);
}

void Spread::SetLockAll(bool locked) {
    m_lockAll = locked;
    LockBlock(1, 1, -1, -1, locked);
}

void Spread::SetCellAlignment(int col, int row, Qt::Alignment alignment) {
    if (QTableWidgetItem* it = CeldaCreada(col, row)) it->setTextAlignment(alignment);
}

void Spread::SetColAlignment(int col, Qt::Alignment alignment) {
    if (col < 1 || col > columnCount()) return;
    // Remembered on the header item so rows added later take it too.
    QTableWidgetItem* h = horizontalHeaderItem(col - 1);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col - 1, h);
    }
    h->setData(Qt::UserRole + 10, int(alignment));
    for (int r = 1; r <= rowCount(); ++r) SetCellAlignment(col, r, alignment);
}

// --- Columns and rows -----------------------------------------------------------------------

int Spread::AnchoCaracter() const {
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

double Spread::ColWidth(int col) const {
    if (col < 0 || col > columnCount()) return 0;
    if (col < m_anchos.size() && m_anchos.at(col) >= 0) return m_anchos.at(col);
    if (col == 0) return verticalHeader()->isVisible() ? double(verticalHeader()->width()) / AnchoCaracter() : 0;
    return double(columnWidth(col - 1)) / AnchoCaracter();
}

void Spread::SetColWidth(int col, double chars) {
    if (col < 0 || col > columnCount()) return;
    chars = std::max(chars, 0.0);
    while (m_anchos.size() <= col) m_anchos.append(-1);
    m_anchos[col] = chars;
    const int px = chars <= 0 ? 0 : int(chars * AnchoCaracter() + 0.5) + 8;
    if (col == 0) {
        verticalHeader()->setVisible(px > 0);
        if (px > 0) verticalHeader()->setFixedWidth(px);
        return;
    }
    if (px == 0) {
        setColumnHidden(col - 1, true);
    } else {
        setColumnWidth(col - 1, px);
    }
}

bool Spread::ColHidden(int col) const {
    if (col == 0) return !verticalHeader()->isVisible();
    if (col < 1 || col > columnCount()) return false;
    return isColumnHidden(col - 1);
}

void Spread::SetColHidden(int col, bool hidden) {
    if (col == 0) {
        verticalHeader()->setVisible(!hidden);
        return;
    }
    if (col < 1 || col > columnCount()) return;
    setColumnHidden(col - 1, hidden);
}

void Spread::SetRowHeight(int row, double pixels) {
    if (row == 0) {
        horizontalHeader()->setFixedHeight(std::max(0, int(pixels + 0.5)));
        return;
    }
    if (row >= 1 && row <= rowCount()) setRowHeight(row - 1, std::max(0, int(pixels + 0.5)));
}

bool Spread::RowHidden(int row) const { return row >= 1 && row <= rowCount() && isRowHidden(row - 1); }

void Spread::SetRowHidden(int row, bool hidden) {
    if (row >= 1 && row <= rowCount()) setRowHidden(row - 1, hidden);
}

void Spread::SetColHeadersShow(bool show) { horizontalHeader()->setVisible(show); }
void Spread::SetRowHeadersShow(bool show) { verticalHeader()->setVisible(show); }

// --- Selection flags ----------------------------------------------------------------------

bool Spread::SelModeSelected(int row) const {
    if (row < 1 || row > rowCount() || columnCount() == 0) return false;
    return selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void Spread::SetSelModeSelected(int row, bool selected) {
    if (row < 1 || row > rowCount() || columnCount() == 0) return;
    const QModelIndex indice = model()->index(row - 1, 0);
    selectionModel()->select(indice, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                         QItemSelectionModel::Rows);
}

int Spread::SelModeSelCount() const { return int(SelectedRows().size()); }

QList<int> Spread::SelectedRows() const {
    QList<int> filas;
    for (int r = 1; r <= rowCount(); ++r)
        if (SelModeSelected(r)) filas.append(r);
    return filas;
}

void Spread::ClearSelectionFlags() { selectionModel()->clearSelection(); }

// --- Modes, drawing -----------------------------------------------------------------------

void Spread::SetOperationMode(OperationMode mode) {
    m_modo = mode;
    AplicarModo();
}

void Spread::AplicarModo() {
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
    if (m_redraw == on) return;
    m_redraw = on;
    setUpdatesEnabled(on);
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
    const int filas = rowCount(), columnas = columnCount();
    if (m_sortKey < 1 || m_sortKey > columnas || filas < 2) return;

    struct Fila {
        QList<QTableWidgetItem*> celdas;
        bool seleccionada = false;
    };
    QList<Fila> tabla(filas);
    {
        QScopedValueRollback<bool> guarda(m_cambiandoCursor, true);
        for (int r = 0; r < filas; ++r) {
            tabla[r].seleccionada = SelModeSelected(r + 1);
            tabla[r].celdas.reserve(columnas);
            for (int c = 0; c < columnas; ++c) tabla[r].celdas.append(takeItem(r, c));
        }
        const int clave = m_sortKey - 1;
        const bool asc = m_sortOrder == Qt::AscendingOrder;
        std::stable_sort(tabla.begin(), tabla.end(), [clave, asc](const Fila& a, const Fila& b) {
            const int cmp = Comparar(a.celdas.at(clave), b.celdas.at(clave));
            return asc ? cmp < 0 : cmp > 0;
        });
        selectionModel()->clearSelection();
        for (int r = 0; r < filas; ++r) {
            for (int c = 0; c < columnas; ++c) setItem(r, c, tabla[r].celdas.at(c));
            if (tabla[r].seleccionada) SetSelModeSelected(r + 1, true);
        }
    }
    viewport()->update();
}

void Spread::keyboardSearch(const QString& search) { (void)search; }

// --- Events -------------------------------------------------------------------------------

void Spread::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(CodigoTecla(event), EstadoMayusculas(event));
    const QString texto = event->text();
    if (!texto.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        emit KeyPress(texto.at(0).unicode());
    QTableWidget::keyPressEvent(event);
}

void Spread::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(CodigoTecla(event), EstadoMayusculas(event));
    QTableWidget::keyReleaseEvent(event);
}

void Spread::commitData(QWidget* editor) {
    const QModelIndex indice = currentIndex();
    QTableWidget::commitData(editor);
    if (!indice.isValid()) return;
    const int col = indice.column() + 1, row = indice.row() + 1;
    QTableWidgetItem* it = Celda(col, row);
    const CellType tipo = TipoDe(it);
    if (it && (tipo == CellType::Float || tipo == CellType::Date)) SetText(col, row, it->text());
    emit Change(col, row);
}
