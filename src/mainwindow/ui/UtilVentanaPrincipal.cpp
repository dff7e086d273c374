/*
 * Searches one grid column for a text or an amount, sizes the data columns of the main window's
 * grid, and opens URLs through an action that can be replaced. BuscarEnGrid clears the grid's
 * marks and walks the rows from the start row. On a hit it selects and shows that row; on a miss
 * it clears the marks again and shows a message. AbrirUrl uses the action set by
 * FijarAccionAbrirUrl, or QDesktopServices when that action is empty. AjustarColumnasGrid takes
 * base proportions from ReglasVentanaPrincipal, measures minimum widths of sample texts in the
 * grid's font, and passes both to RepartirAnchos.
 */
#include "mainwindow/ui/UtilVentanaPrincipal.h"

#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "mainwindow/ReglasVentanaPrincipal.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {
// A function-local static, so the action exists on first use whatever the initialization order; it
// stays empty until FijarAccionAbrirUrl sets it.
AccionAbrirUrl& Accion() {
    static AccionAbrirUrl a;
    return a;
}

// An amount text as cents: the locale's notation, thousands separators allowed.
bool LeerCentimos(const QString& texto, qint64& centimos) {
    double valor = 0;
    QString limpio = texto.trimmed();
    // Group separators are stripped before parsing, so a typed "1.234,56" (with "." as separator)
    // is read as "1234,56". An empty or unreadable remainder returns false and leaves centimos
    // unchanged.
    limpio.remove(SeparadorGrupos());
    if (limpio.isEmpty() || !LeerNumeroLocal(limpio, valor)) return false;
    centimos = ACentimos(valor);
    return true;
}
}  // namespace

long BuscarEnGrid(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio, int intColumnaImporte) {
    // A column of 0 or a blank search text goes straight to the not-found path.
    if (spr && intColumna != 0 && !strBuscar.trimmed().isEmpty()) {
        DesmarcarSpread(spr);
        const bool importe = intColumna == intColumnaImporte;
        qint64 buscado = 0;
        // When the amount column is searched but the text is no number, buscadoEsImporte stays
        // false and no cell of that column can match.
        const bool buscadoEsImporte = importe && LeerCentimos(strBuscar, buscado);
        const QString texto = strBuscar.toUpper();
        // Rows are numbered from 1; a start row of 0 or below is raised to 1.
        for (int fila = std::max(intFilaInicio, 1); fila <= spr->MaxRows(); ++fila) {
            bool coincide = false;
            if (importe) {
                const QVariant v = spr->Value(intColumna, fila);
                // Empty (invalid) cells never match. Both sides are reduced to cents, so a stored
                // 12.3 and a typed 12,30 in a comma-decimal locale compare equal.
                coincide = buscadoEsImporte && v.isValid() && ACentimos(v.toDouble()) == buscado;
            } else {
                // Both sides are upper-cased, which makes this a case-insensitive substring match.
                coincide = spr->GetText(intColumna, fila).toUpper().contains(texto);
            }
            if (coincide) {
                spr->SetSelModeSelected(fila, true);
                // The current cell goes to column 1 of the found row, not to the searched column.
                spr->SetActiveCell(1, fila);
                spr->ShowCell(1, fila);
                return fila;
            }
        }
    }
    if (spr) DesmarcarSpread(spr);
    // Resource 10751 is shown when the search began at row 1 or before, and 10836 when it went on
    // from a later row.
    MsgBox(CargarRecurso(intFilaInicio <= 1 ? 10751 : 10836), MsgButtons::Ok, MsgIcon::Information,
           QStringLiteral("Buscador"));
    return 0;
}

bool AbrirUrl(const QUrl& url) {
    // When an action is set, its result is the only answer and the desktop is never asked.
    if (Accion()) return Accion()(url);
    return QDesktopServices::openUrl(url);
}

// Assigning an empty function brings back the desktop behaviour.
void FijarAccionAbrirUrl(AccionAbrirUrl accion) { Accion() = std::move(accion); }

void AjustarColumnasGrid(Spread* s, int intGrid, int disponible) {
    const QList<double> proporciones = ReglasVentanaPrincipal::AnchosColumnas(intGrid, intGrid == 0 ? 8025.0 : 8330.0);
    // The longest text of each column that must show whole: digits stand for any digit.
    QString fecha = gstrFormatoFecha;
    // Each day, month or year letter of the date format becomes '0', so "dd/mm/yyyy" is measured
    // as "00/00/0000".
    for (QChar& c : fecha)
        if (QStringLiteral("dmyDMY").contains(c)) c = u'0';
    const QHash<int, QString> enteras =
        intGrid == 0 ? QHash<int, QString>{{3, Formato(999999999.99, QStringLiteral("#,##0.00"))}}
                     : QHash<int, QString>{{2, QStringLiteral("Nombre de cliente")},  // enough to tell one from another
                                           {3, QString::fromUtf8("0000·0000·00·0000000000")},
                                           {4, Formato(99999999.99, QStringLiteral("#,##0.00"))},
                                           {5, fecha},
                                           {7, QStringLiteral("0000000")},
                                           {8, QStringLiteral("0000")}};
    // A cell's text stands between the style's margins, the grid line takes a pixel, and the
    // text is elided as soon as its width passes what is left by a fraction of a pixel.
    const int margenes = 2 * (s->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, s) + 1) + (s->showGrid() ? 1 : 0);
    const QFontMetricsF fm(s->font());
    QList<double> partes(proporciones.size(), 0);
    QList<int> minimos(proporciones.size(), 0);
    // Index c of the proportions maps to view section c - 1. Indexes 0 and 1 are never resized.
    for (int c = 2; c < proporciones.size(); ++c) {
        // Columns with no proportion, and hidden ones, keep partes at 0 and so keep their current
        // width.
        if (proporciones[c] <= 0 || s->ColHidden(c)) continue;
        partes[c] = proporciones[c];
        // The minimum is the larger of the rounded-up text width plus the margins and the header's
        // size hint. For example, 80.3 px of text gives 81 px plus margins.
        if (enteras.contains(c))
            minimos[c] = std::max(int(std::ceil(fm.horizontalAdvance(enteras.value(c)))) + margenes,
                                  s->horizontalHeader()->sectionSizeHint(c - 1));
    }
    // RepartirAnchos returns widths indexed like partes, which is why the same c - 1 mapping is
    // used below.
    const QList<int> anchos = ReglasVentanaPrincipal::RepartirAnchos(partes, minimos, disponible);
    for (int c = 2; c < anchos.size(); ++c)
        if (partes[c] > 0) s->setColumnWidth(c - 1, anchos[c]);
}
