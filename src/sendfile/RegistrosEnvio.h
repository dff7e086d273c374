#pragma once
// The send file: records of 150 bytes (windows-1252), each line ending in CR LF. One block
// per remittance: a 1056 header, per document a 2056 (with a 2556 when the client has data,
// then one 3056 per invoice reference), and a 4056 footer.
//
// The five layouts below are the one description of the format: the writer builds every
// record from them, and the import reader and the preview cut their fields from them.
#include "app/RegistroFijo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <span>

namespace Envio {

constexpr int kLongitudRegistro = 150;

// Remittance header.
inline constexpr CampoFijo kRegistro1056[] = {
    {1, 4, "Codigo", TipoCampo::Constante, "1056"},
    {5, 10, "IdOrdenante", TipoCampo::Filtrado},
    {15, 12, "Blancos1", TipoCampo::Blancos},
    {27, 3, "IdTipo", TipoCampo::Texto},
    {30, 6, "FechaGeneracion", TipoCampo::Fecha},
    {36, 6, "FechaProceso", TipoCampo::Fecha},
    {42, 4, "IBAN", TipoCampo::Texto},
    {46, 4, "Entidad", TipoCampo::Texto},
    {50, 4, "Oficina", TipoCampo::Texto},
    {54, 10, "Cuenta", TipoCampo::Texto},
    {64, 2, "DC", TipoCampo::Texto},
    {66, 12, "Referencia12", TipoCampo::Filtrado},
    {78, 16, "Referencia16", TipoCampo::Filtrado},
    {94, 57, "Blancos2", TipoCampo::Blancos},
};

// Document.
inline constexpr CampoFijo kRegistro2056[] = {
    {1, 4, "Codigo", TipoCampo::Constante, "2056"},
    {5, 10, "IdOrdenante", TipoCampo::Filtrado},
    {15, 12, "CodCliente", TipoCampo::Filtrado},
    {27, 7, "NumDoc", TipoCampo::TextoCeros},
    {34, 1, "ChkNumDoc", TipoCampo::Texto},
    {35, 4, "IBAN", TipoCampo::Texto},
    {39, 4, "Entidad", TipoCampo::Texto},
    {43, 4, "Oficina", TipoCampo::Texto},
    {47, 10, "Cuenta", TipoCampo::Texto},
    {57, 2, "DC", TipoCampo::Texto},
    {59, 4, "CodDoc", TipoCampo::Texto},
    {63, 1, "ChkCodDoc", TipoCampo::Texto},
    {64, 13, "Importe", TipoCampo::Importe},
    {77, 6, "FechaVto", TipoCampo::Fecha},
    {83, 1, "CobroTimbre", TipoCampo::Texto},
    {84, 12, "RefTal", TipoCampo::Filtrado},
    {96, 55, "Blancos", TipoCampo::Blancos},
};

// Client data (after its 2056, only when the client has a name, phone, mobile or e-mail).
inline constexpr CampoFijo kRegistro2556[] = {
    {1, 4, "Codigo", TipoCampo::Constante, "2556"},
    {5, 10, "IdOrdenante", TipoCampo::Filtrado},
    {15, 12, "CodCliente", TipoCampo::Filtrado},
    {27, 35, "Nombre", TipoCampo::Filtrado},
    {62, 9, "Telefono", TipoCampo::Derecha},
    {71, 9, "Movil", TipoCampo::Derecha},
    {80, 62, "Email", TipoCampo::Filtrado},
    {142, 9, "Blancos", TipoCampo::Blancos},
};

// Invoice reference.
inline constexpr CampoFijo kRegistro3056[] = {
    {1, 4, "Codigo", TipoCampo::Constante, "3056"},
    {5, 10, "IdOrdenante", TipoCampo::Filtrado},
    {15, 12, "CodCliente", TipoCampo::Filtrado},
    {27, 12, "NumFact", TipoCampo::Filtrado},
    {39, 50, "Concepto", TipoCampo::Filtrado},
    {89, 1, "Signo", TipoCampo::Texto},
    {90, 13, "Importe", TipoCampo::Importe},
    {103, 48, "Blancos", TipoCampo::Blancos},
};

// Remittance footer.
inline constexpr CampoFijo kRegistro4056[] = {
    {1, 4, "Codigo", TipoCampo::Constante, "4056"},
    {5, 22, "IdOrdenante", TipoCampo::Filtrado},
    {27, 15, "SumaImportes", TipoCampo::Importe},
    {42, 10, "NumDocumentos", TipoCampo::Numero},
    {52, 10, "NumRegistros", TipoCampo::Numero},
    {62, 89, "Blancos", TipoCampo::Blancos},
};

// The layout of a record by the first two characters of its line ("10", "20", "25", "30",
// "40"); empty for anything else.
std::span<const CampoFijo> LayoutPorTipo(const QString& dosPrimeros);

// Company key as the records carry it: trimmed when it has at most ten characters, then
// upper-cased when it is a valid NIF or CIF.
QString NormalizarClaveOrdenante(const QString& clave);
// Client key: the CIF test on the key as read, then the NIF test (which trims a key of at
// most ten characters); upper-cased when either accepts it.
QString NormalizarClaveCliente(const QString& clave);

// What the records take, as the database holds it: texts as UTF-8 views, as stored (a Null
// is empty), amounts in cents. The views must outlive the call that writes the records. The
// company key and the client key go in as stored, and each record normalises them; an
// account goes in whole, and each record splits it into its parts by characters.

// A remittance header with the company account chosen for the file.
struct CabeceraEnvio {
    QByteArrayView tipo;  // Remesas.IdTipo
    QDate fechaGeneracion, fechaProceso;
    QByteArrayView iban;    // the company account's IBAN prefix
    QByteArrayView cuenta;  // the company account: split only when it has at least 20 characters
                            // (entity 1-4, office 5-8, check digits 9-10, its last ten as number)
    QByteArrayView referencia12, referencia16;
};

// A document with its client and client account.
struct DocumentoEnvio {
    QByteArrayView codCliente;
    QByteArrayView numDoc, chkNumDoc, codDoc, chkCodDoc, cobroTimbre, refTal;
    QByteArrayView iban;    // the client account's IBAN prefix
    QByteArrayView cuenta;  // the client account: each part takes the characters in its range
                            // (entity 1-4, office 5-8, check digits 9-10, number 11-20)
    qint64 importe = 0;
    QDate fechaVto;
    QByteArrayView nombre, telefono, movil, email;
};

// An invoice reference as its 3056 record takes it (the amount signed).
struct ReferenciaEnvio {
    QByteArrayView numFact, concepto;
    qint64 importe = 0;
};

// Whether the client gets a 2556 record: name, phone, mobile or e-mail not blank.
bool ClienteConDatos(const DocumentoEnvio& documento);

// Each record appended to `destino` as a line of the file: its 150 windows-1252 bytes (a
// character is one byte: its own, or its best fit) and CR LF. `filtro` applies to the F
// fields. A value that does not fit its field (text too long, a negative document amount, an
// amount with more digits than its field) raises AppError naming the field, and leaves
// `destino` as it was.
void AnadirRegistro1056(QByteArray& destino, QByteArrayView claveOrdenante, const CabeceraEnvio& cabecera,
                        const FiltroTexto& filtro = {});
void AnadirRegistro2056(QByteArray& destino, QByteArrayView claveOrdenante, const DocumentoEnvio& documento,
                        const FiltroTexto& filtro = {});
void AnadirRegistro2556(QByteArray& destino, QByteArrayView claveOrdenante, const DocumentoEnvio& documento,
                        const FiltroTexto& filtro = {});
void AnadirRegistro3056(QByteArray& destino, QByteArrayView claveOrdenante, QByteArrayView codCliente,
                        const ReferenciaEnvio& referencia, const FiltroTexto& filtro = {});
// The footer: the block's sum, its documents and its records (the header and this one included).
void AnadirRegistro4056(QByteArray& destino, QByteArrayView claveOrdenante, qint64 sumaCentimos, qint64 numDocumentos,
                        qint64 numRegistros, const FiltroTexto& filtro = {});

}  // namespace Envio
