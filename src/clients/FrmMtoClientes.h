#pragma once
// Client maintenance window: every client (clients are shared by all companies), the chosen
// client's data and accounts; new, changed and deleted clients and accounts. Opened modally
// by the main window; it reaches the database only through CClientesCtrl.
#include "app/ui/VentanaVTL.h"
#include "clients/CClientesCtrl.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
struct EdicionCliente;
class AppError;

class FrmMtoClientes : public VentanaVTL {
    Q_OBJECT
public:
    // `borrarDocumentos`: the documents' deletion of an account, for the deletes (handed in
    // by the code that opens the window: programa/ui/RegistroVentanas.cpp).
    explicit FrmMtoClientes(QWidget* parent = nullptr, BorradoDocumentosCuenta borrarDocumentos = {});

    // Opens the window modally and returns when it closes.
    static void Mostrar(QWidget* padre, BorradoDocumentosCuenta borrarDocumentos);

    // The public procedures the save and the deletes share.
    void CargaClientes();
    void RellenaCliente();
    static bool blnHayFilas(const Spread* spr);
    void GestionaBotonesEdicion();
    void RellenaCuentaCliente(const QString& strCta, const QString& strIBAN);

    // The window counts as changed exactly while Aceptar is enabled.
    bool HayCambios() const;

protected:
    void Form_Load() override;
    bool DatosCambiados() const override { return HayCambios(); }
    QString TituloCambios() const override;

private:
    BorradoDocumentosCuenta m_borrarDocumentos;
    void sprClientes_Click(int col, int row);
    void sprCuentas_Click(int col, int row);
    void spr_KeyUp(Spread* spr, int keyCode);
    void GestionaBotones(bool blnActivar);
    void LimpiaControles();
    void LimpiaCuenta();
    void MuestraFrameCuenta();
    void HabilitaDatosCliente();
    void DeshabilitaDatosCliente();
    void cmdAltaCli_Click();
    void cmdAltaCta_Click();
    void cmdBajaCli_Click();
    void cmdBajaCta_Click();
    bool blnGrabar();
    bool blnBajaCliente();
    bool blnBajaCuenta();

    // The first client of the grid shown, or a new client entered when there is none.
    void MostrarPrimerCliente();
    EdicionCliente Edicion() const;
    // The six client boxes.
    Cliente Cajas() const;
    void PonerCajas(const Cliente& c);
    // Selects the client row holding `clave` (row 1 when none) and, when given, the account
    // row whose CCC is `cuenta`.
    void SeleccionarCliente(const QString& clave, const QString& cuenta = {});
    // A caught error: its number, a blank and its description, under the program's title.
    static void AvisoError(const AppError& e);
    void Enfocar(const QString& nombre);

    bool mblnModificado = false;
    bool mblnCuenta = false;
    bool mblnCuentaNueva = false;
    bool mblnClienteNuevo = false;
    bool mblnErrorValidacion = false;
    double m_idCuentaMostrada = 0;  // id of the account row shown in the account boxes
    // The client shown, as stored when its boxes were filled (nullopt: none stored): what a save
    // compares under its lock before it writes over it.
    std::optional<Cliente> m_clienteLeido;

    QPushButton* cmdAltaCli;
    QPushButton* cmdBajaCli;
    Spread* sprClientes;
    QPushButton* cmdAltaCta;
    QPushButton* cmdBajaCta;
    Spread* sprCuentas;
    QFrame* FraClteGenerico;
    QLineEdit* txtClaveCli;
    QLineEdit* txtNombreCli;
    QLineEdit* txtReferenciaCli;
    QLineEdit* txtTelefonoCli;
    QLineEdit* txtMovilCli;
    QLineEdit* txtEmailCli;
    QGroupBox* fraIBAN;
    QLineEdit* txtIBAN;
    QGroupBox* fraCuenta;
    QLineEdit* txtEntidad;
    QLineEdit* txtOficina;
    QLineEdit* txtDC;
    QLineEdit* txtCuenta;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;
    QLabel* lblNumCta;
    QLabel* lblIBAN;
};
