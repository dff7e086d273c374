#include "entry/FrmMantenimientoTalones.h"
#include "entry/FrmMantenimientoTalonesPiezas.h"
#include "entry/FrmPanelesTalon.h"

#include "app/CarpetasLectoras.h"
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/FiltrosTeclado.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/TiposDocumento.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "clients/CClientesCtrl.h"
#include "clients/Cliente.h"
#include "companies/COrdenantesCtrl.h"
#include "data/ClassRegistry.h"
#include "documents/CTalonesCtrl.h"
#include "entry/Comunica.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "remittances/CRemesasCtrl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace PiezasTalon;

FrmMantenimientoTalones::FrmMantenimientoTalones(double idRemesa, double idTalon, const QString& tipoRemesa,
                                                 QWidget* parent)
    : VentanaVTL(parent), IdRemesa(idRemesa), IdTalon(idTalon), mstrTipoRemesa(tipoRemesa) {
    setWindowTitle(QStringLiteral("Mantenimiento de Talones"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ConstruirControles();
    ConectarEventos();
    PrepararVentana();
    // A fixed dialog: as large as its controls need, no minimise or maximise button.
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

FrmMantenimientoTalones::~FrmMantenimientoTalones() = default;

void FrmMantenimientoTalones::Registrar() {
    RegistrarVentana(QStringLiteral("FrmMantenimientoTalones"), [](QWidget* padre, const QVariantMap& a) {
        FrmMantenimientoTalones frm(a.value(QStringLiteral("IdRemesa")).toDouble(),
                                    a.value(QStringLiteral("IdTalon")).toDouble(),
                                    a.value(QStringLiteral("TipoRemesa")).toString(), padre);
        frm.exec();
    });
}

QString FrmMantenimientoTalones::TituloCambios() const { return kTitulo; }

void FrmMantenimientoTalones::MostrarFallo(const QString& descripcion) {
    MsgBox(descripcion, MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
}

void FrmMantenimientoTalones::MarcarCambio() {
    mblnCambios = true;
    CmdxAceptar->setEnabled(true);
}

void FrmMantenimientoTalones::Avanzar(int veces) {
    QTimer::singleShot(0, this, [this, veces] {
        for (int i = 0; i < veces; ++i) {
            QWidget* actual = focusWidget();
            if (!actual) return;
            // The next control that Tab would reach: visible, enabled, a tab stop, and not a
            // part of the current one (the edit part of a combo box).
            QWidget* w = actual->nextInFocusChain();
            while (w && w != actual) {
                const bool parte = actual->isAncestorOf(w) || w->focusProxy() == actual;
                if (!parte && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && isAncestorOf(w))
                    break;
                w = w->nextInFocusChain();
            }
            if (!w || w == actual) return;
            w->setFocus(Qt::TabFocusReason);
        }
    });
}

// --- Load -----------------------------------------------------------------------------------

void FrmMantenimientoTalones::Form_Load() {
    CentrarFormulario(this);
    ActivaTabStop(false);
    mblnCambios = false;
    mblnCargando = true;
    mblnReferenciasPorCargar = true;
    mblnCargado = false;
    sprClientes->SetMaxRows(0);
    sprCtasCli->SetMaxRows(0);
    sprMultiReferencias->SetMaxRows(0);
    mtReferencias = {FilaReferencia{}};
    lblRemesa->setText(QString::number(qint64(IdRemesa)));
    PonerIdTalon(IdTalon);
    PonerTapa(EstadoTapaFecha::SinFecha);
    if (IdTalon != 0) {
        CargaTalon();
        mblnCuentaTecleada = true;
        CompruebaClienteGenerico();
    } else {
        LimpiarFormulario(this, QDateTime(FechaHoy(), QTime(0, 0)));
        NuevoTalon();
    }
    mblnCargando = false;
    mblnCargado = true;
    QString formato = gstrFormatoFecha;
    formato.replace(u'm', u'M');
    dtpFecha->setDisplayFormat(formato);
    CalculaTotalReferencias();
    try {
        Comprobacion sinTipos;
        mstrTiposValidos = GetTiposDocumentoValidos(sinTipos);
        if (sinTipos) MostrarRechazo(*sinTipos, this);
        CargaTiposDocumento();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
    CrearLectora();
}

void FrmMantenimientoTalones::PonerIdTalon(double id) {
    m_idTalon = id;
    lblCodTalon->setText(QString::number(qint64(id)));
}

void FrmMantenimientoTalones::LeerRemesa() {
    CRemesasCtrl remesas;
    const QString tipo = remesas.GetTipoRemesa(IdRemesa);
    if (!tipo.isEmpty()) mstrTipoRemesa = tipo;
    mdatFechaProceso = remesas.GetFechaProcesoRemesa(IdRemesa);
    if (mstrTipoRemesa.isEmpty() || !mdatFechaProceso.isValid())
        throw AppError(13, QString::fromUtf8("La remesa no existe o no tiene fecha de proceso."),
                       QStringLiteral("FrmMantenimientoTalones.CargaTalon"));
    if (EsQV(mstrTipoRemesa)) {
        txtEntidad->setReadOnly(true);
        txtEntidad->setFocusPolicy(Qt::ClickFocus);
    }
}

void FrmMantenimientoTalones::CargaTalon() {
    try {
        LeerRemesa();
        const auto v = CTalonesCtrl().MostrarTalon(IdTalon, mstrTipoRemesa, gstrIdOrdenante);
        if (!v) throw AppError(94, QString::fromUtf8("El documento no existe."), QStringLiteral("CTalonesCtrl.MostrarTalon"));
        PonerIdTalon(IdTalon);
        txtEntidad->setText(v->entidad);
        txtOficina->setText(v->oficina);
        txtDC->setText(v->dc);
        txtNumCuenta->setText(v->numCuenta);
        txtNumImporte->setText(v->importe);
        lblPagueseA->setText(v->pagueseA);
        lblDescBanco->setText(v->descBanco);
        txtNumDoc->setText(v->numDoc);
        txtChkDocumento->setText(v->chkDocumento);
        cboCodDoc->setEditText(v->codDoc);
        txtChkCodDoc->setText(v->chkCodDoc);
        if (v->fecha.isValid()) dtpFecha->setDate(v->fecha);
        dtpFecha->setEnabled(v->fechaHabilitada);
        if (!v->tapaFechaVisible) PonerTapa(EstadoTapaFecha::Oculta);
        else if (!v->fechaHabilitada) PonerTapa(EstadoTapaFecha::SinFecha);
        LimpiarOpciones();
        if (v->alPortador) optAlPortador->setChecked(true);
        if (v->otros) optOtros->setChecked(true);
        optAlPortador->setEnabled(v->opcionesHabilitadas);
        optOtros->setEnabled(v->opcionesHabilitadas);
        if (v->primeraReferencia) {
            txtNumFactura->setText(v->primeraReferencia->numFact);
            txtConceptoFactura->setText(v->primeraReferencia->concepto);
            txtImporteFactura->setText(v->primeraReferencia->importe);
        }
        if (v->cliente) {
            txtClaveCli->setText(v->cliente->codCliente);
            txtNombreCli->setText(v->cliente->nombre);
            txtReferenciaCli->setText(v->cliente->referencia);
            txtTelefonoCli->setText(v->cliente->telefono);
            txtMovilCli->setText(v->cliente->movil);
            txtEmailCli->setText(v->cliente->email);
        }
        if (EsQV(mstrTipoRemesa) && txtEntidad->text().trimmed() != kCorvanta) txtEntidad->setReadOnly(false);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::NuevoTalon() {
    try {
        LeerRemesa();
        if (EsQV(mstrTipoRemesa)) {
            txtEntidad->setText(kCorvanta);
            txtEntidad->setReadOnly(true);
            lblDescBanco->setText(CTalonesCtrl().GetNombreBanco(kCorvanta));
            // The window opens with the focus on the office.
            QTimer::singleShot(0, this, [this] { txtOficina->setFocus(); });
        } else {
            QTimer::singleShot(0, this, [this] { txtEntidad->setFocus(); });
        }
        lblPagueseA->setText(COrdenantesCtrl().GetDescOrdenante(gstrIdOrdenante));
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::CargaTiposDocumento() {
    const QString fichero = gstrFicheroTiposDoc.trimmed();
    if (fichero.isEmpty() || !QFileInfo::exists(fichero)) {
        MsgBox(QString::fromUtf8("No se ha definido un ini para la comprobación de Tipos de Documento Validos"), MsgButtons::Ok,
               MsgIcon::Information, QString::fromUtf8("Validación de Tipos de Documento"));
        return;
    }
    QString ayuda;
    const QString texto = cboCodDoc->currentText();
    cboCodDoc->blockSignals(true);
    cboCodDoc->clear();
    for (const TipoDocumentoVisible& t : GetTiposDocumentoVisibles()) {
        cboCodDoc->addItem(t.codigo);
        ayuda += t.descripcion + QStringLiteral("\n");  // the help lists the descriptions, one a line
    }
    cboCodDoc->setCurrentIndex(-1);
    cboCodDoc->setEditText(texto);
    cboCodDoc->blockSignals(false);
    lblTiposValidos->setText(ayuda.trimmed());
}

void FrmMantenimientoTalones::ActivaTabStop(bool blnActivo) {
    const Qt::FocusPolicy p = blnActivo ? Qt::StrongFocus : Qt::NoFocus;
    for (QWidget* w : std::initializer_list<QWidget*>{sprClientes, sprCtasCli, sprMultiReferencias, cmdAceptarMultiRefer,
                                                      cmdCancelarMultiRefer, cmdxAceptarCliente, cmdxCancelarCliente})
        w->setFocusPolicy(blnActivo ? Qt::StrongFocus : Qt::ClickFocus);
    for (QLineEdit* e : {txtNumDocBis, txtEntidadBis, txtOficinaBis, txtNumCuentaBis, txtCodDocBis, txtImporteBis})
        e->setFocusPolicy(p);
}

void FrmMantenimientoTalones::PonCaptionBotones(const QString& strPanel) {
    QPushButton* const pares[3][2] = {{CmdxAceptar, cmdxCancelar},
                                      {cmdxAceptarCliente, cmdxCancelarCliente},
                                      {cmdAceptarMultiRefer, cmdCancelarMultiRefer}};
    int activo = -1;
    if (strPanel == QLatin1String("TALON")) activo = 0;
    else if (strPanel == QLatin1String("CLIENTE")) activo = 1;
    else if (strPanel == QLatin1String("MULTIREFER")) activo = 2;
    if (activo < 0) return;
    for (int i = 0; i < 3; ++i) {
        pares[i][0]->setText(i == activo ? QStringLiteral("&Aceptar") : QStringLiteral("Aceptar"));
        pares[i][1]->setText(i == activo ? QStringLiteral("&Cancelar") : QStringLiteral("Cancelar"));
    }
}

void FrmMantenimientoTalones::MostrarPanel(QWidget* panel) {
    for (QWidget* p : std::initializer_list<QWidget*>{fraTalon, fraListaCliente, fraMultiReferencia})
        if (p != panel) p->hide();
    panel->show();
}

// --- Reader ---------------------------------------------------------------------------------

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
            ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\ventalio"),
                                           QStringLiteral("Lectora"), QString());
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
    if (Dato.isEmpty()) return;
    colDatos = Dato;
    try {
        MuestraDatos();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
    MarcarCambio();
    mblnCuentaTecleada = false;
}

void FrmMantenimientoTalones::MuestraDatos() {
    const DatosLectora d = DatosLectora::DesdeMapa(colDatos);
    colDatos.clear();
    const QString entidad = d.entidad.trimmed();
    if (EsQV(mstrTipoRemesa) && entidad != kCorvanta) {
        MsgBox(QString::fromUtf8("El talón que se quiere procesar no pertenece a Corvanta."), MsgButtons::Ok,
               MsgIcon::Information, windowTitle());
        return;
    }
    if (EsOE(mstrTipoRemesa) && entidad == kCorvanta) {
        MsgBox(QString::fromUtf8("El talón que se quiere procesar pertenece a Corvanta."), MsgButtons::Ok,
               MsgIcon::Information, windowTitle());
        return;
    }
    txtEntidad->setText(d.entidad);
    txtOficina->setText(d.oficina);
    txtNumCuenta->setText(d.cuenta);
    // Check digits are computed from digits only: anything else leaves the box empty.
    txtDC->setText(SoloDigitos(d.entidad + d.oficina + d.cuenta) ? CalcularDC(d.entidad + d.oficina, d.cuenta) : QString());
    txtNumImporte->setText(d.importe);
    txtNumDoc->setText(d.numDoc);
    if (!d.tipoDoc.isEmpty()) {
        LimpiarOpciones();
        cboCodDoc->setEditText(d.tipoDoc);
        const bool digitos = SoloDigitos(d.tipoDoc);
        txtChkCodDoc->setText(digitos ? Mod7(d.tipoDoc) : QString());
        QString chk;
        if (digitos && SoloDigitos(d.numDoc)) {
            try {
                chk = Mod7Largo(d.tipoDoc + d.numDoc);
            } catch (const AppError&) {
            }
        }
        txtChkDocumento->setText(chk);
    }
    if (d.fechaVto.isValid()) dtpFecha->setDate(d.fechaVto);
    mblnCambios = true;
}

void FrmMantenimientoTalones::objLectora_LectoraError(int Error, const QString& Descripcion) {
    picLed->setPixmap(Led(3));
    picLed->setProperty("imagen", 3);
    MsgBox(QStringLiteral("Error: ") + QString::number(Error) + QStringLiteral(" ") + Descripcion, MsgButtons::Ok,
           MsgIcon::Exclamation, kTituloLectora);
}

void FrmMantenimientoTalones::objLectora_LectoraActiva(bool OnOff) { IndicadorLectora(OnOff); }

// --- Aceptar ------------------------------------------------------------------------------------

DocumentoEntrada FrmMantenimientoTalones::Documento() const {
    DocumentoEntrada d;
    d.tipoRemesa = mstrTipoRemesa;
    d.entidad = txtEntidad->text();
    d.oficina = txtOficina->text();
    d.dc = txtDC->text();
    d.numCuenta = txtNumCuenta->text();
    d.importe = txtNumImporte->text();
    d.codDoc = cboCodDoc->currentText();
    d.chkCodDoc = txtChkCodDoc->text();
    d.numDoc = txtNumDoc->text();
    d.chkDocumento = txtChkDocumento->text();
    d.fecha = dtpFecha->date();
    d.tapa = m_tapa;
    d.alPortador = optAlPortador->isChecked();
    d.otros = optOtros->isChecked();
    d.filasReferencias = sprMultiReferencias->MaxRows();
    d.importeFactura = txtImporteFactura->text();
    d.claveCli = txtClaveCli->text();
    d.nombreCli = txtNombreCli->text();
    d.referenciaCli = txtReferenciaCli->text();
    d.telefonoCli = txtTelefonoCli->text();
    d.movilCli = txtMovilCli->text();
    d.emailCli = txtEmailCli->text();
    return d;
}

// A failed check: the focus moves first, then the message.
void FrmMantenimientoTalones::FallaChequeo(const Rechazo& r) {
    if (!r.campo.isEmpty())
        if (auto* w = findChild<QWidget*>(r.campo); w && w->isEnabled()) w->setFocus();
    MsgBox(r.texto, MsgButtons::Ok, r.icono, r.titulo.isEmpty() ? kTitulo : r.titulo);
}

void FrmMantenimientoTalones::CmdxAceptar_Click() {
    if (m_enAceptar) return;
    m_enAceptar = true;
    struct Fin { bool& b; ~Fin() { b = false; } } fin{m_enAceptar};
    // The button takes the focus, as a click gives it: leaving the client key box resolves
    // the key before the checks.
    if (focusWidget() != CmdxAceptar) CmdxAceptar->setFocus(Qt::OtherFocusReason);
    if (!dtpFecha->ConfirmarTecleo()) return;  // a date still being typed is a date first, or refused
    if (m_resolverClave) txtClaveCli_LostFocus();
    try {
        DocumentoEntrada d = Documento();
        ContextoValidacion c;
        c.fechaProceso = mdatFechaProceso;
        c.tiposValidos = mstrTiposValidos;
        c.importeTruncable = glngImporteTruncable;
        c.strImporteTruncable = gstrImporteTruncable;
        c.importeValidacion = gstrImporteValidacion;
        if (ReglasDocumento::EsPlazo45(ReglasDocumento::Familia(d.codDoc.trimmed())))
            c.fechaProceso77 = CRemesasCtrl().GetFProcesoRemesa(gstrIdOrdenante, lblRemesa->text().toDouble());
        if (const auto r = ComprobarTalon(d, c)) {
            if (r->desbloquearEntidad) {
                txtEntidad->setReadOnly(false);
                txtEntidad->setFocusPolicy(Qt::StrongFocus);
            }
            if (!r->importeEdicion.isEmpty()) txtNumImporte->setText(r->importeEdicion);
            FallaChequeo(r->rechazo);
            return;
        }
        if (AvisoTotalReferencias(d, mdblTotalReferencias) &&
            MsgBox(kMsgAvisoReferencias, MsgButtons::OkCancel, MsgIcon::Information, kTitulo) != MsgAnswer::Ok) {
            txtImporteFactura->setFocus();
            return;
        }
        if (d.claveCli.trimmed().isEmpty() && ClienteVacio(d)) {
            mblnIgnorarClaveCli = true;
            txtClaveCli->setText(kClienteGenerico);
            mblnIgnorarClaveCli = false;
            d.claveCli = kClienteGenerico;
        }
        if (const auto r = ComprobarCliente(d)) {
            FallaChequeo(*r);
            return;
        }
        // An account held by another client: move it to the typed client, or keep it with its
        // holder and save the document for the holder. The stored key is the one compared.
        CClientesCtrl clientes;
        const QString cuenta = CuentaTecleada();
        CuentaCliente colCuenta;
        colCuenta.codCliente = txtClaveCli->text().trimmed();
        colCuenta.cuenta = cuenta;
        QString titular;
        if (clientes.blnExisteCuentaOtroCliente(colCuenta, titular) != 0 &&
            MsgBox(QString::fromUtf8("Esta cuenta está asociada a otro cliente, ¿desea asociarla al cliente indicado?"),
                   MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Asociar Cuenta Cliente")) != MsgAnswer::Yes) {
            mblnIgnorarClaveCli = true;
            EscribirCliente(clientes.GetIdClienteCuenta(cuenta));
            mblnIgnorarClaveCli = false;
        }
        const bool nuevo = m_idTalon == 0;
        if (const auto r = CTalonesCtrl().ComprobarDocumentoDuplicado(txtEntidad->text(), txtNumDoc->text(), m_idTalon,
                                                                      gstrIdOrdenante)) {
            FallaChequeo(*r);
            return;
        }
        DatosTalonEntrada frm;
        frm.codTalon = m_idTalon;
        frm.remesa = IdRemesa;
        frm.codDoc = cboCodDoc->currentText();
        frm.chkCodDoc = txtChkCodDoc->text();
        frm.fecha = dtpFecha->date();
        frm.alPortador = optAlPortador->isChecked();
        frm.otros = optOtros->isChecked();
        frm.importe = txtNumImporte->text();
        frm.numDoc = txtNumDoc->text();
        frm.chkDocumento = txtChkDocumento->text();
        frm.entidad = txtEntidad->text();
        frm.oficina = txtOficina->text();
        frm.dc = txtDC->text();
        frm.numCuenta = txtNumCuenta->text();
        frm.iban = lblIBAN->text();
        frm.claveCli = txtClaveCli->text();
        frm.nombreCli = txtNombreCli->text();
        frm.referenciaCli = txtReferenciaCli->text();
        frm.telefonoCli = txtTelefonoCli->text();
        frm.movilCli = txtMovilCli->text();
        frm.emailCli = txtEmailCli->text();
        frm.referencias = FilasReferencias();
        frm.referenciasCargadas = nuevo || !mblnReferenciasPorCargar;
        const ResultadoGrabarTalon res = CTalonesCtrl().GrabarTalon(frm);
        if (!res.Grabado()) {  // nothing stored: the window keeps its values
            MostrarRechazo(*res.rechazo, this);
            return;
        }
        PonerIdTalon(res.idTalon);
        DespuesDeGrabar(nuevo);
    } catch (const AppError& e) {
        MostrarError(e, EstiloError::Descripcion, MsgIcon::Information, kTitulo);
    }
}

void FrmMantenimientoTalones::DespuesDeGrabar(bool blnNuevo) {
    mblnIgnorarClaveCli = true;
    m_enVaciado = true;
    sprClientes->SetMaxRows(0);
    sprCtasCli->SetMaxRows(0);
    sprMultiReferencias->SetMaxRows(0);
    const bool entidadBloqueada = txtEntidad->isReadOnly();
    LimpiarFormulario(this, QDateTime(FechaHoy(), QTime(0, 0)));
    LimpiarOpciones();
    m_enVaciado = false;
    mblnIgnorarClaveCli = false;
    txtEntidad->setReadOnly(entidadBloqueada);
    lblIBAN->clear();
    for (QLabel* l : lblDatosIBAN) l->clear();
    cboCodDoc->setEditText(QString());
    dtpFecha->setDate(FechaHoy());
    mtReferencias = {FilaReferencia{}};
    txtNumFactura->clear();
    txtConceptoFactura->clear();
    txtImporteFactura->clear();
    CalculaTotalReferencias();
    PonerIdTalon(0);
    mblnCambios = false;
    mblnReferenciasPorCargar = false;
    if (blnNuevo) {
        CmdxAceptar->setEnabled(false);
        if (EsQV(mstrTipoRemesa)) {
            txtEntidad->setText(kCorvanta);
            txtOficina->setFocus();
        } else {
            txtEntidad->setFocus();
        }
        mblnCambios = false;
        return;
    }
    accept();
}
