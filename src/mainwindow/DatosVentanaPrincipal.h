#pragma once
// What the main window reads and changes in the store: the remittances of one type for the
// tree and the remittance grid, the documents of one remittance for the document grid, the
// totals of one remittance, and the window's in-place and row commands (rename, amount,
// state, deletion). Every list is read with one statement, so a remittance of tens of
// thousands of documents or a type of thousands of remittances opens at the pace of the
// bare query. The session's company comes in as an argument.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A remittance as the tree shows it.
struct NodoRemesa {
    double id = 0;        // IdRemesa
    QString descripcion;  // Descripcion
};

// A row of the remittance grid.
struct FilaRemesa {
    double id = 0;                 // IdRemesa
    QString descripcion;           // Descripcion
    qint64 importeCentimos = 0;    // Importe (Null reads 0)
    qint64 numTalones = 0;         // NumTalones: documents in every state
    bool blnHistorico = false;     // written into at least one generated send file
};

// A row of the document grid.
struct FilaTalon {
    double id = 0;                          // CodTalon
    int estado = 0;                         // estado: 1 active, 2 deactivated, 3 erroneous
    QString cliente;                        // Cliente (the account holder's name)
    QString cuenta;                         // CuentaCli
    bool blnConCuenta = false;              // the document has an account row
    std::optional<qint64> importeCentimos;  // importe (Null: none)
    QDate fecVto;                           // Fecha
    QString numDoc;                         // NumDoc
    QString codDoc;                         // CodDoc
};

// Totals of one remittance.
struct TotalesRemesa {
    qint64 numTalones = 0;
    qint64 importeCentimos = 0;
    qint64 numActivos = 0;
    qint64 importeActivosCentimos = 0;
    qint64 numDesactivos() const { return numTalones - numActivos; }
};

namespace DatosVentanaPrincipal {
// Remittances of the company of type `strIdTipo` (QVT, QVN, OET, OEN) by description; an
// empty type lists every type.
QList<NodoRemesa> RemesasArbol(const QString& idOrdenante, const QString& strIdTipo);
QList<FilaRemesa> RemesasGrid(const QString& idOrdenante, const QString& strIdTipo);
// Documents of a remittance, in the order they were added.
QList<FilaTalon> TalonesRemesa(double idRemesa);
TotalesRemesa Totales(double idRemesa);

// Id of the company's remittance of that type whose trimmed description equals `strDesc`
// (compared without case); 0 when there is none.
double BuscarDescripcion(const QString& idOrdenante, const QString& strDesc, const QString& strIdTipo);
void GuardarDescripcion(double idRemesa, const QString& strDesc);
// Type code of a remittance; empty when it does not exist.
QString TipoRemesa(double idRemesa);

// The stored amount of a document; nullopt when the document does not exist or has none.
std::optional<qint64> ImporteTalon(double idTalon);
// Writes a document's amount and its remittance's declared amount stays as it is.
void GuardarImporteTalon(double idTalon, qint64 importeCentimos);
void CambiarEstadoTalon(double idTalon, int estado);

// A document with its invoice references and import-log rows, in one transaction.
void BorrarTalon(double idTalon);
// A remittance with its documents, their references, its import-log rows and its history
// links (a history entry left without remittances goes too), in one transaction.
void BorrarRemesa(double idRemesa);
}  // namespace DatosVentanaPrincipal
