// The keys an import run keeps while its transaction holds the database: the next document
// id and reference position are counted on instead of read before every insert, and must
// come out exactly as reading them would (the same rows, the same positions, no gaps).
#include "data/cConexion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "support/ImprimirQString.h"
#include "support/TestDb.h"

#include <sqlcipher/sqlite3.h>

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");

class ClavesDeRun : public ::testing::Test {
protected:
    void SetUp() override {
        gobjConexion().Execute(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo)"
                                              " VALUES (1, ?, 'DESTINO', 'QVT')"),
                               false, {kEmpresa});
    }
    void TearDown() override { sqlite3_trace_v2(gdbBBDD, 0, nullptr, nullptr); }

    static Talon Documento(const char* numDoc) {
        Talon t;
        t.idRemesa = 1;
        t.codDoc = QStringLiteral("4201");
        t.numDoc = QString::fromLatin1(numDoc);
        t.estado = 1;
        return t;
    }
    static Referencia Factura(const char* numFact) {
        Referencia r;
        r.numFact = QString::fromLatin1(numFact);
        return r;
    }
    // "IdTalon:Posicion:NumFact" of every reference, in that order.
    static QStringList Referencias() {
        QStringList filas;
        RecordsetPtr rs;
        gobjConexion().openrecordset(
            rs, QStringLiteral("SELECT IdTalon, Posicion, NumFact FROM Multireferencia ORDER BY IdTalon, Posicion"));
        for (; !rs->IsEOF(); rs->MoveNext())
            filas << QStringLiteral("%1:%2:%3").arg(rs->Number(0)).arg(rs->Number(1)).arg(rs->Text(2));
        return filas;
    }
    // The statements run from now on.
    void Trazar() {
        sqlite3_trace_v2(
            gdbBBDD, SQLITE_TRACE_STMT,
            [](unsigned, void* yo, void* stmt, void*) -> int {
                static_cast<QStringList*>(yo)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
                return 0;
            },
            &sentencias);
    }

    TestDb db;
    QStringList sentencias;
};

// A document whose references were deleted in the run starts again at position 1, and one
// rolled back to its savepoint gives its id to the next document.
TEST_F(ClavesDeRun, LasClavesGuardadasSonLasQueLeeriaLaTabla) {
    ServiciosImportacionBBDD s(kEmpresa, 1);
    ServiciosImportacion::Transaccion run(s);
    const double primero = s.InsertarTalon(Documento("0000001"));
    ASSERT_NE(primero, 0);
    s.InsertarReferencia(primero, Factura("F1"));
    s.InsertarReferencia(primero, Factura("F2"));
    s.InsertarReferencia(primero, Factura("F3"));  // F2 is written now
    s.BorrarReferencias(primero);
    s.InsertarReferencia(primero, Factura("G1"));
    {
        ServiciosImportacion::Punto punto(s, true);
        EXPECT_EQ(s.InsertarTalon(Documento("0000002")), primero + 1);
    }  // undone
    const double segundo = s.InsertarTalon(Documento("0000003"));
    EXPECT_EQ(segundo, primero + 1);
    s.InsertarReferencia(segundo, Factura("H1"));
    run.Confirmar();
    EXPECT_EQ(Referencias(), (QStringList{QStringLiteral("%1:1:G1").arg(primero), QStringLiteral("%1:1:H1").arg(segundo)}));
}

// Documents the run has just inserted have no references: their first reference needs no
// reading of the highest position, even when it is written after the next document.
TEST_F(ClavesDeRun, UnDocumentoNuevoNoPreguntaPorSusReferencias) {
    ServiciosImportacionBBDD s(kEmpresa, 1);
    ServiciosImportacion::Transaccion run(s);
    const double uno = s.InsertarTalon(Documento("0000001"));
    s.InsertarReferencia(uno, Factura("F1"));
    Trazar();
    for (const char* num : {"0000002", "0000003"}) {
        const double id = s.InsertarTalon(Documento(num));  // the reference before it is written after it
        s.InsertarReferencia(id, Factura(num));
    }
    run.Confirmar();
    EXPECT_EQ(sentencias.filter(QStringLiteral("max(")), QStringList{});
    EXPECT_EQ(sentencias.filter(QStringLiteral("DELETE"), Qt::CaseInsensitive), QStringList{});
    EXPECT_EQ(Referencias(), (QStringList{QStringLiteral("%1:1:F1").arg(uno), QStringLiteral("%1:1:0000002").arg(uno + 1),
                                          QStringLiteral("%1:1:0000003").arg(uno + 2)}));
}

}  // namespace
