// The document entry window: how its controls are built, wired and watched.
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

void FrmMantenimientoTalones::ConstruirControles() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);

    // The document panel.
    QWidget* pag = nullptr;
    fraTalon = Panel(this, "fraTalon", QStringLiteral("Documento"), &pag);
    auto* g = new QGridLayout(pag);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    ConstruirCuenta(pag, g);
    ConstruirDocumento(pag, g);
    ConstruirReferenciaYCliente(pag, g);
    ConstruirBandaYLectora(pag, g);
    raiz->addWidget(fraTalon);

    // The side panels: the client choice and the invoice references.
    fraListaCliente = new PanelClientesTalon(this);
    sprClientes = fraListaCliente->sprClientes;
    sprCtasCli = fraListaCliente->sprCtasCli;
    lblCodCli = fraListaCliente->lblCodCli;
    lblCtaCli = fraListaCliente->lblCtaCli;
    cmdxAceptarCliente = fraListaCliente->cmdxAceptarCliente;
    cmdxCancelarCliente = fraListaCliente->cmdxCancelarCliente;
    raiz->addWidget(fraListaCliente);
    fraListaCliente->hide();
    fraMultiReferencia = new PanelReferenciasTalon(this);
    sprMultiReferencias = fraMultiReferencia->sprMultiReferencias;
    cmdAltaRef = fraMultiReferencia->cmdAltaRef;
    cmdBajaRef = fraMultiReferencia->cmdBajaRef;
    cmdAceptarMultiRefer = fraMultiReferencia->cmdAceptarMultiRefer;
    cmdCancelarMultiRefer = fraMultiReferencia->cmdCancelarMultiRefer;
    raiz->addWidget(fraMultiReferencia);
    fraMultiReferencia->hide();


    auto* botones = new QHBoxLayout;
    botones->addStretch();
    CmdxAceptar = Boton(this, "CmdxAceptar", QStringLiteral("&Aceptar"));
    CmdxAceptar->setEnabled(false);
    cmdxCancelar = Boton(this, "cmdxCancelar", QStringLiteral("&Cancelar"));
    botones->addWidget(CmdxAceptar);
    botones->addWidget(cmdxCancelar);
    raiz->addLayout(botones);
    OrdenDeTabulacion();
    resize(760, 600);
}

// The account, its IBAN, the bank, the amount and its words.
void FrmMantenimientoTalones::ConstruirCuenta(QWidget* pag, QGridLayout* g) {
    auto* fraCCC = new QGroupBox(QStringLiteral("CODIGO CUENTA CLIENTE ( C.C.C.)"), pag);
    auto* gc = new QGridLayout(fraCCC);
    txtEntidad = Caja(fraCCC, "txtEntidad", 4);
    txtOficina = Caja(fraCCC, "txtOficina", 4);
    txtDC = Caja(fraCCC, "txtDC", 2);
    txtNumCuenta = Caja(fraCCC, "txtNumCuenta", 10);
    gc->addWidget(Etiqueta(fraCCC, QStringLiteral("ENTIDAD")), 0, 0);
    gc->addWidget(Etiqueta(fraCCC, QStringLiteral("OFICINA")), 0, 1);
    gc->addWidget(Etiqueta(fraCCC, QStringLiteral("D.C.")), 0, 2);
    gc->addWidget(Etiqueta(fraCCC, QString::fromUtf8("Nº DE CUENTA")), 0, 3);
    gc->addWidget(txtEntidad, 1, 0);
    gc->addWidget(txtOficina, 1, 1);
    gc->addWidget(txtDC, 1, 2);
    gc->addWidget(txtNumCuenta, 1, 3);
    gc->setColumnStretch(3, 2);
    auto* filaIBAN = new QHBoxLayout;
    filaIBAN->addWidget(Etiqueta(fraCCC, QStringLiteral("IBAN")));
    lblIBAN = Recuadro(fraCCC, "lblIBAN");
    filaIBAN->addWidget(lblIBAN);
    for (int i = 0; i < 5; ++i) {
        filaIBAN->addWidget(Etiqueta(fraCCC, QStringLiteral("-")));
        lblDatosIBAN[i] = Recuadro(fraCCC, QStringLiteral("lblDatosIBAN%1").arg(i + 1).toLatin1().constData());
        lblDatosIBAN[i]->setObjectName(QStringLiteral("lblDatosIBAN%1").arg(i + 1));
        filaIBAN->addWidget(lblDatosIBAN[i]);
    }
    gc->addLayout(filaIBAN, 2, 0, 1, 4);
    g->addWidget(fraCCC, 0, 0, 1, 4);

    auto* fraBanco = new QVBoxLayout;
    fraBanco->addWidget(Etiqueta(pag, QString::fromUtf8("Descripción Banco")));
    lblDescBanco = Recuadro(pag, "lblDescBanco");
    fraBanco->addWidget(lblDescBanco);
    fraBanco->addWidget(Etiqueta(pag, QStringLiteral("EUR")));
    txtNumImporte = Caja(pag, "txtNumImporte");
    txtNumImporte->setAlignment(Qt::AlignRight);
    fraBanco->addWidget(txtNumImporte);
    fraBanco->addStretch();
    g->addLayout(fraBanco, 0, 4, 1, 2);

    g->addWidget(Etiqueta(pag, QString::fromUtf8("Páguese a")), 1, 0);
    lblPagueseA = Recuadro(pag, "lblPagueseA");
    g->addWidget(lblPagueseA, 1, 1, 1, 5);
    g->addWidget(Etiqueta(pag, QStringLiteral("Euros")), 2, 0);
    lblLetImporte = Recuadro(pag, "lblLetImporte");
    lblLetImporte->setWordWrap(true);
    lblLetImporte->setMinimumHeight(40);
    g->addWidget(lblLetImporte, 2, 1, 1, 5);
}

// The document number, code and due date, the note type and the valid codes help.
void FrmMantenimientoTalones::ConstruirDocumento(QWidget* pag, QGridLayout* g) {

    auto* fraDoc = new QGridLayout;
    fraDoc->addWidget(Etiqueta(pag, QString::fromUtf8("Nº  Documento")), 0, 0);
    fraDoc->addWidget(Etiqueta(pag, QString::fromUtf8("Cód. Documento")), 0, 2);
    fraDoc->addWidget(Etiqueta(pag, QStringLiteral("Fecha Vto.")), 0, 4);
    txtNumDoc = Caja(pag, "txtNumDoc", 7);
    txtChkDocumento = Caja(pag, "txtChkDocumento", 1);
    txtChkDocumento->setMaximumWidth(28);
    cboCodDoc = new QComboBox(pag);
    cboCodDoc->setObjectName(QStringLiteral("cboCodDoc"));
    cboCodDoc->setEditable(true);
    cboCodDoc->setInsertPolicy(QComboBox::NoInsert);
    cboCodDoc->lineEdit()->setMaxLength(4);
    cboCodDoc->setCompleter(nullptr);  // the code is typed whole: no completion
    txtChkCodDoc = Caja(pag, "txtChkCodDoc", 1);
    txtChkCodDoc->setMaximumWidth(28);
    dtpFecha = new QDateEdit(pag);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setCalendarPopup(true);
    dtpFecha->setEnabled(false);
    picTapaFecha = new QLabel(dtpFecha);
    picTapaFecha->setObjectName(QStringLiteral("picTapaFecha"));
    picTapaFecha->setAutoFillBackground(true);
    picTapaFecha->setFocusPolicy(Qt::ClickFocus);
    picTapaFecha->setToolTip(QString::fromUtf8("Pulse aquí o Alt+Flecha abajo en la fecha para elegir la fecha de vencimiento"));
    fraDoc->addWidget(txtNumDoc, 1, 0);
    fraDoc->addWidget(txtChkDocumento, 1, 1);
    fraDoc->addWidget(cboCodDoc, 1, 2);
    fraDoc->addWidget(txtChkCodDoc, 1, 3);
    fraDoc->addWidget(dtpFecha, 1, 4);
    fraDoc->setColumnStretch(5, 1);
    txtNumDoc->setMaximumWidth(110);
    cboCodDoc->setMaximumWidth(90);
    dtpFecha->setMinimumWidth(120);
    g->addLayout(fraDoc, 3, 0, 1, 4);

    fraTipoPagare = new QGroupBox(QString::fromUtf8("Tipo de pagaré"), pag);
    auto* vp = new QVBoxLayout(fraTipoPagare);
    optAlPortador = new QRadioButton(QStringLiteral("Al Portador o no a la orden"), fraTipoPagare);
    optAlPortador->setObjectName(QStringLiteral("optAlPortador"));
    optOtros = new QRadioButton(QStringLiteral("Otros"), fraTipoPagare);
    optOtros->setObjectName(QStringLiteral("optOtros"));
    optAlPortador->setEnabled(false);
    optOtros->setEnabled(false);
    vp->addWidget(optAlPortador);
    vp->addWidget(optOtros);
    g->addWidget(fraTipoPagare, 3, 4, 2, 2);

    // Valid codes help panel: shown while the code has the focus.
    picCodDocValidos = new QFrame(pag);
    picCodDocValidos->setObjectName(QStringLiteral("picCodDocValidos"));
    picCodDocValidos->setFrameShape(QFrame::Box);
    picCodDocValidos->setAutoFillBackground(true);
    QPalette amarillo = picCodDocValidos->palette();
    amarillo.setColor(QPalette::Window, QColor(255, 255, 204));
    picCodDocValidos->setPalette(amarillo);
    auto* vv = new QVBoxLayout(picCodDocValidos);
    vv->addWidget(Etiqueta(picCodDocValidos, QString::fromUtf8("<b>Códigos de Documento válidos</b>")));
    lblTiposValidos = Etiqueta(picCodDocValidos, QString(), "lblTiposValidos");
    lblTiposValidos->setTextFormat(Qt::PlainText);
    vv->addWidget(lblTiposValidos);
    picCodDocValidos->hide();
}

// The first invoice reference and the client.
void FrmMantenimientoTalones::ConstruirReferenciaYCliente(QWidget* pag, QGridLayout* g) {
    auto* fraRef = new QGroupBox(QStringLiteral("Referencia"), pag);
    auto* gr = new QGridLayout(fraRef);
    cmdMultiRefer = Boton(fraRef, "cmdMultiRefer", QStringLiteral("..."));
    cmdMultiRefer->setToolTip(QStringLiteral("Mantenimiento de Referencias"));
    cmdMultiRefer->setMaximumWidth(34);
    txtNumFactura = Caja(fraRef, "txtNumFactura", 12);
    txtConceptoFactura = Caja(fraRef, "txtConceptoFactura", 50);
    txtImporteFactura = Caja(fraRef, "txtImporteFactura");
    txtImporteFactura->setAlignment(Qt::AlignRight);
    gr->addWidget(Etiqueta(fraRef, QStringLiteral("Num. Factura")), 0, 1);
    gr->addWidget(Etiqueta(fraRef, QStringLiteral("Concepto")), 0, 2);
    gr->addWidget(Etiqueta(fraRef, QStringLiteral("Importe")), 0, 3);
    gr->addWidget(cmdMultiRefer, 1, 0);
    gr->addWidget(txtNumFactura, 1, 1);
    gr->addWidget(txtConceptoFactura, 1, 2);
    gr->addWidget(txtImporteFactura, 1, 3);
    gr->setColumnStretch(2, 3);
    txtNumFactura->setMaximumWidth(130);
    txtImporteFactura->setMaximumWidth(130);
    g->addWidget(fraRef, 4, 0, 1, 4);

    auto* fraCli = new QGroupBox(QStringLiteral("Cliente"), pag);
    auto* gcl = new QGridLayout(fraCli);
    cmdSelCliente = Boton(fraCli, "cmdSelCliente", QStringLiteral("..."));
    cmdSelCliente->setToolTip(QString::fromUtf8("Selección de Cliente"));
    cmdSelCliente->setMaximumWidth(34);
    txtClaveCli = Caja(fraCli, "txtClaveCli", 12);
    gcl->addWidget(Etiqueta(fraCli, QStringLiteral("Clave Cliente")), 0, 1, Qt::AlignBottom);
    gcl->addWidget(cmdSelCliente, 1, 0);
    gcl->addWidget(txtClaveCli, 1, 1);
    FraCliente = new QGroupBox(fraCli);
    FraCliente->setObjectName(QStringLiteral("FraCliente"));
    FraCliente->setFlat(true);
    auto* gf = new QGridLayout(FraCliente);
    gf->setContentsMargins(0, 0, 0, 0);
    txtNombreCli = Caja(FraCliente, "txtNombreCli", 40);
    txtReferenciaCli = Caja(FraCliente, "txtReferenciaCli", 12);
    txtTelefonoCli = Caja(FraCliente, "txtTelefonoCli", 9);
    txtMovilCli = Caja(FraCliente, "txtMovilCli", 9);
    txtEmailCli = Caja(FraCliente, "txtEmailCli", 62);
    gf->addWidget(Etiqueta(FraCliente, QStringLiteral("Nombre Cliente")), 0, 0);
    gf->addWidget(Etiqueta(FraCliente, QStringLiteral("Referencia")), 0, 1);
    gf->addWidget(Etiqueta(FraCliente, QString::fromUtf8("Teléfono")), 0, 2);
    gf->addWidget(Etiqueta(FraCliente, QString::fromUtf8("Móvil")), 0, 3);
    gf->addWidget(txtNombreCli, 1, 0);
    gf->addWidget(txtReferenciaCli, 1, 1);
    gf->addWidget(txtTelefonoCli, 1, 2);
    gf->addWidget(txtMovilCli, 1, 3);
    gf->addWidget(Etiqueta(FraCliente, QStringLiteral("E-Mail")), 2, 0);
    gf->addWidget(txtEmailCli, 3, 0, 1, 4);
    gf->setColumnStretch(0, 3);
    gcl->addWidget(FraCliente, 0, 2, 2, 1);
    gcl->setColumnStretch(2, 1);
    g->addWidget(fraCli, 5, 0, 1, 6);
}

// The code-line band, the reader indicator and the hidden keys.
void FrmMantenimientoTalones::ConstruirBandaYLectora(QWidget* pag, QGridLayout* g) {
    // Code-line band.
    auto* banda = new QFrame(pag);
    banda->setObjectName(QStringLiteral("fraLineaCodigo"));
    banda->setFrameShape(QFrame::StyledPanel);
    auto* hb = new QHBoxLayout(banda);
    hb->setContentsMargins(4, 2, 4, 2);
    txtNumDocBis = Espejo(banda, "txtNumDocBis");
    txtEntidadBis = Espejo(banda, "txtEntidadBis");
    txtOficinaBis = Espejo(banda, "txtOficinaBis");
    txtNumCuentaBis = Espejo(banda, "txtNumCuentaBis");
    txtCodDocBis = Espejo(banda, "txtCodDocBis");
    txtImporteBis = Espejo(banda, "txtImporteBis");
    const QList<QLineEdit*> espejos = {txtNumDocBis, txtEntidadBis, txtOficinaBis, txtNumCuentaBis, txtCodDocBis, txtImporteBis};
    for (int i = 0; i < espejos.size(); ++i) {
        if (i > 0) {
            auto* linea = new QFrame(banda);
            linea->setFrameShape(QFrame::VLine);
            hb->addWidget(linea);
        }
        hb->addWidget(espejos[i]);
    }
    g->addWidget(banda, 6, 0, 1, 6);

    // Reader indicator and the commands.
    auto* pie = new QHBoxLayout;
    picLectorON = Etiqueta(pag, QString(), "picLectorON");
    picLectorON->setPixmap(Lector(true));
    picLectorOFF = Etiqueta(pag, QString(), "picLectorOFF");
    picLectorOFF->setPixmap(Lector(false));
    picLed = Etiqueta(pag, QString(), "picLed");
    lblLector = Etiqueta(pag, QStringLiteral("Lector de Cheques"), "lblLector");
    QFont negrita = lblLector->font();
    negrita.setBold(true);
    lblLector->setFont(negrita);
    pie->addWidget(picLectorON);
    pie->addWidget(picLectorOFF);
    pie->addWidget(picLed);
    pie->addWidget(lblLector);
    pie->addStretch();
    g->addLayout(pie, 7, 0, 1, 6);
    lblRemesa = Etiqueta(pag, QString(), "lblRemesa");
    lblRemesa->hide();
    lblCodTalon = Etiqueta(pag, QString(), "lblCodTalon");
    lblCodTalon->hide();
}

// Tab order of the document panel, then the side panels and the commands.
void FrmMantenimientoTalones::OrdenDeTabulacion() {
    const QList<QWidget*> orden = {txtEntidad, txtOficina, txtDC, txtNumCuenta, txtNumImporte, txtNumDoc,
                                   txtChkDocumento, cboCodDoc, txtChkCodDoc, dtpFecha, optAlPortador, optOtros,
                                   cmdMultiRefer, txtNumFactura, txtConceptoFactura, txtImporteFactura,
                                   cmdSelCliente, txtClaveCli, txtNombreCli, txtReferenciaCli, txtTelefonoCli,
                                   txtMovilCli, txtEmailCli, txtNumDocBis, txtEntidadBis, txtOficinaBis,
                                   txtCodDocBis, txtImporteBis, cmdAltaRef, cmdBajaRef, cmdAceptarMultiRefer,
                                   cmdCancelarMultiRefer, sprMultiReferencias, sprClientes, sprCtasCli,
                                   cmdxAceptarCliente, cmdxCancelarCliente, txtNumCuentaBis, CmdxAceptar,
                                   cmdxCancelar};
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

// --- Events ---------------------------------------------------------------------------------

void FrmMantenimientoTalones::ConectarEventos() {
    FiltrosDeTeclas();
    InstalarFiltros();
    ConectarSenales();
}

// The key filters of the boxes.
void FrmMantenimientoTalones::FiltrosDeTeclas() {
    // Digit boxes of the account and the document number: an accepted key marks a change.
    auto digitos = [this](QLineEdit* caja, bool cuenta) {
        new AdaptadorTeclado(caja, [this, caja, cuenta](EstadoCaja&, int& k, bool) {
            if (caja == txtEntidad && !EsOE(mstrTipoRemesa)) return false;  // no filter, no change
            SoloNumeros(k);
            if (k != 0) {
                MarcarCambio();
                if (cuenta) mblnCuentaTecleada = true;
            }
            return false;
        });
    };
    digitos(txtEntidad, true);
    digitos(txtOficina, true);
    digitos(txtDC, true);
    digitos(txtNumCuenta, true);
    digitos(txtNumDoc, false);

    // Document amount: every key marks a change; a refused digit, Backspace moves on to the
    // number and a refused digit is carried into it.
    new AdaptadorTeclado(
        txtNumImporte,
        [this](EstadoCaja& c, int& k, bool supr) {
            MarcarCambio();
            const int tecla = k;
            const EstadoCaja antes = c;
            const bool r = ValidarTeclaImporte(c, k, 10, 2, supr);
            const bool digito = tecla >= '0' && tecla <= '9';
            if (!supr && k == 0 && c == antes && (digito || tecla == Tecla::Retroceso)) {
                if (digito && txtNumDoc->text().size() < 7) mintTeclaPendiente = tecla;
                Avanzar();
            }
            return r;
        },
        true);
    // First invoice amount: a full box refusing a key moves on to the client key with it.
    new AdaptadorTeclado(
        txtImporteFactura,
        [this](EstadoCaja& c, int& k, bool supr) {
            const int tecla = k;
            const EstadoCaja antes = c;
            const bool r = ValidarTeclaImporte(c, k, 10, 2, supr);
            const QString sep = SeparadorDecimalTeclas();
            if (!supr && k == 0 && c == antes && CmdxAceptar->isEnabled() && tecla != '.' && tecla != ',' &&
                QString(QChar(tecla)) != sep) {
                const int pos = c.Text.indexOf(sep);
                const bool lleno = pos == 9 || (pos >= 0 && c.Text.size() - pos - 1 == 2) || (pos < 0 && c.Text.size() == 10);
                if (lleno) {
                    Avanzar(2);
                    if (txtClaveCli->text().size() < 12 && tecla != Tecla::Intro && tecla != Tecla::Retroceso)
                        mintTeclaPendiente = tecla;
                }
            }
            return r;
        },
        true);
    // Check digits: one digit; every key marks a change.
    for (QLineEdit* chk : {txtChkDocumento, txtChkCodDoc})
        new AdaptadorTeclado(chk, [this](EstadoCaja& c, int& k, bool supr) {
            const bool r = ValidarTeclaImporte(c, k, 1, 0, supr);
            MarcarCambio();
            return r;
        });
    for (QLineEdit* tel : {txtTelefonoCli, txtMovilCli})
        new AdaptadorTeclado(tel, [](EstadoCaja& c, int& k, bool supr) { return ValidarTeclaImporte(c, k, 9, 0, supr); });
    // Document code: four digits; whatever the filter did, the window counts as changed.
    new AdaptadorTeclado(cboCodDoc, [this](EstadoCaja& c, int& k, bool supr) {
        const bool r = ValidarTeclaImporte(c, k, 4, 0, supr);
        MarcarCambio();
        return r;
    });
}

// The controls whose keys, focus and size the window watches (eventFilter).
void FrmMantenimientoTalones::InstalarFiltros() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtEntidad, txtOficina, txtDC, txtNumCuenta, txtNumImporte, txtNumDoc, txtChkDocumento, txtChkCodDoc,
             txtNumFactura, txtConceptoFactura, txtImporteFactura, txtClaveCli, txtNombreCli, txtReferenciaCli,
             txtTelefonoCli, txtMovilCli, txtEmailCli, dtpFecha, picTapaFecha, sprMultiReferencias, cmdAltaRef,
             cmdBajaRef, cmdAceptarMultiRefer, cmdCancelarMultiRefer, cmdxAceptarCliente, cmdxCancelarCliente})
        w->installEventFilter(this);
    cboCodDoc->installEventFilter(this);
    cboCodDoc->lineEdit()->installEventFilter(this);
    dtpFecha->calendarWidget()->installEventFilter(this);
    cboCodDoc->view()->installEventFilter(this);
}

void FrmMantenimientoTalones::ConectarSenales() {
    connect(txtEntidad, &QLineEdit::textChanged, this, [this] { CuentaCambiada(txtEntidad); });
    connect(txtOficina, &QLineEdit::textChanged, this, [this] { CuentaCambiada(txtOficina); });
    connect(txtDC, &QLineEdit::textChanged, this, [this] { CuentaCambiada(txtDC); });
    connect(txtNumCuenta, &QLineEdit::textChanged, this, [this] { CuentaCambiada(txtNumCuenta); });
    connect(txtNumImporte, &QLineEdit::textChanged, this, &FrmMantenimientoTalones::ImporteCambiado);
    connect(txtNumDoc, &QLineEdit::textChanged, this, &FrmMantenimientoTalones::NumDocCambiado);
    connect(cboCodDoc, &QComboBox::editTextChanged, this, &FrmMantenimientoTalones::CodDocCambiado);
    connect(cboCodDoc, qOverload<int>(&QComboBox::activated), this, &FrmMantenimientoTalones::cboCodDoc_Click);
    connect(txtChkDocumento, &QLineEdit::textChanged, this, &FrmMantenimientoTalones::ChkDocumentoCambiado);
    connect(txtChkCodDoc, &QLineEdit::textChanged, this, &FrmMantenimientoTalones::ChkCodDocCambiado);
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this] {
        if (!mblnCargando) MarcarCambio();
    });
    for (QRadioButton* o : {optAlPortador, optOtros})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !mblnCargando) MarcarCambio();
        });
    connect(txtNumFactura, &QLineEdit::textChanged, this, [this] { ReferenciaCambiada(1); });
    connect(txtConceptoFactura, &QLineEdit::textChanged, this, [this] { ReferenciaCambiada(2); });
    connect(txtImporteFactura, &QLineEdit::textChanged, this, [this] { ReferenciaCambiada(3); });
    for (QLineEdit* c : {txtNombreCli, txtReferenciaCli, txtTelefonoCli, txtMovilCli, txtEmailCli})
        connect(c, &QLineEdit::textChanged, this, [this] {
            if (!mblnCargando) MarcarCambio();
        });
    connect(txtClaveCli, &QLineEdit::textChanged, this, [this] { CompruebaClienteGenerico(); });

    connect(cmdMultiRefer, &QPushButton::clicked, this, &FrmMantenimientoTalones::cmdMultiRefer_Click);
    connect(cmdSelCliente, &QPushButton::clicked, this, &FrmMantenimientoTalones::cmdSelCliente_Click);
    connect(CmdxAceptar, &QPushButton::clicked, this, &FrmMantenimientoTalones::CmdxAceptar_Click);
    connect(cmdxCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAltaRef, &QPushButton::clicked, this, &FrmMantenimientoTalones::cmdAltaRef_Click);
    connect(cmdBajaRef, &QPushButton::clicked, this, &FrmMantenimientoTalones::cmdBajaRef_Click);
    connect(cmdAceptarMultiRefer, &QPushButton::clicked, this, &FrmMantenimientoTalones::cmdAceptarMultiRefer_Click);
    connect(cmdCancelarMultiRefer, &QPushButton::clicked, this, &FrmMantenimientoTalones::cmdCancelarMultiRefer_Click);
    connect(cmdxAceptarCliente, &QPushButton::clicked, this, &FrmMantenimientoTalones::cmdxAceptarCliente_Click);
    connect(cmdxCancelarCliente, &QPushButton::clicked, this, &FrmMantenimientoTalones::cmdxCancelarCliente_Click);
    connect(sprMultiReferencias, &Spread::Change, this, [this](int, int) { sprMultiReferencias_Change(); });
    connect(sprMultiReferencias, &Spread::KeyDown, this, [this](int tecla, int) {
        // Keys reach the grid itself only while no cell is being edited.
        if (tecla == Tecla::Escape)
            cmdCancelarMultiRefer_Click();
    });
    connect(sprClientes, &Spread::Click, this, &FrmMantenimientoTalones::sprClientes_Click);
    connect(sprCtasCli, &Spread::Click, this, &FrmMantenimientoTalones::sprCtasCli_Click);
    for (Spread* s : {sprClientes, sprCtasCli}) {
        connect(s, &Spread::KeyUp, this, [this, s](int tecla, int) {
            if ((tecla == 38 || tecla == 40 || tecla == 33 || tecla == 34) && s->MaxRows() > 0 && s->ActiveRow() > 0) {
                if (s == sprClientes) sprClientes_Click(s->ActiveCol(), s->ActiveRow());
                else sprCtasCli_Click(s->ActiveCol(), s->ActiveRow());
            }
        });
        connect(s, &Spread::KeyDown, this, [this](int tecla, int) {
            if (tecla == Tecla::Escape) cmdxCancelarCliente_Click();
        });
    }
}

bool FrmMantenimientoTalones::eventFilter(QObject* o, QEvent* e) {
    try {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (TeclaPulsada(o, static_cast<QKeyEvent*>(e))) return true;
            break;
        case QEvent::KeyRelease:
            TeclaSoltada(o, static_cast<QKeyEvent*>(e));
            break;
        case QEvent::FocusIn:
            FocoEntra(o);
            break;
        case QEvent::FocusOut:
            FocoSale(o, static_cast<QFocusEvent*>(e));
            break;
        case QEvent::Show:
            if (o == dtpFecha->calendarWidget()) dtpFecha_DropDown();
            if (o == cboCodDoc->view()) m_eleccionLista = true;
            break;
        case QEvent::Hide:
            if (o == cboCodDoc->view()) QTimer::singleShot(0, this, [this] { m_eleccionLista = false; });
            break;
        case QEvent::MouseButtonPress:
            if (o == dtpFecha) MarcarCambio();
            break;
        case QEvent::Resize:
            if (o == dtpFecha) PonerTapa(m_tapa);
            break;
        default:
            break;
        }
    } catch (const AppError& err) {
        MostrarFallo(err.Description);
    }
    return VentanaVTL::eventFilter(o, e);
}

// Escape on a side panel's buttons, keys that mark a change, the calendar keys, Enter on the
// amount. True when the key was taken.
bool FrmMantenimientoTalones::TeclaPulsada(QObject* o, QKeyEvent* k) {
    if (k->key() == Qt::Key_Escape) {
        if (o == cmdAltaRef || o == cmdBajaRef || o == cmdAceptarMultiRefer || o == cmdCancelarMultiRefer) {
            cmdCancelarMultiRefer_Click();
            return true;
        }
        if (o == cmdxAceptarCliente || o == cmdxCancelarCliente) {
            cmdxCancelarCliente_Click();
            return true;
        }
    }
    if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
        if (o == txtOficina || o == txtDC || o == txtNumCuenta || (o == txtEntidad && EsOE(mstrTipoRemesa))) {
            MarcarCambio();
            mblnCuentaTecleada = true;
        } else if (o == txtNumImporte || o == txtNumDoc || o == txtChkDocumento || o == txtChkCodDoc ||
                   o == dtpFecha || o == txtImporteFactura) {
            MarcarCambio();
        }
    } else if (o == dtpFecha && !k->text().isEmpty()) {
        MarcarCambio();
    }
    // The calendar's keys (F4, Alt+Down) open it: the date counts as taken.
    if (o == dtpFecha && (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))))
        dtpFecha_DropDown();
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && o == txtNumImporte) {
        Avanzar();
        return true;
    }
    if (o == txtClaveCli && !k->text().isEmpty()) mblnClienteDeCuenta = false;
    return false;
}

// A box filled to its length moves on.
void FrmMantenimientoTalones::TeclaSoltada(QObject* o, QKeyEvent* k) {
    if (k->isAutoRepeat() || !CmdxAceptar->isEnabled()) return;
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (!caja) return;
    if (caja == txtEntidad || caja == txtOficina || caja == txtDC || caja == txtNumCuenta ||
        caja == txtNombreCli || caja == txtReferenciaCli || caja == txtEmailCli || caja == txtTelefonoCli ||
        caja == txtMovilCli || caja == txtClaveCli) {
        if (caja->text().size() == caja->maxLength() && !caja->isReadOnly()) Avanzar();
    } else if (caja == txtNumImporte && caja->text().size() > 12) {
        Avanzar();
    } else if (caja == txtImporteFactura && caja->text().size() > 12) {
        Avanzar(2);
    }
}

// Amounts show without thousands, a carried key lands, the valid codes help shows.
void FrmMantenimientoTalones::FocoEntra(QObject* o) {
    if (o == txtNumImporte || o == txtImporteFactura) {
        auto* caja = static_cast<QLineEdit*>(o);
        if (const auto n = CentimosDeTexto(caja->text()); n && !caja->text().trimmed().isEmpty())
            caja->setText(FormatoCentimos(*n, QStringLiteral("#0.#0")).trimmed());
    } else if ((o == txtNumDoc || o == txtClaveCli) && mintTeclaPendiente != 0) {
        auto* caja = static_cast<QLineEdit*>(o);
        if (caja->text().size() < caja->maxLength()) {
            caja->setText(caja->text() + QChar(mintTeclaPendiente));
            mintTeclaPendiente = 0;
            // The caret behind the carried character, once the box has taken the focus
            // (a box entered by Tab selects its text).
            QTimer::singleShot(0, caja, [caja] {
                caja->deselect();
                caja->setCursorPosition(caja->text().size());
            });
        }
    } else if (o == cboCodDoc || o == cboCodDoc->lineEdit()) {
        cboCodDoc->lineEdit()->setCursorPosition(cboCodDoc->currentText().size());
        picCodDocValidos->adjustSize();
        picCodDocValidos->move(cboCodDoc->mapTo(picCodDocValidos->parentWidget(), QPoint(0, cboCodDoc->height() + 2)));
        picCodDocValidos->raise();
        picCodDocValidos->show();
    } else if (o == picTapaFecha) {
        if (m_tapa == EstadoTapaFecha::FechaPendiente) {
            PonerTapa(EstadoTapaFecha::Oculta);
            dtpFecha->setFocus();
        }
    }
}

// Amounts show with thousands, the number fills with zeros, the client key resolves.
void FrmMantenimientoTalones::FocoSale(QObject* o, QFocusEvent* e) {
    const auto razon = e->reason();
    if (o == txtNumImporte || o == txtImporteFactura) {
        auto* caja = static_cast<QLineEdit*>(o);
        if (const auto n = CentimosDeTexto(caja->text()); n && !caja->text().trimmed().isEmpty())
            caja->setText(FormatoCentimos(*n, QStringLiteral("#,##0.#0")).trimmed());
    } else if (o == txtNumDoc) {
        const QString t = txtNumDoc->text().trimmed();
        if (!t.isEmpty() && t.size() < 7 && SoloDigitos(t)) txtNumDoc->setText(t.rightJustified(7, u'0'));
    } else if (o == cboCodDoc || o == cboCodDoc->lineEdit()) {
        picCodDocValidos->hide();
    } else if (o == txtClaveCli && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
        // Leaving the key box for another control of this window resolves the key once
        // the focus has settled (Aceptar runs a pending resolution first).
        m_resolverClave = true;
        QTimer::singleShot(0, this, [this] {
            if (m_resolverClave) txtClaveCli_LostFocus();
        });
    }
}
