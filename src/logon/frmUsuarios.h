#pragma once
// User list of one company: the users associated with the company chosen in the company
// list, or every user. Creates, modifies and deletes users, switches them on and off and
// associates them with the company. Modal above the company list.
#include "app/ui/VentanaVTL.h"
#include <QIcon>
#include <QList>

class BotonComando;
struct Rechazo;
class QGroupBox;
class QLabel;
class QRadioButton;
class Spread;

class frmUsuarios : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmUsuarios(QWidget* parent = nullptr);
    // Registers this window with the window factory (MostrarFrmUsuarios).
    static void Registrar();

    QString strEmpresaElegida;      // key of the chosen company
    QString strDescEmpresaElegida;  // its name, shown in the window
    // The user working in the window (the company list's mlngIdAdministrador). Only a system
    // administrator may modify or delete a system administrator's row. 0: the session's user.
    long mlngIdAdministrador = 0;

    // Status pictures of the users grid: index 1 red ball (inactive), 2 green ball (active).
    QList<QIcon> ilsImagenes;

protected:

private:
    void Form_Load() override;
    void CargarUsuariosAsociados();
    void CargarTodosUsuarios();
    void CargarUsuarios(const QString& strEmpresa);
    void Recargar();
    // The user of a row (or the company) has gone: told once, the list read again.
    void NoExiste(const Rechazo& rechazo);
    long IdFila(int fila) const;
    long IdActuante() const;
    bool ActuanteEsAdministrador() const;
    bool AbrirEditor(long lngUsuario, bool blnAlta);

    void cmdAlta_Click();
    void cmdModificar_Click();
    void cmdBaja_Click();
    void cmdAsociar_Click();
    void cmdDesasociar_Click();
    void sprUsuarios_DblClick(int col, int row);


    QLabel* lblEmpresa;
    QGroupBox* FraOrdenantes;
    QRadioButton* OptOrdAsoc;
    QRadioButton* OptOrdTodos;
    Spread* sprUsuarios;
    BotonComando* cmdAsociar;
    BotonComando* cmdDesasociar;
    BotonComando* cmdAlta;
    BotonComando* cmdBaja;
    BotonComando* cmdModificar;
    BotonComando* cmdCancelar;
};
