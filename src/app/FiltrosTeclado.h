#pragma once
// Key filters of the input boxes, as pure functions of the box's state and the typed key.
//
// A key code is the character code of the typed key (the digits, "," and "." and the
// control codes 8 Backspace and 13 Enter are the same in the ANSI code page and in
// Unicode). A filter changes the code in place: 0 means refused (nothing is inserted), any
// other code is the character the box inserts in place of the typed one. Filters that read
// or change the box take its state as an EstadoCaja; the caller writes the state back into
// the widget (see ui/AdaptadorTeclado.h, which does it for QLineEdit and QComboBox).
#include <QString>
#include <QStringList>

namespace Tecla {
constexpr int Retroceso = 8;   // Backspace
constexpr int Intro = 13;      // Enter
constexpr int Escape = 27;
constexpr int Coma = 44;       // ","
constexpr int Punto = 46;      // "."
}  // namespace Tecla

// Text, caret and selection of a text box or of the edit part of a combo box.
// SelStart is the number of characters before the caret, or before the selection when
// there is one (0 = at the start); SelLength the number of selected characters.
struct EstadoCaja {
    QString Text;
    int SelStart = 0;
    int SelLength = 0;

    QString SelText() const { return Text.mid(SelStart, SelLength); }
    bool operator==(const EstadoCaja&) const = default;
};

// The locale decimal separator as the key filters take it: the text that formatting 0
// with "#.#" gives ("," in Spanish, "." in English).
QString SeparadorDecimalTeclas();

// Digits, Enter and Backspace pass; every other code becomes 0.
void SoloNumeros(int& KeyAscii);
// The same rule; also returns the resulting code.
int fnSoloNumeros(int& KeyAscii);

// Decimal number box: "." and "," become the locale separator; the separator, Enter,
// Backspace and the digits pass, every other code becomes 0; the separator becomes 0 when
// strTexto (the box's current text) already holds one.
void ValidarTeclaDecimal(int& KeyAscii, const QString& strTexto);

// Amount box with at most intEnteros integer digits and intDecimales decimals. A digit typed
// over a selection replaces it: the limits count the text without the selection.
// Key-press use: blnSuprimir false, the result is ignored. Forward-Delete use (key-down):
// KeyAscii 8 and blnSuprimir true; the caller swallows the Delete key when the result is
// true. The box's state may be changed (a selection holding the separator is cut away
// with everything after it; deleting the separator drops the decimals; a separator typed
// at the start gives "0" and the separator).
bool ValidarTeclaImporte(EstadoCaja& caja, int& KeyAscii, int intEnteros, int intDecimales,
                         bool blnSuprimir);

// The effect of an accepted key on a box: KeyAscii 8 deletes the selection or the
// character before the caret; any other code other than 0 and 13 replaces the selection
// (or is inserted at the caret). 0 and 13 leave the box as it is.
void AplicarTecla(EstadoCaja& caja, int KeyAscii);

// Text that arrives otherwise than by typing (paste, drop, input method) goes through the
// same filter one character at a time, all or nothing: true and the box's new state when
// every character is accepted; false (box unchanged) when one is refused. Blanks around
// the text are dropped first.
template <typename Filtro>
bool FiltrarTextoPegado(EstadoCaja& caja, const QString& strPegado, Filtro filtro) {
    EstadoCaja prueba = caja;
    for (QChar c : strPegado.trimmed()) {
        int k = c.unicode();
        const EstadoCaja antes = prueba;
        filtro(prueba, k);
        if (k == 0) {
            if (prueba == antes) return false;  // refused
            continue;                           // the filter changed the box itself
        }
        AplicarTecla(prueba, k);
    }
    caja = prueba;
    return true;
}

// Type-ahead over a list (combo box). Codes below 32 or above 127 pass unchanged, except
// 241 "ñ" and 209 "Ñ"; for the others the prefix (the text before the selection when there
// is one, else the whole text, plus the typed character) is looked for, without case, at
// the start of the items, from the first. Found: the box shows that item with the rest
// after the prefix selected, and its index is returned. In every handled case KeyAscii
// becomes 0 (the typed character is never inserted by the box itself). Returns -1 when no
// item was chosen.
int AutoCompletar(const QStringList& lstElementos, EstadoCaja& caja, int& KeyAscii);
