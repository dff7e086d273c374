// Saving a document from the entry window's boxes while another copy of the program changes, at
// the moment the save begins to write, what the save relies on: the remittance, the number at its
// bank, the holder of its account. Nothing is written, and the refusal says why.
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
