/*
 * Dialog that creates a company or edits the stored data of one, depending on strMotivo. The
 * constructor builds seven length-limited boxes, a check box the user cannot change, and two
 * buttons. Form_Load calls CargarEmpresa, which resets the boxes and, when modifying, fills them
 * from COrdenantesCtrl and keeps the read snapshot in m_leida. Accept runs four steps in order:
 * the mode's existence check on the typed key, field validation, the controller's own check, and
 * then Updateordenante with the snapshot. The dialog closes as accepted only when that write
 * succeeds. Every AppError is shown here and never passes out of the dialog.
 */
#include "companies/frmAnadirEmpresa.h"

#include "base/AppError.h"
#include "app/DigitosControl.h"
#include "app/MessageService.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/HerramientasVentana.h"
#include "companies/COrdenantesCtrl.h"
#include "companies/COrdenantesDB.h"
#include "app/ui/MostrarRechazo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Empresas");

// Every notice of this window is an information box with a single Ok button and the title
// "Empresas".
void Aviso(const QString& texto) { MsgBox(texto, MsgButtons::Ok, MsgIcon::Information, kTitulo); }

// The box is owned by padre, so Qt deletes it with the window; the maximum length caps typing, for
// example nine characters for the CIF.
QLineEdit* Caja(QWidget* padre, const char* nombre, int maximo) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setMaxLength(maximo);
    return t;
}

}  // namespace

frmAnadirEmpresa::frmAnadirEmpresa(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmAñadirEmpresa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Añadir empresa"));

    txtCIF = Caja(this, "txtCIF", 9);
    txtNombre = Caja(this, "txtNombre", 35);
    txtPlaza = Caja(this, "txtPlaza", 36);
    txtNumero = Caja(this, "txtNumero", 5);
    txtLocalidad = Caja(this, "txtLocalidad", 36);
    txtRepresentante = Caja(this, "txtRepresentante", 36);
    txtDomicilio = Caja(this, "txtDomicilio", 36);
    AplicarSoloNumeros(txtNumero);

    ChkImportado = new QCheckBox(QStringLiteral("Importado"), this);
    ChkImportado->setObjectName(QStringLiteral("ChkImportado"));
    // The user can never toggle it: only CargarEmpresa sets it from the stored company, and the
    // save sends its state back unchanged.
    ChkImportado->setEnabled(false);

    cmdxAceptarEleccion = new BotonComando(QStringLiteral("&Aceptar"), this);
    cmdxAceptarEleccion->setObjectName(QStringLiteral("cmdxAceptarEleccion"));
    cmdxCancelar = new BotonComando(QStringLiteral("&Cancelar"), this);
    cmdxCancelar->setObjectName(QStringLiteral("cmdxCancelar"));

    const QFontMetrics fm(font());
    // The width of 'M' serves as a wide-character unit. The CIF box gets at least nine of them,
    // and the number box is capped at six zeros plus 16 pixels for its frame.
    const int caracter = fm.horizontalAdvance(QLatin1Char('M'));
    txtCIF->setMinimumWidth(caracter * 9);
    txtNumero->setMaximumWidth(fm.horizontalAdvance(QStringLiteral("000000")) + 16);

    auto* campos = new QGridLayout;
    campos->setHorizontalSpacing(10);
    int fila = 0;
    // The lambda captures fila by reference and puts the label in column 0 of the current row. The
    // caller adds the matching field with fila++, so a label and its field share a row and the
    // next pair moves down one.
    auto etiqueta = [&](const QString& texto, const char* nombre, QLineEdit* caja) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setBuddy(caja);
        campos->addWidget(l, fila, 0);
    };
    etiqueta(QStringLiteral("CIF :"), "lblCIF", txtCIF);
    auto* filaCif = new QHBoxLayout;
    filaCif->addWidget(txtCIF);
    filaCif->addSpacing(20);
    filaCif->addWidget(ChkImportado);
    filaCif->addStretch(1);
    // The post-increment places the CIF row at row 0 and moves the next label to row 1.
    campos->addLayout(filaCif, fila++, 1);
    etiqueta(QStringLiteral("Nombre :"), "lblNombre", txtNombre);
    campos->addWidget(txtNombre, fila++, 1);
    etiqueta(QStringLiteral("Plaza :"), "lblPlaza", txtPlaza);
    campos->addWidget(txtPlaza, fila++, 1);
    etiqueta(QStringLiteral("Número :"), "lblNumero", txtNumero);
    campos->addWidget(txtNumero, fila++, 1, Qt::AlignLeft);
    etiqueta(QStringLiteral("Localidad :"), "lblLocalidad", txtLocalidad);
    campos->addWidget(txtLocalidad, fila++, 1);
    etiqueta(QStringLiteral("Representante :"), "lblRepresentante", txtRepresentante);
    campos->addWidget(txtRepresentante, fila++, 1);
    etiqueta(QStringLiteral("Domicilio Representante :"), "lblDomicilio", txtDomicilio);
    campos->addWidget(txtDomicilio, fila++, 1);
    campos->setColumnStretch(1, 1);
    txtNombre->setMinimumWidth(caracter * 26);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdxAceptarEleccion);
    botones->addWidget(cmdxCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addSpacing(8);
    principal->addLayout(botones);
    // The dialog takes its layout's size hint as a fixed size, so it cannot be resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtCIF, txtNombre);
    setTabOrder(txtNombre, txtPlaza);
    setTabOrder(txtPlaza, txtNumero);
    setTabOrder(txtNumero, txtLocalidad);
    setTabOrder(txtLocalidad, txtRepresentante);
    setTabOrder(txtRepresentante, txtDomicilio);
    setTabOrder(txtDomicilio, cmdxAceptarEleccion);
    setTabOrder(cmdxAceptarEleccion, cmdxCancelar);

    connect(cmdxAceptarEleccion, &QPushButton::clicked, this, &frmAnadirEmpresa::cmdxAceptarEleccion_Click);
    // Cancel closes the dialog without any write.
    connect(cmdxCancelar, &QPushButton::clicked, this, &QDialog::reject);

    PrepararVentana();
}

void frmAnadirEmpresa::Form_Load() {
    CentrarFormulario(this);
    CargarEmpresa();
}

void frmAnadirEmpresa::CargarEmpresa() {
    // Cleared before the read, so a failed or empty read in MODIFICACION leaves no earlier
    // snapshot to save against.
    m_leida.reset();
    // All seven boxes are emptied and made writable, so in ALTA the dialog starts blank and every
    // field, the key included, is editable.
    for (QLineEdit* t : {txtCIF, txtNombre, txtPlaza, txtNumero, txtLocalidad, txtRepresentante, txtDomicilio}) {
        t->clear();
        t->setReadOnly(false);
    }
    ChkImportado->setChecked(false);
    // Only MODIFICACION goes on to read; any other value of strMotivo keeps the blank, editable
    // form.
    if (strMotivo != QLatin1String("MODIFICACION")) return;
    // The key is locked while modifying: the company being edited is the one named by strCIF.
    txtCIF->setReadOnly(true);
    try {
        const std::optional<DatosEmpresa> d = COrdenantesCtrl().LoadDatosordenante(strCIF);
        // When no company is stored under strCIF, the boxes stay empty and m_leida stays unset.
        if (d) {
            txtCIF->setText(d->txtCIF);
            txtNombre->setText(d->txtNombre);
            txtPlaza->setText(d->txtPlaza);
            txtLocalidad->setText(d->txtLocalidad);
            txtNumero->setText(d->txtNumero);
            txtRepresentante->setText(d->txtRepresentante);
            txtDomicilio->setText(d->txtDomicilio);
            ChkImportado->setChecked(d->ChkImportado);
            m_leida = d->leida;
        }
    } catch (const AppError& e) {
        // The error is shown and the method still goes on to set the name lock and the focus
        // below.
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
    }
    // The name of a company that came from the import file is kept as imported.
    txtNombre->setReadOnly(ChkImportado->isChecked());
    // The focus goes to the first box the user can edit.
    if (txtNombre->isReadOnly()) txtPlaza->setFocus();
    else txtNombre->setFocus();
}

void frmAnadirEmpresa::cmdxAceptarEleccion_Click() {
    // With any other mode, Accept does nothing.
    if (strMotivo != QLatin1String("ALTA") && strMotivo != QLatin1String("MODIFICACION")) return;
    try {
        // Existeordenante is asked about the typed key. ALTA stops when the key is stored,
        // MODIFICACION stops when it is not, and a read error is shown and also stops.
        if (RechazoDelModo(COrdenantesDB().Existeordenante(txtCIF->text()))) return;
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
        return;
    }
    if (!blnValidarDatosEmpresa()) return;
    // r keeps the value Rechazado when blnGuardarEmpresa returns before Updateordenante runs, for
    // a check refusal or an error. Such a case reaches the generic notice in the last branch
    // below.
    ResultadoOrdenante r = ResultadoOrdenante::Rechazado;
    if (!blnGuardarEmpresa(r)) {
        // Another copy stored or deleted the company after the check above: the save's own
        // check, under the write lock, refused it.
        if (r == ResultadoOrdenante::EmpresaTomada || r == ResultadoOrdenante::SinEmpresa) {
            // The mode's refusal is reused: EmpresaTomada counts as a stored key, which refuses
            // ALTA, and SinEmpresa counts as a missing key, which refuses MODIFICACION. A result
            // that does not match the mode shows nothing.
            RechazoDelModo(r == ResultadoOrdenante::EmpresaTomada);
        } else if (r == ResultadoOrdenante::Cambiada) {
            // Another copy changed the company (its import, say): nothing was written; the
            // editor shows it as stored now, for the clerk to decide again.
            MostrarRechazo(COrdenantesCtrl::EmpresaCambiada(), this);
            // Reloading also renews m_leida, so the next Accept is compared against the company as
            // it is now stored.
            CargarEmpresa();
        } else {
            Aviso(QStringLiteral("Los datos no se guardaron correctamente"));
        }
        return;
    }
    // The dialog closes only after a successful write; the list reloads after exec returns in any
    // case.
    accept();
}

// Only two combinations refuse: ALTA with a stored key and MODIFICACION with a missing one. Every
// other combination returns false and shows nothing.
bool frmAnadirEmpresa::RechazoDelModo(bool existe) {
    QString texto;
    if (strMotivo == QLatin1String("ALTA") && existe)
        texto = QStringLiteral("No se puede dar de alta la empresa\r\nExiste una empresa con el mismo CIF/NIF en la Base de datos");
    else if (strMotivo == QLatin1String("MODIFICACION") && !existe)
        texto = COrdenantesCtrl::EmpresaNoExisteAlModificar().texto;
    else
        return false;
    Aviso(texto);
    txtCIF->setFocus();
    return true;
}

bool frmAnadirEmpresa::blnValidarDatosEmpresa() {
    try {
        // A key that is empty or made only of spaces is refused before any format check.
        if (txtCIF->text().trimmed().isEmpty()) {
            Aviso(QStringLiteral("Debe introducir un CIF para la empresa"));
            txtCIF->setFocus();
            return false;
        }
        const QString cif = txtCIF->text();
        // Both checks run on the raw text, and passing either one accepts the key; a value that is
        // a valid NIF but not a valid CIF is accepted.
        const bool blnCIF = blnValidarCIF(cif);
        const bool blnNIF = blnValidarNIF(cif);
        if (!blnCIF && !blnNIF) {
            Aviso(QStringLiteral("El CIF introducido no es valido"));
            txtCIF->setFocus();
            return false;
        }
        // The key is uppercased only after it passes, so the saved key is always in upper case.
        txtCIF->setText(txtCIF->text().toUpper());
        // The name is the only other required field; plaza, number, locality, representative and
        // address may stay empty.
        if (txtNombre->text().trimmed().isEmpty()) {
            Aviso(QStringLiteral("Debe introducir un nombre para la empresa"));
            txtNombre->setFocus();
            return false;
        }
        return true;
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
        return false;
    }
}

bool frmAnadirEmpresa::blnGuardarEmpresa(ResultadoOrdenante& resultado) {
    try {
        DatosEmpresa d;
        d.txtCIF = txtCIF->text();
        d.txtNombre = txtNombre->text();
        d.txtPlaza = txtPlaza->text();
        d.txtLocalidad = txtLocalidad->text();
        d.txtNumero = txtNumero->text();
        d.txtRepresentante = txtRepresentante->text();
        d.txtDomicilio = txtDomicilio->text();
        d.ChkImportado = ChkImportado->isChecked();
        d.strMotivo = strMotivo;
        d.lngIdAdministrador = lngIdAdministrador;
        // The snapshot of the company as the boxes were filled from it travels with the data. The
        // caller handles a Cambiada result by reloading.
        d.leida = m_leida;
        COrdenantesCtrl ctrl;
        // A refusal from the check is shown through Aceptada, and resultado keeps the value the
        // caller gave it.
        if (!Aceptada(ctrl.ComprobarEmpresa(d), this)) return false;
        resultado = ctrl.Updateordenante(d);
        // The key box is refilled from d after the update, so it shows the key as the save left
        // it.
        txtCIF->setText(d.txtCIF);
        // The result converts to true only for a successful write.
        return bool(resultado);
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information);
        return false;
    }
}
