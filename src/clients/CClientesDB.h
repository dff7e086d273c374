#pragma once
// Data class of the clients (table Clientes) and their accounts (Cuentas_Cliente): the only
// code that writes them. Clients are shared by every company, so no statement here carries a
// company condition. Every value is bound; every write that takes more than one statement
// runs in one transaction. An instance lives for one call, or one save, of its caller.
#include "clients/Cliente.h"
#include "app/Rechazo.h"
#include "data/ClaveSiguiente.h"
#include "data/cConexion.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// Asked when the CCC of an imported record is held by another client (`titular`): true moves
// that account, with its documents, to the importing client (`clave`).
using PreguntaAsociarCuenta = std::function<bool(const QString& titular, const QString& clave)>;
// The character filter the imported texts went through (identity when empty).
using FiltroCliente = std::function<QString(const QString&)>;

class CClientesDB {
public:
    // Insert or update of one client; the generic client's data are cleared and its key
    // normalised in `colCliente` itself. Empty fields are stored as Null. True once written.
    bool UpdateCliente(Cliente& colCliente);
    // Upsert of an imported drawer with its account; the id of the account the document is to
    // be linked to, 0 for none (0 with a CCC: every attempt at the account's key was refused,
    // RechazoSolapamiento). `pregunta` answers the question asked when another client holds
    // the CCC (PreguntaAsociar); without it the account stays with its holder. A text equal
    // to the stored one passed through `filtro` (no filter: the stored one itself), trailing
    // blanks of a fixed zone disregarded, is the stored one on its way out: the stored text
    // (accents and all) stays. `cambiado`, when given, tells whether it changed what was stored
    // (a new client or account, a text written, the account moved to him, another IBAN).
    double UpdateClienteImport(ClienteImportado& colCliente, const PreguntaAsociarCuenta& pregunta = {},
                               const FiltroCliente& filtro = {}, bool* cambiado = nullptr);
    // New account with its IBAN; the new id, 0 after six refused attempts (RechazoSolapamiento).
    double InsertCuentaImport(const CuentaCliente& ColCta);
    // The next account id an import run keeps for its inserts while its transaction is open
    // (ClaveDeRun); off by default, forgotten whenever rows may have gone.
    void RecordarClaves(bool si) { m_claveCuentaImport.Recordar(si); }
    void OlvidarClaves() { m_claveCuentaImport.Olvidar(); }
    // Highest IdCuentaCliente, 0 for an empty table.
    double GetMaxIdCuentaCliente();
    // Id of the first account (ascending id) holding `colCuenta.cuenta` for a client other
    // than `colCuenta.codCliente`, its holder written into `strIdCliente`; 0 and
    // `strIdCliente` untouched when there is none.
    double dblExisteCuentaOtroCliente(const CuentaCliente& colCuenta, QString& strIdCliente);
    // Deletes the client row (whatever the key); 1 once the delete ran.
    int DeleteCliente(const QString& idCliente);
    // Every client: codCliente, strNombre, strReferencia (in the order they were stored).
    RecordsetPtr rsGetClientesLista();
    bool blnExisteCliente(const QString& strCliente);
    bool blnTieneTalonesCliente(const QString& strCliente);
    // The client's accounts by ascending id: CodCuentaCliente, CuentaCliente, IBAN. No record
    // set (nullptr) for an empty key.
    RecordsetPtr GetCuentasCliente(const QString& strCodCliente);
    // Whether any client holds the CCC.
    bool blnExisteCuenta(const QString& strCuenta);
    // Inserts an account (empty `strCuentaAntigua`) or changes the CCC of the client's account
    // that holds `strCuentaAntigua` (its id, client and IBAN kept). The id of the row written
    // (a full 64-bit value); 0 after six refused attempts (RechazoSolapamiento).
    double UpdateCuenta(const CuentaCliente& ColCta, const QString& strCuentaAntigua);
    // The insert of UpdateCuenta: the new id, 0 after six refused attempts.
    double InsertaCuenta(const CuentaCliente& ColCta);
    // Moves the account, and with it its documents, to another client.
    bool UpdateIdClienteCuenta(const QString& strIdCliente, double dblIdCuenta);
    // Writes the account's IBAN when it is another (compared exactly); whether it wrote it.
    bool UpdateIBAN(const QString& strIBAN, double dblIdCuenta);
    // Id of the client's account with that CCC (the highest when it holds it twice), 0 if none.
    double ObtieneIdCuenta(const QString& idCliente, const QString& strCuenta);
    // Key of the client holding the CCC (of the highest account id), empty if none.
    QString ObtieneIdClienteCuenta(const QString& strCta);
    // Deletes every account of the client.
    bool blnDeleteCuentas(const QString& idCliente);
    // Number of the client's accounts whose CCC is not empty or blank.
    int blnTieneCuentas(const QString& idCliente);
    bool blnTieneTalonesCuenta(double dblCodCuenta);
    bool blnDeleteCuenta(double dblCodCuenta);
    // Whether the key names the client's account with that number (20 digits).
    bool ExisteCuentaCliente(double dblCodCuenta, const QString& idCliente, const QString& cuenta);
    // The client's row: CodCliente, strNombre, strReferencia, strTlf, strMovil, strEmail.
    RecordsetPtr GetDatosCliente(const QString& strCodCliente);
    // The same as a record, texts as stored (a Null read as empty); nullopt when no client has
    // the key.
    std::optional<Cliente> LeerCliente(const QString& strCodCliente);
    // Clients holding the CCC (by ascending account id): CodCliente.
    RecordsetPtr GetClientesCuenta(const QString& strCuenta);

    // The overlap message of the two account inserts, and its title.
    static QString MensajeSolapamiento();
    static QString TituloSolapamiento();
    // What the caller shows when an account insert or update answered 0.
    static Rechazo RechazoSolapamiento();
    // The question of the import when another client holds the CCC, and its title.
    static QString PreguntaAsociar(const QString& titular, const QString& clave);
    static QString TituloPreguntaAsociar();

private:
    // UpdateCuenta's attempts; 0 after the sixth refusal.
    double IntentaCuenta(const CuentaCliente& ColCta, const QString& strCuentaAntigua);
    // Clears the generic client's data fields (key trimmed and upper-cased for the test).
    static void LimpiaDatosGenerico(Cliente& colCliente);
    // Every case form of the generic key, blanks not removed, becomes "GENERICO".
    static void NormalizaClaveGenerica(Cliente& colCliente);

    IntentosClave mintIntentosCuenta;   // attempts of UpdateCuenta under way
    IntentosClave mintIntentosImport;   // attempts of InsertCuentaImport under way
    ClaveDeRun m_claveCuentaImport;     // the next account id an import run keeps
};
