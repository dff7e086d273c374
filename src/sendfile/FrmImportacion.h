#pragma once
// The import window: a send-format file into one remittance of the session's company (Global),
// or only the drawers of its documents (Clientes). The run builds the incidences text and the
// counters and hands them to the window (its SalidaImportacion), which shows them, keeps the
// character filter loaded, and pauses the main window's inactivity watch for the length of a
// run.
#include "remittances/ui/OpcionesTipoRemesa.h"
#include "app/FiltroCaracteres.h"
#include "app/ui/VentanaVTL.h"
#include "importacion/SalidaImportacion.h"

#include <functional>

class BotonComando;
class CajaIncidencias;
class CajaProgreso;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class Spread;

class FrmImportacion : public VentanaVTL, public SalidaImportacion {
    Q_OBJECT
public:
    // `tmrInactividad`: the main window's inactivity timer (may be null). `TipoImportacion`:
    // 0 Global, 1 clients only.
    FrmImportacion(int TipoImportacion, QTimer* tmrInactividad, QWidget* parent = nullptr);

    QLabel* lblFichero;
    QLineEdit* TxtFichero;
    QToolButton* CmdBuscarFichero;
    QGroupBox* FraProducto;
    QRadioButton* optQVMenor;
    QRadioButton* optQVMayor;
    QRadioButton* optOtrasEntMenor;
    QRadioButton* OptOtrasEntMayor;
    QFrame* FraRemesa;
    QLabel* lblRemesa;
    QLineEdit* txtRemesa;
    QToolButton* cmdBuscarRemesa;
    QGroupBox* FraImportacion;
    QRadioButton* optImportacion0;
    QRadioButton* optImportacion1;
    Spread* SprRemesas;
    BotonComando* cmdAddRemesa;
    BotonComando* cmdCancelar;
    CajaIncidencias* txtIncidencias;  // the one store of the incidences shown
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
    BotonComando* cmdPreview;
    BotonComando* CmdSalir;

    FiltroCaracteres& Filtro() { return m_filtro; }

    // How Previsualizar shows a file in the send-file viewer, which another folder builds:
    // (this window, the trimmed path, the type code, clients mode, the path as typed). The
    // program registers it at start; without it Previsualizar does nothing.
    using AbridorPreview = std::function<void(QWidget* ventana, const QString& strFichero,
                                              const QString& strTipoProducto, bool blnprevBenef,
                                              const QString& strArchivo)>;
    static void RegistrarPreview(AbridorPreview abridor);

    // SalidaImportacion.
    QString Incidencias() const override;
    void PonerIncidencias(const QString& texto) override;
    void AnadirIncidencias(const QString& texto) override;
    QString TxtRemesa() const override;
    void PonerContadores(const ContadoresImportacion& c) override;
    QString Filtrar(const QString& texto) override;
    bool Progreso(qint64 lineas, qint64 leidos, qint64 total) override;
    bool Cancelada() override;

private:
    void MostrarControlesImportacion();
    void CargarSpreadRemesas();
    QString TipoElegido() const;
    OpcionesTipoRemesa m_tipos;
    void Habilitar();
    void Reiniciar();
    void PonerCeros();  // every counter to "0"
    void cmdAceptar_Click();
    void cmdPreview_Click();
    void CmdBuscarFichero_Click();
    void cmdBuscarRemesa_Click();
    void cmdAddRemesa_Click();
    void MostrarSeleccion(bool seleccion);

    QTimer* m_tmr;
    CajaProgreso* m_progreso = nullptr;
    FiltroCaracteres m_filtro;
    bool m_hayFiltro = false;
    QWidget* m_filaEmpresas[4] = {};
    QWidget* m_filaTalones[4] = {};
};
