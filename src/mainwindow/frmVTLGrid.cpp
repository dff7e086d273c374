// The main window: the grid events and the in-place saves of a description or an amount.
#include "mainwindow/frmVTL.h"
#include "mainwindow/frmVTLPiezas.h"

#include "app/CicloBBDD.h"
#include "app/Configuracion.h"
#include "app/Formato.h"
#include "app/FrmConfiguracion.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/frmAbout.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "app/ui/modCapturar.h"
#include "base/AppError.h"
#include "companies/COrdenantesCtrl.h"
#include "logon/CUsuariosCtrl.h"
#include "documents/CTalonesCtrl.h"
#include "remittances/CRemesasCtrl.h"
#include "mainwindow/FrmBusquedaRemesas.h"
#include "mainwindow/FrmBusquedadeTalones.h"
#include "mainwindow/ReglasVentanaPrincipal.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "mainwindow/ui/UtilVentanaPrincipal.h"
#include "remittances/FrmMantenimientoRemesas.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

using namespace PiezasVTL;

// --- The document grid's rows, read by key ---------------------------------------------

FuenteTalones::FuenteTalones(double idRemesa, std::function<void(const AppError&)> alFallar)
    : m_idRemesa(idRemesa), m_alFallar(std::move(alFallar)), m_activo(frmVTL::ilsMoreIcons(7)),
      m_desactivado(frmVTL::ilsMoreIcons(8)), m_erroneo(frmVTL::ilsMoreIcons(9)) {}

void FuenteTalones::Escribir(const FilaTalonLista& f, EscritorFilas& e, int soloCol) const {
    if (!e.Fila(f.idTalon)) return;
    auto quiere = [soloCol](int col) { return soloCol == 0 || soloCol == col; };
    if (quiere(kColImagen)) {
        if (f.estado == 1) e.Imagen(kColImagen, m_activo, 7);
        else if (f.estado == 2) e.Imagen(kColImagen, m_desactivado, 8);
        else e.Imagen(kColImagen, m_erroneo, 9);
    }
    if (quiere(kColCliente)) e.Texto(kColCliente, f.cliente);
    if (quiere(kColCuenta)) e.Texto(kColCuenta, f.cuenta);
    if (f.importeCentimos && quiere(kColImporteTalon)) e.Float(kColImporteTalon, DeCentimos(*f.importeCentimos), 2, true);
    if (f.fecha.isValid() && quiere(kColFecVto)) e.Fecha(kColFecVto, f.fecha);
    if (quiere(kColIdTalon)) e.Texto(kColIdTalon, QString::number(qint64(f.idTalon)));
    if (quiere(kColNumDoc)) e.Texto(kColNumDoc, f.numDoc);
    if (quiere(kColCodDoc)) e.Texto(kColCodDoc, f.codDoc);
}

void FuenteTalones::LeerFilas(std::span<const double> claves, EscritorFilas& e) {
    std::vector<double> vistas;
    vistas.reserve(claves.size());
    try {
        CTalonesCtrl().FilasSprTalones(m_idRemesa, claves, [&](const FilaTalonLista& f) {
            vistas.push_back(f.idTalon);
            Escribir(f, e);
        });
    } catch (const AppError& error) {
        if (m_alFallar) m_alFallar(error);
        return;
    }
    // The documents that are gone keep their id (a row without key has none to keep).
    std::sort(vistas.begin(), vistas.end());
    for (double clave : claves)
        if (!std::isnan(clave) && !std::binary_search(vistas.begin(), vistas.end(), clave) && e.Fila(clave))
            e.Texto(kColIdTalon, QString::number(qint64(clave)));
}

void FuenteTalones::LeerColumna(int col, EscritorFilas& e) {
    // Only the client and the account need the other tables.
    using C = ColumnasListaTalones;
    const C columnas = col == kColCliente ? C::ConCliente : (col == kColCuenta ? C::ConCuenta : C::Propias);
    try {
        CTalonesCtrl().ColumnasSprTalones(m_idRemesa, columnas, [&](const FilaTalonLista& f) { Escribir(f, e, col); });
    } catch (const AppError& error) {
        if (m_alFallar) m_alFallar(error);
    }
}

void frmVTL::AvisarErrorLectura(const AppError& e) {
    if (m_avisoLecturaPendiente) return;
    m_avisoLecturaPendiente = true;
    QTimer::singleShot(0, this, [this, e] {
        m_avisoLecturaPendiente = false;
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, TituloPrograma());
    });
}

// --- Grid events ----------------------------------------------------------------------

void frmVTL::ClickRemesa(int fila) {
    Spread* s = sprGrid[0];
    AplicarEstado(EstadoComandos::RemesasConFilas(s->PictureIndex(kColImagen, fila) == 1));
    IdRemesa = ParteEntera(s->GetText(kColIdRemesa, fila), SeparadorDecimal());
    RellenaTotalesRemesa();
}

void frmVTL::sprGrid_Click(int Index, int Col, int Row) {
    if (Row != 0) {
        if (Index == 0 && sprGrid[0]->isVisible() && Row <= sprGrid[0]->MaxRows()) ClickRemesa(Row);
        return;
    }
    if (Col == 0) return;
    // A cell being edited ends first, as leaving it does: what was typed is stored (or
    // refused) for its own row before the sort moves the rows. (The click has usually
    // closed the editor already, taking the focus from it; when its press and release are
    // handled together, the save that closing asked for comes only after the sort, and would
    // read whatever row then stands where the edited one was.)
    TerminarEdicion();
    OrdenarSpread(sprGrid[Index], Col);
}

void frmVTL::sprGrid_KeyUp(int Index, int KeyCode, int) {
    if (Index != 0) return;
    if (KeyCode != 33 && KeyCode != 34 && KeyCode != 38 && KeyCode != 40) return;
    Spread* s = sprGrid[0];
    if (s->MaxRows() > 0 && s->ActiveRow() != 0 && s->isVisible()) ClickRemesa(s->ActiveRow());
}

void frmVTL::sprGrid_DblClick(int Index, int Col, int Row) {
    Spread* s = sprGrid[Index];
    if (Index == 1 && Col == 1) {
        mnuEdicion_Modificacion_Click();
        return;
    }
    if (Index == 0 && Col == 1) {
        if (Row == 0 || Row > s->MaxRows()) return;
        if (s->PictureIndex(kColImagen, Row) == 1 && mnuHerram_Historicos->isEnabled()) {
            s->SetActiveCell(kColIdRemesa, Row);
            mnuHerram_Historicos_Click();
        }
        return;
    }
    if (Row == 0 || Row > s->MaxRows()) return;
    const bool editable = (Index == 0 && Col == kColDescripcion) || (Index == 1 && Col == kColImporteTalon);
    if (editable) {
        if (s->GetOperationMode() == Spread::OperationMode::Normal) {
            if (Index == 0) FinEdicionDescripcion(Row);
            else FinEdicionImporte(Row);
            return;
        }
        // Browse -> edit: only the edited column is unlocked; the user types into the cell.
        // The cursor is put on the cell first: moving it in edit mode would end the edit.
        s->SetActiveCell(Col, Row);
        s->SetOperationMode(Spread::OperationMode::Normal);
        s->SetLockAll(true);
        s->LockBlock(Col, 1, Col, -1, false);
        s->edit(s->model()->index(Row - 1, Col - 1));
        return;
    }
    s->SetActiveCell(Index == 0 ? kColIdRemesa : kColIdTalon, Row);
    mnuEdicion_Modificacion_Click();
}

void frmVTL::sprGrid_LeaveCell(int Index, int Col, int Row, int, int, bool*) {
    Spread* s = sprGrid[Index];
    if (s->GetOperationMode() != Spread::OperationMode::Normal || Row < 1 || Row > s->MaxRows()) return;
    if (Index == 0) FinEdicionDescripcion(Row);
    else if (Col == kColImporteTalon) FinEdicionImporte(Row);
}

bool frmVTL::EdicionEnCurso() const {
    return sprGrid[0]->GetOperationMode() == Spread::OperationMode::Normal ||
           sprGrid[1]->GetOperationMode() == Spread::OperationMode::Normal;
}

// The save that the closing editor queues (Change) finds the grid back in browse mode and
// does nothing: the typing is ended once. While a save is under way (its message up) the
// grid is already in browse mode and nothing more happens, as when the cell is left then.
bool frmVTL::TerminarEdicion() {
    const long cargas = m_cargasListas;
    for (int i = 0; i < 2; ++i) {
        Spread* s = sprGrid[i];
        if (s->GetOperationMode() != Spread::OperationMode::Normal) continue;
        Proteger([&] {
            s->EndEditMode();
            bool cancelar = false;
            sprGrid_LeaveCell(i, s->ActiveCol(), s->ActiveRow(), 0, 0, &cancelar);
        });
    }
    return m_cargasListas == cargas;
}

void frmVTL::FinEdicionDescripcion(int Row) {
    Spread* s = sprGrid[0];
    if (m_guardandoCelda) return;
    QScopedValueRollback<bool> guarda(m_guardandoCelda, true);
    s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetLockAll(true);
    if (Row < 1 || Row > s->MaxRows()) return;
    const QString desc = s->GetText(kColDescripcion, Row).trimmed();
    const double id = ParteEntera(s->GetText(kColIdRemesa, Row), SeparadorDecimal());
    SaveDescRemesa(desc, id);
}

void frmVTL::FinEdicionImporte(int Row) {
    Spread* s = sprGrid[1];
    if (m_guardandoCelda) return;
    QScopedValueRollback<bool> guarda(m_guardandoCelda, true);
    s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetLockAll(true);
    if (Row < 1 || Row > s->MaxRows()) return;
    const double id = ParteEntera(s->GetText(kColIdTalon, Row), SeparadorDecimal());
    const QVariant v = s->Value(kColImporteTalon, Row);
    // A text that is not a number leaves the cell empty: refused as an amount of zero.
    const double importe = v.isValid() ? v.toDouble() : 0.0;
    s->SetActiveCell(kColImporteTalon, Row);
    if (!SaveImporteTalones(importe, id)) {
        const QVariant guardado = GetImporteTalones(id);
        if (guardado.isValid()) s->SetFloat(kColImporteTalon, Row, guardado.toDouble(), 2, true);
        else s->SetText(kColImporteTalon, Row, QString());
    }
}

void frmVTL::sprGrid_KeyDown(int Index, int KeyCode, int) {
    Spread* s = sprGrid[Index];
    if (s->GetOperationMode() != Spread::OperationMode::ExtendedSelect) return;
    if (KeyCode == 46 && s->MaxRows() > 0 && mnuEdicion_Baja->isEnabled()) mnuEdicion_Baja_Click();
    else if (KeyCode == 13 && s->MaxRows() > 0 && mnuEdicion_Modificacion->isEnabled()) mnuEdicion_Modificacion_Click();
}

void frmVTL::sprGrid_KeyPress(int Index, int& KeyAscii) {
    if (Index != 1) return;
    if (KeyAscii == 33 || KeyAscii == 34 || KeyAscii == 38 || KeyAscii == 40) return;
    Spread* s = sprGrid[1];
    if (s->MaxRows() == 0) return;
    const QString texto = s->GetText(kColImporteTalon, std::max(1, s->ActiveRow()));
    if (KeyAscii != 13 && KeyAscii != 8 && texto.size() >= 15) {
        KeyAscii = 0;
        return;
    }
    // Amounts are above zero: a minus sign is refused.
    if (KeyAscii == '-') {
        KeyAscii = 0;
        return;
    }
    ValidarTeclaDecimal(KeyAscii, texto);
}

// --- In-place saves -------------------------------------------------------------------

QString frmVTL::CodigoTipoSeleccionado() const {
    QTreeWidgetItem* n = Nodo(lngNodeSeleccionado);
    if (!n) return {};
    const QString desdeClave = RV::CodigoDeEtiqueta(RV::EtiquetaDeClave(n->data(0, RolClave).toString()));
    return desdeClave;
}

void frmVTL::SaveDescRemesa(const QString& strDesc, double dblRemesa) {
    // The row's remittance is of the type of the list it stands in.
    const QString tipo = m_tipoRemesas;
    const QString desc = strDesc.trimmed();
    if (desc.isEmpty()) {
        MsgBox(Recurso(7907), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        Carga_Spr_remesas(EtiquetaOCodigo(tipo));
        return;
    }
    // The description is looked for among the type's remittances where it is stored.
    switch (CRemesasCtrl().RenombrarRemesa(desc, RemesaDeFila(dblRemesa))) {
    case CRemesasCtrl::Renombrado::Hecho: ReconstruirArbol(); return;
    case CRemesasCtrl::Renombrado::NoExiste: RemesaYaNoExiste(); return;
    case CRemesasCtrl::Renombrado::Repetida:
        MsgBox(Recurso(7908), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
        Carga_Spr_remesas(EtiquetaOCodigo(tipo));
        return;
    case CRemesasCtrl::Renombrado::Igual: return;  // the description did not change; nothing is stored
    }
}

void frmVTL::ReconstruirArbol() {
    Form_Deactivate();
    LoadArbolRemesas();
    QSignalBlocker b(tvwDatos);
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = tvwDatos->topLevelItem(i);
        const QString t = n->text(0);
        if (t == gstrEtiquetaQVN) n->setExpanded(blnQVMayor);
        else if (t == gstrEtiquetaQVT) n->setExpanded(blnQVMenor);
        else if (t == gstrEtiquetaOEN) n->setExpanded(blnOtrasEntMayor);
        else if (t == gstrEtiquetaOET) n->setExpanded(blnOtrasEntMenor);
    }
    if (QTreeWidgetItem* n = Nodo(lngNodeSeleccionado)) tvwDatos->setCurrentItem(n);
}

void frmVTL::MostrarTipoGuardado(const QString& codigo) {
    ReconstruirArbol();
    const QString etiqueta = RV::EtiquetaDeCodigo(codigo);
    for (int i = 0; i < tvwDatos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* tipo = tvwDatos->topLevelItem(i);
        if (etiqueta.isEmpty() || tipo->text(0) != etiqueta) continue;
        {
            QSignalBlocker b(tvwDatos);
            tvwDatos->setCurrentItem(tipo);
        }
        tvwDatos_NodeClick(tipo);
        return;
    }
}

bool frmVTL::SaveImporteTalones(double dblImporte, double dblTalon) {
    Spread* s = sprGrid[1];
    const int fila = std::max(1, s->ActiveRow());
    auto restaurar = [&] {
        const QVariant guardado = GetImporteTalones(dblTalon);
        if (guardado.isValid()) s->SetFloat(kColImporteTalon, fila, guardado.toDouble(), 2, true);
        else s->SetText(kColImporteTalon, fila, QString());
        s->SetActiveCell(kColImporteTalon, fila);
    };
    s->SetOperationMode(Spread::OperationMode::ExtendedSelect);
    s->SetLockAll(true);
    // A row whose document is gone (or no longer in this remittance) stores nothing: the clerk
    // is told so, whatever was typed, and the list is read again (the typed amount goes).
    const auto noExiste = [&] {
        AvisarTalonNoExiste();
        Carga_Spr_Talones();
        return true;
    };
    try {
        const qint64 centimos = ACentimos(dblImporte);
        // The amount is checked against the remittance's type and the family of the document's
        // code as they are stored when it is stored (another copy may have changed either).
        Comprobacion rechazo;
        const ImporteGuardado guardado = CTalonesCtrl().GuardarImporteTalon(
            centimos, dblTalon, IdRemesa,
            [&](const QString& tipo, const QString& codDoc) {
                return RV::ValidarImporteGrid(centimos, tipo, codDoc, glngImporteTruncable, gstrImporteValidacion);
            },
            rechazo);
        if (guardado == ImporteGuardado::NoExiste) return noExiste();
        if (guardado == ImporteGuardado::Rechazado) {
            MsgBox(rechazo->texto, MsgButtons::Ok, rechazo->icono, rechazo->titulo);
            restaurar();
            return true;
        }
        if (guardado == ImporteGuardado::NoGuardado) {
            MsgBox(Recurso(7903), MsgButtons::Ok, MsgIcon::Information, TituloPrograma());
            restaurar();
            return true;
        }
        s->SetFloat(kColImporteTalon, fila, DeCentimos(centimos), 2, true);
        RellenaTotalesRemesa();
    } catch (const AppError& e) {
        // After any error the cell shows what is stored.
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, TituloPrograma());
        restaurar();
    }
    return true;
}

QVariant frmVTL::GetImporteTalones(double dblTalon) {
    try {
        return QVariant(DeCentimos(CTalonesCtrl().GetImporteTalones(dblTalon)));
    } catch (const AppError& e) {
        if (e.Number == 94) return {};  // a document without amount: the cell stays empty
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, TituloPrograma());
        return {};
    }
}
