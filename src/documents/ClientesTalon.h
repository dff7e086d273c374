#pragma once
// The few client and client-account writes that saving a document needs (tables Clientes
// and Cuentas_Cliente). They run inside the document's save transaction. The client store
// of the clients folder owns these tables; these functions stand for its operations of the
// same meaning (UpdateCliente, blnExisteCuenta, blnExisteCuentaOtroCliente, UpdateCuenta,
// UpdateIdClienteCuenta, UpdateIBAN, ObtieneIdCuenta) until the save calls that store.
#include "documents/Talon.h"

#include <QString>

namespace ClientesTalon {

// The generic client's stored key.
inline const QString kClienteGenerico = QStringLiteral("GENERICO");

// Inserts the client when its key is new, else updates it; empty fields are stored as Null.
// The generic client ("GENERICO" or "GENÉRICO" in any case) is stored as "GENERICO" with no
// data: `c` is rewritten accordingly.
void GuardarCliente(ClienteTalon& c);
// Whether some account row, of any client, holds that number.
bool ExisteCuenta(const QString& cuenta);
// The first account row (by id) with c.cuenta whose client is not c.codCliente; 0 when none.
// `propietario` receives that row's client.
double CuentaDeOtroCliente(const CuentaTalon& c, QString* propietario = nullptr);
// Inserts an account row for c.codCliente with c.cuenta (a single blank when empty) and the
// highest id plus one, up to six attempts; the IBAN is not written. 0 when all were refused.
double InsertarCuenta(const CuentaTalon& c);
void CambiarClienteCuenta(const QString& codCliente, double idCuenta);
void GuardarIBAN(const QString& iban, double idCuenta);
// The id of the account row of that client with that number (the highest when several); 0 when none.
double IdCuenta(const QString& codCliente, const QString& cuenta);

// The overlap message of InsertarCuenta and its title.
inline const QString kMsgCuentaSolapamiento = QString::fromUtf8(
    "La Cuenta de cliente no se pudo grabar por solapamiento con otro usuario que está realizando la misma acción");
inline const QString kTituloGrabarCuentas = QStringLiteral("Grabar Cuentas de Clientes");

}  // namespace ClientesTalon
