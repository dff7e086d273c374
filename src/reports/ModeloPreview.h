#pragma once
// The send-file viewer's grid as a model over the preview's rows: nothing is copied per
// cell, and the rows of the block chosen in the tree are the ones shown (the others are
// hidden). Columns: 1 document number, 2 client name, 3 client account, 4 amount
// ("#,##0.00"), 5 the block label (kept hidden by the viewer).
#include "sendfile/PreviewEnvio.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

class ModeloPreview : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPreview(QObject* parent = nullptr);

    // Takes the preview's rows; every row is shown.
    void Cargar(std::vector<FilaPreview> filas);
    // Only the rows of the block `etiqueta` are shown.
    void MostrarBloque(const QString& etiqueta);
    // Every row is shown.
    void MostrarTodas();

    // The rows read, shown or not.
    int FilasTotales() const { return int(m_filas.size()); }
    const FilaPreview& Fila(int i) const { return m_filas[size_t(i)]; }
    // Whether the row `i` (0-based, in file order) is hidden.
    bool FilaOculta(int i) const;
    // The row of the file shown at model row `fila`.
    int FilaDeVista(int fila) const { return m_todas ? fila : m_vista[size_t(fila)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The header texts (the viewer translates its codes).
    void SetCabeceras(const QStringList& cabeceras);

private:
    std::vector<FilaPreview> m_filas;
    std::vector<int> m_vista;  // rows shown, when not all
    bool m_todas = true;
    QString m_bloque;
    QStringList m_cabeceras;
};
