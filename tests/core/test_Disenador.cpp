// The template designer without its window: keys, the database field tree, the association
// rules, the line-type table, the buttons and the trees (reading and writing templates and
// options is in test_DisenadorPlantillas.cpp, replacing a template all or nothing in
// test_SustitucionPlantilla.cpp).
#include "support/DisenadorPrueba.h"
#include "support/ImprimirQString.h"
#include "support/TestDb.h"

#include "app/Globals.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/designer/ArbolCamposBD.h"
#include "seqimport/designer/DisenadorPlantilla.h"
#include "seqimport/designer/DocumentoUsuario.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

using namespace DisenadorPrueba;


// A field key has the shape LINE|number/Name=from,size,TYPE, with the associated column as an
// optional fourth part. A line key is NAME=value,from,size with an optional @value2,from2,size2#
// part. QuitaCampo returns a field key without its association, or empty when it has none;
// PreparaClaveCampo drops everything up to the '/'.
TEST(Disenador, AyudantesDeClaves) {
    EXPECT_EQ(QuitaCampo("DET|3/Importe=20,10,NUMERICO,[4-Talones].Importe"), "DET|3/Importe=20,10,NUMERICO");
    EXPECT_EQ(QuitaCampo("DET|3/Importe=20,10,NUMERICO"), "");
    EXPECT_EQ(PreparaClaveCampo("DET|3/Importe=20,10,NUMERICO"), "Importe=20,10,NUMERICO");
    EXPECT_EQ(PreparaClaveCampo("DET|/Importe=20,10,NUMERICO,[4-Talones].Importe"), "Importe=20,10,NUMERICO,[4-Talones].Importe");
    struct {
        const char* linea;
        const char* tipo;
        const char* queda;
    } tipos[] = {{"CAB=01,1,2/Cabecera<3>0\\", "Cabecera<3>0", "CAB=01,1,2"},
                 {"CAB=01,1,2@X,10,1#/Linea<0>2\\", "Linea<0>2", "CAB=01,1,2@X,10,1#"},
                 {"SIN=01,1,2", "", "SIN=01,1,2"}};
    for (const auto& t : tipos) {
        QString l = QString::fromLatin1(t.linea);
        EXPECT_EQ(ClavesPlantilla::GetTipoLinea(l), QString::fromLatin1(t.tipo)) << t.linea;
        EXPECT_EQ(l, QString::fromLatin1(t.queda));
    }
    QString mala = QStringLiteral("CAB=01,1,2/Cabecera<3>0");
    EXPECT_THROW(ClavesPlantilla::GetTipoLinea(mala), AppError);
    // A field-tree key n-Table/k*Column becomes the [n-Table].Column form stored in field keys;
    // ConseguircampoAsociado reads that form back from a key's fourth part and gives empty when it
    // is absent.
    EXPECT_EQ(ConsigueCampo("6-Clientes/1*Nombre"), "[6-Clientes].Nombre");
    EXPECT_EQ(ConsigueCampo("3-Cuentas_Cliente/20*Entidad"), "[3-Cuentas_Cliente].Entidad");
    EXPECT_EQ(ConseguircampoAsociado("DET|3/Importe=20,10,NUMERICO,[4-Talones].Importe"), "[4-Talones].Importe");
    EXPECT_EQ(ConseguircampoAsociado("Importe=20,10,NUMERICO"), "");
    EXPECT_EQ(ConseguircampoAsociado(""), "");
    // The second key is written only when its from and size are set too; with the value alone it
    // is left out.
    EXPECT_EQ(ClaveLinea({"CABECERA", "01", "1", "2", "", "", ""}), "CABECERA=01,1,2");
    EXPECT_EQ(ClaveLinea({"CABECERA", "01", "1", "2", "X", "10", "1"}), "CABECERA=01,1,2@X,10,1#");
    EXPECT_EQ(ClaveLinea({"CABECERA", "01", "1", "2", "X", "", ""}), "CABECERA=01,1,2");
    const DatosLinea d = LeerClaveLinea("CABECERA=01,1,2@X,10,1#");
    EXPECT_EQ(d.valor2 + d.desde2 + d.tamano2, "X101");
    EXPECT_EQ(LeerClaveLinea("CABECERA=01,1,2").tamano, "2");
}

// Each of these characters delimits a part of the keys above, and a true return means the text is
// refused. A colon passes in a line's text but not in a field description, where the field tree
// joins names with " : ".
TEST(Disenador, EntradaSegura) {
    for (const char* malo : {"A=B", "A,B", "A|B", "A/B", "A@B", "A#B", "A[B", "A\\B", "A<B", "A>B"}) {
        EXPECT_TRUE(ComprobarTextoLinea(QString::fromLatin1(malo), "Descripción", "txtDescripcion")) << malo;
        EXPECT_TRUE(ComprobarDescripcionCampo(QString::fromLatin1(malo), "txtDescripcion")) << malo;
    }
    EXPECT_FALSE(ComprobarTextoLinea("Cabecera 1", "Descripción", "txtDescripcion"));
    EXPECT_FALSE(ComprobarTextoLinea("A:B", "Descripción", "txtDescripcion"));
    EXPECT_TRUE(ComprobarDescripcionCampo("A:B", "txtDescripcion"));
}

TEST(Disenador, ArbolDeCamposDelEsquemaReal) {
    ArbolClaves a;
    EXPECT_TRUE(ArbolCamposBD::Rellenar(a, CatalogoReal()).isEmpty());
    const QByteArray esperado = Leer(Datos("arbol_campos.txt"));
    // With VENTALIO_REGENERAR set, the expected dump is first rewritten from the current tree, so
    // the comparison then holds by construction.
    if (qEnvironmentVariableIsSet("VENTALIO_REGENERAR")) Escribir(Datos("arbol_campos.txt"), VolcadoArbol(a).toUtf8());
    EXPECT_EQ(VolcadoArbol(a).toUtf8(), esperado);
}

TEST(Disenador, ArbolDeCamposRaro) {
    // A table with three account columns after another account: the repeated keys of the
    // credit set are reported once and skipped; the build goes on.
    auto texto20 = [](const char* n) { return CampoEsquema{QString::fromLatin1(n), 10, 20}; };
    CatalogoEsquema c({{QStringLiteral("sqlite_sequence"), {}},
                       {QStringLiteral("Cuentas_Cliente"), {texto20("Cuenta")}},
                       {QStringLiteral("Clientes"), {texto20("Cuenta1"), texto20("Cuenta2"), {QStringLiteral("Email"), 10, 62}}},
                       {QStringLiteral("MultiReferencia"), {{QStringLiteral("Posicion"), 7, 8}}}});
    ArbolClaves a;
    const QStringList errores = ArbolCamposBD::Rellenar(a, c);
    EXPECT_EQ(errores.size(), 4);  // the four parts of the second credit set, each once
    // Table numbers follow the catalogue list, with sqlite_sequence as 0; column numbers follow
    // each column list. An account's parts take numbers from 20 (Entidad 20, DC 22, Cuenta 23 in
    // the keys used later).
    EXPECT_GE(a.Buscar("2-Clientes/2*Email"), 0);
    EXPECT_GE(a.Buscar("1-Cuentas_Cliente/20*Entidad"), 0);
    // A reference table stored as "MultiReferencia" keeps its name and gets no sign field;
    // its first column is offered.
    const int ref = a.Buscar("3-MultiReferencia");
    ASSERT_GE(ref, 0);
    EXPECT_EQ(a.N(ref).texto, "MultiReferencia");
    EXPECT_EQ(a.Hijos(ref).size(), 1);
}

TEST(Disenador, TiposYTamanosDeLaBase) {
    struct {
        const char* declarado;
        int tipo;
        int tamano;
        const char* texto;
    } casos[] = {{"VARCHAR(50)", 10, 50, "ALFANUMERICO"}, {"DOUBLE", 7, 8, "NUMERICO"}, {"DATETIME", 8, 8, "FECHA"},
                 {"BIT", 1, 1, ""},  {"SMALLINT", 3, 2, "NUMERICO"}, {"INTEGER", 4, 4, "NUMERICO"},
                 {"TEXT", 12, 0, "Desconocido"}, {"CURRENCY", 5, 8, ""}};
    for (const auto& c : casos) {
        // TipoDeclarado gives the type code and size for a declared SQL type. BuscaTipos gives the
        // designer's type text: empty for BIT and CURRENCY, Desconocido for TEXT.
        const CampoEsquema e = CatalogoEsquema::TipoDeclarado("x", QString::fromLatin1(c.declarado));
        EXPECT_EQ(e.tipo, c.tipo) << c.declarado;
        EXPECT_EQ(e.tamano, c.tamano) << c.declarado;
        EXPECT_EQ(ArbolCamposBD::BuscaTipos(e.tipo), QString::fromLatin1(c.texto)) << c.declarado;
    }
    // The click shows 13 for a double, the marking of a template 12; account parts and the sign.
    QString tam, tipo;
    ASSERT_TRUE(ArbolCamposBD::TamanoYTipo(CatalogoReal(), "12-Talones/7*Importe", false, tam, tipo));
    EXPECT_EQ(tam + tipo, "13NUMERICO");
    ArbolCamposBD::TamanoYTipo(CatalogoReal(), "12-Talones/7*Importe", true, tam, tipo);
    EXPECT_EQ(tam, "12");
    ArbolCamposBD::TamanoYTipo(CatalogoReal(), "2-Cuentas_Cliente/23*Cuenta", false, tam, tipo);
    // The account number part reports size 10 with the type written as Numerico, a different text
    // from the NUMERICO of plain numeric columns.
    EXPECT_EQ(tam + tipo, "10Numerico");
    ArbolCamposBD::TamanoYTipo(CatalogoReal(), "2-Cuentas_Cliente/22*DC", false, tam, tipo);
    EXPECT_EQ(tam, "2");
    ArbolCamposBD::TamanoYTipo(CatalogoReal(), "7-Multireferencia/5*Signo_Importe", false, tam, tipo);
    EXPECT_EQ(tam + tipo, "1ALFANUMERICO");
    ArbolCamposBD::TamanoYTipo(CatalogoReal(), "12-Talones/5*FecVto", false, tam, tipo);
    EXPECT_EQ(tipo, "FECHA");
}

TEST(Disenador, LineasYCampos) {
    Montaje m;
    const int cab = m.Linea("CABECERA");
    ASSERT_GE(cab, 0);
    EXPECT_EQ(m.d.trwLineas.N(cab).texto, "CABECERA");
    // The same key twice is refused; the same description with another value is accepted.
    EXPECT_TRUE(m.d.AnadirLineaArbol({"CABECERA", "01", "1", "2", "", "", ""}));
    EXPECT_FALSE(m.d.AnadirLineaArbol({"CABECERA", "02", "1", "2", "", "", ""}));
    EXPECT_EQ(m.d.trwLineas.Hijos(-1).size(), 2);
    const int imp = m.Campo(cab, "Importe", "20", "10", "NUMERICO");
    // The number after '|' is the line value passed with the field; it becomes 4 below once
    // datos.Linea changes and the line re-keys its fields.
    EXPECT_EQ(m.d.trwLineas.N(imp).clave, "CABECERA|3/Importe=20,10,NUMERICO");
    EXPECT_EQ(m.d.trwLineas.N(imp).imagen, 2);
    // Adding the same field to the same line again is refused.
    EXPECT_TRUE(m.d.AnadirCampoArbol(m.d.trwLineas.N(cab).clave, "CABECERA", "3", {"Importe", "20", "10", "NUMERICO", {}}));

    // Clicking a field and a line: the labels.
    m.d.ClickCelda(3, 12);
    m.d.ClickLinea(imp);
    EXPECT_EQ(m.d.datos.Linea, "");
    EXPECT_EQ(m.d.datos.Valor, "0");
    EXPECT_FALSE(m.d.datos.ValorHabilitado);
    EXPECT_EQ(m.d.datos.Desde + "/" + m.d.datos.Tamano + "/" + m.d.datos.Tipo, "20/10/NUMERICO");
    m.d.datos.Linea = "7";
    m.d.ClickLinea(cab);
    EXPECT_EQ(m.d.datos.Linea, "7");
    EXPECT_EQ(m.d.datos.Tipo, "");
    EXPECT_TRUE(m.d.botones.Borrar && m.d.botones.Modificar && m.d.botones.AltaCampo);

    // A changed line keeps the add-time rule for its second key, and re-keys its fields.
    EXPECT_FALSE(m.d.ModificarLineaArbol({"DET", "01", "1", "2", "X", "", ""}));
    EXPECT_EQ(m.d.trwLineas.N(cab).clave, "DET=01,1,2");
    m.d.datos.Linea = "4";
    // RefrescaDatosCampo re-keys each field under the new line name with the current datos.Linea,
    // so CABECERA|3 becomes DET|4.
    EXPECT_FALSE(m.d.RefrescaDatosCampo("DET=01,1,2", "DET"));
    EXPECT_EQ(m.d.trwLineas.N(imp).clave, "DET|4/Importe=20,10,NUMERICO");
}

TEST(Disenador, ReglasDeAsociacion) {
    Montaje m;
    const int l = m.Linea("DET");
    const int grande = m.Campo(l, "Nombre", "3", "40", "ALFANUMERICO");
    // Size: 41 > 40 (Clientes.Nombre is VARCHAR(40)); type: NUMERICO against text.
    const int mal = m.Campo(l, "Largo", "3", "41", "ALFANUMERICO");
    // Asociar returns a title and text on refusal and nothing on success; a refused association
    // leaves mblnCambios false.
    auto r = m.Asociar(mal, "1-Clientes/1*Nombre");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, "No se pueden asociar los campos.\r\nEl campo de la plantilla no puede ser mayor que el de la Base de datos");
    EXPECT_EQ(r->titulo, "Asociacion de datos");
    const int num = m.Campo(l, "Num", "3", "5", "NUMERICO");
    r = m.Asociar(num, "1-Clientes/1*Nombre");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->texto.endsWith("Los tipos de dato son distintos"));
    EXPECT_FALSE(m.d.mblnCambios);
    // A date field goes with a date column; a numeric one with the account number part.
    const int fecha = m.Campo(l, "Vto", "10", "8", "FECHA_DDMMAAAA");
    EXPECT_FALSE(m.Asociar(fecha, "12-Talones/5*FecVto"));
    const int cta = m.Campo(l, "Cta", "30", "10", "NUMERICO");
    EXPECT_FALSE(m.Asociar(cta, "2-Cuentas_Cliente/23*Cuenta"));
    // An accepted association is stored as the key's fourth part and marks the designer as
    // changed.
    EXPECT_EQ(m.d.trwLineas.N(cta).clave, "DET|3/Cta=30,10,NUMERICO,[2-Cuentas_Cliente].Cuenta");
    EXPECT_TRUE(m.d.mblnCambios);
    // Capacity: Clientes.Nombre is 40 wide (over 36): two fields, 2 -> 5 -> 3.
    EXPECT_FALSE(m.Asociar(grande, "1-Clientes/1*Nombre"));
    const int nombre = NodoCampo(m.d, "1-Clientes/1*Nombre");
    // In the field tree, image 2 means no template field, 5 means room for another and 3 means
    // full. The label lists each associated field name after " : ".
    EXPECT_EQ(m.d.trwCampos.N(nombre).imagen, 5);
    const int otro = m.Campo(l, "Nombre2", "3", "20", "ALFANUMERICO");
    EXPECT_FALSE(m.Asociar(otro, "1-Clientes/1*Nombre"));
    EXPECT_EQ(m.d.trwCampos.N(nombre).imagen, 3);
    EXPECT_EQ(m.d.trwCampos.N(nombre).texto, "Nombre : Nombre : Nombre2");
    // Referencia is 12 wide: one field only.
    const int ref = m.Campo(l, "Ref", "50", "12", "ALFANUMERICO");
    EXPECT_FALSE(m.Asociar(ref, "1-Clientes/2*Referencia"));
    EXPECT_EQ(m.d.trwCampos.N(NodoCampo(m.d, "1-Clientes/2*Referencia")).imagen, 3);
}

// A 36-wide text column is full after one five-wide field (image 3), while a 37-wide one takes a
// second (5, then 3). The limit therefore depends on the column width, not on the summed field
// sizes.
TEST(Disenador, Capacidad36Contra37) {
    CatalogoEsquema c({{QStringLiteral("Clientes"),
                        {{QStringLiteral("IdCliente"), 10, 12}, {QStringLiteral("A36"), 10, 36}, {QStringLiteral("A37"), 10, 37}}}});
    for (const auto& [columna, imagenes] : {std::pair{QStringLiteral("A36"), QList<int>{3}}, std::pair{QStringLiteral("A37"), QList<int>{5, 3}}}) {
        DisenadorPlantilla d(c);
        d.Cargar();
        d.AnadirLineaArbol({"L", "1", "1", "1", "", "", ""});
        const int linea = d.trwLineas.Buscar("L=1,1,1");
        // IdCliente is column 0, so A36 is key 1 and A37 is key 2 under table 0.
        const int bd = d.trwCampos.Buscar("0-Clientes/" + QString::number(columna == "A36" ? 1 : 2) + "*" + columna);
        QList<int> vistas;
        for (int k = 0; k < imagenes.size(); ++k) {
            d.AnadirCampoArbol("L=1,1,1", "L", "1", {"F" + QString::number(k), "1", "5", "ALFANUMERICO", {}});
            // Each new field is selected, then the column, so Asociar works on that pair.
            d.ClickLinea(d.trwLineas.Hijos(linea).last());
            d.ClickCampo(bd);
            EXPECT_FALSE(d.Asociar());
            vistas << d.trwCampos.N(bd).imagen;
        }
        EXPECT_EQ(vistas, imagenes) << columna.toStdString();
    }
}

TEST(Disenador, TiposDeLinea) {
    Montaje m;
    const int l = m.Linea("L");
    // Reads the line's row as kind<header count>detail count, or (ninguna) when no row has its
    // text.
    auto fila = [&] {
        for (const FilaTipoLinea& f : m.d.astrTiposLinea)
            if (f.texto == "L") return f.tipo + "<" + f.cabecera + ">" + f.detalle;
        return QStringLiteral("(ninguna)");
    };
    const int desc = m.Campo(l, "Desc", "1", "10", "ALFANUMERICO");
    const int imp = m.Campo(l, "Imp", "1", "10", "NUMERICO");
    const int cod = m.Campo(l, "Cod", "1", "4", "ALFANUMERICO");
    const int cli = m.Campo(l, "Cli", "1", "12", "ALFANUMERICO");
    // In this trace Remesas columns count as header and the others as detail. Descripcion gives
    // Cabecera<1> with the detail count still empty; CodDoc and Importe give Linea<1>1 and
    // Linea<1>2; FEmision gives Cabecera<2>2; IdCliente gives Linea<2>3.
    EXPECT_FALSE(m.Asociar(desc, "10-Remesas/2*Descripcion"));
    EXPECT_EQ(fila(), "Cabecera<1>");
    EXPECT_FALSE(m.Asociar(cod, "12-Talones/3*CodDoc"));
    EXPECT_EQ(fila(), "Linea<1>1");
    EXPECT_FALSE(m.Asociar(imp, "7-Multireferencia/4*Importe"));
    EXPECT_EQ(fila(), "Linea<1>2");
    // A detail field on a line that became a header line adds to its detail count.
    const int fem = m.Campo(l, "Fem", "1", "8", "FECHA_DDMMAAAA");
    EXPECT_FALSE(m.Asociar(fem, "10-Remesas/4*FEmision"));
    EXPECT_EQ(fila(), "Cabecera<2>2");
    EXPECT_FALSE(m.Asociar(cli, "1-Clientes/0*IdCliente"));
    EXPECT_EQ(fila(), "Linea<2>3");
    // Dissociating: the kind follows the counts.
    for (int campo : {cod, imp, cli}) {
        m.d.ClickLinea(campo);
        m.d.Desasociar();
    }
    // Removing the three detail fields leaves the detail count at 0, not empty; removing the last
    // two empties the whole row.
    EXPECT_EQ(fila(), "Cabecera<2>0");
    for (int campo : {desc, fem}) {
        m.d.ClickLinea(campo);
        m.d.Desasociar();
    }
    EXPECT_EQ(fila(), "<>");
    // A line with no association is written to the template as type Nula.
    EXPECT_EQ(m.d.RellenarFichero().Lineas.first().Tipo, "Nula");
}

TEST(Disenador, ActivaBoton) {
    CatalogoEsquema c({{QStringLiteral("Clientes"), {{QStringLiteral("Corto"), 10, 10}, {QStringLiteral("Largo"), 10, 40}}}});
    struct {
        int imgL;
        const char* textoL;
        int imgD;
        const char* textoD;
        const char* tamano;
        bool asociar, desasociar;
    } casos[] = {
        {2, "A", 2, "Corto", "10", true, false},
        {3, "A", 3, "Corto : A", "10", false, true},
        {3, "A", 3, "Corto : B", "10", false, false},
        {3, "B", 3, "Largo : A : B", "40", false, true},
        {3, "C", 3, "Largo : A : B", "40", true, true},  // no change from the start state
        {3, "A", 5, "Largo : A", "40", false, true},
        {2, "A", 3, "Corto : B", "10", false, false},
        {2, "A", 5, "Largo : B", "40", true, false},
    };
    // Each row sets both trees and the size label directly, then asks ActivaBoton about the line
    // field L and the column D.
    for (const auto& k : casos) {
        DisenadorPlantilla d(c);
        d.Cargar();
        d.trwLineas.Anadir({}, "L=1,1,1", "L", 1);
        const int L = d.trwLineas.Anadir("L=1,1,1", "L|/x=1,1,ALFANUMERICO", QString::fromLatin1(k.textoL), k.imgL);
        const int D = d.trwCampos.Buscar("0-Clientes/0*Corto");
        d.trwCampos.FijarImagen(D, k.imgD);
        d.trwCampos.FijarTexto(D, QString::fromLatin1(k.textoD));
        d.lblTamano = QString::fromLatin1(k.tamano);
        // Both buttons start on, so a row where ActivaBoton sets neither (the one marked no
        // change) shows true for both.
        d.botones.Asociar = d.botones.Desasociar = true;
        d.ActivaBoton(L, D);
        EXPECT_EQ(d.botones.Asociar, k.asociar) << k.textoL << " / " << k.textoD;
        EXPECT_EQ(d.botones.Desasociar, k.desasociar) << k.textoL << " / " << k.textoD;
    }
}

// Removing Imp from "Nombre : Importe : Imp" must take the whole part and leave Importe intact.
// The image goes from 3 to 5 as room returns, and to 2 once no field is left.
TEST(Disenador, QuitarUnCampoDeUnTextoPorPartesEnteras) {
    Montaje m;
    const int l = m.Linea("L");
    const int a = m.Campo(l, "Importe", "1", "10", "ALFANUMERICO");
    const int b = m.Campo(l, "Imp", "1", "10", "ALFANUMERICO");
    EXPECT_FALSE(m.Asociar(a, "1-Clientes/1*Nombre"));
    EXPECT_FALSE(m.Asociar(b, "1-Clientes/1*Nombre"));
    const int nombre = NodoCampo(m.d, "1-Clientes/1*Nombre");
    EXPECT_EQ(m.d.trwCampos.N(nombre).texto, "Nombre : Importe : Imp");
    m.d.ClickLinea(b);
    m.d.Desasociar();
    EXPECT_EQ(m.d.trwCampos.N(nombre).texto, "Nombre : Importe");
    EXPECT_EQ(m.d.trwCampos.N(nombre).imagen, 5);
    m.d.ClickLinea(a);
    m.d.Desasociar();
    EXPECT_EQ(m.d.trwCampos.N(nombre).texto, "Nombre");
    EXPECT_EQ(m.d.trwCampos.N(nombre).imagen, 2);
}

TEST(Disenador, BorrarUnaLineaConCampoAsociado) {
    Montaje m;
    const int l = m.Linea("L");
    m.Campo(l, "A", "1", "5", "ALFANUMERICO");
    const int b = m.Campo(l, "B", "1", "5", "ALFANUMERICO");
    m.Campo(l, "C", "1", "5", "ALFANUMERICO");
    EXPECT_FALSE(m.Asociar(b, "1-Clientes/2*Referencia"));
    const int ref = NodoCampo(m.d, "1-Clientes/2*Referencia");
    EXPECT_EQ(m.d.trwCampos.N(ref).imagen, 3);
    // The level last clicked is stale (the window became active again): the current node's
    // own level decides.
    m.d.ClickLinea(l);
    // Activada followed by a level of 1 simulates a stale last-click level; PreguntaBorrar must
    // still ask about a line because the current node is one.
    m.d.Activada();
    m.d.mintNivelLineas = 1;
    ASSERT_EQ(m.d.PreguntaBorrar(), QStringLiteral("¿Desea borrar esta línea?"));
    m.d.mblnCambios = false;
    // With false the tree keeps its four nodes (the line and its three fields), yet mblnCambios is
    // set. With true all four go: the associated column returns to its bare name and image 2, the
    // line's kind row is blanked, and every button turns off.
    m.d.Borrar(false);
    EXPECT_TRUE(m.d.mblnCambios);
    EXPECT_EQ(m.d.trwLineas.Cuenta(), 4);
    m.d.Borrar(true);
    EXPECT_EQ(m.d.trwLineas.Cuenta(), 0);
    EXPECT_EQ(m.d.trwCampos.N(ref).imagen, 2);
    EXPECT_EQ(m.d.trwCampos.N(ref).texto, "Referencia");
    EXPECT_EQ(m.d.astrTiposLinea.last(), (FilaTipoLinea{"L", "", "", ""}));
    EXPECT_FALSE(m.d.botones.Modificar || m.d.botones.Borrar || m.d.botones.AltaCampo || m.d.botones.Asociar ||
                 m.d.botones.Desasociar);
}

// After a deletion the frame "Datos" shows the node then current, as a click shows it, and
// nothing once the tree is empty: never what was deleted.
TEST(Disenador, TrasBorrarLosDatosNoMuestranLoBorrado) {
    // Joins the description, from and size shown in the frame into one text for comparison.
    auto descripcion = [](const DisenadorPlantilla& d) { return (d.datos.Descripcion + "/" + d.datos.Desde + "/" + d.datos.Tamano).toStdString(); };
    Montaje m;
    ASSERT_FALSE(m.d.AnadirLineaArbol({"L", "01", "1", "2", "X", "10", "1"}));  // with a second key
    const int l = m.d.trwLineas.Buscar("L=01,1,2@X,10,1#");
    const int a = m.Campo(l, "A", "3", "5", "ALFANUMERICO");
    const int b = m.Campo(l, "B", "10", "4", "ALFANUMERICO");
    EXPECT_FALSE(m.Asociar(b, "1-Clientes/2*Referencia"));
    m.d.ClickLinea(b);
    ASSERT_EQ(descripcion(m.d), "B/10/4");
    m.d.Borrar(true);  // an associated field
    // Deleting B makes A current and the frame shows A. Deleting A makes the line current, shown
    // with its second value. Deleting the line leaves the empty form with from and size at 1.
    EXPECT_EQ(m.d.trwLineas.Seleccionado(), a);
    EXPECT_EQ(descripcion(m.d), "A/3/5");
    m.d.ClickLinea(a);
    m.d.Borrar(true);  // the last field: its line is current
    EXPECT_EQ(m.d.trwLineas.Seleccionado(), l);
    EXPECT_EQ(descripcion(m.d), "L/1/2");
    EXPECT_EQ(m.d.datos.Valor2, "X");
    m.d.Borrar(true);  // the only line
    EXPECT_EQ(m.d.trwLineas.Cuenta(), 0);
    EXPECT_EQ(descripcion(m.d), "/1/1");
    EXPECT_EQ((m.d.datos.Valor + m.d.datos.Valor2 + m.d.datos.Desde2 + m.d.datos.Tamano2).toStdString(), "");
}

TEST(Disenador, ElDialogoDeCampoDevuelveSuAsociacion) {
    Montaje m;
    const int l = m.Linea("L");
    const int f = m.Campo(l, "Ref", "1", "12", "ALFANUMERICO");
    EXPECT_FALSE(m.Asociar(f, "1-Clientes/2*Referencia"));
    m.d.ClickLinea(f);
    // EnviaDatosCampo gives the selected field's data, including its association text.
    const auto campo = m.d.EnviaDatosCampo();
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->datos.asociacion, "[1-Clientes].Referencia");
    EXPECT_EQ(m.d.trwLineas.N(f).imagen, 2);
    // Whatever database node is now selected, the association named by the key comes back.
    m.d.ClickCampo(NodoCampo(m.d, "12-Talones/3*CodDoc"));
    m.d.datos.Tamano = "99";
    // Reasociar uses the association named in the key, not the CodDoc node now selected. The key
    // keeps size 12 although datos.Tamano says 99, and CodDoc stays at image 2.
    EXPECT_FALSE(m.d.Reasociar(campo->datos.asociacion, true));
    EXPECT_EQ(m.d.trwLineas.N(f).clave, "L|3/Ref=1,12,ALFANUMERICO,[1-Clientes].Referencia");
    EXPECT_EQ(m.d.trwCampos.N(NodoCampo(m.d, "1-Clientes/2*Referencia")).texto, "Referencia : Ref");
    EXPECT_EQ(m.d.trwCampos.N(NodoCampo(m.d, "12-Talones/3*CodDoc")).imagen, 2);
}

TEST(Disenador, FicheroDeMuestra) {
    DocumentoUsuario doc;
    // CRLF, LF and CR each end a line, giving ab, cd, ef, and gh followed by byte 0x80, which
    // decodes as €. Celda takes a 1-based line and column and returns empty past either end.
    doc.CargarBytes(QByteArray("ab\r\ncd\nef\rgh\x80"));
    EXPECT_EQ(doc.Lineas(), 4);
    EXPECT_EQ(doc.Celda(1, 2), "b");
    EXPECT_EQ(doc.Celda(3, 1), "e");
    EXPECT_EQ(doc.Celda(4, 3), QString::fromUtf8("€"));
    EXPECT_EQ(doc.Celda(4, 4), "");
    EXPECT_EQ(doc.Celda(5, 1), "");
    doc.CargarBytes(QByteArray("\r\n\r\n"));
    EXPECT_EQ(doc.Lineas(), 2);
    // LF followed by CR counts as two line ends, giving x, an empty line, y and z.
    doc.CargarBytes(QByteArray("x\n\ry\rz\r"));  // LF then CR: two line ends
    EXPECT_EQ(doc.Lineas(), 4);
    EXPECT_EQ(doc.Linea(2) + "|" + doc.Linea(3) + "|" + doc.Linea(4), "|y|z");
    doc.CargarBytes({});
    EXPECT_EQ(doc.Lineas(), 0);
    // 100,000 lines: the last one is there, and its last position past column 150.
    QByteArray grande;
    // Each line holds its number padded to eight digits; the last also gets 200 Z, making it 208
    // wide.
    for (int i = 1; i <= 100000; ++i) grande += QByteArray::number(i).rightJustified(8, '0') + (i == 100000 ? QByteArray(200, 'Z') : QByteArray()) + "\r\n";
    doc.CargarBytes(grande);
    EXPECT_EQ(doc.Lineas(), 100000);
    EXPECT_EQ(doc.Linea(100000).left(8), "00100000");
    EXPECT_EQ(doc.Celda(100000, 208), "Z");
    EXPECT_EQ(doc.AnchoMaximo(), 208);
}

TEST(Disenador, RecursosDeLaImportacionSecuencialUnaVezCadaUno) {
    // The run dialog and the designer share the title and the general error message; the two
    // tables of the folder define every number once.
    QHash<QString, QString> vistos;
    for (const char* tabla : {"RecursosImportSecuencial.inc", "RecursosDisenador.inc"}) {
        const QString ruta = QStringLiteral(VENTALIO_SOURCE_DIR "/src/seqimport/") + QLatin1String(tabla);
        const QStringList lineas = QString::fromUtf8(Leer(ruta)).split(QLatin1Char('\n'));
        ASSERT_GT(lineas.size(), 3) << ruta.toStdString();
        for (const QString& l : lineas) {
            if (!l.startsWith(QLatin1Char('{'))) continue;
            // The number sits between '{' and the first comma, so a line "{1000,..." gives 1000.
            // The hash records which table defined each number, so a repeat names both tables.
            const QString numero = l.mid(1, l.indexOf(QLatin1Char(',')) - 1);
            EXPECT_FALSE(vistos.contains(numero)) << numero.toStdString() << " in " << tabla << " and "
                                                  << vistos.value(numero).toStdString();
            vistos.insert(numero, QLatin1String(tabla));
        }
    }
    EXPECT_EQ(Recurso(1000), QStringLiteral("Importación Secuencial"));
    EXPECT_EQ(Recurso(1007), QStringLiteral("Descripción:"));
    EXPECT_EQ(Recurso(1066), QStringLiteral("Se produjo el siguiente error: Error "));
}

TEST(Disenador, PlegarUnNodoQueContieneLaSeleccionLaLlevaAEl) {
    // The tree control moves the selection to a node folded over it; the folding rule then
    // sees a line (or a table) and disables both association commands.
    Montaje m;
    const int linea = m.Linea(QStringLiteral("DET"));
    const int campo = m.Campo(linea, QStringLiteral("Nombre"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("ALFANUMERICO"));
    const int otraLinea = m.Linea(QStringLiteral("OTRA"));
    const int bd = NodoCampo(m.d, QStringLiteral("-Clientes/1*Nombre"));
    ASSERT_GE(bd, 0);
    // Selects the column, then the field, leaving Asociar on; the ASSERT inside the lambda returns
    // only from the lambda.
    auto preparar = [&] {
        m.d.ClickCampo(bd);
        m.d.ClickLinea(campo);
        ASSERT_TRUE(m.d.botones.Asociar);
    };
    preparar();
    m.d.ColapsoLinea(otraLinea);  // the selection is not inside: nothing changes
    EXPECT_EQ(m.d.trwLineas.Seleccionado(), campo);
    EXPECT_TRUE(m.d.botones.Asociar);
    // Collapsing the field's own line moves the selection onto the line, and that disables both
    // commands.
    m.d.ColapsoLinea(linea);
    EXPECT_EQ(m.d.trwLineas.Seleccionado(), linea);
    EXPECT_FALSE(m.d.botones.Asociar);
    EXPECT_FALSE(m.d.botones.Desasociar);

    preparar();
    // The column's parent is its table; collapsing the table moves the field-tree selection there.
    const int tabla = m.d.trwCampos.N(bd).padre;
    m.d.ColapsoCampo(tabla);
    EXPECT_EQ(m.d.trwCampos.Seleccionado(), tabla);
    EXPECT_FALSE(m.d.botones.Asociar);
    EXPECT_FALSE(m.d.botones.Desasociar);
}
