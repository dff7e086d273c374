/*
 * Turns a remittance's history rows into grid rows, optionally limited to an inclusive range of
 * days, and tells whether any such rows exist. Each method runs its work inside Relanzar under a
 * "CHistoricosCtrl." source name. The overload taking a RemesaMostrada first checks through
 * CRemesasDB that the remittance still exists, and only then delegates to the id overload.
 */
#include "remittances/CHistoricosCtrl.h"

#include "app/Fechas.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "remittances/CHistoricosDB.h"
#include "remittances/CRemesasDB.h"

QList<FilaHistorico> CHistoricosCtrl::LoadSpreadHistorico(double dblidremesa, const QDate& desde, const QDate& hasta) {
    return Relanzar(QStringLiteral("CHistoricosCtrl.LoadSpreadHistorico"), [&] {
        QList<FilaHistorico> filas;
        // A filter applies only when both days are valid; one invalid bound disables it entirely.
        const bool conRango = desde.isValid() && hasta.isValid();
        RecordsetPtr rs = CHistoricosDB().GetHistoricosRemesa(dblidremesa);
        ParaCadaFila(*rs, [&](cRecordset& r) {
            const QDate dia = r.Date(QStringLiteral("strFechaGeneracion"));
            // With a range, rows with an invalid day are dropped. With a range of 1 to 31 March, a
            // row of 31 March is kept and one of 1 April is dropped.
            if (conRango && (!dia.isValid() || dia < desde || dia > hasta)) return;
            FilaHistorico f;
            f.descripcion = r.Text(QStringLiteral("strDescripcion"));
            f.fechaGeneracion = dia;
            f.fecha = FechaParaMostrar(dia);
            f.idHistorico = r.Number(QStringLiteral("lngIdHistorico"));
            filas << f;
        });
        return filas;
    });
}

std::optional<QList<FilaHistorico>> CHistoricosCtrl::LoadSpreadHistorico(const RemesaMostrada& remesa, const QDate& desde,
                                                                         const QDate& hasta) {
    return Relanzar(QStringLiteral("CHistoricosCtrl.LoadSpreadHistorico"), [&]() -> std::optional<QList<FilaHistorico>> {
        // nullopt instead of an empty list lets the caller tell a vanished remittance from one
        // with no history.
        if (!CRemesasDB().ExisteRemesa(remesa)) return std::nullopt;
        return LoadSpreadHistorico(remesa.id, desde, hasta);
    });
}

bool CHistoricosCtrl::TieneHistoricos(double dblidremesa) {
    // True as soon as the query returns at least one row; the rows themselves are not read.
    return Relanzar(QStringLiteral("CHistoricosCtrl.TieneHistoricos"),
                    [&] { return !CHistoricosDB().GetHistoricosRemesa(dblidremesa)->IsEOF(); });
}
