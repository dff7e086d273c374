#pragma once
// The history viewer ("Relación de Históricos"): the send files generated for one
// remittance, all of them or those generated between two days, and the chosen copy opened
// in the send-file viewer. It changes no stored data.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class CajaFecha;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class Spread;

class FrmHistorico : public VentanaVTL {
    Q_OBJECT
public:
    // `dblRemesa`: the remittance whose history is listed (0: none), of the session's company
    // and of the type `strTipoRemesa` (the list it was chosen in): while its key names no such
    // remittance (another copy deleted it, perhaps giving the key to another), the window says
    // so and lists nothing. `tmrInactividad`: the main window's inactivity timer, handed to the
    // send-file viewer.
    FrmHistorico(double dblRemesa, const QString& strTipoRemesa, QTimer* tmrInactividad = nullptr,
                 QWidget* parent = nullptr);

    double dblRemesa = 0;
    QString strTipoRemesa;

    // Reloads the grid by the chosen criterion; false after an error (already shown).
    bool CargaHistorico();
    // Opens the copy of row `fila` in the send-file viewer (nothing for row 0 or a blank path).
    void AbrirCopia(int fila);

    Spread* sprHistorico;
    QGroupBox* FraParam;
    QRadioButton* OptCriterio0;
    QRadioButton* OptCriterio1;
    CajaFecha* dtpFechaIni;
    QLabel* LblAnd;
    CajaFecha* dtpFechaFin;
    QPushButton* cmdActualizar;
    BotonComando* CmdAceptar;
    BotonComando* cmdCancelar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool blnValidaRangoFechas();
    // The remittance is no longer there: told once, and nothing of it listed.
    void RemesaYaNoExiste();
    void OptCriterio_Click(int Index);

    QTimer* m_tmr;
};
