// The send-file import on a real database: a generated file imported and generated again is
// the same file; the question about an existing target; an error undoes the whole run; a run
// whose company or chosen remittance another copy deleted stores nothing.
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "sendfile/CExportImport.h"
#include "sendfile/ImportacionEnvio.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "support/AntesDeEscribir.h"
#include "support/ContextoImportacionPrueba.h"
#include "support/ImprimirQString.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "clients/CClientesDB.h"
#include "support/TestDb.h"
#include "support/VolcadosPrueba.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
const QDate kHoy(2026, 12, 14);

void Sql(const char* sql, const Params& p) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
qlonglong Contar(const char* sql, const Params& p = {}) {
    return gobjConexion().Scalar(QString::fromUtf8(sql), p).toLongLong();
}
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Every table a run writes.
QString Volcado() {
    return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "LogImportaciones", "Clientes", "Cuentas_Cliente",
                          "Ordenantes", "Cuentas_Ordenantes", "ordenantes_Usuarios", "Cuentas_ordenantes_Usuarios"});
}
void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// The company account 0999 0001 (DC) 0123456789, and client accounts at the bank.
QString CuentaEmpresa() { return QStringLiteral("09990001") + CalcularDC(QStringLiteral("09990001"), QStringLiteral("0123456789")) + QStringLiteral("0123456789"); }
QString CuentaCliente(const QString& numero) {
    return QStringLiteral("09990002") + CalcularDC(QStringLiteral("09990002"), numero) + numero;
}

class ImportacionEnvioBBDD : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Carpeta("exp")));
        ASSERT_TRUE(QDir().mkpath(Carpeta("hist")));
        gstrFicheroCuentas = dir.filePath(QStringLiteral("CuentasValidas.ini"));
        Escribir(gstrFicheroCuentas, "[CUENTAS VALIDAS]\r\nPrefijo1=012\r\nPrefijo2=999\r\n");
        gstrFicheroTiposDoc = dir.filePath(QStringLiteral("TiposDocumento.ini"));
        Escribir(gstrFicheroTiposDoc, "[TIPOS]\r\nT1=42\r\nT2=82\r\n[TIPOS VISIBLES]\r\n4201=Cheque\r\n");
        gstrIdOrdenante = kEmpresa;
        glngIdUsuario = 1;
        EmpresaConCuenta();
    }
    void TearDown() override {
        gstrFicheroCuentas.clear();
        gstrFicheroTiposDoc.clear();
        gstrIdOrdenante.clear();
    }

    static void EmpresaConCuenta() {
        Sql("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)", {kEmpresa, kEmpresa});
        Sql("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES (?, ?, ?)",
            {CuentaEmpresa(), kEmpresa, CalcularDCIBAN(CuentaEmpresa())});
    }
    QString Carpeta(const char* n) const { return dir.filePath(QLatin1String(n)) + QLatin1Char('/'); }

    static ContextoImportacion Contexto() {
        ContextoImportacion c = ContextoImportacionPrueba();
        ImportacionEnvio::CompletarContexto(c);
        return c;
    }
    // Generates the remittances `ids` ("1~2~") into the export folder; the file's path.
    QString Generar(const QString& ids) {
        AjustesEnvio a;
        a.rutaExportacion = Carpeta("exp");
        a.rutaHistorico = Carpeta("hist");
        a.hoy = [] { return kHoy; };
        a.filtro = filtro;
        CExportImport exp(a);
        const QString mostrada = CuentaConPuntos(CuentaEmpresa());  // as the export window's list shows it
        // Asked by user 1, linked to the account for the generation only: what an import
        // links stays as the import left it.
        const Params enlace{qlonglong(glngIdUsuario), kEmpresa, CuentaEmpresa()};
        const bool enlazada = Contar("SELECT COUNT(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND Idordenante = ?"
                                     " AND IdCuenta = ?",
                                     enlace) != 0;
        if (!enlazada) Sql("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (?, ?, ?)", enlace);
        EXPECT_TRUE(exp.Exportacion_global({kEmpresa, mostrada, glngIdUsuario}, ids, kHoy));
        if (!enlazada)
            Sql("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND Idordenante = ? AND IdCuenta = ?", enlace);
        return exp.RutaEnvio();
    }
    // The window left behind; its questions go to the message service.
    SalidaImportacionMemoria Importar(const QString& fichero, const QString& remesa, ServiciosImportacion* s = nullptr) {
        ServiciosImportacionBBDD bbdd(kEmpresa, 1);
        SalidaImportacionMemoria salida;
        salida.filtro = filtro;
        ImportacionEnvio::Importacion_global(s ? *s : bbdd, salida, Contexto(), fichero, remesa, QStringLiteral("QVT"));
        return salida;
    }

    FiltroTexto filtro;  // the character filter of both the export and the import
    TestDb db;
    QTemporaryDir dir;
    ScriptedMessages mensajes;
};

// A QVT remittance: a document with a client record and two references, one without client
// data nor references.
void RemesaDeEjemplo() {
    Sql("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Referencia12, Referencia16,"
        " Importe) VALUES (1, ?, 'REMESA A', '2026-12-01', '2026-12-14', 'QVT', 'R12', 'R16', 0)",
        {kEmpresa});
    Sql("INSERT INTO Clientes (IdCliente, Nombre, Telefono, Email) VALUES ('A58818501', 'ANA PEÑA', '912345678', "
        "'ana@x.es')",
        {});
    Sql("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (1, ?, 'A58818501', ?)",
        {CuentaCliente(QStringLiteral("0000000001")), CalcularDCIBAN(CuentaCliente(QStringLiteral("0000000001")))});
    Sql("INSERT INTO Clientes (IdCliente) VALUES ('CLI2')", {});
    Sql("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (2, ?, 'CLI2', ?)",
        {CuentaCliente(QStringLiteral("0000000002")), CalcularDCIBAN(CuentaCliente(QStringLiteral("0000000002")))});
    const QString n1 = QStringLiteral("1234567"), n2 = QStringLiteral("7654321");
    Sql("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, RefTal, NumDoc, ChkDoc, Estado)"
        " VALUES (1, 1, 1, '4201', ?, 125.30, 'PROPIA', ?, ?, 1)",
        {Mod7(QStringLiteral("4201")), n1, Mod7Largo(QStringLiteral("4201") + n1)});
    Sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (1, 1, 'F1', 'Uno', 100)", {});
    Sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (1, 2, 'F2', 'Dos', -7.25)", {});
    Sql("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, NumDoc, ChkDoc, Estado)"
        " VALUES (2, 1, 2, '4201', ?, 8.40, ?, ?, 1)",
        {Mod7(QStringLiteral("4201")), n2, Mod7Largo(QStringLiteral("4201") + n2)});
}

}  // namespace

TEST_F(ImportacionEnvioBBDD, UnFicheroGeneradoSeImportaYSeGeneraIgual) {
    RemesaDeEjemplo();
    const QByteArray original = Leer(Generar(QStringLiteral("1~")));
    ASSERT_FALSE(original.isEmpty());
    const QString fichero = dir.filePath(QStringLiteral("entrada.csb"));
    Escribir(fichero, original);

    // A database holding only the company, its account and the user.
    {
        TestDb otra;
        EmpresaConCuenta();
        const SalidaImportacionMemoria r = Importar(fichero, QStringLiteral("REMESA A"));
        EXPECT_EQ(r.contadores.TalonesImportados, 2) << r.incidencias.toStdString();
        EXPECT_EQ(r.contadores.TalonesErroneos, 0) << r.incidencias.toStdString();
        EXPECT_EQ(r.incidencias, QStringLiteral("** COMENZANDO LA IMPORTACIÓN **\r\n\r\n\r\n\r\n"
                                                   "** IMPORTACIÓN FINALIZADA **\r\n"));
        // The err file beside the input holds the text in windows-1252.
        EXPECT_EQ(Leer(dir.filePath(QStringLiteral("entrada.err"))),
                  QByteArray("** COMENZANDO LA IMPORTACI\xD3N **\r\n\r\n\r\n\r\n** IMPORTACI\xD3N FINALIZADA **\r\n\r\n"));
        const double id = gobjConexion()
                              .Scalar(QStringLiteral("SELECT IdRemesa FROM Remesas WHERE Descripcion = 'REMESA A'"))
                              .toDouble();
        ASSERT_NE(id, 0);
        EXPECT_DOUBLE_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Importe FROM Remesas")).toDouble(), 133.70);
        QDir(Carpeta("exp")).removeRecursively();
        QDir(Carpeta("hist")).removeRecursively();
        QDir().mkpath(Carpeta("exp"));
        QDir().mkpath(Carpeta("hist"));
        const QByteArray otraVez = Leer(Generar(QString::number(id, 'f', 0) + QLatin1Char('~')));
        EXPECT_EQ(otraVez, original);
    }
}

TEST_F(ImportacionEnvioBBDD, LaReferenciaPropiaVuelveComoReferencia) {
    RemesaDeEjemplo();
    Sql("DELETE FROM Multireferencia", {});
    const QString fichero = dir.filePath(QStringLiteral("propia.csb"));
    Escribir(fichero, Leer(Generar(QStringLiteral("1~"))));
    Sql("UPDATE Remesas SET Descripcion = 'ANTES' WHERE IdRemesa = 1", {});
    Importar(fichero, QStringLiteral("REMESA B"));
    // The document's own reference is stored as its only invoice reference.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Multireferencia M JOIN Talones T ON T.IdTalon = M.IdTalon"
                     " JOIN Remesas R ON R.IdRemesa = T.IdRemesa WHERE R.Descripcion = 'REMESA B'"
                     " AND M.NumFact = 'PROPIA' AND M.Posicion = 1"),
              1);
}

TEST_F(ImportacionEnvioBBDD, RemesaExistenteSiLaVaciaNoLaConserva) {
    RemesaDeEjemplo();
    const QString fichero = dir.filePath(QStringLiteral("r.csb"));
    Escribir(fichero, Leer(Generar(QStringLiteral("1~"))));
    mensajes.answers.enqueue(MsgAnswer::No);
    Importar(fichero, QStringLiteral(" REMESA A "));  // the name is trimmed once, for every step
    EXPECT_EQ(mensajes.shown.at(0).text, QStringLiteral("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Talones WHERE IdRemesa = 1"), 4);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Remesas"), 1);
    mensajes.answers.enqueue(MsgAnswer::Yes);
    Importar(fichero, QStringLiteral("REMESA A"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Talones WHERE IdRemesa = 1"), 2);
    EXPECT_DOUBLE_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Importe FROM Remesas")).toDouble(), 133.70);
}

// A store that fails at the second document.
class ServiciosQueFallan : public ServiciosImportacionBBDD {
public:
    using ServiciosImportacionBBDD::ServiciosImportacionBBDD;
    double InsertarTalon(const Talon& t) override {
        if (++m_n == 2) throw AppError(3035, QStringLiteral("Disco lleno"), QStringLiteral("prueba"));
        return ServiciosImportacionBBDD::InsertarTalon(t);
    }

private:
    int m_n = 0;
};

TEST_F(ImportacionEnvioBBDD, UnErrorDeshaceTodaLaImportacion) {
    RemesaDeEjemplo();
    const QString fichero = dir.filePath(QStringLiteral("f.csb"));
    Escribir(fichero, Leer(Generar(QStringLiteral("1~"))));
    const qlonglong talones = Contar("SELECT COUNT(*) FROM Talones");
    const qlonglong refs = Contar("SELECT COUNT(*) FROM Multireferencia");
    mensajes.answers.enqueue(MsgAnswer::Yes);  // empty the existing remittance first
    ServiciosQueFallan falla(kEmpresa, 1);
    try {
        Importar(fichero, QStringLiteral("REMESA A"), &falla);
        FAIL() << "the error must reach the caller";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 3035);
        EXPECT_TRUE(e.Description.endsWith(QStringLiteral("Se ha deshecho la importación: no se ha grabado ningún dato.")));
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Talones"), talones);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Multireferencia"), refs);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("f.err"))));
}

// The "Importados" counters count what the run stored: a company or a drawer stored as the
// file gives them is not counted again; a drawer whose stored name the file changes is.
TEST_F(ImportacionEnvioBBDD, LosContadoresCuentanLoQueSeGraba) {
    RemesaDeEjemplo();
    const QString fichero = dir.filePath(QStringLiteral("f.csb"));
    Escribir(fichero, Leer(Generar(QStringLiteral("1~"))));
    auto importados = [](const SalidaImportacionMemoria& s) {
        const ContadoresImportacion& c = s.contadores;
        return QStringLiteral("%1/%2/%3").arg(c.OrdenantesImportados).arg(c.ClientesImportados).arg(c.TalonesImportados)
            .toStdString();
    };
    // The user's link to the company is new; both drawers are stored as the file gives them.
    EXPECT_EQ(importados(Importar(fichero, QStringLiteral("REMESA B"))), "1/0/2");
    Sql("UPDATE Clientes SET Nombre = 'OTRO NOMBRE' WHERE IdCliente = 'A58818501'", {});
    EXPECT_EQ(importados(Importar(fichero, QStringLiteral("REMESA C"))), "0/1/2");
    EXPECT_EQ(importados(Importar(fichero, QStringLiteral("REMESA D"))), "0/0/2");
}

TEST_F(ImportacionEnvioBBDD, FicheroQueNoExiste) {
    SalidaImportacionMemoria salida;
    salida.incidencias = QStringLiteral("Incidencias");
    ServiciosImportacionBBDD s(kEmpresa, 1);
    ImportacionEnvio::Importacion_global(s, salida, Contexto(), dir.filePath(QStringLiteral("no.csb")), QStringLiteral("X"),
                                         QStringLiteral("QVT"));
    EXPECT_EQ(mensajes.Texts(), QStringList{QStringLiteral("Error al abrir los ficheros")});
    EXPECT_EQ(salida.incidencias, QStringLiteral("Incidencias"));
    EXPECT_TRUE(salida.contadoresPuestos);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no.err"))));
}

// What the company window and the client window stored outlives an import of our own file:
// the record carries no alias nor description for the account, and carries the client's name
// through the character filter.
TEST_F(ImportacionEnvioBBDD, LaImportacionNoBorraLoQueElUsuarioEscribio) {
    filtro = [](const QString& t) {
        QString s = t;
        return s.replace(QChar(u'\u00ED'), QLatin1Char('i')).replace(QChar(u'\u00D1'), QLatin1Char('N'));
    };
    RemesaDeEjemplo();
    Sql("UPDATE Clientes SET Nombre = ? WHERE IdCliente = 'A58818501'", {QStringLiteral("Distribuciones García Ruiz")});
    Sql("UPDATE Cuentas_Ordenantes SET AliasCuenta = 'Principal', DescCuenta = 'Cobros de clientes'", {});
    const QByteArray enviado = Leer(Generar(QStringLiteral("1~")));
    ASSERT_TRUE(enviado.contains("Distribuciones Garcia Ruiz"));
    const QString fichero = dir.filePath(QStringLiteral("propio.csb"));
    Escribir(fichero, enviado);
    Sql("UPDATE Cuentas_Ordenantes SET IBAN = ''", {});

    const SalidaImportacionMemoria r = Importar(fichero, QStringLiteral("REMESA B"));
    EXPECT_EQ(r.contadores.TalonesImportados, 2) << r.incidencias.toStdString();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Cuentas_Ordenantes WHERE AliasCuenta = 'Principal'"
                     " AND DescCuenta = 'Cobros de clientes' AND IBAN = ?",
                     {CalcularDCIBAN(CuentaEmpresa())}),
              1);
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Nombre FROM Clientes WHERE IdCliente = 'A58818501'")).toString(),
              QStringLiteral("Distribuciones García Ruiz"));

    // Any other change is still written: a new name, or a name the filter does not give.
    Sql("UPDATE Clientes SET Nombre = 'Antiguo' WHERE IdCliente = 'A58818501'", {});
    Importar(fichero, QStringLiteral("REMESA C"));
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Nombre FROM Clientes WHERE IdCliente = 'A58818501'")).toString(),
              QStringLiteral("Distribuciones Garcia Ruiz"));
}

// Another copy deletes what the run stands on after the clerk chose it and before the run
// writes: the remittance the run asked about (while its question is open, perhaps storing
// another under its name), or the session's company (as the run begins to write). The run
// stores nothing: it ends saying so, with the message of what is gone, and the database is as
// the other copy left it.
TEST_F(ImportacionEnvioBBDD, LoQueOtraCopiaBorraNoRecibeLaImportacion) {
    RemesaDeEjemplo();
    const QString fichero = dir.filePath(QStringLiteral("f.csb"));
    Escribir(fichero, Leer(Generar(QStringLiteral("1~"))));
    enum class Otra { BorraLaRemesa, LaBorraYCreaOtra, BorraLaEmpresa };
    const struct {
        const char* caso;
        Otra otra;
        MsgAnswer respuesta;  // to the question about the existing remittance
        const char* remesa;
        const char* mensaje;
    } casos[] = {
        {"remesa borrada, No", Otra::BorraLaRemesa, MsgAnswer::No, "REMESA A", "La remesa no existe."},
        {"remesa borrada, Sí", Otra::BorraLaRemesa, MsgAnswer::Yes, "REMESA A", "La remesa no existe."},
        {"otra remesa con su nombre, Sí", Otra::LaBorraYCreaOtra, MsgAnswer::Yes, "REMESA A", "La remesa no existe."},
        {"otra remesa con su nombre, No", Otra::LaBorraYCreaOtra, MsgAnswer::No, "REMESA A", "La remesa no existe."},
        {"empresa borrada", Otra::BorraLaEmpresa, MsgAnswer::Yes, "REMESA NUEVA", "La empresa no existe."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDb base;
        EmpresaConCuenta();
        RemesaDeEjemplo();
        auto otraCopia = [&] {
            OtraCopia otra(base.Path());
            if (c.otra == Otra::BorraLaEmpresa) {
                otra.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Ordenantes WHERE IdOrdenante = ?"), {kEmpresa});
                otra.Ejecutar(QStringLiteral("DELETE FROM Ordenantes WHERE Idordenante = ?"), {kEmpresa});
                return;
            }
            // The remittance with its documents and their references, as its deletion does.
            otra.Ejecutar(QStringLiteral("DELETE FROM Multireferencia WHERE IdTalon IN (SELECT IdTalon FROM Talones WHERE IdRemesa = 1)"));
            otra.Ejecutar(QStringLiteral("DELETE FROM Talones WHERE IdRemesa = 1"));
            otra.Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = 1"));
            if (c.otra == Otra::LaBorraYCreaOtra) {
                otra.Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo,"
                                             " Importe) VALUES (2, ?, 'REMESA A', '2026-12-01', '2026-12-14', 'QVT', 9)"),
                              {kEmpresa});
                otra.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, Importe, NumDoc, Estado)"
                                             " VALUES (3, 2, '4201', 9, '0000009', 1)"));
            }
        };
        QString despues;
        mensajes.shown.clear();
        mensajes.answers.enqueue(c.respuesta);
        mensajes.alMostrar = [&](const MsgRequest& m) {
            if (!m.text.startsWith(QStringLiteral("La remesa elegida ya existe."))) return;
            otraCopia();
            despues = Volcado();
        };
        std::optional<AntesDeEscribir> antes;
        if (c.otra == Otra::BorraLaEmpresa) antes.emplace([&] {
            otraCopia();
            despues = Volcado();
        });
        try {
            Importar(fichero, QString::fromUtf8(c.remesa));
            ADD_FAILURE() << "la importación debía deshacerse";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(c.mensaje) + "\r\n" + kMsgDeshecha);
        }
        mensajes.alMostrar = {};
        antes.reset();
        EXPECT_FALSE(despues.isEmpty());
        EXPECT_EQ(Volcado().toStdString(), despues.toStdString());
        mensajes.answers.clear();
    }
}
