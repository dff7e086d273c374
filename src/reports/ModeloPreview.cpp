/*
 * Table model over preview rows held once in m_filas. When a block is chosen, m_vista lists the
 * file indices of that block's rows in file order and every lookup maps model rows through
 * FilaDeVista; otherwise model rows are file rows. Each change of the shown set resets the model.
 */
#include "reports/ModeloPreview.h"

#include "app/Formato.h"

ModeloPreview::ModeloPreview(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloPreview::Cargar(std::vector<FilaPreview> filas) {
    beginResetModel();
    m_filas = std::move(filas);
    // Dropping the old filter keeps its indices from pointing into the new rows.
    m_vista.clear();
    m_todas = true;
    m_bloque.clear();
    endResetModel();
}

void ModeloPreview::MostrarBloque(const QString& etiqueta) {
    beginResetModel();
    m_todas = false;
    m_bloque = etiqueta;
    m_vista.clear();
    for (size_t i = 0; i < m_filas.size(); ++i)
        if (m_filas[i].bloque == etiqueta) m_vista.push_back(int(i));
    endResetModel();
}

void ModeloPreview::MostrarTodas() {
    beginResetModel();
    m_todas = true;
    m_vista.clear();
    endResetModel();
}

bool ModeloPreview::FilaOculta(int i) const { return !m_todas && m_filas[size_t(i)].bloque != m_bloque; }

int ModeloPreview::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return m_todas ? int(m_filas.size()) : int(m_vista.size());
}

int ModeloPreview::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant ModeloPreview::data(const QModelIndex& index, int role) const {
    // Rows at or past the shown count give no data; column 3, the amount, is right-aligned and all
    // others left.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FilaPreview& f = m_filas[size_t(FilaDeVista(index.row()))];
    if (role == Qt::TextAlignmentRole)
        return index.column() == 3 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                   : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case 0: return f.NumDoc();
    case 1: return f.Nombre();
    case 2: return f.Cuenta();
    case 3: return FormatoCentimos(f.importe, QStringLiteral("#,##0.00"));
    case 4: return f.bloque;
    default: return {};
    }
}

QVariant ModeloPreview::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_cabeceras.size())
        return m_cabeceras[section];
    // Numbers the shown rows from 1, not their position in the file.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ModeloPreview::SetCabeceras(const QStringList& cabeceras) {
    m_cabeceras = cabeceras;
    emit headerDataChanged(Qt::Horizontal, 0, int(cabeceras.size()) - 1);
}
