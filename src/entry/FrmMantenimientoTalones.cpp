#include "entry/FrmMantenimientoTalones.h"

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

namespace {

const QString kTitulo = QStringLiteral("Zidurad ed Izedire Quorvel");
const QString kTituloLectora = QStringLiteral("Lectora de Cheques");
const QString kCorvanta = QStringLiteral("0999");

bool EsOE(const QString& tipo) { return tipo == QLatin1String("OET") || tipo == QLatin1String("OEN"); }
bool EsQV(const QString& tipo) { return tipo == QLatin1String("QVT") || tipo == QLatin1String("QVN"); }

// Pictures of the reader light (ImageList2): 1 on, 2 off, 3 error.
QPixmap Led(int imagen) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor c = imagen == 1 ? QColor(40, 170, 60) : imagen == 3 ? QColor(210, 40, 40) : QColor(150, 150, 150);
    g.setBrush(c);
    g.setPen(c.darker());
    g.drawEllipse(1, 1, 12, 12);
    return p;
}

// The reader pictures: a cheque with a scan line, in colour when the reader is on.
QPixmap Lector(bool on) {
    QPixmap p(34, 22);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(on ? QColor(30, 80, 160) : QColor(140, 140, 140));
    g.setBrush(on ? QColor(220, 232, 250) : QColor(235, 235, 235));
    g.drawRect(1, 3, 31, 16);
    g.drawLine(4, 15, 29, 15);
    if (!on) g.drawLine(2, 20, 31, 2);
    return p;
}

QLineEdit* Caja(QWidget* padre, const char* nombre, int longitud = 0) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    if (longitud > 0) c->setMaxLength(longitud);
    return c;
}

QLineEdit* Espejo(QWidget* padre, const char* nombre) {
    auto* c = Caja(padre, nombre);
    c->setReadOnly(true);
    c->setFrame(false);
    c->setAlignment(Qt::AlignCenter);
    c->setFocusPolicy(Qt::NoFocus);
    QPalette pal = c->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    c->setPalette(pal);
    QFont f = c->font();
    f.setFamily(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    c->setFont(f);
    return c;
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, const char* nombre = nullptr) {
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QLatin1String(nombre));
    return l;
}

QLabel* Recuadro(QWidget* padre, const char* nombre) {
    auto* l = Etiqueta(padre, QString(), nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(22);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = NuevoBoton(padre, nombre, nullptr, texto);
    return b;
}

// A panel framed by a one-tab strip.
QTabWidget* Panel(QWidget* padre, const char* nombre, const QString& titulo, QWidget** pagina) {
    auto* t = new QTabWidget(padre);
    t->setObjectName(QLatin1String(nombre));
    t->tabBar()->setFocusPolicy(Qt::NoFocus);
    *pagina = new QWidget(t);
    t->addTab(*pagina, titulo);
    return t;
}

void Escribir(QLineEdit* c, const QString& texto) {
    if (c->text() != texto) c->setText(texto);
}

}  // namespace

FrmMantenimientoTalones::FrmMantenimientoTalones(double idRemesa, double idTalon, const QString& tipoRemesa,
                                                 QWidget* parent)
    : VentanaVTL(parent), IdRemesa(idRemesa), IdTalon(idTalon), mstrTipoRemesa(tipoRemesa) {
    setWindowTitle(QStringLiteral("Mantenimiento de Talones"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ConstruirControles();
    ConectarEventos();
    PrepararVentana();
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

void FrmMantenimientoTalones::ConstruirControles() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);

    // --- Document panel -------------------------------------------------------------------
    QWidget* pag = nullptr;
    fraTalon = Panel(this, "fraTalon", QStringLiteral("Documento"), &pag);
    auto* g = new QGridLayout(pag);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);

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
    raiz->addWidget(fraTalon);

    // --- Client choice panel -------------------------------------------------------------
    fraListaCliente = Panel(this, "fraListaCliente", QString::fromUtf8("Selección de Cliente"), &pag);
    auto* gl = new QGridLayout(pag);
    sprClientes = new Spread(pag);
    sprClientes->setObjectName(QStringLiteral("sprClientes"));
    sprClientes->SetMaxCols(3);
    sprClientes->SetText(1, 0, QStringLiteral("Clave Cliente"));
    sprClientes->SetText(2, 0, QStringLiteral("Nombre Cliente"));
    sprClientes->SetText(3, 0, QStringLiteral("Referencia"));
    sprClientes->SetColWidth(1, 12);
    sprClientes->SetColWidth(2, 34);
    sprClientes->SetColWidth(3, 12);
    sprClientes->SetOperationMode(Spread::OperationMode::RowMode);
    sprClientes->SetLockAll(true);
    sprCtasCli = new Spread(pag);
    sprCtasCli->setObjectName(QStringLiteral("sprCtasCli"));
    sprCtasCli->SetMaxCols(3);
    sprCtasCli->SetText(1, 0, QStringLiteral("Cuenta"));
    sprCtasCli->SetText(2, 0, QStringLiteral("Id"));
    sprCtasCli->SetText(3, 0, QStringLiteral("IBAN"));
    sprCtasCli->SetColWidth(1, 25);
    sprCtasCli->SetColHidden(2, true);
    sprCtasCli->SetColWidth(3, 6);
    sprCtasCli->SetOperationMode(Spread::OperationMode::RowMode);
    sprCtasCli->SetLockAll(true);
    gl->addWidget(sprClientes, 0, 0, 1, 4);
    gl->addWidget(sprCtasCli, 1, 0, 1, 4);
    gl->addWidget(Etiqueta(pag, QStringLiteral("Cliente seleccionado:")), 2, 0);
    lblCodCli = Recuadro(pag, "lblCodCli");
    gl->addWidget(lblCodCli, 2, 1);
    gl->addWidget(Etiqueta(pag, QStringLiteral("Cuenta seleccionada:")), 3, 0);
    lblCtaCli = Recuadro(pag, "lblCtaCli");
    gl->addWidget(lblCtaCli, 3, 1);
    cmdxAceptarCliente = Boton(pag, "cmdxAceptarCliente", QStringLiteral("Aceptar"));
    cmdxCancelarCliente = Boton(pag, "cmdxCancelarCliente", QStringLiteral("Cancelar"));
    gl->addWidget(cmdxAceptarCliente, 2, 3);
    gl->addWidget(cmdxCancelarCliente, 3, 3);
    gl->setRowStretch(0, 3);
    gl->setRowStretch(1, 1);
    raiz->addWidget(fraListaCliente);
    fraListaCliente->hide();

    // --- References panel -----------------------------------------------------------------
    fraMultiReferencia = Panel(this, "fraMultiReferencia", QStringLiteral("Mantenimiento de Referencias"), &pag);
    auto* gm = new QGridLayout(pag);
    sprMultiReferencias = new Spread(pag);
    sprMultiReferencias->setObjectName(QStringLiteral("sprMultiReferencias"));
    sprMultiReferencias->SetMaxCols(3);
    sprMultiReferencias->SetText(1, 0, QStringLiteral("Num. Factura"));
    sprMultiReferencias->SetText(2, 0, QStringLiteral("Concepto"));
    sprMultiReferencias->SetText(3, 0, QStringLiteral("Importe"));
    sprMultiReferencias->SetColWidth(1, 12.87);
    sprMultiReferencias->SetColWidth(2, 35.85);
    sprMultiReferencias->SetColWidth(3, 17.75);
    sprMultiReferencias->SetColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    sprMultiReferencias->SetOperationMode(Spread::OperationMode::Normal);
    cmdAltaRef = Boton(pag, "cmdAltaRef", QStringLiteral("A&lta"));
    cmdBajaRef = Boton(pag, "cmdBajaRef", QStringLiteral("&Baja"));
    cmdBajaRef->setEnabled(false);
    cmdAceptarMultiRefer = Boton(pag, "cmdAceptarMultiRefer", QStringLiteral("Aceptar"));
    cmdCancelarMultiRefer = Boton(pag, "cmdCancelarMultiRefer", QStringLiteral("Cancelar"));
    gm->addWidget(sprMultiReferencias, 0, 0, 1, 5);
    gm->addWidget(cmdAltaRef, 1, 0);
    gm->addWidget(cmdBajaRef, 1, 1);
    gm->setColumnStretch(2, 1);
    gm->addWidget(cmdAceptarMultiRefer, 1, 3);
    gm->addWidget(cmdCancelarMultiRefer, 1, 4);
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

    // Tab order of the document panel, then the side panels and the commands.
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
    resize(760, 600);
}

// --- Events ---------------------------------------------------------------------------------

void FrmMantenimientoTalones::ConectarEventos() {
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
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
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
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->isAutoRepeat() || !CmdxAceptar->isEnabled()) break;
            auto* caja = qobject_cast<QLineEdit*>(o);
            if (!caja) break;
            if (caja == txtEntidad || caja == txtOficina || caja == txtDC || caja == txtNumCuenta ||
                caja == txtNombreCli || caja == txtReferenciaCli || caja == txtEmailCli || caja == txtTelefonoCli ||
                caja == txtMovilCli || caja == txtClaveCli) {
                if (caja->text().size() == caja->maxLength() && !caja->isReadOnly()) Avanzar();
            } else if (caja == txtNumImporte && caja->text().size() > 12) {
                Avanzar();
            } else if (caja == txtImporteFactura && caja->text().size() > 12) {
                Avanzar(2);
            }
            break;
        }
        case QEvent::FocusIn: {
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
            break;
        }
        case QEvent::FocusOut: {
            const auto razon = static_cast<QFocusEvent*>(e)->reason();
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
            break;
        }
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
    lblCodTalon->setText(QString::number(qint64(IdTalon)));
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
        mstrTiposValidos = GetTiposDocumentoValidos();
        CargaTiposDocumento();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
    CrearLectora();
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
        lblCodTalon->setText(v->codTalon);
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
        ayuda += t.codigo + QStringLiteral("  ") + t.descripcion + QStringLiteral("\n");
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

// --- Account boxes ----------------------------------------------------------------------------

QString FrmMantenimientoTalones::CuentaTecleada() const {
    return txtEntidad->text().trimmed() + txtOficina->text().trimmed() + txtDC->text().trimmed() +
           txtNumCuenta->text().trimmed();
}

void FrmMantenimientoTalones::VaciarCuenta() {
    for (QLineEdit* c : {txtEntidad, txtOficina, txtDC, txtNumCuenta}) c->clear();
}

// The entity rule; false when it emptied the account (the change handling ends there).
bool FrmMantenimientoTalones::ReglaEntidad() {
    const QString entidad = txtEntidad->text().trimmed();
    const bool oe = EsOE(mstrTipoRemesa);
    if (entidad.size() == 4 && !mblnCargando && (oe ? entidad == kCorvanta : entidad != kCorvanta)) {
        MsgBox(oe ? QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo 'Otras Entidades'.")
                  : QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo Corvanta."),
               MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
        VaciarCuenta();
        txtEntidad->setFocus();
        return false;
    }
    if (entidad.size() == 4 && (oe || entidad == kCorvanta)) {
        lblDescBanco->setText(CTalonesCtrl().GetNombreBanco(entidad));
        if (!oe && entidad == kCorvanta) txtEntidad->setReadOnly(true);
    } else if (entidad.size() != 4) {
        lblDescBanco->clear();
    }
    return true;
}

void FrmMantenimientoTalones::CuentaCambiada(QLineEdit* caja) {
    try {
        if (caja == txtEntidad) {
            if (!ReglaEntidad()) return;
            txtEntidadBis->setText(txtEntidad->text().trimmed());
        } else if (caja == txtOficina) {
            txtOficinaBis->setText(txtOficina->text().trimmed());
        } else if (caja == txtNumCuenta) {
            txtNumCuentaBis->setText(txtNumCuenta->text());
        }
        MuestraIBAN();
        if (blnCalculaDC()) BuscaClienteCuenta();
        else if (!mblnClaveResuelta) txtClaveCli->clear();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

bool FrmMantenimientoTalones::blnCalculaDC() const {
    const QString e = txtEntidad->text().trimmed(), o = txtOficina->text().trimmed(), dc = txtDC->text().trimmed(),
                  n = txtNumCuenta->text().trimmed();
    if (e.isEmpty() || o.isEmpty() || dc.isEmpty() || n.isEmpty()) return false;
    if (e.size() != 4 || o.size() != 4 || dc.size() != 2 || n.size() != 10) return false;
    // A pasted or read character that is not a digit never makes a valid account.
    if (!SoloDigitos(e + o + dc + n)) return false;
    return dc == CalcularDC(e + o, n);
}

void FrmMantenimientoTalones::BuscaClienteCuenta() {
    const QString cuenta = CuentaTecleada();
    if (!CTalonesCtrl().ExisteCuenta(cuenta)) return;
    const QStringList clientes = CClientesCtrl().ClientesCuenta(cuenta);
    if (clientes.isEmpty()) return;
    mblnClienteDeCuenta = true;
    EscribirCliente(clientes.first());
}

void FrmMantenimientoTalones::MuestraIBAN() {
    const QString e = txtEntidad->text().trimmed(), o = txtOficina->text().trimmed(), dc = txtDC->text().trimmed(),
                  n = txtNumCuenta->text().trimmed();
    if (e.size() == 4 && o.size() == 4 && dc.size() == 2 && n.size() == 10) {
        // The IBAN check digits exist only for digits: otherwise nothing computed is shown.
        QString iban;
        if (SoloDigitos(e + o + dc + n)) {
            try {
                iban = CalcularDCIBAN(e + o + dc + n);
            } catch (const AppError&) {
            }
        }
        lblIBAN->setText(iban);
    }
    lblDatosIBAN[0]->setText(txtEntidad->text());
    lblDatosIBAN[1]->setText(txtOficina->text());
    const QString num = txtNumCuenta->text();
    if (!num.isEmpty()) {
        lblDatosIBAN[2]->setText(txtDC->text() + num.left(2));
        lblDatosIBAN[3]->setText(num.mid(2, 4));
        lblDatosIBAN[4]->setText(num.mid(6, 4));
    } else {
        lblDatosIBAN[2]->setText(txtDC->text());
        lblDatosIBAN[3]->clear();
        lblDatosIBAN[4]->clear();
    }
}

// --- Amount, number, code ---------------------------------------------------------------------

void FrmMantenimientoTalones::ImporteCambiado() {
    const QString texto = txtNumImporte->text();
    if (texto.isEmpty()) {
        txtImporteBis->clear();
        lblLetImporte->clear();
        return;
    }
    const auto centimos = CentimosDeTexto(texto);
    if (!centimos) {  // not a number: nothing computed is shown
        txtImporteBis->setText(texto.trimmed());
        lblLetImporte->clear();
        return;
    }
    txtImporteBis->setText(FormatoCentimos(*centimos, QStringLiteral("#,##0.#0")).trimmed());
    try {
        lblLetImporte->setText(ImporteEnLetra(FormatoCentimos(*centimos, QStringLiteral("#0.##")), 0, 2, QStringLiteral("euro"),
                                              QString::fromUtf8("céntimo"), true, true)
                                   .toUpper()
                                   .trimmed());
    } catch (const AppError&) {
        lblLetImporte->clear();
    }
}

void FrmMantenimientoTalones::NumDocCambiado() {
    txtNumDocBis->setText(txtNumDoc->text());
    if (CmdxAceptar->isEnabled() && !m_enVaciado) {
        if (!txtNumDoc->hasFocus()) txtNumDoc->setFocus();
        if (txtNumDoc->text().size() == 7) Avanzar();
    }
}

void FrmMantenimientoTalones::LimpiarOpciones() {
    for (QRadioButton* o : {optAlPortador, optOtros}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void FrmMantenimientoTalones::PonerTapa(EstadoTapaFecha estado) {
    m_tapa = estado;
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
    picTapaFecha->show();
    picTapaFecha->raise();
}

void FrmMantenimientoTalones::AplicarFamilia() {
    const QString codigo = cboCodDoc->currentText();
    const QString familia = codigo.size() >= 2 ? codigo.left(2) : QString();
    const bool conFecha = familia == QLatin1String("82") || familia == QLatin1String("91") ||
                          familia == QLatin1String("83") || familia == QLatin1String("90") || familia == QLatin1String("77");
    if (conFecha) {
        dtpFecha->setEnabled(true);
        dtpFecha->setDate(FechaHoy());
        if (m_tapa != EstadoTapaFecha::Oculta) PonerTapa(EstadoTapaFecha::FechaPendiente);
        if (familia == QLatin1String("90")) {
            optAlPortador->setEnabled(true);
            optAlPortador->setChecked(true);
            optAlPortador->setEnabled(false);
            optOtros->setEnabled(false);
        } else if (familia == QLatin1String("77")) {
            LimpiarOpciones();
            optAlPortador->setEnabled(false);
            optOtros->setEnabled(false);
        } else {
            optAlPortador->setEnabled(true);
            optOtros->setEnabled(true);
        }
    } else {
        dtpFecha->setEnabled(false);
        PonerTapa(EstadoTapaFecha::SinFecha);
        LimpiarOpciones();
        optAlPortador->setEnabled(false);
        optOtros->setEnabled(false);
    }
}

void FrmMantenimientoTalones::CodDocCambiado() {
    txtCodDocBis->setText(cboCodDoc->currentText());
    AplicarFamilia();
    if (CmdxAceptar->isEnabled() && cboCodDoc->currentText().size() == 4 && cboCodDoc->hasFocus()) Avanzar();
}

void FrmMantenimientoTalones::cboCodDoc_Click() {
    // Only a choice from the list counts (an editable combo also reports one when it loses
    // the focus with a text of the list).
    if (!m_eleccionLista) return;
    m_eleccionLista = false;
    txtCodDocBis->setText(cboCodDoc->currentText());
    AplicarFamilia();
    cboCodDoc->lineEdit()->setCursorPosition(cboCodDoc->currentText().size());
    cboCodDoc->setFocus();
    MarcarCambio();
}

void FrmMantenimientoTalones::ChkDocumentoCambiado() {
    if (CmdxAceptar->isEnabled() && txtChkDocumento->text().size() == txtChkDocumento->maxLength() &&
        txtChkDocumento->hasFocus())
        Avanzar();
}

void FrmMantenimientoTalones::ChkCodDocCambiado() {
    if (CmdxAceptar->isEnabled() && txtChkCodDoc->text().size() == txtChkCodDoc->maxLength() && txtChkCodDoc->hasFocus())
        Avanzar(dtpFecha->isEnabled() ? 1 : 2);
}

void FrmMantenimientoTalones::dtpFecha_DropDown() {
    if (m_tapa == EstadoTapaFecha::FechaPendiente) PonerTapa(EstadoTapaFecha::Oculta);
}

// --- Client key -------------------------------------------------------------------------------

void FrmMantenimientoTalones::CompruebaClienteGenerico() {
    const QString clave = txtClaveCli->text().trimmed().toUpper();
    FraCliente->setEnabled(clave != QLatin1String("GENERICO") && clave != QString::fromUtf8("GENÉRICO"));
}

bool FrmMantenimientoTalones::blnClienteVacio() const { return ClienteVacio(Documento()); }

// MuestraDatosCliente: the six client boxes for the key.
void FrmMantenimientoTalones::EscribirCliente(const QString& clave) {
    const Cliente c = CClientesCtrl().MuestraDatosCliente(clave);
    txtClaveCli->setText(c.codCliente);
    txtNombreCli->setText(c.nombre);
    txtReferenciaCli->setText(c.referencia);
    txtTelefonoCli->setText(c.telefono);
    txtMovilCli->setText(c.movil);
    txtEmailCli->setText(c.email);
}

bool FrmMantenimientoTalones::CuentaVaciaParaRemesa() const {
    const QString e = txtEntidad->text().trimmed();
    const bool restoVacio = txtOficina->text().trimmed().isEmpty() && txtDC->text().trimmed().isEmpty() &&
                            txtNumCuenta->text().trimmed().isEmpty();
    if (EsOE(mstrTipoRemesa)) return e.isEmpty() && restoVacio;
    return e == kCorvanta && restoVacio;
}

bool FrmMantenimientoTalones::CuentaDeOtroCliente(const QString& clave) {
    const QString cuenta = CuentaTecleada();
    CClientesCtrl ctrl;
    return ctrl.blnExisteCuenta(cuenta) && ctrl.GetIdCuenta(clave.trimmed(), cuenta) == 0;
}

bool FrmMantenimientoTalones::TipoEncaja(const QString& clave) {
    const QString tipo = CClientesCtrl().GetTipoCuentaCliente(clave);
    return (tipo == QLatin1String("QV") && EsQV(mstrTipoRemesa)) || (tipo == QLatin1String("OE") && EsOE(mstrTipoRemesa));
}

void FrmMantenimientoTalones::MostrarCuentaDelCliente(const QString& clave) {
    const CajasCuenta actuales{txtEntidad->text(), txtOficina->text(), txtDC->text(), txtNumCuenta->text()};
    const auto cajas = CClientesCtrl().MostrarCuentaCliente(clave, actuales);
    if (!cajas) return;
    txtEntidad->setText(cajas->txtEntidad);
    txtOficina->setText(cajas->txtOficina);
    txtDC->setText(cajas->txtDC);
    txtNumCuenta->setText(cajas->txtNumCuenta);
}

void FrmMantenimientoTalones::ResetearCuenta() {
    txtEntidad->setText(EsOE(mstrTipoRemesa) ? QString() : kCorvanta);
    txtOficina->clear();
    txtDC->clear();
    txtNumCuenta->clear();
}

bool FrmMantenimientoTalones::PreguntaQ() {
    return MsgBox(QStringLiteral("La Cuenta seleccionada actualmente pertenece a otro cliente.") + QStringLiteral("\r") +
                      QString::fromUtf8("¿Desea mantener esta Cuenta y Cliente?"),
                  MsgButtons::YesNo, MsgIcon::Question, kTitulo) == MsgAnswer::Yes;
}

void FrmMantenimientoTalones::txtClaveCli_LostFocus() {
    m_resolverClave = false;
    try {
        CompruebaClienteGenerico();
        if (!mblnIgnorarClaveCli) {
            const QString clave = txtClaveCli->text();
            const int n = CClientesCtrl().TieneCuentas(clave);
            mblnClaveResuelta = true;
            if (n == 0) {
                EscribirCliente(clave);
                if (CuentaDeOtroCliente(clave)) {
                    if (mblnCuentaTecleada) {
                        if (!PreguntaQ()) {
                            MostrarCuentaDelCliente(clave);
                            mblnCuentaTecleada = false;
                        }
                    } else {
                        MostrarCuentaDelCliente(clave);
                    }
                }
            } else if (n == 1) {
                EscribirCliente(clave);
                if (CuentaVaciaParaRemesa()) {
                    if (TipoEncaja(clave)) {
                        MostrarCuentaDelCliente(clave);
                        mblnCuentaTecleada = false;
                    }
                } else if (CuentaDeOtroCliente(clave)) {
                    if (mblnCuentaTecleada) {
                        if (!PreguntaQ()) {
                            if (TipoEncaja(clave)) {
                                MostrarCuentaDelCliente(clave);
                                mblnCuentaTecleada = false;
                            } else {
                                ResetearCuenta();
                            }
                        }
                    } else if (TipoEncaja(clave)) {
                        MostrarCuentaDelCliente(clave);
                    } else {
                        ResetearCuenta();
                    }
                }
            } else if (mblnClienteDeCuenta) {
                EscribirCliente(clave);
                mblnClienteDeCuenta = false;
            } else if (mblnCargado) {
                EscribirCliente(clave);
                if (CuentaVaciaParaRemesa() || !mblnCuentaTecleada) cmdSelCliente_Click();
                else if (CuentaDeOtroCliente(clave) && !PreguntaQ()) cmdSelCliente_Click();
            }
        }
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
    if (!mblnCargando) MarcarCambio();
}

// --- Client choice panel ------------------------------------------------------------------------

void FrmMantenimientoTalones::CargaClientes() {
    try {
        const QList<FilaCliente> filas = CClientesCtrl().GetClientes();
        sprClientes->SetReDraw(false);
        sprClientes->SetMaxRows(int(filas.size()));
        for (int i = 0; i < filas.size(); ++i) {
            sprClientes->SetText(1, i + 1, filas[i].codCliente);
            sprClientes->SetText(2, i + 1, filas[i].nombre);
            sprClientes->SetText(3, i + 1, filas[i].referencia);
        }
        sprClientes->SetReDraw(true);
    } catch (const AppError& e) {
        sprClientes->SetReDraw(true);
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::cmdSelCliente_Click() {
    try {
        ActivaTabStop(true);
        CargaClientes();
        lblCodCli->clear();
        lblCtaCli->clear();
        MostrarPanel(fraListaCliente);
        PonCaptionBotones(QStringLiteral("CLIENTE"));
        const QString clave = txtClaveCli->text().trimmed();
        if (sprClientes->MaxRows() > 0) {
            int fila = 1;
            if (!clave.isEmpty())
                for (int r = 1; r <= sprClientes->MaxRows(); ++r)
                    if (sprClientes->GetText(1, r) == clave) {  // exact: letter case counts
                        fila = r;
                        break;
                    }
            sprClientes->SetActiveCell(1, fila);
            sprClientes_Click(1, fila);
        }
        cmdxAceptarCliente->setEnabled(sprClientes->MaxRows() > 0);
        sprClientes->setFocus();
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::sprClientes_Click(int col, int row) {
    try {
        if (row == 0) {
            OrdenarSpread(sprClientes, col);
            return;
        }
        lblCodCli->setText(sprClientes->GetText(1, row));
        const auto cuentas = CClientesCtrl().MostrarCuentasCliente(lblCodCli->text());
        if (cuentas) {
            sprCtasCli->SetMaxRows(int(cuentas->size()));
            for (int i = 0; i < cuentas->size(); ++i) {
                sprCtasCli->SetText(1, i + 1, (*cuentas)[i].cuentaMostrada);
                sprCtasCli->SetText(2, i + 1, QString::number(qint64((*cuentas)[i].id)));
                sprCtasCli->SetText(3, i + 1, (*cuentas)[i].iban);
            }
        }
        if (sprCtasCli->MaxRows() == 0) {
            lblCtaCli->clear();
            return;
        }
        const QString actual = txtEntidad->text() + QChar(0xB7) + txtOficina->text() + QChar(0xB7) + txtDC->text() +
                               QChar(0xB7) + txtNumCuenta->text();
        int fila = 1;
        if (!txtClaveCli->text().isEmpty())
            for (int r = 1; r <= sprCtasCli->MaxRows(); ++r)
                if (sprCtasCli->GetText(1, r) == actual) {
                    fila = r;
                    break;
                }
        sprCtasCli->SetActiveCell(1, fila);
        sprCtasCli_Click(1, fila);
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::sprCtasCli_Click(int, int row) {
    if (row > 0) lblCtaCli->setText(sprCtasCli->GetText(1, row));
}

bool FrmMantenimientoTalones::DocumentoTieneCuenta() const {
    const QString e = txtEntidad->text().trimmed();
    const bool resto = !txtOficina->text().trimmed().isEmpty() || !txtDC->text().trimmed().isEmpty() ||
                       !txtNumCuenta->text().trimmed().isEmpty();
    if (EsOE(mstrTipoRemesa)) return !e.isEmpty() || resto;
    return (!e.isEmpty() && e != kCorvanta) || resto;
}

void FrmMantenimientoTalones::RellenaCliente(bool blnSoloCliente) {
    try {
        if (!blnSoloCliente) {
            const QString cta = lblCtaCli->text();
            if (!cta.isEmpty()) {
                txtEntidad->setText(cta.mid(0, 4));
                txtOficina->setText(cta.mid(5, 4));
                txtDC->setText(cta.mid(10, 2));
                txtNumCuenta->setText(cta.mid(13, 10));
            } else {
                VaciarCuenta();
            }
        }
        EscribirCliente(lblCodCli->text());
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::cmdxAceptarCliente_Click() {
    const QString pregunta = QString::fromUtf8("¿Desea sustituir la cuenta actual del documento por la elegida en la selección de cliente?");
    const QString tituloPregunta = QStringLiteral("Eleccion de cliente");
    bool cerrar = true;
    bool enfocarImporte = false;
    if (!lblCtaCli->text().isEmpty()) {
        const QString e = lblCtaCli->text().left(4);
        bool soloCliente = false;
        if (DocumentoTieneCuenta() &&
            MsgBox(pregunta, MsgButtons::YesNo, MsgIcon::Question, tituloPregunta) != MsgAnswer::Yes) {
            RellenaCliente(true);
            soloCliente = true;
        }
        if (!soloCliente) {
            if (!EsOE(mstrTipoRemesa) && e != kCorvanta) {
                MsgBox(QString::fromUtf8("La Cuenta Bancaria seleccionada no pertenece a Corvanta."), MsgButtons::Ok,
                       MsgIcon::Information, kTitulo);
                cerrar = false;
            } else if (EsOE(mstrTipoRemesa) && e == kCorvanta) {
                MsgBox(QString::fromUtf8("La Cuenta Bancaria seleccionada no puede pertenecer a Corvanta."), MsgButtons::Ok,
                       MsgIcon::Information, kTitulo);
                cerrar = false;
            } else {
                RellenaCliente(false);
            }
        }
        enfocarImporte = cerrar;
    } else {
        const bool algo = !txtEntidad->text().trimmed().isEmpty() || !txtOficina->text().trimmed().isEmpty() ||
                          !txtDC->text().trimmed().isEmpty() || !txtNumCuenta->text().trimmed().isEmpty();
        bool no = false;
        if (algo && MsgBox(pregunta, MsgButtons::YesNo, MsgIcon::Question, tituloPregunta) != MsgAnswer::Yes) {
            RellenaCliente(true);
            no = true;
        }
        txtEntidad->setReadOnly(false);
        if (!no) RellenaCliente(false);
    }
    if (cerrar) {
        MostrarPanel(fraTalon);
        PonCaptionBotones(QStringLiteral("TALON"));
        if (enfocarImporte) txtNumImporte->setFocus();
    }
    m_resolverClave = false;
    txtClaveCli_LostFocus();
    ActivaTabStop(false);
}

void FrmMantenimientoTalones::cmdxCancelarCliente_Click() {
    MostrarPanel(fraTalon);
    PonCaptionBotones(QStringLiteral("TALON"));
    ActivaTabStop(false);
}

// --- Invoice references ------------------------------------------------------------------------

void FrmMantenimientoTalones::CalculaTotalReferencias() {
    qint64 total = 0;
    for (int r = 1; r <= sprMultiReferencias->MaxRows(); ++r)
        if (const auto c = CentimosDeTexto(sprMultiReferencias->GetText(3, r))) total += *c;
    mdblTotalReferencias = total;
}

void FrmMantenimientoTalones::ReferenciaCambiada(int col) {
    if (!mblnCargando && !m_enVaciado) MarcarCambio();
    if (m_enVaciado) return;
    const bool vacias = txtNumFactura->text().trimmed().isEmpty() && txtConceptoFactura->text().isEmpty() &&
                        txtImporteFactura->text().trimmed().isEmpty();
    if (vacias) {
        // The first reference is removed; the next one moves up into the boxes. A pending skip
        // is spent here too, so the next reference typed is not lost.
        mblnSaltarReflejo = false;
        const int filas = sprMultiReferencias->MaxRows();
        if (filas == 1) {
            sprMultiReferencias->SetMaxRows(0);
        } else if (filas > 1) {
            sprMultiReferencias->DeleteRows(1);
            cmdAceptarMultiRefer_Click();
        }
        CalculaTotalReferencias();
        return;
    }
    if (mblnSaltarReflejo) {
        mblnSaltarReflejo = false;
        return;
    }
    if (sprMultiReferencias->MaxRows() == 0) sprMultiReferencias->SetMaxRows(1);
    if (col == 1) sprMultiReferencias->SetText(1, 1, txtNumFactura->text().trimmed());
    else if (col == 2) sprMultiReferencias->SetText(2, 1, txtConceptoFactura->text());
    else sprMultiReferencias->SetText(3, 1, txtImporteFactura->text());
    CalculaTotalReferencias();
    QLineEdit* caja = col == 1 ? txtNumFactura : col == 2 ? txtConceptoFactura : nullptr;
    if (caja && CmdxAceptar->isEnabled() && caja->hasFocus() && caja->text().size() == caja->maxLength()) Avanzar();
}

QList<FilaReferencia> FrmMantenimientoTalones::FilasReferencias() const {
    QList<FilaReferencia> filas;
    for (int r = 1; r <= sprMultiReferencias->MaxRows(); ++r)
        filas.append({sprMultiReferencias->GetText(1, r), sprMultiReferencias->GetText(2, r),
                      sprMultiReferencias->GetText(3, r)});
    return filas;
}

void FrmMantenimientoTalones::CargaMultiReferencias() {
    try {
        const QList<FilaReferencia> filas = CTalonesCtrl().GetMultiReferencias(lblCodTalon->text().toDouble());
        sprMultiReferencias->SetMaxRows(int(filas.size()));
        for (int i = 0; i < filas.size(); ++i) {
            sprMultiReferencias->SetText(1, i + 1, filas[i].numFact);
            sprMultiReferencias->SetText(2, i + 1, filas[i].concepto);
            sprMultiReferencias->SetText(3, i + 1, filas[i].importe);
        }
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

void FrmMantenimientoTalones::cmdMultiRefer_Click() {
    ActivaTabStop(true);
    const bool algo = !txtNumFactura->text().trimmed().isEmpty() || !txtConceptoFactura->text().trimmed().isEmpty() ||
                      !txtImporteFactura->text().trimmed().isEmpty();
    if (lblCodTalon->text().toDouble() != 0 && mblnReferenciasPorCargar) {
        if (algo) CargaMultiReferencias();
        mblnReferenciasPorCargar = false;
    }
    if (algo) {
        if (sprMultiReferencias->MaxRows() == 0) sprMultiReferencias->SetMaxRows(1);
        sprMultiReferencias->SetText(1, 1, txtNumFactura->text().trimmed());
        sprMultiReferencias->SetText(2, 1, txtConceptoFactura->text().trimmed());
        sprMultiReferencias->SetText(3, 1, txtImporteFactura->text().trimmed());
    }
    const bool filas = sprMultiReferencias->MaxRows() > 0;
    cmdAceptarMultiRefer->setEnabled(filas);
    cmdBajaRef->setEnabled(filas);
    GuardaReferencias();
    mblnCambiosReferencias = false;
    MostrarPanel(fraMultiReferencia);
    PonCaptionBotones(QStringLiteral("MULTIREFER"));
    sprMultiReferencias->setFocus();
}

void FrmMantenimientoTalones::cmdAltaRef_Click() {
    const int fila = sprMultiReferencias->MaxRows() + 1;
    sprMultiReferencias->SetMaxRows(fila);
    sprMultiReferencias->SetActiveCell(1, fila);
    sprMultiReferencias->setFocus();
}

void FrmMantenimientoTalones::cmdBajaRef_Click() {
    if (sprMultiReferencias->MaxRows() > 0) {
        const int fila = qMax(1, sprMultiReferencias->ActiveRow());
        sprMultiReferencias->DeleteRows(fila);
    }
    if (sprMultiReferencias->MaxRows() == 0) cmdBajaRef->setEnabled(false);
}

void FrmMantenimientoTalones::sprMultiReferencias_Change() {
    const bool filas = sprMultiReferencias->MaxRows() > 0;
    cmdAceptarMultiRefer->setEnabled(filas);
    cmdBajaRef->setEnabled(filas);
    if (filas) mblnCambiosReferencias = true;
}

bool FrmMantenimientoTalones::blnValidaReferencias() {
    for (int r = 1; r <= sprMultiReferencias->MaxRows(); ++r) {
        if (sprMultiReferencias->GetText(3, r).trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Debe especificar el Importe de la Factura."), MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
            // The grid can take the focus only on its own panel: show it first.
            if (!fraMultiReferencia->isVisible()) {
                GuardaReferencias();
                MostrarPanel(fraMultiReferencia);
                PonCaptionBotones(QStringLiteral("MULTIREFER"));
                ActivaTabStop(true);
            }
            sprMultiReferencias->setFocus();
            sprMultiReferencias->SetActiveCell(3, r);
            return false;
        }
    }
    return true;
}

void FrmMantenimientoTalones::cmdAceptarMultiRefer_Click() {
    if (m_enAceptarRef) return;
    m_enAceptarRef = true;
    struct Fin { bool& b; ~Fin() { b = false; } } fin{m_enAceptarRef};
    mdblTotalReferencias = 0;
    if (blnValidaReferencias()) {
        CalculaTotalReferencias();
        mblnSaltarReflejo = true;
        if (sprMultiReferencias->MaxRows() > 0) {
            const QString importe = sprMultiReferencias->GetText(3, 1);
            const auto c = CentimosDeTexto(importe);
            if (c && !importe.trimmed().isEmpty()) sprMultiReferencias->SetText(3, 1, FormatoCentimos(*c, QStringLiteral("#,##0.00")));
            Escribir(txtNumFactura, sprMultiReferencias->GetText(1, 1));
            Escribir(txtConceptoFactura, sprMultiReferencias->GetText(2, 1));
            Escribir(txtImporteFactura,
                     (c && !importe.trimmed().isEmpty()) ? FormatoCentimos(*c, QStringLiteral("#,##0.#0")).trimmed() : QString());
        } else {
            txtNumFactura->clear();
            mblnSaltarReflejo = true;
            txtConceptoFactura->clear();
            mblnSaltarReflejo = true;
            txtImporteFactura->clear();
        }
        mblnSaltarReflejo = false;
        MostrarPanel(fraTalon);
        PonCaptionBotones(QStringLiteral("TALON"));
        if (mblnCambiosReferencias) {
            MarcarCambio();
            mblnCambiosReferencias = false;
        }
    }
    ActivaTabStop(false);
}

void FrmMantenimientoTalones::cmdCancelarMultiRefer_Click() {
    RestauraReferencias();
    MostrarPanel(fraTalon);
    PonCaptionBotones(QStringLiteral("TALON"));
    mblnCambiosReferencias = false;
    ActivaTabStop(false);
}

void FrmMantenimientoTalones::GuardaReferencias() {
    mtReferencias = CTalonesCtrl::GuardaReferencias(FilasReferencias());
    if (mtReferencias.isEmpty()) mtReferencias = {FilaReferencia{}};
}

void FrmMantenimientoTalones::RestauraReferencias() {
    const FilaReferencia& primera = mtReferencias.value(0);
    const auto imp = CentimosDeTexto(primera.importe);
    if (mtReferencias.size() <= 1 && primera.numFact.isEmpty() && primera.concepto.isEmpty() && (!imp || *imp <= 0)) {
        sprMultiReferencias->SetMaxRows(0);
        return;
    }
    const QList<FilaReferencia> filas = CTalonesCtrl::RestauraReferencias(mtReferencias);
    sprMultiReferencias->SetMaxRows(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        sprMultiReferencias->SetText(1, i + 1, filas[i].numFact);
        sprMultiReferencias->SetText(2, i + 1, filas[i].concepto);
        const auto c = CentimosDeTexto(filas[i].importe);
        sprMultiReferencias->SetText(3, i + 1, c && !filas[i].importe.trimmed().isEmpty()
                                                   ? FormatoCentimos(*c, QStringLiteral("#,##0.00"))
                                                   : filas[i].importe);
    }
}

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
    if (m_resolverClave) txtClaveCli_LostFocus();
    try {
        DocumentoEntrada d = Documento();
        ContextoValidacion c;
        c.fechaProceso = mdatFechaProceso;
        c.tiposValidos = mstrTiposValidos;
        c.importeTruncable = glngImporteTruncable;
        c.strImporteTruncable = gstrImporteTruncable;
        c.importeValidacion = gstrImporteValidacion;
        if (d.codDoc.trimmed().left(2) == QLatin1String("77"))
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
        const bool nuevo = lblCodTalon->text() == QLatin1String("0");
        if (const auto r = CTalonesCtrl().ComprobarDocumentoDuplicado(txtEntidad->text(), txtNumDoc->text(),
                                                                      nuevo ? QString() : lblCodTalon->text(),
                                                                      gstrIdOrdenante)) {
            FallaChequeo(*r);
            return;
        }
        DatosTalonEntrada frm;
        frm.codTalon = lblCodTalon->text();
        frm.remesa = lblRemesa->text();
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
        lblCodTalon->setText(QString::number(qint64(res.idTalon)));
        DespuesDeGrabar(nuevo);
    } catch (const AppError& e) {
        MsgBox(e.Description, MsgButtons::Ok, MsgIcon::Information, kTitulo);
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
    lblCodTalon->setText(QStringLiteral("0"));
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
