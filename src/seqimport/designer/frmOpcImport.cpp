/*
 * Builds the template designer's options dialog, fills it from the working options file, and on
 * Accept writes the boxes back to that file. The constructor lays out two columns: remittance type
 * thresholds and the decimal separator on the left, the order indicator and amount sign on the
 * right. CargarOpciones then loads the file, and MostrarDecimales decides whether the decimals row
 * shows. Accept asks for confirmation first. GuardarOpciones then gathers the ten values, checks
 * them with ComprobarOpciones and writes them with the current type labels. The dialog closes only
 * when the check and the write both succeed.
 */
#include "seqimport/designer/frmOpcImport.h"

#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/KitVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "seqimport/designer/ArchivosPlantilla.h"
#include "seqimport/designer/OpcionesPlantilla.h"


#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Builds a threshold caption from the resource text for the code, a space, the truncatable amount
// global and a euro sign, passed through TextoReglaEuro. With gstrImporteTruncable "3000", code
// 1273 yields its resource text followed by " 3000 €" before that call.
QString Umbral(int codigo) {
    return TextoReglaEuro(Recurso(codigo) + QLatin1Char(' ') + gstrImporteTruncable + QStringLiteral(" €"));
}
}  // namespace

frmOpcImport::frmOpcImport(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmOpcImport"));
    setProperty("Tag", QStringLiteral("1036"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A plain named line edit with no digit filter, so every box here accepts any text.
    auto caja = [this](QWidget* padre, const char* nombre) {
        auto* c = new QLineEdit(padre);
        c->setObjectName(QString::fromLatin1(nombre));
        (void)this;
        return c;
    };
    auto* raiz = new QVBoxLayout(this);
    raiz->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog, as large as its contents
    auto* columnas = new QHBoxLayout;

    auto* fraRemesas = new QGroupBox(this);
    fraRemesas->setObjectName(QStringLiteral("fraRemesas"));
    fraRemesas->setProperty("Tag", QStringLiteral("1037"));
    auto* vr = new QVBoxLayout(fraRemesas);
    auto* fraTipo = new QGroupBox(QStringLiteral("Tipo de Remesa"), fraRemesas);
    fraTipo->setObjectName(QStringLiteral("fraTipoRemesa"));
    auto* ft = new QFormLayout(fraTipo);
    txtOtrasEntMenor = caja(fraTipo, "txtOtrasEntMenor");
    txtOtrasEntMayor = caja(fraTipo, "txtOtrasEntMayor");
    txtQVMenor = caja(fraTipo, "txtQVMenor");
    txtQVMayor = caja(fraTipo, "txtQVMayor");
    // These labels get no resource code but a ready text from Umbral, so each caption carries the
    // current threshold. Each type's lower and higher boxes sit on consecutive rows.
    ft->addRow(NuevaEtiqueta(fraTipo, "lblOtrasEntMenor", nullptr, Umbral(1273), txtOtrasEntMenor), txtOtrasEntMenor);
    ft->addRow(NuevaEtiqueta(fraTipo, "lblOtrasEntMayor", nullptr, Umbral(1274), txtOtrasEntMayor), txtOtrasEntMayor);
    ft->addRow(NuevaEtiqueta(fraTipo, "lblQVMenor", nullptr, Umbral(1204), txtQVMenor), txtQVMenor);
    ft->addRow(NuevaEtiqueta(fraTipo, "lblQVMayor", nullptr, Umbral(1205), txtQVMayor), txtQVMayor);
    vr->addWidget(fraTipo);
    auto* fs = new QFormLayout;
    cmbSeparador = new QComboBox(fraRemesas);
    cmbSeparador->setObjectName(QStringLiteral("cmbSeparador"));
    // The combo is editable so that a separator outside the list can be typed, and NoInsert keeps
    // typed text out of the list. Clearing the edit text after addItems keeps an unset option
    // empty; without it the box would show ".".
    cmbSeparador->setEditable(true);
    cmbSeparador->setInsertPolicy(QComboBox::NoInsert);
    cmbSeparador->addItems({QStringLiteral("."), QStringLiteral(","), QStringLiteral(" ")});
    cmbSeparador->setEditText(QString());
    AplicarAutoCompletarCombo(cmbSeparador);
    txtNumDec = caja(fraRemesas, "txtNumDec");
    // Kept as a member because MostrarDecimales shows and hides it together with txtNumDec.
    lblNumDec = NuevaEtiqueta(fraRemesas, "lblNumDec", "1043", {}, txtNumDec);
    fs->addRow(NuevaEtiqueta(fraRemesas, "lblSeparador", "1042", {}, cmbSeparador), cmbSeparador);
    fs->addRow(lblNumDec, txtNumDec);
    vr->addLayout(fs);
    columnas->addWidget(fraRemesas);

    auto* derecha = new QVBoxLayout;
    auto* fraTalones = new QGroupBox(QStringLiteral("Datos Talones"), this);
    fraTalones->setObjectName(QStringLiteral("fraTalones"));
    auto* vt = new QVBoxLayout(fraTalones);
    auto* fraOrden = new QGroupBox(QStringLiteral("Indicador A la Orden"), fraTalones);
    fraOrden->setObjectName(QStringLiteral("fraOrden"));
    auto* fo = new QFormLayout(fraOrden);
    txtAlPortador = caja(fraOrden, "txtAlPortador");
    txtOtros = caja(fraOrden, "txtOtros");
    fo->addRow(NuevaEtiqueta(fraOrden, "lblAlPortador", nullptr, QStringLiteral("Al portador o no a la Orden"), txtAlPortador),
               txtAlPortador);
    fo->addRow(NuevaEtiqueta(fraOrden, "lblOtros", nullptr, QStringLiteral("Otros"), txtOtros), txtOtros);
    vt->addWidget(fraOrden);
    derecha->addWidget(fraTalones);
    auto* fraRef = new QGroupBox(QStringLiteral("Datos Referencia"), this);
    fraRef->setObjectName(QStringLiteral("fraReferencia"));
    auto* vf = new QVBoxLayout(fraRef);
    auto* fraSigno = new QGroupBox(QStringLiteral("Signo del importe"), fraRef);
    fraSigno->setObjectName(QStringLiteral("fraSigno"));
    auto* fg = new QFormLayout(fraSigno);
    txtPositivo = caja(fraSigno, "txtPositivo");
    txtNegativo = caja(fraSigno, "txtNegativo");
    fg->addRow(NuevaEtiqueta(fraSigno, "lblPositivo", nullptr, QStringLiteral("Positivo"), txtPositivo), txtPositivo);
    fg->addRow(NuevaEtiqueta(fraSigno, "lblNegativo", nullptr, QStringLiteral("Negativo"), txtNegativo), txtNegativo);
    vf->addWidget(fraSigno);
    derecha->addWidget(fraRef);
    columnas->addLayout(derecha);
    raiz->addLayout(columnas);

    raiz->addLayout(NuevaFilaAceptarCancelar(this, cmdAceptar, cmdCancelar));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmOpcImport::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    // Both signals are connected so that typing and picking from the list can each switch the
    // decimals row.
    connect(cmbSeparador, &QComboBox::editTextChanged, this, [this] { MostrarDecimales(); });
    connect(cmbSeparador, &QComboBox::currentIndexChanged, this, [this] { MostrarDecimales(); });
    // Loading comes before MostrarDecimales, so the first visibility follows the separator read
    // from the file.
    CargarOpciones();
    MostrarDecimales();
    PrepararVentana(true);
}

void frmOpcImport::Form_Load() {
    CentrarFormulario(this);
    try {
        TraducirFormulario(this);
    } catch (const AppError& e) {
        // A translation failure is reported under the dialog's title, resource 1036, and the load
        // goes on.
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, Recurso(1036));
    }
}

void frmOpcImport::MostrarDecimales() {
    // The decimals row shows only when the separator is exactly one space; for ".", "," or empty
    // it is hidden. Hiding does not clear the box, and GuardarOpciones still saves its text.
    const bool ver = cmbSeparador->currentText() == QLatin1String(" ");
    lblNumDec->setVisible(ver);
    txtNumDec->setVisible(ver);
}

void frmOpcImport::CargarOpciones() {
    QFile f(ArchivosPlantilla::RutaOpcionesTrabajo());
    // A missing or unreadable file leaves every box as the constructor built it: empty, with a
    // blank separator.
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
    // Values are looked up by label using the current type labels. GuardarOpciones writes with the
    // same label set, so the two must stay in step.
    const OpcionesImportacion o = LeerOpcionesPorEtiqueta(f.readAll(), EtiquetasTiposActuales());
    using I = OpcionesImportacion;
    // The file's QVT and OET entries fill the lower boxes, and QVN and OEN fill the higher ones.
    // GuardarOpciones writes them back with the same pairing.
    cmbSeparador->setEditText(o[I::SeparadorDecimal]);
    txtNumDec->setText(o[I::NumeroDecimales]);
    txtQVMenor->setText(o[I::QVT]);
    txtQVMayor->setText(o[I::QVN]);
    txtOtrasEntMenor->setText(o[I::OET]);
    txtOtrasEntMayor->setText(o[I::OEN]);
    txtAlPortador->setText(o[I::AlPortador]);
    txtOtros->setText(o[I::Otros]);
    txtNegativo->setText(o[I::Negativo]);
    txtPositivo->setText(o[I::Positivo]);
}

bool frmOpcImport::GuardarOpciones(const QString& ruta) {
    using I = OpcionesImportacion;
    OpcionesImportacion o;
    // On an editable combo currentText is the edit text, so a typed separator is saved as typed.
    o[I::SeparadorDecimal] = cmbSeparador->currentText();
    o[I::NumeroDecimales] = txtNumDec->text();
    o[I::QVT] = txtQVMenor->text();
    o[I::QVN] = txtQVMayor->text();
    o[I::OET] = txtOtrasEntMenor->text();
    o[I::OEN] = txtOtrasEntMayor->text();
    o[I::AlPortador] = txtAlPortador->text();
    o[I::Otros] = txtOtros->text();
    o[I::Negativo] = txtNegativo->text();
    o[I::Positivo] = txtPositivo->text();
    // The check comes before the write: a refused set is shown by Aceptada and nothing is written.
    if (!Aceptada(ComprobarOpciones(o), this)) return false;
    try {
        ::GuardarOpciones(ruta, o, EtiquetasTiposActuales());
    } catch (const AppError& e) {
        // A write failure is shown, and false keeps the dialog open with the user's values.
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, Recurso(1036));
        return false;
    }
    return true;
}

void frmOpcImport::cmdAceptar_Click() {
    // Any answer other than Yes leaves the dialog open and writes nothing.
    if (MsgBox(Recurso(1086), MsgButtons::YesNo, MsgIcon::Question, Recurso(1036)) != MsgAnswer::Yes) return;
    if (GuardarOpciones(ArchivosPlantilla::RutaOpcionesTrabajo())) accept();
}
