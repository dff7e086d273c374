#pragma once
// Logic class of the companies and their accounts: the checks before a company or an account
// is stored, the valid-prefix list, and the plain data the company windows, the logon window
// and the send-file window fill themselves with. No widgets here.
#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/Rechazo.h"
#include "data/cConexion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A row of the company grid sprEmpresas: key (column 1), name (column 2).
struct FilaEmpresa {
    QString strIdOrdenante;
    QString strDescripcion;
};

// A row of the account grid sprCuenta: display text of the account (column 1), company key.
struct FilaCuenta {
    QString strCuenta;
    QString strIdOrdenante;
};

// The add-company editor's fields (frmAñadirEmpresa).
struct DatosEmpresa {
    QString txtCIF;  // upper-cased by Updateordenante when it passes the identity check
    QString txtNombre;
    QString txtPlaza;
    QString txtLocalidad;
    QString txtNumero;
    QString txtRepresentante;
    QString txtDomicilio;
    bool ChkImportado = false;
};

// The company accounts window's company labels.
struct DatosEmpresaMant {
    QString lblIdOrdenante;
    QString lblNombre;
    bool ChkImportado = false;
};

// The company accounts window's account editor (frmMantenimientoOrdenantes).
struct DatosCuentaEditor {
    QString txtIBAN;
    QString txtEntidad;
    QString txtOficina;
    QString txtDC;
    QString txtCuenta;
    QString txtalias;
    QString txtDescCta;
    QString lblIdOrdenante;          // the company key
    bool cmdAltaCuentasEnabled = false;
    int ActiveRow = 0;               // active row of sprCuenta (0: none)
    QString strTextoFilaActiva;      // column 1 of that row (display text of its account)
};

class COrdenantesCtrl {
public:
    // The user's companies for the logon window's company box (names that are Null skipped).
    QList<ElementoEmpresa> Carga_combo_ordenantes(long lngUsuario);
    // Display texts of the session company's accounts linked to the logged-on user.
    QStringList Carga_combo_cuentas_ordenantes();
    QString GetIDordenante(const QString& strDescripcion);
    QString GetDescOrdenante(const QString& strIdOrdenante);
    QList<FilaEmpresa> LoadSpreadordenantesUsuario(bool blnAsociado);
    // A company with remittances is not deleted.
    Comprobacion ComprobarBajaEmpresa(const QString& strIdOrdenante);
    // Deletes the company with its accounts and links; false (nothing deleted) when
    // ComprobarBajaEmpresa refuses or no company has the key (another copy deleted it).
    bool Deleteordenante(const QString& strIdOrdenante);
    bool Existeordenante(const QString& strIdOrdenante);
    // What the company windows tell when the company or the account a row shows has gone:
    // the editor's own text for a company to modify, and the account's.
    static Rechazo EmpresaNoExisteAlModificar();
    static Rechazo CuentaNoExiste();
    // Whether the company has the account (20 digits).
    bool ExisteCuenta(const QString& strIdCuenta, const QString& strIdOrdenante);
    // The company editor's checks: key and name given (10630 + the field), a valid CIF/NIF (10629).
    Comprobacion ComprobarEmpresa(const DatosEmpresa& Myform);
    // Stores the company when ComprobarEmpresa passes; the key upper-cased when it is a valid
    // CIF/NIF (Myform.txtCIF holds it afterwards). False, nothing written, when refused.
    bool Updateordenante(DatosEmpresa& Myform);
    std::optional<DatosEmpresa> LoadDatosordenante(const QString& Idordenante);
    std::optional<DatosEmpresaMant> LoadDatosordenanteMant(const QString& strIdEmpresa);
    RecordsetPtr Getordenante(const QString& Idordenante, const QString& IdCuenta = {});
    QList<FilaCuenta> LoadsprCuentas(const QString& strIdOrdenante, bool blnAsoc);
    // The account editor's checks: check digits, the valid-prefix list `strAuxCuenta`, the
    // all-zero key, the IBAN; the refusal names the field to focus.
    Comprobacion ComprobarCuenta(const DatosCuentaEditor& Myform, const QString& strAuxCuenta);
    // The question to ask before saving, when the account is stored already ("La cuenta ya
    // existe. ¿Desea Actualizarla?"): a No leaves everything as it is.
    std::optional<Rechazo> PreguntaAntesDeGuardarCuenta(const DatosCuentaEditor& Myform);
    // Stores the account (insert, update, or the replacement of the selected row's account)
    // when ComprobarCuenta passes; false, nothing written, when it refuses. Asks nothing.
    bool ActuaCuenta(DatosCuentaEditor& Myform, const QString& strAuxCuenta);
    // A company keeps at least one account.
    Comprobacion ComprobarBajaCuenta(const QString& strIdOrdenante);
    // Deletes the account with its links; false when it is not stored or it is the company's
    // last account.
    bool DeleteCuenta(DatosCuentaEditor& Myform);
    bool Comprobar_cuenta_corvanta(const QString& strEntidad, const QString& strCuenta, const QString& strAuxCuentas);
    // The valid-prefix list from the valid-accounts file (gstrFicheroCuentas): "012~005~".
    // A missing setting or file: "", and `aviso` holds the message for the caller to show. A
    // value longer than three characters raises.
    QString Rellenar_strcuentas(Comprobacion& aviso);
    // The account editor's fields for a stored account; nothing when it is not stored.
    std::optional<DatosCuentaEditor> Load_datos_Cuenta(const QString& strCuenta, const QString& strIdOrdenante);
    bool DeleteAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta = {});
    bool UpdateAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta = {});
    bool ExisteAsociacionUsuarioCuenta(long IdUsuario, const QString& Idordenante, const QString& IdCuenta);
    long Count_Cuentas_ordenante(const QString& Idordenante);

    // Display text back to the 20-character key: characters 1-4, 6-9, 11-12 and 14 to the end.
    static QString strCuentaSinGuiones(const QString& strCuenta);

private:
    void SepararCuenta(const QString& strCuenta);

    QString mstrEntidad;
    QString mstrOficina;
    QString mstrDC;
    QString mstrCuenta;
};
