#pragma once
// The send-file viewer ("Visor de Pagos"): what a send-format file holds, as the preview
// reads it. A tree of the remittance blocks, the documents of the chosen block in the grid,
// and the company data of that block. It stores nothing.
#include "app/ui/VentanaVTL.h"
#include "sendfile/PreviewEnvio.h"

class BotonComando;
class ModeloPreview;
class QGroupBox;
class QLabel;
class QTableView;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class FrmDetalleHistorico : public VentanaVTL {
    Q_OBJECT
public:
    // `tmrInactividad`: the main window's inactivity timer, switched on (count 0) when an
    // inactivity limit is set; may be null.
    explicit FrmDetalleHistorico(QTimer* tmrInactividad = nullptr, QWidget* parent = nullptr);

    // The preview of `strFichero` as the import window and the history viewer ask for it:
    // reads the file (blocks of `strTipoProducto`, every block with `blnprevBenef`), puts
    // `strArchivo` into LblArchivo and shows the viewer modally. False, with nothing shown,
    // when the file could not be read (the user has been told why). An error on the way is
    // shown as "Error n: desc" under `tituloError`.
    static bool Previsualizar(QWidget* padre, QTimer* tmrInactividad, const QString& strFichero,
                              const QString& strTipoProducto, bool blnprevBenef, const QString& strArchivo,
                              const QString& tituloError);

    // Fills the tree and the grid from a reading and selects the first node.
    void Cargar(ContenidoPreview contenido);
    // The node chosen: its company data in the labels, only its documents in the grid.
    void trwRemesas_NodeClick(QTreeWidgetItem* Node);

    // Whether row `fila` (1-based, in file order) of the grid is hidden.
    bool FilaOculta(int fila) const;
    ModeloPreview* Modelo() const { return m_modelo; }

    QLabel* LblExtracto;
    QLabel* LblArchivo;
    QTableView* sprTalones;
    QTreeWidget* trwRemesas;
    QGroupBox* FraOrdeante;
    QLabel* lblIdOrdenante;
    QLabel* LblcccO;
    QLabel* LblCFGeneracion;
    QLabel* LblOrdenante;
    QLabel* LblcccOrdenante;
    QLabel* LblFechaGeneracion;
    BotonComando* CmdAceptar;

private:
    void LimpiaDatosOrdenante();
    void MuestraDatosOrdenante(const NodoPreview& nodo);

    ModeloPreview* m_modelo;
    QList<NodoPreview> m_nodos;
    bool m_enClick = false;
};
