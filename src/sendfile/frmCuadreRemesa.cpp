/*
 * Builds the balancing dialog in code: two right-aligned amount labels above a group of three
 * radio buttons and an accept button. Preguntar creates a fresh dialog, Preparar sets the caption
 * and amounts and fixes the size, and exec shows it modally. cmdAceptar_Click maps the checked
 * option to its answer text and accepts. With nothing checked it warns and stays open. Any other
 * way of closing answers "REVISAR".
 */
#include "sendfile/frmCuadreRemesa.h"

#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/QtMessageService.h"
#include "app/ui/TraduccionVentana.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

frmCuadreRemesa::frmCuadreRemesa(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmCuadreRemesa"));
    setWindowTitle(QStringLiteral("Cuadre de remesa"));
    // A fixed-size dialog: no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    auto* importes = new QGridLayout;
    importes->addWidget(new QLabel(QStringLiteral("Importe Remesa:"), this), 0, 0);
    importes->addWidget(new QLabel(QStringLiteral("Importe Documentos:"), this), 1, 0);
    LblImpRemesa = new QLabel(this);
    LblImpRemesa->setObjectName(QStringLiteral("LblImpRemesa"));
    LblImporteDoc = new QLabel(this);
    LblImporteDoc->setObjectName(QStringLiteral("LblImporteDoc"));
    // Right alignment lines the two amounts up so they can be compared digit by digit.
    for (QLabel* l : {LblImpRemesa, LblImporteDoc}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    importes->addWidget(LblImpRemesa, 0, 1);
    importes->addWidget(LblImporteDoc, 1, 1);
    raiz->addLayout(importes);

    // The radio buttons share one parent, the group box, so Qt makes them exclusive among
    // themselves. None starts checked, so the clerk has to pick one.
    auto* marco = new QGroupBox(this);
    auto* opciones = new QVBoxLayout(marco);
    optAutomatico = new QRadioButton(QStringLiteral("Cuadre Automático"), marco);
    optAutomatico->setObjectName(QStringLiteral("optAutomatico"));
    optRevisar = new QRadioButton(QStringLiteral("Revisar"), marco);
    optRevisar->setObjectName(QStringLiteral("optRevisar"));
    optNoCuadrar = new QRadioButton(QStringLiteral("No cuadrar"), marco);
    optNoCuadrar->setObjectName(QStringLiteral("optNoCuadrar"));
    for (QRadioButton* o : {optAutomatico, optRevisar, optNoCuadrar}) opciones->addWidget(o);
    raiz->addWidget(marco);

    cmdAceptar = NuevoBoton(this, "cmdAceptar", "0001", CargarRecurso(10001));
    raiz->addWidget(cmdAceptar, 0, Qt::AlignRight);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmCuadreRemesa::cmdAceptar_Click);
    // Tab goes down the options in order and ends on the accept button.
    setTabOrder(optAutomatico, optRevisar);
    setTabOrder(optRevisar, optNoCuadrar);
    setTabOrder(optNoCuadrar, cmdAceptar);
    // Esc closes from any control (no answer: "REVISAR"); Enter accepts.
    PrepararVentana(true);
    // With the accept button as default, Enter runs cmdAceptar_Click from any option.
    cmdAceptar->setDefault(true);
    MarcarCargada();
    TraducirFormulario(this);
}

void frmCuadreRemesa::Preparar(const QString& titulo, const QString& importeRemesa, const QString& importeDocumentos) {
    setWindowTitle(titulo);
    LblImpRemesa->setText(importeRemesa);
    LblImporteDoc->setText(importeDocumentos);
    // As wide as the title (it carries the remittance's description), never resized by hand.
    const QSize tamano = layout()->sizeHint();
    // The wider of the two wins. For example, a layout hint 240 wide and a title needing 380 give
    // a dialog 380 wide.
    setFixedSize(std::max(tamano.width(), AnchoParaTitulo(*this, titulo)), tamano.height());
}

void frmCuadreRemesa::cmdAceptar_Click() {
    // Each option maps to one fixed answer text, which the caller compares as given.
    if (optAutomatico->isChecked()) m_respuesta = QStringLiteral("AUTOMATICO");
    else if (optRevisar->isChecked()) m_respuesta = QStringLiteral("REVISAR");
    else if (optNoCuadrar->isChecked()) m_respuesta = QStringLiteral("NOCUADRAR");
    else {
        // No answer is stored and the dialog stays open, so the clerk can still choose or close
        // it.
        MsgBox(QStringLiteral("Debe elegir una de las opciones"), MsgButtons::Ok, MsgIcon::Information, windowTitle());
        return;
    }
    accept();
}

QString frmCuadreRemesa::Preguntar(QWidget* parent, const QString& titulo, const QString& importeRemesa,
                                   const QString& importeDocumentos) {
    frmCuadreRemesa dlg(parent);  // a new dialog each time: no answer carried over
    dlg.Preparar(titulo, importeRemesa, importeDocumentos);
    // Any close other than accept (Esc, close box) answers "REVISAR", whatever the dialog holds.
    return dlg.exec() == QDialog::Accepted ? dlg.Respuesta() : QStringLiteral("REVISAR");
}
