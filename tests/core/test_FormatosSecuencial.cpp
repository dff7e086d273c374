// The template and options files of the sequential import: both readers of the template, the
// writer, the options by position and by label, getValor/getCampo and the ".opc" name.
#include "app/CodePages.h"
#include "base/AppError.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/FormatoPlantilla.h"
#include "support/FicherosPrueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Converts each line to ANSI bytes and ends every line, the last one too, with CR LF.
QByteArray Crlf(const QStringList& lineas) {
    QByteArray b;
    for (const QString& l : lineas) b += CodePages::TextoAAnsi(l) + "\r\n";
    return b;
}

// The four type labels given to the options writer and to the reader by label.
const EtiquetasTipos kTipos{QString::fromUtf8("CORVANTA <= 3.000 €"), QString::fromUtf8("CORVANTA > 3.000 €"),
                            QString::fromUtf8("OTRAS ENTIDADES <= 3.000 €"), QString::fromUtf8("OTRAS ENTIDADES > 3.000 €")};

// The error a reading raises, or "" when it reads.
template <typename F>
QString ErrorDe(F&& f) {
    // Joins the AppError's number and description as "5: ..." so that a case checks both at once;
    // other exception types are not caught.
    try {
        f();
    } catch (const AppError& e) {
        return QString::number(e.Number) + QStringLiteral(": ") + e.Description;
    }
    return {};
}

}  // namespace

// A line entry reads Name=Value,Start,Length, then an optional "@Value2,Start2,Length2#", then
// "/Type<header>detail\". "D=DT,1,2@X,10,1#/Linea<0>3\" gives Nombre D, Valor DT, Inicio 1,
// Longitud 2, Valor2 X, Inicio2 10 and Longitud2 1. Fields read Name=Start,Length,Type with an
// optional "[Table].Field".
TEST(FormatoPlantilla, MotorLeeLineasClavesYCamposAsociados) {
    const QByteArray sec = Crlf({"[LINEAS]", "H=CB,1,2/Cabecera<2>0\\", "D=DT,1,2@X,10,1#/Linea<0>3\\", "N=NN,1,2/Nula<0>0\\",
                                 "[CAMPOS]", "[H]", "Desc=3,10,ALFANUMERICO,[7-Remesas].Descripcion",
                                 "Libre=13,5,ALFANUMERICO", "Fecha=18,6,FECHA_DDMMAA,[7-Remesas].FEmision", "[D]",
                                 "Imp=3,8,NUMERICO,[8-Talones].Importe", "Nom.bre=11,5,ALFANUMERICO", "[N]"});
    const PlantillaMotor p = LeerPlantillaMotor(sec, "p.sec");
    ASSERT_EQ(p.Lineas.size(), 3);
    // Three entries are read, yet only one counts as a header and one as a line.
    EXPECT_EQ(p.NumCabeceras, 1);
    EXPECT_EQ(p.NumLineas, 1);
    const LineaMotor& d = p.Lineas[1];
    EXPECT_EQ(d.Tipo, "Linea");
    EXPECT_EQ(d.Nombre, "D");
    EXPECT_EQ(d.Valor, "DT");
    EXPECT_EQ(d.Inicio, 1);
    EXPECT_EQ(d.Longitud, 2);
    EXPECT_EQ(d.Valor2, "X");
    EXPECT_EQ(d.Inicio2, 10);
    EXPECT_EQ(d.Longitud2, 1);
    EXPECT_EQ(p.Lineas[0].Valor2, "");
    // Fields without association are skipped, even with a "." in their name.
    ASSERT_EQ(p.Campos.value("H").size(), 2);
    // The table name loses its brackets and is upper-cased, while the field keeps its case; the
    // FECHA_DDMMAA type marks the date field.
    EXPECT_EQ(p.Campos.value("H")[1].Tabla, "7-REMESAS");
    EXPECT_EQ(p.Campos.value("H")[1].Campo, "FEmision");
    EXPECT_TRUE(p.Campos.value("H")[1].EsFecha);
    EXPECT_FALSE(p.Campos.value("H")[0].EsFecha);
    EXPECT_EQ(p.Campos.value("D").size(), 1);
    // A section header that is the file's last line gives no values.
    EXPECT_TRUE(p.Campos.value("N").isEmpty());
}

TEST(FormatoPlantilla, MotorRarezasDelFormato) {
    // Without "\" the entry loses its last character; an entry that is the file's last line
    // without "[CAMPOS]" is dropped; the first section of a name wins.
    const QByteArray sec = Crlf({"[LINEAS]", "A=K,1,1/Linea<0>0", "B=Q,2,3/Linea<0>0\\", "[CAMPOS]", "[A]",
                                 "x=1,1,ALFANUMERICO,[1-Clientes].Nombre", "[A]", "y=1,1,ALFANUMERICO,[1-Clientes].Email"});
    const PlantillaMotor p = LeerPlantillaMotor(sec, "p.sec");
    ASSERT_EQ(p.Lineas.size(), 2);
    // Only the closing character is lost, so Tipo still reads "Linea".
    EXPECT_EQ(p.Lineas[0].Tipo, "Linea");
    // The second "[A]" section is skipped, so only x is kept.
    ASSERT_EQ(p.Campos.value("A").size(), 1);
    EXPECT_EQ(p.Campos.value("A")[0].Campo, "Nombre");
    const PlantillaMotor q = LeerPlantillaMotor(Crlf({"[LINEAS]", "A=K,1,1/Linea<0>0\\"}), "q.sec");
    // The only entry is on the last line and no "[CAMPOS]" follows it, so q has no lines.
    EXPECT_TRUE(q.Lineas.isEmpty());
    // LF and CR line ends read like CR LF.
    const PlantillaMotor r = LeerPlantillaMotor("[LINEAS]\nA=K,1,1/Linea<0>0\\\r[CAMPOS]\n", "r.sec");
    EXPECT_EQ(r.Lineas.size(), 1);
}

TEST(FormatoPlantilla, MotorRechazaEntradasMalFormadasConFicheroYLinea) {
    struct Caso {
        QStringList lineas;
        const char* error;
    };
    const Caso casos[] = {
        {{"[LINEAS]", "A=K,1,1/Linea0>0\\", "[CAMPOS]"}, "5: Fichero \"t.sec\", línea 2: a la entrada de línea le falta \"<\"."},
        {{"[LINEAS]", "", "[CAMPOS]"}, "5: Fichero \"t.sec\", línea 2: a la entrada de línea le falta \"<\"."},
        {{"[LINEAS]", "A=K,1,1<Linea/0>0\\", "[CAMPOS]"},
         "5: Fichero \"t.sec\", línea 2: en la entrada de línea \"<\" está antes de \"/\"."},
        {{"[LINEAS]", "AK,1,1/Linea<0>0\\", "[CAMPOS]"}, "5: Fichero \"t.sec\", línea 2: a la entrada de línea le falta \"=\"."},
        {{"[LINEAS]", "B=K,1,1/Linea<0>0\\", "A=K,0,1/Linea<0>0\\", "[CAMPOS]"},
         "13: Fichero \"t.sec\", línea 3: el inicio de la clave no es un número entero desde 1."},
        {{"[LINEAS]", "A=K,x,1/Linea<0>0\\", "[CAMPOS]"},
         "13: Fichero \"t.sec\", línea 2: el inicio de la clave no es un número entero desde 1."},
        {{"[LINEAS]", "A=K,1,1.5/Linea<0>0\\", "[CAMPOS]"},
         "13: Fichero \"t.sec\", línea 2: la longitud de la clave no es un número entero."},
        {{"[LINEAS]", "A=K,1,1@Z,,1#/Linea<0>0\\", "[CAMPOS]"},
         "13: Fichero \"t.sec\", línea 2: el inicio de la segunda clave no es un número entero desde 1."},
        {{"[LINEAS]", "A=K,1,1/Linea<0>0\\", "[CAMPOS]", "[A]", "f=0,2,NUMERICO,[8-Talones].Importe"},
         "13: Fichero \"t.sec\", línea 5: el inicio del campo no es un número entero desde 1."},
        {{"[LINEAS]", "A=K,1,1/Linea<0>0\\", "[CAMPOS]", "[A]", "f=1,2,NUMERICO,[8-Talones].Importe", "g=1,-2,NUMERICO,[8-Talones].NumDoc"},
         "13: Fichero \"t.sec\", línea 6: la longitud del campo no es un número entero."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ErrorDe([&] { LeerPlantillaMotor(Crlf(c.lineas), "t.sec"); }), QString::fromUtf8(c.error))
            << c.lineas.join('|').toStdString();
    // A malformed field of an unassociated entry, or of a section no line uses, is never read.
    EXPECT_EQ(ErrorDe([&] {
                  // "f=x,y" has no association and "[Z]" belongs to no line, so the numbers of
                  // neither field are checked and no error is raised.
                  LeerPlantillaMotor(Crlf({"[LINEAS]", "A=K,1,1/Linea<0>0\\", "[CAMPOS]", "[A]", "f=x,y,NUMERICO", "[Z]",
                                           "g=0,0,NUMERICO,[8-Talones].Importe"}),
                                     "t.sec");
              }),
              "");
}

// The designer's model keeps every value as text and writes back what it read, unlike the engine
// reader, which keeps only associated fields.
TEST(FormatoPlantilla, EscritorYLectorDelDisenador) {
    Plantilla p;
    LineaPlantilla h;
    h.Nombre = "Cab";
    h.Clave = {"01", "1", "2"};
    h.Tipo = "Cabecera";
    h.NumCabecera = 1;
    h.Campos << CampoPlantilla{"Desc", "3", "20", "ALFANUMERICO", "[7-Remesas].Descripcion"};
    LineaPlantilla d;
    d.Nombre = "Det";
    d.Clave = {"02", "1", "2"};
    d.Clave2 = ClavePlantilla{"A", "5", "1"};
    d.Tipo = "Linea";
    d.NumDetalle = 2;
    d.Campos << CampoPlantilla{"Imp", "3", "10", "NUMERICO", "[8-Talones].Importe"}
             << CampoPlantilla{"Libre", "13", "4", "ALFANUMERICO", ""};
    // d2 shares the name "Det", so the writer puts a single "[Det]" section that holds the fields
    // of both lines.
    LineaPlantilla d2 = d;  // a second line of the same name shares the header
    d2.Clave2.reset();
    d2.Campos = {CampoPlantilla{QString::fromUtf8("Año"), "17", "2", "NUMERICO", ""}};
    p.Lineas << h << d << d2;
    // NumCabecera 1 is written as "<1>0" and NumDetalle 2 as "<0>2". A field without an
    // association ends after its type, with no comma, and "Año" goes out in ANSI.
    const QByteArray escrito = EscribirPlantilla(p);
    EXPECT_EQ(escrito, QByteArray("[LINEAS]\r\n"
                                  "Cab=01,1,2/Cabecera<1>0\\\r\n"
                                  "Det=02,1,2@A,5,1#/Linea<0>2\\\r\n"
                                  "Det=02,1,2/Linea<0>2\\\r\n"
                                  "[CAMPOS]\r\n"
                                  "[Cab]\r\n"
                                  "Desc=3,20,ALFANUMERICO,[7-Remesas].Descripcion\r\n"
                                  "[Det]\r\n"
                                  "Imp=3,10,NUMERICO,[8-Talones].Importe\r\n"
                                  "Libre=13,4,ALFANUMERICO\r\n"
                                  "A\xf1o=17,2,NUMERICO\r\n"));
    const Plantilla leida = LeerPlantilla(escrito, "p.sec");
    ASSERT_EQ(leida.Lineas.size(), 3);
    EXPECT_EQ(leida.Lineas[1].Nombre, "Det");
    ASSERT_TRUE(leida.Lineas[1].Clave2.has_value());
    EXPECT_EQ(leida.Lineas[1].Clave2->Inicio, "5");
    EXPECT_EQ(leida.Lineas[1].Clave.Longitud, "2");
    EXPECT_EQ(leida.Lineas[1].NumDetalle, 2);
    EXPECT_FALSE(leida.Lineas[2].Clave2.has_value());
    // Every field of the section goes to the first line of that name.
    ASSERT_EQ(leida.Lineas[1].Campos.size(), 3);
    EXPECT_EQ(leida.Lineas[1].Campos[0].Asociacion, "[8-Talones].Importe");
    EXPECT_EQ(leida.Lineas[1].Campos[1].Asociacion, "");
    EXPECT_EQ(leida.Lineas[1].Campos[2].Nombre, QString::fromUtf8("Año"));
    // The second "Det" line gets no fields back, yet writing what was read gives the same bytes.
    EXPECT_TRUE(leida.Lineas[2].Campos.isEmpty());
    EXPECT_EQ(EscribirPlantilla(leida), escrito);
    // The engine reads what the designer wrote.
    const PlantillaMotor m = LeerPlantillaMotor(escrito, "p.sec");
    EXPECT_EQ(m.Lineas.size(), 3);
    // Of the three "[Det]" fields only Imp has an association, so the engine keeps one.
    EXPECT_EQ(m.Campos.value("Det").size(), 1);

    // The designer reader names both delimiters in its messages and, unlike the engine reader,
    // refuses an entry without the closing "\".
    EXPECT_EQ(ErrorDe([] { LeerPlantilla(Crlf({"[LINEAS]", "A=1,1,1/Linea0>0\\", "[CAMPOS]"}), "d.sec"); }),
              QString::fromUtf8("5: Fichero \"d.sec\", línea 2: a la entrada de línea le falta \"<\" o \">\"."));
    EXPECT_EQ(ErrorDe([] { LeerPlantilla(Crlf({"[LINEAS]", "A=1,1,1/Linea<0>0", "[CAMPOS]"}), "d.sec"); }),
              QString::fromUtf8("5: Fichero \"d.sec\", línea 2: a la entrada de línea le falta \"/\" o \"\\\"."));

    QTemporaryDir dir;
    const QString ruta = dir.filePath("p.sec");
    // GuardarPlantilla writes the template to a file that LeerPlantillaFichero reads back with its
    // three lines.
    GuardarPlantilla(ruta, p);
    EXPECT_EQ(LeerPlantillaFichero(ruta).Lineas.size(), 3);
}

// getValor starts two characters after the "=", so "=x" gives "" and a line without "=" just loses
// its first character. getCampo gives the text before the blank and "=", or "" when there is no
// "=".
TEST(FormatoOpciones, GetValorYGetCampo) {
    struct Caso {
        QString linea, valor, campo;
    };
    const Caso casos[] = {
        {kTipos.QVT + " = 1", "1", kTipos.QVT},
        {kTipos.QVN + " = 2", "2", kTipos.QVN},
        {"Separador Decimal =  ", " ", "Separador Decimal"},
        {"Positivo = ", "", "Positivo"},
        {"Negativo = N ", "N ", "Negativo"},
        {"SinIgual", "inIgual", ""},
        {"", "", ""},
        {"   ", "  ", ""},
        {"=x", "", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(getValor(c.linea), c.valor) << c.linea.toStdString();
        EXPECT_EQ(getCampo(c.linea), c.campo) << c.linea.toStdString();
    }
}

// EscribirOpciones writes one "label = value" line per option in a fixed order. LeerOpcionesMotor
// takes the values by line position, and LeerOpcionesPorEtiqueta by the label before "=".
TEST(FormatoOpciones, EscrituraYLecturasPorPosicionYPorEtiqueta) {
    OpcionesImportacion o;
    o.Valores = {" ", "2", "QV1", "QV2", "OE1", "OE2", "N", "S", "-", "+"};
    const QByteArray b = EscribirOpciones(o, kTipos);
    // A blank separator is written as a blank after "= ", hence the two blanks.
    EXPECT_TRUE(b.startsWith("Separador Decimal =  \r\nNumero de decimales = 2\r\nCORVANTA <= 3.000 \x80 = QV1\r\n"));
    EXPECT_TRUE(b.endsWith("Negativo = -\r\nPositivo = +\r\n"));
    EXPECT_EQ(LeerOpcionesMotor(b, "o.opc").Valores, o.Valores);
    EXPECT_EQ(LeerOpcionesPorEtiqueta(b, kTipos).Valores, o.Valores);
    // After the threshold changes, the dialog no longer finds the four type lines; the engine
    // reads them by position all the same.
    EtiquetasTipos otras = kTipos;
    otras.QVT = QString::fromUtf8("CORVANTA <= 6.000 €");
    EXPECT_EQ(LeerOpcionesPorEtiqueta(b, otras)[OpcionesImportacion::QVT], "");
    // By label: a later line wins, other lines are ignored.
    EXPECT_EQ(LeerOpcionesPorEtiqueta(Crlf({"otros = A", "x = y", "OTROS = B"}), kTipos)[OpcionesImportacion::Otros], "B");

    // Eleven lines: the eleventh is ignored; eight: options 8 and 9 stay empty; none: all empty.
    const QStringList once = {"a = .", "b = 0", "c = 1", "d = 2", "e = 3", "f = 4", "g = 5", "h = 6", "i = 7", "j = 8", "k = 9"};
    // The engine reads at most ten lines: with eleven, o11[9] is "8" from the tenth line and
    // LineasLeidas stays 10.
    const OpcionesImportacion o11 = LeerOpcionesMotor(Crlf(once), "o.opc");
    EXPECT_EQ(o11[9], "8");
    EXPECT_EQ(o11.LineasLeidas, 10);
    const OpcionesImportacion o8 = LeerOpcionesMotor(Crlf(once.mid(0, 8)), "o.opc");
    EXPECT_EQ(o8[7], "6");
    EXPECT_EQ(o8[8], "");
    EXPECT_EQ(o8[9], "");
    const OpcionesImportacion o0 = LeerOpcionesMotor({}, "o.opc");
    EXPECT_EQ(o0.LineasLeidas, 0);
    EXPECT_EQ(o0[0], "");

    QTemporaryDir dir;
    // A missing file reads as no lines instead of raising an error.
    EXPECT_EQ(LeerOpcionesMotorFichero(dir.filePath("no.opc")).LineasLeidas, 0);
    GuardarOpciones(dir.filePath("o.opc"), o, kTipos);
    EXPECT_EQ(LeerOpcionesMotorFichero(dir.filePath("o.opc")).Valores, o.Valores);
}

TEST(FormatoOpciones, MotorRechazaOpcionesMalFormadas) {
    struct Caso {
        QStringList lineas;
        const char* error;
    };
    const Caso casos[] = {
        {{"Separador Decimal = ,", "Numero de decimales 2"},
         "5: Fichero \"o.opc\", línea 2: a la línea de opciones le falta \"=\"."},
        {{"Separador Decimal = ;"}, "5: Fichero \"o.opc\", línea 1: el separador decimal debe ser \".\", \",\" o un blanco."},
        {{"Separador Decimal = "}, "5: Fichero \"o.opc\", línea 1: el separador decimal debe ser \".\", \",\" o un blanco."},
        {{"Separador Decimal = ,,"}, "5: Fichero \"o.opc\", línea 1: el separador decimal debe ser \".\", \",\" o un blanco."},
        // With a blank separator the amounts carry implied decimals: their number must be a
        // whole number, or no amount of the file could be read.
        {{"Separador Decimal =  ", "Numero de decimales = dos"},
         "13: Fichero \"o.opc\", línea 2: el número de decimales no es un número entero."},
        {{"Separador Decimal =  "}, "13: Fichero \"o.opc\", línea 2: el número de decimales no es un número entero."},
        {{"Separador Decimal =  ", "Numero de decimales = 2,5"},
         "13: Fichero \"o.opc\", línea 2: el número de decimales no es un número entero."},
        {{"Separador Decimal =  ", "Numero de decimales =  "},
         "13: Fichero \"o.opc\", línea 2: el número de decimales no es un número entero."},
        {{"Separador Decimal = ,", "Numero de decimales = dos"}, ""},
        {{"Separador Decimal =  ", "Numero de decimales = 2"}, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ErrorDe([&] { LeerOpcionesMotor(Crlf(c.lineas), "o.opc"); }), QString::fromUtf8(c.error))
            << c.lineas.join('|').toStdString();
}

// RutaOpciones replaces a final ".sec", whatever its case, with ".opc". It leaves dots in folder
// names alone and appends ".opc" to any other name.
TEST(FormatoOpciones, NombreDelFicheroDeOpciones) {
    EXPECT_EQ(RutaOpciones("/datos/plantilla.sec"), "/datos/plantilla.opc");
    EXPECT_EQ(RutaOpciones("/datos/PLANTILLA.SEC"), "/datos/PLANTILLA.opc");
    EXPECT_EQ(RutaOpciones("/datos.sec/v1.sec/plantilla.sec"), "/datos.sec/v1.sec/plantilla.opc");
    EXPECT_EQ(RutaOpciones("/datos.sec/plantilla"), "/datos.sec/plantilla.opc");
    EXPECT_EQ(RutaOpciones("/datos/plantilla.sec.txt"), "/datos/plantilla.sec.txt.opc");
    EXPECT_EQ(RutaOpciones("plantilla.sec"), "plantilla.opc");
}
