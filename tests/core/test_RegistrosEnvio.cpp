// Send-file records, byte for byte. Every expected record is written out here field by
// field (positions in the comments), never produced by the writer under test.
#include "app/FiltroCaracteres.h"
#include "base/AppError.h"
#include "sendfile/RegistrosEnvio.h"

#include <gtest/gtest.h>

using namespace Envio;

namespace {

QByteArray Bl(int n) { return QByteArray(n, ' '); }

// The expected line: the hand-written record followed by CR LF, after checking its length.
QByteArray Esperado(const QByteArray& registro) {
    EXPECT_EQ(registro.size(), 150) << registro.constData();
    return registro + "\r\n";
}

tOrdenanteImport Ordenante() {
    tOrdenanteImport o;
    o.IdOrdenante = QStringLiteral(" b12345674");  // a CIF in lower case, with a leading blank
    o.IBAN = QStringLiteral("ES12");
    PartirCuentaOrdenante(QStringLiteral("09990001121234567890"), o);
    return o;
}

tBenefImport Cliente() {
    tBenefImport c;
    c.CodCliente = QStringLiteral("12345678z");  // a NIF in lower case
    c.IBAN = QStringLiteral("ES34");
    PartirCuentaCliente(QStringLiteral("00111234561234567890"), c);
    return c;
}

tTalonImport Talon() {
    tTalonImport t;
    t.NumDoc = QStringLiteral("1234");
    t.ChkNumDoc = QStringLiteral("5");
    t.CodDoc = QStringLiteral("8201");
    t.ChkCodDoc = QStringLiteral("3");
    t.Importe = 840;  // 8,40
    t.FechaVto = QDate(2027, 1, 5);
    t.CobroTimbre = QStringLiteral("S");
    t.RefTal = QStringLiteral("REFTAL1");
    return t;
}

QString DescripcionError(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.Description;
    }
    return {};
}

}  // namespace

TEST(RegistrosEnvio, Cabecera1056) {
    tRemesaImport r;
    r.IdTipo = QStringLiteral("OET");
    r.Referencia12 = QStringLiteral("REF12");
    r.Referencia16 = QString::fromUtf8("Año€");
    const QByteArray linea = LineaEnvio(Registro1056(Ordenante(), r, QDate(2026, 12, 14), QDate(2026, 12, 15)));
    EXPECT_EQ(linea, Esperado(QByteArray("1056")          // 1-4
                              + "B12345674 "              // 5-14 trimmed, upper-cased CIF
                              + Bl(12)                    // 15-26
                              + "OET"                     // 27-29
                              + "141226"                  // 30-35 generation date
                              + "151226"                  // 36-41 process date
                              + "ES12"                    // 42-45
                              + "0999"                    // 46-49 entity
                              + "0001"                    // 50-53 office
                              + "1234567890"              // 54-63 number
                              + "12"                      // 64-65 check digits
                              + "REF12" + Bl(7)           // 66-77
                              + "A\xF1o\x80" + Bl(12)     // 78-93: ñ 0xF1, € 0x80
                              + Bl(57)));                 // 94-150

    // A company account of fewer than 20 characters leaves 46-65 blank; a NIF key of ten
    // characters with a trailing blank is trimmed and upper-cased.
    tOrdenanteImport o = Ordenante();
    o.IdOrdenante = QStringLiteral("12345678z ");
    PartirCuentaOrdenante(QStringLiteral("0999000112"), o);
    r.Referencia16.clear();
    EXPECT_EQ(LineaEnvio(Registro1056(o, r, QDate(2026, 12, 14), QDate(2026, 12, 15))),
              Esperado(QByteArray("1056") + "12345678Z " + Bl(12) + "OET" + "141226" + "151226" + "ES12" + Bl(20) +
                       "REF12" + Bl(7) + Bl(16) + Bl(57)));
}

TEST(RegistrosEnvio, Documento2056) {
    EXPECT_EQ(LineaEnvio(Registro2056(Ordenante(), Talon(), Cliente())),
              Esperado(QByteArray("2056")          // 1-4
                       + "B12345674 "              // 5-14
                       + "12345678Z   "            // 15-26 client NIF upper-cased
                       + "0001234"                 // 27-33
                       + "5"                       // 34
                       + "ES34"                    // 35-38
                       + "0011"                    // 39-42 entity
                       + "1234"                    // 43-46 office
                       + "1234567890"              // 47-56 number
                       + "56"                      // 57-58 check digits
                       + "8201"                    // 59-62
                       + "3"                       // 63
                       + "0000000000840"           // 64-76: 8,40
                       + "050127"                  // 77-82
                       + "S"                       // 83
                       + "REFTAL1" + Bl(5)         // 84-95
                       + Bl(55)));                 // 96-150

    // Zero amount, no due date, empty indicator, a client account of ten characters and a
    // client key of twelve characters (not trimmed, not a NIF).
    tTalonImport t = Talon();
    t.Importe = 0;
    t.FechaVto = QDate();
    t.CobroTimbre = QStringLiteral(" ");
    tBenefImport c = Cliente();
    c.CodCliente = QStringLiteral("  cliente 12");
    PartirCuentaCliente(QStringLiteral("0011123456"), c);
    EXPECT_EQ(LineaEnvio(Registro2056(Ordenante(), t, c)),
              Esperado(QByteArray("2056") + "B12345674 " + "  cliente 12" + "0001234" + "5" + "ES34" + "0011" +
                       "1234" + Bl(10) + "56" + "8201" + "3" + "0000000000000" + Bl(6) + " " + "REFTAL1" + Bl(5) +
                       Bl(55)));

    // CIF test on the key as read (a trailing blank passes), then the NIF test trims it.
    c.CodCliente = QStringLiteral("b1234567d ");
    EXPECT_EQ(LineaEnvio(Registro2056(Ordenante(), t, c)).mid(14, 12), QByteArray("B1234567D   "));
    // Eleven characters: neither test trims it.
    c.CodCliente = QStringLiteral(" 12345678z ");
    EXPECT_EQ(LineaEnvio(Registro2056(Ordenante(), t, c)).mid(14, 12), QByteArray(" 12345678z  "));
}

TEST(RegistrosEnvio, AmountsAndValuesThatDoNotFitStopTheRecord) {
    tTalonImport t = Talon();
    t.Importe = 9999999999999;  // thirteen digits fit
    EXPECT_EQ(LineaEnvio(Registro2056(Ordenante(), t, Cliente())).mid(63, 13), QByteArray("9999999999999"));

    struct Caso {
        const char* nombre;
        std::function<void()> f;
        const char* campo;
    } casos[] = {
        {"14 digits", [] { tTalonImport x = Talon(); x.Importe = 12345678901234; Registro2056(Ordenante(), x, Cliente()); }, "Importe"},
        {"negative document", [] { tTalonImport x = Talon(); x.Importe = -1; Registro2056(Ordenante(), x, Cliente()); }, "Importe"},
        {"company key of 11", [] { tOrdenanteImport o = Ordenante(); o.IdOrdenante = QStringLiteral("ABCDEFGHIJK"); Registro2056(o, Talon(), Cliente()); }, "IdOrdenante"},
        {"client key of 13", [] { tBenefImport c = Cliente(); c.CodCliente = QStringLiteral("ABCDEFGHIJKLM"); Registro2056(Ordenante(), Talon(), c); }, "CodCliente"},
        {"name of 40", [] { tBenefImport c = Cliente(); c.Nombre = QString(40, QLatin1Char('N')); Registro2556(Ordenante(), c); }, "Nombre"},
        {"document number of 8", [] { tTalonImport x = Talon(); x.NumDoc = QStringLiteral("12345678"); Registro2056(Ordenante(), x, Cliente()); }, "NumDoc"},
        {"footer sum of 16 digits", [] { Registro4056(Ordenante(), 1234567890123456, 1, 3); }, "SumaImportes"},
    };
    for (const Caso& c : casos) {
        const QString d = DescripcionError(c.f);
        EXPECT_TRUE(d.contains(QLatin1String(c.campo))) << c.nombre << ": " << d.toStdString();
    }
}

TEST(RegistrosEnvio, Cliente2556) {
    tBenefImport c = Cliente();
    EXPECT_FALSE(ClienteConDatos(c));
    c.Nombre = QStringLiteral("   ");
    c.Email = QStringLiteral(" ");
    EXPECT_FALSE(ClienteConDatos(c));
    c.Nombre.clear();
    c.Email.clear();
    c.Telefono = QStringLiteral("912345");  // a phone of six digits alone is data enough
    ASSERT_TRUE(ClienteConDatos(c));
    EXPECT_EQ(LineaEnvio(Registro2556(Ordenante(), c)),
              Esperado(QByteArray("2556")      // 1-4
                       + "B12345674 "          // 5-14
                       + "12345678Z   "        // 15-26
                       + Bl(35)                // 27-61 name
                       + "   912345"           // 62-70 phone, right-aligned
                       + Bl(9)                 // 71-79 mobile
                       + Bl(62)                // 80-141 e-mail
                       + Bl(9)));              // 142-150

    c.Nombre = QString::fromUtf8("Peña S.L.");
    c.Movil = QStringLiteral("600111222");
    c.Email = QStringLiteral("a@b.es");
    EXPECT_EQ(LineaEnvio(Registro2556(Ordenante(), c)),
              Esperado(QByteArray("2556") + "B12345674 " + "12345678Z   " + "Pe\xF1" "a S.L." + Bl(26) + "   912345" +
                       "600111222" + "a@b.es" + Bl(56) + Bl(9)));
}

TEST(RegistrosEnvio, Referencia3056) {
    tMultireferImport m;
    m.NumFact = QStringLiteral("F-001");
    m.Concepto = QStringLiteral("Concepto");
    m.Importe = -725;
    EXPECT_EQ(LineaEnvio(Registro3056(Ordenante(), Cliente(), m)),
              Esperado(QByteArray("3056")          // 1-4
                       + "B12345674 "              // 5-14
                       + "12345678Z   "            // 15-26
                       + "F-001" + Bl(7)           // 27-38
                       + "Concepto" + Bl(42)       // 39-88
                       + "-"                       // 89
                       + "0000000000725"           // 90-102
                       + Bl(48)));                 // 103-150
    m.Importe = 0;
    EXPECT_EQ(LineaEnvio(Registro3056(Ordenante(), Cliente(), m)).mid(88, 14), QByteArray("+0000000000000"));
}

TEST(RegistrosEnvio, Pie4056) {
    EXPECT_EQ(LineaEnvio(Registro4056(Ordenante(), 0, 0, 2)),
              Esperado(QByteArray("4056")            // 1-4
                       + "B12345674" + Bl(13)        // 5-26
                       + "000000000000000"           // 27-41
                       + "0000000000"                // 42-51
                       + "0000000002"                // 52-61
                       + Bl(89)));                   // 62-150
    EXPECT_EQ(LineaEnvio(Registro4056(Ordenante(), 125040, 1, 6)).mid(26, 35),
              QByteArray("000000000125040") + "0000000001" + "0000000006");
}

// The filter maps or blanks characters of F fields only: the phone and mobile (R) keep them.
TEST(RegistrosEnvio, FilterAppliesToFilteredFieldsOnly) {
    FiltroCaracteres filtro;
    filtro.AnadirConversion(164, 'n');  // ñ (code page 850: 164) -> n
    filtro.AnadirInvalido(167);         // º (code page 850: 167) -> blank
    const FiltroTexto f = [&](const QString& s) { return filtro.Aplicar(s); };

    tBenefImport c = Cliente();
    c.CodCliente = QString::fromUtf8("niñoº");
    c.Nombre = QString::fromUtf8("Señor nº 5");
    c.Telefono = QString::fromUtf8("91º");
    c.Movil = QString::fromUtf8("ñ");
    EXPECT_EQ(LineaEnvio(Registro2556(Ordenante(), c, f)),
              Esperado(QByteArray("2556") + "B12345674 " + "nino " + Bl(7) + "Senor n  5" + Bl(25) + Bl(6) +
                       "91\xBA" + Bl(8) + "\xF1" + Bl(62) + Bl(9)));
}

TEST(RegistrosEnvio, LayoutsCoverEveryPositionOnce) {
    for (const char* tipo : {"10", "20", "25", "30", "40"}) {
        const auto campos = LayoutPorTipo(QLatin1String(tipo));
        int siguiente = 1;
        for (const CampoFijo& c : campos) {
            EXPECT_EQ(c.inicio, siguiente) << tipo << " " << c.nombre;
            siguiente = c.inicio + c.longitud;
        }
        EXPECT_EQ(siguiente, 151) << tipo;
    }
    EXPECT_TRUE(LayoutPorTipo(QStringLiteral("50")).empty());
}
