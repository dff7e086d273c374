#pragma once
// The remittance form's own checks, before it asks the remittance logic to save.
#include "app/Rechazo.h"

#include <QDate>
#include <QString>

namespace DatosFormularioRemesa {
// Description required (blank: the box is emptied) and at most 50 characters; the process
// date not before `hoy`. The refusal names the control to focus.
Comprobacion Validar(const QString& descripcion, const QDate& fEmision, const QDate& hoy);
}  // namespace DatosFormularioRemesa
