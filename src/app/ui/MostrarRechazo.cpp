/*
 * Shows the refusal's message box, then focuses the window's child named by campo.
 */
#include "app/ui/MostrarRechazo.h"

#include <QWidget>

void MostrarRechazo(const Rechazo& r, QWidget* ventana) {
    MsgBox(r.texto, MsgButtons::Ok, r.icono, r.titulo);
    if (!ventana || r.campo.isEmpty()) return;
    if (auto* w = ventana->findChild<QWidget*>(r.campo)) w->setFocus();
}
