#include "app/ui/VentanaVTL.h"

#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/KitVentana.h"
#include "base/AppError.h"

void MostrarError(const AppError& e, EstiloError estilo, MsgIcon icono) {
    if (estilo == EstiloError::NumeroYDescripcion)
        MsgBox(QStringLiteral("Error: %1 %2").arg(e.Number).arg(e.Description), MsgButtons::Ok, icono);
    else
        MsgBox(e.Description, MsgButtons::Ok, icono, e.Source);
}

bool PreguntaCambiosPermitida() { return glngContadorInactividad != -1 && !CerrandoAplicacion(); }

// --- VentanaVTL ---------------------------------------------------------------------------

VentanaVTL::VentanaVTL(QWidget* parent, Qt::WindowFlags f) : QDialog(parent, f) {
    RegistrarVentanaCierre(this);
}

VentanaVTL::~VentanaVTL() { OlvidarVentanaCierre(this); }

void VentanaVTL::SetCierrePorInactividad(bool on) {
    if (on) RegistrarVentanaCierre(this);
    else OlvidarVentanaCierre(this);
}

void VentanaVTL::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_cargado) return;
    m_cargado = true;
    Form_Load();
}

void VentanaVTL::done(int r) {
    if (DatosCambiados() && PreguntaCambiosPermitida() &&
        MsgBox(CargarRecurso(11142), MsgButtons::YesNo, MsgIcon::Question, TituloCambios()) != MsgAnswer::Yes)
        return;
    QDialog::done(r);
}

void VentanaVTL::PrepararVentana(bool blnVistaPreviaTeclas) { ::PrepararVentana(this, blnVistaPreviaTeclas); }

void VentanaVTL::PrepararVentana(QWidget* ventana, bool blnVistaPreviaTeclas) {
    ::PrepararVentana(ventana, blnVistaPreviaTeclas);
}

void VentanaVTL::MostrarError(const AppError& e, EstiloError estilo, MsgIcon icono) const {
    ::MostrarError(e, estilo, icono);
}

// --- VentanaPrincipalVTL ------------------------------------------------------------------

VentanaPrincipalVTL::VentanaPrincipalVTL(QWidget* parent, Qt::WindowFlags f) : QMainWindow(parent, f) {
    RegistrarVentanaCierre(this);
}

VentanaPrincipalVTL::~VentanaPrincipalVTL() { OlvidarVentanaCierre(this); }

void VentanaPrincipalVTL::SetCierrePorInactividad(bool on) {
    if (on) RegistrarVentanaCierre(this);
    else OlvidarVentanaCierre(this);
}

void VentanaPrincipalVTL::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_cargado) return;
    m_cargado = true;
    Form_Load();
}

void VentanaPrincipalVTL::PrepararVentana(bool blnVistaPreviaTeclas) {
    ::PrepararVentana(this, blnVistaPreviaTeclas);
}

void VentanaPrincipalVTL::PrepararVentana(QWidget* ventana, bool blnVistaPreviaTeclas) {
    ::PrepararVentana(ventana, blnVistaPreviaTeclas);
}

void VentanaPrincipalVTL::MostrarError(const AppError& e, EstiloError estilo, MsgIcon icono) const {
    ::MostrarError(e, estilo, icono);
}
