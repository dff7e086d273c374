#pragma once
// The due date of a document against the process date of its remittance: the entry window's
// checks run it with the date read when the window opened, the save again under its write lock
// with the date stored then.
#include "app/Rechazo.h"

#include <QDate>
#include <QString>

// For a code of a family with a due date: in the bank's own remittance types (QVT, QVN) the
// due date may not be later than the process date; in the other entities' types (OET, OEN)
// not later than the next working day after it; and in the 45-day family the process date may
// lie at most 44 days after the due date (checked with `fechaProceso45` when valid, else with
// `fechaProceso`). The refusal (no title: the window's; the focus on dtpFecha), or nothing.
Comprobacion ComprobarVencimientoProceso(const QString& tipoRemesa, const QString& codDoc, const QDate& fechaVto,
                                         const QDate& fechaProceso, const QDate& fechaProceso45 = {});
