#pragma once
// Rules of the remittances: the record built from the remittance form and saved, the form
// filled back, the rename, the lookups; the remittance tree, the remittance grid, the
// selection grid and the totals as plain rows the windows draw; the deletion cascade; the
// send-file checks. The session's company comes in as an argument. No state: each call
// creates the data objects it needs.
#include "app/Rechazo.h"
#include "remittances/Remesa.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The boxes of the remittance form, as the window reads or shows them.
struct DatosFormRemesa {
    QString idRemesa;      // lblIdRemesa: the id, "0" or empty for a new remittance
    QString descripcion;   // TxtDescRemesa
    QDate fEmision;        // dtpFEmision
    int opcionTipo = -1;   // OptTipoRemesa: 0 QVT, 1 QVN, 2 OET, 3 OEN; -1 none set (read back: a stored
                           // type that is none of the four, which leaves the options as they are)
    QString importe;       // txtImporte, in the locale's form ("1.234,50"); empty: none
    QString referencia12;  // txtReferencia12
    QString referencia16;  // txtReferencia16
    // The stored remittance as it was read into the boxes: a change is written only while the
    // remittance still has the type read (empty for a Null) and still holds the description,
    // process date, declared amount and references read. Unset: the type of the option, and
    // nothing compared.
    std::optional<Remesa> leida;
};

// A node of the main window's tree, in the order they are added. Type nodes are roots
// (clavePadre empty); remittance nodes follow their type node.
struct NodoArbolRemesa {
    QString clave;       // "\caption\" or "\caption\id"
    QString texto;       // caption, or the description as stored
    int imagen = 0;      // picture of the main window's list: 11 type, 10 remittance
    QString clavePadre;  // key of the type node; empty for a type node
    QString tipo;        // type code
    double idRemesa = 0; // 0 for a type node
};
constexpr int kImagenNodoTipo = 11;
constexpr int kImagenNodoRemesa = 10;

// A row of the main window's remittance grid.
struct FilaRemesa {
    bool enviada = false;      // written into at least one send file
    int imagen = 2;            // column 1: picture 1 when sent, 2 otherwise
    QString descripcion;       // column 2
    qint64 importeCentimos = 0;  // column 3 (Null: 0)
    QString importe;           // column 3 formatted "#,##0.00"
    double idRemesa = 0;       // column 4
    long numTalones = 0;       // column 5: documents in every state
};
constexpr int kImagenEnviada = 1;
constexpr int kImagenNoEnviada = 2;

// A row of the locked remittance-selection grid (export, imports, documents report).
struct FilaSeleccionRemesa {
    QString etiqueta;          // column 1: caption of the type
    QString descripcion;       // column 2
    QString importe;           // column 3: declared amount "#,##0.00" (Null: 0,00)
    QString id;                // column 4: the id as text
    QString sumaActivos;       // column 5: sum of the active documents "#,##0.00"
    double idRemesa = 0;
    qint64 importeCentimos = 0;
    qint64 sumaActivosCentimos = 0;
};


class CRemesasCtrl {
public:
    // --- Record and saving ------------------------------------------------------------
    // The record read from the form's boxes: trimmed description, references as typed,
    // today's date as creation day, the amount in cents (nullopt when the box is empty),
    // the type of the option set (empty when none).
    static Remesa ConstruirCol(const DatosFormRemesa& frm, const QString& idOrdenante, const QDate& hoy);
    // Saves the form: the key written, 0 when nothing was written, with the refusal to show
    // in `rechazo`. A new remittance: the company `idOrdenante` is gone (EmpresaNoExiste), or
    // the store gave up after its attempts (CRemesasDB::RechazoSolapamiento); the form keeps
    // what was typed. A stored one (frm.idRemesa): it is no longer a remittance of
    // `idOrdenante` with the type read (RemesaNoExiste), or another copy has changed what the
    // form read (RemesaCambiada).
    double UpdateRemesa(const DatosFormRemesa& frm, const QString& idOrdenante, const QDate& hoy,
                        Rechazo* rechazo = nullptr);
    // The record saved as the store saves it; 0 when nothing was written.
    double UpdateRemesa(const Remesa& remesa);
    // The form's boxes for a stored remittance; nullopt when it does not exist, with the
    // refusal "La remesa no existe." in `rechazo`.
    std::optional<DatosFormRemesa> GetRemesa(double dblidremesa, Rechazo* rechazo = nullptr);
    // The same for the remittance a row shows: nullopt (and the refusal) also when its key now
    // names a remittance of another company or type.
    std::optional<DatosFormRemesa> GetRemesa(const RemesaMostrada& remesa, Rechazo* rechazo = nullptr);
    static Rechazo RemesaNoExiste();
    // A stored remittance changed by another copy since the form read it.
    static Rechazo RemesaCambiada();
    // A new remittance's company is gone: "La empresa no existe."
    static Rechazo EmpresaNoExiste();
    // Whether the row's remittance is still there, of its company and type.
    bool ExisteRemesa(const RemesaMostrada& remesa);
    // Renames the row's remittance; the text is stored as typed. False, nothing changed, when
    // it is gone or its key now names another remittance.
    bool SaveDescRemesa(const QString& strDesc, const RemesaMostrada& remesa);
    // The stored remittance as a window that works on it keeps it: its key, company and type
    // (a Null read as empty); nullopt when it does not exist.
    std::optional<RemesaMostrada> GetRemesaMostrada(double dblidremesa);
    // The main window's rename: SaveDescRemesa while no other remittance of the row's company
    // and type carries the description, asked in the rename's transaction (another copy may
    // give it to one of its remittances meanwhile).
    enum class Renombrado {
        Hecho,
        Igual,     // the remittance carries it already: nothing changed
        Repetida,  // another remittance carries it: nothing changed
        NoExiste,  // the row's remittance is gone or is now another: nothing changed
    };
    Renombrado RenombrarRemesa(const QString& strDesc, const RemesaMostrada& remesa);
    // Stored type code; empty when the remittance does not exist.
    QString GetTipoRemesa(double dblidremesa);
    // Stored process date; invalid when the remittance does not exist.
    QDate GetFechaProcesoRemesa(double dblidremesa);
    // Process date of the company's remittance; invalid when there is none.
    QDate GetFProcesoRemesa(const QString& idOrdenante, double dblidremesa);
    double lngBuscarDescripcion(const QString& idOrdenante, const QString& strDesc, const QString& strTipo);

    // --- Tree, lists, totals -----------------------------------------------------------
    // The four type nodes (OET, OEN, QVT, QVN), each followed by its remittances by
    // description.
    QList<NodoArbolRemesa> LoadArbolRemesas(const QString& idOrdenante);
    // The company's remittances of the type whose caption is `strTipo` (or a code).
    QList<FilaRemesa> LoadSprRemesas(const QString& idOrdenante, const QString& strTipo);
    // The company's remittances of a type code for the selection grid.
    QList<FilaSeleccionRemesa> LoadSpreadRemesasTalones(const QString& idOrdenante, const QString& strTipoRemesa);
    // Every total of a remittance (documents in every state, active ones, the others).
    TotalesRemesa GetTotalesRemesa(double dblRemesa);
    // Number of the remittance's documents, in every state.
    long GetNumTalones(double dblRemesa);

    // --- Deletion and send-file checks --------------------------------------------------
    // Deletes the row's remittance with its log rows, documents and their references and log
    // rows, its history links and every history entry left without remittances, in one
    // transaction: a failing step leaves everything as it was and raises. True when it was
    // deleted; false, nothing changed, when it is gone or its key now names a remittance of
    // another company or type. The documents are the documents subsystem's:
    // `borrarDocumentos` deletes a remittance's documents with their references and log rows
    // (BorrarDocumentosRemesa, documents/CTalonesCtrl.h).
    bool DeleteRemesa(const RemesaMostrada& remesa, const std::function<bool(double idRemesa)>& borrarDocumentos);
    long GetNumActivosExport(double dblRemesa, const QDate& fechacomprobacion = {});
    // Amount class of an above-the-threshold remittance: true when every active document
    // is above the threshold (in whole euros); an amount equal to it, or Null, fails.
    bool Comprobar_Importes_Doc_Remesa(double dblidremesa, long umbralEuros);
};
