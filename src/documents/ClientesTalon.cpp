/*
 * Writes the client and client-account rows a document save needs. GuardarCliente inserts or
 * updates a client by its key. ExisteCuenta, CuentaDeOtroCliente and IdCuenta look up account rows
 * by number. InsertarCuenta adds an account row under a fresh key, and CambiarClienteCuenta and
 * GuardarIBAN rewrite one column of an existing row. Every function goes through gobjConexion(),
 * so all of them share its connection.
 */
#include "documents/ClientesTalon.h"

#include "data/ClaveSiguiente.h"
#include "data/Consultas.h"

namespace ClientesTalon {

void GuardarCliente(ClienteTalon& c) {
    // The trimmed, upper-cased key serves only the comparison. For example, " genérico " becomes
    // "GENÉRICO" and is stored as kClienteGenerico. Any other key is stored exactly as given.
    const QString clave = c.codCliente.trimmed().toUpper();
    if (clave == kClienteGenerico || clave == QString::fromUtf8("GENÉRICO")) {
        c.codCliente = kClienteGenerico;
        c.nombre.clear();
        c.referencia.clear();
        c.telefono.clear();
        c.movil.clear();
        c.email.clear();
    }
    cConexion& cn = gobjConexion();
    // IdCliente comes last so that one Params fits both statements: it is the UPDATE's WHERE value
    // and the INSERT's last column.
    const Params datos{TxtONull(c.nombre), TxtONull(c.referencia), TxtONull(c.telefono), TxtONull(c.movil),
                       TxtONull(c.email), Txt(c.codCliente)};
    if (HayFila(QStringLiteral("SELECT IdCliente FROM Clientes WHERE IdCliente = ?"), {Txt(c.codCliente)})) {
        cn.Execute(QStringLiteral("UPDATE Clientes SET Nombre = ?, Referencia = ?, Telefono = ?, Movil = ?, Email = ?"
                                  " WHERE IdCliente = ?"),
                   false, datos);
    } else {
        cn.Execute(QStringLiteral("INSERT INTO Clientes (Nombre, Referencia, Telefono, Movil, Email, IdCliente)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   false, datos);
    }
}

bool ExisteCuenta(const QString& cuenta) {
    return HayFila(QStringLiteral("SELECT IdCuentaCliente FROM Cuentas_Cliente WHERE Cuenta = ?"), {Txt(cuenta)});
}

double CuentaDeOtroCliente(const CuentaTalon& c, QString* propietario) {
    // Without IS NULL, the comparison `IdCliente <> ?` is never true for a Null client. With it,
    // an account row that has no client counts as another client's.
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT IdCuentaCliente, IdCliente FROM Cuentas_Cliente"
                                              " WHERE Cuenta = ? AND (IdCliente IS NULL OR IdCliente <> ?)"
                                              " ORDER BY IdCuentaCliente"),
                               {Txt(c.cuenta), Txt(c.codCliente)});
    // With no match, 0 is returned and propietario is left as it was.
    if (rs->IsEOF()) return 0;
    if (propietario) *propietario = rs->Text(QStringLiteral("IdCliente"));
    return rs->Number(QStringLiteral("IdCuentaCliente"));
}

double InsertarCuenta(const CuentaTalon& c) {
    // An empty number is stored as a single blank.
    const QString cuenta = c.cuenta.isEmpty() ? QStringLiteral(" ") : c.cuenta;
    // The lambda binds each candidate id the helper hands it. It returns Execute's result, so the
    // helper can tell a refused insert and try the next key.
    return InsertarConClaveSiguiente(QStringLiteral("Cuentas_Cliente"), QStringLiteral("IdCuentaCliente"), [&](double id) {
        return gobjConexion().Execute(
            QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)"), true,
            {id, Txt(cuenta), Txt(c.codCliente)});
    });
}

void CambiarClienteCuenta(const QString& codCliente, double idCuenta) {
    gobjConexion().Execute(QStringLiteral("UPDATE Cuentas_Cliente SET IdCliente = ? WHERE IdCuentaCliente = ?"), false,
                           {Txt(codCliente), idCuenta});
}

void GuardarIBAN(const QString& iban, double idCuenta) {
    gobjConexion().Execute(QStringLiteral("UPDATE Cuentas_Cliente SET IBAN = ? WHERE IdCuentaCliente = ?"), false,
                           {Txt(iban), idCuenta});
}

double IdCuenta(const QString& codCliente, const QString& cuenta) {
    const QVariant v = gobjConexion().Scalar(
        QStringLiteral("SELECT max(IdCuentaCliente) FROM Cuentas_Cliente WHERE IdCliente = ? AND Cuenta = ?"),
        {Txt(codCliente), Txt(cuenta)});
    // max() gives the highest id when several rows match. An invalid result, from a lookup with no
    // row, gives 0.
    return v.isValid() ? v.toDouble() : 0.0;
}

}  // namespace ClientesTalon
