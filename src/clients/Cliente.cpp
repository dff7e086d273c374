#include "clients/Cliente.h"

#include "app/DigitosControl.h"

bool EsClaveGenerica(const QString& clave) {
    const QString mayus = clave.toUpper();
    return mayus == QStringLiteral("GENERICO") || mayus == QStringLiteral("GENÉRICO");
}

QString CuentaMostrada(const QString& ccc) { return CuentaConPuntos(ccc); }

QString CuentaSinPuntos(const QString& mostrada) { return QuitarGuionesCuenta(mostrada.left(23)); }
