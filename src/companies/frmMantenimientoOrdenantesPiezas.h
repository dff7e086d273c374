#pragma once
// What the files of the company accounts window share: the grid's columns and the line break
// of its messages. Only for companies/frmMantenimientoOrdenantes*.cpp.
#include <QString>

namespace PiezasMantenimientoOrdenantes {
enum Columna { ColCuenta = 1, ColOrdenante };
inline const QString kSalto = QStringLiteral("\r\n");
}  // namespace PiezasMantenimientoOrdenantes
