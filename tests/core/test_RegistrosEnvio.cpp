// Send-file records, byte for byte, through the writers the generation writes its file with:
// each record appended to a buffer from the values as the database holds them (UTF-8 texts,
// amounts in cents, keys and accounts as stored). Every expected record is written out here
// field by field (positions in the comments), never produced by the writer under test.
#include "app/FiltroCaracteres.h"
#include "base/AppError.h"
#include "sendfile/RegistrosEnvio.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Envio;

namespace {

QByteArray Bl(int n) { return QByteArray(n, ' '); }

// The expected line: the hand-written record followed by CR LF, after checking its length.
QByteArray Esperado(const QByteArray& registro) {
    EXPECT_EQ(registro.size(), 150) << registro.constData();
    return registro + "\r\n";
}

// The company key as stored: a CIF in lower case, with a leading blank.
const char* const kEmpresa = " b12345674";

CabeceraEnvio Cabecera() {
    CabeceraEnvio c;
    c.tipo = "OET";
    c.fechaGeneracion = QDate(2026, 12, 14);
    c.fechaProceso = QDate(2026, 12, 15);
    c.iban = "ES12";
    c.cuenta = "09990001121234567890";
    c.referencia12 = "REF12";
    return c;
}

DocumentoEnvio Documento() {
    DocumentoEnvio d;
    d.codCliente = "12345678z";  // a NIF in lower case
    d.numDoc = "1234";
    d.chkNumDoc = "5";
    d.codDoc = "8201";
    d.chkCodDoc = "3";
    d.importe = 840;  // 8,40
    d.fechaVto = QDate(2027, 1, 5);
    d.cobroTimbre = "S";
    d.refTal = "REFTAL1";
    d.iban = "ES34";
    d.cuenta = "00111234561234567890";
    return d;
}

// One record as its writer appends it.
QByteArray L1056(const CabeceraEnvio& c, QByteArrayView empresa = kEmpresa) {
    QByteArray b;
    AnadirRegistro1056(b, empresa, c);
    return b;
}
QByteArray L2056(const DocumentoEnvio& d) {
    QByteArray b;
    AnadirRegistro2056(b, kEmpresa, d);
    return b;
}
QByteArray L2556(const DocumentoEnvio& d, const FiltroTexto& filtro = {}) {
    QByteArray b;
    AnadirRegistro2556(b, kEmpresa, d, filtro);
    return b;
}
QByteArray L3056(const ReferenciaEnvio& r) {
    QByteArray b;
    AnadirRegistro3056(b, kEmpresa, Documento().codCliente, r);
    return b;
}
QByteArray L4056(qint64 suma, qint64 documentos, qint64 registros) {
    QByteArray b;
    AnadirRegistro4056(b, kEmpresa, suma, documentos, registros);
    return b;
}

}  // namespace

TEST(RegistrosEnvio, Cabecera1056) {
    CabeceraEnvio c = Cabecera();
    c.referencia16 = "Año€";
    EXPECT_EQ(L1056(c), Esperado(QByteArray("1056")          // 1-4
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

    // A company account of fewer than 20 characters leaves 46-65 blank, also one of 19
    // characters that takes 20 bytes; one of 20 characters with a letter beyond ASCII is split
    // by its characters. A NIF key of ten characters with a trailing blank is trimmed and
    // upper-cased.
    c.referencia16 = {};
    const QByteArray resto = "REF12" + Bl(7) + Bl(16) + Bl(57);
    const QByteArray nif = QByteArray("1056") + "12345678Z " + Bl(12) + "OET" + "141226" + "151226" + "ES12";
    c.cuenta = "0999000112";
    EXPECT_EQ(L1056(c, "12345678z "), Esperado(nif + Bl(20) + resto));
    c.cuenta = "0999ñ00112123456789";
    EXPECT_EQ(L1056(c, "12345678z "), Esperado(nif + Bl(20) + resto));
    c.cuenta = "0999ñ001121234567890";
    EXPECT_EQ(L1056(c, "12345678z "), Esperado(nif + "0999" + "\xF1" "001" + "1234567890" + "12" + resto));
}

TEST(RegistrosEnvio, Documento2056) {
    EXPECT_EQ(L2056(Documento()), Esperado(QByteArray("2056")          // 1-4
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

    // Zero amount, no due date, a blank indicator, a client account of ten characters and a
    // client key of twelve characters (not trimmed, not a NIF).
    DocumentoEnvio d = Documento();
    d.importe = 0;
    d.fechaVto = QDate();
    d.cobroTimbre = " ";
    d.codCliente = "  cliente 12";
    d.cuenta = "0011123456";
    EXPECT_EQ(L2056(d), Esperado(QByteArray("2056") + "B12345674 " + "  cliente 12" + "0001234" + "5" + "ES34" + "0011" +
                                 "1234" + Bl(10) + "56" + "8201" + "3" + "0000000000000" + Bl(6) + " " + "REFTAL1" +
                                 Bl(5) + Bl(55)));

    // An account with a letter beyond ASCII is split by its characters: each part takes those
    // in its range, as the file's bytes.
    d.cuenta = "0011ñ23456123456789";
    EXPECT_EQ(L2056(d).mid(38, 20), QByteArray("0011") + "\xF1" "234" + "123456789 " + "56");

    // CIF test on the key as read (a trailing blank passes), then the NIF test trims it.
    d.codCliente = "b1234567d ";
    EXPECT_EQ(L2056(d).mid(14, 12), QByteArray("B1234567D   "));
    // Eleven characters: neither test trims it.
    d.codCliente = " 12345678z ";
    EXPECT_EQ(L2056(d).mid(14, 12), QByteArray(" 12345678z  "));
}

// A value that does not fit stops its record, names the field and leaves the buffer as it was.
TEST(RegistrosEnvio, AmountsAndValuesThatDoNotFitStopTheRecord) {
    DocumentoEnvio t = Documento();
    t.importe = 9999999999999;  // thirteen digits fit
    EXPECT_EQ(L2056(t).mid(63, 13), QByteArray("9999999999999"));

    struct Caso {
        const char* nombre;
        std::function<void(QByteArray&)> f;
        const char* campo;
    } casos[] = {
        {"14 digits", [](QByteArray& b) { DocumentoEnvio d = Documento(); d.importe = 12345678901234; AnadirRegistro2056(b, kEmpresa, d); }, "Importe"},
        {"negative document", [](QByteArray& b) { DocumentoEnvio d = Documento(); d.importe = -1; AnadirRegistro2056(b, kEmpresa, d); }, "Importe"},
        {"company key of 11", [](QByteArray& b) { AnadirRegistro2056(b, "ABCDEFGHIJK", Documento()); }, "IdOrdenante"},
        {"client key of 13", [](QByteArray& b) { DocumentoEnvio d = Documento(); d.codCliente = "ABCDEFGHIJKLM"; AnadirRegistro2056(b, kEmpresa, d); }, "CodCliente"},
        {"name of 40", [](QByteArray& b) { const QByteArray n(40, 'N'); DocumentoEnvio d = Documento(); d.nombre = n; AnadirRegistro2556(b, kEmpresa, d); }, "Nombre"},
        {"document number of 8", [](QByteArray& b) { DocumentoEnvio d = Documento(); d.numDoc = "12345678"; AnadirRegistro2056(b, kEmpresa, d); }, "NumDoc"},
        {"header reference of 13", [](QByteArray& b) { CabeceraEnvio c = Cabecera(); c.referencia12 = "REFERENCIA-13"; AnadirRegistro1056(b, kEmpresa, c); }, "Referencia12"},
        {"footer sum of 16 digits", [](QByteArray& b) { AnadirRegistro4056(b, kEmpresa, 1234567890123456, 1, 3); }, "SumaImportes"},
    };
    for (const Caso& c : casos) {
        QByteArray b = "antes\r\n";
        QString d;
        try {
            c.f(b);
        } catch (const AppError& e) {
            d = e.Description;
        }
        EXPECT_TRUE(d.contains(QLatin1String(c.campo))) << c.nombre << ": " << d.toStdString();
        EXPECT_EQ(b, "antes\r\n") << c.nombre;
    }
}

TEST(RegistrosEnvio, Cliente2556) {
    DocumentoEnvio c = Documento();
    EXPECT_FALSE(ClienteConDatos(c));
    c.nombre = "   ";
    c.email = " ";
    EXPECT_FALSE(ClienteConDatos(c));
    c.nombre = {};
    c.email = {};
    c.telefono = "912345";  // a phone of six digits alone is data enough
    ASSERT_TRUE(ClienteConDatos(c));
    EXPECT_EQ(L2556(c), Esperado(QByteArray("2556")      // 1-4
                                 + "B12345674 "          // 5-14
                                 + "12345678Z   "        // 15-26
                                 + Bl(35)                // 27-61 name
                                 + "   912345"           // 62-70 phone, right-aligned
                                 + Bl(9)                 // 71-79 mobile
                                 + Bl(62)                // 80-141 e-mail
                                 + Bl(9)));              // 142-150

    c.nombre = "Peña S.L.";
    c.movil = "600111222";
    c.email = "a@b.es";
    EXPECT_EQ(L2556(c), Esperado(QByteArray("2556") + "B12345674 " + "12345678Z   " + "Pe\xF1" "a S.L." + Bl(26) +
                                 "   912345" + "600111222" + "a@b.es" + Bl(56) + Bl(9)));

    // The width counts the file's bytes: 35 characters fill the name, though one of them takes
    // two bytes in UTF-8.
    const QByteArray treintaYCinco = "Peña" + QByteArray(31, 'x');
    c.nombre = treintaYCinco;
    EXPECT_EQ(L2556(c).mid(26, 35), "Pe\xF1" "a" + QByteArray(31, 'x'));
}

TEST(RegistrosEnvio, Referencia3056) {
    EXPECT_EQ(L3056({"F-001", "Concepto", -725}),
              Esperado(QByteArray("3056")          // 1-4
                       + "B12345674 "              // 5-14
                       + "12345678Z   "            // 15-26
                       + "F-001" + Bl(7)           // 27-38
                       + "Concepto" + Bl(42)       // 39-88
                       + "-"                       // 89
                       + "0000000000725"           // 90-102
                       + Bl(48)));                 // 103-150
    EXPECT_EQ(L3056({"F-001", "Concepto", 0}).mid(88, 14), QByteArray("+0000000000000"));
}

TEST(RegistrosEnvio, Pie4056) {
    EXPECT_EQ(L4056(0, 0, 2), Esperado(QByteArray("4056")            // 1-4
                                       + "B12345674" + Bl(13)        // 5-26
                                       + "000000000000000"           // 27-41
                                       + "0000000000"                // 42-51
                                       + "0000000002"                // 52-61
                                       + Bl(89)));                   // 62-150
    EXPECT_EQ(L4056(125040, 1, 6).mid(26, 35), QByteArray("000000000125040") + "0000000001" + "0000000006");
}

// The filter maps or blanks characters of F fields only: the phone and mobile (R) keep them.
TEST(RegistrosEnvio, FilterAppliesToFilteredFieldsOnly) {
    FiltroCaracteres filtro;
    filtro.AnadirConversion(164, 'n');  // ñ (code page 850: 164) -> n
    filtro.AnadirInvalido(167);         // º (code page 850: 167) -> blank
    const FiltroTexto f = [&](const QString& s) { return filtro.Aplicar(s); };

    DocumentoEnvio c = Documento();
    c.codCliente = "niñoº";
    c.nombre = "Señor nº 5";
    c.telefono = "91º";
    c.movil = "ñ";
    EXPECT_EQ(L2556(c, f), Esperado(QByteArray("2556") + "B12345674 " + "nino " + Bl(7) + "Senor n  5" + Bl(25) + Bl(6) +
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
