// Documents: the store's keys and write rules, the duplicate search, the send-file query,
// deletions, saving from the entry window's boxes in one transaction, the reference grid,
// the document grid's data and what the entry window shows for a stored document.
#include "app/Formato.h"
#include "base/AppError.h"
#include "support/TalonesPrueba.h"

#include <optional>

// --- Store: keys, write rules --------------------------------------------------------------------

TEST_F(TalonesTest, KeysAreHighestPlusOneAndADeletedHighestKeyIsNeverTakenAgain) {
    // Keys start at 1 in an empty table and each new key is one more than the highest stored key.
    EXPECT_EQ(Insertar(Doc(1, 1, "1")), 1.0);
    EXPECT_EQ(Insertar(Doc(1, 1, "2")), 2.0);
    // Moving key 2 to 7 makes 7 the highest, so the next key is 8, not 3: the key follows the
    // highest key, not the row count.
    Exec("UPDATE Talones SET IdTalon = 7 WHERE IdTalon = 2");
    EXPECT_EQ(Insertar(Doc(1, 1, "3")), 8.0);
    // After the highest key 8 is deleted, the next insert gets 9, not 8, so the store remembers
    // the highest key it has handed out, not only the highest row left.
    CTalonesDB().DeleteTalon(8);
    EXPECT_EQ(Insertar(Doc(1, 1, "4")), 9.0);
    // GetMaxIdTalon reports that remembered highest key, here 9.
    EXPECT_EQ(CTalonesDB().GetMaxIdTalon(), 9.0);
}

TEST_F(TalonesTest, AKeyTakenByAnotherCopyIsRetriedAndSixRefusalsGiveZeroWritingNothing) {
    // A second handle on the same database file, so rows can be written behind the store's back.
    OtraCopia otra(db->Path());
    CTalonesDB store;
    int llamadas = 0;
    // The hook runs with the candidate key just before each insert attempt. Writing a row with
    // that key from the other handle makes that attempt collide.
    store.antesDeInsertar = [&](double clave) {
        if (++llamadas <= 2) InsertarTalonAjeno(otra, clave);
    };
    // Keys 1 and 2 are taken by the other handle on the first two attempts, so the third attempt
    // stores the document under 3.
    EXPECT_EQ(store.InsertTalon(Doc(1, 1, "1")), 3.0);
    // One hook call per attempt: two collisions plus the successful one.
    EXPECT_EQ(llamadas, 3);
    EXPECT_EQ(Valor("SELECT NumDoc FROM Talones WHERE IdTalon = 3").toString(), QStringLiteral("1"));

    CTalonesDB siempre;
    llamadas = 0;
    // Every attempt collides, so the retry loop runs out.
    siempre.antesDeInsertar = [&](double clave) { ++llamadas; InsertarTalonAjeno(otra, clave); };
    // The attempt limit is six, and giving up answers 0. Keys start at 1, so 0 never names a
    // stored document.
    EXPECT_EQ(siempre.InsertTalon(Doc(1, 1, "2")), 0.0);
    EXPECT_EQ(llamadas, 6);
    // A document is not left behind under any key when the retries run out.
    EXPECT_EQ(N("SELECT count(*) FROM Talones WHERE NumDoc = '2'"), 0);
    EXPECT_TRUE(msgs.shown.isEmpty());  // the caller tells the user
}

TEST_F(TalonesTest, EmptyValuesAreEmptyTextAndZeroOnInsertButNullOnUpdate) {
    // Only the remittance is set; every text, the date, the account and the amount are left empty.
    Talon t;
    t.idRemesa = 1;
    const double id = Insertar(t);
    const char* tipos = "SELECT typeof(CodDoc) || typeof(CCDoc) || typeof(FecVto) || typeof(IndCobroTimbre) || "
                        "typeof(RefTal) || typeof(NumDoc) || typeof(ChkDoc) || typeof(IdCuentaCliente) || ':' || Importe"
                        " FROM Talones WHERE IdTalon = ?";
    // On insert, empty texts are written as empty text, the due date and account as NULL, and the
    // missing amount as 0.0.
    EXPECT_EQ(Valor(tipos, {id}).toString(), QStringLiteral("texttextnulltexttexttexttextnull:0.0"));
    t.id = id;
    // Updating with the same empty record turns every one of those columns into NULL, so readers
    // must treat both '' and NULL as empty.
    EXPECT_TRUE(CTalonesDB().UpdateTalon(t));
    EXPECT_EQ(Valor("SELECT typeof(CodDoc) || typeof(CCDoc) || typeof(FecVto) || typeof(IndCobroTimbre) || typeof(RefTal)"
                    " || typeof(NumDoc) || typeof(ChkDoc) || typeof(Importe) FROM Talones WHERE IdTalon = ?", {id})
                  .toString(),
              QStringLiteral("nullnullnullnullnullnullnullnull"));
    t.id = 999;
    EXPECT_FALSE(CTalonesDB().UpdateTalon(t));  // no such document: not taken for saved
    t.id = id;
    t.idRemesa = 2;
    EXPECT_FALSE(CTalonesDB().UpdateTalon(t));  // not a document of that remittance: never moved
    // UpdateTalon matches on both the key and IdRemesa, so the row stays in remittance 1.
    EXPECT_EQ(N("SELECT IdRemesa FROM Talones WHERE IdTalon = ?", {id}), 1);

    // Texts are stored as typed (quotes kept single, "|" as "/"), the date ISO.
    Talon c = Doc(1, 4, "O'B|1");
    // Doc's second argument is the account key (4 here), and its default amount reads back below
    // as 100.5.
    c.fechaVto = QDate(2024, 3, 5);
    const double idc = Insertar(c);
    EXPECT_EQ(Valor("SELECT NumDoc || ' ' || FecVto || ' ' || Importe FROM Talones WHERE IdTalon = ?", {idc}).toString(),
              QStringLiteral("O'B/1 2024-03-05 100.5"));
    const auto leido = CTalonesDB().LeerTalon(idc);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->fechaVto, QDate(2024, 3, 5));
    // The stored 100.5 is read back as 10050 cents.
    EXPECT_EQ(leido->importeCentimos, 10050);
    EXPECT_EQ(leido->idCuentaCliente, 4.0);
}

TEST_F(TalonesTest, AmountsStatesAndTotals) {
    CTalonesDB s;
    // Doc's fourth argument is the state; elsewhere 2 is deactivated and 3 erroneous. Both
    // documents default to 10050 cents.
    const double a = Insertar(Doc(1, 1, "1", 1));
    const double b = Insertar(Doc(1, 1, "2", 2));
    Insertar(Doc(2, 1, "3", 1));
    // An amount of zero is refused and the stored 10050 stays.
    EXPECT_FALSE(s.SaveImporteTalones(0, a, 1));
    EXPECT_EQ(s.GetImporteTalones(a), 10050);
    // Amounts are in cents and may be negative: -500 is -5.00.
    EXPECT_TRUE(s.SaveImporteTalones(-500, a, 1));
    EXPECT_FALSE(s.SaveImporteTalones(700, a, 2));  // not a document of remittance 2
    EXPECT_EQ(s.GetImporteTalones(a), -500);
    // The remittance total adds every document of that remittance whatever its state: -500 for a
    // plus 10050 for b. The document of remittance 2 is not counted.
    EXPECT_EQ(s.GetImporteRemesa(1), -500 + 10050);
    // The second argument limits the total to one state. Only a is in state 1, so the total is
    // -500.
    EXPECT_EQ(s.GetImporteRemesa(1, 1), -500);
    // A remittance with no documents totals 0 rather than no value.
    EXPECT_EQ(s.GetImporteRemesa(5), 0);
    // Argument order is state, key, remittance. b is not in remittance 2, so nothing changes.
    EXPECT_FALSE(s.UpdateEstadoTalon(1, b, 2));
    EXPECT_TRUE(s.UpdateEstadoTalon(3, b, 1));
    EXPECT_EQ(N("SELECT Estado FROM Talones WHERE IdTalon = ?", {b}), 3);
    // An erroneous document keeps its state.
    EXPECT_FALSE(s.UpdateEstadoTalon(1, b, 1));
    // The controller answers 0 although the store refused the change, so 0 does not prove the
    // state moved.
    EXPECT_EQ(CTalonesCtrl().UpdateEstadoTalon(1, b, 1), 0);
    // A key outside the given remittance is the only case shown that answers kTalonNoExiste.
    EXPECT_EQ(CTalonesCtrl().UpdateEstadoTalon(1, b, 2), kTalonNoExiste);
    EXPECT_EQ(N("SELECT Estado FROM Talones WHERE IdTalon = ?", {b}), 3);
    // The store answers an empty optional for an unknown key, while the controller throws AppError
    // for the same key.
    EXPECT_FALSE(s.GetImporteTalones(42).has_value());
    EXPECT_THROW(CTalonesCtrl().GetImporteTalones(42), AppError);
}

// --- Duplicate search ------------------------------------------------------------------------------

TEST_F(TalonesTest, DuplicateSearchBindsEntityAndNumberAndNamesOnlyTheSessionCompanysRemittance) {
    Cliente("C1", "Uno");
    // One client holds two accounts in different entities: kCuenta starts with 0049 and
    // kCuentaOtra with 2100.
    Cuenta(1, kCuenta, "C1");
    Cuenta(2, kCuentaOtra, "C1");
    // Remittance 1 belongs to the session company and remittance 2 to another; only states 2 and 3
    // are set apart below.
    const double propio = Insertar(Doc(1, 1, "1111111"));
    Insertar(Doc(2, 1, "2222222"));        // other company
    Insertar(Doc(1, 1, "3333333", 2));     // deactivated
    Insertar(Doc(1, 1, "4444444", 3));     // erroneous
    Insertar(Doc(1, std::nullopt, "5555555"));  // without account
    Insertar(Doc(1, 2, "6666666"));        // other entity

    // Each case holds the entity, the document number, the key to leave out as text, and the
    // expected remittance description. An empty description means no duplicate.
    struct Caso {
        const char* entidad;
        const char* num;
        QString excluido;
        QString esperado;
    };
    const QString propioTxt = QString::number(propio);
    // The cases show the rules. A duplicate must be in state 1, have an account and match the
    // account's entity; an empty entity matches every account. "%", "_" and quotes are matched as
    // plain characters, so neither pattern matching nor SQL injection can widen the search.
    const Caso casos[] = {
        {"0049", "1111111", {}, QStringLiteral("Remesa propia")},
        {"0049", "1111111", propioTxt, {}},  // the document itself is left out
        {"0049", "2222222", {}, QStringLiteral("Remesa ajena")},
        {"0049", "3333333", {}, {}},
        {"0049", "4444444", {}, {}},
        {"0049", "5555555", {}, {}},
        {"0049", "6666666", {}, {}},
        {"2100", "6666666", {}, QStringLiteral("Remesa propia")},
        {"", "6666666", {}, QStringLiteral("Remesa propia")},  // an empty entity matches every account
        {"%", "1111111", {}, {}},
        {"00%", "1111111", {}, {}},
        {"'", "1111111", {}, {}},
        {"0049", "1111111' OR '1'='1", {}, {}},
        {"00_9", "1111111", {}, {}},
    };
    CTalonesCtrl ctrl;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entidad) + " / " + c.num);
        // ExisteDocumento answers the description of the remittance that holds the duplicate, or
        // an empty string.
        EXPECT_EQ(ctrl.ExisteDocumento(QString::fromUtf8(c.entidad), QString::fromUtf8(c.num), c.excluido), c.esperado);
    }

    // Entity and number are trimmed first, so " 0049 " and "1111111 " still find the document.
    const auto propia = ctrl.ComprobarDocumentoDuplicado(QStringLiteral(" 0049 "), QStringLiteral("1111111 "), 0, kEmpresa);
    ASSERT_TRUE(propia);
    EXPECT_EQ(propia->texto, QString::fromUtf8("El Número de Documento 1111111 ya existe para la Entidad 0049, en la remesa "
                                               "Remesa propia.\r\n Debe borrarlo de dicha remesa si quiere volver a presentarlo."));
    // campo names the entry box the window should focus.
    EXPECT_EQ(propia->campo, QStringLiteral("txtNumDoc"));
    const auto ajena = ctrl.ComprobarDocumentoDuplicado(QStringLiteral("0049"), QStringLiteral("2222222"), 0, kEmpresa);
    ASSERT_TRUE(ajena);
    // For another company's remittance the message does not name it and says only that it belongs
    // to another company.
    EXPECT_FALSE(ajena->texto.contains(QStringLiteral("Remesa ajena")));
    EXPECT_TRUE(ajena->texto.contains(QStringLiteral("en una remesa de otra empresa.")));
    // Passing the document's own key leaves it out, so re-saving a stored document does not report
    // itself.
    EXPECT_FALSE(ctrl.ComprobarDocumentoDuplicado(QStringLiteral("0049"), QStringLiteral("1111111"), propio, kEmpresa));
    // No match answers an empty optional; the quote and "%" are again taken literally.
    EXPECT_FALSE(ctrl.ComprobarDocumentoDuplicado(QStringLiteral("'%"), QStringLiteral("1111111"), 0, kEmpresa));
}

// --- Send-file query and deletions --------------------------------------------------------------------

TEST_F(TalonesTest, ExportQueryReturnsTheRemittancesDocumentsWithClientAndAccountByIdAndNothingElse) {
    Cliente("C1", "Uno", "RC1");
    Cuenta(1, kCuenta, "C1");
    // The account's client code has no Clientes row.
    Cuenta(2, kCuentaOtra, "SINFICHA");  // account without client row
    // Document 9 fills every column; it is the only one given references below.
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe, RefTal,"
         " NumDoc, ChkDoc, Estado) VALUES (9, 1, 1, '8200', '1', '2027-02-01', 'N', 1234.5, 'R12', '0000009', '2', 2)");
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Importe, Estado) VALUES (4, 1, 1, '0000004', 7, 1)");
    // Account key 0 and NULL both mean "no account".
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Estado) VALUES (5, 1, 0, '0000005', 1)");
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Estado) VALUES (6, 1, NULL, '0000006', 1)");
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Estado) VALUES (7, 1, 2, '0000007', 1)");
    // Document 8 is in remittance 2 and must not be returned.
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Estado) VALUES (8, 2, 1, '0000008', 1)");

    RecordsetPtr rs = CTalonesDB().GetTalonesBenefRemesaExport(1);
    // Twenty columns, with their names and order fixed here.
    const QStringList columnas{"RefCli", "NumDoc", "CheckNumDoc", "CuentaAdeudo", "IBAN", "TipoDoc", "CheckTipoDoc",
                               "Importe", "FecVto", "Referencia12", "NombreCli", "Telefono", "Movil", "Email",
                               "IdCliente", "IdTalon", "IdRemesa", "IdCuenta", "Estado", "IndCobroTimbre"};
    ASSERT_EQ(rs->FieldCount(), columnas.size());
    for (int i = 0; i < columnas.size(); ++i) EXPECT_EQ(rs->FieldName(i), columnas[i]);

    // The send file's reading: every document of the remittance, those without account (5 and
    // 6) or whose account has no client (7) saying so, a row for each reference (by position, a
    // Null position first and ties as stored), with the values the records take.
    Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (9, 2, 'P2')");
    Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Importe) VALUES (9, NULL, 'N1', -7.25)");
    Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (9, 1, 'P1')");
    Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (9, NULL, 'N2')");
    struct Leida {
        double talon;
        bool primera, conReferencia, conCuenta, conCliente;
        QByteArray numFact;
        std::optional<qint64> importeReferencia;
    };
    QList<Leida> filas;
    // The callback runs once per row. A document without references gives one row, and a document
    // with references gives one row per reference.
    CTalonesDB().ParaCadaFilaExportacion(1, [&](const FilaExportacion& f) {
        filas.append({f.IdTalon(), f.Primera(), f.ConReferencia(), f.ConCuenta(), f.ConCliente(),
                      f.Texto(FilaExportacion::NumFact).toByteArray(), f.ImporteReferencia()});
        // An account without a client row still supplies its account number.
        if (f.IdTalon() == 7) EXPECT_EQ(f.Texto(FilaExportacion::CuentaAdeudo), kCuentaOtra.toUtf8());
        if (f.IdTalon() >= 5 && f.IdTalon() <= 7) {
            EXPECT_TRUE(f.Texto(FilaExportacion::IdCliente).isEmpty());
            return;
        }
        if (f.IdTalon() == 4) {
            // The stored 7 reads as 700 cents, and the NULL due date as an invalid QDate.
            EXPECT_EQ(f.ImporteCentimos(), 700);
            EXPECT_EQ(f.Texto(FilaExportacion::NumDoc), "0000004");
            EXPECT_TRUE(f.Texto(FilaExportacion::TipoDoc).isEmpty());
            EXPECT_FALSE(f.FecVto().isValid());
            return;
        }
        using F = FilaExportacion;
        EXPECT_EQ(f.Texto(F::CuentaAdeudo), kCuenta.toUtf8());
        EXPECT_EQ(f.Texto(F::IBAN), "ES12");
        EXPECT_EQ(f.Texto(F::TipoDoc), "8200");
        EXPECT_EQ(f.Texto(F::CheckTipoDoc), "1");
        EXPECT_EQ(f.Texto(F::NumDoc), "0000009");
        EXPECT_EQ(f.Texto(F::CheckNumDoc), "2");
        EXPECT_EQ(f.ImporteCentimos(), 123450);
        EXPECT_EQ(f.FecVto(), QDate(2027, 2, 1));
        EXPECT_EQ(f.Texto(F::Referencia12), "R12");
        EXPECT_EQ(f.Texto(F::NombreCli), "Uno");
        EXPECT_EQ(f.Texto(F::Telefono), "912345678");
        EXPECT_TRUE(f.Texto(F::Movil).isEmpty());
        EXPECT_EQ(f.Texto(F::IdCliente), "C1");
        EXPECT_EQ(f.Estado(), 2);  // not filtered: the generation writes only the active ones
        EXPECT_EQ(f.Texto(F::IndCobroTimbre), "N");
    });
    // Eight rows: documents 4, 5, 6 and 7 with one row each, plus four reference rows for document
    // 9. Document 8 is excluded.
    ASSERT_EQ(filas.size(), 8);
    const struct {
        double talon;
        bool conCuenta, conCliente;
    } documentos[] = {{4, true, true}, {5, false, false}, {6, false, false}, {7, true, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i].talon, documentos[i].talon);
        EXPECT_TRUE(filas[i].primera);
        EXPECT_FALSE(filas[i].conReferencia);
        EXPECT_EQ(filas[i].conCuenta, documentos[i].conCuenta);
        EXPECT_EQ(filas[i].conCliente, documentos[i].conCliente);
    }
    const char* orden[] = {"N1", "N2", "P1", "P2"};
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(filas[i].talon, 9.0);
        // Only the first row of document 9 is marked first; all four of its rows carry account and
        // client.
        EXPECT_EQ(filas[i].primera, i == 4);
        EXPECT_TRUE(filas[i].conReferencia);
        EXPECT_TRUE(filas[i].conCuenta && filas[i].conCliente);
        EXPECT_EQ(filas[i].numFact, orden[i - 4]);
    }
    // The reference amount -7.25 reads as -725 cents; a NULL amount gives no value.
    EXPECT_EQ(filas[4].importeReferencia, -725);
    EXPECT_FALSE(filas[5].importeReferencia);
}

// The reading takes a document's amount as its text with two decimals, as the engine writes
// it: for amounts that are not whole cents too (the engine's rounding, not the C library's).
TEST_F(TalonesTest, ExportReadingTakesTheAmountAsTheEnginesTextWithTwoDecimals) {
    Cliente("C1", "Uno");
    Cuenta(1, kCuenta, "C1");
    // The values include amounts just either side of half a cent, large magnitudes, text that is
    // not a number, and negative zero. Each one checks that the reading rounds the way the engine
    // prints, not the way the C library would.
    const QVariant importes[] = {7,    1234.5, 0.125,  1.005,        2.675, -3.335, 12345678.905, 99999999999.99,
                                 1e15, -0.001, 1e300,  QString("12abc"), QString("x"), 0.0,   -0.0};
    double id = 0;
    for (const QVariant& importe : importes)
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Importe, Estado) VALUES (?, 1, 1, '1', ?, 1)",
             {++id, importe});
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Importe, Estado) VALUES (?, 1, 1, '1', NULL, 1)",
         {++id});
    int leidas = 0;
    CTalonesDB().ParaCadaFilaExportacion(1, [&](const FilaExportacion& f) {
        ++leidas;
        // The expected value is the engine's own printf('%.2f') of the stored value. For a NULL
        // amount the query yields no row and the variant is invalid.
        const QVariant texto = Valor("SELECT printf('%.2f', Importe) FROM Talones WHERE Importe IS NOT NULL AND IdTalon = ?",
                                     {f.IdTalon()});
        SCOPED_TRACE(texto.toString().toStdString());
        if (!texto.isValid()) {
            // A NULL amount gives no cents.
            EXPECT_FALSE(f.ImporteCentimos());
            return;
        }
        try {
            // The engine's text is converted with ACentimos. Whatever that does, too large values
            // included, the reading must do the same.
            const qint64 esperado = ACentimos(texto.toString().toDouble());
            EXPECT_EQ(f.ImporteCentimos(), esperado);
        } catch (const AppError&) {
            EXPECT_THROW(f.ImporteCentimos(), AppError);  // too large for cents either way
        }
    });
    // Every row is read, the NULL one too: fifteen values plus one.
    EXPECT_EQ(leidas, int(std::size(importes)) + 1);
}

TEST_F(TalonesTest, DeletionsTakeLogRowsReferencesAndDocumentTogether) {
    const double a = Insertar(Doc(1, 1, "1"));
    const double b = Insertar(Doc(1, 2, "2"));
    const double c = Insertar(Doc(2, 1, "3"));
    // Each document gets two references and one import log row.
    for (double id : {a, b, c}) {
        Ref(id, 1, "F");
        Ref(id, 2, "G");
        Exec("INSERT INTO LogImportaciones (idTalon, Descripcion) VALUES (?, 'aviso')", {id});
    }
    // Document c belongs to remittance 2, so deleting it under remittance 1 is refused and its
    // references stay.
    EXPECT_EQ(CTalonesCtrl().DeleteTalon(c, 1), kTalonNoExiste);  // a document of remittance 2
    EXPECT_EQ(N("SELECT count(*) FROM Multireferencia WHERE IdTalon = ?", {c}), 2);
    EXPECT_EQ(CTalonesCtrl().DeleteTalon(a, 1), 0);
    EXPECT_EQ(N("SELECT count(*) FROM Talones WHERE IdTalon = ?", {a}), 0);
    EXPECT_EQ(N("SELECT count(*) FROM Multireferencia WHERE IdTalon = ?", {a}), 0);
    EXPECT_EQ(N("SELECT count(*) FROM LogImportaciones WHERE idTalon = ?", {a}), 0);
    // Six references minus the two of a leave four.
    EXPECT_EQ(Filas("Multireferencia"), 4);

    // A delete that fails half-way leaves everything in place.
    Exec("CREATE TEMP TRIGGER noBorrar BEFORE DELETE ON main.Talones BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    EXPECT_THROW(CTalonesCtrl().DeleteTalon(b, 1), AppError);
    // A remittance-wide delete fails the same way and also leaves everything.
    EXPECT_THROW(CTalonesDB().DeleteTalonesRemesa(2), AppError);
    EXPECT_EQ(Filas("Multireferencia"), 4);
    // The log rows of b and c are both still there.
    EXPECT_EQ(Filas("LogImportaciones"), 2);
    Exec("DROP TRIGGER noBorrar");

    // Deleting remittance 2 removes c with its two references and its log row.
    EXPECT_TRUE(CTalonesDB().DeleteTalonesRemesa(2));
    EXPECT_EQ(Filas("Talones"), 1);
    EXPECT_EQ(Filas("Multireferencia"), 2);
    EXPECT_EQ(Filas("LogImportaciones"), 1);
    // A remittance with no documents still answers true.
    EXPECT_TRUE(CTalonesDB().DeleteTalonesRemesa(77));
    // Deleting by account removes b, the only document left, which uses account 2.
    EXPECT_TRUE(CTalonesDB().DeleteTalonesCuenta(2));
    EXPECT_EQ(Filas("Talones"), 0);
    EXPECT_EQ(Filas("Multireferencia") + Filas("LogImportaciones"), 0);
}

// --- References --------------------------------------------------------------------------------------

TEST_F(TalonesTest, ReferencesByPositionAndImportedOnesAtTheNextFreePosition) {
    CTalonesDB s;
    // A document without references answers 0 for both the count and the highest position.
    EXPECT_EQ(s.TieneReferencias(1), 0);
    EXPECT_EQ(s.GetMaxPosicion(1), 0.0);
    Referencia r;
    r.numFact = QStringLiteral("");  // empty, not null: kept as empty text on import
    r.importeCentimos = 1250;
    // An imported reference goes to the highest position plus one, which is 1 at first.
    EXPECT_TRUE(s.UpdateReferenciasTalonImport(1, r));
    Ref(1, 2, "B");
    // The last argument gives a NULL amount.
    Ref(1, 5, "E", QVariant());
    // With positions 1, 2 and 5 taken, the import goes to 6, after the highest position, not into
    // the gap at 3.
    EXPECT_TRUE(s.UpdateReferenciasTalonImport(1, r));
    EXPECT_EQ(NumsFact(1), (QStringList{"1:", "2:B", "5:E", "6:"}));
    // The imported empty invoice number is stored as empty text and the concept as NULL.
    EXPECT_EQ(Valor("SELECT typeof(NumFact) || typeof(Concepto) FROM Multireferencia WHERE IdTalon = 1 AND Posicion = 1").toString(),
              QStringLiteral("textnull"));
    EXPECT_EQ(s.GetMultireferenciasTalon(1, 2)->Text(QStringLiteral("NumFact")), QStringLiteral("B"));
    // A missing position answers an empty recordset, not a null pointer.
    EXPECT_TRUE(s.GetMultireferenciasTalon(1, 3)->IsEOF());

    // The reference grid: amounts "#,##0.00", empty when Null.
    const QList<FilaReferencia> grid = CTalonesCtrl().GetMultiReferencias(1);
    ASSERT_EQ(grid.size(), 4);
    EXPECT_EQ(grid[0].importe, QStringLiteral("12,50"));
    // The NULL amount at position 5 shows as an empty string.
    EXPECT_EQ(grid[2].importe, QString());
    // A document without references gives an empty grid.
    EXPECT_TRUE(CTalonesCtrl().GetMultiReferencias(2).isEmpty());
}

TEST_F(TalonesTest, SavingReferencesRenumbersThemFromOneInGridOrderAndAnEmptyGridDeletesThem) {
    Ref(1, 2, "viejo2");
    Ref(1, 5, "viejo5");
    Ref(1, 9, "viejo9");
    CTalonesCtrl ctrl;
    // Grid rows hold the invoice number, concept and amount as typed, with the locale's
    // separators, such as "1.000,5".
    const QList<FilaReferencia> filas{{QStringLiteral("C"), QStringLiteral("x"), QStringLiteral("1.000,5")},
                                      {QString(), QString(), QString()},
                                      {QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("12,5")}};
    // The old positions 2, 5 and 9 are replaced by 1 to 3 in grid order. The all-empty row keeps
    // its place.
    EXPECT_EQ(ctrl.UpdateReferenciasTalon(1, filas), 0);
    EXPECT_EQ(NumsFact(1), (QStringList{"1:C", "2:", "3:A"}));
    // "1.000,5" becomes 1000.5 and "12,5" becomes 12.5; an empty amount is stored as NULL.
    EXPECT_EQ(Valor("SELECT group_concat(ifnull(Importe, 'null'), ' ') FROM Multireferencia WHERE IdTalon = 1").toString(),
              QStringLiteral("1000.5 null 12.5"));
    // Unlike the import path, empty grid texts are stored as NULL.
    EXPECT_EQ(N("SELECT count(*) FROM Multireferencia WHERE IdTalon = 1 AND NumFact IS NULL AND Concepto IS NULL"), 1);

    // A bad amount changes nothing and answers the error's number.
    EXPECT_EQ(ctrl.UpdateReferenciasTalon(1, {{QStringLiteral("Z"), {}, QStringLiteral("abc")}}), 13);
    // The refused save left the previous three references untouched.
    EXPECT_EQ(NumsFact(1), (QStringList{"1:C", "2:", "3:A"}));

    // An empty grid deletes every reference and answers 0.
    EXPECT_EQ(ctrl.UpdateReferenciasTalon(1, {}), 0);
    EXPECT_TRUE(NumsFact(1).isEmpty());
}

// --- Saving from the entry window -----------------------------------------------------------------------

TEST_F(TalonesTest, TheRecordFollowsTheCodeFamily) {
    struct Caso {
        const char* codigo;
        bool portador, otros;
        bool conFecha;
        const char* cobro;
    };
    // Each case is a document code with the bearer and other options, whether the due date is
    // kept, and the expected collection mark. Only 4200 drops the date. Codes starting 9 with
    // bearer give "N", 8200 and 8300 with others give "S", and the rest give an empty mark.
    const Caso casos[] = {
        {"4200", true, false, false, ""}, {"7700", true, false, true, ""},  {"8200", false, false, true, ""},
        {"8200", false, true, true, "S"}, {"9000", true, false, true, "N"}, {"9100", true, true, true, "N"},
        {"8300", false, true, true, "S"},
    };
    CTalonesCtrl ctrl;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        DatosTalonEntrada d = Entrada();
        d.codDoc = QString::fromUtf8(c.codigo);
        d.alPortador = c.portador;
        d.otros = c.otros;
        const Talon t = ctrl.ConstruirColTalon(d);
        EXPECT_EQ(t.fechaVto, c.conFecha ? d.fecha : QDate());
        EXPECT_EQ(t.cobroTimbre, QString::fromUtf8(c.cobro));
    }
    DatosTalonEntrada d = Entrada();
    // A key of zero or below means a new document, built with key 0.
    for (const double id : {0.0, -3.0}) {
        d.codTalon = id;
        EXPECT_EQ(ctrl.ConstruirColTalon(d).id, 0.0);
    }
    d.codTalon = 12;
    EXPECT_EQ(ctrl.ConstruirColTalon(d).id, 12.0);
    // The default entry amount and "1234,56" both give 123456 cents.
    EXPECT_EQ(ctrl.ConstruirColTalon(d).importeCentimos, 123456);
    d.importe = QStringLiteral("1234,56");
    EXPECT_EQ(ctrl.ConstruirColTalon(d).importeCentimos, 123456);
    d.importe.clear();
    // An empty amount box gives no amount at all rather than zero.
    EXPECT_FALSE(ctrl.ConstruirColTalon(d).importeCentimos.has_value());
    // The built record is in state 1.
    EXPECT_EQ(ctrl.ConstruirColTalon(d).estado, 1);
}

TEST_F(TalonesTest, ANewDocumentIsSavedWithItsClientAccountIbanAndReferences) {
    CTalonesCtrl ctrl;
    // One save writes the client, the account, the document and its references.
    const ResultadoGrabarTalon r = ctrl.GrabarTalon(Entrada());
    ASSERT_TRUE(r.Grabado());
    // In an empty store the first document gets key 1.
    EXPECT_EQ(r.idTalon, 1.0);
    EXPECT_EQ(Valor("SELECT Nombre FROM Clientes WHERE IdCliente = 'CLI1'").toString(), QStringLiteral("Perez"));
    // The account row ties the client key to the account number and IBAN taken from the boxes.
    EXPECT_EQ(Valor("SELECT IdCliente || ' ' || Cuenta || ' ' || IBAN FROM Cuentas_Cliente").toString(),
              QStringLiteral("CLI1 ") + kCuenta + QStringLiteral(" ES76"));
    const auto t = CTalonesDB().LeerTalon(1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->idCuentaCliente, 1.0);
    EXPECT_EQ(t->importeCentimos, 123456);
    EXPECT_EQ(t->estado, 1);
    // The entry's two references are stored at positions 1 and 2.
    EXPECT_EQ(NumsFact(1), (QStringList{"1:F1", "2:F2"}));

    // The generic client is stored without data under its one key.
    DatosTalonEntrada g = EntradaOtraCuenta();
    // The generic client typed in lower case, with an accent and a trailing space, is stored under
    // the key GENERICO with a NULL name.
    g.claveCli = QString::fromUtf8("genérico ");
    const ResultadoGrabarTalon rg = ctrl.GrabarTalon(g);
    ASSERT_TRUE(rg.Grabado());
    EXPECT_EQ(Valor("SELECT IdCliente || '/' || ifnull(Nombre, 'null') FROM Clientes WHERE IdCliente = 'GENERICO'").toString(),
              QStringLiteral("GENERICO/null"));
    // The document's account belongs to that generic client.
    EXPECT_EQ(Valor("SELECT C.IdCliente FROM Talones T JOIN Cuentas_Cliente C ON C.IdCuentaCliente = T.IdCuentaCliente"
                    " WHERE T.IdTalon = ?", {rg.idTalon}).toString(),
              QStringLiteral("GENERICO"));
}

TEST_F(TalonesTest, AnAccountHeldByAnotherClientMovesWithItsDocumentsAndKeepsItsId) {
    Cliente("OTRO", "Otro");
    // Account 5 has the entry's account number, belongs to OTRO and has a NULL IBAN.
    Cuenta(5, kCuenta, "OTRO", QVariant());
    // A document of another remittance already uses account 5.
    const double viejo = Insertar(Doc(2, 5, "0000001"));
    DatosTalonEntrada e = Entrada();
    e.titularCuenta = QStringLiteral("otro");  // the clerk agreed to take it from its holder
    const ResultadoGrabarTalon r = CTalonesCtrl().GrabarTalon(e);
    ASSERT_TRUE(r.Grabado());
    // No second account row is made: row 5 moves to CLI1 and takes the entry's IBAN.
    EXPECT_EQ(Filas("Cuentas_Cliente"), 1);
    EXPECT_EQ(Valor("SELECT IdCliente || ' ' || IBAN FROM Cuentas_Cliente WHERE IdCuentaCliente = 5").toString(),
              QStringLiteral("CLI1 ES76"));
    EXPECT_EQ(CTalonesDB().LeerTalon(r.idTalon)->idCuentaCliente, 5.0);
    // The older document now reports CLI1, because a document's client comes through its account.
    RecordsetPtr rc = CTalonesDB().GetDatosClienteTalon(viejo);
    EXPECT_EQ(rc->Text(QStringLiteral("CodCliente")), QStringLiteral("CLI1"));

    // Saved again: the account is already the client's; nothing is added, the IBAN rewritten.
    DatosTalonEntrada d = Entrada();
    d.codTalon = r.idTalon;
    d.iban = QStringLiteral("ES99");
    ASSERT_TRUE(CTalonesCtrl().GrabarTalon(d).Grabado());
    EXPECT_EQ(Filas("Cuentas_Cliente"), 1);
    EXPECT_EQ(Valor("SELECT IBAN FROM Cuentas_Cliente").toString(), QStringLiteral("ES99"));

    // The client key compares without case: the same client, nothing moves.
    d.claveCli = QStringLiteral("cli1");
    ASSERT_TRUE(CTalonesCtrl().GrabarTalon(d).Grabado());
    EXPECT_EQ(Valor("SELECT group_concat(IdCliente) FROM Cuentas_Cliente").toString(), QStringLiteral("CLI1"));
    // The clients are OTRO and CLI1; "cli1" added no third client.
    EXPECT_EQ(Filas("Clientes"), 2);
}


TEST_F(TalonesTest, AnAccountRowWithNoClientIsNotTakenOverAndTheSaveIsRefusedWritingNothing) {
    // Only an account another client holds moves; a row without a holder is no client's.
    Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (9, ?, NULL, 'ES12')", {kCuenta});
    const ResultadoGrabarTalon r = CTalonesCtrl().GrabarTalon(Entrada());
    ASSERT_FALSE(r.Grabado());
    // The save is refused with this text and rolls back the client it had written.
    EXPECT_EQ(r.rechazo->texto,
              QString::fromUtf8("No se ha podido obtener la cuenta del cliente. El documento no se ha grabado."));
    EXPECT_EQ(Filas("Clientes") + Filas("Talones") + Filas("Multireferencia"), 0);
    // The holderless row keeps its NULL client and its IBAN.
    EXPECT_EQ(Valor("SELECT ifnull(IdCliente, 'null') || ' ' || IBAN FROM Cuentas_Cliente").toString(),
              QStringLiteral("null ES12"));
    // GrabarTalon shows nothing itself; the refusal is returned to the caller.
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(TalonesTest, EditingAStoredDocumentRewritesItActiveAndKeepsReferencesThePanelNeverLoaded) {
    CTalonesCtrl ctrl;
    DatosTalonEntrada d = Entrada();
    // Three references with amounts 1, 2 and 3.
    d.referencias = {{QStringLiteral("F1"), QStringLiteral("a"), QStringLiteral("1")},
                     {QStringLiteral("F2"), QStringLiteral("b"), QStringLiteral("2")},
                     {QStringLiteral("F3"), QStringLiteral("c"), QStringLiteral("3")}};
    const double id = ctrl.GrabarTalon(d).idTalon;
    ASSERT_EQ(id, 1.0);
    // The stored document is set to state 2 before it is edited.
    CTalonesDB().UpdateEstadoTalon(2, id, 1);

    // The window shows the first reference in its boxes; the panel is never opened.
    DatosTalonEntrada e = Entrada();
    e.codTalon = 1;
    e.referencias = {{QStringLiteral("F1b"), QStringLiteral("a"), QStringLiteral("1")}};
    // The panel never loaded the references, so only the first one comes from the boxes.
    e.referenciasCargadas = false;
    e.importe = QStringLiteral("5");
    ASSERT_TRUE(ctrl.GrabarTalon(e).Grabado());
    EXPECT_EQ(Filas("Talones"), 1);
    // The edit writes state 1 again, since every built record carries state 1.
    EXPECT_EQ(N("SELECT Estado FROM Talones"), 1);
    // The amount "5" is stored as 500 cents.
    EXPECT_EQ(CTalonesDB().GetImporteTalones(id), 500);
    // Only position 1 is replaced; positions 2 and 3 stay as stored.
    EXPECT_EQ(NumsFact(id), (QStringList{"1:F1b", "2:F2", "3:F3"}));

    // Boxes emptied (the grid lost its first row): the first reference goes, the rest move up.
    e.referencias.clear();
    ASSERT_TRUE(ctrl.GrabarTalon(e).Grabado());
    // The former positions 2 and 3 become 1 and 2.
    EXPECT_EQ(NumsFact(id), (QStringList{"1:F2", "2:F3"}));

    // Once the panel has loaded them, the grid is the whole list.
    e.referenciasCargadas = true;
    e.referencias = {{QStringLiteral("solo"), {}, {}}};
    ASSERT_TRUE(ctrl.GrabarTalon(e).Grabado());
    // With the references loaded, the grid replaces the whole list.
    EXPECT_EQ(NumsFact(id), (QStringList{"1:solo"}));

    // A document another user deleted meanwhile is not taken for saved.
    Exec("DELETE FROM Talones");
    // The edit finds no document row and is reported as not saved.
    const ResultadoGrabarTalon r = ctrl.GrabarTalon(e);
    ASSERT_FALSE(r.Grabado());
    EXPECT_EQ(Filas("Multireferencia"), 1);  // untouched
}

TEST_F(TalonesTest, ASaveThatFailsOrGivesUpHalfWayLeavesNothing) {
    CTalonesCtrl ctrl;
    // An error at the references, after client, account and document were written.
    Exec("CREATE TEMP TRIGGER falla BEFORE INSERT ON main.Multireferencia BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    EXPECT_THROW(ctrl.GrabarTalon(Entrada()), AppError);
    EXPECT_EQ(Filas("Clientes") + Filas("Cuentas_Cliente") + Filas("Talones") + Filas("Multireferencia"), 0);
    Exec("DROP TRIGGER falla");

    // Every key refused: the overlap message as a refusal, and nothing written.
    Exec("CREATE TEMP TRIGGER ocupado BEFORE INSERT ON main.Talones BEGIN SELECT RAISE(IGNORE); END");
    const ResultadoGrabarTalon r = ctrl.GrabarTalon(Entrada());
    ASSERT_FALSE(r.Grabado());
    EXPECT_EQ(r.rechazo->texto, kMsgTalonSolapamiento);
    EXPECT_EQ(r.rechazo->titulo, QStringLiteral("Grabar Talones"));
    // Giving up answers key 0, and the client and account written earlier are undone.
    EXPECT_EQ(r.idTalon, 0.0);
    EXPECT_EQ(Filas("Clientes") + Filas("Cuentas_Cliente") + Filas("Talones") + Filas("Multireferencia"), 0);
    Exec("DROP TRIGGER ocupado");

    // The account could not be written: the document is not stored without it.
    Exec("CREATE TEMP TRIGGER sinCuenta BEFORE INSERT ON main.Cuentas_Cliente BEGIN SELECT RAISE(IGNORE); END");
    const ResultadoGrabarTalon rc = ctrl.GrabarTalon(Entrada());
    ASSERT_FALSE(rc.Grabado());
    EXPECT_EQ(rc.rechazo->titulo, QStringLiteral("Grabar Cuentas de Clientes"));
    EXPECT_EQ(Filas("Clientes") + Filas("Talones"), 0);
    Exec("DROP TRIGGER sinCuenta");

    DatosTalonEntrada sin = Entrada();
    // With every account part empty, the save is refused and writes nothing.
    sin.entidad = sin.oficina = sin.dc = sin.numCuenta = QString();
    EXPECT_FALSE(ctrl.GrabarTalon(sin).Grabado());
    EXPECT_EQ(Filas("Clientes") + Filas("Talones"), 0);
    // None of these failures showed a message itself.
    EXPECT_TRUE(msgs.shown.isEmpty());
}






// --- Document grid -------------------------------------------------------------------------------------

TEST_F(TalonesTest, GridRowsShowStatePictureClientDottedAccountAmountAndDueDate) {
    Cliente("C1", "Perez");
    Cuenta(1, kCuenta, "C1");
    // A seven-digit account whose client code has no Clientes row.
    Cuenta(2, QStringLiteral("0049150"), "NADIE");
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe, NumDoc, Estado)"
         " VALUES (1, 1, 1, '8200', '2024-03-05', 1234.5, '0000001', 1)");
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, Importe, NumDoc, Estado)"
         " VALUES (2, 1, 0, '4200', NULL, '0000002', 2)");
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, Importe, NumDoc, Estado)"
         " VALUES (3, 1, 2, '4200', -1234567.891, '0000003', 3)");
    // No code, no number, no account, and state 7, which is not a known state.
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, Importe, Estado) VALUES (4, 1, NULL, 0, 7)");

    QList<FilaTalonLista> filas;
    // LoadSprTalones fills the list and answers 0 on success.
    EXPECT_EQ(CTalonesCtrl().LoadSprTalones(filas, 1), 0);
    ASSERT_EQ(filas.size(), 4);
    // State 1 shows the active picture, state 2 the deactivated picture, and both 3 and 7 the
    // other picture.
    EXPECT_EQ(filas[0].imagen, ImagenTalon::Activo);
    EXPECT_EQ(filas[1].imagen, ImagenTalon::Desactivado);
    EXPECT_EQ(filas[2].imagen, ImagenTalon::Otro);
    EXPECT_EQ(filas[3].imagen, ImagenTalon::Otro);
    EXPECT_EQ(filas[0].cliente, QStringLiteral("Perez"));
    // The twenty digits are split 4-4-2-10 with middle dots.
    EXPECT_EQ(filas[0].cuenta, QString::fromUtf8("0049\u00B71500\u00B705\u00B71234567892"));
    // 1234.5 shows as "1.234,50"; the ISO date shows as dd/MM/yyyy.
    EXPECT_EQ(filas[0].importe, QStringLiteral("1.234,50"));
    EXPECT_EQ(filas[0].fechaVto, QStringLiteral("05/03/2024"));
    EXPECT_EQ(filas[0].idTalon, 1.0);
    EXPECT_EQ(filas[0].numDoc, QStringLiteral("0000001"));
    EXPECT_EQ(filas[0].codDoc, QStringLiteral("8200"));
    // With account 0 the client and account are empty, and a NULL amount and date show as empty
    // strings.
    EXPECT_EQ(filas[1].cliente, QString());
    EXPECT_EQ(filas[1].cuenta, QString());
    EXPECT_EQ(filas[1].importe, QString());
    EXPECT_EQ(filas[1].fechaVto, QString());
    // "0049150" splits into "0049", "150" and two empty parts, so all three dots remain.
    EXPECT_EQ(filas[2].cuenta, QString::fromUtf8("0049\u00B7150\u00B7\u00B7"));  // short text: the dots stand
    EXPECT_EQ(filas[2].cliente, QString());
    // -1234567.891 rounds to two decimals as "-1.234.567,89".
    EXPECT_EQ(filas[2].importe, QStringLiteral("-1.234.567,89"));
    // A zero amount shows "0,00"; only NULL shows empty.
    EXPECT_EQ(filas[3].importe, QStringLiteral("0,00"));
    // The load leaves the busy depth at zero, so each busy mark it raised is lowered again.
    EXPECT_EQ(msgs.busyDepth, 0);

    {
        // In the English locale the separators follow the locale, and the date follows the global
        // format gstrFormatoFecha.
        LocalePorDefecto ingles(kIngles);
        gstrFormatoFecha = QStringLiteral("mm/dd/yyyy");
        const QList<FilaTalonLista> en = CTalonesCtrl().DatosSprTalones(1);
        EXPECT_EQ(en[0].importe, QStringLiteral("1,234.50"));
        EXPECT_EQ(en[0].fechaVto, QStringLiteral("03/05/2024"));
    }
    // An unknown remittance gives an empty list.
    EXPECT_TRUE(CTalonesCtrl().DatosSprTalones(42).isEmpty());
}

// --- Showing a stored document --------------------------------------------------------------------------

TEST_F(TalonesTest, AStoredDocumentIsShownWithItsAccountDateNoteTypeFirstReferenceAndClient) {
    Cliente("C1", "Perez", "RC");
    Cuenta(1, kCuenta, "C1");
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe, NumDoc, ChkDoc, Estado)"
         " VALUES (1, 1, 1, '8200', '7', '2027-01-15', 'S', 1234.5, '0000001', '4', 1)");
    Ref(1, 3, "tercera");
    Ref(1, 2, "segunda", 12.5);
    CTalonesCtrl ctrl;
    // The arguments are the key, the remittance, a type string and the company. The answer is an
    // optional view of the window's boxes.
    auto v = ctrl.MostrarTalon(1, 1, QStringLiteral("OET"), kEmpresa);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->codTalon, QStringLiteral("1"));
    EXPECT_EQ(v->entidad + v->oficina + v->dc + v->numCuenta, kCuenta);
    // The account splits 4-4-2-10, so the control digits are "05".
    EXPECT_EQ(v->dc, QStringLiteral("05"));
    EXPECT_EQ(v->importe, QStringLiteral("1.234,50"));
    // The amount in words is in Spanish, euros and cents.
    EXPECT_EQ(v->importeLetra, QString::fromUtf8("MIL DOSCIENTOS TREINTA Y CUATRO EUROS CON CINCUENTA CÉNTIMOS"));
    // The payee line is the session company's name.
    EXPECT_EQ(v->pagueseA, QStringLiteral("Empresa Uno"));
    EXPECT_EQ(v->codDoc, QStringLiteral("8200"));
    EXPECT_EQ(v->chkCodDoc, QStringLiteral("7"));
    EXPECT_EQ(v->numDoc + v->chkDocumento, QStringLiteral("00000014"));
    EXPECT_EQ(v->fecha, QDate(2027, 1, 15));
    // A stored due date hides the cover over the date.
    EXPECT_FALSE(v->tapaFechaVisible);
    // Mark 'S' sets the others option, not bearer.
    EXPECT_TRUE(v->otros);
    EXPECT_FALSE(v->alPortador);
    EXPECT_TRUE(v->opcionesHabilitadas);
    ASSERT_TRUE(v->primeraReferencia);
    // The first reference is the lowest stored position, 2, not the first inserted.
    EXPECT_EQ(v->primeraReferencia->numFact, QStringLiteral("segunda"));
    EXPECT_EQ(v->primeraReferencia->importe, QStringLiteral("12,50"));
    ASSERT_TRUE(v->cliente);
    EXPECT_EQ(v->cliente->codCliente, QStringLiteral("C1"));
    EXPECT_EQ(v->cliente->referencia, QStringLiteral("RC"));
    EXPECT_EQ(v->cliente->telefono, QStringLiteral("912345678"));

    // Without due date: today's date under the visible cover.
    Exec("UPDATE Talones SET FecVto = NULL, IndCobroTimbre = NULL, Importe = NULL");
    v = ctrl.MostrarTalon(1, 1, QStringLiteral("OET"), kEmpresa);
    EXPECT_EQ(v->fecha, QDate(2026, 12, 14));
    EXPECT_TRUE(v->tapaFechaVisible);
    EXPECT_FALSE(v->otros || v->alPortador);
    EXPECT_EQ(v->importe, QString());
    EXPECT_EQ(v->importeLetra, QString());

    // Family 90: uncovered, note type shown, options disabled.
    Exec("UPDATE Talones SET CodDoc = '9000', IndCobroTimbre = 'N'");
    v = ctrl.MostrarTalon(1, 1, QStringLiteral("OET"), kEmpresa);
    EXPECT_FALSE(v->tapaFechaVisible);
    EXPECT_TRUE(v->alPortador);
    EXPECT_FALSE(v->opcionesHabilitadas);

    // A cheque of family 42: disabled picker under the cover, no option.
    Exec("UPDATE Talones SET CodDoc = '4200'");
    v = ctrl.MostrarTalon(1, 1, QStringLiteral("OET"), kEmpresa);
    EXPECT_FALSE(v->fechaHabilitada);
    EXPECT_TRUE(v->tapaFechaVisible);
    EXPECT_FALSE(v->opcionesHabilitadas || v->alPortador || v->otros);

    // Without account (0 or Null): "0999" in the bank's own types, all empty otherwise.
    for (const char* cuenta : {"0", "NULL"}) {
        Exec((std::string("UPDATE Talones SET IdCuentaCliente = ") + cuenta).c_str());
        v = ctrl.MostrarTalon(1, 1, QStringLiteral("QVT"), kEmpresa);
        EXPECT_EQ(v->entidad, QStringLiteral("0999"));
        EXPECT_EQ(v->oficina + v->dc + v->numCuenta, QString());
        EXPECT_EQ(v->descBanco, QStringLiteral("CORVANTA"));
        EXPECT_FALSE(v->cliente);
        v = ctrl.MostrarTalon(1, 1, QStringLiteral("OEN"), kEmpresa);
        EXPECT_EQ(v->entidad, QString());
    }
    // An unknown key, or a key outside the given remittance, gives an empty optional.
    EXPECT_FALSE(ctrl.MostrarTalon(99, 1, QStringLiteral("OET"), kEmpresa));
    EXPECT_FALSE(ctrl.MostrarTalon(1, 2, QStringLiteral("OET"), kEmpresa));  // not a document of remittance 2
}

TEST_F(TalonesTest, LookupsOfAccountsBanksAndImportLog) {
    // An account with a NULL IBAN whose client has no Clientes row.
    Cuenta(1, kCuenta, "C1", QVariant());
    CTalonesCtrl ctrl;
    CTalonesDB s;
    // The bank name is looked up by entity; an unknown entity gives an empty string.
    EXPECT_EQ(ctrl.GetNombreBanco(QStringLiteral("0999")), QStringLiteral("CORVANTA"));
    EXPECT_EQ(ctrl.GetNombreBanco(QStringLiteral("9998")), QString());
    EXPECT_TRUE(ctrl.ExisteCuenta(kCuenta));
    // ExisteCuenta needs the whole number; a shortened number does not match.
    EXPECT_FALSE(ctrl.ExisteCuenta(kCuenta.mid(1)));
    EXPECT_EQ(s.GetCuenta(1), kCuenta);
    EXPECT_EQ(s.GetCuenta(2), QString());
    // A NULL IBAN reads as an empty string.
    EXPECT_EQ(ctrl.GetIBANCuenta(1), QString());
    EXPECT_FALSE(s.TieneLogImport(1));
    const double id = Insertar(Doc(1, std::nullopt, "1"));
    // A document without an account has no client data, and no document uses account 1.
    EXPECT_TRUE(s.GetDatosClienteTalon(id)->IsEOF());
    EXPECT_FALSE(s.blnExisteTalonParaCuenta(1));
    // A valid date is written as the document's due date.
    ctrl.UpdateFechaVtoTalon(QDate(2027, 3, 1), id);
    EXPECT_EQ(s.LeerTalon(id)->fechaVto, QDate(2027, 3, 1));
    // An invalid QDate clears the due date.
    ctrl.UpdateFechaVtoTalon(QDate(), id);
    EXPECT_FALSE(s.LeerTalon(id)->fechaVto.isValid());
    // Setting state 2 on an active document of the right remittance answers 0.
    EXPECT_EQ(ctrl.UpdateEstadoTalon(2, id, 1), 0);
}
