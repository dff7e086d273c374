// The template designer without its window: keys, the database field tree, the association
// rules, the line-type table, reading and writing templates and the sample file.
#include "support/FicherosPrueba.h"
#include "support/HijoPrueba.h"
#include "support/ImprimirQString.h"
#include "support/TestDb.h"

#include "app/Globals.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/designer/ArbolCamposBD.h"
#include "seqimport/SustitucionPlantilla.h"
#include "seqimport/cImportSecuencial.h"
#include "seqimport/designer/ArchivosPlantilla.h"
#include "seqimport/designer/DisenadorPlantilla.h"
#include "seqimport/designer/DocumentoUsuario.h"
#include "seqimport/designer/OpcionesPlantilla.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace ClavesPlantilla;

namespace {
QString Datos(const QString& nombre) {
    return QStringLiteral(VENTALIO_SOURCE_DIR "/tests/data/disenador/") + nombre;
}
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Escribir(const QString& ruta, const QByteArray& b) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// One line per node: depth, key, text, picture.
QString Volcado(const ArbolClaves& a) {
    QString s;
    for (int id : a.Ids()) {
        const auto& n = a.N(id);
        s += (n.padre < 0 ? QString() : QStringLiteral("  ")) + n.clave + QStringLiteral(" | ") + n.texto +
             QStringLiteral(" | ") + QString::number(n.imagen) + QLatin1Char('\n');
    }
    return s;
}

// The structure of the first-run database, read once.
const CatalogoEsquema& CatalogoReal() {
    static const CatalogoEsquema c = [] {
        TestDb db;
        return CatalogoEsquema::Leer(gobjConexion());
    }();
    return c;
}

int NodoCampo(const DisenadorPlantilla& d, const QString& finClave) {
    for (int id : d.trwCampos.Ids())
        if (d.trwCampos.N(id).clave.endsWith(finClave)) return id;
    return -1;
}

// A designer with the real tree, a line and a field in it.
struct Montaje {
    DisenadorPlantilla d{CatalogoReal()};
    Montaje() { d.Cargar(); }
    int Linea(const QString& desc, const QString& valor = QStringLiteral("01")) {
        EXPECT_FALSE(d.AnadirLineaArbol({desc, valor, QStringLiteral("1"), QStringLiteral("2"), {}, {}, {}}));
        return d.trwLineas.Buscar(desc + QStringLiteral("=") + valor + QStringLiteral(",1,2"));
    }
    int Campo(int linea, const QString& desc, const QString& desde, const QString& tam, const QString& tipo) {
        const auto& l = d.trwLineas.N(linea);
        EXPECT_FALSE(d.AnadirCampoArbol(l.clave, l.texto, QStringLiteral("3"), {desc, desde, tam, tipo, {}}));
        return d.trwLineas.Hijos(linea).last();
    }
    // Selects both nodes as clicks do and associates them.
    Comprobacion Asociar(int campo, const QString& finClaveBD) {
        d.ClickCampo(NodoCampo(d, finClaveBD));
        d.ClickLinea(campo);
        return d.Asociar();
    }
    void Desasociar(int campo) {
        d.ClickLinea(campo);
        d.Desasociar();
    }
    // The line dialog's change of a line's description, as it calls the designer.
    Comprobacion Renombrar(int linea, const QString& desc) {
        d.ClickLinea(linea);
        DatosLinea l = LeerClaveLinea(d.trwLineas.N(linea).clave);
        l.descripcion = desc;
        if (auto r = d.ModificarLineaArbol(l)) return r;
        return d.RefrescaDatosCampo(d.trwLineas.N(linea).clave, desc);
    }
};
}  // namespace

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
    EXPECT_EQ(ConsigueCampo("6-Clientes/1*Nombre"), "[6-Clientes].Nombre");
    EXPECT_EQ(ConsigueCampo("3-Cuentas_Cliente/20*Entidad"), "[3-Cuentas_Cliente].Entidad");
    EXPECT_EQ(ConseguircampoAsociado("DET|3/Importe=20,10,NUMERICO,[4-Talones].Importe"), "[4-Talones].Importe");
    EXPECT_EQ(ConseguircampoAsociado("Importe=20,10,NUMERICO"), "");
    EXPECT_EQ(ConseguircampoAsociado(""), "");
    EXPECT_EQ(ClaveLinea({"CABECERA", "01", "1", "2", "", "", ""}), "CABECERA=01,1,2");
    EXPECT_EQ(ClaveLinea({"CABECERA", "01", "1", "2", "X", "10", "1"}), "CABECERA=01,1,2@X,10,1#");
    EXPECT_EQ(ClaveLinea({"CABECERA", "01", "1", "2", "X", "", ""}), "CABECERA=01,1,2");
    const DatosLinea d = LeerClaveLinea("CABECERA=01,1,2@X,10,1#");
    EXPECT_EQ(d.valor2 + d.desde2 + d.tamano2, "X101");
    EXPECT_EQ(LeerClaveLinea("CABECERA=01,1,2").tamano, "2");
}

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
    if (qEnvironmentVariableIsSet("VENTALIO_REGENERAR")) Escribir(Datos("arbol_campos.txt"), Volcado(a).toUtf8());
    EXPECT_EQ(Volcado(a).toUtf8(), esperado);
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
    EXPECT_EQ(m.d.trwLineas.N(imp).clave, "CABECERA|3/Importe=20,10,NUMERICO");
    EXPECT_EQ(m.d.trwLineas.N(imp).imagen, 2);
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
    EXPECT_FALSE(m.d.RefrescaDatosCampo("DET=01,1,2", "DET"));
    EXPECT_EQ(m.d.trwLineas.N(imp).clave, "DET|4/Importe=20,10,NUMERICO");
}

TEST(Disenador, ReglasDeAsociacion) {
    Montaje m;
    const int l = m.Linea("DET");
    const int grande = m.Campo(l, "Nombre", "3", "40", "ALFANUMERICO");
    // Size: 41 > 40 (Clientes.Nombre is VARCHAR(40)); type: NUMERICO against text.
    const int mal = m.Campo(l, "Largo", "3", "41", "ALFANUMERICO");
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
    EXPECT_EQ(m.d.trwLineas.N(cta).clave, "DET|3/Cta=30,10,NUMERICO,[2-Cuentas_Cliente].Cuenta");
    EXPECT_TRUE(m.d.mblnCambios);
    // Capacity: Clientes.Nombre is 40 wide (over 36): two fields, 2 -> 5 -> 3.
    EXPECT_FALSE(m.Asociar(grande, "1-Clientes/1*Nombre"));
    const int nombre = NodoCampo(m.d, "1-Clientes/1*Nombre");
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

TEST(Disenador, Capacidad36Contra37) {
    CatalogoEsquema c({{QStringLiteral("Clientes"),
                        {{QStringLiteral("IdCliente"), 10, 12}, {QStringLiteral("A36"), 10, 36}, {QStringLiteral("A37"), 10, 37}}}});
    for (const auto& [columna, imagenes] : {std::pair{QStringLiteral("A36"), QList<int>{3}}, std::pair{QStringLiteral("A37"), QList<int>{5, 3}}}) {
        DisenadorPlantilla d(c);
        d.Cargar();
        d.AnadirLineaArbol({"L", "1", "1", "1", "", "", ""});
        const int linea = d.trwLineas.Buscar("L=1,1,1");
        const int bd = d.trwCampos.Buscar("0-Clientes/" + QString::number(columna == "A36" ? 1 : 2) + "*" + columna);
        QList<int> vistas;
        for (int k = 0; k < imagenes.size(); ++k) {
            d.AnadirCampoArbol("L=1,1,1", "L", "1", {"F" + QString::number(k), "1", "5", "ALFANUMERICO", {}});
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
    auto fila = [&] {
        for (const FilaTipoLinea& f : m.d.astrTiposLinea)
            if (f.texto == "L") return f.tipo + "<" + f.cabecera + ">" + f.detalle;
        return QStringLiteral("(ninguna)");
    };
    const int desc = m.Campo(l, "Desc", "1", "10", "ALFANUMERICO");
    const int imp = m.Campo(l, "Imp", "1", "10", "NUMERICO");
    const int cod = m.Campo(l, "Cod", "1", "4", "ALFANUMERICO");
    const int cli = m.Campo(l, "Cli", "1", "12", "ALFANUMERICO");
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
    EXPECT_EQ(fila(), "Cabecera<2>0");
    for (int campo : {desc, fem}) {
        m.d.ClickLinea(campo);
        m.d.Desasociar();
    }
    EXPECT_EQ(fila(), "<>");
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
    for (const auto& k : casos) {
        DisenadorPlantilla d(c);
        d.Cargar();
        d.trwLineas.Anadir({}, "L=1,1,1", "L", 1);
        const int L = d.trwLineas.Anadir("L=1,1,1", "L|/x=1,1,ALFANUMERICO", QString::fromLatin1(k.textoL), k.imgL);
        const int D = d.trwCampos.Buscar("0-Clientes/0*Corto");
        d.trwCampos.FijarImagen(D, k.imgD);
        d.trwCampos.FijarTexto(D, QString::fromLatin1(k.textoD));
        d.lblTamano = QString::fromLatin1(k.tamano);
        d.botones.Asociar = d.botones.Desasociar = true;
        d.ActivaBoton(L, D);
        EXPECT_EQ(d.botones.Asociar, k.asociar) << k.textoL << " / " << k.textoD;
        EXPECT_EQ(d.botones.Desasociar, k.desasociar) << k.textoL << " / " << k.textoD;
    }
}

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
    m.d.Activada();
    m.d.mintNivelLineas = 1;
    ASSERT_EQ(m.d.PreguntaBorrar(), QStringLiteral("¿Desea borrar esta línea?"));
    m.d.mblnCambios = false;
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

TEST(Disenador, ElDialogoDeCampoDevuelveSuAsociacion) {
    Montaje m;
    const int l = m.Linea("L");
    const int f = m.Campo(l, "Ref", "1", "12", "ALFANUMERICO");
    EXPECT_FALSE(m.Asociar(f, "1-Clientes/2*Referencia"));
    m.d.ClickLinea(f);
    const auto campo = m.d.EnviaDatosCampo();
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->datos.asociacion, "[1-Clientes].Referencia");
    EXPECT_EQ(m.d.trwLineas.N(f).imagen, 2);
    // Whatever database node is now selected, the association named by the key comes back.
    m.d.ClickCampo(NodoCampo(m.d, "12-Talones/3*CodDoc"));
    m.d.datos.Tamano = "99";
    EXPECT_FALSE(m.d.Reasociar(campo->datos.asociacion, true));
    EXPECT_EQ(m.d.trwLineas.N(f).clave, "L|3/Ref=1,12,ALFANUMERICO,[1-Clientes].Referencia");
    EXPECT_EQ(m.d.trwCampos.N(NodoCampo(m.d, "1-Clientes/2*Referencia")).texto, "Referencia : Ref");
    EXPECT_EQ(m.d.trwCampos.N(NodoCampo(m.d, "12-Talones/3*CodDoc")).imagen, 2);
}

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
    d.Cargar();
    d.AbrirPlantilla(LeerPlantilla(original, "fixture.sec"));
    EXPECT_EQ(EscribirPlantilla(d.RellenarFichero()), original);
    // The association marks of the opened template.
    EXPECT_EQ(d.trwCampos.N(NodoCampo(d, "10-Remesas/5*IdTipo")).texto, "* TIPO REMESA : Tipo");
    EXPECT_EQ(d.trwCampos.N(NodoCampo(d, "10-Remesas/5*IdTipo")).imagen, 3);

    const QByteArray opciones = Leer(Datos("fixture.opc"));
    ASSERT_TRUE(opciones.contains('\x80'));
    gstrEtiquetaQVT = QString::fromUtf8("CORVANTA <= 3.000 €");
    gstrEtiquetaQVN = QString::fromUtf8("CORVANTA > 3.000 €");
    gstrEtiquetaOET = QString::fromUtf8("OTRAS ENTIDADES <= 3.000 €");
    gstrEtiquetaOEN = QString::fromUtf8("OTRAS ENTIDADES > 3.000 €");
    const OpcionesImportacion o = LeerOpcionesPorEtiqueta(opciones, EtiquetasTiposActuales());
    EXPECT_FALSE(ComprobarOpciones(o));
    EXPECT_EQ(EscribirOpciones(o, EtiquetasTiposActuales()), opciones);
}

TEST(Disenador, PlantillaHechaContraOtroOrdenDeTablas) {
    // The same associations with other table positions still find their fields.
    QByteArray otra = PlantillaFixture();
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
             EXPECT_FALSE(m.Renombrar(l, "DOC"));
         },
         "DOC/Linea<0>3"},
        {"mixta renombrada: conserva la cabecera que le dio su último campo",
         [](Montaje& m) {
             const int l = m.Linea("L");
             EXPECT_FALSE(m.Asociar(m.Campo(l, "Cod", "3", "4", "ALFANUMERICO"), "12-Talones/3*CodDoc"));
             EXPECT_FALSE(m.Asociar(m.Campo(l, "Tipo", "7", "3", "ALFANUMERICO"), "10-Remesas/5*IdTipo"));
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
             DatosCampo c = campo->datos;
             c.tamano = "10";
             c.asociacion.clear();
             EXPECT_FALSE(m.d.ModificarCampoArbol("M", "5", c, 0));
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
             EXPECT_FALSE(m.d.ModificarLineaArbol({"L", "01", "1", "2", "X", "", ""}));
         },
         "L/Nula<0>0"},
    };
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
    ASSERT_FALSE(m.d.AnadirCampoArbol(la.clave, la.texto, "2", {"Imp", "15", "10", "NUMERICO", {}}));
    const QString repetido = QStringLiteral("El Campo no se puede añadir, porque ya existe un campo con el mismo nombre");
    auto texto = [](const Comprobacion& r) { return r ? r->texto : QString(); };
    EXPECT_EQ(texto(m.d.AnadirCampoArbol(la.clave, la.texto, "4", {"Imp", "15", "10", "NUMERICO", {}})), repetido);
    const auto& lb = m.d.trwLineas.N(b);
    EXPECT_EQ(texto(m.d.AnadirCampoArbol(lb.clave, lb.texto, "3", {"Imp", "15", "10", "NUMERICO", {}})), repetido);
    // Under another name it is another field; a change that would make it the same is refused.
    const auto& lc = m.d.trwLineas.N(c);
    ASSERT_FALSE(m.d.AnadirCampoArbol(lc.clave, lc.texto, "1", {"Imp", "15", "10", "NUMERICO", {}}));
    const int otro = m.Campo(a, "Otro", "1", "2", "ALFANUMERICO");
    m.d.ClickLinea(otro);
    EXPECT_TRUE(m.d.ModificarCampoArbol("DET", "7", {"Imp", "15", "10", "NUMERICO", {}}, 0));
    EXPECT_EQ(m.d.trwLineas.N(otro).clave, "DET|3/Otro=1,2,ALFANUMERICO");
    // Renaming CAB to DET would put its Imp beside DET's.
    EXPECT_TRUE(m.Renombrar(c, "DET"));
    EXPECT_EQ(m.d.trwLineas.N(c).texto, "CAB");
    EXPECT_FALSE(m.Renombrar(c, "REF"));
}

TEST(Disenador, UnaPlantillaQueNoSePuedeLeerNoCambiaNada) {
    Montaje m;
    const int l = m.Linea("MIA");
    m.Campo(l, "X", "1", "5", "ALFANUMERICO");
    const QString antes = Volcado(m.d.trwLineas) + Volcado(m.d.trwCampos);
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
    EXPECT_EQ(Volcado(m.d.trwLineas) + Volcado(m.d.trwCampos), antes);
    EXPECT_EQ(m.d.astrTiposLinea, tabla);
}

TEST(Disenador, NombresDeFicheros) {
    EXPECT_EQ(ArchivosPlantilla::NombrePlantilla("/d/T.SEC"), "/d/T.SEC");
    EXPECT_EQ(ArchivosPlantilla::NombrePlantilla("/d/T"), "/d/T.sec");
    EXPECT_EQ(ArchivosPlantilla::NombrePlantilla("/d.sec/T.txt"), "/d.sec/T.txt.sec");
    EXPECT_EQ(SustitucionPlantilla::RutaCopia("/d/T.SEC"), "/d/T.bak");
    EXPECT_EQ(RutaOpciones("/d/T.SEC"), "/d/T.opc");
}

namespace {
// A template folder with an old pair and an older backup, and the pair a save brings.
struct ParPlantilla {
    QTemporaryDir dir;
    QString sec = dir.filePath("T.SEC"), opc = dir.filePath("T.opc"), bak = dir.filePath("T.bak");
    static QByteArray Nueva() { return "[LINEAS]\r\nN=02,1,2/Linea<0>0\\\r\n[CAMPOS]\r\n[N]\r\n"; }
    static QByteArray NuevasOpciones() { return "Separador Decimal = ,\r\n"; }
    ParPlantilla() {
        Escribir(sec, "[LINEAS]\r\nV=01,1,2/Linea<0>0\\\r\n[CAMPOS]\r\n[V]\r\n");
        Escribir(opc, "Separador Decimal = .\r\n");
        Escribir(bak, "muy vieja\r\n");
    }
    QStringList Ficheros() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // "vieja", "nueva" or what a mix holds.
    QString Par() const {
        const QByteArray s = Leer(sec), o = Leer(opc), b = Leer(bak);
        if (s.contains("V=01") && o == "Separador Decimal = .\r\n" && b == "muy vieja\r\n") return "vieja";
        if (s == Nueva() && o == NuevasOpciones() && b.contains("V=01")) return "nueva";
        return QString::fromLatin1(s + " / " + o + " / " + b);
    }
};
struct Corte {};  // thrown from a step to cut a save there
}  // namespace

// A save that fails before its commit leaves the old pair, its backup and nothing else; one
// cut after it is finished by whatever opens the template next (here the import's reading).
TEST(SustitucionPlantilla, AntesDeConfirmarNadaCambiaYDespuesLoTerminaQuienAbre) {
    ParPlantilla par;
    const QStringList antes = par.Ficheros();
    for (const char* paso : {"plantilla_escrita", "temporales_escritos", "registro_escrito"}) {
        EXPECT_THROW(SustitucionPlantilla::Guardar(par.sec, par.Nueva(), par.NuevasOpciones(),
                                                   [paso](const char* p) {
                                                       if (qstrcmp(p, paso) == 0) throw AppError(75, "corte", "prueba");
                                                   }),
                     AppError)
            << paso;
        EXPECT_EQ(par.Par(), "vieja") << paso;
        EXPECT_EQ(par.Ficheros(), antes) << paso;
    }
    // The working options cannot be read: nothing is written.
    EXPECT_THROW(ArchivosPlantilla::Guardar(par.sec, Plantilla{}, par.dir.filePath("no-existe.opc")), AppError);
    EXPECT_EQ(par.Ficheros(), antes);

    EXPECT_THROW(SustitucionPlantilla::Guardar(par.sec, par.Nueva(), par.NuevasOpciones(),
                                               [](const char* p) {
                                                   if (qstrcmp(p, "confirmado") == 0) throw Corte{};
                                               }),
                 Corte);
    EXPECT_EQ(par.Par(), "vieja");  // on the disk, until a reader finishes it
    const Secuencial::DefinicionSecuencial def = cImportSecuencial::CargarDefinicion(par.sec, RutaOpciones(par.sec));
    EXPECT_EQ(def.Plantilla.Lineas.value(0).Nombre, "N");
    EXPECT_EQ(def.Opciones[OpcionesImportacion::SeparadorDecimal], ",");
    EXPECT_EQ(par.Par(), "nueva");
    EXPECT_EQ(par.Ficheros(), antes);
    // With nothing pending, opening touches nothing.
    SustitucionPlantilla::Completar(par.sec);
    EXPECT_EQ(par.Ficheros(), antes);
}

// The new pair is readable by its owner only when the database is.
TEST(SustitucionPlantilla, ElParNuevoTieneElModoDeLaBase) {
    TestDb db;
    for (bool soloDueno : {true, false}) {
        QFile::setPermissions(db.Path(), soloDueno ? QFile::ReadOwner | QFile::WriteOwner
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        ParPlantilla par;
        const mode_t antes = ::umask(022);
        SustitucionPlantilla::Guardar(par.sec, par.Nueva(), par.NuevasOpciones());
        ::umask(antes);
        for (const QString& f : {par.sec, par.opc}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, soloDueno ? 0600u : 0644u) << f.toStdString();
        }
    }
}

// The child of the kill test: one save of the new pair over the folder it is given; it kills
// itself at the named step, or tells when it starts so that the parent can kill it.
TEST(SustitucionPlantillaHijo, DISABLED_Hijo) {
    const QString sec = qEnvironmentVariable("VENTALIO_HIJO_PLANTILLA");
    if (sec.isEmpty()) GTEST_SKIP();
    const QByteArray parada = qgetenv("VENTALIO_HIJO_PARADA");
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
    QElapsedTimer reloj;
    reloj.start();
    SustitucionPlantilla::Guardar(sec, ParPlantilla::Nueva(), ParPlantilla::NuevasOpciones(), [&](const char* paso) {
        if (parada == paso) ::kill(::getpid(), SIGKILL);
    });
    std::printf("fin %lld\n", static_cast<long long>(reloj.nsecsElapsed() / 1000));
    std::fflush(stdout);
}

namespace {
// Runs the child on `sec`: `parada`, the step it dies at; `retrasoUs` >= 0, killed that long
// after it starts.
ResultadoHijo SalvarEnOtroProceso(const QString& sec, const QByteArray& parada, qint64 retrasoUs = -1) {
    QProcessEnvironment env;
    env.insert("VENTALIO_HIJO_PLANTILLA", sec);
    env.insert("VENTALIO_HIJO_PARADA", QString::fromLatin1(parada));
    return EjecutarHijo("SustitucionPlantillaHijo.DISABLED_Hijo", env, retrasoUs);
}
}  // namespace

// A save killed (SIGKILL) at each of its steps and at random moments: whoever opens the
// template next finds the old pair with its backup or the new pair with the old template as
// backup, never one file of each; the next save leaves nothing else in the folder.
TEST(SustitucionPlantilla, MatadoEnCualquierMomentoDejaUnParEntero) {
    struct Caso {
        const char* paso;
        const char* par;
    } casos[] = {
        {"plantilla_escrita", "vieja"},   {"temporales_escritos", "vieja"},  {"registro_escrito", "vieja"},
        {"confirmado", "nueva"},          {"copia_renombrada", "nueva"},     {"plantilla_renombrada", "nueva"},
        {"opciones_renombradas", "nueva"}, {"hecho", "nueva"},               {"", "nueva"},
    };
    for (const Caso& c : casos) {
        ParPlantilla par;
        EXPECT_EQ(SalvarEnOtroProceso(par.sec, c.paso).muerto, *c.paso != 0) << c.paso;
        SustitucionPlantilla::Completar(par.sec);
        EXPECT_EQ(par.Par(), c.par) << c.paso;
        SustitucionPlantilla::Guardar(par.sec, "otra\r\n", "otras\r\n");
        EXPECT_EQ(par.Ficheros(), (QStringList{"T.SEC", "T.bak", "T.opc"})) << c.paso;
    }
    qint64 duracion = 0;
    for (int i = 0; i < 2; ++i) {
        ParPlantilla par;
        duracion = std::max(duracion, SalvarEnOtroProceso(par.sec, {}).duracionUs);
    }
    ASSERT_GT(duracion, 0);
    int viejas = 0, nuevas = 0;
    for (int i = 0; i < 40 && !HasFailure(); ++i) {
        ParPlantilla par;
        const qint64 retraso = qint64(QRandomGenerator::global()->bounded(quint64(duracion + 1)));
        SalvarEnOtroProceso(par.sec, {}, retraso);
        SustitucionPlantilla::Completar(par.sec);
        const QString visto = par.Par();
        EXPECT_TRUE(visto == "vieja" || visto == "nueva") << "retraso " << retraso << " us: " << visto.toStdString();
        (visto == "nueva" ? nuevas : viejas) += 1;
    }
    std::printf("[          ] %d old, %d new (save %lld us)\n", viejas, nuevas, static_cast<long long>(duracion));
}

TEST(Disenador, ComprobacionDeOpcionesEnOrden) {
    OpcionesImportacion o;
    auto foco = [&] {
        const auto r = ComprobarOpciones(o);
        return r ? r->campo + ": " + r->texto : QString();
    };
    EXPECT_EQ(foco(), "cmbSeparador: Debe rellenar el campo Separador Decimal de la Remesa.");
    o[0] = " ";
    o[1] = "  ";
    EXPECT_EQ(foco(), "cmbSeparador: Debe rellenar el campo Número de dígitos decimales.");
    o[1] = "2";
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
    o[1] = "2,5";
    EXPECT_EQ(foco(), "txtNumDec: El número de dígitos decimales debe ser un número entero.");
    o[0] = ".";  // the decimals box is hidden and not checked
    EXPECT_EQ(foco(), "");
    o[7] = "A=B";
    EXPECT_EQ(foco(), "txtOtros: Las opciones no pueden contener el carácter \"=\".");
}

TEST(Disenador, FicheroDeMuestra) {
    DocumentoUsuario doc;
    doc.CargarBytes(QByteArray("ab\r\ncd\nef\rgh\x80"));
    EXPECT_EQ(doc.Lineas(), 4);
    EXPECT_EQ(doc.Celda(1, 2), "b");
    EXPECT_EQ(doc.Celda(3, 1), "e");
    EXPECT_EQ(doc.Celda(4, 3), QString::fromUtf8("€"));
    EXPECT_EQ(doc.Celda(4, 4), "");
    EXPECT_EQ(doc.Celda(5, 1), "");
    doc.CargarBytes(QByteArray("\r\n\r\n"));
    EXPECT_EQ(doc.Lineas(), 2);
    doc.CargarBytes(QByteArray("x\n\ry\rz\r"));  // LF then CR: two line ends
    EXPECT_EQ(doc.Lineas(), 4);
    EXPECT_EQ(doc.Linea(2) + "|" + doc.Linea(3) + "|" + doc.Linea(4), "|y|z");
    doc.CargarBytes({});
    EXPECT_EQ(doc.Lineas(), 0);
    // 100,000 lines: the last one is there, and its last position past column 150.
    QByteArray grande;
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
    auto preparar = [&] {
        m.d.ClickCampo(bd);
        m.d.ClickLinea(campo);
        ASSERT_TRUE(m.d.botones.Asociar);
    };
    preparar();
    m.d.ColapsoLinea(otraLinea);  // the selection is not inside: nothing changes
    EXPECT_EQ(m.d.trwLineas.Seleccionado(), campo);
    EXPECT_TRUE(m.d.botones.Asociar);
    m.d.ColapsoLinea(linea);
    EXPECT_EQ(m.d.trwLineas.Seleccionado(), linea);
    EXPECT_FALSE(m.d.botones.Asociar);
    EXPECT_FALSE(m.d.botones.Desasociar);

    preparar();
    const int tabla = m.d.trwCampos.N(bd).padre;
    m.d.ColapsoCampo(tabla);
    EXPECT_EQ(m.d.trwCampos.Seleccionado(), tabla);
    EXPECT_FALSE(m.d.botones.Asociar);
    EXPECT_FALSE(m.d.botones.Desasociar);
}
