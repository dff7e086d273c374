#pragma once
// Logic class of the clients and their accounts: the rows of the client and account grids,
// the texts of the client and account boxes, the questions the windows ask, the document
// cascades, the account kind, and the checks, save and deletes of the client window. It
// returns plain data; the windows fill and show themselves.
#include "app/Rechazo.h"
#include "clients/CClientesDB.h"
#include "clients/Cliente.h"

#include <QList>
#include <QString>
#include <functional>
#include <QStringList>
#include <optional>

// A row of a client grid: columns 1 to 3.
struct FilaCliente {
    QString codCliente;   // column 1
    QString nombre;       // column 2
    QString referencia;   // column 3
};

// A row of an account grid: column 1 the CCC as shown, column 2 the id, column 3 the IBAN.
struct FilaCuentaCliente {
    QString cuentaMostrada;
    double id = 0;
    QString iban;
};

// The four account boxes of the document entry window.
struct CajasCuenta {
    QString txtEntidad;
    QString txtOficina;
    QString txtDC;
    QString txtNumCuenta;
};

// What the client window holds when the user presses Aceptar: its boxes (as typed), the two
// hidden labels of the selected account and its state flags.
struct EdicionCliente {
    QString txtClaveCli, txtNombreCli, txtReferenciaCli, txtTelefonoCli, txtMovilCli, txtEmailCli;
    QString txtEntidad, txtOficina, txtDC, txtCuenta, txtIBAN;
    QString lblNumCta;   // CCC of the selected account row as shown; empty for a new account
    QString lblIBAN;     // IBAN of the selected account row as stored
    bool mblnModificado = false;
    bool mblnCuenta = false;
    bool mblnCuentaNueva = false;
    bool mblnClienteNuevo = false;

    QString Clave() const { return txtClaveCli.trimmed(); }
    // The four trimmed account parts joined without and with the middle dot.
    QString Cuenta() const;
    QString CuentaMostrada() const;
};

// Verdict of the client window's checks.
struct ValidacionCliente {
    enum class Veredicto { Pasa, Rechazada, NadaQueGrabar };
    Veredicto veredicto = Veredicto::NadaQueGrabar;
    Rechazo rechazo;             // when refused: message, title, icon, box to focus (may be empty)
    bool errorValidacion = false;  // the window's mblnErrorValidacion afterwards
    QString confirmacion;        // on a pass: the question to ask first (empty: none); No saves nothing
    // On a pass: the client stored under the key, as the question asks about it (nullopt: the
    // key is free).
    std::optional<Cliente> guardado;
};

// What the save of the client window did.
struct GrabacionCliente {
    enum class Estado {
        Grabada,    // written; `rechazo`: an account the store could not write (the rest is saved)
        Rechazada,  // a check asked again under the write lock refused: nothing written
        SinCuenta,  // the selected account, to be changed, is gone: nothing written
        SinCliente,  // the client shown, or the stored one the user was asked about, is gone: nothing written
        ClaveTomada,  // the key, free when checked, is stored now: nothing written; `confirmacion` to ask
        ClienteCambiado  // the client to write over is no longer as read: nothing written; `rechazo` tells
    };
    Estado estado = Estado::Grabada;
    Comprobacion rechazo;          // the message to show, with the box to focus
    bool errorValidacion = false;  // Rechazada: the window's mblnErrorValidacion afterwards
    QString confirmacion;          // ClaveTomada: the question of a stored key; Yes saves again over it
    std::optional<Cliente> guardado;  // ClaveTomada, ClienteCambiado: the client stored now
};

enum class ResultadoBaja {
    Hecha,        // the cascade ran
    Fallida,      // a step reported failure: 10129 / 11336
    OtraEmpresa,  // documents of another company hang on it: nothing deleted
    NoExiste      // the client or account shown is gone (an account's key may name another since): nothing deleted
};

// The client account a row of the client window shows: its key, and the client and the account
// number (with or without the middle dots) it had when the row was read. Another copy may delete
// it and give its key to an account it creates, of another client.
struct CuentaClienteMostrada {
    double id = 0;       // IdCuentaCliente
    QString idCliente;   // IdCliente
    QString cuenta;      // Cuenta
};

// Deletes the documents of one client account with their invoice references and import-log
// rows, inside the caller's transaction: the documents subsystem's cascade, handed in by the
// code above both (BorrarDocumentosCuenta, documents/CTalonesCtrl.h).
using BorradoDocumentosCuenta = std::function<bool(double idCuenta)>;

class CClientesCtrl {
public:
    QList<FilaCliente> GetClientes(bool blnCifNif = false);
    // The client's accounts; nothing (the grid left as it is) for an empty key.
    std::optional<QList<FilaCuentaCliente>> MostrarCuentasCliente(const QString& strCodCliente);
    bool ExisteCliente(const QString& strCodCliente);
    int UpdateCliente(Cliente& colCliente);
    bool blnExisteCuenta(const QString& strCuenta);
    double blnExisteCuentaOtroCliente(const CuentaCliente& colCuenta, QString& strIdCliente);
    // A refusal (RechazoSolapamiento) when every attempt was refused.
    Comprobacion UpdateCuenta(const CuentaCliente& colCuenta, bool blnNueva, const QString& strCuentaAntigua = {});
    void UpdateIBAN(const QString& strIBAN, double dblIdCuenta);
    bool DeleteCliente(const QString& strIdCliente);
    bool DeleteCuentas(const QString& strIdCliente);
    bool TieneTalonesCliente(const QString& strIdCliente);
    int TieneCuentas(const QString& strIdCliente);
    // Document cascade of every account of the client (`borrar` deletes one account's
    // documents with their references and log rows); no account or client row. One transaction.
    bool DeleteTalonesCliente(const QString& strIdCliente, const BorradoDocumentosCuenta& borrar);
    bool TieneTalonesCuenta(double dblIdCuenta);
    bool DeleteCuenta(double dblCodCuenta);
    QStringList ClientesCuenta(const QString& strCuenta);
    // The six client boxes for the key: all empty for an empty key; the key as passed and five
    // empty boxes for a key not stored; the stored row otherwise (key as stored).
    Cliente MuestraDatosCliente(const QString& strCodCliente);
    // The client stored under the key, its texts as stored; nullopt for an empty key or none.
    std::optional<Cliente> LeerCliente(const QString& strCodCliente);
    // The six client boxes for a client so read (LeerCliente).
    static Cliente DatosMostrados(const Cliente& guardado);
    // The entry window's four account boxes after showing the client's first account, given
    // what they hold now; nothing for an empty key.
    std::optional<CajasCuenta> MostrarCuentaCliente(const QString& strCodCliente, const CajasCuenta& actuales);
    double GetIdCuenta(const QString& strCodCli, const QString& strCuenta);
    QString GetIdClienteCuenta(const QString& strCta);
    // "QV" (first account at entity 0999), "OE" (another bank) or "" (no account).
    QString GetTipoCuentaCliente(const QString& strCodCliente);

    // Client window. Documents of remittances of a company other than `idOrdenante`.
    bool TieneTalonesOtraEmpresaCliente(const QString& strIdCliente, const QString& idOrdenante);
    bool TieneTalonesOtraEmpresaCuenta(double dblIdCuenta, const QString& idOrdenante);
    // The client cascade of the delete button, in one transaction: documents, accounts and the
    // client row (kept for the generic client). Only while the client is still stored (NoExiste
    // otherwise: another copy deleted it); refused when another company's documents hang on
    // the client.
    // The documents are deleted by `borrar` (the documents subsystem's cascade, handed in);
    // without it a client or account with documents is not deleted (Fallida).
    ResultadoBaja BajaCliente(const QString& strIdCliente, const QString& idOrdenante, const BorradoDocumentosCuenta& borrar);
    // The account cascade, in one transaction: its documents, then the account row; only while
    // the key still names that client's account with that number (NoExiste otherwise).
    ResultadoBaja BajaCuenta(const CuentaClienteMostrada& cuenta, const QString& idOrdenante,
                             const BorradoDocumentosCuenta& borrar);
    static QString MensajeCuentaNoExiste() { return QStringLiteral("La cuenta no existe."); }
    static QString MensajeClienteNoExiste() { return QStringLiteral("El cliente no existe."); }
    // What a save tells, under the window's title, when another copy changed the client it was
    // to write over since it was read: the boxes show it as stored, but for those the clerk
    // changed.
    static Rechazo RechazoClienteCambiado(const QString& titulo);
    // The six client boxes once the client of their key is found stored as `guardado`
    // (nullopt: none) where it was read as `leido`: each box the clerk left as read (compared
    // trimmed, as shown) shows what is stored now, each box he changed keeps his text, and the
    // key is the stored one's.
    static Cliente CajasTrasCambio(const Cliente& cajas, const std::optional<Cliente>& leido,
                                   const std::optional<Cliente>& guardado);
    // The question asked before a stored client is written over: "El Cliente con Clave: …, ya
    // existe. ¿Desea Modificarlo?" with the key box's text as typed.
    static QString PreguntaModificar(const EdicionCliente& e);
    // The checks before a save, in their order; may clear `e.mblnCuenta` (nothing typed in the
    // account boxes). Database errors are raised.
    ValidacionCliente ValidaDatos(EdicionCliente& e);
    // The client record from the six boxes (trimmed), after the key and e-mail checks.
    Comprobacion CargaColCliente(const EdicionCliente& e, Cliente& colCliente);
    // The writes of the save in one transaction: the client (when given) and, when
    // `e.mblnCuenta`, the account with its IBAN. Nothing stays written when a step fails.
    // The account checks of ValidaDatos that ask the database (documents on the selected
    // account retyped, the CCC held by another client) are asked again in that transaction,
    // and whether the selected account to change is still stored: another copy may have
    // changed them since the user was asked. So is the client the save acts on, against
    // `leido`: the client stored under the key as the window showed it, or as the question
    // asked about it (nullopt: the key was free). A client shown, or found stored, that is gone
    // is not stored again (SinCliente); a key found free that another copy has stored since is
    // not written over unasked (ClaveTomada); and a client whose fields are to be written that
    // another copy changed since it was read is not written over (ClienteCambiado).
    GrabacionCliente GrabarEdicion(const EdicionCliente& e, Cliente* cliente, const std::optional<Cliente>& leido);

    // Messages of the client window's deletes.
    static QString PreguntaBajaCliente(const QString& strIdCliente);
    static QString PreguntaBajaCuenta();
    static QString MensajeOtraEmpresaCliente();
    static QString MensajeOtraEmpresaCuenta();

private:
    // The selected account retyped while documents hang on it (11360, 11361).
    Comprobacion CuentaConTalones(const EdicionCliente& e);
    // The CCC typed held by another client (11334).
    Comprobacion CuentaDeOtroCliente(const EdicionCliente& e);
};
