/*
 * The constructor builds and wires the controls and fixes the mode (Global or clients only) for
 * the window's whole life. Aceptar runs ImportacionEnvio's global or clients-only import, handing
 * over the window itself as the run's output. While a run is on, the SalidaImportacion overrides
 * feed the incidences box, the counters and the progress box back to the user. m_progreso points
 * at the progress box only while cmdAceptar_Click is on the stack. The type options and the
 * remittance list share one choice through TipoElegido, and the preview opener is one static for
 * every instance.
 */
#include "sendfile/FrmImportacion.h"

#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/CajaProgreso.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/PausaInactividad.h"
#include "app/ui/Spread.h"
#include "app/ui/VentanaVTL.h"
#include "base/AppError.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/ui/GridSeleccionRemesas.h"
#include "remittances/ui/OpcionesTipoRemesa.h"
#include "sendfile/ImportacionEnvio.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "importacion/ui/CajaIncidencias.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Heading the incidences box is reset to at construction and whenever the file or remittance text
// changes.
const QString kIncidencias = QStringLiteral("Incidencias\r\n");

// A sunken, right-aligned counter that starts at "0" and is at least seven zeros wide in the
// current font, so the grid keeps its width as counts grow.
QLabel* Contador(QWidget* padre, const char* nombre) {
    QLabel* l = NuevaEtiqueta(padre, nombre, nullptr, QStringLiteral("0"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    return l;
}

// Function-local static: one opener shared by every FrmImportacion, empty until RegistrarPreview
// stores one; cmdPreview_Click tests it before calling.
FrmImportacion::AbridorPreview& Preview() {
    static FrmImportacion::AbridorPreview abridor;
    return abridor;
}

// A radio option carrying its text code in the "Tag" property, as FraImportacion does.
QRadioButton* Opcion(QWidget* padre, const char* nombre, const char* tag) {
    auto* o = new QRadioButton(padre);
    o->setObjectName(QLatin1String(nombre));
    o->setProperty("Tag", QLatin1String(tag));
    return o;
}

}  // namespace

// `TipoImportacion` 1 checks the clients-only option; any other value checks Global.
FrmImportacion::FrmImportacion(int TipoImportacion, QTimer* tmrInactividad, QWidget* parent)
    : VentanaVTL(parent), m_tmr(tmrInactividad) {
    setObjectName(QStringLiteral("FrmImportacion"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    TxtFichero = new QLineEdit(this);
    TxtFichero->setObjectName(QStringLiteral("TxtFichero"));
    lblFichero = NuevaEtiqueta(this, "lblFichero", "0689", {}, TxtFichero);
    CmdBuscarFichero = new QToolButton(this);
    CmdBuscarFichero->setObjectName(QStringLiteral("CmdBuscarFichero"));
    CmdBuscarFichero->setText(QStringLiteral("..."));
    CmdBuscarFichero->setToolTip(QStringLiteral("Seleccionar Fichero"));
    IgnorarEspacioEnBoton(CmdBuscarFichero);  // a command button: the space bar does not press it

    // m_tipos owns the frame and its four type options; the public members only alias its
    // pointers.
    m_tipos = OpcionesTipoRemesa::Nuevas(this, "FraProducto");
    FraProducto = m_tipos.marco;
    optOtrasEntMenor = m_tipos.optOtrasEntMenor;
    OptOtrasEntMayor = m_tipos.OptOtrasEntMayor;
    optQVMenor = m_tipos.optQVMenor;
    optQVMayor = m_tipos.optQVMayor;

    FraRemesa = new QFrame(this);
    FraRemesa->setObjectName(QStringLiteral("FraRemesa"));
    txtRemesa = new QLineEdit(FraRemesa);
    txtRemesa->setObjectName(QStringLiteral("txtRemesa"));
    txtRemesa->setMaxLength(50);
    lblRemesa = NuevaEtiqueta(FraRemesa, "lblRemesa", "0640", {}, txtRemesa);
    cmdBuscarRemesa = new QToolButton(FraRemesa);
    cmdBuscarRemesa->setObjectName(QStringLiteral("cmdBuscarRemesa"));
    cmdBuscarRemesa->setText(QStringLiteral("..."));
    cmdBuscarRemesa->setToolTip(QStringLiteral("Seleccionar Remesa"));
    IgnorarEspacioEnBoton(cmdBuscarRemesa);
    auto* filaRemesa = new QHBoxLayout(FraRemesa);
    filaRemesa->setContentsMargins(0, 0, 0, 0);
    filaRemesa->addWidget(lblRemesa);
    filaRemesa->addWidget(txtRemesa, 1);
    filaRemesa->addWidget(cmdBuscarRemesa);

    FraImportacion = new QGroupBox(this);
    FraImportacion->setObjectName(QStringLiteral("FraImportacion"));
    FraImportacion->setProperty("Tag", QStringLiteral("0690"));
    optImportacion0 = Opcion(FraImportacion, "optImportacion0", "0691");
    optImportacion1 = Opcion(FraImportacion, "optImportacion1", "0692");
    auto* modos = new QHBoxLayout(FraImportacion);
    modos->addWidget(optImportacion0);
    modos->addWidget(optImportacion1);
    // The mode frame stays hidden and no toggle of its options is connected, so the mode set by
    // the constructor argument is the only one this window uses.
    FraImportacion->hide();

    SprRemesas = NuevoGridSeleccionRemesas(this);
    cmdAddRemesa = NuevoBoton(this, "cmdAddRemesa", nullptr, QStringLiteral("S&eleccionar"));
    cmdCancelar = NuevoBoton(this, "cmdCancelar", nullptr, QStringLiteral("&Cancelar"));
    // The remittance list and its two buttons stay hidden until cmdBuscarRemesa_Click shows them
    // in Global mode.
    cmdAddRemesa->hide();
    cmdCancelar->hide();

    txtIncidencias = new CajaIncidencias(this);
    txtIncidencias->setObjectName(QStringLiteral("txtIncidencias"));
    txtIncidencias->Poner(kIncidencias);
    // At least 100 average characters wide and 14 lines tall.
    txtIncidencias->setMinimumSize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 14);

    LblOrdenanteImp = Contador(this, "LblOrdenanteImp");
    LblOrdenanteRepetido = Contador(this, "LblOrdenanteRepetido");
    LblOrdenanteError = Contador(this, "LblOrdenanteError");
    LblClientesImp = Contador(this, "LblClientesImp");
    LblClientesRepetidos = Contador(this, "LblClientesRepetidos");
    LblClientesErroneos = Contador(this, "LblClientesErroneos");
    LblTalonesImp = Contador(this, "LblTalonesImp");
    LblTalonesRepe = Contador(this, "LblTalonesRepe");
    LblTalonesErroneas = Contador(this, "LblTalonesErroneas");
    auto* contadores = new QGridLayout;
    contadores->addWidget(NuevaEtiqueta(this, "lblImportados", "0693"), 0, 1, Qt::AlignRight);
    contadores->addWidget(NuevaEtiqueta(this, "lblRepetidos", "0694"), 0, 2, Qt::AlignRight);
    contadores->addWidget(NuevaEtiqueta(this, "lblErroneos", "0695"), 0, 3, Qt::AlignRight);
    QLabel* empresas = NuevaEtiqueta(this, "lblEmpresas", "0696");
    QLabel* clientes = NuevaEtiqueta(this, "lblClientes", nullptr, QStringLiteral("Clientes"));
    QLabel* talones = NuevaEtiqueta(this, "lblTalones", nullptr, QStringLiteral("Talones"));
    // Row 0 holds the column headings in columns 1 to 3; rows 1 to 3 hold companies, clients and
    // documents, each with its label in column 0.
    const QList<QList<QWidget*>> filas = {
        {empresas, LblOrdenanteImp, LblOrdenanteRepetido, LblOrdenanteError},
        {clientes, LblClientesImp, LblClientesRepetidos, LblClientesErroneos},
        {talones, LblTalonesImp, LblTalonesRepe, LblTalonesErroneas}};
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < 4; ++c) contadores->addWidget(filas[f][c], f + 1, c);
    // The companies and documents rows are kept so MostrarControlesImportacion can hide them in
    // clients mode; the clients row shows in both modes.
    for (int c = 0; c < 4; ++c) {
        m_filaEmpresas[c] = filas[0][c];
        m_filaTalones[c] = filas[2][c];
    }

    cmdAceptar = NuevoBoton(this, "cmdAceptar", "0790");
    cmdPreview = NuevoBoton(this, "cmdPreview", "0698");
    cmdPreview->setToolTip(QStringLiteral("Visualizar Contenido Fichero"));
    CmdSalir = NuevoBoton(this, "CmdSalir", "0509");
    // Both stay off until Habilitar finds a file, and in Global mode also a remittance.
    cmdAceptar->setEnabled(false);
    cmdPreview->setEnabled(false);

    auto* filaFichero = new QHBoxLayout;
    filaFichero->addWidget(lblFichero);
    filaFichero->addWidget(TxtFichero, 1);
    filaFichero->addWidget(CmdBuscarFichero);
    auto* seleccion = new QHBoxLayout;
    seleccion->addStretch();
    seleccion->addWidget(cmdAddRemesa);
    seleccion->addWidget(cmdCancelar);
    auto* botones = new QHBoxLayout;
    botones->addLayout(contadores);
    botones->addStretch();
    botones->addWidget(cmdAceptar, 0, Qt::AlignBottom);
    botones->addWidget(cmdPreview, 0, Qt::AlignBottom);
    botones->addWidget(CmdSalir, 0, Qt::AlignBottom);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(filaFichero);
    raiz->addWidget(FraProducto);
    raiz->addWidget(FraRemesa);
    raiz->addWidget(FraImportacion);
    raiz->addWidget(txtIncidencias, 1);
    raiz->addWidget(SprRemesas, 1);
    raiz->addLayout(seleccion);
    raiz->addLayout(botones);

    // As the window reads from the top; the list and its buttons take the incidences' place.
    setTabOrder(TxtFichero, CmdBuscarFichero);
    // Puts the type options between the file button and the remittance field.
    m_tipos.OrdenTab(CmdBuscarFichero, txtRemesa);
    QWidget* orden[] = {txtRemesa, cmdBuscarRemesa, SprRemesas, cmdAddRemesa, cmdCancelar, txtIncidencias,
                        cmdAceptar, cmdPreview, CmdSalir};
    // Chains consecutive pairs: nine widgets give eight setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(orden); ++i) setTabOrder(orden[i], orden[i + 1]);

    // Any edit of either text re-evaluates the buttons and clears the previous run's incidences
    // and counters.
    connect(TxtFichero, &QLineEdit::textChanged, this, [this] { Reiniciar(); });
    connect(txtRemesa, &QLineEdit::textChanged, this, [this] { Reiniciar(); });
    connect(CmdBuscarFichero, &QToolButton::clicked, this, &FrmImportacion::CmdBuscarFichero_Click);
    connect(cmdBuscarRemesa, &QToolButton::clicked, this, &FrmImportacion::cmdBuscarRemesa_Click);
    connect(cmdAddRemesa, &BotonComando::clicked, this, &FrmImportacion::cmdAddRemesa_Click);
    // Cancel only hides the list again; the remittance text stays as it was.
    connect(cmdCancelar, &BotonComando::clicked, this, [this] { MostrarSeleccion(false); });
    connect(cmdAceptar, &BotonComando::clicked, this, &FrmImportacion::cmdAceptar_Click);
    connect(cmdPreview, &BotonComando::clicked, this, &FrmImportacion::cmdPreview_Click);
    connect(CmdSalir, &BotonComando::clicked, this, &QDialog::accept);
    // A type option refills the list for its type, shown or not.
    m_tipos.AlElegir(this, [this] { CargarSpreadRemesas(); });
    // A click on row 0, the heading row, sorts by that column; clicks on data rows do nothing
    // here.
    connect(SprRemesas, &Spread::Click, this, [this](int col, int row) {
        if (row == 0) OrdenarSpread(SprRemesas, col);
    });

    // Loading.
    TraducirFormulario(this);
    setWindowTitle(Recurso(1263));
    m_tipos.PonerUmbral(gstrImporteTruncable);
    Comprobacion sinFiltro;
    // True only when the filter loaded; `sinFiltro` may carry a rejection shown first. Without a
    // filter the import still runs, and Filtrar passes texts through unchanged.
    m_hayFiltro = CargarFiltroCaracteres(m_filtro, sinFiltro);
    if (sinFiltro) MostrarRechazo(*sinFiltro, this);
    if (!m_hayFiltro)
        MsgBox(QStringLiteral("No se ha encontrado el fichero de filtro de caracteres, no se aplicará dicho filtro"),
               MsgButtons::Ok, MsgIcon::Information, windowTitle());
    (TipoImportacion == 1 ? optImportacion1 : optImportacion0)->setChecked(true);
    MostrarControlesImportacion();
    PrepararVentana(this);
    adjustSize();
    CentrarFormulario(this);
}

void FrmImportacion::MostrarControlesImportacion() {
    // Global shows the remittance field, the type frame and the companies and documents counters;
    // clients mode hides all four.
    const bool global = optImportacion0->isChecked();
    FraRemesa->setVisible(global);
    FraProducto->setVisible(global);
    for (QWidget* w : m_filaEmpresas) w->setVisible(global);
    for (QWidget* w : m_filaTalones) w->setVisible(global);
}

QString FrmImportacion::TipoElegido() const { return m_tipos.TipoElegido(); }

void FrmImportacion::Habilitar() {
    const bool fichero = !TxtFichero->text().trimmed().isEmpty();
    // Global needs a trimmed file path and a trimmed remittance name; clients mode needs only the
    // path. Aceptar and Previsualizar always share the same state.
    const bool activo = optImportacion0->isChecked() ? fichero && !txtRemesa->text().trimmed().isEmpty() : fichero;
    cmdAceptar->setEnabled(activo);
    cmdPreview->setEnabled(activo);
}

void FrmImportacion::RegistrarPreview(AbridorPreview abridor) { Preview() = std::move(abridor); }

void FrmImportacion::cmdPreview_Click() {
    const QString fichero = TxtFichero->text().trimmed();
    // Does nothing when the trimmed path is empty, is not an existing regular file, or no opener
    // is registered. The opener gets both the trimmed path and the text as typed.
    if (fichero.isEmpty() || !QFileInfo(fichero).isFile() || !Preview()) return;
    Preview()(this, fichero, TipoElegido(), !optImportacion0->isChecked(), TxtFichero->text());
}

// Runs on every edit of the file or remittance text.
void FrmImportacion::Reiniciar() {
    Habilitar();
    txtIncidencias->Poner(kIncidencias);
    PonerCeros();
}

void FrmImportacion::PonerCeros() {
    for (QLabel* l : {LblOrdenanteImp, LblOrdenanteRepetido, LblOrdenanteError, LblClientesImp, LblClientesRepetidos,
                      LblClientesErroneos, LblTalonesImp, LblTalonesRepe, LblTalonesErroneas})
        l->setText(QStringLiteral("0"));
}

void FrmImportacion::CmdBuscarFichero_Click() {
    FileRequest req;
    req.title = QStringLiteral("Seleccione el fichero a importar");
    // Pairs of "description|pattern": all files first, then CSB files.
    req.filter = Recurso(784) + QStringLiteral(" (*.*)|*.*|CSB (*.csb)|*.csb");
    req.fileName = QStringLiteral("*.*");
    req.initialDir = gstrRutaExportacion;  // where the send files are
    const QString ruta = MessageService::Instance().OpenFile(req);
    // A cancelled dialog returns an empty path and keeps the current text; a new path goes through
    // textChanged, and so through Reiniciar.
    if (!ruta.isEmpty()) TxtFichero->setText(ruta);
}

void FrmImportacion::MostrarSeleccion(bool seleccion) {
    // The list and the incidences box swap places: exactly one of them is shown.
    SprRemesas->setVisible(seleccion);
    cmdAddRemesa->setVisible(seleccion);
    cmdCancelar->setVisible(seleccion);
    txtIncidencias->setVisible(!seleccion);
}

void FrmImportacion::CargarSpreadRemesas() {
    try {
        // The list comes from the session's company and the chosen type. On an AppError the grid
        // is not refilled and keeps its previous rows.
        const QList<FilaSeleccionRemesa> filas = CRemesasCtrl().LoadSpreadRemesasTalones(gstrIdOrdenante, TipoElegido());
        RellenarGridSeleccionRemesas(SprRemesas, filas);
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Numero, MsgIcon::Critical, windowTitle());
    }
}

void FrmImportacion::cmdBuscarRemesa_Click() {
    // In clients mode the list is refilled but stays hidden.
    if (optImportacion0->isChecked()) MostrarSeleccion(true);
    CargarSpreadRemesas();
}

void FrmImportacion::cmdAddRemesa_Click() {
    const int fila = SprRemesas->ActiveRow();
    // Grid rows count from 1 because row 0 is the heading; column 2 holds the remittance name. An
    // active row out of range only hides the list. A new name goes through textChanged, and so
    // through Reiniciar.
    if (fila >= 1 && fila <= SprRemesas->MaxRows()) txtRemesa->setText(SprRemesas->GetText(2, fila));
    MostrarSeleccion(false);
}

void FrmImportacion::cmdAceptar_Click() {
    // The busy cursor and the paused inactivity timer last until the handler returns, by whatever
    // path.
    BusyCursorGuard reloj;
    PausaInactividad pausa(m_tmr);
    MostrarSeleccion(false);
    cmdAceptar->setEnabled(false);
    cmdPreview->setEnabled(false);
    CmdSalir->setEnabled(false);
    // A run starts from nothing: the previous run's incidences and counts go, whether this
    // one stops, fails, is cancelled or counts.
    txtIncidencias->Poner(QString());
    PonerCeros();
    // Re-enables all three buttons on every exit, early returns and exceptions included.
    auto alFinal = qScopeGuard([this] {
        cmdAceptar->setEnabled(true);
        cmdPreview->setEnabled(true);
        CmdSalir->setEnabled(true);
    });

    const QString fichero = TxtFichero->text().trimmed();
    // An empty path ends the run silently.
    if (fichero.isEmpty()) return;
    if (!QFileInfo(fichero).isFile()) {
        MsgBox(QStringLiteral("No se importará porque el fichero no se ha encontrado en la ubicación indicada"),
               MsgButtons::Ok, MsgIcon::Information, Recurso(1069));
        return;
    }
    const bool global = optImportacion0->isChecked();
    if (global && txtRemesa->text().isEmpty()) {
        // The cursor goes back to normal before the modal message.
        reloj.Release();
        MsgBox(Recurso(1068), MsgButtons::Ok, MsgIcon::Exclamation, Recurso(1069));
        return;
    }

    ContextoImportacion ctx;
    ctx.idOrdenanteSesion = gstrIdOrdenante;
    ctx.importeTruncable = glngImporteTruncable;
    ctx.strImporteTruncable = gstrImporteTruncable;
    ctx.strImporteValidacion = gstrImporteValidacion;
    // Without valid account prefixes the run imports nothing (the reader has said why).
    if (global)
        for (const Rechazo& aviso : ImportacionEnvio::CompletarContexto(ctx)) MostrarRechazo(aviso, this);

    // The range 0 to 1000 matches the per-mille values Progreso sets.
    CajaProgreso progreso(this, QStringLiteral("Importando el fichero..."), QStringLiteral("Cancelar"),
                          Intervalos().progreso);
    progreso->setWindowTitle(windowTitle());
    progreso->setRange(0, 1000);
    m_progreso = &progreso;
    // Declared after `progreso`, so it is destroyed first: m_progreso is cleared before the box it
    // points to goes away, and overrides called later see no box.
    auto sinProgreso = qScopeGuard([this] { m_progreso = nullptr; });
    try {
        ServiciosImportacionBBDD servicios(gstrIdOrdenante, glngIdUsuario);
        if (global)
            ImportacionEnvio::Importacion_global(servicios, *this, ctx, fichero, txtRemesa->text(), TipoElegido());
        else
            ImportacionEnvio::Importacion_Benef(servicios, *this, ctx, fichero);
    } catch (const AppError& e) {
        // Only AppError is caught here. The box is closed and the cursor released before
        // TerminarRunFallido reports the failure; any other exception leaves the handler, with the
        // guards still restoring the buttons and m_progreso.
        progreso.Cerrar();
        reloj.Release();
        TerminarRunFallido(*this, e, windowTitle());
    }
}

// --- What the run writes and reads ------------------------------------------------------
// The box is the incidences' one store (the texts stay as the run left them until one of the
// two boxes changes); only what is new goes into it.
QString FrmImportacion::Incidencias() const { return txtIncidencias->Texto(); }

// Replaces the whole box text; AnadirIncidencias appends to it.
void FrmImportacion::PonerIncidencias(const QString& texto) { txtIncidencias->Poner(texto); }

void FrmImportacion::AnadirIncidencias(const QString& texto) { txtIncidencias->Anadir(texto); }

QString FrmImportacion::TxtRemesa() const { return txtRemesa->text(); }

void FrmImportacion::PonerContadores(const ContadoresImportacion& c) {
    // The clients counters are set in both modes; the companies and documents counters only in
    // Global mode, where they are visible.
    LblClientesImp->setText(QString::number(c.ClientesImportados));
    LblClientesRepetidos->setText(QString::number(c.ClientesRepetidos));
    LblClientesErroneos->setText(QString::number(c.ClientesErroneos));
    if (optImportacion0->isChecked()) {
        LblOrdenanteImp->setText(QString::number(c.OrdenantesImportados));
        LblOrdenanteRepetido->setText(QString::number(c.OrdenantesRepetidos));
        LblOrdenanteError->setText(QString::number(c.OrdenantesErroneos));
        LblTalonesImp->setText(QString::number(c.TalonesImportados));
        LblTalonesErroneas->setText(QString::number(c.TalonesErroneos));
    }
    // The run's messages follow the counters: the progress is over.
    if (m_progreso) m_progreso->Cerrar();
}

QString FrmImportacion::Filtrar(const QString& texto) {
    // Without a loaded filter, texts pass unchanged.
    if (!m_hayFiltro) return texto;
    // A copy, because FiltrarCaracteres works on a non-const string.
    QString s = texto;
    return FiltrarCaracteres(s, m_filtro);
}

bool FrmImportacion::Progreso(qint64 lineas, qint64 leidos, qint64 total) {
    (void)lineas;
    // With no progress box, no run is on the window: the reader is told to go on.
    if (!m_progreso) return true;
    if (m_progreso->Cancelada()) return false;
    // Per mille, capped at 999 so the bar does not fill before the box closes: 250 of 1000 bytes
    // gives 250. A total of 0 leaves the bar as it is.
    if (total > 0) m_progreso->Dialogo().setValue(int(std::min<qint64>(999, leidos * 1000 / total)));
    // Lets the Cancel click be processed; a false answer tells the reader to stop.
    QApplication::processEvents();
    return !m_progreso->Cancelada();
}

// False whenever no run is on.
bool FrmImportacion::Cancelada() { return m_progreso && m_progreso->Cancelada(); }
