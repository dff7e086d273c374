// The document entry window: the invoice references.
#include "entry/FrmMantenimientoTalones.h"
#include "entry/FrmMantenimientoTalonesPiezas.h"
#include "entry/FrmPanelesTalon.h"

#include "app/CarpetasLectoras.h"
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/FiltrosTeclado.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/TiposDocumento.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "clients/CClientesCtrl.h"
#include "clients/Cliente.h"
#include "companies/COrdenantesCtrl.h"
#include "data/ClassRegistry.h"
#include "documents/CTalonesCtrl.h"
#include "entry/Comunica.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "remittances/CRemesasCtrl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace PiezasTalon;

// --- Invoice references ------------------------------------------------------------------------

void FrmMantenimientoTalones::CalculaTotalReferencias() {
    // The panel sums its own rows; this only keeps that sum in mdblTotalReferencias for the rest
    // of the window.
    mdblTotalReferencias = fraMultiReferencia->Total();
}

// col 1 is the number box, 2 the concept and any other value the amount. A change counts only
// outside loading and emptying, and nothing more is done while emptying.
void FrmMantenimientoTalones::ReferenciaCambiada(int col) {
    if (!mblnCargando && !m_enVaciado) MarcarCambio();
    if (m_enVaciado) return;
    // The number and the amount are trimmed but the concept is not, so a concept of only spaces
    // keeps the boxes from counting as empty.
    const bool vacias = txtNumFactura->text().trimmed().isEmpty() && txtConceptoFactura->text().isEmpty() &&
                        txtImporteFactura->text().trimmed().isEmpty();
    if (vacias) {
        // The first reference is removed; the next one moves up into the boxes. A pending skip
        // is spent here too, so the next reference typed is not lost.
        mblnSaltarReflejo = false;
        const int filas = sprMultiReferencias->MaxRows();
        // With one row the grid is left with none. With more, row 1 is deleted and the accept
        // handler copies the new first row into the boxes.
        if (filas == 1) {
            sprMultiReferencias->SetMaxRows(0);
        } else if (filas > 1) {
            sprMultiReferencias->DeleteRows(1);
            cmdAceptarMultiRefer_Click();
        }
        CalculaTotalReferencias();
        return;
    }
    // Set by the accept handler so that its first write into a box returns here instead of being
    // copied back into the grid.
    if (mblnSaltarReflejo) {
        mblnSaltarReflejo = false;
        return;
    }
    // The first character typed into empty boxes creates grid row 1.
    if (sprMultiReferencias->MaxRows() == 0) sprMultiReferencias->SetMaxRows(1);
    if (col == 1) sprMultiReferencias->SetText(1, 1, txtNumFactura->text().trimmed());
    else if (col == 2) sprMultiReferencias->SetText(2, 1, txtConceptoFactura->text());
    else sprMultiReferencias->SetText(3, 1, txtImporteFactura->text());
    CalculaTotalReferencias();
    QLineEdit* caja = col == 1 ? txtNumFactura : col == 2 ? txtConceptoFactura : nullptr;
    // Only the number and concept boxes advance. With maxLength 8, the eighth character moves the
    // focus on, but only while that box has the focus and CmdxAceptar is enabled.
    if (caja && CmdxAceptar->isEnabled() && caja->hasFocus() && caja->text().size() == caja->maxLength()) Avanzar();
}

QList<FilaReferencia> FrmMantenimientoTalones::FilasReferencias() const {
    return fraMultiReferencia->Filas();
}

void FrmMantenimientoTalones::CargaMultiReferencias() {
    try {
        // On a failure the message shows and the grid keeps the rows it had.
        fraMultiReferencia->PonerFilas(CTalonesCtrl().GetMultiReferencias(m_idTalon), false);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::cmdMultiRefer_Click() {
    ActivaTabStop(true);
    const bool algo = !txtNumFactura->text().trimmed().isEmpty() || !txtConceptoFactura->text().trimmed().isEmpty() ||
                      !txtImporteFactura->text().trimmed().isEmpty();
    // Saved references load once per document, and only if the boxes hold something; the boxes
    // then overwrite row 1, since they may have been edited since.
    if (m_idTalon != 0 && mblnReferenciasPorCargar) {
        if (algo) CargaMultiReferencias();
        mblnReferenciasPorCargar = false;
    }
    if (algo) {
        if (sprMultiReferencias->MaxRows() == 0) sprMultiReferencias->SetMaxRows(1);
        sprMultiReferencias->SetText(1, 1, txtNumFactura->text().trimmed());
        sprMultiReferencias->SetText(2, 1, txtConceptoFactura->text().trimmed());
        sprMultiReferencias->SetText(3, 1, txtImporteFactura->text().trimmed());
    }
    fraMultiReferencia->ActualizarBotones();
    // The rows as the panel opens are kept so Cancelar can put them back.
    GuardaReferencias();
    mblnCambiosReferencias = false;
    MostrarPanel(fraMultiReferencia);
    PonCaptionBotones(QStringLiteral("MULTIREFER"));
    sprMultiReferencias->setFocus();
}

void FrmMantenimientoTalones::cmdAltaRef_Click() {
    fraMultiReferencia->Alta();
}

void FrmMantenimientoTalones::cmdBajaRef_Click() {
    fraMultiReferencia->Baja();
}

void FrmMantenimientoTalones::sprMultiReferencias_Change() {
    // Only a change that ActualizarBotones reports as one marks the references as changed.
    if (fraMultiReferencia->ActualizarBotones()) mblnCambiosReferencias = true;
}

bool FrmMantenimientoTalones::blnValidaReferencias() {
    // FilaSinImporte gives 0 when every row has an amount, else that row's number; with row 2
    // blank the message shows and cell (3, 2) becomes current.
    const int r = fraMultiReferencia->FilaSinImporte();
    if (r == 0) return true;
    MsgBox(QStringLiteral("Debe especificar el Importe de la Factura."), MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
    // The grid can take the focus only on its own panel: show it first.
    if (!fraMultiReferencia->isVisible()) {
        GuardaReferencias();
        MostrarPanel(fraMultiReferencia);
        PonCaptionBotones(QStringLiteral("MULTIREFER"));
        ActivaTabStop(true);
    }
    sprMultiReferencias->setFocus();
    sprMultiReferencias->SetActiveCell(3, r);
    return false;
}

void FrmMantenimientoTalones::cmdAceptarMultiRefer_Click() {
    if (m_enAceptarRef) return;
    m_enAceptarRef = true;
    // Fin clears the reentrancy guard on every return path.
    struct Fin { bool& b; ~Fin() { b = false; } } fin{m_enAceptarRef};
    // Zeroed first, so a failed validation leaves the total at 0.
    mdblTotalReferencias = 0;
    if (blnValidaReferencias()) {
        CalculaTotalReferencias();
        mblnSaltarReflejo = true;
        if (sprMultiReferencias->MaxRows() > 0) {
            const QString importe = sprMultiReferencias->GetText(3, 1);
            const auto c = CentimosDeTexto(importe);
            // A readable amount is rewritten in the cell as "#,##0.00" and in the box as
            // "#,##0.#0"; a blank or unreadable one leaves the cell and clears the box.
            if (c && !importe.trimmed().isEmpty()) sprMultiReferencias->SetText(3, 1, FormatoCentimos(*c, QStringLiteral("#,##0.00")));
            Escribir(txtNumFactura, sprMultiReferencias->GetText(1, 1));
            Escribir(txtConceptoFactura, sprMultiReferencias->GetText(2, 1));
            Escribir(txtImporteFactura,
                     (c && !importe.trimmed().isEmpty()) ? FormatoCentimos(*c, QStringLiteral("#,##0.#0")).trimmed() : QString());
        } else {
            txtNumFactura->clear();
            // Re-armed before each clear, so each clear that reaches ReferenciaCambiada is skipped
            // there.
            mblnSaltarReflejo = true;
            txtConceptoFactura->clear();
            mblnSaltarReflejo = true;
            txtImporteFactura->clear();
        }
        // Cleared in case no box actually changed and the flag was never spent.
        mblnSaltarReflejo = false;
        MostrarPanel(fraTalon);
        PonCaptionBotones(QStringLiteral("TALON"));
        // The document is marked as changed only when the grid was edited while the panel was
        // open.
        if (mblnCambiosReferencias) {
            MarcarCambio();
            mblnCambiosReferencias = false;
        }
    }
    ActivaTabStop(false);
}

void FrmMantenimientoTalones::cmdCancelarMultiRefer_Click() {
    // The snapshot from when the panel opened replaces whatever was edited.
    RestauraReferencias();
    MostrarPanel(fraTalon);
    PonCaptionBotones(QStringLiteral("TALON"));
    mblnCambiosReferencias = false;
    ActivaTabStop(false);
}

void FrmMantenimientoTalones::GuardaReferencias() {
    mtReferencias = CTalonesCtrl::GuardaReferencias(FilasReferencias());
    // The snapshot always holds at least one row, an empty one when the grid had none.
    if (mtReferencias.isEmpty()) mtReferencias = {FilaReferencia{}};
}

void FrmMantenimientoTalones::RestauraReferencias() {
    const FilaReferencia& primera = mtReferencias.value(0);
    const auto imp = CentimosDeTexto(primera.importe);
    // A lone empty snapshot row (no number or concept, amount unreadable or not above 0) means the
    // grid was empty, so it goes back to zero rows, not one blank row.
    if (mtReferencias.size() <= 1 && primera.numFact.isEmpty() && primera.concepto.isEmpty() && (!imp || *imp <= 0)) {
        sprMultiReferencias->SetMaxRows(0);
        return;
    }
    fraMultiReferencia->PonerFilas(CTalonesCtrl::RestauraReferencias(mtReferencias), true);
}
