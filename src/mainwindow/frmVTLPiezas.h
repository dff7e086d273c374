#pragma once
// What the files of the main window share: the grid columns, the item roles and the guard
// that shows an error of a command. Only for mainwindow/frmVTL*.cpp.
#include "app/Formato.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "mainwindow/ReglasVentanaPrincipal.h"
#include "mainwindow/frmVTL.h"

#include <exception>

namespace RV = ReglasVentanaPrincipal;

namespace PiezasVTL {
inline constexpr int RolClave = Qt::UserRole;
inline constexpr int RolImagen = Qt::UserRole + 1;

// Grid columns.
inline constexpr int kColImagen = 1;
inline constexpr int kColDescripcion = 2;  // remittances
inline constexpr int kColImporteRemesa = 3;
inline constexpr int kColIdRemesa = 4;
inline constexpr int kColNumTalones = 5;
inline constexpr int kColCliente = 2;  // documents
inline constexpr int kColCuenta = 3;
inline constexpr int kColImporteTalon = 4;
inline constexpr int kColFecVto = 5;
inline constexpr int kColIdTalon = 6;
inline constexpr int kColNumDoc = 7;
inline constexpr int kColCodDoc = 8;
}  // namespace PiezasVTL

template <typename F> void frmVTL::Proteger(F&& f) {
    try {
        f();
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
    } catch (const std::exception& e) {
        MsgBox(QString::fromLocal8Bit(e.what()), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
    }
}
