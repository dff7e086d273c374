/*
 * Turns Qt key events into the virtual key codes and shift mask that the key handlers compare.
 * Digits and letters keep Qt's own values, and function keys map from 112 upward. A fixed list of
 * editing and navigation keys get their own codes, and any other key gives 0.
 */
#include "app/ui/Teclas.h"

#include <QKeyEvent>

int CodigoTecla(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;  // 48-57
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // 65-90
    // Qt numbers F1..F24 one after another, so the offset from F1 is added to 112: F2 gives 113,
    // the same as Tecla::F2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// A null event gives 0, the same as a key without a code.
int CodigoTecla(const QKeyEvent* event) { return event ? CodigoTecla(event->key()) : 0; }

// Each modifier sets its own bit, so Ctrl+Shift gives 3.
int EstadoMayusculas(const QKeyEvent* event) {
    if (!event) return 0;
    int mascara = 0;
    if (event->modifiers() & Qt::ShiftModifier) mascara |= 1;
    if (event->modifiers() & Qt::ControlModifier) mascara |= 2;
    if (event->modifiers() & Qt::AltModifier) mascara |= 4;
    return mascara;
}

