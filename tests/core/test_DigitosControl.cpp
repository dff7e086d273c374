// Account control digits, IBAN prefix, document check digits, NIF, CIF and e-mail checks.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "base/AppError.h"
#include "app/DigitosControl.h"
#include "support/ImprimirQString.h"

#include <QString>
#include <string>

namespace {

// Mod 97 of a long digit string, computed in chunks (independent of the code under test).
int Mod97(const std::string& digitos) {
    long long resto = 0;
    for (size_t i = 0; i < digitos.size(); i += 7) {
        const std::string trozo = digitos.substr(i, 7);
        long long potencia = 1;
        for (size_t k = 0; k < trozo.size(); ++k) potencia *= 10;
        resto = (resto * potencia + std::stoll(trozo)) % 97;
    }
    return static_cast<int>(resto);
}

// IBAN check digits for ES by ISO 7064 MOD 97-10: 98 - (account + "ES00" as digits) mod 97.
std::string PrefijoIbanIndependiente(const std::string& cuenta) {
    const int cd = 98 - Mod97(cuenta + "142800");
    return "ES" + std::string(cd < 10 ? "0" : "") + std::to_string(cd);
}

}  // namespace

TEST(CalcularDC, CuentasConocidas) {
    struct Caso {
        const char* cuenta;  // 20 digits
        const char* dc;
    } casos[] = {
        {"21000418450200051332", "45"},
        {"21000813610123456789", "61"},
        {"21000418401234567891", "40"},
        {"00491500051234567892", "05"},
        {"00491500080001000001", "08"},
        {"00000000000000000000", "00"},
        {"99999999999999999999", "50"},
    };
    for (const auto& c : casos) {
        const QString cuenta = QString::fromLatin1(c.cuenta);
        EXPECT_EQ(CalcularDC(cuenta.left(8), cuenta.mid(10)), QString::fromLatin1(c.dc)) << c.cuenta;
    }
}

TEST(CalcularDC, TextosCortosLargosYLetras) {
    // A letter counts 0, a missing position counts 0, characters beyond 8 and 10 are ignored.
    EXPECT_EQ(CalcularDC(QStringLiteral("21000418"), QStringLiteral("02000A1332")),
              CalcularDC(QStringLiteral("21000418"), QStringLiteral("0200001332")));
    EXPECT_EQ(CalcularDC(QStringLiteral("2100"), QStringLiteral("02")),
              CalcularDC(QStringLiteral("21000000"), QStringLiteral("0200000000")));
    EXPECT_EQ(CalcularDC(QStringLiteral("21000418999"), QStringLiteral("0200051332777")), QStringLiteral("45"));
    EXPECT_EQ(CalcularDC(QString(), QString()), QStringLiteral("00"));
    // A wrong digit anywhere changes the control digits.
    EXPECT_NE(CalcularDC(QStringLiteral("21000419"), QStringLiteral("0200051332")).left(1), QStringLiteral("4"));
    EXPECT_NE(CalcularDC(QStringLiteral("21000418"), QStringLiteral("0200051333")).right(1), QStringLiteral("5"));
}

TEST(CalcularDCIBAN, CoincideConElCalculoIndependiente) {
    const char* cuentas[] = {"21000418450200051332", "21000813610123456789", "21000418401234567891",
                             "00491500051234567892", "00491500080001000001", "00000000000000000000",
                             "99999999999999999999"};
    for (const char* c : cuentas) {
        const QString prefijo = CalcularDCIBAN(QString::fromLatin1(c));
        EXPECT_EQ(prefijo.toStdString(), PrefijoIbanIndependiente(c)) << c;
        // The whole IBAN passes the ISO 13616 check: rearranged, it is 1 mod 97.
        const std::string iban = prefijo.toStdString() + c;
        EXPECT_EQ(Mod97(iban.substr(4) + "1428" + iban.substr(2, 2)), 1) << c;
    }
    EXPECT_EQ(CalcularDCIBAN(QStringLiteral("21000418450200051332")), QStringLiteral("ES91"));
    EXPECT_EQ(CalcularDCIBAN(QStringLiteral("21000813610123456789")), QStringLiteral("ES79"));
    EXPECT_EQ(CalcularDCIBAN(QStringLiteral("00491500080001000001")), QStringLiteral("ES02"));  // leading zero
    // A wrong digit gives another prefix.
    EXPECT_NE(CalcularDCIBAN(QStringLiteral("21000418450200051333")), QStringLiteral("ES91"));
}

TEST(CalcularDCIBAN, UnaLetraEsUnErrorDeConversion) {
    for (const char* c : {"2100041845020005133A", "2100 0418450200051332", "2100-0418-45-0200051332"}) {
        try {
            CalcularDCIBAN(QString::fromLatin1(c));
            ADD_FAILURE() << c;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number, 13) << c;
        }
    }
}

TEST(Mod7, CodigosYTextosNoNumericos) {
    struct Caso {
        const char* texto;
        const char* resto;
    } casos[] = {
        {"4212", "5"}, {"8299", "4"}, {"7", "0"}, {"6", "6"}, {"", "0"}, {"abc", "0"},
        {"42ab", "0"},  // leading number 42
        {"4 2 1 2", "5"},  // blanks inside the number are skipped
        {"2147483647", "1"},  // the largest 32-bit value
        {"99999999999999", "1"},
        {"3.5", "4"},  // rounded half to even: 4
        {"4.5", "4"},  // rounded half to even: 4
    };
    for (const auto& c : casos) EXPECT_EQ(Mod7(QString::fromLatin1(c.texto)), QString::fromLatin1(c.resto)) << c.texto;
}

TEST(Mod7Largo, ExactoHastaCatorceCifras) {
    struct Caso {
        const char* texto;
        const char* resto;
    } casos[] = {
        {"42990001234567", "2"},
        {"99999999999999", "1"},  // largest 14-digit value
        {"99999999999998", "0"},
        {"42120000001", "2"},
        {"42120000000", "1"},
        {"0", "0"},
        {"00000000007", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Mod7Largo(QString::fromLatin1(c.texto)), QString::fromLatin1(c.resto)) << c.texto;
    // Each of 11 consecutive values around the top gives consecutive remainders.
    for (long long v = 99999999999990LL; v <= 99999999999999LL; ++v)
        EXPECT_EQ(Mod7Largo(QString::number(v)), QString::number(v % 7)) << v;
}

TEST(Mod7Largo, TextoNoNumericoEsUnErrorDeConversion) {
    for (const char* c : {"", "abc", "12x"}) {
        try {
            Mod7Largo(QString::fromLatin1(c));
            ADD_FAILURE() << c;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number, 13) << c;
        }
    }
}

// The forms that take the account or the number in parts answer, or fail, exactly as the
// text put together does: parts shorter or longer than their fields, letters, blanks, empty.
TEST(DigitosPorPartes, DanLoMismoQueElTextoJunto) {
    // The answer, or the error number it raised.
    auto resultado = [](auto&& calcular) -> QString {
        try {
            return calcular();
        } catch (const AppError& e) {
            return QStringLiteral("error %1").arg(e.Number);
        }
    };
    struct Cuenta {
        const char *entidad, *oficina, *dc, *numero;
    } cuentas[] = {
        {"2100", "0418", "45", "0200051332"}, {"0049", "1500", "08", "0001000001"}, {"21", "000418", "4", "50200051332"},
        {"210004", "18", "", "0200051332"},   {"21A0", "0418", "45", "0200051332"}, {"", "", "", ""},
        {"2100", "0418", "45", "02000 1332"}, {"99999", "9999", "999", "99999999999"},
    };
    for (const Cuenta& c : cuentas) {
        const QString e = QString::fromLatin1(c.entidad), o = QString::fromLatin1(c.oficina), d = QString::fromLatin1(c.dc),
                      n = QString::fromLatin1(c.numero);
        EXPECT_EQ(CalcularDC(e, o, n), CalcularDC(e + o, n)) << c.entidad << ' ' << c.oficina << ' ' << c.numero;
        EXPECT_EQ(resultado([&] { return CalcularDCIBAN(e, o, d, n); }), resultado([&] { return CalcularDCIBAN(e + o + d + n); }))
            << c.entidad << c.oficina << c.dc << c.numero;
    }
    const char* numeros[][2] = {{"4212", "0000001"}, {"8299", "1234567"}, {"", "123"},     {"42", ""},
                                {"42a", "1"},        {"", ""},            {"4212", " 12"}, {"42129999999", "99999"},
                                {"0000", "0000000"}, {"-42", "1"}};
    for (const auto& c : numeros) {
        const QString codigo = QString::fromLatin1(c[0]), numero = QString::fromLatin1(c[1]);
        EXPECT_EQ(resultado([&] { return Mod7Largo(codigo, numero); }), resultado([&] { return Mod7Largo(codigo + numero); }))
            << c[0] << '|' << c[1];
    }
}

TEST(blnValidarNIF, Tabla) {
    struct Caso {
        const char* nif;
        bool valido;
        const char* despues;  // the caller's variable afterwards
    } casos[] = {
        {"00000000T", true, "00000000T"},
        {"00000001R", true, "00000001R"},
        {"00000000t", true, "00000000t"},
        {" 00000000T", true, "00000000T"},    // trimmed into the caller's variable
        {" 00000000T ", false, " 00000000T "},  // 11 characters before trimming
        {"12345678Z", true, "12345678Z"},
        {"12345678A", false, "12345678A"},
        {"999999999L", true, "999999999L"},  // ten characters
        {"X0000000T", false, "X0000000T"},   // foreign residents are not recognised
        {"T", false, "T"},
        {"", false, ""},
        {"   ", false, ""},
        {"9E9T", false, "9E9T"},  // beyond the 32-bit range: not a NIF
    };
    for (const auto& c : casos) {
        QString nif = QString::fromLatin1(c.nif);
        EXPECT_EQ(blnValidarNIF(nif), c.valido) << c.nif;
        EXPECT_EQ(nif, QString::fromLatin1(c.despues)) << c.nif;
    }
    // A const text is checked without being written.
    EXPECT_TRUE(blnValidarNIF(QStringLiteral(" 12345678Z")));
}

TEST(blnValidarCIF, Tabla) {
    struct Caso {
        const char* cif;
        bool valido;
    } casos[] = {
        {"A00000000", true},   {"A0000000J", true},   {"a0000000j", true},
        {"B12345674", true},   {"B1234567D", true},   {"b1234567d", true},
        {"B12345675", false},  {"B1234567E", false},  {"612345674", true},  // first character not examined
        {"B12345674 ", true},  {" B12345674", false},  // positions counted in the text as passed
        {"B1234567", false},   {"B123456740", false}, {"B12A45674", false}, {"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(blnValidarCIF(QString::fromLatin1(c.cif)), c.valido) << c.cif;
}

TEST(blnValidarEmail, Tabla) {
    struct Caso {
        const char* email;
        bool valido;
    } casos[] = {
        {"", true},
        {"   ", true},
        {"ana@ejemplo.es", true},
        {"ana.lopez@ejemplo", true},  // the only "." before the "@"
        {"@ejemplo.es", false},
        {"ana@", false},
        {".ana@ejemplo", false},
        {"ana@ejemplo.", false},
        {"ana@@ejemplo.es", false},
        {"ana@b@ejemplo.es", false},
        {"ana@ejemplo", false},
        {"ana lopez@ejemplo.es", false},
        {" ana@ejemplo.es", false},
        {"ana/x@ejemplo.es", false},
        {"ana*x@ejemplo.es", false},
        {"ana\\x@ejemplo.es", false},
    };
    for (const auto& c : casos) EXPECT_EQ(blnValidarEmail(QString::fromLatin1(c.email)), c.valido) << c.email;
}

TEST(CuentaTextos, IdaYVuelta) {
    const QString cuenta = QStringLiteral("21000418450200051332");
    const QString mostrada = CuentaConPuntos(cuenta);
    EXPECT_EQ(mostrada, QString::fromUtf8("2100·0418·45·0200051332"));
    EXPECT_EQ(mostrada.size(), 23);
    EXPECT_EQ(QuitarGuionesCuenta(mostrada), cuenta);
    for (const char* separado : {"2100-0418-45-0200051332", "2100 0418 45 0200051332"}) {
        QString texto = QString::fromLatin1(separado);
        EXPECT_EQ(QuitarGuionesCuenta(texto), cuenta);
        EXPECT_EQ(texto, cuenta);  // the caller's variable holds the result too
    }
    // Characters 5, 10 and 13 go whatever they are.
    EXPECT_EQ(QuitarGuionesCuenta(QStringLiteral("2100X0418Y45Z0200051332")), cuenta);
    QString vacia;
    EXPECT_EQ(QuitarGuionesCuenta(vacia), QString());
    // A blank account shows as the blank followed by three dots.
    EXPECT_EQ(CuentaConPuntos(QStringLiteral(" ")), QString::fromUtf8(" ···"));
}
