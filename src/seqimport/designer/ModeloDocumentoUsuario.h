#pragma once
// The designer's grid model over a DocumentoUsuario: once a sample file is shown, 49 rows and
// 150 columns, cell (row, column) holding that position of that line of the file (so only the
// first 49 lines and 150 positions appear, however long the file); each cell decoded when the
// view draws it. Read-only.
#include "seqimport/designer/DocumentoUsuario.h"

#include <QAbstractTableModel>

class ModeloDocumentoUsuario : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFilas = 49;
    static constexpr int kColumnas = 150;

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
