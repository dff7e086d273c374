#pragma once
// The designer's grid model over a DocumentoUsuario: one row per line of the sample file (49
// at least, as the grid always showed), one column per position (150 at least, more for
// longer lines, up to kMaxColumnas); each cell decoded when the view draws it. Read-only.
#include "seqimport/designer/DocumentoUsuario.h"

#include <QAbstractTableModel>

class ModeloDocumentoUsuario : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFilasMinimas = 49;
    static constexpr int kColumnasMinimas = 150;
    static constexpr int kMaxColumnas = 4096;

    explicit ModeloDocumentoUsuario(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shows `doc` (moved in) in place of what was shown; `filas`: rows with no file (0 before
    // the first file).
    void Mostrar(DocumentoUsuario doc);
    const DocumentoUsuario& Documento() const { return m_doc; }

private:
    DocumentoUsuario m_doc;
    bool m_conFichero = false;
};
