#pragma once
// A company (table ordenantes) and one of its bank accounts (cuentas_ordenantes).
#include <QString>

struct Ordenante {            // colOrdenante
    QString idOrdenante;      // strIdordenante: CIF/NIF, the key
    QString nombre;           // strNombre
    QString plaza;            // strPlaza
    QString localidad;        // strLocalidad
    QString numero;           // strNumero
    QString representante;    // strRepresentante (column NombreRepresentante)
    QString domicilio;        // strDomicilio (column DomicilioRepresentante)
    bool operator==(const Ordenante&) const = default;
};

struct CuentaOrdenante {      // colCuentaOrdenante
    QString idCuenta;         // strIdCuenta: the 20-digit account key
    QString idOrdenante;      // strIdordenante
    QString alias;            // strAliasCuenta
    QString descripcion;      // strDescCuenta
    QString iban;             // IBAN
};
