#pragma once
// The two side panels of the document entry window, each on its one-tab strip: the client
// choice (the clients, the chosen client's accounts, Aceptar and Cancelar) and the invoice
// references (the grid, Alta, Baja, Aceptar and Cancelar). A panel builds its controls and
// fills and reads its grids; the window decides what its commands do.
#include "clients/CClientesCtrl.h"
#include "documents/Talon.h"

#include <QList>
#include <QTabWidget>

class QLabel;
class QPushButton;
class Spread;

class PanelClientesTalon : public QTabWidget {
    Q_OBJECT
public:
    explicit PanelClientesTalon(QWidget* padre);

    // The clients grid: code, name, reference.
    void PonerClientes(const QList<FilaCliente>& filas);
    // The row whose client code is exactly `clave` (letter case counts); 1 when none is.
    int FilaDeClave(const QString& clave) const;
    // The accounts grid of the chosen client: account as shown, id, IBAN.
    void PonerCuentas(const QList<FilaCuentaCliente>& cuentas);
    // The row whose account reads `cuenta`; 1 when none does.
    int FilaDeCuenta(const QString& cuenta) const;

    // Controls (objectName = member name).
    Spread *sprClientes = nullptr, *sprCtasCli = nullptr;
    QLabel *lblCodCli = nullptr, *lblCtaCli = nullptr;
    QPushButton *cmdxAceptarCliente = nullptr, *cmdxCancelarCliente = nullptr;
};

class PanelReferenciasTalon : public QTabWidget {
    Q_OBJECT
public:
    explicit PanelReferenciasTalon(QWidget* padre);

    // The grid's rows as typed.
    QList<FilaReferencia> Filas() const;
    // Fills the grid; `formatear` writes each amount that reads as one as "#,##0.00".
    void PonerFilas(const QList<FilaReferencia>& filas, bool formatear);
    // The sum of the amounts that read as amounts, in cents.
    qint64 Total() const;
    // The first row without an amount (0 when every row has one).
    int FilaSinImporte() const;
    // A new empty row at the end, made the current cell.
    void Alta();
    // Removes the current row (the first one when none is current).
    void Baja();
    // Aceptar and Baja follow whether the grid has rows; answers whether it has.
    bool ActualizarBotones();

    // Controls (objectName = member name).
    Spread* sprMultiReferencias = nullptr;
    QPushButton *cmdAltaRef = nullptr, *cmdBajaRef = nullptr, *cmdAceptarMultiRefer = nullptr,
                *cmdCancelarMultiRefer = nullptr;
};
