/*
 * Runs a sequential import of the user's file into a remittance using a .sec template, and shows
 * the run's incidences and counters. The window gathers the file, the template, the remittance
 * type and the remittance, which can be typed or picked from a grid that replaces the incidences
 * box while it is shown. Accept is enabled only when these are all given. cmdAceptar_Click checks
 * the paths, reads the template definition, asks whether to empty the remittance, keeps the result
 * in m_pendiente and calls ComenzarImportacion, which builds the context and runs
 * cImportSecuencial. During the run the engine calls back into this window for incidences,
 * counters, character filtering, progress and cancellation. m_progreso is set only inside a run.
 */
#include "seqimport/frmImportar.h"

#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/TiposDocumento.h"
#include "app/ui/CajaProgreso.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/PausaInactividad.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/ui/GridSeleccionRemesas.h"
#include "remittances/ui/OpcionesTipoRemesa.h"
#include "seqimport/FormatoOpciones.h"
#include "importacion/FrenteImportacion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "importacion/ui/CajaIncidencias.h"
#include "seqimport/cImportSecuencial.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

// State that cmdAceptar_Click settles before a run: the definition already read, and the
// remittance's id, whether to empty it and which documents. It lives in m_pendiente only while the
// run lasts.
struct frmImportar::Pendiente {
    Secuencial::DefinicionSecuencial definicion;
    RemesaElegida remesa;  // the remittance asked about, and the answer
};

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The text the incidences box starts with and is reset to before each run. It uses CRLF, like the
// kCrLf used when appending.
const QString kIncidenciasIniciales = QStringLiteral("Incidencias\r\n");

// A right-aligned blue counter that starts at "0" and is wide enough for seven digits, so the grid
// does not shift as counts grow.
QLabel* Contador(QWidget* padre, const char* nombre) {
    QLabel* l = NuevaEtiqueta(padre, nombre, nullptr, QStringLiteral("0"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: blue"));
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    return l;
}

QToolButton* BotonPuntos(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setText(texto);
    b->setToolTip(ayuda);
    return b;
}

}  // namespace

frmImportar::frmImportar(QTimer* tmrInactividad, std::function<void()> recargarArbol, QWidget* parent)
    : VentanaVTL(parent), m_tmr(tmrInactividad), m_recargarArbol(std::move(recargarArbol)) {
    setObjectName(QStringLiteral("frmImportar"));
    setProperty("Tag", QStringLiteral("1264"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* fraRemesas = new QGroupBox(this);
    fraRemesas->setObjectName(QStringLiteral("fraRemesas"));
    fraRemesas->setProperty("Tag", QStringLiteral("1052"));

    TxtFichero = new QLineEdit(fraRemesas);
    TxtFichero->setObjectName(QStringLiteral("TxtFichero"));
    CmdBuscarFichero = BotonPuntos(fraRemesas, "CmdBuscarFichero", QStringLiteral("..."), QStringLiteral("Seleccionar Fichero"));
    QLabel* lblFichero = NuevaEtiqueta(fraRemesas, "lblFichero", "1053", {}, TxtFichero);
    txtPlantilla = new QLineEdit(fraRemesas);
    txtPlantilla->setObjectName(QStringLiteral("txtPlantilla"));
    cmdElegirPlantilla =
        BotonPuntos(fraRemesas, "cmdElegirPlantilla", QStringLiteral("..."), QStringLiteral("Seleccionar Fichero"));
    QLabel* lblPlantilla = NuevaEtiqueta(fraRemesas, "lblPlantilla", nullptr, QStringLiteral("Plantilla a utilizar:"), txtPlantilla);

    // The members point at the helper's four option widgets, so the rest of the window can test
    // them directly, as ComenzarImportacion does.
    m_tipos = OpcionesTipoRemesa::Nuevas(fraRemesas, "fraTipo");
    fraTipo = m_tipos.marco;
    optOtrasEntMenor = m_tipos.optOtrasEntMenor;
    OptOtrasEntMayor = m_tipos.OptOtrasEntMayor;
    optQVMenor = m_tipos.optQVMenor;
    optQVMayor = m_tipos.optQVMayor;

    cmdBuscarRemesa = BotonPuntos(fraRemesas, "cmdBuscarRemesa", QString(), QStringLiteral("Seleccionar Remesa"));
    cmdBuscarRemesa->setFixedSize(22, 22);
    cmdBuscarRemesa->setArrowType(Qt::DownArrow);  // no caption: the arrow says it opens a list
    txtRemesa = new QLineEdit(fraRemesas);
    txtRemesa->setObjectName(QStringLiteral("txtRemesa"));
    txtRemesa->setMaxLength(50);
    QLabel* lblRemesa = NuevaEtiqueta(fraRemesas, "lblRemesa", "1054", {}, txtRemesa);

    txtIncidencias = new CajaIncidencias(fraRemesas);
    txtIncidencias->setObjectName(QStringLiteral("txtIncidencias"));
    txtIncidencias->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtIncidencias->Poner(kIncidenciasIniciales);
    // At least about 100 average characters wide and 14 lines tall.
    txtIncidencias->setMinimumSize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 14);

    SprRemesas = NuevoGridSeleccionRemesas(fraRemesas);
    cmdAddRemesa = NuevoBoton(fraRemesas, "cmdAddRemesa", nullptr, QStringLiteral("     S&eleccionar"));
    cmdCancelar = NuevoBoton(fraRemesas, "cmdCancelar", nullptr, QStringLiteral("&Cancelar"));

    lblRemesasImp = Contador(fraRemesas, "lblRemesasImp");
    lblRemesasRepe = Contador(fraRemesas, "lblRemesasRepe");
    lblRemesasError = Contador(fraRemesas, "lblRemesasError");
    LblOrdenanteImp = Contador(fraRemesas, "LblOrdenanteImp");
    LblOrdenanteRepetido = Contador(fraRemesas, "LblOrdenanteRepetido");
    LblOrdenanteError = Contador(fraRemesas, "LblOrdenanteError");
    LblClientesImp = Contador(fraRemesas, "LblClientesImp");
    LblClientesRepetidos = Contador(fraRemesas, "LblClientesRepetidos");
    LblClientesErroneos = Contador(fraRemesas, "LblClientesErroneos");
    LblTalonesImp = Contador(fraRemesas, "LblTalonesImp");
    LblTalonesRepe = Contador(fraRemesas, "LblTalonesRepe");
    LblTalonesErroneas = Contador(fraRemesas, "LblTalonesErroneas");
    auto* contadores = new QGridLayout;
    contadores->addWidget(NuevaEtiqueta(fraRemesas, "lblImportados", "1055"), 0, 1, Qt::AlignRight);
    contadores->addWidget(NuevaEtiqueta(fraRemesas, "lblRepetidos", "1056"), 0, 2, Qt::AlignRight);
    contadores->addWidget(NuevaEtiqueta(fraRemesas, "lblErroneos", "1057"), 0, 3, Qt::AlignRight);
    // Each row holds a caption, then the imported, repeated and erroneous counters, matching
    // columns 1 to 3 of the header. Rows start at grid row 1, under the header in row 0.
    const QList<QList<QWidget*>> filas = {
        {NuevaEtiqueta(fraRemesas, "lblFilaRemesas", "1058"), lblRemesasImp, lblRemesasRepe, lblRemesasError},
        {NuevaEtiqueta(fraRemesas, "lblFilaEmpresas", "1059"), LblOrdenanteImp, LblOrdenanteRepetido, LblOrdenanteError},
        {NuevaEtiqueta(fraRemesas, "lblFilaClientes", "1060"), LblClientesImp, LblClientesRepetidos, LblClientesErroneos},
        {NuevaEtiqueta(fraRemesas, "lblFilaDocumentos", "1061"), LblTalonesImp, LblTalonesRepe, LblTalonesErroneas}};
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < 4; ++c) contadores->addWidget(filas[f][c], f + 1, c);

    cmdAceptar = NuevoBoton(fraRemesas, "cmdAceptar", "0790");
    cmdSalir = NuevoBoton(fraRemesas, "cmdSalir", "0509");
    // Starts disabled; only Habilitar turns it on, once every input is given.
    cmdAceptar->setEnabled(false);

    // The character filter's hidden controls.
    cboCaracteres = new QComboBox(this);
    cboCaracteres->setObjectName(QStringLiteral("cboCaracteres"));
    cboCaracteres->hide();
    lblConversion = NuevaEtiqueta(this, "lblConversion", nullptr);
    lblConversion->hide();
    lblInvalidos = NuevaEtiqueta(this, "lblInvalidos", nullptr);
    lblInvalidos->hide();

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(lblFichero, 0, 0);
    rejilla->addWidget(TxtFichero, 0, 1);
    rejilla->addWidget(CmdBuscarFichero, 0, 2);
    rejilla->addWidget(lblPlantilla, 1, 0);
    rejilla->addWidget(txtPlantilla, 1, 1);
    rejilla->addWidget(cmdElegirPlantilla, 1, 2);
    // The type first, then the remittance of that type: as Tab goes.
    rejilla->addWidget(fraTipo, 2, 0, 1, 3);
    rejilla->addWidget(lblRemesa, 3, 0);
    rejilla->addWidget(txtRemesa, 3, 1);
    rejilla->addWidget(cmdBuscarRemesa, 3, 2);
    auto* seleccion = new QHBoxLayout;
    seleccion->addStretch();
    seleccion->addWidget(cmdAddRemesa);
    seleccion->addWidget(cmdCancelar);
    auto* botones = new QHBoxLayout;
    botones->addLayout(contadores);
    botones->addStretch();
    botones->addWidget(cmdAceptar, 0, Qt::AlignBottom);
    botones->addWidget(cmdSalir, 0, Qt::AlignBottom);
    auto* marco = new QVBoxLayout(fraRemesas);
    marco->addLayout(rejilla);
    marco->addWidget(txtIncidencias, 1);
    marco->addWidget(SprRemesas, 1);
    marco->addLayout(seleccion);
    marco->addLayout(botones);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(fraRemesas);
    // The window opens showing the incidences box, not the picker.
    MostrarSeleccion(false);

    setTabOrder(TxtFichero, CmdBuscarFichero);
    setTabOrder(CmdBuscarFichero, txtPlantilla);
    setTabOrder(txtPlantilla, cmdElegirPlantilla);
    // The type options go between the template button and the remittance box in the tab order.
    m_tipos.OrdenTab(cmdElegirPlantilla, txtRemesa);
    setTabOrder(txtRemesa, cmdBuscarRemesa);
    setTabOrder(cmdBuscarRemesa, txtIncidencias);
    setTabOrder(txtIncidencias, SprRemesas);
    setTabOrder(SprRemesas, cmdAddRemesa);
    setTabOrder(cmdAddRemesa, cmdCancelar);
    setTabOrder(cmdCancelar, cmdAceptar);
    setTabOrder(cmdAceptar, cmdSalir);

    // Editing any of the three inputs re-evaluates whether Accept is available.
    for (QLineEdit* e : {TxtFichero, txtPlantilla, txtRemesa}) connect(e, &QLineEdit::textChanged, this, [this] { Habilitar(); });
    connect(CmdBuscarFichero, &QToolButton::clicked, this, &frmImportar::CmdBuscarFichero_Click);
    connect(cmdElegirPlantilla, &QToolButton::clicked, this, &frmImportar::cmdElegirPlantilla_Click);
    // Opening the picker reloads the grid for the type chosen at that moment.
    connect(cmdBuscarRemesa, &QToolButton::clicked, this, [this] {
        MostrarSeleccion(true);
        CargarSpreadRemesas();
    });
    connect(cmdAddRemesa, &BotonComando::clicked, this, &frmImportar::cmdAddRemesa_Click);
    connect(cmdCancelar, &BotonComando::clicked, this, [this] { MostrarSeleccion(false); });
    connect(cmdAceptar, &BotonComando::clicked, this, &frmImportar::cmdAceptar_Click);
    connect(cmdSalir, &BotonComando::clicked, this, &QDialog::accept);
    // Choosing another type reloads the grid too, so it never lists remittances of a different
    // type.
    m_tipos.AlElegir(this, [this] { CargarSpreadRemesas(); });
    // Copies the filter's lists and texts into the hidden controls each time they change.
    connect(&m_filtro, &FiltroCaracteres::listasCambiadas, this, [this] {
        cboCaracteres->clear();
        for (const FiltroCaracteres::Item& i : m_filtro.cboCaracteres()) cboCaracteres->addItem(i.texto, i.datos);
        lblConversion->setText(m_filtro.lblConversion());
        lblInvalidos->setText(m_filtro.lblInvalidos());
    });
    // The "..." buttons ignore the space bar, as the command buttons do.
    for (QToolButton* b : {CmdBuscarFichero, cmdElegirPlantilla, cmdBuscarRemesa}) IgnorarEspacioEnBoton(b);
    PrepararVentana();
}

// m_pendiente is normally null here because cmdAceptar_Click's guard clears it; deleting null does
// nothing.
frmImportar::~frmImportar() { delete m_pendiente; }

void frmImportar::Form_Load() {
    TraducirFormulario(this);
    m_tipos.PonerUmbral(gstrImporteTruncable);
    Comprobacion sinFiltro;
    // A refusal from loading is shown first. If no filter loaded, a notice follows and Filtrar
    // returns text unchanged.
    m_hayFiltro = CargarFiltroCaracteres(m_filtro, sinFiltro);
    if (sinFiltro) MostrarRechazo(*sinFiltro, this);
    if (!m_hayFiltro)
        MsgBox(QStringLiteral("No se ha encontrado el fichero de filtro de caracteres, no se aplicará dicho filtro"),
               MsgButtons::Ok, MsgIcon::Information, windowTitle());
    // The window is sized to its contents before centring, so centring uses its final size.
    adjustSize();
    CentrarFormulario(this);
}

void frmImportar::done(int r) {
    // Every way out (Salir, the close box, Esc) rebuilds the main tree, once.
    if (!m_recargado && m_recargarArbol) {
        m_recargado = true;
        try {
            m_recargarArbol();
        } catch (const AppError& e) {
            MsgBox(QString::number(e.Number) + QLatin1Char(' ') + e.Description, MsgButtons::Ok, MsgIcon::Critical,
                   windowTitle());
        }
    }
    VentanaVTL::done(r);
}

QString frmImportar::TipoElegido() const { return m_tipos.TipoElegido(); }

void frmImportar::Habilitar() {
    const QString f = TxtFichero->text(), p = txtPlantilla->text();
    // Accept is enabled only when the file is neither empty nor the "*.*" placeholder, the
    // template is neither empty nor "*.sec", and the remittance is not blank after trimming. For
    // example, a cancelled file dialog puts back "*.*", which keeps Accept off.
    cmdAceptar->setEnabled(f != QLatin1String("*.*") && !f.isEmpty() && p != QLatin1String("*.sec") && !p.isEmpty() &&
                           !txtRemesa->text().trimmed().isEmpty());
}

void frmImportar::CmdBuscarFichero_Click() {
    FileRequest req;
    req.filter = CargarRecurso(10784) + QStringLiteral(" (*.*)|*.*|TXT (*.txt)|*.txt|");
    req.fileName = QStringLiteral("*.*");
    const QString ruta = MessageService::Instance().OpenFile(req);
    // An empty path means the dialog was cancelled; the placeholder is restored and Habilitar
    // treats it as no file.
    TxtFichero->setText(ruta.isEmpty() ? QStringLiteral("*.*") : ruta);
    Habilitar();
}

void frmImportar::cmdElegirPlantilla_Click() {
    FileRequest req;
    req.filter = QStringLiteral("SEC (*.sec *.SEC)|*.sec *.SEC|");
    req.fileName = QStringLiteral("*.sec");
    const QString ruta = MessageService::Instance().OpenFile(req);
    // As with the data file, a cancelled dialog restores the "*.sec" placeholder.
    txtPlantilla->setText(ruta.isEmpty() ? QStringLiteral("*.sec") : ruta);
    Habilitar();
}

// The picker (grid plus its two buttons) and the incidences box are never shown at the same time.
void frmImportar::MostrarSeleccion(bool seleccion) {
    SprRemesas->setVisible(seleccion);
    cmdAddRemesa->setVisible(seleccion);
    cmdCancelar->setVisible(seleccion);
    txtIncidencias->setVisible(!seleccion);
}

void frmImportar::CargarSpreadRemesas() {
    try {
        // Lists the session company's remittances of the chosen type. On an error the number and
        // description are shown, and the grid keeps its previous rows.
        const QList<FilaSeleccionRemesa> filas = CRemesasCtrl().LoadSpreadRemesasTalones(gstrIdOrdenante, TipoElegido());
        RellenarGridSeleccionRemesas(SprRemesas, filas);
    } catch (const AppError& e) {
        MsgBox(QString::number(e.Number) + QLatin1Char(' ') + e.Description, MsgButtons::Ok, MsgIcon::Critical,
               windowTitle());
    }
}

void frmImportar::cmdAddRemesa_Click() {
    const int fila = SprRemesas->ActiveRow();
    // Grid rows are 1-based. Only a row in 1..MaxRows copies its column 2 into the remittance box;
    // otherwise the box keeps its text and the picker just closes.
    if (fila >= 1 && fila <= SprRemesas->MaxRows()) txtRemesa->setText(SprRemesas->GetText(2, fila));
    MostrarSeleccion(false);
}

void frmImportar::PonerCeros() {
    for (QLabel* l : {lblRemesasImp, lblRemesasRepe, lblRemesasError, LblOrdenanteImp, LblOrdenanteRepetido,
                      LblOrdenanteError, LblClientesImp, LblClientesRepetidos, LblClientesErroneos, LblTalonesImp,
                      LblTalonesRepe, LblTalonesErroneas})
        l->setText(QStringLiteral("0"));
}

void frmImportar::cmdAceptar_Click() {
    MostrarSeleccion(false);
    // Nothing of the previous run stays beside what this one says, refused or not.
    PonerCeros();
    PonerIncidencias(kIncidenciasIniciales);
    // Inactivity is paused for the whole command and resumed on every way out.
    PausaInactividad pausa(m_tmr);
    const QString plantilla = txtPlantilla->text();
    const QString tipo = TipoElegido();
    // The data file must exist as a regular file before anything else is read.
    if (!QFileInfo(TxtFichero->text()).isFile()) {
        MsgBox(QStringLiteral("No se importará porque el fichero no se ha encontrado en la ubicación indicada"),
               MsgButtons::Ok, MsgIcon::Information, windowTitle());
        return;
    }
    // With the template placeholder the command returns with no message.
    if (plantilla == QLatin1String("*.sec")) return;
    if (!QFileInfo(plantilla).isFile()) {
        MsgBox(QStringLiteral("No se importará porque la plantilla no se ha encontrado en la ubicación indicada"),
               MsgButtons::Ok, MsgIcon::Information, windowTitle());
        return;
    }
    // The template and its options are read whole before anything is asked or emptied.
    Pendiente pendiente;
    try {
        // A failed read ends the command before the remittance question is asked or anything is
        // emptied.
        pendiente.definicion = cImportSecuencial::CargarDefinicion(plantilla, RutaOpciones(plantilla));
    } catch (const AppError& e) {
        MsgBox(QStringLiteral("Error ") + QString::number(e.Number) + QStringLiteral(": ") + e.Description, MsgButtons::Ok,
               MsgIcon::None, TituloPrograma());
        return;
    }
    try {
        // The remittance as the run will look it up, by its name as stored.
        ServiciosImportacionBBDD busqueda(gstrIdOrdenante, glngIdUsuario);
        // Looks up the typed remittance and decides whether a question must be put to the user
        // before the run.
        const FrenteImportacion frente = PrepararFrenteImportacion(busqueda, *this, txtRemesa->text(), tipo);
        pendiente.remesa.id = frente.idRemesa;  // the run stores only while it is still there
        // On "Sí" it is emptied by the run, when the run stores something there.
        pendiente.remesa.vaciar = frente.pregunta && MessageService::Instance().Show(*frente.pregunta) == MsgAnswer::Yes;
        if (pendiente.remesa.vaciar) pendiente.remesa.documentos = frente.documentos;  // and only those
    } catch (const AppError& e) {
        // The message is built from resource texts around the error number and description.
        MsgBox(CargarRecurso(11066) + QString::number(e.Number) + QLatin1Char(' ') + CargarRecurso(11007) +
                   QLatin1Char(' ') + e.Description,
               MsgButtons::Ok, MsgIcon::Information, CargarRecurso(11000));
        return;
    }
    // The box is reset to the "importing" text just before the run starts.
    PonerIncidencias(CargarRecurso(10705) + kCrLf);
    // m_pendiente holds the settled state while ComenzarImportacion runs. The guard deletes it and
    // sets it back to null on every way out, including an exception.
    m_pendiente = new Pendiente(std::move(pendiente));
    auto limpiar = qScopeGuard([this] {
        delete m_pendiente;
        m_pendiente = nullptr;
    });
    ComenzarImportacion(plantilla);
    // A run the clerk cancelled, or one without its company or remittance, has said so instead.
    if (!m_cancelada) AnadirIncidencias(kCrLf + CargarRecurso(10723) + kCrLf);
}

// Also works when m_pendiente is null: it then reads the definition itself and runs with no
// remittance answer.
void frmImportar::ComenzarImportacion(const QString& strPlantilla) {
    // Reset for each run, so an earlier cancellation cannot suppress this run's closing message.
    m_cancelada = false;
    BusyCursorGuard reloj;
    cmdAceptar->setEnabled(false);
    cmdSalir->setEnabled(false);
    // Both buttons are re-enabled on every return, including early warnings and exceptions.
    auto alFinal = qScopeGuard([this] {
        cmdAceptar->setEnabled(true);
        cmdSalir->setEnabled(true);
    });
    // The busy cursor is released before any warning so the message box shows a normal pointer.
    auto aviso = [&](const QString& texto) {
        reloj.Release();
        MsgBox(texto, MsgButtons::Ok, MsgIcon::Exclamation, CargarRecurso(11069));
    };
    const QString fichero = TxtFichero->text();
    if (fichero.trimmed().isEmpty() || !QFileInfo(fichero).isFile()) return aviso(CargarRecurso(11070));
    if (txtRemesa->text().isEmpty()) return aviso(CargarRecurso(11068));
    // The run needs one of the four remittance types selected.
    if (!optQVMenor->isChecked() && !optQVMayor->isChecked() && !optOtrasEntMenor->isChecked() &&
        !OptOtrasEntMayor->isChecked())
        return aviso(QStringLiteral("Debe elegir el tipo de Remesas a importar"));

    // The range 0..1000 gives per-mille steps; Progreso maps bytes read onto it.
    CajaProgreso progreso(this, CargarRecurso(10705), QStringLiteral("Cancelar"), Intervalos().progreso);
    progreso->setWindowTitle(windowTitle());
    progreso->setRange(0, 1000);
    // m_progreso points at this local dialog only while this scope lasts. The guard sets it back
    // to null, so Progreso, Cancelada and PonerContadores see no dialog outside a run.
    m_progreso = &progreso;
    auto sinProgreso = qScopeGuard([this] { m_progreso = nullptr; });
    try {
        Secuencial::DefinicionSecuencial leida;
        if (!m_pendiente) leida = cImportSecuencial::CargarDefinicion(strPlantilla, RutaOpciones(strPlantilla));
        // The definition read in cmdAceptar_Click is reused when present, so the template is not
        // read twice.
        const Secuencial::DefinicionSecuencial& def = m_pendiente ? m_pendiente->definicion : leida;
        ContextoImportacion ctx;
        ctx.idOrdenanteSesion = gstrIdOrdenante;
        ctx.hoy = FechaHoy();
        ctx.importeTruncable = glngImporteTruncable;
        ctx.strImporteTruncable = gstrImporteTruncable;
        ctx.strImporteValidacion = gstrImporteValidacion;
        Comprobacion sinTipos;
        ctx.familiasValidas = GetTiposDocumentoValidos(sinTipos);
        // A refusal while loading the document types is shown, but the run still goes ahead.
        if (sinTipos) MostrarRechazo(*sinTipos, this);
        ServiciosImportacionBBDD servicios(gstrIdOrdenante, glngIdUsuario);
        cImportSecuencial motor(servicios, *this, ctx);
        if (m_pendiente)
            motor.ImportacionSecuencial(def, fichero, TipoElegido(), m_pendiente->remesa);
        else
            motor.ImportacionSecuencial(def, fichero, TipoElegido());  // nothing asked: the remittance as it stands
    } catch (const AppError& e) {
        // On failure the progress dialog closes and the cursor is released before
        // TerminarRunFallido reports the error. Its result decides whether the closing message is
        // suppressed.
        progreso.Cerrar();
        reloj.Release();
        m_cancelada = TerminarRunFallido(*this, e, windowTitle());
    }
}

// --- What the engine writes and reads ----------------------------------------------------------
// The box is the incidences' one store: the window keeps no copy of its own.
QString frmImportar::Incidencias() const { return txtIncidencias->Texto(); }

// Replaces the box's whole text, unlike AnadirIncidencias.
void frmImportar::PonerIncidencias(const QString& texto) { txtIncidencias->Poner(texto); }

// Only what is new goes into the box: a long run's box is never rebuilt.
void frmImportar::AnadirIncidencias(const QString& texto) { txtIncidencias->Anadir(texto); }

QString frmImportar::TxtRemesa() const { return txtRemesa->text(); }

// The repeated counters are not set here; they keep the "0" that PonerCeros wrote before the run.
void frmImportar::PonerContadores(const ContadoresImportacion& c) {
    lblRemesasImp->setText(QString::number(c.RemesasImportadas));
    lblRemesasError->setText(QString::number(c.RemesasErroneas));
    LblOrdenanteImp->setText(QString::number(c.OrdenantesImportados));
    LblOrdenanteError->setText(QString::number(c.OrdenantesErroneos));
    LblClientesImp->setText(QString::number(c.ClientesImportados));
    LblClientesErroneos->setText(QString::number(c.ClientesErroneos));
    LblTalonesImp->setText(QString::number(c.TalonesImportados));
    LblTalonesErroneas->setText(QString::number(c.TalonesErroneos));
    // The run's messages follow the counters: the progress is over.
    if (m_progreso) m_progreso->Cerrar();
}

// Without a loaded filter the text is returned as is. Otherwise the filter works on a copy, so the
// caller's string is left untouched.
QString frmImportar::Filtrar(const QString& texto) {
    if (!m_hayFiltro) return texto;
    QString s = texto;
    return FiltrarCaracteres(s, m_filtro);
}

// Returns false to ask the engine to stop. For example, 500 of 2000 bytes read gives 250. A
// complete read would give 1000, but it is capped at 999. processEvents lets a click on Cancel be
// seen, so cancellation is checked again afterwards. Outside a run it always answers true.
bool frmImportar::Progreso(qint64 lineas, qint64 leidos, qint64 total) {
    if (!m_progreso) return true;
    if (m_progreso->Cancelada()) return false;
    m_progreso->Dialogo().setLabelText(CargarRecurso(10705) + QStringLiteral(" ") + QString::number(lineas) +
                                       QStringLiteral(" líneas leídas"));
    if (total > 0) m_progreso->Dialogo().setValue(int(std::min<qint64>(999, leidos * 1000 / total)));
    QApplication::processEvents();
    return !m_progreso->Cancelada();
}

// False outside a run, because m_progreso is null then.
bool frmImportar::Cancelada() { return m_progreso && m_progreso->Cancelada(); }
