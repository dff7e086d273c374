// The sound check of a database file: the engine's full check with the program's text orders.
// Rows whose keys differ only in accents and case are in order for it when the program wrote
// them, and out of order when something with the engine's ASCII-only NOCASE wrote them (a stock
// shell); the check itself writes nothing.
#include "app/Globals.h"
#include "base/AppError.h"
#include "data/ComprobacionBBDD.h"
#include "data/cConexion.h"
#include "support/TestDb.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// NOCASE as the engine has it when nobody replaces it: ASCII letters folded, nothing else.
int CompararAscii(void*, int la, const void* a, int lb, const void* b) {
    const int n = std::min(la, lb);
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (int i = 0; i < n; ++i) {
        const int cx = x[i] >= 'A' && x[i] <= 'Z' ? x[i] + 32 : x[i];
        const int cy = y[i] >= 'A' && y[i] <= 'Z' ? y[i] + 32 : y[i];
        if (cx != cy) return cx - cy;
    }
    return la - lb;
}

void EscribirClientes(const QString& ruta, bool comoUnaShellCorriente) {
    sqlite3* db = Sqlc::OpenKeyed(ruta, gstrPwdBBDD, false);
    if (comoUnaShellCorriente) sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, &CompararAscii);
    Sqlc::Exec(db, QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('Éb', 'Ébano'), ('éa', 'éter')"));
    Sqlc::Close(db);
}

QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

TEST(ComprobacionBBDD, LoQueEscribeElProgramaEstaEnOrdenYLoDeUnaShellCorrienteNo) {
    for (const bool shell : {false, true}) {
        SCOPED_TRACE(shell ? "escrito con el NOCASE del motor" : "escrito por el programa");
        TestDb t(false);
        EscribirClientes(t.Path(), shell);
        const QByteArray antes = Huella(t.Path());
        const QStringList hallazgos = ComprobarIntegridadBBDD(t.Path(), gstrPwdBBDD);
        if (shell) {
            EXPECT_NE(hallazgos, QStringList{QStringLiteral("ok")});
        } else {
            EXPECT_EQ(hallazgos, QStringList{QStringLiteral("ok")});
        }
        EXPECT_EQ(Huella(t.Path()), antes);
        EXPECT_FALSE(QFile::exists(t.Path() + QStringLiteral("-journal")));
    }
}

TEST(ComprobacionBBDD, UnaClaveQueNoEsLaDelFicheroNoComprueba) {
    TestDb t(false);
    EXPECT_THROW(ComprobarIntegridadBBDD(t.Path(), QStringLiteral("otra clave")), AppError);
}

// A copy killed in the middle of a write leaves its journal beside the file. The check opens the
// file for reading only: the journal is not rolled back into the file by its first read (as a
// read-write connection would); the check says why it did not look, and both files stay as
// they were.
TEST(ComprobacionBBDD, UnDiarioDejadoPorUnaCopiaMuertaNoSeDeshaceAlComprobar) {
    TestDb t(false);
    QTemporaryDir otra;
    const QString copia = otra.filePath(QStringLiteral("vtl.mcr"));
    {
        // A write big enough to spill its pages into the file before its end, caught open.
        sqlite3* db = Sqlc::OpenKeyed(t.Path(), gstrPwdBBDD, false);
        Sqlc::Exec(db, QStringLiteral("PRAGMA cache_size = 10"));
        Sqlc::Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        Sqlc::Exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                      "INSERT INTO Clientes (IdCliente, Nombre) "
                                      "SELECT 'C' || i, printf('%0200d', i) FROM n"));
        ASSERT_TRUE(QFile::exists(t.Path() + QStringLiteral("-journal")));
        ASSERT_TRUE(QFile::copy(t.Path(), copia));
        ASSERT_TRUE(QFile::copy(t.Path() + QStringLiteral("-journal"), copia + QStringLiteral("-journal")));
        Sqlc::Close(db);
    }
    const QByteArray antes = Huella(copia), diario = Huella(copia + QStringLiteral("-journal"));
    try {
        ComprobarIntegridadBBDD(copia, gstrPwdBBDD);
        ADD_FAILURE() << "checked a file whose journal is pending";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Description.contains(QStringLiteral("diario"))) << e.Description.toStdString();
    }
    EXPECT_EQ(Huella(copia), antes);
    EXPECT_EQ(Huella(copia + QStringLiteral("-journal")), diario);
}
