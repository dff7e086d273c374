#pragma once
// The main window as the window tests open it: shown at a fixed size, the type node of
// `etiquetaTipo` expanded and one of its remittances made current (the one described
// `remesa`, the first when none is named), so that its documents are on show.
// Header only, as VentanasPrueba.h.
#include "mainwindow/frmVTL.h"
#include "support/VentanasPrueba.h"

#include <QTreeWidget>

inline frmVTL* AbrirVentanaPrincipal(const QString& etiquetaTipo, const QString& remesa = {}) {
    auto* v = new frmVTL;
    v->resize(1000, 600);
    v->show();
    Vaciar();
    for (int i = 0; i < v->tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* tipo = v->tvwDatos->topLevelItem(i);
        if (tipo->text(0) != etiquetaTipo) continue;
        tipo->setExpanded(true);
        for (int c = 0; c < tipo->childCount(); ++c)
            if (remesa.isEmpty() ? c == 0 : tipo->child(c)->text(0) == remesa) v->tvwDatos->setCurrentItem(tipo->child(c));
    }
    v->sprGrid[1]->repaint();
    return v;
}
