#pragma once
// Company list: every company of the database. From it an administrator creates, modifies
// and deletes companies and opens the user list of each chosen company. Opened modally by
// the logon window for the system administrator and for users who may administer.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class Spread;

class frmEmpresas : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmEmpresas(QWidget* parent = nullptr);

    long mlngIdAdministrador = 0;  // IdUsuario of the acting user, handed on to the editors

    // Makes MostrarFrmEmpresas (app/ui/FabricaVentanas.h) open this window.
    static void Registrar();

protected:

private:
    void Form_Load() override;
    void CargarEmpresas();
    // A company of the list has gone (another copy deleted it): told once.
    void EmpresaYaNoExiste();
    void AbrirEditor(const QString& strMotivo, const QString& strCIF);
    void cmdNueva_Click();
    void cmdModificar_Click();
    void cmdEliminar_Click();
    void cmdAceptar_Click();


    BotonComando* cmdNueva;
    BotonComando* cmdModificar;
    BotonComando* cmdEliminar;
    Spread* sprEmpresas;
    BotonComando* cmdAceptar;
    BotonComando* cmdCancelar;
};
