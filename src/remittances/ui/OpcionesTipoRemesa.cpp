/*
 * Builds the frame of four type options and reads the choice back. Nuevas creates the frame and
 * makes the buttons its children. It puts the other entities' options in the top row and the
 * bank's own below, with the lower threshold on the left. The first option starts checked, so
 * TipoElegido has a choice from the start. The other members act only on those four pointers, so
 * they are called on the value Nuevas returned.
 */
#include "remittances/ui/OpcionesTipoRemesa.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

#include <iterator>

namespace {
QRadioButton* Opcion(QWidget* padre, const char* nombre, const char* tag) {
    auto* o = new QRadioButton(padre);
    o->setObjectName(QLatin1String(nombre));
    // Each option, like the frame, carries a Tag property with a fixed text.
    o->setProperty("Tag", QLatin1String(tag));
    return o;
}
}  // namespace

OpcionesTipoRemesa OpcionesTipoRemesa::Nuevas(QWidget* padre, const char* nombreMarco) {
    OpcionesTipoRemesa o;
    o.marco = new QGroupBox(padre);
    o.marco->setObjectName(QLatin1String(nombreMarco));
    o.marco->setProperty("Tag", QStringLiteral("0032"));
    o.optOtrasEntMenor = Opcion(o.marco, "optOtrasEntMenor", "1273");
    o.OptOtrasEntMayor = Opcion(o.marco, "OptOtrasEntMayor", "1274");
    o.optQVMenor = Opcion(o.marco, "optQVMenor", "1204");
    o.optQVMayor = Opcion(o.marco, "optQVMayor", "1205");
    o.optOtrasEntMenor->setChecked(true);
    auto* tipos = new QGridLayout(o.marco);
    tipos->addWidget(o.optOtrasEntMenor, 0, 0);
    tipos->addWidget(o.OptOtrasEntMayor, 0, 1);
    tipos->addWidget(o.optQVMenor, 1, 0);
    tipos->addWidget(o.optQVMayor, 1, 1);
    return o;
}

QString OpcionesTipoRemesa::TipoElegido() const {
    if (optQVMenor->isChecked()) return QStringLiteral("QVT");
    if (optQVMayor->isChecked()) return QStringLiteral("QVN");
    if (optOtrasEntMenor->isChecked()) return QStringLiteral("OET");
    // None of the other three is checked, so the type is OEN.
    return QStringLiteral("OEN");
}

void OpcionesTipoRemesa::PonerUmbral(const QString& strImporteTruncable) const {
    for (QRadioButton* o : {optOtrasEntMenor, OptOtrasEntMayor, optQVMenor, optQVMayor})
        o->setText(o->text() + QLatin1Char(' ') + strImporteTruncable + QStringLiteral(" €"));
}

void OpcionesTipoRemesa::OrdenTab(QWidget* antes, QWidget* despues) const {
    QWidget* orden[] = {antes, optOtrasEntMenor, OptOtrasEntMayor, optQVMenor, optQVMayor, despues};
    // Five calls chain the six widgets pair by pair, from antes to despues.
    for (size_t i = 0; i + 1 < std::size(orden); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
}

void OpcionesTipoRemesa::AlElegir(QObject* contexto, const std::function<void()>& alElegir) const {
    for (QRadioButton* o : {optQVMenor, optQVMayor, optOtrasEntMenor, OptOtrasEntMayor})
        QObject::connect(o, &QRadioButton::toggled, contexto, [alElegir](bool on) {
            // toggled also fires for the option being unchecked; only the one turning on calls
            // alElegir, so one choice gives one call.
            if (on) alElegir();
        });
}
