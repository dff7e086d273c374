#pragma once
// The import-log viewer ("Consulta Log Importaciones"): the warnings the send-file imports
// wrote, one run (a day and its run number) at a time, for the remittances of the session's
// company. A run can be deleted (its rows of the company's remittances) or printed, while it
// is still the run shown: when another copy has deleted it, or imported under its number
// since, the window says so and shows the lists again.
#include "app/ui/VentanaVTL.h"

#include <QDate>

#include <functional>

class BotonComando;
class QComboBox;
class QLabel;
class Spread;

class FrmConsultaLog : public VentanaVTL {
    Q_OBJECT
public:
    explicit FrmConsultaLog(QWidget* parent = nullptr);

    // How Imprimir prints a run: (the window, the day, the run number). By default the
    // import-log report of the report service (CInformes.InfLogImportaciones); tests put
    // their own, an empty one puts the report back. Raised errors reach the window, which
    // shows them.
    using ImpresorLog = std::function<void(QWidget* ventana, const QDate& fecha, int intOrden)>;
    static void RegistrarImpresion(ImpresorLog impresor);

    // The handlers of the two lists, as a user's choice runs them.
    void cboFecha_Click();
    void cboOrden_Click();

    QLabel* lblFecha;
    QComboBox* cboFecha;
    QLabel* lblOrden;
    QComboBox* cboOrden;
    Spread* sprImporLog;
    BotonComando* CmdEliminar;
    BotonComando* cmdImprimir;
    BotonComando* CmdSalir;

private:
    void CargarFechas();
    void CmdEliminar_Click();
    void ImprimirLog();
    QDate FechaElegida() const;
    // The run shown has gone or changed: told once, the lists read again (the same day and run
    // chosen again when they are still there).
    void EjecucionYaNoExiste();

    QString m_huella;  // fingerprint of the rows of the run shown (CLogCtrl::CargarEjecucion)
};
