/*
 * A modal chooser whose two report buttons sit in a framed panel and open the FrmInfTalones or
 * FrmInfClientes option window with the chooser as parent, while Cancelar rejects it. Mostrar runs
 * the dialog on the stack until it closes. Form_Load translates, sizes and centres the window, and
 * reports an AppError in a message box instead of letting it escape. Both report buttons start
 * flat. The window filters their events, raising the border while the pointer is over a button and
 * dropping it again on leaving.
 */
#include "reports/frmElegirInforme.h"

#include "app/MessageService.h"
#include "app/ui/KitVentana.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "reports/FrmInfClientes.h"
#include "reports/FrmInfTalones.h"
#include "reports/ui/CabeceraVentanaInforme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// A report button: flat (border style 0) until the pointer is over it (border style 4).
void Borde(QPushButton* b, int estilo) {
    b->setProperty("borderstyle", estilo);
    b->setFlat(estilo == 0);
}
}  // namespace

frmElegirInforme::frmElegirInforme(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmElegirInforme"));
    setProperty("Tag", QStringLiteral("0581"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    cmdInformeTalones = NuevoBoton(Picture1, "cmdInformeTalones", "0599");
    cmdInformeBene = NuevoBoton(Picture1, "cmdInformeBene", "0598");
    // Both report buttons get the same icon, look and hover handling; CmdCancelar is left out of
    // the loop.
    for (QPushButton* b : {cmdInformeTalones, cmdInformeBene}) {
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
        // They start in the same flat state that eventFilter restores on Leave.
        Borde(b, 0);
        // Lets this dialog's eventFilter see the button's Enter and Leave events.
        b->installEventFilter(this);
        // Only Cancelar ignores the space bar.
        b->setProperty(kAceptaEspacio, true);
    }
    auto* botones = new QVBoxLayout(Picture1);
    botones->addWidget(cmdInformeTalones);
    botones->addWidget(cmdInformeBene);

    CmdCancelar = NuevoBoton(this, "CmdCancelar", "0002");
    // The option window is opened with the chooser as its parent, so it comes up on top while the
    // chooser stays open underneath.
    connect(cmdInformeTalones, &QPushButton::clicked, this, [this] { FrmInfTalones::Mostrar(this); });
    connect(cmdInformeBene, &QPushButton::clicked, this, [this] { FrmInfClientes::Mostrar(this); });
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* derecha = new QVBoxLayout;
    // The stretch pushes Cancelar to the bottom of the right-hand column.
    derecha->addStretch(1);
    derecha->addWidget(CmdCancelar);
    auto* raiz = new QHBoxLayout(this);
    // Stretch factor 1 gives the button panel all spare width; the Cancelar column keeps only what
    // it needs.
    raiz->addWidget(Picture1, 1);
    raiz->addLayout(derecha);
}

void frmElegirInforme::Mostrar(QWidget* padre) {
    // The dialog lives on the stack: exec blocks until it closes, and it is destroyed on return.
    frmElegirInforme w(padre);
    w.exec();
}

void frmElegirInforme::Form_Load() {
    try {
        TraducirFormulario(this);
        FijarTamanoVentana(this, 380);
        CentrarFormulario(this);
        PrepararVentana(true);
    } catch (const AppError& e) {
        MsgBox(QString::number(e.Number) + QLatin1Char(' ') + e.Description, MsgButtons::Ok, MsgIcon::Critical, windowTitle());
    }
}

bool frmElegirInforme::eventFilter(QObject* objeto, QEvent* evento) {
    if (auto* b = qobject_cast<QPushButton*>(objeto); b && (b == cmdInformeTalones || b == cmdInformeBene)) {
        if (evento->type() == QEvent::Enter) Borde(b, 4);
        else if (evento->type() == QEvent::Leave) Borde(b, 0);
    }
    // Events are always passed on to the base class, so the hover handling never consumes Enter or
    // Leave.
    return VentanaVTL::eventFilter(objeto, evento);
}
