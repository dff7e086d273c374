#pragma once
// The main window's rules that need no window: type captions and codes, tree keys, whether
// an amount fits a remittance type, the check of an amount edited in the document grid, and
// the proportional column widths of the two grids.
#include "app/Rechazo.h"

#include <QList>
#include <QString>

namespace ReglasVentanaPrincipal {
// The four captions in tree order (OET, OEN, QVT, QVN).
QStringList EtiquetasArbol();
// "QVT", "QVN", "OET", "OEN" for one of the four captions (compared exactly); empty otherwise.
QString CodigoDeEtiqueta(const QString& etiqueta);
QString EtiquetaDeCodigo(const QString& codigo);
// Tree keys: "\caption\" for a type node, "\caption\id" for a remittance node.
QString ClaveTipo(const QString& etiqueta);
QString ClaveRemesa(const QString& etiqueta, double idRemesa);
// The caption between the first two "\" of a key; the id after the second "\" (0 for none).
QString EtiquetaDeClave(const QString& clave);
double IdDeClave(const QString& clave);

// An amount fits a type: at most the threshold (whole euros) for QVT and OET, above it for
// QVN and OEN; no other type fits.
bool blnImporteEnTipoRemesa(qint64 importeCentimos, const QString& codigoTipo, long umbralEuros);

// An amount typed into the document grid, with the same limits as the entry window: above
// zero, within twelve integer digits, fitting the remittance type, and below the validation
// limit for the document families that have one (43, 76, 77, 83, 91).
Comprobacion ValidarImporteGrid(qint64 importeCentimos, const QString& codigoTipo, const QString& codDoc,
                                long umbralEuros, const QString& strImporteValidacion);

// Widths of the data columns of a grid of width `anchoGrid` (any unit) from the base widths:
// grid 0 (remittances) columns 2 and 3, grid 1 (documents) columns 2 to 8 (6, the hidden
// id, always 0). Index = column; columns not sized are -1.
QList<double> AnchosColumnas(int intGrid, double anchoGrid);

// Shares `disponible` among the columns in the proportions of `proporciones` (index = column;
// 0 or less: not shared, width 0), each column at least its entry of `minimos` (missing: 0).
// What the minimums take comes from the other columns, in their proportions; when even the
// minimums do not fit, the columns get their minimums.
QList<int> RepartirAnchos(const QList<double>& proporciones, const QList<int>& minimos, int disponible);
}  // namespace ReglasVentanaPrincipal
