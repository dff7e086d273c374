#pragma once
// Send files for the preview tests, written record by record with the send-file writer.
#include "sendfile/RegistrosEnvio.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace EnvioPrueba {

inline tOrdenanteImport Ordenante(const QString& clave = QStringLiteral("B12345674")) {
    tOrdenanteImport o;
    o.IdOrdenante = clave;
    o.IBAN = QStringLiteral("ES12");
    o.Entidad = QStringLiteral("0999");
    o.Oficina = QStringLiteral("0001");
    o.DC = QStringLiteral("47");
    o.Cuenta = QStringLiteral("0123456789");
    return o;
}

inline QString Cabecera(const QString& tipo, const QDate& generada = QDate(2026, 12, 14),
                        const tOrdenanteImport& o = Ordenante()) {
    tRemesaImport r;
    r.IdTipo = tipo;
    return Envio::Registro1056(o, r, generada, generada.isValid() ? generada.addDays(1) : QDate());
}

inline tBenefImport Cliente(const QString& clave, const QString& nombre = {}) {
    tBenefImport c;
    c.CodCliente = clave;
    c.Nombre = nombre;
    c.IBAN = QStringLiteral("ES34");
    c.Entidad = QStringLiteral("0999");
    c.Oficina = QStringLiteral("0002");
    c.DC = QStringLiteral("11");
    c.Cuenta = QStringLiteral("9876543210");
    return c;
}

inline QString Documento(const QString& numDoc, qint64 centimos, const tBenefImport& c,
                         const tOrdenanteImport& o = Ordenante()) {
    tTalonImport t;
    t.NumDoc = numDoc;
    t.ChkNumDoc = QStringLiteral("3");
    t.CodDoc = QStringLiteral("4201");
    t.ChkCodDoc = QStringLiteral("5");
    t.Importe = centimos;
    t.FechaVto = QDate(2027, 1, 15);
    return Envio::Registro2056(o, t, c);
}

inline QString DatosCliente(const tBenefImport& c, const tOrdenanteImport& o = Ordenante()) {
    return Envio::Registro2556(o, c);
}

inline QString Referencia(const tBenefImport& c, const tOrdenanteImport& o = Ordenante()) {
    tMultireferImport m;
    m.NumFact = QStringLiteral("F-1");
    m.Concepto = QStringLiteral("Factura");
    m.Importe = 100;
    return Envio::Registro3056(o, c, m);
}

inline QString Pie(qint64 suma, qint64 docs, qint64 registros, const tOrdenanteImport& o = Ordenante()) {
    return Envio::Registro4056(o, suma, docs, registros);
}

// The lines joined as a file (CR LF after each).
inline QByteArray Fichero(const QStringList& lineas) {
    QByteArray f;
    for (const QString& l : lineas) f += l.toLatin1() + "\r\n";
    return f;
}

}  // namespace EnvioPrueba
