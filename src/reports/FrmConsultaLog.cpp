/*
 * Runs a modal viewer for import logs. The user picks a day in cboFecha, then a run of that day in
 * cboOrden, and the run's rows fill the grid. On loading a run, the window keeps the run's huella,
 * and deleting or printing pass it to CLogCtrl so they act only while the shown run is unchanged.
 * When that check fails, EjecucionYaNoExiste reloads the lists and restores the previous choice
 * where it still exists. Printing goes through a replaceable ImpresorLog whose default builds the
 * log report through CInformes.
 */
#include "reports/FrmConsultaLog.h"

#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "remittances/CLogCtrl.h"
#include "reports/CInformes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The import-log report of the day (as the list shows it) and run.
void ImprimirConInformes(QWidget*, const QDate& fecha, int intOrden) {
    // The date is turned into display text because InfLogImportaciones parses a text date back
    // into a QDate.
    CInformes().InfLogImportaciones(FechaParaMostrar(fecha), intOrden);
}

// A single printer shared by every window; RegistrarImpresion replaces it, and passing an empty
// one restores ImprimirConInformes.
FrmConsultaLog::ImpresorLog& Impresor() {
    static FrmConsultaLog::ImpresorLog impresor = ImprimirConInformes;
    return impresor;
}

QString Titulo() { return CargarRecurso(10761); }

// "<resource text><number> <description>", as the viewer's messages read.
void Aviso(long recurso, const AppError& e) {
    // For error 13 this reads "<resource text>13 <description>"; no space is inserted between the
    // resource text and the number.
    MsgBox(CargarRecurso(recurso) + QString::number(e.Number) + QLatin1Char(' ') + e.Description, MsgButtons::Ok,
           MsgIcon::Exclamation, Titulo());
}

// The run number of the list's text: its whole part.
long ParteEnteraOrden(const QString& texto) {
    // "3" gives 3, "3.7" gives 3, and an empty or non-numeric text gives 0.
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? long(v) : 0;
}

}  // namespace

void FrmConsultaLog::RegistrarImpresion(ImpresorLog impresor) {
    Impresor() = impresor ? std::move(impresor) : ImpresorLog(ImprimirConInformes);
}

FrmConsultaLog::FrmConsultaLog(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("FrmConsultaLog"));
    setProperty("Tag", QStringLiteral("0761"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    cboFecha = new QComboBox(this);
    cboFecha->setObjectName(QStringLiteral("cboFecha"));
    cboFecha->setMinimumContentsLength(12);
    lblFecha = NuevaEtiqueta(this, "lblFecha", "0757", {}, cboFecha);
    cboOrden = new QComboBox(this);
    cboOrden->setObjectName(QStringLiteral("cboOrden"));
    cboOrden->setMinimumContentsLength(6);
    lblOrden = NuevaEtiqueta(this, "lblOrden", "0758", {}, cboOrden);

    sprImporLog = new Spread(this);
    sprImporLog->setObjectName(QStringLiteral("sprImporLog"));
    ConfigurarGrid(sprImporLog,
                   {{1, "0640", 18, Spread::CellType::Edit, {}, true},
                    {2, "0010", 13, Spread::CellType::Edit, {}, true},
                    {3, "1315", 24, Spread::CellType::Edit, {}, true},
                    {4, "0811", 11, Spread::CellType::Edit, Qt::AlignCenter, true},
                    {5, "0590", 12, Spread::CellType::Edit, Qt::AlignRight | Qt::AlignVCenter, true},
                    {6, "0042", 40, Spread::CellType::Edit, {}, true}},
                   Spread::OperationMode::RowMode);
    // The grid stays empty until a run is chosen.
    sprImporLog->SetMaxRows(0);
    int ancho = 40;
    // The minimum width adds up columnWidth for indices 0 to 5 plus 40 pixels; the minimum height
    // is 18 lines of the grid's font.
    for (int c = 0; c < 6; ++c) ancho += sprImporLog->columnWidth(c);
    sprImporLog->setMinimumSize(ancho, sprImporLog->fontMetrics().height() * 18);

    CmdEliminar = NuevoBoton(this, "CmdEliminar", "0759");
    cmdImprimir = NuevoBoton(this, "cmdImprimir", "0760");
    CmdSalir = NuevoBoton(this, "CmdSalir", "0509");
    // Both buttons stay disabled until a run with at least one row has been shown.
    CmdEliminar->setEnabled(false);
    cmdImprimir->setEnabled(false);

    auto* listas = new QHBoxLayout;
    listas->addWidget(lblFecha);
    listas->addWidget(cboFecha);
    listas->addSpacing(fontMetrics().averageCharWidth() * 4);
    listas->addWidget(lblOrden);
    listas->addWidget(cboOrden);
    listas->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdEliminar);
    botones->addWidget(cmdImprimir);
    botones->addWidget(CmdSalir);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(listas);
    raiz->addWidget(sprImporLog, 1);
    raiz->addLayout(botones);

    setTabOrder(cboFecha, cboOrden);
    setTabOrder(cboOrden, sprImporLog);
    setTabOrder(sprImporLog, CmdEliminar);
    setTabOrder(CmdEliminar, cmdImprimir);
    setTabOrder(cmdImprimir, CmdSalir);

    // QComboBox::activated fires only on user choice, not on setCurrentIndex, so code that selects
    // an item calls the matching handler itself.
    connect(cboFecha, &QComboBox::activated, this, [this] { cboFecha_Click(); });
    connect(cboOrden, &QComboBox::activated, this, [this] { cboOrden_Click(); });
    connect(sprImporLog, &Spread::Click, this, [this](int col, int row) {
        // Only a click on the header row (row 0) of a data column sorts the grid.
        if (row == 0 && col >= 1) OrdenarSpread(sprImporLog, col);
    });
    connect(CmdEliminar, &BotonComando::clicked, this, &FrmConsultaLog::CmdEliminar_Click);
    connect(cmdImprimir, &BotonComando::clicked, this, [this] {
        // Printing needs both a day and a run shown in the lists.
        if (!cboFecha->currentText().trimmed().isEmpty() && !cboOrden->currentText().trimmed().isEmpty())
            ImprimirLog();
    });
    connect(CmdSalir, &BotonComando::clicked, this, &QDialog::accept);

    // Loading.
    TraducirFormulario(this);
    sprImporLog->SetMaxRows(0);
    CargarFechas();
    MarcarCargada();
    PrepararVentana();
    adjustSize();
    CentrarFormulario(this);
}

void FrmConsultaLog::CargarFechas() {
    cboFecha->clear();
    cboOrden->clear();
    try {
        // Each day shows its text and keeps its date as item data, which FechaElegida reads. If
        // loading fails, a warning is shown and the list keeps whatever days were added before the
        // error.
        for (const DiaImportacion& d : CLogCtrl().LoadComboFechaImp(gstrIdOrdenante)) cboFecha->addItem(d.texto, d.fecha);
    } catch (const AppError& e) {
        Aviso(10767, e);
    }
    // No day is preselected, so the runs and the grid stay empty until the user chooses a day.
    cboFecha->setCurrentIndex(-1);
}

QDate FrmConsultaLog::FechaElegida() const { return cboFecha->currentData().toDate(); }

void FrmConsultaLog::cboFecha_Click() {
    if (cboFecha->currentIndex() < 0) return;
    BusyCursorGuard reloj;
    try {
        sprImporLog->SetMaxRows(0);
        cboOrden->clear();
        // Each run keeps its number both as text and as data.
        for (long orden : CLogCtrl().LoadComboOrdenImp(gstrIdOrdenante, FechaElegida()))
            cboOrden->addItem(QString::number(orden), qlonglong(orden));
        if (cboOrden->count() > 0) {
            // The first run is selected and loaded directly, since setCurrentIndex does not emit
            // activated.
            cboOrden->setCurrentIndex(0);
            cboOrden_Click();
        }
    } catch (const AppError& e) {
        // The busy cursor is released before the message box so the box does not show the wait
        // cursor.
        reloj.Release();
        MsgBox(QStringLiteral("Error actualización combo Orden de importaciones: ") + QLatin1Char('\n') + e.Source +
                   QLatin1Char(' ') + e.Description,
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Consulta Log Importaciones"));
    }
}

void FrmConsultaLog::cboOrden_Click() {
    if (cboOrden->currentIndex() < 0) return;
    BusyCursorGuard reloj;
    try {
        // The grid is unlocked so its cells can be written, then locked again once filled so its
        // cells cannot be edited.
        sprImporLog->SetLockAll(false);
        const EjecucionLog ejecucion =
            CLogCtrl().CargarEjecucion(gstrIdOrdenante, FechaElegida(), ParteEnteraOrden(cboOrden->currentText()));
        // The huella of the run shown is kept for later delete and print checks.
        m_huella = ejecucion.huella;
        sprImporLog->SetReDraw(false);
        // Data rows are numbered from 1; row 0 is the header.
        sprImporLog->SetMaxRows(int(ejecucion.filas.size()));
        int r = 1;
        for (const FilaLog& f : ejecucion.filas) {
            sprImporLog->SetText(1, r, f.remesa);
            sprImporLog->SetText(2, r, f.cliente);
            sprImporLog->SetText(3, r, f.cuenta);
            sprImporLog->SetText(4, r, f.vencimiento);
            sprImporLog->SetText(5, r, f.importe);
            sprImporLog->SetText(6, r, f.aviso);
            ++r;
        }
        sprImporLog->SetReDraw(true);
        sprImporLog->SetLockAll(true);
        if (sprImporLog->MaxRows() > 0) {
            CmdEliminar->setEnabled(true);
            cmdImprimir->setEnabled(true);
        }
    } catch (const AppError& e) {
        // Redrawing is turned back on so an error does not leave the grid frozen.
        sprImporLog->SetReDraw(true);
        reloj.Release();
        Aviso(10763, e);
    }
}

void FrmConsultaLog::CmdEliminar_Click() {
    try {
        const QString pregunta = CargarRecurso(10764) + cboFecha->currentText() + CargarRecurso(10765) +
                                 cboOrden->currentText() + QLatin1Char('?');
        if (MsgBox(pregunta, MsgButtons::YesNo, MsgIcon::Question, Titulo()) != MsgAnswer::Yes) return;
        // Only the rows this window shows: those of the session company's remittances, while
        // they are the run shown.
        if (!CLogCtrl().DeleteLog(gstrIdOrdenante, FechaElegida(), ParteEnteraOrden(cboOrden->currentText()), m_huella)) {
            EjecucionYaNoExiste();
        } else {
            // The days are reloaded because deleting a run can remove its day from the list; this
            // also clears the run list.
            CargarFechas();
            sprImporLog->SetMaxRows(0);
            CmdEliminar->setEnabled(false);
            cmdImprimir->setEnabled(false);
        }
    } catch (const AppError& e) {
        Aviso(10766, e);
    }
}

void FrmConsultaLog::ImprimirLog() {
    BusyCursorGuard reloj;
    try {
        const int orden = int(ParteEnteraOrden(cboOrden->currentText()));
        // The run is checked against its huella before anything is printed.
        if (!CLogCtrl().EjecucionSigue(gstrIdOrdenante, FechaElegida(), orden, m_huella)) {
            reloj.Release();
            EjecucionYaNoExiste();
            return;
        }
        if (Impresor()) Impresor()(this, FechaElegida(), orden);
    } catch (const AppError& e) {
        reloj.Release();
        Aviso(10768, e);
    }
}

void FrmConsultaLog::EjecucionYaNoExiste() {
    const Rechazo r = CLogCtrl::EjecucionNoExiste();
    MsgBox(r.texto, MsgButtons::Ok, r.icono, r.titulo);
    // The day and run are saved first, because CargarFechas clears both lists.
    const QDate fecha = FechaElegida();
    const QString orden = cboOrden->currentText();
    CargarFechas();
    sprImporLog->SetMaxRows(0);
    CmdEliminar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    const int dia = cboFecha->findData(fecha);
    // If the day is gone, both lists and the grid stay empty.
    if (dia < 0) return;
    cboFecha->setCurrentIndex(dia);
    cboFecha_Click();
    // The run is looked up by its text, since its number is what the list shows.
    const int ejecucion = cboOrden->findText(orden);
    if (ejecucion <= 0) return;  // none, or the first, which choosing the day has shown
    cboOrden->setCurrentIndex(ejecucion);
    cboOrden_Click();
}
