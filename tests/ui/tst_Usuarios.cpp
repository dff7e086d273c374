// User list and user editor: loading and button states, creating, modifying, switching a
// user on and off, deleting (the last system administrator stays), associating, and the
// editor's checks and keys; what another copy changes as they begin to write.
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "logon/frmUsuarios.h"
#include "support/AntesDeEscribir.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "support/SesionPrueba.h"
#include "support/TestDb.h"
#include "support/VentanasPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QString kEmpresa = QStringLiteral("A58818501");
const QString kOtraEmpresa = QStringLiteral("B12345674");

// Inserts a user straight into Usuarios and returns the IdUsuario the database gave it. Activo is
// stored as -1 for true and 0 for false, which is the form that column 7 of the grid and the
// Activo asserts read back. The default password text lets the modify tests check that an editor
// left the stored value exactly as it was.
long NuevoUsuario(const QString& codigo, const QString& nombre, const QString& permisos, bool activo,
                  const QVariant& password = QStringLiteral("CLAVE-GUARDADA")) {
    gobjConexion().Execute(
        QStringLiteral("INSERT INTO Usuarios (CodUsuario, Pasword, Nombre, Permisos, Activo) VALUES (?, ?, ?, ?, ?)"), false,
        {codigo, password, nombre, permisos, activo ? -1 : 0});
    // The id is read back by code because Execute returns nothing the tests use.
    return long(gobjConexion().Scalar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = ?"), {codigo}).toLongLong());
}

// Links a user to a company. The window's associated view lists only the users that have such a
// row for strEmpresaElegida.
void Asociar(long id, const QString& empresa) {
    gobjConexion().Execute(QStringLiteral("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) VALUES (?, ?)"), false,
                           {empresa, qlonglong(id)});
}

// Reads one column of one user, looked up by code. The column name is pasted into the SQL, so only
// the fixed column names written in these tests are passed. The deleted case of
// doubleClickAsksTheStoredStateWhereItWrites relies on a missing user giving a null QVariant here.
QVariant Campo(const QString& campo, const QString& codigo) {
    return gobjConexion().Scalar(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM Usuarios WHERE CodUsuario = ?"),
                                 {codigo});
}

// Any count above zero counts as associated, so a duplicate link would still pass.
// asociarLinksSelectedUsersOnce counts the links exactly for that reason.
bool Asociado(const QString& codigo, const QString& empresa) {
    return gobjConexion()
               .Scalar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios O, Usuarios U WHERE O.IdUsuario = U.IdUsuario"
                                      " AND U.CodUsuario = ? AND O.Idordenante = ?"),
                       {codigo, empresa})
               .toLongLong() > 0;
}

// Narrows whatever Scalar returns to long. It is used for counts and also for the Activo value,
// where any nonzero result means the user is on.
long Contar(const QString& sql, const Params& p = {}) { return long(gobjConexion().Scalar(sql, p).toLongLong()); }

// Column 2 holds CodUsuario (its header reads "Usuario"), so this gives the codes in display
// order.
QStringList Codigos(Spread* spr) { return Columna(spr, 2); }

// Grid rows are 1-based and row 0 is the header. A result of 0 means the code is not shown, which
// the tests use to assert that a row has gone.
int FilaDe(Spread* spr, const QString& codigo) {
    for (int r = 1; r <= spr->MaxRows(); ++r)
        if (spr->GetText(2, r) == codigo) return r;
    return 0;
}

// Types the text the way a clerk would: focus, select all, Backspace to clear, then one key event
// per character. Input filters such as the apostrophe refusal and maxLength therefore apply, which
// a plain setText would not exercise.
void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::keyClicks(caja, texto);
}

}  // namespace

class TstUsuarios : public QObject {
    Q_OBJECT
private slots:
    // Sets the Spanish locale so that text the windows build from the locale matches the Spanish
    // strings compared below.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    // Each test gets a fresh SesionPrueba. m_msg and m_admin are taken from it, so they are valid
    // only between init and cleanup.
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        // m_admin is the session's built-in administrator, whose code is TestDb::AdminUser().
        // Abrir uses it as the acting user unless told otherwise.
        m_admin = m_sesion->admin;
        // The two companies the windows are opened for.
        for (const QString& empresa : {kEmpresa, kOtraEmpresa})
            gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES (?, ?, 0)"), false,
                                   {empresa, QStringLiteral("Empresa ") + empresa});
    }
    // The pointer into the session is cleared first, because reset() destroys the messages object
    // it points at.
    void cleanup() {
        m_msg = nullptr;
        m_sesion.reset();
    }

    void loadsAssociatedUsersAndSetsButtons();
    void emptyCompanyDisablesTheRowCommands();
    void newUserIsStoredTrimmedInactiveAndAssociated();
    void editorChecksStopInOrder();
    void editorRefusesApostropheAndAcceptsOnEnter();
    void cancelStoresNothing();
    void modifyNeverShowsThePasswordAndKeepsIt();
    void modifyTakesTheActiveRowAndCanChangeThePassword();
    void doubleClickSwitchesAnOrdinaryUserOnlyOnThePicture();
    void deleteKeepsTheLastSystemAdministrator();
    void onlyASystemAdministratorTouchesAnother();
    void deleteRemovesEverywhereDesasociarOnlyHere();
    void asociarLinksSelectedUsersOnce();
    void aStaleRowLeavesEveryoneAlone_data();
    void aStaleRowLeavesEveryoneAlone();
    void deleteKeepsTheAdministratorAnotherCopyLeftLast();
    void editorStoresNothingForACompanyAnotherCopyDeleted_data();
    void editorStoresNothingForACompanyAnotherCopyDeleted();
    void editorDoesNotWriteBackWhatAnotherCopyChanged_data();
    void editorDoesNotWriteBackWhatAnotherCopyChanged();
    void desasociarTellsOfAUserAnotherCopyDeletedAsItWrites();
    void deleteAsksTheActingUsersRightWhereItDeletes_data();
    void deleteAsksTheActingUsersRightWhereItDeletes();
    void doubleClickAsksTheStoredStateWhereItWrites_data();
    void doubleClickAsksTheStoredStateWhereItWrites();
    void editorAsksTheRightToModifyASystemAdministratorWhereItWrites_data();
    void editorAsksTheRightToModifyASystemAdministratorWhereItWrites();

private:
    // Sets the company and the acting user's id before show(). The tests then read the grid
    // straight away, with no other call to load it. An actuante of 0 means the built-in
    // administrator acts.
    std::unique_ptr<frmUsuarios> Abrir(const QString& empresa = kEmpresa, long actuante = 0) {
        auto w = std::make_unique<frmUsuarios>();
        w->strEmpresaElegida = empresa;
        w->strDescEmpresaElegida = QStringLiteral("Compañía Ñandú");
        w->mlngIdAdministrador = actuante ? actuante : m_admin;
        w->show();
        return w;
    }

    // Owns the test database and the scripted message boxes for one test.
    std::unique_ptr<SesionPrueba> m_sesion;
    // Records each message shown (text, title, buttons, icon) and serves the queued answers in
    // order.
    ScriptedMessages* m_msg = nullptr;  // the session's messages
    long m_admin = 0;
};

// ANA is active and linked; LUIS is inactive and not linked. So the associated view must show only
// ANA, and the all-users view must add LUIS.
void TstUsuarios::loadsAssociatedUsersAndSetsButtons() {
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana Pérez"), QStringLiteral("0010"), true);
    NuevoUsuario(QStringLiteral("LUIS"), QStringLiteral("Luis"), QStringLiteral("0010"), false);
    Asociar(ana, kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");

    QCOMPARE(w->windowTitle(), QStringLiteral("Gestión de Usuarios"));
    QCOMPARE(Hijo<QLabel>(w.get(), "lblEmpresa")->text(), QStringLiteral("Empresa : Compañía Ñandú"));
    // Row 0 is the header row, so these reads are column titles, not data.
    QCOMPARE(spr->GetText(2, 0), QStringLiteral("Usuario"));
    QCOMPARE(spr->GetText(3, 0), QStringLiteral("Descripción de usuario"));
    QCOMPARE(Hijo<QPushButton>(w.get(), "cmdCancelar")->text(), QStringLiteral("&Cerrar"));
    QVERIFY(Hijo<QRadioButton>(w.get(), "OptOrdAsoc")->isChecked());

    QCOMPARE(Codigos(spr), QStringList{QStringLiteral("ANA")});
    QCOMPARE(spr->GetText(4, 1), QString::number(ana));
    // Column 7 carries the Activo value as stored, so -1 here means ANA is on.
    QCOMPARE(spr->GetText(7, 1), QStringLiteral("-1"));
    // Picture index 2 is the green ball of an active user; 1 is the red ball of an inactive one
    // (see the check on LUIS below).
    QCOMPARE(spr->PictureIndex(1, 1), 2);
    // The IdUsuario column stays in the grid for the commands to read, but it is not visible.
    QVERIFY(spr->ColHidden(4) || spr->ColWidth(4) == 0);
    // The description column, the last one shown, reaches the right edge of the grid.
    QHeaderView* cabecera = spr->horizontalHeader();
    // QTRY_COMPARE retries while the layout settles. The right edge of section 2 must meet the
    // viewport width.
    QTRY_COMPARE(cabecera->sectionViewportPosition(2) + cabecera->sectionSize(2), spr->viewport()->width());
    // In the associated view every row is already linked, so Asociar is off while the row commands
    // stay on.
    QVERIFY(!Hijo<QPushButton>(w.get(), "cmdAsociar")->isEnabled());
    for (const char* b : {"cmdDesasociar", "cmdBaja", "cmdModificar", "cmdAlta", "cmdCancelar"})
        QVERIFY2(Hijo<QPushButton>(w.get(), b)->isEnabled(), b);
    Vista(w.get());

    Hijo<QRadioButton>(w.get(), "OptOrdTodos")->click();
    // ANA, LUIS and the built-in administrator make three rows. The built-in administrator appears
    // here because this view is not limited to linked users.
    QCOMPARE(spr->MaxRows(), 3);  // ordered by description: Ana Pérez, Luis and the built-in administrator
    QVERIFY(Codigos(spr).contains(QStringLiteral("LUIS")));
    // LUIS was stored with Activo 0, so his row shows picture 1.
    QCOMPARE(spr->PictureIndex(1, FilaDe(spr, QStringLiteral("LUIS"))), 1);
    // Switching views swaps the commands: Asociar turns on and Desasociar turns off.
    QVERIFY(Hijo<QPushButton>(w.get(), "cmdAsociar")->isEnabled());
    QVERIFY(!Hijo<QPushButton>(w.get(), "cmdDesasociar")->isEnabled());
    QVERIFY(m_msg->shown.isEmpty());
}

// No user is linked to kOtraEmpresa here, so the grid has 0 rows. Every command that needs a row
// is off, and only Alta stays on.
void TstUsuarios::emptyCompanyDisablesTheRowCommands() {
    auto w = Abrir(kOtraEmpresa);
    QCOMPARE(Hijo<Spread>(w.get(), "sprUsuarios")->MaxRows(), 0);
    for (const char* b : {"cmdAsociar", "cmdDesasociar", "cmdBaja", "cmdModificar"})
        QVERIFY2(!Hijo<QPushButton>(w.get(), b)->isEnabled(), b);
    QVERIFY(Hijo<QPushButton>(w.get(), "cmdAlta")->isEnabled());
}

// The handler given to AlAbrirse drives the editor once cmdAlta opens it. The click returns after
// the editor closes, so the asserts below see what was stored.
void TstUsuarios::newUserIsStoredTrimmedInactiveAndAssociated() {
    auto w = Abrir();
    AlAbrirse([](QDialog* dlg) {
        QCOMPARE(dlg->objectName(), QStringLiteral("frmMantUsuarios"));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Alta de Usuarios"));
        QCOMPARE(Hijo<QLabel>(dlg, "lblDescripcion")->text(), QStringLiteral("Descripción de usuario:"));
        QVERIFY(!Hijo<QCheckBox>(dlg, "chkActivo")->isChecked());
        // The surrounding spaces must be trimmed: the user is then found under "PEPE".
        Escribir(Hijo<QLineEdit>(dlg, "txtUsuario"), QStringLiteral("  PEPE  "));
        Escribir(Hijo<QLineEdit>(dlg, "txtPassword"), QStringLiteral("secreto"));
        // The confirmation differs from the password only by spaces and is still accepted, so both
        // are trimmed before they are compared.
        Escribir(Hijo<QLineEdit>(dlg, "txtConfirmar"), QStringLiteral(" secreto "));
        Hijo<QLineEdit>(dlg, "txtDescripcion")->setText(QStringLiteral("José Núñez"));
        // With chkAdministra checked the new user is stored with Permisos "0011". The last
        // character is the one this box sets.
        Hijo<QCheckBox>(dlg, "chkAdministra")->setChecked(true);
        Hijo<QPushButton>(dlg, "cmdAceptar")->click();
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(w.get(), "cmdAlta")->click();

    QVERIFY(m_msg->shown.isEmpty());
    QCOMPARE(Campo(QStringLiteral("Nombre"), QStringLiteral("PEPE")).toString(), QStringLiteral("José Núñez"));
    QCOMPARE(Campo(QStringLiteral("Activo"), QStringLiteral("PEPE")).toInt(), 0);
    QCOMPARE(Campo(QStringLiteral("Permisos"), QStringLiteral("PEPE")).toString(), QStringLiteral("0011"));
    const QString guardada = Campo(QStringLiteral("Pasword"), QStringLiteral("PEPE")).toString();
    // The stored password is neither empty nor the typed text.
    QVERIFY(!guardada.isEmpty() && !guardada.contains(QStringLiteral("secreto")));
    QVERIFY(Asociado(QStringLiteral("PEPE"), kEmpresa));
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    const int fila = FilaDe(spr, QStringLiteral("PEPE"));
    QVERIFY(fila > 0);
    // A new user is stored inactive (chkActivo starts unchecked), so the new row shows picture 1.
    QCOMPARE(spr->PictureIndex(1, fila), 1);  // inactive: red ball
}

// Each case fills all four boxes and clicks Aceptar once. It expects exactly one Information
// message, the dialog still open, and focus on the box named in foco when one is given. Each case
// breaks only the check under test and passes the earlier ones, which shows the order: user,
// description, duplicate code, password match, then the '|' character.
void TstUsuarios::editorChecksStopInOrder() {
    NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"), true);
    const long antes = Contar(QStringLiteral("SELECT count(*) FROM Usuarios"));
    struct Caso {
        QString usuario, password, confirmar, descripcion, mensaje, titulo, foco;
    };
    // In the third case "ana " is refused as a duplicate of the stored ANA, so the code is
    // compared after trimming and without regard to case.
    const QList<Caso> casos = {
        {QStringLiteral("   "), {}, {}, QStringLiteral("x"), QStringLiteral("Debe Introducir el Usuario"),
         CargarRecurso(10618), QStringLiteral("txtUsuario")},
        {QStringLiteral("NUEVO"), {}, {}, QStringLiteral("  "), QStringLiteral("Debe Introducir la Descripción del Usuario"),
         CargarRecurso(10618), QStringLiteral("txtDescripcion")},
        {QStringLiteral("ana "), {}, {}, QStringLiteral("Otra"), QStringLiteral("Ya existe un Usuario con el mismo Nombre."),
         CargarRecurso(10615), QStringLiteral("txtUsuario")},
        {QStringLiteral("NUEVO"), QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("Nuevo"),
         QStringLiteral("Compruebe que la contraseña introducida sea correcta."), CargarRecurso(10618), {}},
        {QStringLiteral("NUEVO"), QStringLiteral("a|b"), QStringLiteral("a|b"), QStringLiteral("Nuevo"),
         QStringLiteral("Caracter '|' Inválido. Indique la password de nuevo"), CargarRecurso(10618), {}},
    };
    auto w = Abrir();
    AlAbrirse([&](QDialog* dlg) {
        for (const Caso& c : casos) {
            // The message list is cleared for each case so that a size of 1 counts only this
            // case's message.
            m_msg->shown.clear();
            Hijo<QLineEdit>(dlg, "txtUsuario")->setText(c.usuario);
            Hijo<QLineEdit>(dlg, "txtPassword")->setText(c.password);
            Hijo<QLineEdit>(dlg, "txtConfirmar")->setText(c.confirmar);
            Hijo<QLineEdit>(dlg, "txtDescripcion")->setText(c.descripcion);
            Hijo<QPushButton>(dlg, "cmdAceptar")->click();
            QCOMPARE(m_msg->shown.size(), 1);
            QCOMPARE(m_msg->LastText(), c.mensaje);
            QCOMPARE(m_msg->shown.last().title, c.titulo);
            QCOMPARE(m_msg->shown.last().icon, MsgIcon::Information);
            QVERIFY2(dlg->isVisible(), qPrintable(c.mensaje));
            // The password cases leave foco empty, so focus is not checked for them.
            if (!c.foco.isEmpty()) QCOMPARE(dlg->focusWidget()->objectName(), c.foco);
        }
    });
    Hijo<QPushButton>(w.get(), "cmdAlta")->click();
    // None of the five refused attempts may leave a row behind.
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios")), antes);
}

// Each of the four boxes gets "o'k" typed through Escribir. The apostrophe is dropped as it is
// typed, leaving "ok".
void TstUsuarios::editorRefusesApostropheAndAcceptsOnEnter() {
    auto w = Abrir();
    AlAbrirse([](QDialog* dlg) {
        for (const char* nombre : {"txtUsuario", "txtPassword", "txtConfirmar", "txtDescripcion"}) {
            auto* caja = Hijo<QLineEdit>(dlg, nombre);
            Escribir(caja, QStringLiteral("o'k"));
            QCOMPARE(caja->text(), QStringLiteral("ok"));
        }
        // These limits cap the code at 20 characters and the description at 30, whatever is typed.
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtUsuario")->maxLength(), 20);
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtDescripcion")->maxLength(), 30);
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtPassword")->echoMode(), QLineEdit::Password);
        for (const char* nombre : {"txtPassword", "txtConfirmar"}) {  // one "*" per character
            auto* caja = Hijo<QLineEdit>(dlg, nombre);
            // Asks the style for the masking character of each password box and expects '*'.
            QCOMPARE(caja->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, caja), int('*'));
        }
        // Return in the last box accepts the dialog. All four boxes hold "ok", so the passwords
        // match and user "ok" is stored with description "ok".
        QTest::keyClick(Hijo<QLineEdit>(dlg, "txtConfirmar"), Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(w.get(), "cmdAlta")->click();
    QCOMPARE(Campo(QStringLiteral("Nombre"), QStringLiteral("ok")).toString(), QStringLiteral("ok"));
}

void TstUsuarios::cancelStoresNothing() {
    auto w = Abrir();
    // The count is taken after the window opens and before the editor, so only the editor could
    // change it.
    const long antes = Contar(QStringLiteral("SELECT count(*) FROM Usuarios"));
    AlAbrirse([](QDialog* dlg) {
        Escribir(Hijo<QLineEdit>(dlg, "txtUsuario"), QStringLiteral("NADIE"));
        Escribir(Hijo<QLineEdit>(dlg, "txtDescripcion"), QStringLiteral("Nadie"));
        // Esc typed in a box closes nothing.
        QApplication::setActiveWindow(dlg);
        Hijo<QLineEdit>(dlg, "txtDescripcion")->setFocus();
        QCOMPARE(QApplication::focusWidget(), Hijo<QLineEdit>(dlg, "txtDescripcion"));
        // Escape pressed inside a box must leave the dialog open. Only cmdCancelar closes it, and
        // nothing is stored.
        QTest::keyClick(Hijo<QLineEdit>(dlg, "txtDescripcion"), Qt::Key_Escape);
        QVERIFY(dlg->isVisible());
        Hijo<QPushButton>(dlg, "cmdCancelar")->click();
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(w.get(), "cmdAlta")->click();
    QVERIFY(m_msg->shown.isEmpty());
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios")), antes);
}

// ANA is stored with Permisos "0011", so the editor must open with chkAdministra checked and the
// password boxes empty.
void TstUsuarios::modifyNeverShowsThePasswordAndKeepsIt() {
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0011"), true);
    Asociar(ana, kEmpresa);
    auto w = Abrir();
    AlAbrirse([](QDialog* dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Modificar datos de Usuario"));
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtUsuario")->text(), QStringLiteral("ANA"));
        // Both password boxes start empty. Leaving them empty on Aceptar must keep the stored
        // password, as checked after the click.
        QVERIFY(Hijo<QLineEdit>(dlg, "txtPassword")->text().isEmpty());
        QVERIFY(Hijo<QLineEdit>(dlg, "txtConfirmar")->text().isEmpty());
        QVERIFY(Hijo<QCheckBox>(dlg, "chkActivo")->isChecked());
        QVERIFY(Hijo<QCheckBox>(dlg, "chkAdministra")->isChecked());
        QVERIFY(Hijo<QCheckBox>(dlg, "chkActivo")->isEnabled());
        Hijo<QLineEdit>(dlg, "txtDescripcion")->setText(QStringLiteral("Ana María"));
        Hijo<QCheckBox>(dlg, "chkAdministra")->setChecked(false);
        Hijo<QPushButton>(dlg, "cmdAceptar")->click();
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(w.get(), "cmdModificar")->click();
    QVERIFY(m_msg->shown.isEmpty());
    // The password is still the exact text NuevoUsuario stored, so an empty password box means no
    // change.
    QCOMPARE(Campo(QStringLiteral("Pasword"), QStringLiteral("ANA")).toString(), QStringLiteral("CLAVE-GUARDADA"));
    QCOMPARE(Campo(QStringLiteral("Nombre"), QStringLiteral("ANA")).toString(), QStringLiteral("Ana María"));
    // Unchecking chkAdministra changes the last character of Permisos to "0". Only that character
    // is compared.
    QCOMPARE(Campo(QStringLiteral("Permisos"), QStringLiteral("ANA")).toString().right(1), QStringLiteral("0"));
    // Modifying must not add a second link; ANA still has exactly one.
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(ana)}), 1L);
    // The grid is read again after Aceptar, so row 1 already shows the new description.
    QCOMPARE(Hijo<Spread>(w.get(), "sprUsuarios")->GetText(3, 1), QStringLiteral("Ana María"));
}

// ANA and CARLA are selected while BEA holds the active cell. Modificar must open BEA, so it
// follows the active cell and not the selection.
void TstUsuarios::modifyTakesTheActiveRowAndCanChangeThePassword() {
    for (const char* c : {"ANA", "BEA", "CARLA"}) {
        const QString codigo = QString::fromLatin1(c);
        Asociar(NuevoUsuario(codigo, codigo, QStringLiteral("0010"), true), kEmpresa);
    }
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    spr->SetSelModeSelected(FilaDe(spr, QStringLiteral("ANA")), true);
    spr->SetSelModeSelected(FilaDe(spr, QStringLiteral("CARLA")), true);
    spr->SetActiveCell(2, FilaDe(spr, QStringLiteral("BEA")));
    AlAbrirse([](QDialog* dlg) {
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtUsuario")->text(), QStringLiteral("BEA"));
        Hijo<QLineEdit>(dlg, "txtPassword")->setText(QStringLiteral("nueva"));
        Hijo<QLineEdit>(dlg, "txtConfirmar")->setText(QStringLiteral("nueva"));
        Hijo<QPushButton>(dlg, "cmdAceptar")->click();
    });
    Hijo<QPushButton>(w.get(), "cmdModificar")->click();
    const QString guardada = Campo(QStringLiteral("Pasword"), QStringLiteral("BEA")).toString();
    // BEA's stored password changed and does not contain the plain text. ANA's stored password is
    // untouched.
    QVERIFY(guardada != QStringLiteral("CLAVE-GUARDADA") && !guardada.contains(QStringLiteral("nueva")));
    QCOMPARE(Campo(QStringLiteral("Pasword"), QStringLiteral("ANA")).toString(), QStringLiteral("CLAVE-GUARDADA"));
}

// A double click reacts only on column 1, the picture. Each double click there flips Activo
// between -1 and 0, swaps the picture between 2 and 1, and keeps the same active row.
void TstUsuarios::doubleClickSwitchesAnOrdinaryUserOnlyOnThePicture() {
    Asociar(NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"), true), kEmpresa);
    Asociar(m_admin, kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    const int fila = FilaDe(spr, QStringLiteral("ANA"));
    spr->SetActiveCell(2, fila);
    // Column 2 is not the picture, so Activo stays -1.
    emit spr->DblClick(2, fila);  // not the picture: nothing
    QCOMPARE(Campo(QStringLiteral("Activo"), QStringLiteral("ANA")).toInt(), -1);

    spr->SetActiveCell(1, fila);
    emit spr->DblClick(1, fila);
    QCOMPARE(Campo(QStringLiteral("Activo"), QStringLiteral("ANA")).toInt(), 0);
    QCOMPARE(spr->PictureIndex(1, FilaDe(spr, QStringLiteral("ANA"))), 1);
    QCOMPARE(spr->ActiveRow(), fila);
    emit spr->DblClick(1, fila);
    QCOMPARE(Campo(QStringLiteral("Activo"), QStringLiteral("ANA")).toInt(), -1);
    QCOMPARE(spr->PictureIndex(1, FilaDe(spr, QStringLiteral("ANA"))), 2);

    // The built-in administrator's row does not react: Activo stays nonzero and no message is
    // shown.
    const int filaAdmin = FilaDe(spr, TestDb::AdminUser());
    spr->SetActiveCell(1, filaAdmin);
    emit spr->DblClick(1, filaAdmin);
    QVERIFY(Contar(QStringLiteral("SELECT Activo FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(m_admin)}) != 0);
    QVERIFY(m_msg->shown.isEmpty());
}

// With only the built-in administrator selected, the confirmation comes first and the refusal
// second. The single queued Ok answers the question.
void TstUsuarios::deleteKeepsTheLastSystemAdministrator() {
    Asociar(m_admin, kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    spr->SetSelModeSelected(FilaDe(spr, TestDb::AdminUser()), true);
    m_msg->answers << MsgAnswer::Ok;
    Hijo<QPushButton>(w.get(), "cmdBaja")->click();
    QCOMPARE(m_msg->shown.size(), 2);
    QCOMPARE(m_msg->shown[0].text, QStringLiteral("¿Desea borrar los usuarios seleccionados?"));
    QCOMPARE(m_msg->shown[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(m_msg->shown[0].title, QStringLiteral("Gestión de Usuarios."));
    QCOMPARE(m_msg->shown[1].text, QStringLiteral("No se permite borrar el usuario Administrador del sistema."));
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(m_admin)}), 1L);

    // Two system administrators, both selected: the first goes, the second stays.
    const long otro = NuevoUsuario(QStringLiteral("ZADMIN"), QStringLiteral("zz Segundo administrador"), QStringLiteral("1111"), true);
    Asociar(otro, kEmpresa);
    Hijo<QRadioButton>(w.get(), "OptOrdAsoc")->click();
    // The grid was read again through OptOrdAsoc, so every row is selected afresh, including
    // ZADMIN.
    for (int r = 1; r <= spr->MaxRows(); ++r) spr->SetSelModeSelected(r, true);
    m_msg->shown.clear();
    Hijo<QPushButton>(w.get(), "cmdBaja")->click();
    // Exactly one refusal, and exactly one user whose Permisos start with '1' remains. One of the
    // two administrators was deleted, and the remaining one was kept as the last.
    QCOMPARE(m_msg->Texts().count(QStringLiteral("No se permite borrar el usuario Administrador del sistema.")), 1);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE Permisos LIKE '1%'")), 1L);
    // The grid is read again after the deletion and shows only the administrator that stayed.
    QCOMPARE(spr->MaxRows(), 1);

    // Cancel deletes nothing.
    spr->SetSelModeSelected(1, true);
    m_msg->shown.clear();
    m_msg->answers << MsgAnswer::Cancel;
    Hijo<QPushButton>(w.get(), "cmdBaja")->click();
    QCOMPARE(m_msg->shown.size(), 1);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE Permisos LIKE '1%'")), 1L);
}

// GESTOR's Permisos "0011" start with '0', so he is not a system administrator, although the last
// character is set. Acting as GESTOR, both modify and delete of ZADMIN must be refused.
void TstUsuarios::onlyASystemAdministratorTouchesAnother() {
    const long otro = NuevoUsuario(QStringLiteral("ZADMIN"), QStringLiteral("Segundo"), QStringLiteral("1111"), true);
    const long gestor = NuevoUsuario(QStringLiteral("GESTOR"), QStringLiteral("Gestor"), QStringLiteral("0011"), true);
    Asociar(otro, kEmpresa);
    Asociar(gestor, kEmpresa);
    auto w = Abrir(kEmpresa, gestor);
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");

    spr->SetActiveCell(2, FilaDe(spr, QStringLiteral("ZADMIN")));
    // The refusal comes before any dialog: after the click no modal widget is active.
    Hijo<QPushButton>(w.get(), "cmdModificar")->click();  // refused before any editor opens
    QCOMPARE(m_msg->LastText(), QStringLiteral("No se permite modificar el usuario Administrador del sistema."));
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    spr->SetSelModeSelected(FilaDe(spr, QStringLiteral("ZADMIN")), true);
    m_msg->answers << MsgAnswer::Ok;
    Hijo<QPushButton>(w.get(), "cmdBaja")->click();
    QCOMPARE(m_msg->LastText(), QStringLiteral("No se permite borrar el usuario Administrador del sistema."));
    // Both users whose Permisos start with '1', the built-in administrator and ZADMIN, are still
    // there.
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE Permisos LIKE '1%'")), 2L);

    // The system administrator himself may modify the other one; the boxes he may not
    // change stay disabled and his permission text stays.
    auto w2 = Abrir(kEmpresa, m_admin);
    auto* spr2 = Hijo<Spread>(w2.get(), "sprUsuarios");
    spr2->SetActiveCell(2, FilaDe(spr2, QStringLiteral("ZADMIN")));
    AlAbrirse([](QDialog* dlg) {
        QVERIFY(!Hijo<QCheckBox>(dlg, "chkActivo")->isEnabled());
        QVERIFY(!Hijo<QCheckBox>(dlg, "chkAdministra")->isEnabled());
        Hijo<QLineEdit>(dlg, "txtDescripcion")->setText(QStringLiteral("Segundo administrador"));
        Hijo<QPushButton>(dlg, "cmdAceptar")->click();
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(w2.get(), "cmdModificar")->click();
    QCOMPARE(Campo(QStringLiteral("Nombre"), QStringLiteral("ZADMIN")).toString(), QStringLiteral("Segundo administrador"));
    // With the two boxes disabled, Permisos keeps "1111" even though the description was saved.
    QCOMPARE(Campo(QStringLiteral("Permisos"), QStringLiteral("ZADMIN")).toString(), QStringLiteral("1111"));
}

// BEA and ANA are each linked to both companies. Desasociar removes only the link to the window's
// company, while Baja removes the user and every link.
void TstUsuarios::deleteRemovesEverywhereDesasociarOnlyHere() {
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"), true);
    const long bea = NuevoUsuario(QStringLiteral("BEA"), QStringLiteral("Bea"), QStringLiteral("0010"), true);
    for (long id : {ana, bea}) {
        Asociar(id, kEmpresa);
        Asociar(id, kOtraEmpresa);
    }
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    spr->SetSelModeSelected(FilaDe(spr, QStringLiteral("BEA")), true);
    Hijo<QPushButton>(w.get(), "cmdDesasociar")->click();
    QVERIFY(!Asociado(QStringLiteral("BEA"), kEmpresa));
    QVERIFY(Asociado(QStringLiteral("BEA"), kOtraEmpresa));
    QCOMPARE(Codigos(spr), QStringList{QStringLiteral("ANA")});

    spr->SetSelModeSelected(1, true);
    m_msg->answers << MsgAnswer::Ok;
    Hijo<QPushButton>(w.get(), "cmdBaja")->click();
    // Baja shows only its question; nothing is refused for an ordinary user.
    QCOMPARE(m_msg->shown.size(), 1);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario = 'ANA'")), 0L);
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(ana)}), 0L);
    QCOMPARE(spr->MaxRows(), 0);
    // Once the grid has no rows, Baja turns off.
    QVERIFY(!Hijo<QPushButton>(w.get(), "cmdBaja")->isEnabled());
}

// ANA is already linked and BEA is not. Asociar on both must link BEA and leave ANA with exactly
// one link.
void TstUsuarios::asociarLinksSelectedUsersOnce() {
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"), true);
    NuevoUsuario(QStringLiteral("BEA"), QStringLiteral("Bea"), QStringLiteral("0010"), true);
    Asociar(ana, kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    Hijo<QRadioButton>(w.get(), "OptOrdTodos")->click();
    spr->SetSelModeSelected(FilaDe(spr, QStringLiteral("ANA")), true);
    spr->SetSelModeSelected(FilaDe(spr, QStringLiteral("BEA")), true);
    Hijo<QPushButton>(w.get(), "cmdAsociar")->click();
    QVERIFY(m_msg->shown.isEmpty());
    QVERIFY(Asociado(QStringLiteral("BEA"), kEmpresa));
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(ana)}), 1L);
    // Asociar keeps the all-users view, which still has three rows: ANA, BEA and the built-in
    // administrator.
    QVERIFY(Hijo<QRadioButton>(w.get(), "OptOrdTodos")->isChecked());
    QCOMPARE(spr->MaxRows(), 3);
}

// The list shows ANA; another copy deletes her and creates CARLOS, linked to the company.
// Every command of ANA's row (and Aceptar of her editor, open meanwhile) changes nothing, says
// "El usuario no existe." once and reads the list again; no editor opens for her.
void TstUsuarios::aStaleRowLeavesEveryoneAlone_data() {
    // One row per command; "Editor" is the case where the change comes while the editor is already
    // open.
    QTest::addColumn<QString>("comando");
    for (const char* c : {"Modificar", "Baja", "Estado", "Desasociar", "Asociar", "Editor"}) QTest::newRow(c) << QString::fromLatin1(c);
}

void TstUsuarios::aStaleRowLeavesEveryoneAlone() {
    QFETCH(QString, comando);
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"), true);
    Asociar(ana, kEmpresa);
    Asociar(NuevoUsuario(QStringLiteral("BEA"), QStringLiteral("Bea"), QStringLiteral("0010"), true), kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    // Asociar is off in the associated view, so that case switches to the all-users view first.
    if (comando == QLatin1String("Asociar")) Hijo<QRadioButton>(w.get(), "OptOrdTodos")->click();
    const int fila = FilaDe(spr, QStringLiteral("ANA"));
    // The selection is cleared so that only ANA's row is selected and active for every command.
    spr->ClearSelectionFlags();
    spr->SetSelModeSelected(fila, true);
    spr->SetActiveCell(1, fila);
    // Opens a second connection on the same database file and makes the other copy's changes
    // behind the window.
    auto otraCopia = [&] {
        OtraCopia otra(m_sesion->db.Path());
        otra.Ejecutar(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(ana)});
        otra.Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(ana)});
        otra.Ejecutar(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES ('CARLOS', 'Carlos', '0010', -1)"));
        otra.Ejecutar(QStringLiteral("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario)"
                                     " SELECT ?, IdUsuario FROM Usuarios WHERE CodUsuario = 'CARLOS'"),
                      {kEmpresa});
    };
    // Text dump of the tables a command might write. Comparing it before and after shows that
    // nothing was written.
    auto volcado = [] { return VolcadoTablas({"Usuarios", "ordenantes_Usuarios", "Cuentas_ordenantes_Usuarios"}); };
    QString antes;
    QString abierta;  // a window that opened for the row
    // In the Editor case the other copy acts after the editor has opened, so the editor's Aceptar
    // faces a user that no longer exists.
    if (comando == QLatin1String("Editor")) {
        bool cerrado = false;
        AlAbrirse([&](QDialog* dlg) {
            otraCopia();
            antes = volcado();
            Hijo<QLineEdit>(dlg, "txtDescripcion")->setText(QStringLiteral("Ana cambiada"));
            Hijo<QPushButton>(dlg, "cmdAceptar")->click();
            cerrado = !dlg->isVisible();
        });
        Hijo<QPushButton>(w.get(), "cmdModificar")->click();
        QVERIFY(cerrado);
    } else {
        otraCopia();
        antes = volcado();
        // VentanaModalDurante returns the name of any modal window that opened while the commands
        // ran. An empty result means no editor or question opened for ANA.
        abierta = VentanaModalDurante([&] {
            if (comando == QLatin1String("Modificar")) {
                Hijo<QPushButton>(w.get(), "cmdModificar")->click();
            } else if (comando == QLatin1String("Baja")) {
                // An Ok is queued in case Baja asks its question; the assertion expects only the
                // one message.
                m_msg->answers << MsgAnswer::Ok;
                Hijo<QPushButton>(w.get(), "cmdBaja")->click();
            } else if (comando == QLatin1String("Estado")) {
                emit spr->DblClick(1, fila);
            } else {
                Hijo<QPushButton>(w.get(), comando == QLatin1String("Asociar") ? "cmdAsociar" : "cmdDesasociar")->click();
            }
        });
    }
    QCOMPARE(volcado(), antes);
    QVERIFY2(abierta.isEmpty(), qPrintable(abierta));
    QCOMPARE(m_msg->Texts().count(QStringLiteral("El usuario no existe.")), 1);
    // The list was read again: ANA has gone and the other copy's CARLOS is shown.
    QCOMPARE(FilaDe(spr, QStringLiteral("ANA")), 0);
    QVERIFY(FilaDe(spr, QStringLiteral("CARLOS")) > 0);
}

// Two system administrators, each deleting the other in his own copy: the other copy's
// deletion comes between this copy's question and its own. The last-administrator rule is
// asked where this copy deletes, so the administrator it would delete stays, now the last one:
// the refusal is told and the list read again.
void TstUsuarios::deleteKeepsTheAdministratorAnotherCopyLeftLast() {
    // ZADMIN is the one the window deletes. The other copy removes the built-in administrator,
    // which leaves ZADMIN as the last system administrator.
    const long otro = NuevoUsuario(QStringLiteral("ZADMIN"), QStringLiteral("zz Segundo"), QStringLiteral("1111"), true);
    Asociar(m_admin, kEmpresa);
    Asociar(otro, kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    spr->ClearSelectionFlags();
    spr->SetSelModeSelected(FilaDe(spr, QStringLiteral("ZADMIN")), true);
    m_msg->answers << MsgAnswer::Ok;
    // The handler runs at the point where the deletion begins to write. Hecho() confirms it ran,
    // so the check that follows sees the other copy's deletion.
    AntesDeEscribir antes([&] {
        OtraCopia otra(m_sesion->db.Path());
        otra.Ejecutar(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(m_admin)});
        otra.Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(m_admin)});
    });
    Hijo<QPushButton>(w.get(), "cmdBaja")->click();
    QVERIFY(antes.Hecho());
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(otro)}), 1L);
    // The question is followed only by the refusal; no second question and no other message.
    QCOMPARE(m_msg->Texts(), (QStringList{QStringLiteral("¿Desea borrar los usuarios seleccionados?"),
                                          QStringLiteral("No se permite borrar el usuario Administrador del sistema.")}));
    // Read again, the grid shows only ZADMIN, because the built-in administrator's row is gone.
    QCOMPARE(Codigos(spr), QStringList{QStringLiteral("ZADMIN")});
}

// The user editor's Aceptar, for a new user or a stored one, while another copy deletes the
// company the window was opened for: the user and his link are stored together or not at all,
// so nothing is stored; "La empresa no existe." is told once and the editor closes.
void TstUsuarios::editorStoresNothingForACompanyAnotherCopyDeleted_data() {
    QTest::addColumn<bool>("alta");
    QTest::newRow("alta") << true;
    QTest::newRow("modificación") << false;
}

void TstUsuarios::editorStoresNothingForACompanyAnotherCopyDeleted() {
    QFETCH(bool, alta);
    Asociar(NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"), true), kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    // The active cell on ANA matters only for the modify case; Alta ignores it.
    spr->SetActiveCell(2, FilaDe(spr, QStringLiteral("ANA")));
    auto volcado = [] { return VolcadoTablas({"Usuarios", "ordenantes_Usuarios", "Cuentas_ordenantes_Usuarios"}); };
    QString despues;
    bool cerrado = false;
    AlAbrirse([&](QDialog* dlg) {
        if (alta) {
            Escribir(Hijo<QLineEdit>(dlg, "txtUsuario"), QStringLiteral("PEPE"));
            Escribir(Hijo<QLineEdit>(dlg, "txtPassword"), QStringLiteral("secreto"));
            Escribir(Hijo<QLineEdit>(dlg, "txtConfirmar"), QStringLiteral("secreto"));
        }
        Hijo<QLineEdit>(dlg, "txtDescripcion")->setText(QStringLiteral("Otro nombre"));
        // Armed inside the handler after the boxes are filled, so it fires when Aceptar begins to
        // write. It removes the company's links and the company itself.
        AntesDeEscribir antes([&] {
            OtraCopia otra(m_sesion->db.Path());
            otra.Ejecutar(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE Idordenante = ?"), {kEmpresa});
            otra.Ejecutar(QStringLiteral("DELETE FROM Ordenantes WHERE Idordenante = ?"), {kEmpresa});
            // The dump is taken right after the other copy's change. Matching it after Aceptar
            // shows that neither the user nor a link was stored.
            despues = volcado();
        });
        Hijo<QPushButton>(dlg, "cmdAceptar")->click();
        QVERIFY(antes.Hecho());
        cerrado = !dlg->isVisible();
    });
    // alta picks cmdAlta, otherwise cmdModificar on ANA's row.
    Hijo<QPushButton>(w.get(), alta ? "cmdAlta" : "cmdModificar")->click();
    QVERIFY(cerrado);
    QCOMPARE(volcado(), despues);
    // The message list holds only the company message, shown once.
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("La empresa no existe.")});
}

// The editor is open on LUIS when another copy, as the editor's Aceptar begins to write,
// switches him off (the list's double click), renames him, takes away his right to administer
// companies or gives him another code. Nothing is written (the other copy's change stays), the
// clerk is told, and the editor shows LUIS as stored, still open; an Aceptar then writes the
// clerk's change over what is stored.
void TstUsuarios::editorDoesNotWriteBackWhatAnotherCopyChanged_data() {
    QTest::addColumn<QString>("cambio");
    QTest::newRow("desactivado") << "UPDATE Usuarios SET Activo = 0 WHERE CodUsuario = 'LUIS'";
    QTest::newRow("nombre") << "UPDATE Usuarios SET Nombre = 'Luis Gómez' WHERE CodUsuario = 'LUIS'";
    QTest::newRow("administra") << "UPDATE Usuarios SET Permisos = '0010' WHERE CodUsuario = 'LUIS'";
    QTest::newRow("código") << "UPDATE Usuarios SET CodUsuario = 'LGOMEZ' WHERE CodUsuario = 'LUIS'";
}

void TstUsuarios::editorDoesNotWriteBackWhatAnotherCopyChanged() {
    QFETCH(QString, cambio);
    // LUIS is stored with Permisos "0011" and Activo -1, so each change in the data rows differs
    // from what the editor loaded.
    const long luis = NuevoUsuario(QStringLiteral("LUIS"), QStringLiteral("Luis"), QStringLiteral("0011"), true);
    Asociar(luis, kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    spr->SetActiveCell(2, FilaDe(spr, QStringLiteral("LUIS")));
    auto volcado = [] { return VolcadoTablas({"Usuarios", "ordenantes_Usuarios"}); };
    // Reads by IdUsuario, because the "código" row renames LUIS to LGOMEZ and a lookup by code
    // would miss him.
    auto guardado = [&](const char* campo) {
        return gobjConexion().Scalar(QStringLiteral("SELECT %1 FROM Usuarios WHERE IdUsuario = ?").arg(QLatin1String(campo)),
                                     {qlonglong(luis)});
    };
    QString despues;
    bool abierto = false;
    AlAbrirse([&](QDialog* dlg) {
        auto* descripcion = Hijo<QLineEdit>(dlg, "txtDescripcion");
        descripcion->setText(QStringLiteral("Luis Pérez"));
        // The other copy's change and the dump taken after it run when the first Aceptar begins to
        // write.
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(m_sesion->db.Path());
            otra.Ejecutar(cambio);
            despues = otra.Volcado({"Usuarios", "ordenantes_Usuarios"});
        });
        Hijo<QPushButton>(dlg, "cmdAceptar")->click();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        abierto = dlg->isVisible();
        // If the editor closed, the outer QVERIFY(abierto) fails; the checks on a reloaded editor
        // need it open.
        if (!abierto) return;
        // Nothing was written: the tables equal the dump taken right after the other copy's
        // change.
        QCOMPARE(volcado(), despues);
        // Each box must now show the stored row, with chkAdministra checked when Permisos end in
        // '1'.
        QCOMPARE(Hijo<QLineEdit>(dlg, "txtUsuario")->text(), guardado("CodUsuario").toString());
        QCOMPARE(descripcion->text(), guardado("Nombre").toString());
        QCOMPARE(Hijo<QCheckBox>(dlg, "chkActivo")->isChecked(), guardado("Activo").toInt() != 0);
        QCOMPARE(Hijo<QCheckBox>(dlg, "chkAdministra")->isChecked(), guardado("Permisos").toString().endsWith(u'1'));
        // The clerk's change, decided about what is stored now.
        descripcion->setText(QStringLiteral("Luis Pérez"));
        Hijo<QPushButton>(dlg, "cmdAceptar")->click();
        QVERIFY(!dlg->isVisible());
    });
    Hijo<QPushButton>(w.get(), "cmdModificar")->click();
    QVERIFY(abierto);
    // Exactly one message, with a CR LF between its two lines.
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("Mientras tanto, otro usuario ha modificado los datos de este usuario.\r\n"
                                                        "No se ha grabado nada: se muestran los datos grabados ahora.")});
    QCOMPARE(guardado("Nombre").toString(), QStringLiteral("Luis Pérez"));
    // The expected dump is the other copy's dump with only the description changed. It replaces
    // "|Luis Gómez|" in the nombre row, or "|Luis|" in the other rows, so the other copy's Activo,
    // Permisos or code stays as it wrote them. This assumes the dump separates fields with '|'.
    QString esperado = despues;
    esperado.replace(QStringLiteral("|Luis Gómez|"), QStringLiteral("|Luis Pérez|"))
        .replace(QStringLiteral("|Luis|"), QStringLiteral("|Luis Pérez|"));
    QCOMPARE(volcado(), esperado);
}

// Desasociar on ANA's row while another copy deletes her as the command begins to write: the
// existence that decides the message is asked where the link is deleted, so "El usuario no
// existe." is told once, and the list is read again without her; BEA keeps her link.
void TstUsuarios::desasociarTellsOfAUserAnotherCopyDeletedAsItWrites() {
    // ANA and BEA are both linked. Only ANA is selected when the other copy deletes her and her
    // link as Desasociar begins to write.
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"), true);
    Asociar(ana, kEmpresa);
    Asociar(NuevoUsuario(QStringLiteral("BEA"), QStringLiteral("Bea"), QStringLiteral("0010"), true), kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    spr->ClearSelectionFlags();
    spr->SetSelModeSelected(FilaDe(spr, QStringLiteral("ANA")), true);
    AntesDeEscribir otraCopia([&] {
        OtraCopia otra(m_sesion->db.Path());
        otra.Ejecutar(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(ana)});
        otra.Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(ana)});
    });
    Hijo<QPushButton>(w.get(), "cmdDesasociar")->click();
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("El usuario no existe.")});
    QCOMPARE(Codigos(spr), QStringList{QStringLiteral("BEA")});
    // BEA's link is untouched; only the deleted user's row left the list.
    QVERIFY(Asociado(QStringLiteral("BEA"), kEmpresa));
}

// ZADMIN, a system administrator, deletes the built-in one, with a third one left; as the
// deletion begins to write, another copy deletes ZADMIN or takes his right away. The acting
// user's right is asked where the deletion is: the built-in administrator stays, 10610 is told.
void TstUsuarios::deleteAsksTheActingUsersRightWhereItDeletes_data() {
    QTest::addColumn<QString>("cambio");
    QTest::newRow("borrado") << "DELETE FROM Usuarios WHERE CodUsuario = 'ZADMIN'";
    QTest::newRow("degradado") << "UPDATE Usuarios SET Permisos = '0011' WHERE CodUsuario = 'ZADMIN'";
}

void TstUsuarios::deleteAsksTheActingUsersRightWhereItDeletes() {
    QFETCH(QString, cambio);
    // ZADMIN acts and YADMIN, a third system administrator, exists. Even without ZADMIN the
    // built-in administrator is not the last one, so the refusal can only come from the acting
    // user's own right.
    const long actuante = NuevoUsuario(QStringLiteral("ZADMIN"), QStringLiteral("zz Actuante"), QStringLiteral("1111"), true);
    NuevoUsuario(QStringLiteral("YADMIN"), QStringLiteral("yy Tercero"), QStringLiteral("1111"), true);
    // Only the built-in administrator is linked, so the grid shows only his row.
    Asociar(m_admin, kEmpresa);
    auto w = Abrir(kEmpresa, actuante);
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    spr->ClearSelectionFlags();
    spr->SetSelModeSelected(FilaDe(spr, TestDb::AdminUser()), true);
    m_msg->answers << MsgAnswer::Ok;
    // A temporary OtraCopia runs the change and closes at the end of the statement.
    AntesDeEscribir otraCopia([&] { OtraCopia(m_sesion->db.Path()).Ejecutar(cambio); });
    Hijo<QPushButton>(w.get(), "cmdBaja")->click();
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    // The built-in administrator is still there after the click.
    QCOMPARE(Contar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(m_admin)}), 1L);
    QCOMPARE(m_msg->Texts(), (QStringList{QStringLiteral("¿Desea borrar los usuarios seleccionados?"),
                                          QStringLiteral("No se permite borrar el usuario Administrador del sistema.")}));
    QCOMPARE(Codigos(spr), QStringList{TestDb::AdminUser()});
}

// A double click on ANA's green ball while another copy, as it begins to write, switches her
// off, makes her a system administrator or deletes her. What the double click relies on is
// asked where it writes: nothing is written over the other copy's change; the clerk is told
// when she is off or gone (a system administrator's row does not react) and the list shows her
// as stored.
void TstUsuarios::doubleClickAsksTheStoredStateWhereItWrites_data() {
    QTest::addColumn<QString>("cambio");
    // The expected Activo after the click: 0 when the other copy switched ANA off, -1 when it left
    // her on, and null when she was deleted.
    QTest::addColumn<QVariant>("activo");  // stored afterwards; Null: gone
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("desactivada") << "UPDATE Usuarios SET Activo = 0 WHERE CodUsuario = 'ANA'" << QVariant(0)
                                 << "Mientras tanto, otro usuario ha modificado el estado de este usuario.\r\n"
                                    "No se ha grabado nada: se muestran los datos grabados ahora.";
    // As a system administrator ANA's row does not react: no message, and Activo stays -1.
    QTest::newRow("administradora") << "UPDATE Usuarios SET Permisos = '1111' WHERE CodUsuario = 'ANA'" << QVariant(-1)
                                    << QString();
    QTest::newRow("borrada") << "DELETE FROM Usuarios WHERE CodUsuario = 'ANA'" << QVariant() << "El usuario no existe.";
}

void TstUsuarios::doubleClickAsksTheStoredStateWhereItWrites() {
    QFETCH(QString, cambio);
    QFETCH(QVariant, activo);
    QFETCH(QString, mensaje);
    const long ana = NuevoUsuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0010"), true);
    Asociar(ana, kEmpresa);
    Asociar(NuevoUsuario(QStringLiteral("BEA"), QStringLiteral("Bea"), QStringLiteral("0010"), true), kEmpresa);
    auto w = Abrir();
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    const int fila = FilaDe(spr, QStringLiteral("ANA"));
    spr->SetActiveCell(1, fila);
    AntesDeEscribir otraCopia([&] { OtraCopia(m_sesion->db.Path()).Ejecutar(cambio); });
    emit spr->DblClick(1, fila);
    QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
    // An empty mensaje means no message at all.
    QCOMPARE(m_msg->Texts(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    const QVariant guardado = Campo(QStringLiteral("Activo"), QStringLiteral("ANA"));
    // For the deleted case both values are null, and the grid must no longer show ANA.
    QCOMPARE(guardado.isNull(), activo.isNull());
    if (activo.isNull()) {
        QCOMPARE(FilaDe(spr, QStringLiteral("ANA")), 0);
        return;
    }
    QCOMPARE(guardado.toInt(), activo.toInt());
    // The picture follows the stored Activo: -1 shows 2, and 0 shows 1.
    QCOMPARE(spr->PictureIndex(1, FilaDe(spr, QStringLiteral("ANA"))), activo.toInt() == -1 ? 2 : 1);
}

// The editor on a system administrator's row, opened by one who may modify it; as Aceptar
// begins to write, another copy deletes the acting ZADMIN, takes his right away, or (for an
// editor GESTOR opened on LUIS) makes LUIS a system administrator. The right is asked where the
// editor writes: nothing is written, the clerk is told as Modificar tells him, and the editor
// closes.
void TstUsuarios::editorAsksTheRightToModifyASystemAdministratorWhereItWrites_data() {
    QTest::addColumn<QString>("actuante");
    QTest::addColumn<QString>("editado");
    QTest::addColumn<QString>("cambio");
    QTest::newRow("actuante borrado") << "ZADMIN" << "YADMIN" << "DELETE FROM Usuarios WHERE CodUsuario = 'ZADMIN'";
    QTest::newRow("actuante degradado") << "ZADMIN" << "YADMIN"
                                        << "UPDATE Usuarios SET Permisos = '0011' WHERE CodUsuario = 'ZADMIN'";
    QTest::newRow("editado ascendido") << "GESTOR" << "LUIS"
                                       << "UPDATE Usuarios SET Permisos = '1111' WHERE CodUsuario = 'LUIS'";
}

void TstUsuarios::editorAsksTheRightToModifyASystemAdministratorWhereItWrites() {
    QFETCH(QString, actuante);
    QFETCH(QString, editado);
    QFETCH(QString, cambio);
    // ZADMIN and GESTOR are not linked, so the grid holds only YADMIN and LUIS. They take part
    // only as acting users.
    const long zadmin = NuevoUsuario(QStringLiteral("ZADMIN"), QStringLiteral("Zeta"), QStringLiteral("1111"), true);
    const long gestor = NuevoUsuario(QStringLiteral("GESTOR"), QStringLiteral("Gestor"), QStringLiteral("0011"), true);
    Asociar(NuevoUsuario(QStringLiteral("YADMIN"), QStringLiteral("Ye"), QStringLiteral("1111"), true), kEmpresa);
    Asociar(NuevoUsuario(QStringLiteral("LUIS"), QStringLiteral("Luis"), QStringLiteral("0011"), true), kEmpresa);
    auto w = Abrir(kEmpresa, actuante == QLatin1String("ZADMIN") ? zadmin : gestor);
    auto* spr = Hijo<Spread>(w.get(), "sprUsuarios");
    spr->SetActiveCell(2, FilaDe(spr, editado));
    auto volcado = [] { return VolcadoTablas({"Usuarios", "ordenantes_Usuarios"}); };
    QString despues;
    bool cerrado = false;
    AlAbrirse([&](QDialog* dlg) {
        Hijo<QLineEdit>(dlg, "txtDescripcion")->setText(QStringLiteral("Cambiado"));
        // chkActivo is disabled on a system administrator's row (YADMIN) and enabled on LUIS. It
        // is unchecked only where the clerk could change it.
        if (Hijo<QCheckBox>(dlg, "chkActivo")->isEnabled()) Hijo<QCheckBox>(dlg, "chkActivo")->setChecked(false);
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(m_sesion->db.Path());
            otra.Ejecutar(cambio);
            despues = otra.Volcado({"Usuarios", "ordenantes_Usuarios"});
        });
        Hijo<QPushButton>(dlg, "cmdAceptar")->click();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        cerrado = !dlg->isVisible();
    });
    Hijo<QPushButton>(w.get(), "cmdModificar")->click();
    // Nothing was written over the other copy's change; the tables equal its dump.
    QCOMPARE(volcado(), despues);
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("No se permite modificar el usuario Administrador del sistema.")});
    // The refusal uses the same title resource as the one the editor's duplicate-code check shows.
    QCOMPARE(m_msg->shown.last().title, CargarRecurso(10615));
    QVERIFY(cerrado);
}

QTEST_MAIN(TstUsuarios)
#include "tst_Usuarios.moc"
