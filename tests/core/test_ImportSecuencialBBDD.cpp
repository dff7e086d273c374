// The sequential import run on an encrypted database: what a file stores (dumped table by
// table), its "err" file, the group flushes, the rules of each record, and that a failure or a
// cancel leaves the database as it was.
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "base/AppError.h"
#include "clients/CClientesDB.h"
#include "data/BloqueoBBDD.h"
#include "data/Consultas.h"
#include "importacion/FrenteImportacion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "seqimport/cImportSecuencial.h"
#include "support/ContextoImportacionPrueba.h"
#include "support/ImprimirQString.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"
#include "support/VolcadosPrueba.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Secuencial;

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
const QDate kHoy(2026, 12, 14);

void Sql(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// Every row of the tables an import writes, one text line per row.
QString Volcado() {
    return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente", "Ordenantes",
                          "Cuentas_Ordenantes", "ordenantes_Usuarios", "LogImportaciones"});
}

QString Rellenar(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }

QString CuentaDe(const QString& entOfi, const QString& numero) { return entOfi + CalcularDC(entOfi, numero) + numero; }

// A header line: description, process and creation dates (ddmmyy), type, company and account.
QString H(const QString& desc, const QString& emision = "141226", const QString& alta = "011226", const QString& tipo = "",
          const QString& empresa = kEmpresa, const QString& cuenta = CuentaDe("09990001", "0123456789")) {
    return "H" + Rellenar(desc, 10) + Rellenar(emision, 6) + Rellenar(alta, 6) + Rellenar(tipo, 3) + Rellenar(empresa, 9) +
           Rellenar(cuenta, 20);
}

struct Doc {
    QString cod = "4201", num = "1234567", imp = "125,30", vto = "", ind = "", cli = "A58818501";
    QString cuenta = CuentaDe("09990002", "0000000001");
    QString ref = "";
    QString cc, chk;  // computed when empty
};
QString D(Doc d) {
    if (d.cc.isEmpty()) d.cc = Mod7(d.cod);
    if (d.chk.isEmpty()) d.chk = Mod7Largo(d.cod + d.num);
    return "D" + Rellenar(d.cod, 4) + Rellenar(d.cc, 1) + Rellenar(d.num, 7) + Rellenar(d.chk, 1) + Rellenar(d.imp, 10) +
           Rellenar(d.vto, 8) + Rellenar(d.ind, 1) + Rellenar(d.cli, 9) + Rellenar(d.cuenta, 20) + Rellenar(d.ref, 10);
}
QString R(const QString& numFact, const QString& imp, const QString& signo = "") {
    return "R" + Rellenar(numFact, 10) + Rellenar(imp, 8) + Rellenar(signo, 1);
}

const char* kPlantilla =
    "[LINEAS]\r\n"
    "H=H,1,1/Cabecera<9>0\\\r\n"
    "D=D,1,1/Linea<0>14\\\r\n"
    "R=R,1,1/Linea<0>3\\\r\n"
    "[CAMPOS]\r\n"
    "[H]\r\n"
    "Desc=2,10,ALFANUMERICO,[7-Remesas].Descripcion\r\n"
    "FEmi=12,6,FECHA_DDMMAA,[7-Remesas].FEmision\r\n"
    "FAlta=18,6,FECHA_DDMMAA,[7-Remesas].FAlta\r\n"
    "Tipo=24,3,ALFANUMERICO,[7-Remesas].IdTipo\r\n"
    "Empresa=27,9,ALFANUMERICO,[1-Ordenantes].Idordenante\r\n"
    "Ent=36,4,NUMERICO,[2-Cuentas_Ordenantes].Entidad\r\n"
    "Ofi=40,4,NUMERICO,[2-Cuentas_Ordenantes].Oficina\r\n"
    "DC=44,2,NUMERICO,[2-Cuentas_Ordenantes].DC\r\n"
    "Cta=46,10,NUMERICO,[2-Cuentas_Ordenantes].Cuenta\r\n"
    "[D]\r\n"
    "Cod=2,4,NUMERICO,[8-Talones].CodDoc\r\n"
    "CC=6,1,NUMERICO,[8-Talones].CCDoc\r\n"
    "Num=7,7,NUMERICO,[8-Talones].NumDoc\r\n"
    "Chk=14,1,NUMERICO,[8-Talones].ChkDoc\r\n"
    "Imp=15,10,NUMERICO,[8-Talones].Importe\r\n"
    "Vto=25,8,FECHA_DDMMAAAA,[8-Talones].FecVto\r\n"
    "Ind=33,1,ALFANUMERICO,[8-Talones].IndCobroTimbre\r\n"
    "Cli=34,9,ALFANUMERICO,[6-Clientes].IdCliente\r\n"
    "Ent=43,4,NUMERICO,[9-Cuentas_Cliente].Entidad\r\n"
    "Ofi=47,4,NUMERICO,[9-Cuentas_Cliente].Oficina\r\n"
    "DC=51,2,NUMERICO,[9-Cuentas_Cliente].DC\r\n"
    "Cta=53,10,NUMERICO,[9-Cuentas_Cliente].Cuenta\r\n"
    "Ref=63,10,ALFANUMERICO,[8-Talones].RefTal\r\n"
    "Libre=73,5,ALFANUMERICO\r\n"
    "[R]\r\n"
    "NumFact=2,10,ALFANUMERICO,[10-Multireferencia].NumFact\r\n"
    "Imp=12,8,NUMERICO,[10-Multireferencia].Importe\r\n"
    "Signo=20,1,ALFANUMERICO,[10-Multireferencia].Signo_Importe\r\n";

const char* kOpciones =
    "Separador Decimal = ,\r\nNumero de decimales = 2\r\nQVT = QV1\r\nQVN = QV2\r\nOET = OE1\r\nOEN = OE2\r\n"
    "Al portador o no a la Orden = N\r\nOtros = O\r\nNegativo = -\r\nPositivo = +\r\n";

class ImportSecuencialBBDD : public ::testing::Test {
protected:
    void SetUp() override {
        gstrFicheroTiposDoc = dir.filePath(QStringLiteral("TiposDocumento.ini"));
        Escribir(gstrFicheroTiposDoc, "[TIPOS]\r\nT1=42\r\nT2=82\r\nT3=77\r\n");
        gstrIdOrdenante = kEmpresa;
        glngIdUsuario = 1;
        Sql("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)", {kEmpresa, kEmpresa});
        Escribir(Plantilla(), kPlantilla);
        Escribir(dir.filePath("p.opc"), kOpciones);
    }
    void TearDown() override {
        gstrFicheroTiposDoc.clear();
        gstrIdOrdenante.clear();
    }
    QString Plantilla() const { return dir.filePath("p.sec"); }
    QString Fichero() const { return dir.filePath("datos.txt"); }

    static ContextoImportacion Contexto() { return ContextoImportacionPrueba(QStringLiteral("42~82~77~")); }
    // Runs the lines into the remittance `remesa` of type `tipo`; the dialog left behind.
    SalidaImportacionMemoria Importar(const QStringList& lineas, const QString& remesa = "REMESA X",
                                     const QString& tipo = "QVT", double vaciar = 0, ServiciosImportacion* s = nullptr) {
        Escribir(Fichero(), lineas.join("\r\n").toLatin1() + "\r\n");
        SalidaImportacionMemoria salida;
        salida.txtRemesa = remesa;
        ServiciosImportacionBBDD bbdd(kEmpresa, 1);
        const DefinicionSecuencial def = cImportSecuencial::CargarDefinicion(Plantilla(), dir.filePath("p.opc"));
        cImportSecuencial motor(s ? *s : bbdd, salida, Contexto());
        motor.ImportacionSecuencial(def, Fichero(), tipo, vaciar);
        return salida;
    }
    static QString Texto(const char* sql, const Params& p = {}) {
        return gobjConexion().Scalar(QString::fromUtf8(sql), p).toString();
    }
    static qlonglong Contar(const char* sql, const Params& p = {}) {
        return gobjConexion().Scalar(QString::fromUtf8(sql), p).toLongLong();
    }

    TestDb db;
    QTemporaryDir dir;
    ScriptedMessages mensajes;
};

// A store that fails the insert of one document (its client already stored), always or once.
class ServiciosConFallo : public ServiciosImportacionBBDD {
public:
    ServiciosConFallo(QString numDoc, bool siempre)
        : ServiciosImportacionBBDD(kEmpresa, 1), m_numDoc(std::move(numDoc)), m_siempre(siempre) {}
    double InsertarTalon(const Talon& t) override {
        if (t.numDoc == m_numDoc && (++m_intentos == 1 || m_siempre))
            throw AppError(3146, QStringLiteral("Fallo de prueba"), QStringLiteral("Prueba"));
        return ServiciosImportacionBBDD::InsertarTalon(t);
    }
    int m_intentos = 0;

private:
    QString m_numDoc;
    bool m_siempre;
};

}  // namespace

TEST_F(ImportSecuencialBBDD, CabeceraYDetallesSeGrabanEnLaRemesaDeLaRunConSuFicheroErr) {
    Doc d2;
    d2.num = "2345678";
    d2.imp = "10,5";
    d2.cli = "CLI2";
    d2.cuenta = CuentaDe("09990002", "0000000002");
    d2.ref = "FRA-9";
    Doc d3;
    d3.num = "3456789";
    d3.imp = "1.000";  // grouped thousands: 1000,00
    d3.cli = "";
    d3.cuenta = "";
    const SalidaImportacionMemoria s =
        Importar({H("PRIMERA"), D({}), D(d2), H("SEGUNDA", "131226", "", "", kEmpresa), D(d3)});
    EXPECT_EQ(s.contadores.RemesasImportadas, 2);
    EXPECT_EQ(s.contadores.TalonesImportados, 3);
    EXPECT_EQ(s.contadores.TalonesErroneos, 1);  // the third has no account
    EXPECT_EQ(s.contadores.ClientesImportados, 3);
    EXPECT_EQ(s.contadores.ClientesErroneos, 1);
    EXPECT_EQ(s.contadores.OrdenantesImportados, 1);  // the second header repeats the company as stored
    EXPECT_EQ(Volcado().toStdString(),
              "Remesas:\n"
              "  1|B12345674|SEGUNDA|2026-12-01|2026-12-13|QVT|||1135.8\n"
              "Talones:\n"
              "  1|1|1|4201|1|~||125.3|          |1234567|1|1\n"
              "  2|1|2|4201|1|~||10.5|FRA-9     |2345678|2|1\n"
              "  3|1|~|4201|1|~||1000|          |3456789|3|3\n"
              "Multireferencia:\n"
              "  2|1|FRA-9     ||0\n"
              "Clientes:\n"
              "  A58818501|~|~|~|~|~\n"
              "  CLI2|~|~|~|~|~\n"
              "  GENERICO|~|~|~|~|~\n"
              "Cuentas_Cliente:\n"
              "  1|09990002150000000001|A58818501|\n"
              "  2|09990002110000000002|CLI2|\n"
              "Ordenantes:\n"
              "  B12345674|B12345674|~|~|~|~|~|~\n"
              "Cuentas_Ordenantes:\n"
              "  09990001710123456789|B12345674|||\n"
              "ordenantes_Usuarios:\n"
              "  B12345674|1|~\n"
              "LogImportaciones:\n");
    // The second header gives no creation date: today, with its line.
    const QString esperado = QString::fromUtf8(
        "Incidencias\r\n"
        "\r\nError en la remesa nº 2 - Fecha de Alta erronea, actualizada con la del día"
        "\r\nFalta clave de cliente en el documento nº 3 - Se actualizará con el genérico."
        "\r\nError en el documento nº 3 - Cuenta de Cliente erronea, no se asociará el documento a ninguna cuenta\r\n");
    EXPECT_EQ(s.incidencias, esperado + "\r\nConsulte el fichero de log: " + dir.filePath("datos.err"));
    EXPECT_EQ(Leer(dir.filePath("datos.err")), CodePages::TextoAAnsi(esperado + "\r\n"));
}

TEST_F(ImportSecuencialBBDD, ReferenciasDeUnDocumentoYSusSignos) {
    Doc d;
    d.ref = "PROPIA";  // its own reference, replaced by the reference lines that follow
    Doc d2;
    d2.num = "2345678";
    d2.ref = "OTRA";  // kept: no reference line follows
    const SalidaImportacionMemoria s = Importar(
        {R("ANTES", "1,00"), H("REM"), D(d), R("F1", "12,50", "-"), R("F2", "3", "X"), R("F3", "1,005", "+"), D(d2)});
    EXPECT_EQ(Volcado().section("Multireferencia:\n", 1).section("Clientes:", 0, 0).toStdString(),
              "  1|1|F1        ||-12.5\n"
              "  1|2|F2        ||3\n"
              "  1|3|F3        ||1.01\n"
              "  2|1|OTRA      ||0\n");
    EXPECT_TRUE(s.incidencias.contains(QString::fromUtf8(
        "Error en la Referencia nº 1 del Talon nº 0 -  Datos de Talon erronea, no se puede asociar la referencia a ningún "
        "documento\r\n")));
    EXPECT_TRUE(s.incidencias.contains(QString::fromUtf8(
        "Error en la referencia nº 2 del Talon nº 1 - El signo del importe no es valido, se tomará el importe como positivo\r\n")));
    EXPECT_EQ(s.contadores.TalonesImportados, 2);
    EXPECT_EQ(s.contadores.TalonesErroneos, 0);
}

TEST_F(ImportSecuencialBBDD, UnaRemesaDeOtroTipoSeDescartaConSuEmpresaYSusDocumentos) {
    const QString otra = QStringLiteral("A58818501");
    const SalidaImportacionMemoria s =
        Importar({H("BUENA"), D({}), H("MALA", "141226", "011226", "QVN", otra, CuentaDe("09990003", "0000000003")),
                  D(Doc{.num = "7654321"}), D(Doc{.num = "7654322"})});
    EXPECT_EQ(s.contadores.RemesasImportadas, 1);
    EXPECT_EQ(s.contadores.TalonesImportados, 1);
    EXPECT_EQ(Contar("SELECT count(*) FROM Ordenantes WHERE Idordenante = ?", {otra}), 0);
    EXPECT_EQ(Contar("SELECT count(*) FROM Talones WHERE NumDoc LIKE '76543%'"), 0);
    EXPECT_EQ(s.incidencias.count(QString::fromUtf8("Error en la remesa Nº ")), 1);
    EXPECT_TRUE(s.incidencias.contains(QString::fromUtf8(
        "Error en la remesa Nº 2 No se importará ni la remesa ni sus Documentos por ser de un tipo distinto al elegido para la "
        "importación")));
    // A blank type counts as the chosen one.
    EXPECT_EQ(Texto("SELECT IdTipo FROM Remesas"), "QVT");
}

TEST_F(ImportSecuencialBBDD, UnaEmpresaAjenaSoloLaGrabaQuienAdministraEmpresas) {
    const QString otra = QStringLiteral("A58818501");
    const QString cuenta = CuentaDe("09990003", "0000000003");
    // ANA's permission as the run reads it from the database.
    Sql("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES ('ANA', 'Ana', '0010', -1)");
    const long ana = long(Contar("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = 'ANA'"));
    ServiciosImportacionBBDD deAna(kEmpresa, ana);
    const SalidaImportacionMemoria s = Importar({H("REM", "141226", "011226", "", otra, cuenta), D({})}, "REMESA X", "QVT", 0, &deAna);
    EXPECT_EQ(s.contadores.OrdenantesErroneos, 1);
    EXPECT_EQ(s.contadores.OrdenantesImportados, 0);
    EXPECT_TRUE(s.incidencias.contains(QString::fromUtf8("Error en el ordenante nº 1 - La empresa no coincide con la de la sesión")));
    EXPECT_EQ(Contar("SELECT count(*) FROM Ordenantes WHERE Idordenante = ?", {otra}), 0);
    EXPECT_EQ(Contar("SELECT count(*) FROM ordenantes_Usuarios WHERE Idordenante = ?", {otra}), 0);
    // The documents still go into the session's remittance.
    EXPECT_EQ(Texto("SELECT Idordenante FROM Remesas"), kEmpresa);

    Sql("UPDATE Usuarios SET Permisos = '0011' WHERE IdUsuario = ?", {qlonglong(ana)});
    ServiciosImportacionBBDD administra(kEmpresa, ana);
    const SalidaImportacionMemoria s2 =
        Importar({H("REM", "141226", "011226", "", otra.toLower(), cuenta), D(Doc{.num = "2345678"})}, "OTRA", "QVT", 0,
                 &administra);
    EXPECT_EQ(s2.contadores.OrdenantesImportados, 1);
    EXPECT_EQ(Contar("SELECT count(*) FROM Ordenantes WHERE Idordenante = ?", {otra}), 1);
    EXPECT_EQ(Contar("SELECT count(*) FROM Cuentas_Ordenantes WHERE Idordenante = ? AND IdCuenta = ?", {otra, cuenta}), 1);
    EXPECT_EQ(Contar("SELECT count(*) FROM ordenantes_Usuarios WHERE Idordenante = ? AND IdUsuario = ?", {otra, qlonglong(ana)}), 1);
}

TEST_F(ImportSecuencialBBDD, ReglasDelDocumento) {
    struct Caso {
        Doc doc;
        const char* tipo;
        const char* mensaje;  // the incidence expected; "" when the document passes
        int estado;
    };
    Doc vto82{.cod = "8201", .vto = "", .ind = "N"};
    Doc vto82Tarde{.cod = "8201", .vto = "15122026", .ind = "N"};
    Doc ind90{.cod = "9001", .vto = "14122026", .ind = "O"};
    Doc ind82Blancos{.cod = "8201", .vto = "14122026", .ind = " "};
    Doc caro{.imp = "3000,01"};
    Doc cero{.imp = "0,004"};
    Doc sinNumero{.num = ""};
    Doc malCheck{.chk = "9"};
    Doc familiaMala{.cod = "5501"};
    Doc otraEntidad{.cuenta = CuentaDe("01820002", "0000000001")};
    Doc importeIlegible{.imp = "12,3,4"};
    Doc mailMalo{};
    const Caso casos[] = {
        {Doc{}, "QVT", "", 1},
        {vto82, "QVT", "La fecha Vto. es incorrecta, actualizada con la del día", 3},
        {vto82Tarde, "QVT", "La fecha Vto. es mayor que la fecha de emision de la remesa", 3},
        {ind90, "QVT", "El campo Ind. A la Orden es incorrecto para el Código de Documento ", 3},
        {ind82Blancos, "QVT", "El campo Ind. A la Orden es obligatorio para Pagarés o pagos certificados ", 3},
        {caro, "QVT", "El importe del talon debe ser menor o igual que 3.000 para el tipo de remesa elegido", 3},
        {Doc{}, "QVN", "El importe del talon debe ser mayor que 3.000 para el tipo de remesa elegido", 3},
        {cero, "QVT", "El importe es 0", 3},
        {sinNumero, "QVT", "Falta el Numero de Talon", 3},
        {malCheck, "QVT", "El dígito de control del Número de documento es incorrecto.", 3},
        {familiaMala, "QVT", "El código de documento es incorrecto", 3},
        {otraEntidad, "QVT", "Cuenta de Cliente erronea, el tipo de remesa es Corvanta y la cuenta no es Corvanta\r\n", 3},
        {Doc{}, "OET", "Cuenta de Cliente erronea, el tipo de remesa es 'Otras Entidades' y la cuenta es Corvanta\r\n", 3},
        {importeIlegible, "QVT", "El importe \"12,3,4\" del campo Importe no es válido, se deja vacío.", 3},
    };
    int i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        const QString remesa = QStringLiteral("R%1").arg(++i);
        Doc d = c.doc;
        if (!d.num.isEmpty()) d.num = QString::number(1000000 + i);  // no duplicates between the cases
        const SalidaImportacionMemoria s = Importar({H(remesa), D(d)}, remesa, c.tipo);
        if (*c.mensaje)
            EXPECT_TRUE(s.incidencias.contains(QString::fromUtf8("Error en el documento nº 1 - ") + QString::fromUtf8(c.mensaje)))
                << s.incidencias.toStdString();
        else
            EXPECT_FALSE(s.incidencias.contains(QString::fromUtf8("Error en el documento"))) << s.incidencias.toStdString();
        EXPECT_EQ(Contar("SELECT Estado FROM Talones WHERE IdRemesa = (SELECT IdRemesa FROM Remesas WHERE Descripcion = ?)",
                         {remesa}),
                  c.estado);
        EXPECT_EQ(s.contadores.TalonesImportados, 1);
        EXPECT_EQ(s.contadores.TalonesErroneos, c.estado == 3 ? 1 : 0);
    }
    // The order indicator is stored by the comparison that validated it.
    EXPECT_EQ(Texto("SELECT IndCobroTimbre FROM Talones WHERE CodDoc = '9001'"), "S");
    // An unreadable amount is an empty value, not the end of the run.
    EXPECT_EQ(Texto("SELECT Importe FROM Talones WHERE NumDoc = '1000014'"), "0");
}

TEST_F(ImportSecuencialBBDD, UnFalloOUnaCancelacionDejanLaBaseComoEstaba) {
    // An existing remittance of the run's type, with a document, emptied on Yes.
    Importar({H("REMESA X"), D(Doc{.num = "7777777"})});
    const double id = gobjConexion().Scalar(QStringLiteral("SELECT IdRemesa FROM Remesas")).toDouble();
    const QString antes = Volcado();
    mensajes.shown.clear();

    // The second document always fails: tried again three times, then the run ends.
    ServiciosConFallo siempre("2345678", true);
    try {
        Importar({H("REMESA X"), D({}), D(Doc{.num = "2345678"}), D(Doc{.num = "3456789"})}, "REMESA X", "QVT", id, &siempre);
        FAIL() << "la importación debía fallar";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 3146);
        EXPECT_EQ(e.Description, "Fallo de prueba\r\n" + kMsgDeshecha);
    }
    EXPECT_EQ(siempre.m_intentos, 1 + cImportSecuencial::kReintentos);
    EXPECT_EQ(mensajes.Texts(), QStringList(cImportSecuencial::kReintentos, QStringLiteral("Fallo de prueba")));
    EXPECT_EQ(mensajes.shown.value(0).title, "Mantenimiento de Talones");
    EXPECT_EQ(Volcado(), antes);

    // "Cancelar" while reading.
    QStringList muchas{H("REMESA X")};
    for (int n = 0; n < 600; ++n) muchas << D(Doc{.num = QString::number(2000000 + n)});
    Escribir(Fichero(), muchas.join("\r\n").toLatin1());
    SalidaImportacionMemoria salida;
    salida.txtRemesa = "REMESA X";
    int llamadas = 0;
    salida.progreso = [&](qint64, qint64, qint64) { return ++llamadas < 2; };
    ServiciosImportacionBBDD bbdd(kEmpresa, 1);
    const DefinicionSecuencial def = cImportSecuencial::CargarDefinicion(Plantilla(), dir.filePath("p.opc"));
    cImportSecuencial motor(bbdd, salida, Contexto());
    EXPECT_THROW(motor.ImportacionSecuencial(def, Fichero(), "QVT", id), AppError);
    EXPECT_EQ(Volcado(), antes);

    // A failure once: the document is tried again and the run stores everything.
    mensajes.shown.clear();
    ServiciosConFallo unaVez("2345678", false);
    const SalidaImportacionMemoria s =
        Importar({H("REMESA X"), D({}), D(Doc{.num = "2345678"})}, "REMESA X", "QVT", id, &unaVez);
    EXPECT_EQ(mensajes.Texts(), QStringList{QStringLiteral("Fallo de prueba")});
    EXPECT_EQ(s.contadores.TalonesImportados, 2);
    EXPECT_EQ(Contar("SELECT count(*) FROM Talones WHERE IdRemesa = ?", {id}), 2);
    EXPECT_EQ(Contar("SELECT count(*) FROM Talones WHERE NumDoc = '7777777'"), 0);
    EXPECT_EQ(Contar("SELECT count(*) FROM Clientes"), 1);
}

TEST_F(ImportSecuencialBBDD, UnFormatoSoloDeDetalleVaALaRemesaQueExiste) {
    Sql("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe) VALUES (7, ?, "
        "'EXISTENTE', '2026-12-01', '2026-12-14', 'QVT', 0)",
        {kEmpresa});
    const SalidaImportacionMemoria s = Importar({D({}), D(Doc{.num = "2345678"})}, "EXISTENTE");
    EXPECT_EQ(s.contadores.TalonesImportados, 2);
    EXPECT_EQ(Contar("SELECT count(*) FROM Talones WHERE IdRemesa = 7"), 2);
    EXPECT_EQ(Texto("SELECT Importe FROM Remesas WHERE IdRemesa = 7"), "250.6");
}

TEST_F(ImportSecuencialBBDD, RepeticionPorNombreEnteroYDuplicadoConEntidadVacia) {
    Escribir(Plantilla(),
             "[LINEAS]\r\nDetalle=DL,1,2/Linea<0>1\\\r\nDet=DT,1,2/Linea<0>1\\\r\n[CAMPOS]\r\n[Detalle]\r\n"
             "Num=3,7,NUMERICO,[8-Talones].NumDoc\r\n[Det]\r\nImp=3,6,NUMERICO,[8-Talones].Importe\r\n");
    // Detalle then Det make one document: Det is no repeat of Detalle.
    SalidaImportacionMemoria s = Importar({"DL1234567", "DT12,50", "DL2345678", "DT 1,00"});
    EXPECT_EQ(s.contadores.TalonesImportados, 2);
    EXPECT_EQ(Texto("SELECT Importe FROM Talones WHERE NumDoc = '1234567'"), "12.5");
    // An empty entity finds an active document with that number at any entity.
    Sql("INSERT INTO Clientes (IdCliente) VALUES ('C9')");
    Sql("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (9, '01820002110000000002', 'C9')");
    Sql("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, NumDoc, Importe, Estado) VALUES (90, 1, 9, "
        "'4201', '5555555', 1, 1)");
    s = Importar({"DL5555555", "DT 3,00"}, "OTRA");
    EXPECT_TRUE(s.incidencias.contains(QString::fromUtf8("Error en el documento nº 1 - El Número de Documento ya existe para la Entidad.")));
}

TEST_F(ImportSecuencialBBDD, LaRunSeMarcaComoImportacionEnElFicheroDeBloqueo) {
    // Another copy that meets the run's write lock must be able to tell a long import from a
    // busy database, so that its save waits with its message instead of failing.
    BloqueoBBDD otraCopia;
    ASSERT_TRUE(otraCopia.Compartido(db.Path()));
    ServiciosImportacionBBDD bbdd(kEmpresa, 1);
    EXPECT_FALSE(otraCopia.ImportacionAjena());
    {
        ServiciosImportacion::Transaccion t(bbdd);
        EXPECT_TRUE(otraCopia.ImportacionAjena());
    }
    EXPECT_FALSE(otraCopia.ImportacionAjena());
    {
        ServiciosImportacion::Transaccion t(bbdd);
        t.Confirmar();
        EXPECT_FALSE(otraCopia.ImportacionAjena());
    }
}

// A code shorter than its zone ("4" and blanks) is judged by the code's own rules; the number's
// check digit, which cannot be computed from it, is not judged, and the rules after it still run.
TEST_F(ImportSecuencialBBDD, UnCodigoDeUnCaracterTieneSuPropioMensaje) {
    const SalidaImportacionMemoria s = Importar({H("REM"), D(Doc{.cod = "4", .cli = "", .cc = Mod7("4")})});
    EXPECT_EQ(s.incidencias.section(QStringLiteral("\r\nConsulte"), 0, 0),
              QString::fromUtf8("Incidencias\r\n"
                                "\r\nError en el documento nº 1 - El código de documento es incorrecto"
                                "\r\nFalta clave de cliente en el documento nº 1 - Se actualizará con el genérico."));
    EXPECT_EQ(Texto("SELECT Estado FROM Talones"), "3");
    EXPECT_EQ(s.contadores.TalonesErroneos, 1);
}

// Any other code and number that give no number to compute the number's check digit from (a
// three-digit code in its four-character zone, a number with a leading blank) end the check
// as a failure: the document is stored erroneous with its line, never active.
TEST_F(ImportSecuencialBBDD, UnDigitoDeControlQueNoSePuedeCalcularNoPasa) {
    const struct {
        const char* caso;
        Doc doc;
    } casos[] = {
        {"código de tres cifras", Doc{.cod = "420", .cc = Mod7("420"), .chk = "0"}},
        {"número con un blanco delante", Doc{.num = " 123456", .chk = "0"}},
    };
    int i = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString remesa = QStringLiteral("R%1").arg(++i);
        const SalidaImportacionMemoria s = Importar({H(remesa), D(c.doc)}, remesa);
        EXPECT_TRUE(s.incidencias.contains(QString::fromUtf8("\r\nError en el documento nº 1 - "))) << s.incidencias.toStdString();
        EXPECT_EQ(Contar("SELECT Estado FROM Talones T JOIN Remesas R ON R.IdRemesa = T.IdRemesa WHERE R.Descripcion = ?",
                         {remesa}),
                  3);
    }
}

// A data file that ends inside a line the template reads further than the file goes: that
// line is refused with its incidence and stores nothing (a half name never reaches the
// client); a last line without its end that holds every zone, and a short line that has its
// end, read as always.
TEST_F(ImportSecuencialBBDD, UnFicheroCortadoDentroDeUnaLineaNoGrabaEsaLinea) {
    Escribir(Plantilla(), QByteArray(kPlantilla).replace("Libre=73,5,ALFANUMERICO\r\n",
                                                         "Nombre=73,20,ALFANUMERICO,[6-Clientes].Nombre\r\n"));
    Importar({H("DESTINO"), D(Doc{.num = "7777777"})}, "DESTINO");
    const double id = gobjConexion().Scalar(QStringLiteral("SELECT IdRemesa FROM Remesas")).toDouble();
    const QString cortado = QStringLiteral("B12345674");
    const QString conNombre = D(Doc{.num = "2345678", .cli = cortado, .cuenta = CuentaDe("09990002", "0000000002")}) +
                              Rellenar(QString::fromUtf8("Muñoz Peña"), 20);
    const QString medioNombre = conNombre.left(conNombre.indexOf(QStringLiteral("Pe")) + 2);  // "...Muñoz Pe"
    const QString aviso = QString::fromUtf8("\r\nError en la línea %1 del fichero \"%2\" - El fichero termina en mitad de "
                                            "la línea; no se importará.");
    const struct {
        const char* caso;
        QByteArray datos;
        int lineaCortada;  // 0: none
        int talones;       // documents of the run
    } casos[] = {
        {"documento cortado tras otro", (H("DESTINO") + "\r\n" + D({}) + "\r\n" + medioNombre).toLatin1(),
         3, 1},
        {"solo una línea cortada", conNombre.left(40).toLatin1(), 1, 0},
        {"última línea entera sin fin", (H("DESTINO") + "\r\n" + D({}) + "\r\n" + conNombre).toLatin1(), 0, 2},
        {"línea corta con su fin", (H("DESTINO") + "\r\n" + conNombre.left(40) + "\r\n").toLatin1(), 0, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Sql("DELETE FROM Clientes WHERE IdCliente = ?", {cortado});
        const QString antes = Volcado();
        Escribir(Fichero(), c.datos);
        SalidaImportacionMemoria salida;
        salida.txtRemesa = QStringLiteral("DESTINO");
        ServiciosImportacionBBDD bbdd(kEmpresa, 1);
        cImportSecuencial motor(bbdd, salida, Contexto());
        motor.ImportacionSecuencial(cImportSecuencial::CargarDefinicion(Plantilla(), dir.filePath("p.opc")), Fichero(), "QVT",
                                    id);
        EXPECT_EQ(salida.incidencias.contains(aviso.arg(c.lineaCortada).arg(Fichero())), c.lineaCortada != 0)
            << salida.incidencias.toStdString();
        EXPECT_EQ(motor.Contadores().TalonesImportados, c.talones);
        if (c.talones == 0) {
            // Nothing imported: the run is undone whole, the emptying included.
            EXPECT_EQ(Volcado().toStdString(), antes.toStdString());
            continue;
        }
        EXPECT_EQ(Contar("SELECT count(*) FROM Talones WHERE IdRemesa = ?", {id}), c.talones);
        const QString nombre = Texto("SELECT Nombre FROM Clientes WHERE IdCliente = ?", {cortado});
        EXPECT_TRUE(nombre.isEmpty() || nombre.trimmed() == QString::fromUtf8("Muñoz Peña")) << nombre.toStdString();
    }
}

// A remittance name that the character filter changes ("AÑO" is stored "ANO") is the same
// remittance at the next run: the run and its front look it up by the name as stored.
TEST_F(ImportSecuencialBBDD, UnNombreQueElFiltroCambiaEsLaMismaRemesaEnLaSiguienteRun) {
    auto importar = [&](const QString& num) {
        Escribir(Fichero(), (QStringList{H(""), D(Doc{.num = num})}.join("\r\n") + "\r\n").toLatin1());
        SalidaImportacionMemoria salida;
        salida.txtRemesa = QString::fromUtf8(" AÑO ");
        salida.filtro = [](const QString& t) { return QString(t).replace(QChar(u'\u00D1'), QLatin1Char('N')); };
        ServiciosImportacionBBDD bbdd(kEmpresa, 1);
        const FrenteImportacion frente = PrepararFrenteImportacion(bbdd, salida, salida.txtRemesa, "QVT");
        cImportSecuencial motor(bbdd, salida, Contexto());
        motor.ImportacionSecuencial(cImportSecuencial::CargarDefinicion(Plantilla(), dir.filePath("p.opc")), Fichero(), "QVT");
        return frente;
    };
    const FrenteImportacion primera = importar("1234567");
    EXPECT_EQ(primera.idRemesa, 0);
    EXPECT_FALSE(primera.pregunta);
    const FrenteImportacion segunda = importar("2345678");
    EXPECT_EQ(primera.remesa, "ANO");
    EXPECT_EQ(Contar("SELECT count(*) FROM Remesas"), 1);
    EXPECT_EQ(Texto("SELECT Descripcion FROM Remesas"), "ANO");
    EXPECT_EQ(Contar("SELECT count(*) FROM Talones WHERE IdRemesa = ?", {segunda.idRemesa}), 2);
    ASSERT_TRUE(segunda.pregunta);
    EXPECT_EQ(segunda.pregunta->text, QString::fromUtf8("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?"));
    EXPECT_EQ(segunda.pregunta->title, QString::fromUtf8("Importación"));
    EXPECT_EQ(segunda.pregunta->buttons, MsgButtons::YesNo);
    EXPECT_EQ(segunda.pregunta->icon, MsgIcon::Question);
}

// Without an options file both order-indicator options are empty: an empty indicator is the
// first of them, "N".
TEST_F(ImportSecuencialBBDD, SinOpcionesUnIndicadorVacioSeGuardaComoN) {
    QFile::remove(dir.filePath("p.opc"));
    Importar({H("REM"), D({})});
    EXPECT_EQ(Texto("SELECT IndCobroTimbre FROM Talones"), "N");
}

// A run that imports nothing ends with its message and leaves the database as it was: the
// emptying the user agreed to is undone with it.
TEST_F(ImportSecuencialBBDD, UnaRunQueNoImportaNadaNoVaciaLaRemesa) {
    Importar({H("REMESA X"), D(Doc{.num = "7777777"})});
    const double id = gobjConexion().Scalar(QStringLiteral("SELECT IdRemesa FROM Remesas")).toDouble();
    const QString antes = Volcado();
    const QByteArray datos = QStringList{H("REMESA X"), D({})}.join("\r\n").toLatin1();
    QByteArray utf16;
    for (char c : datos) utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    const struct {
        const char* caso;
        QByteArray plantilla;
        QByteArray datos;
    } casos[] = {
        {"plantilla vacía", "", datos},
        {"plantilla cortada", QByteArray(kPlantilla).left(QByteArray(kPlantilla).indexOf("[CAMPOS]")), datos},
        {"datos vacíos", kPlantilla, ""},
        {"datos UTF-16", kPlantilla, "\xFF\xFE" + utf16},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensajes.shown.clear();
        Escribir(Plantilla(), c.plantilla);
        Escribir(Fichero(), c.datos);
        SalidaImportacionMemoria salida;
        salida.txtRemesa = QStringLiteral("REMESA X");
        ServiciosImportacionBBDD bbdd(kEmpresa, 1);
        cImportSecuencial motor(bbdd, salida, Contexto());
        motor.ImportacionSecuencial(cImportSecuencial::CargarDefinicion(Plantilla(), dir.filePath("p.opc")), Fichero(), "QVT",
                                    id);
        EXPECT_EQ(mensajes.Texts(),
                  QStringList{QString::fromUtf8("El fichero contiene demasiados datos erróneos o un formato incorrecto.")});
        EXPECT_EQ(Volcado(), antes);
    }
}

// "Sí" to emptying, then a run that imports no document and neither stores nor changes a
// remittance: the remittance keeps its documents, and the run tells what it tells today (the
// other-type line; no "demasiados datos erróneos" box, since it dropped or counted a header). A
// header that does change the remittance empties it.
TEST_F(ImportSecuencialBBDD, SiNoSeGrabaNadaEnLaRemesaNoSeVacia) {
    const QString otroTipo = QString::fromUtf8("por ser de un tipo distinto al elegido para la importación");
    const struct {
        const char* caso;
        QStringList lineas;  // into the remittance "DESTINO", which holds a document
        QString incidencia;
    } casos[] = {
        {"remesas de otro tipo",
         {H("DESTINO", "141226", "011226", "QVN"), D(Doc{.num = "2345678"}), H("OTRA", "141226", "011226", "OEN"),
          D(Doc{.num = "3456789"})},
         otroTipo},
        {"solo una cabecera con una fecha errónea", {"HDESTINO   141226"},
         QString::fromUtf8("Error en la remesa nº 1 - Fecha de Alta erronea, actualizada con la del día")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Sql("DELETE FROM Talones");
        Sql("DELETE FROM Remesas");
        Importar({H("DESTINO"), D(Doc{.num = "7777777"})}, "DESTINO");
        const double id = gobjConexion().Scalar(QStringLiteral("SELECT IdRemesa FROM Remesas")).toDouble();
        const QString antes = Volcado();
        mensajes.shown.clear();
        const SalidaImportacionMemoria s = Importar(c.lineas, "DESTINO", "QVT", id);
        EXPECT_EQ(Volcado().toStdString(), antes.toStdString());
        EXPECT_TRUE(s.incidencias.contains(c.incidencia)) << s.incidencias.toStdString();
        EXPECT_EQ(mensajes.Texts(), QStringList());
    }
    // A header that changes the remittance: it is emptied.
    const double id = gobjConexion().Scalar(QStringLiteral("SELECT IdRemesa FROM Remesas")).toDouble();
    Importar({H("OTRO")}, "DESTINO", "QVT", id);
    EXPECT_EQ(Texto("SELECT Descripcion FROM Remesas WHERE IdRemesa = ?", {id}).toStdString(), "OTRO");
    EXPECT_EQ(Contar("SELECT count(*) FROM Talones"), 0);

    // A header that repeats what is stored, its declared amount included, then another that
    // gives no amount, and a document: the remittance is emptied at the document, and ends as
    // if it had been emptied first (the declared amount plus the new document's).
    Escribir(Plantilla(), QByteArray(kPlantilla).replace("[D]\r\n", "Imp=56,10,NUMERICO,[7-Remesas].Importe\r\n[D]\r\n"));
    Sql("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (9, ?, '4201', '9999999', 1, 1)",
        {id});
    Sql("UPDATE Remesas SET Importe = 50 WHERE IdRemesa = ?", {id});
    Importar({H("OTRO") + "50,00", H("OTRO"), D(Doc{.num = "4567890"})}, "OTRO", "QVT", id);
    EXPECT_EQ(Texto("SELECT Importe FROM Remesas WHERE IdRemesa = ?", {id}).toStdString(), "175.3");
    EXPECT_EQ(Texto("SELECT group_concat(NumDoc) FROM Talones WHERE IdRemesa = ?", {id}).toStdString(), "4567890");
}

// "Sí" to emptying a remittance with documents, a reference and an import-log row, then a
// data file of one remittance header that its check refuses (a process date that is no date,
// day 99 of month 13, and no creation date; the company as stored, its IBAN zone blank): the
// run brings nothing to store. It ends saying so and leaves the remittance as it was, its
// name and dates included; the header's incidence lines are what it told besides.
TEST_F(ImportSecuencialBBDD, UnaCabeceraRechazadaNoVaciaLaRemesa) {
    Importar({H("DESTINO"), D(Doc{.num = "7777777"})}, "DESTINO");
    const double id = gobjConexion().Scalar(QStringLiteral("SELECT IdRemesa FROM Remesas")).toDouble();
    const double talon = gobjConexion().Scalar(QStringLiteral("SELECT IdTalon FROM Talones")).toDouble();
    Sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, 1, 'F1', 'Uno', 125.3)",
        {talon});
    Sql("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
        " VALUES ('2026-12-13', 1, 1, ?, ?, 'Documento importado')",
        {id, talon});
    // The header: a process date, no creation date, and the company's IBAN.
    Escribir(Plantilla(), QByteArray(kPlantilla)
                              .replace("FAlta=18,6,FECHA_DDMMAA,[7-Remesas].FAlta\r\n", "")
                              .replace("[D]\r\n", "IBAN=56,24,ALFANUMERICO,[2-Cuentas_Ordenantes].IBAN\r\n[D]\r\n"));
    const QString cabecera = H("CABECERA", "991326", "") + QString(24, QLatin1Char(' '));
    const QString antes = Volcado();
    mensajes.shown.clear();
    const SalidaImportacionMemoria s = Importar({cabecera}, "DESTINO", "QVT", id);
    EXPECT_EQ(Volcado().toStdString(), antes.toStdString());
    EXPECT_EQ(Contar("SELECT count(*) FROM Remesas WHERE IdRemesa = ? AND Descripcion = 'DESTINO' AND FAlta = '2026-12-01'"
                     " AND FEmision = '2026-12-14'",
                     {id}),
              1);
    EXPECT_EQ(s.incidencias.toStdString(),
              "Incidencias\r\n"
              "\r\nError en la remesa nº 1 - Fecha de Emisión erronea, actualizada con la del día"
              "\r\nError en la remesa nº 1 - La fecha de Alta es incorrecta."
              "\r\nConsulte el fichero de log: " +
                  RutaFicheroErr(Fichero()).toStdString());
    EXPECT_EQ(mensajes.Texts(),
              QStringList{QString::fromUtf8("El fichero contiene demasiados datos erróneos o un formato incorrecto.")});
    // Refused, not imported; the company was stored as it stands.
    const ContadoresImportacion& c = s.contadores;
    EXPECT_EQ(QStringLiteral("%1/%2 %3/%4 %5 %6").arg(c.RemesasImportadas).arg(c.RemesasErroneas).arg(c.OrdenantesImportados)
                  .arg(c.OrdenantesErroneos).arg(c.ClientesImportados).arg(c.TalonesImportados).toStdString(),
              "0/1 0/0 0 0");
}

// The "Importados" counters count what the run stored: a new row or a changed one. A header
// that repeats the stored remittance, a company or a drawer stored as the file gives them, are
// not counted again.
TEST_F(ImportSecuencialBBDD, LosContadoresCuentanLoQueSeGraba) {
    // Remittances, companies, clients and documents imported.
    auto importados = [](const SalidaImportacionMemoria& s) {
        const ContadoresImportacion& c = s.contadores;
        return QStringLiteral("%1/%2/%3/%4")
            .arg(c.RemesasImportadas)
            .arg(c.OrdenantesImportados)
            .arg(c.ClientesImportados)
            .arg(c.TalonesImportados)
            .toStdString();
    };
    const struct {
        const char* caso;
        QStringList lineas;
        const char* esperados;
    } casos[] = {
        // A new remittance, the company's new account and two documents of one new drawer.
        {"todo nuevo", {H("REMESA X"), D({}), D(Doc{.num = "2345678"})}, "1/1/1/2"},
        {"la misma cabecera", {H("REMESA X")}, "0/0/0/0"},
        {"un documento de un cliente guardado", {H("REMESA X"), D(Doc{.num = "3456789"})}, "0/0/0/1"},
        // Another process date, and a new account of the drawer.
        {"cabecera y cliente cambiados",
         {H("REMESA X", "151226"), D(Doc{.num = "4567890", .cuenta = CuentaDe("09990002", "0000000009")})},
         "1/0/1/1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensajes.shown.clear();
        const QString antes = Volcado();
        const SalidaImportacionMemoria s = Importar(c.lineas);
        EXPECT_EQ(importados(s), c.esperados) << s.incidencias.toStdString();
        if (QByteArray(c.esperados) == "0/0/0/0") {
            EXPECT_EQ(Volcado(), antes);
            EXPECT_EQ(mensajes.Texts(), QStringList());
        }
    }
}

// When a document fails, the run is read again with savepoints: what the first reading already
// showed is not shown again, and what it asked is answered as the user answered it then.
TEST_F(ImportSecuencialBBDD, LaSegundaLecturaNoRepiteLoYaMostrado) {
    // A company key valid only as a NIF, held in a zone wider than ten characters: its save
    // is refused with 10629.
    Escribir(Plantilla(), QByteArray(kPlantilla).replace("[D]\r\n", "Emp2=56,12,ALFANUMERICO,[1-Ordenantes].Idordenante\r\n[D]\r\n"));
    const QString cabecera = H("REMESA X", "141226", "011226", "", "") + QStringLiteral("12345678Z   ");
    Sql("INSERT INTO Clientes (IdCliente) VALUES ('C7')");
    Sql("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (7, ?, 'C7')", {Doc{}.cuenta});
    mensajes.answers.enqueue(MsgAnswer::Ok);  // 10629
    mensajes.answers.enqueue(MsgAnswer::No);  // the account stays with C7
    ServiciosConFallo unaVez("3456789", false);  // for user 1, the system administrator: he may store the company
    const SalidaImportacionMemoria s = Importar(
        {cabecera, D({}), cabecera, D(Doc{.num = "2345678", .cuenta = CuentaDe("09990002", "0000000002")}),
         D(Doc{.num = "3456789", .cuenta = CuentaDe("09990002", "0000000003")})},
        "REMESA X", "QVT", 0, &unaVez);
    const QString pregunta = CClientesDB::PreguntaAsociar(QStringLiteral("C7"), QStringLiteral("A58818501"));
    const QString nif = QString::fromUtf8("El NIF/CIF introducido no es correcto.");
    EXPECT_EQ(mensajes.Texts().join(QLatin1Char('|')).toStdString(),
              QStringList({nif, pregunta, QStringLiteral("Fallo de prueba"), nif}).join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(Texto("SELECT IdCliente FROM Cuentas_Cliente WHERE IdCuentaCliente = 7").toStdString(), "C7");
    EXPECT_EQ(s.contadores.TalonesImportados, 3);
    EXPECT_EQ(s.contadores.OrdenantesErroneos, 2);
}
