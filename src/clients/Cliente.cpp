#include "clients/Cliente.h"

#include "app/DigitosControl.h"

bool EsClaveGenerica(const QString& clave) {
    // A key of plain ASCII (nearly every one) is compared letter by letter, without an
    // upper-cased copy: only "GENERICO" can match it.
    bool ascii = true;
    for (QChar c : clave) ascii = ascii && c.unicode() < 0x80;
    if (ascii) return clave.compare(QLatin1String("GENERICO"), Qt::CaseInsensitive) == 0;
    const QString mayus = clave.toUpper();
    return mayus == QStringLiteral("GENERICO") || mayus == QStringLiteral("GENÉRICO");
}

QString CuentaMostrada(const QString& ccc) { return CuentaConPuntos(ccc); }

QString CuentaSinPuntos(const QString& mostrada) { return QuitarGuionesCuenta(mostrada.left(23)); }
