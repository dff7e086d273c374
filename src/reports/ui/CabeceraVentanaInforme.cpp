/*
 * Builds the heading band of a report option window and returns it as a frame owned by padre. The
 * frame is filled white and holds a 32-pixel standard icon on the left. Beside the icon are a bold
 * heading above a word-wrapped description, both made by NuevaEtiqueta from their resource codes.
 */
#include "reports/ui/CabeceraVentanaInforme.h"

#include "app/ui/KitVentana.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

QFrame* NuevaCabeceraInforme(QWidget* padre, const char* titulo, const char* tagTitulo, const char* tagDesc) {
    auto* marco = new QFrame(padre);
    marco->setObjectName(QStringLiteral("fraCabecera"));
    marco->setFrameShape(QFrame::StyledPanel);
    // Without auto-fill the white Window colour set in the palette would not be painted.
    marco->setAutoFillBackground(true);
    QPalette pal = marco->palette();
    pal.setColor(QPalette::Window, Qt::white);
    marco->setPalette(pal);

    auto* picture = new QLabel(marco);
    picture->setObjectName(QStringLiteral("Picture1"));
    // padre must not be null: its style supplies the icon.
    picture->setPixmap(padre->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    QLabel* cabecera = NuevaEtiqueta(marco, titulo, tagTitulo);
    QFont negrita = cabecera->font();
    negrita.setBold(true);
    cabecera->setFont(negrita);
    QLabel* desc = NuevaEtiqueta(marco, "LblDesc", tagDesc);
    desc->setWordWrap(true);

    auto* textos = new QVBoxLayout;
    textos->addWidget(cabecera);
    textos->addWidget(desc);
    auto* fila = new QHBoxLayout(marco);
    fila->addWidget(picture);
    // Stretch 1 gives the texts all width beyond the icon, so the description wraps within it.
    fila->addLayout(textos, 1);
    return marco;
}
