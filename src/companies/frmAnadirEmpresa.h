#pragma once
// Company editor (objectName "frmAñadirEmpresa"): a new company ("ALTA") or the data of an
// existing one ("MODIFICACION"). Modal above the company list, which sets the public
// members before showing it.
#include "app/ui/VentanaVTL.h"
#include "companies/COrdenantesCtrl.h"

#include <optional>

class BotonComando;
class QCheckBox;
class QLabel;
class QLineEdit;

class frmAnadirEmpresa : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmAnadirEmpresa(QWidget* parent = nullptr);

    QString strMotivo;             // "ALTA" or "MODIFICACION"
    long lngIdAdministrador = 0;   // acting user, linked to the saved company when he administers
    QString strCIF;                // key of the company to modify ("MODIFICACION" only)

protected:

private:
    void Form_Load() override;
    // Empties the boxes and, in "MODIFICACION", fills them from the stored company (kept as
    // read for the save), its name locked when it is an imported one.
    void CargarEmpresa();
    bool blnValidarDatosEmpresa();
    // Stores the company and links the acting user who administers companies, in one write;
    // `resultado` tells why it did not (a refusal already shown, or the mode's check).
    bool blnGuardarEmpresa(ResultadoOrdenante& resultado);
    // The mode's refusal, when the key is stored for a new company or not stored for a company
    // to modify: told, with the focus on the key. Whether there was one.
    bool RechazoDelModo(bool existe);
    void cmdxAceptarEleccion_Click();


    QLineEdit* txtCIF;
    QCheckBox* ChkImportado;
    QLineEdit* txtNombre;
    QLineEdit* txtPlaza;
    QLineEdit* txtNumero;
    QLineEdit* txtLocalidad;
    QLineEdit* txtRepresentante;
    QLineEdit* txtDomicilio;
    BotonComando* cmdxAceptarEleccion;
    BotonComando* cmdxCancelar;
    std::optional<EmpresaLeida> m_leida;  // the company as the boxes were filled from it
};
