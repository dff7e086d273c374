#pragma once
// Rules of the import-log viewer: its list of days, its list of runs of a day, the lines of
// one run, and the deletion of a run. The session's company comes in as an argument.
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

    // The account as column 3 shows it.
    static QString CuentaParaMostrar(const QString& cuenta);
};
