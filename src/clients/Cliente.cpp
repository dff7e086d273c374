#include "clients/Cliente.h"

#include "app/DigitosControl.h"

bool EsClaveGenerica(const QString& clave) {
    // A key of plain ASCII other than the eight letters is not the generic one in any case
    // (every client key of an import is asked).
    bool ascii = true;
    for (const QChar c : clave) ascii = ascii && c.unicode() < 0x80;
    if (ascii && clave.size() != 8) return false;
    const QString mayus = clave.toUpper();
    return mayus == QStringLiteral("GENERICO") || mayus == QStringLiteral("GENÉRICO");
}

QString CuentaMostrada(const QString& ccc) { return CuentaConPuntos(ccc); }

QString CuentaSinPuntos(const QString& mostrada) { return QuitarGuionesCuenta(mostrada.left(23)); }
