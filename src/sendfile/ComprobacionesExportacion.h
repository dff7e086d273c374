#pragma once
// The checks of one Generar run of the export window, before anything is written: process
// date, selection, active documents, type, documents the send file cannot write (an active
// document without its client account row, or whose account has no client row: named, and
// the run stops), due dates, payroll cheques, amount class and the balance between declared
// and document amounts (asked through `cuadre`). The active documents are counted and summed
// as the generation reads them (EstadoRemesaEnvio), so that what is checked and balanced is
// what the file holds. The first failed
// check stops the whole run with its message; otherwise the answer carries the accepted
// remittances, in order, each as its checks saw it, for the generation to write only as such.
#include "app/Rechazo.h"
#include "sendfile/RemesaEnvio.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

struct RemesaSeleccionada {
    double id = 0;
    QString descripcion;
    QString tipo;                 // QVT, QVN, OET, OEN
    qint64 declarado = 0;         // cents
    qint64 activos = 0;           // sum of the active documents, cents
    QString idOrdenante;          // the company whose list showed it
};

// What the balancing dialog is shown with.
struct PreguntaCuadre {
    QString titulo;             // "Cuadre de Remesa " + description
    QString importeRemesa;      // "#.00"
    QString importeDocumentos;  // "#.00"
};

struct ResultadoComprobacion {
    std::optional<Rechazo> rechazo;  // a check failed: show it, nothing is written
    bool revisar = false;            // the user chose to review: the run ends without a message
    bool remesaPerdida = false;      // a row's remittance has gone: the list is to be read again
    QList<RemesaEnvio> remesas;      // accepted, in order
};

// The date the due dates are checked against: the process date for QVT and QVN; for OET and
// OEN the next working day after it (not a Saturday, a Sunday, 1 January or 25 December).
QDate FechaComprobacion(const QString& tipo, const QDate& fechaProceso);

// A process date before today: "La Fecha de Proceso debe de ser mayor o igual a la del día."
// (exclamation, `titulo`). The checks refuse it against the day they run on; the generation
// again against its own day, the one its file names, headers and history entry carry.
Rechazo RechazoFechaProceso(const QString& titulo);

// `cuadre` answers "AUTOMATICO", "REVISAR" or "NOCUADRAR". "AUTOMATICO" marks the remittance for
// the generation to store the documents' sum as its declared amount, in the transaction that
// writes the file (nothing of a run that stops is stored). `titulo`: the window's caption,
// title of its messages.
// `umbralTexto`: the threshold as shown (gstrImporteTruncable); `umbral`: in whole euros. The
// amount class is CRemesasCtrl::Comprobar_Importes_Doc_Remesa: above the threshold means
// greater than it, as the type's caption (">") and the import's error 20 say.
// A row whose key no longer names a remittance of its company and type (another copy deleted
// it, perhaps giving the key to another remittance) stops the run before anything is checked
// or stored: "La remesa no existe.". So does one whose declared amount or active documents'
// sum are no longer the ones the row shows, before its question: RechazoRemesaCambiada. Both
// set `remesaPerdida`. Each remittance's checks and the reading of what they saw
// (EstadoRemesaEnvio) run in one transaction, let go before its question is asked.
// A failing query raises AppError and stops the run.
ResultadoComprobacion ComprobarRemesasExportacion(const QList<RemesaSeleccionada>& filas, const QDate& fechaProceso,
                                                  const QDate& hoy, const QString& titulo, const QString& umbralTexto,
                                                  long umbral,
                                                  const std::function<QString(const PreguntaCuadre&)>& cuadre);
