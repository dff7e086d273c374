#pragma once
// The export window: the user picks a remittance type, selects remittances, an account of
// the company and a process date, and Generar checks every selected remittance and writes
// the send file with its history copy.
#include "app/FiltroCaracteres.h"
#include "app/ui/VentanaVTL.h"
#include "sendfile/RunExportacion.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <optional>

class CajaProgreso;

class CajaFecha;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

// One row of the remittance grid.
struct FilaRemesaEnvio {
    double idRemesa = 0;
    QString descripcion;
    QString tipo;                 // IdTipo
    qint64 importeDeclarado = 0;  // Remesas.Importe, cents (0 when Null)
    qint64 importeActivos = 0;    // sum of the documents in state 1, cents
};

// The remittances of one type, as the grid shows them.
class ModeloRemesasEnvio : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Cargar(QList<FilaRemesaEnvio> filas);
    const FilaRemesaEnvio& Fila(int i) const { return m_filas.at(i); }
    int rowCount(const QModelIndex& = {}) const override { return int(m_filas.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 5; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QList<FilaRemesaEnvio> m_filas;
};

class FrmExportacion : public VentanaVTL {
    Q_OBJECT
public:
    // `tmrInactividad`: the main window's inactivity timer, paused while Generar runs.
    explicit FrmExportacion(QTimer* tmrInactividad = nullptr, QWidget* parent = nullptr);

    // Loads the window; false (after the filter's message) when the character filter cannot
    // be loaded: the window is not to be shown then.
    bool Cargar();

    // The last answer of the balancing dialog.
    QString strCuadreRemesa;
    // Asks the balancing dialog; tests replace it.
    std::function<QString(const PreguntaCuadre&)> preguntarCuadre;
    // Today, read at each run from the program's date clock (FechaHoy).
    std::function<QDate()> hoy;

    QLineEdit* TxtRutaExport;
    QLineEdit* TxtRutaHist;
    QGroupBox* FraProducto;
    QRadioButton* optQVMenor;
    QRadioButton* optQVMayor;
    QRadioButton* optOtrasEntMenor;
    QRadioButton* OptOtrasEntMayor;
    QTableView* SprRemesas;
    CajaFecha* dtpFecha;
    QGroupBox* fraCuenta;
    QLineEdit* txtOrdenante;
    QComboBox* cmbCuentas;
    QLineEdit* TxtTalones;
    QLineEdit* TxtImporteActivos;
    QPlainTextEdit* txtIncidencias;
    QPushButton* CmdGenera;
    QPushButton* CmdSalir;

    void CmdGenera_Click();

private:
    QString TipoMarcado() const;
    void CargarSpreadRemesas();
    // The accounts of the session's company linked to its user, none chosen.
    void CargarCuentasOrdenante();
    // Once the checks have passed: "Recopilando datos...", the progress box, and the
    // generation's settings.
    AjustesEnvio PrepararGeneracion(std::optional<CajaProgreso>& progreso);
    // What a generation gave: its totals, paths and closing lines, or, without a file, its refusal.
    void MostrarGeneracion(const ResultadoExportacion& res);

    QTimer* m_tmrInactividad;
    ModeloRemesasEnvio* m_modelo;
    FiltroCaracteres m_filtro;
    bool m_enCurso = false;
};
