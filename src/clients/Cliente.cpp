#include "clients/Cliente.h"

bool EsClaveGenerica(const QString& clave) {
    const QString mayus = clave.toUpper();
    return mayus == QStringLiteral("GENERICO") || mayus == QStringLiteral("GENÉRICO");
}

QString CuentaMostrada(const QString& ccc) {
    const QChar punto(0x00B7);
    return ccc.mid(0, 4) + punto + ccc.mid(4, 4) + punto + ccc.mid(8, 2) + punto + ccc.mid(10);
}

QString CuentaSinPuntos(const QString& mostrada) {
    return mostrada.mid(0, 4) + mostrada.mid(5, 4) + mostrada.mid(10, 2) + mostrada.mid(13, 10);
}
