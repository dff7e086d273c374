/*
 * Implements the two window bases. Each registers itself for the inactivity close when constructed
 * and leaves the register in its destructor. Each runs Form_Load once, on the first show. Both
 * forward PrepararVentana and MostrarError to the free functions. Only the dialog base routes its
 * close through done, which may first ask the changed-data question.
 */
#include "app/ui/VentanaVTL.h"

#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/KitVentana.h"
#include "base/AppError.h"

// With Number 3022 and Description "X", NumeroYDescripcion gives "Error: 3022 X", Numero gives
// "3022 X" and ErrorNumero gives "Error 3022: X". Descripcion gives just "X".
void MostrarError(const AppError& e, EstiloError estilo, MsgIcon icono, const QString& titulo, const QString& prefijo) {
    QString texto;
    switch (estilo) {
    case EstiloError::Descripcion: texto = e.Description; break;
    case EstiloError::NumeroYDescripcion: texto = QStringLiteral("Error: %1 %2").arg(e.Number).arg(e.Description); break;
    case EstiloError::Numero: texto = QString::number(e.Number) + QLatin1Char(' ') + e.Description; break;
    case EstiloError::ErrorNumero:
        texto = QStringLiteral("Error ") + QString::number(e.Number) + QStringLiteral(": ") + e.Description;
        break;
    }
    // An explicit title wins. Without one, only the Descripcion style uses the error's Source as
    // the title; the other styles pass an empty title to MsgBox.
    const QString t = !titulo.isEmpty() ? titulo : estilo == EstiloError::Descripcion ? e.Source : QString();
    MsgBox(prefijo + texto, MsgButtons::Ok, icono, t);
}

// A glngContadorInactividad of -1 marks the inactivity countdown as run out.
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
    // The flag is set before Form_Load runs, so a show triggered from inside Form_Load does not
    // run it again. MarcarCargada sets the same flag to skip the load entirely.
    if (m_cargado) return;
    m_cargado = true;
    Form_Load();
}

// The close is dropped only when data changed, the question is allowed and the answer is not Yes.
// In that case the window stays open and its result is not set.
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

void VentanaVTL::MostrarError(const AppError& e, EstiloError estilo, MsgIcon icono, const QString& titulo,
                              const QString& prefijo) const {
    ::MostrarError(e, estilo, icono, titulo, prefijo);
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

void VentanaPrincipalVTL::MostrarError(const AppError& e, EstiloError estilo, MsgIcon icono, const QString& titulo,
                                       const QString& prefijo) const {
    ::MostrarError(e, estilo, icono, titulo, prefijo);
}
