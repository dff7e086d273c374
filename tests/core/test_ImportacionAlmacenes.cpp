// What both imports store through their one back end, as one table run through both readers:
// the same documents, written as a send file and as a user file read through a template, must
// leave the same clients and accounts behind, ask the same questions and tell the same
// refusals. A fix in the back end is a fix in both importers.
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "clients/CClientesDB.h"
#include "data/Consultas.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "remittances/CRemesasDB.h"
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/RegistrosEnvio.h"
#include "seqimport/cImportSecuencial.h"
#include "support/ContextoImportacionPrueba.h"
#include "support/ImprimirQString.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"
#include "support/VolcadosPrueba.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
const QDate kHoy(2026, 12, 14);

enum class Lector { Envio, Secuencial };
const char* Nombre(Lector l) { return l == Lector::Envio ? "fichero de envío" : "importación secuencial"; }

QString Cuenta(const QString& entOfi, const QString& numero) { return entOfi + CalcularDC(entOfi, numero) + numero; }
const QString kCuentaEmpresa = Cuenta(QStringLiteral("09990001"), QStringLiteral("0123456789"));
const QString kCuentaAjena = Cuenta(QStringLiteral("09990002"), QStringLiteral("0000000007"));

// One document with its drawer, as the file brings it.
struct Documento {
    QString cliente = QStringLiteral("A58818501");
    QString nombre;
    QString cuenta = kCuentaAjena;
    QString numDoc = QStringLiteral("1234567");
};

// The character filter of both runs: the accented letters without their accents.
QString SinAcentos(const QString& texto) {
    QString s = texto;
    const QString con = QString::fromUtf8("áéíóúÁÉÍÓÚñÑ"), sin = QStringLiteral("aeiouAEIOUnN");
    for (int i = 0; i < con.size(); ++i) s.replace(con[i], sin[i]);
    return s;
}

QString Campo(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }

// The user file's template: one detail line per document with its drawer and account.
const char* kPlantilla =
    "[LINEAS]\r\nD=D,1,1/Linea<0>10\\\r\n[CAMPOS]\r\n[D]\r\n"
    "Cod=2,4,NUMERICO,[8-Talones].CodDoc\r\nCC=6,1,NUMERICO,[8-Talones].CCDoc\r\n"
    "Num=7,7,NUMERICO,[8-Talones].NumDoc\r\nChk=14,1,NUMERICO,[8-Talones].ChkDoc\r\n"
    "Imp=15,10,NUMERICO,[8-Talones].Importe\r\nCli=25,12,ALFANUMERICO,[6-Clientes].IdCliente\r\n"
    "Nom=37,35,ALFANUMERICO,[6-Clientes].Nombre\r\nEnt=72,4,NUMERICO,[9-Cuentas_Cliente].Entidad\r\n"
    "Ofi=76,4,NUMERICO,[9-Cuentas_Cliente].Oficina\r\nDC=80,2,NUMERICO,[9-Cuentas_Cliente].DC\r\n"
    "Cta=82,10,NUMERICO,[9-Cuentas_Cliente].Cuenta\r\n";

class ImportacionAlmacenes : public ::testing::Test {
protected:
    void SetUp() override {
        gstrIdOrdenante = kEmpresa;
        glngIdUsuario = 1;
    }
    void TearDown() override { gstrIdOrdenante.clear(); }

    static void Sql(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }
    static QString Texto(const char* sql, const Params& p = {}) {
        return gobjConexion().Scalar(QString::fromUtf8(sql), p).toString();
    }
    static void Empresa() {
        Sql(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), {kEmpresa, kEmpresa});
        Sql(QStringLiteral("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante) VALUES (?, ?)"), {kCuentaEmpresa, kEmpresa});
    }

    static ContextoImportacion Contexto() { return ContextoImportacionPrueba(QStringLiteral("42~"), QStringLiteral("012~")); }

    // The send file of one QVT block with the documents, each with its client record.
    QByteArray FicheroEnvio(const QList<Documento>& docs) const {
        const QByteArray empresa = kEmpresa.toUtf8(), cuentaEmpresa = kCuentaEmpresa.toUtf8();
        Envio::CabeceraEnvio cabecera;
        cabecera.tipo = "QVT";
        cabecera.fechaGeneracion = cabecera.fechaProceso = kHoy;
        cabecera.cuenta = cuentaEmpresa;
        QByteArray f;
        Envio::AnadirRegistro1056(f, empresa, cabecera);
        const QByteArray chkCodDoc = Mod7(QStringLiteral("4201")).toUtf8();
        for (const Documento& d : docs) {
            const QByteArray cliente = d.cliente.toUtf8(), nombre = d.nombre.toUtf8(), cuenta = d.cuenta.toUtf8(),
                             numDoc = d.numDoc.toUtf8(), chkNumDoc = Mod7Largo(QStringLiteral("4201") + d.numDoc).toUtf8();
            const Envio::DocumentoEnvio t{.codCliente = cliente, .numDoc = numDoc, .chkNumDoc = chkNumDoc, .codDoc = "4201",
                                          .chkCodDoc = chkCodDoc, .cuenta = cuenta, .importe = 1000, .nombre = nombre};
            Envio::AnadirRegistro2056(f, empresa, t);
            Envio::AnadirRegistro2556(f, empresa, t);
        }
        Envio::AnadirRegistro4056(f, empresa, 1000 * docs.size(), docs.size(), 2 * docs.size() + 2);
        return f;
    }
    // The same documents in the user's own layout (windows-1252, names in their fixed zone).
    QByteArray FicheroSecuencial(const QList<Documento>& docs) const {
        QString f;
        for (const Documento& d : docs)
            f += QStringLiteral("D4201") + Mod7(QStringLiteral("4201")) + d.numDoc + Mod7Largo(QStringLiteral("4201") + d.numDoc) +
                 QStringLiteral("     10,00") + Campo(d.cliente, 12) + Campo(d.nombre, 35) + d.cuenta.left(8) + d.cuenta.mid(8, 2) +
                 d.cuenta.mid(10) + QStringLiteral("\r\n");
        return CodePages::TextoAAnsi(f);
    }

    // The file each reader reads, beside which its err file goes.
    QString Entrada(Lector lector) const { return dir.filePath(lector == Lector::Envio ? "envio.csb" : "datos.txt"); }

    // Runs the documents through the reader into the remittance "DESTINO"; the window left behind.
    SalidaImportacionMemoria Importar(Lector lector, const QList<Documento>& docs, ServiciosImportacion* servicios = nullptr) {
        SalidaImportacionMemoria salida;
        ServiciosImportacionBBDD bbdd(kEmpresa, 1);
        Leer(lector, docs, servicios ? *servicios : bbdd, salida);
        return salida;
    }
    // The same through the window `salida`; the sequential run empties the remittance
    // `vaciar` first (the send-file run asks).
    void Leer(Lector lector, const QList<Documento>& docs, ServiciosImportacion& s, SalidaImportacionMemoria& salida,
              double vaciar = 0) {
        salida.filtro = SinAcentos;
        salida.txtRemesa = QStringLiteral("DESTINO");
        if (lector == Lector::Envio) {
            const QString ruta = Escribir("envio.csb", FicheroEnvio(docs));
            ImportacionEnvio::Importacion_global(s, salida, Contexto(), ruta, salida.txtRemesa, QStringLiteral("QVT"));
        } else {
            const QString plantilla = Escribir("p.sec", kPlantilla);
            Escribir("p.opc", "Separador Decimal = ,\r\n");
            const QString ruta = Escribir("datos.txt", FicheroSecuencial(docs));
            cImportSecuencial motor(s, salida, Contexto());
            motor.ImportacionSecuencial(cImportSecuencial::CargarDefinicion(plantilla, dir.filePath("p.opc")), ruta,
                                        QStringLiteral("QVT"), vaciar);
        }
    }
    QString Escribir(const char* nombre, const QByteArray& datos) const {
        QFile f(dir.filePath(QLatin1String(nombre)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return f.fileName();
    }

    QTemporaryDir dir;
};

// An account held by client C7, as the client window stored it.
void CuentaDeC7() {
    gobjConexion().Execute(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C7', 'Siete')"), false);
    gobjConexion().Execute(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (7, ?, 'C7')"),
                           false, {kCuentaAjena});
}
// A client whose name was typed with its accents.
void FerreteriaLopez() {
    gobjConexion().Execute(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('A58818501', ?)"), false,
                           {QString::fromUtf8("Ferretería López S.A.")});
}
// Every insert into a table is refused, as when other copies take each key first.
std::function<void()> Rechaza(const char* tabla) {
    return [tabla] {
        gobjConexion().Execute(QStringLiteral("CREATE TEMP TRIGGER rechazo BEFORE INSERT ON %1 BEGIN SELECT RAISE(IGNORE); END")
                                   .arg(QLatin1String(tabla)),
                               false);
    };
}

}  // namespace

TEST_F(ImportacionAlmacenes, LoQueGuardanAmbasImportacionesPorElMismoAlmacen) {
    struct Caso {
        const char* caso;
        std::function<void()> antes;
        Documento doc;
        QList<MsgAnswer> respuestas;  // to the questions, in order
        QStringList mensajes;         // the boxes and questions shown (a reader may show one more than once)
        // What the run left: the holder of account 7 and the name of the document's client.
        const char* titular;
        const char* nombre;
        const char* cuentaDelTalon;   // Talones.IdCuentaCliente ("" when Null); nullptr: each reader its own way
    };
    const QString pregunta = CClientesDB::PreguntaAsociar(QStringLiteral("C7"), QStringLiteral("A58818501"));
    const Caso casos[] = {
        {"la cuenta de otro cliente, Sí", CuentaDeC7, {}, {MsgAnswer::Yes}, {pregunta}, "A58818501", "", "7"},
        {"la cuenta de otro cliente, No", CuentaDeC7, {}, {MsgAnswer::No}, {pregunta}, "C7", "", "7"},
        {"la cuenta de otro cliente para el genérico", CuentaDeC7, {.cliente = "GENERICO"}, {}, {}, "C7", "", "7"},
        {"un nombre con acentos llega filtrado", FerreteriaLopez, {.nombre = "Ferreteria Lopez S.A."}, {}, {}, "",
         "Ferretería López S.A.", "1"},
        {"un nombre que cambia", FerreteriaLopez, {.nombre = "Ferreteria Lopez S.L."}, {}, {}, "", "Ferreteria Lopez S.L.",
         "1"},
        {"la cuenta no se puede grabar", Rechaza("Cuentas_Cliente"), {}, {}, {CClientesDB::MensajeSolapamiento()}, "", "",
         ""},
        {"la remesa no se puede grabar", Rechaza("Remesas"), {}, {}, {CRemesasDB::RechazoSolapamiento().texto}, "", "",
         nullptr},
    };
    for (Lector lector : {Lector::Envio, Lector::Secuencial})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(Nombre(lector)) + ": " + c.caso);
            TestDb db;
            ScriptedMessages mensajes;
            Empresa();
            c.antes();
            for (MsgAnswer r : c.respuestas) mensajes.answers.enqueue(r);
            Importar(lector, {c.doc});
            QStringList vistos = mensajes.Texts();
            vistos.removeDuplicates();
            EXPECT_EQ(vistos.join(QLatin1Char('|')), c.mensajes.join(QLatin1Char('|')));
            EXPECT_EQ(Texto("SELECT IdCliente FROM Cuentas_Cliente WHERE IdCuentaCliente = 7"), QString::fromUtf8(c.titular));
            EXPECT_EQ(Texto("SELECT Nombre FROM Clientes WHERE IdCliente = 'A58818501'").trimmed(), QString::fromUtf8(c.nombre));
            if (c.cuentaDelTalon)
                EXPECT_EQ(Texto("SELECT IdCuentaCliente FROM Talones"), QString::fromUtf8(c.cuentaDelTalon));
        }
}

// The err file describes the run whether or not it commits: it is on disk before the commit, so
// a run cut between the two (a kill, a power cut) never leaves its rows without it.
class ServiciosQueMiranElErr : public ServiciosImportacionBBDD {
public:
    explicit ServiciosQueMiranElErr(QString err) : ServiciosImportacionBBDD(kEmpresa, 1), m_err(std::move(err)) {}
    bool errAlConfirmar = false;

protected:
    void Confirmar() override {
        errAlConfirmar = QFileInfo::exists(m_err);
        ServiciosImportacionBBDD::Confirmar();
    }

private:
    QString m_err;
};

TEST_F(ImportacionAlmacenes, ElFicheroErrSeEscribeAntesDeConfirmar) {
    for (Lector lector : {Lector::Envio, Lector::Secuencial}) {
        SCOPED_TRACE(Nombre(lector));
        TestDb db;
        ScriptedMessages mensajes;
        Empresa();
        ServiciosQueMiranElErr s(RutaFicheroErr(Entrada(lector)));
        QFile::remove(RutaFicheroErr(Entrada(lector)));
        Importar(lector, {Documento{}}, &s);
        EXPECT_TRUE(s.errAlConfirmar);
        EXPECT_EQ(Texto("SELECT count(*) FROM Talones"), "1");
    }
}

// The err file holds client names, accounts and amounts: it is no more readable than the
// database, also when it replaces an older err file that was.
TEST_F(ImportacionAlmacenes, ElFicheroErrSigueElModoDeLaBaseDeDatos) {
    for (Lector lector : {Lector::Envio, Lector::Secuencial})
        for (const QFile::Permissions modo :
             {QFile::ReadOwner | QFile::WriteOwner, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther}) {
            SCOPED_TRACE(std::string(Nombre(lector)) + (modo & QFile::ReadOther ? ", base legible por todos" : ", base solo del dueño"));
            TestDb db;
            ScriptedMessages mensajes;
            Empresa();
            ASSERT_TRUE(QFile::setPermissions(db.Path(), modo));
            const QString err = RutaFicheroErr(Entrada(lector));
            Escribir(QFileInfo(err).fileName().toLatin1().constData(), "anterior");
            ASSERT_TRUE(QFile::setPermissions(err, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
            Importar(lector, {Documento{}});
            EXPECT_NE(QFileInfo(err).size(), qint64(8));  // written again
            EXPECT_EQ(QFile::permissions(err) & (QFile::ReadGroup | QFile::ReadOther), modo & (QFile::ReadGroup | QFile::ReadOther));
        }
}

// "Cancelar" pressed while the account question is open, whatever the answer, undoes the whole
// run of either reader: the emptying of the existing remittance, the clients, the documents.
// The err file of an earlier run stays as it was; the run ends with the cancel's error.
class SalidaQueCancela : public SalidaImportacionMemoria {
public:
    MsgAnswer Mensaje(const MsgRequest& p) override {
        const MsgAnswer r = SalidaImportacionMemoria::Mensaje(p);
        if (p.text.startsWith(QStringLiteral("La cuenta leída"))) cancelada = true;
        return r;
    }
};

TEST_F(ImportacionAlmacenes, CancelarEnLaPreguntaDeshaceElRunEntero) {
    for (Lector lector : {Lector::Envio, Lector::Secuencial})
        for (MsgAnswer respuesta : {MsgAnswer::No, MsgAnswer::Yes}) {
            SCOPED_TRACE(std::string(Nombre(lector)) + (respuesta == MsgAnswer::Yes ? ", Sí" : ", No"));
            TestDb db;
            ScriptedMessages mensajes;
            Empresa();
            CuentaDeC7();
            Sql(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) "
                               "VALUES (50, ?, 'DESTINO', '2026-12-01', 'QVT', 10)"),
                {kEmpresa});
            Sql(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) "
                               "VALUES (1, 50, '4201', '9999999', 10, 1)"));
            if (lector == Lector::Envio) mensajes.answers.enqueue(MsgAnswer::Yes);  // empty DESTINO
            mensajes.answers.enqueue(respuesta);
            const QString err = RutaFicheroErr(Entrada(lector));
            Escribir(QFileInfo(err).fileName().toLatin1().constData(), "anterior");
            const auto tablas = [] {
                return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente", "Ordenantes",
                                      "Cuentas_Ordenantes", "LogImportaciones"});
            };
            const QString antes = tablas();
            SalidaQueCancela salida;
            ServiciosImportacionBBDD bbdd(kEmpresa, 1);
            int error = 0;
            try {
                Leer(lector, {Documento{}, Documento{.cuenta = Cuenta(QStringLiteral("09990002"), QStringLiteral("0000000002")),
                                                    .numDoc = QStringLiteral("2345678")}},
                     bbdd, salida, 50);
            } catch (const AppError& e) {
                error = e.Number;
            }
            EXPECT_EQ(error, 18);
            EXPECT_TRUE(mensajes.Texts().last().startsWith(QStringLiteral("La cuenta leída")));
            EXPECT_EQ(tablas().toStdString(), antes.toStdString());
            QFile f(err);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().toStdString(), "anterior");
        }
}
