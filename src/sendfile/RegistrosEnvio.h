#pragma once
// The send file: records of 150 bytes (windows-1252), each line ending in CR LF. One block
// per remittance: a 1056 header, per document a 2056 (with a 2556 when the client has data,
// then one 3056 per invoice reference), and a 4056 footer.
//
// The five layouts below are the one description of the format: the writer builds every
// record from them, and the import reader and the preview cut their fields from them.
#include "app/RegistroFijo.h"
#include "sendfile/RegistrosImportacion.h"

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

// A document with its client and client account as its records take them: texts as UTF-8,
// as stored (a Null is empty; the client key is normalised by the records), the amount in
// cents. The texts are views: they must outlive the call that writes the records.
struct DocumentoEnvio {
    QByteArrayView codCliente;
    QByteArrayView numDoc, chkNumDoc, codDoc, chkCodDoc, cobroTimbre, refTal;
    QByteArrayView iban, entidad, oficina, cuenta, dc;  // the client account's parts
    qint64 importe = 0;
    QDate fechaVto;
    QByteArrayView nombre, telefono, movil, email;
};

// An invoice reference as its 3056 record takes it (the amount signed, in cents).
struct ReferenciaEnvio {
    QByteArrayView numFact, concepto;
    qint64 importe = 0;
};

// Whether the client gets a 2556 record: name, phone, mobile or e-mail not blank.
bool ClienteConDatos(const tBenefImport& cliente);
bool ClienteConDatos(const DocumentoEnvio& documento);

// Account parts. Company account: only an account of at least 20 characters is split
// (entity 1-4, office 5-8, check digits 9-10, the last ten characters as number).
void PartirCuentaOrdenante(const QString& cuenta, tOrdenanteImport& ordenante);
// Client account: each part takes the characters that fall in its range (entity 1-4,
// office 5-8, check digits 9-10, number 11-20).
void PartirCuentaCliente(const QString& cuenta, tBenefImport& cliente);

// The records, as text of 150 characters (one per windows-1252 byte). The company key and
// the client key go in as stored; each record normalises them. `filtro` applies to the F
// fields. A value that does not fit its field (text too long, a negative document amount,
// an amount with more digits than its field) raises AppError naming the field.
QString Registro1056(const tOrdenanteImport& ordenante, const tRemesaImport& remesa, const QDate& fechaGeneracion,
                     const QDate& fechaProceso, const FiltroTexto& filtro = {});
QString Registro2056(const tOrdenanteImport& ordenante, const tTalonImport& talon, const tBenefImport& cliente,
                     const FiltroTexto& filtro = {});
QString Registro2556(const tOrdenanteImport& ordenante, const tBenefImport& cliente, const FiltroTexto& filtro = {});
QString Registro3056(const tOrdenanteImport& ordenante, const tBenefImport& cliente, const tMultireferImport& referencia,
                     const FiltroTexto& filtro = {});
QString Registro4056(const tOrdenanteImport& ordenante, qint64 sumaCentimos, qint64 numDocumentos, qint64 numRegistros,
                     const FiltroTexto& filtro = {});

// The same records appended to `destino` as lines of the file (windows-1252 and CR LF), from
// the company key as stored (UTF-8) and the document's values; `destino` is left as it was
// when a value does not fit.
void AnadirRegistro2056(QByteArray& destino, QByteArrayView claveOrdenante, const DocumentoEnvio& documento,
                        const FiltroTexto& filtro = {});
void AnadirRegistro2556(QByteArray& destino, QByteArrayView claveOrdenante, const DocumentoEnvio& documento,
                        const FiltroTexto& filtro = {});
void AnadirRegistro3056(QByteArray& destino, QByteArrayView claveOrdenante, QByteArrayView codCliente,
                        const ReferenciaEnvio& referencia, const FiltroTexto& filtro = {});

// One line of the file: the record in windows-1252 followed by CR LF. Raises AppError
// when the record is not 150 bytes long.
QByteArray LineaEnvio(const QString& registro);
// The same line appended to `destino` (left as it was when the record is refused).
void AnadirLineaEnvio(const QString& registro, QByteArray& destino);

}  // namespace Envio
