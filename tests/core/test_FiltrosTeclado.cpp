// Key filters of the input boxes: digits, decimal numbers, amounts, combo type-ahead and
// text pasted through them.
#include "app/FiltrosTeclado.h"
#include "support/LocalePrueba.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {
// Describes a box for failure messages: C("12,34", 1, 3) prints "12,34" in quotes followed by "sel
// 1+3".
std::string Nombre(const EstadoCaja& c) {
    return "\"" + c.Text.toStdString() + "\" sel " + std::to_string(c.SelStart) + "+" + std::to_string(c.SelLength);
}
}  // namespace

// SoloNumeros clears the key to 0 unless it is a digit, Enter or Backspace; fnSoloNumeros does the
// same and also returns the result.
TEST(FiltrosTeclado, SoloNumerosLetsDigitsEnterAndBackspaceThrough) {
    for (int k : {int('0'), int('5'), int('9'), Tecla::Intro, Tecla::Retroceso}) {
        int key = k;
        SoloNumeros(key);
        EXPECT_EQ(key, k) << k;
        key = k;
        EXPECT_EQ(fnSoloNumeros(key), k) << k;
    }
    for (int k : {int('a'), int('-'), int('.'), int(','), int(' '), int('/'), int(':'), 0x00F1, 27}) {
        int key = k;
        SoloNumeros(key);
        EXPECT_EQ(key, 0) << k;
        key = k;
        EXPECT_EQ(fnSoloNumeros(key), 0) << k;
        // The function form clears the caller's variable too, not only its return value.
        EXPECT_EQ(key, 0) << k;
    }
}

// Either "." or "," becomes the locale's separator, which is refused once the text already holds
// that separator. Letters and "-" are refused; Enter and Backspace pass.
TEST(FiltrosTeclado, ValidarTeclaDecimal) {
    struct Caso { const char* texto; int tecla; int esperada; };
    const Caso casos[] = {
        {"12", '.', ','},   {"12", ',', ','},     {"", ',', ','},      {"1,5", ',', 0},
        {"1,5", '.', 0},    {"1,5", '7', '7'},    {"12", 'a', 0},      {"12", '-', 0},
        {"1,5", Tecla::Intro, Tecla::Intro},      {"1,5", Tecla::Retroceso, Tecla::Retroceso},
    };
    for (const Caso& c : casos) {
        int k = c.tecla;
        ValidarTeclaDecimal(k, QString::fromUtf8(c.texto));
        EXPECT_EQ(k, c.esperada) << c.texto << " key " << c.tecla;
    }
    // While ingles lives, only "." counts as a separator already present: "1,5" still accepts ".",
    // while "1.5" refuses ",".
    LocalePorDefecto ingles(kIngles);
    const Caso ingleses[] = {{"12", '.', '.'}, {"12", ',', '.'}, {"1.5", ',', 0}, {"1,5", '.', '.'}};
    for (const Caso& c : ingleses) {
        int k = c.tecla;
        ValidarTeclaDecimal(k, QString::fromUtf8(c.texto));
        EXPECT_EQ(k, c.esperada) << "en: " << c.texto << " key " << c.tecla;
    }
}

namespace {
// One key typed into an amount box. E is the most integer digits and D the most decimals, as the
// ten-digit and two-decimal cases show.
struct CasoImporte {
    const char* nombre;
    EstadoCaja caja;
    int tecla;
    int E, D;
    // When set, Comprobar does not apply the key afterwards, so cajaEsperada is also the final
    // box.
    bool suprimir;
    int teclaEsperada;
    EstadoCaja cajaEsperada;  // after the filter, before the key acts
    const char* textoFinal;   // after the accepted key acted on the box
    // The value ValidarTeclaImporte returns. Only cases with suprimir set expect true, and only
    // where the filter cut the text.
    bool resultado;
};

// The selection length defaults to 0, a bare caret.
EstadoCaja C(const char* t, int inicio, int largo = 0) { return {QString::fromUtf8(t), inicio, largo}; }

// Filters a copy of the case's box, then lets the surviving key act through AplicarTecla. Each
// case so checks both the filter's own edits and the text the user ends up with.
void Comprobar(const CasoImporte& c) {
    EstadoCaja caja = c.caja;
    int k = c.tecla;
    const bool r = ValidarTeclaImporte(caja, k, c.E, c.D, c.suprimir);
    EXPECT_EQ(k, c.teclaEsperada) << c.nombre;
    EXPECT_EQ(caja, c.cajaEsperada) << c.nombre << ": " << Nombre(caja);
    EXPECT_EQ(r, c.resultado) << c.nombre;
    // A refused key is 0, which AplicarTecla ignores, so textoFinal then equals the filtered text.
    if (!c.suprimir) AplicarTecla(caja, k);
    EXPECT_EQ(caja.Text, QString::fromUtf8(c.textoFinal)) << c.nombre;
}
}  // namespace

// "12" with the caret at 0 and "," gives "0,12" with the caret after the comma, because 12 fits in
// D = 2 decimals; "123" would need 3 and is refused. "5,12" with Backspace at caret 2 keeps only
// "5", caret 0. Selecting "2,3" in "12,34" and typing 9 first cuts the text to "1", so the final
// text is "19".
TEST(FiltrosTeclado, ValidarTeclaImporteSpanish) {
    const int BS = Tecla::Retroceso;
    const CasoImporte casos[] = {
        // Separator typed at the start: "0," and the old text.
        {"empty, comma", C("", 0), ',', 10, 2, false, 0, C("0,", 2), "0,", false},
        {"12 caret start, comma", C("12", 0), ',', 10, 2, false, 0, C("0,12", 2), "0,12", false},
        {"123 caret start, comma: 3 decimals", C("123", 0), ',', 10, 2, false, 0, C("123", 0), "123", false},
        {"selection at start, comma", C("123", 0, 2), ',', 10, 2, false, 0, C("0,", 2), "0,", false},
        {"point becomes separator", C("12", 2), '.', 10, 2, false, ',', C("12", 2), "12,", false},
        // Limits.
        {"full decimals", C("5,12", 4), '3', 10, 2, false, 0, C("5,12", 4), "5,12", false},
        {"digit into decimals", C("5,1", 3), '2', 10, 2, false, '2', C("5,1", 3), "5,12", false},
        {"digit before separator", C("5,12", 0), '7', 10, 2, false, '7', C("5,12", 0), "75,12", false},
        {"ten integer digits, digit", C("1234567890", 10), '1', 10, 2, false, 0, C("1234567890", 10), "1234567890", false},
        {"ten integer digits, comma", C("1234567890", 10), ',', 10, 2, false, ',', C("1234567890", 10), "1234567890,", false},
        {"full integer part with decimals", C("1234567890,5", 0), '1', 10, 2, false, 0, C("1234567890,5", 0), "1234567890,5", false},
        {"decimal after full integer part", C("1234567890,5", 12), '3', 10, 2, false, '3', C("1234567890,5", 12), "1234567890,53", false},
        {"comma beyond E", C("123", 3), ',', 2, 2, false, 0, C("123", 3), "123", false},
        {"second separator", C("1,5", 3), ',', 10, 2, false, 0, C("1,5", 3), "1,5", false},
        {"letter", C("12", 2), 'a', 10, 2, false, 0, C("12", 2), "12", false},
        {"enter", C("12", 2), Tecla::Intro, 10, 2, false, 0, C("12", 2), "12", false},
        // Deleting.
        {"backspace", C("123", 3), BS, 10, 2, false, BS, C("123", 3), "12", false},
        {"backspace after separator drops decimals", C("5,12", 2), BS, 10, 2, false, 0, C("5", 0), "5", false},
        {"backspace in decimals", C("5,12", 4), BS, 10, 2, false, BS, C("5,12", 4), "5,1", false},
        {"delete before separator", C("5,12", 1), BS, 10, 2, true, BS, C("5", 1), "5", true},
        {"delete elsewhere", C("5,12", 0), BS, 10, 2, true, BS, C("5,12", 0), "5,12", false},
        // A selection holding the separator cuts the text where it starts.
        {"selection with separator, digit", C("12,34", 1, 3), '9', 10, 2, false, '9', C("1", 1), "19", false},
        {"selection with separator, delete", C("12,34", 1, 3), BS, 10, 2, true, BS, C("1", 1), "1", true},
        {"selection with separator, backspace", C("12,34", 2, 2), BS, 10, 2, false, 0, C("12", 2), "12", false},
        {"selection without separator, digit", C("12,34", 0, 1), '7', 10, 2, false, '7', C("12,34", 0, 1), "72,34", false},
        // A digit typed over a selection replaces it, also in a full box or a full part.
        {"full integer part selected", C("1234567890", 0, 10), '5', 10, 2, false, '5', C("1234567890", 0, 10), "5", false},
        {"full integer part, some selected", C("1234567890,5", 2, 3), '9', 10, 2, false, '9', C("1234567890,5", 2, 3), "12967890,5", false},
        {"full decimals, one selected", C("5,12", 3, 1), '7', 10, 2, false, '7', C("5,12", 3, 1), "5,17", false},
        {"full box, comma over a selection", C("1234567890,12", 0, 2), ',', 10, 2, false, 0, C("1234567890,12", 0, 2), "1234567890,12", false},
        // Digit fields: D = 0.
        {"digits: digit", C("123", 3), '4', 4, 0, false, '4', C("123", 3), "1234", false},
        {"digits: full", C("1234", 4), '5', 4, 0, false, 0, C("1234", 4), "1234", false},
        {"digits: comma", C("12", 2), ',', 4, 0, false, 0, C("12", 2), "12", false},
        {"digits: point", C("12", 2), '.', 4, 0, false, 0, C("12", 2), "12", false},
        {"digits: backspace when full", C("1234", 4), BS, 4, 0, false, BS, C("1234", 4), "123", false},
        {"digits: full and selected", C("4401", 0, 4), '4', 4, 0, false, '4', C("4401", 0, 4), "4", false},
        {"one digit: full and selected", C("6", 0, 1), '5', 1, 0, false, '5', C("6", 0, 1), "5", false},
        {"one digit: full and selected, a letter", C("6", 0, 1), 'a', 1, 0, false, 0, C("6", 0, 1), "6", false},
    };
    // E = 10 counts integer digits only: "1234567890" accepts "," but no further digit. With ",5"
    // after it, a digit at caret 0 is refused while one after the decimals is taken. With D = 0
    // neither "," nor "." gets in.
    for (const CasoImporte& c : casos) Comprobar(c);
}

// Under English the separator is ".", and a typed "," is turned into it; a separator at the start
// still gives "0.12".
TEST(FiltrosTeclado, ValidarTeclaImporteEnglish) {
    LocalePorDefecto ingles(kIngles);
    const CasoImporte casos[] = {
        {"point", C("12", 2), '.', 10, 2, false, '.', C("12", 2), "12.", false},
        {"comma becomes point", C("12", 2), ',', 10, 2, false, '.', C("12", 2), "12.", false},
        {"second separator", C("1.5", 3), ',', 10, 2, false, 0, C("1.5", 3), "1.5", false},
        {"full decimals", C("5.12", 4), '3', 10, 2, false, 0, C("5.12", 4), "5.12", false},
        {"start", C("12", 0), '.', 10, 2, false, 0, C("0.12", 2), "0.12", false},
        {"backspace after separator", C("5.12", 2), Tecla::Retroceso, 10, 2, false, 0, C("5", 0), "5", false},
    };
    for (const CasoImporte& c : casos) Comprobar(c);
}

// A typed character replaces the selection and leaves the caret after it: "abc" with "b" selected
// becomes "axc", caret 2. Backspace deletes the selection when there is one, otherwise the
// character before the caret.
TEST(FiltrosTeclado, AplicarTecla) {
    EstadoCaja c = C("abc", 1, 1);
    AplicarTecla(c, 'x');
    EXPECT_EQ(c, C("axc", 2));
    AplicarTecla(c, Tecla::Retroceso);
    EXPECT_EQ(c, C("ac", 1));
    c = C("abc", 0, 3);
    AplicarTecla(c, Tecla::Retroceso);
    EXPECT_EQ(c, C("", 0));
    AplicarTecla(c, Tecla::Retroceso);  // nothing before the caret
    EXPECT_EQ(c, C("", 0));
    // Key 0 and Enter leave the box as it is.
    AplicarTecla(c, 0);
    AplicarTecla(c, Tecla::Intro);
    EXPECT_EQ(c, C("", 0));
}

// AutoCompletar looks for an item starting with the typed prefix, ignoring case, and returns its
// index. It fills the box with that item and selects the part not yet typed. A handled letter
// comes back as 0 whether or not an item matched.
TEST(FiltrosTeclado, AutoCompletar) {
    const QStringList items = {QString::fromUtf8("Descripción"), QStringLiteral("Importe"), QString::fromUtf8("Ñandú")};
    EstadoCaja c = C("", 0);
    int k = 'd';
    EXPECT_EQ(AutoCompletar(items, c, k), 0);
    EXPECT_EQ(k, 0);
    // "Descripción" has 11 characters: the caret sits at 1 after the typed "D", and the other 10
    // are selected.
    EXPECT_EQ(c, EstadoCaja({QString::fromUtf8("Descripción"), 1, 10}));

    // No item continues "Dx": nothing inserted, nothing changed.
    const EstadoCaja antes = c;
    k = 'x';
    EXPECT_EQ(AutoCompletar(items, c, k), -1);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(c, antes);

    // Control codes and characters above 127 pass unchanged (ñ and Ñ excepted).
    for (int codigo : {int(Tecla::Retroceso), int(Tecla::Intro), 0x00E1 /* á */, 0x20AC /* € */}) {
        k = codigo;
        EXPECT_EQ(AutoCompletar(items, c, k), -1);
        EXPECT_EQ(k, codigo);
        EXPECT_EQ(c, antes);
    }
    c = C("", 0);
    k = 0x00F1;  // ñ
    // "ñ" finds "Ñandú" although it differs in case and lies beyond ASCII.
    EXPECT_EQ(AutoCompletar(items, c, k), 2);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(c.Text, QString::fromUtf8("Ñandú"));

    // Without selection the whole text is the prefix; case does not matter.
    c = C("im", 1);
    k = 'P';
    EXPECT_EQ(AutoCompletar(items, c, k), 1);
    // "imP" matches "Importe": caret 3, with the remaining 4 characters selected.
    EXPECT_EQ(c, C("Importe", 3, 4));
}

// FiltrarTextoPegado feeds the pasted characters as keys through the given filter. If any key is
// refused, the box stays exactly as before and false comes back.
TEST(FiltrosTeclado, PastedTextGoesThroughTheFilterAllOrNothing) {
    // Lambdas adapt each filter to the (box, key) form that FiltrarTextoPegado calls; the amount
    // filter allows 10 integer digits and 2 decimals.
    auto soloNumeros = [](EstadoCaja&, int& k) { SoloNumeros(k); };
    auto importe = [](EstadoCaja& caja, int& k) { ValidarTeclaImporte(caja, k, 10, 2, false); };

    EstadoCaja c = C("", 0);
    // Blanks around the pasted text never reach SoloNumeros, which would refuse a space.
    EXPECT_TRUE(FiltrarTextoPegado(c, QStringLiteral(" 123 "), soloNumeros));
    EXPECT_EQ(c, C("123", 3));
    EXPECT_FALSE(FiltrarTextoPegado(c, QStringLiteral("4a5"), soloNumeros));
    EXPECT_EQ(c, C("123", 3));

    // Pasting "22" over the selected "x" gives "1223", with the caret at 3 after the pasted text.
    c = C("1x3", 1, 1);  // paste replaces the selection
    EXPECT_TRUE(FiltrarTextoPegado(c, QStringLiteral("22"), soloNumeros));
    EXPECT_EQ(c, C("1223", 3));

    c = C("", 0);
    EXPECT_TRUE(FiltrarTextoPegado(c, QStringLiteral("12,50"), importe));
    EXPECT_EQ(c.Text, QStringLiteral("12,50"));
    c = C("", 0);
    // The "." reaches the amount filter as a typed key and becomes the comma.
    EXPECT_TRUE(FiltrarTextoPegado(c, QStringLiteral("12.5"), importe));  // "." is the separator key
    EXPECT_EQ(c.Text, QStringLiteral("12,5"));
    c = C("", 0);
    // The leading "," is handled like a comma typed at the start, giving "0,5".
    EXPECT_TRUE(FiltrarTextoPegado(c, QStringLiteral(",5"), importe));
    EXPECT_EQ(c.Text, QStringLiteral("0,5"));
    // A second separator, a third decimal, an eleventh integer digit, a sign and a letter each
    // make the whole paste fail.
    for (const char* malo : {"1.234,50", "12,505", "12345678901", "-5", "1e5"}) {
        c = C("7", 1);
        EXPECT_FALSE(FiltrarTextoPegado(c, QString::fromUtf8(malo), importe)) << malo;
        EXPECT_EQ(c, C("7", 1)) << malo;
    }
}
