#pragma once
// What the send-file generation and the export window read and write in the remittance,
// document, client and history tables. Every value is bound; the company comes in as an
// argument. Errors of the engine pass on as AppError with the operation as source.
#include "data/cConexion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One row of the export window's remittance grid.
struct FilaRemesaEnvio {
    double idRemesa = 0;
    QString descripcion;
    QString tipo;                 // IdTipo
    qint64 importeDeclarado = 0;  // Remesas.Importe, cents (0 when Null)
    qint64 importeActivos = 0;    // sum of the documents in state 1, cents
};

namespace CConsultasEnvio {

// The remittances of one type of a company, by description.
QList<FilaRemesaEnvio> RemesasTalones(const QString& idOrdenante, const QString& tipo);

// Remesas.FEmision := fecha.
void UpdateFechaRemesa(const QDate& fecha, double idRemesa);
// Remesas.Importe := the amount.
void UpdateImporteRemesa(qint64 centimos, double idRemesa);
// Descripcion, FAlta, FEmision, IdTipo, Referencia12, Referencia16, Importe, Idordenante.
RecordsetPtr GetRemesa(double idRemesa);

// Every document of the remittance that has a client account and a client, any state,
// by IdTalon: RefCli, NumDoc, CheckNumDoc, CuentaAdeudo, IBAN, TipoDoc, CheckTipoDoc,
// Importe, FecVto, Referencia12 (RefTal), NombreCli, Telefono, Movil, Email, IdCliente,
// IdTalon, IdRemesa, IdCuenta, Estado, IndCobroTimbre.
RecordsetPtr GetTalonesBenefRemesaExport(double idRemesa);
// The document's invoice references by Posicion: CodTalon, Posicion, NumFact, Concepto, Importe.
RecordsetPtr GetMultireferenciasTalon(double idTalon);

// Number of documents in state 1.
long GetNumActivosExport(double idRemesa);
// False when a document in state 1 of the families 82, 90, 91, 83 or 77 is due after `fecha`.
bool ComprobarFecVto_Export(double idRemesa, const QDate& fecha);
// False when a document in state 1 of the family 77 has no due date, or `fecha` minus
// (its due date minus one day) is more than 45 days.
bool Comp_Fec_Proc_Emi_export(const QDate& fecha, double idRemesa);
// False when a document in state 1 has an amount below the threshold (whole euros).
bool Comprobar_Importes_Doc_Remesa(double idRemesa, long umbralEuros);

// One Historicos row (key max + 1, retried) and its Remesas_Historico links. Returns the key,
// or 0 when every attempt found the key taken.
double InsertarHistorico(const QDate& fechaGeneracion, const QString& descripcion, const QStringList& idsRemesa);

}  // namespace CConsultasEnvio
