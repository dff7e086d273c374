#pragma once
// The search dialog of a grid of the main window: a field chosen from a list (or typed as it
// reads), a text, and Buscar. A found row is handed back in the public members; nothing is
// changed in the main window here.
#include "app/ui/VentanaVTL.h"

#include <QDialog>
#include <QList>
#include <QPair>

class BotonComando;
class QComboBox;
class QLabel;
class QLineEdit;
class Spread;

class FrmBusqueda : public VentanaVTL {
    Q_OBJECT
public:
    // Result of a successful search (lngFila 0: nothing found, or cancelled).
    long lngFila = 0;
    int intColumnaElegida = 0;
    QString strTexto;

    QComboBox* CboCampos;
    QLineEdit* txtBuscar;
    QLabel* lblCampo;
    QLabel* lblTexto;
    BotonComando* CmdBuscar;
    BotonComando* CmdCancelar;

protected:
    // `campos`: resource code of the item -> grid column, in list order.
    FrmBusqueda(QWidget* padre, Spread* grid, const QString& nombre, int codigoTitulo,
                const QList<QPair<int, int>>& campos, int intLongitud, int intColumnaImporte);

private:
    void CmdBuscar_Click();
    void CboCampos_Change();

    Spread* m_grid;
    QList<QPair<QString, int>> m_campos;
    int m_colImporte;
    int intColumna = 0;
};
