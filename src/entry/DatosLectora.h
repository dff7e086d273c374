#pragma once
// The fields of one cheque read by the reader (colDatos), taken from the plugin's map with
// the keys compared without regard to case. A missing key is an empty text.
#include <QDate>
#include <QString>
#include <QVariantMap>

struct DatosLectora {
    QString entidad;   // "Entidad": 4 digits
    QString oficina;   // "Oficina": 4 digits
    QString cuenta;    // "Cuenta": 10 digits
    QString importe;   // "Importe": the amount in the locale's notation
    QString numDoc;    // "NumDoc": 7 digits
    QString tipoDoc;   // "TipoDoc": 4 digits or empty
    QDate fechaVto;    // "FechaVto": invalid when empty or not a date

    static DatosLectora DesdeMapa(const QVariantMap& dato);
};
