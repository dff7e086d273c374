#pragma once
// The client choice panel of the document entry window, on its one-tab strip
// "Selección de Cliente": the clients, the chosen client's accounts, the chosen ones, Aceptar
// and Cancelar. It passes what the user does to the entry model (EntradaTalon), shows the
// model's lists and choices, and tells the window by its signals; its controls are its own.
#include "entry/EntradaTalon.h"

#include <QTabWidget>

class QLabel;
class QPushButton;
class Spread;

class PanelClientesTalon : public QTabWidget {
    Q_OBJECT
public:
    PanelClientesTalon(EntradaTalon& modelo, QWidget* padre);

    // Shows the model's state: the lists (when they are new), the chosen client and account,
    // the captions and tab stops of the command state.
    void Refrescar();
    // The current cell of the clients grid or of the accounts grid.
    void IrACelda(RejillaTalon rejilla, int col, int fila);
    // The clients grid takes the focus; whether it has it.
    void Enfocar();
    bool TieneFoco() const;
    // Puts the panel's controls in the tab order after `anterior`; answers the last of them.
    QWidget* EncadenarTabulacion(QWidget* anterior);

signals:
    // Aceptar: the chosen client (and account) went into the document.
    void ClienteAceptado();
    // Cancelar or Esc: the document panel shows again, unchanged.
    void Cancelado();
    // A client or account chosen in the grids.
    void Cambiado();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void sprClientes_Click(int col, int row);
    void sprCtasCli_Click(int col, int row);
    void Aceptar();
    void Cancelar();

    EntradaTalon& m_modelo;
    int m_versionClientes = -1, m_versionCuentas = -1;
    // Controls (objectName = member name).
    Spread *sprClientes = nullptr, *sprCtasCli = nullptr;
    QLabel *lblCodCli = nullptr, *lblCtaCli = nullptr;
    QPushButton *cmdxAceptarCliente = nullptr, *cmdxCancelarCliente = nullptr;
};
