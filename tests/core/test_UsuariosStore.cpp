// User store and user rules: the two record shapes, the editor's save, the delete cascade and
// the links.
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "logon/CUsuariosCtrl.h"
#include "logon/CUsuariosDB.h"
#include "logon/HashClave.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Each test opens a fresh TestDb after the globals are reset. TearDown releases the database
// before resetting the globals again, so no rows or logged-in id carry over from one test to the
// next.
class UsuariosStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarGlobales();
        db = std::make_unique<TestDb>();
    }
    void TearDown() override {
        // No password is left in clear or scrambled form.
        EXPECT_EQ(TestDb::UsuariosConClaveSinHash().join(u',').toStdString(), "");
        db.reset();
        ReiniciarGlobales();
    }

    // DatosImportados holds only code and name, the two fields of the import-shaped save.
    // Importado and Editor build the two shapes, and the overloaded Guardar picks
    // GuardarDesdeImportacion or GuardarUsuario by the argument's type.
    struct DatosImportados {
        QString codigo, nombre;
    };
    static DatosImportados Importado(const QString& codigo, const QString& nombre) { return {codigo, nombre}; }
    static Usuario Editor(long id, const QString& codigo, const QString& psw, const QString& permisos, bool activo = true,
                          const QString& nombre = QStringLiteral("Nombre")) {
        Usuario u;
        u.id = id;
        u.codigo = codigo;
        u.password = psw;
        u.nombre = nombre;
        u.permisos = permisos;
        u.activo = activo;
        return u;
    }
    static bool Guardar(CUsuariosDB s, const DatosImportados& d) { return s.GuardarDesdeImportacion(d.codigo, d.nombre); }
    static bool Guardar(CUsuariosDB s, const Usuario& u) { return s.GuardarUsuario(u); }
    // The column name is formatted into the SQL text, while the user code is bound as a parameter.
    QVariant Col(const QString& codigo, const QString& columna) {
        return gobjConexion().Scalar(QStringLiteral("SELECT %1 FROM Usuarios WHERE CodUsuario = ?").arg(columna), {codigo});
    }
    qlonglong Cuenta(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p).toLongLong(); }
    // Writes a row straight to the table, bypassing the store's rules, with name 'N' and Activo
    // -1. The password is Null unless one is given, and the new IdUsuario is returned, so tests
    // can set up permission texts and passwords the store would not compose itself.
    long Insertar(const QString& codigo, const QString& permisos, const QVariant& psw = QVariant()) {
        gobjConexion().Execute(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Pasword, Nombre, Permisos, Activo)"
                                              " VALUES (?, ?, 'N', ?, -1)"),
                               false, {codigo, psw, permisos});
        return long(gobjConexion().LastInsertId());
    }

    std::unique_ptr<TestDb> db;
    ScriptedMessages msgs;
};

}  // namespace

TEST_F(UsuariosStoreTest, ImportShapeInsertsThenChangesOnlyTheName) {
    CUsuariosDB s;
    // An import with a null name stores a Null name and a Null password, permission text "0010"
    // and Activo -1.
    ASSERT_TRUE(Guardar(s, Importado(QStringLiteral("IMP1"), QString())));
    EXPECT_TRUE(Col(QStringLiteral("IMP1"), QStringLiteral("Nombre")).isNull());
    EXPECT_TRUE(Col(QStringLiteral("IMP1"), QStringLiteral("Pasword")).isNull());
    EXPECT_EQ(Col(QStringLiteral("IMP1"), QStringLiteral("Permisos")).toString(), QStringLiteral("0010"));
    EXPECT_EQ(Col(QStringLiteral("IMP1"), QStringLiteral("Activo")).toInt(), -1);

    const QString hash = CalcularHashClave(QStringLiteral("x1"));
    // The row is changed behind the store, so the next import shows which columns it leaves alone.
    gobjConexion().Execute(QStringLiteral("UPDATE Usuarios SET Pasword = ?, Permisos = '0011', Activo = 0 WHERE CodUsuario = 'IMP1'"),
                           false, {hash});
    // "imp1" finds the existing row regardless of letter case, so the count stays at 1. The "|" in
    // the name is stored as "/".
    ASSERT_TRUE(Guardar(s, Importado(QStringLiteral("imp1"), QStringLiteral("Otro | nombre"))));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario = 'IMP1'")), 1);
    EXPECT_EQ(Col(QStringLiteral("IMP1"), QStringLiteral("Nombre")).toString(), QStringLiteral("Otro / nombre"));
    EXPECT_EQ(Col(QStringLiteral("IMP1"), QStringLiteral("Pasword")).toString(), hash);
    EXPECT_EQ(Col(QStringLiteral("IMP1"), QStringLiteral("Permisos")).toString(), QStringLiteral("0011"));
    EXPECT_EQ(Col(QStringLiteral("IMP1"), QStringLiteral("Activo")).toInt(), 0);
    // On an existing row a null name replaces the stored one and reads back as empty text.
    ASSERT_TRUE(Guardar(s, Importado(QStringLiteral("IMP1"), QString())));
    EXPECT_EQ(Col(QStringLiteral("IMP1"), QStringLiteral("Nombre")).toString(), QString(""));
}

TEST_F(UsuariosStoreTest, EditorShapeComposesThePermissionText) {
    CUsuariosDB s;
    // New users: never an administrator, always the current-scheme mark.
    ASSERT_TRUE(Guardar(s, Editor(0, QStringLiteral("N1"), QString(), QStringLiteral("1111"))));
    // A new user's text is "001" plus the last character passed. "1111" gives "0011" and "0000"
    // gives "0010", so the first two characters never come from the editor.
    EXPECT_EQ(Col(QStringLiteral("N1"), QStringLiteral("Permisos")).toString(), QStringLiteral("0011"));
    EXPECT_TRUE(Col(QStringLiteral("N1"), QStringLiteral("Pasword")).isNull());
    ASSERT_TRUE(Guardar(s, Editor(0, QStringLiteral("N2"), QString(), QStringLiteral("0000"), false, QString())));
    EXPECT_EQ(Col(QStringLiteral("N2"), QStringLiteral("Permisos")).toString(), QStringLiteral("0010"));
    EXPECT_EQ(Col(QStringLiteral("N2"), QStringLiteral("Activo")).toInt(), 0);
    EXPECT_TRUE(Col(QStringLiteral("N2"), QStringLiteral("Nombre")).isNull());

    // Existing users, no new password: the first three characters stay.
    struct Caso { QString guardados, pasados, esperados; };
    // For an existing user the result is the stored first three characters plus the last one
    // passed. For example, stored "0010" with passed "0001" gives "001" + "1" = "0011", and stored
    // "1101" with "1111" keeps "1101".
    const QList<Caso> casos{{QStringLiteral("1101"), QStringLiteral("1111"), QStringLiteral("1101")},
                            {QStringLiteral("0010"), QStringLiteral("0001"), QStringLiteral("0011")},
                            {QStringLiteral("0000"), QStringLiteral("0001"), QStringLiteral("0001")},
                            {QStringLiteral("1111"), QStringLiteral("1111"), QStringLiteral("1111")},
                            // A damaged short text never turns into an administrator's.
                            {QString(""), QStringLiteral("0001"), QStringLiteral("0001")}};
    // i numbers the codes E0 to E4, so each case gets its own row.
    int i = 0;
    for (const Caso& c : casos) {
        const QString codigo = QStringLiteral("E%1").arg(i++);
        const long id = Insertar(codigo, c.guardados);
        ASSERT_TRUE(Guardar(s, Editor(id, codigo, QString(), c.pasados)));
        EXPECT_EQ(Col(codigo, QStringLiteral("Permisos")).toString(), c.esperados) << c.guardados.toStdString();
    }
    // A new password is stored as given (a hash); the permission text is composed the same way.
    const long id = Insertar(QStringLiteral("E9"), QStringLiteral("0000"));
    const QString hash = CalcularHashClave(QStringLiteral("nueva"));
    // GuardarUsuario writes the password field as given, so the test passes a hash ready made.
    // Stored "0000" with passed "0001" composes "0001".
    ASSERT_TRUE(Guardar(s, Editor(id, QStringLiteral("E9"), hash, QStringLiteral("0001"))));
    EXPECT_EQ(Col(QStringLiteral("E9"), QStringLiteral("Permisos")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(Col(QStringLiteral("E9"), QStringLiteral("Pasword")).toString(), hash);

    // A Null permission text cannot be read: the save fails and the row stays as it was (it
    // used to become "1", a system administrator's).
    const long nulo = Insertar(QStringLiteral("E10"), QString());
    gobjConexion().Execute(QStringLiteral("UPDATE Usuarios SET Permisos = NULL WHERE IdUsuario = ?"), false, {qlonglong(nulo)});
    // The test expects error 94 from source "CusuarioDB.UpdateUsuario". The name still reading "N"
    // afterwards shows nothing was written.
    try {
        Guardar(s, Editor(nulo, QStringLiteral("E10"), QString(), QStringLiteral("0001"), true, QStringLiteral("Otro")));
        ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 94);
        EXPECT_EQ(e.Source, QStringLiteral("CusuarioDB.UpdateUsuario"));
    }
    EXPECT_TRUE(Col(QStringLiteral("E10"), QStringLiteral("Permisos")).isNull());
    EXPECT_EQ(Col(QStringLiteral("E10"), QStringLiteral("Nombre")).toString(), QStringLiteral("N"));
}

TEST_F(UsuariosStoreTest, ModifyUpdatesByIdAndNeverTakesAnotherUsersCode) {
    CUsuariosDB s;
    const QString hashA = CalcularHashClave(QStringLiteral("a"));
    const long a = Insertar(QStringLiteral("ANA"), QStringLiteral("0010"), hashA);
    const long b = Insertar(QStringLiteral("BEA"), QStringLiteral("0010"));
    // Renaming a user's code reaches his own row: no second row appears.
    ASSERT_TRUE(Guardar(s, Editor(a, QStringLiteral("ANA2"), QString(), QStringLiteral("0000"))));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario IN ('ANA', 'ANA2')")), 1);
    EXPECT_EQ(s.getIdUsuario(QStringLiteral("ana2")), a);
    EXPECT_EQ(Col(QStringLiteral("ANA2"), QStringLiteral("Pasword")).toString(), hashA);
    // Another user's code (any letter case) is refused and nothing changes.
    EXPECT_FALSE(Guardar(s, Editor(b, QStringLiteral("ana2"), QString(), QStringLiteral("0001"), true, QStringLiteral("X"))));
    EXPECT_FALSE(Guardar(s, Editor(0, QStringLiteral("BEA"), QString(), QStringLiteral("0001"))));
    EXPECT_EQ(Col(QStringLiteral("ANA2"), QStringLiteral("Nombre")).toString(), QStringLiteral("Nombre"));
    EXPECT_EQ(Col(QStringLiteral("BEA"), QStringLiteral("Nombre")).toString(), QStringLiteral("N"));

    msgs.shown.clear();
    CUsuariosCtrl ctrl;
    DatosEditorUsuario d = *ctrl.CargarFormulario(b);
    // The code check trims and ignores letter case, so " Ana2 " still collides with a's code.
    d.txtUsuario = QStringLiteral(" Ana2 ");
    // ComprobarUsuario returns the refusal with texts from resources 10787 and 10615 without
    // showing anything. UpdateUsuario only answers false.
    const Comprobacion ocupado = ctrl.ComprobarUsuario(d);
    ASSERT_TRUE(ocupado.has_value());
    EXPECT_EQ(ocupado->texto, CargarRecurso(10787));
    EXPECT_EQ(ocupado->titulo, CargarRecurso(10615));
    EXPECT_FALSE(ctrl.UpdateUsuario(d));
    EXPECT_TRUE(msgs.shown.isEmpty());  // the logic answers; the window shows
    EXPECT_EQ(s.getIdUsuario(QStringLiteral("BEA")), b);
}

TEST_F(UsuariosStoreTest, EditorNeverShowsAPasswordAndEmptyBoxesKeepIt) {
    CUsuariosCtrl ctrl;
    const QString hash = CalcularHashClave(QStringLiteral("guardada"));
    const long id = Insertar(QStringLiteral("EDI"), QStringLiteral("0011"), hash);
    // The loaded form leaves both password boxes empty even though a hash is stored. The last "1"
    // of "0011" checks chkAdministra.
    DatosEditorUsuario d = *ctrl.CargarFormulario(id);
    EXPECT_EQ(d.txtUsuario, QStringLiteral("EDI"));
    EXPECT_TRUE(d.txtPassword.isEmpty());
    EXPECT_TRUE(d.txtConfirmar.isEmpty());
    EXPECT_TRUE(d.chkActivo);
    EXPECT_TRUE(d.chkAdministra);
    EXPECT_TRUE(d.chkActivoEnabled);
    EXPECT_FALSE(ctrl.CargarFormulario(id + 500).has_value());

    d.txtDescripcion = QStringLiteral("  Cambiado  ");
    d.chkAdministra = false;
    // With empty password boxes the stored hash stays. The description is trimmed, and unchecking
    // Administra turns the last character to "0".
    ASSERT_TRUE(ctrl.UpdateUsuario(d));
    EXPECT_EQ(Col(QStringLiteral("EDI"), QStringLiteral("Pasword")).toString(), hash);
    EXPECT_EQ(Col(QStringLiteral("EDI"), QStringLiteral("Nombre")).toString(), QStringLiteral("Cambiado"));
    EXPECT_EQ(Col(QStringLiteral("EDI"), QStringLiteral("Permisos")).toString(), QStringLiteral("0010"));

    // The password is trimmed before it is compared with the confirmation, so " otra " matches
    // "otra" and the stored hash verifies "otra".
    d.txtPassword = QStringLiteral(" otra ");
    d.txtConfirmar = QStringLiteral("otra");
    ASSERT_TRUE(ctrl.UpdateUsuario(d));
    EXPECT_TRUE(VerificarHashClave(QStringLiteral("otra"), Col(QStringLiteral("EDI"), QStringLiteral("Pasword")).toString()));

    // The administrator's boxes are disabled and his permission text does not change.
    const long admin = ctrl.getIdUsuario(TestDb::AdminUser());
    DatosEditorUsuario a = *ctrl.CargarFormulario(admin);
    EXPECT_FALSE(a.chkActivoEnabled);
    EXPECT_FALSE(a.chkAdministraEnabled);
    EXPECT_TRUE(a.txtPassword.isEmpty());
    a.chkAdministra = false;
    ASSERT_TRUE(ctrl.UpdateUsuario(a));
    EXPECT_EQ(Col(TestDb::AdminUser(), QStringLiteral("Permisos")).toString(), QStringLiteral("1101"));
    EXPECT_TRUE(ctrl.blnLogonCtrl(TestDb::AdminUser(), ClaveAdministradorPorDefecto()));
}

TEST_F(UsuariosStoreTest, EditorChecksPasswordAndConfirmation) {
    CUsuariosCtrl ctrl;
    DatosEditorUsuario d;
    d.txtUsuario = QStringLiteral("NUEVO");
    d.txtDescripcion = QStringLiteral("Nuevo");
    d.chkActivo = true;
    d.chkAdministra = true;
    d.txtPassword = QStringLiteral("abc");
    d.txtConfirmar = QStringLiteral("abd");
    // Mismatched password and confirmation are refused with resource text 10620.
    EXPECT_FALSE(ctrl.UpdateUsuario(d));
    EXPECT_EQ(ctrl.ComprobarUsuario(d)->texto, CargarRecurso(10620));
    d.txtPassword = d.txtConfirmar = QStringLiteral("a|c");
    EXPECT_FALSE(ctrl.UpdateUsuario(d));
    const Comprobacion barra = ctrl.ComprobarUsuario(d);
    ASSERT_TRUE(barra.has_value());
    EXPECT_EQ(barra->texto, QStringLiteral("Caracter '|' Inválido. Indique la password de nuevo"));
    EXPECT_EQ(barra->titulo, CargarRecurso(10618));
    EXPECT_FALSE(ctrl.ExisteUsuario(QStringLiteral("NUEVO")));
    // A password made only of spaces, with an empty confirmation, counts as no password. The new
    // user is saved with a Null Pasword and "001" plus "1" for the checked Administra.
    d.txtPassword = QStringLiteral("   ");
    d.txtConfirmar = QString();
    ASSERT_TRUE(ctrl.UpdateUsuario(d));
    EXPECT_TRUE(Col(QStringLiteral("NUEVO"), QStringLiteral("Pasword")).isNull());
    EXPECT_EQ(Col(QStringLiteral("NUEVO"), QStringLiteral("Permisos")).toString(), QStringLiteral("0011"));
}

TEST_F(UsuariosStoreTest, DeleteCascadeAndSingleLinks) {
    CUsuariosCtrl ctrl;
    const long a = Insertar(QStringLiteral("DA"), QStringLiteral("0010"));
    const long b = Insertar(QStringLiteral("DB"), QStringLiteral("0010"));
    cConexion& c = gobjConexion();
    // One ordenante row, the company both users are linked to.
    c.Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES ('B12345674', 'Empresa Uno', 0)"), false);
    for (long id : {a, b}) {
        // The second identical call leaves a single link, giving two rows in all for two users.
        ctrl.AsociarUsuario_Empresa(id, QStringLiteral("B12345674"));
        ctrl.AsociarUsuario_Empresa(id, QStringLiteral("B12345674"));  // kept single
        c.Execute(QStringLiteral("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (?, 'B12345674', '1')"),
                  false, {qlonglong(id)});
    }
    ctrl.AsociarUsuario_Empresa(0, QStringLiteral("B12345674"));  // nothing happens
    ctrl.AsociarUsuario_Empresa(a, QString());
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios")), 2);
    // The company name matches regardless of letter case but not with a trailing space. The
    // ordenante id matches regardless of letter case.
    EXPECT_TRUE(ctrl.blnEmpresaAsociadaAUsuario(QStringLiteral("EMPRESA UNO"), a));
    EXPECT_FALSE(ctrl.blnEmpresaAsociadaAUsuario(QStringLiteral("Empresa Uno "), a));
    EXPECT_TRUE(ctrl.blnOrdenanteAsociadoAUsuario(QStringLiteral("b12345674"), a));
    EXPECT_FALSE(ctrl.blnOrdenanteAsociadoAUsuario(QStringLiteral("A58818501"), a));
    ASSERT_EQ(ctrl.loadSpreadUsuarios(QStringLiteral("B12345674")).size(), 2);

    // Deleting a removes his row and his links in both link tables, while b's links stay.
    EXPECT_TRUE(ctrl.EliminarUsuario(a));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(a)}), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(a)}), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(a)}), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(b)}), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(b)}), 1);
    EXPECT_FALSE(ctrl.EliminarUsuario(a));  // an id no row has: nothing deleted, and said so

    // After b is unlinked no user is listed for that ordenante, but b himself still exists.
    ctrl.DesasociarUsuario_Empresa(b, QStringLiteral("B12345674"));
    EXPECT_TRUE(ctrl.loadSpreadUsuarios(QStringLiteral("B12345674")).isEmpty());
    EXPECT_EQ(ctrl.getIdUsuario(QStringLiteral("DB")), b);
}

TEST_F(UsuariosStoreTest, ListsAndSingleValues) {
    CUsuariosCtrl ctrl;
    ASSERT_TRUE(Guardar(CUsuariosDB(), Importado(QStringLiteral("Z|Z"), QStringLiteral("x"))));
    const long id = ctrl.getIdUsuario(QStringLiteral("Z|Z"));
    ASSERT_NE(id, 0);
    gobjConexion().Execute(QStringLiteral("UPDATE Usuarios SET Activo = 0, Nombre = NULL WHERE IdUsuario = ?"), false,
                           {qlonglong(id)});
    EXPECT_TRUE(ctrl.ExisteUsuario(QStringLiteral("z/z")));
    EXPECT_TRUE(ctrl.ExisteUsuario(QStringLiteral("z|z")));
    // getDescUsuario takes the id as text. A Null name and an unknown id both give empty text,
    // while a non-numeric id throws AppError.
    EXPECT_EQ(ctrl.getDescUsuario(QString::number(id)), QString());
    EXPECT_EQ(ctrl.getDescUsuario(QStringLiteral("99999")), QString());
    EXPECT_THROW(ctrl.getDescUsuario(QStringLiteral("abc")), AppError);
    EXPECT_EQ(ctrl.getIdUsuario(QStringLiteral("nadie")), 0);
    // Only the built-in administrator counts; the imported user's "0010" does not.
    EXPECT_EQ(ctrl.Count_Admin(), 1);

    // An empty ordenante lists every user, here the built-in administrator and Z/Z. The order is
    // not relied on, so the row is picked by id.
    const QList<FilaUsuario> filas = ctrl.loadSpreadUsuarios(QString());
    ASSERT_EQ(filas.size(), 2);
    const FilaUsuario& z = filas[0].intIdUsuario == id ? filas[0] : filas[1];
    EXPECT_FALSE(z.blnActivo);
    EXPECT_EQ(z.strActivo, QStringLiteral("0"));
    EXPECT_EQ(z.strCodUsuario, QStringLiteral("Z/Z"));
    EXPECT_EQ(ctrl.CargarCombo().size(), 2);

    // With a Null permission text, getPermisos throws error 94 for an existing code, but an
    // unknown code gives empty text. blnAdministrador answers false for that user.
    gobjConexion().Execute(QStringLiteral("UPDATE Usuarios SET Permisos = NULL WHERE IdUsuario = ?"), false, {qlonglong(id)});
    try {
        CUsuariosDB().getPermisos(QStringLiteral("Z/Z"));
        ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 94);
    }
    EXPECT_EQ(CUsuariosDB().getPermisos(QStringLiteral("nadie")), QString());
    EXPECT_FALSE(ctrl.blnAdministrador(id));
}

TEST_F(UsuariosStoreTest, TheLastSystemAdministratorIsNeverDeleted) {
    CUsuariosCtrl ctrl;
    const long admin = ctrl.getIdUsuario(TestDb::AdminUser());
    const long oper = Insertar(QStringLiteral("OPER"), QStringLiteral("0011"));
    const long gestor = Insertar(QStringLiteral("GESTOR"), QStringLiteral("0011"));
    // The only system administrator: refused even for a system administrator.
    const Comprobacion ultimo = ctrl.ComprobarBajaUsuario(admin, admin);
    ASSERT_TRUE(ultimo.has_value());
    EXPECT_EQ(ultimo->texto, CargarRecurso(10610));
    EXPECT_EQ(ultimo->titulo, CargarRecurso(10615));
    // With a second one, only a system administrator may delete another one.
    const long otro = Insertar(QStringLiteral("ADM2"), QStringLiteral("1101"));
    EXPECT_FALSE(ctrl.ComprobarBajaUsuario(otro, admin).has_value());
    EXPECT_TRUE(ctrl.ComprobarBajaUsuario(otro, gestor).has_value());
    EXPECT_TRUE(ctrl.ComprobarBajaUsuario(otro, 0).has_value());
    // Anybody else may go.
    EXPECT_FALSE(ctrl.ComprobarBajaUsuario(oper, gestor).has_value());
    // All refusals come back as values and none is shown.
    EXPECT_TRUE(msgs.shown.isEmpty());
}
