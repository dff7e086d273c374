#pragma once
// What the remittance form reads and writes: one remittance as the form shows it, its checks
// and its save (a new remittance takes the next key). The company comes in as an argument.
#include "app/Rechazo.h"

#include <QDate>
#include <QString>
#include <optional>

struct RemesaFormulario {
    double id = 0;                          // IdRemesa (0: new)
    QString descripcion;                    // Descripcion
    QDate fEmision;                         // FEmision (process date)
    QString idTipo;                         // IdTipo: QVT, QVN, OET, OEN (empty: none chosen)
    std::optional<qint64> importeCentimos;  // Importe (empty box: none)
    QString referencia16;                   // Referencia16
    QString referencia12;                   // Referencia12
};

namespace DatosFormularioRemesa {
// The stored remittance; nullopt when it does not exist. A Null type reads as QVT.
std::optional<RemesaFormulario> Leer(double idRemesa);
// Description required (blank: the box is emptied) and at most 50 characters; the process
// date not before `hoy`. The refusal names the control to focus.
Comprobacion Validar(const QString& descripcion, const QDate& fEmision, const QDate& hoy);
// Inserts (id 0, with `hoy` as creation date) or updates the remittance in one transaction
// and returns its key; 0 when other copies kept taking the next key. Raises AppError when no
// type is chosen.
double Guardar(const RemesaFormulario& remesa, const QString& idOrdenante, const QDate& hoy);
}  // namespace DatosFormularioRemesa
