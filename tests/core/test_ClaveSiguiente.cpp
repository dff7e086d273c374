/*
 * Tests of the key helpers: `SiguienteId` gives the highest key plus one, optionally only among
 * rows whose filter column holds a given value, and `MaximoId` reads the highest key itself.
 * `InsertarConClaveSiguiente` hands a candidate key to the caller's insert and, while the insert
 * is refused, reads a fresh maximum and tries again up to a limit. `OtraCopia` opens a second
 * connection to the fixture's database file, so a test can take a key between our read of the
 * maximum and our insert. Each test starts on a new `TestDb` held by the fixture.
 */
#include "base/AppError.h"
#include "app/Globals.h"
#include "data/ClaveSiguiente.h"
#include "data/cConexion.h"
#include "support/TestDb.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

namespace {
// The two placeholders are IdTalon and RefTal, so rows differ only by key and by which copy wrote
// them.
const QString kInsertTalon = QStringLiteral(
    "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, "
    "Importe, RefTal, NumDoc, ChkDoc, Estado) VALUES (?, 1, 1, '0100', '7', '2026-12-31', 'N', 10.5, ?, '1234567', '3', 1)");

// Returns false when the insert is refused, which `InsertarConClaveSiguiente` takes as a key
// already taken.
bool InsertarTalon(double id, const QString& ref) {
    return gobjConexion().Execute(kInsertTalon, true, {id, ref});
}

// A second running copy of the program: its own connection to the same file.
class OtraCopia {
public:
    // Opened with the program's database password; the destructor closes it, so each test's other
    // copy lives only in its scope.
    explicit OtraCopia(const QString& path) : m_db(Sqlc::OpenKeyed(path, gstrPwdBBDD, false)) {}
    ~OtraCopia() { Sqlc::Close(m_db); }
    void InsertarTalon(double id) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = kInsertTalon.toUtf8();
        ASSERT_EQ(sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_double(st, 1, id);
        sqlite3_bind_text(st, 2, "otra copia", -1, SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // Checked after `sqlite3_finalize` so the statement is released even when the step fails.
        ASSERT_EQ(rc, SQLITE_DONE);
    }

private:
    sqlite3* m_db;
};

// The reference tells which copy wrote a row.
QString RefDe(double id) {
    return gobjConexion().Scalar(QStringLiteral("SELECT RefTal FROM Talones WHERE IdTalon = ?"), {id}).toString();
}

class ClaveSiguienteTest : public ::testing::Test {
protected:
    TestDb db;
};
}  // namespace

// Deleting the highest key 5 still leaves 6 as the next key. Lower-case names are accepted.
TEST_F(ClaveSiguienteTest, NextKeyIsHighestPlusOneAndNeverADeletedHighestKey) {
    EXPECT_EQ(SiguienteId(QStringLiteral("Talones"), QStringLiteral("IdTalon")), 1.0);
    ASSERT_TRUE(InsertarTalon(1, QStringLiteral("a")));
    ASSERT_TRUE(InsertarTalon(5, QStringLiteral("b")));
    EXPECT_EQ(MaximoId(QStringLiteral("Talones"), QStringLiteral("IdTalon")), 5.0);
    EXPECT_EQ(SiguienteId(QStringLiteral("talones"), QStringLiteral("idtalon")), 6.0);
    gobjConexion().Execute(QStringLiteral("DELETE FROM Talones WHERE IdTalon = ?"), false, {5.0});
    EXPECT_EQ(SiguienteId(QStringLiteral("Talones"), QStringLiteral("IdTalon")), 6.0);
}

TEST_F(ClaveSiguienteTest, FilteredMaximumCountsOnlyTheRowsOfThatDocument) {
    const QString ins = QStringLiteral("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (?, ?, ?)");
    cConexion& c = gobjConexion();
    c.Execute(ins, false, {7.0, 1.0, QStringLiteral("F1")});
    c.Execute(ins, false, {7.0, 2.0, QStringLiteral("F2")});
    c.Execute(ins, false, {8.0, 9.0, QStringLiteral("F3")});
    const QString t = QStringLiteral("Multireferencia"), col = QStringLiteral("Posicion"), f = QStringLiteral("IdTalon");
    // Document 7 holds positions 1 and 2, so 3 comes next; document 8 holds 9, so 10; document 99
    // has no rows, so 1.
    EXPECT_EQ(SiguienteId(t, col, f, 7.0), 3.0);
    EXPECT_EQ(SiguienteId(t, col, f, 8.0), 10.0);
    EXPECT_EQ(SiguienteId(t, col, f, 99.0), 1.0);
    // The position is unique within a document: a second insert at position 2 is refused.
    EXPECT_FALSE(c.Execute(ins, true, {7.0, 2.0, QStringLiteral("otra")}));
    const double pos = InsertarConClaveSiguiente(t, col, f, 7.0, [&](double p) {
        return c.Execute(ins, true, {7.0, p, QStringLiteral("F4")});
    });
    EXPECT_EQ(pos, 3.0);
}

TEST_F(ClaveSiguienteTest, KeyTakenByAnotherCopyIsRetriedWithAFreshMaximum) {
    OtraCopia otra(db.Path());
    int llamadas = 0;
    int intentos = 0;
    // The other copy takes the candidate key between our maximum and our insert, twice.
    const double id = InsertarConClaveSiguiente(QStringLiteral("Talones"), QStringLiteral("IdTalon"), [&](double clave) {
        if (++llamadas <= 2) otra.InsertarTalon(clave);
        return InsertarTalon(clave, QStringLiteral("nuestro"));
    }, kIntentosClave, &intentos);
    EXPECT_EQ(id, 3.0);
    EXPECT_EQ(intentos, 3);
    EXPECT_EQ(RefDe(1), QStringLiteral("otra copia"));
    EXPECT_EQ(RefDe(2), QStringLiteral("otra copia"));
    EXPECT_EQ(RefDe(3), QStringLiteral("nuestro"));
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 3);
}

TEST_F(ClaveSiguienteTest, GivesUpAfterSixRefusedAttemptsWritingNothing) {
    OtraCopia otra(db.Path());
    int intentos = 0;
    // Every candidate is taken first: keys 1 to 6 go to the other copy, after six attempts 0 comes
    // back, and none of our rows is written.
    const double id = InsertarConClaveSiguiente(QStringLiteral("Talones"), QStringLiteral("IdTalon"), [&](double clave) {
        otra.InsertarTalon(clave);
        return InsertarTalon(clave, QStringLiteral("nuestro"));
    }, kIntentosClave, &intentos);
    EXPECT_EQ(id, 0.0);
    EXPECT_EQ(intentos, 6);
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Talones WHERE RefTal = 'nuestro'")).toInt(), 0);
    EXPECT_EQ(MaximoId(QStringLiteral("Talones"), QStringLiteral("IdTalon")), 6.0);
}

TEST_F(ClaveSiguienteTest, OtherErrorsPassOnAtTheFirstAttempt) {
    int llamadas = 0;
    try {
        // An unknown column raises `ErrorSql` rather than a refusal, so the insert is not retried.
        InsertarConClaveSiguiente(QStringLiteral("Talones"), QStringLiteral("IdTalon"), [&](double clave) {
            ++llamadas;
            return gobjConexion().Execute(QStringLiteral("INSERT INTO Talones (IdTalon, NoExiste) VALUES (?, 1)"), true, {clave});
        });
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, ErrNum::ErrorSql);
    }
    EXPECT_EQ(llamadas, 1);
}

TEST_F(ClaveSiguienteTest, NamesThatAreNotPlainIdentifiersAreRefused) {
    const QString cases[][2] = {
        {QStringLiteral("Talones; DELETE FROM Usuarios"), QStringLiteral("IdTalon")},
        {QStringLiteral("Talones"), QStringLiteral("IdTalon) FROM Usuarios --")},
        {QStringLiteral(""), QStringLiteral("IdTalon")},
        {QStringLiteral("Ta\"lones"), QStringLiteral("IdTalon")},
        {QStringLiteral("1Talones"), QStringLiteral("IdTalon")},
    };
    for (const auto& c : cases) {
        try {
            SiguienteId(c[0], c[1]);
            ADD_FAILURE() << c[0].toStdString() << " / " << c[1].toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number, ErrNum::ArgumentoInvalido);
        }
    }
    try {
        SiguienteId(QStringLiteral("Multireferencia"), QStringLiteral("Posicion"), QStringLiteral("IdTalon = 1 OR 1"), 1.0);
        ADD_FAILURE() << "filter column accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, ErrNum::ArgumentoInvalido);
    }
    // `Usuarios` keeps its single row: no refused name reached the database.
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);
}
