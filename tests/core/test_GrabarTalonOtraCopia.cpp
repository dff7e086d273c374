// Saving a document from the entry window's boxes while another copy of the program changes, at
// the moment the save begins to write, what the save relies on: the remittance, the number at its
// bank, the holder of its account, the stored document and its client as the window read them,
// the remittance's process date. Nothing is written, and the refusal says why.
#include "clients/CClientesDB.h"
#include "support/AntesDeEscribir.h"
#include "support/TalonesPrueba.h"
#include "support/VolcadosPrueba.h"

#include <stdexcept>

// The window asked about the account's holder (or found none to ask about) before the save;
// another copy gives the account to a third client as the save begins to write. The save
// takes it from nobody the clerk was not asked about: it is refused as an overlap with another
// user, nothing is written, and the account stays with the client the other copy gave it to.
TEST_F(TalonesTest, AnAccountAnotherCopyGivesToAThirdClientAsTheSaveBeginsIsNotTakenFromIt) {
    const struct {
        const char* caso;
        const char* titular;     // who held the account when the window asked
        const char* claveCli;    // the client of the boxes
        const char* preguntado;  // the holder the clerk agreed to take it from
    } casos[] = {{"nobody else held it", "CLI1", " CLI1 ", ""},
                 {"taken from its holder", "OTRO", " CLI1 ", "OTRO"},
                 {"kept with its holder", "OTRO", "OTRO", ""}};
    const auto tablas = {"Clientes", "Cuentas_Cliente", "Talones", "Multireferencia"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("DELETE FROM Cuentas_Cliente");
        Exec("DELETE FROM Clientes");
        Cliente("CLI1", "Perez");
        Cliente("OTRO", "Otro");
        Cuenta(5, kCuenta, c.titular);
        DatosTalonEntrada d = Entrada();
        d.claveCli = QString::fromUtf8(c.claveCli);
        d.titularCuenta = QString::fromUtf8(c.preguntado);
        QString esperado;
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(db->Path());
            otra.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('TERCERO', 'Tercero')"));
            otra.Ejecutar(QStringLiteral("UPDATE Cuentas_Cliente SET IdCliente = 'TERCERO' WHERE IdCuentaCliente = 5"));
            esperado = otra.Volcado(tablas);
        });
        const ResultadoGrabarTalon r = CTalonesCtrl().GrabarTalon(d);
        ASSERT_TRUE(otraCopia.Hecho()) << qPrintable(otraCopia.Error());
        ASSERT_FALSE(r.Grabado());
        EXPECT_EQ(r.rechazo->texto, kMsgTalonSolapamiento);
        EXPECT_EQ(r.rechazo->titulo, QStringLiteral("Grabar Talones"));
        EXPECT_EQ(VolcadoTablas(tablas), esperado);
        EXPECT_FALSE(gobjConexion().InTransaction());
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// The window read its remittance when it opened; another copy deletes it (with its documents,
// by the program's cascade) as the save begins to write, when every check made before has
// passed. A document saved then, new or stored, would lie under a key that names nothing and
// never will: nothing is written, the client and its account included, and the refusal says the
// remittance is gone. So too when the key names a remittance of another company or type than the
// window read.
TEST_F(TalonesTest, ADocumentIsStoredOnlyIntoTheRemittanceTheWindowRead) {
    CTalonesCtrl ctrl;
    const struct {
        const char* caso;
        const char* empresa;
        const char* tipo;
        bool borrada;   // another copy deletes the remittance as the save begins to write
        bool guardado;  // the window shows a stored document of the remittance
    } casos[] = {{"another company read", "A87654321", "OET", false, false},
                 {"another type read", "B12345674", "QVT", false, false},
                 {"deleted, a new document", "B12345674", "OET", true, false},
                 {"deleted, the stored document", "B12345674", "OET", true, true}};
    const auto tablas = {"Remesas", "Clientes", "Cuentas_Cliente", "Talones", "Multireferencia"};
    double remesa = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Remesa(++remesa, kEmpresa, "Remesa de la ventana", "OET");
        DatosTalonEntrada d = EntradaOtraCuenta();
        d.remesa = remesa;
        if (c.guardado) {
            DatosTalonEntrada g = Entrada();
            g.remesa = remesa;
            d.codTalon = ctrl.GrabarTalon(g).idTalon;
            ASSERT_GT(d.codTalon, 0.0);
        }
        d.idOrdenanteRemesa = QString::fromUtf8(c.empresa);
        d.tipoRemesa = QString::fromUtf8(c.tipo);
        d.nombreCli = QStringLiteral("Otro nombre");
        QString esperado = VolcadoTablas(tablas);
        std::optional<AntesDeEscribir> otraCopia;
        if (c.borrada)
            otraCopia.emplace([&] {
                OtraCopia otra(db->Path());
                if (!otra.BorrarRemesa(remesa)) throw std::runtime_error("remesa no borrada");
                esperado = otra.Volcado(tablas);
            });
        const ResultadoGrabarTalon r = ctrl.GrabarTalon(d);
        if (otraCopia) EXPECT_TRUE(otraCopia->Hecho()) << qPrintable(otraCopia->Error());
        ASSERT_FALSE(r.Grabado());
        EXPECT_TRUE(r.remesaNoExiste);
        EXPECT_EQ(r.rechazo->texto, QStringLiteral("La remesa no existe."));
        EXPECT_EQ(r.rechazo->titulo, QStringLiteral("Grabar Talones"));
        EXPECT_EQ(VolcadoTablas(tablas), esperado);
        EXPECT_FALSE(gobjConexion().InTransaction());
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// Another copy stores a cheque with the same number at the same bank as the save begins to
// write, after the window's checks found the number free: a new document, or a stored one whose
// number the clerk changed to that one. The save refuses as the duplicate check does, naming the
// remittance, and writes nothing (client, account, document, references).
TEST_F(TalonesTest, ANumberAnotherCopyStoresAsTheSaveBeginsIsRefusedWritingNothing) {
    CTalonesCtrl ctrl;
    const double guardado = ctrl.GrabarTalon(EntradaOtraCuenta()).idTalon;  // number 1111112
    ASSERT_EQ(guardado, 1.0);
    const struct {
        const char* caso;
        double talon;
        const char* numDoc;
    } casos[] = {{"a new document", 0, "1111113"}, {"the stored document, its number changed", guardado, "1111114"}};
    const auto tablas = {"Clientes", "Cuentas_Cliente", "Talones", "Multireferencia"};
    double otro = 50;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DatosTalonEntrada d = EntradaOtraCuenta();
        d.codTalon = c.talon;
        d.numDoc = QString::fromUtf8(c.numDoc);
        d.nombreCli = QStringLiteral("Otro nombre");
        ASSERT_FALSE(ctrl.ComprobarDocumentoDuplicado(d.entidad, d.numDoc, d.codTalon, kEmpresa));
        QString esperado;
        AntesDeEscribir otraCopia([&] {
            // Its cheque on another account at the same bank, in the company's other remittance.
            OtraCopia otra(db->Path());
            ++otro;
            otra.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, NULL)"),
                          {otro, d.entidad + QStringLiteral("0001%1").arg(qint64(otro), 12, 10, QLatin1Char('0'))});
            otra.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Estado)"
                                         " VALUES (?, 3, ?, ?, 1)"),
                          {otro, otro, d.numDoc});
            esperado = otra.Volcado(tablas);
        });
        const ResultadoGrabarTalon r = ctrl.GrabarTalon(d);
        ASSERT_TRUE(otraCopia.Hecho()) << qPrintable(otraCopia.Error());
        ASSERT_FALSE(r.Grabado());
        EXPECT_EQ(r.rechazo->texto, QString::fromUtf8("El Número de Documento ") + d.numDoc +
                                        QStringLiteral(" ya existe para la Entidad 2100, en la remesa Remesa QVT.\r\n"
                                                       " Debe borrarlo de dicha remesa si quiere volver a presentarlo."));
        EXPECT_EQ(r.rechazo->campo, QStringLiteral("txtNumDoc"));
        EXPECT_FALSE(r.remesaNoExiste);
        EXPECT_EQ(VolcadoTablas(tablas), esperado);
        EXPECT_FALSE(gobjConexion().InTransaction());
    }
    EXPECT_EQ(Valor("SELECT NumDoc FROM Talones WHERE IdTalon = ?", {guardado}).toString(), QStringLiteral("1111112"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// The window loaded a stored document (its row, its account's number, its references); another
// copy changes it as the save begins to write: deactivates it or types a new amount into its
// row in the main grid, changes its code and due date or a reference in its own entry window,
// or corrects the number of its account in the client window. The save would write back what
// this window loaded, the document active again: it writes nothing and says so, and the window
// shows the document again. A document loaded deactivated and not changed since is saved active.
TEST_F(TalonesTest, AStoredDocumentAnotherCopyChangesAsTheSaveBeginsIsNotWrittenOver) {
    CTalonesCtrl ctrl;
    const struct {
        const char* caso;
        const char* sql;  // what the other copy does, its one value the document's id (or its account's)
    } casos[] = {
        {"deactivated in the main grid", "UPDATE Talones SET Estado = 2 WHERE IdTalon = ?"},
        {"a new amount typed into its row", "UPDATE Talones SET Importe = 99.99 WHERE IdTalon = ?"},
        {"its code and due date changed", "UPDATE Talones SET CodDoc = '8201', FecVto = '2026-12-20' WHERE IdTalon = ?"},
        {"a reference changed", "UPDATE Multireferencia SET Concepto = 'otro' WHERE Posicion = 2 AND IdTalon = ?"},
        {"a reference added", "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (?, 3, 'F3')"},
        {"its account's number corrected",
         "UPDATE Cuentas_Cliente SET Cuenta = '00491500051234567801' WHERE IdCuentaCliente = ?"},
    };
    const auto tablas = {"Clientes", "Cuentas_Cliente", "Talones", "Multireferencia"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* t : tablas) Exec((std::string("DELETE FROM ") + t).c_str());
        const double id = ctrl.GrabarTalon(Entrada()).idTalon;
        ASSERT_GT(id, 0.0);
        const auto vista = ctrl.MostrarTalon(id, 1, QStringLiteral("OET"), kEmpresa);
        ASSERT_TRUE(vista);
        DatosTalonEntrada d = Entrada();
        d.codTalon = id;
        d.importe = QStringLiteral("5");
        d.referencias = {{QStringLiteral("F1b"), QStringLiteral("a"), QStringLiteral("1")}};
        d.referenciasCargadas = false;
        d.talonLeido = vista->leido;
        QString esperado;
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(db->Path());
            const QString sql = QString::fromUtf8(c.sql);
            const double clave =
                sql.contains(QLatin1String("Cuentas_Cliente")) ? *vista->leido.talon.idCuentaCliente : id;
            if (otra.Ejecutar(sql, {clave}) != 1)
                throw std::runtime_error("nada cambiado");
            esperado = otra.Volcado(tablas);
        });
        const ResultadoGrabarTalon r = ctrl.GrabarTalon(d);
        ASSERT_TRUE(otraCopia.Hecho()) << qPrintable(otraCopia.Error());
        ASSERT_FALSE(r.Grabado());
        EXPECT_TRUE(r.talonCambiado);
        EXPECT_EQ(r.rechazo->texto, RechazoTalonCambiado().texto);
        EXPECT_EQ(r.rechazo->titulo, QStringLiteral("Grabar Talones"));
        EXPECT_EQ(VolcadoTablas(tablas), esperado);
        EXPECT_FALSE(gobjConexion().InTransaction());
    }

    // Loaded as it is stored, deactivated: saved, and active as every save from the window.
    const double id = N("SELECT max(IdTalon) FROM Talones");
    Exec("UPDATE Talones SET Estado = 2");
    DatosTalonEntrada d = Entrada();
    d.codTalon = id;
    d.talonLeido = ctrl.MostrarTalon(id, 1, QStringLiteral("OET"), kEmpresa)->leido;
    ASSERT_TRUE(ctrl.GrabarTalon(d).Grabado());
    EXPECT_EQ(N("SELECT Estado FROM Talones WHERE IdTalon = ?", {id}), 1);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// The window filled the client boxes from the store when the key was typed (the client as
// stored, or nothing for a key not stored); another copy changes that client as the save begins
// to write: corrects its telephone, stores the new key with its data, or deletes it. The save
// would write every field back as this window read it: it writes nothing, says so, and answers
// the client as stored now, for the window to show. Unchanged, it is saved as the boxes hold it.
TEST_F(TalonesTest, AClientAnotherCopyChangesAsTheSaveBeginsIsNotWrittenOver) {
    CTalonesCtrl ctrl;
    const struct {
        const char* caso;
        bool guardado;    // the client was stored when the window read it
        const char* sql;  // what the other copy does
        std::optional<::Cliente> ahora;
    } casos[] = {
        {"its telephone corrected", true, "UPDATE Clientes SET Telefono = '600111222' WHERE IdCliente = 'CLI1'",
         ::Cliente{"CLI1", "Perez", "REF", "600111222", "", ""}},
        {"a new key stored meanwhile", false,
         "INSERT INTO Clientes (IdCliente, Nombre, Telefono, Email) VALUES ('CLI1', 'Perez Gil', '911', 'p@x.es')",
         ::Cliente{"CLI1", "Perez Gil", "", "911", "", "p@x.es"}},
        {"deleted meanwhile", true, "DELETE FROM Clientes WHERE IdCliente = 'CLI1'", std::nullopt},
    };
    const auto tablas = {"Clientes", "Cuentas_Cliente", "Talones", "Multireferencia"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("DELETE FROM Clientes");
        if (c.guardado) Cliente("CLI1", "Perez");
        DatosTalonEntrada d = Entrada();
        d.clienteLeido = ClienteLeido{QStringLiteral("cli1"), CClientesDB().LeerCliente(QStringLiteral("CLI1"))};
        ASSERT_EQ(d.clienteLeido->guardado.has_value(), c.guardado);
        QString esperado;
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(db->Path());
            if (otra.Ejecutar(QString::fromUtf8(c.sql)) != 1) throw std::runtime_error("nada cambiado");
            esperado = otra.Volcado(tablas);
        });
        const ResultadoGrabarTalon r = ctrl.GrabarTalon(d);
        ASSERT_TRUE(otraCopia.Hecho()) << qPrintable(otraCopia.Error());
        ASSERT_FALSE(r.Grabado());
        EXPECT_TRUE(r.clienteCambiado);
        EXPECT_EQ(r.clienteGuardado, c.ahora);
        EXPECT_EQ(r.rechazo->texto, RechazoClienteCambiado().texto);
        EXPECT_EQ(VolcadoTablas(tablas), esperado);
        EXPECT_FALSE(gobjConexion().InTransaction());

        // Read again as it is now: saved as the boxes hold it.
        d.clienteLeido->guardado = r.clienteGuardado;
        ASSERT_TRUE(ctrl.GrabarTalon(d).Grabado());
        EXPECT_EQ(Valor("SELECT Nombre || '|' || ifnull(Telefono, '') FROM Clientes WHERE IdCliente = 'CLI1'").toString(),
                  QStringLiteral("Perez|"));
        Exec("DELETE FROM Talones");
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// The window checked the due date against the remittance's process date read when it opened;
// another copy changes that date as the save begins to write. The save checks the due date again
// with the date stored then: one that no longer fits is refused with the check's own message,
// the focus on the due date, nothing written; one that still fits is stored. Either way the save
// answers the date it found, for the window's next checks.
TEST_F(TalonesTest, ADueDateIsCheckedAgainstTheProcessDateStoredAsTheSaveBegins) {
    ASSERT_EQ(QDate(2026, 11, 19).dayOfWeek(), 4);  // a Thursday
    const QString superior = QString::fromUtf8("La Fecha de Vencimiento del Talón es incorrecta, no puede ser superior\r");
    const struct {
        const char* caso;
        double remesa;
        const char* tipo;
        const char* codigo;
        QDate vencimiento, leida, guardada;
        QString mensaje;  // empty: stored
    } casos[] = {
        {"QVT: later than the process date", 3, "QVT", "8201", {2026, 11, 20}, {2026, 11, 20}, {2026, 11, 19},
         superior + QStringLiteral("a la fecha de proceso de la remesa.")},
        {"OET: later than the next working day", 1, "OET", "8201", {2026, 11, 20}, {2026, 11, 19}, {2026, 11, 18},
         superior + QString::fromUtf8("al siguiente día habil de la fecha de proceso de la remesa.")},
        {"OET: 45 days", 1, "OET", "7701", {2026, 10, 6}, {2026, 11, 19}, {2026, 11, 20},
         QString::fromUtf8("Fecha de vencimiento del talón es incorrecta.\r\n"
                           "La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias")},
        {"QVT: moved, still fits", 3, "QVT", "8201", {2026, 11, 10}, {2026, 11, 20}, {2026, 11, 19}, {}},
    };
    const auto tablas = {"Remesas", "Clientes", "Cuentas_Cliente", "Talones", "Multireferencia"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("DELETE FROM Talones");
        Exec("UPDATE Remesas SET FEmision = ? WHERE IdRemesa = ?", {FechaBBDD(c.leida), c.remesa});
        DatosTalonEntrada d = Entrada();
        d.remesa = c.remesa;
        d.tipoRemesa = QString::fromUtf8(c.tipo);
        d.codDoc = QString::fromUtf8(c.codigo);
        d.fecha = c.vencimiento;
        d.otros = true;
        QString esperado;
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(db->Path());
            otra.Ejecutar(QStringLiteral("UPDATE Remesas SET FEmision = ? WHERE IdRemesa = ?"),
                          {FechaBBDD(c.guardada), c.remesa});
            esperado = otra.Volcado(tablas);
        });
        const ResultadoGrabarTalon r = CTalonesCtrl().GrabarTalon(d);
        ASSERT_TRUE(otraCopia.Hecho()) << qPrintable(otraCopia.Error());
        EXPECT_EQ(r.fechaProceso, c.guardada);
        EXPECT_FALSE(gobjConexion().InTransaction());
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(r.Grabado());
            EXPECT_EQ(CTalonesDB().LeerTalon(r.idTalon)->fechaVto, c.vencimiento);
            continue;
        }
        ASSERT_FALSE(r.Grabado());
        EXPECT_TRUE(r.fueraDePlazo);
        EXPECT_EQ(r.rechazo->texto, c.mensaje);
        EXPECT_EQ(r.rechazo->campo, QStringLiteral("dtpFecha"));
        EXPECT_EQ(VolcadoTablas(tablas), esperado);
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}
