// Company store and company/account rules: validation messages, the cascades, the valid-prefix
// list and the links between users and accounts.
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "companies/COrdenantesCtrl.h"
#include "companies/COrdenantesDB.h"
#include "logon/CUsuariosDB.h"
#include "data/cConexion.h"
#include "support/FicherosPrueba.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// kCif is the company created in SetUp and made the current company; the first test asserts it
// passes blnValidarCIF.
const QString kCif = QStringLiteral("B12345674");

// A valid account key at `entidad` with the ten-digit number `numero`.
QString Cuenta(const QString& entidad, const QString& oficina, const QString& numero) {
    // The key is 20 characters: entity (4), office (4), the two digits CalcularDC derives, and the
    // ten-digit number. Editor splits a key back at the same offsets 0, 4, 8 and 10.
    return entidad + oficina + CalcularDC(entidad + oficina, numero) + numero;
}

class OrdenantesTest : public ::testing::Test {
protected:
    // Every test starts with reset globals, a fresh database, a user OPER whose id becomes
    // glngIdUsuario, and company kCif (Importada 0) as the current company.
    void SetUp() override {
        ReiniciarGlobales();
        db = std::make_unique<TestDb>();
        cConexion& c = gobjConexion();
        c.Execute(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Permisos, Activo) VALUES ('OPER', '0011', -1)"), false);
        // LastInsertId is read right after the user insert, before the company insert, so it is
        // the user's id.
        glngIdUsuario = long(c.LastInsertId());
        gstrIdOrdenante = kCif;
        c.Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES (?, 'Empresa Uno', 0)"), false,
                  {kCif});
    }
    void TearDown() override {
        db.reset();
        ReiniciarGlobales();
    }
    // N returns the first value of a scalar query as an integer; the tests use it for counts.
    qlonglong N(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p).toLongLong(); }
    // The alias is always "alias", which later tests look for in AliasCuenta to tell a stored row
    // from an updated one.
    DatosCuentaEditor Editor(const QString& clave, const QString& iban = {}) {
        DatosCuentaEditor d;
        d.txtEntidad = clave.mid(0, 4);
        d.txtOficina = clave.mid(4, 4);
        d.txtDC = clave.mid(8, 2);
        d.txtCuenta = clave.mid(10);
        d.txtIBAN = iban;
        d.txtalias = QStringLiteral("alias");
        d.txtDescCta = QStringLiteral("desc");
        d.lblIdOrdenante = kCif;
        return d;
    }

    std::unique_ptr<TestDb> db;
    // msgs records every message shown; tests assert it stays empty to prove the logic returns its
    // answers instead of showing them.
    ScriptedMessages msgs;
};

}  // namespace

TEST_F(OrdenantesTest, CompanyValidationMessages) {
    ASSERT_TRUE(blnValidarCIF(kCif));
    COrdenantesCtrl ctrl;
    struct Caso { QString cif, nombre, mensaje, foco; };
    // The cases are: a blank id, which gets the text of resource 10630 plus the id field's label
    // and focuses txtCIF; a blank name, which does the same for the name field; "B12345675", which
    // differs from kCif only in its last character; and "12345678A", which differs from the valid
    // "12345678Z" in its letter. The last two get resource 10629 with no field to focus.
    const QList<Caso> casos{
        {QStringLiteral("  "), QStringLiteral("X"), CargarRecurso(10630) + QStringLiteral("el Id de Empresa "), QStringLiteral("txtCIF")},
        {QStringLiteral("A58818501"), QStringLiteral(" "), CargarRecurso(10630) + QStringLiteral("el Nombre de Empresa "),
         QStringLiteral("txtNombre")},
        {QStringLiteral("B12345675"), QStringLiteral("X"), CargarRecurso(10629), QString()},
        {QStringLiteral("12345678A"), QStringLiteral("X"), CargarRecurso(10629), QString()},
    };
    for (const Caso& c : casos) {
        msgs.shown.clear();
        DatosEmpresa d;
        d.txtCIF = c.cif;
        d.txtNombre = c.nombre;
        // Updateordenante refuses without showing anything; ComprobarEmpresa returns the same
        // refusal as data (text, title, field).
        EXPECT_FALSE(ctrl.Updateordenante(d)) << c.cif.toStdString();
        EXPECT_TRUE(msgs.shown.isEmpty());  // the logic answers; the window shows
        const Comprobacion r = ctrl.ComprobarEmpresa(d);
        ASSERT_TRUE(r.has_value()) << c.cif.toStdString();
        EXPECT_EQ(r->texto, c.mensaje);
        EXPECT_EQ(r->titulo, CargarRecurso(10621));
        EXPECT_EQ(r->campo, c.foco);
    }
    // Only SetUp's company is counted, so no refused case was stored.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes")), 1);

    // A NIF and a CIF typed in lower case are stored upper-cased; empty fields become Null.
    for (const QString& id : {QStringLiteral("12345678z"), QStringLiteral("a58818501")}) {
        DatosEmpresa d;
        d.txtCIF = id;
        d.txtNombre = QStringLiteral(" Nueva ");
        d.txtPlaza = QStringLiteral("Plaza");
        // Updateordenante upper-cases d.txtCIF in place, trims the name (" Nueva " becomes
        // "Nueva") and stores the empty Localidad as Null.
        ASSERT_TRUE(ctrl.Updateordenante(d));
        EXPECT_EQ(d.txtCIF, id.toUpper());
        // The lookup uses the lower-case id and still finds the upper-case row.
        const auto datos = ctrl.LoadDatosordenante(id);
        ASSERT_TRUE(datos.has_value());
        EXPECT_EQ(datos->txtCIF, id.toUpper());
        EXPECT_EQ(datos->txtNombre, QStringLiteral("Nueva"));
        EXPECT_FALSE(datos->ChkImportado);
        EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes WHERE Idordenante = ? AND Localidad IS NULL AND Importada = 0"),
                    {id.toUpper()}),
                  1);
    }
}

TEST_F(OrdenantesTest, TwoItemRecordMarksImportedAndFullRecordLeavesTheMark) {
    COrdenantesDB s;
    // An import record with only a key and an empty name creates the company with a Null name and
    // marks it imported.
    ASSERT_TRUE(s.GuardarDesdeImportacion(QStringLiteral("A58818501"), QString()));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes WHERE Idordenante = 'A58818501' AND Nombre IS NULL AND Importada = 1")), 1);

    // The company is made to look typed by hand (name, place, Importada 0). The next import clears
    // the name and sets the mark but keeps Plaza.
    gobjConexion().Execute(QStringLiteral("UPDATE Ordenantes SET Nombre = 'N', Plaza = 'P', Importada = 0 WHERE Idordenante = ?"), false,
                           {kCif});
    ASSERT_TRUE(s.GuardarDesdeImportacion(kCif, QString()));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes WHERE Idordenante = ? AND Nombre IS NULL AND Plaza = 'P' AND Importada = 1"),
                {kCif}),
              1);

    DatosEmpresa d;
    d.txtCIF = kCif;
    // The saved name shows that '|' is stored as '/' and the quote is stored as typed. Plaza
    // becomes Null from the empty field, and Importada stays 1.
    d.txtNombre = QStringLiteral("Con | barra y 'comilla'");
    ASSERT_TRUE(COrdenantesCtrl().Updateordenante(d));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes WHERE Idordenante = ? AND Plaza IS NULL AND Importada = 1"
                               " AND Nombre = 'Con / barra y ''comilla'''"),
                {kCif}),
              1);
}

TEST_F(OrdenantesTest, AccountValidationMessages) {
    COrdenantesCtrl ctrl;
    // buena is at entity 0999 with a number starting "012", which is in the prefix list used
    // below.
    const QString buena = Cuenta(QStringLiteral("0999"), QStringLiteral("0001"), QStringLiteral("0120000001"));
    struct Caso { DatosCuentaEditor d; QString lista, mensaje, foco; };
    DatosCuentaEditor dcMal = Editor(buena);
    // The check digits are flipped to "00", or to "01" when they already are "00", so they always
    // differ from the right ones.
    dcMal.txtDC = dcMal.txtDC == QStringLiteral("00") ? QStringLiteral("01") : QStringLiteral("00");
    const QString sinPrefijo = Cuenta(QStringLiteral("0999"), QStringLiteral("0001"), QStringLiteral("1230000001"));
    // The rejections tested are: wrong check digits; a 0999 number whose prefix "123" is not in
    // the list; an all-zero key; an IBAN "ES00"; and the right IBAN in lower case. The lower-case
    // case shows the IBAN is accepted only in upper case.
    const QList<Caso> casos{
        {dcMal, QString(), CargarRecurso(10108), QStringLiteral("txtEntidad")},
        {Editor(sinPrefijo), QStringLiteral("012~345~"), CargarRecurso(11200), QStringLiteral("txtEntidad")},
        {Editor(QString(20, QLatin1Char('0'))), QString(), CargarRecurso(10108), QStringLiteral("txtEntidad")},
        {Editor(buena, QStringLiteral("ES00")), QString(), QStringLiteral("Código IBAN no válido"), QStringLiteral("txtIBAN")},
        {Editor(buena, CalcularDCIBAN(buena).toLower()), QString(), QStringLiteral("Código IBAN no válido"), QStringLiteral("txtIBAN")},
    };
    for (Caso c : casos) {
        msgs.shown.clear();
        EXPECT_FALSE(ctrl.ActuaCuenta(c.d, c.lista, false)) << c.mensaje.toStdString();
        EXPECT_TRUE(msgs.shown.isEmpty());
        const Comprobacion r = ctrl.ComprobarCuenta(c.d, c.lista);
        ASSERT_TRUE(r.has_value()) << c.mensaje.toStdString();
        EXPECT_EQ(r->texto, c.mensaje);
        EXPECT_EQ(r->titulo, CargarRecurso(10621));
        EXPECT_EQ(r->campo, c.foco);
    }
    // No refused account was stored.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes")), 0);

    // The same number without the bank's prefix passes at another entity and without a list.
    DatosCuentaEditor otra = Editor(Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), QStringLiteral("1230000001")));
    // The same "123" prefix is accepted at entity 2100, so the prefix list binds only entity 0999.
    EXPECT_TRUE(ctrl.ActuaCuenta(otra, QStringLiteral("012~345~"), false));
    DatosCuentaEditor ok = Editor(buena, CalcularDCIBAN(buena));
    EXPECT_TRUE(ctrl.ActuaCuenta(ok, QStringLiteral("012~345~"), false));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE IBAN = ?"), {CalcularDCIBAN(buena)}), 1);
    // Each of the two saved accounts got a link to the current user.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(glngIdUsuario)}), 2);
}

TEST_F(OrdenantesTest, ExistingAccountAsksAndSelectedAccountIsReplaced) {
    COrdenantesCtrl ctrl;
    const QString a = Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), QStringLiteral("0000000001"));
    const QString b = Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), QStringLiteral("0000000002"));
    DatosCuentaEditor d = Editor(a);
    EXPECT_FALSE(ctrl.PreguntaAntesDeGuardarCuenta(d).has_value());  // a new account: nothing to ask
    // A Yes about an account stored that is not stored now: nothing inserted.
    EXPECT_TRUE(ctrl.ActuaCuenta(d, QString(), true) == ResultadoOrdenante::SinCuenta);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes")), 0);
    ASSERT_TRUE(ctrl.ActuaCuenta(d, QString(), false));
    // Stored already: the question comes first (asking writes nothing), the save after a Yes.
    d.txtalias = QStringLiteral("nuevo alias");
    // Once the account is stored, PreguntaAntesDeGuardarCuenta returns the question. The count
    // that follows proves asking left the old alias in place.
    const std::optional<Rechazo> pregunta = ctrl.PreguntaAntesDeGuardarCuenta(d);
    ASSERT_TRUE(pregunta.has_value());
    EXPECT_EQ(pregunta->texto, QStringLiteral("La cuenta ya existe. ¿Desea Actualizarla?"));
    EXPECT_EQ(pregunta->titulo, QStringLiteral("Actualizacion de cuentas"));
    EXPECT_EQ(pregunta->icono, MsgIcon::Question);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE AliasCuenta = 'alias'")), 1);
    // Saved as the new account it was found to be, it is stored now: nothing written unasked.
    EXPECT_TRUE(ctrl.ActuaCuenta(d, QString(), false) == ResultadoOrdenante::CuentaTomada);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE AliasCuenta = 'alias'")), 1);
    EXPECT_TRUE(ctrl.ActuaCuenta(d, QString(), true));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE AliasCuenta = 'nuevo alias'")), 1);

    // Editing the selected row under a new number replaces it (with its links).
    gobjConexion().Execute(QStringLiteral("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (77, ?, ?)"),
                           false, {kCif, a});
    // Editing the active row, whose text is a's dotted form, under key b replaces a with b.
    // Afterwards one account is left and only one link, the current user's on b.
    DatosCuentaEditor e = Editor(b);
    e.cmdAltaCuentasEnabled = true;
    e.ActiveRow = 1;
    e.strTextoFilaActiva = CuentaConPuntos(a);
    ASSERT_TRUE(ctrl.ActuaCuenta(e, QString(), false));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes")), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE IdCuenta = ?"), {b}), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios")), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND IdCuenta = ?"),
                {qlonglong(glngIdUsuario), b}),
              1);

    // The grid shows the dotted form; strCuentaSinGuiones turns it back into the 20-character key.
    const QList<FilaCuenta> filas = ctrl.LoadsprCuentas(kCif, false);
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].strCuenta, CuentaConPuntos(b));
    EXPECT_EQ(COrdenantesCtrl::strCuentaSinGuiones(filas[0].strCuenta), b);
    EXPECT_EQ(ctrl.Carga_combo_cuentas_ordenantes(), QStringList{CuentaConPuntos(b)});
    const auto cargada = ctrl.Load_datos_Cuenta(b, kCif);
    ASSERT_TRUE(cargada.has_value());
    // txtCuenta is the last ten characters of the key; the alias is the one b was saved with.
    EXPECT_EQ(cargada->txtCuenta, b.right(10));
    EXPECT_EQ(cargada->txtalias, QStringLiteral("alias"));
    EXPECT_FALSE(ctrl.Load_datos_Cuenta(a, kCif).has_value());
}

TEST_F(OrdenantesTest, TheLastAccountIsKept) {
    COrdenantesCtrl ctrl;
    const QString a = Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), QStringLiteral("0000000001"));
    const QString b = Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), QStringLiteral("0000000002"));
    DatosCuentaEditor da = Editor(a);
    // Deleting an account that is not stored fails.
    EXPECT_FALSE(ctrl.DeleteCuenta(da));  // not stored
    ASSERT_TRUE(ctrl.ActuaCuenta(da, QString(), false));
    // With a single account, ComprobarBajaCuenta returns the refusal, and DeleteCuenta also
    // refuses on its own without showing anything.
    const Comprobacion ultima = ctrl.ComprobarBajaCuenta(kCif);
    ASSERT_TRUE(ultima.has_value());
    EXPECT_EQ(ultima->texto, QStringLiteral("No se permite eliminar. Un ordenante debe tener, como minimo una cuenta"));
    EXPECT_EQ(ultima->titulo, QStringLiteral("Eliminar Cuenta"));
    EXPECT_FALSE(ctrl.DeleteCuenta(da));  // the logic keeps the rule even when the window does not ask
    EXPECT_EQ(ctrl.Count_Cuentas_ordenante(kCif), 1);
    EXPECT_TRUE(msgs.shown.isEmpty());
    DatosCuentaEditor db2 = Editor(b);
    ASSERT_TRUE(ctrl.ActuaCuenta(db2, QString(), false));
    // With two accounts no refusal is returned; deleting a leaves one account and removes a's user
    // links.
    EXPECT_FALSE(ctrl.ComprobarBajaCuenta(kCif).has_value());
    EXPECT_TRUE(ctrl.DeleteCuenta(da));
    EXPECT_EQ(ctrl.Count_Cuentas_ordenante(kCif), 1);
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdCuenta = ?"), {a}), 0);
}

TEST_F(OrdenantesTest, CompanyWithRemittancesIsNotDeletedOtherwiseTheCascadeRuns) {
    COrdenantesCtrl ctrl;
    DatosCuentaEditor d = Editor(Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), QStringLiteral("0000000001")));
    ASSERT_TRUE(ctrl.ActuaCuenta(d, QString(), false));
    gobjConexion().Execute(QStringLiteral("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) VALUES (?, ?)"), false,
                           {kCif, qlonglong(glngIdUsuario)});
    // The remittance is stored under the lower-case key and still blocks the deletion, so the
    // check finds it regardless of case.
    gobjConexion().Execute(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante) VALUES (1, ?)"), false, {kCif.toLower()});
    // The refusal is the result ConRemesas; the static EmpresaConRemesas supplies its text, and
    // the account stays.
    EXPECT_TRUE(ctrl.Deleteordenante(kCif) == ResultadoOrdenante::ConRemesas);
    const Rechazo conRemesas = COrdenantesCtrl::EmpresaConRemesas();
    EXPECT_EQ(conRemesas.texto, QStringLiteral("No se puede eliminar la Empresa porque tiene Remesas Asociadas"));
    EXPECT_EQ(conRemesas.titulo, QStringLiteral("Eliminar Empresa"));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes")), 1);

    gobjConexion().Execute(QStringLiteral("DELETE FROM Remesas"), false);
    // With no remittances left, deletion clears the company, its accounts, its user links and its
    // account-user links. All four tables end empty because SetUp stored only this company.
    EXPECT_TRUE(ctrl.Deleteordenante(kCif));
    for (const char* t : {"Ordenantes", "Cuentas_Ordenantes", "ordenantes_Usuarios", "Cuentas_ordenantes_Usuarios"})
        EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))), 0) << t;
}

TEST_F(OrdenantesTest, ValidPrefixCheck) {
    COrdenantesCtrl ctrl;
    struct Caso { QString entidad, cuenta, lista; bool esperado; };
    // A number passes when the list is empty, when its first three digits are in the list, or when
    // the entity is not 0999. The padded "999 " is not taken as 0999, so it passes as well.
    const QList<Caso> casos{
        {QStringLiteral("0999"), QStringLiteral("1230000000"), QString(), true},
        {QStringLiteral("0999"), QStringLiteral("0120000000"), QStringLiteral("012~345~"), true},
        {QStringLiteral("0999"), QStringLiteral("3450000000"), QStringLiteral("012~345~"), true},
        {QStringLiteral("0999"), QStringLiteral("1230000000"), QStringLiteral("012~345~"), false},
        {QStringLiteral("2100"), QStringLiteral("1230000000"), QStringLiteral("012~345~"), true},
        {QStringLiteral("999 "), QStringLiteral("1230000000"), QStringLiteral("012~"), true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ctrl.Comprobar_cuenta_corvanta(c.entidad, c.cuenta, c.lista), c.esperado)
            << c.entidad.toStdString() << " " << c.cuenta.toStdString();
}

TEST_F(OrdenantesTest, ValidAccountsFile) {
    QTemporaryDir dir;
    COrdenantesCtrl ctrl;
    // The file named here does not exist, so the result is empty. aviso carries a warning instead
    // of showing one.
    gstrFicheroCuentas = dir.filePath(QStringLiteral("no.ini"));
    Comprobacion aviso;
    EXPECT_EQ(ctrl.Rellenar_strcuentas(aviso), QString());
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->texto, QStringLiteral("No se ha definido un ini para la comprobación de cuentas Validas"));
    EXPECT_EQ(aviso->titulo, QStringLiteral("Validación de cuenta"));
    EXPECT_TRUE(msgs.shown.isEmpty());

    // A failing ASSERT inside the lambda returns only from the lambda, not from the test.
    auto escribir = [&](const QByteArray& contenido) { ASSERT_TRUE(EscribirFichero(gstrFicheroCuentas, contenido)); };
    gstrFicheroCuentas = dir.filePath(QStringLiteral("cuentas.ini"));
    // Each value under the section is trimmed, zero-padded to three digits (an empty value gives
    // "000") and followed by "~". Both CRLF and LF line ends are read, and the blank line adds
    // nothing.
    escribir("[Cuentas validas]\r\nA=12\r\nB= 5 \nC=\r\n\r\n");
    msgs.shown.clear();
    EXPECT_EQ(ctrl.Rellenar_strcuentas(aviso), QStringLiteral("012~005~000~"));
    EXPECT_FALSE(aviso);
    escribir("[solo cabecera]\r\n");
    EXPECT_EQ(ctrl.Rellenar_strcuentas(aviso), QString());
    // A file without the section header and with a four-digit value throws AppError instead of
    // returning.
    escribir("A=12\r\nB=1234\r\n");
    EXPECT_THROW(ctrl.Rellenar_strcuentas(aviso), AppError);
}

TEST_F(OrdenantesTest, NamesKeysAndUserAccountLinks) {
    COrdenantesCtrl ctrl;
    gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES ('A58818501', 'Empresa Uno', 1)"),
                           false);
    gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES ('12345678Z', NULL, 1)"),
                           false);
    // Two companies share the name "Empresa Uno", so either key may come back.
    EXPECT_TRUE(QStringList({kCif, QStringLiteral("A58818501")}).contains(ctrl.GetIDordenante(QStringLiteral("Empresa Uno"))));
    EXPECT_EQ(ctrl.GetIDordenante(QStringLiteral("Ninguna")), QString());
    EXPECT_EQ(ctrl.GetDescOrdenante(kCif), QStringLiteral("Empresa Uno"));
    EXPECT_EQ(ctrl.GetDescOrdenante(QStringLiteral("X")), QString());

    // The logon box carries the key of each company; a company without a name is left out.
    for (const QString& k : {kCif, QStringLiteral("A58818501"), QStringLiteral("12345678Z")})
        gobjConexion().Execute(QStringLiteral("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) VALUES (?, ?)"), false,
                               {k, qlonglong(glngIdUsuario)});
    // The user is linked to all three companies, but the one with a Null name is left out of the
    // logon list.
    const QList<ElementoEmpresa> items = ctrl.Carga_combo_ordenantes(glngIdUsuario);
    ASSERT_EQ(items.size(), 2);
    QStringList claves;
    for (const ElementoEmpresa& e : items) {
        EXPECT_EQ(e.strNombre, QStringLiteral("Empresa Uno"));
        claves << e.strIdOrdenante;
    }
    claves.sort();
    EXPECT_EQ(claves, QStringList({QStringLiteral("A58818501"), kCif}));
    // Both grid variants list all three companies; the unnamed one comes first in the second.
    EXPECT_EQ(ctrl.LoadSpreadordenantesUsuario(true).size(), 3);
    const QList<FilaEmpresa> todas = ctrl.LoadSpreadordenantesUsuario(false);
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(todas[0].strIdOrdenante, QStringLiteral("12345678Z"));
    const auto mant = ctrl.LoadDatosordenanteMant(QStringLiteral("A58818501"));
    ASSERT_TRUE(mant.has_value());
    EXPECT_TRUE(mant->ChkImportado);

    // Links to accounts: none when the company has no account; one per account otherwise.
    EXPECT_FALSE(ctrl.UpdateAsociacion(5, kCif));
    COrdenantesDB s;
    for (const QString& n : {QStringLiteral("0000000001"), QStringLiteral("0000000002")}) {
        CuentaOrdenante c;
        c.idCuenta = Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), n);
        c.idOrdenante = kCif;
        // Each account is inserted with a link for user 5; its empty description is stored as ''
        // rather than Null.
        ASSERT_TRUE(s.blninsertarCuenta(c, 5));
        // The same account again is refused by its key: never reported as saved.
        try {
            s.blninsertarCuenta(c, glngIdUsuario);
            ADD_FAILURE() << "sin error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number, ErrNum::ClaveDuplicada);
            EXPECT_EQ(e.Source, QStringLiteral("CordenantesDB.blninsertarCuenta"));
        }
    }
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE DescCuenta = ''")), 2);
    // User 5 is already linked to both accounts, so there is nothing new and the result is false.
    // After DeleteAsociacion removes both links, UpdateAsociacion adds both back.
    EXPECT_FALSE(ctrl.UpdateAsociacion(5, kCif));
    EXPECT_TRUE(ctrl.DeleteAsociacion(5, kCif));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = 5")), 0);
    EXPECT_TRUE(ctrl.UpdateAsociacion(5, kCif));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = 5")), 2);
    EXPECT_TRUE(ctrl.ExisteAsociacionUsuarioCuenta(5, kCif, Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), QStringLiteral("0000000001"))));
    // Linked to the last account only (in the order of their keys): the link made to the first
    // one is something new.
    gobjConexion().Execute(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = 5 AND IdCuenta ="
                                          " (SELECT min(IdCuenta) FROM Cuentas_Ordenantes WHERE IdOrdenante = ?)"),
                           false, {kCif});
    EXPECT_TRUE(ctrl.UpdateAsociacion(5, kCif));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = 5")), 2);
}

TEST_F(OrdenantesTest, ImportersUpsertKeepsNamesAndIban) {
    COrdenantesDB s;
    const QString cuenta = Cuenta(QStringLiteral("2100"), QStringLiteral("0001"), QStringLiteral("0000000009"));
    // guardar sends one company and one account with the same key through the import upsert for
    // the current user.
    auto guardar = [&](const QString& clave, const QString& nombre, const QString& plaza, const QString& iban,
                       const QString& desc) {
        Ordenante o;
        o.idOrdenante = clave;
        o.nombre = nombre;
        o.plaza = plaza;
        CuentaOrdenante c;
        c.idCuenta = cuenta;
        c.idOrdenante = clave;
        c.iban = iban;
        c.descripcion = desc;
        return s.UpdateordenanteImport(o, c, glngIdUsuario);
    };
    // New companies: an empty text is stored as Null.
    EXPECT_TRUE(guardar(QStringLiteral("A58818501"), QStringLiteral("Nueva"), QString(), QString(), QString()));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes WHERE Idordenante = 'A58818501' AND Plaza IS NULL AND Localidad IS NULL"
                               " AND Importada = 0")),
              1);
    EXPECT_TRUE(s.blnExiste_Asoc_ordenante_Remesa(QStringLiteral("A58818501")) == false);
    // The new company is also linked to the current user.
    EXPECT_TRUE(CUsuariosDB().blnOrdenanteAsociadoAUsuario(QStringLiteral("A58818501"), glngIdUsuario));

    // Existing company: the key passed as the name never replaces the stored name.
    const QString iban = CalcularDCIBAN(cuenta);
    // Passing the key as the name leaves "Empresa Uno" in place, while the non-empty place updates
    // Plaza.
    EXPECT_TRUE(guardar(kCif, kCif, QStringLiteral("Plaza"), iban, QString()));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Ordenantes WHERE Idordenante = ? AND Nombre = 'Empresa Uno' AND Plaza = 'Plaza'"),
                {kCif}),
              1);
    // An existing account without IBAN: only a description updates it, the IBAN stays.
    EXPECT_FALSE(guardar(kCif, kCif, QString(), QString(), QString()));
    EXPECT_TRUE(guardar(kCif, kCif, QString(), QString(), QStringLiteral("Descripción")));
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes WHERE IdCuenta = ? AND IBAN = ? AND DescCuenta = 'Descripción'"),
                {cuenta, iban}),
              1);
    // Both imported companies are now linked to the current user, kCif included, although SetUp
    // made no such link.
    EXPECT_EQ(N(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE IdUsuario = ?"), {qlonglong(glngIdUsuario)}), 2);

    // The send-file writer's lookup by the account's display form.
    RecordsetPtr rs = s.Getordenante(kCif, CuentaConPuntos(cuenta));
    ASSERT_TRUE(rs && !rs->IsEOF());
    EXPECT_EQ(rs->Text(QStringLiteral("IBAN")), iban);
    EXPECT_EQ(rs->Text(QStringLiteral("Descripcion")), QStringLiteral("Descripción"));
    rs = s.Getordenante(kCif, cuenta);
    EXPECT_TRUE(rs->IsEOF());
    // The same account number was stored under both companies, so it gives two rows.
    rs = s.GetCuentasordenantes();
    int n = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) ++n;
    EXPECT_EQ(n, 2);
}
