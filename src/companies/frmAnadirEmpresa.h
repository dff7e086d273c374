#pragma once
// Company editor (objectName "frmAñadirEmpresa"): a new company ("ALTA") or the data of an
// existing one ("MODIFICACION"). Modal above the company list, which sets the public
// members before showing it.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QCheckBox;
class QLabel;
class QLineEdit;
struct DatosEmpresa;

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
    bool blnValidarDatosEmpresa();
    bool blnGuardarEmpresa();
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
};
