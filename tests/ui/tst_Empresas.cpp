// Company list, company editor and company accounts window: loading, creating, modifying and
// deleting companies, opening the user list for the chosen companies, and keeping the
// session company's accounts and the user's links to them.
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/Spread.h"
#include "companies/frmEmpresas.h"
#include "companies/frmMantenimientoOrdenantes.h"
#include "data/cConexion.h"
#include "logon/frmUsuarios.h"
#include "support/ScriptedMessages.h"
#include "support/SesionPrueba.h"
#include "support/TestDb.h"
#include "support/VentanasPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The three keys used as companies. Sorted by key they come out as kNif, kEmpresa, kOtra, and the
// list tests rely on that row order. kEmpresa is also the company every accounts window opens on,
// through AbrirCuentas.
const QString kEmpresa = QStringLiteral("A58818501");
const QString kOtra = QStringLiteral("B12345674");
const QString kNif = QStringLiteral("12345678Z");

// Runs a statement on the global connection with its parameters bound in order; the callers never
// read a result back from it.
void Exec(const QString& sql, const Params& p) { gobjConexion().Execute(sql, false, p); }
// Takes the first column of the statement's result as a long. It serves both for counts and for
// reading back an id.
long Contar(const QString& sql, const Params& p = {}) { return long(gobjConexion().Scalar(sql, p).toLongLong()); }

// The town is always 'MADRID'; modificarLocksTheKeyAndTheImportedName reads that value back in the
// editor before changing it. `importada` is stored as given, 0 by default, so a company is not
// imported unless a test asks for it.
void NuevaEmpresa(const QString& cif, const QString& nombre, int importada = 0) {
    Exec(QStringLiteral("INSERT INTO ordenantes (Idordenante, Nombre, Plaza, Importada) VALUES (?, ?, 'MADRID', ?)"),
         {cif, nombre, importada});
}

// Inserts an active user, then reads its id back by code. Each test therefore gives its users
// distinct codes, or the lookup could return another user's id.
long NuevoUsuario(const QString& codigo, const QString& nombre, const QString& permisos) {
    Exec(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES (?, ?, ?, -1)"),
         {codigo, nombre, permisos});
    return Contar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = ?"), {codigo});
}

// A 20-digit account with the right check digits.
QString Cuenta(const QString& entidadOficina, const QString& numero) {
    // Builds the 20 characters from entity plus office (8 digits), the two check digits CalcularDC
    // gives for them, and the 10-digit number. The tests slice the result back apart: left(4) is
    // the entity, mid(4, 4) the office, mid(8, 2) the check digits and mid(10) the number.
    return entidadOficina + CalcularDC(entidadOficina, numero) + numero;
}

void NuevaCuenta(const QString& empresa, const QString& cuenta, long usuario = 0) {
    Exec(QStringLiteral("INSERT INTO cuentas_ordenantes (IdCuenta, IdOrdenante, AliasCuenta, DescCuenta, IBAN) VALUES (?, ?, 'alias', 'desc', '')"),
         {cuenta, empresa});
    if (usuario)
        Exec(QStringLiteral("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (?, ?, ?)"),
             {qlonglong(usuario), empresa, cuenta});
}

// True when the exact user–company–account link row exists.
bool Enlazada(long usuario, const QString& empresa, const QString& cuenta) {
    return Contar(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND Idordenante = ? AND IdCuenta = ?"),
                  {qlonglong(usuario), empresa, cuenta}) > 0;
}

// Counts the company's accounts whether or not any user is linked to them.
long Cuentas(const QString& empresa) {
    return Contar(QStringLiteral("SELECT count(*) FROM cuentas_ordenantes WHERE IdOrdenante = ?"), {empresa});
}

// Replaces the box's text through real key presses instead of setText, so the box's input filter
// sees each character. Tests use this where the filter is what is being checked, as for the number
// and entity boxes.
void Escribir(QLineEdit* caja, const QString& texto) {
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::keyClicks(caja, texto);
}

}  // namespace

class TstEmpresas : public QObject {
    Q_OBJECT
private slots:
    // The locale is set once for the whole run, before any window is built. frmUsuarios::Registrar
    // runs here too, ahead of the tests in which the company list opens the user list.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        frmUsuarios::Registrar();
    }
    // Each test starts from a new session. The tests expect it to hold no companies
    // (modificarOnAnEmptyListIsRefusedOnAceptar counts zero) and a single user, the administrator
    // whose id is kept in m_admin.
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        m_admin = m_sesion->admin;
    }
    // m_msg points into the session, so it is cleared before the session is destroyed. That keeps
    // it from outliving what it points to.
    void cleanup() {
        m_msg = nullptr;
        m_sesion.reset();
    }

    // Company list and editor.
    void listShowsEveryCompanyInKeyOrder();
    void eliminarChecksSelectionAndSkipsCompaniesWithRemittances();
    void nuevaChecksInOrderAndStoresUpperCase();
    void nuevaLinksOnlyAUserWhoAdministers();
    void modificarLocksTheKeyAndTheImportedName();
    void modificarOnAnEmptyListIsRefusedOnAceptar();
    void aceptarOpensTheUserListForEachSelectedCompany();
    void inactivityCloseUnwindsWithoutOpeningMore();

    // Company accounts window.
    void accountsWindowOpensOnTheLinkedAccounts();
    void withoutLinkedAccountsTheEditorStartsEmpty();
    void addingAnAccountValidatesIt();
    void existingAccountAnsweredNoWritesNothing();
    void bajaKeepsTheLastAccount();
    void afterBajaTypingANewAccountReplacesNothing();
    void linksOfTheUser();
    void changedDataQuestionOnClose();
    void editorFollowsTheRowReachedByDragging();

private:
    // The ordinary user ANA and the company kEmpresa "Aceites" (not imported); ANA's id.
    static long AnaEnAceites() {
        // ANA is created with permissions "0010", as in every accounts-window test that uses her.
        // The company is created with the default, not imported.
        const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"));
        NuevaEmpresa(kEmpresa, QStringLiteral("Aceites"));
        return ana;
    }

    // Both globals are set before the window is constructed, so the window opens on this user and
    // on kEmpresa; the user and company labels in accountsWindowOpensOnTheLinkedAccounts show
    // exactly these. The caller owns the window, and it is destroyed when the test ends.
    std::unique_ptr<frmMantenimientoOrdenantes> AbrirCuentas(long usuario) {
        glngIdUsuario = usuario;
        gstrIdOrdenante = kEmpresa;
        auto w = std::make_unique<frmMantenimientoOrdenantes>();
        w->show();
        return w;
    }

    // Replaced in every init and reset in every cleanup.
    std::unique_ptr<SesionPrueba> m_sesion;
    // Scripted answers are queued here before the click that asks. An unscripted question is taken
    // as Yes or OK, as the tests' own notes say.
    ScriptedMessages* m_msg = nullptr;  // the session's messages
    // The session's administrator, given to frmEmpresas as its administrator where the company
    // list is tested.
    long m_admin = 0;
};

// --- Company list and editor -------------------------------------------------------------

void TstEmpresas::listShowsEveryCompanyInKeyOrder() {
    // Inserted in reverse key order, so the expected columns show the list sorts by key and not by
    // insertion.
    NuevaEmpresa(kOtra, QStringLiteral("Bodegas Ñandú"));
    NuevaEmpresa(kEmpresa, QStringLiteral("Aceites del Sur"));
    frmEmpresas w;
    w.mlngIdAdministrador = m_admin;
    w.show();
    auto* spr = Hijo<Spread>(&w, "sprEmpresas");
    QCOMPARE(w.windowTitle(), QStringLiteral("Asociar Empresas"));
    // Row 0 holds the headers; data rows start at 1.
    QCOMPARE(spr->GetText(1, 0), QStringLiteral("Clave/C.I.F"));
    QCOMPARE(spr->GetText(2, 0), QStringLiteral("Descripción"));
    QCOMPARE(Columna(spr, 1), (QStringList{kEmpresa, kOtra}));
    QCOMPARE(Columna(spr, 2), (QStringList{QStringLiteral("Aceites del Sur"), QStringLiteral("Bodegas Ñandú")}));
    QCOMPARE(spr->ActiveRow(), 1);
    QCOMPARE(Hijo<QPushButton>(&w, "cmdAceptar")->text(), QStringLiteral("&Aceptar"));
    QCOMPARE(Hijo<QPushButton>(&w, "cmdCancelar")->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(Hijo<QPushButton>(&w, "cmdNueva")->toolTip(), QStringLiteral("Nueva"));
    QCOMPARE(Hijo<QPushButton>(&w, "cmdEliminar")->toolTip(), QStringLiteral("Eliminar"));
    QCOMPARE(spr->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
    QVERIFY(m_msg->shown.isEmpty());
    Vista(&w);
}

void TstEmpresas::eliminarChecksSelectionAndSkipsCompaniesWithRemittances() {
    // With no rows at all, Eliminar shows nothing. With rows but none selected it complains
    // instead, as the second half checks.
    frmEmpresas vacia;
    vacia.show();
    Hijo<QPushButton>(&vacia, "cmdEliminar")->click();
    QVERIFY(m_msg->shown.isEmpty());
    vacia.close();

    NuevaEmpresa(kEmpresa, QStringLiteral("Uno"));
    NuevaEmpresa(kOtra, QStringLiteral("Dos"));
    NuevaEmpresa(kNif, QStringLiteral("Tres"));
    // This account is linked to the administrator, so deleting kEmpresa must remove both the
    // account and the link, which is checked at the end.
    NuevaCuenta(kEmpresa, Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789")), m_admin);
    // A remittance on kOtra is what keeps that company from being deleted, while the other two go.
    Exec(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion) VALUES (1, ?, 'R')"), {kOtra});
    frmEmpresas w;
    w.show();
    auto* spr = Hijo<Spread>(&w, "sprEmpresas");
    Hijo<QPushButton>(&w, "cmdEliminar")->click();
    QCOMPARE(m_msg->LastText(), QStringLiteral("Debe seleccionar las empresas a eliminar"));
    QCOMPARE(m_msg->shown.last().title, QStringLiteral("Empresas"));

    for (int r = 1; r <= 3; ++r) spr->SetSelModeSelected(r, true);
    m_msg->shown.clear();
    // No leaves all three companies in place.
    m_msg->answers << MsgAnswer::No;
    Hijo<QPushButton>(&w, "cmdEliminar")->click();
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("¿Desea eliminar las Empresas Seleccionadas?")});
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM ordenantes")), 3L);

    m_msg->shown.clear();
    Hijo<QPushButton>(&w, "cmdEliminar")->click();  // unscripted: Yes
    QCOMPARE(m_msg->Texts(), (QStringList{QStringLiteral("¿Desea eliminar las Empresas Seleccionadas?"),
                                          QStringLiteral("No se puede eliminar la Empresa porque tiene Remesas Asociadas")}));
    // Only the company with a remittance remains. Its refusal message comes once, after the single
    // question.
    QCOMPARE(Columna(spr, 1), QStringList{kOtra});
    QCOMPARE(Cuentas(kEmpresa), 0L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios")), 0L);
}

void TstEmpresas::nuevaChecksInOrderAndStoresUpperCase() {
    NuevaEmpresa(kEmpresa, QStringLiteral("Existente"));
    frmEmpresas w;
    w.mlngIdAdministrador = m_admin;
    w.show();
    // Each case gives the key and name typed, the one message expected and the box that must hold
    // the focus after the refusal.
    struct Caso {
        QString cif, nombre, mensaje, foco;
    };
    // The cases follow the order of the checks. With an empty name, the duplicate key is reported
    // before the name, and so is an invalid key one digit off kEmpresa. The blank name is only
    // reached with a lowercase valid key.
    const QList<Caso> casos = {
        {QString(), QString(), QStringLiteral("Debe introducir un CIF para la empresa"), QStringLiteral("txtCIF")},
        {kEmpresa, QString(),
         QStringLiteral("No se puede dar de alta la empresa\r\nExiste una empresa con el mismo CIF/NIF en la Base de datos"),
         QStringLiteral("txtCIF")},
        {QStringLiteral("A58818502"), QStringLiteral("X"), QStringLiteral("El CIF introducido no es valido"), QStringLiteral("txtCIF")},
        {QStringLiteral("b12345674"), QStringLiteral("   "), QStringLiteral("Debe introducir un nombre para la empresa"),
         QStringLiteral("txtNombre")},
    };
    // The handler is registered before cmdNueva is clicked and does all its checks while the
    // dialog is still open. The assertions after the click run once the dialog has closed.
    AlAbrirse([&](QDialog* dlg) {
        QCOMPARE(dlg->objectName(), QStringLiteral("frmAñadirEmpresa"));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Añadir empresa"));
        QVERIFY(!Hijo<QCheckBox>(dlg, "ChkImportado")->isEnabled());
        QVERIFY(!Hijo<QLineEdit>(dlg, "txtCIF")->isReadOnly());
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtCIF")->maxLength(), 9);
        for (const Caso& c : casos) {
            m_msg->shown.clear();
            Hijo<QLineEdit>(dlg, "txtCIF")->setText(c.cif);
            Hijo<QLineEdit>(dlg, "txtNombre")->setText(c.nombre);
            Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
            QCOMPARE(m_msg->Texts(), QStringList{c.mensaje});
            QCOMPARE(m_msg->shown.last().title, QStringLiteral("Empresas"));
            QCOMPARE(dlg->focusWidget()->objectName(), c.foco);
            // A refusal never closes the dialog, so the next case runs in the same one.
            QVERIFY(dlg->isVisible());
        }
        // The number takes digits only, five at most.
        auto* numero = Hijo<QLineEdit>(dlg, "txtNumero");
        // "1a2b34567" loses its letters, and of the seven digits only the first five are kept:
        // "12345".
        Escribir(numero, QStringLiteral("1a2b34567"));
        QCOMPARE(numero->text(), QStringLiteral("12345"));
        // Leading and trailing spaces are expected to be trimmed off when stored, as the checks
        // after the click show.
        Hijo<QLineEdit>(dlg, "txtNombre")->setText(QStringLiteral("  Conservas Peñíscola "));
        m_msg->shown.clear();
        Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
        QVERIFY(m_msg->shown.isEmpty());
        // The lowercase "b12345674" left by the last case is shown upper-cased on Aceptar, equal
        // to kOtra.
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtCIF")->text(), kOtra);
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(&w, "cmdNueva")->click();
    QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT Nombre FROM ordenantes WHERE Idordenante = ?"), {kOtra}).toString(),
             QStringLiteral("Conservas Peñíscola"));
    // Looking the row up by the trimmed name also proves the key was stored upper-cased.
    QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT Idordenante FROM ordenantes WHERE Nombre = 'Conservas Peñíscola'")).toString(),
             kOtra);
    QCOMPARE(Columna(Hijo<Spread>(&w, "sprEmpresas"), 1), (QStringList{kEmpresa, kOtra}));
    // The system administrator is never linked to a company.
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios")), 0L);
}

void TstEmpresas::nuevaLinksOnlyAUserWhoAdministers() {
    // Unlike the session administrator, this user, created with permissions "0011", is expected to
    // get a link to the company it creates.
    const long gestor = NuevoUsuario(QStringLiteral("GESTOR"), QStringLiteral("Gestor"), QStringLiteral("0011"));
    frmEmpresas w;
    w.mlngIdAdministrador = gestor;
    w.show();
    AlAbrirse([](QDialog* dlg) {
        Hijo<QLineEdit>(dlg, "txtCIF")->setText(kNif);
        Hijo<QLineEdit>(dlg, "txtNombre")->setText(QStringLiteral("Autónomo"));
        Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
    });
    Hijo<QPushButton>(&w, "cmdNueva")->click();
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE IdUsuario = ? AND Idordenante = ?"),
                    {qlonglong(gestor), kNif}),
             1L);
    // Modifying it again keeps the single link.
    auto* spr = Hijo<Spread>(&w, "sprEmpresas");
    // The new company is the only row, so row 1 is kNif.
    spr->SetActiveCell(1, 1);
    AlAbrirse([](QDialog* dlg) { Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click(); });
    Hijo<QPushButton>(&w, "cmdModificar")->click();
    QVERIFY(m_msg->shown.isEmpty());
    // Saving the same company again through Modificar leaves exactly one link for this user.
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(gestor)}), 1L);
}

void TstEmpresas::modificarLocksTheKeyAndTheImportedName() {
    // One imported company and one not, to compare which boxes the editor locks.
    NuevaEmpresa(kEmpresa, QStringLiteral("Importada"), 1);
    NuevaEmpresa(kOtra, QStringLiteral("Propia"), 0);
    frmEmpresas w;
    w.mlngIdAdministrador = m_admin;
    w.show();
    auto* spr = Hijo<Spread>(&w, "sprEmpresas");
    // Rows are in key order: kEmpresa is row 1 and kOtra row 2. The selection points at row 2
    // while the cell cursor points at row 1.
    spr->SetSelModeSelected(2, true);
    spr->SetActiveCell(1, 1);  // the cell cursor decides, not the selection
    AlAbrirse([](QDialog* dlg) {
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtCIF")->text(), kEmpresa);
        QVERIFY(Hijo<QLineEdit>(dlg, "txtCIF")->isReadOnly());
        QVERIFY(Hijo<QLineEdit>(dlg, "txtNombre")->isReadOnly());
        QVERIFY(Hijo<QCheckBox>(dlg, "ChkImportado")->isChecked());
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtPlaza")->text(), QStringLiteral("MADRID"));
        // The town stays editable even on an imported company, and saving it leaves the imported
        // flag set.
        Hijo<QLineEdit>(dlg, "txtPlaza")->setText(QStringLiteral("Cádiz"));
        Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(&w, "cmdModificar")->click();
    QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT Plaza FROM ordenantes WHERE Idordenante = ?"), {kEmpresa}).toString(),
             QStringLiteral("Cádiz"));
    QCOMPARE(Contar(QStringLiteral("SELECT Importada FROM ordenantes WHERE Idordenante = ?"), {kEmpresa}), 1L);

    // Row 2 is kOtra, not imported: its key stays locked but its name can be edited.
    spr->SetActiveCell(1, 2);
    AlAbrirse([](QDialog* dlg) {
        QVERIFY(Hijo<QLineEdit>(dlg, "txtCIF")->isReadOnly());
        QVERIFY(!Hijo<QLineEdit>(dlg, "txtNombre")->isReadOnly());
        QVERIFY(!Hijo<QCheckBox>(dlg, "ChkImportado")->isChecked());
        // Cancelling closes the dialog and shows no message, as checked after the click.
        Hijo<QPushButton>(dlg, "cmdxCancelar")->click();
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(&w, "cmdModificar")->click();
    QVERIFY(m_msg->shown.isEmpty());
}

void TstEmpresas::modificarOnAnEmptyListIsRefusedOnAceptar() {
    // Modificar on an empty list still opens the editor, with an empty key. Only its Aceptar
    // refuses, and the dialog stays open.
    frmEmpresas w;
    w.show();
    AlAbrirse([&](QDialog* dlg) {
        QVERIFY(Hijo<QLineEdit>(dlg, "txtCIF")->text().isEmpty());
        Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
        QCOMPARE(m_msg->LastText(),
                 QStringLiteral("No se puede modificar la empresa\r\nNo Existe ninguna empresa con el mismo CIF en la Base de datos"));
        QVERIFY(dlg->isVisible());
    });
    Hijo<QPushButton>(&w, "cmdModificar")->click();
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM ordenantes")), 0L);
}

void TstEmpresas::aceptarOpensTheUserListForEachSelectedCompany() {
    // The spaces around "Uno" are expected to be trimmed before the name reaches the user list.
    NuevaEmpresa(kEmpresa, QStringLiteral("  Uno  "));
    NuevaEmpresa(kOtra, QStringLiteral("Dos"));
    NuevaEmpresa(kNif, QStringLiteral("Tres"));
    frmEmpresas w;
    w.mlngIdAdministrador = m_admin;
    w.show();
    // No watcher is running yet, so this click is expected to open no modal window.
    Hijo<QPushButton>(&w, "cmdAceptar")->click();  // nothing selected: nothing opens

    auto* spr = Hijo<Spread>(&w, "sprEmpresas");
    // Keys in ascending order: 12345678Z, A58818501, B12345674.
    spr->SetSelModeSelected(2, true);
    spr->SetSelModeSelected(1, true);
    QStringList abiertas;
    // Polls every 5 ms while cmdAceptar's click is still running. Each time, it records the
    // company of the open user list, checks its administrator and rejects it, which lets the next
    // selected company's list open.
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* u = qobject_cast<frmUsuarios*>(QApplication::activeModalWidget());
        if (!u || !u->isVisible()) return;
        abiertas << u->strEmpresaElegida + QLatin1Char('|') + u->strDescEmpresaElegida;
        QCOMPARE(u->mlngIdAdministrador, m_admin);
        u->reject();
    });
    vigia.start();
    Hijo<QPushButton>(&w, "cmdAceptar")->click();
    // Stopped only after the click returns, that is, after the last list has been rejected.
    vigia.stop();
    QCOMPARE(abiertas, (QStringList{kNif + QStringLiteral("|Tres"), kEmpresa + QStringLiteral("|Uno")}));
    // The company list stays open once every user list has closed.
    QVERIFY(w.isVisible());
}

void TstEmpresas::inactivityCloseUnwindsWithoutOpeningMore() {
    NuevaEmpresa(kEmpresa, QStringLiteral("Uno"));
    NuevaEmpresa(kOtra, QStringLiteral("Dos"));
    // Held by pointer because the unload takes the window away. The test only checks that it ends
    // up hidden.
    auto lista = std::make_unique<frmEmpresas>();
    lista->mlngIdAdministrador = m_admin;
    lista->show();
    auto* spr = Hijo<Spread>(lista.get(), "sprEmpresas");
    spr->SetSelModeSelected(1, true);
    spr->SetSelModeSelected(2, true);
    int usuariosAbiertas = 0;
    bool terminado = false;
    // Nested handlers: when the user list opens, a second handler is set for the user editor, and
    // Alta opens it. That second handler starts the unload with a callback that sets `terminado`.
    AlAbrirse([&](QDialog* usuarios) {
        ++usuariosAbiertas;
        AlAbrirse([&](QDialog* editor) {
            QCOMPARE(editor->objectName(), QStringLiteral("frmMantUsuarios"));
            DescargarVentanasYTerminar([&] { terminado = true; });
        });
        Hijo<QPushButton>(usuarios, "cmdAlta")->click();
    });
    Hijo<QPushButton>(lista.get(), "cmdAceptar")->click();
    // Waits for the unload's final callback before checking what was left.
    QTRY_VERIFY(terminado);
    ReiniciarCierre();
    QCOMPARE(usuariosAbiertas, 1);  // the second selected company is not opened any more
    QVERIFY(!lista->isVisible());
    QVERIFY(m_msg->shown.isEmpty());
    // Still one user row: the Alta editor, closed by the unload, stored nothing.
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios")), 1L);
}

// --- Company accounts window ---------------------------------------------------------------

void TstEmpresas::accountsWindowOpensOnTheLinkedAccounts() {
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana Núñez"), QStringLiteral("0010"));
    // Imported, so the window shows the imported box checked and its frame disabled.
    NuevaEmpresa(kEmpresa, QStringLiteral("Aceites"), 1);
    const QString c1 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789"));
    const QString c2 = Cuenta(QStringLiteral("00750002"), QStringLiteral("0000000001"));
    NuevaCuenta(kEmpresa, c1, ana);
    NuevaCuenta(kEmpresa, c2);
    auto w = AbrirCuentas(ana);
    auto* spr = Hijo<Spread>(w.get(), "sprCuenta");

    QCOMPARE(w->windowTitle(), QStringLiteral("Mantenimiento de Empresas"));
    QCOMPARE(Hijo<QLabel>(w.get(), "lblUsuario")->text(), QStringLiteral("Ana Núñez"));
    QCOMPARE(Hijo<QLabel>(w.get(), "lblIdOrdenante")->text(), kEmpresa);
    QCOMPARE(Hijo<QLabel>(w.get(), "lblNombre")->text(), QStringLiteral("Aceites"));
    QVERIFY(Hijo<QCheckBox>(w.get(), "ChkImportado")->isChecked());
    QVERIFY(!Hijo<QWidget>(w.get(), "fraImportado")->isEnabled());
    QCOMPARE(Hijo<QRadioButton>(w.get(), "OptCUeAsoc")->text(), QStringLiteral("Asociados a Usuario"));
    QCOMPARE(Hijo<QLabel>(w.get(), "lblEntidad")->text(), QStringLiteral("Entidad"));
    QCOMPARE(spr->GetText(1, 0), QStringLiteral("Cuenta"));
    QCOMPARE(Columna(spr, 1), QStringList{CuentaConPuntos(c1)});
    // The editor starts on row 1's account, split into its parts: the first four digits of c1 and
    // its 10-digit number.
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtEntidad")->text(), QStringLiteral("0075"));
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtCuenta")->text(), QStringLiteral("0123456789"));
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtalias")->text(), QStringLiteral("alias"));
    for (const char* b : {"cmdAltaCuentas", "cmdBajaCuentas", "cmdDesasociar", "cmdDesasocTodos", "cmdAceptar"})
        QVERIFY2(Hijo<QPushButton>(w.get(), b)->isEnabled(), b);
    for (const char* b : {"cmdAsociar", "cmdAsocTodos"}) QVERIFY2(!Hijo<QPushButton>(w.get(), b)->isEnabled(), b);
    Vista(w.get());

    Hijo<QRadioButton>(w.get(), "OptCueTodos")->click();
    QCOMPARE(Columna(spr, 1), (QStringList{CuentaConPuntos(c1), CuentaConPuntos(c2)}));
    QVERIFY(Hijo<QPushButton>(w.get(), "cmdAsociar")->isEnabled());
    QVERIFY(Hijo<QPushButton>(w.get(), "cmdAsocTodos")->isEnabled());
    QVERIFY(!Hijo<QPushButton>(w.get(), "cmdDesasociar")->isEnabled());

    // The editor follows the row cursor moved with the keys.
    spr->SetActiveCell(1, 1);
    // The down arrow reaches row 2, and the editor shows c2's office.
    QTest::keyClick(spr, Qt::Key_Down);
    QCOMPARE(spr->ActiveRow(), 2);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0002"));
    QTest::keyClick(spr, Qt::Key_Up);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0001"));

    // A click on a row loads its account; a header click sorts and loads row 1.
    emit spr->Click(1, 2);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0002"));
    // Two header clicks sort twice. The test does not assume the resulting order: it compares the
    // editor with whatever row 1 now shows, reading the office at positions 5 to 8 of its shown
    // text.
    emit spr->Click(1, 0);
    emit spr->Click(1, 0);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), spr->GetText(1, 1).mid(5, 4));

    Hijo<QRadioButton>(w.get(), "OptCUeAsoc")->click();
    QVERIFY(!Hijo<QPushButton>(w.get(), "cmdAsocTodos")->isEnabled());
    // Moving between rows, sorting and switching views count as no change.
    QVERIFY(!w->HayCambios());
    QVERIFY(m_msg->shown.isEmpty());
}

void TstEmpresas::withoutLinkedAccountsTheEditorStartsEmpty() {
    // The only account is unlinked, so the linked view is empty and every editor box starts empty.
    const long ana = AnaEnAceites();
    NuevaCuenta(kEmpresa, Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789")));
    auto w = AbrirCuentas(ana);
    QCOMPARE(Hijo<Spread>(w.get(), "sprCuenta")->MaxRows(), 0);
    for (const char* t : {"txtIBAN", "txtEntidad", "txtOficina", "txtDC", "txtCuenta", "txtalias", "txtDescCta"})
        QVERIFY2(Hijo<QLineEdit>(w.get(), t)->text().isEmpty(), t);
    QVERIFY(Hijo<QPushButton>(w.get(), "cmdAltaCuentas")->isEnabled());
    for (const char* b : {"cmdBajaCuentas", "cmdAsociar", "cmdDesasociar", "cmdAsocTodos", "cmdDesasocTodos"})
        QVERIFY2(!Hijo<QPushButton>(w.get(), b)->isEnabled(), b);
    // Asociar Todas becomes available in the "Todos" view only.
    Hijo<QRadioButton>(w.get(), "OptCueTodos")->click();
    QVERIFY(Hijo<QPushButton>(w.get(), "cmdAsocTodos")->isEnabled());
}

void TstEmpresas::addingAnAccountValidatesIt() {
    const long ana = AnaEnAceites();
    const QString c1 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789"));
    NuevaCuenta(kEmpresa, c1, ana);
    auto w = AbrirCuentas(ana);
    // Alta empties the editor and turns off Alta and Baja until the new account is saved.
    Hijo<QPushButton>(w.get(), "cmdAltaCuentas")->click();
    QVERIFY(!Hijo<QPushButton>(w.get(), "cmdAltaCuentas")->isEnabled());
    QVERIFY(!Hijo<QPushButton>(w.get(), "cmdBajaCuentas")->isEnabled());
    QVERIFY(Hijo<QLineEdit>(w.get(), "txtEntidad")->text().isEmpty());

    auto* entidad = Hijo<QLineEdit>(w.get(), "txtEntidad");
    // The letters are dropped, leaving the four digits "0999". The key presses alone mark the
    // window as changed.
    Escribir(entidad, QStringLiteral("0a9x9b9"));
    QCOMPARE(entidad->text(), QStringLiteral("0999"));
    QVERIFY(w->HayCambios());

    // Bank of the program with any number: no prefix list is used in this window.
    const QString nueva = Cuenta(QStringLiteral("09990001"), QStringLiteral("9876543210"));
    struct Caso {
        QString iban, dc, mensaje, foco;
    };
    // The good check digits are at positions 8–9 of `nueva`. The bad ones are "00", or "11" when
    // the good ones are themselves "00", so the two always differ.
    const QString dcBueno = nueva.mid(8, 2);
    const QString dcMalo = dcBueno == QLatin1String("00") ? QStringLiteral("11") : QStringLiteral("00");
    // Wrong check digits are reported on the entity box. A malformed IBAN and the right IBAN in
    // lowercase are both refused on the IBAN box, so the IBAN check is case-sensitive. Every
    // refusal leaves the one stored account.
    const QList<Caso> casos = {
        {QString(), dcMalo, QStringLiteral("La Cuenta Bancaria introducida no es una Cuenta válida."), QStringLiteral("txtEntidad")},
        {QStringLiteral("ES00"), dcBueno, QStringLiteral("Código IBAN no válido"), QStringLiteral("txtIBAN")},
        {CalcularDCIBAN(nueva).toLower(), dcBueno, QStringLiteral("Código IBAN no válido"), QStringLiteral("txtIBAN")},
    };
    Escribir(Hijo<QLineEdit>(w.get(), "txtOficina"), QStringLiteral("0001"));
    Escribir(Hijo<QLineEdit>(w.get(), "txtCuenta"), QStringLiteral("9876543210"));
    for (const Caso& c : casos) {
        m_msg->shown.clear();
        Hijo<QLineEdit>(w.get(), "txtIBAN")->setText(c.iban);
        Hijo<QLineEdit>(w.get(), "txtDC")->setText(c.dc);
        Hijo<QPushButton>(w.get(), "cmdAceptar")->click();
        QCOMPARE(m_msg->Texts(), QStringList{c.mensaje});
        QCOMPARE(m_msg->shown.last().title, QStringLiteral("Mantenimiento de Empresas"));
        QCOMPARE(w->focusWidget()->objectName(), c.foco);
        QCOMPARE(Cuentas(kEmpresa), 1L);
    }

    m_msg->shown.clear();
    // With the right IBAN and check digits the account is stored and linked to ANA, and c1's link
    // is kept. The editor then goes back to row 1.
    Hijo<QLineEdit>(w.get(), "txtIBAN")->setText(CalcularDCIBAN(nueva));
    Hijo<QLineEdit>(w.get(), "txtDC")->setText(dcBueno);
    Hijo<QLineEdit>(w.get(), "txtalias")->setText(QStringLiteral("Cuenta nómina"));
    Hijo<QPushButton>(w.get(), "cmdAceptar")->click();
    QVERIFY(m_msg->shown.isEmpty());
    QCOMPARE(Cuentas(kEmpresa), 2L);
    QVERIFY(Enlazada(ana, kEmpresa, nueva));
    QVERIFY(Enlazada(ana, kEmpresa, c1));
    QVERIFY(!w->HayCambios());
    QCOMPARE(Hijo<Spread>(w.get(), "sprCuenta")->MaxRows(), 2);
    QVERIFY(Hijo<QPushButton>(w.get(), "cmdAltaCuentas")->isEnabled());
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtCuenta")->text(), QStringLiteral("0123456789"));  // row 1 in the editor

    // All zeros with check digits 00 is no account.
    Hijo<QPushButton>(w.get(), "cmdAltaCuentas")->click();
    for (const char* t : {"txtEntidad", "txtOficina"}) Hijo<QLineEdit>(w.get(), t)->setText(QStringLiteral("0000"));
    Hijo<QLineEdit>(w.get(), "txtDC")->setText(QStringLiteral("00"));
    Hijo<QLineEdit>(w.get(), "txtCuenta")->setText(QString(10, QLatin1Char('0')));
    Hijo<QPushButton>(w.get(), "cmdAceptar")->click();
    QCOMPARE(m_msg->LastText(), QStringLiteral("La Cuenta Bancaria introducida no es una Cuenta válida."));
    QCOMPARE(Cuentas(kEmpresa), 2L);
    w->done(QDialog::Rejected);  // typed data: answered Yes by the script
}

void TstEmpresas::existingAccountAnsweredNoWritesNothing() {
    // Changing the alias on the shown account asks whether to update it, and No writes nothing.
    const long ana = AnaEnAceites();
    const QString c1 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789"));
    NuevaCuenta(kEmpresa, c1, ana);
    auto w = AbrirCuentas(ana);
    Hijo<QLineEdit>(w.get(), "txtalias")->setText(QStringLiteral("cambiado"));
    m_msg->answers << MsgAnswer::No;
    Hijo<QPushButton>(w.get(), "cmdAceptar")->click();
    QCOMPARE(m_msg->LastText(), QStringLiteral("La cuenta ya existe. ¿Desea Actualizarla?"));
    QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT AliasCuenta FROM cuentas_ordenantes")).toString(), QStringLiteral("alias"));

    // The editor shows row 1 again after the save.
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtalias")->text(), QStringLiteral("alias"));
    // The editor was reloaded after the first Aceptar, so the change is typed again. Yes updates
    // the row in place, and the count stays at one.
    Hijo<QLineEdit>(w.get(), "txtalias")->setText(QStringLiteral("cambiado"));
    m_msg->answers << MsgAnswer::Yes;
    Hijo<QPushButton>(w.get(), "cmdAceptar")->click();
    QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT AliasCuenta FROM cuentas_ordenantes")).toString(), QStringLiteral("cambiado"));
    QCOMPARE(Cuentas(kEmpresa), 1L);
}

void TstEmpresas::bajaKeepsTheLastAccount() {
    const long ana = AnaEnAceites();
    const QString c1 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789"));
    NuevaCuenta(kEmpresa, c1, ana);
    auto w = AbrirCuentas(ana);
    // With a single account, Baja is refused with its own title and deletes nothing.
    Hijo<QPushButton>(w.get(), "cmdBajaCuentas")->click();
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("No se permite eliminar. Un ordenante debe tener, como minimo una cuenta")});
    QCOMPARE(m_msg->shown.last().title, QStringLiteral("Eliminar Cuenta"));
    QCOMPARE(Cuentas(kEmpresa), 1L);

    const QString c2 = Cuenta(QStringLiteral("00750002"), QStringLiteral("0000000001"));
    // Added straight to the database. Clicking the linked view reloads the list, and the window
    // then sees c2 (linked) and a third, unlinked account.
    NuevaCuenta(kEmpresa, c2, ana);
    NuevaCuenta(kEmpresa, Cuenta(QStringLiteral("00750003"), QStringLiteral("0000000002")));
    Hijo<QRadioButton>(w.get(), "OptCUeAsoc")->click();
    m_msg->shown.clear();
    // Cancel on the question keeps all three accounts.
    m_msg->answers << MsgAnswer::Cancel;
    Hijo<QPushButton>(w.get(), "cmdBajaCuentas")->click();
    QCOMPARE(m_msg->LastText(), QStringLiteral("Se eliminará la asociacion de dicha cuenta a otros usuarios.\r\n"
                                               "¿Desea eliminar la cuenta del ordenante?."));
    QCOMPARE(Cuentas(kEmpresa), 3L);

    Hijo<QPushButton>(w.get(), "cmdBajaCuentas")->click();  // unscripted: OK; deletes the account in the editor (row 1)
    QCOMPARE(Cuentas(kEmpresa), 2L);
    // Deleting the account also removes ANA's link to it.
    QVERIFY(!Enlazada(ana, kEmpresa, c1));
    // Only c2 is left in the linked view; the third account is unlinked, so it does not appear.
    QCOMPARE(Columna(Hijo<Spread>(w.get(), "sprCuenta"), 1), QStringList{CuentaConPuntos(c2)});
    // The editor is left empty after the delete.
    QVERIFY(Hijo<QLineEdit>(w.get(), "txtCuenta")->text().isEmpty());
}

void TstEmpresas::afterBajaTypingANewAccountReplacesNothing() {
    const long ana = AnaEnAceites();
    const QString c1 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789"));
    const QString c2 = Cuenta(QStringLiteral("00750002"), QStringLiteral("0000000001"));
    NuevaCuenta(kEmpresa, c1, ana);
    NuevaCuenta(kEmpresa, c2, ana);
    auto w = AbrirCuentas(ana);
    // Unscripted, so answered OK: row 1's c1 is deleted and the editor empties.
    Hijo<QPushButton>(w.get(), "cmdBajaCuentas")->click();
    QCOMPARE(Cuentas(kEmpresa), 1L);
    const QString c3 = Cuenta(QStringLiteral("00750003"), QStringLiteral("0000000003"));
    // c3 is typed in its four parts into the emptied editor. Aceptar adds it as a new account and
    // does not overwrite c2.
    Hijo<QLineEdit>(w.get(), "txtEntidad")->setText(c3.left(4));
    Hijo<QLineEdit>(w.get(), "txtOficina")->setText(c3.mid(4, 4));
    Hijo<QLineEdit>(w.get(), "txtDC")->setText(c3.mid(8, 2));
    Hijo<QLineEdit>(w.get(), "txtCuenta")->setText(c3.mid(10));
    Hijo<QPushButton>(w.get(), "cmdAceptar")->click();
    QCOMPARE(Cuentas(kEmpresa), 2L);  // c2 is still there, c3 added
    QVERIFY(Enlazada(ana, kEmpresa, c2));
    QVERIFY(Enlazada(ana, kEmpresa, c3));
}

void TstEmpresas::linksOfTheUser() {
    const long ana = AnaEnAceites();
    const QString c1 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789"));
    const QString c2 = Cuenta(QStringLiteral("00750002"), QStringLiteral("0000000001"));
    NuevaCuenta(kEmpresa, c1, ana);
    NuevaCuenta(kEmpresa, c2);
    auto w = AbrirCuentas(ana);
    auto* spr = Hijo<Spread>(w.get(), "sprCuenta");

    // Desasociar answered Cancel removes nothing.
    m_msg->answers << MsgAnswer::Cancel;
    Hijo<QPushButton>(w.get(), "cmdDesasociar")->click();
    QCOMPARE(m_msg->LastText(), QStringLiteral("¿Desea eliminar la Asociación de la empresa?"));
    QVERIFY(Enlazada(ana, kEmpresa, c1));

    Hijo<QRadioButton>(w.get(), "OptCueTodos")->click();
    spr->SetActiveCell(1, 1);
    m_msg->shown.clear();
    // c1 is already linked: the question is followed by a refusal, and no second link is written.
    Hijo<QPushButton>(w.get(), "cmdAsociar")->click();  // c1: already linked
    QCOMPARE(m_msg->Texts(), (QStringList{QStringLiteral("¿Desea asociar el usuario actual a la cuenta seleccionada?"),
                                          QStringLiteral("La Empresa seleccionada, ya está asociada.")}));
    spr->SetActiveCell(1, 2);
    // Row 2 is c2, which is not linked, so Asociar links it to ANA.
    Hijo<QPushButton>(w.get(), "cmdAsociar")->click();
    QVERIFY(Enlazada(ana, kEmpresa, c2));

    Hijo<QRadioButton>(w.get(), "OptCUeAsoc")->click();
    QCOMPARE(spr->MaxRows(), 2);
    // Desasociar Todas removes every link and empties the linked view, yet both accounts remain
    // (counted at the end).
    Hijo<QPushButton>(w.get(), "cmdDesasocTodos")->click();
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios")), 0L);
    QCOMPARE(spr->MaxRows(), 0);

    Hijo<QRadioButton>(w.get(), "OptCueTodos")->click();
    Hijo<QPushButton>(w.get(), "cmdAsocTodos")->click();
    QVERIFY(Enlazada(ana, kEmpresa, c1) && Enlazada(ana, kEmpresa, c2));
    QCOMPARE(Cuentas(kEmpresa), 2L);
}

void TstEmpresas::changedDataQuestionOnClose() {
    const long ana = AnaEnAceites();
    NuevaCuenta(kEmpresa, Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789")), ana);
    NuevaCuenta(kEmpresa, Cuenta(QStringLiteral("00750002"), QStringLiteral("0000000001")), ana);

    // A key in a box arms the question; No keeps the window, Yes closes it.
    auto w = AbrirCuentas(ana);
    QTest::keyClick(Hijo<QLineEdit>(w.get(), "txtDC"), Qt::Key_A);  // refused by the digit filter, still a change
    QVERIFY(w->HayCambios());
    m_msg->answers << MsgAnswer::No;
    // Answered No, close() returns false and the window stays open.
    QVERIFY(!w->close());
    QCOMPARE(m_msg->LastText(), QStringLiteral("Los datos han cambiado. ¿Desea salir sin grabar?"));
    QCOMPARE(m_msg->shown.last().buttons, MsgButtons::YesNo);
    QVERIFY(w->isVisible());
    // Cancelar, with the unscripted Yes, closes the window.
    Hijo<QPushButton>(w.get(), "cmdCancelar")->click();  // unscripted: Yes
    QVERIFY(!w->isVisible());

    // After a successful Aceptar nothing is asked.
    auto w2 = AbrirCuentas(ana);
    QTest::keyClick(Hijo<QLineEdit>(w2.get(), "txtIBAN"), Qt::Key_Tab);  // moving through the boxes changes nothing
    QVERIFY(!w2->HayCambios());
    // Typing marks a change. The update question that follows is answered Yes, and a successful
    // Aceptar clears the change, so close() then asks nothing.
    QTest::keyClicks(Hijo<QLineEdit>(w2.get(), "txtDescCta"), QStringLiteral("x"));
    m_msg->answers << MsgAnswer::Yes;  // "La cuenta ya existe. ¿Desea Actualizarla?"
    Hijo<QPushButton>(w2.get(), "cmdAceptar")->click();
    QVERIFY(!w2->HayCambios());
    m_msg->shown.clear();
    QVERIFY(w2->close());
    QVERIFY(m_msg->shown.isEmpty());

    // Once the inactivity countdown has run out the window closes without asking.
    auto w3 = AbrirCuentas(ana);
    // Delete on the box counts as a change, whatever it removes.
    QTest::keyClick(Hijo<QLineEdit>(w3.get(), "txtIBAN"), Qt::Key_Delete);
    QVERIFY(w3->HayCambios());
    // With the counter at -1, close() is expected to succeed with no question, even though the
    // window is marked as changed.
    glngContadorInactividad = -1;
    QVERIFY(w3->close());
    QVERIFY(m_msg->shown.isEmpty());
}

void TstEmpresas::editorFollowsTheRowReachedByDragging() {
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"));
    NuevaEmpresa(kEmpresa, QStringLiteral("Aceites"));
    const QString c1 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789"));
    const QString c2 = Cuenta(QStringLiteral("00750002"), QStringLiteral("0000000001"));
    NuevaCuenta(kEmpresa, c1, ana);
    NuevaCuenta(kEmpresa, c2, ana);
    auto w = AbrirCuentas(ana);
    auto* spr = Hijo<Spread>(w.get(), "sprCuenta");
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0001"));

    // Pressed on row 1 and released on row 2: the highlighted row and the editor agree, so
    // Aceptar never takes the account shown for a change of the highlighted one.
    const QPoint fila1 = spr->visualRect(spr->model()->index(0, 0)).center();
    const QPoint fila2 = spr->visualRect(spr->model()->index(1, 0)).center();
    // A drag from row 1 to row 2: pressed on one row, moved and released on the other.
    QTest::mousePress(spr->viewport(), Qt::LeftButton, Qt::NoModifier, fila1);
    QTest::mouseMove(spr->viewport(), fila2);
    QTest::mouseRelease(spr->viewport(), Qt::LeftButton, Qt::NoModifier, fila2);
    QCOMPARE(spr->ActiveRow(), 2);
    // Waits instead of comparing at once, so the editor can follow the active row after the
    // release.
    QTRY_COMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0002"));
    // Likewise for the keys that move the row cursor besides the arrows and pages.
    QTest::keyClick(spr, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(spr->ActiveRow(), 1);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0001"));
    QTest::keyClick(spr, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(spr->ActiveRow(), 2);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0002"));

    // A key released in the grid that went down elsewhere (the Tab that brings the focus
    // back) reloads nothing: what was typed in the editor stays.
    QApplication::setActiveWindow(w.get());
    QTest::keyPress(spr, Qt::Key_Control);  // down in the grid, never released there
    QTest::mouseClick(spr->viewport(), Qt::LeftButton, Qt::NoModifier, fila1);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0001"));
    Hijo<QLineEdit>(w.get(), "txtalias")->setFocus();
    // Typed into the alias box, to see whether the grid's next key release discards it.
    QTest::keyClicks(Hijo<QLineEdit>(w.get(), "txtalias"), QStringLiteral("x"));
    spr->setFocus();
    // A Tab released in the grid without a press there reloads nothing, so "aliasx" survives. The
    // Ctrl+End after it does reload, onto row 2.
    QTest::keyRelease(spr, Qt::Key_Tab);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtalias")->text(), QStringLiteral("aliasx"));
    QTest::keyClick(spr, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(Hijo<QLineEdit>(w.get(), "txtOficina")->text(), QStringLiteral("0002"));

    // The editor now holds c2. The new alias must land on c2, with c1 untouched and the count
    // still at two.
    Hijo<QLineEdit>(w.get(), "txtalias")->setText(QStringLiteral("nueva"));
    Hijo<QPushButton>(w.get(), "cmdAceptar")->click();  // "La cuenta ya existe...": Yes
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM cuentas_ordenantes WHERE IdCuenta = ? AND AliasCuenta = 'nueva'"), {c2}), 1L);
    QCOMPARE(Cuentas(kEmpresa), 2L);
}

// Builds the test program's main around TstEmpresas.
QTEST_MAIN(TstEmpresas)
#include "tst_Empresas.moc"
