// Document entry window while another copy of the program, on the same database, deletes or
// moves what the window shows (the stored document, or the remittance the window stores into),
// or stores what the window's save relies on being free (the document's number at its bank, the
// account of a holder the clerk was asked about). Nothing is stored anywhere, the clerk is told
// once; a window whose remittance is gone closes.
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "documents/CTalonesCtrl.h"
#include "entry/FrmMantenimientoTalones.h"
#include "support/AntesDeEscribir.h"
#include "support/OtraCopia.h"
#include "support/OtraCopiaPrueba.h"
#include "support/VentanaEntradaPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <stdexcept>

using namespace EntradaPrueba;

namespace {

QVariant Escalar(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p); }

void Exec(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }

QString Volcado() { return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente"}); }
// The same tables as another copy reads them.
QString Volcado(OtraCopia& otra) { return otra.Volcado({"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente"}); }

}  // namespace

class TstEntradaOtraCopia : public VentanaEntradaPrueba {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() { Empezar(); }
    void cleanup() { Terminar(); }

    void storedDocumentGoneOrMovedIsNeverSaved_data();
    void storedDocumentGoneOrMovedIsNeverSaved();
    void storedDocumentGoneBeforeItOpensClosesTheWindow();
    void remittanceGoneStoresNothingAndClosesTheWindow_data();
    void remittanceGoneStoresNothingAndClosesTheWindow();
    void numberStoredByAnotherCopyAsTheSaveBeginsIsRefused_data();
    void numberStoredByAnotherCopyAsTheSaveBeginsIsRefused();
    void accountGivenToAThirdClientAsTheSaveBeginsIsNotTaken_data();
    void accountGivenToAThirdClientAsTheSaveBeginsIsNotTaken();
    void storedDocumentChangedAsTheSaveBeginsIsShownAgain_data();
    void storedDocumentChangedAsTheSaveBeginsIsShownAgain();
    void clientChangedAsTheSaveBeginsIsShownKeepingWhatWasTyped_data();
    void clientChangedAsTheSaveBeginsIsShownKeepingWhatWasTyped();
    void processDateChangedAsTheSaveBeginsIsTakenByTheWindow_data();
    void processDateChangedAsTheSaveBeginsIsTakenByTheWindow();

private:
    QString Ruta() const { return m_sesion->sesion.db.Path(); }
    // A cheque saved into the QVT remittance, the window left open for the next one; its id.
    double GuardarCheque() {
        Abrir(kQVT);
        TeclearCheque();
        Aceptar();
        return Escalar(QStringLiteral("SELECT IdTalon FROM Talones WHERE IdRemesa = ?"), {kQVT}).toDouble();
    }
    // The window opened again on the stored document `id`, its amount changed to 200.
    void CambiarGuardado(double id) {
        m_w.reset();
        Abrir(kQVT, id);
        Escribir(C("txtNumImporte"), QStringLiteral("200"));
    }
    // Aceptar while another copy runs `sql` (its values `valores`) as the save begins to write:
    // nothing stored, the tables as the other copy left them, `aviso` told once and the window
    // still open.
    void AceptarSolapado(const Rechazo& aviso, const QString& sql, const QVariantList& valores = {}) {
        QString despues;
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(Ruta());
            if (otra.Ejecutar(sql, valores) != 1) throw std::runtime_error("nada cambiado");
            despues = Volcado(otra);
        });
        m_msg->shown.clear();
        Aceptar();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        QCOMPARE(m_msg->Texts(), QStringList{aviso.texto});
        QCOMPARE(m_msg->shown.first().title, QStringLiteral("Grabar Talones"));
        QCOMPARE(Volcado(), despues);
        QVERIFY(m_w->isVisible());
    }
    // The due date taken as the clerk takes it, through its calendar.
    void TomarFecha(const QDate& fecha) {
        DesplegarFecha();
        H<QDateEdit>("dtpFecha")->setDate(fecha);
        Vaciar();
    }
    // What the window shows in its boxes, by name.
    QStringList Valores() {
        QStringList v;
        for (const QLineEdit* e : m_w->findChildren<QLineEdit*>())
            if (!e->objectName().isEmpty()) v << e->objectName() + QLatin1Char('=') + e->text();
        v << QStringLiteral("cboCodDoc=") + H<QComboBox>("cboCodDoc")->currentText();
        v.sort();
        return v;
    }
};

// A stored document open in the window while another copy deletes it and stores another
// document through the program's key rule, or moves it into another remittance: Aceptar
// stores nothing anywhere, says so once, and the window keeps what was typed.
void TstEntradaOtraCopia::storedDocumentGoneOrMovedIsNeverSaved_data() {
    QTest::addColumn<bool>("mueve");
    QTest::newRow("borrado y otro creado") << false;
    QTest::newRow("movido a otra remesa") << true;
}

void TstEntradaOtraCopia::storedDocumentGoneOrMovedIsNeverSaved() {
    QFETCH(bool, mueve);
    const double id = GuardarCheque();
    CambiarGuardado(id);
    const QStringList dadas =
        OtraCopiaPrograma(Ruta(), mueve ? QStringList{QStringLiteral("mover-talon:%1:%2").arg(id).arg(kOtraRemesa)}
                                        : QStringList{QStringLiteral("borrar-talon:%1").arg(id),
                                                      QStringLiteral("nuevo-talon:%1:1:15025").arg(kOtraRemesa)});
    const double otro = mueve ? id : dadas.value(0).toDouble();
    const auto fila = [&] {
        return Escalar(QStringLiteral("SELECT CAST(IdRemesa AS INTEGER) || '|' || Importe || '|' || NumDoc FROM Talones WHERE IdTalon = ?"), {otro})
            .toString();
    };
    const QString antes = fila();
    QCOMPARE(antes.section(QLatin1Char('|'), 0, 1), QStringLiteral("%1|150.25").arg(kOtraRemesa));
    m_msg->shown.clear();
    Aceptar();
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("El documento no existe.")});
    QCOMPARE(fila(), antes);
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones WHERE IdRemesa = ?"), {kQVT}).toInt(), 0);
    QVERIFY(m_w->isVisible());
    QCOMPARE(T("txtNumImporte"), QStringLiteral("200,00"));
}

// The window opened for a document that is no longer there says so once and closes, empty.
void TstEntradaOtraCopia::storedDocumentGoneBeforeItOpensClosesTheWindow() {
    m_w = std::make_unique<FrmMantenimientoTalones>(kQVT, 999);
    m_w->show();
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("El documento no existe.")});
}

// The window stays open on its remittance for document after document; another copy deletes
// the remittance (with its documents, by the program's cascade) while the clerk types the next
// one, or while a stored one is open. Aceptar stores nothing (no document, client or account
// under a key that names nothing), says once that the remittance is gone, and the window
// closes without asking about what was typed.
void TstEntradaOtraCopia::remittanceGoneStoresNothingAndClosesTheWindow_data() {
    QTest::addColumn<bool>("guardado");
    QTest::newRow("el siguiente documento nuevo") << false;
    QTest::newRow("un documento guardado") << true;
}

void TstEntradaOtraCopia::remittanceGoneStoresNothingAndClosesTheWindow() {
    QFETCH(bool, guardado);
    const double id = GuardarCheque();
    QVERIFY(id > 0);
    if (guardado) CambiarGuardado(id);
    else TeclearCheque(QStringLiteral("0001235"));
    QString despues;
    AntesDeEscribir otraCopia([&] {
        OtraCopia otra(Ruta());
        if (!otra.BorrarRemesa(kQVT)) throw std::runtime_error("remesa no borrada");
        despues = Volcado(otra);
    });
    m_msg->shown.clear();
    Aceptar();
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("La remesa no existe.")});
    QCOMPARE(Volcado(), despues);
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(m_msg->shown.size(), 1);
}

// The clerk types a cheque whose number is free at its bank, or changes a stored document's
// number to a free one; another copy stores a cheque with that number at that bank as the save
// begins to write, after the window's checks. The refusal is the duplicate check's, once, with
// the focus on the number; nothing is stored, and the window keeps what was typed.
void TstEntradaOtraCopia::numberStoredByAnotherCopyAsTheSaveBeginsIsRefused_data() {
    QTest::addColumn<bool>("guardado");
    QTest::newRow("documento nuevo") << false;
    QTest::newRow("documento guardado, su número cambiado") << true;
}

void TstEntradaOtraCopia::numberStoredByAnotherCopyAsTheSaveBeginsIsRefused() {
    QFETCH(bool, guardado);
    QString numero = QStringLiteral("0001234");
    if (guardado) {
        CambiarGuardado(GuardarCheque());
        numero = QStringLiteral("0001299");
        Escribir(C("txtNumDoc"), numero);
        Escribir(C("txtChkDocumento"), Mod7Largo(QStringLiteral("4201") + numero));
    } else {
        Abrir(kQVT);
        TeclearCheque(numero);
    }
    const QStringList valores = Valores();
    QString despues;
    AntesDeEscribir otraCopia([&] {
        // Its cheque on another account at the same bank, in another remittance of the company.
        OtraCopia otra(Ruta());
        otra.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (90, ?, NULL)"),
                      {QStringLiteral("09990002001111111111")});
        otra.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, NumDoc, Estado) VALUES (90, ?, 90, ?, 1)"),
                      {kOtraRemesa, numero});
        despues = Volcado(otra);
    });
    m_msg->shown.clear();
    Aceptar();
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    QCOMPARE(m_msg->Texts(), QStringList{QString::fromUtf8("El Número de Documento ") + numero +
                                         QStringLiteral(" ya existe para la Entidad 0999, en la remesa Mayo.\r\n"
                                                        " Debe borrarlo de dicha remesa si quiere volver a presentarlo.")});
    QCOMPARE(m_msg->shown.first().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    QCOMPARE(Volcado(), despues);
    QVERIFY(m_w->isVisible());
    QCOMPARE(Foco(), QStringLiteral("txtNumDoc"));
    QCOMPARE(C("txtNumDoc")->selectedText(), numero);
    QCOMPARE(Valores(), valores);
    QVERIFY(m_w->HayCambios());
    QVERIFY(H<QPushButton>("CmdxAceptar")->isEnabled());
}

// The account of the cheque is the typed client's own, or another client holds it and the clerk
// answers the question (Yes: take it; No: keep it with its holder, whose document it becomes).
// Another copy gives the account to a third client as the save begins to write. The save takes
// it from nobody the clerk was not asked about: it is refused as an overlap, nothing is stored,
// and the account stays the third client's. Aceptar again asks about the new holder.
void TstEntradaOtraCopia::accountGivenToAThirdClientAsTheSaveBeginsIsNotTaken_data() {
    QTest::addColumn<int>("respuesta");  // 0: no question; else the answer
    QTest::addColumn<QString>("cliente");  // the client of the boxes when it saves
    QTest::newRow("sin pregunta") << 0 << QStringLiteral("C1");
    QTest::newRow("Sí: se la lleva") << int(MsgAnswer::Yes) << QStringLiteral("C1");
    QTest::newRow("No: se queda con su titular") << int(MsgAnswer::No) << QStringLiteral("DUENO");
}

void TstEntradaOtraCopia::accountGivenToAThirdClientAsTheSaveBeginsIsNotTaken() {
    QFETCH(int, respuesta);
    QFETCH(QString, cliente);
    const QString ccc = QStringLiteral("09990001") + CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890")) +
                        QStringLiteral("1234567890");
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('DUENO', 'Titular')"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C1', 'Ana')"));
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, ?)"),
         {ccc, respuesta == 0 ? QStringLiteral("C1") : QStringLiteral("DUENO")});
    Abrir(kQVT);
    TeclearCheque(QStringLiteral("0001234"), QString());  // the account shows its holder
    if (respuesta != 0) {
        C("txtClaveCli")->setText(QStringLiteral("C1"));
        C("txtNombreCli")->setText(QStringLiteral("Ana"));
        m_msg->answers.enqueue(MsgAnswer(respuesta));
    }
    QString despues;
    AntesDeEscribir otraCopia([&] {
        OtraCopia otra(Ruta());
        otra.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('TERCERO', 'Tercero')"));
        otra.Ejecutar(QStringLiteral("UPDATE Cuentas_Cliente SET IdCliente = 'TERCERO' WHERE IdCuentaCliente = 1"));
        despues = Volcado(otra);
    });
    m_msg->shown.clear();
    Aceptar();
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    QCOMPARE(m_msg->shown.size(), respuesta == 0 ? 1 : 2);
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("El Talon no se pudo grabar por solapamiento con otro usuario que está"
                                                  " realizando la misma acción"));
    QCOMPARE(Volcado(), despues);
    QVERIFY(m_w->isVisible());
    QCOMPARE(T("txtClaveCli"), cliente);

    // Asked again about the holder it has now, Yes gives the account to the client of the boxes.
    m_msg->shown.clear();
    m_msg->answers.enqueue(MsgAnswer::Yes);
    Aceptar();
    QCOMPARE(m_msg->Texts(), QStringList{QString::fromUtf8("Esta cuenta está asociada a otro cliente, ¿desea asociarla al cliente indicado?")});
    QCOMPARE(Escalar(QStringLiteral("SELECT IdCliente FROM Cuentas_Cliente WHERE IdCuentaCliente = 1")).toString(), cliente);
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones WHERE IdRemesa = ? AND IdCuentaCliente = 1"), {kQVT}).toInt(), 1);
}

// A stored document open in the window, its amount changed; another copy changes the document
// as the save begins to write: deactivates it in the main grid, types a new amount into its row,
// or gives it a reference. Aceptar writes nothing, says once that another user got there first,
// and the window shows the document as stored now (what was typed is gone, Aceptar waits for a
// change). The next Aceptar stores over what it shows, and the window closes.
void TstEntradaOtraCopia::storedDocumentChangedAsTheSaveBeginsIsShownAgain_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("importe");     // the amount the window shows again
    QTest::addColumn<QString>("referencia");  // the first reference it shows again
    QTest::newRow("desactivado en la rejilla") << "UPDATE Talones SET Estado = 2 WHERE IdTalon = ?" << "150,25" << "";
    QTest::newRow("importe tecleado en su fila") << "UPDATE Talones SET Importe = 175.5 WHERE IdTalon = ?" << "175,50" << "";
    QTest::newRow("una referencia añadida")
        << "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, 1, 'F9', 'Junio', 300)"
        << "150,25" << "F9";
}

void TstEntradaOtraCopia::storedDocumentChangedAsTheSaveBeginsIsShownAgain() {
    QFETCH(QString, sql);
    QFETCH(QString, importe);
    QFETCH(QString, referencia);
    const double id = GuardarCheque();
    CambiarGuardado(id);
    AceptarSolapado(RechazoTalonCambiado(), sql, {id});
    if (QTest::currentTestFailed()) return;
    QCOMPARE(T("txtNumImporte"), importe);
    QCOMPARE(T("txtNumFactura"), referencia);
    QCOMPARE(T("txtClaveCli"), QStringLiteral("C1"));
    QCOMPARE(H<QLabel>("lblCodTalon")->text(), QString::number(qint64(id)));
    QVERIFY(!m_w->HayCambios());
    QVERIFY(!H<QPushButton>("CmdxAceptar")->isEnabled());

    Escribir(C("txtNumImporte"), QStringLiteral("300"));
    m_msg->shown.clear();
    Aceptar();
    QCOMPARE(m_msg->shown.size(), 0);
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(Escalar(QStringLiteral("SELECT T.Importe || '|' || ifnull(group_concat(M.NumFact), '') FROM Talones T"
                                    " LEFT JOIN Multireferencia M ON M.IdTalon = T.IdTalon WHERE T.IdTalon = ?"),
                     {id})
                 .toString(),
             QStringLiteral("300.0|") + referencia);
}

// The clerk types client C1's key (the window fills the boxes with C1 as stored, or leaves them
// empty for a key not stored) and then his own name for it; another copy changes C1 as the save
// begins to write. Aceptar writes nothing and says so; the boxes the clerk did not change show
// C1 as stored now, the name he typed stays. The next Aceptar stores that.
void TstEntradaOtraCopia::clientChangedAsTheSaveBeginsIsShownKeepingWhatWasTyped_data() {
    QTest::addColumn<bool>("guardado");  // C1 stored when its key was typed
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("cajas");  // txtTelefonoCli, txtMovilCli, txtEmailCli then
    QTest::newRow("su teléfono corregido") << true
        << "UPDATE Clientes SET Telefono = '922333444', Email = 'ana@sur.es' WHERE IdCliente = 'C1'"
        << QStringList{"922333444", "", "ana@sur.es"};
    QTest::newRow("clave nueva guardada por la otra") << false
        << "INSERT INTO Clientes (IdCliente, Nombre, Telefono, Email) VALUES ('C1', 'Ana Gil', '933', 'a@sur.es')"
        << QStringList{"933", "", "a@sur.es"};
    QTest::newRow("también su nombre") << true
        << "UPDATE Clientes SET Nombre = 'Ana María', Movil = '600700800' WHERE IdCliente = 'C1'"
        << QStringList{"911000111", "600700800", ""};
}

void TstEntradaOtraCopia::clientChangedAsTheSaveBeginsIsShownKeepingWhatWasTyped() {
    QFETCH(bool, guardado);
    QFETCH(QString, sql);
    QFETCH(QStringList, cajas);
    if (guardado) Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre, Telefono) VALUES ('C1', 'Ana', '911000111')"));
    Abrir(kQVT);
    TeclearCheque();  // the name typed: "Ana Núñez"
    QCOMPARE(T("txtTelefonoCli"), guardado ? QStringLiteral("911000111") : QString());
    AceptarSolapado(RechazoClienteCambiado(), sql);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(T("txtClaveCli"), QStringLiteral("C1"));
    QCOMPARE(T("txtNombreCli"), QString::fromUtf8("Ana Núñez"));
    QCOMPARE((QStringList{T("txtTelefonoCli"), T("txtMovilCli"), T("txtEmailCli")}), cajas);
    QVERIFY(H<QPushButton>("CmdxAceptar")->isEnabled());

    m_msg->shown.clear();
    Aceptar();
    QCOMPARE(m_msg->shown.size(), 0);
    QCOMPARE(Escalar(QStringLiteral("SELECT Nombre || '|' || ifnull(Telefono, '') || '|' || ifnull(Movil, '') || '|' ||"
                                    " ifnull(Email, '') FROM Clientes WHERE IdCliente = 'C1'"))
                 .toString(),
             QString::fromUtf8("Ana Núñez|") + cajas.join(QLatin1Char('|')));
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones WHERE IdRemesa = ?"), {kQVT}).toInt(), 1);
}

// The window checks the due date against the remittance's process date it read when it opened;
// another copy moves that date back as the save begins to write, so that the due date no longer
// fits. Aceptar writes nothing and refuses as its check does, with the focus on the due date; the
// window has taken the stored date, so that Aceptar again refuses by itself, and stores the
// document once its due date fits that date.
void TstEntradaOtraCopia::processDateChangedAsTheSaveBeginsIsTakenByTheWindow_data() {
    QTest::addColumn<double>("remesa");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QDate>("vencimiento");
    QTest::addColumn<QDate>("proceso");  // stored by the other copy
    QTest::addColumn<QDate>("valida");   // a due date that fits it
    QTest::addColumn<QString>("mensaje");
    const QString superior = QString::fromUtf8("La Fecha de Vencimiento del Talón es incorrecta, no puede ser superior\r");
    QTest::newRow("QVT: la fecha de proceso") << kQVT << "8201" << QDate(2021, 6, 10) << QDate(2021, 6, 9)
                                              << QDate(2021, 6, 9) << superior + "a la fecha de proceso de la remesa.";
    QTest::newRow("OET: el siguiente día hábil")
        << kOET << "8201" << QDate(2021, 12, 27) << QDate(2021, 12, 23) << QDate(2021, 12, 24)
        << superior + QString::fromUtf8("al siguiente día habil de la fecha de proceso de la remesa.");
    QTest::newRow("OET: 45 días") << kOET << "7701" << QDate(2021, 11, 10) << QDate(2021, 12, 25) << QDate(2021, 11, 11)
                                  << QString::fromUtf8("Fecha de vencimiento del talón es incorrecta.\r\n"
                                                       "La fecha de proceso menos la fecha de vencimiento menos uno no"
                                                       " puede ser mayor a 45 dias");
}

void TstEntradaOtraCopia::processDateChangedAsTheSaveBeginsIsTakenByTheWindow() {
    QFETCH(double, remesa);
    QFETCH(QString, codigo);
    QFETCH(QDate, vencimiento);
    QFETCH(QDate, proceso);
    QFETCH(QDate, valida);
    QFETCH(QString, mensaje);
    Abrir(remesa);
    if (remesa == kQVT) {
        TeclearCheque(QStringLiteral("0001234"), QStringLiteral("C1"), codigo);
        TomarFecha(vencimiento);
    } else {
        TeclearOE(QStringLiteral("7654321"), codigo);
        TomarFecha(vencimiento);
        Escribir(C("txtClaveCli"), QStringLiteral("C9"));
    }
    if (H<QRadioButton>("optOtros")->isEnabled()) H<QRadioButton>("optOtros")->click();
    QString despues;
    AntesDeEscribir otraCopia([&] {
        OtraCopia otra(Ruta());
        otra.Ejecutar(QStringLiteral("UPDATE Remesas SET FEmision = ? WHERE IdRemesa = ?"), {FechaBBDD(proceso), remesa});
        despues = Volcado(otra);
    });
    m_msg->shown.clear();
    Aceptar();
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    QCOMPARE(m_msg->Texts(), QStringList{mensaje});
    QCOMPARE(m_msg->shown.first().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    QCOMPARE(Volcado(), despues);
    QVERIFY(m_w->isVisible());
    QCOMPARE(Foco(), QStringLiteral("dtpFecha"));

    // The window checks with the date taken: refused again before it begins to write.
    {
        AntesDeEscribir escritura([] {});
        m_msg->shown.clear();
        Aceptar();
        QCOMPARE(m_msg->Texts(), QStringList{mensaje});
        QVERIFY(!escritura.Hecho());
    }
    TomarFecha(valida);
    m_msg->shown.clear();
    Aceptar();
    QCOMPARE(m_msg->shown.size(), 0);
    QCOMPARE(Escalar(QStringLiteral("SELECT FecVto FROM Talones WHERE IdRemesa = ?"), {remesa}).toString(), valida.toString(Qt::ISODate));
}

QTEST_MAIN(TstEntradaOtraCopia)
#include "tst_EntradaOtraCopia.moc"
