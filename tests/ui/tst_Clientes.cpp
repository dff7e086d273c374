// Client maintenance window: loading, selecting clients and accounts, the key filters and the
// changed state, new client and new account, checks and saving, deleting, and the close.
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/Spread.h"
#include "clients/CClientesCtrl.h"
#include "clients/Cliente.h"
#include "clients/FrmMtoClientes.h"
#include "documents/CTalonesCtrl.h"
#include "data/cConexion.h"
#include "support/AntesDeEscribir.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
const QString kOtra = QStringLiteral("A58818501");

void Exec(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }
long Contar(const QString& sql, const Params& p = {}) { return long(gobjConexion().Scalar(sql, p).toLongLong()); }

QString Ccc(const QString& entidadOficina, const QString& numero) {
    return entidadOficina + CalcularDC(entidadOficina, numero) + numero;
}
const QString kCcc1 = Ccc(QStringLiteral("09990001"), QStringLiteral("1234567890"));
const QString kCcc2 = Ccc(QStringLiteral("21000002"), QStringLiteral("0000000042"));
const QString kCcc3 = Ccc(QStringLiteral("00490003"), QStringLiteral("5555555555"));

void NuevoCliente(const QString& clave, const QString& nombre, const QString& referencia = {}) {
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre, Referencia) VALUES (?, ?, ?)"), {clave, nombre, referencia});
}
void NuevaCuenta(double id, const QString& clave, const QString& ccc, const QString& iban = {}) {
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, ?)"),
         {id, ccc, clave, iban});
}
void NuevoTalon(double idTalon, double idCuenta, const QString& empresa) {
    const double remesa = empresa == kEmpresa ? 1 : 2;
    Exec(QStringLiteral("INSERT OR IGNORE INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo) VALUES (?, ?, 'R', 'QVT')"),
         {remesa, empresa});
    Exec(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, Estado) VALUES (?, ?, ?, 1)"),
         {idTalon, remesa, idCuenta});
}

// Types into a box as the user does: its text replaced key by key.
void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Backspace);
    Teclear(caja, texto);
}

}  // namespace

class TstClientes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        gstrIdOrdenante = kEmpresa;
    }
    void cleanup() {
        m_w.reset();
        m_msg = nullptr;
        m_sesion.reset();
    }

    void loadSelectsTheFirstClientAndItsFirstAccount();
    void emptyTableOpensOnANewClient();
    void genericClientLocksItsData();
    void everyRealChangeEnablesAceptarAndFiltersHold();
    void newClientWithAccountIsSavedAndSelectedByKey();
    void checksShowTheirMessageAndFocus();
    void existingClientAsksBeforeSavingAndKeepsAccountId();
    void sortKeepsTheSelectedClient();
    void deletingAnAccountDeletesTheOneShown();
    void deletingAClientAndTheOtherCompanyRule();
    void deletingAnAccountAnotherCopyDeletedDeletesNothing();
    void deletingAClientAnotherCopyDeletesAsTheDeleteBegins();
    void aceptarWhileAnotherCopyChangesTheAccount_data();
    void aceptarWhileAnotherCopyChangesTheAccount();
    void aceptarOnAClientAnotherCopyDeleted_data();
    void aceptarOnAClientAnotherCopyDeleted();
    void newKeyAnotherCopyStoresAsTheSaveBegins_data();
    void newKeyAnotherCopyStoresAsTheSaveBegins();
    void aClientAnotherCopyChangedIsNotWrittenOver_data();
    void aClientAnotherCopyChangedIsNotWrittenOver();
    void changedDataQuestionOnClose();

private:
    FrmMtoClientes* Abrir() {
        m_w = std::make_unique<FrmMtoClientes>(nullptr, BorrarDocumentosCuenta);
        m_w->show();
        Vaciar();
        return m_w.get();
    }
    template <typename T> T* H(const char* nombre) { return Hijo<T>(m_w.get(), nombre); }
    QString Texto(const char* caja) { return H<QLineEdit>(caja)->text(); }
    // The four boxes of a CCC typed in.
    void TeclearCuenta(const QString& ccc) {
        Escribir(H<QLineEdit>("txtEntidad"), ccc.left(4));
        Escribir(H<QLineEdit>("txtOficina"), ccc.mid(4, 4));
        Escribir(H<QLineEdit>("txtDC"), ccc.mid(8, 2));
        Escribir(H<QLineEdit>("txtCuenta"), ccc.mid(10));
    }
    // Two clients: C1 with two accounts (ids 1 and 2, the first with its IBAN), C2 with none.
    static void DosClientes() {
        NuevoCliente(QStringLiteral("C1"), QStringLiteral("Ana Núñez"), QStringLiteral("R1"));
        NuevoCliente(QStringLiteral("C2"), QStringLiteral("Bodegas"));
        NuevaCuenta(1, QStringLiteral("C1"), kCcc1, CalcularDCIBAN(kCcc1));
        NuevaCuenta(2, QStringLiteral("C1"), kCcc2);
    }

    std::unique_ptr<SesionPrueba> m_sesion;
    std::unique_ptr<FrmMtoClientes> m_w;
    ScriptedMessages* m_msg = nullptr;
};

void TstClientes::loadSelectsTheFirstClientAndItsFirstAccount() {
    DosClientes();
    Abrir();
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Mantenimiento de Clientes"));
    auto* clientes = H<Spread>("sprClientes");
    auto* cuentas = H<Spread>("sprCuentas");
    QCOMPARE(clientes->GetText(1, 0), QStringLiteral("Clave Cliente"));
    QCOMPARE(clientes->GetText(2, 0), QStringLiteral("Nombre Cliente"));
    QCOMPARE(cuentas->GetText(1, 0), QStringLiteral("Cuentas"));
    QCOMPARE(Columna(clientes, 1), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
    QCOMPARE(Columna(cuentas, 1), (QStringList{CuentaMostrada(kCcc1), CuentaMostrada(kCcc2)}));
    QVERIFY(cuentas->ColHidden(2) && cuentas->ColHidden(3));
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
    QVERIFY(H<QLineEdit>("txtClaveCli")->isReadOnly());
    QCOMPARE(Texto("txtNombreCli"), QStringLiteral("Ana Núñez"));
    QCOMPARE(Texto("txtEntidad"), kCcc1.left(4));
    QCOMPARE(Texto("txtCuenta"), kCcc1.mid(10));
    QCOMPARE(Texto("txtIBAN"), CalcularDCIBAN(kCcc1));
    QCOMPARE(H<QLabel>("lblNumCta")->text(), CuentaMostrada(kCcc1));
    QVERIFY(H<QGroupBox>("fraCuenta")->isVisible() && H<QGroupBox>("fraIBAN")->isVisible());
    QVERIFY(!H<QPushButton>("cmdAceptar")->isEnabled());
    for (const char* b : {"cmdAltaCli", "cmdBajaCli", "cmdAltaCta", "cmdBajaCta"}) QVERIFY2(H<QPushButton>(b)->isEnabled(), b);
    Vista(m_w.get());

    // The client without accounts: both account frames hidden, no account to delete.
    QTest::keyClick(clientes, Qt::Key_Down);
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C2"));
    QCOMPARE(cuentas->MaxRows(), 0);
    QVERIFY(!H<QGroupBox>("fraCuenta")->isVisible() && !H<QGroupBox>("fraIBAN")->isVisible());
    QVERIFY(H<QPushButton>("cmdAltaCta")->isEnabled());
    QVERIFY(!H<QPushButton>("cmdBajaCta")->isEnabled());
    QCOMPARE(H<QLabel>("lblNumCta")->text(), QString());
    QVERIFY(m_msg->shown.isEmpty());
}

void TstClientes::emptyTableOpensOnANewClient() {
    Abrir();
    QCOMPARE(H<Spread>("sprClientes")->MaxRows(), 0);
    QVERIFY(H<QGroupBox>("fraCuenta")->isVisible());
    QVERIFY(H<QPushButton>("cmdAltaCli")->isEnabled());
    for (const char* b : {"cmdBajaCli", "cmdAltaCta", "cmdBajaCta", "cmdAceptar"}) QVERIFY2(!H<QPushButton>(b)->isEnabled(), b);
    QVERIFY(!H<QLineEdit>("txtClaveCli")->isReadOnly());
    // The first client typed in is saved with its first account, and shown.
    Escribir(H<QLineEdit>("txtClaveCli"), QStringLiteral("N1"));
    QVERIFY(H<QPushButton>("cmdAceptar")->isEnabled());
    Escribir(H<QLineEdit>("txtNombreCli"), QStringLiteral("Nuevo"));
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QVERIFY(m_msg->shown.isEmpty());
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente = 'N1' AND Nombre = 'Nuevo'")), 1L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 0L);
    QCOMPARE(Columna(H<Spread>("sprClientes"), 1), QStringList{QStringLiteral("N1")});
    QVERIFY(H<QLineEdit>("txtClaveCli")->isReadOnly());
    QVERIFY(!H<QPushButton>("cmdAceptar")->isEnabled());
}

void TstClientes::genericClientLocksItsData() {
    NuevoCliente(QStringLiteral("GENERICO"), QString());
    NuevoCliente(QStringLiteral("C1"), QStringLiteral("Uno"));
    Abrir();
    QVERIFY(!H<QFrame>("FraClteGenerico")->isEnabled());
    H<Spread>("sprClientes")->setFocus();
    QTest::keyClick(H<Spread>("sprClientes"), Qt::Key_Down);
    QVERIFY(H<QFrame>("FraClteGenerico")->isEnabled());
}

void TstClientes::everyRealChangeEnablesAceptarAndFiltersHold() {
    DosClientes();
    Abrir();
    auto* aceptar = H<QPushButton>("cmdAceptar");
    auto* nombre = H<QLineEdit>("txtNombreCli");
    // Enter, Esc and Backspace in an empty box change nothing and do not count; Esc in a box
    // does not close the window.
    nombre->clear();
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_Backspace);
    QTest::keyClick(nombre, Qt::Key_Escape);
    QTest::keyClick(nombre, Qt::Key_Return);
    QVERIFY(!aceptar->isEnabled());
    QVERIFY(m_w->isVisible());
    Teclear(nombre, QStringLiteral("x"));
    QVERIFY(aceptar->isEnabled());
    for (const char* b : {"cmdAltaCli", "cmdBajaCli", "cmdAltaCta", "cmdBajaCta"}) QVERIFY2(!H<QPushButton>(b)->isEnabled(), b);
    // An account row clicked disables Aceptar; typing in the name again enables it once more.
    H<Spread>("sprCuentas")->setFocus();
    QTest::keyClick(H<Spread>("sprCuentas"), Qt::Key_Down);
    QCOMPARE(Texto("txtCuenta"), kCcc2.mid(10));
    QVERIFY(!aceptar->isEnabled());
    nombre->setFocus();
    Teclear(nombre, QStringLiteral("y"));
    QVERIFY(aceptar->isEnabled());
    // Digit boxes: letters and a fifth digit are refused; the IBAN box takes letters as typed.
    auto* entidad = H<QLineEdit>("txtEntidad");
    Escribir(entidad, QStringLiteral("12a345"));
    QCOMPARE(entidad->text(), QStringLiteral("1234"));
    Escribir(H<QLineEdit>("txtTelefonoCli"), QStringLiteral("91-555"));
    QCOMPARE(Texto("txtTelefonoCli"), QStringLiteral("91555"));
    Escribir(H<QLineEdit>("txtIBAN"), QStringLiteral("es1x"));
    QCOMPARE(Texto("txtIBAN"), QStringLiteral("es1x"));
    // Selecting another client discards the typing without a question.
    H<Spread>("sprClientes")->setFocus();
    QTest::keyClick(H<Spread>("sprClientes"), Qt::Key_Down);
    QCOMPARE(Texto("txtNombreCli"), QStringLiteral("Bodegas"));
    QVERIFY(!aceptar->isEnabled());
    QVERIFY(m_msg->shown.isEmpty());
}

void TstClientes::newClientWithAccountIsSavedAndSelectedByKey() {
    DosClientes();
    Abrir();
    // The new-client button empties every box and keeps the previous client's accounts listed.
    QTest::mouseClick(H<QPushButton>("cmdAltaCli"), Qt::LeftButton);
    QCOMPARE(Texto("txtEntidad"), QString());
    QCOMPARE(H<Spread>("sprCuentas")->MaxRows(), 2);
    for (const char* b : {"cmdAltaCli", "cmdBajaCli", "cmdAltaCta", "cmdBajaCta"}) QVERIFY2(!H<QPushButton>(b)->isEnabled(), b);
    Escribir(H<QLineEdit>("txtClaveCli"), QStringLiteral("A0"));
    Escribir(H<QLineEdit>("txtNombreCli"), QStringLiteral("Primero"));
    Escribir(H<QLineEdit>("txtEntidad"), kCcc3.left(4));
    Escribir(H<QLineEdit>("txtOficina"), kCcc3.mid(4, 4));
    Escribir(H<QLineEdit>("txtDC"), kCcc3.mid(8, 2));
    Escribir(H<QLineEdit>("txtCuenta"), kCcc3.mid(10));
    Escribir(H<QLineEdit>("txtIBAN"), CalcularDCIBAN(kCcc3).toLower());
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QVERIFY2(m_msg->shown.isEmpty(), qPrintable(m_msg->LastText()));
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCuentaCliente = 3 AND IdCliente = 'A0'"
                                   " AND Cuenta = ? AND IBAN = ?"),
                    {kCcc3, CalcularDCIBAN(kCcc3).toLower()}),
             1L);
    // The client saved is the one shown, wherever its row is.
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("A0"));
    QCOMPARE(H<Spread>("sprClientes")->ActiveRow(), 3);
    QCOMPARE(H<QLabel>("lblNumCta")->text(), CuentaMostrada(kCcc3));
    QVERIFY(!H<QPushButton>("cmdAceptar")->isEnabled());

    // A new account for C1 typed in, with the generic key written in lower case elsewhere.
    H<Spread>("sprClientes")->setFocus();
    QTest::keyClick(H<Spread>("sprClientes"), Qt::Key_Up);
    QTest::keyClick(H<Spread>("sprClientes"), Qt::Key_Up);
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
    QTest::mouseClick(H<QPushButton>("cmdAltaCta"), Qt::LeftButton);
    const QString ccc4 = Ccc(QStringLiteral("01820004"), QStringLiteral("0000000001"));
    Escribir(H<QLineEdit>("txtEntidad"), ccc4.left(4));
    Escribir(H<QLineEdit>("txtOficina"), ccc4.mid(4, 4));
    Escribir(H<QLineEdit>("txtDC"), ccc4.mid(8, 2));
    Escribir(H<QLineEdit>("txtCuenta"), ccc4.mid(10));
    m_msg->answers.enqueue(MsgAnswer::Yes);  // the client exists: modify it?
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QCOMPARE(m_msg->LastText(), CargarRecurso(10134) + QStringLiteral(": C1, ") + CargarRecurso(10135));
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCliente = 'C1'")), 3L);
    QCOMPARE(H<QLabel>("lblNumCta")->text(), CuentaMostrada(ccc4));
}

void TstClientes::checksShowTheirMessageAndFocus() {
    DosClientes();
    Abrir();
    QTest::mouseClick(H<QPushButton>("cmdAltaCli"), Qt::LeftButton);
    Escribir(H<QLineEdit>("txtClaveCli"), QStringLiteral("N1"));
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QCOMPARE(m_msg->LastText(), CargarRecurso(10111));
    QCOMPARE(m_msg->shown.last().icon, MsgIcon::Exclamation);
    QCOMPARE(m_msg->shown.last().title, CargarRecurso(11202));
    QCOMPARE(m_w->focusWidget(), H<QLineEdit>("txtNombreCli"));
    Escribir(H<QLineEdit>("txtNombreCli"), QStringLiteral("Nombre"));
    Escribir(H<QLineEdit>("txtOficina"), QStringLiteral("1234"));
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QCOMPARE(m_msg->LastText(), CargarRecurso(10108));
    QCOMPARE(m_w->focusWidget(), H<QLineEdit>("txtEntidad"));
    // C1's CCC typed for the new client: held by another client.
    Escribir(H<QLineEdit>("txtEntidad"), kCcc1.left(4));
    Escribir(H<QLineEdit>("txtOficina"), kCcc1.mid(4, 4));
    Escribir(H<QLineEdit>("txtDC"), kCcc1.mid(8, 2));
    Escribir(H<QLineEdit>("txtCuenta"), kCcc1.mid(10));
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QCOMPARE(m_msg->LastText(), CargarRecurso(11334));
    Escribir(H<QLineEdit>("txtEmailCli"), QStringLiteral("a@b"));
    QVERIFY(H<QPushButton>("cmdAceptar")->isEnabled());
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Clientes")), 2L);
}

void TstClientes::existingClientAsksBeforeSavingAndKeepsAccountId() {
    DosClientes();
    NuevoTalon(1, 1, kEmpresa);
    Abrir();
    // No to the question: nothing written, the window stays changed.
    Escribir(H<QLineEdit>("txtNombreCli"), QStringLiteral("Cambiado"));
    m_msg->answers.enqueue(MsgAnswer::No);
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QCOMPARE(m_msg->shown.last().buttons, MsgButtons::YesNo);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre = 'Cambiado'")), 0L);
    QVERIFY(H<QPushButton>("cmdAceptar")->isEnabled());
    // The first account has documents: its number cannot be retyped.
    Escribir(H<QLineEdit>("txtCuenta"), QStringLiteral("0000000001"));
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QCOMPARE(m_msg->LastText(), CargarRecurso(11360) + QStringLiteral("\r") + CargarRecurso(11361));
    // The second account (no documents) takes a new number and keeps its id.
    H<Spread>("sprCuentas")->setFocus();
    QTest::keyClick(H<Spread>("sprCuentas"), Qt::Key_Down);
    Escribir(H<QLineEdit>("txtEntidad"), kCcc3.left(4));
    Escribir(H<QLineEdit>("txtOficina"), kCcc3.mid(4, 4));
    Escribir(H<QLineEdit>("txtDC"), kCcc3.mid(8, 2));
    Escribir(H<QLineEdit>("txtCuenta"), kCcc3.mid(10));
    m_msg->answers.enqueue(MsgAnswer::Yes);
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCuentaCliente = 2 AND Cuenta = ?"), {kCcc3}), 1L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 2L);
    // The same client and the changed account stay selected.
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
    QCOMPARE(H<QLabel>("lblNumCta")->text(), CuentaMostrada(kCcc3));
    QCOMPARE(H<Spread>("sprCuentas")->ActiveRow(), 2);
}

void TstClientes::sortKeepsTheSelectedClient() {
    NuevoCliente(QStringLiteral("B"), QStringLiteral("Beta"));
    NuevoCliente(QStringLiteral("A"), QStringLiteral("Alfa"));
    NuevoCliente(QStringLiteral("C"), QStringLiteral("Gamma"));
    gintOrdenSpread = 0;
    Abrir();
    auto* clientes = H<Spread>("sprClientes");
    QTest::keyClick(clientes, Qt::Key_Down);
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("A"));
    emit clientes->Click(1, 0);
    QCOMPARE(Columna(clientes, 1), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("A"));
    QCOMPARE(clientes->ActiveRow(), 1);
    emit clientes->Click(1, 0);
    QCOMPARE(Columna(clientes, 1), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(clientes->ActiveRow(), 3);
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("A"));
}

void TstClientes::deletingAnAccountDeletesTheOneShown() {
    DosClientes();
    NuevoTalon(7, 2, kEmpresa);
    Abrir();
    H<Spread>("sprCuentas")->setFocus();
    QTest::keyClick(H<Spread>("sprCuentas"), Qt::Key_Down);
    QCOMPARE(H<QLabel>("lblNumCta")->text(), CuentaMostrada(kCcc2));
    m_msg->answers.enqueue(MsgAnswer::No);
    QTest::mouseClick(H<QPushButton>("cmdBajaCta"), Qt::LeftButton);
    QCOMPARE(m_msg->LastText(), CargarRecurso(11331) + QStringLiteral("\r") + CargarRecurso(11332));
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 2L);
    QTest::mouseClick(H<QPushButton>("cmdBajaCta"), Qt::LeftButton);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCuentaCliente = 1")), 1L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 1L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Talones")), 0L);
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
    QCOMPARE(Columna(H<Spread>("sprCuentas"), 1), QStringList{CuentaMostrada(kCcc1)});
    // The last account: the client stays, without accounts.
    QTest::mouseClick(H<QPushButton>("cmdBajaCta"), Qt::LeftButton);
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
    QVERIFY(!H<QGroupBox>("fraCuenta")->isVisible());
    QVERIFY(!H<QPushButton>("cmdBajaCta")->isEnabled());
}

// The window shows C1's account 2; another copy deletes it and gives its key to an account of
// C2 with a document. Deleting the account shown says it does not exist and deletes nothing.
void TstClientes::deletingAnAccountAnotherCopyDeletedDeletesNothing() {
    DosClientes();
    Abrir();
    H<Spread>("sprCuentas")->setFocus();
    QTest::keyClick(H<Spread>("sprCuentas"), Qt::Key_Down);
    QCOMPARE(H<QLabel>("lblNumCta")->text(), CuentaMostrada(kCcc2));
    {
        OtraCopia otra(m_sesion->db.Path());
        otra.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Cliente WHERE IdCuentaCliente = 2"));
        otra.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente)"
                                     " SELECT IFNULL(MAX(IdCuentaCliente), 0) + 1, ?, 'C2' FROM Cuentas_Cliente"),
                      {kCcc2});
    }
    NuevoTalon(7, 2, kEmpresa);
    const QString antes = VolcadoTablas({"Cuentas_Cliente", "Talones", "Multireferencia", "LogImportaciones"});
    QTest::mouseClick(H<QPushButton>("cmdBajaCta"), Qt::LeftButton);  // the question answered Yes
    QCOMPARE(VolcadoTablas({"Cuentas_Cliente", "Talones", "Multireferencia", "LogImportaciones"}), antes);
    QCOMPARE(m_msg->LastText(), QStringLiteral("La cuenta no existe."));
    QCOMPARE(Columna(H<Spread>("sprCuentas"), 1), QStringList{CuentaMostrada(kCcc1)});
}

// The window shows C1 with its two accounts; as Baja begins to write, another copy deletes C1
// with its accounts and stores a document on C2's new account. Nothing is deleted: "El cliente no
// existe." is told and the clients left are shown, the first selected.
void TstClientes::deletingAClientAnotherCopyDeletesAsTheDeleteBegins() {
    DosClientes();
    Abrir();
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
    QString antes;
    AntesDeEscribir otraCopia([&] {
        OtraCopia o(m_sesion->db.Path());
        o.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Cliente WHERE IdCliente = 'C1'"));
        o.Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 'C1'"));
        o.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (3, ?, 'C2')"), {kCcc3});
        o.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdCuentaCliente, Estado) VALUES (9, 3, 1)"));
        antes = o.Volcado({"Clientes", "Cuentas_Cliente", "Talones"});
    });
    QTest::mouseClick(H<QPushButton>("cmdBajaCli"), Qt::LeftButton);  // the question answered Yes
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    QCOMPARE(VolcadoTablas({"Clientes", "Cuentas_Cliente", "Talones"}), antes);
    QCOMPARE(m_msg->Texts(), (QStringList{CargarRecurso(11329) + QStringLiteral("\r") + CargarRecurso(11330),
                                          QStringLiteral("El cliente no existe.")}));
    QCOMPARE(m_msg->shown.last().title, CargarRecurso(10675));
    QCOMPARE(m_msg->shown.last().icon, MsgIcon::Information);
    QCOMPARE(Columna(H<Spread>("sprClientes"), 1), QStringList{QStringLiteral("C2")});
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C2"));
    QCOMPARE(Columna(H<Spread>("sprCuentas"), 1), QStringList{CuentaMostrada(kCcc3)});
    QVERIFY(!H<QPushButton>("cmdAceptar")->isEnabled());
}

// The account typed in is checked and the user asked; as the save begins to write, another copy
// deletes the account shown, hangs a document on it, or gives the CCC typed to another client.
// Nothing is written. The account gone is told and the client shown again with the accounts
// left; a check refused keeps what was typed, as the checks before the question do.
void TstClientes::aceptarWhileAnotherCopyChangesTheAccount_data() {
    QTest::addColumn<QString>("edicion");  // numero, iban (of C1's first account), cuenta (new, of C2), cliente (new)
    QTest::addColumn<QString>("otra");     // borra, talon, toma
    QTest::addColumn<QString>("mensaje");
    const QString noExiste = QStringLiteral("La cuenta no existe.");
    QTest::newRow("another number, account deleted") << QStringLiteral("numero") << QStringLiteral("borra") << noExiste;
    QTest::newRow("another IBAN, account deleted") << QStringLiteral("iban") << QStringLiteral("borra") << noExiste;
    QTest::newRow("another number, a document hung on it")
        << QStringLiteral("numero") << QStringLiteral("talon") << CargarRecurso(11360) + QStringLiteral("\r") + CargarRecurso(11361);
    QTest::newRow("another number, taken by another client") << QStringLiteral("numero") << QStringLiteral("toma") << CargarRecurso(11334);
    QTest::newRow("new account, taken by another client") << QStringLiteral("cuenta") << QStringLiteral("toma") << CargarRecurso(11334);
    QTest::newRow("new client, its account taken") << QStringLiteral("cliente") << QStringLiteral("toma") << CargarRecurso(11334);
}

void TstClientes::aceptarWhileAnotherCopyChangesTheAccount() {
    QFETCH(QString, edicion);
    QFETCH(QString, otra);
    QFETCH(QString, mensaje);
    DosClientes();
    NuevoCliente(QStringLiteral("C9"), QStringLiteral("De la otra copia"));
    Abrir();
    if (edicion == QLatin1String("numero")) {
        TeclearCuenta(kCcc3);
        Escribir(H<QLineEdit>("txtIBAN"), CalcularDCIBAN(kCcc3));
    } else if (edicion == QLatin1String("iban")) {
        Escribir(H<QLineEdit>("txtIBAN"), QString());
    } else if (edicion == QLatin1String("cuenta")) {
        H<Spread>("sprClientes")->setFocus();
        QTest::keyClick(H<Spread>("sprClientes"), Qt::Key_Down);
        QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C2"));
        QTest::mouseClick(H<QPushButton>("cmdAltaCta"), Qt::LeftButton);
        TeclearCuenta(kCcc3);
    } else {
        QTest::mouseClick(H<QPushButton>("cmdAltaCli"), Qt::LeftButton);
        Escribir(H<QLineEdit>("txtClaveCli"), QStringLiteral("N1"));
        Escribir(H<QLineEdit>("txtNombreCli"), QStringLiteral("Nuevo"));
        TeclearCuenta(kCcc3);
    }
    QString antes;
    AntesDeEscribir otraCopia([&] {
        OtraCopia o(m_sesion->db.Path());
        if (otra == QLatin1String("borra")) o.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Cliente WHERE IdCuentaCliente = 1"));
        else if (otra == QLatin1String("talon"))
            o.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdCuentaCliente, Estado) VALUES (9, 1, 1)"));
        else
            o.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (9, ?, 'C9')"), {kCcc3});
        antes = o.Volcado({"Clientes", "Cuentas_Cliente", "Talones"});
    });
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);  // the client exists: modify it? Yes
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    QCOMPARE(VolcadoTablas({"Clientes", "Cuentas_Cliente", "Talones"}), antes);
    QCOMPARE(m_msg->Texts().count(mensaje), 1);
    if (otra == QLatin1String("borra")) {
        QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
        QCOMPARE(Columna(H<Spread>("sprCuentas"), 1), QStringList{CuentaMostrada(kCcc2)});
        QVERIFY(!H<QPushButton>("cmdAceptar")->isEnabled());
    } else {
        QCOMPARE(Texto("txtCuenta"), kCcc3.mid(10));
        QVERIFY(H<QPushButton>("cmdAceptar")->isEnabled());
    }
}

// The window shows C1; the user changes its name, or types a new account for it. Another copy
// deletes C1 with its accounts, before Aceptar (no question then: the key is not stored) or
// once the user has been asked and the save begins to write. Nothing is written, C1 is not
// stored again: "El cliente no existe." is told once and the clients left are shown.
void TstClientes::aceptarOnAClientAnotherCopyDeleted_data() {
    QTest::addColumn<QString>("edicion");  // nombre, cuenta
    QTest::addColumn<bool>("alEscribir");  // the other copy acts as the save begins to write (else before Aceptar)
    QTest::newRow("name, deleted before Aceptar") << QStringLiteral("nombre") << false;
    QTest::newRow("name, deleted as the save writes") << QStringLiteral("nombre") << true;
    QTest::newRow("new account, deleted before Aceptar") << QStringLiteral("cuenta") << false;
    QTest::newRow("new account, deleted as the save writes") << QStringLiteral("cuenta") << true;
}

void TstClientes::aceptarOnAClientAnotherCopyDeleted() {
    QFETCH(QString, edicion);
    QFETCH(bool, alEscribir);
    DosClientes();
    Abrir();
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
    if (edicion == QLatin1String("nombre")) {
        Escribir(H<QLineEdit>("txtNombreCli"), QStringLiteral("Cambiado"));
    } else {
        QTest::mouseClick(H<QPushButton>("cmdAltaCta"), Qt::LeftButton);
        TeclearCuenta(kCcc3);
    }
    QString antes;
    auto borrar = [&] {
        OtraCopia o(m_sesion->db.Path());
        o.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Cliente WHERE IdCliente = 'C1'"));
        o.Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 'C1'"));
        antes = o.Volcado({"Clientes", "Cuentas_Cliente"});
    };
    std::unique_ptr<AntesDeEscribir> otraCopia;
    if (alEscribir) otraCopia = std::make_unique<AntesDeEscribir>(borrar);
    else borrar();
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);  // the client exists: modify it? Yes
    if (otraCopia) QVERIFY2(otraCopia->Hecho(), qPrintable(otraCopia->Error()));
    QCOMPARE(VolcadoTablas({"Clientes", "Cuentas_Cliente"}), antes);
    const QString pregunta = CargarRecurso(10134) + QStringLiteral(": C1, ") + CargarRecurso(10135);
    QCOMPARE(m_msg->Texts().count(pregunta), alEscribir ? 1 : 0);
    QCOMPARE(m_msg->Texts().count(QStringLiteral("El cliente no existe.")), 1);
    QCOMPARE(m_msg->LastText(), QStringLiteral("El cliente no existe."));
    QCOMPARE(Columna(H<Spread>("sprClientes"), 1), QStringList{QStringLiteral("C2")});
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C2"));
    QVERIFY(!H<QPushButton>("cmdAceptar")->isEnabled());
}

// A new client N1 typed in: its key is not stored, so nothing is asked. As the save begins to
// write, another copy stores a client N1. The one stored is not overwritten unasked: the
// question of a stored key is asked then; No writes nothing and keeps what was typed, Yes
// saves it over the other copy's as a Yes to the first question would.
void TstClientes::newKeyAnotherCopyStoresAsTheSaveBegins_data() {
    QTest::addColumn<bool>("si");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TstClientes::newKeyAnotherCopyStoresAsTheSaveBegins() {
    QFETCH(bool, si);
    DosClientes();
    Abrir();
    QTest::mouseClick(H<QPushButton>("cmdAltaCli"), Qt::LeftButton);
    Escribir(H<QLineEdit>("txtClaveCli"), QStringLiteral("N1"));
    Escribir(H<QLineEdit>("txtNombreCli"), QStringLiteral("Nuevo"));
    TeclearCuenta(kCcc3);
    QString antes;
    AntesDeEscribir otraCopia([&] {
        OtraCopia o(m_sesion->db.Path());
        o.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre, Referencia) VALUES ('N1', 'De la otra copia', 'R9')"));
        antes = o.Volcado({"Clientes", "Cuentas_Cliente"});
    });
    m_msg->answers.enqueue(si ? MsgAnswer::Yes : MsgAnswer::No);
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    const QString pregunta = CargarRecurso(10134) + QStringLiteral(": N1, ") + CargarRecurso(10135);
    QCOMPARE(m_msg->Texts(), QStringList{pregunta});
    QCOMPARE(m_msg->shown.last().buttons, MsgButtons::YesNo);
    if (!si) {
        QCOMPARE(VolcadoTablas({"Clientes", "Cuentas_Cliente"}), antes);
        QCOMPARE(Texto("txtClaveCli"), QStringLiteral("N1"));
        QCOMPARE(Texto("txtNombreCli"), QStringLiteral("Nuevo"));
        QVERIFY(H<QPushButton>("cmdAceptar")->isEnabled());
        return;
    }
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente = 'N1' AND Nombre = 'Nuevo'"
                                   " AND Referencia IS NULL")),
             1L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente WHERE IdCliente = 'N1' AND Cuenta = ?"), {kCcc3}), 1L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Clientes")), 3L);
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("N1"));
    QVERIFY(!H<QPushButton>("cmdAceptar")->isEnabled());
}

// The window shows C1 (Ana Núñez, reference R1, no phone); the user changes its name. Another
// copy gives C1 another reference and a phone, or deletes it and stores another C1 under the
// key, before Aceptar or as the save begins to write. The window's old reference is not
// written back over it: nothing is written, the user is told, the boxes he left as read show
// the client as stored now and his name stays; the next Aceptar writes that.
void TstClientes::aClientAnotherCopyChangedIsNotWrittenOver_data() {
    QTest::addColumn<bool>("otraClave");   // deleted and stored again under its key (else updated)
    QTest::addColumn<bool>("alEscribir");  // the other copy acts as the save begins to write (else before Aceptar)
    QTest::newRow("changed before Aceptar") << false << false;
    QTest::newRow("changed as the save writes") << false << true;
    QTest::newRow("stored again under its key as the save writes") << true << true;
}

void TstClientes::aClientAnotherCopyChangedIsNotWrittenOver() {
    QFETCH(bool, otraClave);
    QFETCH(bool, alEscribir);
    DosClientes();
    Abrir();
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C1"));
    QCOMPARE(Texto("txtReferenciaCli"), QStringLiteral("R1"));
    Escribir(H<QLineEdit>("txtNombreCli"), QStringLiteral("Cambiado"));
    QString antes;
    auto cambiar = [&] {
        OtraCopia o(m_sesion->db.Path());
        if (otraClave) {
            o.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Cliente WHERE IdCliente = 'C1'"));
            o.Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 'C1'"));
            o.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre, Referencia, Telefono)"
                                      " VALUES ('C1', 'Ana Núñez', 'R9', '911111111')"));
        } else {
            o.Ejecutar(QStringLiteral("UPDATE Clientes SET Referencia = 'R9', Telefono = '911111111' WHERE IdCliente = 'C1'"));
        }
        antes = o.Volcado({"Clientes", "Cuentas_Cliente"});
    };
    std::unique_ptr<AntesDeEscribir> otraCopia;
    if (alEscribir) otraCopia = std::make_unique<AntesDeEscribir>(cambiar);
    else cambiar();
    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);  // the client exists: modify it? Yes
    if (otraCopia) QVERIFY2(otraCopia->Hecho(), qPrintable(otraCopia->Error()));
    QCOMPARE(VolcadoTablas({"Clientes", "Cuentas_Cliente"}), antes);
    const Rechazo aviso = CClientesCtrl::RechazoClienteCambiado(CargarRecurso(11202));
    QCOMPARE(m_msg->LastText(), aviso.texto);
    QCOMPARE(m_msg->shown.last().icon, MsgIcon::Exclamation);
    const QString telefono =
        CClientesCtrl::DatosMostrados(Cliente{QStringLiteral("C1"), {}, {}, QStringLiteral("911111111"), {}, {}}).telefono;
    QCOMPARE(Texto("txtNombreCli"), QStringLiteral("Cambiado"));
    QCOMPARE(Texto("txtReferenciaCli"), QStringLiteral("R9"));
    QCOMPARE(Texto("txtTelefonoCli"), telefono);
    QVERIFY(H<QPushButton>("cmdAceptar")->isEnabled());

    QTest::mouseClick(H<QPushButton>("cmdAceptar"), Qt::LeftButton);  // Yes again
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Clientes WHERE IdCliente = 'C1' AND Nombre = 'Cambiado'"
                                   " AND Referencia = 'R9' AND Telefono = '911111111'")),
             1L);
}

void TstClientes::deletingAClientAndTheOtherCompanyRule() {
    DosClientes();
    NuevoTalon(1, 1, kOtra);
    Abrir();
    QTest::mouseClick(H<QPushButton>("cmdBajaCli"), Qt::LeftButton);
    QCOMPARE(m_msg->shown[0].text, CargarRecurso(11329) + QStringLiteral("\r") + CargarRecurso(11330));
    QCOMPARE(m_msg->shown[0].title, CargarRecurso(10675));
    QCOMPARE(m_msg->LastText(), CargarRecurso(10129) + QStringLiteral("\r\nTiene talones en remesas de otra empresa, que solo esa "
                                                                      "empresa puede eliminar."));
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Clientes")), 2L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Talones")), 1L);
    // Without it the client goes with its accounts and documents; the first client shows.
    Exec(QStringLiteral("UPDATE Remesas SET Idordenante = ?"), {kEmpresa});
    QTest::mouseClick(H<QPushButton>("cmdBajaCli"), Qt::LeftButton);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Clientes")), 1L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_Cliente")), 0L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Talones")), 0L);
    QCOMPARE(Texto("txtClaveCli"), QStringLiteral("C2"));
    QVERIFY(!H<QPushButton>("cmdAceptar")->isEnabled());
}

void TstClientes::changedDataQuestionOnClose() {
    DosClientes();
    Abrir();
    QTest::mouseClick(H<QPushButton>("cmdCancelar"), Qt::LeftButton);
    QVERIFY(!m_w->isVisible());
    QVERIFY(m_msg->shown.isEmpty());
    Abrir();
    Escribir(H<QLineEdit>("txtEmailCli"), QStringLiteral("a@b.es"));
    m_msg->answers.enqueue(MsgAnswer::No);
    QTest::mouseClick(H<QPushButton>("cmdCancelar"), Qt::LeftButton);
    QCOMPARE(m_msg->LastText(), CargarRecurso(11142));
    QCOMPARE(m_msg->shown.last().title, CargarRecurso(11202));
    QVERIFY(m_w->isVisible());
    QCOMPARE(Texto("txtEmailCli"), QStringLiteral("a@b.es"));
    m_msg->answers.enqueue(MsgAnswer::Yes);
    m_w->close();
    QVERIFY(!m_w->isVisible());
    // After the inactivity countdown the window closes without asking.
    Abrir();
    Escribir(H<QLineEdit>("txtEmailCli"), QStringLiteral("x"));
    const int antes = int(m_msg->shown.size());
    glngContadorInactividad = -1;
    m_w->reject();
    QVERIFY(!m_w->isVisible());
    QCOMPARE(int(m_msg->shown.size()), antes);
    glngContadorInactividad = 0;
}

QTEST_MAIN(TstClientes)
#include "tst_Clientes.moc"
