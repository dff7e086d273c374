/*
 * Builds and runs the modal options dialog for the documents report: four type buttons, a
 * multi-select grid of remittances, state boxes and Accept/Cancel. Each type click reloads the
 * grid from CRemesasCtrl for gstrIdOrdenante and that type's code, then reapplies the "all
 * remittances" box to the new rows. Accept checks the selection and the state boxes, gathers the
 * selected rows' ids from grid column 4 and passes them with the flags and the type code to
 * CInformes. Accept never closes the dialog; only Cancel or the title bar's close button does.
 */
#include "reports/FrmInfTalones.h"

#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "remittances/CRemesasCtrl.h"
#include "reports/CInformes.h"
#include "reports/ui/CabeceraVentanaInforme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Indexed like optTipo: the chosen button's index picks the code used both to load the grid and to
// run the report.
const char* const kCodigos[4] = {"QVT", "QVN", "OET", "OEN"};

// Makes a check box parented to the group box, with the object name and "Tag" property given; it
// is left unchecked and unconnected.
QCheckBox* Casilla(QWidget* padre, const char* nombre, const char* tag) {
    auto* c = new QCheckBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setProperty("Tag", QLatin1String(tag));
    return c;
}
}  // namespace

FrmInfTalones::FrmInfTalones(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("FrmInfTalones"));
    setProperty("Tag", QStringLiteral("0116"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    QFrame* cabecera = NuevaCabeceraInforme(this, "LblRemesas", "0641", "0642");

    auto* fraTipo = new QGroupBox(this);
    fraTipo->setObjectName(QStringLiteral("fraTipo"));
    fraTipo->setProperty("Tag", QStringLiteral("1272"));
    const char* tags[4] = {"1204", "1205", "1273", "1274"};
    for (int i = 0; i < 4; ++i) {
        optTipo[i] = new QRadioButton(fraTipo);
        optTipo[i]->setObjectName(QStringLiteral("optTipo%1").arg(i));
        optTipo[i]->setProperty("Tag", QLatin1String(tags[i]));
        optTipo[i]->setProperty("Index", i);
        // Each button passes its own index, so optTipo_Click knows which entry of kCodigos to
        // load.
        connect(optTipo[i], &QRadioButton::clicked, this, [this, i] { optTipo_Click(i); });
    }
    auto* tipos = new QGridLayout(fraTipo);
    // Buttons 2 and 3 take the first row and 0 and 1 the second, so the default choice (2) sits
    // top left.
    tipos->addWidget(optTipo[2], 0, 0);
    tipos->addWidget(optTipo[3], 0, 1);
    tipos->addWidget(optTipo[0], 1, 0);
    tipos->addWidget(optTipo[1], 1, 1);

    SprRemesas = new Spread(this);
    SprRemesas->setObjectName(QStringLiteral("SprRemesas"));
    ConfigurarGrid(SprRemesas,
                   {{1, "TIPO", 0, Spread::CellType::Edit, {}, true},
                    {2, "0116", 32, Spread::CellType::Edit, {}, true},
                    {3, "0556", 16, Spread::CellType::Edit, Qt::AlignRight | Qt::AlignVCenter, true},
                    {4, "CODIGO", 0, Spread::CellType::Edit, {}, true},
                    {5, "DOCUMENTO", 0, Spread::CellType::Edit, {}, true}},
                   Spread::OperationMode::MultiSelect);
    SprRemesas->SetMaxRows(0);
    SprRemesas->horizontalHeader()->setStretchLastSection(true);
    connect(SprRemesas, &Spread::Click, this, &FrmInfTalones::SprRemesas_Click);

    FraParametros = new QGroupBox(this);
    FraParametros->setObjectName(QStringLiteral("FraParametros"));
    FraParametros->setProperty("Tag", QStringLiteral("0637"));
    ChkRemesas = Casilla(FraParametros, "ChkRemesas", "0643");
    ChkActivos = Casilla(FraParametros, "ChkActivos", "0644");
    chkErroneos = Casilla(FraParametros, "chkErroneos", "0795");
    chkDesactivados = Casilla(FraParametros, "chkDesactivados", "0794");
    // Hidden from the user, yet Accept still reads it in its state check and passes it to the
    // report.
    chkDesactivados->hide();
    ChkActivos->setChecked(true);
    connect(ChkRemesas, &QCheckBox::clicked, this, &FrmInfTalones::ChkRemesas_Click);
    auto* parametros = new QVBoxLayout(FraParametros);
    parametros->addWidget(ChkRemesas);
    parametros->addWidget(ChkActivos);
    parametros->addWidget(chkErroneos);
    parametros->addWidget(chkDesactivados);

    CmdAceptar = NuevoBoton(this, "CmdAceptar", "0001");
    CmdCancelar = NuevoBoton(this, "CmdCancelar", "0002");
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmInfTalones::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(cabecera);
    raiz->addWidget(fraTipo);
    raiz->addWidget(SprRemesas, 1);
    raiz->addWidget(FraParametros);
    raiz->addLayout(botones);
    // About 6675 x 7845 twips.
    setFixedSize(445, 523);
}

void FrmInfTalones::Mostrar(QWidget* padre) {
    // Runs on the stack until the user closes it; Accept does not end exec().
    FrmInfTalones w(padre);
    w.exec();
}

void FrmInfTalones::MostrarErrorCarga(const AppError& e) {
    MsgBox(QString::number(e.Number) + QLatin1Char(' ') + e.Description, MsgButtons::Ok, MsgIcon::Critical, windowTitle());
}

void FrmInfTalones::Form_Load() {
    try {
        TraducirFormulario(this);
        PrepararVentana(true);
        CentrarFormulario(this);
        // optTipo_Click is called directly because setChecked does not emit clicked.
        optTipo[2]->setChecked(true);
        optTipo_Click(2);
        // Runs after TraducirFormulario, so the suffix is added to the caption set there.
        for (QRadioButton* o : optTipo) o->setText(o->text() + QLatin1Char(' ') + gstrImporteTruncable + QStringLiteral(" €"));
    } catch (const AppError& e) {
        MostrarErrorCarga(e);
    }
}

// Returns -1 when no type button is checked; Accept then stops without a message.
int FrmInfTalones::TipoElegido() const {
    for (int i = 0; i < 4; ++i)
        if (optTipo[i]->isChecked()) return i;
    return -1;
}

void FrmInfTalones::optTipo_Click(int Index) {
    try {
        // Checking the button here keeps the radio group in step with the grid when the call comes
        // from code rather than a click.
        optTipo[Index]->setChecked(true);
        const QList<FilaSeleccionRemesa> filas =
            CRemesasCtrl().LoadSpreadRemesasTalones(gstrIdOrdenante, QLatin1String(kCodigos[Index]));
        // Redraw is off while the rows are written and turned back on in both the normal and the
        // error path.
        SprRemesas->SetReDraw(false);
        SprRemesas->SetMaxRows(0);
        // Shrinking to zero and then sizing to the list leaves one row per loaded entry, each
        // written by the loop below; an empty list leaves no rows.
        SprRemesas->SetMaxRows(int(filas.size()));
        int r = 1;
        for (const FilaSeleccionRemesa& f : filas) {
            SprRemesas->SetText(1, r, f.etiqueta);
            SprRemesas->SetText(2, r, f.descripcion);
            SprRemesas->SetText(3, r, f.importe);
            // Column 4 holds the id that CmdAceptar_Click reads back from the selected rows.
            SprRemesas->SetText(4, r, f.id);
            SprRemesas->SetText(5, r, f.sumaActivos);
            ++r;
        }
        SprRemesas->SetReDraw(true);
        // New rows take the "all remittances" state: all selected when the box is ticked, none
        // otherwise.
        ChkRemesas_Click();
    } catch (const AppError& e) {
        SprRemesas->SetReDraw(true);
        MostrarErrorCarga(e);
    }
}

void FrmInfTalones::ChkRemesas_Click() {
    const bool todas = ChkRemesas->isChecked();
    // Data rows run from 1 to MaxRows: a ticked box selects every row, a cleared one deselects
    // every row.
    for (int r = 1; r <= SprRemesas->MaxRows(); ++r) SprRemesas->SetSelModeSelected(r, todas);
}

void FrmInfTalones::SprRemesas_Click(int Col, int Row) {
    // Row 0 is the header: a click there on column 1 or more sorts the grid by that column and
    // leaves the selection alone.
    if (Row == 0) {
        if (Col >= 1) OrdenarSpread(SprRemesas, Col);
        return;
    }
    // Picking a row by hand while "all" is ticked clears the box and, through ChkRemesas_Click,
    // the selection flag of every row.
    if (ChkRemesas->isChecked()) {
        ChkRemesas->setChecked(false);
        ChkRemesas_Click();
    }
}

void FrmInfTalones::CmdAceptar_Click() {
    if (SprRemesas->MaxRows() == 0 || SprRemesas->SelModeSelCount() == 0) {
        MsgBox(Recurso(653), MsgButtons::Ok, MsgIcon::Information, Recurso(116));
        return;
    }
    // At least one document state box must be ticked.
    if (!ChkActivos->isChecked() && !chkDesactivados->isChecked() && !chkErroneos->isChecked()) {
        MsgBox(Recurso(798), MsgButtons::Ok, MsgIcon::Information, Recurso(116));
        return;
    }
    const int tipo = TipoElegido();
    if (tipo < 0) return;
    QStringList ids;
    // Ids come from column 4 of each selected row, in the order SelectedRows gives.
    for (int r : SprRemesas->SelectedRows()) ids << SprRemesas->GetText(4, r);
    BusyCursorGuard reloj;
    try {
        CInformes().intGetInfTalonesRemesasActRpt(ChkRemesas->isChecked() ? 1 : 0, ChkActivos->isChecked() ? 1 : 0,
                                                  chkDesactivados->isChecked() ? 1 : 0, chkErroneos->isChecked() ? 1 : 0, ids,
                                                  QLatin1String(kCodigos[tipo]));
    } catch (const AppError& e) {
        // The busy cursor is dropped before the error box, so the message is not shown under it.
        reloj.Release();
        MsgBox(Recurso(728) + QStringLiteral("\nNº: ") + QString::number(e.Number) + QStringLiteral(". ") + e.Description,
               MsgButtons::Ok, MsgIcon::Critical, windowTitle());
    }
}
