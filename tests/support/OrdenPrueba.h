#pragma once
// A grid sorted by a click on a column header, against the order of the collation ESPANOL
// (data/Colaciones.h): names whose Spanish order is not that of their characters' codes, the
// order the database gives them, the click as the user gives it, and the column as the view
// shows it. Header only: the support library itself links no widgets.
#include "app/ui/Spread.h"
#include "data/cConexion.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QtTest>

#include <algorithm>

namespace OrdenPrueba {

// By their codes (case folded), "Álvaro", "árbol", "Ñandú", "Ñu", "Éter" and "Úrsula" come
// after "Zoe", and "Ñ" not between "N" and "O"; "ana" and "ANA" are alike but for case (the
// collation puts "ANA" first, whatever order they were stored in).
inline QStringList Nombres() {
    return {QStringLiteral("ana"),       QStringLiteral("Zoe"),   QString::fromUtf8("Álvaro"), QString::fromUtf8("Ñu"),
            QStringLiteral("nube"),      QString::fromUtf8("Nuño"), QString::fromUtf8("árbol"), QStringLiteral("Oscar"),
            QStringLiteral("alba"),      QString::fromUtf8("Ñandú"), QString::fromUtf8("Úrsula"), QStringLiteral("ubre"),
            QString::fromUtf8("Éter"),   QStringLiteral("eco"),   QStringLiteral("Nadia"),     QStringLiteral("ANA")};
}

// The texts as ORDER BY ... COLLATE ESPANOL gives them (the database's own comparison).
inline QStringList OrdenColacion(QStringList textos) {
    std::stable_sort(textos.begin(), textos.end(), [](const QString& a, const QString& b) {
        return gobjConexion().Scalar(QStringLiteral("SELECT ?1 COLLATE ESPANOL < ?2"), {a, b}).toInt() != 0;
    });
    return textos;
}

// A left click on the header of column `col` (1-based, as the windows number their columns).
inline void ClickCabecera(QTableView* t, int col) {
    QHeaderView* h = t->horizontalHeader();
    const int s = col - 1;
    t->scrollTo(t->model()->index(0, s));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(s) + h->sectionSize(s) / 2, h->height() / 2));
}

// The texts of column `col` (1-based) as the view's model shows them, every row.
inline QStringList Textos(const QTableView* t, int col) {
    QStringList l;
    const QAbstractItemModel* m = t->model();
    for (int r = 0; r < m->rowCount(); ++r) l << m->index(r, col - 1).data().toString();
    return l;
}

// The order the grid says its last sort took: a Spread's sort key order, a sorting view's
// header indicator.
inline Qt::SortOrder UltimoOrden(const QTableView* t) {
    if (auto* s = qobject_cast<const Spread*>(t)) return s->SortKeyOrder();
    return t->horizontalHeader()->sortIndicatorOrder();
}

// `textos` in the order the grid's last sort took.
inline QStringList Esperado(const QStringList& ascendente, const QTableView* t) {
    QStringList l = ascendente;
    if (UltimoOrden(t) == Qt::DescendingOrder) std::reverse(l.begin(), l.end());
    return l;
}

// Two clicks on the header of column `col`: each time the column shows `textos` in the
// collation's order, one time ascending and the other descending. Empty when so; what the
// column showed otherwise.
inline QString ComprobarDosClicks(QTableView* t, int col, const QStringList& textos) {
    const QStringList ascendente = OrdenColacion(textos);
    QList<Qt::SortOrder> ordenes;
    for (int vez = 0; vez < 2; ++vez) {
        ClickCabecera(t, col);
        const QStringList visto = Textos(t, col), esperado = Esperado(ascendente, t);
        if (visto != esperado)
            return QStringLiteral("click %1: %2 en lugar de %3").arg(vez + 1).arg(visto.join(u','), esperado.join(u','));
        ordenes << UltimoOrden(t);
    }
    if (ordenes[0] == ordenes[1]) return QStringLiteral("los dos clicks ordenan en el mismo sentido");
    return {};
}

}  // namespace OrdenPrueba
