#pragma once
// Helpers every window uses: captions from the resource strings, centring and clearing a
// window, combo type-ahead, grid sorting, searching and unselecting, the common key-down
// handling (activity mark, Esc closes) and the fixes of Qt defaults the windows need.
//
// Codes: a window and its controls carry their four-digit resource code in the dynamic
// property "Tag" (text or number; empty or absent for none); menu items (QAction, QMenu)
// in the dynamic property "HelpContextID" (number; 0 or absent for none); a grid's header
// row holds the codes as its texts.
#include "app/ui/Spread.h"

#include <QDateTime>
#include <QPushButton>
#include <QString>

class QComboBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QWidget;

// The resource number base of the session's language: 10000 for gintIdioma 1, 20000 for 2,
// 30000 for any other value.
long BaseIdioma();

// Puts the window's caption, its controls' captions (line edits, buttons, option buttons,
// check boxes, labels, group boxes, tab strips), its menu items and the numeric header
// texts of its untagged grids in place from the resource strings. Raises AppError for a
// missing resource string or a code that is not a number (the window's loading code
// reports it).
void TraducirFormulario(QWidget* ventana);
// Whether the ANSI code page holds the euro sign ("€" is kept in label and option captions
// only when it does). True for windows-1252; tests may switch it.
bool PaginaAnsiConEuro();
void EstablecerPaginaAnsiConEuro(bool blnConEuro);
// A label or option caption under that rule: without "€" when the code page lacks it.
QString TextoReglaEuro(const QString& strTexto);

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

// Sorts the grid's rows by lngColumna, ascending and descending alternating through one
// toggle shared by every grid of the program (gintOrdenSpread); a negative column repeats
// the grid's last sort without touching the toggle.
void OrdenarSpread(Spread* spr, long lngColumna);
// Searches column intColumna from row intFilaInicio to the last row. Columns 4 and 6 are
// amount columns (same amount to two decimals); the others match when the cell contains
// the text, without case. Found: only that row is selected, the cell cursor goes to its
// column 1, and the row is returned. No match, column 0 or a blank text: the message
// "Buscador" (10751 from row 1, 10836 otherwise) and 0.
long BuscarEnSpread(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio);
// Clears every row's selection flag.
void DesmarcarSpread(Spread* spr);

// Key-down of a window: marks user activity (gblnActividad) and closes the window on Esc
// (key code 27). The key code is not changed.
void ControlTeclaEscape(int KeyCode, QWidget* ventana);

// Virtual key code of a key event as the key handlers compare it (Esc 27, Enter 13,
// Page Up 33, Page Down 34, End 35, Home 36, arrows 37-40, Insert 45, Delete 46, F1 112,
// letters upper-case 65-90, digits 48-57); 0 for a key without one.
int CodigoTecla(const QKeyEvent* event);
int CodigoTecla(int qtKey);
// Shift mask of a key event: 1 Shift, 2 Ctrl, 4 Alt.
int EstadoMayusculas(const QKeyEvent* event);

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
void InstalarControlTeclaEscape(QWidget* ventana, bool blnVistaPreviaTeclas = false);

// A command button: never default or auto-default, and the space bar does not click it.
class BotonComando : public QPushButton {
    Q_OBJECT
public:
    explicit BotonComando(QWidget* parent = nullptr);
    explicit BotonComando(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// A command button of `padre` with objectName `nombre`, caption `texto` and resource code
// `tag` (nullptr: no "Tag").
BotonComando* NuevoBoton(QWidget* padre, const char* nombre, const char* tag, const QString& texto = {});
// A label of `padre` with objectName `nombre`, caption `texto`, resource code `tag` (nullptr:
// no "Tag") and, when given, `companero` as its buddy.
QLabel* NuevaEtiqueta(QWidget* padre, const char* nombre, const char* tag, const QString& texto = {},
                      QWidget* companero = nullptr);
