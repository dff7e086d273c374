/*
 * Keystroke filters for text boxes in the KeyAscii style: each one takes the key code by reference
 * and sets it to 0 to reject it, or changes it to the character to type. ValidarTeclaImporte works
 * on an EstadoCaja (text, caret, selection) and can edit that state itself. AplicarTecla then
 * applies an accepted key to the same state, and AutoCompletar fills the box from a list. The
 * decimal separator comes from SeparadorDecimal, with "," when that is empty.
 */
#include "app/FiltrosTeclado.h"

#include "app/Formato.h"

namespace {
// Only ASCII digits count; key codes are ints.
bool EsDigito(int k) { return k >= '0' && k <= '9'; }

QChar CaracterSeparador() {
    const QString sep = SeparadorDecimalTeclas();
    return sep.isEmpty() ? QChar(u',') : sep.at(0);
}
}  // namespace

QString SeparadorDecimalTeclas() { return SeparadorDecimal(); }

void SoloNumeros(int& KeyAscii) {
    // Enter and Backspace always pass.
    if (KeyAscii == Tecla::Intro || KeyAscii == Tecla::Retroceso) return;
    if (!EsDigito(KeyAscii)) KeyAscii = 0;
}

int fnSoloNumeros(int& KeyAscii) {
    SoloNumeros(KeyAscii);
    return KeyAscii;
}

void ValidarTeclaDecimal(int& KeyAscii, const QString& strTexto) {
    const QChar sep = CaracterSeparador();
    // Both "." and "," become the locale's separator before they are checked.
    if (KeyAscii == Tecla::Punto || KeyAscii == Tecla::Coma) KeyAscii = sep.unicode();
    if (KeyAscii != sep.unicode() && KeyAscii != Tecla::Intro && KeyAscii != Tecla::Retroceso &&
        !EsDigito(KeyAscii))
        KeyAscii = 0;
    // A second separator in the text is rejected.
    if (KeyAscii == sep.unicode() && strTexto.contains(sep)) KeyAscii = 0;
}

// E is the most integer digits and D the most decimals; with D = 0 no separator is admitted. The
// result is true only when F is set and the box was edited here.
bool ValidarTeclaImporte(EstadoCaja& caja, int& K, int E, int D, bool F) {
    const QChar sep = CaracterSeparador();
    bool resultado = false;

    // A selection holding the separator: the text is cut where the selection starts.
    if (caja.SelLength > 0) {
        const QString sel = caja.SelText();
        // "," is looked for as well as the locale's separator.
        if (sel.contains(u',') || sel.contains(sep)) {
            // Example: in "12,34" with ",3" selected from position 2, the text becomes "12".
            caja.Text = caja.Text.left(caja.SelStart);
            caja.SelLength = 0;
            if (F) {
                resultado = true;
            } else if (K == Tecla::Retroceso) {
                // The cut already removed the selection: Backspace must not also take the
                // character before it.
                K = 0;
                return resultado;
            }
        }
    }

    if (K == Tecla::Punto) K = Tecla::Coma;  // from here 44 stands for a typed separator
    if (K == Tecla::Coma && D == 0) { K = 0; return resultado; }
    if (!EsDigito(K) && K != Tecla::Retroceso && K != Tecla::Coma) { K = 0; return resultado; }

    const int caret = caja.SelStart;
    // A separator is rejected when the caret is past position E, because more than E integer
    // digits would come before it.
    if (K == Tecla::Coma && caret > E) { K = 0; return resultado; }

    // A digit typed over a selection takes its place: the limits are those of the text it
    // leaves, so a full box whose text is selected takes the digit that replaces it.
    QString texto = caja.Text;
    // Only a digit replaces the selection; other keys are checked against the full text.
    if (EsDigito(K) && caja.SelLength > 0) texto.remove(caja.SelStart, caja.SelLength);

    // P is the 1-based position of the separator, or 0 when there is none: "12,5" gives 3.
    int P = texto.indexOf(u',') + 1;
    if (P == 0) P = texto.indexOf(sep) + 1;

    if (K == Tecla::Coma && P != 0) { K = 0; return resultado; }  // a second separator

    const int len = int(texto.size());
    if (P != 0) {
        // With a separator the text holds at most E + D + 1 characters; without one, at most E
        // digits.
        if (K != Tecla::Retroceso && len >= E + D + 1) { K = 0; return resultado; }
    } else if (K != Tecla::Retroceso && K != Tecla::Coma && len >= E) {
        K = 0;
        return resultado;
    }

    // Deleting the separator drops the decimals with it.
    if (K == Tecla::Retroceso && P != 0) {
        // Without F, Backspace with the caret just after the separator cuts off the separator and
        // the decimals, moves the caret to 0 and consumes the key: "12,50" with the caret at 3
        // becomes "12".
        if (!F && caret == P) {
            caja.Text = caja.Text.left(P - 1);
            caja.SelStart = 0;
            caja.SelLength = 0;
            K = 0;
            return false;
        }
        if (F && caret == P - 1) {
            caja.Text = caja.Text.left(P - 1);
            caja.SelStart = P - 1;
            caja.SelLength = 0;
            return true;
        }
    }

    QString entera, decimales;
    // The two parts are split only for keys other than Backspace, and only when a separator is
    // present.
    if (K != Tecla::Retroceso && P != 0) {
        entera = texto.left(P - 1);
        decimales = texto.mid(P);
    }

    // A new separator is rejected when more than D characters would follow it: with D = 2, "12345"
    // with the caret at 2 would leave 3.
    if (K == Tecla::Coma && P == 0 && len - caret - caja.SelLength > D) { K = 0; return resultado; }
    // A full integer part rejects a digit typed into it.
    if (int(entera.size()) == E && caret <= P - 1) { K = 0; return resultado; }
    // Full decimals reject a digit typed after the separator.
    if (D > 0 && int(decimales.size()) == D && caret > P - 1) { K = 0; return resultado; }

    // A separator typed at the very start gives "0" and the separator.
    if (caret == 0 && K == Tecla::Coma) {
        const QString cero = QStringLiteral("0") + sep;
        // With a selection, the whole text becomes just "0" and the separator, whatever lies
        // outside the selection.
        caja.Text = caja.SelLength == 0 ? cero + caja.Text : cero;
        caja.SelStart = 2;
        caja.SelLength = 0;
        K = 0;
        return resultado;
    }

    // An accepted separator is passed on as the locale's character.
    if (K == Tecla::Coma) K = sep.unicode();
    return resultado;
}

void AplicarTecla(EstadoCaja& caja, int KeyAscii) {
    if (KeyAscii == 0 || KeyAscii == Tecla::Intro) return;
    // The caret and selection are clamped into the text, so remove and replace stay in range.
    caja.SelStart = qBound(0, caja.SelStart, int(caja.Text.size()));
    caja.SelLength = qBound(0, caja.SelLength, int(caja.Text.size()) - caja.SelStart);
    if (KeyAscii == Tecla::Retroceso) {
        if (caja.SelLength > 0) {
            caja.Text.remove(caja.SelStart, caja.SelLength);
        } else if (caja.SelStart > 0) {
            caja.Text.remove(caja.SelStart - 1, 1);
            --caja.SelStart;
        }
        caja.SelLength = 0;
        return;
    }
    // The typed character replaces the selection, or is inserted at the caret when nothing is
    // selected.
    caja.Text.replace(caja.SelStart, caja.SelLength, QChar(char16_t(KeyAscii)));
    ++caja.SelStart;
    caja.SelLength = 0;
}

int AutoCompletar(const QStringList& lstElementos, EstadoCaja& caja, int& KeyAscii) {
    // 241 and 209 are ñ and Ñ in Latin-1, which are accepted besides printable ASCII.
    const bool enie = KeyAscii == 241 || KeyAscii == 209;
    if ((KeyAscii < 32 || KeyAscii > 127) && !enie) return -1;

    // With a selection only the text before it counts, so the typed character takes the place of
    // the suggested tail.
    QString prefijo = caja.SelLength > 0 ? caja.Text.left(caja.SelStart) : caja.Text;
    prefijo += QChar(char16_t(KeyAscii));
    // The key is always consumed, so when nothing matches the box stays unchanged.
    KeyAscii = 0;
    for (int i = 0; i < lstElementos.size(); ++i) {
        const QString& elemento = lstElementos.at(i);
        // The first element in list order that matches wins. The box shows that element's own case
        // and selects the rest: "Ma" plus "d" gives "Madrid" with 3 characters selected from
        // position 3.
        if (elemento.startsWith(prefijo, Qt::CaseInsensitive)) {
            caja.Text = elemento;
            caja.SelStart = int(prefijo.size());
            caja.SelLength = int(elemento.size() - prefijo.size());
            return i;
        }
    }
    return -1;
}
