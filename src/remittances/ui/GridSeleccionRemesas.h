#pragma once
// The list of the company's remittances of one type that the two import windows offer as the
// target of a run: type, description, amount, the id (hidden) and the active documents' amount.
#include "remittances/CRemesasCtrl.h"

#include <QList>

class QWidget;
class Spread;

// A new, hidden list with its columns.
Spread* NuevoGridSeleccionRemesas(QWidget* padre);
// Fills the list with `filas`, one row each, in their order.
void RellenarGridSeleccionRemesas(Spread* spr, const QList<FilaSeleccionRemesa>& filas);
