// Send-file history and import-log stores against a real encrypted database.
#include "app/Globals.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "remittances/CHistoricosCtrl.h"
#include "remittances/CHistoricosDB.h"
#include "remittances/CLogCtrl.h"
#include "remittances/CLogDb.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/CRemesasDB.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two companies are stored in SetUp so that remittances and log runs can belong to either; the log
// tests use the second one to prove that per-company queries keep their rows apart.
const QString kEmpresa = QStringLiteral("B12345674");
const QString kOtra = QStringLiteral("A87654321");

// Valor runs a single-value query on the shared connection, and Cuenta reads that value as an int,
// so a null result counts as 0.
QVariant Valor(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p); }
int Cuenta(const QString& sql, const Params& p = {}) { return Valor(sql, p).toInt(); }

// A history store whose candidate key is taken before it inserts.
class HistoricosConCompetencia : public CHistoricosDB {
public:
    // The store calls antes with the candidate key just before each insert attempt, which lets a
    // test occupy that key first; intentos counts the calls and so equals the number of attempts.
    std::function<void(double)> antes;
    int intentos = 0;

protected:
    // The counter is raised before the hook runs, so a hook can branch on the attempt number; the
    // retry test occupies a key only when intentos is 1.
    void AntesDeInsertar(double clave) override {
        ++intentos;
        if (antes) antes(clave);
    }
};

// Writes a foreign Historicos row under the given key, as another writer would between the store
// choosing a key and inserting it.
void OcuparHistorico(double clave) {
    gobjConexion().Execute(QStringLiteral("INSERT INTO Historicos (IdHistorico, FechaGeneracion, Descripcion) VALUES (?, '2024-01-01', 'otro')"),
                           false, {clave});
}

class HistoricosLogTest : public ::testing::Test {
protected:
    // Every test starts from reset globals and a fresh TestDb, so the keys of Historicos, Talones
    // and LogImportaciones all begin from an empty table.
    void SetUp() override {
        ReiniciarGlobales();
        db = std::make_unique<TestDb>();
        for (const QString& empresa : {kEmpresa, kOtra})
            gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Empresa')"), false,
                                   {empresa});
    }
    void TearDown() override { db.reset(); }

    // Stores a QVT remittance dated 1 May 2024 for the given company and returns the key
    // UpdateRemesa answers with.
    double NuevaRemesa(const QString& descripcion, const QString& empresa = kEmpresa) {
        Remesa r;
        r.idOrdenante = empresa;
        r.descripcion = descripcion;
        r.tipo = TipoRemesa::QVT;
        r.alta = r.emision = QDate(2024, 5, 1);
        return CRemesasDB().UpdateRemesa(r);
    }
    double Talon(double remesa, const QVariant& cuenta, const QDate& vto, const QVariant& importe) {
        // The next IdTalon is the current maximum plus 1, so it is 1 on an empty table; the
        // account, due date and amount are passed as given, so a null QVariant or an invalid QDate
        // goes straight into the insert.
        const double id = Valor(QStringLiteral("SELECT IFNULL(MAX(IdTalon), 0) + 1 FROM Talones")).toDouble();
        gobjConexion().Execute(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe, Estado)"
                                              " VALUES (?, ?, ?, '8201', ?, ?, 1)"),
                               false, {id, remesa, cuenta, FechaBBDD(vto), importe});
        return id;
    }

    std::unique_ptr<TestDb> db;
    ScriptedMessages mensajes;
};

}  // namespace

// --- History -------------------------------------------------------------------------------

TEST_F(HistoricosLogTest, EntryWithItsLinksTakesTheNextKeyAndStoresItsDayAsADate) {
    // With no rows the maximum key is 0, which is why the first entry below gets key 1.
    EXPECT_EQ(CHistoricosDB().GetMaxIdHistorico(), 0.0);
    double id = 0;
    // The apostrophe in the path checks that the description reaches the table unchanged.
    const QString ruta = QStringLiteral("/datos/hist/O'Brien/hist100524.csb");
    EXPECT_TRUE(CHistoricosDB().UpdateHistorico({0, QDate(2024, 5, 10), ruta}, {7, 3, 5}, &id));
    EXPECT_EQ(id, 1.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT FechaGeneracion FROM Historicos")).toString(), QStringLiteral("2024-05-10"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM Historicos")).toString(), ruta);
    // The links are given as 7, 3, 5, and the IN test accepts them in any order.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas_Historico WHERE IdHistorico = 1 AND IdRemesa IN (3, 5, 7)")), 3);
    // An empty list writes the entry alone and answers false.
    EXPECT_FALSE(CHistoricosDB().UpdateHistorico({0, QDate(2024, 5, 11), ruta}, {}, &id));
    // The refused call still takes key 2 and writes its entry.
    EXPECT_EQ(id, 2.0);
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(HistoricosLogTest, TakenKeyIsRetriedAndSixRefusalsWriteNothing) {
    HistoricosConCompetencia store;
    // Only the first attempt finds its key taken: key 1 goes to the row named 'otro', and the
    // retry stores the entry and its link under 2.
    store.antes = [&](double clave) {
        if (store.intentos == 1) OcuparHistorico(clave);
    };
    double id = 0;
    EXPECT_TRUE(store.UpdateHistorico({0, QDate(2024, 5, 10), QStringLiteral("a")}, {1}, &id));
    EXPECT_EQ(id, 2.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT IdHistorico FROM Remesas_Historico")).toDouble(), 2.0);

    HistoricosConCompetencia siempre;
    // This hook occupies every key the store tries, so each of the six attempts fails and the out
    // key is set back to 0.
    siempre.antes = [](double clave) { OcuparHistorico(clave); };
    EXPECT_FALSE(siempre.UpdateHistorico({0, QDate(2024, 5, 10), QStringLiteral("b")}, {1, 2}, &id));
    EXPECT_EQ(siempre.intentos, 6);
    EXPECT_EQ(id, 0.0);
    // The store shows nothing: its caller shows the refusal.
    EXPECT_TRUE(mensajes.shown.isEmpty());
    const Rechazo rechazo = CHistoricosDB::RechazoSolapamiento();
    EXPECT_EQ(rechazo.texto, CHistoricosDB::MensajeSolapamiento());
    EXPECT_EQ(rechazo.titulo, QStringLiteral("Grabar Historicos"));
    EXPECT_EQ(rechazo.icono, MsgIcon::Information);
    // Nothing of the refused entry: not its keys' rows (taken inside the same transaction), not its links.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Historicos")), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas_Historico")), 1);
}

TEST_F(HistoricosLogTest, ALinkThatFailsTakesTheEntryBackWithIt) {
    // The trigger aborts only the link to remittance 2, so the link to 1 is written first; both
    // counts of 0 show that this link and the entry are undone with the failure.
    gobjConexion().Execute(QStringLiteral("CREATE TEMP TRIGGER SinEnlaces BEFORE INSERT ON main.Remesas_Historico"
                                          " WHEN NEW.IdRemesa = 2 BEGIN SELECT RAISE(ABORT, 'no'); END"),
                           false);
    EXPECT_THROW(CHistoricosDB().UpdateHistorico({0, QDate(2024, 5, 10), QStringLiteral("a")}, {1, 2}), AppError);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Historicos")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas_Historico")), 0);
}

TEST_F(HistoricosLogTest, HistoryRowsWithAnInclusiveRangeOfDays) {
    const double r = NuevaRemesa(QStringLiteral("R"));
    // The entries are dated 9, 10 and 20 May, and the range from 10 to 20 keeps both of its end
    // days.
    CHistoricosDB().UpdateHistorico({0, QDate(2024, 5, 9), QStringLiteral("/h/antes.csb")}, {r});
    CHistoricosDB().UpdateHistorico({0, QDate(2024, 5, 10), QStringLiteral("/h/primero.csb")}, {r});
    CHistoricosDB().UpdateHistorico({0, QDate(2024, 5, 20), QStringLiteral("/h/ultimo.csb")}, {r});
    CHistoricosCtrl ctrl;
    const QList<FilaHistorico> todas = ctrl.LoadSpreadHistorico(r);
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(todas[1].descripcion, QStringLiteral("/h/primero.csb"));
    // The day comes back formatted as dd/MM/yyyy.
    EXPECT_EQ(todas[1].fecha, QStringLiteral("10/05/2024"));
    const QList<FilaHistorico> rango = ctrl.LoadSpreadHistorico(r, QDate(2024, 5, 10), QDate(2024, 5, 20));
    ASSERT_EQ(rango.size(), 2);
    EXPECT_EQ(rango[0].descripcion, QStringLiteral("/h/primero.csb"));
    EXPECT_EQ(rango[1].descripcion, QStringLiteral("/h/ultimo.csb"));
    EXPECT_EQ(ctrl.LoadSpreadHistorico(r, QDate(2024, 5, 10), {}).size(), 3);  // one end only: every entry
    EXPECT_TRUE(ctrl.TieneHistoricos(r));
    // r + 1 has no links, so it has no history and an empty list.
    EXPECT_FALSE(ctrl.TieneHistoricos(r + 1));
    EXPECT_TRUE(ctrl.LoadSpreadHistorico(r + 1).isEmpty());
}

// --- Import log -------------------------------------------------------------------------------

TEST_F(HistoricosLogTest, RunNumbersPerDayOverEveryCompanyAndPositionsFromZero) {
    const QDate dia(2024, 5, 10);
    const double a = NuevaRemesa(QStringLiteral("A"));
    const double b = NuevaRemesa(QStringLiteral("B"), kOtra);
    const double ta = Talon(a, {}, {}, 1.0);
    const double tb = Talon(b, {}, {}, 1.0);
    CLogDb log;
    // On a day with no runs the next run number is 1.
    EXPECT_EQ(log.GetUltimoOrden(dia), 1);
    // A run with no warnings returns 0 and writes nothing, so the next number stays 1.
    EXPECT_EQ(log.InsertarEjecucion(dia, {}), 0);  // no warning, no run number taken
    EXPECT_EQ(log.GetUltimoOrden(dia), 1);
    EXPECT_EQ(log.InsertarEjecucion(dia, {{{}, 0, a, ta, QStringLiteral("uno")}, {{}, 0, a, ta, QStringLiteral("dos")},
                                          {{}, 0, a, ta, QStringLiteral("tres")}}),
              1);
    // The numbers are shared across companies: A's run took 1, so B's run gets 2, and the next
    // free number is 3.
    EXPECT_EQ(log.InsertarEjecucion(dia, {{{}, 0, b, tb, QStringLiteral("otra")}, {{}, 0, b, tb, QStringLiteral("otra 2")}}), 2);
    EXPECT_EQ(log.GetUltimoOrden(dia), 3);
    // Each day counts its runs from 1 again.
    EXPECT_EQ(log.GetUltimoOrden(dia.addDays(1)), 1);
    // This answers one past the highest position of the run: positions 0 to 2 give 3, and a run
    // with no rows gives 0.
    EXPECT_EQ(log.GetUltimaPosicion(dia, 1), 3);
    EXPECT_EQ(log.GetUltimaPosicion(dia, 2), 2);
    EXPECT_EQ(log.GetUltimaPosicion(dia, 9), 0);
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT Orden, Posicion, FechaImportacion FROM LogImportaciones ORDER BY Orden, Posicion"));
    QStringList filas;
    ParaCadaFila(*rs, [&](cRecordset& r) {
        filas << QStringLiteral("%1.%2 %3").arg(r.Integer(QStringLiteral("Orden"))).arg(r.Integer(QStringLiteral("Posicion")))
                     .arg(r.Text(QStringLiteral("FechaImportacion")));
    });
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1.0 2024-05-10"), QStringLiteral("1.1 2024-05-10"),
                                  QStringLiteral("1.2 2024-05-10"), QStringLiteral("2.0 2024-05-10"),
                                  QStringLiteral("2.1 2024-05-10")}));
    // Each company sees only its own runs.
    CLogCtrl ctrl;
    // The run numbers are filtered by the company of each row's remittance.
    EXPECT_EQ(ctrl.LoadComboOrdenImp(kEmpresa, dia), QList<long>{1});
    EXPECT_EQ(ctrl.LoadComboOrdenImp(kOtra, dia), QList<long>{2});
    const QList<DiaImportacion> dias = ctrl.LoadComboFechaImp(kOtra);
    ASSERT_EQ(dias.size(), 1);
    EXPECT_EQ(dias[0].fecha, dia);
    EXPECT_EQ(dias[0].texto, QStringLiteral("10/05/2024"));
    EXPECT_TRUE(ctrl.LoadComboFechaImp(QStringLiteral("NINGUNA")).isEmpty());
}

TEST_F(HistoricosLogTest, ARunAcrossMidnightKeepsItsDayAndSingleRowsContinueTheirRun) {
    const QDate dia(2024, 5, 10);
    const double a = NuevaRemesa(QStringLiteral("A"));
    const double t = Talon(a, {}, {}, 1.0);
    CLogDb log;
    // The day and the number are taken once, at the start of the run, and every warning is then
    // written with them.
    const long orden = log.GetUltimoOrden(dia);
    // A run writes its warnings as they come, all with the day it took at its start.
    EXPECT_TRUE(log.InsertLog({dia, orden, a, t, QStringLiteral("antes de medianoche")}));
    EXPECT_TRUE(log.InsertLog({dia, orden, a, t, QStringLiteral("después | de 'medianoche'")}));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM LogImportaciones WHERE FechaImportacion = '2024-05-10' AND Orden = 1")), 2);
    // The two rows get positions 0 and 1, so the next position is 2.
    EXPECT_EQ(log.GetUltimaPosicion(dia, 1), 2);
    // The '|' in the text is stored as '/', while the quotes are kept.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM LogImportaciones WHERE Posicion = 1")).toString(),
              QStringLiteral("después / de 'medianoche'"));
    // A row without a valid day raises AppError.
    EXPECT_THROW(log.InsertLog({QDate(), orden, a, t, QStringLiteral("sin día")}), AppError);
}

TEST_F(HistoricosLogTest, LinesOfARunWithTheirClientAccountDueDateAndAmount) {
    const QDate dia(2024, 5, 10);
    const double a = NuevaRemesa(QStringLiteral("A"));
    cConexion& c = gobjConexion();
    c.Execute(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('CLI1', 'Uno')"), false);
    c.Execute(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, '21000418450200051332', 'CLI1')"), false);
    // Account 2 has a one-blank number and a client that is not in Clientes.
    c.Execute(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (2, ' ', 'CLI2')"), false);
    const double conCuenta = Talon(a, 1.0, QDate(2024, 6, 1), 1234.5);
    const double cuentaCorta = Talon(a, 2.0, QDate(2024, 6, 2), 3.0);
    // Account 99 does not exist and the amount is null: that line shows no client, account or due
    // date, and an amount of 0,00.
    const double sinCuenta = Talon(a, 99.0, {}, QVariant());
    const double borrado = Talon(a, {}, {}, 1.0);
    CLogDb().InsertarEjecucion(dia, {{{}, 0, a, sinCuenta, QStringLiteral("sin cuenta")},
                                     {{}, 0, a, conCuenta, QStringLiteral("con cuenta")},
                                     {{}, 0, a, cuentaCorta, QStringLiteral("corta")},
                                     {{}, 0, a, borrado, QStringLiteral("borrado")}});
    // Once its document is deleted, this log row drops out of the listing, which leaves 3 lines in
    // position order.
    c.Execute(QStringLiteral("DELETE FROM Talones WHERE IdTalon = ?"), false, {borrado});
    const QList<FilaLog> filas = CLogCtrl().LoadLineasImp(kEmpresa, dia, 1);
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0].aviso, QStringLiteral("sin cuenta"));
    EXPECT_TRUE(filas[0].cliente.isEmpty() && filas[0].cuenta.isEmpty() && filas[0].vencimiento.isEmpty());
    EXPECT_EQ(filas[0].importe, QStringLiteral("0,00"));
    EXPECT_EQ(filas[1].cliente, QStringLiteral("CLI1"));
    // A 20-digit account is shown as 4-4-2-10, and 1234.5 is shown as 1.234,50.
    EXPECT_EQ(filas[1].cuenta, QStringLiteral("2100-0418-45-0200051332"));
    EXPECT_EQ(filas[1].vencimiento, QStringLiteral("01/06/2024"));
    EXPECT_EQ(filas[1].importe, QStringLiteral("1.234,50"));
    EXPECT_EQ(filas[1].remesa, QStringLiteral("A"));
    // An account that is not 20 digits long is shown as stored.
    EXPECT_EQ(filas[2].cuenta, QStringLiteral(" "));
    EXPECT_TRUE(CLogCtrl().LoadLineasImp(kOtra, dia, 1).isEmpty());
}

TEST_F(HistoricosLogTest, DeletingARunOrARemittancesRowsReachesEveryCompany) {
    const QDate dia(2024, 5, 10);
    const double a = NuevaRemesa(QStringLiteral("A"));
    const double b = NuevaRemesa(QStringLiteral("B"), kOtra);
    CLogDb log;
    const long orden = log.GetUltimoOrden(dia);
    // Both companies' rows share run 1, and the later run for a is run 2.
    log.InsertLog({dia, orden, a, 1, QStringLiteral("a")});
    log.InsertLog({dia, orden, b, 2, QStringLiteral("b")});
    log.InsertarEjecucion(dia, {{{}, 0, a, 1, QStringLiteral("otra ejecución")}});
    // Deleting run 1 removes both companies' rows and leaves only a's run-2 row.
    EXPECT_TRUE(CLogCtrl().DeleteLog(dia, orden));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM LogImportaciones")), 1);
    EXPECT_TRUE(CLogCtrl().DeleteLog(dia, orden));  // nothing left to delete: still true
    // DeleteLogRemesa removes that last row, and a repeated call with nothing left still returns
    // true.
    EXPECT_TRUE(log.DeleteLogRemesa(a));
    EXPECT_TRUE(log.DeleteLogRemesa(a));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM LogImportaciones")), 0);
    try {
        // An invalid day raises AppError, and its Source names the controller method.
        CLogCtrl().DeleteLog(QDate(), 1);
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Source, QStringLiteral("CLogCtrl.DeleteLog"));
    }
}
