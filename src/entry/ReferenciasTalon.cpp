/*
 * Keeps the references as plain rows together with the copy that Cancelar restores. Total and
 * FilaSinImporte read the rows the same way the grid panel reads its cells, with rows counted from
 * 1.
 */
#include "entry/ReferenciasTalon.h"

#include "app/Formato.h"
#include "entry/ValidacionTalon.h"

qint64 ReferenciasTalon::Total() const {
    qint64 total = 0;
    for (const FilaReferencia& f : filas)
        if (const auto c = CentimosDeTexto(f.importe)) total += *c;
    return total;
}

int ReferenciasTalon::FilaSinImporte() const {
    for (int r = 0; r < filas.size(); ++r)
        if (filas[r].importe.trimmed().isEmpty()) return r + 1;
    return 0;
}

void ReferenciasTalon::GuardaReferencias() {
    mtReferencias = filas;
    // An empty list is saved as one blank row, the shape RestauraReferencias reads as "no rows".
    if (mtReferencias.isEmpty()) mtReferencias = {FilaReferencia{}};
}

void ReferenciasTalon::RestauraReferencias() {
    const FilaReferencia primera = mtReferencias.value(0);
    const auto imp = CentimosDeTexto(primera.importe);
    // The copy counts as empty when it has at most one row with no number, no concept and an
    // amount that is missing or at most 0. A lone row holding only -5, for example, also restores
    // as no rows.
    if (mtReferencias.size() <= 1 && primera.numFact.isEmpty() && primera.concepto.isEmpty() && (!imp || *imp <= 0)) {
        filas.clear();
        return;
    }
    filas = mtReferencias;
    for (FilaReferencia& f : filas) f.importe = ImporteRejilla(f.importe);
}

QString ReferenciasTalon::ImporteRejilla(const QString& importe) {
    const auto c = CentimosDeTexto(importe);
    return c && !importe.trimmed().isEmpty() ? FormatoCentimos(*c, QStringLiteral("#,##0.00")) : importe;
}
