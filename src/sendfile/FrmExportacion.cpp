/*
 * Implements the window that generates a send file from the remittances the user selects.
 * ModeloRemesasEnvio feeds the grid with one row per remittance of the product type the radio
 * options choose, and the rows are reloaded on every option click. After construction the caller
 * must call Cargar, which translates the window, fills the paths, the date, the payer and its
 * accounts, and loads the character filter. CmdGenera_Click turns the selected rows, date and
 * account into a PeticionExportacion and hands it to EjecutarExportacion. Two callbacks go with
 * it: one asks the balancing question and one (PrepararGeneracion) starts the progress box and the
 * notice lines. MostrarGeneracion then shows the outcome. The hoy and preguntarCuadre members are
 * set in the constructor and can be replaced.
 */
#include "sendfile/FrmExportacion.h"

#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/CajaProgreso.h"
#include "app/ui/KitVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/PausaInactividad.h"
#include "app/ui/TraduccionVentana.h"
#include "remittances/CRemesasDB.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "companies/COrdenantesCtrl.h"
#include "data/Colaciones.h"
#include "sendfile/RunExportacion.h"
#include "sendfile/frmCuadreRemesa.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// ---- grid model ---------------------------------------------------------------------------

namespace {
// Any code other than the first three falls to the OEN label, the same default TipoMarcado uses.
QString Etiqueta(const QString& tipo) {
    if (tipo == QLatin1String("QVT")) return gstrEtiquetaQVT;
    if (tipo == QLatin1String("QVN")) return gstrEtiquetaQVN;
    if (tipo == QLatin1String("OET")) return gstrEtiquetaOET;
    return gstrEtiquetaOEN;
}
}  // namespace

void ModeloRemesasEnvio::Cargar(QList<FilaRemesaEnvio> filas) {
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

QVariant ModeloRemesasEnvio::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_filas.size()) return {};
    const FilaRemesaEnvio& f = m_filas.at(index.row());
    // Columns 2 and 4 hold amounts and are right-aligned. The numbers are cents, which
    // FormatoCentimos formats.
    if (role == Qt::TextAlignmentRole && (index.column() == 2 || index.column() == 4))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 0: return Etiqueta(f.tipo);
    case 1: return f.descripcion;
    case 2: return FormatoCentimos(f.importeDeclarado, QStringLiteral("#,##0.00"));
    // The id is held as a double and shown with no decimals.
    case 3: return QString::number(f.idRemesa, 'f', 0);
    case 4: return FormatoCentimos(f.importeActivos, QStringLiteral("#,##0.00"));
    }
    return {};
}

QVariant ModeloRemesasEnvio::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const kCabeceras[] = {"Tipo", "Descripción", "Importe", "Id", "Importe activos"};
    return section >= 0 && section < 5 ? QString::fromUtf8(kCabeceras[section]) : QVariant();
}

// A model reset is used, so the view drops its selection. stable_sort keeps the previous order
// among equal keys. Descending order swaps the arguments rather than negating the result, which
// keeps a strict ordering. Column 0 sorts by type code, not by its label.
void ModeloRemesasEnvio::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    std::stable_sort(m_filas.begin(), m_filas.end(), [&](const FilaRemesaEnvio& a, const FilaRemesaEnvio& b) {
        auto menor = [&](const FilaRemesaEnvio& x, const FilaRemesaEnvio& y) {
            switch (column) {
            case 0: return x.tipo < y.tipo;
            case 1: return CompararEspanol(x.descripcion, y.descripcion) < 0;
            case 2: return x.importeDeclarado < y.importeDeclarado;
            case 3: return x.idRemesa < y.idRemesa;
            default: return x.importeActivos < y.importeActivos;
            }
        };
        return order == Qt::AscendingOrder ? menor(a, b) : menor(b, a);
    });
    endResetModel();
}

// ---- window -------------------------------------------------------------------------------

namespace {

QLineEdit* CajaSoloLectura(QWidget* padre, const char* nombre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setReadOnly(true);
    return e;
}

}  // namespace

FrmExportacion::FrmExportacion(QTimer* tmrInactividad, QWidget* parent)
    : VentanaVTL(parent), m_tmrInactividad(tmrInactividad) {
    setObjectName(QStringLiteral("FrmExportacion"));
    setWindowTitle(CargarRecurso(11265));
    setProperty("Tag", QStringLiteral("1265"));
    auto* raiz = new QVBoxLayout(this);

    auto* rutas = new QFormLayout;
    TxtRutaExport = CajaSoloLectura(this, "TxtRutaExport");
    TxtRutaHist = CajaSoloLectura(this, "TxtRutaHist");
    rutas->addRow(QStringLiteral("Ruta Exportación:"), TxtRutaExport);
    rutas->addRow(QStringLiteral("Ruta Histórico:"), TxtRutaHist);
    raiz->addLayout(rutas);

    FraProducto = new QGroupBox(CargarRecurso(10032), this);
    FraProducto->setObjectName(QStringLiteral("FraProducto"));
    FraProducto->setProperty("Tag", QStringLiteral("0032"));
    auto* tipos = new QGridLayout(FraProducto);
    auto opcion = [&](const char* nombre, int recurso, int fila, int col) {
        auto* o = new QRadioButton(CargarRecurso(recurso), FraProducto);
        o->setObjectName(QLatin1String(nombre));
        // The Tag is the resource number less 10000 in four digits: 11204 gives "1204".
        o->setProperty("Tag", QString::number(recurso - 10000).rightJustified(4, QLatin1Char('0')));
        tipos->addWidget(o, fila, col);
        // Each option reloads the grid for the type it stands for.
        connect(o, &QRadioButton::clicked, this, [this] { CargarSpreadRemesas(); });
        return o;
    };
    optQVMenor = opcion("optQVMenor", 11204, 0, 0);
    optQVMayor = opcion("optQVMayor", 11205, 0, 1);
    optOtrasEntMenor = opcion("optOtrasEntMenor", 11273, 1, 0);
    OptOtrasEntMayor = opcion("OptOtrasEntMayor", 11274, 1, 1);
    optOtrasEntMenor->setChecked(true);
    // Tab stops at the chosen option alone, and the arrows choose from there: as Qt leaves the
    // options once one of them has had the focus, from the start.
    for (QRadioButton* o : {optQVMenor, optQVMayor, OptOtrasEntMayor}) o->setFocusPolicy(Qt::FocusPolicy(o->focusPolicy() & ~Qt::TabFocus));
    raiz->addWidget(FraProducto);

    m_modelo = new ModeloRemesasEnvio(this);
    SprRemesas = new QTableView(this);
    SprRemesas->setObjectName(QStringLiteral("SprRemesas"));
    SprRemesas->setModel(m_modelo);
    SprRemesas->setSelectionBehavior(QAbstractItemView::SelectRows);
    SprRemesas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SprRemesas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SprRemesas->setTabKeyNavigation(false);  // Tab leaves the list; the arrows move in it
    SprRemesas->setSortingEnabled(true);
    SprRemesas->verticalHeader()->hide();
    SprRemesas->verticalHeader()->setDefaultSectionSize(SprRemesas->fontMetrics().height() + 8);
    SprRemesas->setWordWrap(false);
    // The id is the program's, not the user's: the column stays in the model, hidden.
    SprRemesas->setColumnHidden(3, true);
    {
        QHeaderView* cabecera = SprRemesas->horizontalHeader();
        cabecera->setSectionResizeMode(QHeaderView::ResizeToContents);
        cabecera->setSectionResizeMode(1, QHeaderView::Stretch);
        cabecera->setMinimumSectionSize(60);
    }
    SprRemesas->setMinimumHeight(SprRemesas->verticalHeader()->defaultSectionSize() * 7 + 28);  // six rows and the header
    raiz->addWidget(SprRemesas, 1);

    auto* fecha = new QHBoxLayout;
    fecha->addWidget(new QLabel(QStringLiteral("Fecha Proceso"), this));
    dtpFecha = new CajaFecha(this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setCalendarPopup(true);
    fecha->addWidget(dtpFecha);
    fecha->addStretch();
    raiz->addLayout(fecha);

    fraCuenta = new QGroupBox(CargarRecurso(10037), this);
    fraCuenta->setObjectName(QStringLiteral("fraCuenta"));
    fraCuenta->setProperty("Tag", QStringLiteral("0037"));
    auto* cuenta = new QFormLayout(fraCuenta);
    txtOrdenante = CajaSoloLectura(fraCuenta, "txtOrdenante");
    cmbCuentas = new QComboBox(fraCuenta);
    cmbCuentas->setObjectName(QStringLiteral("cmbCuentas"));
    // The user may type an account, but typed text is never added to the list.
    cmbCuentas->setEditable(true);
    cmbCuentas->setInsertPolicy(QComboBox::NoInsert);
    AplicarAutoCompletarCombo(cmbCuentas);
    cuenta->addRow(QString(), txtOrdenante);
    cuenta->addRow(QStringLiteral("Cuenta"), cmbCuentas);
    raiz->addWidget(fraCuenta);
    // Generate is enabled only when there is account text and no run is under way.
    connect(cmbCuentas, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { CmdGenera->setEnabled(!t.isEmpty() && !m_enCurso); });

    auto* totales = new QFormLayout;
    TxtTalones = new QLineEdit(this);
    TxtTalones->setObjectName(QStringLiteral("TxtTalones"));
    TxtImporteActivos = new QLineEdit(this);
    TxtImporteActivos->setObjectName(QStringLiteral("TxtImporteActivos"));
    for (QLineEdit* e : {TxtTalones, TxtImporteActivos}) {
        e->setEnabled(false);
        e->setAlignment(Qt::AlignRight);
    }
    totales->addRow(NuevaEtiqueta(this, "lblTalones", "0725", CargarRecurso(10725), TxtTalones), TxtTalones);
    totales->addRow(NuevaEtiqueta(this, "lblImporteActivos", "0726", CargarRecurso(10726), TxtImporteActivos),
                    TxtImporteActivos);
    raiz->addLayout(totales);

    txtIncidencias = new QPlainTextEdit(this);
    txtIncidencias->setObjectName(QStringLiteral("txtIncidencias"));
    txtIncidencias->setReadOnly(true);
    txtIncidencias->setLineWrapMode(QPlainTextEdit::NoWrap);
    raiz->addWidget(txtIncidencias);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    CmdGenera = NuevoBoton(this, "CmdGenera", "0730", CargarRecurso(10730));
    // Generate stays off until an account is chosen.
    CmdGenera->setEnabled(false);
    CmdSalir = NuevoBoton(this, "CmdSalir", "0509", CargarRecurso(10509));
    botones->addWidget(CmdGenera);
    botones->addWidget(CmdSalir);
    raiz->addLayout(botones);
    connect(CmdGenera, &QPushButton::clicked, this, &FrmExportacion::CmdGenera_Click);
    connect(CmdSalir, &QPushButton::clicked, this, &QDialog::reject);

    resize(780, 680);
    // Loaded from code (Cargar), not at the first show. Esc closes the window only while
    // none of its controls has the focus.
    MarcarCargada();
    PrepararVentana(false);
    // This is the single source of today's date, used for the date box, the request and the
    // settings.
    hoy = [] { return FechaHoy(); };

    preguntarCuadre = [this](const PreguntaCuadre& p) {
        return frmCuadreRemesa::Preguntar(this, p.titulo, p.importeRemesa, p.importeDocumentos);
    };
}

// Returns false when translation fails or the character filter cannot be loaded. In that case the
// window is not to be shown.
bool FrmExportacion::Cargar() {
    try {
        TraducirFormulario(this);
    } catch (const AppError& e) {
        MostrarError(e);
        return false;
    }
    CargarSpreadRemesas();
    TxtRutaExport->setText(gstrRutaExportacion);
    TxtRutaHist->setText(gstrRutaHistorico);
    dtpFecha->setDate(hoy());
    // The truncation threshold is added to every option's text.
    const QString umbral = QStringLiteral(" ") + gstrImporteTruncable + QStringLiteral(" €");
    for (QRadioButton* o : {optOtrasEntMenor, OptOtrasEntMayor, optQVMenor, optQVMayor}) o->setText(o->text() + umbral);
    txtOrdenante->setText(COrdenantesCtrl().GetDescOrdenante(gstrIdOrdenante));
    CargarCuentasOrdenante();
    Comprobacion sinFiltro;
    if (!CargarFiltroCaracteres(m_filtro, sinFiltro)) {
        if (sinFiltro) MostrarRechazo(*sinFiltro, this);
        return false;
    }
    QString formato = gstrFormatoFecha.isEmpty() ? QStringLiteral("dd/MM/yyyy") : gstrFormatoFecha;
    // Qt reads 'm' as minutes and 'M' as months, so "dd/mm/yyyy" becomes "dd/MM/yyyy".
    dtpFecha->setDisplayFormat(formato.replace(QLatin1Char('m'), QLatin1Char('M')));
    return true;
}

// When none of the first three options is checked the type is OEN, the reverse of Etiqueta.
QString FrmExportacion::TipoMarcado() const {
    if (optQVMenor->isChecked()) return QStringLiteral("QVT");
    if (optQVMayor->isChecked()) return QStringLiteral("QVN");
    if (optOtrasEntMenor->isChecked()) return QStringLiteral("OET");
    return QStringLiteral("OEN");
}

void FrmExportacion::CargarCuentasOrdenante() {
    cmbCuentas->clear();
    cmbCuentas->addItems(COrdenantesCtrl().Carga_combo_cuentas_ordenantes());
    // No account is left chosen after a reload, so Generate stays off until the user picks one.
    cmbCuentas->setCurrentIndex(-1);
    CmdGenera->setEnabled(false);
}

void FrmExportacion::CargarSpreadRemesas() {
    try {
        const QString tipo = TipoMarcado();
        QList<FilaRemesaEnvio> filas;
        // Only rows for the current payer and the marked type are read, and their amounts are
        // converted to cents.
        RecordsetPtr rs = CRemesasDB().GetRemesaOpcion(gstrIdOrdenante, tipo);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            FilaRemesaEnvio f;
            f.idRemesa = rs->Number(QStringLiteral("IdRemesa"));
            f.descripcion = rs->Text(QStringLiteral("Descripcion"));
            f.tipo = tipo;
            f.importeDeclarado = ACentimos(rs->Number(QStringLiteral("Importe")));
            f.importeActivos = ACentimos(rs->Number(QStringLiteral("SumaDeImporte")));
            filas.append(f);
        }
        m_modelo->Cargar(filas);
    } catch (const AppError& e) {
        // On failure the grid keeps the rows it had.
        MsgBox(QString::number(e.Number) + QLatin1Char(' ') + e.Description, MsgButtons::Ok, MsgIcon::Critical,
               windowTitle());
    }
}

void FrmExportacion::CmdGenera_Click() {
    if (m_enCurso) return;  // no second run from within a running one
    // The check comes before m_enCurso is set, so a refused date leaves the window as it was.
    if (!dtpFecha->ConfirmarTecleo()) return;  // a process date still being typed is a date first, or refused
    m_enCurso = true;
    // The destructor runs on every way out, exceptions included. It clears m_enCurso and gives the
    // buttons back, with Generate depending on the account text. It is declared first, so it runs
    // after the cursor and pause guards have gone.
    struct FinRun {
        FrmExportacion* w;
        ~FinRun() {
            w->m_enCurso = false;
            w->CmdGenera->setEnabled(!w->cmbCuentas->currentText().isEmpty());
            w->CmdSalir->setEnabled(true);
        }
    } fin{this};
    PausaInactividad pausa(m_tmrInactividad);
    BusyCursorGuard reloj;
    CmdGenera->setEnabled(false);
    CmdSalir->setEnabled(false);
    // A run starts from nothing: the previous run's lines and figures go, whether this one
    // writes a file or not.
    txtIncidencias->clear();
    TxtTalones->clear();
    TxtImporteActivos->clear();
    // The progress box exists only if the run reaches PrepararGeneracion.
    std::optional<CajaProgreso> progreso;
    try {
        PeticionExportacion peticion;
        QList<int> seleccion;
        for (const QModelIndex& i : SprRemesas->selectionModel()->selectedRows()) seleccion << i.row();
        // Rows are sent in the grid's current display order (after any sort), not in the order
        // they were clicked.
        std::sort(seleccion.begin(), seleccion.end());
        for (int r : seleccion) {
            const FilaRemesaEnvio& f = m_modelo->Fila(r);
            peticion.filas << RemesaSeleccionada{f.idRemesa, f.descripcion, f.tipo, f.importeDeclarado, f.importeActivos,
                                                 gstrIdOrdenante};
        }
        peticion.fechaProceso = dtpFecha->date();
        peticion.hoy = hoy();
        peticion.titulo = windowTitle();
        peticion.umbralTexto = gstrImporteTruncable;
        peticion.umbral = glngImporteTruncable;
        peticion.cuenta = PeticionEnvio{gstrIdOrdenante, cmbCuentas->currentText(), glngIdUsuario};
        const ResultadoExportacion res = EjecutarExportacion(
            peticion,
            [&](const PreguntaCuadre& p) {
                reloj.Release();
                const QString r = preguntarCuadre(p);
                strCuadreRemesa = r;
                return r;
            },
            [&] {
                reloj.Release();
                return PrepararGeneracion(progreso);
            });
        if (progreso) progreso->Cerrar();
        reloj.Release();
        // There are three outcomes: a generation, which MostrarGeneracion handles whether or not a
        // file was made; a rejection from the checks, which reloads the grid when a remittance has
        // gone; or neither, which shows nothing.
        if (res.generacion) {
            MostrarGeneracion(res);
        } else if (res.comprobacion.rechazo) {
            const Rechazo& rechazo = *res.comprobacion.rechazo;
            MsgBox(rechazo.texto, MsgButtons::Ok, rechazo.icono, rechazo.titulo);
            if (res.comprobacion.remesaPerdida) CargarSpreadRemesas();
        }
    } catch (const AppError& e) {
        // The progress box goes before the message is shown.
        progreso.reset();
        reloj.Release();
        txtIncidencias->clear();  // nothing was generated
        MsgBox(QStringLiteral("Error ") + QString::number(e.Number) + QStringLiteral(": ") + e.Description,
               MsgButtons::Ok, MsgIcon::None, TituloPrograma());
    }
}

// EjecutarExportacion calls this only when generation starts. The settings' callbacks capture
// progreso, which lives in CmdGenera_Click for the whole run.
AjustesEnvio FrmExportacion::PrepararGeneracion(std::optional<CajaProgreso>& progreso) {
    txtIncidencias->setPlainText(CargarRecurso(10734) + QStringLiteral("\r\n\r\n"));

    progreso.emplace(this, CargarRecurso(10734), QString(), 0);
    (*progreso)->setObjectName(QStringLiteral("prgExportacion"));

    AjustesEnvio ajustes;
    ajustes.rutaExportacion = gstrRutaExportacion;
    ajustes.rutaHistorico = gstrRutaHistorico;
    ajustes.hoy = hoy;
    // The filter file is looked for once per run.
    if (!gstrFicheroFiltro.isEmpty() && QFileInfo::exists(gstrFicheroFiltro))
        ajustes.filtro = [this](const QString& s) { return m_filtro.Aplicar(s); };
    ajustes.progreso = [&progreso](int hechas, int total) {
        // The range is set again only when the total changes.
        if ((*progreso)->maximum() != total) (*progreso)->setRange(0, total);
        (*progreso)->setValue(hechas);
    };
    ajustes.aviso = [this](const QString& texto) {
        // Each notice is appended and followed by a blank line.
        txtIncidencias->setPlainText(txtIncidencias->toPlainText() + texto + QStringLiteral("\r\n\r\n"));
    };
    return ajustes;
}

void FrmExportacion::MostrarGeneracion(const ResultadoExportacion& res) {
    // Without totals no file was made. The notices and the balancing answer are cleared, the grid
    // is reloaded, and the account list is reloaded too when the account has gone.
    if (!res.totales) {
        // No file: nothing of the run stays on screen; the grid and the balancing answer start again.
        if (res.rechazo) MostrarRechazo(*res.rechazo, this);
        txtIncidencias->clear();
        if (res.cuentaPerdida) CargarCuentasOrdenante();
        CargarSpreadRemesas();
        strCuadreRemesa.clear();
        return;
    }
    // The path boxes now show where this run's send file and history copy were written.
    TxtRutaExport->setText(res.rutaEnvio);
    TxtRutaHist->setText(res.rutaHistorico);
    txtIncidencias->setPlainText(txtIncidencias->toPlainText() + CargarRecurso(10736) + QStringLiteral("\r\n") +
                                 CargarRecurso(10737) + QStringLiteral("\r\n"));
    // The run's last lines are the ones the clerk reads: keep them in view below any notice.
    txtIncidencias->moveCursor(QTextCursor::End);
    txtIncidencias->verticalScrollBar()->setValue(txtIncidencias->verticalScrollBar()->maximum());
    TxtTalones->setText(Formato(double(res.totales->Talones), QStringLiteral("###,###")));
    TxtImporteActivos->setText(FormatoCentimos(res.totales->ImporteCentimos, QStringLiteral("###,###.00")));
    // The selection is cleared before the reload so that no old row stays selected.
    SprRemesas->clearSelection();
    CargarSpreadRemesas();
    strCuadreRemesa.clear();
}
