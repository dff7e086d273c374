/*
 * Fixture for the documents' tests. SetUp resets the globals, makes a fresh TestDb, fixes the date
 * format and the clock, and stores two companies and three remittances. TearDown undoes these in
 * reverse. The helpers insert clients, accounts, documents and references through gobjConexion,
 * and build the entry window's data in the form the document logic reads. InsertarTalonAjeno
 * writes through an OtraCopia, so its row is committed by another connection.
 */
#pragma once
// The documents' core tests (test_Talones, test_GrabarTalonOtraCopia): a test database with two
// companies and three remittances, the globals set, a fixed clock, and the entry window's boxes
// for a cheque of family 42 as the document logic takes them.
#include "app/Fechas.h"
#include "app/Globals.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "documents/CTalonesCtrl.h"
#include "documents/CTalonesDB.h"
#include "support/LocalePrueba.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace TalonesPrueba {

inline const QString kEmpresa = QStringLiteral("B12345674");
inline const QString kOtraEmpresa = QStringLiteral("A87654321");
inline const QString kCuenta = QStringLiteral("00491500051234567892");
inline const QString kCuentaOtra = QStringLiteral("21000418450200051332");

// What another copy stores under a key the store was about to take.
inline void InsertarTalonAjeno(OtraCopia& otra, double id) {
    // The row always goes to remittance 99 with state 1, under the key it is given.
    otra.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, RefTal, Estado) VALUES (?, 99, 'otra copia', 1)"), {id});
}

}  // namespace TalonesPrueba

using namespace TalonesPrueba;

class TalonesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals are reset before TestDb, because TestDb sets gstrPwdBBDD and gstrRutaBBDD.
        ReiniciarGlobales();
        db = std::make_unique<TestDb>();
        gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
        gstrSeparadorFecha = QStringLiteral("/");
        // Every date the code asks for is this fixed day, so date checks do not depend on the day
        // the test runs.
        EstablecerRelojFechas([] { return QDate(2026, 12, 14); });
        Exec("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES (?, 'Empresa Uno', 0)", {kEmpresa});
        Exec("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES (?, 'Empresa Dos', 0)", {kOtraEmpresa});
        // Remittances 1 and 3 belong to kEmpresa and 2 to kOtraEmpresa; 1 and 2 share a type, 3
        // has another.
        Remesa(1, kEmpresa, "Remesa propia", "OET");
        Remesa(2, kOtraEmpresa, "Remesa ajena", "OET");
        Remesa(3, kEmpresa, "Remesa QVT", "QVT");
    }
    void TearDown() override {
        // The clock goes back first, then the database closes, and only then are the globals
        // cleared that held its path and key.
        EstablecerRelojFechas({});
        db.reset();
        ReiniciarGlobales();
    }

    void Exec(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
    QVariant Valor(const char* sql, const Params& p = {}) { return gobjConexion().Scalar(QString::fromUtf8(sql), p); }
    // Reads the first column as an int; a Null result gives 0.
    int N(const char* sql, const Params& p = {}) { return Valor(sql, p).toInt(); }

    void Remesa(double id, const QString& empresa, const char* desc, const char* tipo) {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo) VALUES (?, ?, ?, ?)",
             {id, empresa, QString::fromUtf8(desc), QString::fromUtf8(tipo)});
    }
    void Cliente(const char* clave, const char* nombre, const char* ref = "REF") {
        Exec("INSERT INTO Clientes (IdCliente, Nombre, Referencia, Telefono) VALUES (?, ?, ?, '912345678')",
             {QString::fromUtf8(clave), QString::fromUtf8(nombre), QString::fromUtf8(ref)});
    }
    // The IBAN defaults to "ES12"; pass a null QVariant to store NULL.
    void Cuenta(double id, const QString& cuenta, const char* cliente, const QVariant& iban = QStringLiteral("ES12")) {
        Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, ?)",
             {id, cuenta, QString::fromUtf8(cliente), iban});
    }
    // The code, check digits and amount are fixed (10050 cents, that is 100.50); only the
    // remittance, account, number and state vary.
    Talon Doc(double remesa, std::optional<double> cuenta, const char* numDoc, int estado = 1) {
        Talon t;
        t.idRemesa = remesa;
        t.idCuentaCliente = cuenta;
        t.codDoc = QStringLiteral("4200");
        t.chkCodDoc = QStringLiteral("3");
        t.numDoc = QString::fromUtf8(numDoc);
        t.chkNumDoc = QStringLiteral("5");
        t.importeCentimos = 10050;
        t.estado = estado;
        return t;
    }
    // Returns the key the store gave the new document.
    double Insertar(const Talon& t) { return CTalonesDB().InsertTalon(t); }
    void Ref(double talon, int pos, const char* num, const QVariant& importe = 1.0) {
        Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, ?, ?, 'c', ?)",
             {talon, pos, QString::fromUtf8(num), importe});
    }
    // Lists the references as "position:number" in position order, for example {"1:F1", "2:F2"}.
    QStringList NumsFact(double talon) {
        QStringList l;
        ParaCadaFila(QStringLiteral("SELECT Posicion, NumFact FROM Multireferencia WHERE IdTalon = ? ORDER BY Posicion"),
                     {talon}, [&](const cRecordset& r) {
                         l << QString::number(r.Integer(QStringLiteral("Posicion"))) + QLatin1Char(':') +
                                  r.Text(QStringLiteral("NumFact"));
                     });
        return l;
    }

    // The entry window's boxes for a cheque of family 42 on kCuenta for client CLI1.
    DatosTalonEntrada Entrada() {
        // The 20-digit kCuenta is split 4 + 4 + 2 + 10 into entity, office, check digits and
        // number. The client key and name carry surrounding spaces, as typed. The amount 1.234,56
        // equals the two references, 100,00 + 1.134,56.
        DatosTalonEntrada d;
        d.codTalon = 0;
        d.remesa = 1;
        d.idOrdenanteRemesa = kEmpresa;
        d.tipoRemesa = QStringLiteral("OET");
        d.codDoc = QStringLiteral("4200");
        d.chkCodDoc = QStringLiteral("3");
        d.fecha = QDate(2027, 1, 15);
        d.importe = QStringLiteral("1.234,56");
        d.numDoc = QStringLiteral("7654321");
        d.chkDocumento = QStringLiteral("4");
        d.entidad = kCuenta.mid(0, 4);
        d.oficina = kCuenta.mid(4, 4);
        d.dc = kCuenta.mid(8, 2);
        d.numCuenta = kCuenta.mid(10);
        d.iban = QStringLiteral("ES76");
        d.claveCli = QStringLiteral(" CLI1 ");
        d.nombreCli = QStringLiteral("  Perez  ");
        d.referenciaCli = QStringLiteral("R1");
        d.referencias = {{QStringLiteral("F1"), QStringLiteral("Primera"), QStringLiteral("100,00")},
                         {QStringLiteral("F2"), QStringLiteral("Segunda"), QStringLiteral("1.134,56")}};
        d.referenciasCargadas = true;
        return d;
    }
    // The same boxes for another document on kCuentaOtra, an account not stored yet.
    DatosTalonEntrada EntradaOtraCuenta() {
        // Only the document number and the account change; the client, amount and references stay
        // the same.
        DatosTalonEntrada d = Entrada();
        d.numDoc = QStringLiteral("1111112");
        d.entidad = kCuentaOtra.mid(0, 4);
        d.oficina = kCuentaOtra.mid(4, 4);
        d.dc = kCuentaOtra.mid(8, 2);
        d.numCuenta = kCuentaOtra.mid(10);
        return d;
    }
    // The table name is pasted into the SQL, so pass only a known table.
    int Filas(const char* tabla) { return N((std::string("SELECT count(*) FROM ") + tabla).c_str()); }

    // Members are built in declaration order and destroyed in reverse, so msgs goes before the db
    // pointer. The database itself is made in SetUp and released in TearDown.
    LocalePorDefecto locale{kEspanol};
    std::unique_ptr<TestDb> db;
    ScriptedMessages msgs;
};

