#pragma once
// The run window of the sequential import: the data file, the template, the remittance type
// and the target remittance (typed, or picked from the grid of the type's remittances).
// "&Importar" checks the choices, reads the template and its options, may empty an existing
// target, and runs the engine with this window as its output: the incidences box, the
// counters, the character filter and the progress of the reading with "Cancelar".
#include "remittances/ui/OpcionesTipoRemesa.h"
#include "app/FiltroCaracteres.h"
#include "app/ui/VentanaVTL.h"
#include "importacion/SalidaImportacion.h"

#include <functional>

class BotonComando;
class CajaProgreso;
class CajaIncidencias;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class Spread;

class frmImportar : public VentanaVTL, public SalidaImportacion {
    Q_OBJECT
public:
    // `tmrInactividad`: the main window's inactivity timer (may be null), paused for a run.
    // `recargarArbol`: rebuilds the main window's tree; called once whenever the window closes.
    frmImportar(QTimer* tmrInactividad, std::function<void()> recargarArbol, QWidget* parent = nullptr);
    ~frmImportar() override;

    QLineEdit* TxtFichero;
    QToolButton* CmdBuscarFichero;
    QLineEdit* txtPlantilla;
    QToolButton* cmdElegirPlantilla;
    QGroupBox* fraTipo;
    QRadioButton* optOtrasEntMenor;
    QRadioButton* OptOtrasEntMayor;
    QRadioButton* optQVMenor;
    QRadioButton* optQVMayor;
    QToolButton* cmdBuscarRemesa;
    QLineEdit* txtRemesa;
    CajaIncidencias* txtIncidencias;  // the one store of the incidences shown
    Spread* SprRemesas;
    BotonComando* cmdAddRemesa;
    BotonComando* cmdCancelar;
    QLabel* lblRemesasImp;
    QLabel* lblRemesasRepe;
    QLabel* lblRemesasError;
    QLabel* LblOrdenanteImp;
    QLabel* LblOrdenanteRepetido;
    QLabel* LblOrdenanteError;
    QLabel* LblClientesImp;
    QLabel* LblClientesRepetidos;
    QLabel* LblClientesErroneos;
    QLabel* LblTalonesImp;
    QLabel* LblTalonesRepe;
    QLabel* LblTalonesErroneas;
    BotonComando* cmdAceptar;
    BotonComando* cmdSalir;
    QComboBox* cboCaracteres;
    QLabel* lblConversion;
    QLabel* lblInvalidos;

    // The type code of the selected option.
    QString TipoElegido() const;
    OpcionesTipoRemesa m_tipos;
    // Validates the inputs and runs the engine with the template and its options.
    void ComenzarImportacion(const QString& strPlantilla);

    // SalidaImportacion.
    QString Incidencias() const override;
    void PonerIncidencias(const QString& texto) override;
    void AnadirIncidencias(const QString& texto) override;
    QString TxtRemesa() const override;
    void PonerContadores(const ContadoresImportacion& c) override;
    QString Filtrar(const QString& texto) override;
    bool Progreso(qint64 lineas, qint64 leidos, qint64 total) override;
    bool Cancelada() override;

    void done(int r) override;

protected:
    void Form_Load() override;

private:
    void Habilitar();
    void CargarSpreadRemesas();
    void MostrarSeleccion(bool seleccion);
    void CmdBuscarFichero_Click();
    void cmdElegirPlantilla_Click();
    void cmdAddRemesa_Click();
    void cmdAceptar_Click();
    void PonerCeros();
    void EjecutarMotor(const QString& strPlantilla, double idVaciar);

    QTimer* m_tmr;
    std::function<void()> m_recargarArbol;
    bool m_recargado = false;
    FiltroCaracteres m_filtro;
    bool m_hayFiltro = false;
    CajaProgreso* m_progreso = nullptr;
    bool m_cancelada = false;  // the last run was stopped short: cancelled, or without what it stands on
    // The definition read by "&Importar" before its question, handed to the run.
    struct Pendiente;
    Pendiente* m_pendiente = nullptr;
};
