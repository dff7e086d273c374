// Password scrambling: the current scheme (its own inverse) and the old one-way scheme.
#include "base/AppError.h"
#include "app/Codificacion.h"
#include "app/CodePages.h"
#include "app/Secretos.h"

#include <gtest/gtest.h>

namespace {

QString Caracter(int ansi) { return QString(QChar(CodePages::AnsiACaracter(uchar(ansi)))); }

TEST(Codificacion, CurrentSchemeIsAPairingOverEveryCode) {
    QString todos;
    for (int b = 0; b < 256; ++b) {
        const QString c = Caracter(b);
        const QString p = CodificarPassword(c);
        ASSERT_EQ(p.size(), 1) << b;
        EXPECT_EQ(CodificarPassword(p), c) << b;
        // "|" is never produced and never changed.
        EXPECT_EQ(p == u"|", b == '|') << b;
        // The partner is a windows-1252 character again.
        EXPECT_TRUE(CodePages::EsCaracterAnsi(p.at(0).unicode())) << b;
        todos += c;
    }
    EXPECT_EQ(CodificarPassword(CodificarPassword(todos)), todos);
    // Characters outside windows-1252 (also a surrogate pair) pass unchanged.
    const QString fuera = QString::fromUcs4(U"\u0101\u4E2D\U0001F600");
    EXPECT_EQ(CodificarPassword(fuera), fuera);
    EXPECT_EQ(CodificarPassword(QStringLiteral("ab\u0101") + fuera).size(), 3 + fuera.size());
}

TEST(Codificacion, PairingClasses) {
    for (char d = '0'; d <= '9'; ++d) {
        const QChar p = CodificarPassword(QString(QChar(d))).at(0);
        EXPECT_TRUE(p >= u'A' && p <= u'Z') << d;
    }
    for (char l = 'a'; l <= 'z'; ++l) {
        const QChar p = CodificarPassword(QString(QChar(l))).at(0);
        EXPECT_FALSE(p.isLetterOrNumber() && p.unicode() < 0x80 && p.isLower()) << l;
        EXPECT_FALSE(p.isDigit()) << l;
        EXPECT_NE(p, QChar(l)) << l;
    }
    // The blank, unpaired marks, "|" and accented letters pass unchanged.
    const QString sinPareja = QStringLiteral(" \"',.<>|áÉñÑçü");
    EXPECT_EQ(CodificarPassword(sinPareja), sinPareja);
}

TEST(Codificacion, OldSchemeAgreesOnLowerCaseAndDigitsZeroToEight) {
    const QString comunes = QStringLiteral("abcdefghijklmnopqrstuvwxyz012345678");
    EXPECT_EQ(CodificarPasswordAnt(comunes), CodificarPassword(comunes));
    for (const QChar c : comunes)
        EXPECT_EQ(CodificarPasswordAnt(QString(c)), CodificarPassword(QString(c))) << c.toLatin1();
}

TEST(Codificacion, OldSchemeDropsEverythingElse) {
    // Nine characters, one upper-case: eight remain.
    EXPECT_EQ(CodificarPasswordAnt(QStringLiteral("clavEsec1")).size(), 8);
    EXPECT_EQ(CodificarPasswordAnt(QStringLiteral("ab 9C-ñ1")), CodificarPassword(QStringLiteral("ab1")));
    EXPECT_EQ(CodificarPasswordAnt(QStringLiteral("9 XYZ")), QString());

    // The built-in administrator's default password stays as it is; in another case it is
    // scrambled and loses its upper-case letters.
    const QString admin = ClaveAdministradorPorDefecto();
    ASSERT_FALSE(admin.isEmpty());
    EXPECT_EQ(CodificarPasswordAnt(admin), admin);
    const QString otraCaja = admin.toLower() == admin ? admin.toUpper() : admin.toLower();
    EXPECT_NE(CodificarPasswordAnt(otraCaja), otraCaja);
    EXPECT_EQ(CodificarPasswordAnt(admin.toUpper()), QString());
}

TEST(Codificacion, EmptyAndNull) {
    EXPECT_EQ(CodificarPassword(QString()), QString());
    EXPECT_EQ(CodificarPasswordAnt(QString()), QString());
    EXPECT_EQ(CodificarPasswordSeguro(QString()), QString());
    EXPECT_EQ(CodificarPassword(QStringLiteral("")), QString());

    try {
        CodificarPassword(QVariant());
        FAIL() << "Null must raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number, 94);
    }
    EXPECT_EQ(CodificarPasswordSeguro(QVariant()), QString());
    EXPECT_EQ(CodificarPasswordSeguro(QStringLiteral("abc")), CodificarPassword(QStringLiteral("abc")));
}

}  // namespace
