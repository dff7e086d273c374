#pragma once
// Typed records of the documents (cheques, promissory notes, certified payments) of a
// remittance and of their invoice references, and the plain data the entry window hands to
// the document logic and gets back from it. Amounts are integer cents, dates QDate.
#include "clients/Cliente.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Document state (Talones.Estado).
enum class EstadoTalon : int {
    Activo = 1,       // counted by the active total, the duplicate search and the send file
    Desactivado = 2,  // kept and shown, not counted as active
    Erroneo = 3,      // set by the importers when a document fails their checks
};

// One document (colTalon). Texts are stored as typed (only "|" becomes "/"): never pre-escaped.
struct Talon {
    double id = 0;                          // IdTalon (CodTalon when read back); 0 = new
    double idRemesa = 0;                    // IdRemesa
    std::optional<double> idCuentaCliente;  // IdCtaCliente -> IdCuentaCliente; nullopt = Null (no account)
    QString codDoc;                         // CodDoc: 4 digits, the first two are the family
    QString chkCodDoc;                      // ChkCodDoc -> CCDoc
    QDate fechaVto;                         // FechaVto -> FecVto; invalid = none (Null)
    QString cobroTimbre;                    // CobroTimbre -> IndCobroTimbre: "N", "S" or empty
    std::optional<qint64> importeCentimos;  // Importe; nullopt = empty
    QString refTal;                         // RefTal (Referencia12 of the send file)
    QString numDoc;                         // NumDoc: 7 digits
    QString chkNumDoc;                      // ChkNumDoc -> ChkDoc
    int estado = int(EstadoTalon::Activo);  // Estado

    bool TieneCuenta() const { return idCuentaCliente.has_value() && *idCuentaCliente != 0; }
    bool operator==(const Talon&) const = default;
};

// One invoice reference of a document (colRef), table Multireferencia.
// On the road of the entry window an empty text is stored as Null; on the road of the
// importers only a null QString is Null and an empty (non-null) text stays an empty text.
struct Referencia {
    int posicion = 0;                       // Posicion; 0 = none (Null) on the window's road
    QString numFact;                        // NumFact (at most 12 characters in the window)
    QString concepto;                       // Concepto (at most 50 characters in the window)
    std::optional<qint64> importeCentimos;  // Importe; nullopt = Null
    bool operator==(const Referencia&) const = default;
};

// A stored document as the entry window loaded it: its row, the number of its account and its
// references. A save rewrites it only while it is still so stored.
struct TalonLeido {
    Talon talon;
    QString cuenta;                  // the account's CCC; empty: no account
    QList<Referencia> referencias;   // by position
    bool operator==(const TalonLeido&) const = default;
};

// The client the entry window filled its client boxes from, as the store held it then. A save
// writes the client of that key only while it is still so stored.
struct ClienteLeido {
    QString clave;                    // the key the boxes were filled for
    std::optional<Cliente> guardado;  // the stored row as read (no text trimmed); nullopt: no such client then
};

// One row of the reference grid (sprMultiReferencias) as the window shows it: the amount is
// the cell's text in the locale's notation ("1.234,50"), empty when there is none.
struct FilaReferencia {
    QString numFact;   // column 1
    QString concepto;  // column 2
    QString importe;   // column 3
    bool operator==(const FilaReferencia&) const = default;
};

// The entry window's boxes, as the window fills them for a save. Texts are the controls'
// texts as they stand (untrimmed); the logic trims where the record asks for it.
struct DatosTalonEntrada {
    double codTalon = 0;    // the document shown (lblCodTalon); 0 = new document
    double remesa = 0;      // the remittance id (lblRemesa)
    // The remittance's company and type as the window read them when it opened: the save
    // stores only while the key still names that remittance.
    QString idOrdenanteRemesa;
    QString tipoRemesa;
    QString codDoc;         // cboCodDoc text
    QString chkCodDoc;      // txtChkCodDoc
    QDate fecha;            // dtpFecha value
    bool alPortador = false;  // optAlPortador
    bool otros = false;       // optOtros
    QString importe;        // txtNumImporte (locale notation, thousands separators allowed)
    QString numDoc;         // txtNumDoc
    QString chkDocumento;   // txtChkDocumento
    QString entidad;        // txtEntidad
    QString oficina;        // txtOficina
    QString dc;             // txtDC
    QString numCuenta;      // txtNumCuenta
    QString iban;           // lblIBAN caption (the four-character IBAN prefix)
    QString claveCli;       // txtClaveCli
    QString nombreCli;      // txtNombreCli
    QString referenciaCli;  // txtReferenciaCli
    QString telefonoCli;    // txtTelefonoCli
    QString movilCli;       // txtMovilCli
    QString emailCli;       // txtEmailCli
    // The other client the window found holding the account when it asked, and from whom the
    // clerk agreed to move it to claveCli; empty when nobody else held it, or when the clerk
    // kept it with its holder. The save moves the account from that client alone.
    QString titularCuenta;
    // (A stored document) the document as the window loaded it: the save rewrites it only while
    // it is still so stored. Absent: not compared.
    std::optional<TalonLeido> talonLeido;
    // The client the boxes were filled from for their key, as read then: the save writes the
    // client only while it is still so stored. Absent, or read for another key: not compared.
    std::optional<ClienteLeido> clienteLeido;
    // Rows of sprMultiReferencias in grid order. The first row mirrors the main reference
    // boxes (txtNumFactura, txtConceptoFactura, txtImporteFactura).
    QList<FilaReferencia> referencias;
    // True once the references panel has loaded the stored references into the grid (or for
    // a new document). While false the grid holds only what the main boxes wrote into its
    // first row, and the stored references after the first one are kept on save.
    bool referenciasCargadas = false;

    // The account as the four boxes join it (20 digits when full).
    QString Cuenta() const { return entidad + oficina + dc + numCuenta; }
};

// What the entry window shows for a stored document: the window writes each value into the
// control named beside it (its own change handling runs while it is loading).
struct VistaTalon {
    QString codTalon;        // lblCodTalon
    QString entidad;         // txtEntidad
    QString oficina;         // txtOficina
    QString dc;              // txtDC
    QString numCuenta;       // txtNumCuenta
    QString importe;         // txtNumImporte: "#,##0.#0", empty when none
    QString pagueseA;        // lblPagueseA: the session company's name
    QString importeLetra;    // lblLetImporte: the amount in words, upper case
    QString descBanco;       // lblDescBanco
    QString numDoc;          // txtNumDoc
    QString chkDocumento;    // txtChkDocumento
    QString codDoc;          // cboCodDoc text (empty when the stored code is Null)
    QString chkCodDoc;       // txtChkCodDoc
    // Due date and note type, as they stand after the code's own handling has run.
    QDate fecha;                    // dtpFecha value; invalid: the window leaves it as it is
    bool fechaHabilitada = true;    // dtpFecha enabled
    bool tapaFechaVisible = true;   // picTapaFecha visible
    bool alPortador = false;        // optAlPortador selected
    bool otros = false;             // optOtros selected
    bool opcionesHabilitadas = true;  // optAlPortador and optOtros enabled
    // First invoice reference (main reference boxes); absent when the document has none.
    std::optional<FilaReferencia> primeraReferencia;  // txtNumFactura, txtConceptoFactura, txtImporteFactura
    // Client of the document's account; absent when there is none (the boxes stay as they are).
    std::optional<Cliente> cliente;  // txtClaveCli .. txtEmailCli
    // The document as read for this view (its row, account number and every reference).
    TalonLeido leido;
};

// Pictures of the main window's image list ilsMoreIcons for a document's state.
namespace ImagenTalon {
constexpr int Activo = 7;
constexpr int Desactivado = 8;
constexpr int Otro = 9;  // erroneous, or any other state
}  // namespace ImagenTalon

// One row of the main window's document grid (sprGrid index 1), columns 1 to 8.
struct FilaTalonLista {
    int imagen = ImagenTalon::Otro;  // column 1: picture 7, 8 or 9 by state
    int estado = 0;                  // Estado, kept beside the picture
    QString cliente;                 // column 2: client name, empty when none
    QString cuenta;                  // column 3: "0049·1234·56·1234567890", empty without account row
    QString importe;                 // column 4: "#,##0.00", empty when Null
    std::optional<qint64> importeCentimos;  // the amount behind column 4
    QString fechaVto;                // column 5: gstrFormatoFecha, empty when none
    QDate fecha;                     // the date behind column 5
    double idTalon = 0;              // column 6 (hidden)
    QString numDoc;                  // column 7
    QString codDoc;                  // column 8
};

// Which columns of the document grid a reading of every row takes from the other tables: the
// document's own columns only, those and its account, or those, its account and its client.
enum class ColumnasListaTalones { Propias, ConCuenta, ConCliente };

// Whether LoadSprTalones writes the display texts of amount and due date (importe, fechaVto).
// A grid that formats the cells it shows takes the values alone.
enum class TextosLista { Con, Sin };

// A stored active document found by the duplicate search.
struct DocumentoExistente {
    double idTalon = 0;
    double idRemesa = 0;
    QString descripcion;   // Remesas.Descripcion
    QString idOrdenante;   // the company the remittance belongs to
};
