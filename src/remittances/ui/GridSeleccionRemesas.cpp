#include "remittances/ui/GridSeleccionRemesas.h"

#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"

#include <QHeaderView>

Spread* NuevoGridSeleccionRemesas(QWidget* padre) {
    auto* spr = new Spread(padre);
    spr->setObjectName(QStringLiteral("SprRemesas"));
    ConfigurarGrid(spr,
                   {{1, "Tipo", 24, Spread::CellType::Edit, {}, true},
                    {2, "Descripción", 20, Spread::CellType::Edit, {}, true},
                    {3, "Importe", 10, Spread::CellType::Edit, Qt::AlignRight | Qt::AlignVCenter, true},
                    {4, "Id", 0, Spread::CellType::Edit, Qt::AlignRight | Qt::AlignVCenter, true},
                    {5, "Importe activos", 12, Spread::CellType::Edit, Qt::AlignRight | Qt::AlignVCenter, true}},
                   Spread::OperationMode::SingleSelect);
    spr->SetMaxRows(0);
    // The visible columns fill the width the window gives, with no sideways scrolling.
    spr->horizontalHeader()->setStretchLastSection(true);
    // A list to pick a row from: the arrows move between its rows, Tab goes on to the next control
    // instead of through the cells of every row.
    spr->setTabKeyNavigation(false);
    spr->hide();
    return spr;
}

void RellenarGridSeleccionRemesas(Spread* spr, const QList<FilaSeleccionRemesa>& filas) {
    spr->SetMaxRows(int(filas.size()));
    int r = 1;
    for (const FilaSeleccionRemesa& f : filas) {
        spr->SetText(1, r, f.etiqueta);
        spr->SetText(2, r, f.descripcion);
        spr->SetText(3, r, f.importe);
        spr->SetText(4, r, f.id);
        spr->SetText(5, r, f.sumaActivos);
        ++r;
    }
}
