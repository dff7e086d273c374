// Logon check: hashed passwords, the older stored forms renewed to a hash, users without a
// password, and the password renewal; what another copy changes meanwhile is not overwritten.
#include "app/Codificacion.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "logon/CUsuariosCtrl.h"
#include "logon/CUsuariosDB.h"
#include "logon/HashClave.h"
#include "support/AntesDeEscribir.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

class UsuariosLogonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarGlobales();
        db = std::make_unique<TestDb>();
    }
    void TearDown() override {
        ExpectNoPasswordInClear();
        db.reset();
        ReiniciarGlobales();
    }

    long Insertar(const QString& codigo, const QVariant& pasword, const QVariant& permisos, int activo = -1) {
        gobjConexion().Execute(
            QStringLiteral("INSERT INTO Usuarios (CodUsuario, Pasword, Nombre, Permisos, Activo) VALUES (?, ?, ?, ?, ?)"),
            false, {codigo, pasword, QStringLiteral("Nombre ") + codigo, permisos, activo});
        return long(gobjConexion().LastInsertId());
    }
    QVariant Columna(const QString& codigo, const QString& columna) {
        return gobjConexion().Scalar(QStringLiteral("SELECT %1 FROM Usuarios WHERE CodUsuario = ?").arg(columna), {codigo});
    }
    // No password is left in the database in clear or scrambled form.
    void ExpectNoPasswordInClear() {
        if (!gobjConexion().IsOpen()) return;
        EXPECT_EQ(TestDb::UsuariosConClaveSinHash(legado).join(u',').toStdString(), "");
    }

    std::unique_ptr<TestDb> db;
    ScriptedMessages msgs;
    QStringList legado;  // users a test leaves in an older form on purpose (refused logons)
};

}  // namespace

TEST_F(UsuariosLogonTest, BuiltInAdministratorRightWrongAndLetterCase) {
    CUsuariosCtrl ctrl;
    const long id = ctrl.getIdUsuario(TestDb::AdminUser());
    ASSERT_NE(id, 0);
    EXPECT_EQ(ctrl.ComprobarLogon(TestDb::AdminUser(), ClaveAdministradorPorDefecto() + QStringLiteral("x")),
              ResultadoLogon::Incorrecto);
    EXPECT_EQ(glngIdUsuario, 0);
    EXPECT_EQ(ctrl.ComprobarLogon(TestDb::AdminUser(), ClaveAdministradorPorDefecto().toUpper()), ResultadoLogon::Incorrecto);
    EXPECT_EQ(ctrl.ComprobarLogon(TestDb::AdminUser(), QString()), ResultadoLogon::Incorrecto);
    EXPECT_EQ(ctrl.ComprobarLogon(TestDb::AdminUser().toLower(), ClaveAdministradorPorDefecto()), ResultadoLogon::Correcto);
    EXPECT_EQ(glngIdUsuario, id);
    EXPECT_TRUE(ctrl.blnLogonCtrl(TestDb::AdminUser(), ClaveAdministradorPorDefecto()));
    EXPECT_FALSE(ctrl.blnLogonCtrl(QStringLiteral("NADIE"), ClaveAdministradorPorDefecto()));
    EXPECT_TRUE(ctrl.blnAdministrador(id));
    EXPECT_TRUE(ctrl.BlnPermisoAdministrador(id));
    EXPECT_TRUE(ctrl.blnActivo(id));
}

TEST_F(UsuariosLogonTest, UserWithoutPasswordMustChooseOneBeforeGoingIn) {
    CUsuariosDB store;
    ASSERT_TRUE(store.GuardarDesdeImportacion(QStringLiteral("U01"), QStringLiteral("Importado")));

    CUsuariosCtrl ctrl;
    ClaveComprobada u01;
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("U01"), QString(), &u01), ResultadoLogon::ElegirPassword);
    EXPECT_EQ(u01.idUsuario, ctrl.getIdUsuario(QStringLiteral("U01")));
    EXPECT_TRUE(u01.guardada.isEmpty());
    EXPECT_FALSE(ctrl.blnLogonCtrl(QStringLiteral("U01"), QString()));
    EXPECT_FALSE(ctrl.blnLogonOldCtrl(QStringLiteral("U01"), QString()));
    EXPECT_EQ(glngIdUsuario, 0);
    // What he typed is the password he chooses (the window keeps it for him to confirm); it
    // lets nobody in by itself.
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("U01"), QStringLiteral("algo")), ResultadoLogon::ElegirPassword);
    EXPECT_FALSE(ctrl.blnLogonCtrl(QStringLiteral("U01"), QStringLiteral("algo")));
    // Nor does an old-scheme row without a password pass the old check.
    Insertar(QStringLiteral("U00"), QString(), QStringLiteral("0000"));
    EXPECT_FALSE(ctrl.blnLogonOldCtrl(QStringLiteral("U00"), QString()));
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("U00"), QString()), ResultadoLogon::ElegirPassword);

    // The renewal window refuses an empty password, then stores the chosen one as a hash.
    EXPECT_FALSE(ctrl.UpdatePswUser(u01, QStringLiteral("U01"), QStringLiteral("  "), QString()));
    EXPECT_EQ(ctrl.ComprobarPswUser(QStringLiteral("U01"), QStringLiteral("  "), QString())->texto,
              QStringLiteral("Debe indicar una password."));
    EXPECT_TRUE(Columna(QStringLiteral("U01"), QStringLiteral("Pasword")).isNull());
    EXPECT_TRUE(ctrl.UpdatePswUser(u01, QStringLiteral("u01"), QStringLiteral(" Nueva#1 "), QStringLiteral("Nueva#1")));
    EXPECT_TRUE(EsHashClave(Columna(QStringLiteral("U01"), QStringLiteral("Pasword")).toString()));
    EXPECT_EQ(Columna(QStringLiteral("U01"), QStringLiteral("Permisos")).toString(), QStringLiteral("0010"));
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("U01"), QString()), ResultadoLogon::Incorrecto);
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("U01"), QStringLiteral("Nueva#1")), ResultadoLogon::Correcto);
    EXPECT_EQ(glngIdUsuario, ctrl.getIdUsuario(QStringLiteral("U01")));
}

TEST_F(UsuariosLogonTest, RenewalMessagesInOrder) {
    Insertar(QStringLiteral("R1"), QVariant(), QStringLiteral("0010"));
    CUsuariosCtrl ctrl;
    ClaveComprobada r1;
    ASSERT_EQ(ctrl.ComprobarLogon(QStringLiteral("R1"), QString(), &r1), ResultadoLogon::ElegirPassword);
    struct Caso { QString codigo, psw, conf, mensaje; };
    const QList<Caso> casos{
        {QStringLiteral("  "), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("Error en el usuario. ")},
        {QStringLiteral("R1"), QStringLiteral("abc"), QStringLiteral("abC"), CargarRecurso(10620)},
        {QStringLiteral("R1"), QStringLiteral("a|b"), QStringLiteral("a|b"),
         QStringLiteral("Caracter '|' Inválido. Indique la password de nuevo")},
    };
    for (const Caso& c : casos) {
        msgs.shown.clear();
        EXPECT_FALSE(ctrl.UpdatePswUser(r1, c.codigo, c.psw, c.conf)) << c.mensaje.toStdString();
        EXPECT_TRUE(msgs.shown.isEmpty());
        const Comprobacion r = ctrl.ComprobarPswUser(c.codigo, c.psw, c.conf);
        ASSERT_TRUE(r.has_value()) << c.mensaje.toStdString();
        EXPECT_EQ(r->texto, c.mensaje);
        EXPECT_EQ(r->titulo, CargarRecurso(10618));
        EXPECT_EQ(r->icono, MsgIcon::Information);
    }
    EXPECT_TRUE(Columna(QStringLiteral("R1"), QStringLiteral("Pasword")).isNull());
}

TEST_F(UsuariosLogonTest, InactiveUserWithoutPasswordCannotChooseOne) {
    const long id = Insertar(QStringLiteral("APAGADO"), QVariant(), QStringLiteral("0010"), 0);
    CUsuariosCtrl ctrl;
    // He passes the check as the original did, so the logon refuses him as inactive; he is
    // never offered to choose a password, and nothing is written.
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("APAGADO"), QString()), ResultadoLogon::Correcto);
    EXPECT_FALSE(ctrl.blnActivo(id));
    EXPECT_TRUE(Columna(QStringLiteral("APAGADO"), QStringLiteral("Pasword")).isNull());
    ASSERT_TRUE(ctrl.CambiaEstado(id, true));
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("apagado"), QString()), ResultadoLogon::ElegirPassword);
    EXPECT_TRUE(Columna(QStringLiteral("APAGADO"), QStringLiteral("Pasword")).isNull());
}

TEST_F(UsuariosLogonTest, NullPermissionTextFailsARefusedLogonWithAnError) {
    // The administrator's check reads the permission text of a refused pair; a Null one is an
    // error. The right password still passes.
    Insertar(QStringLiteral("NULO"), CalcularHashClave(QStringLiteral("clave")), QVariant());
    CUsuariosCtrl ctrl;
    try {
        ctrl.ComprobarLogon(QStringLiteral("NULO"), QStringLiteral("otra"));
        ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 94);
    }
    try {
        CUsuariosDB().blnLogonDB(QStringLiteral("NULO"), QStringLiteral("otra"));
        ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Source, QStringLiteral("UsuariosDB.blnLogonDB"));
    }
    EXPECT_FALSE(ctrl.blnLogonOldCtrl(QStringLiteral("NULO"), QStringLiteral("otra")));
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("NULO"), QStringLiteral("clave")), ResultadoLogon::Correcto);
}

TEST_F(UsuariosLogonTest, InactiveUserPassesTheCheckButIsNotActive) {
    const long id = Insertar(QStringLiteral("INAC"), CalcularHashClave(QStringLiteral("clave")), QStringLiteral("0010"), 0);
    CUsuariosCtrl ctrl;
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("INAC"), QStringLiteral("clave")), ResultadoLogon::Correcto);
    EXPECT_FALSE(ctrl.blnActivo(id));
    EXPECT_TRUE(ctrl.CambiaEstado(id, true));
    EXPECT_TRUE(ctrl.blnActivo(id));
    EXPECT_FALSE(ctrl.blnActivo(id + 1000));
}

TEST_F(UsuariosLogonTest, AdministratorInClearIsReStoredAsHashOnFirstLogon) {
    const QString clara = QStringLiteral("Jefe Clave9");
    Insertar(QStringLiteral("JEFE"), clara, QStringLiteral("1111"));
    CUsuariosCtrl ctrl;
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("JEFE"), QStringLiteral("jefe clave9")), ResultadoLogon::Incorrecto);
    EXPECT_EQ(Columna(QStringLiteral("JEFE"), QStringLiteral("Pasword")).toString(), clara);
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("JEFE"), clara), ResultadoLogon::Correcto);
    const QString guardada = Columna(QStringLiteral("JEFE"), QStringLiteral("Pasword")).toString();
    EXPECT_TRUE(EsHashClave(guardada));
    EXPECT_TRUE(VerificarHashClave(clara, guardada));
    EXPECT_EQ(Columna(QStringLiteral("JEFE"), QStringLiteral("Permisos")).toString(), QStringLiteral("1101"));
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("JEFE"), clara), ResultadoLogon::Correcto);
}

TEST_F(UsuariosLogonTest, ClearTextFallbackOnlyForAcceptedAdministrators) {
    // "1011" is an administrator the fallback does not accept; an ordinary user holding the
    // built-in default in clear matches the old scheme without a dropped character: refused.
    Insertar(QStringLiteral("JEFE2"), QStringLiteral("Clara9"), QStringLiteral("1011"));
    Insertar(QStringLiteral("ORD"), ClaveAdministradorPorDefecto(), QStringLiteral("0000"));
    legado << QStringLiteral("JEFE2") << QStringLiteral("ORD");
    CUsuariosCtrl ctrl;
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("JEFE2"), QStringLiteral("Clara9")), ResultadoLogon::Incorrecto);
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("ORD"), ClaveAdministradorPorDefecto()), ResultadoLogon::Incorrecto);
    EXPECT_EQ(glngIdUsuario, 0);
    EXPECT_EQ(Columna(QStringLiteral("ORD"), QStringLiteral("Pasword")).toString(), ClaveAdministradorPorDefecto());
}

TEST_F(UsuariosLogonTest, CurrentSchemeScrambledIsReStoredAsHash) {
    const QString clara = QStringLiteral("Abc9-Z");
    Insertar(QStringLiteral("CUR"), CodificarPassword(clara), QStringLiteral("0011"));
    CUsuariosCtrl ctrl;
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("CUR"), QStringLiteral("abc9-z")), ResultadoLogon::Incorrecto);
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("CUR"), clara), ResultadoLogon::Correcto);
    EXPECT_TRUE(VerificarHashClave(clara, Columna(QStringLiteral("CUR"), QStringLiteral("Pasword")).toString()));
    EXPECT_EQ(Columna(QStringLiteral("CUR"), QStringLiteral("Permisos")).toString(), QStringLiteral("0011"));
}

TEST_F(UsuariosLogonTest, OldSchemeWithDroppedCharactersIsRenewed) {
    const QString clara = QStringLiteral("Clave9x");  // "C" and "9" are dropped by the old scheme
    const long id = Insertar(QStringLiteral("OLD"), CodificarPasswordAnt(clara), QStringLiteral("0001"));
    CUsuariosCtrl ctrl;
    EXPECT_FALSE(ctrl.blnLogonCtrl(QStringLiteral("OLD"), clara));
    EXPECT_TRUE(ctrl.blnLogonOldCtrl(QStringLiteral("OLD"), clara));
    glngIdUsuario = 0;
    ClaveComprobada comprobada;
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("OLD"), clara, &comprobada), ResultadoLogon::Renovar);
    EXPECT_EQ(glngIdUsuario, 0);
    EXPECT_EQ(comprobada.idUsuario, id);
    EXPECT_EQ(comprobada.guardada, CodificarPasswordAnt(clara));
    // The renewal window stores the password typed again.
    ASSERT_TRUE(ctrl.UpdatePswUser(comprobada, QStringLiteral("OLD"), clara, clara));
    EXPECT_EQ(Columna(QStringLiteral("OLD"), QStringLiteral("Permisos")).toString(), QStringLiteral("0011"));
    EXPECT_FALSE(ctrl.blnLogonOldCtrl(QStringLiteral("OLD"), clara));
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("OLD"), clara), ResultadoLogon::Correcto);
    EXPECT_EQ(glngIdUsuario, id);
}

TEST_F(UsuariosLogonTest, OldSchemeWithoutDroppedCharactersPassesAtOnceAndIsReStored) {
    Insertar(QStringLiteral("OLD2"), CodificarPasswordAnt(QStringLiteral("abc123")), QStringLiteral("0000"));
    CUsuariosCtrl ctrl;
    EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("OLD2"), QStringLiteral("abc123")), ResultadoLogon::Correcto);
    EXPECT_TRUE(EsHashClave(Columna(QStringLiteral("OLD2"), QStringLiteral("Pasword")).toString()));
    EXPECT_EQ(Columna(QStringLiteral("OLD2"), QStringLiteral("Permisos")).toString(), QStringLiteral("0010"));
}

TEST_F(UsuariosLogonTest, CurrentSchemeMarksAreNeverTakenByTheOldCheck) {
    for (const QString& marca : {QStringLiteral("0010"), QStringLiteral("0011"), QStringLiteral("1101")}) {
        const QString codigo = QStringLiteral("M") + marca;
        Insertar(codigo, CodificarPasswordAnt(QStringLiteral("Xyz9q")), marca);
        legado << codigo;
        EXPECT_FALSE(CUsuariosCtrl().blnLogonOldCtrl(codigo, QStringLiteral("Xyz9q"))) << marca.toStdString();
    }
}

// Another copy changes the user between this copy's logon check and the write that follows
// it: the password found in an older form is re-stored as a hash, and the renewal window's
// password stored, only while the stored password is still the one checked (still to renew,
// or none yet for an active user). A password the other copy set in the current form stays,
// and so does a user it switched off without a password; the renewal answers false.
TEST_F(UsuariosLogonTest, WhatAnotherCopyChangesAfterTheLogonCheckIsNotOverwritten) {
    const QString actual = QStringLiteral("Abc9-Z");   // kept whole by both schemes
    const QString antigua = QStringLiteral("Clave9x");  // the old scheme drops characters of it
    const QString otra = CalcularHashClave(QStringLiteral("Otra#2"));
    const QString ponerOtra = QStringLiteral("UPDATE Usuarios SET Pasword = ? WHERE CodUsuario = 'U'");
    const struct {
        const char* caso;
        QVariant guardada;     // what the logon finds
        const char* permisos;
        QString tecleada;
        ResultadoLogon logon;  // its answer
        QString cambio;        // what the other copy writes, with `valor`
        QVariant valor;
        QVariant queda;        // the stored password afterwards
    } casos[] = {
        {"forma antigua re-guardada", CodificarPassword(actual), "0010", actual, ResultadoLogon::Correcto, ponerOtra, otra, otra},
        {"renovación", CodificarPasswordAnt(antigua), "0001", antigua, ResultadoLogon::Renovar, ponerOtra, otra, otra},
        {"primera password, otra puesta", QVariant(), "0010", QString(), ResultadoLogon::ElegirPassword, ponerOtra, otra, otra},
        {"primera password, usuario desactivado", QVariant(), "0010", QString(), ResultadoLogon::ElegirPassword,
         QStringLiteral("UPDATE Usuarios SET Activo = 0 WHERE CodUsuario = ?"), QStringLiteral("U"), QVariant()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        gobjConexion().Execute(QStringLiteral("DELETE FROM Usuarios WHERE CodUsuario = 'U'"), false);
        Insertar(QStringLiteral("U"), c.guardada, QString::fromLatin1(c.permisos));
        auto otraCopia = [&] { OtraCopia(db->Path()).Ejecutar(c.cambio, {c.valor}); };
        CUsuariosCtrl ctrl;
        if (c.logon == ResultadoLogon::Correcto) {
            // The re-store follows the check at once: the other copy comes in as it begins.
            AntesDeEscribir antes(otraCopia);
            EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("U"), c.tecleada), c.logon);
            EXPECT_TRUE(antes.Hecho());
        } else {
            ClaveComprobada comprobada;
            EXPECT_EQ(ctrl.ComprobarLogon(QStringLiteral("U"), c.tecleada, &comprobada), c.logon);
            otraCopia();  // while the renewal window is open
            EXPECT_FALSE(ctrl.UpdatePswUser(comprobada, QStringLiteral("U"), QStringLiteral("Nueva#1"), QStringLiteral("Nueva#1")));
        }
        EXPECT_EQ(Columna(QStringLiteral("U"), QStringLiteral("Pasword")).toString().toStdString(),
                  c.queda.toString().toStdString());
    }
}

// The password chosen or renewed goes to the user the logon checked, by his id. As it begins to
// be stored, another copy deletes him and creates a new user under his code, with the very
// password the check found (none yet, or the same older form): the new user gets nothing, and
// the renewal answers false.
TEST_F(UsuariosLogonTest, AChosenPasswordGoesOnlyToTheUserTheLogonChecked) {
    const QString antigua = QStringLiteral("Clave9x");  // the old scheme drops characters of it
    const struct {
        const char* caso;
        QVariant guardada;
        const char* permisos;
        QString tecleada;
        ResultadoLogon logon;
    } casos[] = {
        {"primera password", QVariant(), "0010", QString(), ResultadoLogon::ElegirPassword},
        {"renovación", CodificarPasswordAnt(antigua), "0001", antigua, ResultadoLogon::Renovar},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        gobjConexion().Execute(QStringLiteral("DELETE FROM Usuarios WHERE CodUsuario = 'U'"), false);
        const long id = Insertar(QStringLiteral("U"), c.guardada, QString::fromLatin1(c.permisos));
        legado << QStringLiteral("U");
        CUsuariosCtrl ctrl;
        ClaveComprobada comprobada;
        ASSERT_EQ(ctrl.ComprobarLogon(QStringLiteral("U"), c.tecleada, &comprobada), c.logon);
        EXPECT_EQ(comprobada.idUsuario, id);
        long nuevo = 0;
        AntesDeEscribir antes([&] {
            OtraCopia otra(db->Path());
            otra.Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(id)});
            otra.Ejecutar(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Pasword, Nombre, Permisos, Activo)"
                                         " VALUES ('U', ?, 'Otro', ?, -1)"),
                          {c.guardada, QString::fromLatin1(c.permisos)});
            nuevo = long(otra.Valor(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = 'U'")).toLongLong());
        });
        EXPECT_FALSE(ctrl.UpdatePswUser(comprobada, QStringLiteral("U"), QStringLiteral("Nueva#1"), QStringLiteral("Nueva#1")));
        EXPECT_TRUE(antes.Hecho()) << antes.Error().toStdString();
        EXPECT_NE(nuevo, id);
        const QVariant queda = Columna(QStringLiteral("U"), QStringLiteral("Pasword"));
        EXPECT_EQ(queda.isNull(), c.guardada.isNull());
        EXPECT_EQ(queda.toString().toStdString(), c.guardada.toString().toStdString());
        EXPECT_EQ(Columna(QStringLiteral("U"), QStringLiteral("Permisos")).toString(), QString::fromLatin1(c.permisos));
    }
}

// A password found in an older form is re-stored as a hash with the permission text brought to
// the current scheme. As that write begins, another copy changes the user's permissions: what
// is written is the text stored then, brought to the current scheme, not the one the check read.
TEST_F(UsuariosLogonTest, TheReStoreAsHashKeepsThePermissionsAnotherCopyStoresMeanwhile) {
    const QString clara = QStringLiteral("Abc9-Z");  // kept whole by the current scrambling
    const struct {
        const char* caso;
        QString guardada;  // what the logon finds
        const char* leidos;
        const char* otraCopia;  // the permission text the other copy stores
        const char* quedan;
    } casos[] = {
        {"quita administrar", CodificarPassword(clara), "0011", "0010", "0010"},
        {"da administrar", CodificarPassword(clara), "0010", "0011", "0011"},
        {"lo hace administrador del sistema", CodificarPassword(clara), "0011", "1111", "1101"},
        {"deja de ser administrador del sistema", clara, "1111", "0001", "0011"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        gobjConexion().Execute(QStringLiteral("DELETE FROM Usuarios WHERE CodUsuario = 'U'"), false);
        Insertar(QStringLiteral("U"), c.guardada, QString::fromLatin1(c.leidos));
        AntesDeEscribir antes([&] {
            OtraCopia(db->Path()).Ejecutar(QStringLiteral("UPDATE Usuarios SET Permisos = ? WHERE CodUsuario = 'U'"),
                                           {QString::fromLatin1(c.otraCopia)});
        });
        EXPECT_EQ(CUsuariosCtrl().ComprobarLogon(QStringLiteral("U"), clara), ResultadoLogon::Correcto);
        EXPECT_TRUE(antes.Hecho()) << antes.Error().toStdString();
        EXPECT_TRUE(VerificarHashClave(clara, Columna(QStringLiteral("U"), QStringLiteral("Pasword")).toString()));
        EXPECT_EQ(Columna(QStringLiteral("U"), QStringLiteral("Permisos")).toString().toStdString(), c.quedan);
    }
}
