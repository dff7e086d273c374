// The document entry window: the account boxes, the amount, the number and the code.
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

// --- Account boxes ----------------------------------------------------------------------------

QString FrmMantenimientoTalones::CuentaTecleada() const {
    // Joins the four boxes' trimmed texts with no separator, so a full account is 4+4+2+10 = 20
    // characters; for example "1234", "5678", "06" and "1234567890" give "12345678061234567890",
    // the form ExisteCuenta and ClientesCuenta receive.
    return txtEntidad->text().trimmed() + txtOficina->text().trimmed() + txtDC->text().trimmed() +
           txtNumCuenta->text().trimmed();
}

void FrmMantenimientoTalones::VaciarCuenta() {
    for (QLineEdit* c : {txtEntidad, txtOficina, txtDC, txtNumCuenta}) c->clear();
}

// The entity rule; false when it emptied the account (the change handling ends there).
bool FrmMantenimientoTalones::ReglaEntidad() {
    const QString entidad = txtEntidad->text().trimmed();
    const bool oe = EsOE(mstrTipoRemesa);
    // The rule waits for a full four-character entity and is skipped while mblnCargando is set, so
    // loaded data is never refused here. On an OE remittance only kCorvanta is refused; on any
    // other type every entity except kCorvanta is refused.
    if (entidad.size() == 4 && !mblnCargando && (oe ? entidad == kCorvanta : entidad != kCorvanta)) {
        MsgBox(oe ? QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo 'Otras Entidades'.")
                  : QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo Corvanta."),
               MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
        // The whole account is emptied, not just the entity. The false return stops CuentaCambiada
        // before it copies the entity to its mirror box or recomputes the IBAN.
        VaciarCuenta();
        txtEntidad->setFocus();
        return false;
    }
    // The bank name is looked up for any entity on an OE remittance, and only for kCorvanta
    // otherwise; an accepted kCorvanta on a non-OE remittance also locks the entity box. A shorter
    // entity clears the name. A four-character entity that matches neither case, possible only
    // while loading, leaves the label as it was.
    if (entidad.size() == 4 && (oe || entidad == kCorvanta)) {
        lblDescBanco->setText(CTalonesCtrl().GetNombreBanco(entidad));
        if (!oe && entidad == kCorvanta) txtEntidad->setReadOnly(true);
    } else if (entidad.size() != 4) {
        lblDescBanco->clear();
    }
    return true;
}

// Takes the box that changed. Only the entity, office and number have mirror boxes, the DC has
// none. The IBAN labels and the client lookup then run whichever box changed. An AppError from the
// lookups is shown to the user rather than leaving the change handler.
void FrmMantenimientoTalones::CuentaCambiada(QLineEdit* caja) {
    try {
        if (caja == txtEntidad) {
            if (!ReglaEntidad()) return;
            txtEntidadBis->setText(txtEntidad->text().trimmed());
        } else if (caja == txtOficina) {
            txtOficinaBis->setText(txtOficina->text().trimmed());
        } else if (caja == txtNumCuenta) {
            txtNumCuentaBis->setText(txtNumCuenta->text());
        }
        MuestraIBAN();
        // The client is searched only when the control digits match. Otherwise the client key is
        // cleared, unless mblnClaveResuelta says it was already resolved.
        if (blnCalculaDC()) BuscaClienteCuenta();
        else if (!mblnClaveResuelta) txtClaveCli->clear();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

bool FrmMantenimientoTalones::blnCalculaDC() const {
    const QString e = txtEntidad->text().trimmed(), o = txtOficina->text().trimmed(), dc = txtDC->text().trimmed(),
                  n = txtNumCuenta->text().trimmed();
    // Every part must be present and exactly 4, 4, 2 and 10 characters long. A 9-digit number, for
    // example, returns false before anything is computed.
    if (e.isEmpty() || o.isEmpty() || dc.isEmpty() || n.isEmpty()) return false;
    if (e.size() != 4 || o.size() != 4 || dc.size() != 2 || n.size() != 10) return false;
    // A pasted or read character that is not a digit never makes a valid account.
    if (!SoloDigitos(e + o + dc + n)) return false;
    return dc == CalcularDC(e + o, n);
}

void FrmMantenimientoTalones::BuscaClienteCuenta() {
    const QString cuenta = CuentaTecleada();
    // Both conditions are needed: the account must exist and at least one client must hold it.
    // With several clients the first in the list is written, and mblnClienteDeCuenta marks the
    // client as coming from the account.
    if (!CTalonesCtrl().ExisteCuenta(cuenta)) return;
    const QStringList clientes = CClientesCtrl().ClientesCuenta(cuenta);
    if (clientes.isEmpty()) return;
    mblnClienteDeCuenta = true;
    EscribirCliente(clientes.first());
}

void FrmMantenimientoTalones::MuestraIBAN() {
    const QString e = txtEntidad->text().trimmed(), o = txtOficina->text().trimmed(), dc = txtDC->text().trimmed(),
                  n = txtNumCuenta->text().trimmed();
    // lblIBAN is touched only when all four parts have their full length. While any box is short
    // it keeps its previous text. A failing CalcularDCIBAN leaves it empty.
    if (e.size() == 4 && o.size() == 4 && dc.size() == 2 && n.size() == 10) {
        // The IBAN check digits exist only for digits: otherwise nothing computed is shown.
        QString iban;
        if (SoloDigitos(e + o + dc + n)) {
            try {
                iban = CalcularDCIBAN(e + o + dc + n);
            } catch (const AppError&) {
            }
        }
        lblIBAN->setText(iban);
    }
    lblDatosIBAN[0]->setText(txtEntidad->text());
    lblDatosIBAN[1]->setText(txtOficina->text());
    // The labels use the untrimmed texts and regroup the account in blocks of four. For example,
    // DC "06" and number "1234567890" show "0612", "3456" and "7890".
    const QString num = txtNumCuenta->text();
    if (!num.isEmpty()) {
        lblDatosIBAN[2]->setText(txtDC->text() + num.left(2));
        lblDatosIBAN[3]->setText(num.mid(2, 4));
        lblDatosIBAN[4]->setText(num.mid(6, 4));
    } else {
        lblDatosIBAN[2]->setText(txtDC->text());
        lblDatosIBAN[3]->clear();
        lblDatosIBAN[4]->clear();
    }
}

// --- Amount, number, code ---------------------------------------------------------------------

void FrmMantenimientoTalones::ImporteCambiado() {
    const QString texto = txtNumImporte->text();
    if (texto.isEmpty()) {
        txtImporteBis->clear();
        lblLetImporte->clear();
        return;
    }
    // The amount is handled in whole cents. The mirror box uses the grouped "#,##0.#0" format. The
    // words are built from the plain "#0.##" form and uppercased, and the words label is cleared
    // if that conversion throws.
    const auto centimos = CentimosDeTexto(texto);
    if (!centimos) {  // not a number: nothing computed is shown
        txtImporteBis->setText(texto.trimmed());
        lblLetImporte->clear();
        return;
    }
    txtImporteBis->setText(FormatoCentimos(*centimos, QStringLiteral("#,##0.#0")).trimmed());
    try {
        lblLetImporte->setText(ImporteEnLetra(FormatoCentimos(*centimos, QStringLiteral("#0.##")), 0, 2, QStringLiteral("euro"),
                                              QString::fromUtf8("céntimo"), true, true)
                                   .toUpper()
                                   .trimmed());
    } catch (const AppError&) {
        lblLetImporte->clear();
    }
}

void FrmMantenimientoTalones::NumDocCambiado() {
    txtNumDocBis->setText(txtNumDoc->text());
    // The focus is pulled to the box and the move runs only while Accept is enabled and the window
    // is not being emptied (m_enVaciado). Reaching 7 characters moves on one field.
    if (CmdxAceptar->isEnabled() && !m_enVaciado) {
        if (!txtNumDoc->hasFocus()) txtNumDoc->setFocus();
        if (txtNumDoc->text().size() == 7) Avanzar();
    }
}

void FrmMantenimientoTalones::LimpiarOpciones() {
    // A checked auto-exclusive radio button ignores setChecked(false) in Qt, so exclusivity is
    // switched off around the uncheck and then restored.
    for (QRadioButton* o : {optAlPortador, optOtros}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void FrmMantenimientoTalones::PonerTapa(EstadoTapaFecha estado) {
    // The state is stored first because AplicarFamilia and dtpFecha_DropDown decide by m_tapa. The
    // cover spans the date box minus the drop button's width (scroll bar extent + 4), so the
    // button stays reachable. qMax keeps the width from going negative on a narrow box, and raise
    // puts the cover above the date edit.
    m_tapa = estado;
    if (estado == EstadoTapaFecha::Oculta) {
        picTapaFecha->hide();
        return;
    }
    QPalette pal = picTapaFecha->palette();
    // Caption-text colour: a date is required; the border colour: the code takes none.
    pal.setColor(QPalette::Window, estado == EstadoTapaFecha::FechaPendiente ? QColor(0, 0, 0) : QColor(212, 208, 200));
    picTapaFecha->setPalette(pal);
    const int boton = dtpFecha->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    picTapaFecha->setGeometry(0, 0, qMax(0, dtpFecha->width() - boton), dtpFecha->height());
    picTapaFecha->show();
    picTapaFecha->raise();
}

void FrmMantenimientoTalones::AplicarFamilia() {
    const QString codigo = cboCodDoc->currentText();
    // A code shorter than 2 characters gives an empty family. A family with a due date resets the
    // date to today and shows the pending cover unless it is hidden. The bearer family checks
    // optAlPortador and locks both options. The 45-day family clears and locks them. Any other
    // dated family lets the user choose. Without a date, the date box, cover and options are all
    // set to the undated state.
    const QString familia = codigo.size() >= 2 ? ReglasDocumento::Familia(codigo) : QString();
    const bool conFecha = ReglasDocumento::ConVencimiento(familia);
    if (conFecha) {
        dtpFecha->setEnabled(true);
        dtpFecha->setDate(FechaHoy());
        if (m_tapa != EstadoTapaFecha::Oculta) PonerTapa(EstadoTapaFecha::FechaPendiente);
        if (familia == ReglasDocumento::FamiliaAlPortador) {
            optAlPortador->setEnabled(true);
            optAlPortador->setChecked(true);
            optAlPortador->setEnabled(false);
            optOtros->setEnabled(false);
        } else if (ReglasDocumento::EsPlazo45(familia)) {
            LimpiarOpciones();
            optAlPortador->setEnabled(false);
            optOtros->setEnabled(false);
        } else {
            optAlPortador->setEnabled(true);
            optOtros->setEnabled(true);
        }
    } else {
        dtpFecha->setEnabled(false);
        PonerTapa(EstadoTapaFecha::SinFecha);
        LimpiarOpciones();
        optAlPortador->setEnabled(false);
        optOtros->setEnabled(false);
    }
}

void FrmMantenimientoTalones::CodDocCambiado() {
    txtCodDocBis->setText(cboCodDoc->currentText());
    AplicarFamilia();
    // The hasFocus check means only a code typed into the combo, reaching 4 characters, moves on.
    if (CmdxAceptar->isEnabled() && cboCodDoc->currentText().size() == 4 && cboCodDoc->hasFocus()) Avanzar();
}

void FrmMantenimientoTalones::cboCodDoc_Click() {
    // Only a choice from the list counts (an editable combo also reports one when it loses
    // the focus with a text of the list).
    if (!m_eleccionLista) return;
    // The flag is reset so a later signal without a new list choice is ignored. The choice then
    // puts the caret at the end, returns the focus to the combo and counts as a change.
    m_eleccionLista = false;
    txtCodDocBis->setText(cboCodDoc->currentText());
    AplicarFamilia();
    cboCodDoc->lineEdit()->setCursorPosition(cboCodDoc->currentText().size());
    cboCodDoc->setFocus();
    MarcarCambio();
}

void FrmMantenimientoTalones::ChkDocumentoCambiado() {
    if (CmdxAceptar->isEnabled() && txtChkDocumento->text().size() == txtChkDocumento->maxLength() &&
        txtChkDocumento->hasFocus())
        Avanzar();
}

void FrmMantenimientoTalones::ChkCodDocCambiado() {
    // Moves two steps instead of one when dtpFecha is disabled.
    if (CmdxAceptar->isEnabled() && txtChkCodDoc->text().size() == txtChkCodDoc->maxLength() && txtChkCodDoc->hasFocus())
        Avanzar(dtpFecha->isEnabled() ? 1 : 2);
}

void FrmMantenimientoTalones::dtpFecha_DropDown() {
    // Opening the calendar hides only a pending-date cover; the SinFecha cover stays.
    if (m_tapa == EstadoTapaFecha::FechaPendiente) PonerTapa(EstadoTapaFecha::Oculta);
}
