#pragma once
// Send files for the preview tests, written record by record with the writers the generation
// uses, from values as the database would hold them.
#include "app/CodePages.h"
#include "sendfile/RegistrosEnvio.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace EnvioPrueba {

// A company with the account its headers carry.
struct EmpresaPrueba {
    QByteArray clave;
    QByteArray iban = "ES12";
    QByteArray cuenta = "09990001470123456789";
};

inline EmpresaPrueba Ordenante(const QString& clave = QStringLiteral("B12345674")) { return {clave.toUtf8()}; }

// A client with its account.
struct ClientePrueba {
    QByteArray clave;
    QByteArray nombre;
    QByteArray iban = "ES34";
    QByteArray cuenta = "09990002119876543210";
};

inline ClientePrueba Cliente(const QString& clave, const QString& nombre = {}) {
    return {clave.toUtf8(), nombre.toUtf8()};
}

// The line a writer appended, as the record's text (one character per byte, without CR LF).
inline QString Registro(const QByteArray& linea) { return CodePages::AnsiATexto(linea.chopped(2)); }

inline QString Cabecera(const QString& tipo, const QDate& generada = QDate(2026, 12, 14),
                        const EmpresaPrueba& o = Ordenante()) {
    const QByteArray t = tipo.toUtf8();
    Envio::CabeceraEnvio c;
    c.tipo = t;
    c.fechaGeneracion = generada;
    c.fechaProceso = generada.isValid() ? generada.addDays(1) : QDate();
    c.iban = o.iban;
    c.cuenta = o.cuenta;
    QByteArray b;
    Envio::AnadirRegistro1056(b, o.clave, c);
    return Registro(b);
}

inline Envio::DocumentoEnvio DatosDe(const ClientePrueba& c) {
    Envio::DocumentoEnvio d;
    d.codCliente = c.clave;
    d.nombre = c.nombre;
    d.iban = c.iban;
    d.cuenta = c.cuenta;
    return d;
}

inline QString Documento(const QString& numDoc, qint64 centimos, const ClientePrueba& c,
                         const EmpresaPrueba& o = Ordenante()) {
    const QByteArray num = numDoc.toUtf8();
    Envio::DocumentoEnvio d = DatosDe(c);
    d.numDoc = num;
    d.chkNumDoc = "3";
    d.codDoc = "4201";
    d.chkCodDoc = "5";
    d.importe = centimos;
    d.fechaVto = QDate(2027, 1, 15);
    QByteArray b;
    Envio::AnadirRegistro2056(b, o.clave, d);
    return Registro(b);
}

inline QString DatosCliente(const ClientePrueba& c, const EmpresaPrueba& o = Ordenante()) {
    QByteArray b;
    Envio::AnadirRegistro2556(b, o.clave, DatosDe(c));
    return Registro(b);
}

inline QString Referencia(const ClientePrueba& c, const EmpresaPrueba& o = Ordenante()) {
    QByteArray b;
    Envio::AnadirRegistro3056(b, o.clave, c.clave, {"F-1", "Factura", 100});
    return Registro(b);
}

inline QString Pie(qint64 suma, qint64 docs, qint64 registros, const EmpresaPrueba& o = Ordenante()) {
    QByteArray b;
    Envio::AnadirRegistro4056(b, o.clave, suma, docs, registros);
    return Registro(b);
}

// The lines joined as a file (windows-1252, CR LF after each).
inline QByteArray Fichero(const QStringList& lineas) {
    QByteArray f;
    for (const QString& l : lineas) f += CodePages::TextoAAnsi(l) + "\r\n";
    return f;
}

}  // namespace EnvioPrueba
