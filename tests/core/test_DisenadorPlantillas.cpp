// The designer's files: templates and options written and read again the same, the edits
// whose result must open again identically, refusals that change nothing, the options' checks
// in order, the file names and the sample file.
#include "support/DisenadorPrueba.h"
#include "support/ImprimirQString.h"
#include "support/TestDb.h"

#include "app/Globals.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/designer/ArbolCamposBD.h"
#include "seqimport/SustitucionPlantilla.h"
#include "seqimport/cImportSecuencial.h"
#include "seqimport/designer/ArchivosPlantilla.h"
#include "seqimport/designer/DisenadorPlantilla.h"
#include "seqimport/designer/OpcionesPlantilla.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace DisenadorPrueba;

namespace {
// A template with a header line, a detail line with a second key and a reference line,
// associated against the first-run database, with CR LF and a euro sign (0x80).
QByteArray PlantillaFixture() { return Leer(Datos("fixture.sec")); }
}  // namespace

TEST(Disenador, PlantillaYOpcionesSeAbrenYGuardanIgual) {
    const QByteArray original = PlantillaFixture();
    ASSERT_FALSE(original.isEmpty());
    ASSERT_TRUE(original.contains("\r\n"));
    ASSERT_TRUE(original.contains('\x80'));
    DisenadorPlantilla d(CatalogoReal());
    // Cargar is called on each designer built directly in this file before AbrirPlantilla, so the
    // template's associations have the field tree to be matched against.
    d.Cargar();
    d.AbrirPlantilla(LeerPlantilla(original, "fixture.sec"));
    // RellenarFichero gathers the designer's state back into a template and EscribirPlantilla
    // turns it into bytes; equality with the raw file means nothing was reordered, re-encoded or
    // dropped.
    EXPECT_EQ(EscribirPlantilla(d.RellenarFichero()), original);
    // The association marks of the opened template.
    EXPECT_EQ(d.trwCampos.N(NodoCampo(d, "10-Remesas/5*IdTipo")).texto, "* TIPO REMESA : Tipo");
    // The same image value 3 is expected again after the tables are renumbered in the next test,
    // so it serves as the associated-field mark both checks rely on.
    EXPECT_EQ(d.trwCampos.N(NodoCampo(d, "10-Remesas/5*IdTipo")).imagen, 3);

    const QByteArray opciones = Leer(Datos("fixture.opc"));
    ASSERT_TRUE(opciones.contains('\x80'));
    // The options are read and written against EtiquetasTiposActuales, so these four globals are
    // set to the labels the fixture is expected to hold before either call.
    gstrEtiquetaQVT = QString::fromUtf8("CORVANTA <= 3.000 €");
    gstrEtiquetaQVN = QString::fromUtf8("CORVANTA > 3.000 €");
    gstrEtiquetaOET = QString::fromUtf8("OTRAS ENTIDADES <= 3.000 €");
    gstrEtiquetaOEN = QString::fromUtf8("OTRAS ENTIDADES > 3.000 €");
    const OpcionesImportacion o = LeerOpcionesPorEtiqueta(opciones, EtiquetasTiposActuales());
    // ComprobarOpciones gives an empty result when the options pass, as
    // ComprobacionDeOpcionesEnOrden shows, so false here means the fixture options are complete.
    EXPECT_FALSE(ComprobarOpciones(o));
    EXPECT_EQ(EscribirOpciones(o, EtiquetasTiposActuales()), opciones);
}

TEST(Disenador, PlantillaHechaContraOtroOrdenDeTablas) {
    // The same associations with other table positions still find their fields.
    QByteArray otra = PlantillaFixture();
    // Only the numbers before the table names change, while the field paths checked below still
    // use 10- and 12-, so a match can only come from the table names.
    otra.replace("[10-Remesas]", "[3-Remesas]").replace("[12-Talones]", "[0-Talones]");
    DisenadorPlantilla d(CatalogoReal());
    d.Cargar();
    d.AbrirPlantilla(LeerPlantilla(otra, "otra.sec"));
    EXPECT_EQ(d.trwCampos.N(NodoCampo(d, "10-Remesas/5*IdTipo")).imagen, 3);
    EXPECT_EQ(d.trwCampos.N(NodoCampo(d, "12-Talones/7*Importe")).imagen, 3);
}

// Whatever the designer saves opens again as it was saved, and the kind and counts of each
// line are those of its associated fields, whatever edits came before (renames included).
TEST(Disenador, LoQueSeGuardaSeAbreIgual) {
    // Each case holds a trace label, an edit applied to a fresh Montaje, and the kinds string
    // built in the same Nombre/Tipo<headers>details form as the loop below.
    struct Caso {
        const char* nombre;
        std::function<void(Montaje&)> editar;
        const char* tipos;  // kind<headers>details of each line entry, in file order
    };
    const Caso casos[] = {
        {"renombrada tras asociar, un campo nuevo y otro desasociado",
         [](Montaje& m) {
             const int l = m.Linea("L");
             const int cod = m.Campo(l, "Cod", "3", "4", "ALFANUMERICO");
             const int desc = m.Campo(l, "Desc", "7", "20", "ALFANUMERICO");
             EXPECT_FALSE(m.Asociar(cod, "12-Talones/3*CodDoc"));
             // The line is renamed between two associations; in the expected "M/Cabecera<1>0" only
             // Desc's Remesas field still counts once Cod is unassociated.
             EXPECT_FALSE(m.Renombrar(l, "M"));
             EXPECT_FALSE(m.Asociar(desc, "10-Remesas/2*Descripcion"));
             m.Desasociar(cod);
         },
         "M/Cabecera<1>0"},
        {"detalle de tres campos renombrada",
         [](Montaje& m) {
             const int l = m.Linea("DET", "02");
             EXPECT_FALSE(m.Asociar(m.Campo(l, "Cli", "3", "12", "ALFANUMERICO"), "1-Clientes/0*IdCliente"));
             EXPECT_FALSE(m.Asociar(m.Campo(l, "Imp", "15", "10", "NUMERICO"), "12-Talones/7*Importe"));
             EXPECT_FALSE(m.Asociar(m.Campo(l, "Cod", "33", "4", "ALFANUMERICO"), "12-Talones/3*CodDoc"));
             // The rename comes after all three detail associations, and the expected entry keeps
             // all three details under the new name: "DOC/Linea<0>3".
             EXPECT_FALSE(m.Renombrar(l, "DOC"));
         },
         "DOC/Linea<0>3"},
        {"mixta renombrada: conserva la cabecera que le dio su último campo",
         [](Montaje& m) {
             const int l = m.Linea("L");
             EXPECT_FALSE(m.Asociar(m.Campo(l, "Cod", "3", "4", "ALFANUMERICO"), "12-Talones/3*CodDoc"));
             EXPECT_FALSE(m.Asociar(m.Campo(l, "Tipo", "7", "3", "ALFANUMERICO"), "10-Remesas/5*IdTipo"));
             // Two renames in a row must not lose the header kind that Tipo, the last field
             // associated, gave the line; one header and one detail remain.
             EXPECT_FALSE(m.Renombrar(l, "M"));
             EXPECT_FALSE(m.Renombrar(l, "N"));
         },
         "N/Cabecera<1>1"},
        {"el nombre de una línea borrada pasa a otra",
         [](Montaje& m) {
             const int x = m.Linea("X", "01");
             EXPECT_FALSE(m.Asociar(m.Campo(x, "Tipo", "3", "3", "ALFANUMERICO"), "10-Remesas/5*IdTipo"));
             const int l = m.Linea("L", "02");
             EXPECT_FALSE(m.Asociar(m.Campo(l, "Cod", "3", "4", "ALFANUMERICO"), "12-Talones/3*CodDoc"));
             // Deleting X by selecting it and calling Borrar(true) frees its name; L then takes
             // it, and the expected "X/Linea<0>1" shows that the deleted line's header kind does
             // not carry over.
             m.d.trwLineas.Seleccionar(x);
             m.d.Borrar(true);
             EXPECT_FALSE(m.Renombrar(l, "X"));
         },
         "X/Linea<0>1"},
        {"dos líneas del mismo nombre separadas por otra",
         [](Montaje& m) {
             const int a = m.Linea("DET", "02");
             EXPECT_FALSE(m.Asociar(m.Campo(a, "Cli", "3", "12", "ALFANUMERICO"), "1-Clientes/0*IdCliente"));
             const int c = m.Linea("CAB", "01");
             EXPECT_FALSE(m.Asociar(m.Campo(c, "Tipo", "3", "3", "ALFANUMERICO"), "10-Remesas/5*IdTipo"));
             const int b = m.Linea("DET", "03");
             // Each DET line has a single detail, yet both entries expect "Linea<0>2": the counts
             // are pooled over lines of the same name, 1 + 1 = 2, even with CAB between them.
             EXPECT_FALSE(m.Asociar(m.Campo(b, "Imp", "15", "10", "NUMERICO"), "12-Talones/7*Importe"));
         },
         "DET/Linea<0>2 CAB/Cabecera<1>0 DET/Linea<0>2"},
        {"campo cambiado en una línea renombrada",
         [](Montaje& m) {
             const int l = m.Linea("L");
             const int cli = m.Campo(l, "Cli", "3", "12", "ALFANUMERICO");
             EXPECT_FALSE(m.Asociar(cli, "1-Clientes/0*IdCliente"));
             EXPECT_FALSE(m.Renombrar(l, "M"));
             m.d.ClickLinea(cli);
             const auto campo = m.d.EnviaDatosCampo();
             ASSERT_TRUE(campo);
             // The copy keeps the original association, which is cleared for the change of size to
             // 10 and then handed back through Reasociar.
             DatosCampo c = campo->datos;
             c.tamano = "10";
             c.asociacion.clear();
             EXPECT_FALSE(m.d.ModificarCampoArbol("M", "5", c, 0));
             // The designer's current field data is set to the edited size and type before
             // Reasociar takes the association saved in the copy; the field must end associated
             // again, giving "M/Linea<0>1".
             m.d.datos.Tamano = "10";
             m.d.datos.Tipo = "ALFANUMERICO";
             EXPECT_FALSE(m.d.Reasociar(campo->datos.asociacion, false));
         },
         "M/Linea<0>1"},
        {"todo desasociado y una segunda clave a medias",
         [](Montaje& m) {
             const int l = m.Linea("L");
             const int cod = m.Campo(l, "Cod", "3", "4", "ALFANUMERICO");
             EXPECT_FALSE(m.Asociar(cod, "12-Talones/3*CodDoc"));
             m.Desasociar(cod);
             m.d.ClickLinea(l);
             // The seven-part line data leaves the second key only partly filled ("X" and an empty
             // part); with nothing associated, the entry must still save and reopen as
             // "L/Nula<0>0".
             EXPECT_FALSE(m.d.ModificarLineaArbol({"L", "01", "1", "2", "X", "", ""}));
         },
         "L/Nula<0>0"},
    };
    // Each case runs on its own Montaje; its saved bytes are opened in a new designer and must
    // save back to exactly the same bytes.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Montaje m;
        c.editar(m);
        const QByteArray guardada = EscribirPlantilla(m.d.RellenarFichero());
        DisenadorPlantilla abierta(CatalogoReal());
        abierta.Cargar();
        try {
            abierta.AbrirPlantilla(LeerPlantilla(guardada, "t.sec"));
        } catch (const AppError& e) {
            ADD_FAILURE() << e.Description.toStdString() << "\n" << guardada.toStdString();
            continue;
        }
        EXPECT_EQ(EscribirPlantilla(abierta.RellenarFichero()), guardada);
        QStringList tipos;
        for (const LineaPlantilla& l : LeerPlantilla(guardada).Lineas)
            tipos << l.Nombre + "/" + l.Tipo + "<" + QString::number(l.NumCabecera) + ">" + QString::number(l.NumDetalle);
        EXPECT_EQ(tipos.join(' '), QString::fromLatin1(c.tipos)) << guardada.toStdString();
        // The engine reads the same kinds.
        const PlantillaMotor motor = LeerPlantillaMotor(guardada, "t.sec");
        // The engine's own reader must agree on each line's kind; for "CAB/Cabecera<1>0" the two
        // sections give "Cabecera".
        for (int i = 0; i < motor.Lineas.size(); ++i)
            EXPECT_EQ(motor.Lineas[i].Tipo, tipos[i].section('/', 1).section('<', 0, 0));
    }
}

// A field the template file could not tell from another of its line (the same entry on
// another row of the sample, or under another line of the same name) is refused.
TEST(Disenador, UnCampoQueLaPlantillaNoDistingueSeRechaza) {
    Montaje m;
    const int a = m.Linea("DET", "02");
    const int b = m.Linea("DET", "03");
    const int c = m.Linea("CAB", "01");
    const auto& la = m.d.trwLineas.N(a);
    // Imp goes first under line a; the duplicate-name refusal below is expected both for the same
    // line with another third argument and for line b, which has the same name.
    ASSERT_FALSE(m.d.AnadirCampoArbol(la.clave, la.texto, "2", {"Imp", "15", "10", "NUMERICO", {}}));
    const QString repetido = QStringLiteral("El Campo no se puede añadir, porque ya existe un campo con el mismo nombre");
    auto texto = [](const Comprobacion& r) { return r ? r->texto : QString(); };
    EXPECT_EQ(texto(m.d.AnadirCampoArbol(la.clave, la.texto, "4", {"Imp", "15", "10", "NUMERICO", {}})), repetido);
    const auto& lb = m.d.trwLineas.N(b);
    EXPECT_EQ(texto(m.d.AnadirCampoArbol(lb.clave, lb.texto, "3", {"Imp", "15", "10", "NUMERICO", {}})), repetido);
    // Under another name it is another field; a change that would make it the same is refused.
    const auto& lc = m.d.trwLineas.N(c);
    // CAB has another name, so the same Imp description is accepted there.
    ASSERT_FALSE(m.d.AnadirCampoArbol(lc.clave, lc.texto, "1", {"Imp", "15", "10", "NUMERICO", {}}));
    const int otro = m.Campo(a, "Otro", "1", "2", "ALFANUMERICO");
    m.d.ClickLinea(otro);
    // Turning Otro into Imp would duplicate a's Imp, so the change is refused and the key still
    // shows Otro's original 1,2,ALFANUMERICO.
    EXPECT_TRUE(m.d.ModificarCampoArbol("DET", "7", {"Imp", "15", "10", "NUMERICO", {}}, 0));
    EXPECT_EQ(m.d.trwLineas.N(otro).clave, "DET|3/Otro=1,2,ALFANUMERICO");
    // Renaming CAB to DET would put its Imp beside DET's.
    EXPECT_TRUE(m.Renombrar(c, "DET"));
    EXPECT_EQ(m.d.trwLineas.N(c).texto, "CAB");
    // After the refused rename, a rename to a free name is still accepted, so the refusal left the
    // line usable.
    EXPECT_FALSE(m.Renombrar(c, "REF"));
}

TEST(Disenador, UnaPlantillaQueNoSePuedeLeerNoCambiaNada) {
    Montaje m;
    const int l = m.Linea("MIA");
    m.Campo(l, "X", "1", "5", "ALFANUMERICO");
    const QString antes = VolcadoArbol(m.d.trwLineas) + VolcadoArbol(m.d.trwCampos);
    const auto tabla = m.d.astrTiposLinea;
    // Two equal line entries: the second cannot enter the tree.
    Plantilla p;
    LineaPlantilla lp;
    lp.Nombre = "A";
    lp.Clave = {"1", "1", "1"};
    p.Lineas << lp << lp;
    try {
        m.d.AbrirPlantilla(p);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Description.contains("línea 3")) << e.Description.toStdString();
    }
    // An association that cannot be taken apart.
    Plantilla q;
    // lp is reused, now with one field, whose association has no dot to split it at, unlike
    // "[1-Clientes].Nombre" below.
    lp.Campos << CampoPlantilla{"F", "1", "2", "ALFANUMERICO", "sinpunto"};
    q.Lineas << lp;
    EXPECT_THROW(m.d.AbrirPlantilla(q), AppError);
    // A comma in a field's description (which would move its association).
    try {
        m.d.AbrirPlantilla(LeerPlantilla("[LINEAS]\r\nA=1,1,1/Linea<0>1\\\r\n[CAMPOS]\r\n[A]\r\nX,Y=1,2,ALFANUMERICO,[1-Clientes].Nombre\r\n"));
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Description, "La descripción del campo \"X,Y\" contiene \",\", que separa las partes del campo. (línea 5 de la plantilla)");
    }
    // Text after a line's end mark holding a second kind part.
    EXPECT_THROW(m.d.AbrirPlantilla(LeerPlantilla("[LINEAS]\r\nA=1/Linea<0>0\\,1/Nula<0>0\\\r\n[CAMPOS]\r\n")), AppError);
    EXPECT_EQ(VolcadoArbol(m.d.trwLineas) + VolcadoArbol(m.d.trwCampos), antes);
    EXPECT_EQ(m.d.astrTiposLinea, tabla);
}

TEST(Disenador, NombresDeFicheros) {
    // NombrePlantilla keeps a .sec extension in any case, adds .sec otherwise, and looks only at
    // the file name: "/d.sec/T.txt" still gets ".sec" added.
    EXPECT_EQ(ArchivosPlantilla::NombrePlantilla("/d/T.SEC"), "/d/T.SEC");
    EXPECT_EQ(ArchivosPlantilla::NombrePlantilla("/d/T"), "/d/T.sec");
    EXPECT_EQ(ArchivosPlantilla::NombrePlantilla("/d.sec/T.txt"), "/d.sec/T.txt.sec");
    // The backup and the options paths replace the template's extension, whatever its case, with
    // .bak and .opc.
    EXPECT_EQ(SustitucionPlantilla::RutaCopia("/d/T.SEC"), "/d/T.bak");
    EXPECT_EQ(RutaOpciones("/d/T.SEC"), "/d/T.opc");
}

TEST(Disenador, ComprobacionDeOpcionesEnOrden) {
    OpcionesImportacion o;
    // Gives "control: message" for the first failing check, or an empty string when every option
    // passes.
    auto foco = [&] {
        const auto r = ComprobarOpciones(o);
        return r ? r->campo + ": " + r->texto : QString();
    };
    EXPECT_EQ(foco(), "cmbSeparador: Debe rellenar el campo Separador Decimal de la Remesa.");
    // A single space fills the separator, but two spaces are still reported as an empty decimals
    // count.
    o[0] = " ";
    o[1] = "  ";
    EXPECT_EQ(foco(), "cmbSeparador: Debe rellenar el campo Número de dígitos decimales.");
    o[1] = "2";
    // Slots 2 to 5 clear the remittance-type check, 6 and 7 the order indicator, and 8 and 9 the
    // amount sign.
    EXPECT_EQ(foco(), "txtQVMenor: Debe rellenar los valores para el campo Tipo de Remesa.");
    o[2] = o[3] = o[4] = " ";
    o[5] = "X";
    EXPECT_EQ(foco(), "txtAlPortador: Debe rellenar los valores para el campo Ind. A la Orden.");
    o[6] = "P";
    o[7] = "O";
    EXPECT_EQ(foco(), "txtPositivo: Debe rellenar los valores para el campo Signo del Importe.");
    o[8] = "-";
    o[9] = "+";
    EXPECT_EQ(foco(), "");
    // With every slot filled, a non-integer decimals count is refused, and the focus moves to
    // txtNumDec.
    o[1] = "2,5";
    EXPECT_EQ(foco(), "txtNumDec: El número de dígitos decimales debe ser un número entero.");
    // A "." separator hides the decimals box, so "2,5" is no longer checked and the options pass.
    o[0] = ".";  // the decimals box is hidden and not checked
    EXPECT_EQ(foco(), "");
    // An "=" in slot 7 is refused, with the focus on txtOtros.
    o[7] = "A=B";
    EXPECT_EQ(foco(), "txtOtros: Las opciones no pueden contener el carácter \"=\".");
}
