// The main window's document list while another copy of the program works on the same
// database: a row whose document that copy deleted (and then stored another document through
// the program's own key rule) or moved into another remittance is never acted on. Each row
// command leaves the other document as it was, tells the clerk once "El documento no existe.",
// opens no window, and the list is read again without the row. An amount typed into a row is
// checked against the document's code and its remittance's type as they are when it is stored.
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "mainwindow/frmVTL.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "support/AntesDeEscribir.h"
#include "support/OtraCopia.h"
#include "support/OtraCopiaPrueba.h"
#include "support/ScriptedMessages.h"
#include "support/SesionPrueba.h"
#include "support/VentanaPrincipalPrueba.h"
#include "support/VentanasPrueba.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {
const QString kEmpresa = QStringLiteral("B12345674");
constexpr int kDocs = 300;  // more than two pages of the grid's reading by key
enum Col { ColImagen = 1, ColImporte = 4, ColId = 6 };

void Ejecutar(const QString& sql, const QVariantList& p = {}) { gobjConexion().Execute(sql, false, p); }

// Two remittances of the same type and company: "Uno" with documents 1..kDocs (5.000,00
// each, active), "Dos" empty.
void Remesas() {
    cTransaccion tr(gobjConexion());
    for (int r : {1, 2})
        Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                " VALUES (?, ?, ?, '2026-01-01', '2026-01-02', 'QVN', 0)"),
                 {r, kEmpresa, r == 1 ? QStringLiteral("Uno") : QStringLiteral("Dos")});
    for (int i = 1; i <= kDocs; ++i)
        Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, Importe, NumDoc, Estado)"
                                " VALUES (?, 1, '4201', 5000, ?, 1)"),
                 {i, QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))});
    tr.Commit();
}

// A document's row as the database holds it ("" when there is none).
QString Fila(double id) {
    return gobjConexion()
        .Scalar(QStringLiteral("SELECT CAST(IdRemesa AS INTEGER) || '|' || Estado || '|' || Importe || '|' || NumDoc"
                               " FROM Talones WHERE IdTalon = ?"),
                {id})
        .toString();
}

enum class Orden { Bajas, Desactivar, Importe, ImporteVacio, Modificaciones };
enum class Otra { BorraYCrea, Mueve };
}  // namespace

Q_DECLARE_METATYPE(Orden)
Q_DECLARE_METATYPE(Otra)

class tst_FilasDeOtraCopia : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SesionPrueba> m_sesion;
    QPointer<frmVTL> m_v;
    Spread* t = nullptr;
    int m_entradas = 0;  // entry windows opened

    // The main window with remittance "Uno" on show.
    void Abrir() {
        m_v = AbrirVentanaPrincipal(gstrEtiquetaQVN, QStringLiteral("Uno"));
        t = m_v->sprGrid[1];
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_sesion->EmpresaDeVentana(kEmpresa, QStringLiteral("600000"));
        Remesas();
        m_entradas = 0;
        RegistrarVentana(QStringLiteral("FrmMantenimientoTalones"), [this](QWidget*, const QVariantMap&) { ++m_entradas; });
    }
    void cleanup() {
        if (m_v) m_v->Descargar();
        Vaciar();
        RegistrarVentana(QStringLiteral("FrmMantenimientoTalones"), {});
        m_sesion.reset();
    }

    // The last document's row, read before or after the other copy acts; the other copy
    // deletes it and stores an erroneous document of 6.000,00 into "Dos" (through the
    // program's key rule), or moves it into "Dos". The command on that row changes nothing
    // of the other document; Bajas and Desactivar still act on the other row chosen (row 1).
    void ordenSobreFilaAjena_data() {
        QTest::addColumn<Orden>("orden");
        QTest::addColumn<Otra>("otra");
        QTest::addColumn<bool>("leidaAntes");  // the row showed the document before
        QTest::newRow("bajas, borrado y creado") << Orden::Bajas << Otra::BorraYCrea << true;
        QTest::newRow("bajas, movido") << Orden::Bajas << Otra::Mueve << true;
        QTest::newRow("desactivar, borrado y creado") << Orden::Desactivar << Otra::BorraYCrea << true;
        QTest::newRow("desactivar, movido") << Orden::Desactivar << Otra::Mueve << false;
        QTest::newRow("importe tecleado, borrado y creado") << Orden::Importe << Otra::BorraYCrea << true;
        QTest::newRow("importe tecleado, movido") << Orden::Importe << Otra::Mueve << true;
        QTest::newRow("importe en fila ya leída sin documento") << Orden::ImporteVacio << Otra::BorraYCrea << false;
        QTest::newRow("modificaciones, borrado y creado") << Orden::Modificaciones << Otra::BorraYCrea << true;
        QTest::newRow("modificaciones, fila ya leída sin documento") << Orden::Modificaciones << Otra::Mueve << false;
    }
    void ordenSobreFilaAjena() {
        QFETCH(Orden, orden);
        QFETCH(Otra, otra);
        QFETCH(bool, leidaAntes);
        Abrir();
        const int fila = kDocs;
        const auto mostrar = [&] {
            t->SetActiveCell(ColImagen, fila);
            t->repaint();
        };
        if (leidaAntes) mostrar();
        const QStringList dadas = OtraCopiaPrograma(
            gobjConexion().RutaFichero(),
            otra == Otra::Mueve ? QStringList{QStringLiteral("mover-talon:%1:2").arg(kDocs)}
                                : QStringList{QStringLiteral("borrar-talon:%1").arg(kDocs), QStringLiteral("nuevo-talon:2:3:600000")});
        const double otro = otra == Otra::Mueve ? kDocs : dadas.value(0).toDouble();
        QVERIFY(otro > 0);
        const QString antes = Fila(otro);
        QCOMPARE(antes.section(QLatin1Char('|'), 0, 0), QStringLiteral("2"));
        mostrar();
        QCOMPARE(t->GetText(ColId, fila), QString::number(kDocs));
        QCOMPARE(t->GetText(ColImporte, fila).isEmpty(), !leidaAntes);  // a row read now shows its id alone

        ScriptedMessages& msg = m_sesion->mensajes;
        msg.shown.clear();
        t->ClearSelectionFlags();
        t->SetSelModeSelected(fila, true);
        const bool tambienPrimera = orden == Orden::Bajas || orden == Orden::Desactivar;
        if (tambienPrimera) t->SetSelModeSelected(1, true);
        switch (orden) {
        case Orden::Bajas: m_v->mnuEdicion_Baja->trigger(); break;
        case Orden::Desactivar: m_v->CambiaEstado(2); break;
        case Orden::Importe:
        case Orden::ImporteVacio: {
            // Typed into the cell's editor, then the cell left for the next one.
            emit t->DblClick(ColImporte, fila);
            QCOMPARE(t->GetOperationMode(), Spread::OperationMode::Normal);
            auto* editor = t->findChild<QLineEdit*>(QStringLiteral("txtImporteCelda"));
            QVERIFY(editor && editor->isVisible());
            editor->setText(orden == Orden::Importe ? QStringLiteral("4000") : QString());
            t->SetActiveCell(ColImporte + 1, fila);
            break;
        }
        case Orden::Modificaciones: m_v->mnuEdicion_Modificacion->trigger(); break;
        }
        Vaciar();

        QCOMPARE(Fila(otro), antes);
        QStringList esperados{QStringLiteral("El documento no existe.")};
        if (orden == Orden::Bajas) esperados.prepend(msg.shown.value(0).text);  // the question first
        QCOMPARE(msg.Texts(), esperados);
        QCOMPARE(m_entradas, 0);
        // The list read again: the row is gone, and what the other row chosen got.
        QCOMPARE(t->MaxRows(), kDocs - (orden == Orden::Bajas ? 2 : 1));
        QCOMPARE(t->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
        QCOMPARE(Fila(1), orden == Orden::Bajas        ? QString()
                          : orden == Orden::Desactivar ? QStringLiteral("1|2|5000.0|0000001")
                                                       : QStringLiteral("1|1|5000.0|0000001"));
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Talones WHERE IdRemesa = 1")).toInt(), t->MaxRows());
    }

    // An amount typed into the first row (4201, no limit of its family; the remittance over the
    // threshold) that fits what the grid showed, while another copy, just before it is stored,
    // gives the document a code of a family with a limit the amount passes, or gives the
    // remittance the type under the threshold: the amount is refused with the message of what
    // it no longer fits, the stored one stays and the cell shows it again.
    void importeQueOtraCopiaDejaFueraDeLimite_data() {
        QTest::addColumn<QString>("otra");  // what the other copy writes
        QTest::addColumn<QString>("importe");
        QTest::addColumn<int>("mensaje");
        QTest::newRow("código de una familia con límite")
            << "UPDATE Talones SET CodDoc = '4300' WHERE IdTalon = 1" << "700000" << 17905;
        QTest::newRow("remesa de otro tipo") << "UPDATE Remesas SET IdTipo = 'QVT' WHERE IdRemesa = 1" << "7000" << 17904;
    }
    void importeQueOtraCopiaDejaFueraDeLimite() {
        QFETCH(QString, otra);
        QFETCH(QString, importe);
        QFETCH(int, mensaje);
        Abrir();
        ScriptedMessages& msg = m_sesion->mensajes;
        msg.shown.clear();
        emit t->DblClick(ColImporte, 1);
        auto* editor = t->findChild<QLineEdit*>(QStringLiteral("txtImporteCelda"));
        QVERIFY(editor && editor->isVisible());
        editor->setText(importe);
        AntesDeEscribir antes([&] { OtraCopia(gobjConexion().RutaFichero()).Ejecutar(otra); });
        t->SetActiveCell(ColImporte + 1, 1);
        Vaciar();
        QVERIFY(antes.Hecho());
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY2(msg.LastText().startsWith(CargarRecurso(mensaje)), qPrintable(msg.LastText()));
        QCOMPARE(Fila(1), QStringLiteral("1|1|5000.0|0000001"));
        QCOMPARE(t->GetText(ColImporte, 1), QStringLiteral("5.000,00"));
    }

    // The first two documents, deactivated, on an account at bank 0049, chosen and activated;
    // as the activation begins to write, another copy stores an active document numbered as
    // the first at that bank into "Dos". The first is refused with the entry window's duplicate
    // message and stays deactivated, so the number goes to the bank once; the second is
    // activated, and the list is read again.
    void activarNoDuplicaUnNumeroQueOtraCopiaActiva() {
        Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C1', 'Uno')"));
        Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente)"
                                " VALUES (1, '00491500051234567892', 'C1')"));
        Ejecutar(QStringLiteral("UPDATE Talones SET IdCuentaCliente = 1, Estado = 2 WHERE IdTalon IN (1, 2)"));
        Abrir();
        ScriptedMessages& msg = m_sesion->mensajes;
        QVERIFY2(msg.shown.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(t->MaxRows(), kDocs);
        t->ClearSelectionFlags();
        t->SetSelModeSelected(1, true);
        t->SetSelModeSelected(2, true);
        AntesDeEscribir otraCopia([] {
            OtraCopia(gobjConexion().RutaFichero())
                .Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, Importe, NumDoc, Estado)"
                                         " VALUES (1000, 2, 1, '4201', 70, '0000001', 1)"));
        });
        m_v->mnuEdicion_Activar->trigger();  // hidden in the menu and on the toolbar: what either runs
        Vaciar();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        QCOMPARE(msg.Texts(), QStringList{QString::fromUtf8("El Número de Documento 0000001 ya existe para la Entidad 0049,"
                                                            " en la remesa Dos.\r\n"
                                                            " Debe borrarlo de dicha remesa si quiere volver a presentarlo.")});
        QCOMPARE(msg.shown.last().title, TituloPrograma());
        QCOMPARE(msg.shown.last().icon, MsgIcon::Information);
        QCOMPARE(Fila(1), QStringLiteral("1|2|5000.0|0000001"));
        QCOMPARE(Fila(2), QStringLiteral("1|1|5000.0|0000002"));
        QCOMPARE(t->MaxRows(), kDocs);
        QCOMPARE(t->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
    }
};

QTEST_MAIN(tst_FilasDeOtraCopia)
#include "tst_FilasDeOtraCopia.moc"
