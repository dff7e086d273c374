// A send-file run, as the export window runs it (EjecutarExportacion: its checks, the balancing
// answers, the generation), while another copy of the program changes a chosen remittance, its
// documents or their accounts and clients at the moment the program begins to write: the run
// writes nothing (no file, no history copy, no process date, no declared amount) and says which
// remittance changed, or which document it cannot write. So does a run whose day has moved on
// past the process date while the clerk answered.
#include "app/Formato.h"
#include "data/Consultas.h"
#include "remittances/CRemesasDB.h"
#include "sendfile/RunExportacion.h"
#include "support/AntesDeEscribir.h"
#include "support/ImprimirQString.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QDate kHoy(2026, 12, 14);
const QDate kProceso(2026, 12, 15);
const QString kTitulo = QStringLiteral("Generar ficheros de envío");

void Sql(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
QVariant Valor(const char* sql, const Params& p = {}) { return gobjConexion().Scalar(QString::fromUtf8(sql), p); }

class GeneracionOtraCopia : public ::testing::Test {
protected:
    // "Remesa uno": five active documents adding up to 535,00 under a declared 500,00 (the run
    // asks how to balance it); "Remesa dos": one document of 100,00, balanced.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Exp()) && QDir().mkpath(Hist()));
        Sql("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES ('B12345674', 'EMPRESA')");
        Sql("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES ('09990001121234567890', 'B12345674', 'ES12')");
        Sql("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (1, 'B12345674', '09990001121234567890')");
        Sql("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('CLI', 'Cliente')");
        Sql("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (1, '00241111220000000001', 'CLI', 'ES56')");
        const char* remesa = "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe)"
                             " VALUES (?, 'B12345674', ?, '2026-12-01', 'OET', ?)";
        Sql(remesa, {1, QStringLiteral("Remesa uno"), 500.0});
        Sql(remesa, {2, QStringLiteral("Remesa dos"), 100.0});
        const char* talon = "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, NumDoc, ChkDoc,"
                            " Estado) VALUES (?, ?, 1, '8201', '1', ?, ?, '1', 1)";
        for (int i = 0; i < 5; ++i) Sql(talon, {10 + i, 1, 100.0 + 5 * i - 3, QString::number(10 + i)});  // 535,00
        Sql(talon, {20, 2, 100.0, QStringLiteral("20")});
    }

    QString Exp() const { return dir.path() + QStringLiteral("/exp/"); }
    QString Hist() const { return dir.path() + QStringLiteral("/hist/"); }

    // The list of the window for the type, as it reads it.
    static QList<RemesaSeleccionada> Lista() {
        QList<RemesaSeleccionada> filas;
        RecordsetPtr rs = CRemesasDB().GetRemesaOpcion(QStringLiteral("B12345674"), QStringLiteral("OET"));
        for (; !rs->IsEOF(); rs->MoveNext())
            filas << RemesaSeleccionada{rs->Number(QStringLiteral("IdRemesa")), rs->Text(QStringLiteral("Descripcion")),
                                        QStringLiteral("OET"), ACentimos(rs->Number(QStringLiteral("Importe"))),
                                        ACentimos(rs->Number(QStringLiteral("SumaDeImporte"))), QStringLiteral("B12345674")};
        return filas;
    }

    struct Run {
        ResultadoExportacion res;
        QString error;         // an AppError the run raised
        Comprobacion rechazo;  // what the window shows: the checks' refusal or the generation's
        int preguntas = 0;
    };

    // The run of the window over `filas` with `respuesta` to every balancing question. The
    // program's own moments: `enLaPregunta` runs while a question is open, `alGenerar` once the
    // checks have passed, `enElPaso` at the generation's step `paso`.
    Run Generar(const QList<RemesaSeleccionada>& filas, const QString& respuesta,
                const std::function<void()>& enLaPregunta = {}, const std::function<void()>& alGenerar = {},
                const char* paso = nullptr, const std::function<void()>& enElPaso = {}) {
        PeticionExportacion p;
        p.filas = filas;
        p.fechaProceso = fechaProceso;
        p.hoy = kHoy;
        p.titulo = kTitulo;
        p.umbralTexto = QStringLiteral("3.000");
        p.umbral = 3000;
        p.cuenta = {QStringLiteral("B12345674"), QString::fromUtf8("0999·0001·12·1234567890"), 1};
        Run run;
        try {
            run.res = EjecutarExportacion(
                p,
                [&](const PreguntaCuadre&) {
                    ++run.preguntas;
                    if (enLaPregunta) enLaPregunta();
                    return respuesta;
                },
                [&] {
                    if (alGenerar) alGenerar();
                    AjustesEnvio a;
                    a.rutaExportacion = Exp();
                    a.rutaHistorico = Hist();
                    a.hoy = [this] { return hoyGeneracion; };
                    a.paso = [paso, enElPaso](const char* nombre) {
                        if (paso && qstrcmp(nombre, paso) == 0 && enElPaso) enElPaso();
                    };
                    return a;
                });
            run.rechazo = run.res.generacion ? run.res.rechazo : Comprobacion(run.res.comprobacion.rechazo);
        } catch (const AppError& e) {
            run.error = e.Description;
        }
        return run;
    }

    // Nothing of the run is left: no file (temporary ones included), no history entry or link,
    // no process date, no run recorded, and the declared amounts of remittances 1 and 2 as
    // `importes` (Null: the remittance is gone).
    void NadaGrabado(const QVariantList& importes) {
        EXPECT_EQ(QDir(Exp()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), "");
        EXPECT_EQ(QDir(Hist()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), "");
        EXPECT_EQ(Valor("SELECT count(*) FROM Historicos").toInt(), 0);
        EXPECT_EQ(Valor("SELECT count(*) FROM Remesas_Historico").toInt(), 0);
        EXPECT_EQ(Valor("SELECT count(*) FROM Remesas WHERE FEmision IS NOT NULL").toInt(), 0);
        EXPECT_EQ(Valor("SELECT count(*) FROM EnviosEnCurso").toInt(), 0);
        for (int i = 0; i < importes.size(); ++i)
            EXPECT_EQ(Valor("SELECT Importe FROM Remesas WHERE IdRemesa = ?", {i + 1}).toString().toStdString(),
                      importes[i].toString().toStdString())
                << "remesa " << i + 1;
    }

    // The refusal that names the remittance changed.
    static QString Cambiada(const char* descripcion) {
        return QStringLiteral("La remesa «%1» ha cambiado mientras se preparaba el fichero de envío: sus documentos o su "
                              "importe ya no son los que se comprobaron.\r\nNo se ha generado el fichero ni se ha grabado "
                              "nada. Vuelva a generarlo.")
            .arg(QString::fromUtf8(descripcion));
    }
    static void Refusal(const Comprobacion& rechazo, const QString& texto) {
        ASSERT_TRUE(rechazo);
        EXPECT_EQ(rechazo->texto.toStdString(), texto.toStdString());
        EXPECT_EQ(rechazo->titulo, kTitulo);
        EXPECT_EQ(rechazo->icono, MsgIcon::Exclamation);
    }

    QDate fechaProceso = kProceso;  // the date picked in the window
    QDate hoyGeneracion = kHoy;     // the generation's day (the window's checks take kHoy)

    TestDb db;
    QTemporaryDir dir;
    ScriptedMessages mensajes;
};

}  // namespace

namespace {

// When the other copy acts: always at the moment the program next begins to write (just
// before its BEGIN, or a write of its own), once the program has reached
enum class Momento {
    Pregunta,   // the balancing question of "Remesa uno", open
    Generacion,  // the generation, every check passed
    Escritura,  // the generation's transaction that writes, its file names reserved
};

struct CasoOtraCopia {
    const char* nombre;
    QList<int> filas;        // rows of the list chosen (by description: "Remesa dos", "Remesa uno")
    const char* respuesta;   // to the balancing question of "Remesa uno"
    QStringList sql;         // what the other copy does, one statement after another
    Momento momento;
    QVariantList importes;   // declared amounts of remittances 1 and 2 afterwards
    const char* cambiada;    // the remittance the clerk is told changed; null: a document refused
    const char* documento;   // the start of the refusal of a document the file cannot hold
    int preguntas;           // balancing questions asked
};
void PrintTo(const CasoOtraCopia& c, std::ostream* os) { *os << c.nombre; }

}  // namespace

class GeneracionCambiada : public GeneracionOtraCopia, public ::testing::WithParamInterface<CasoOtraCopia> {};

TEST_P(GeneracionCambiada, WritesNothing) {
    const CasoOtraCopia& c = GetParam();
    const QList<RemesaSeleccionada> lista = Lista();
    QList<RemesaSeleccionada> filas;
    for (int f : c.filas) filas << lista.at(f);
    std::unique_ptr<AntesDeEscribir> antes;
    const auto armar = [&] {
        antes = std::make_unique<AntesDeEscribir>([&] {
            OtraCopia copia(db.Path());
            for (const QString& s : c.sql) copia.Ejecutar(s);
        });
    };
    const QString respuesta = QString::fromLatin1(c.respuesta);
    const Run run = c.momento == Momento::Pregunta     ? Generar(filas, respuesta, armar)
                    : c.momento == Momento::Generacion ? Generar(filas, respuesta, {}, armar)
                                                       : Generar(filas, respuesta, {}, {}, "temporales_creados", armar);
    ASSERT_TRUE(antes);
    EXPECT_TRUE(antes->Hecho()) << antes->Error().toStdString();
    EXPECT_EQ(run.preguntas, c.preguntas);
    EXPECT_FALSE(run.res.totales) << run.res.totales->Talones << " documentos escritos";
    EXPECT_EQ(run.error, QString());
    NadaGrabado(c.importes);
    Refusal(run.rechazo, c.cambiada ? Cambiada(c.cambiada)
                                    : QString::fromUtf8(c.documento) +
                                          QStringLiteral(" y no se puede escribir en el fichero de envío.\r\nEl fichero "
                                                         "de exportación no se generará"));
    EXPECT_TRUE(mensajes.shown.isEmpty());  // the window shows it
}

INSTANTIATE_TEST_SUITE_P(
    OtraCopia, GeneracionCambiada,
    ::testing::Values(
        CasoOtraCopia{"every document deleted, balanced automatically", {1}, "AUTOMATICO",
                      {"DELETE FROM Talones WHERE IdRemesa = 1"}, Momento::Pregunta, {500.0, 100.0}, "Remesa uno", nullptr, 1},
        CasoOtraCopia{"two documents deleted, left unbalanced", {1}, "NOCUADRAR",
                      {"DELETE FROM Talones WHERE IdTalon IN (11, 13)"}, Momento::Pregunta, {500.0, 100.0}, "Remesa uno",
                      nullptr, 1},
        CasoOtraCopia{"an amount changed, balanced automatically", {1}, "AUTOMATICO",
                      {"UPDATE Talones SET Importe = 1.5 WHERE IdTalon = 12"}, Momento::Pregunta, {500.0, 100.0},
                      "Remesa uno", nullptr, 1},
        CasoOtraCopia{"a document added, balanced automatically", {1}, "AUTOMATICO",
                      {"INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, NumDoc, ChkDoc,"
                       " Estado) VALUES (15, 1, 1, '8201', '1', 20, '15', '1', 1)"},
                      Momento::Escritura, {500.0, 100.0}, "Remesa uno", nullptr, 1},
        CasoOtraCopia{"a document deactivated", {1}, "NOCUADRAR", {"UPDATE Talones SET Estado = 2 WHERE IdTalon = 14"},
                      Momento::Pregunta, {500.0, 100.0}, "Remesa uno", nullptr, 1},
        CasoOtraCopia{"a document now due after the next working day", {1}, "NOCUADRAR",
                      {"UPDATE Talones SET FecVto = '2026-12-31' WHERE IdTalon = 10"}, Momento::Generacion, {500.0, 100.0},
                      "Remesa uno", nullptr, 1},
        CasoOtraCopia{"the declared amount changed", {1}, "NOCUADRAR", {"UPDATE Remesas SET Importe = 535 WHERE IdRemesa = 1"},
                      Momento::Pregunta, {535.0, 100.0}, "Remesa uno", nullptr, 1},
        CasoOtraCopia{"the remittance deleted, another one chosen with it", {0, 1}, "NOCUADRAR",
                      {"DELETE FROM Talones WHERE IdRemesa = 1", "DELETE FROM Remesas WHERE IdRemesa = 1"},
                      Momento::Escritura, {QVariant(), 100.0}, "Remesa uno", nullptr, 1},
        CasoOtraCopia{"the remittance checked first changed while the second one's question is open", {0, 1}, "NOCUADRAR",
                      {"DELETE FROM Talones WHERE IdTalon = 20"}, Momento::Pregunta, {500.0, 100.0}, "Remesa dos", nullptr,
                      1},
        CasoOtraCopia{"the remittance checked second changed while the first one's question is open", {1, 0}, "NOCUADRAR",
                      {"UPDATE Talones SET Importe = 99 WHERE IdTalon = 20"}, Momento::Pregunta, {500.0, 100.0},
                      "Remesa dos", nullptr, 1},
        CasoOtraCopia{"a document of the balanced remittance deleted after the checks", {0}, "",
                      {"DELETE FROM Talones WHERE IdTalon = 20"}, Momento::Escritura, {500.0, 100.0}, "Remesa dos", nullptr,
                      0},
        // The documents stay as checked, but one can no longer be written: named, nothing written.
        CasoOtraCopia{"the client of a document deleted", {0}, "", {"DELETE FROM Clientes WHERE IdCliente = 'CLI'"},
                      Momento::Generacion, {500.0, 100.0}, nullptr,
                      "El documento nº 20 de la entidad 0024, en la remesa «Remesa dos», tiene una cuenta de cliente sin su "
                      "cliente",
                      0},
        CasoOtraCopia{"the account of the documents deleted, balanced automatically", {1}, "AUTOMATICO",
                      {"DELETE FROM Cuentas_Cliente WHERE IdCuentaCliente = 1"}, Momento::Escritura, {500.0, 100.0},
                      nullptr, "El documento nº 10 de la remesa «Remesa uno» no tiene cuenta de cliente", 1},
        CasoOtraCopia{"a document moved to an account without client while the question is open", {1}, "NOCUADRAR",
                      {"INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (2,"
                       " '21000418450200051332', 'NADIE', 'ES12')",
                       "UPDATE Talones SET IdCuentaCliente = 2 WHERE IdTalon = 12"},
                      Momento::Pregunta, {500.0, 100.0}, nullptr,
                      "El documento nº 12 de la entidad 2100, en la remesa «Remesa uno», tiene una cuenta de cliente sin su "
                      "cliente",
                      1}),
    [](const ::testing::TestParamInfo<CasoOtraCopia>& i) { return std::to_string(i.index); });

// The list was read before another copy added a document to the balanced "Remesa dos": its row
// no longer shows what is stored, so the run stops before it asks or writes anything, and the
// list is to be read again.
TEST_F(GeneracionOtraCopia, AListReadBeforeAnotherCopysChangeStopsTheRun) {
    const QList<RemesaSeleccionada> lista = Lista();
    OtraCopia(db.Path()).Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc,"
                                                 " Importe, NumDoc, ChkDoc, Estado) VALUES (21, 2, 1, '8201', '1', 20, '21',"
                                                 " '1', 1)"));
    const Run run = Generar({lista.at(0)}, QStringLiteral("AUTOMATICO"));
    EXPECT_EQ(run.preguntas, 0);
    EXPECT_FALSE(run.res.generacion);
    EXPECT_FALSE(run.res.totales);
    NadaGrabado({500.0, 100.0});
    EXPECT_TRUE(run.res.comprobacion.remesaPerdida);
    Refusal(run.rechazo, Cambiada("Remesa dos"));
}

// Nothing changes meanwhile: the same run writes both remittances whole, the automatic
// balancing stored with them.
TEST_F(GeneracionOtraCopia, UntouchedTheRunWritesWhatItChecked) {
    const Run run = Generar(Lista(), QStringLiteral("AUTOMATICO"));
    EXPECT_EQ(run.error, QString());
    ASSERT_TRUE(run.res.totales);
    EXPECT_EQ(run.res.totales->Talones, 6);
    EXPECT_EQ(run.res.totales->ImporteCentimos, 63500);
    EXPECT_EQ(Valor("SELECT Importe FROM Remesas WHERE IdRemesa = 1").toDouble(), 535.0);
    EXPECT_EQ(run.res.rutaEnvio, Exp() + QStringLiteral("141226.csb"));
    EXPECT_TRUE(QFile::exists(run.res.rutaEnvio));
}

// Today is picked as the process date; the balancing question of "Remesa uno" is left open past
// midnight. The file would say it was made after the day it is to be processed: the run writes
// nothing and says so, as the window's check says it. The same run on the same day writes.
TEST_F(GeneracionOtraCopia, AQuestionLeftOpenPastMidnightStopsTheRunForAProcessDateNowPast) {
    fechaProceso = kHoy;
    Run run = Generar(Lista(), QStringLiteral("AUTOMATICO"), [&] { hoyGeneracion = kHoy.addDays(1); });
    EXPECT_EQ(run.preguntas, 1);
    EXPECT_EQ(run.error, QString());
    EXPECT_TRUE(run.res.generacion);
    EXPECT_FALSE(run.res.totales) << run.res.totales->Talones << " documentos escritos";
    NadaGrabado({500.0, 100.0});
    Refusal(run.rechazo, QStringLiteral("La Fecha de Proceso debe de ser mayor o igual a la del día."));
    EXPECT_TRUE(mensajes.shown.isEmpty());  // the window shows it

    hoyGeneracion = kHoy;
    run = Generar(Lista(), QStringLiteral("AUTOMATICO"));
    EXPECT_EQ(run.error, QString());
    ASSERT_TRUE(run.res.totales);
    EXPECT_EQ(run.res.rutaEnvio, Exp() + QStringLiteral("141226.csb"));
    EXPECT_EQ(Valor("SELECT count(*) FROM Remesas WHERE FEmision = ?", {kHoy.toString(Qt::ISODate)}).toInt(), 2);
}
