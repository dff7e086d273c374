/*
 * A fixed dialog that creates a remittance or edits a stored one. The opener sets PIdRemesa and
 * PTipoRemesa and calls Cargar; CargarDatos either clears the form or fills it from
 * CRemesasCtrl().GetRemesa and keeps the copy it read in m_leida. Edits reach MarcarCambio, which
 * enables Aceptar; the flag m_cargando keeps the form's own filling from counting as an edit.
 * Aceptar validates the form, asks for confirmation and sends a DatosFormRemesa to
 * CRemesasCtrl().UpdateRemesa together with the read copy. After a save, a new form is cleared for
 * another entry and an edited one closes; AlGrabar gets the type code either way.
 */
#include "remittances/FrmMantenimientoRemesas.h"

#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/HerramientasVentana.h"
#include "base/AppError.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/DatosFormularioRemesa.h"

#include <QButtonGroup>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {
// Index i is the code of OptTipoRemesa[i] and the value of opcionTipo; FijarTipo, TipoElegido,
// loading and saving all translate through this table.
const char* const kCodigos[4] = {"QVT", "QVN", "OET", "OEN"};
}

// The remittance as the load read it; a save of a stored remittance passes it as rem.leida, so a
// change made meanwhile by another copy is refused.
struct FrmMantenimientoRemesas::Leida {
    std::optional<Remesa> remesa;
};

FrmMantenimientoRemesas::FrmMantenimientoRemesas(QWidget* parent) : VentanaVTL(parent) {
    MarcarCargada();  // the opener loads it with Cargar()
    setObjectName(QStringLiteral("FrmMantenimientoRemesas"));
    setProperty("Tag", QStringLiteral("0047"));
    setWindowTitle(Recurso(47));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    TxtDescRemesa = new QLineEdit(this);
    TxtDescRemesa->setObjectName(QStringLiteral("TxtDescRemesa"));
    TxtDescRemesa->setMaxLength(50);
    LblDescRemesa = NuevaEtiqueta(this, "LblDescRemesa", "0042", Recurso(42), TxtDescRemesa);
    dtpFEmision = new CajaFecha(this);
    dtpFEmision->setObjectName(QStringLiteral("dtpFEmision"));
    dtpFEmision->setCalendarPopup(true);
    // Qt reads 'm' as minutes and 'M' as months, so a format such as "dd/mm/yyyy" becomes
    // "dd/MM/yyyy".
    dtpFEmision->setDisplayFormat(QString(gstrFormatoFecha).replace(QLatin1Char('m'), QLatin1Char('M')));
    lblFEmision = NuevaEtiqueta(this, "lblFEmision", "1277", Recurso(1277), dtpFEmision);

    FraTipoRemesa = new QGroupBox(Recurso(1272), this);
    FraTipoRemesa->setObjectName(QStringLiteral("FraTipoRemesa"));
    FraTipoRemesa->setProperty("Tag", QStringLiteral("1272"));
    auto* tipos = new QVBoxLayout(FraTipoRemesa);
    // Caption resources in the same index order as kCodigos.
    const int codigos[4] = {1204, 1205, 1273, 1274};
    auto* grupo = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        OptTipoRemesa[i] = new QRadioButton(FraTipoRemesa);
        OptTipoRemesa[i]->setObjectName(QStringLiteral("OptTipoRemesa(%1)").arg(i));
        OptTipoRemesa[i]->setProperty("Index", i);
        OptTipoRemesa[i]->setText(Recurso(codigos[i]) + QLatin1Char(' ') + gstrImporteTruncable + QStringLiteral(" €"));
        grupo->addButton(OptTipoRemesa[i], i);
    }
    // Other banks first, as in the main tree.
    for (int i : {2, 3, 0, 1}) tipos->addWidget(OptTipoRemesa[i]);

    fraUnApunte = new QFrame(this);
    fraUnApunte->setObjectName(QStringLiteral("fraUnApunte"));
    fraUnApunte->setFrameShape(QFrame::StyledPanel);
    txtImporte = new QLineEdit(fraUnApunte);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    txtImporte->setMaxLength(16);
    txtImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblImporte = NuevaEtiqueta(fraUnApunte, "lblImporte", "0590", Recurso(590), txtImporte);
    txtReferencia16 = new QLineEdit(fraUnApunte);
    txtReferencia16->setObjectName(QStringLiteral("txtReferencia16"));
    txtReferencia16->setMaxLength(16);
    lblReferencia16 = NuevaEtiqueta(fraUnApunte, "lblReferencia16", "1275", Recurso(1275), txtReferencia16);
    txtReferencia12 = new QLineEdit(fraUnApunte);
    txtReferencia12->setObjectName(QStringLiteral("txtReferencia12"));
    txtReferencia12->setMaxLength(12);
    lblReferencia12 = NuevaEtiqueta(fraUnApunte, "lblReferencia12", "1276", Recurso(1276), txtReferencia12);
    auto* apunte = new QGridLayout(fraUnApunte);
    apunte->addWidget(lblImporte, 0, 0);
    apunte->addWidget(txtImporte, 0, 1);
    apunte->addWidget(lblReferencia16, 1, 0);
    apunte->addWidget(txtReferencia16, 1, 1);
    apunte->addWidget(lblReferencia12, 2, 0);
    apunte->addWidget(txtReferencia12, 2, 1);

    // Hidden holder of the key as text; "0" marks a new remittance for Aceptar and DatosCambiados.
    lblIdRemesa = new QLabel(QStringLiteral("0"), this);
    lblIdRemesa->setObjectName(QStringLiteral("lblIdRemesa"));
    lblIdRemesa->setVisible(false);
    cmdXAceptar = NuevoBoton(this, "cmdXAceptar", "0001", Recurso(1));
    cmdXCancelar = NuevoBoton(this, "cmdXCancelar", "0002", Recurso(2));
    // Aceptar stays disabled until MarcarCambio enables it.
    cmdXAceptar->setEnabled(false);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(LblDescRemesa, 0, 0);
    rejilla->addWidget(lblFEmision, 0, 1);
    rejilla->addWidget(TxtDescRemesa, 1, 0);
    rejilla->addWidget(dtpFEmision, 1, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(FraTipoRemesa);
    abajo->addWidget(fraUnApunte, 1);
    rejilla->addLayout(abajo, 2, 0, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdXAceptar);
    botones->addWidget(cmdXCancelar);
    rejilla->addLayout(botones, 3, 0, 1, 2);
    // Wide enough for about 52 average characters, so the 50 the box allows fit.
    TxtDescRemesa->setMinimumWidth(fontMetrics().averageCharWidth() * 52);

    QWidget* orden[] = {TxtDescRemesa, dtpFEmision, OptTipoRemesa[2], OptTipoRemesa[3], OptTipoRemesa[0],
                        OptTipoRemesa[1], txtImporte, txtReferencia16, txtReferencia12, cmdXAceptar, cmdXCancelar};
    // Chains each control to the next; the options follow their visual order 2, 3, 0, 1.
    for (size_t i = 0; i + 1 < std::size(orden); ++i) setTabOrder(orden[i], orden[i + 1]);

    AplicarTeclaImporte(txtImporte, 10, 2);
    // Keys mark a change as they are pressed (seen before the amount filter, which may refuse
    // them); text that arrives otherwise (paste, drag and drop) marks it when the text changes.
    for (QWidget* caja : std::initializer_list<QWidget*>{TxtDescRemesa, txtReferencia16, txtReferencia12, txtImporte, dtpFEmision})
        caja->installEventFilter(this);
    for (QLineEdit* caja : {TxtDescRemesa, txtReferencia16, txtReferencia12, txtImporte})
        connect(caja, &QLineEdit::textEdited, this, [this] { MarcarCambio(); });
    connect(dtpFEmision, &QDateEdit::dateChanged, this, [this] { MarcarCambio(); });
    for (QRadioButton* o : OptTipoRemesa)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // mblnPVez stays true for a new remittance, so picking its type alone does not mark a
            // change. A stored remittance has its type frame disabled.
            if (on && !mblnPVez) MarcarCambio();
        });
    connect(cmdXAceptar, &QPushButton::clicked, this, [this] { cmdXAceptar_Click(); });
    // Cancel rejects at once, without looking at mblnCambios.
    connect(cmdXCancelar, &QPushButton::clicked, this, &QDialog::reject);
    PrepararVentana();
    rejilla->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog
}

FrmMantenimientoRemesas::~FrmMantenimientoRemesas() = default;

void FrmMantenimientoRemesas::MarcarCambio() {
    // m_cargando is true while Limpiar and CargarDatos fill the controls, so their setText,
    // setDate and toggles mark nothing.
    if (m_cargando) return;
    mblnCambios = true;
    cmdXAceptar->setEnabled(true);
}

void FrmMantenimientoRemesas::Limpiar() {
    // The rollback restores the earlier value, so a call from inside CargarDatos leaves the flag
    // true until CargarDatos ends.
    QScopedValueRollback<bool> guarda(m_cargando, true);
    for (QLineEdit* caja : {TxtDescRemesa, txtImporte, txtReferencia16, txtReferencia12}) caja->clear();
    // Today passes Validar's not-before-today check.
    dtpFEmision->setDate(QDate::currentDate());
    // An empty code matches no entry, so every option is unchecked.
    FijarTipo(QString());
}

void FrmMantenimientoRemesas::FijarTipo(const QString& codigo) {
    // Exclusivity off while no option is to be on.
    auto* grupo = OptTipoRemesa[0]->group();
    // An exclusive group does not let its checked button be unchecked, so clearing every option
    // needs exclusivity off.
    if (grupo) grupo->setExclusive(false);
    for (int i = 0; i < 4; ++i) OptTipoRemesa[i]->setChecked(codigo == QLatin1String(kCodigos[i]));
    if (grupo) grupo->setExclusive(true);
}

QString FrmMantenimientoRemesas::TipoElegido() const {
    for (int i = 0; i < 4; ++i)
        if (OptTipoRemesa[i]->isChecked()) return QString::fromLatin1(kCodigos[i]);
    // Empty when no option is checked; Aceptar then refuses to save.
    return {};
}

bool FrmMantenimientoRemesas::Cargar() {
    // False when the stored remittance is gone or unreadable; the dialog is not to be shown then.
    if (!CargarDatos()) return false;
    TxtDescRemesa->setFocus();
    adjustSize();
    // Centres the dialog on the parent's window.
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    return true;
}

bool FrmMantenimientoRemesas::CargarDatos() {
    // Only a successful load of a stored remittance clears mblnPVez.
    mblnPVez = true;
    QScopedValueRollback<bool> guarda(m_cargando, true);
    try {
        if (PIdRemesa == 0) {
            Limpiar();
            lblIdRemesa->setText(QStringLiteral("0"));
        } else {
            Rechazo rechazo;
            const std::optional<DatosFormRemesa> r =
                CRemesasCtrl().GetRemesa(RemesaMostrada{PIdRemesa, gstrIdOrdenante, PTipoRemesa}, &rechazo);
            if (!r) {
                // Records that the remittance no longer exists.
                m_noExiste = true;
                MsgBox(rechazo.texto, MsgButtons::Ok, rechazo.icono, rechazo.titulo);
                return false;
            }
            m_leida = std::make_unique<Leida>(Leida{r->leida});
            lblIdRemesa->setText(r->idRemesa);
            TxtDescRemesa->setText(r->descripcion);
            // A stored invalid date is shown as today.
            dtpFEmision->setDate(r->fEmision.isValid() ? r->fEmision : QDate::currentDate());
            // A type index outside 0..3 leaves the options as they were.
            if (r->opcionTipo >= 0 && r->opcionTipo < 4) FijarTipo(QString::fromLatin1(kCodigos[r->opcionTipo]));
            txtImporte->setText(r->importe);
            txtReferencia12->setText(r->referencia12);
            txtReferencia16->setText(r->referencia16);
            // A stored remittance keeps its type.
            FraTipoRemesa->setEnabled(false);
            mblnPVez = false;
        }
    } catch (const AppError& e) {
        MsgBox(QStringLiteral("%1 %2").arg(e.Number).arg(e.Description), MsgButtons::Ok, MsgIcon::Exclamation, CargarRecurso(11202));
        // A stored remittance that could not be read is not shown: its empty form would save
        // a new remittance.
        if (PIdRemesa != 0) return false;
    }
    // Whatever was loaded is the baseline, so nothing counts as changed yet.
    mblnCambios = false;
    cmdXAceptar->setEnabled(false);
    return true;
}

bool FrmMantenimientoRemesas::eventFilter(QObject* obj, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (obj == dtpFEmision) {
            // Any typed key and Delete mark a change.
            if (k->key() == Qt::Key_Delete || (!k->text().isEmpty() && k->key() != Qt::Key_Escape &&
                                                k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab))
                MarcarCambio();
        } else if (auto* caja = qobject_cast<QLineEdit*>(obj)) {
            // Delete in a box with text, and every typed key (Enter included, and a key the
            // amount filter refuses) but Backspace in an empty box.
            if (k->key() == Qt::Key_Delete) {
                // Delete or Backspace in an empty box changes nothing, so neither marks a change
                // there.
                if (!caja->text().isEmpty()) MarcarCambio();
            } else if (k->key() == Qt::Key_Backspace) {
                if (!caja->text().isEmpty()) MarcarCambio();
            } else if (!k->text().isEmpty() && k->key() != Qt::Key_Escape && k->key() != Qt::Key_Tab &&
                       k->key() != Qt::Key_Backtab) {
                MarcarCambio();
            }
        }
    }
    // On focus in the amount is rewritten as a plain number for editing; on focus out it is
    // rewritten in the grouped pattern. Group separators are removed first, so a grouped text
    // parses again.
    if (obj == txtImporte && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const QString texto = txtImporte->text().trimmed();
        if (!texto.isEmpty()) {
            try {
                QString limpio = texto;
                limpio.remove(SeparadorGrupos());
                const double valor = ConvertirNumero(limpio, SeparadorDecimal());
                txtImporte->setText(Formato(valor, event->type() == QEvent::FocusIn ? QStringLiteral("#0.#0")
                                                                                      : QStringLiteral("#,##0.#0")));
            } catch (const AppError&) {
                // An unreadable text is left as typed; Aceptar refuses it.
            }
        }
    }
    // The event always goes on; the filter never consumes it.
    return QDialog::eventFilter(obj, event);
}

void FrmMantenimientoRemesas::cmdXAceptar_Click() {
    if (!dtpFEmision->ConfirmarTecleo()) return;  // a typed date is saved only as a date
    // Read once, so validation and save use the same day.
    const QDate hoy = QDate::currentDate();
    if (Comprobacion r = DatosFormularioRemesa::Validar(TxtDescRemesa->text(), dtpFEmision->date(), hoy)) {
        MsgBox(r->texto, MsgButtons::Ok, r->icono, r->titulo);
        if (r->campo == QLatin1String("TxtDescRemesa")) {
            // A blank description is emptied before it takes the focus.
            if (TxtDescRemesa->text().trimmed().isEmpty()) TxtDescRemesa->clear();
            TxtDescRemesa->setFocus();
        }
        return;
    }
    // Any answer but Yes leaves the form as it is.
    if (MsgBox(Recurso(92) + QStringLiteral("\r\n") + Recurso(51), MsgButtons::YesNo, MsgIcon::Question,
               CargarRecurso(11202)) != MsgAnswer::Yes)
        return;
    try {
        DatosFormRemesa rem;
        rem.idRemesa = lblIdRemesa->text();
        rem.descripcion = TxtDescRemesa->text();
        rem.fEmision = dtpFEmision->date();
        const QString tipo = TipoElegido();
        // -1 until a code matches; a match sets the index of the checked option.
        rem.opcionTipo = -1;
        for (int i = 0; i < 4; ++i)
            if (tipo == QLatin1String(kCodigos[i])) rem.opcionTipo = i;
        // A remittance without type cannot be stored.
        if (rem.opcionTipo < 0) throw AppError(5, Recurso(7925), QStringLiteral("CRemesasCtrl.UpdateRemesa"));
        // Only the decimal separator is left in the amount text sent to the save.
        rem.importe = txtImporte->text().trimmed().remove(SeparadorGrupos());
        rem.referencia16 = txtReferencia16->text();
        rem.referencia12 = txtReferencia12->text();
        // A key text of "0", or one that reads as no positive number, is saved as a new
        // remittance.
        const bool nueva = !(Val(rem.idRemesa) > 0);
        // The read copy goes only with a stored remittance, so the save can compare the stored
        // values against it.
        if (!nueva && m_leida) rem.leida = m_leida->remesa;
        Rechazo r;
        // 0 means nothing was written, and r holds the refusal.
        if (CRemesasCtrl().UpdateRemesa(rem, gstrIdOrdenante, hoy, &r) == 0) {
            MsgBox(r.texto, MsgButtons::Ok, r.icono, r.titulo);
            // A new one: its company is gone, or the store gave up on a key taken by other
            // copies; the data is kept.
            if (nueva) return;
            // Another copy changed the remittance since it was loaded: nothing was written; the
            // form shows it as it is stored now, for the clerk to decide again.
            if (r.texto == CRemesasCtrl::RemesaCambiada().texto) {
                // The reload replaces m_leida with the current copy, so the next Aceptar compares
                // against what is stored now.
                if (CargarDatos()) {
                    TxtDescRemesa->setFocus();
                } else {  // gone too by now, or unreadable: told
                    // DatosCambiados then answers false while the dialog closes.
                    mblnCambios = false;
                    reject();
                }
                return;
            }
            // Another copy deleted the remittance (its key may name another one by now):
            // nothing was written, and there is nothing left to edit.
            m_noExiste = true;
            mblnCambios = false;
            reject();
            return;
        }
        // The new remittance is saved, and the form is cleared for another one with the same type
        // still chosen.
        if (nueva) {
            Limpiar();
            FijarTipo(tipo);
            mblnCambios = false;
            cmdXAceptar->setEnabled(false);
            TxtDescRemesa->setFocus();
            if (AlGrabar) AlGrabar(tipo);
        } else {
            mblnCambios = false;
            if (AlGrabar) AlGrabar(tipo);
            // An edited remittance closes the dialog after AlGrabar runs.
            accept();
        }
    } catch (const AppError& e) {
        MsgBox(QStringLiteral("%1 %2").arg(e.Number).arg(e.Description), MsgButtons::Ok, MsgIcon::Exclamation,
               CargarRecurso(11202));
    }
}

bool FrmMantenimientoRemesas::DatosCambiados() const {
    // Only a stored remittance can report changes; a new form ("0") never does.
    return mblnCambios && lblIdRemesa->text() != QLatin1String("0");
}

QString FrmMantenimientoRemesas::TituloCambios() const { return CargarRecurso(11202); }
