#pragma once
// What the files of the main window share: the grid columns, the item roles and the guard
// that shows an error of a command. Only for mainwindow/frmVTL*.cpp.
#include "app/Formato.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/FuenteFilas.h"
#include "base/AppError.h"
#include "documents/Talon.h"
#include "mainwindow/ReglasVentanaPrincipal.h"
#include "mainwindow/frmVTL.h"

#include <exception>
#include <functional>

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

// What a list of remittances is loaded with: the caption of a type code, or the code itself
// when it is none of the four.
inline QString EtiquetaOCodigo(const QString& codigo) {
    const QString etiqueta = RV::EtiquetaDeCodigo(codigo);
    return etiqueta.isEmpty() ? codigo : etiqueta;
}

// The rows of the document grid, read by key (Spread::SetFilasPorClave): the documents of one
// remittance with their state picture, client, account, amount, due date, id, number and
// code, as they stand when the grid reads them. A key that is no longer a document of the
// remittance (deleted or moved by another copy since the list was read) shows its id alone,
// so the row commands act on it as on any document that has gone: a deletion or a state
// finds nothing to change, editing says the document does not exist, and the next reload of
// the list drops the row. A failed reading is told through `alFallar`; its rows stay empty.
class FuenteTalones : public FuenteFilas {
public:
    FuenteTalones(double idRemesa, std::function<void(const AppError&)> alFallar);
    void LeerFilas(std::span<const double> claves, EscritorFilas& escritor) override;
    void LeerColumna(int col, EscritorFilas& escritor) override;

private:
    // The row's cells (only column `soloCol` when it is not 0).
    void Escribir(const FilaTalonLista& f, EscritorFilas& escritor, int soloCol = 0) const;
    double m_idRemesa;
    std::function<void(const AppError&)> m_alFallar;
    QIcon m_activo, m_desactivado, m_erroneo;
};
}  // namespace PiezasVTL

template <typename F> void frmVTL::Proteger(F&& f) {
    try {
        f();
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, TituloPrograma());
    } catch (const std::exception& e) {
        MsgBox(QString::fromLocal8Bit(e.what()), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
    }
}
