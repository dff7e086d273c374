#pragma once
// Rules of the import-log viewer: its list of days, its list of runs of a day, the lines of
// one run, and the deletion of a run. The session's company comes in as an argument.
#include "app/Rechazo.h"

#include <QDate>
#include <QList>
#include <QString>

// A day of the list of days.
struct DiaImportacion {
    QDate fecha;
    QString texto;  // shown with gstrFormatoFecha
};

// A line of the viewer's grid (columns 1 to 6).
struct FilaLog {
    QString remesa;   // 1: remittance description as stored
    QString cliente;  // 2: client key of the document's account (empty when none)
    QString cuenta;   // 3: 20-character account as "eeee-oooo-dd-nnnnnnnnnn", other lengths unchanged
    QString vencimiento;  // 4: due date shown with gstrFormatoFecha (empty when none)
    QString importe;  // 5: amount "#,##0.00" (none: 0,00)
    QString aviso;    // 6: warning text as stored
};

// One run as the viewer shows it: its lines, and the fingerprint of its rows read with them
// (CLogDb::HuellaEjecucion), by which a later command knows the run is still the one shown.
struct EjecucionLog {
    QList<FilaLog> filas;
    QString huella;
};

class CLogCtrl {
public:
    // The days with rows of the company, oldest first. The viewer empties its list of runs.
    QList<DiaImportacion> LoadComboFechaImp(const QString& idOrdenante);
    // The company's run numbers of the day, ascending.
    QList<long> LoadComboOrdenImp(const QString& idOrdenante, const QDate& strFecha);
    QList<FilaLog> LoadLineasImp(const QString& idOrdenante, const QDate& strFecha, long intOrden);
    bool DeleteLog(const QDate& strFecha, long lngOrden);
    // The run's rows of the company's remittances only.
    bool DeleteLog(const QString& idOrdenante, const QDate& strFecha, long lngOrden);

    // The lines of one run of the company and their fingerprint, read as one state of the
    // table (read again while another copy changes the run meanwhile).
    EjecucionLog CargarEjecucion(const QString& idOrdenante, const QDate& strFecha, long intOrden);
    // Whether the run is still the one shown (`huella`).
    bool EjecucionSigue(const QString& idOrdenante, const QDate& strFecha, long intOrden, const QString& huella);
    // Deletes the run's rows of the company's remittances while the run is still the one shown:
    // true when deleted; false, nothing deleted, when it is gone or has changed.
    bool DeleteLog(const QString& idOrdenante, const QDate& strFecha, long lngOrden, const QString& huella);
    // What the viewer tells when the run it shows has gone or changed.
    static Rechazo EjecucionNoExiste();

    // The account as column 3 shows it.
    static QString CuentaParaMostrar(const QString& cuenta);
};
