#pragma once
// The window and button kit: centring and clearing a window, combo type-ahead, the common
// key-down handling (activity mark, Esc closes), the fixes of Qt defaults every window
// needs, and the command buttons and labels the windows build.
#include <QDateTime>
#include <QPushButton>
#include <QString>

class QHBoxLayout;
class QComboBox;
class QKeyEvent;
class QLabel;
class QWidget;

// Centres the window on its screen.
void CentrarFormulario(QWidget* ventana);

// Empties the window's input controls: line edits and text edits to empty text, date
// pickers to dtmAhora, option buttons and check boxes off, grids to 0 rows. Combo boxes,
// labels and the rest keep their contents. The first failure ends the clearing silently.
void LimpiarFormulario(QWidget* ventana, const QDateTime& dtmAhora = QDateTime::currentDateTime());

// Type-ahead of a combo box for the typed code KeyAscii (see AutoCompletar in
// FiltrosTeclado.h): the first item beginning with what was typed becomes the chosen item
// with the rest of its text selected. KeyAscii becomes 0 for every handled code.
void AutoCompletarCombo(QComboBox* combo, int& KeyAscii);

// Key-down of a window: marks user activity (gblnActividad) and closes the window on Esc
// (key code 27). The key code is not changed.
void ControlTeclaEscape(int KeyCode, QWidget* ventana);

// The common window set-up, called once its controls exist:
//  - a QDialog no longer rejects on Esc by itself, and no push button is default or
//    auto-default (Enter clicks a button only where the window sets one with setDefault);
//  - command buttons ignore the space bar;
//  - tables do not start editing when a key is typed;
//  - ControlTeclaEscape runs on every key press the window receives: with
//    blnVistaPreviaTeclas (the configuration and main windows) before any of its controls
//    gets the key, otherwise only while the window itself, none of its controls, has the
//    focus.
// Calling it again (after adding buttons) is harmless: the key handling is installed once.
void PrepararVentana(QWidget* ventana, bool blnVistaPreviaTeclas = false);
// The parts of PrepararVentana, for windows that need them one by one.
void QuitarBotonesPorDefecto(QWidget* ventana);
void IgnorarEspacioEnBotones(QWidget* ventana);
// The same for one button of another kind (a tool button that acts as a command button).
void IgnorarEspacioEnBoton(QAbstractButton* boton);
void InstalarControlTeclaEscape(QWidget* ventana, bool blnVistaPreviaTeclas = false);

// A command button: never default or auto-default, and the space bar does not click it
// (unless the button's property kAceptaEspacio is true: then neither this class nor
// IgnorarEspacioEnBotones keeps the space bar from it).
inline constexpr char kAceptaEspacio[] = "AceptaEspacio";
class BotonComando : public QPushButton {
    Q_OBJECT
public:
    explicit BotonComando(QWidget* parent = nullptr);
    explicit BotonComando(const QString& text, QWidget* parent = nullptr);

protected:
    // Its access key (Alt + the underlined letter) and Enter on it press it at once, as a
    // click does: keys typed right behind find what it did done (the window saved and cleared
    // for the next document), instead of the box it is leaving.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// A command button of `padre` with objectName `nombre`, caption `texto` and resource code
// `tag` (nullptr: no "Tag").
BotonComando* NuevoBoton(QWidget* padre, const char* nombre, const char* tag, const QString& texto = {});
// The "Aceptar" and "Cancelar" buttons of a dialog (objectNames cmdAceptar and cmdCancelar,
// resources 0001 and 0002), right-aligned in a row for its layout.
QHBoxLayout* NuevaFilaAceptarCancelar(QWidget* padre, BotonComando*& cmdAceptar, BotonComando*& cmdCancelar);
// A label of `padre` with objectName `nombre`, caption `texto`, resource code `tag` (nullptr:
// no "Tag") and, when given, `companero` as its buddy.
QLabel* NuevaEtiqueta(QWidget* padre, const char* nombre, const char* tag, const QString& texto = {},
                      QWidget* companero = nullptr);
