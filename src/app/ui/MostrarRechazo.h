#pragma once
// How a window shows what a rule check refused: the message box with its exact text, title
// and icon, then the focus on the named control of the window (when it has one).
#include "app/Rechazo.h"

class QWidget;

void MostrarRechazo(const Rechazo& r, QWidget* ventana = nullptr);

// Shows the refusal when there is one; true when the check passed.
inline bool Aceptada(const Comprobacion& c, QWidget* ventana = nullptr) {
    if (c) MostrarRechazo(*c, ventana);
    return !c;
}
