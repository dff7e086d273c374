#pragma once
// The template designer: a sample of the user's file in a grid, the template's lines and
// fields in one tree, the database fields in another, the commands that join them, and
// saving and opening templates. The rules live in DisenadorPlantilla; this window shows its
// state, asks the questions and opens the dialogs.
#include "app/ui/VentanaVTL.h"
#include "seqimport/designer/DisenadorPlantilla.h"

class BotonComando;
class ModeloDocumentoUsuario;
class QGroupBox;
class QLabel;
class QTableView;
class QTreeWidget;

class frmCrearPlantilla : public VentanaVTL {
    Q_OBJECT
public:
    // `catalogo`: the structure of the open database.
    explicit frmCrearPlantilla(CatalogoEsquema catalogo, QWidget* parent = nullptr);
    // Opens the designer over the open database, modally.
    static void Mostrar(QWidget* parent);

    DisenadorPlantilla& Disenador() { return m_d; }
    QString mstrRutaFichero;

    QLabel* lblPath;
    BotonComando* cmdAbrirFichero;
    QTableView* sprDocumento;
    QGroupBox* fraDatos;
    QLabel* lblLinea;
    QLabel* lbldesde;
    QLabel* lblValor;
    QLabel* lblTamanoLinea;
    QLabel* lblDescripcion;
    QLabel* lblTipoLinea;
    QLabel* lblValor2;
    QLabel* lblDesde2;
    QLabel* lblTamano2;
    BotonComando* cmdBorrar;
    BotonComando* cmdModificar;
    BotonComando* cmdNuevaLinea;
    BotonComando* cmdAltaCampo;
    QTreeWidget* trwLineas;
    BotonComando* cmdAsociar;
    BotonComando* cmdDesasociar;
    QGroupBox* fraCampos;
    QTreeWidget* trwCampos;
    QLabel* lblTamano;
    QLabel* lblTipo;
    QLabel* lblPlantilla;
    BotonComando* cmdAbrirPlantilla;
    BotonComando* cmdOpcionesPlantilla;
    BotonComando* cmdGuardarPlantilla;
    BotonComando* cmdCerrar;

    // Shows the core's state: trees, labels, commands.
    void Refrescar();
    // Shows a refusal of the rules (nothing when there is none).
    void Mostrar(const Comprobacion& c);
    // The designer's general error message (11066).
    void MostrarFallo(const AppError& e);

    // Commands (also reachable by tests).
    void cmdAbrirFichero_Click();
    void cmdNuevaLinea_Click();
    void cmdAltaCampo_Click();
    void cmdModificar_Click();
    void cmdBorrar_Click();
    void cmdAsociar_Click();
    void cmdDesasociar_Click();
    void cmdOpcionesPlantilla_Click();
    void cmdGuardarPlantilla_Click();
    void cmdAbrirPlantilla_Click();

protected:
    void Form_Load() override;
    bool DatosCambiados() const override { return m_d.mblnCambios; }
    QString TituloCambios() const override;
    void changeEvent(QEvent* event) override;

private:
    void ConstruirControles();
    void PintarArboles();
    void SeleccionRejilla();

    DisenadorPlantilla m_d;
    ModeloDocumentoUsuario* m_modelo;
    QStringList m_erroresCarga;
    // The template last opened or saved: the name the save box proposes.
    QString m_rutaPlantilla;
    bool m_pintando = false;
};
