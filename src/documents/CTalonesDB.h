#pragma once
// Data class of the documents (table Talones), their invoice references (Multireferencia)
// and the lookups the document logic needs (client accounts, clients, banks, import-log
// rows). Every value is bound; deletions of several tables run in one transaction, which
// joins the caller's transaction when there is one. An instance lives for one operation of
// its caller.
//
// Write rules of a document (Talon):
//   field            InsertTalon                   UpdateTalon
//   texts            empty -> empty text           empty -> Null
//   fechaVto         invalid -> Null               invalid -> Null
//   importe          empty -> 0                    empty -> Null
//   idCuentaCliente  nullopt -> Null, else the id  (same)
#include "data/ClaveSiguiente.h"
#include "data/cConexion.h"
#include "documents/Talon.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>

// Overlap messages of the key retries: the caller shows them (the store stays silent).
inline const QString kMsgTalonSolapamiento = QString::fromUtf8(
    "El Talon no se pudo grabar por solapamiento con otro usuario que está realizando la misma acción");
inline const QString kTituloGrabarTalones = QStringLiteral("Grabar Talones");
inline const QString kMsgReferenciaSolapamiento = QString::fromUtf8(
    "El Registro de multireferencia no se pudo grabar por solapamiento con otro usuario que está realizando la misma acción ");
inline const QString kTituloGrabarReferencias = QStringLiteral("Grabar Referencias de Talones");

// How the send file joins a document (T) to its client account (CC) and that account's client
// (C): outer joins, so that every document gives its row, and one without either row (Null
// CC.IdCuentaCliente, or Null C.IdCliente) is seen as a document the file cannot hold. The
// writer's reading and the checks' reading of a remittance both join this way.
const QString& UnionesCuentaClienteEnvio();

// A row of the send file's reading (CTalonesDB::ParaCadaFilaExportacion): a document with its
// client account and client, and one of its invoice references. The texts are the engine's
// UTF-8 bytes (a Null is empty), valid while the row is current.
class FilaExportacion {
public:
    enum Columna {
        NumDoc, CheckNumDoc, CuentaAdeudo, IBAN, TipoDoc, CheckTipoDoc, Referencia12, NombreCli, Telefono, Movil, Email,
        IdCliente, IndCobroTimbre,
        NumFact, Concepto,  // of the reference
        kTextos
    };
    QByteArrayView Texto(Columna c) const { return m_rs.Utf8(c, m_almacen[c]); }
    double IdTalon() const;
    int Estado() const;
    // The amount read with two decimals (as "0.00" text), in cents; nullopt when Null.
    std::optional<qint64> ImporteCentimos() const;
    QDate FecVto() const;
    // Whether this is the first row of its document.
    bool Primera() const { return m_primera; }
    // Whether the document's client account row is there, and that account's client row: the
    // send file can write a document only with both.
    bool ConCuenta() const;
    bool ConCliente() const;
    // Whether the row carries a reference (NumFact, Concepto, ImporteReferencia).
    bool ConReferencia() const;
    std::optional<qint64> ImporteReferencia() const;  // cents, signed; nullopt when Null

private:
    friend class CTalonesDB;
    explicit FilaExportacion(const cRecordset& rs) : m_rs(rs) {}
    const cRecordset& m_rs;
    bool m_primera = false;
    mutable QByteArray m_almacen[kTextos];  // the columns that are not text, as UTF-8
};

class CTalonesDB {
public:
    // --- Documents --------------------------------------------------------------------
    // Every document of a remittance for the document grid, those without account too,
    // by id: CodTalon, Remesa, Fecha, importe, NumDoc, CodDoc, estado, CuentaCli, Cliente
    // (and IdCuentaCli: the account row's id, Null without one).
    RecordsetPtr GetTalonesRemesa(double dblidremesa);
    // The rows of the document grid by key: CodTalon, estado and CentimosTotal (the amount
    // in cents, Null without amount) of every document of the remittance, by id.
    RecordsetPtr GetClavesTalonesRemesa(double dblidremesa);
    // The columns of GetTalonesRemesa for at most kTalonesPorClave documents of the remittance
    // by key, in no set order; a key that is not a document of the remittance gives no row.
    static constexpr int kTalonesPorClave = 128;
    RecordsetPtr GetTalonesPorClave(double dblidremesa, std::span<const double> claves);
    // The columns of GetTalonesRemesa for every document of the remittance, in no set order,
    // reading only what is asked: the document's own columns (CuentaCli, IdCuentaCli and
    // Cliente Null), those and its account (Cliente Null), or everything.
    RecordsetPtr GetColumnasTalonesRemesa(double dblidremesa, ColumnasListaTalones columnas);
    // Whether the remittance holds the document: the same id in the same remittance. Keys are
    // never given again, so that is the very document a list of the remittance showed.
    bool TalonEnRemesa(double dblIdTalon, double dblIdRemesa);
    // Rewrites every column but the key and the remittance of the document t.id of the
    // remittance t.idRemesa: a document is never moved to another remittance here. False when
    // that remittance holds no document of that id (nothing written).
    bool UpdateTalon(const Talon& t);
    // The document row alone (see CTalonesCtrl::DeleteTalon for the whole document).
    void DeleteTalon(double dblIdTalon);
    // The document of the remittance with its import-log rows and references, in one
    // transaction. False when the remittance holds no document of that id (nothing deleted).
    bool DeleteTalonConDependientes(double dblIdTalon, double dblIdRemesa);
    // Sets the state of the document of the remittance, unless it is erroneous (a state other
    // than active and deactivated, which only an import sets). False when nothing changed: no
    // such document in the remittance, or an erroneous one.
    bool UpdateEstadoTalon(int IntEstado, double dblCodTalon, double dblIdRemesa);
    // One document: CodTalon, CodRemesa, CodCtaCliente, CodDoc, CCDoc, FechaVto, CobroTimbre,
    // Importe, Referencia, NumDoc, ChkDoc, Estado.
    RecordsetPtr GetTalon(double dblIdTalon);
    // The same as a record; nullopt when no document has that id.
    std::optional<Talon> LeerTalon(double dblIdTalon);
    // NumDoc and Entidad (first four characters of the account) of a document.
    RecordsetPtr GetDatosUnicosTalon(double dblIdTalon);
    bool blnExisteTalonParaCuenta(double dblIdCuenta);
    // Sets the due date (an invalid date: Null).
    void UpdateFechaTalon(const QDate& fecha, double dblCodTalon);
    // Stores an amount edited in the grid for the document of the remittance; false when
    // nothing was stored: an amount of 0, or no such document in the remittance.
    bool SaveImporteTalones(qint64 importeCentimos, double dblTalon, double dblIdRemesa);
    // The stored amount; nullopt when the document does not exist or its amount is Null.
    std::optional<qint64> GetImporteTalones(double dblTalon);
    // Sum of the amounts of a remittance's documents (of one state when dblEstado > 0).
    qint64 GetImporteRemesa(double dblidremesa, int dblEstado = 0);
    // Export checks of a remittance. True when no active document of a family with a due
    // date falls due after the date (a document due that very day, or without due date,
    // passes). AppError 13 for an invalid date.
    bool ComprobarFecVto_Export(double dblidremesa, const QDate& fechacomprobacion);
    // 45-day rule for the active documents of the 45-day family: false when one is due 45
    // days or more before the process date, or has no due date. AppError 13 for an invalid date.
    bool Comp_Fec_Proc_Emi_export(const QDate& fechacomprobacion, double dblidremesa);
    // CodTalon of the documents of one client account.
    RecordsetPtr GetTalonesCuenta(double dblIdCuenta);
    // Deletes every document of one client account with its references and import-log rows.
    bool DeleteTalonesCuenta(double dblIdCuenta);
    // Inserts a new document with the highest id ever given plus one, up to six attempts when another
    // copy takes the key meanwhile. Returns the new id, or 0 when every attempt was refused
    // (the caller shows kMsgTalonSolapamiento).
    double InsertTalon(const Talon& t);
    double GetMaxIdTalon();
    // The documents of a remittance with client and account for the send file, by id;
    // documents without account or without client row are left out. Columns: RefCli, NumDoc,
    // CheckNumDoc, CuentaAdeudo, IBAN, TipoDoc, CheckTipoDoc, Importe ("0.00" text), FecVto,
    // Referencia12, NombreCli, Telefono, Movil, Email, IdCliente, IdTalon, IdRemesa, IdCuenta,
    // Estado, IndCobroTimbre.
    RecordsetPtr GetTalonesBenefRemesaExport(double dblidremesa);
    // Every document of the remittance, by id, each with its client account and client where
    // they are (UnionesCuentaClienteEnvio: a document without either comes too, for the
    // generation to refuse) and with its invoice references by position (what
    // GetMultireferenciasTalon gives), read in one pass: one row for each reference of a
    // document (one row without reference for a document that has none), handed over as
    // the engine holds it.
    void ParaCadaFilaExportacion(double dblidremesa, const std::function<void(const FilaExportacion&)>& porFila);
    // References, import-log rows and documents of a remittance, in that order, in one transaction.
    bool DeleteTalonesRemesa(double dblidremesa);
    // A fingerprint of what DeleteTalonesRemesa deletes that a user wrote: every stored value
    // of the remittance's documents and of their references, in key order. Equal
    // fingerprints: the same documents, none changed.
    QByteArray HuellaDocumentosRemesa(double dblidremesa);
    // Description of the remittance of an active document with that number whose account
    // begins with the entity, other than the document strNumTalon (empty: none excluded);
    // empty text when there is none. Entity and number are compared as plain text.
    QString strExisteDocumento(const QString& strEntidad, const QString& strNumDoc, const QString& strNumTalon = {});
    // The same, with the remittance and its company (a remittance without description counts).
    std::optional<DocumentoExistente> BuscarDocumento(const QString& strEntidad, const QString& strNumDoc,
                                                      double dblIdTalonExcluido = 0);

    // --- Invoice references and lookups -----------------------------------------------
    int TieneReferencias(double dblIdTalon);
    // CodTalon, Posicion, NumFact, Concepto, Importe: every reference by position
    // (lngPosicion 0) or that position alone.
    RecordsetPtr GetMultireferenciasTalon(double dblIdTalon, int lngPosicion = 0);
    QList<Referencia> LeerReferencias(double dblIdTalon);
    // Inserts one reference at r.posicion (0: Null position); empty texts are stored as Null.
    bool UpdateReferenciasTalon(double dblCodTalon, const Referencia& r);
    bool TieneLogImport(double dblIdTalon);
    void DeleteMultireferenciasTalon(double dblIdTalon);
    void DeleteLogImportTalon(double dblIdTalon);
    // The account's number, empty when no account has that id.
    QString GetCuenta(double dblCodCuenta);
    // The bank's name, empty when Bancos has no such code.
    QString GetNombreBanco(const QString& strCodBanco);
    // CodCliente, NombreCli, ReferenciaCli, TlfnoCli, MovilCli, EmailCli of the document's account.
    RecordsetPtr GetDatosClienteTalon(double dblIdTalon);
    bool blnExisteCuenta(const QString& strCuenta);
    // Inserts an imported reference at the next free position (highest plus one), up to six
    // attempts; false when all were refused (the caller shows kMsgReferenciaSolapamiento).
    // Only a null QString is Null here; an empty text is stored as an empty text.
    bool UpdateReferenciasTalonImport(double dblCodTalon, const Referencia& r);
    double GetMaxPosicion(double dblCodTalon);
    // The account's IBAN prefix, empty when the account does not exist or has none.
    QString GetIBANCuenta(double dblIdCuenta);

    // The keys an import run keeps while its transaction is open (ClaveDeRun): the next
    // document id, the next reference position of the document it wrote a reference for last,
    // and the last few documents it has inserted and written no reference for, which have
    // none (the first takes position 1, and deleting their references deletes nothing). Off
    // by default; forgotten whenever rows may have gone.
    void RecordarClaves(bool si);
    void OlvidarClaves();

    // Test seam: called with the candidate key between reading the maximum and the insert
    // (another copy taking that key meanwhile).
    std::function<void(double)> antesDeInsertar;

private:
    ClaveDeRun m_claveTalon;
    ClaveDeRun m_posicionReferencia;
    // Whether the run inserted this document and wrote no reference for it; it is then no
    // longer one of those.
    bool TomarSinReferencias(double dblIdTalon);
    // A reference may be written after the next document (the import holds the last one back).
    std::array<double, 4> m_sinReferencias{};  // 0: free
    std::size_t m_siguienteSinReferencias = 0;
};
