#pragma once
// Typed records of the clients (the drawers of documents) and their accounts. Clients are
// shared by every company. Text fields hold what was typed or read; an empty field is stored
// as Null.
#include <QString>

// The generic client: its key is stored as "GENERICO" whatever case or accent was typed,
// its data fields stay empty and its row is never deleted.
inline const QString kClienteGenerico = QStringLiteral("GENERICO");

// A key counts as generic when, upper-cased, it reads "GENERICO" or "GENÉRICO" (blanks kept).
bool EsClaveGenerica(const QString& clave);

struct Cliente {          // colCliente
    QString codCliente;   // CodCliente (IdCliente)
    QString nombre;       // Nombre
    QString referencia;   // Referencia
    QString telefono;     // Telefono
    QString movil;        // Movil
    QString email;        // Email
    bool operator==(const Cliente&) const = default;
};

// The record the importers hand to the upsert: the client with the drawer's account.
struct ClienteImportado : Cliente {  // colCliente with Cuenta and IBAN
    QString cuenta;       // Cuenta: CCC of 20 characters, or blank when the record has none
    QString iban;         // IBAN: "ES" and two check digits, or empty
};

struct CuentaCliente {    // colCuenta / ColCta
    double id = 0;        // IdCuentaCliente (0 = not stored)
    QString codCliente;   // CodCliente (IdCliente)
    QString cuenta;       // Cuenta: the CCC, 20 digits, or empty
    QString iban;         // IBAN (never read by the store's account writes; see UpdateIBAN)
};

// The CCC as the account grids show it: 1-4, "·", 5-8, "·", 9-10, "·", 11 to the end.
QString CuentaMostrada(const QString& ccc);
// The shown form back to the CCC: characters 1-4, 6-9, 11-12 and 14 to the end.
QString CuentaSinPuntos(const QString& mostrada);
