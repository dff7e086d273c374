// A send-file run (the export window's checks, its balancing answer and the generation, as the
// window chains them) while another copy of the program changes a chosen remittance between
// the checks and the write: the run writes nothing (no file, no history copy, no process date,
// no declared amount) and says which remittance changed.
#include "app/Formato.h"
#include "data/Consultas.h"
#include "remittances/CRemesasDB.h"
#include "sendfile/CExportImport.h"
#include "sendfile/ComprobacionesExportacion.h"
#include "support/ImprimirQString.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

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
        ResultadoComprobacion comprobacion;
        std::optional<TotalesExportacion> totales;
        QString error;    // an AppError the run raised
        Comprobacion rechazo;  // what the window shows: the checks' refusal or the generation's
        int preguntas = 0;
    };

    // The checks with `respuesta` to every balancing question (`enLaPregunta` runs while the
    // question is open), then, when they accept the remittances, the generation (`enElPaso` runs
    // at its step `paso`).
    Run Generar(const QList<RemesaSeleccionada>& filas, const QString& respuesta, const std::function<void()>& enLaPregunta,
                const char* paso = nullptr, const std::function<void()>& enElPaso = {}) {
        Run run;
        try {
            run.comprobacion = ComprobarRemesasExportacion(filas, kProceso, kHoy, kTitulo, QStringLiteral("3.000"), 3000,
                                                           [&](const PreguntaCuadre&) {
                                                               ++run.preguntas;
                                                               if (enLaPregunta) enLaPregunta();
                                                               return respuesta;
                                                           });
            run.rechazo = run.comprobacion.rechazo;
            if (run.comprobacion.rechazo || run.comprobacion.revisar) return run;
            AjustesEnvio a;
            a.rutaExportacion = Exp();
            a.rutaHistorico = Hist();
            a.hoy = [] { return kHoy; };
            a.paso = [&](const char* p) {
                if (paso && qstrcmp(p, paso) == 0 && enElPaso) enElPaso();
            };
            CExportImport exp(a);
            run.totales = exp.Exportacion_global({QStringLiteral("B12345674"), QString::fromUtf8("0999·0001·12·1234567890")},
                                                 run.comprobacion.remesas, kProceso);
            run.rechazo = exp.RechazoRemesa();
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
    static void Cambiada(const Comprobacion& rechazo, const char* descripcion) {
        ASSERT_TRUE(rechazo);
        EXPECT_EQ(rechazo->texto.toStdString(),
                  QStringLiteral("La remesa «%1» ha cambiado mientras se preparaba el fichero de envío: sus documentos o su "
                                 "importe ya no son los que se comprobaron.\r\nNo se ha generado el fichero ni se ha grabado "
                                 "nada. Vuelva a generarlo.")
                      .arg(QString::fromUtf8(descripcion))
                      .toStdString());
        EXPECT_EQ(rechazo->titulo, kTitulo);
        EXPECT_EQ(rechazo->icono, MsgIcon::Exclamation);
    }

    TestDb db;
    QTemporaryDir dir;
    ScriptedMessages mensajes;
};

}  // namespace

struct CasoOtraCopia {
    const char* nombre;
    QList<int> filas;        // rows of the list chosen (by description: "Remesa dos", "Remesa uno")
    const char* respuesta;   // to the balancing question of "Remesa uno"
    QStringList sql;         // what the other copy does, one statement after another
    bool enLaPregunta;       // while the question is open; else at the generation's step "temporales_creados"
    QVariantList importes;   // declared amounts of remittances 1 and 2 afterwards
    const char* cambiada;    // the remittance the clerk is told of
};
void PrintTo(const CasoOtraCopia& c, std::ostream* os) { *os << c.nombre; }

class GeneracionCambiada : public GeneracionOtraCopia, public ::testing::WithParamInterface<CasoOtraCopia> {};

// The other copy acts while the balancing question of "Remesa uno" is open, or, for the
// balanced "Remesa dos" (no question), once the run has reserved its file names.
TEST_P(GeneracionCambiada, WritesNothing) {
    const CasoOtraCopia& c = GetParam();
    const QList<RemesaSeleccionada> lista = Lista();
    QList<RemesaSeleccionada> filas;
    for (int f : c.filas) filas << lista.at(f);
    const auto otra = [&] {
        OtraCopia copia(db.Path());
        for (const QString& s : c.sql) copia.Ejecutar(s);
    };
    const QString respuesta = QString::fromLatin1(c.respuesta);
    const Run run = c.enLaPregunta ? Generar(filas, respuesta, otra) : Generar(filas, respuesta, {}, "temporales_creados", otra);
    EXPECT_EQ(run.preguntas, c.enLaPregunta ? 1 : 0);
    EXPECT_FALSE(run.totales) << run.totales->Talones << " documentos escritos";
    EXPECT_EQ(run.error, QString());
    NadaGrabado(c.importes);
    Cambiada(run.rechazo, c.cambiada);
    EXPECT_TRUE(mensajes.shown.isEmpty());  // the window shows it
}

INSTANTIATE_TEST_SUITE_P(
    OtraCopia, GeneracionCambiada,
    ::testing::Values(
        CasoOtraCopia{"every document deleted, balanced automatically", {1}, "AUTOMATICO",
                      {"DELETE FROM Talones WHERE IdRemesa = 1"}, true, {500.0, 100.0}, "Remesa uno"},
        CasoOtraCopia{"two documents deleted, left unbalanced", {1}, "NOCUADRAR",
                      {"DELETE FROM Talones WHERE IdTalon IN (11, 13)"}, true, {500.0, 100.0}, "Remesa uno"},
        CasoOtraCopia{"an amount changed, balanced automatically", {1}, "AUTOMATICO",
                      {"UPDATE Talones SET Importe = 1.5 WHERE IdTalon = 12"}, true, {500.0, 100.0}, "Remesa uno"},
        CasoOtraCopia{"a document added, balanced automatically", {1}, "AUTOMATICO",
                      {"INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, NumDoc, ChkDoc,"
                       " Estado) VALUES (15, 1, 1, '8201', '1', 20, '15', '1', 1)"},
                      true, {500.0, 100.0}, "Remesa uno"},
        CasoOtraCopia{"a document deactivated", {1}, "NOCUADRAR", {"UPDATE Talones SET Estado = 2 WHERE IdTalon = 14"}, true,
                      {500.0, 100.0}, "Remesa uno"},
        CasoOtraCopia{"a document now due after the next working day", {1}, "NOCUADRAR",
                      {"UPDATE Talones SET FecVto = '2026-12-31' WHERE IdTalon = 10"}, true, {500.0, 100.0}, "Remesa uno"},
        CasoOtraCopia{"the declared amount changed", {1}, "NOCUADRAR", {"UPDATE Remesas SET Importe = 535 WHERE IdRemesa = 1"},
                      true, {535.0, 100.0}, "Remesa uno"},
        CasoOtraCopia{"the remittance deleted, another one chosen with it", {0, 1}, "NOCUADRAR",
                      {"DELETE FROM Talones WHERE IdRemesa = 1", "DELETE FROM Remesas WHERE IdRemesa = 1"}, true,
                      {QVariant(), 100.0}, "Remesa uno"},
        CasoOtraCopia{"the remittance checked first changed while the second one's question is open", {0, 1}, "NOCUADRAR",
                      {"DELETE FROM Talones WHERE IdTalon = 20"}, true, {500.0, 100.0}, "Remesa dos"},
        CasoOtraCopia{"a document of the balanced remittance deleted after the checks", {0}, "",
                      {"DELETE FROM Talones WHERE IdTalon = 20"}, false, {500.0, 100.0}, "Remesa dos"}),
    [](const ::testing::TestParamInfo<CasoOtraCopia>& i) { return std::to_string(i.index); });

// The list was read before another copy added a document to the balanced "Remesa dos": its row
// no longer shows what is stored, so the run stops before it asks or writes anything, and the
// list is to be read again.
TEST_F(GeneracionOtraCopia, AListReadBeforeAnotherCopysChangeStopsTheRun) {
    const QList<RemesaSeleccionada> lista = Lista();
    OtraCopia(db.Path()).Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc,"
                                                 " Importe, NumDoc, ChkDoc, Estado) VALUES (21, 2, 1, '8201', '1', 20, '21',"
                                                 " '1', 1)"));
    const Run run = Generar({lista.at(0)}, QStringLiteral("AUTOMATICO"), {});
    EXPECT_EQ(run.preguntas, 0);
    EXPECT_FALSE(run.totales);
    NadaGrabado({500.0, 100.0});
    EXPECT_TRUE(run.comprobacion.remesaPerdida);
    Cambiada(run.rechazo, "Remesa dos");
}
