/*
 * Holds one opener function per window that lives elsewhere and opens it on request. Each opener
 * sits in a function-local static, built on the first call, so a registration made at any time
 * finds it ready. A Mostrar function calls its opener when one is set. Otherwise it runs a modal
 * dialog that carries the real window's object name and title and says the window is not
 * available. Registering an empty function brings that dialog back.
 */
#include "app/ui/FabricaVentanas.h"

#include "app/Recursos.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
AbridorFrmEmpresas& Empresas() {
    static AbridorFrmEmpresas f;
    return f;
}
AbridorFrmMantenimientoOrdenantes& Mantenimiento() {
    static AbridorFrmMantenimientoOrdenantes f;
    return f;
}

AbridorFrmUsuarios& Usuarios() {
    static AbridorFrmUsuarios f;
    return f;
}

// The stand-in: a small modal window under the real window's name.
void VentanaNoDisponible(QWidget* padre, const QString& nombre, const QString& titulo) {
    // The dialog lives on the stack; the label, buttons and layout are its children and go with it
    // when exec returns.
    QDialog dlg(padre);
    dlg.setObjectName(nombre);
    dlg.setWindowTitle(titulo);
    auto* texto = new QLabel(QStringLiteral("Esta ventana no está disponible en esta versión."), &dlg);
    texto->setObjectName(QStringLiteral("lblNoDisponible"));
    auto* botones = new QDialogButtonBox(&dlg);
    QPushButton* cerrar = botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    cerrar->setObjectName(QStringLiteral("cmdCerrar"));
    // The Cerrar button has the reject role, so it ends exec the same way Esc does.
    QObject::connect(botones, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* l = new QVBoxLayout(&dlg);
    l->addWidget(texto);
    l->addWidget(botones);
    dlg.exec();
}
}  // namespace

// The opener is moved in and replaces any earlier one; the next MostrarFrmEmpresas call uses it.
void RegistrarFrmEmpresas(AbridorFrmEmpresas abridor) { Empresas() = std::move(abridor); }

void MostrarFrmEmpresas(QWidget* padre, long mlngIdAdministrador) {
    if (Empresas()) {
        Empresas()(padre, mlngIdAdministrador);
        return;
    }
    VentanaNoDisponible(padre, QStringLiteral("frmEmpresas"), QStringLiteral("Empresas"));
}

void RegistrarFrmMantenimientoOrdenantes(AbridorFrmMantenimientoOrdenantes abridor) {
    Mantenimiento() = std::move(abridor);
}

void MostrarFrmMantenimientoOrdenantes(QWidget* padre) {
    if (Mantenimiento()) {
        Mantenimiento()(padre);
        return;
    }
    VentanaNoDisponible(padre, QStringLiteral("frmMantenimientoOrdenantes"), QStringLiteral("Mantenimiento de Empresas"));
}

void RegistrarFrmUsuarios(AbridorFrmUsuarios abridor) { Usuarios() = std::move(abridor); }

void MostrarFrmUsuarios(QWidget* padre, const QString& strEmpresa, const QString& strDescEmpresa, long mlngIdAdministrador) {
    if (Usuarios()) {
        Usuarios()(padre, strEmpresa, strDescEmpresa, mlngIdAdministrador);
        return;
    }
    VentanaNoDisponible(padre, QStringLiteral("frmUsuarios"), QStringLiteral("Usuarios"));
}
