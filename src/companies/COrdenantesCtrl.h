#pragma once
// Logic class of the companies and their accounts: the checks before a company or an account
// is stored, the valid-prefix list, and the plain data the company windows, the logon window
// and the send-file window fill themselves with. No widgets here.
#include "data/cConexion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An item of the logon window's company box: the name shown and the company's key. The session
// company is carried by its key (names are not unique).
struct ElementoEmpresa {
    QString strNombre;
    QString strIdOrdenante;
};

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
    QString strFoco;  // out: the control that gets the focus after a refused check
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
    QString strFoco;                 // out: the control that gets the focus after a refused check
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
    // Refused with a message while the company has remittances.
    bool Deleteordenante(const QString& strIdOrdenante);
    bool Updateordenante(DatosEmpresa& Myform);
    bool ValidaCamposObligatorios(DatosEmpresa& Myform);
    std::optional<DatosEmpresa> LoadDatosordenante(const QString& Idordenante);
    std::optional<DatosEmpresaMant> LoadDatosordenanteMant(const QString& strIdEmpresa);
    RecordsetPtr Getordenante(const QString& Idordenante, const QString& IdCuenta = {});
    QList<FilaCuenta> LoadsprCuentas(const QString& strIdOrdenante, bool blnAsoc);
    bool ActuaCuenta(DatosCuentaEditor& Myform, const QString& strAuxCuenta);
    bool DeleteCuenta(DatosCuentaEditor& Myform);
    bool Comprobar_cuenta_corvanta(const QString& strEntidad, const QString& strCuenta, const QString& strAuxCuentas);
    // The valid-prefix list from the valid-accounts file (gstrFicheroCuentas): "012~005~".
    // A missing setting or file: message and "". A value longer than three characters raises.
    QString Rellenar_strcuentas();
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
    bool blnValidarCIFNIF(DatosEmpresa& Myform);

    QString mstrCampoObligatorio;
    QString mstrEntidad;
    QString mstrOficina;
    QString mstrDC;
    QString mstrCuenta;
};
