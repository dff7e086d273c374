#pragma once
// The invoice references of the document being typed, without a grid: the rows as the
// references grid holds them (column 1 invoice number, 2 concept, 3 amount as typed), the
// copy taken when the references panel opens, which its Cancelar puts back, and the sums
// and checks the entry model reads of them.
#include "documents/Talon.h"

#include <QList>

class ReferenciasTalon {
public:
    // The grid's rows, in order.
    QList<FilaReferencia> filas;
    // The copy of the rows taken when the panel opened: exactly the rows that were there,
    // blank ones included; one blank row when there were none.
    QList<FilaReferencia> mtReferencias = {FilaReferencia{}};

    // The sum of the amounts that read as amounts, in cents.
    qint64 Total() const;
    // The first row (from 1) without an amount; 0 when every row has one.
    int FilaSinImporte() const;
    // Takes the copy of the rows.
    void GuardaReferencias();
    // Puts the copy back: no rows when it is the one blank row (no amount above 0), else its
    // rows with every amount that reads as one written "#,##0.00".
    void RestauraReferencias();

    // An amount of the grid as it shows once accepted ("#,##0.00"); the text as it is when
    // it is blank or no amount.
    static QString ImporteRejilla(const QString& importe);
};
