#pragma once
// A remittance a send-file run writes, as the run's checks and the clerk's balancing answer saw
// it. The export window's checks read what they rely on (EstadoRemesaEnvio) in the transaction
// they run in; the generation reads it again under the write lock that writes the file and its
// rows, and writes nothing when any chosen remittance is no longer what was seen (another copy
// deleted it, or changed its documents or its declared amount in between).
#include "app/Rechazo.h"

#include <QList>
#include <QString>

#include <optional>

// An active document as the checks look at it: its amount (cents, ROUND(Importe * 100)), its
// document code and its due date as stored (Null kept apart from the empty text: the checks
// treat them differently); and, joined as the send file's writer joins it
// (UnionesCuentaClienteEnvio), whether the writer can write it.
struct DocumentoVisto {
    double idTalon = 0;
    std::optional<qint64> importe;
    std::optional<QString> codDoc;
    std::optional<QString> fecVto;
    QString numDoc;           // as stored: what a refusal names it by
    QString entidad;          // the first four characters of its client account; empty without one
    bool conCuenta = false;   // its client account row is there
    bool conCliente = false;  // and that account's client row
    bool Escribible() const { return conCuenta && conCliente; }
    // The same document with the same figures: what the checks' rules read. Whether it can be
    // written is looked at on its own (DocumentoNoEscribible), so that a run is told which
    // document lost its account or client.
    bool operator==(const DocumentoVisto& o) const {
        return idTalon == o.idTalon && importe == o.importe && codDoc == o.codDoc && fecVto == o.fecVto;
    }
};

// What the checks of one remittance rely on: its company, type and declared amount, and its
// active documents (Estado 1), ascending IdTalon. The generation writes exactly these: it
// refuses a run in which one of them cannot be written (DocumentoNoEscribible).
struct EstadoRemesaEnvio {
    QString idOrdenante;
    QString tipo;
    std::optional<qint64> declarado;  // cents; Null: none
    QList<DocumentoVisto> activos;
    // The sum of the active documents, cents, as the export window's list sums them.
    qint64 SumaActivos() const;
    // The first active document the send file cannot write; null when it can write them all.
    const DocumentoVisto* DocumentoNoEscribible() const;
    bool operator==(const EstadoRemesaEnvio&) const = default;
};

// Read in one statement (one state of the database); nullopt when the key names no remittance.
std::optional<EstadoRemesaEnvio> LeerEstadoRemesaEnvio(double idRemesa);

struct RemesaEnvio {
    double id = 0;
    QString descripcion;                     // as the list showed it: what the refusal names
    std::optional<EstadoRemesaEnvio> vista;  // what the checks saw; none: written as found
    // The clerk chose the automatic balancing: the run stores the documents' sum it showed as
    // the declared amount, with the file.
    bool cuadrar = false;
};

// The remittance named changed between the checks and the write: nothing was generated.
Rechazo RechazoRemesaCambiada(const QString& descripcion, const QString& titulo);

// An active document of the remittance `descripcion` that the send file cannot write: it has no
// client account row, or its account has no client row. Nothing is generated.
Rechazo RechazoDocumentoNoEscribible(const DocumentoVisto& documento, const QString& descripcion,
                                     const QString& titulo);
