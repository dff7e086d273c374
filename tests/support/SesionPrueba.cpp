#include "support/SesionPrueba.h"

#include "app/Globals.h"
#include "data/cConexion.h"

SesionPrueba::GlobalesIniciales::GlobalesIniciales() { ReiniciarGlobales(); }

SesionPrueba::SesionPrueba() {
    admin = long(gobjConexion().Scalar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE Permisos LIKE '1%'")).toLongLong());
    glngIdUsuario = admin;
}
