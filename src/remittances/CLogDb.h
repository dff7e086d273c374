#pragma once
// Data class of the import log (LogImportaciones): one row per warning of a send-format
// import, by day (an ISO date), run number and position. Lists keep the rows whose
// remittance belongs to the session's company; the next run number and position and the
// deletion of a run count over every company.
#include "data/cConexion.h"

#include <QDate>
#include <QList>
#include <QString>

// One warning (the record colImporLog).
struct LineaLog {
    QDate fecha;          // FechaImportacion: the day of the import run, taken once per run
    long orden = 0;       // Orden: the run number
    double idRemesa = 0;  // IdRemesa
    double idTalon = 0;   // idTalon
    QString descripcion;  // Descripcion: the warning text, as raised
};

class CLogDb {
public:
    // Writes one row at the next position of its day and run. True when it was written.
    bool InsertLog(const LineaLog& colImporLog);
    // Writes the lines of one import run in one transaction: the run number is taken once
    // (GetUltimoOrden of `fecha`) and given to every line, positions from 0 onwards. The run
    // number used; 0 when there was no line (nothing written, no number taken).
    long InsertarEjecucion(const QDate& fecha, QList<LineaLog> lineas);
    // Days with rows of the company, oldest first: strFechaImportacion.
    RecordsetPtr GetDistintImportacionesFecha(const QString& idOrdenante);
    // Run numbers of the day with rows of the company, ascending: intOrden.
    RecordsetPtr GetDistintImportacionesOrden(const QString& idOrdenante, const QDate& strFecha);
    // Lines of one run of the company: strDescRemesa, strIdcliente, strCuenta, strFechaVto,
    // dblImporte, strDescLog; by remittance description, client key and due date.
    RecordsetPtr GetLog(const QString& idOrdenante, const QDate& strFecha, long intOrden);
    bool DeleteLogRemesa(double dblidremesa);
    // Deletes the rows of the day and run, of every company.
    bool DeleteLog(const QDate& strFecha, long lngOrden);
    // Deletes the rows of the day and run whose remittance belongs to the company (what the
    // import-log viewer shows of the run).
    bool DeleteLog(const QString& idOrdenante, const QDate& strFecha, long lngOrden);
    // The run's rows whose remittance belongs to the company, as one text: each row's own
    // number in the table, its position, remittance, document and text, in the table's order.
    // Equal texts: the same rows, so a viewer can tell that the run it shows is still the one
    // stored (another copy may have deleted it and imported a run under the same number).
    QString HuellaEjecucion(const QString& idOrdenante, const QDate& strFecha, long intOrden);
    // Next run number of the day: the highest ever given that day (its run deleted since or
    // not) plus one, 1 for a day that never had a run.
    long GetUltimoOrden(const QDate& strFecha);
    // Next position of the day and run: highest plus one, 0 when there is none.
    long GetUltimaPosicion(const QDate& strFecha, long intOrden);
};
