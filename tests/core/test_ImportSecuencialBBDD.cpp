// The sequential import run on an encrypted database: what a file stores (dumped table by
// table), its "err" file, the group flushes, the rules of each record, and that a failure or a
// cancel leaves the database as it was.
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "seqimport/ServiciosSecuencialBBDD.h"
#include "seqimport/cImportSecuencial.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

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
    QString out;
    for (const char* t : {"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente", "Ordenantes",
                          "Cuentas_Ordenantes", "ordenantes_Usuarios", "LogImportaciones"}) {
        out += QLatin1String(t) + QLatin1String(":\n");
        ParaCadaFila(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)), {}, [&](cRecordset& rs) {
            QStringList campos;
            for (int i = 0; i < rs.FieldCount(); ++i) campos << (rs.IsNull(i) ? QStringLiteral("~") : rs.Text(i));
            out += QStringLiteral("  ") + campos.join(QLatin1Char('|')) + QLatin1Char('\n');
        });
    }
    return out;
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

    ContextoSecuencial Contexto() const {
        ContextoSecuencial c;
        c.idOrdenanteSesion = kEmpresa;
        c.hoy = kHoy;
        c.importeTruncable = 3000;
        c.strImporteTruncable = QStringLiteral("3.000");
        c.strImporteValidacion = QStringLiteral("3000");
        c.familiasValidas = QStringLiteral("42~82~77~");
        return c;
    }
    // Runs the lines into the remittance `remesa` of type `tipo`; the dialog left behind.
    SalidaSecuencialMemoria Importar(const QStringList& lineas, const QString& remesa = "REMESA X",
                                     const QString& tipo = "QVT", double vaciar = 0, ServiciosSecuencial* s = nullptr,
                                     ContextoSecuencial ctx = {}) {
        Escribir(Fichero(), lineas.join("\r\n").toLatin1() + "\r\n");
        SalidaSecuencialMemoria salida;
        salida.txtRemesa = remesa;
        ServiciosSecuencialBBDD bbdd(kEmpresa, 1);
        const DefinicionSecuencial def = cImportSecuencial::CargarDefinicion(Plantilla(), dir.filePath("p.opc"));
        cImportSecuencial motor(s ? *s : bbdd, salida, ctx.hoy.isValid() ? ctx : Contexto());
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

// A store that fails its n-th document insert, always or once.
class ServiciosConFallo : public ServiciosSecuencialBBDD {
public:
    ServiciosConFallo(int n, bool siempre) : ServiciosSecuencialBBDD(kEmpresa, 1), m_n(n), m_siempre(siempre) {}
    double InsertarTalon(const Talon& t) override {
        if (++m_llamadas == m_n || (m_siempre && m_llamadas > m_n))
            throw AppError(3146, QStringLiteral("Fallo de prueba"), QStringLiteral("Prueba"));
        return ServiciosSecuencialBBDD::InsertarTalon(t);
    }
    int m_llamadas = 0;

private:
    int m_n;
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
    const SalidaSecuencialMemoria s =
        Importar({H("PRIMERA"), D({}), D(d2), H("SEGUNDA", "131226", "", "", kEmpresa), D(d3)});
    EXPECT_EQ(s.contadores.RemesasImportadas, 2);
    EXPECT_EQ(s.contadores.TalonesImportados, 3);
    EXPECT_EQ(s.contadores.TalonesErroneos, 1);  // the third has no account
    EXPECT_EQ(s.contadores.ClientesImportados, 3);
    EXPECT_EQ(s.contadores.ClientesErroneos, 1);
    EXPECT_EQ(s.contadores.OrdenantesImportados, 2);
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
