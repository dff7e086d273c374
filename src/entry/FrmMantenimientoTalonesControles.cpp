// The document entry window: how its controls are built, wired and watched.
#include "entry/FrmMantenimientoTalones.h"
#include "entry/FrmMantenimientoTalonesPiezas.h"
#include "entry/FrmPanelClientesTalon.h"
#include "entry/FrmPanelReferenciasTalon.h"

#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/CajaFecha.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace PiezasTalon;

// Builds the document panel from four builders into one grid, then the two side panels that share
// m_modelo, then the tab order. ConectarEventos reads m_cajas and the panel pointers set here, so
// it must run afterwards.
void FrmMantenimientoTalones::ConstruirControles() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);

    // The three panels take one place, shown one at a time: the window is as large as the
    // largest of them and keeps its size whichever shows.
    fraPaneles = new QStackedWidget(this);
    fraPaneles->setObjectName(QStringLiteral("fraPaneles"));
    raiz->addWidget(fraPaneles);

    // The document panel.
    QWidget* pag = nullptr;
    // Panel creates the frame and hands back its inner page through pag; the grid is laid on that
    // page.
    fraTalon = Panel(fraPaneles, "fraTalon", QStringLiteral("Documento"), &pag);
    auto* g = new QGridLayout(pag);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    // Each builder places its widgets at fixed grid rows: the account on rows 0–2, the document on
    // 3, the reference on 4, the client on 5, the band on 6 and the commands on 7.
    ConstruirCuenta(pag, g);
    ConstruirDocumento(pag, g);
    ConstruirReferenciaYCliente(pag, g);
    ConstruirBandaYLectora(pag, g);
    fraPaneles->addWidget(fraTalon);
    using C = CampoTalon;
    // Maps each CampoTalon to its box. The code combo is represented by its line edit, so it is
    // filtered and watched like the plain boxes.
    const std::pair<C, QLineEdit*> cajas[] = {
        {C::Entidad, txtEntidad},       {C::Oficina, txtOficina},
        {C::DC, txtDC},                 {C::NumCuenta, txtNumCuenta},
        {C::Importe, txtNumImporte},    {C::NumDoc, txtNumDoc},
        {C::ChkDocumento, txtChkDocumento}, {C::CodDoc, cboCodDoc->lineEdit()},
        {C::ChkCodDoc, txtChkCodDoc},   {C::NumFactura, txtNumFactura},
        {C::ConceptoFactura, txtConceptoFactura}, {C::ImporteFactura, txtImporteFactura},
        {C::ClaveCli, txtClaveCli},     {C::NombreCli, txtNombreCli},
        {C::ReferenciaCli, txtReferenciaCli}, {C::TelefonoCli, txtTelefonoCli},
        {C::MovilCli, txtMovilCli},     {C::EmailCli, txtEmailCli}};
    // m_cajas is indexed by int(campo). The event wiring, FocoEntra and the text-change handlers
    // find boxes through it.
    for (const auto& [campo, caja] : cajas) m_cajas[int(campo)] = caja;

    // The side panels: the client choice and the invoice references, each with the model.
    fraListaCliente = new PanelClientesTalon(m_modelo, fraPaneles);
    fraPaneles->addWidget(fraListaCliente);
    fraMultiReferencia = new PanelReferenciasTalon(m_modelo, fraPaneles);
    fraPaneles->addWidget(fraMultiReferencia);
    OrdenDeTabulacion();
}

// The account, its IBAN, the bank, the amount and its words.
void FrmMantenimientoTalones::ConstruirCuenta(QWidget* pag, QGridLayout* g) {
    // The four parts use sizes 4, 4, 2 and 10, the same lengths RellenaCliente cuts from a chosen
    // account.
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
    // The account number column takes twice the spare width.
    gc->setColumnStretch(3, 2);
    auto* filaIBAN = new QHBoxLayout;
    filaIBAN->addWidget(Etiqueta(fraCCC, QStringLiteral("IBAN")));
    lblIBAN = Recuadro(fraCCC, "lblIBAN");
    filaIBAN->addWidget(lblIBAN);
    // The IBAN row reads: label, one box, then five dash-and-box pairs.
    for (int i = 0; i < 5; ++i) {
        filaIBAN->addWidget(Etiqueta(fraCCC, QStringLiteral("-")));
        // The object name is passed to Recuadro as Latin-1 bytes and then set again as a QString.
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
    // The bank description and the amount sit in columns 4–5, beside the account group.
    g->addLayout(fraBanco, 0, 4, 1, 2);

    g->addWidget(Etiqueta(pag, QString::fromUtf8("Páguese a")), 1, 0);
    lblPagueseA = Recuadro(pag, "lblPagueseA");
    g->addWidget(lblPagueseA, 1, 1, 1, 5);
    g->addWidget(Etiqueta(pag, QStringLiteral("Euros")), 2, 0);
    lblLetImporte = Recuadro(pag, "lblLetImporte");
    // The amount in words wraps, with a minimum height of 40 px.
    lblLetImporte->setWordWrap(true);
    lblLetImporte->setMinimumHeight(40);
    g->addWidget(lblLetImporte, 2, 1, 1, 5);
}

// The document number, code and due date, the note type and the valid codes help.
void FrmMantenimientoTalones::ConstruirDocumento(QWidget* pag, QGridLayout* g) {

    // One row holds the number, its check digit, the code, its check digit and the due date, with
    // labels above each.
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
    // The completer is removed so the code is typed whole, without suggestions.
    cboCodDoc->setCompleter(nullptr);  // the code is typed whole: no completion
    txtChkCodDoc = Caja(pag, "txtChkCodDoc", 1);
    txtChkCodDoc->setMaximumWidth(28);
    // The date edit starts disabled. picTapaFecha is a child label laid over it and resized by
    // PonerTapa whenever the date edit is resized.
    dtpFecha = new CajaFecha(pag);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setCalendarPopup(true);
    dtpFecha->setEnabled(false);
    picTapaFecha = new QLabel(dtpFecha);
    picTapaFecha->setObjectName(QStringLiteral("picTapaFecha"));
    picTapaFecha->setAutoFillBackground(true);
    // It accepts focus from a click or Tab, so the user can reach the date through it.
    picTapaFecha->setFocusPolicy(Qt::StrongFocus);  // a click or Tab reaches it
    picTapaFecha->setToolTip(
        QString::fromUtf8("Pulse aquí o escriba la fecha de vencimiento; Alt+Flecha abajo o F4 abren el calendario"));
    fraDoc->addWidget(txtNumDoc, 1, 0);
    fraDoc->addWidget(txtChkDocumento, 1, 1);
    fraDoc->addWidget(cboCodDoc, 1, 2);
    fraDoc->addWidget(txtChkCodDoc, 1, 3);
    fraDoc->addWidget(dtpFecha, 1, 4);
    // Column 5 takes the spare width so the fields stay compact at the left.
    fraDoc->setColumnStretch(5, 1);
    txtNumDoc->setMaximumWidth(110);
    cboCodDoc->setMaximumWidth(90);
    dtpFecha->setMinimumWidth(120);
    g->addLayout(fraDoc, 3, 0, 1, 4);

    // Both note-type options start disabled.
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
    // A pale yellow box that FocoEntra moves below the code combo and shows, and FocoSale hides
    // again. It starts hidden.
    picCodDocValidos->setObjectName(QStringLiteral("picCodDocValidos"));
    picCodDocValidos->setFrameShape(QFrame::Box);
    picCodDocValidos->setAutoFillBackground(true);
    QPalette amarillo = picCodDocValidos->palette();
    amarillo.setColor(QPalette::Window, QColor(255, 255, 204));
    picCodDocValidos->setPalette(amarillo);
    auto* vv = new QVBoxLayout(picCodDocValidos);
    vv->addWidget(Etiqueta(picCodDocValidos, QString::fromUtf8("<b>Códigos de Documento válidos</b>")));
    lblTiposValidos = Etiqueta(picCodDocValidos, QString(), "lblTiposValidos");
    // Plain text, so the list of codes is never read as markup.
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
    // The property lets Space press this picture button.
    cmdMultiRefer->setProperty(kAceptaEspacio, true);  // a picture button: Space presses it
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
    // The client group holds the choice button, the key box and FraCliente with the five detail
    // boxes. CompruebaClienteGenerico disables FraCliente as a whole.
    cmdSelCliente = Boton(fraCli, "cmdSelCliente", QStringLiteral("..."));
    cmdSelCliente->setToolTip(QString::fromUtf8("Selección de Cliente"));
    cmdSelCliente->setMaximumWidth(34);
    cmdSelCliente->setProperty(kAceptaEspacio, true);
    txtClaveCli = Caja(fraCli, "txtClaveCli", 12);
    gcl->addWidget(Etiqueta(fraCli, QStringLiteral("Clave Cliente")), 0, 1, Qt::AlignBottom);
    gcl->addWidget(cmdSelCliente, 1, 0);
    gcl->addWidget(txtClaveCli, 1, 1);
    FraCliente = new QGroupBox(fraCli);
    FraCliente->setObjectName(QStringLiteral("FraCliente"));
    // FraCliente is flat with zero margins, so its boxes line up with the key box.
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
    // Each box shows as many characters as it takes (a name of 40, a reference of 12, nine
    // digits); the name takes what room is left.
    {
        // Widths come from the font. For example, with an average character width of 7 px the name
        // box gets 7×40+14 = 294 px and the reference box 7×12+14 = 98 px. The phone boxes take
        // the width of nine zeros plus 14.
        const QFontMetrics fm(txtNombreCli->font());
        const int margen = 14;
        txtNombreCli->setMinimumWidth(fm.averageCharWidth() * 40 + margen);
        txtReferenciaCli->setMinimumWidth(fm.averageCharWidth() * 12 + margen);
        for (QLineEdit* tel : {txtTelefonoCli, txtMovilCli})
            tel->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000000000")) + margen);
        gf->setColumnStretch(0, 1);
    }
    gf->setColumnStretch(0, 3);
    gcl->addWidget(FraCliente, 0, 2, 2, 1);
    gcl->setColumnStretch(2, 1);
    g->addWidget(fraCli, 5, 0, 1, 6);
}

// The code-line band, the reader indicator, the document's commands and the hidden keys.
void FrmMantenimientoTalones::ConstruirBandaYLectora(QWidget* pag, QGridLayout* g) {
    // Code-line band.
    auto* banda = new QFrame(pag);
    banda->setObjectName(QStringLiteral("fraLineaCodigo"));
    banda->setFrameShape(QFrame::StyledPanel);
    auto* hb = new QHBoxLayout(banda);
    hb->setContentsMargins(4, 2, 4, 2);
    // Six Espejo boxes in a row; a vertical line is added before each one except the first.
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
    // The band spans the full width on row 6.
    g->addWidget(banda, 6, 0, 1, 6);

    // Reader indicator and the commands.
    auto* pie = new QHBoxLayout;
    picLectorON = Etiqueta(pag, QString(), "picLectorON");
    // Both reader pictures are added to the row; which one is visible is not decided here.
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
    // The document's Aceptar and Cancelar belong to its panel: a side panel shown in its
    // place has a pair of its own.
    CmdxAceptar = Boton(pag, "CmdxAceptar", QStringLiteral("&Aceptar"));
    // Aceptar starts disabled.
    CmdxAceptar->setEnabled(false);
    cmdxCancelar = Boton(pag, "cmdxCancelar", QStringLiteral("&Cancelar"));
    pie->addWidget(CmdxAceptar);
    pie->addWidget(cmdxCancelar);
    g->addLayout(pie, 7, 0, 1, 6);
    // The remittance and document-code labels stay hidden and outside any layout.
    lblRemesa = Etiqueta(pag, QString(), "lblRemesa");
    lblRemesa->hide();
    lblCodTalon = Etiqueta(pag, QString(), "lblCodTalon");
    lblCodTalon->hide();
}

// Tab order of the document panel, then the side panels and the commands.
void FrmMantenimientoTalones::OrdenDeTabulacion() {
    // The chain runs through the document panel in screen order, then through the band boxes.
    const QList<QWidget*> orden = {txtEntidad, txtOficina, txtDC, txtNumCuenta, txtNumImporte, txtNumDoc,
                                   txtChkDocumento, cboCodDoc, txtChkCodDoc, dtpFecha, optAlPortador, optOtros,
                                   cmdMultiRefer, txtNumFactura, txtConceptoFactura, txtImporteFactura,
                                   cmdSelCliente, txtClaveCli, txtNombreCli, txtReferenciaCli, txtTelefonoCli,
                                   txtMovilCli, txtEmailCli, txtNumDocBis, txtEntidadBis, txtOficinaBis,
                                   txtCodDocBis, txtImporteBis};
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    // Each side panel chains its own controls after the widget it is given and returns its last
    // one: the references panel first, then the clients panel.
    QWidget* ultimo = fraMultiReferencia->EncadenarTabulacion(txtImporteBis);
    ultimo = fraListaCliente->EncadenarTabulacion(ultimo);
    // txtNumCuentaBis, the two commands and the date cover close the chain.
    const QList<QWidget*> fin = {ultimo, txtNumCuentaBis, CmdxAceptar, cmdxCancelar, picTapaFecha};
    for (int i = 1; i < fin.size(); ++i) setTabOrder(fin[i - 1], fin[i]);
}

// --- Events ---------------------------------------------------------------------------------

void FrmMantenimientoTalones::ConectarEventos() {
    using C = CampoTalon;
    // The key filters of the boxes: the model decides.
    const auto filtro = [this](C campo) {
        // The filter runs the model's FiltrarTecla for this field through Actuar and returns its
        // verdict. r stays false unless the model sets it.
        return [this, campo](EstadoCaja& caja, int& tecla, bool suprimir) {
            bool r = false;
            Actuar([&] { r = m_modelo.FiltrarTecla(campo, caja, tecla, suprimir); });
            return r;
        };
    };
    // Nine boxes get the plain adaptor. The two amount boxes pass true as a third argument, and
    // the code combo gets an adaptor of its own.
    for (C c : {C::Entidad, C::Oficina, C::DC, C::NumCuenta, C::NumDoc, C::ChkDocumento, C::ChkCodDoc, C::TelefonoCli,
                C::MovilCli})
        new AdaptadorTeclado(m_cajas[int(c)], filtro(c));
    new AdaptadorTeclado(txtNumImporte, filtro(C::Importe), true);
    new AdaptadorTeclado(txtImporteFactura, filtro(C::ImporteFactura), true);
    new AdaptadorTeclado(cboCodDoc, filtro(C::CodDoc));

    // The controls whose keys, focus and size the window watches (eventFilter).
    for (QWidget* w : m_cajas) w->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{cboCodDoc, dtpFecha, picTapaFecha, dtpFecha->calendarWidget(),
                                                      cboCodDoc->view()})
        w->installEventFilter(this);

    // A box's text changed: the model's change handling (not while the window shows the model).
    for (int i = 0; i < kCajasTalon; ++i)
        connect(m_cajas[i], &QLineEdit::textChanged, this, [this, i](const QString& texto) {
            // m_refrescando keeps the window's own writes during a refresh from flowing back into
            // the model.
            if (!m_refrescando) Actuar([&] { m_modelo.Escribir(CampoTalon(i), texto); });
        });
    connect(cboCodDoc, qOverload<int>(&QComboBox::activated), this, [this] {
        // Only a choice from the list counts (an editable combo also reports one when it
        // loses the focus with a text of the list).
        if (!m_eleccionLista) return;
        m_eleccionLista = false;
        Actuar([this] { m_modelo.CodigoElegido(); });
        // After a list choice the caret goes to the end of the code and focus returns to the
        // combo.
        cboCodDoc->lineEdit()->setCursorPosition(cboCodDoc->currentText().size());
        cboCodDoc->setFocus();
    });
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this](const QDate& fecha) {
        // A refresh does not report date changes back to the model.
        if (!m_refrescando) Actuar([&] { m_modelo.FechaCambiada(fecha); });
    });
    for (auto [opcion, campo] : {std::pair{optAlPortador, C::AlPortador}, std::pair{optOtros, C::Otros}})
        connect(opcion, &QRadioButton::toggled, this, [this, campo](bool on) {
            // Each option reports its own field and on/off state, except during a refresh.
            if (!m_refrescando) Actuar([&] { m_modelo.OpcionCambiada(campo, on); });
        });

    // Both picture buttons only tell the model to open its side panel.
    connect(cmdMultiRefer, &QPushButton::clicked, this, [this] { Actuar([this] { m_modelo.AbrirReferencias(); }); });
    connect(cmdSelCliente, &QPushButton::clicked, this, [this] { Actuar([this] { m_modelo.AbrirClientes(); }); });
    connect(CmdxAceptar, &QPushButton::clicked, this, &FrmMantenimientoTalones::CmdxAceptar_Click);
    // Cancel rejects the dialog.
    connect(cmdxCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // What the side panels did with the model shows in the whole window.
    connect(fraListaCliente, &PanelClientesTalon::ClienteAceptado, this, &FrmMantenimientoTalones::Refrescar);
    connect(fraListaCliente, &PanelClientesTalon::Cancelado, this, &FrmMantenimientoTalones::Refrescar);
    connect(fraListaCliente, &PanelClientesTalon::Cambiado, this, &FrmMantenimientoTalones::Refrescar);
    connect(fraMultiReferencia, &PanelReferenciasTalon::ReferenciasAceptadas, this, &FrmMantenimientoTalones::Refrescar);
    connect(fraMultiReferencia, &PanelReferenciasTalon::Cancelado, this, &FrmMantenimientoTalones::Refrescar);
    connect(fraMultiReferencia, &PanelReferenciasTalon::Cambiado, this, &FrmMantenimientoTalones::Refrescar);
}

bool FrmMantenimientoTalones::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // CampoDe gives Ninguno for controls that are not entry boxes; those only reach the base
        // filter.
        const CampoTalon c = CampoDe(o);
        // When MoverAntesDeLaTecla moves the focus first, the same key event is resent to the new
        // focus widget and consumed here, so the key lands in the next box.
        if (c != CampoTalon::Ninguno && MoverAntesDeLaTecla(o, k, c)) {
            QCoreApplication::sendEvent(QApplication::focusWidget(), e);
            return true;
        }
        // TeclaPulsadaEnCaja runs before the model sees the key.
        if (c != CampoTalon::Ninguno) TeclaPulsadaEnCaja(o, k);
        bool tomada = false;
        // Tab and Shift+Tab move the focus: they type nothing into the control they leave.
        const QChar caracter = !k->text().isEmpty() && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab
                                   ? k->text().front()
                                   : QChar();
        // The model receives the key, its modifiers and its first character. A true result stops
        // the event here.
        if (c != CampoTalon::Ninguno)
            Actuar([&] { tomada = m_modelo.TeclaPulsada(c, k->key(), k->modifiers(), caracter); });
        if (tomada) return true;
        break;
    }
    case QEvent::KeyRelease:
        if (const CampoTalon c = CampoDe(o); c != CampoTalon::Ninguno) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // m_soltandoSinTeclear holds the inverse of TeclaSoltadaEnCaja only while the model
            // handles the release, then QScopedValueRollback restores it.
            const QScopedValueRollback<bool> sinTeclear(m_soltandoSinTeclear, !TeclaSoltadaEnCaja(o, k));
            Actuar([&] { m_modelo.TeclaSoltada(c, k->isAutoRepeat()); });
        }
        break;
    case QEvent::FocusIn:
        // The window given back its activation (a message box closed) is not the focus entering
        // the control: nothing is rewritten and the text selected stays selected.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) FocoEntra(o);
        break;
    case QEvent::FocusOut:
        // Nor is a message box over the window the focus leaving it.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            FocoSale(o, static_cast<QFocusEvent*>(e)->reason());
        break;
    case QEvent::Show:
        // Opening the calendar popup notifies the model.
        if (o == dtpFecha->calendarWidget()) Actuar([this] { m_modelo.CalendarioAbierto(); });
        // The list popup showing marks the next activation as a choice from the list.
        if (o == cboCodDoc->view()) m_eleccionLista = true;
        break;
    case QEvent::Hide:
        // The flag is cleared on the next event-loop turn, so the activated signal that follows
        // the hide still sees it raised.
        if (o == cboCodDoc->view()) QTimer::singleShot(0, this, [this] { m_eleccionLista = false; });
        break;
    case QEvent::MouseButtonPress:
        // A mouse press on the date edit marks the document changed.
        if (o == dtpFecha) Actuar([this] { m_modelo.MarcarCambio(); });
        break;
    case QEvent::Resize:
        // The cover is resized with the date edit.
        if (o == dtpFecha) PonerTapa();
        break;
    default:
        break;
    }
    // Events not taken above always go on to the base window's filter.
    return VentanaVTL::eventFilter(o, e);
}

// A carried key lands (the caret behind it), the valid codes help shows.
void FrmMantenimientoTalones::FocoEntra(QObject* o) {
    // For the code combo: the caret moves to the end, and the help box is placed 2 px below the
    // combo in its parent's coordinates and raised above its siblings.
    if (o == cboCodDoc || o == cboCodDoc->lineEdit()) {
        cboCodDoc->lineEdit()->setCursorPosition(cboCodDoc->currentText().size());
        picCodDocValidos->adjustSize();
        picCodDocValidos->move(cboCodDoc->mapTo(picCodDocValidos->parentWidget(), QPoint(0, cboCodDoc->height() + 2)));
        picCodDocValidos->raise();
        picCodDocValidos->show();
        return;
    }
    const CampoTalon c = CampoDe(o);
    if (c == CampoTalon::Ninguno) return;
    bool llevada = false;
    // The model says whether a character was carried into this box from the one before.
    Actuar([&] { llevada = m_modelo.FocoEntra(c); });
    if (llevada) {
        // The caret behind the carried character, once the box has taken the focus (a box
        // entered by Tab selects its text): as the move that brought the focus ends, or after
        // this event when something else brought it.
        m_trasLlevada = m_cajas[int(c)];
        QTimer::singleShot(0, this, [this] { ColocarTrasLlevada(); });
    }
}

// The codes help hides; leaving the client key for another control resolves it once the
// focus has settled.
void FrmMantenimientoTalones::FocoSale(QObject* o, Qt::FocusReason razon) {
    if (o == cboCodDoc || o == cboCodDoc->lineEdit()) {
        picCodDocValidos->hide();
        return;
    }
    const CampoTalon c = CampoDe(o);
    if (c == CampoTalon::Ninguno) return;
    // Window deactivation and popups, such as the calendar or list, do not count as going to
    // another control.
    const bool aOtroControl = razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason;
    bool resolver = false;
    // The model decides whether the client key needs resolving. Resolution waits one turn so the
    // focus settles first.
    Actuar([&] { resolver = m_modelo.FocoSale(c, aOtroControl); });
    if (resolver)
        QTimer::singleShot(0, this, [this] { Actuar([this] { m_modelo.ResolverClavePendiente(); }); });
}
