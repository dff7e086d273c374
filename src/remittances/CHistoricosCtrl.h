#pragma once
// Rules of the send-file history: the rows of the history viewer's grid (optionally within
// an inclusive range of days) and whether a remittance has been sent.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

struct RemesaMostrada;

// A row of the history viewer's grid.
struct FilaHistorico {
    QString descripcion;     // column 1: path of the history copy
    QString fecha;           // column 2: generation day, shown with gstrFormatoFecha
    QDate fechaGeneracion;
    double idHistorico = 0;
};

class CHistoricosCtrl {
public:
    // The remittance's send files. With both days valid only those generated from `desde`
    // to `hasta`, both included; with either invalid, every one.
    QList<FilaHistorico> LoadSpreadHistorico(double dblidremesa, const QDate& desde = {}, const QDate& hasta = {});
    // The same for the remittance a row showed: nullopt when it is gone or its key now names a
    // remittance of another company or type (whose send files are not listed).
    std::optional<QList<FilaHistorico>> LoadSpreadHistorico(const RemesaMostrada& remesa, const QDate& desde = {},
                                                            const QDate& hasta = {});
    bool TieneHistoricos(double dblidremesa);
};
