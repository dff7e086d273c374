// The sound check of a database file: the engine's full check with the program's text orders.
// Rows whose keys differ only in accents and case are in order for it when the program wrote
// them, and out of order when something with the engine's ASCII-only NOCASE wrote them (a stock
// shell); the check itself writes nothing.
#include "app/Globals.h"
#include "data/ComprobacionBBDD.h"
#include "data/cConexion.h"
#include "support/TestDb.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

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
