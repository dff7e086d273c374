// The first-run database as built from db/schema.sql: its tables and declared types, the
// built-in administrator, its keys and the indexes behind the program's lookups.
#include "base/AppError.h"
#include "app/Globals.h"
#include "data/cConexion.h"
#include "logon/HashClave.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
// gtest builds a new fixture for each test, so each test has its own TestDb. The queries below go
// through the global gobjConexion(); only FileRefusesAWrongKey uses this member, to close, locate
// and reopen the file.
class EsquemaTest : public ::testing::Test {
protected:
    TestDb db;
};

// Runs sql on the global connection with the bound values and returns the named column of every
// row as text, in row order. When openrecordset leaves the record set null, the loop never runs
// and the list is empty.
QStringList Consulta(const QString& sql, const QString& columna, const Params& params = {}) {
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, sql, params);
    QStringList out;
    while (rs && !rs->IsEOF()) {
        out << rs->Text(columna);
        rs->MoveNext();
    }
    return out;
}

QString TipoDeclarado(const QString& tabla, const QString& columna) {
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, QStringLiteral("PRAGMA table_info(%1)").arg(tabla));
    while (rs && !rs->IsEOF()) {
        if (rs->Text(QStringLiteral("name")) == columna) return rs->Text(QStringLiteral("type"));
        rs->MoveNext();
    }
    return QStringLiteral("<no existe>");
}

// Asks SQLite for the plan of sql with the same bound values and joins the detail text of every
// step with " | ". A three-table join thus gives one line holding a step per table, and a single
// contains() check covers all of them.
QString Plan(const QString& sql, const Params& params) {
    return Consulta(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, QStringLiteral("detail"), params).join(QStringLiteral(" | "));
}
}  // namespace

// Leaves out SQLite's internal tables, whose names start with sqlite, and sorts without regard to
// case. That is why ordenantes_Usuarios sits between Ordenantes and Remesas.
TEST_F(EsquemaTest, HoldsTheSeventeenTablesUnderTheirNamesAndVersionFour) {
    const QStringList tablas = Consulta(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name COLLATE NOCASE"),
        QStringLiteral("name"));
    EXPECT_EQ(tablas, (QStringList{"Bancos", "ClavesDadas", "Clientes", "Cuentas_Cliente", "Cuentas_Ordenantes",
                                   "Cuentas_ordenantes_Usuarios", "EnviosEnCurso", "EnviosPendientes", "Historicos", "LogImportaciones", "Multireferencia",
                                   "Ordenantes", "ordenantes_Usuarios", "Remesas", "Remesas_Historico", "Talones",
                                   "Usuarios"}));
    // The engine's own table list keeps the client accounts before the company accounts.
    const QStringList orden = Consulta(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"), QStringLiteral("name"));
    // indexOf gives -1 for a missing name, so a missing Cuentas_Ordenantes would fail here. The
    // list check above already requires both names, so this line tests only their order.
    EXPECT_LT(orden.indexOf(QStringLiteral("Cuentas_Cliente")), orden.indexOf(QStringLiteral("Cuentas_Ordenantes")));
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("PRAGMA user_version")).toInt(), 4);
    EXPECT_EQ(kVersionEsquema, 4);  // the program knows the version its own script makes
}

TEST_F(EsquemaTest, ColumnsCarryTheDeclaredTypesTheTemplateDesignerReads) {
    const char* casos[][3] = {
        {"Talones", "IdTalon", "DOUBLE"},          {"Talones", "IdRemesa", "DOUBLE"},
        {"Talones", "FecVto", "DATETIME"},         {"Talones", "Importe", "DOUBLE"},
        {"Talones", "CodDoc", "VARCHAR(4)"},       {"Talones", "NumDoc", "VARCHAR(7)"},
        {"Talones", "Estado", "SMALLINT"},         {"Remesas", "IdTipo", "VARCHAR(3)"},
        {"Remesas", "FAlta", "DATETIME"},          {"Remesas", "Referencia16", "VARCHAR(16)"},
        {"Cuentas_Cliente", "Cuenta", "VARCHAR(20)"}, {"Cuentas_Cliente", "IdCuentaCliente", "DOUBLE"},
        {"Cuentas_Ordenantes", "IdCuenta", "VARCHAR(20)"}, {"Cuentas_Ordenantes", "AliasCuenta", "VARCHAR(30)"},
        {"Multireferencia", "Posicion", "DOUBLE"}, {"Multireferencia", "Concepto", "VARCHAR(50)"},
        {"Clientes", "IdCliente", "VARCHAR(12)"},  {"Ordenantes", "Importada", "SMALLINT"},
        {"Usuarios", "IdUsuario", "INTEGER"},      {"Usuarios", "Activo", "BIT"},
        {"LogImportaciones", "Orden", "INTEGER"},  {"Historicos", "FechaGeneracion", "DATETIME"},
        {"ordenantes_Usuarios", "cuenta", "VARCHAR(20)"}, {"Bancos", "Codigo", "VARCHAR(4)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TipoDeclarado(QString::fromLatin1(c[0]), QString::fromLatin1(c[1])), QString::fromLatin1(c[2]))
            << c[0] << "." << c[1];
    // The record set reports the same declared types by position.
    RecordsetPtr rs;
    // The select list sets the positions, not the table: 0 is IdTalon, 1 is FecVto and 2 is
    // RefTal, whose type is checked only here.
    gobjConexion().openrecordset(rs, QStringLiteral("SELECT IdTalon, FecVto, RefTal FROM Talones"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->FieldDeclType(0), QStringLiteral("DOUBLE"));
    EXPECT_EQ(rs->FieldDeclType(1), QStringLiteral("DATETIME"));
    EXPECT_EQ(rs->FieldDeclType(2), QStringLiteral("VARCHAR(12)"));
}

// Looks up the administrator by code. The password field must hold what EsHashClave takes for a
// hash, Activo must hold -1, and MoveNext must reach the end, so the code belongs to one row only.
// The bank with code 0999 comes with the script too.
TEST_F(EsquemaTest, BuiltInAdministratorHasAHashedPassword) {
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, QStringLiteral("SELECT * FROM Usuarios WHERE CodUsuario = ?"), {TestDb::AdminUser()});
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_TRUE(EsHashClave(rs->Text(QStringLiteral("Pasword"))));
    EXPECT_EQ(rs->Text(QStringLiteral("Permisos")), QStringLiteral("1101"));
    EXPECT_EQ(rs->Integer(QStringLiteral("Activo")), -1);
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Nombre FROM Bancos WHERE Codigo = ?"), {QStringLiteral("0999")}).toString(),
              QStringLiteral("CORVANTA"));
}

// Reopens the closed file with another key. openConnection must throw ContrasenaNoValida and leave
// gdbBBDD empty. Once the saved key is back, the file opens and still holds only the built-in
// user.
TEST_F(EsquemaTest, FileRefusesAWrongKey) {
    db.Close();
    const QString clave = gstrPwdBBDD;
    gstrPwdBBDD = QStringLiteral("otra-clave");
    try {
        gobjConexion().openConnection(db.Path(), gstrPwdBBDD);
        // ADD_FAILURE records the failure without leaving the test, so the key is still restored
        // below.
        ADD_FAILURE() << "opened with a wrong key";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, ErrNum::ContrasenaNoValida);
    }
    EXPECT_FALSE(gdbBBDD);
    gstrPwdBBDD = clave;
    EXPECT_NO_THROW(db.Open());
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);
}

// Each case inserts a, then b, which equals a or differs only in letter case. With true, Execute
// reports the duplicate by returning false; with false, it throws ClaveDuplicada. The Clientes
// pair also differs in ñ against Ñ, which SQLite's built-in NOCASE does not fold, so the key must
// fold it too.
TEST_F(EsquemaTest, KeysRefuseDuplicatesWithoutRegardToCase) {
    cConexion& c = gobjConexion();
    struct Caso {
        const char* sql;
        QVariant a, b;
    };
    const Caso casos[] = {
        {"INSERT INTO Talones (IdTalon, Estado) VALUES (?, 1)", 1.0, 1.0},
        {"INSERT INTO Remesas (IdRemesa, Descripcion) VALUES (?, 'r')", 4.0, 4.0},
        {"INSERT INTO Historicos (IdHistorico) VALUES (?)", 2.0, 2.0},
        {"INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta) VALUES (?, ' ')", 3.0, 3.0},
        {"INSERT INTO Clientes (IdCliente) VALUES (?)", QStringLiteral("cli-ñ"), QStringLiteral("CLI-Ñ")},
        {"INSERT INTO Ordenantes (Idordenante) VALUES (?)", QStringLiteral("b12345678"), QStringLiteral("B12345678")},
        {"INSERT INTO Usuarios (CodUsuario) VALUES (?)", QStringLiteral("pepe"), QStringLiteral("PEPE")},
        {"INSERT INTO Bancos (Codigo) VALUES (?)", QStringLiteral("1234"), QStringLiteral("1234")},
        {"INSERT INTO Multireferencia (IdTalon, Posicion) VALUES (1, ?)", 1.0, 1.0},
        {"INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante) VALUES ('09990000000000000000', ?)",
         QStringLiteral("a1"), QStringLiteral("A1")},
        {"INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (1, ?, '0')",
         QStringLiteral("a1"), QStringLiteral("A1")},
    };
    for (const auto& k : casos) {
        const QString sql = QString::fromLatin1(k.sql);
        EXPECT_TRUE(c.Execute(sql, true, {k.a})) << k.sql;
        EXPECT_FALSE(c.Execute(sql, true, {k.b})) << k.sql;  // the max+1 retry sees "no row"
        try {
            c.Execute(sql, false, {k.b});
            ADD_FAILURE() << "duplicate accepted: " << k.sql;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number, ErrNum::ClaveDuplicada) << k.sql;
        }
    }
    // Positions are unique per document only, and a reference without position is no clash.
    EXPECT_TRUE(c.Execute(QStringLiteral("INSERT INTO Multireferencia (IdTalon, Posicion) VALUES (2, 1)"), true));
    // Two NULL positions for one document are both kept, since SQLite's unique constraints treat
    // each NULL as distinct.
    EXPECT_TRUE(c.Execute(QStringLiteral("INSERT INTO Multireferencia (IdTalon, Posicion) VALUES (2, NULL)"), true));
    EXPECT_TRUE(c.Execute(QStringLiteral("INSERT INTO Multireferencia (IdTalon, Posicion) VALUES (2, NULL)"), true));
}

// With false, Execute returns true even when a repeated link writes no row. Only the form with
// true, or the row count, shows the skip. b1 repeats B1 regardless of case.
TEST_F(EsquemaTest, RepeatedLinksAreSkippedWithoutError) {
    cConexion& c = gobjConexion();
    const QString usu = QStringLiteral("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) VALUES (?, ?)");
    EXPECT_TRUE(c.Execute(usu, false, {QStringLiteral("B1"), 1}));
    EXPECT_TRUE(c.Execute(usu, false, {QStringLiteral("b1"), 1}));  // no error
    EXPECT_FALSE(c.Execute(usu, true, {QStringLiteral("B1"), 1}));  // and no row
    EXPECT_TRUE(c.Execute(usu, false, {QStringLiteral("B1"), 2}));
    // The two rows are B1 with users 1 and 2.
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios")).toInt(), 2);

    const QString rh = QStringLiteral("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (?, ?)");
    EXPECT_TRUE(c.Execute(rh, false, {1.0, 1.0}));
    EXPECT_TRUE(c.Execute(rh, false, {1.0, 1.0}));
    EXPECT_TRUE(c.Execute(rh, false, {2.0, 1.0}));
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM Remesas_Historico")).toInt(), 2);
}

// A name stored with ñ is found by its upper-case form with Ñ. The password count stays 0 only
// while the admin's hash holds a lower-case letter: an exact comparison then never matches the row
// against its upper-case form, while a case-blind comparison would.
TEST_F(EsquemaTest, TextComparesWithoutCaseAcrossAccentedLetters) {
    cConexion& c = gobjConexion();
    c.Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false,
              {QStringLiteral("B1"), QStringLiteral("Muñoz y Peña")});
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT Idordenante FROM Ordenantes WHERE Nombre = ?"), {QStringLiteral("MUÑOZ Y PEÑA")}).toString(),
              QStringLiteral("B1"));
    // Passwords compare exactly.
    EXPECT_FALSE(c.Scalar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE Pasword = upper(Pasword)")).toInt() > 0);
}

// Every lookup the data classes make is answered through an index: none scans a table.
TEST_F(EsquemaTest, LookupsUseIndexesAndNeverScanATable) {
    struct Caso {
        const char* sql;
        Params params;
    };
    // The ids are declared DOUBLE, so they are no rowid alias, and max() over them needs an index.
    // Where substr() or TRIM() wraps a column, no index serves that condition, so another
    // condition, such as NumDoc or Idordenante, must reach one.
    const Caso casos[] = {
        {"SELECT max(\"IdTalon\") FROM \"Talones\"", {}},
        {"SELECT max(\"IdRemesa\") FROM \"Remesas\"", {}},
        {"SELECT max(\"IdHistorico\") FROM \"Historicos\"", {}},
        {"SELECT max(\"IdCuentaCliente\") FROM \"Cuentas_Cliente\"", {}},
        {"SELECT max(\"Posicion\") FROM \"Multireferencia\" WHERE \"IdTalon\" = ?", {1.0}},
        {"SELECT * FROM Talones WHERE IdRemesa = ?", {1.0}},
        {"SELECT IdTalon FROM Talones WHERE IdCuentaCliente = ?", {1.0}},
        {"SELECT R.Descripcion FROM Talones T, Cuentas_Cliente CC, Remesas R WHERE T.IdCuentaCliente = CC.IdCuentaCliente "
         "AND T.IdRemesa = R.IdRemesa AND substr(CC.Cuenta, 1, 4) = ? AND T.NumDoc = ? AND Estado = 1",
         {QStringLiteral("0999"), QStringLiteral("1234567")}},
        {"SELECT IdCliente FROM Cuentas_Cliente WHERE Cuenta = ?", {QStringLiteral("0")}},
        {"SELECT IdCuentaCliente FROM Cuentas_Cliente WHERE IdCliente = ?", {QStringLiteral("C")}},
        {"SELECT * FROM Remesas WHERE Idordenante = ? AND IdTipo = ? ORDER BY Descripcion", {QStringLiteral("B1"), QStringLiteral("QVT")}},
        {"SELECT IdRemesa FROM Remesas WHERE TRIM(Descripcion) = ? AND TRIM(IdTipo) = ? AND Idordenante = ?",
         {QStringLiteral("d"), QStringLiteral("QVT"), QStringLiteral("B1")}},
        {"SELECT * FROM Multireferencia WHERE IdTalon = ? ORDER BY IdTalon, Posicion", {1.0}},
        {"SELECT IdTalon FROM LogImportaciones WHERE idTalon = ?", {1.0}},
        {"DELETE FROM LogImportaciones WHERE IdRemesa = ?", {1.0}},
        {"SELECT max(Posicion) + 1 FROM LogImportaciones WHERE FechaImportacion = ? AND Orden = ?", {QStringLiteral("2026-12-14"), 1}},
        {"SELECT IdHistorico FROM Remesas_Historico WHERE IdRemesa = ?", {1.0}},
        {"SELECT count(IdRemesa) FROM Remesas_Historico WHERE IdHistorico = ?", {1.0}},
        {"SELECT * FROM Historicos INNER JOIN Remesas_Historico ON Historicos.IdHistorico = Remesas_Historico.IdHistorico "
         "WHERE Remesas_Historico.IdRemesa = ?", {1.0}},
        {"SELECT O.Idordenante FROM Ordenantes O, ordenantes_Usuarios U WHERE O.Idordenante = U.Idordenante AND U.IdUsuario = ?", {1}},
        {"SELECT U.IdUsuario FROM ordenantes_Usuarios O, Usuarios U WHERE O.Idordenante = ? AND O.IdUsuario = U.IdUsuario",
         {QStringLiteral("B1")}},
        {"SELECT * FROM Ordenantes INNER JOIN ordenantes_Usuarios ON Ordenantes.Idordenante = ordenantes_Usuarios.Idordenante "
         "WHERE ordenantes_Usuarios.IdUsuario = ? AND Ordenantes.Nombre = ?", {1, QStringLiteral("n")}},
        {"SELECT Idordenante FROM Ordenantes WHERE Nombre = ?", {QStringLiteral("n")}},
        {"SELECT Idordenante, IdCuenta FROM Cuentas_Ordenantes WHERE IdOrdenante = ? ORDER BY IdCuenta", {QStringLiteral("B1")}},
        {"SELECT IdCuenta FROM Cuentas_Ordenantes WHERE IdCuenta = ? AND Idordenante = ?", {QStringLiteral("0"), QStringLiteral("B1")}},
        {"SELECT Idordenante, IdCuenta FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? ORDER BY IdCuenta", {1}},
        {"DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdCuenta = ? AND Idordenante = ?", {QStringLiteral("0"), QStringLiteral("B1")}},
        {"DELETE FROM Cuentas_ordenantes_Usuarios WHERE Idordenante = ?", {QStringLiteral("B1")}},
        {"SELECT Idordenante FROM Remesas WHERE Idordenante = ?", {QStringLiteral("B1")}},
        {"SELECT IdUsuario FROM Usuarios WHERE CodUsuario = ?", {QStringLiteral("admin")}},
        {"SELECT Nombre FROM Bancos WHERE Codigo = ?", {QStringLiteral("0999")}},
        {"SELECT Nombre FROM Clientes WHERE IdCliente = ?", {QStringLiteral("C")}},
    };
    // The check sees a scan where there is one: no index covers the document's reference.
    ASSERT_TRUE(Plan(QStringLiteral("SELECT * FROM Talones WHERE RefTal = ?"), {QStringLiteral("x")})
                    .contains(QStringLiteral("SCAN TABLE")));
    // contains() is a substring test: SEARCH steps and temporary B-trees for ORDER BY pass, and
    // any step worded SCAN TABLE fails.
    for (const auto& k : casos) {
        const QString plan = Plan(QString::fromLatin1(k.sql), k.params);
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN TABLE"))) << k.sql << "\n  " << plan.toStdString();
        // An empty plan, as from a null record set, holds no scan text either, so it must fail
        // here instead of passing.
        EXPECT_FALSE(plan.isEmpty()) << k.sql;
    }
}
