// Document entry window: a new cheque typed through the code line, the checks of Aceptar with
// their messages and focus (the refused box's text selected, so that what is typed replaces
// it), the other-client question, the duplicate, saving and clearing for
// the next cheque, a stored document edited, the references panel, and the cheque reader
// (simulated model) with its selection window.
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/ui/Spread.h"
#include "data/ClassRegistry.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "entry/FrmMantenimientoTalones.h"
#include "entry/frmSelLectora.h"
#include "support/VentanaEntradaPrueba.h"
#include "support/FicherosPrueba.h"
#include "support/InstalacionPrueba.h"
#include "support/LectoraPrueba.h"
#include "support/CajasReales.h"
#include "support/ScriptedMessages.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using namespace EntradaPrueba;

void Exec(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }
QVariant Escalar(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p); }

QString Ccc(const QString& entidadOficina, const QString& numero) {
    return entidadOficina + CalcularDC(entidadOficina, numero) + numero;
}

}  // namespace

class TstEntradaTalones : public VentanaEntradaPrueba {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() { Empezar(); }
    void cleanup() { Terminar(); }

    void newQvChequeStartsInTheOfficeWithTheEntityLocked();
    void typingThroughTheCodeLineCarriesTheDigit();
    void eachFailingCheckShowsItsMessageAndFocus_data();
    void eachFailingCheckShowsItsMessageAndFocus();
    void aRefusedBoxTakesTheValueTypedAgain_data();
    void aRefusedBoxTakesTheValueTypedAgain();
    void nextWorkingDayAndFortyFiveDayEdges();
    void otherClientQuestionYesMovesTheAccountNoKeepsItsHolder();
    void duplicateIsRefusedWithItsRemittance();
    void savedChequeClearsTheWindowForTheNext();
    void storedDocumentIsShownAndEdited();
    void referencesPanelAndTheirWarning();
    void cancellingTheReferencesPanelPutsBackItsRows();
    void typingIntoANewReferenceRowFillsIt();
    void clientWithSeveralAccountsOpensTheChoicePanel();
    void simulatedReaderDeliversChequesWrongBankAndErrors();
    void aReadChequeMovesTheFocusOnlyWhenAceptarWasOn();
    void aClickOnTheDueDateCoverKeepsTheReadDate();
    void enterOnAFullInvoiceAmountTheCoverByTabAndTheCodesHelp();
    void readerModelSelectionChecksThePluginFirst();
    void missingReaderConfigurationIsReportedOnce_data();
    void missingReaderConfigurationIsReportedOnce();

};

void TstEntradaTalones::newQvChequeStartsInTheOfficeWithTheEntityLocked() {
    Abrir(kQVT);
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Mantenimiento de Talones"));
    QCOMPARE(T("txtEntidad"), QStringLiteral("0999"));
    QVERIFY(C("txtEntidad")->isReadOnly());
    QCOMPARE(H<QLabel>("lblDescBanco")->text(), QStringLiteral("CORVANTA"));
    QCOMPARE(H<QLabel>("lblPagueseA")->text(), QStringLiteral("Bodegas del Sur"));
    QCOMPARE(H<QLabel>("lblCodTalon")->text(), QStringLiteral("0"));
    QCOMPARE(T("txtEntidadBis"), QStringLiteral("0999"));
    QVERIFY(!H<QPushButton>("CmdxAceptar")->isEnabled());
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    QVERIFY(!H<QTabWidget>("fraListaCliente")->isVisible());
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));
    QCOMPARE(H<QLabel>("lblLector")->text(), QStringLiteral("Sin Lector"));  // no reader chosen, no message
    QVERIFY(m_msg->shown.isEmpty());
    QCOMPARE(H<QComboBox>("cboCodDoc")->count(), 3);
    // A key typed into the locked entity changes nothing.
    Teclear(C("txtEntidad"), QStringLiteral("1"));
    QCOMPARE(T("txtEntidad"), QStringLiteral("0999"));
    QVERIFY(!m_w->HayCambios());
}

void TstEntradaTalones::typingThroughTheCodeLineCarriesTheDigit() {
    Abrir(kQVT);
    auto* oficina = C("txtOficina");
    Teclear(oficina, QStringLiteral("a0001"));  // the letter is refused
    Vaciar();
    QCOMPARE(T("txtOficina"), QStringLiteral("0001"));
    QVERIFY(H<QPushButton>("CmdxAceptar")->isEnabled());
    QCOMPARE(Foco(), QStringLiteral("txtDC"));  // full: moved on
    QCOMPARE(T("txtOficinaBis"), QStringLiteral("0001"));
    const QString dc = CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890"));
    Teclear(C("txtDC"), dc);
    Vaciar();
    QCOMPARE(Foco(), QStringLiteral("txtNumCuenta"));
    Teclear(C("txtNumCuenta"), QStringLiteral("1234567890"));
    Vaciar();
    QCOMPARE(Foco(), QStringLiteral("txtNumImporte"));
    QCOMPARE(H<QLabel>("lblIBAN")->text(), CalcularDCIBAN(QStringLiteral("0999") + QStringLiteral("0001") + dc + QStringLiteral("1234567890")));
    QCOMPARE(H<QLabel>("lblDatosIBAN3")->text(), dc + QStringLiteral("12"));
    // Ten integer digits fill the amount; the next digit goes on into the document number.
    Teclear(C("txtNumImporte"), QStringLiteral("12345678901"));
    Vaciar();
    QCOMPARE(T("txtNumImporte"), FormatoCentimos(123456789000, QStringLiteral("#,##0.#0")).trimmed());  // display form
    QCOMPARE(Foco(), QStringLiteral("txtNumDoc"));
    QCOMPARE(T("txtNumDoc"), QStringLiteral("1"));
    QCOMPARE(T("txtImporteBis"), FormatoCentimos(123456789000, QStringLiteral("#,##0.#0")).trimmed());
    QVERIFY(T("txtImporteBis").startsWith(QStringLiteral("1.234.567.890")));
    QVERIFY(H<QLabel>("lblLetImporte")->text().startsWith(QString::fromUtf8("MIL DOSCIENTOS")));
    QVERIFY(H<QLabel>("lblLetImporte")->text().contains(QStringLiteral("EUROS")));
    Teclear(C("txtNumDoc"), QStringLiteral("234567"));
    Vaciar();
    QCOMPARE(T("txtNumDocBis"), QStringLiteral("1234567"));
    QCOMPARE(Foco(), QStringLiteral("txtChkDocumento"));
    Teclear(C("txtChkDocumento"), Mod7Largo(QStringLiteral("42011234567")));
    Vaciar();
    QCOMPARE(Foco(), QStringLiteral("cboCodDoc"));
    QVERIFY(H<QFrame>("picCodDocValidos")->isVisible());
    Teclear(H<QComboBox>("cboCodDoc"), QStringLiteral("4201"));
    Vaciar();
    QCOMPARE(T("txtCodDocBis"), QStringLiteral("4201"));
    QCOMPARE(Foco(), QStringLiteral("txtChkCodDoc"));
    QVERIFY(!H<QDateEdit>("dtpFecha")->isEnabled());
    Teclear(C("txtChkCodDoc"), Mod7(QStringLiteral("4201")));
    Vaciar();
    QCOMPARE(Foco(), QStringLiteral("txtNumFactura"));  // the disabled date is skipped
    // Enter in the amount moves to the number without adding anything.
    Escribir(C("txtNumImporte"), QStringLiteral("150"));
    QTest::keyClick(C("txtNumImporte"), Qt::Key_Return);
    Vaciar();
    QCOMPARE(Foco(), QStringLiteral("txtNumDoc"));
    QCOMPARE(T("txtNumDoc"), QStringLiteral("1234567"));
    // Three digits in an empty number become seven on leaving it.
    Escribir(C("txtNumDoc"), QStringLiteral("123"));
    C("txtNumFactura")->setFocus();
    Vaciar();
    QCOMPARE(T("txtNumDoc"), QStringLiteral("0000123"));
    QCOMPARE(T("txtNumDocBis"), QStringLiteral("0000123"));
    // Pasted letters never reach a check-digit computation: nothing computed is shown.
    C("txtNumCuenta")->setText(QStringLiteral("12345678AB"));
    QCOMPARE(H<QLabel>("lblIBAN")->text(), QString());
}

void TstEntradaTalones::eachFailingCheckShowsItsMessageAndFocus_data() {
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    const QString cuentaMala = QString::fromUtf8("La Cuenta Bancaria introducida no es una Cuenta válida.");
    QTest::newRow("office") << "txtOficina" << "01" << QString::fromUtf8("La Cuenta no es válida.") << "txtEntidad";
    const QString dc = CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890"));
    QTest::newRow("check digits") << "txtDC" << (dc == QLatin1String("99") ? "98" : "99") << cuentaMala << "txtEntidad";
    QTest::newRow("empty amount") << "txtNumImporte" << "" << QString::fromUtf8("El Importe del Talón no es válido.") << "txtNumImporte";
    QTest::newRow("zero amount") << "txtNumImporte" << "0" << QString::fromUtf8("El Importe del Talón no puede ser 0.") << "txtNumImporte";
    QTest::newRow("threshold") << "txtNumImporte" << "30000,01"
                               << QString::fromUtf8("El Importe del Talón no es válido, tiene que ser menor o igual que 30.000 €") << "txtNumImporte";
    QTest::newRow("code") << "cboCodDoc" << "4401" << QString::fromUtf8("El Código de Documento del Talón no es válido.") << "cboCodDoc";
    QTest::newRow("code check digit") << "txtChkCodDoc" << QString::number((Mod7(QStringLiteral("4201")).toInt() + 1) % 7)
                                      << QString::fromUtf8("El dígito de control del Código de Documento no es válido.") << "txtChkCodDoc";
    QTest::newRow("number") << "txtNumDoc" << "12345678" << QString::fromUtf8("El dígito de control del Número de Documento no es válido.") << "txtChkDocumento";
    QTest::newRow("number check digit") << "txtChkDocumento" << ""
                                        << QString::fromUtf8("Debe rellenar el dígito de control del Número de Documento.") << "txtChkDocumento";
    QTest::newRow("client") << "txtClaveCli" << "" << QString::fromUtf8("Debe especificar un Cliente.") << "txtClaveCli";
    QTest::newRow("e-mail") << "txtEmailCli" << "ana@" << QString::fromUtf8("La dirección de correo electrónico no es válida.") << "txtEmailCli";
}

void TstEntradaTalones::eachFailingCheckShowsItsMessageAndFocus() {
    QFETCH(QString, caja);
    QFETCH(QString, valor);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    Abrir(kQVT);
    TeclearCheque();
    QWidget* w = m_w->findChild<QWidget*>(caja);
    QVERIFY(w);
    Escribir(w, valor);
    // Leaving the key box empty empties the client: the name comes after it.
    if (caja == QLatin1String("txtClaveCli")) Escribir(C("txtNombreCli"), QStringLiteral("Ana"));
    m_msg->shown.clear();
    Aceptar();
    QCOMPARE(m_msg->LastText(), mensaje);
    QCOMPARE(m_msg->shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    QCOMPARE(m_msg->shown.last().icon, MsgIcon::Information);
    QCOMPARE(Foco(), foco);
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 0);  // nothing stored
    if (caja == QLatin1String("txtNumImporte") && valor == QLatin1String("30000,01"))
        QCOMPARE(T("txtNumImporte"), QStringLiteral("30000,01"));  // the editing form
}

void TstEntradaTalones::aRefusedBoxTakesTheValueTypedAgain_data() {
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("valor");    // written into it before Aceptar (empty: none)
    QTest::addColumn<QString>("codigo");   // the document's code
    QTest::addColumn<bool>("duplicado");   // the same cheque was stored before
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("arreglo");  // typed after the message
    QTest::addColumn<QString>("texto");    // what the box then shows
    const QString chkDoc = Mod7Largo(QStringLiteral("42010001234"));
    const QString chkCod = Mod7(QStringLiteral("4201"));
    const auto otro = [](const QString& d) { return QString::number((d.toInt() + 1) % 7); };
    QTest::newRow("number check digit") << "txtChkDocumento" << otro(chkDoc) << "4201" << false
                                        << QString::fromUtf8("El dígito de control del Número de Documento no es válido.")
                                        << chkDoc << chkDoc;
    QTest::newRow("code check digit") << "txtChkCodDoc" << otro(chkCod) << "4201" << false
                                      << QString::fromUtf8("El dígito de control del Código de Documento no es válido.")
                                      << chkCod << chkCod;
    QTest::newRow("code") << "cboCodDoc" << "4401" << "4201" << false
                          << QString::fromUtf8("El Código de Documento del Talón no es válido.") << "4201" << "4201";
    QTest::newRow("amount") << "txtNumImporte" << "30000,01" << "4201" << false
                            << QString::fromUtf8("El Importe del Talón no es válido, tiene que ser menor o igual que 30.000 €")
                            << "150,25" << "150,25";
    QTest::newRow("entity") << "txtOficina" << "01" << "4201" << false << QString::fromUtf8("La Cuenta no es válida.")
                            << "0999" << "0999";
    QTest::newRow("duplicate number") << "txtNumDoc" << "" << "4201" << true
                                      << QString::fromUtf8("El Número de Documento 0001234 ya existe para la Entidad 0999, en la "
                                                           "remesa Junio menores.\r\n Debe borrarlo de dicha remesa si quiere "
                                                           "volver a presentarlo.")
                                      << "0007654" << "0007654";
    QTest::newRow("e-mail") << "txtEmailCli" << "ana@" << "4201" << false
                            << QString::fromUtf8("La dirección de correo electrónico no es válida.") << "ana@sur.es"
                            << "ana@sur.es";
    QTest::newRow("due date") << "dtpFecha" << "20062021" << "8201" << false
                              << QString::fromUtf8("La Fecha de Vencimiento del Talón es incorrecta, no puede ser superior\r"
                                                   "a la fecha de proceso de la remesa.")
                              << "09062021" << "09/06/2021";
}

// A check that refuses a value sends the focus back to its box, through the real message box
// answered by key; the box's text is then selected, so the value typed again replaces it (a
// full one-character check digit used to ignore the right digit until Backspace).
void TstEntradaTalones::aRefusedBoxTakesTheValueTypedAgain() {
    QFETCH(QString, caja);
    QFETCH(QString, valor);
    QFETCH(QString, codigo);
    QFETCH(bool, duplicado);
    QFETCH(QString, mensaje);
    QFETCH(QString, arreglo);
    QFETCH(QString, texto);
    Abrir(kQVT);
    if (duplicado) {
        TeclearCheque();
        Aceptar();
        QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 1);
    }
    TeclearCheque(QStringLiteral("0001234"), QStringLiteral("C1"), codigo);
    QWidget* w = m_w->findChild<QWidget*>(caja);
    QVERIFY(w);
    if (!valor.isEmpty()) Escribir(w, valor);
    // The account's refusals send the focus to the entity.
    if (caja == QLatin1String("txtOficina")) w = C("txtEntidad");
    CajasReales cajas;
    H<QPushButton>("CmdxAceptar")->setFocus();
    Vaciar();
    QTest::keyClick(H<QPushButton>("CmdxAceptar"), Qt::Key_Return);
    QTRY_COMPARE(cajas.Textos(), QStringList{mensaje});
    QVERIFY(cajas.TodasALaVista());
    // The desktop gives the window back its activation once the box has closed.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
    QLineEdit* edicion = qobject_cast<QLineEdit*>(w);
    if (!edicion) edicion = w->findChild<QLineEdit*>();
    QVERIFY(edicion);
    QVERIFY(!edicion->text().isEmpty());
    QCOMPARE(edicion->selectedText(), edicion->text());
    for (QChar c : arreglo) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        Vaciar();
    }
    QCOMPARE(edicion->text(), texto);
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), duplicado ? 1 : 0);
}

void TstEntradaTalones::nextWorkingDayAndFortyFiveDayEdges() {
    // OET remittance processed on Friday 24/12/2021: the limit is Monday 27/12/2021.
    Abrir(kOET);
    QCOMPARE(T("txtEntidad"), QString());
    QCOMPARE(Foco(), QStringLiteral("txtEntidad"));
    TeclearOE(QStringLiteral("7654321"), QStringLiteral("8201"));
    QCOMPARE(m_w->EstadoTapa(), EstadoTapaFecha::FechaPendiente);
    QVERIFY(H<QRadioButton>("optOtros")->isEnabled());
    Escribir(C("txtClaveCli"), QStringLiteral("C9"));
    H<QPushButton>("CmdxAceptar")->click();
    Vaciar();
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("La Fecha de Vencimiento del Talón no es válida."));
    QCOMPARE(Foco(), QStringLiteral("dtpFecha"));
    // Opening the calendar takes the cover away.
    auto* fecha = H<QDateEdit>("dtpFecha");
    DesplegarFecha();
    QCOMPARE(m_w->EstadoTapa(), EstadoTapaFecha::Oculta);
    fecha->setDate(QDate(2021, 12, 28));
    Aceptar();
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("La Fecha de Vencimiento del Talón es incorrecta, no puede ser superior\r"
                                                  "al siguiente día habil de la fecha de proceso de la remesa."));
    fecha->setDate(QDate(2021, 12, 27));
    Aceptar();
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("Debe seleccionar el Tipo de Pagaré (Al portador u Otros)."));
    QCOMPARE(Foco(), QStringLiteral("CmdxAceptar"));  // the focus does not move
    H<QRadioButton>("optOtros")->click();
    Aceptar();
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 1);
    QCOMPARE(Foco(), QStringLiteral("txtEntidad"));  // OE: the next cheque starts in the entity

    // Family 77, 45 days: the process date is read again from the remittance.
    Exec(QStringLiteral("UPDATE Remesas SET FEmision = ? WHERE IdRemesa = ?"), {FechaBBDD(QDate(2021, 3, 15)), kOET});
    TeclearOE(QStringLiteral("7654322"), QStringLiteral("7701"));
    QVERIFY(!H<QRadioButton>("optAlPortador")->isEnabled());
    Escribir(C("txtClaveCli"), QStringLiteral("C9"));
    DesplegarFecha();
    fecha->setDate(QDate(2021, 1, 29));
    Aceptar();
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("Fecha de vencimiento del talón es incorrecta.\r\n"
                                                  "La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias"));
    fecha->setDate(QDate(2021, 1, 30));
    Aceptar();
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 2);
}

void TstEntradaTalones::otherClientQuestionYesMovesTheAccountNoKeepsItsHolder() {
    const QString ccc = Ccc(QStringLiteral("09990001"), QStringLiteral("1234567890"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('DUENO', 'Titular')"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C1', 'Ana')"));
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, 'DUENO')"), {ccc});
    Abrir(kQVT);
    TeclearCheque(QStringLiteral("0001234"), QString());
    // The complete account shows its holder.
    QCOMPARE(T("txtClaveCli"), QStringLiteral("DUENO"));
    // The user types another client: No keeps the account with its holder.
    C("txtClaveCli")->setText(QStringLiteral("C1"));
    C("txtNombreCli")->setText(QStringLiteral("Ana"));
    m_msg->answers.enqueue(MsgAnswer::No);
    Aceptar();
    QCOMPARE(m_msg->shown.last().title, QStringLiteral("Asociar Cuenta Cliente"));
    QCOMPARE(m_msg->shown.last().text, QString::fromUtf8("Esta cuenta está asociada a otro cliente, ¿desea asociarla al cliente indicado?"));
    QCOMPARE(Escalar(QStringLiteral("SELECT IdCliente FROM Cuentas_Cliente WHERE IdCuentaCliente = 1")).toString(), QStringLiteral("DUENO"));
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones WHERE IdCuentaCliente = 1")).toInt(), 1);

    // Yes moves the account to the typed client.
    TeclearCheque(QStringLiteral("0001235"), QString());
    C("txtClaveCli")->setText(QStringLiteral("C1"));
    C("txtNombreCli")->setText(QStringLiteral("Ana"));
    m_msg->answers.enqueue(MsgAnswer::Yes);
    m_msg->shown.clear();
    Aceptar();
    QCOMPARE(m_msg->shown.size(), 1);
    QCOMPARE(Escalar(QStringLiteral("SELECT IdCliente FROM Cuentas_Cliente WHERE Cuenta = ?"), {ccc}).toString(), QStringLiteral("C1"));
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 2);
}

void TstEntradaTalones::duplicateIsRefusedWithItsRemittance() {
    Abrir(kQVT);
    TeclearCheque();
    Aceptar();
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 1);
    m_w.reset();
    Abrir(kOtraRemesa);
    TeclearCheque();
    Aceptar();
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("El Número de Documento 0001234 ya existe para la Entidad 0999, en la remesa Junio menores.\r\n"
                                                  " Debe borrarlo de dicha remesa si quiere volver a presentarlo."));
    QCOMPARE(Foco(), QStringLiteral("txtNumDoc"));
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 1);
    QVERIFY(m_w->HayCambios());
}

void TstEntradaTalones::savedChequeClearsTheWindowForTheNext() {
    Abrir(kQVT);
    TeclearCheque();
    Escribir(C("txtNumFactura"), QStringLiteral("F-1"));
    Escribir(C("txtImporteFactura"), QStringLiteral("150,25"));
    Aceptar();
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones WHERE IdRemesa = ? AND Estado = 1"), {kQVT}).toInt(), 1);
    QCOMPARE(Escalar(QStringLiteral("SELECT NumFact FROM Multireferencia")).toString(), QStringLiteral("F-1"));
    QCOMPARE(Escalar(QStringLiteral("SELECT Nombre FROM Clientes WHERE IdCliente = 'C1'")).toString(), QString::fromUtf8("Ana Núñez"));
    QVERIFY(m_w->isVisible());
    QCOMPARE(T("txtEntidad"), QStringLiteral("0999"));
    for (const char* c : {"txtOficina", "txtDC", "txtNumCuenta", "txtNumImporte", "txtNumDoc", "txtClaveCli", "txtNombreCli",
                          "txtNumFactura", "txtImporteFactura", "txtNumDocBis"})
        QVERIFY2(T(c).isEmpty(), c);
    QCOMPARE(H<QComboBox>("cboCodDoc")->currentText(), QString());
    QCOMPARE(H<QLabel>("lblCodTalon")->text(), QStringLiteral("0"));
    QCOMPARE(H<QLabel>("lblIBAN")->text(), QString());
    QCOMPARE(H<Spread>("sprMultiReferencias")->MaxRows(), 0);
    QVERIFY(!H<QPushButton>("CmdxAceptar")->isEnabled());
    QVERIFY(!m_w->HayCambios());
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));
    // The next cheque goes in the same way.
    TeclearCheque(QStringLiteral("0001299"), QStringLiteral("C2"));
    Aceptar();
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 2);
    // A cheque without a client key is saved for the account's holder shown by the account.
    TeclearCheque(QStringLiteral("0001300"), QString());
    Aceptar();
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 3);
}

void TstEntradaTalones::storedDocumentIsShownAndEdited() {
    Abrir(kQVT);
    TeclearCheque();
    Escribir(C("txtNumFactura"), QStringLiteral("F-1"));
    Escribir(C("txtImporteFactura"), QStringLiteral("100"));
    // Two more references through the panel.
    H<QPushButton>("cmdMultiRefer")->click();
    Vaciar();
    auto* grid = H<Spread>("sprMultiReferencias");
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->MaxRows(), 1);
    H<QPushButton>("cmdAltaRef")->click();
    grid->SetText(1, 2, QStringLiteral("F-2"));
    grid->SetText(3, 2, QStringLiteral("50,25"));
    emit grid->Change(3, 2);
    H<QPushButton>("cmdAceptarMultiRefer")->click();
    Vaciar();
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    QCOMPARE(m_w->TotalReferenciasCentimos(), 15025);
    Aceptar();
    const double id = Escalar(QStringLiteral("SELECT IdTalon FROM Talones")).toDouble();
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Multireferencia")).toInt(), 2);
    m_w.reset();

    Abrir(kQVT, id);
    QCOMPARE(H<QLabel>("lblCodTalon")->text(), QString::number(qint64(id)));
    QCOMPARE(T("txtNumDoc"), QStringLiteral("0001234"));
    QCOMPARE(T("txtNumImporte"), QStringLiteral("150,25"));
    QCOMPARE(H<QComboBox>("cboCodDoc")->currentText(), QStringLiteral("4201"));
    QCOMPARE(T("txtClaveCli"), QStringLiteral("C1"));
    QCOMPARE(T("txtNumFactura"), QStringLiteral("F-1"));
    QVERIFY(!H<QPushButton>("CmdxAceptar")->isEnabled());
    QVERIFY(m_msg->shown.isEmpty());
    Vista(m_w.get(), QStringLiteral("FrmMantenimientoTalones"));
    // Changing the amount and saving closes the window and keeps both references.
    Escribir(C("txtNumImporte"), QStringLiteral("200"));
    m_msg->answers.enqueue(MsgAnswer::Ok);  // the references' total no longer matches: go on
    Aceptar();
    QCOMPARE(m_msg->shown.first().text, QString::fromUtf8("AVISO: El importe total de las Referencias no coincide con el importe del Talón."));
    QVERIFY(!m_w->isVisible());
    QCOMPARE(m_w->result(), int(QDialog::Accepted));
    QCOMPARE(Escalar(QStringLiteral("SELECT Importe FROM Talones")).toDouble(), 200.0);
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Multireferencia")).toInt(), 2);
}

void TstEntradaTalones::referencesPanelAndTheirWarning() {
    Abrir(kQVT);
    TeclearCheque();
    Escribir(C("txtNumFactura"), QStringLiteral("F-1"));
    auto* grid = H<Spread>("sprMultiReferencias");
    QCOMPARE(grid->MaxRows(), 1);
    QCOMPARE(grid->GetText(1, 1), QStringLiteral("F-1"));
    // A reference without amount: check 21.
    Aceptar();
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("Debe especificar el Importe de la Factura."));
    QCOMPARE(Foco(), QStringLiteral("txtImporteFactura"));
    // Cancel on the warning stores nothing.
    Escribir(C("txtImporteFactura"), QStringLiteral("150,24"));
    m_msg->answers.enqueue(MsgAnswer::Cancel);
    Aceptar();
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("AVISO: El importe total de las Referencias no coincide con el importe del Talón."));
    QCOMPARE(Foco(), QStringLiteral("txtImporteFactura"));
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 0);
    // Panel: a second row without amount; emptying the first reference runs the panel's
    // Aceptar, which shows its panel before it asks for the amount.
    H<QPushButton>("cmdMultiRefer")->click();
    H<QPushButton>("cmdAltaRef")->click();
    grid->SetText(1, 2, QStringLiteral("F-2"));
    emit grid->Change(1, 2);
    H<QPushButton>("cmdCancelarMultiRefer")->click();  // Cancelar restores the snapshot
    QCOMPARE(grid->MaxRows(), 1);
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    H<QPushButton>("cmdMultiRefer")->click();
    H<QPushButton>("cmdAltaRef")->click();
    grid->SetText(1, 2, QStringLiteral("F-2"));
    emit grid->Change(1, 2);
    H<QPushButton>("cmdAceptarMultiRefer")->click();
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("Debe especificar el Importe de la Factura."));
    QVERIFY(H<QTabWidget>("fraMultiReferencia")->isVisible());
    grid->SetText(3, 2, QStringLiteral("10"));
    H<QPushButton>("cmdAceptarMultiRefer")->click();
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    QCOMPARE(m_w->TotalReferenciasCentimos(), 16024);
    grid->SetText(3, 2, QString());
    C("txtNumFactura")->clear();
    C("txtImporteFactura")->clear();
    Vaciar();
    QVERIFY(H<QTabWidget>("fraMultiReferencia")->isVisible());
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("Debe especificar el Importe de la Factura."));
}

// Cancelar of the references panel puts back exactly the rows it opened with (a blank row
// and the amounts with both decimals included), whatever was added, changed or removed; on a
// document that had none the grid is empty again.
void TstEntradaTalones::cancellingTheReferencesPanelPutsBackItsRows() {
    Abrir(kQVT);
    TeclearCheque();
    auto* grid = H<Spread>("sprMultiReferencias");
    const auto filas = [grid] { return QList<QStringList>{Columna(grid, 1), Columna(grid, 2), Columna(grid, 3)}; };
    H<QPushButton>("cmdMultiRefer")->click();
    Vaciar();
    QCOMPARE(grid->MaxRows(), 0);
    H<QPushButton>("cmdAltaRef")->click();
    grid->SetText(1, 1, QStringLiteral("F-9"));
    emit grid->Change(1, 1);
    H<QPushButton>("cmdCancelarMultiRefer")->click();
    Vaciar();
    QCOMPARE(grid->MaxRows(), 0);

    Escribir(C("txtNumFactura"), QStringLiteral("F-1"));
    Escribir(C("txtConceptoFactura"), QStringLiteral("Suministro"));
    Escribir(C("txtImporteFactura"), QStringLiteral("100"));
    H<QPushButton>("cmdMultiRefer")->click();
    Vaciar();
    for (const auto& [numero, importe] : {std::pair{"", "0,5"}, std::pair{"F-3", "1234,5"}}) {
        H<QPushButton>("cmdAltaRef")->click();
        const int fila = grid->MaxRows();
        grid->SetText(1, fila, QString::fromUtf8(numero));
        grid->SetText(3, fila, QString::fromUtf8(importe));
        emit grid->Change(3, fila);
    }
    H<QPushButton>("cmdAceptarMultiRefer")->click();
    Vaciar();
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());

    H<QPushButton>("cmdMultiRefer")->click();
    Vaciar();
    const QList<QStringList> antes = filas();
    QCOMPARE(antes, (QList<QStringList>{{"F-1", "", "F-3"}, {"Suministro", "", ""}, {"100,00", "0,5", "1234,5"}}));
    grid->SetText(3, 3, QStringLiteral("7"));
    emit grid->Change(3, 3);
    grid->SetActiveCell(1, 1);
    H<QPushButton>("cmdBajaRef")->click();
    H<QPushButton>("cmdAltaRef")->click();
    grid->SetText(1, grid->MaxRows(), QStringLiteral("F-4"));
    emit grid->Change(1, grid->MaxRows());
    QVERIFY(filas() != antes);
    H<QPushButton>("cmdCancelarMultiRefer")->click();
    Vaciar();
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    QCOMPARE(filas(), (QList<QStringList>{{"F-1", "", "F-3"}, {"Suministro", "", ""}, {"100,00", "0,50", "1.234,50"}}));
    QCOMPARE(T("txtNumFactura"), QStringLiteral("F-1"));
}

// Alta leaves the new row's first cell current with the focus in the grid: the clerk types
// the reference straight in, cell by cell, as into the document's boxes.
void TstEntradaTalones::typingIntoANewReferenceRowFillsIt() {
    Abrir(kQVT);
    TeclearCheque();
    H<QPushButton>("cmdMultiRefer")->click();
    Vaciar();
    auto* grid = H<Spread>("sprMultiReferencias");
    // Each key goes where the focus is, as the keyboard sends it (the first one opens the cell).
    const auto teclear = [](const QString& texto, Qt::Key fin) {
        for (const QChar c : texto) Teclear(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), fin);
        Vaciar();
    };
    const QList<QStringList> filas = {{"F-7", "Luz", "12,5"}, {"F-8", QString::fromUtf8("Calefacción"), "100"}};
    for (const QStringList& f : filas) {
        H<QPushButton>("cmdAltaRef")->click();
        Vaciar();
        const int fila = grid->MaxRows();
        QCOMPARE(Foco(), QStringLiteral("sprMultiReferencias"));
        teclear(f[0], Qt::Key_Tab);
        teclear(f[1], Qt::Key_Tab);
        teclear(f[2], Qt::Key_Return);
        QCOMPARE(grid->GetText(1, fila), f[0]);
        QCOMPARE(grid->GetText(2, fila), f[1]);
    }
    QVERIFY(H<QPushButton>("cmdAceptarMultiRefer")->isEnabled());
    H<QPushButton>("cmdAceptarMultiRefer")->click();
    Vaciar();
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    QCOMPARE(T("txtNumFactura"), QStringLiteral("F-7"));
    QCOMPARE(T("txtConceptoFactura"), QStringLiteral("Luz"));
    QCOMPARE(T("txtImporteFactura"), QStringLiteral("12,50"));
    QCOMPARE(m_w->TotalReferenciasCentimos(), 11250);
    // A window that goes while a cell is still being typed takes the cell with it, safely.
    H<QPushButton>("cmdMultiRefer")->click();
    Vaciar();
    H<QPushButton>("cmdAltaRef")->click();
    Vaciar();
    Teclear(QApplication::focusWidget(), QStringLiteral("F"));
    QVERIFY(QApplication::focusWidget() != grid);  // the cell's editor
    m_w.reset();
}

void TstEntradaTalones::clientWithSeveralAccountsOpensTheChoicePanel() {
    const QString corvanta = Ccc(QStringLiteral("09990001"), QStringLiteral("1111111111"));
    const QString otra = Ccc(QStringLiteral("00490002"), QStringLiteral("2222222222"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C1', 'Ana')"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C2', 'Luis')"));
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, 'C1')"), {corvanta});
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (2, ?, 'C1')"), {otra});
    Abrir(kQVT);
    Escribir(C("txtClaveCli"), QStringLiteral("C1"));
    C("txtNombreCli")->setFocus();  // leaving the key resolves it: two accounts, none typed
    Vaciar();
    QVERIFY(H<QTabWidget>("fraListaCliente")->isVisible());
    QVERIFY(!H<QTabWidget>("fraTalon")->isVisible());
    QCOMPARE(H<QLabel>("lblCodCli")->text(), QStringLiteral("C1"));
    QCOMPARE(H<Spread>("sprCtasCli")->MaxRows(), 2);
    QCOMPARE(H<QPushButton>("cmdxAceptarCliente")->text(), QStringLiteral("&Aceptar"));
    QCOMPARE(H<QPushButton>("CmdxAceptar")->text(), QStringLiteral("Aceptar"));
    // Tab walks the panel from grid to grid to its buttons, not along the grids' cells.
    H<Spread>("sprClientes")->setFocus();
    for (const char* siguiente : {"sprCtasCli", "cmdxAceptarCliente", "cmdxCancelarCliente"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Foco(), QString::fromLatin1(siguiente));
    }
    const int filaCorvanta = H<Spread>("sprCtasCli")->GetText(1, 1).startsWith(QStringLiteral("0999")) ? 1 : 2;
    emit H<Spread>("sprCtasCli")->Click(1, filaCorvanta);
    H<QPushButton>("cmdxAceptarCliente")->click();
    Vaciar();
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    QCOMPARE(T("txtNumCuenta"), QStringLiteral("1111111111"));
    QCOMPARE(T("txtDC"), corvanta.mid(8, 2));
    QCOMPARE(T("txtNombreCli"), QStringLiteral("Ana"));
    QCOMPARE(Foco(), QStringLiteral("txtNumImporte"));
    // The other account is at another bank: refused in a Corvanta remittance, panel open.
    H<QPushButton>("cmdSelCliente")->click();
    Vaciar();
    emit H<Spread>("sprCtasCli")->Click(1, 3 - filaCorvanta);
    m_msg->answers.enqueue(MsgAnswer::Yes);  // replace the document's account
    H<QPushButton>("cmdxAceptarCliente")->click();
    Vaciar();
    QVERIFY(m_msg->Texts().contains(QString::fromUtf8("La Cuenta Bancaria seleccionada no pertenece a Corvanta.")));
    QVERIFY(H<QTabWidget>("fraListaCliente")->isVisible());
    QCOMPARE(T("txtNumCuenta"), QStringLiteral("1111111111"));
    // Esc on the grid leaves the panel as it is.
    QTest::keyClick(H<Spread>("sprClientes"), Qt::Key_Escape);
    Vaciar();
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
}

void TstEntradaTalones::simulatedReaderDeliversChequesWrongBankAndErrors() {
    InstalacionPrueba inst;
    const QString entrada = InstalarLectoraSimulada(inst.Carpeta());
    if (entrada.isEmpty()) QSKIP("the simulated reader is not built");
    gstrLectora = QStringLiteral("Simulada");
    const QString ccc = Ccc(QStringLiteral("09990001"), QStringLiteral("1234567890"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('DUENO', 'Titular')"));
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, 'DUENO')"), {ccc});
    Abrir(kQVT);
    QCOMPARE(H<QLabel>("lblLector")->text(), QStringLiteral("Lector de Cheques"));
    QVERIFY(H<QLabel>("picLectorON")->isVisible());
    QCOMPARE(H<QLabel>("picLed")->property("imagen").toInt(), 1);

    QVERIFY(SoltarLineaCodigo(entrada, QStringLiteral("1"), QStringLiteral("1234567 0999 0001 1234567890 4201 150.25")));
    QTRY_COMPARE_WITH_TIMEOUT(T("txtNumDoc"), QStringLiteral("1234567"), 20000);
    QCOMPARE(T("txtDC"), ccc.mid(8, 2));  // computed, never read
    QCOMPARE(T("txtNumImporte"), QStringLiteral("150,25"));
    QCOMPARE(H<QComboBox>("cboCodDoc")->currentText(), QStringLiteral("4201"));
    QCOMPARE(T("txtChkCodDoc"), Mod7(QStringLiteral("4201")));
    QCOMPARE(T("txtChkDocumento"), Mod7Largo(QStringLiteral("42011234567")));
    QCOMPARE(T("txtClaveCli"), QStringLiteral("DUENO"));  // the account's holder
    QVERIFY(H<QPushButton>("CmdxAceptar")->isEnabled());
    Aceptar();
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 1);

    // Another bank in a Corvanta remittance: refused, nothing filled, Aceptar enabled.
    QVERIFY(SoltarLineaCodigo(entrada, QStringLiteral("2"), QStringLiteral("7654321 0049 0001 1234567890 4201 10,00")));
    QTRY_COMPARE_WITH_TIMEOUT(m_msg->LastText(), QString::fromUtf8("El talón que se quiere procesar no pertenece a Corvanta."), 20000);
    QCOMPARE(T("txtNumDoc"), QString());
    QVERIFY(H<QPushButton>("CmdxAceptar")->isEnabled());

    // Letters where digits belong: nothing computed, nothing fails.
    QVERIFY(SoltarLineaCodigo(entrada, QStringLiteral("3"), QStringLiteral("12345X7 0999 0001 12345678AB 42A1 5")));
    QTRY_COMPARE_WITH_TIMEOUT(T("txtNumCuenta"), QStringLiteral("12345678AB"), 20000);
    QCOMPARE(T("txtDC"), QString());
    QCOMPARE(T("txtChkCodDoc"), QString());
    QCOMPARE(T("txtChkDocumento"), QString());
    QCOMPARE(H<QLabel>("lblIBAN")->text(), QString());

    QVERIFY(SoltarLineaCodigo(entrada, QStringLiteral("4"), QStringLiteral("ERROR 5 Atasco de papel")));
    QTRY_COMPARE_WITH_TIMEOUT(m_msg->LastText(), QStringLiteral("Error: 5 Atasco de papel"), 20000);
    QCOMPARE(m_msg->shown.last().title, QStringLiteral("Lectora de Cheques"));
    QCOMPARE(H<QLabel>("picLed")->property("imagen").toInt(), 3);
    // The reader switched off and on again.
    QVERIFY(QDir(entrada).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(H<QLabel>("lblLector")->text(), QStringLiteral("Sin Lector"), 20000);
    QVERIFY(QDir().mkpath(entrada));
    QTRY_COMPARE_WITH_TIMEOUT(H<QLabel>("lblLector")->text(), QStringLiteral("Lector de Cheques"), 20000);
}

// The clerk reads cheque after cheque with the focus in the office: a cheque whose account has
// a holder fills the client on the way, and still the focus stays where it was while Aceptar
// was off before the read. Once Aceptar is on, a read takes the focus to the number and on.
void TstEntradaTalones::aReadChequeMovesTheFocusOnlyWhenAceptarWasOn() {
    InstalacionPrueba inst;
    const QString entrada = InstalarLectoraSimulada(inst.Carpeta());
    if (entrada.isEmpty()) QSKIP("the simulated reader is not built");
    gstrLectora = QStringLiteral("Simulada");
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('DUENO', 'Titular')"));
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, 'DUENO')"),
         {Ccc(QStringLiteral("09990001"), QStringLiteral("1234567890"))});
    Abrir(kQVT);
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));
    QVERIFY(!H<QPushButton>("CmdxAceptar")->isEnabled());
    QVERIFY(SoltarLineaCodigo(entrada, QStringLiteral("1"), QStringLiteral("1234567 0999 0001 1234567890 4201 150.25")));
    QTRY_COMPARE_WITH_TIMEOUT(T("txtNumDoc"), QStringLiteral("1234567"), 20000);
    Vaciar();
    QCOMPARE(T("txtClaveCli"), QStringLiteral("DUENO"));
    QVERIFY(H<QPushButton>("CmdxAceptar")->isEnabled());
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));
    // Aceptar is on now: the next cheque read takes the focus past its number.
    QVERIFY(SoltarLineaCodigo(entrada, QStringLiteral("2"), QStringLiteral("7654321 0999 0001 1234567890 4201 20,00")));
    QTRY_COMPARE_WITH_TIMEOUT(T("txtNumDoc"), QStringLiteral("7654321"), 20000);
    Vaciar();
    QCOMPARE(Foco(), QStringLiteral("txtChkDocumento"));
}

// A promissory note read with its due date: one click on the cover shows the date, which then
// stays as read (it used to step down by itself); an impossible date typed there is refused;
// the date saved is the one shown.
void TstEntradaTalones::aClickOnTheDueDateCoverKeepsTheReadDate() {
    InstalacionPrueba inst;
    const QString entrada = InstalarLectoraSimulada(inst.Carpeta());
    if (entrada.isEmpty()) QSKIP("the simulated reader is not built");
    gstrLectora = QStringLiteral("Simulada");
    Abrir(kQVT);
    QVERIFY(SoltarLineaCodigo(entrada, QStringLiteral("1"),
                              QStringLiteral("1470258 0999 0001 1234567890 8201 700,00 20/05/2021")));
    QTRY_COMPARE_WITH_TIMEOUT(T("txtNumDoc"), QStringLiteral("1470258"), 20000);
    auto* fecha = H<QDateEdit>("dtpFecha");
    QCOMPARE(fecha->date(), QDate(2021, 5, 20));
    auto* tapa = H<QLabel>("picTapaFecha");
    QVERIFY(tapa->isVisible());
    const QPoint centro = tapa->rect().center();
    QTest::mousePress(tapa, Qt::LeftButton, {}, centro);
    QTest::mouseRelease(tapa, Qt::LeftButton, {}, centro);
    QTest::qWait(1500);  // past the step auto-repeat's delay and a few of its steps
    QVERIFY(!tapa->isVisible());
    QCOMPARE(fecha->date(), QDate(2021, 5, 20));
    // A date typed under the cover that does not exist is refused, never turned into another.
    QTRY_VERIFY(fecha->hasFocus());
    fecha->setSelectedSection(QDateTimeEdit::DaySection);
    Teclear(fecha, QStringLiteral("3102"));
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("La fecha 31/02/2021 no es una fecha válida.\r\nSe mantiene la fecha 31/05/2021."));
    QCOMPARE(m_msg->shown.last().title, QStringLiteral("Mantenimiento de Talones"));
    QCOMPARE(fecha->date(), QDate(2021, 5, 31));
    H<QRadioButton>("optOtros")->click();
    Escribir(C("txtClaveCli"), QStringLiteral("C9"));
    Aceptar();
    QVERIFY2(Escalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt() == 1, qPrintable(m_msg->LastText()));
    QCOMPARE(Escalar(QStringLiteral("SELECT FecVto FROM Talones")).toString().left(10), QStringLiteral("2021-05-31"));
}

void TstEntradaTalones::enterOnAFullInvoiceAmountTheCoverByTabAndTheCodesHelp() {
    Abrir(kQVT);
    // The codes' help lists their descriptions, one a line.
    QCOMPARE(H<QLabel>("lblTiposValidos")->text(), QStringLiteral("Cheque bancario\nPagare\nPagare al portador"));
    TeclearCheque();
    // Enter in an invoice amount that is not full stays; in a full one it moves on twice, past
    // the client button to the client key.
    Escribir(C("txtImporteFactura"), QStringLiteral("150,2"));
    QTest::keyClick(C("txtImporteFactura"), Qt::Key_Return);
    Vaciar();
    QCOMPARE(Foco(), QStringLiteral("txtImporteFactura"));
    Escribir(C("txtImporteFactura"), QStringLiteral("150,25"));
    QTest::keyClick(C("txtImporteFactura"), Qt::Key_Return);
    Vaciar();
    QCOMPARE(Foco(), QStringLiteral("txtClaveCli"));
    QCOMPARE(T("txtClaveCli"), QStringLiteral("C1"));  // Enter is not carried into the key
    // The cover of a required date is reached by Tab after every other control and gives way
    // to the date.
    Escribir(H<QComboBox>("cboCodDoc"), QStringLiteral("8201"));
    QCOMPARE(m_w->EstadoTapa(), EstadoTapaFecha::FechaPendiente);
    auto* cancelar = H<QPushButton>("cmdxCancelar");
    cancelar->setFocus();
    Vaciar();
    QTest::keyClick(cancelar, Qt::Key_Tab);
    Vaciar();
    QCOMPARE(m_w->EstadoTapa(), EstadoTapaFecha::Oculta);
    QCOMPARE(Foco(), QStringLiteral("dtpFecha"));
}

void TstEntradaTalones::readerModelSelectionChecksThePluginFirst() {
    InstalacionPrueba inst;
    if (InstalarLectoraSimulada(inst.Carpeta()).isEmpty()) QSKIP("the simulated reader is not built");
    // A model whose library is not a plugin.
    const QString rota = inst.Carpeta() + QStringLiteral("/Lectoras/Rota");
    QVERIFY(QDir().mkpath(rota));
    QVERIFY(EscribirFichero(rota + QStringLiteral("/libScanvel.so"), QByteArray("no")));
    QVERIFY(EscribirFichero(rota + QStringLiteral("/Config.ini"), QByteArray("[LectoraUSB]\r\nDirectorioImg=Img\r\n")));
    {
        frmSelLectora frm;
        frm.show();
        Vaciar();
        auto* lista = Hijo<QListWidget>(&frm, "List1");
        QCOMPARE(lista->count(), 2);
        lista->item(0)->setCheckState(Qt::Checked);  // "Rota"
        QCOMPARE(Hijo<QLabel>(&frm, "Label3")->text(), QStringLiteral("Rota"));
        // An images folder whose parent is missing cannot be created: the error number and
        // its description, nothing written.
        QVERIFY(EscribirFichero(rota + QStringLiteral("/Config.ini"), QByteArray("[LectoraUSB]\r\nDirectorioImg=Falta/Img\r\n")));
        m_msg->answers.enqueue(MsgAnswer::Yes);
        Hijo<QPushButton>(&frm, "CmdxAceptar")->click();
        QCOMPARE(m_msg->LastText(), QString::fromUtf8("76No se encontró la ruta de acceso"));
        QCOMPARE(m_msg->shown.last().title, frm.windowTitle());
        QVERIFY(frm.isVisible());
        QVERIFY(EscribirFichero(rota + QStringLiteral("/Config.ini"), QByteArray("[LectoraUSB]\r\nDirectorioImg=Img\r\n")));
        m_msg->answers.enqueue(MsgAnswer::Yes);  // create the images folder
        Hijo<QPushButton>(&frm, "CmdxAceptar")->click();
        QVERIFY(m_msg->LastText().startsWith(QString::fromUtf8("Error de Configuración de Lectora.")));
        QCOMPARE(inst.Registro(QStringLiteral("Lectora")), QString());  // never written for it
        lista->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(lista->item(0)->checkState(), Qt::Unchecked);
        m_msg->answers.enqueue(MsgAnswer::No);  // stay in the program
        Hijo<QPushButton>(&frm, "CmdxAceptar")->click();
        QCOMPARE(inst.Registro(QStringLiteral("Lectora")), QStringLiteral("Simulada"));
        QVERIFY(m_msg->LastText().endsWith(QString::fromUtf8("¿Desea salir de la aplicación?")));
        QVERIFY(!frm.isVisible());
    }
    frmSelLectora otra;
    otra.show();
    Vaciar();
    QCOMPARE(Hijo<QLabel>(&otra, "Label3")->text(), QStringLiteral("Simulada"));  // the current one ticked
}

// A model without its configuration is reported and dropped. When another copy chooses a model
// just as this one drops the model it read at start, the other copy's choice stays.
void TstEntradaTalones::missingReaderConfigurationIsReportedOnce_data() {
    QTest::addColumn<QString>("otraCopia");  // the model another copy chooses (empty: none)
    QTest::newRow("sola") << QString();
    QTest::newRow("otra copia elige otro modelo") << QStringLiteral("Otra");
}

void TstEntradaTalones::missingReaderConfigurationIsReportedOnce() {
    QFETCH(QString, otraCopia);
    InstalacionPrueba inst;
    const QString entrada = InstalarLectoraSimulada(inst.Carpeta());
    if (entrada.isEmpty()) QSKIP("the simulated reader is not built");
    QVERIFY(QFile::remove(inst.Carpeta() + QStringLiteral("/Lectoras/Simulada/libScanvel.so")));
    QVERIFY(QFile::remove(inst.Carpeta() + QStringLiteral("/Lectoras/Simulada/Config.ini")));
    inst.FijarRegistro(QStringLiteral("Lectora"), QStringLiteral("Simulada"));
    gstrLectora = QStringLiteral("Simulada");
    bool otra = false;
    if (!otraCopia.isEmpty())
        ClassRegistry::FijarGanchoPruebaEscritura([&] {
            inst.FijarRegistro(QStringLiteral("Lectora"), otraCopia);
            otra = true;
        });
    Abrir(kQVT);
    ClassRegistry::FijarGanchoPruebaEscritura({});
    QCOMPARE(otra, !otraCopia.isEmpty());
    QCOMPARE(m_msg->shown.size(), 1);
    QVERIFY(m_msg->LastText().startsWith(QString::fromUtf8("El fichero de configuración de la Lectora no es válido o no existe.")));
    QCOMPARE(inst.Registro(QStringLiteral("Lectora")), otraCopia);
    QCOMPARE(H<QLabel>("lblLector")->text(), QStringLiteral("Sin Lector"));
}

QTEST_MAIN(TstEntradaTalones)
#include "tst_EntradaTalones.moc"
