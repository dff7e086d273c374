#pragma once
// Company accounts window: the bank accounts of the session's company (gstrIdOrdenante) and
// the logged-on user's links to them. Opened modally by the main window.
#include "app/ui/VentanaVTL.h"

class BotonComando;
class QCheckBox;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QRadioButton;
class Spread;
struct DatosCuentaEditor;
struct Rechazo;

class frmMantenimientoOrdenantes : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmMantenimientoOrdenantes(QWidget* parent = nullptr);

    // Makes MostrarFrmMantenimientoOrdenantes (app/ui/FabricaVentanas.h) open this window.
    static void Registrar();

    // The data-changed flag: typing in the account editor sets it, a stored account clears it.
    bool HayCambios() const { return mblnCambios; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* ConstruirIzquierda();
    void ConectarEventos();
    void Form_Load() override;
    bool DatosCambiados() const override { return mblnCambios; }
    QString TituloCambios() const override { return Titulo(); }
    void InicializarMantenimiento();
    void CargarDatosEmpresa();
    void CargarCuentasEmpresa(bool blnAsociadas);
    bool RecargarGrid();
    void ActualizarBotonesCuenta();
    bool blnGrabarCuentaEmpresa();
    void AsociarCuentasUsuario(bool blnTodas);
    void DesasociarCuentasUsuario(bool blnTodas);
    void LimpiarCuenta();
    void CargarCuenta(const QString& strCuentaVista);
    // The account a command acts on has gone (another copy deleted it): told, the grid read
    // again and the editor on its first row.
    void CuentaYaNoExiste();
    // The same for the session's company: told, the grid read again (empty).
    void EmpresaYaNoExiste();
    void NoExiste(const Rechazo& aviso);
    DatosCuentaEditor DatosEditor() const;
    QString Titulo() const;

    void cmdAltaCuentas_Click();
    void cmdBajaCuentas_Click();
    void cmdAceptar_Click();
    void cmdAsociar_Click();
    void cmdAsocTodos_Click();
    void cmdDesasociar_Click();
    void cmdDesasocTodos_Click();
    void sprCuenta_Click(int col, int row);
    void sprCuenta_KeyUp(int keyCode, int shift);

    bool mblnCambios = false;
    int m_filaPulsada = 0;  // grid row under the last mouse press
    int m_filaTecla = -1;   // active grid row when a key went down in the grid; -1: none since

    QLabel* lblUsuario;
    QGroupBox* fraCuentas;
    QRadioButton* OptCUeAsoc;
    QRadioButton* OptCueTodos;
    BotonComando* cmdAltaCuentas;
    BotonComando* cmdBajaCuentas;
    Spread* sprCuenta;
    BotonComando* cmdAsociar;
    BotonComando* cmdDesasociar;
    BotonComando* cmdAsocTodos;
    BotonComando* cmdDesasocTodos;
    QLabel* lblIdOrdenante;
    QLabel* lblNombre;
    QGroupBox* fraImportado;
    QCheckBox* ChkImportado;
    QGroupBox* FraContrato;
    QLineEdit* txtIBAN;
    QLineEdit* txtEntidad;
    QLineEdit* txtOficina;
    QLineEdit* txtDC;
    QLineEdit* txtCuenta;
    QLineEdit* txtalias;
    QLineEdit* txtDescCta;
    BotonComando* cmdAceptar;
    BotonComando* cmdCancelar;
};
