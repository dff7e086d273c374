/*
 * Builds the modal about box: a drawn logo beside the title and version labels, with a
 * system-information button and a close button below. Labels and buttons are created with resource
 * codes and translated in one pass once the layout is complete; the dialog then sizes itself to
 * its contents and, when it has a parent, centres on that parent's window. Closing rejects the
 * dialog; the other button runs MostrarInfoSistema.
 */
#include "app/frmAbout.h"

#include "app/InfoSistema.h"
#include "app/MessageService.h"
#include "app/ui/HerramientasVentana.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

// The system-information command: the tool named in the registry, or the message that there
// is none.
void MostrarInfoSistema() {
    // LanzarInfoSistema gives false when no tool was started; the message then has only an OK
    // button and no icon.
    if (!LanzarInfoSistema())
        MsgBox(QStringLiteral("La información del sistema no está disponible en este momento"), MsgButtons::Ok,
               MsgIcon::None);
}

namespace {
// The product logo: a plain emblem drawn here, so the box needs no image file.
QPixmap Logotipo(int lado) {
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, lado, lado);
    fondo.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    fondo.setColorAt(1, QColor(0x12, 0x2e, 0x55));
    g.setBrush(fondo);
    g.setPen(Qt::NoPen);
    // Corner radius and letter size scale with the side: at 64 pixels the corners round by about
    // 11.5 and the letters are 28 pixels high.
    g.drawRoundedRect(QRectF(0, 0, lado, lado), lado * 0.18, lado * 0.18);
    QFont f;
    f.setBold(true);
    f.setPixelSize(int(lado * 0.45));
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("ZQ"));
    return p;
}
}  // namespace

frmAbout::frmAbout(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setProperty("Tag", QStringLiteral("0669"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Four text lines high, so the logo grows with the font.
    Picture1->setPixmap(Logotipo(fontMetrics().height() * 4));
    lblTitle = NuevaEtiqueta(this, "lblTitle", "1202");
    lblTitle->setAlignment(Qt::AlignCenter);
    {
        QFont f = lblTitle->font();
        f.setPointSize(12);
        f.setBold(true);
        lblTitle->setFont(f);
    }
    lblVersion = NuevaEtiqueta(this, "lblVersion", "1141");
    lblVersion->setAlignment(Qt::AlignCenter);
    cmdSysInfo = NuevoBoton(this, "cmdSysInfo", "0668");
    cmdCerrar = NuevoBoton(this, "cmdCerrar", "0065");

    auto* textos = new QVBoxLayout;
    textos->addStretch();
    textos->addWidget(lblTitle);
    textos->addWidget(lblVersion);
    textos->addStretch();
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Picture1, 0, Qt::AlignTop);
    arriba->addSpacing(12);
    arriba->addLayout(textos, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdSysInfo);
    botones->addWidget(cmdCerrar);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(16, 16, 16, 12);
    raiz->setSpacing(14);
    raiz->addLayout(arriba);
    raiz->addLayout(botones);
    // Keeps the box at its contents' size, so translated texts of any length resize it instead of
    // being clipped.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(cmdSysInfo, cmdCerrar);

    connect(cmdCerrar, &BotonComando::clicked, this, &QDialog::reject);
    connect(cmdSysInfo, &BotonComando::clicked, this, [] { MostrarInfoSistema(); });

    // Runs after every coded widget exists, so each one gets its text.
    TraducirFormulario(this);
    PrepararVentana();
    cmdCerrar->setFocus();
    if (parent) {
        // adjustSize first gives rect() its final size, which the centring needs.
        adjustSize();
        move(parent->window()->frameGeometry().center() - rect().center());
    }
}
