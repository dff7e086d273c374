/*
 * Fills in the session: the administrator becomes its user, and a company is stored and given the
 * amount limits.
 */
#include "support/SesionPrueba.h"

#include "app/Arranque.h"
#include "app/Globals.h"
#include "data/cConexion.h"

SesionPrueba::GlobalesIniciales::GlobalesIniciales() { ReiniciarGlobales(); }

SesionPrueba::SesionPrueba() {
    // Takes the user whose Permisos start with '1' and makes it the session's user.
    admin = long(gobjConexion().Scalar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE Permisos LIKE '1%'")).toLongLong());
    glngIdUsuario = admin;
}

void SesionPrueba::EmpresaDeVentana(const QString& empresa, const QString& importeValidacion) {
    // The NOT EXISTS guard, with the company bound twice, lets this run on a company already
    // stored without a duplicate insert.
    gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) SELECT ?, 'Empresa de la sesión'"
                                          " WHERE NOT EXISTS (SELECT 1 FROM Ordenantes WHERE Idordenante = ?)"),
                           false, {empresa, empresa});
    gstrIdOrdenante = empresa;
    glngImporteTruncable = 3000;
    gstrImporteTruncable = QStringLiteral("3.000");
    gstrImporteValidacion = importeValidacion;
    ConstruirEtiquetasRemesa(true);
}
