// Keys that are never given again: the tables whose key the program gives as the highest plus
// one give the highest key they ever had plus one, though rows were deleted since (by this
// copy or another one, and across the exit compaction); the import log's run numbers the same
// within their day; a database of version 3 is brought to version 4 when it is opened (once,
// however many copies open it at the same moment), keeping that rule from then on.
#include "app/CicloBBDD.h"
#include "app/Globals.h"
#include "data/BloqueoBBDD.h"
#include "data/ClaveSiguiente.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "remittances/CLogDb.h"
#include "support/HijoPrueba.h"
#include "support/ImprimirQString.h"
#include "support/OtraCopia.h"
#include "support/OtraCopiaPrueba.h"
#include "support/TestDb.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QScopeGuard>

#include <vector>

namespace {

void Ejecutar(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }
QString Texto(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p).toString(); }

// The tables whose keys the program gives as the highest plus one, and a row of each.
struct TablaConClave {
    const char* tabla;
    const char* columna;
    const char* insertar;  // the key bound first
};
constexpr TablaConClave kTablas[] = {
    {"Talones", "IdTalon", "INSERT INTO Talones (IdTalon, IdRemesa, Estado) VALUES (?, 1, 1)"},
    {"Remesas", "IdRemesa", "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo) VALUES (?, 'B1', 'R', 'QVT')"},
    {"Historicos", "IdHistorico", "INSERT INTO Historicos (IdHistorico, Descripcion) VALUES (?, 'h')"},
    {"Cuentas_Cliente", "IdCuentaCliente", "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta) VALUES (?, 'c')"},
};

double Siguiente(const TablaConClave& t) { return SiguienteId(QLatin1String(t.tabla), QLatin1String(t.columna)); }

// Writes a row with the key the rule gives now; the key.
double Insertar(const TablaConClave& t) {
    return InsertarConClaveSiguiente(QLatin1String(t.tabla), QLatin1String(t.columna), [&](double clave) {
        return gobjConexion().Execute(QLatin1String(t.insertar), true, {clave});
    });
}

void Borrar(const TablaConClave& t, const QString& donde, const Params& p = {}) {
    Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(t.tabla), donde), p);
}

// The statements of the key rule's schema as the engine keeps them.
QStringList EsquemaClaves() {
    QStringList sql;
    ParaCadaFila(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'ClavesDadas' OR type = 'trigger' ORDER BY name"),
                 {}, [&](cRecordset& rs) { sql << rs.Text(0); });
    return sql;
}

class ClavesDadasTest : public ::testing::Test {
protected:
    TestDb db;
};

}  // namespace

// For each table: the highest key deleted is not given again, by the rule nor to an import's
// kept key; lower keys deleted change nothing.
TEST_F(ClavesDadasTest, AKeyDeletedIsNeverGivenAgain) {
    for (const TablaConClave& t : kTablas) {
        SCOPED_TRACE(t.tabla);
        EXPECT_EQ(Siguiente(t), 1.0);
        for (double k : {1.0, 2.0, 3.0}) EXPECT_EQ(Insertar(t), k);
        Borrar(t, QStringLiteral("%1 = 3").arg(QLatin1String(t.columna)));
        EXPECT_EQ(Siguiente(t), 4.0);
        Borrar(t, QStringLiteral("%1 = 1").arg(QLatin1String(t.columna)));
        EXPECT_EQ(Insertar(t), 4.0);
        Borrar(t, QStringLiteral("1 = 1"));
        EXPECT_EQ(Siguiente(t), 5.0);
        EXPECT_EQ(MaximoId(QLatin1String(t.tabla), QLatin1String(t.columna)), 4.0);
        ClaveDeRun run;  // an import run's kept key starts from the same rule
        run.Recordar(true);
        EXPECT_EQ(run.Candidata(QLatin1String(t.tabla), QLatin1String(t.columna)), 5.0);
    }
}

// The import log numbers the runs of a day from 1; a run deleted is not numbered again that day.
TEST_F(ClavesDadasTest, ARunNumberDeletedIsNotGivenAgainThatDay) {
    CLogDb log;
    const QDate dia(2026, 12, 14), otro(2026, 12, 15);
    const auto run = [&](const QDate& d) {
        LineaLog l;
        l.idRemesa = 1;
        l.idTalon = 1;
        l.descripcion = QStringLiteral("aviso");
        return log.InsertarEjecucion(d, {l, l});
    };
    EXPECT_EQ(run(dia), 1);
    EXPECT_EQ(run(dia), 2);
    log.DeleteLog(dia, 2);
    EXPECT_EQ(log.GetUltimoOrden(dia), 3);
    log.DeleteLogRemesa(1);  // every run of both days gone
    EXPECT_EQ(run(dia), 3);
    EXPECT_EQ(log.GetUltimoOrden(otro), 1);
}

// What was deleted before the exit compaction is still kept after it: the keys of the tables,
// and the users' ids (the engine's AUTOINCREMENT).
TEST_F(ClavesDadasTest, TheKeysGivenOutliveTheExitCompaction) {
    for (const TablaConClave& t : kTablas) {
        Insertar(t);
        Insertar(t);
        Borrar(t, QStringLiteral("%1 = 2").arg(QLatin1String(t.columna)));
    }
    const auto usuario = [](const QString& codigo) {
        Ejecutar(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Activo) VALUES (?, -1)"), {codigo});
        return gobjConexion().LastInsertId();
    };
    usuario(QStringLiteral("ANA"));
    const qlonglong luis = usuario(QStringLiteral("LUIS"));
    Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), {luis});
    const QStringList esquema = EsquemaClaves();
    db.Close();
    GuardarBBDDCifrada();
    db.Open();
    EXPECT_EQ(EsquemaClaves(), esquema);
    for (const TablaConClave& t : kTablas) EXPECT_EQ(Siguiente(t), 3.0) << t.tabla;
    EXPECT_GT(usuario(QStringLiteral("EVA")), luis);
}

// Another copy of the program deletes the newest document and stores one through the program's
// own stores: the new one takes a key this copy never saw.
TEST_F(ClavesDadasTest, AnotherCopyNeverGivesADeletedKeyAgain) {
    for (int i = 1; i <= 5; ++i) Insertar(kTablas[0]);
    EXPECT_EQ(OtraCopiaPrograma(db.Path(), {QStringLiteral("borrar-talon:5"), QStringLiteral("nuevo-talon:2:1:500000")}),
              QStringList{QStringLiteral("6")});
    EXPECT_EQ(Texto(QStringLiteral("SELECT group_concat(CAST(IdTalon AS INTEGER)) FROM Talones")), QStringLiteral("1,2,3,4,6"));
}

// The open database taken back to version 3: without the key rule's schema.
void Version3() {
    for (const char* t : {"ClaveDadaCuentasCliente", "ClaveDadaHistoricos", "ClaveDadaLogImportaciones",
                          "ClaveDadaRemesas", "ClaveDadaTalones"})
        Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t)));
    Ejecutar(QStringLiteral("DROP TABLE IF EXISTS ClavesDadas"));
    Ejecutar(QStringLiteral("PRAGMA user_version = 3"));
}

// A database of version 3 (without the key rule's schema), opened by many copies at the same
// moment: every open succeeds, the schema is made once, as the first-run database has it,
// seeded with the keys the tables hold, and from then on no key is given again.
TEST(ClavesDadasVersionTest, AVersion3DatabaseIsUpgradedOnceWhenOpened) {
    TestDb db;
    const QStringList esquemaNuevo = EsquemaClaves();
    ASSERT_EQ(esquemaNuevo.size(), 6);
    Version3();
    for (int i = 1; i <= 5; ++i) Ejecutar(QLatin1String(kTablas[0].insertar), {i});
    Ejecutar(QLatin1String(kTablas[1].insertar), {7});
    Ejecutar(QStringLiteral("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion) VALUES ('2026-12-14', 2, 0)"));
    db.Close();

    const std::vector<int> estados = CopiasALaVez(8, [&](int, const std::function<void()>& puerta) {
        puerta();
        try {
            gobjConexion().openConnection(db.Path(), gstrPwdBBDD);
            gobjConexion().closeConnection();
        } catch (const AppError&) {
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(estados, std::vector<int>(8, 0));

    db.Open();
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("PRAGMA user_version")).toInt(), 4);
    EXPECT_EQ(EsquemaClaves(), esquemaNuevo);
    EXPECT_EQ(Texto(QStringLiteral("SELECT group_concat(Tabla || ' ' || Grupo || ' ' || CAST(Maximo AS INTEGER), '; ')"
                                   " FROM (SELECT * FROM ClavesDadas ORDER BY Tabla)")),
              QStringLiteral("LogImportaciones 2026-12-14 2; Remesas  7; Talones  5"));
    Borrar(kTablas[0], QStringLiteral("IdTalon >= 4"));
    EXPECT_EQ(Insertar(kTablas[0]), 6.0);
    EXPECT_EQ(CLogDb().GetUltimoOrden(QDate(2026, 12, 14)), 3);
}

// A copy of the release before has the version-3 database open (its shared lock on the lock
// file, its own connection) and gives keys by its own rule, never reading the keys given. The
// upgrade waits for it: an open meanwhile changes nothing in the file and says that the other
// workstations must close the program first; once that copy has closed it, the next open
// upgrades it.
TEST(ClavesDadasVersionTest, AVersion3DatabaseIsNotUpgradedWhileAnotherCopyHasItOpen) {
    TestDb db;
    Version3();
    db.Close();
    const auto bytes = [&] {
        QFile f(db.Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = bytes();
    {
        BloqueoBBDD suBloqueo;
        ASSERT_TRUE(suBloqueo.Compartido(db.Path()));
        OtraCopia otra(db.Path());
        BloqueoBBDD::FijarEsperaASolasMs(300);  // how long the open tries for the database alone
        const auto espera = qScopeGuard([] { BloqueoBBDD::FijarEsperaASolasMs(0); });
        try {
            gobjConexion().openConnection(db.Path(), gstrPwdBBDD);
            ADD_FAILURE() << "opened while another copy had it open";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number, ErrNum::AbiertaPorOtroUsuario);
            EXPECT_EQ(e.Description,
                      QStringLiteral("La base de datos «%1» es de la versión 3 y este programa debe actualizarla a la "
                                     "versión 4, lo que solo puede hacer cuando ningún otro equipo la tiene abierta. "
                                     "Cierre primero el programa en los demás equipos que comparten la base de datos y "
                                     "vuelva a iniciarlo. La base de datos no se ha modificado.")
                          .arg(db.Path()));
        }
        EXPECT_EQ(gdbBBDD, nullptr);
        EXPECT_EQ(bytes(), antes);
        EXPECT_FALSE(QFile::exists(db.Path() + QStringLiteral("-journal")));
        EXPECT_EQ(otra.Valor(QStringLiteral("PRAGMA user_version")).toInt(), 3);
    }
    gobjConexion().openConnection(db.Path(), gstrPwdBBDD);
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("PRAGMA user_version")).toInt(), 4);
    EXPECT_EQ(EsquemaClaves().size(), 6);
    gobjConexion().closeConnection();
}
