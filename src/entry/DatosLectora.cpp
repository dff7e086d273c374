/*
 * Turns the reader plugin's QVariantMap into a DatosLectora, matching keys without regard to case
 * and reading every field as text except the due date.
 */
#include "entry/DatosLectora.h"

namespace {
// Scans the map linearly; if two keys differ only by case, the first in the map's order wins. A
// missing key gives an invalid QVariant, whose text is empty.
QVariant Valor(const QVariantMap& dato, const char* clave) {
    const QString k = QLatin1String(clave);
    for (auto it = dato.constBegin(); it != dato.constEnd(); ++it)
        if (it.key().compare(k, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}
QString Texto(const QVariantMap& dato, const char* clave) { return Valor(dato, clave).toString(); }
}  // namespace

DatosLectora DatosLectora::DesdeMapa(const QVariantMap& dato) {
    DatosLectora d;
    d.entidad = Texto(dato, "Entidad");
    d.oficina = Texto(dato, "Oficina");
    d.cuenta = Texto(dato, "Cuenta");
    d.importe = Texto(dato, "Importe");
    d.numDoc = Texto(dato, "NumDoc");
    d.tipoDoc = Texto(dato, "TipoDoc");
    // A real QDate is taken as is. Non-empty text is trimmed and parsed as ISO; anything
    // unparsable leaves an invalid date.
    const QVariant f = Valor(dato, "FechaVto");
    if (f.typeId() == QMetaType::QDate) d.fechaVto = f.toDate();
    else if (!f.toString().trimmed().isEmpty()) d.fechaVto = QDate::fromString(f.toString().trimmed(), Qt::ISODate);
    return d;
}
