#pragma once
// The invoice references panel of the document entry window, on its one-tab strip
// "Mantenimiento de Referencias": the grid, Alta, Baja, Aceptar and Cancelar. The grid is
// edited in place and its rows go to the entry model (EntradaTalon) as they change; the
// commands are the model's; the panel shows the model's rows and buttons and tells the
// window by its signals. Its controls are its own.
#include "entry/EntradaTalon.h"

#include <QTabWidget>

class QPushButton;
class Spread;

class PanelReferenciasTalon : public QTabWidget {
    Q_OBJECT
public:
    PanelReferenciasTalon(EntradaTalon& modelo, QWidget* padre);

    // Shows the model's rows (when they differ from the grid's), its buttons, the captions
    // and tab stops of the command state.
    void Refrescar();
    void IrACelda(int col, int fila);
    // A key typed into the grid's current cell starts editing it, so that the row Alta adds
    // is typed straight in, cell after cell (Tab goes on to the next). The window's common
    // set-up takes that from every grid: the window calls this after it.
    void EditarAlTeclear();
    // A cell being typed into ends: its text goes into the grid and on to the model.
    void TerminarEdicion();
    // The grid takes the focus; whether it has it.
    void Enfocar();
    bool TieneFoco() const;
    // Puts the panel's controls in the tab order after `anterior`; answers the last of them.
    QWidget* EncadenarTabulacion(QWidget* anterior);

signals:
    // Aceptar: the references went into the document (or the panel stays, an amount missing).
    void ReferenciasAceptadas();
    // Cancelar or Esc: the rows the panel opened with are back.
    void Cancelado();
    // A row added, removed or edited.
    void Cambiado();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<FilaReferencia> Filas() const;
    void PonerFilas(const QList<FilaReferencia>& filas);
    void Cancelar();

    EntradaTalon& m_modelo;
    bool m_escribiendo = false;
    // Controls (objectName = member name).
    Spread* sprMultiReferencias = nullptr;
    QPushButton *cmdAltaRef = nullptr, *cmdBajaRef = nullptr, *cmdAceptarMultiRefer = nullptr,
                *cmdCancelarMultiRefer = nullptr;
};
