#pragma once
// Logic class of the companies and their accounts: the checks before a company or an account
// is stored, the valid-prefix list, and the plain data the company windows, the logon window
// and the send-file window fill themselves with. No widgets here.
#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/Rechazo.h"
#include "companies/Ordenante.h"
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

// What a write of the company windows found once it held the write lock: done, or why it
// wrote nothing. True only when done.
struct ResultadoOrdenante {
    enum Motivo {
        Hecho,
        Rechazado,      // the editor's checks refused what was typed (ComprobarEmpresa, ComprobarCuenta)
        NadaNuevo,      // nothing new to write: every link existed already, or no account to link
        SinEmpresa,     // the company is gone (another copy deleted it)
        EmpresaTomada,  // a new company's key is stored already (another copy stored it)
        Cambiada,       // the company is no longer as the editor read it (another copy changed it)
        SinCuenta,      // the account is gone
        CuentaTomada,   // a new account's key is stored already (another copy stored it)
        YaAsociada,     // the user is linked to the account already
        UltimaCuenta,   // the company's last account is kept
        ConRemesas,     // remittances of the company are stored
    };
    ResultadoOrdenante(Motivo m = Hecho) : motivo(m) {}
    explicit operator bool() const { return motivo == Hecho; }
    bool operator==(Motivo m) const { return motivo == m; }
    Motivo motivo;
};

// A stored company as the company editor read it: its fields and its imported mark.
struct EmpresaLeida {
    Ordenante ordenante;
    bool importada = false;
    bool operator==(const EmpresaLeida&) const = default;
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
    // The editor's mode: "ALTA" stores a new company only, "MODIFICACION" changes a stored one
    // only; empty: either.
    QString strMotivo;
    // The acting user, linked to the company by the save when he administers companies without
    // being the system administrator; 0: nobody.
    long lngIdAdministrador = 0;
    // The stored company as LoadDatosordenante read it into the boxes: a change ("MODIFICACION")
    // is written only while the company is still so (fields and imported mark). Unset: nothing
    // compared.
    std::optional<EmpresaLeida> leida;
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
    // What the company list tells when a company to delete has remittances.
    static Rechazo EmpresaConRemesas();
    // Deletes the company with its accounts and links, asking for its remittances in the same
    // transaction; nothing deleted when it has some (ConRemesas) or no company has the key
    // (SinEmpresa: another copy deleted it).
    ResultadoOrdenante Deleteordenante(const QString& strIdOrdenante);
    bool Existeordenante(const QString& strIdOrdenante);
    // What the company windows tell when the company or the account a row shows has gone:
    // the editor's own text for a company to modify, the accounts window's for its company,
    // and the account's.
    static Rechazo EmpresaNoExisteAlModificar();
    // What the company editor tells when another copy changed the company it shows.
    static Rechazo EmpresaCambiada();
    static Rechazo EmpresaNoExiste();
    static Rechazo CuentaNoExiste();
    // Whether the company has the account (20 digits).
    bool ExisteCuenta(const QString& strIdCuenta, const QString& strIdOrdenante);
    // The company editor's checks: key and name given (10630 + the field), a valid CIF/NIF (10629).
    Comprobacion ComprobarEmpresa(const DatosEmpresa& Myform);
    // Stores the company when ComprobarEmpresa passes (Rechazado otherwise); the key
    // upper-cased when it is a valid CIF/NIF (Myform.txtCIF holds it afterwards). In one
    // transaction with the store: the mode's check (EmpresaTomada for a new company whose key
    // is stored, SinEmpresa for a company to modify that is gone, Cambiada for one that is no
    // longer as the editor read it, Myform.leida; nothing written then) and the link of the
    // acting user who administers companies.
    ResultadoOrdenante Updateordenante(DatosEmpresa& Myform);
    std::optional<DatosEmpresa> LoadDatosordenante(const QString& Idordenante);
    std::optional<DatosEmpresaMant> LoadDatosordenanteMant(const QString& strIdEmpresa);
    RecordsetPtr Getordenante(const QString& Idordenante, const QString& IdCuenta = {});
    QList<FilaCuenta> LoadsprCuentas(const QString& strIdOrdenante, bool blnAsoc);
    // The account editor's checks: check digits, the valid-prefix list `strAuxCuenta`, the
    // all-zero key, the IBAN; the refusal names the field to focus.
    Comprobacion ComprobarCuenta(const DatosCuentaEditor& Myform, const QString& strAuxCuenta);
    // The question to ask before saving, when the account is stored already
    // (PreguntaCuentaExiste): a No leaves everything as it is.
    std::optional<Rechazo> PreguntaAntesDeGuardarCuenta(const DatosCuentaEditor& Myform);
    // "La cuenta ya existe. ¿Desea Actualizarla?", with its title and icon.
    static Rechazo PreguntaCuentaExiste();
    // Stores the account (insert, update, or the replacement of the selected row's account)
    // when ComprobarCuenta passes (Rechazado otherwise). Asks nothing. `preguntada`: the clerk
    // was asked PreguntaAntesDeGuardarCuenta's question (the account typed was stored) and
    // said Yes. That the company and the selected row's account are still stored, and whether
    // the account typed is, are asked in the transaction that writes; nothing is written when
    // the company (SinEmpresa), the selected account or the one asked about (SinCuenta) is
    // gone, or when one that was not asked about is stored now (CuentaTomada: to be asked).
    ResultadoOrdenante ActuaCuenta(DatosCuentaEditor& Myform, const QString& strAuxCuenta, bool preguntada);
    // A company keeps at least one account.
    Comprobacion ComprobarBajaCuenta(const QString& strIdOrdenante);
    static Rechazo UltimaCuenta();
    // Deletes the account with its links; nothing when it is not stored (SinCuenta) or it is
    // the company's last account (UltimaCuenta), both asked in the transaction that deletes.
    ResultadoOrdenante DeleteCuenta(DatosCuentaEditor& Myform);
    bool Comprobar_cuenta_corvanta(const QString& strEntidad, const QString& strCuenta, const QString& strAuxCuentas);
    // The valid-prefix list from the valid-accounts file (gstrFicheroCuentas): "012~005~".
    // A missing setting or file: "", and `aviso` holds the message for the caller to show. A
    // value longer than three characters raises.
    QString Rellenar_strcuentas(Comprobacion& aviso);
    // The account editor's fields for a stored account; nothing when it is not stored.
    std::optional<DatosCuentaEditor> Load_datos_Cuenta(const QString& strCuenta, const QString& strIdOrdenante);
    // Unlinks the user from the account (from every account of the company when `IdCuenta` is
    // empty), after seeing under the write lock that the account (the company) is still there.
    ResultadoOrdenante DeleteAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta = {});
    // Links the user to the account, or without one to every account of the company, in one
    // transaction that reads the company and its accounts as they are then: Hecho when a link
    // was new. One account: SinCuenta when it is gone, YaAsociada when the link exists. Every
    // account: SinEmpresa when the company is gone, NadaNuevo when every account was linked
    // already or there is none.
    ResultadoOrdenante UpdateAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta = {});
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
