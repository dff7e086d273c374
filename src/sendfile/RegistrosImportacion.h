#pragma once
// The five records that the send-file import stages between record boundaries, and that the
// generation and the preview use as their current company, remittance, document, client and
// invoice reference. Plain values: amounts in cents, dates as QDate (invalid = no date).
// Field names are those of the record collections built from them.
#include <QDate>
#include <QString>

struct tRemesaImport {
    QString Idordenante;   // company of the remittance
    QString Descripcion;   // remittance description
    QDate FAlta;           // creation date
    QDate FEmision;        // process date
    QString IdTipo;        // TipoRemesa: QVT, QVN, OET, OEN
    QString Referencia16;
    QString Referencia12;
    qint64 Importe = 0;    // declared amount, cents
};

struct tOrdenanteImport {
    QString IdOrdenante;             // company key (CIF or NIF)
    QString Nombre;
    QString Plaza;
    QString Numero;
    QString Localidad;
    QString NombreRepresentante;
    QString DomicilioRepresentante;
    bool Importada = false;
    QString IBAN;                    // IBAN prefix of the company account
    QString Entidad;
    QString Oficina;
    QString DC;
    QString Cuenta;                  // ten-digit account number
    QString Descripcion;             // account description
    QString Alias;                   // account alias
};

struct tBenefImport {
    QString CodCliente;   // client key
    QString Nombre;
    QString Referencia;
    QString Telefono;
    QString Movil;
    QString Email;
    QString IBAN;         // IBAN prefix of the client account
    QString Entidad;
    QString Oficina;
    QString DC;
    QString Cuenta;       // account number

    // As built empty: every text null.
    bool Nulo() const {
        return CodCliente.isNull() && Nombre.isNull() && Referencia.isNull() && Telefono.isNull() && Movil.isNull() &&
               Email.isNull() && IBAN.isNull() && Entidad.isNull() && Oficina.isNull() && DC.isNull() && Cuenta.isNull();
    }
};

struct tTalonImport {
    double IdTalon = 0;
    QString IdRemesa;
    QString IdCtaCliente;   // IdCuentaCliente of the drawer's account, as text
    QString CodDoc;         // first two characters: FamiliaDocumento
    QString ChkCodDoc;
    QDate FechaVto;
    qint64 Importe = 0;     // cents
    QString RefTal;         // the document's own reference
    QString NumDoc;
    QString ChkNumDoc;
    int Estado = 0;         // EstadoTalon
    QString CobroTimbre;    // order indicator, "S" or "N"

    // As built empty, the document's own reference aside.
    bool NuloSalvoRefTal() const {
        return IdTalon == 0 && IdRemesa.isNull() && IdCtaCliente.isNull() && CodDoc.isNull() && ChkCodDoc.isNull() &&
               FechaVto.isNull() && Importe == 0 && NumDoc.isNull() && ChkNumDoc.isNull() && Estado == 0 &&
               CobroTimbre.isNull();
    }
};

struct tMultireferImport {
    double CodTalon = 0;
    long Posicion = 0;
    QString NumFact;
    QString Concepto;
    qint64 Importe = 0;     // cents, signed
    QString Signo;          // sign as read
};
