#pragma once
// The four remittance-type options of the two import windows, in a frame of their own:
// other entities below and above the threshold, own bank below and above.
#include <QString>

#include <functional>

class QGroupBox;
class QObject;
class QRadioButton;
class QWidget;

struct OpcionesTipoRemesa {
    QGroupBox* marco = nullptr;
    QRadioButton* optOtrasEntMenor = nullptr;  // OET, checked at first
    QRadioButton* OptOtrasEntMayor = nullptr;  // OEN
    QRadioButton* optQVMenor = nullptr;        // QVT
    QRadioButton* optQVMayor = nullptr;        // QVN

    // The frame named `nombreMarco`, its options laid out two by two.
    static OpcionesTipoRemesa Nuevas(QWidget* padre, const char* nombreMarco);
    // The type code of the checked option.
    QString TipoElegido() const;
    // Adds the threshold to each caption; call after the window's texts are set.
    void PonerUmbral(const QString& strImporteTruncable) const;
    // Puts the four options, as they read, into the window's tab order between `antes` and
    // `despues`. Of options that exclude each other Qt lets Tab stop at the checked one only,
    // so Tab reaches the chosen type whichever it is and goes on from it; the arrows move
    // between the options.
    void OrdenTab(QWidget* antes, QWidget* despues) const;
    // Calls `alElegir` each time an option becomes the checked one.
    void AlElegir(QObject* contexto, const std::function<void()>& alElegir) const;
};
