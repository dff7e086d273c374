/*
 * Presents the sample file to the grid view as a read-only table, with one cell per character
 * decoded on demand. Mostrar swaps in a new document under a model reset, so views read the counts
 * again.
 */
#include "seqimport/designer/ModeloDocumentoUsuario.h"

ModeloDocumentoUsuario::ModeloDocumentoUsuario(QObject* parent) : QAbstractTableModel(parent) {}

int ModeloDocumentoUsuario::rowCount(const QModelIndex& parent) const {
    // There are no rows until Mostrar has first been called; after that there are at least
    // kFilasMinimas.
    if (parent.isValid() || !m_conFichero) return 0;
    return std::max(m_doc.Lineas(), kFilasMinimas);
}

int ModeloDocumentoUsuario::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Example: a widest line of 80 gives 150 columns, and one of 5000 gives 4096.
    return std::clamp(m_doc.AnchoMaximo(), kColumnasMinimas, kMaxColumnas);
}

QVariant ModeloDocumentoUsuario::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Cells past a line's end, or past the last line, show empty because Celda returns an empty
    // text.
    if (role == Qt::DisplayRole) return m_doc.Celda(index.row() + 1, index.column() + 1);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant ModeloDocumentoUsuario::headerData(int section, Qt::Orientation, int role) const {
    // Headers are numbered from 1 to match file positions.
    if (role == Qt::DisplayRole) return section + 1;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags ModeloDocumentoUsuario::flags(const QModelIndex& index) const {
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

void ModeloDocumentoUsuario::Mostrar(DocumentoUsuario doc) {
    beginResetModel();
    m_doc = std::move(doc);
    m_conFichero = true;
    endResetModel();
}
