/*
 * Rules of the main window that need no widgets. Captions map to and from the four type codes
 * through the global caption strings. Tree keys are built from captions and ids and parsed back.
 * The threshold check is used by ValidarImporteGrid, which returns the first rejection found. The
 * column helpers turn base widths into widths for the current grid width and share out pixels with
 * minimums.
 */
#include "mainwindow/ReglasVentanaPrincipal.h"

#include "app/Formato.h"
#include "app/Globals.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "documents/ReglasDocumento.h"

#include <algorithm>

namespace ReglasVentanaPrincipal {

QStringList EtiquetasArbol() { return {gstrEtiquetaOET, gstrEtiquetaOEN, gstrEtiquetaQVT, gstrEtiquetaQVN}; }

QString CodigoDeEtiqueta(const QString& etiqueta) {
    // Checks the captions in this order, so if two globals held the same text, the code listed
    // first would be returned.
    if (etiqueta == gstrEtiquetaQVT) return QStringLiteral("QVT");
    if (etiqueta == gstrEtiquetaQVN) return QStringLiteral("QVN");
    if (etiqueta == gstrEtiquetaOET) return QStringLiteral("OET");
    if (etiqueta == gstrEtiquetaOEN) return QStringLiteral("OEN");
    return {};
}

QString EtiquetaDeCodigo(const QString& codigo) {
    if (codigo == QLatin1String("QVT")) return gstrEtiquetaQVT;
    if (codigo == QLatin1String("QVN")) return gstrEtiquetaQVN;
    if (codigo == QLatin1String("OET")) return gstrEtiquetaOET;
    if (codigo == QLatin1String("OEN")) return gstrEtiquetaOEN;
    return {};
}

QString ClaveTipo(const QString& etiqueta) { return QLatin1Char('\\') + etiqueta + QLatin1Char('\\'); }

QString ClaveRemesa(const QString& etiqueta, double idRemesa) {
    // The id is cut to an integer: 12.9 gives "12", so the key is "\caption\12".
    return ClaveTipo(etiqueta) + QString::number(qint64(idRemesa));
}

QString EtiquetaDeClave(const QString& clave) {
    // The search starts at index 1 to skip the leading backslash. For "\QVT\5", segunda is 4 and
    // mid(1, 3) gives "QVT". A key without a leading backslash or without a second one gives
    // empty.
    const int segunda = clave.indexOf(QLatin1Char('\\'), 1);
    if (!clave.startsWith(QLatin1Char('\\')) || segunda < 0) return {};
    return clave.mid(1, segunda - 1);
}

double IdDeClave(const QString& clave) {
    // Unlike EtiquetaDeClave, this does not check for the leading backslash. A type key such as
    // "\QVT\" has no text after the second backslash for Val to read.
    const int segunda = clave.indexOf(QLatin1Char('\\'), 1);
    if (segunda < 0) return 0;
    return Val(clave.mid(segunda + 1));
}

bool blnImporteEnTipoRemesa(qint64 importeCentimos, const QString& codigoTipo, long umbralEuros) {
    // The threshold is in whole euros and is turned into cents. With 3000 the threshold is 300000:
    // 300000 cents fits QVT and OET, and 300001 fits QVN and OEN.
    const qint64 umbral = qint64(umbralEuros) * 100;
    if (codigoTipo == QLatin1String("QVT") || codigoTipo == QLatin1String("OET")) return importeCentimos <= umbral;
    if (codigoTipo == QLatin1String("QVN") || codigoTipo == QLatin1String("OEN")) return importeCentimos > umbral;
    return false;
}

Comprobacion ValidarImporteGrid(qint64 importeCentimos, const QString& codigoTipo, const QString& codDoc,
                                long umbralEuros, const QString& strImporteValidacion) {
    auto rechazo = [](const QString& texto) {
        return Rechazo{texto, TituloPrograma(), MsgIcon::Information, {}};
    };
    // Checked in order, first failure wins: zero, negative, then 10^12 euros (10^14 cents) or
    // more, that is more than twelve integer digits, then the type.
    if (importeCentimos == 0) return rechazo(Recurso(7901));
    if (importeCentimos < 0) return rechazo(Recurso(7902));
    if (importeCentimos >= qint64(1000000000000) * 100) return rechazo(Recurso(7903));
    if (!blnImporteEnTipoRemesa(importeCentimos, codigoTipo, umbralEuros)) return rechazo(Recurso(7904));
    // The family limit applies only when the trimmed code has at least two characters and its
    // family is one with a limit.
    if (codDoc.trimmed().size() >= 2 && ReglasDocumento::ConLimiteImporte(ReglasDocumento::Familia(codDoc.trimmed()))) {
        const double limite = ConvertirNumero(strImporteValidacion, SeparadorDecimal());
        // A limit of 0 or less means no limit. An amount equal to the limit is already rejected.
        if (limite > 0 && importeCentimos >= ACentimos(limite))
            return rechazo(Recurso(7905) + Formato(limite, QStringLiteral("#,###.00")) + Recurso(7906));
    }
    // No rejection means the amount is accepted.
    return std::nullopt;
}

QList<double> AnchosColumnas(int intGrid, double anchoGrid) {
    // Base widths in twips (column 0: the width reserved before the sized columns).
    static const double base0[] = {820, 240, 4635, 3360};
    static const double base1[] = {820, 240, 1800, 1900, 1300, 900, 0, 815, 815};
    // Any intGrid other than 0 is treated as grid 1. Columns that are not sized keep -1.
    QList<double> anchos(intGrid == 0 ? 6 : 9, -1);
    if (intGrid == 0) {
        // The reserved column 0 is added unscaled. With anchoGrid 8025, columns 2 and 3 get 4635
        // and 3360, the total is 8815, and 395 is taken off each to remove the excess of 790.
        double total = base0[0];
        for (int c = 2; c <= 3; ++c) {
            anchos[c] = base0[c] * anchoGrid / 8025.0;
            total += anchos[c];
        }
        if (total > anchoGrid) {
            const double exceso = (total - anchoGrid) / 2;
            anchos[2] -= exceso;
            anchos[3] -= exceso;
        }
    } else {
        // With anchoGrid 8330, columns 2 to 8 total 7530 plus 820 = 8350 > 8330. A sixth of column
        // 8 (815 / 6 ≈ 135.8) is then taken off each of the six visible columns.
        double total = base1[0];
        for (int c = 2; c <= 8; ++c) {
            anchos[c] = base1[c] * anchoGrid / 8330.0;
            total += anchos[c];
        }
        if (total > anchoGrid) {
            const double sexto = anchos[8] / 6;
            for (int c : {2, 3, 4, 5, 7, 8}) anchos[c] -= sexto;
        }
    }
    return anchos;
}

QList<int> RepartirAnchos(const QList<double>& proporciones, const QList<int>& minimos, int disponible) {
    const qsizetype n = proporciones.size();
    QList<int> anchos(n, 0);
    QList<bool> fijo(n, false);  // held at its minimum
    // A minimum missing from the list counts as 0, and a negative one is raised to 0.
    const auto minimo = [&](qsizetype c) { return c < minimos.size() ? std::max(0, minimos[c]) : 0; };
    // Each round holds at their minimums the columns whose share falls below it, and shares
    // what is left again; a column once held stays held, so it ends within n rounds.
    for (;;) {
        double suma = 0;
        int resto = disponible;
        for (qsizetype c = 0; c < n; ++c) {
            // A column with a proportion of 0 or less keeps width 0 and its minimum is ignored.
            if (proporciones[c] <= 0) continue;
            if (fijo[c]) resto -= minimo(c);
            else suma += proporciones[c];
        }
        // Example: proportions {1, 1}, minimums {0, 80}, 100 available. Round 1 gives 50 and 50,
        // and column 1 is held at 80. Round 2 shares the remaining 20 and returns {20, 80}.
        bool otro = false;
        for (qsizetype c = 0; c < n; ++c) {
            if (proporciones[c] <= 0) continue;
            if (fijo[c]) {
                anchos[c] = minimo(c);
                continue;
            }
            // Truncating to int can leave a few pixels unshared. A negative remainder is clamped
            // to 0, so when the minimums overflow, every free column falls below its minimum and
            // is held.
            anchos[c] = suma > 0 ? int(proporciones[c] / suma * std::max(0, resto)) : 0;
            if (anchos[c] < minimo(c)) {
                fijo[c] = true;
                otro = true;
            }
        }
        if (!otro) return anchos;
    }
}

}  // namespace ReglasVentanaPrincipal
