/*
 * Lists the send-file copies kept for one remittance and opens the chosen one. The constructor
 * builds a two-column grid and fills it once with the "all" criterion; cmdActualizar fills it
 * again by whichever criterion is checked, and the date pickers are enabled only under "between".
 * Both loading and opening first make sure the remittance key (dblRemesa, the session's
 * gstrIdOrdenante, strTipoRemesa) still names a remittance; when it does not, RemesaYaNoExiste
 * empties the grid and disables CmdAceptar. The text of column 1 of a row is the path handed to
 * FrmDetalleHistorico::Previsualizar, which does the reading and shows the viewer.
 */
#include "reports/FrmHistorico.h"

#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/KitVentana.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "remittances/CHistoricosCtrl.h"
#include "remittances/CRemesasCtrl.h"
#include "reports/FrmDetalleHistorico.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The title of every message box of this window, read from the resources on each call.
QString Titulo() { return CargarRecurso(10561); }
}  // namespace

FrmHistorico::FrmHistorico(double remesa, const QString& tipo, QTimer* tmrInactividad, QWidget* parent)
    : VentanaVTL(parent), dblRemesa(remesa), strTipoRemesa(tipo), m_tmr(tmrInactividad) {
    setObjectName(QStringLiteral("FrmHistorico"));
    setProperty("Tag", QStringLiteral("0561"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    sprHistorico = new Spread(this);
    sprHistorico->setObjectName(QStringLiteral("sprHistorico"));
    // Column 1 holds the text AbrirCopia opens as a file path, column 2 the date text; both are
    // filled by CargaHistorico.
    ConfigurarGrid(sprHistorico,
                   {{1, "0562", 52, Spread::CellType::Edit, {}, true},
                    {2, "0563", 17, Spread::CellType::Edit, Qt::AlignCenter, true}},
                   Spread::OperationMode::RowMode);
    sprHistorico->SetMaxRows(0);
    sprHistorico->setMinimumSize(sprHistorico->columnWidth(0) + sprHistorico->columnWidth(1) + 40,
                                 sprHistorico->fontMetrics().height() * 14);

    FraParam = new QGroupBox(this);
    FraParam->setObjectName(QStringLiteral("FraParam"));
    FraParam->setProperty("Tag", QStringLiteral("0564"));
    OptCriterio0 = new QRadioButton(FraParam);
    OptCriterio0->setObjectName(QStringLiteral("OptCriterio0"));
    OptCriterio0->setProperty("Tag", QStringLiteral("0565"));
    OptCriterio1 = new QRadioButton(FraParam);
    OptCriterio1->setObjectName(QStringLiteral("OptCriterio1"));
    OptCriterio1->setProperty("Tag", QStringLiteral("0566"));
    dtpFechaIni = new CajaFecha(FraParam);
    dtpFechaIni->setObjectName(QStringLiteral("dtpFechaIni"));
    dtpFechaIni->setCalendarPopup(true);
    dtpFechaFin = new CajaFecha(FraParam);
    dtpFechaFin->setObjectName(QStringLiteral("dtpFechaFin"));
    dtpFechaFin->setCalendarPopup(true);
    LblAnd = NuevaEtiqueta(FraParam, "LblAnd", "0567");
    LblAnd->setAlignment(Qt::AlignCenter);
    cmdActualizar = new QPushButton(QStringLiteral("Actualizar &datos..."), FraParam);
    cmdActualizar->setObjectName(QStringLiteral("cmdActualizar"));
    cmdActualizar->setFlat(true);  // border style 0; 4 while the pointer is over it
    // Filtered only to toggle the flat look on hover; see eventFilter.
    cmdActualizar->installEventFilter(this);
    auto* param = new QGridLayout(FraParam);
    param->addWidget(OptCriterio0, 0, 0, 1, 4);
    param->addWidget(OptCriterio1, 1, 0, 1, 4);
    param->addWidget(dtpFechaIni, 2, 0);
    param->addWidget(LblAnd, 2, 1);
    param->addWidget(dtpFechaFin, 2, 2);
    param->addWidget(cmdActualizar, 2, 3, Qt::AlignRight);
    param->setColumnStretch(3, 1);

    CmdAceptar = NuevoBoton(this, "CmdAceptar", "0001");
    cmdCancelar = NuevoBoton(this, "cmdCancelar", "0002");
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(sprHistorico, 1);
    raiz->addWidget(FraParam);
    raiz->addLayout(botones);

    setTabOrder(sprHistorico, OptCriterio0);
    setTabOrder(OptCriterio0, OptCriterio1);
    setTabOrder(OptCriterio1, dtpFechaIni);
    setTabOrder(dtpFechaIni, dtpFechaFin);
    setTabOrder(dtpFechaFin, cmdActualizar);
    setTabOrder(cmdActualizar, CmdAceptar);
    setTabOrder(CmdAceptar, cmdCancelar);

    connect(OptCriterio0, &QRadioButton::clicked, this, [this] { OptCriterio_Click(0); });
    connect(OptCriterio1, &QRadioButton::clicked, this, [this] { OptCriterio_Click(1); });
    connect(cmdActualizar, &QPushButton::clicked, this, [this] {
        sprHistorico->setFocus();
        CargaHistorico();
    });
    // A click on the header row sorts by that column; a click on any data row enables CmdAceptar.
    connect(sprHistorico, &Spread::Click, this, [this](int col, int row) {
        if (row == 0) {
            if (col >= 1) OrdenarSpread(sprHistorico, col);
        } else {
            CmdAceptar->setEnabled(true);
        }
    });
    connect(sprHistorico, &Spread::DblClick, this, [this](int, int row) { AbrirCopia(row); });
    connect(sprHistorico, &Spread::KeyDown, this, [this](int keyCode, int) {
        // Key code 13 is Enter; it opens the active row only when one is active.
        if (keyCode == 13 && sprHistorico->ActiveRow() > 0) AbrirCopia(sprHistorico->ActiveRow());
    });
    // AbrirCopia itself rejects a row 0 or a row past the end, so the button needs no check of its
    // own.
    connect(CmdAceptar, &BotonComando::clicked, this, [this] { AbrirCopia(sprHistorico->ActiveRow()); });
    connect(cmdCancelar, &BotonComando::clicked, this, &QDialog::reject);

    // Loading.
    TraducirFormulario(this);
    // setChecked emits no clicked signal, so OptCriterio_Click does not run here and the pickers
    // are set and disabled by hand below.
    OptCriterio0->setChecked(true);
    dtpFechaIni->setDate(FechaHoy());
    dtpFechaFin->setDate(FechaHoy());
    // In "all" the days do not count: the pickers wait, disabled, for "between".
    dtpFechaIni->setEnabled(false);
    dtpFechaFin->setEnabled(false);
    sprHistorico->SetMaxRows(0);
    // Loaded with "all" checked, so the first list shows every copy regardless of the pickers'
    // days.
    CargaHistorico();
    QString formato = gstrFormatoFecha.isEmpty() ? QStringLiteral("dd/mm/yyyy") : gstrFormatoFecha;
    // The app's format writes months with a lowercase m, which Qt reads as minutes: "dd/mm/yyyy"
    // becomes "dd/MM/yyyy".
    formato.replace(QLatin1Char('m'), QLatin1Char('M'));
    dtpFechaIni->setDisplayFormat(formato);
    dtpFechaFin->setDisplayFormat(formato);
    MarcarCargada();
    PrepararVentana();
    adjustSize();
    CentrarFormulario(this);
}

bool FrmHistorico::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cmdActualizar) {
        if (evento->type() == QEvent::Enter) cmdActualizar->setFlat(false);
        else if (evento->type() == QEvent::Leave) cmdActualizar->setFlat(true);
    }
    // The event is always passed on; the filter only changes the look and never consumes anything.
    return VentanaVTL::eventFilter(objeto, evento);
}

bool FrmHistorico::CargaHistorico() {
    BusyCursorGuard reloj;
    try {
        // Starts as an empty list, not as no value, so with dblRemesa 0 the grid is emptied
        // without the "gone" message; only LoadSpreadHistorico returning no value means the
        // remittance is gone.
        std::optional<QList<FilaHistorico>> filas = QList<FilaHistorico>();
        bool cargar = true;
        const RemesaMostrada remesa{dblRemesa, gstrIdOrdenante, strTipoRemesa};
        if (dblRemesa == 0) {
            // No remittance chosen: nothing to list.
        } else if (!OptCriterio1->isChecked()) {
            filas = CHistoricosCtrl().LoadSpreadHistorico(remesa);
        } else if (blnValidaRangoFechas()) {
            filas = CHistoricosCtrl().LoadSpreadHistorico(remesa, dtpFechaIni->date(), dtpFechaFin->date());
        } else {
            // blnValidaRangoFechas has already shown its message; the lock and the button state
            // below are still refreshed.
            cargar = false;  // the grid keeps what it had
        }
        if (!filas) {
            reloj.Release();
            RemesaYaNoExiste();
            // A remittance that has gone is not an error: the user is told and the call still
            // reports success.
            return true;
        }
        if (cargar) {
            // Drawing is held off while the rows are written and switched back on after the last
            // one.
            sprHistorico->SetReDraw(false);
            sprHistorico->SetMaxRows(int(filas->size()));
            int r = 1;
            for (const FilaHistorico& f : *filas) {
                sprHistorico->SetText(1, r, f.descripcion);
                sprHistorico->SetText(2, r, f.fecha);
                ++r;
            }
            sprHistorico->SetReDraw(true);
        }
        // Every cell is locked, so the grid is for choosing only and nothing in it can be edited.
        sprHistorico->SetLockAll(true);
        CmdAceptar->setEnabled(sprHistorico->MaxRows() > 0);
        return true;
    } catch (const AppError& e) {
        // Drawing is switched back on in case the error came after it was switched off, so the
        // grid is not left frozen.
        sprHistorico->SetReDraw(true);
        reloj.Release();
        MsgBox(CargarRecurso(10770) + QString::number(e.Number) + QLatin1Char(' ') + e.Description, MsgButtons::Ok,
               MsgIcon::Exclamation, Titulo());
        return false;
    }
}

// Equal days pass; a start after the end, such as the 10th to the 9th, is refused with a message.
bool FrmHistorico::blnValidaRangoFechas() {
    if (dtpFechaIni->date() > dtpFechaFin->date()) {
        MsgBox(CargarRecurso(10769), MsgButtons::Ok, MsgIcon::Exclamation, Titulo());
        return false;
    }
    return true;
}

// Index 0 is "all": both days go back to today and the pickers are disabled. Index 1 only enables
// them and keeps their days. Neither reloads the grid; that waits for cmdActualizar.
void FrmHistorico::OptCriterio_Click(int Index) {
    if (Index == 0) {
        dtpFechaIni->setDate(FechaHoy());
        dtpFechaFin->setDate(FechaHoy());
        dtpFechaIni->setEnabled(false);
        dtpFechaFin->setEnabled(false);
    } else {
        dtpFechaIni->setEnabled(true);
        dtpFechaFin->setEnabled(true);
    }
}

void FrmHistorico::AbrirCopia(int fila) {
    // Nothing happens on an empty grid or a row outside 1 to MaxRows.
    if (sprHistorico->MaxRows() <= 0 || fila <= 0 || fila > sprHistorico->MaxRows()) return;
    const QString ruta = sprHistorico->GetText(1, fila);
    if (ruta.trimmed().isEmpty()) return;
    try {
        BusyCursorGuard reloj;
        // A copy of the remittance's send file, while the remittance is the one listed.
        if (!CRemesasCtrl().ExisteRemesa(RemesaMostrada{dblRemesa, gstrIdOrdenante, strTipoRemesa})) {
            reloj.Release();
            RemesaYaNoExiste();
            return;
        }
    } catch (const AppError& e) {
        MsgBox(QStringLiteral("Error ") + QString::number(e.Number) + QStringLiteral(": ") + e.Description,
               MsgButtons::Ok, MsgIcon::Exclamation, Titulo());
        return;
    }
    // The trimmed text is the file read, the untrimmed text is what the viewer shows as the file
    // name; the result is ignored because Previsualizar has already told the user about any
    // failure.
    FrmDetalleHistorico::Previsualizar(this, m_tmr, ruta.trimmed(), strTipoRemesa, false, ruta, Titulo());
}

void FrmHistorico::RemesaYaNoExiste() {
    MsgBox(CRemesasCtrl::RemesaNoExiste().texto, MsgButtons::Ok, MsgIcon::Exclamation, Titulo());
    // The grid is emptied and the button disabled, so no row of the vanished remittance can be
    // opened.
    sprHistorico->SetMaxRows(0);
    CmdAceptar->setEnabled(false);
}
