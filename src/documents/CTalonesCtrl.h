#pragma once
// Document logic between the windows and the document store: the records built from the
// entry window's boxes, saving a document with its client, account and references in one
// transaction, the duplicate question, the data of the main window's document grid and of
// the reference grid, what the entry window shows for a stored document, and the thin
// operations (delete, state, amount, bank name, account known). Windows show what it answers.
#include "app/Rechazo.h"
#include "data/cConexion.h"
#include "documents/ReglasDocumento.h"
#include "documents/Talon.h"
#include "remittances/Remesa.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// What the windows say when the document a row or a window showed is no longer there: gone,
// or no longer in the remittance it was shown in. Nothing was changed.
inline const QString kMsgTalonNoExiste = QString::fromUtf8("El documento no existe.");
// What the entry window's save tells when another copy changed, since the window read them, the
// stored document it shows (shown again as stored) or the client its boxes were filled from
// (the boxes the clerk left as read take what is stored; those he changed keep his typing).
Rechazo RechazoTalonCambiado();
Rechazo RechazoClienteCambiado();
// The answer of a row command (DeleteTalon, UpdateEstadoTalon) that found no such document.
constexpr int kTalonNoExiste = -1;
// The answer of UpdateEstadoTalon that did not activate a document: another active document
// holds its number at its bank.
constexpr int kTalonDuplicado = -2;

// What the store of an amount edited in the main window's grid answers (GuardarImporteTalon).
enum class ImporteGuardado {
    Guardado,
    Rechazado,   // its check refused it: nothing stored
    NoGuardado,  // the store took nothing (an amount of 0)
    NoExiste,    // the remittance holds no such document: nothing stored
};

// What a save answers: the document's id, or the refusal the window shows (nothing stored).
struct ResultadoGrabarTalon {
    double idTalon = 0;
    std::optional<Rechazo> rechazo;
    // The refusal says the remittance is gone: nothing can be stored into it any more.
    bool remesaNoExiste = false;
    // The refusal is the duplicate check's (ComprobarDocumentoDuplicado): another document holds
    // the number at the bank.
    bool duplicado = false;
    // The refusal is the due date's check against the remittance's process date as stored now
    // (ComprobarVencimientoProceso), another copy having changed that date.
    bool fueraDePlazo = false;
    // The stored document is no longer as the window loaded it (frm.talonLeido): another copy
    // changed it meanwhile.
    bool talonCambiado = false;
    // The client of the boxes is no longer stored as the window read it (frm.clienteLeido);
    // clienteGuardado is how it is stored now (nullopt: no client under that key).
    bool clienteCambiado = false;
    std::optional<Cliente> clienteGuardado;
    // The remittance's process date as the save found it under its write lock (invalid when
    // the remittance was not found there), refused or not: the date the window checks with.
    QDate fechaProceso;
    bool Grabado() const { return !rechazo.has_value(); }
};

class CTalonesCtrl {
public:
    // --- Records from the entry window --------------------------------------------------
    // colTalon. IdCtaCliente is left unset here: the save takes it from the account it settled.
    Talon ConstruirColTalon(const DatosTalonEntrada& frm);
    // colCliente: the six client boxes, trimmed.
    Cliente ContruirColCliente(const DatosTalonEntrada& frm);
    // colCuenta: the trimmed client key, the four account boxes joined untrimmed, the trimmed IBAN.
    CuentaCliente ConstruirColCuenta(const DatosTalonEntrada& frm);
    // colRef of each grid row, positions 1..n in grid order (blank rows included). An amount
    // text that is not a number raises AppError 13.
    QList<Referencia> ConstruirReferencias(const QList<FilaReferencia>& filas);

    // --- Saving ---------------------------------------------------------------------------
    // Stores the client, its account (moved to this client when another one held it) with
    // its IBAN, the document (inserted when new, else rewritten in full and made active) and
    // its references, in one transaction: on a refusal or an error nothing is written. It
    // stores only while the key frm.remesa still names a remittance of the company and type
    // the window read (otherwise the refusal is "La remesa no existe.", remesaNoExiste);
    // rewrites a stored document only while that remittance still holds it (otherwise the
    // refusal is kMsgTalonNoExiste) and it is still as the window loaded it, frm.talonLeido
    // (otherwise RechazoTalonCambiado, talonCambiado); writes the client only while it is
    // still stored as the window read it, frm.clienteLeido (otherwise RechazoClienteCambiado,
    // clienteCambiado); stores a due date only while it fits the remittance's process date as
    // stored (otherwise the due-date check's own refusal, fueraDePlazo); only while no other
    // active document holds the number at the bank (otherwise the refusal is the duplicate
    // check's, duplicado, naming the remittance when it is frm.idOrdenanteRemesa's), and only
    // while the account is held by no other client than frm.titularCuenta (otherwise
    // kMsgTalonSolapamiento: another copy gave it to someone else since the window asked).
    // All of it is checked under the save's write lock. Errors are raised again (number and
    // description kept).
    ResultadoGrabarTalon GrabarTalon(const DatosTalonEntrada& frm);
    // Replaces the document's references by the grid rows (positions 1..n), in one
    // transaction. 0 after success, otherwise the number of the error (nothing changed).
    int UpdateReferenciasTalon(double dblCodTalon, const QList<FilaReferencia>& filas);

    // --- Duplicate question ------------------------------------------------------------------
    // Description of the remittance holding an active document with this number whose account
    // begins with this entity, leaving out the document strNumTalon (empty: none); empty when
    // there is none. Searches every company.
    QString ExisteDocumento(const QString& strEntidad, const QString& strNumDoc, const QString& strNumTalon);
    // The duplicate check of a document's save (GrabarTalon runs it under its write lock): the
    // refusal to show (focus txtNumDoc), naming the remittance only when it belongs to the
    // session's company `idOrdenanteSesion`.
    Comprobacion ComprobarDocumentoDuplicado(const QString& strEntidad, const QString& strNumDoc,
                                             double dblIdTalon, const QString& idOrdenanteSesion);

    // --- Grids --------------------------------------------------------------------------------
    // Fills `ListaTalones` with the rows of the remittance's documents (emptied first).
    // 0 after a complete fill, else the error's number (rows read so far stay). Never raises.
    // With `totales`, the remittance's totals are counted in the same pass (left as they
    // were when the fill fails).
    long LoadSprTalones(QList<FilaTalonLista>& ListaTalones, double IdRemesa, TextosLista textos = TextosLista::Con,
                        TotalesRemesa* totales = nullptr);
    // The same rows handed to `fila` one at a time as they are read, none kept (a grid that
    // stores them its own way).
    long LoadSprTalones(double IdRemesa, const std::function<void(const FilaTalonLista&)>& fila,
                        TextosLista textos = TextosLista::Con, TotalesRemesa* totales = nullptr);
    QList<FilaTalonLista> DatosSprTalones(double IdRemesa);
    // The document grid read by key: the keys of the remittance's documents in id order (the
    // grid's rows), with the totals counted in the same pass. 0 after a complete read, else
    // the error's number (keys read so far stay; the totals as they were). Never raises.
    long ClavesSprTalones(double IdRemesa, std::vector<double>& claves, TotalesRemesa* totales = nullptr);
    // The grid rows of those of `claves` that are documents of the remittance, handed to
    // `fila` as they are read (in no set order; amount and due date as values, without their
    // display texts). Errors are raised.
    void FilasSprTalones(double IdRemesa, std::span<const double> claves,
                         const std::function<void(const FilaTalonLista&)>& fila);
    // Every grid row of the remittance, in no set order, with only the columns asked for
    // read (the others empty): for a sort by one column. Errors are raised.
    void ColumnasSprTalones(double IdRemesa, ColumnasListaTalones columnas,
                            const std::function<void(const FilaTalonLista&)>& fila);
    // The document's references in position order, as the reference grid shows them.
    QList<FilaReferencia> GetMultiReferencias(double dblCodTalon);

    // --- Showing a stored document ----------------------------------------------------------
    // What the entry window shows for the document of the remittance; nullopt when the
    // remittance holds no document of that id.
    // `tipoRemesa` is the remittance's type code (QVT, QVN, OET, OEN); `idOrdenanteSesion` the
    // session's company (its name is the payee).
    std::optional<VistaTalon> MostrarTalon(double dblIdTalon, double dblIdRemesa, const QString& tipoRemesa,
                                           const QString& idOrdenanteSesion);

    // --- Thin operations ------------------------------------------------------------------------
    // The row commands of the main window act on the document its row shows: the same id in
    // the remittance the list shows (keys are never given again). A document gone or in
    // another remittance is left as it is, whatever holds that id now.
    // Whether the remittance holds the document.
    bool TalonEnRemesa(double dblTalon, double dblIdRemesa);
    // Deletes the document with its import-log rows and references, in one transaction. 0, or
    // kTalonNoExiste (nothing deleted).
    int DeleteTalon(double dblTalon, double dblIdRemesa);
    // 0 (the state set, or an erroneous document kept as it is), kTalonNoExiste, kTalonDuplicado
    // (not activated: another active document holds its number at its bank; `rechazo` takes
    // the duplicate check's refusal, ComprobarDocumentoDuplicado), or the number of the error
    // (never raises). Nothing is written but the state set.
    int UpdateEstadoTalon(int IntEstado, double dblCodTalon, double dblIdRemesa, Comprobacion* rechazo = nullptr);
    // The store's answer: false when nothing was stored (a zero amount, or no such document).
    bool SaveImporteTalones(qint64 importeCentimos, double dblTalon, double dblIdRemesa);
    // SaveImporteTalones in one transaction with the amount's check: `comprobar` is given the
    // type code of the remittance and the document's code as stored (another copy may have
    // changed either since the grid was read); its refusal, put in `rechazo`, stores nothing.
    ImporteGuardado GuardarImporteTalon(
        qint64 importeCentimos, double dblTalon, double dblIdRemesa,
        const std::function<Comprobacion(const QString& tipoRemesa, const QString& codDoc)>& comprobar, Comprobacion& rechazo);
    // The stored amount; AppError 94 when the document does not exist or has none.
    qint64 GetImporteTalones(double dblTalon);
    QString GetNombreBanco(const QString& strEntidad);
    // The export checks of a remittance's documents (CTalonesDB).
    bool ComprobarFecVto_Export(double dblidremesa, const QDate& fechacomprobacion);
    bool Comp_Fec_Proc_Emi_export(const QDate& fechacomprobacion, double dblidremesa);
    bool ExisteCuenta(const QString& strCuenta);
    void UpdateFechaVtoTalon(const QDate& fecha, double dblCodTalon);
    QString GetFechaVtoTalonesCtrl() { return {}; }
    QString GetIBANCuenta(double dblIdCuenta);
    RecordsetPtr GetDatosUnicosTalon(double dblIdTalon);

private:
    // The duplicate check of activating the document of the remittance (UpdateEstadoTalon runs
    // it under its write lock): its number and entity as stored, as a save checks them; none
    // for a document not deactivated there, or without an account.
    Comprobacion ComprobarActivacion(double dblCodTalon, double dblIdRemesa);
};

// A remittance's documents with their references and log rows, deleted for the remittance
// cascade (CRemesasCtrl::DeleteRemesa).
bool BorrarDocumentosRemesa(double idRemesa);
// A client account's documents with their references and log rows, deleted for the client
// and account cascades (CClientesCtrl::BajaCliente, BajaCuenta).
bool BorrarDocumentosCuenta(double idCuenta);

// The family of a document code: its first two characters.
inline QString FamiliaDocumento(const QString& codDoc) { return ReglasDocumento::Familia(codDoc); }
