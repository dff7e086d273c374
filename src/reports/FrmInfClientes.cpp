/*
 * A fixed-size modal dialog that asks for one of three sort orders and hands it to the client
 * report, CInformes::InfClientesActRpt, as 0, 1 or 2. Mostrar builds the dialog on the stack and
 * blocks until it closes. Form_Load does the translation, preparation and centring, which the
 * constructor does not call. A report that fails is shown with its number, description and source,
 * and the dialog stays open for another try.
 */
#include "reports/FrmInfClientes.h"

#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "reports/CInformes.h"
#include "reports/ui/CabeceraVentanaInforme.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

FrmInfClientes::FrmInfClientes(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("FrmInfClientes"));
    setProperty("Tag", QStringLiteral("0634"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    QFrame* cabecera = NuevaCabeceraInforme(this, "LblClientes", "0635", "0636");
    FraParametros = new QGroupBox(this);
    FraParametros->setObjectName(QStringLiteral("FraParametros"));
    FraParametros->setProperty("Tag", QStringLiteral("0637"));
    auto* opciones = new QVBoxLayout(FraParametros);
    const char* tags[3] = {"0638", "0639", "1312"};
    for (int i = 0; i < 3; ++i) {
        OptOrdenacion[i] = new QRadioButton(FraParametros);
        OptOrdenacion[i]->setObjectName(QStringLiteral("OptOrdenacion%1").arg(i));
        OptOrdenacion[i]->setProperty("Tag", QLatin1String(tags[i]));
        // Each option keeps its position as an "Index" property alongside its translation tag.
        OptOrdenacion[i]->setProperty("Index", i);
        opciones->addWidget(OptOrdenacion[i]);
    }
    // The first order is chosen by default, so Aceptar normally has an order to pass.
    OptOrdenacion[0]->setChecked(true);

    CmdAceptar = NuevoBoton(this, "CmdAceptar", "0001");
    CmdCancelar = NuevoBoton(this, "CmdCancelar", "0002");
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmInfClientes::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QVBoxLayout;
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    botones->addStretch(1);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(FraParametros, 1);
    cuerpo->addLayout(botones);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(cabecera);
    raiz->addLayout(cuerpo, 1);
    // About 4740 x 2895 twips, a little taller for the three options.
    setFixedSize(330, 230);
}

void FrmInfClientes::Mostrar(QWidget* padre) {
    FrmInfClientes w(padre);
    w.exec();
}

void FrmInfClientes::Form_Load() {
    try {
        TraducirFormulario(this);
        PrepararVentana(true);
        CentrarFormulario(this);
    } catch (const AppError& e) {
        MsgBox(QString::number(e.Number) + QLatin1Char(' ') + e.Description, MsgButtons::Ok, MsgIcon::Critical, windowTitle());
    }
}

void FrmInfClientes::CmdAceptar_Click() {
    // The first checked option gives the order; with none checked it stays -1 and nothing is
    // printed.
    int orden = -1;
    for (int i = 0; i < 3 && orden < 0; ++i)
        if (OptOrdenacion[i]->isChecked()) orden = i;
    if (orden < 0) return;
    BusyCursorGuard reloj;
    try {
        // The dialog is not closed after printing; only Cancelar or the close button ends it.
        CInformes().InfClientesActRpt(orden);
    } catch (const AppError& e) {
        // The busy cursor is dropped before the error box, so the user does not wait under it
        // while reading the message.
        reloj.Release();
        MsgBox(Recurso(728) + QStringLiteral("\nNº: ") + QString::number(e.Number) + QStringLiteral(". ") + e.Description +
                   QStringLiteral(". ") + e.Source,
               MsgButtons::Ok, MsgIcon::Critical, windowTitle());
    }
}
