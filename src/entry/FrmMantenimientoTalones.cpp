#include "entry/FrmMantenimientoTalones.h"
#include "entry/FrmMantenimientoTalonesPiezas.h"
#include "entry/FrmPanelClientesTalon.h"
#include "entry/FrmPanelReferenciasTalon.h"

#include "app/CarpetasLectoras.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/HerramientasVentana.h"
#include "base/AppError.h"
#include "data/ClassRegistry.h"
#include "entry/Comunica.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

using namespace PiezasTalon;

namespace {
// A character typed (not a command key with Ctrl, Alt or Meta).
bool EsCaracter(const QKeyEvent* k) {
    return !k->text().isEmpty() && k->text().front().isPrint() &&
           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
bool EsModificador(const QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta: return true;
    default: return false;
    }
}
}  // namespace

FrmMantenimientoTalones::FrmMantenimientoTalones(double idRemesa, double idTalon, const QString& tipoRemesa,
                                                 QWidget* parent)
    : VentanaVTL(parent), m_modelo(idRemesa, idTalon, tipoRemesa, *this) {
    setWindowTitle(QStringLiteral("Mantenimiento de Talones"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ConstruirControles();
    ConectarEventos();
    PrepararVentana();
    fraMultiReferencia->EditarAlTeclear();
    // A fixed dialog: as large as its controls need, no minimise or maximise button.
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// A grid cell still being edited is written into the grid when the window hides (its editor
// loses the focus), and the grid's rows go on to the model: hide while the model is here.
FrmMantenimientoTalones::~FrmMantenimientoTalones() { hide(); }

void FrmMantenimientoTalones::Registrar() {
    RegistrarVentana(QStringLiteral("FrmMantenimientoTalones"), [](QWidget* padre, const QVariantMap& a) {
        FrmMantenimientoTalones frm(a.value(QStringLiteral("IdRemesa")).toDouble(),
                                    a.value(QStringLiteral("IdTalon")).toDouble(),
                                    a.value(QStringLiteral("TipoRemesa")).toString(), padre);
        frm.exec();
    });
}

QString FrmMantenimientoTalones::TituloCambios() const { return kTitulo; }

void FrmMantenimientoTalones::done(int r) {
    fraMultiReferencia->TerminarEdicion();
    VentanaVTL::done(r);
}

void FrmMantenimientoTalones::Actuar(const std::function<void()>& paso) {
    try {
        paso();
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
    }
    Refrescar();
}

// --- How the model speaks --------------------------------------------------------------------

MsgAnswer FrmMantenimientoTalones::Mensaje(const MsgRequest& p) {
    Refrescar();  // the box shows over the state as it stands
    return MsgBox(p.text, p.buttons, p.icon, p.title);
}

void FrmMantenimientoTalones::Enfocar(CampoTalon campo, bool diferido) {
    // The focus put in its place: moves on asked for before it are over (Alt+A typed right
    // behind the key that filled a box finds the next document's first box, and stays there).
    if (!m_moviendo) {
        m_avancesPendientes = 0;
        m_origenAvance = nullptr;
    }
    const auto enfocar = [this, campo] {
        if (campo == CampoTalon::Clientes) fraListaCliente->Enfocar();
        else if (campo == CampoTalon::Referencias) fraMultiReferencia->Enfocar();
        else if (QWidget* w = Control(campo)) w->setFocus();
    };
    // Put off only while the window is still to show: once shown, a key typed right behind the
    // one that led here (Alt+A typed ahead of the next document) finds the focus in its place.
    if (diferido && !isVisible()) {
        QTimer::singleShot(0, this, enfocar);
        return;
    }
    Refrescar();  // a control takes the focus only once its panel shows
    enfocar();
}

void FrmMantenimientoTalones::EnfocarRechazado(CampoTalon campo) {
    Enfocar(campo, false);
    // Selected once the box has the focus (taking it may have rewritten its text): a full box
    // takes the digit typed again, and a whole value typed replaces the refused one.
    QWidget* w = Control(campo);
    if (auto* caja = qobject_cast<QLineEdit*>(w)) caja->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    else if (auto* fecha = qobject_cast<QAbstractSpinBox*>(w)) fecha->selectAll();
}

bool FrmMantenimientoTalones::TieneFoco(CampoTalon campo) const {
    if (campo == CampoTalon::Clientes) return fraListaCliente->TieneFoco();
    if (campo == CampoTalon::Referencias) return fraMultiReferencia->TieneFoco();
    const QWidget* w = Control(campo);
    return w && w->hasFocus();
}

void FrmMantenimientoTalones::Avanzar(int veces) {
    if (m_avancesPendientes == 0) {
        m_origenAvance = focusWidget();
        // A box full before the key whose release passes it on was being corrected: what is
        // typed next is no text for the next box.
        m_avanceLleva = !m_soltandoSinTeclear;
        QTimer::singleShot(0, this, [this] { MoverAdelante(); });
    }
    m_avancesPendientes += veces;
}

void FrmMantenimientoTalones::MoverAdelante() {
    if (m_moviendo) return;  // the focus events of a move run model steps that may ask for more
    const QScopedValueRollback<bool> moviendo(m_moviendo, true);
    while (m_avancesPendientes > 0) {
        --m_avancesPendientes;
        QWidget* actual = focusWidget();
        if (!actual) break;
        // The next control that Tab would reach: visible, enabled, a tab stop, and not a part
        // of the current one (the edit part of a combo box).
        QWidget* w = actual->nextInFocusChain();
        while (w && w != actual) {
            const bool parte = actual->isAncestorOf(w) || w->focusProxy() == actual;
            if (!parte && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && isAncestorOf(w))
                break;
            w = w->nextInFocusChain();
        }
        if (!w || w == actual) break;
        w->setFocus(Qt::TabFocusReason);
        ColocarTrasLlevada();
    }
    m_avancesPendientes = 0;
    m_origenAvance = nullptr;
}

bool FrmMantenimientoTalones::MoverAntesDeLaTecla(QObject* o, const QKeyEvent* k, CampoTalon c) {
    if (EsModificador(k)) return false;  // a modifier waits for the key it modifies
    auto* control = qobject_cast<QWidget*>(o);
    if (!control) return false;
    const auto parteDe = [](const QWidget* a, const QWidget* b) { return a == b || a->isAncestorOf(b) || b->isAncestorOf(a); };
    const bool desdeAqui = m_avancesPendientes > 0 && m_origenAvance && parteDe(control, m_origenAvance);
    const bool caracter = EsCaracter(k);
    if (desdeAqui && caracter && !m_avanceLleva) return false;
    if (!desdeAqui) {
        const auto* caja = qobject_cast<const QLineEdit*>(control);
        if (!caracter || !caja || caja->hasSelectedText() || !m_modelo.LlenaParaAvanzar(c) || !LlenadaPorTeclaAbajo(caja))
            return false;
        Avanzar(1);
    }
    MoverAdelante();
    const QWidget* ahora = QApplication::focusWidget();
    return ahora && !parteDe(control, ahora);
}

void FrmMantenimientoTalones::TeclaPulsadaEnCaja(QObject* o, const QKeyEvent* k) {
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (!caja || !EsCaracter(k)) {
        if (!EsModificador(k)) m_teclaAbajo = {};
        return;
    }
    m_teclaAbajo = {caja, k->key(), k->text(), caja->text()};
}

bool FrmMantenimientoTalones::TeclaSoltadaEnCaja(QObject* o, const QKeyEvent* k) {
    if (!m_teclaAbajo.caja || k->key() != m_teclaAbajo.tecla || (k->key() == 0 && k->text() != m_teclaAbajo.texto))
        return false;
    const bool tecleo = o == m_teclaAbajo.caja && LlenadaPorTeclaAbajo(m_teclaAbajo.caja);
    m_teclaAbajo = {};
    return tecleo;
}

bool FrmMantenimientoTalones::LlenadaPorTeclaAbajo(const QLineEdit* caja) const {
    return caja && caja == m_teclaAbajo.caja && caja->text() != m_teclaAbajo.antes;
}

void FrmMantenimientoTalones::ColocarTrasLlevada() {
    // After the box's own handling of the focus (entered by Tab, it selects its text).
    if (QLineEdit* caja = m_trasLlevada) {
        caja->deselect();
        caja->setCursorPosition(caja->text().size());
    }
    m_trasLlevada = nullptr;
}

void FrmMantenimientoTalones::Celda(RejillaTalon rejilla, int col, int fila) {
    Refrescar();
    if (rejilla == RejillaTalon::Referencias) fraMultiReferencia->IrACelda(col, fila);
    else fraListaCliente->IrACelda(rejilla, col, fila);
}

void FrmMantenimientoTalones::Cerrar() { accept(); }

// --- Showing the model -----------------------------------------------------------------------

void FrmMantenimientoTalones::Refrescar() {
    if (m_refrescando) {
        m_otraVez = true;
        return;
    }
    m_refrescando = true;
    // Showing can move the focus (a panel hidden), and the model may answer by changing.
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        m_otraVez = false;
        Pintar();
        if (!m_otraVez) break;
    }
    m_refrescando = false;
}

void FrmMantenimientoTalones::Pintar() {
    const EntradaTalon& m = m_modelo;
    for (int i = 0; i < kCajasTalon; ++i) {
        const QString& texto = m.Texto(CampoTalon(i));
        if (CampoTalon(i) == CampoTalon::CodDoc) {
            if (cboCodDoc->currentText() != texto) cboCodDoc->setEditText(texto);
        } else {
            Escribir(m_cajas[i], texto);
        }
    }
    m_cajas[int(CampoTalon::Entidad)]->setReadOnly(m.entidadBloqueada);
    m_cajas[int(CampoTalon::Entidad)]->setFocusPolicy(m.entidadTabulada ? Qt::StrongFocus : Qt::ClickFocus);
    Escribir(txtNumDocBis, m.espejos.numDoc);
    Escribir(txtEntidadBis, m.espejos.entidad);
    Escribir(txtOficinaBis, m.espejos.oficina);
    Escribir(txtNumCuentaBis, m.espejos.numCuenta);
    Escribir(txtCodDocBis, m.espejos.codDoc);
    Escribir(txtImporteBis, m.espejos.importe);
    for (QLineEdit* e : {txtNumDocBis, txtEntidadBis, txtOficinaBis, txtNumCuentaBis, txtCodDocBis, txtImporteBis})
        e->setFocusPolicy(m.mandos.tabulacion ? Qt::StrongFocus : Qt::NoFocus);
    lblIBAN->setText(m.iban);
    for (int i = 0; i < 5; ++i) lblDatosIBAN[i]->setText(m.datosIban[size_t(i)]);
    lblDescBanco->setText(m.descBanco);
    lblPagueseA->setText(m.pagueseA);
    lblLetImporte->setText(m.letImporte);
    lblRemesa->setText(QString::number(qint64(m.IdRemesa)));
    lblCodTalon->setText(QString::number(qint64(m.idTalonMostrado)));

    dtpFecha->setEnabled(m.fechaHabilitada);
    if (dtpFecha->date() != m.fecha) dtpFecha->setDate(m.fecha);
    PonerTapa();
    for (auto [opcion, marcada] : {std::pair{optAlPortador, m.alPortador}, std::pair{optOtros, m.otros}}) {
        if (opcion->isChecked() == marcada) continue;
        opcion->setAutoExclusive(false);
        opcion->setChecked(marcada);
        opcion->setAutoExclusive(true);
    }
    optAlPortador->setEnabled(m.opcionesHabilitadas);
    optOtros->setEnabled(m.opcionesHabilitadas);
    FraCliente->setEnabled(m.clienteHabilitado);
    CmdxAceptar->setEnabled(m.aceptarHabilitado);
    CmdxAceptar->setText(CaptionBoton(m.mandos, PanelTalon::Documento, true));
    cmdxCancelar->setText(CaptionBoton(m.mandos, PanelTalon::Documento, false));

    QStringList codigos;
    for (int i = 0; i < cboCodDoc->count(); ++i) codigos << cboCodDoc->itemText(i);
    if (codigos != m.codigosVisibles) {
        const QString texto = cboCodDoc->currentText();
        cboCodDoc->blockSignals(true);
        cboCodDoc->clear();
        cboCodDoc->addItems(m.codigosVisibles);
        cboCodDoc->setCurrentIndex(-1);
        cboCodDoc->setEditText(texto);
        cboCodDoc->blockSignals(false);
    }
    lblTiposValidos->setText(m.ayudaTipos);

    fraListaCliente->Refrescar();
    fraMultiReferencia->Refrescar();
    // The panel shown, in the one place of the three.
    QWidget* const paneles[] = {fraTalon, fraListaCliente, fraMultiReferencia};
    fraPaneles->setCurrentWidget(paneles[int(m.mandos.panel)]);
}

void FrmMantenimientoTalones::PonerTapa() {
    const EstadoTapaFecha estado = m_modelo.tapa;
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
    if (!picTapaFecha->isVisible()) {
        picTapaFecha->show();
        picTapaFecha->raise();
    }
}

QWidget* FrmMantenimientoTalones::Control(CampoTalon c) const {
    using C = CampoTalon;
    if (c == C::CodDoc) return cboCodDoc;
    if (int(c) < kCajasTalon) return m_cajas[int(c)];
    switch (c) {
    case C::Fecha: return dtpFecha;
    case C::AlPortador: return optAlPortador;
    case C::Otros: return optOtros;
    case C::MultiRefer: return cmdMultiRefer;
    case C::SelCliente: return cmdSelCliente;
    case C::TapaFecha: return picTapaFecha;
    case C::Aceptar: return CmdxAceptar;
    default: return nullptr;
    }
}

CampoTalon FrmMantenimientoTalones::CampoDe(QObject* o) const {
    if (o == cboCodDoc) return CampoTalon::CodDoc;
    for (int i = 0; i < kCajasTalon; ++i)
        if (o == m_cajas[i]) return CampoTalon(i);
    for (int i = kCajasTalon; i < int(CampoTalon::Ninguno); ++i)
        if (o && o == Control(CampoTalon(i))) return CampoTalon(i);
    return CampoTalon::Ninguno;
}

// --- Load, the reader, Aceptar ------------------------------------------------------------

void FrmMantenimientoTalones::Form_Load() {
    CentrarFormulario(this);
    QString formato = gstrFormatoFecha;
    formato.replace(u'm', u'M');
    dtpFecha->setDisplayFormat(formato);
    Actuar([this] { m_modelo.Cargar(); });
    if (m_modelo.talonNoExiste) {
        // Told at load; the window goes once it has been shown (exec has begun).
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    CrearLectora();
}

void FrmMantenimientoTalones::IndicadorLectora(bool activo) {
    picLectorON->setVisible(activo);
    picLectorOFF->setVisible(!activo);
    picLed->setPixmap(Led(activo ? 1 : 2));
    picLed->setProperty("imagen", activo ? 1 : 2);
    lblLector->setText(activo ? QStringLiteral("Lector de Cheques") : QStringLiteral("Sin Lector"));
}

void FrmMantenimientoTalones::CrearLectora() {
    if (gstrLectora.isEmpty()) {  // no reader model chosen: no reader, no message
        IndicadorLectora(false);
        return;
    }
    auto* lectora = new Comunica(this);
    QString error;
    if (!lectora->Crear(gstrLectora, &error)) {
        delete lectora;
        IndicadorLectora(false);
        if (!blnExisteConfigLectora(gstrLectora)) {
            MsgBox(QString::fromUtf8(
                       "El fichero de configuración de la Lectora no es válido o no existe. Reinstale el tipo de Lectora, "
                       "seleccione otro modelo de Lectora o póngase en contacto con el Administrador de la aplicación. "
                       "La aplicación seguirá funcionando de manera manual sin tener en cuenta ninguna Lectora."),
                   MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
            OlvidarLectora(gstrLectora);
        }
        return;
    }
    objLectora = lectora;
    connect(objLectora, &Comunica::LectoraDatos, this, &FrmMantenimientoTalones::objLectora_LectoraDatos);
    connect(objLectora, &Comunica::LectoraError, this, &FrmMantenimientoTalones::objLectora_LectoraError);
    connect(objLectora, &Comunica::LectoraActiva, this, &FrmMantenimientoTalones::objLectora_LectoraActiva);
    IndicadorLectora(objLectora->LectorActivo());
}

void FrmMantenimientoTalones::objLectora_LectoraDatos(const QVariantMap& Dato) {
    Actuar([this, &Dato] { m_modelo.DatosLeidos(Dato); });
}

void FrmMantenimientoTalones::objLectora_LectoraError(int Error, const QString& Descripcion) {
    picLed->setPixmap(Led(3));
    picLed->setProperty("imagen", 3);
    MsgBox(QStringLiteral("Error: ") + QString::number(Error) + QStringLiteral(" ") + Descripcion, MsgButtons::Ok,
           MsgIcon::Exclamation, kTituloLectora);
}

void FrmMantenimientoTalones::objLectora_LectoraActiva(bool OnOff) { IndicadorLectora(OnOff); }

void FrmMantenimientoTalones::CmdxAceptar_Click() {
    if (m_enAceptar) return;
    m_enAceptar = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{m_enAceptar};
    // The button takes the focus, as a click gives it: leaving the client key box resolves
    // the key before the checks.
    if (focusWidget() != CmdxAceptar) CmdxAceptar->setFocus(Qt::OtherFocusReason);
    if (!dtpFecha->ConfirmarTecleo()) return;  // a date still being typed is a date first, or refused
    Actuar([this] { m_modelo.Aceptar(); });
}
