// Activating a document from the main window while another copy of the program stores, at the
// moment the activation begins to write, an active document with the same number at the same
// bank. Two active documents of one number would go to the bank twice, in two send files.
#include "support/AntesDeEscribir.h"
#include "support/TalonesPrueba.h"
#include "support/VolcadosPrueba.h"

// The document, deactivated, holds number 7654321 on an account at bank 0049 in the company's
// remittance 1. As its activation begins to write, another copy stores a document of that
// number: active at the same bank, in another remittance of the company or of another company,
// it refuses the activation with the entry window's duplicate message, naming the remittance
// when it is the company's own, and nothing is written; at another bank, or deactivated, it
// is no duplicate and the document is activated. A deactivation is never refused.
TEST_F(TalonesTest, ADocumentIsActivatedOnlyWhileNoOtherActiveDocumentHoldsItsNumberAtItsBank) {
    const QString duplicado = QString::fromUtf8("El Número de Documento 7654321 ya existe para la Entidad 0049, ");
    const QString borrarlo = QStringLiteral(".\r\n Debe borrarlo de dicha remesa si quiere volver a presentarlo.");
    const struct {
        const char* caso;
        double remesaOtra;        // where the other copy stores its document
        const QString& cuentaOtra;  // its account's number
        int estadoOtro;
        int estadoPedido;         // 1 activates the document (stored deactivated), 2 deactivates it
        int resultado;
        QString mensaje;          // the refusal; empty: none
    } casos[] = {
        {"the company's other remittance", 3, kCuenta, 1, 1, kTalonDuplicado,
         duplicado + QStringLiteral("en la remesa Remesa QVT") + borrarlo},
        {"another company's remittance", 2, kCuenta, 1, 1, kTalonDuplicado,
         duplicado + QStringLiteral("en una remesa de otra empresa") + borrarlo},
        {"the same remittance", 1, kCuenta, 1, 1, kTalonDuplicado, duplicado + QStringLiteral("en la remesa Remesa propia") + borrarlo},
        {"at another bank", 3, kCuentaOtra, 1, 1, 0, {}},
        {"deactivated", 3, kCuenta, 2, 1, 0, {}},
        {"a deactivation", 3, kCuenta, 1, 2, 0, {}},
    };
    Cliente("CLI1", "Perez");
    Cuenta(1, kCuenta, "CLI1");
    const auto tablas = {"Cuentas_Cliente", "Talones"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("DELETE FROM Talones");
        Exec("DELETE FROM Cuentas_Cliente WHERE IdCuentaCliente <> 1");
        const double id = Insertar(Doc(1, 1, "7654321", c.estadoPedido == 1 ? 2 : 1));
        ASSERT_GT(id, 0.0);
        QString esperado;
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(db->Path());
            otra.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (50, ?, NULL)"),
                          {c.cuentaOtra.left(8) + QStringLiteral("000000000050")});
            otra.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Estado)"
                                         " VALUES (50, ?, 50, '7654321', ?)"),
                          {c.remesaOtra, c.estadoOtro});
            esperado = otra.Volcado(tablas);
        });
        Comprobacion rechazo;
        const int r = CTalonesCtrl().UpdateEstadoTalon(c.estadoPedido, id, 1, &rechazo);
        ASSERT_TRUE(otraCopia.Hecho()) << qPrintable(otraCopia.Error());
        EXPECT_EQ(r, c.resultado);
        EXPECT_FALSE(gobjConexion().InTransaction());
        if (c.mensaje.isEmpty()) {
            EXPECT_FALSE(rechazo);
            EXPECT_EQ(N("SELECT Estado FROM Talones WHERE IdTalon = ?", {id}), c.estadoPedido);
            continue;
        }
        ASSERT_TRUE(rechazo);
        EXPECT_EQ(rechazo->texto, c.mensaje);
        EXPECT_EQ(N("SELECT Estado FROM Talones WHERE IdTalon = ?", {id}), 2);
        EXPECT_EQ(VolcadoTablas(tablas), esperado);
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}
