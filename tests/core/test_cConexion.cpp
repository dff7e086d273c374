#include "app/Globals.h"
#include "data/BloqueoBBDD.h"
#include "data/cConexion.h"
#include "data/Consultas.h"
#include "support/ImprimirQString.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <thread>

namespace {
class ConexionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<TestDb>();
        cConexion& c = gobjConexion();
        c.Execute(QStringLiteral("CREATE TEMP TABLE T (Id DOUBLE PRIMARY KEY, Cod VARCHAR(10) COLLATE NOCASE UNIQUE, Txt VARCHAR(10))"), false);
        for (int i = 1; i <= 3; ++i)
            c.Execute(QStringLiteral("INSERT INTO T (Id, Cod, Txt) VALUES (?, ?, ?)"), false,
                      {double(i), QStringLiteral("c%1").arg(i), i == 2 ? QVariant() : QVariant(QString())});
    }
    void TearDown() override { db.reset(); }
    std::unique_ptr<TestDb> db;
};

long ErrorNumber(const std::function<void()>& f, QString* source = nullptr) {
    try {
        f();
    } catch (const AppError& e) {
        if (source) *source = e.Source;
        return e.Number;
    }
    return 0;
}
}  // namespace

TEST_F(ConexionTest, KeyClashAnswersFalseWithTheFlagAndRaisesWithout) {
    cConexion& c = gobjConexion();
    const QString ins = QStringLiteral("INSERT INTO T (Id, Cod) VALUES (?, ?)");
    EXPECT_FALSE(c.Execute(ins, true, {1.0, QStringLiteral("x")}));   // primary key taken
    EXPECT_FALSE(c.Execute(ins, true, {9.0, QStringLiteral("C1")}));  // unique code, other case
    QString source;
    EXPECT_EQ(ErrorNumber([&] { c.Execute(ins, false, {1.0, QStringLiteral("y")}); }, &source), ErrNum::ClaveDuplicada);
    EXPECT_EQ(source, QStringLiteral("CConexion.Execute"));
    EXPECT_TRUE(c.Execute(ins, true, {4.0, QStringLiteral("c4")}));
}

TEST_F(ConexionTest, RowsAffectedDecidesTheAnswerOnlyWithTheFlag) {
    cConexion& c = gobjConexion();
    EXPECT_FALSE(c.Execute(QStringLiteral("UPDATE T SET Txt = 'a' WHERE Id = ?"), true, {99}));
    EXPECT_TRUE(c.Execute(QStringLiteral("UPDATE T SET Txt = 'a' WHERE Id = ?"), false, {99}));
    EXPECT_TRUE(c.Execute(QStringLiteral("UPDATE T SET Txt = 'b'"), true));
}

TEST_F(ConexionTest, BadSqlRaisesWithTheMethodAsSource) {
    cConexion& c = gobjConexion();
    QString source;
    EXPECT_EQ(ErrorNumber([&] { c.Execute(QStringLiteral("UPDATE Nada SET"), false); }, &source), ErrNum::ErrorSql);
    EXPECT_EQ(source, QStringLiteral("CConexion.Execute"));
    RecordsetPtr rs;
    EXPECT_EQ(ErrorNumber([&] { c.openrecordset(rs, QStringLiteral("SELECT * FROM NoExiste")); }, &source), ErrNum::ErrorSql);
    EXPECT_EQ(source, QStringLiteral("CConexion.openrecordset"));
    // Two statements in one text are refused: values can never smuggle a second one in.
    EXPECT_NE(ErrorNumber([&] { c.Execute(QStringLiteral("DELETE FROM T; DELETE FROM Usuarios"), false); }), 0);
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 3);
}

// Texts are bound as they are, the empty text included, whichever road a value takes (plain
// ASCII, other text, a statement run at once or a record set) and whatever was bound before:
// the first statement of a fresh thread binds with nothing bound earlier.
TEST_F(ConexionTest, TextValuesBindAsTheyAreOnEveryRoad) {
    cConexion& c = gobjConexion();
    auto tipos = [&](const QVariant& v) {
        RecordsetPtr rs;
        c.openrecordset(rs, QStringLiteral("SELECT typeof(?), ?"), {v, v});
        return c.Scalar(QStringLiteral("SELECT typeof(?)"), {v}).toString() + QLatin1Char('/') + rs->Field(0).toString() +
               QLatin1Char('/') + rs->Field(1).toString();
    };
    std::thread([&] {
        EXPECT_EQ(tipos(QString(QLatin1String(""))), QStringLiteral("text/text/"));
        EXPECT_TRUE(c.Execute(QStringLiteral("UPDATE T SET Txt = ? WHERE Id = 2"), true, {QString(QLatin1String(""))}));
    }).join();
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT typeof(Txt) FROM T WHERE Id = 2")).toString(), QStringLiteral("text"));
    EXPECT_EQ(tipos(QString()), QStringLiteral("text/text/"));  // a null QString is the empty text too
    EXPECT_EQ(tipos(QVariant()), QStringLiteral("null/null/"));
    EXPECT_EQ(tipos(QStringLiteral("abc")), QStringLiteral("text/text/abc"));
    EXPECT_EQ(tipos(QString::fromUtf8("Núñez €")), QString::fromUtf8("text/text/Núñez €"));
    const QString largo(100000, QLatin1Char('x'));  // past the quick road's block
    EXPECT_EQ(tipos(largo), QStringLiteral("text/text/") + largo);
    // Several texts in one statement, the first ones kept while the later ones are bound.
    c.Execute(QStringLiteral("UPDATE T SET Cod = ?, Txt = ? WHERE Id = 3"), false,
              {QStringLiteral("uno"), QString::fromUtf8("dós")});
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT Cod || '|' || Txt FROM T WHERE Id = 3")).toString(), QString::fromUtf8("uno|dós"));
}

// The same for values bound one by one (Ejecutar, Abrir), stored as the program stores any
// text ("|" as "/"): each record set keeps its own values while another one is bound.
TEST_F(ConexionTest, TextValuesBoundOneByOneKeepTheirOwnValues) {
    cConexion& c = gobjConexion();
    const QString medio(2000, QLatin1Char('m')), largo(100000, QLatin1Char('x'));
    struct Caso {
        QString valor, guardado, tipo;
    };
    const Caso casos[] = {
        {QString(), QString(), QStringLiteral("text")},
        {QStringLiteral(""), QString(), QStringLiteral("text")},
        {QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("text")},
        {QStringLiteral("a|b|"), QStringLiteral("a/b/"), QStringLiteral("text")},
        {QString::fromUtf8("Núñez|€"), QString::fromUtf8("Núñez/€"), QStringLiteral("text")},
        {medio, medio, QStringLiteral("text")},
        {largo, largo, QStringLiteral("text")},
    };
    c.Execute(QStringLiteral("CREATE TEMP TABLE V (Id INTEGER PRIMARY KEY, A TEXT, B TEXT)"), false);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso& k = casos[i];
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO V (Id, A, B) VALUES (?, ?, ?)"), true,
                               [&](cValores& v) { v.Entero(i).Texto(k.valor).Texto(QStringLiteral("|") + k.valor); }));
        RecordsetPtr fila = c.Abrir(QStringLiteral("SELECT A, B, typeof(A) FROM V WHERE A = ? AND Id = ?"),
                                    [&](cValores& v) { v.Texto(k.valor).Entero(i); });
        // Other record sets bound while the first one is still open: another statement, and
        // the same one with other values.
        RecordsetPtr otra = c.Abrir(QStringLiteral("SELECT count(*) FROM V WHERE B = ?"),
                                    [&](cValores& v) { v.Texto(QStringLiteral("|zz")); });
        RecordsetPtr misma = c.Abrir(QStringLiteral("SELECT A, B, typeof(A) FROM V WHERE A = ? AND Id = ?"),
                                     [&](cValores& v) { v.Texto(QStringLiteral("zz")).Entero(i); });
        EXPECT_TRUE(misma->IsEOF()) << i;
        ASSERT_FALSE(fila->IsEOF()) << i;
        EXPECT_EQ(fila->Text(0), k.guardado) << i;
        EXPECT_EQ(fila->Text(1), QStringLiteral("/") + k.guardado) << i;
        EXPECT_EQ(fila->Text(2), k.tipo) << i;
        EXPECT_EQ(otra->Integer(0), 0) << i;
        fila->MoveNext();
        EXPECT_TRUE(fila->IsEOF()) << i;
    }
}

TEST_F(ConexionTest, RecordsetKeepsNullApartAndFindsAliasesWithoutCase) {
    cConexion& c = gobjConexion();
    RecordsetPtr rs;
    ASSERT_TRUE(c.openrecordset(rs, QStringLiteral("SELECT Id AS dblId, Txt AS strTxt FROM T ORDER BY Id")));
    ASSERT_TRUE(rs);
    std::vector<bool> nulls;
    while (!rs->IsEOF()) {
        EXPECT_EQ(rs->Field(QStringLiteral("DBLID")).toDouble(), rs->Number(QStringLiteral("dblid")));
        nulls.push_back(rs->IsNull(QStringLiteral("strtxt")));
        rs->MoveNext();
    }
    EXPECT_EQ(nulls, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(c.closerecordset(rs));
    EXPECT_FALSE(rs);
    EXPECT_TRUE(c.closerecordset(rs));  // already empty
}

TEST_F(ConexionTest, TextKeysCompareWithoutCaseBeyondAscii) {
    cConexion& c = gobjConexion();
    c.Execute(QStringLiteral("INSERT INTO T (Id, Cod) VALUES (10, ?)"), false, {QStringLiteral("peñaÁ")});
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT Id FROM T WHERE Cod = ?"), {QStringLiteral("PEÑAá")}).toInt(), 10);
    EXPECT_FALSE(c.Execute(QStringLiteral("INSERT INTO T (Id, Cod) VALUES (11, ?)"), true, {QStringLiteral("PEÑAÁ")}));

    // Order: the first difference decides, case aside, wherever the texts leave ASCII; a
    // prefix sorts first.
    int id = 20;
    for (const char* cod : {"b", "abÑ", "AB", "ñ", "Aa", "abc"})
        c.Execute(QStringLiteral("INSERT INTO T (Id, Cod) VALUES (?, ?)"), false, {id++, QString::fromUtf8(cod)});
    QStringList orden;
    ParaCadaFila(QStringLiteral("SELECT Cod FROM T WHERE Id >= 20 ORDER BY Cod"), {},
                 [&](const cRecordset& r) { orden << r.Text(0); });
    EXPECT_EQ(orden, QStringList({"Aa", "AB", "abc", "abÑ", "b", "ñ"}));
}

// The comparison of text keys over long texts: equal stretches of eight bytes and more are
// passed over whole, so what decides must still be the first difference, case aside, in any
// place of the text and of its eight-byte words.
TEST_F(ConexionTest, LongTextKeysCompareByTheirFirstDifferenceCaseAside) {
    struct Caso {
        const char *a, *b;
        int signo;
    } casos[] = {
        {"CLI0000012345", "cli0000012345", 0},       {"CLI0000012345", "CLI0000012346", -1},
        {"CLI00000123456789", "cli00000123456789", 0}, {"CLI00000123456789X", "cli00000123456789y", -1},
        {"CLI0000012345", "CLI000001234", 1},        {"CLI0000", "CLI00000", -1},
        {"ABCDEFGH", "abcdefgh", 0},                 {"ABCDEFGHI", "abcdefghJ", -1},
        {"abcdefgh_", "ABCDEFGHa", -1},              {"abcdefgh[", "ABCDEFGHa", -1},
        {"MUÑOZ Y PEÑA SL", "muñoz y peña sl", 0},   {"PROVEEDORES MUÑOZ", "proveedores muñoz", 0},
        {"PROVEEDORES MUÑOZ", "proveedores muÑoz", 0}, {"PROVEEDORES MUÑOZ", "PROVEEDORES NUÑEZ", -1},
        {"12345678ABCDEFGH", "12345678abcdefgi", -1},  {"", "", 0}, {"", "A", -1},
    };
    cConexion& c = gobjConexion();
    for (const Caso& k : casos) {
        for (const bool vuelta : {false, true}) {
            const QString a = QString::fromUtf8(vuelta ? k.b : k.a), b = QString::fromUtf8(vuelta ? k.a : k.b);
            const int esperado = vuelta ? -k.signo : k.signo;
            const int visto = c.Scalar(QStringLiteral("SELECT CASE WHEN ?1 = ?2 COLLATE NOCASE THEN 0 "
                                                      "WHEN ?1 < ?2 COLLATE NOCASE THEN -1 ELSE 1 END"),
                                       {a, b})
                                  .toInt();
            EXPECT_EQ(visto, esperado) << a.toStdString() << " / " << b.toStdString();
        }
    }
}

TEST_F(ConexionTest, TransactionRollsBackUnlessCommitted) {
    cConexion& c = gobjConexion();
    {
        cTransaccion t(c);
        c.Execute(QStringLiteral("DELETE FROM T"), false);
    }
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 3);
    {
        cTransaccion t(c);
        {
            cTransaccion inner(c);  // joins; failing inside spoils the whole
            c.Execute(QStringLiteral("DELETE FROM T WHERE Id = 1"), false);
        }
        EXPECT_EQ(ErrorNumber([&] { t.Commit(); }), 3034);
    }
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 3);
    {
        cTransaccion t(c);
        c.Execute(QStringLiteral("DELETE FROM T WHERE Id = 1"), false);
        t.Commit();
    }
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 2);
}

TEST_F(ConexionTest, NoOpenDatabase) {
    cConexion& c = gobjConexion();
    EXPECT_TRUE(c.closeConnection());
    EXPECT_TRUE(c.closeConnection());
    RecordsetPtr rs;
    EXPECT_TRUE(c.openrecordset(rs, QStringLiteral("SELECT 1")));
    EXPECT_FALSE(rs);
    QString source;
    EXPECT_EQ(ErrorNumber([&] { c.Execute(QStringLiteral("DELETE FROM T"), false); }, &source), ErrNum::SinBaseDeDatos);
    EXPECT_EQ(source, QStringLiteral("CConexion.Execute"));
}

TEST_F(ConexionTest, OpenWhileOpenReopensAndFailedOpenDiscardsTheInstance) {
    EXPECT_TRUE(gobjConexion().openConnection(db->Path(), gstrPwdBBDD));
    EXPECT_TRUE(gobjConexion().IsOpen());
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);

    struct Case { const char* name; QString path; QString key; long number; };
    const Case cases[] = {
        {"wrong key", db->Path(), QStringLiteral("otra"), ErrNum::ContrasenaNoValida},
        {"missing file", db->Dir() + QStringLiteral("/no.mcr"), gstrPwdBBDD, ErrNum::FicheroBBDDNoEncontrado},
    };
    const QString key = gstrPwdBBDD;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gstrPwdBBDD = k.key;
        QString source;
        EXPECT_EQ(ErrorNumber([&] { gobjConexion().openConnection(k.path, gstrPwdBBDD); }, &source), k.number);
        EXPECT_EQ(source, QStringLiteral("CConexion.OpenConnection"));
        EXPECT_EQ(gdbBBDD, nullptr);
        EXPECT_FALSE(ExisteConexion());
    }
    gstrPwdBBDD = key;
    EXPECT_TRUE(gobjConexion().openConnection(db->Path(), gstrPwdBBDD));
    EXPECT_FALSE(QFile::exists(db->Dir() + QStringLiteral("/no.mcr")));  // a failed open creates nothing
}

TEST_F(ConexionTest, OpenRefusedWhileAnotherCopyReplacesTheFile) {
    gobjConexion().closeConnection();
    BloqueoBBDD otro;
    ASSERT_TRUE(otro.Exclusivo(db->Path()));
    BloqueoBBDD::FijarEsperaReemplazoMs(200);  // the start waits this long for the other copy
    EXPECT_EQ(ErrorNumber([&] { gobjConexion().openConnection(db->Path(), gstrPwdBBDD); }), ErrNum::AbiertaPorOtroUsuario);
    BloqueoBBDD::FijarEsperaReemplazoMs(0);
    otro.Soltar();
    EXPECT_TRUE(gobjConexion().openConnection(db->Path(), gstrPwdBBDD));
    BloqueoBBDD reemplazo;
    EXPECT_FALSE(reemplazo.Exclusivo(db->Path()));  // our open copy holds it shared
}

// A database a newer release made or upgraded is not opened, and nothing in it changes; the
// versions this program knows open.
TEST_F(ConexionTest, ADatabaseOfANewerSchemaIsRefusedUntouched) {
    gobjConexion().closeConnection();
    const auto version = [&](int v) {
        sqlite3* h = Sqlc::OpenKeyed(db->Path(), gstrPwdBBDD, false);
        Sqlc::Exec(h, QStringLiteral("PRAGMA user_version = %1").arg(v));
        Sqlc::Close(h);
    };
    const auto bytes = [&] {
        QFile f(db->Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    version(kVersionEsquema + 1);
    const QByteArray antes = bytes();
    QString descripcion, source;
    try {
        gobjConexion().openConnection(db->Path(), gstrPwdBBDD);
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, ErrNum::FormatoNoReconocido);
        descripcion = e.Description;
        source = e.Source;
    }
    EXPECT_EQ(descripcion, QStringLiteral("La base de datos «%1» es de la versión 5 y este programa solo conoce hasta la "
                                          "versión 4: la ha creado o actualizado una versión más reciente del programa. "
                                          "No se abre, para no dañarla. Todos los equipos que comparten la base de datos "
                                          "deben usar la misma versión del programa.")
                               .arg(db->Path()));
    EXPECT_EQ(source, QStringLiteral("CConexion.OpenConnection"));
    EXPECT_EQ(gdbBBDD, nullptr);
    EXPECT_FALSE(ExisteConexion());
    EXPECT_EQ(bytes(), antes);
    EXPECT_FALSE(QFile::exists(db->Path() + QStringLiteral("-journal")));
    BloqueoBBDD reemplazo;  // its shared lock was let go
    EXPECT_TRUE(reemplazo.Exclusivo(db->Path()));
    reemplazo.Soltar();

    for (const int v : {kVersionEsquema, 1}) {
        version(v);
        EXPECT_TRUE(gobjConexion().openConnection(db->Path(), gstrPwdBBDD)) << v;
        gobjConexion().closeConnection();
    }
}

// An empty file (what a copy that failed leaves) is told as any other file that is not the
// program's database is, and stays as it was: nothing is written into it, nothing left beside it.
TEST_F(ConexionTest, AnEmptyFileIsToldAsNoDatabaseAndStaysEmpty) {
    gobjConexion().closeConnection();
    const struct {
        const char* caso;
        QByteArray contenido;
    } casos[] = {{"a text file", "esto no es una base de datos\r\n"}, {"an empty file", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = db->Dir() + QStringLiteral("/otro.mcr");
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenido);
        f.close();
        long numero = 0;
        QString descripcion;
        try {
            gobjConexion().openConnection(ruta, gstrPwdBBDD);
        } catch (const AppError& e) {
            numero = e.Number;
            descripcion = e.Description;
        }
        EXPECT_EQ(numero, ErrNum::ContrasenaNoValida);
        EXPECT_EQ(descripcion,
                  QStringLiteral("La contraseña de la base de datos no es válida o el fichero no es una base de datos."));
        EXPECT_EQ(gdbBBDD, nullptr);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.contenido);
        f.close();
        EXPECT_EQ(QDir(db->Dir()).entryList({QStringLiteral("otro.mcr*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("otro.mcr")});
    }
}

TEST_F(ConexionTest, ReusedStatementsNeverShareARecordset) {
    cConexion& c = gobjConexion();
    const QString sql = QStringLiteral("SELECT Id FROM T WHERE Id >= ? ORDER BY Id");
    RecordsetPtr outer, inner;
    c.openrecordset(outer, sql, {1.0});
    std::vector<int> pairs;
    while (!outer->IsEOF()) {
        // The same text again while the first record set is open gets a statement of its own.
        c.openrecordset(inner, sql, {outer->Number(QStringLiteral("Id"))});
        int n = 0;
        for (; !inner->IsEOF(); inner->MoveNext()) ++n;
        c.closerecordset(inner);
        pairs.push_back(n);
        outer->MoveNext();
    }
    EXPECT_EQ(pairs, (std::vector<int>{3, 2, 1}));
    c.closerecordset(outer);
    // A failed bind or step gives the statement back: the next use works.
    RecordsetPtr rs;
    EXPECT_THROW(c.openrecordset(rs, sql, {}), AppError);
    c.openrecordset(rs, sql, {2.0});
    EXPECT_EQ(rs->Number(QStringLiteral("Id")), 2.0);
    c.closerecordset(rs);
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO T (Id) VALUES (?)"), false, {1.0}), AppError);
    EXPECT_TRUE(c.Execute(QStringLiteral("INSERT INTO T (Id) VALUES (?)"), true, {7.0}));
    // Reopening drops every cached statement; open record sets still close cleanly.
    c.openrecordset(rs, sql, {1.0});
    c.closerecordset(rs);
    EXPECT_TRUE(c.openConnection(db->Path(), gstrPwdBBDD));
    c.Execute(QStringLiteral("CREATE TEMP TABLE T (Id DOUBLE PRIMARY KEY)"), false);
    c.openrecordset(rs, sql, {1.0});
    EXPECT_TRUE(rs->IsEOF());
}
