// Client store, import upsert and client logic: the generic client, Null for empty fields,
// account keys, the upsert's account cases, the client window's checks, save and deletes.
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "clients/CClientesCtrl.h"
#include "documents/CTalonesCtrl.h"
#include "clients/CClientesDB.h"
#include "data/cConexion.h"
#include "support/ImprimirQString.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"
#include "support/VolcadosPrueba.h"

#include <gtest/gtest.h>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
const QString kOtraEmpresa = QStringLiteral("A58818501");

// A valid CCC at `entidad`/`oficina` with the ten-digit number `numero`.
QString Ccc(const QString& entidad, const QString& oficina, const QString& numero) {
    // Entity, office, the two control digits `CalcularDC` gives for them and the number: a CCC
    // that passes the digit checks.
    return entidad + oficina + CalcularDC(entidad + oficina, numero) + numero;
}
// `kCcc1` has entity 0999, which the account-kind check reads; the three numbers differ, so each
// can belong to a different client.
const QString kCcc1 = Ccc(QStringLiteral("0999"), QStringLiteral("0001"), QStringLiteral("1234567890"));
const QString kCcc2 = Ccc(QStringLiteral("2100"), QStringLiteral("0002"), QStringLiteral("0000000042"));
const QString kCcc3 = Ccc(QStringLiteral("0049"), QStringLiteral("0003"), QStringLiteral("5555555555"));

class ClientesTest : public ::testing::Test {
protected:
    // Globals are reset before the database is made and again after it is dropped, so no test sees
    // another's state.
    void SetUp() override {
        ReiniciarGlobales();
        db = std::make_unique<TestDb>();
    }
    void TearDown() override {
        db.reset();
        ReiniciarGlobales();
    }
    static qlonglong N(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p).toLongLong(); }
    static QVariant V(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p); }
    static void Exec(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }
    static void NuevoCliente(const QString& clave, const QString& nombre = QStringLiteral("Nombre")) {
        Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)"), {clave, nombre});
    }
    static void NuevaCuenta(double id, const QString& clave, const QString& ccc, const QString& iban = {}) {
        Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, ?)"),
             {id, ccc, clave, iban});
    }
    // A document of a remittance of `empresa` on account `idCuenta`, with one reference and one log row.
    static void NuevoTalon(double idTalon, double idCuenta, const QString& empresa) {
        // `INSERT OR IGNORE` lets many documents share the one remittance row of each company: 1
        // for `kEmpresa`, 2 for any other.
        Exec(QStringLiteral("INSERT OR IGNORE INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo) VALUES (?, ?, 'R', 'QVT')"),
             {empresa == kEmpresa ? 1.0 : 2.0, empresa});
        Exec(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, Estado) VALUES (?, ?, ?, 1)"),
             {idTalon, empresa == kEmpresa ? 1.0 : 2.0, idCuenta});
        // Each document gets a reference and a log row, so deletions can be traced through all
        // three dependent tables.
        Exec(QStringLiteral("INSERT INTO Multireferencia (IdTalon, Posicion) VALUES (?, 1)"), {idTalon});
        Exec(QStringLiteral("INSERT INTO LogImportaciones (Orden, Posicion, idTalon) VALUES (1, 1, ?)"), {idTalon});
    }
    // The fixed name marks clients the import created, as checked for C9.
    static ClienteImportado Importado(const QString& clave, const QString& ccc, const QString& iban = {}) {
        ClienteImportado c;
        c.codCliente = clave;
        c.nombre = QStringLiteral("Nombre importado");
        c.cuenta = ccc;
        c.iban = iban;
        return c;
    }

    std::unique_ptr<TestDb> db;
    // Records every box shown and supplies queued answers to questions.
    ScriptedMessages msgs;
};

}  // namespace

TEST_F(ClientesTest, GenericKeyTable) {
    struct Caso { QString tecleada, guardada; bool datosVacios; };
    // Keys equal to GENERICO apart from case and accent are stored as GENERICO with all data
    // cleared. " generico " has its data cleared but keeps its blanks. "GENERICOS" and "GENERlCO"
    // (a lower-case L) are ordinary keys.
    const QList<Caso> casos{
        {QStringLiteral("GENERICO"), QStringLiteral("GENERICO"), true},
        {QStringLiteral("generico"), QStringLiteral("GENERICO"), true},
        {QStringLiteral("Genérico"), QStringLiteral("GENERICO"), true},
        {QStringLiteral("GENÉRICO"), QStringLiteral("GENERICO"), true},
        {QStringLiteral(" generico "), QStringLiteral(" generico "), true},  // data cleared, key kept with its blanks
        {QStringLiteral("GENERICOS"), QStringLiteral("GENERICOS"), false},
        {QStringLiteral("GENERlCO"), QStringLiteral("GENERlCO"), false},
    };
    for (const Caso& caso : casos) {
        Exec(QStringLiteral("DELETE FROM Clientes"));
        Cliente c{caso.tecleada, QStringLiteral("Nombre"), QStringLiteral("Ref"), QStringLiteral("911111111"),
                  QStringLiteral("611111111"), QStringLiteral("a@b.es")};
        // `UpdateCliente` writes the stored key and the cleared data back into `c`.
        ASSERT_TRUE(CClientesDB().UpdateCliente(c));
        SCOPED_TRACE(caso.tecleada.toStdString());
        EXPECT_EQ(c.codCliente, caso.guardada);
        EXPECT_EQ(c.nombre.isEmpty(), caso.datosVacios);
        EXPECT_EQ(V(QStringLiteral("SELECT IdCliente FROM Clientes")).toString(), caso.guardada);
        EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre IS NULL AND Referencia IS NULL AND Telefono IS NULL"
                                   " AND Movil IS NULL AND Email IS NULL")),
                  caso.datosVacios ? 1 : 0);
    }
    EXPECT_TRUE(EsClaveGenerica(QStringLiteral("gEnÉrIcO")));
    // A leading blank makes the key no longer generic, as `EsClaveGenerica` sees it.
    EXPECT_FALSE(EsClaveGenerica(QStringLiteral(" GENERICO")));
}

TEST_F(ClientesTest, EmptyFieldsAreStoredAsNullOnInsertAndUpdate) {
    Cliente c{QStringLiteral("C1"), QStringLiteral("Ana"), QString(), QStringLiteral("911"), QString(), QString()};
    CClientesDB().UpdateCliente(c);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente='C1' AND Nombre='Ana' AND Referencia IS NULL"
                               " AND Telefono='911' AND Movil IS NULL AND Email IS NULL")),
              1);
    c.nombre.clear();
    c.email = QStringLiteral("x@y.es");
    CClientesDB().UpdateCliente(c);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente='C1' AND Nombre IS NULL AND Email='x@y.es'")), 1);
    // The import only fills what the record brings: a blank name never erases the stored one.
    Exec(QStringLiteral("UPDATE Clientes SET Nombre = 'Ana' WHERE IdCliente = 'C1'"));
    // A CCC of blanks gives no account, so the import returns 0 and writes nothing to
    // `Cuentas_Cliente`.
    ClienteImportado imp = Importado(QStringLiteral("C1"), QStringLiteral("   "));
    imp.nombre = QStringLiteral("  ");
    imp.telefono = QStringLiteral("922");
    EXPECT_EQ(CClientesDB().UpdateClienteImport(imp), 0.0);  // blank CCC: no account
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente='C1' AND Nombre='Ana' AND Telefono='922'"
                               " AND Email='x@y.es'")),
              1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 0);
    // A new imported client: empty fields Null, blanks kept as they come.
    ClienteImportado nuevo = Importado(QStringLiteral("C2"), QString());
    nuevo.referencia = QStringLiteral("  ");
    CClientesDB().UpdateClienteImport(nuevo);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente='C2' AND Referencia='  ' AND Email IS NULL")), 1);
}

TEST_F(ClientesTest, KeyWithAQuoteIsStoredFoundAndDeleted) {
    const QString clave = QStringLiteral("O'BRIEN");
    Cliente c{clave, QStringLiteral("D'Arcy"), {}, {}, {}, {}};
    CClientesDB s;
    s.UpdateCliente(c);
    s.UpdateCuenta(CuentaCliente{0, clave, kCcc1, {}}, QString());
    EXPECT_TRUE(s.blnExisteCliente(clave));
    EXPECT_EQ(s.blnTieneCuentas(clave), 1);
    // The lower-case key finds the client and returns the key as stored.
    EXPECT_EQ(CClientesCtrl().MuestraDatosCliente(QStringLiteral("o'brien")).codCliente, clave);  // stored form shown
    EXPECT_TRUE(s.blnDeleteCuentas(clave));
    EXPECT_EQ(s.DeleteCliente(clave), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes")), 0);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 0);
}

TEST_F(ClientesTest, AccountKeysAreMaxPlusOneWithSixAttemptsAndFullWidth) {
    CClientesDB s;
    NuevoCliente(QStringLiteral("C1"));
    // An account without a CCC is stored as a single space with a Null IBAN and is not counted by
    // `blnTieneCuentas`.
    EXPECT_EQ(s.UpdateCuenta(CuentaCliente{0, QStringLiteral("C1"), QString(), {}}, QString()), 1.0);
    EXPECT_EQ(V(QStringLiteral("SELECT Cuenta FROM Cuentas_Cliente WHERE IdCuentaCliente = 1")).toString(), QStringLiteral(" "));
    EXPECT_TRUE(V(QStringLiteral("SELECT IBAN FROM Cuentas_Cliente WHERE IdCuentaCliente = 1")).isNull());
    EXPECT_EQ(s.blnTieneCuentas(QStringLiteral("C1")), 0);  // the blank CCC does not count
    // A key beyond 16 bits comes back whole.
    NuevaCuenta(40000, QStringLiteral("C1"), kCcc2);
    // Highest 40000 plus one: the key is not cut to 16 bits.
    EXPECT_EQ(s.UpdateCuenta(CuentaCliente{0, QStringLiteral("C1"), kCcc1, {}}, QString()), 40001.0);
    EXPECT_EQ(s.InsertCuentaImport(CuentaCliente{0, QStringLiteral("C1"), kCcc3, QStringLiteral("ES12")}), 40002.0);
    EXPECT_EQ(V(QStringLiteral("SELECT IBAN FROM Cuentas_Cliente WHERE IdCuentaCliente = 40002")).toString(), QStringLiteral("ES12"));
    EXPECT_TRUE(msgs.shown.isEmpty());

    // Every insert refused (as when other copies take each key first): six attempts, one message, 0.
    Exec(QStringLiteral("CREATE TEMP TABLE Intentos (n INTEGER)"));
    // `RAISE(IGNORE)` drops each insert silently after logging it in `Intentos`, so every attempt
    // is refused.
    Exec(QStringLiteral("CREATE TEMP TRIGGER Rechazar BEFORE INSERT ON Cuentas_Cliente BEGIN"
                        " INSERT INTO Intentos VALUES (1); SELECT RAISE(IGNORE); END"));
    EXPECT_EQ(s.UpdateCuenta(CuentaCliente{0, QStringLiteral("C1"), kCcc3, {}}, QString()), 0.0);
    EXPECT_EQ(s.InsertCuentaImport(CuentaCliente{0, QStringLiteral("C1"), kCcc3, {}}), 0.0);
    // Six attempts for each of the two calls: 12 rows.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Intentos")), 12);
    // The store shows nothing: its caller shows the refusal.
    EXPECT_TRUE(msgs.shown.isEmpty());
    const Rechazo rechazo = CClientesDB::RechazoSolapamiento();
    EXPECT_EQ(rechazo.texto, CClientesDB::MensajeSolapamiento());
    EXPECT_EQ(rechazo.titulo, QStringLiteral("Grabar Cuentas de Clientes"));
    EXPECT_EQ(rechazo.icono, MsgIcon::Information);
    // The counters started again from 0: the next save still gets six attempts.
    Exec(QStringLiteral("DELETE FROM Intentos"));
    EXPECT_EQ(s.UpdateCuenta(CuentaCliente{0, QStringLiteral("C1"), kCcc3, {}}, QString()), 0.0);
    // A later call again makes six attempts: the limit counts within one call.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Intentos")), 6);
}

TEST_F(ClientesTest, ChangedAccountNumberKeepsItsIdClientAndIban) {
    NuevoCliente(QStringLiteral("C1"));
    NuevaCuenta(7, QStringLiteral("C1"), kCcc1, QStringLiteral("ES11"));
    CClientesDB s;
    // The old number is given padded with blanks and still matches account 7, which keeps its id,
    // client and IBAN.
    EXPECT_EQ(s.UpdateCuenta(CuentaCliente{0, QStringLiteral("C1"), kCcc2, {}}, QStringLiteral(" ") + kCcc1 + QStringLiteral(" ")), 7.0);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCuentaCliente = 7 AND Cuenta = ? AND IdCliente = 'C1'"
                               " AND IBAN = 'ES11'"),
                {kCcc2}),
              1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 1);
}

TEST_F(ClientesTest, LookupsTakeAFixedRowWhenSeveralMatch) {
    NuevoCliente(QStringLiteral("C1"));
    NuevoCliente(QStringLiteral("C7"));
    NuevaCuenta(5, QStringLiteral("C7"), kCcc1);
    NuevaCuenta(3, QStringLiteral("C1"), kCcc1);
    NuevaCuenta(9, QStringLiteral("C1"), kCcc1);
    CClientesDB s;
    // C1 holds `kCcc1` under ids 3 and 9, and the higher id, 9, is returned.
    EXPECT_EQ(s.ObtieneIdCuenta(QStringLiteral("C1"), kCcc1), 9.0);
    EXPECT_EQ(s.ObtieneIdCuenta(QStringLiteral("C1"), kCcc2), 0.0);
    EXPECT_EQ(s.ObtieneIdClienteCuenta(kCcc1), QStringLiteral("C1"));
    QString titular = QStringLiteral("sin cambio");
    // The other client's row (id 5, C7) is returned and its key written to `titular`. With no
    // match, 0 comes back and `titular` is left as it was.
    EXPECT_EQ(s.dblExisteCuentaOtroCliente(CuentaCliente{0, QStringLiteral("C1"), kCcc1, {}}, titular), 5.0);
    EXPECT_EQ(titular, QStringLiteral("C7"));
    titular = QStringLiteral("sin cambio");
    EXPECT_EQ(s.dblExisteCuentaOtroCliente(CuentaCliente{0, QStringLiteral("C9"), kCcc2, {}}, titular), 0.0);
    EXPECT_EQ(titular, QStringLiteral("sin cambio"));
    // Rows come in id order: 3 (C1), 5 (C7), 9 (C1), with repeats kept.
    EXPECT_EQ(CClientesCtrl().ClientesCuenta(kCcc1), (QStringList{QStringLiteral("C1"), QStringLiteral("C7"), QStringLiteral("C1")}));
    EXPECT_TRUE(CClientesCtrl().ClientesCuenta(kCcc3).isEmpty());
}

TEST_F(ClientesTest, ImportUpsertAccountCases) {
    NuevoCliente(QStringLiteral("C1"));
    NuevoCliente(QStringLiteral("C7"));
    NuevaCuenta(1, QStringLiteral("C7"), kCcc1, QStringLiteral("ES00"));
    NuevaCuenta(2, QStringLiteral("C1"), kCcc2, QStringLiteral("ES00"));
    NuevoTalon(1, 1, kEmpresa);

    // Another client holds the CCC, answered No (asked as the import window asks): nothing
    // moves, the other client's account is used.
    const auto preguntar = [](const QString& titular, const QString& clave) {
        return MsgBox(CClientesDB::PreguntaAsociar(titular, clave), MsgButtons::YesNo, MsgIcon::Question,
                      CClientesDB::TituloPreguntaAsociar()) == MsgAnswer::Yes;
    };
    msgs.answers.enqueue(MsgAnswer::No);
    ClienteImportado r = Importado(QStringLiteral("C1"), kCcc1, QStringLiteral("ES99"));
    // Answered No: account 1 stays with C7 and its IBAN, and its id is returned for the import to
    // use.
    EXPECT_EQ(CClientesDB().UpdateClienteImport(r, preguntar), 1.0);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text,
              QStringLiteral("La cuenta leída está asociada a cliente 'C7' , ¿desea asociarla al cliente 'C1'?"));
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Asociar Cuenta Cliente"));
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(msgs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCuentaCliente = 1 AND IdCliente = 'C7' AND IBAN = 'ES00'")), 1);

    // The same, answered Yes by the importer's own callback: the account and its document move.
    QStringList preguntas;
    r = Importado(QStringLiteral("C1"), kCcc1, QStringLiteral("ES99"));
    // The callback gets the current holder, then the importing client. Answering true moves
    // account 1 and its document 1 to C1 with the new IBAN.
    EXPECT_EQ(CClientesDB().UpdateClienteImport(r, [&](const QString& titular, const QString& clave) {
                  preguntas << titular + QLatin1Char('>') + clave;
                  return true;
              }),
              1.0);
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("C7>C1")});
    EXPECT_EQ(msgs.shown.size(), 1);  // the callback answered; no box
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCuentaCliente = 1 AND IdCliente = 'C1' AND IBAN = 'ES99'")), 1);
    EXPECT_TRUE(CClientesCtrl().TieneTalonesCliente(QStringLiteral("C1")));

    // The importing client alone holds it: its account, IBAN updated; an empty IBAN leaves it.
    r = Importado(QStringLiteral("c1"), kCcc2, QStringLiteral("ES55"));
    // "c1" matches C1's own account 2 and sets its IBAN. The next call brings no IBAN, so ES55
    // stays.
    EXPECT_EQ(CClientesDB().UpdateClienteImport(r), 2.0);
    r = Importado(QStringLiteral("C1"), kCcc2, QString());
    EXPECT_EQ(CClientesDB().UpdateClienteImport(r), 2.0);
    EXPECT_EQ(V(QStringLiteral("SELECT IBAN FROM Cuentas_Cliente WHERE IdCuentaCliente = 2")).toString(), QStringLiteral("ES55"));

    // Nobody holds it: a new account with CCC and IBAN.
    r = Importado(QStringLiteral("C9"), kCcc3, QStringLiteral("ES33"));
    EXPECT_EQ(CClientesDB().UpdateClienteImport(r), 3.0);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCuentaCliente = 3 AND IdCliente = 'C9' AND IBAN = 'ES33'")), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente = 'C9' AND Nombre = 'Nombre importado'")), 1);

    // The generic client meets a CCC held by C9: taken over unasked, no data stored for it.
    r = Importado(QStringLiteral("Genérico"), kCcc3, QStringLiteral("ES44"));
    // The generic key takes C9's account without asking, and `r.codCliente` is rewritten to C9.
    // The IBAN is updated, and a GENERICO row with no name exists.
    EXPECT_EQ(CClientesDB().UpdateClienteImport(r), 3.0);
    EXPECT_EQ(r.codCliente, QStringLiteral("C9"));
    EXPECT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(V(QStringLiteral("SELECT IBAN FROM Cuentas_Cliente WHERE IdCuentaCliente = 3")).toString(), QStringLiteral("ES44"));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente = 'GENERICO' AND Nombre IS NULL")), 1);

    // The generic client with a CCC nobody holds: a new account of GENERICO.
    const QString ccc4 = Ccc(QStringLiteral("0182"), QStringLiteral("0004"), QStringLiteral("0000000001"));
    r = Importado(QStringLiteral("generico"), ccc4);
    EXPECT_EQ(CClientesDB().UpdateClienteImport(r), 4.0);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCuentaCliente = 4 AND IdCliente = 'GENERICO'")), 1);
}

TEST_F(ClientesTest, LogicRowsBoxesAndAccountKind) {
    NuevoCliente(QStringLiteral("C1"), QStringLiteral("Uno"));
    NuevoCliente(QStringLiteral("C2"), QStringLiteral("Dos"));
    // The phone is stored with blanks and Referencia as Null, to show how the read trims and maps
    // Null.
    Exec(QStringLiteral("UPDATE Clientes SET Telefono = ' 911222333 ', Referencia = NULL WHERE IdCliente = 'C1'"));
    NuevaCuenta(2, QStringLiteral("C1"), kCcc2);
    NuevaCuenta(1, QStringLiteral("C1"), kCcc1, QStringLiteral("ES10"));
    NuevaCuenta(3, QStringLiteral("C2"), QStringLiteral(" "));
    CClientesCtrl ctrl;
    const auto clientes = ctrl.GetClientes();
    ASSERT_EQ(clientes.size(), 2);
    EXPECT_EQ(clientes[0].codCliente, QStringLiteral("C1"));
    // A Null reference reads as an empty string.
    EXPECT_EQ(clientes[0].referencia, QString());

    const auto cuentas = ctrl.MostrarCuentasCliente(QStringLiteral("C1"));
    ASSERT_TRUE(cuentas && cuentas->size() == 2);
    // Accounts come sorted by id, so id 1 comes first though it was inserted after 2.
    EXPECT_EQ((*cuentas)[0].id, 1.0);
    // Groups of 4, 4, 2 and 10 joined by a middle dot (U+00B7): 20 digits plus 3 dots make 23
    // characters. `CuentaSinPuntos` removes the dots.
    EXPECT_EQ((*cuentas)[0].cuentaMostrada, kCcc1.left(4) + QChar(0xB7) + kCcc1.mid(4, 4) + QChar(0xB7) + kCcc1.mid(8, 2) +
                                                 QChar(0xB7) + kCcc1.mid(10));
    EXPECT_EQ((*cuentas)[0].cuentaMostrada.size(), 23);
    EXPECT_EQ(CuentaSinPuntos((*cuentas)[0].cuentaMostrada), kCcc1);
    EXPECT_EQ((*cuentas)[0].iban, QStringLiteral("ES10"));
    EXPECT_EQ((*cuentas)[1].iban, QString());
    EXPECT_FALSE(ctrl.MostrarCuentasCliente(QString()).has_value());
    // The blank CCC " " shows as that space followed by three dots.
    EXPECT_EQ((*ctrl.MostrarCuentasCliente(QStringLiteral("C2")))[0].cuentaMostrada, QStringLiteral(" ") + QString(3, QChar(0xB7)));

    const Cliente uno = ctrl.MuestraDatosCliente(QStringLiteral("c1"));
    EXPECT_EQ(uno.codCliente, QStringLiteral("C1"));
    EXPECT_EQ(uno.telefono, QStringLiteral("911222333"));
    // An unknown key returns a record holding that key and no data.
    EXPECT_EQ(ctrl.MuestraDatosCliente(QStringLiteral("NO")).codCliente, QStringLiteral("NO"));
    EXPECT_EQ(ctrl.MuestraDatosCliente(QStringLiteral("NO")).nombre, QString());

    // C1's kind comes from account 1, the lowest id. The blank account of C2 gives "OE". Unknown
    // and empty keys give an empty string.
    EXPECT_EQ(ctrl.GetTipoCuentaCliente(QStringLiteral("C1")), QStringLiteral("QV"));  // first account by id: 0999
    EXPECT_EQ(ctrl.GetTipoCuentaCliente(QStringLiteral("C2")), QStringLiteral("OE"));
    EXPECT_EQ(ctrl.GetTipoCuentaCliente(QStringLiteral("C3")), QString());
    EXPECT_EQ(ctrl.GetTipoCuentaCliente(QString()), QString());

    // The entry window's account boxes.
    const CajasCuenta tecleadas{kCcc2.left(4), kCcc2.mid(4, 4), kCcc2.mid(8, 2), kCcc2.mid(10)};
    // With empty boxes, C1's first account fills them.
    const auto primera = ctrl.MostrarCuentaCliente(QStringLiteral("C1"), {});
    ASSERT_TRUE(primera.has_value());
    EXPECT_EQ(primera->txtNumCuenta, kCcc1.mid(10));
    // For C9, typed boxes holding C1's CCC come back emptied; a number nobody holds is kept; an
    // empty key gives no boxes.
    EXPECT_EQ(ctrl.MostrarCuentaCliente(QStringLiteral("C9"), tecleadas)->txtEntidad, QString());  // held by C1: emptied
    const CajasCuenta libre{QStringLiteral("1111"), QStringLiteral("2222"), QStringLiteral("33"), QStringLiteral("4444444444")};
    EXPECT_EQ(ctrl.MostrarCuentaCliente(QStringLiteral("C9"), libre)->txtEntidad, QStringLiteral("1111"));
    EXPECT_FALSE(ctrl.MostrarCuentaCliente(QString(), libre).has_value());
}

namespace {
EdicionCliente Edicion(const QString& clave, const QString& nombre, const QString& ccc = {}, const QString& iban = {}) {
    EdicionCliente e;
    e.txtClaveCli = clave;
    e.txtNombreCli = nombre;
    // Splits the CCC into the 4, 4, 2 and 10 boxes; a shorter CCC such as "099" leaves boxes short
    // or empty.
    e.txtEntidad = ccc.mid(0, 4);
    e.txtOficina = ccc.mid(4, 4);
    e.txtDC = ccc.mid(8, 2);
    e.txtCuenta = ccc.mid(10);
    e.txtIBAN = iban;
    // Every flag is set: a new client with a new account, as the window marks it.
    e.mblnModificado = e.mblnCuenta = e.mblnCuentaNueva = e.mblnClienteNuevo = true;
    return e;
}
}  // namespace

TEST_F(ClientesTest, ValidationTableMessagesAndFocus) {
    NuevoCliente(QStringLiteral("C7"));
    NuevaCuenta(1, QStringLiteral("C7"), kCcc1);
    NuevoCliente(QStringLiteral("C8"));
    NuevaCuenta(2, QStringLiteral("C8"), kCcc2);
    NuevoTalon(1, 2, kEmpresa);
    const QString iban3 = CalcularDCIBAN(kCcc3);
    struct Caso {
        const char* nombre;
        EdicionCliente e;
        QString mensaje, foco;
    };
    // C8 retypes its selected account, whose stored number `kCcc2` has document 1, as `kCcc3`.
    EdicionCliente retecleada = Edicion(QStringLiteral("C8"), QString(), kCcc3);
    retecleada.mblnClienteNuevo = retecleada.mblnCuentaNueva = false;
    retecleada.lblNumCta = CuentaMostrada(kCcc2);
    EdicionCliente malDc = Edicion(QStringLiteral("N1"), QStringLiteral("X"), kCcc3);
    // Replaces the control digits with 00 or 01, whichever differs from the right ones, so they
    // are wrong.
    malDc.txtDC = malDc.txtDC == QStringLiteral("00") ? QStringLiteral("01") : QStringLiteral("00");
    EdicionCliente email = Edicion(QStringLiteral("N1"), QStringLiteral("X"));
    const QList<Caso> casos{
        {"sin clave", Edicion(QStringLiteral("   "), QStringLiteral("X")), CargarRecurso(10100), QStringLiteral("txtClaveCli")},
        {"sin nombre", Edicion(QStringLiteral("N1"), QStringLiteral(" ")), CargarRecurso(10111), QStringLiteral("txtNombreCli")},
        {"cuenta con talones", retecleada, CargarRecurso(11360) + QStringLiteral("\r") + CargarRecurso(11361), QString()},
        {"entidad corta", Edicion(QStringLiteral("N1"), QStringLiteral("X"), QStringLiteral("099")), CargarRecurso(10108),
         QStringLiteral("txtEntidad")},
        {"dc erróneo", malDc, CargarRecurso(10108), QStringLiteral("txtEntidad")},
        {"de otro cliente", Edicion(QStringLiteral("N1"), QStringLiteral("X"), kCcc1), CargarRecurso(11334),
         QStringLiteral("txtEntidad")},
        {"iban corto", Edicion(QStringLiteral("N1"), QStringLiteral("X"), kCcc3, iban3.left(3)), CargarRecurso(11335),
         QStringLiteral("txtIBAN")},
        {"iban erróneo", Edicion(QStringLiteral("N1"), QStringLiteral("X"), kCcc3, QStringLiteral("ES00")), CargarRecurso(11335),
         QStringLiteral("txtIBAN")},
        {"solo iban", Edicion(QStringLiteral("N1"), QStringLiteral("X"), QString(), iban3), CargarRecurso(10108),
         QStringLiteral("txtEntidad")},
    };
    CClientesCtrl ctrl;
    // Each case is copied, since `ValidaDatos` may change the edit it is given, as it clears
    // `mblnCuenta` below.
    for (Caso c : casos) {
        SCOPED_TRACE(c.nombre);
        const ValidacionCliente v = ctrl.ValidaDatos(c.e);
        EXPECT_EQ(v.veredicto, ValidacionCliente::Veredicto::Rechazada);
        EXPECT_EQ(v.rechazo.texto, c.mensaje);
        EXPECT_EQ(v.rechazo.campo, c.foco);
        EXPECT_EQ(v.rechazo.titulo, CargarRecurso(11202));
        EXPECT_EQ(v.rechazo.icono, MsgIcon::Exclamation);
        // In these cases `errorValidacion` is set exactly when a field gets the focus; the account
        // with documents refuses without one.
        EXPECT_EQ(v.errorValidacion, !c.foco.isEmpty());
    }

    // Passes: an IBAN in lower case, the client's own CCC, no account at all (account mode dropped).
    EdicionCliente ok = Edicion(QStringLiteral("N1"), QStringLiteral("X"), kCcc3, iban3.toLower());
    // A lower-case IBAN passes with no confirmation to ask.
    EXPECT_EQ(ctrl.ValidaDatos(ok).veredicto, ValidacionCliente::Veredicto::Pasa);
    EXPECT_TRUE(ctrl.ValidaDatos(ok).confirmacion.isEmpty());
    EdicionCliente propia = Edicion(QStringLiteral("c7"), QString(), kCcc1);
    propia.mblnClienteNuevo = false;
    const ValidacionCliente vp = ctrl.ValidaDatos(propia);
    EXPECT_EQ(vp.veredicto, ValidacionCliente::Veredicto::Pasa);
    // C7 retyping its own CCC passes but asks to confirm, quoting the key as typed ("c7").
    EXPECT_EQ(vp.confirmacion, CargarRecurso(10134) + QStringLiteral(": c7, ") + CargarRecurso(10135));
    EdicionCliente sinCuenta = Edicion(QStringLiteral("N1"), QStringLiteral("X"));
    EXPECT_EQ(ctrl.ValidaDatos(sinCuenta).veredicto, ValidacionCliente::Veredicto::Pasa);
    // With no account typed, `ValidaDatos` clears the account flag in the edit.
    EXPECT_FALSE(sinCuenta.mblnCuenta);
    // The retyped account back to the stored one: no refusal.
    retecleada.txtEntidad = kCcc2.left(4);
    retecleada.txtOficina = kCcc2.mid(4, 4);
    retecleada.txtDC = kCcc2.mid(8, 2);
    retecleada.txtCuenta = kCcc2.mid(10);
    EXPECT_EQ(ctrl.ValidaDatos(retecleada).veredicto, ValidacionCliente::Veredicto::Pasa);
    // Nothing typed, nothing to save.
    EdicionCliente nada;
    // A default edit has no flag set: nothing to save.
    EXPECT_EQ(ctrl.ValidaDatos(nada).veredicto, ValidacionCliente::Veredicto::NadaQueGrabar);

    // The record: key and e-mail checks.
    Cliente col;
    email.txtEmailCli = QStringLiteral(" a@b.es");
    // A leading blank in the e-mail is refused with focus on its box, and so is a double @.
    auto r = ctrl.CargaColCliente(email, col);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->texto, CargarRecurso(11231));
    EXPECT_EQ(r->campo, QStringLiteral("txtEmailCli"));
    email.txtEmailCli = QStringLiteral("a@@b.es");
    EXPECT_TRUE(ctrl.CargaColCliente(email, col).has_value());
    email.txtEmailCli = QStringLiteral("a@b.es");
    email.txtNombreCli = QStringLiteral(" Ana ");
    EXPECT_FALSE(ctrl.CargaColCliente(email, col).has_value());
    // A valid record is loaded with the name trimmed.
    EXPECT_EQ(col.nombre, QStringLiteral("Ana"));
}

TEST_F(ClientesTest, SaveClientAccountAndIbanAndReadThemBack) {
    CClientesCtrl ctrl;
    const QString iban3 = CalcularDCIBAN(kCcc3);
    // A new client with its first account.
    EdicionCliente e = Edicion(QStringLiteral(" N1 "), QStringLiteral("Nuevo"), kCcc3, iban3.toLower());
    Cliente col;
    ASSERT_FALSE(ctrl.CargaColCliente(e, col).has_value());
    ctrl.GrabarEdicion(e, &col, std::nullopt);
    EXPECT_EQ(ctrl.MuestraDatosCliente(QStringLiteral("N1")).nombre, QStringLiteral("Nuevo"));
    auto cuentas = ctrl.MostrarCuentasCliente(QStringLiteral("N1"));
    ASSERT_TRUE(cuentas && cuentas->size() == 1);
    EXPECT_EQ(CuentaSinPuntos((*cuentas)[0].cuentaMostrada), kCcc3);
    EXPECT_EQ((*cuentas)[0].iban, iban3.toLower());
    const double id = (*cuentas)[0].id;

    // The same CCC again as a new account: no second row.
    e.mblnClienteNuevo = false;
    // The third argument is the client as read before the save (none for a new client). The same
    // CCC saved again as new adds no row.
    ctrl.GrabarEdicion(e, nullptr, ctrl.LeerCliente(QStringLiteral("N1")));
    EXPECT_EQ(ctrl.MostrarCuentasCliente(QStringLiteral("N1"))->size(), 1);

    // The selected account: a new number keeps its id; the IBAN emptied is stored empty.
    EdicionCliente sel = Edicion(QStringLiteral("N1"), QStringLiteral("Nuevo"), kCcc2, QString());
    sel.mblnClienteNuevo = sel.mblnCuentaNueva = false;
    sel.lblNumCta = (*cuentas)[0].cuentaMostrada;
    sel.lblIBAN = iban3.toLower();
    // The selected account gets the new number under the same id, and the emptied IBAN is stored
    // empty.
    ctrl.GrabarEdicion(sel, nullptr, ctrl.LeerCliente(QStringLiteral("N1")));
    cuentas = ctrl.MostrarCuentasCliente(QStringLiteral("N1"));
    ASSERT_EQ(cuentas->size(), 1);
    EXPECT_EQ((*cuentas)[0].id, id);
    EXPECT_EQ(CuentaSinPuntos((*cuentas)[0].cuentaMostrada), kCcc2);
    EXPECT_EQ((*cuentas)[0].iban, QString());

    // A failing step leaves nothing written: the client's change goes with it.
    Exec(QStringLiteral("CREATE TEMP TRIGGER Falla BEFORE UPDATE ON Cuentas_Cliente BEGIN SELECT RAISE(ABORT, 'x'); END"));
    Cliente cambiado{QStringLiteral("N1"), QStringLiteral("Cambiado"), {}, {}, {}, {}};
    sel.lblNumCta = CuentaMostrada(kCcc2);
    sel.txtIBAN = QStringLiteral("ES99");
    // The aborting trigger makes the save throw, and the client's new name is not kept either.
    EXPECT_THROW(ctrl.GrabarEdicion(sel, &cambiado, ctrl.LeerCliente(QStringLiteral("N1"))), AppError);
    EXPECT_EQ(ctrl.MuestraDatosCliente(QStringLiteral("N1")).nombre, QStringLiteral("Nuevo"));
    Exec(QStringLiteral("DROP TRIGGER Falla"));

    // The key as the user was asked about it, under the write lock. A new client whose key was
    // free is stored now: nothing written, the question of a stored key to ask.
    EdicionCliente nuevo = Edicion(QStringLiteral("N1"), QStringLiteral("Otro"), QString(), QString());
    ASSERT_FALSE(ctrl.CargaColCliente(nuevo, col).has_value());
    // N1 is stored now, so the new client's save writes nothing and returns the question for a
    // stored key.
    GrabacionCliente g = ctrl.GrabarEdicion(nuevo, &col, std::nullopt);
    EXPECT_EQ(g.estado, GrabacionCliente::Estado::ClaveTomada);
    EXPECT_EQ(g.confirmacion, CargarRecurso(10134) + QStringLiteral(": N1, ") + CargarRecurso(10135));
    EXPECT_EQ(ctrl.MuestraDatosCliente(QStringLiteral("N1")).nombre, QStringLiteral("Nuevo"));
    // A client found stored, or shown, that is gone: nothing stored again.
    const std::optional<Cliente> n1 = ctrl.LeerCliente(QStringLiteral("N1"));
    ASSERT_TRUE(n1.has_value());
    Exec(QStringLiteral("DELETE FROM Cuentas_Cliente"));
    Exec(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 'N1'"));
    // The client read before is gone: `SinCliente` with its message. Without a client read, the
    // save also finds none and stores nothing.
    g = ctrl.GrabarEdicion(nuevo, &col, n1);
    EXPECT_EQ(g.estado, GrabacionCliente::Estado::SinCliente);
    ASSERT_TRUE(g.rechazo.has_value());
    EXPECT_EQ(g.rechazo->texto, QStringLiteral("El cliente no existe."));
    g = ctrl.GrabarEdicion(sel, nullptr, std::nullopt);
    EXPECT_EQ(g.estado, GrabacionCliente::Estado::SinCliente);
    EXPECT_FALSE(ctrl.ExisteCliente(QStringLiteral("N1")));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 0);
}

TEST_F(ClientesTest, DeletionOrderAndTheGenericClientKeepsItsRow) {
    // The temporary log gets one row per deleted row, in order, from the `AFTER DELETE` triggers
    // on each table.
    Exec(QStringLiteral("CREATE TEMP TABLE Borrados (n INTEGER PRIMARY KEY AUTOINCREMENT, que TEXT)"));
    for (const char* t : {"Multireferencia", "LogImportaciones", "Talones", "Cuentas_Cliente", "Clientes"})
        Exec(QStringLiteral("CREATE TEMP TRIGGER b%1 AFTER DELETE ON %1 BEGIN INSERT INTO Borrados (que) VALUES ('%1'); END")
                 .arg(QLatin1String(t)));
    auto orden = [] {
        QStringList q;
        RecordsetPtr rs;
        gobjConexion().openrecordset(rs, QStringLiteral("SELECT que FROM Borrados ORDER BY n"));
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const QString s = rs->Text(QStringLiteral("que"));
            // Consecutive repeats are merged, so each run of deletions from one table counts once;
            // the log is then cleared.
            if (q.isEmpty() || q.last() != s) q << s;
        }
        Exec(QStringLiteral("DELETE FROM Borrados"));
        return q;
    };
    NuevoCliente(QStringLiteral("C1"));
    NuevaCuenta(1, QStringLiteral("C1"), kCcc1);
    NuevaCuenta(2, QStringLiteral("C1"), kCcc2);
    NuevoTalon(1, 1, kEmpresa);
    NuevoTalon(2, 2, kEmpresa);
    NuevoTalon(3, 99, kEmpresa);  // another account's document stays
    CClientesCtrl ctrl;
    EXPECT_EQ(ctrl.BajaCliente(QStringLiteral("C1"), kEmpresa, BorrarDocumentosCuenta), ResultadoBaja::Hecha);
    // Account 1's references, log and documents go, then account 2's, then the accounts, then the
    // client. Document 3, on account 99, and the remittance remain.
    EXPECT_EQ(orden(), (QStringList{QStringLiteral("Multireferencia"), QStringLiteral("LogImportaciones"), QStringLiteral("Talones"),
                                    QStringLiteral("Multireferencia"), QStringLiteral("LogImportaciones"), QStringLiteral("Talones"),
                                    QStringLiteral("Cuentas_Cliente"), QStringLiteral("Clientes")}));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Talones")), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Multireferencia")), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM LogImportaciones")), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Remesas")), 1);

    // The generic client: accounts and documents go, the row stays; also when it has neither.
    NuevoCliente(QStringLiteral("GENERICO"), QString());
    NuevaCuenta(4, QStringLiteral("GENERICO"), kCcc3);
    NuevoTalon(4, 4, kEmpresa);
    // The generic client loses its documents and accounts but keeps its row. With nothing left to
    // delete, the result is still `Hecha`.
    EXPECT_EQ(ctrl.BajaCliente(QStringLiteral("generico"), kEmpresa, BorrarDocumentosCuenta), ResultadoBaja::Hecha);
    EXPECT_EQ(orden(), (QStringList{QStringLiteral("Multireferencia"), QStringLiteral("LogImportaciones"), QStringLiteral("Talones"),
                                    QStringLiteral("Cuentas_Cliente")}));
    EXPECT_EQ(ctrl.BajaCliente(QStringLiteral("GENERICO"), kEmpresa, BorrarDocumentosCuenta), ResultadoBaja::Hecha);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente = 'GENERICO'")), 1);

    // One account: its documents, then the row; the client stays.
    NuevoCliente(QStringLiteral("C2"));
    NuevaCuenta(5, QStringLiteral("C2"), kCcc1);
    NuevoTalon(5, 5, kEmpresa);
    // Clears the log before the single-account deletion.
    orden();
    EXPECT_EQ(ctrl.BajaCuenta({5, QStringLiteral("C2"), kCcc1}, kEmpresa, BorrarDocumentosCuenta), ResultadoBaja::Hecha);
    EXPECT_EQ(orden(), (QStringList{QStringLiteral("Multireferencia"), QStringLiteral("LogImportaciones"), QStringLiteral("Talones"),
                                    QStringLiteral("Cuentas_Cliente")}));
    EXPECT_TRUE(ctrl.ExisteCliente(QStringLiteral("C2")));

    // Questions.
    EXPECT_EQ(CClientesCtrl::PreguntaBajaCliente(QStringLiteral("Generico")),
              QStringLiteral("El cliente GENERICO no se eliminará, aunque si todas las cuentas y talones asociados a él de manera "
                             "irreversible. \r") +
                  CargarRecurso(11330));
    EXPECT_EQ(CClientesCtrl::PreguntaBajaCliente(QStringLiteral("C1")), CargarRecurso(11329) + QStringLiteral("\r") + CargarRecurso(11330));
}

// The client window shows C1's account 7; another copy (of an older release, which gives the
// highest key stored plus one) deletes it and gives the key to an account it creates for C3,
// with a document. Deleting the row's account deletes nothing: the row's account is gone.
TEST_F(ClientesTest, AStaleAccountRowDeletesNothingOfTheAccountNowUnderItsKey) {
    NuevoCliente(QStringLiteral("C1"));
    NuevoCliente(QStringLiteral("C3"));
    NuevaCuenta(6, QStringLiteral("C1"), kCcc2);
    NuevaCuenta(7, QStringLiteral("C1"), kCcc1);
    const CuentaClienteMostrada fila{7, QStringLiteral("C1"), CuentaConPuntos(kCcc1)};
    {
        OtraCopia otra(db->Path());
        otra.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Cliente WHERE IdCuentaCliente = 7"));
        // The other copy gives the highest stored key plus one: with 7 deleted that is 7 again,
        // now C3's account.
        otra.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente)"
                                     " SELECT IFNULL(MAX(IdCuentaCliente), 0) + 1, ?, 'C3' FROM Cuentas_Cliente"),
                      {kCcc2});
        ASSERT_EQ(otra.Valor(QStringLiteral("SELECT IdCuentaCliente FROM Cuentas_Cliente WHERE IdCliente = 'C3'")).toDouble(), 7.0);
    }
    NuevoTalon(7, 7, kEmpresa);
    const QString antes = VolcadoTablas({"Cuentas_Cliente", "Talones", "Multireferencia", "LogImportaciones"});
    // The row still names C1 and `kCcc1` under key 7, which now holds C3's account: `NoExiste`,
    // every table unchanged and no transaction left open.
    EXPECT_EQ(CClientesCtrl().BajaCuenta(fila, kEmpresa, BorrarDocumentosCuenta), ResultadoBaja::NoExiste);
    EXPECT_EQ(VolcadoTablas({"Cuentas_Cliente", "Talones", "Multireferencia", "LogImportaciones"}), antes);
    EXPECT_FALSE(gobjConexion().InTransaction());
}

TEST_F(ClientesTest, NothingOfAnotherCompanyIsDeleted) {
    NuevoCliente(QStringLiteral("C1"));
    NuevaCuenta(1, QStringLiteral("C1"), kCcc1);
    NuevaCuenta(2, QStringLiteral("C1"), kCcc2);
    NuevoTalon(1, 1, kEmpresa);
    // Account 2's document belongs to the other company's remittance 2.
    NuevoTalon(2, 2, kOtraEmpresa);
    CClientesCtrl ctrl;
    // The client and account 2 are refused for `kEmpresa`, and nothing is deleted.
    EXPECT_EQ(ctrl.BajaCliente(QStringLiteral("C1"), kEmpresa, BorrarDocumentosCuenta), ResultadoBaja::OtraEmpresa);
    EXPECT_EQ(ctrl.BajaCuenta({2, QStringLiteral("C1"), kCcc2}, kEmpresa, BorrarDocumentosCuenta), ResultadoBaja::OtraEmpresa);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Talones")), 2);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 2);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Multireferencia")), 2);
    EXPECT_TRUE(ctrl.ExisteCliente(QStringLiteral("C1")));
    // The account with only this company's documents may go.
    EXPECT_EQ(ctrl.BajaCuenta({1, QStringLiteral("C1"), kCcc1}, kEmpresa, BorrarDocumentosCuenta), ResultadoBaja::Hecha);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Talones")), 1);
    // The other company may delete the client now.
    EXPECT_EQ(ctrl.BajaCliente(QStringLiteral("C1"), kOtraEmpresa, BorrarDocumentosCuenta), ResultadoBaja::Hecha);
    EXPECT_FALSE(ctrl.ExisteCliente(QStringLiteral("C1")));
    EXPECT_TRUE(CClientesCtrl::MensajeOtraEmpresaCliente().startsWith(CargarRecurso(10129)));
}
