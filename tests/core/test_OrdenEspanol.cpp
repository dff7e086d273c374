// The Spanish order of names and descriptions (the collation ESPANOL of every connection):
// accents and case do not count, "Ñ" comes after every "N" and before "O"; texts that differ
// only in accents or case still come in one fixed order.
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

int Comparar(const QString& a, const QString& b) {
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT CASE WHEN ?1 COLLATE ESPANOL < ?2 THEN -1"
                                              " WHEN ?1 COLLATE ESPANOL = ?2 THEN 0 ELSE 1 END AS r"),
                               {a, b});
    return int(rs->Integer(QStringLiteral("r")));
}

}  // namespace

TEST(OrdenEspanol, ComparaSinAcentosNiMayusculasConLaEneTrasLaEne) {
    TestDb db;
    struct Caso {
        const char* a;
        const char* b;
        int signo;
    };
    const Caso casos[] = {
        {"ZAPATA", "ÁLVAREZ", 1},      {"álvaro", "ÁLVAREZ", 1},  {"ÉCIJA", "ECHEVARRÍA", 1}, {"Nieto", "NUÑO", -1},
        {"ÑÚÑEZ", "NUÑO", 1},          {"ñ", "nz", 1},            {"Ñ", "o", -1},             {"año", "anzuelo", 1},
        {"cañón", "canon", 1},         {"pingüino", "pinguinos", -1}, {"Çà", "cb", -1},       {"abc", "ABD", -1},
        {"", "a", -1},                 {"a b", "ab", -1},         {"2", "10", 1},             {"Ωmega", "zeta", 1},
        {"ALVAREZ", "ALVAREZ", 0},     {"Ñandú", "Ñandú", 0},
    };
    for (const Caso& c : casos) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(Comparar(a, b), c.signo) << c.a << " / " << c.b;
        EXPECT_EQ(Comparar(b, a), -c.signo) << c.b << " / " << c.a;
    }
    // Equal but for accents or case: never equal, and always in the same order.
    const std::pair<const char*, const char*> parecidos[] = {{"Ecija", "ÉCIJA"}, {"ñandu", "Ñandú"}, {"alvarez", "ALVAREZ"}};
    for (const auto& [pa, pb] : parecidos) {
        const QString a = QString::fromUtf8(pa), b = QString::fromUtf8(pb);
        EXPECT_NE(Comparar(a, b), 0) << pa;
        EXPECT_EQ(Comparar(a, b), -Comparar(b, a)) << pa;
    }
}

TEST(OrdenEspanol, OrdenaUnaListaDeNombres) {
    TestDb db;
    const QStringList esperado = {"Abad", "ábside", "ÁLVAREZ", "álvaro", "Ávila", "Carreño", "Castro", "Chacón", "Cuesta",
                                  "Muñiz", "Muñoz", "Nadal", "Núñez", "Nuño", "Ñandú", "ñoño", "Ochoa", "Úbeda", "Zapata"};
    gobjConexion().Execute(QStringLiteral("CREATE TEMP TABLE N (Nombre VARCHAR(40))"), false);
    for (int i = esperado.size() - 1; i >= 0; i -= 2)
        gobjConexion().Execute(QStringLiteral("INSERT INTO N (Nombre) VALUES (?)"), false, {esperado[i]});
    for (int i = esperado.size() - 2; i >= 0; i -= 2)
        gobjConexion().Execute(QStringLiteral("INSERT INTO N (Nombre) VALUES (?)"), false, {esperado[i]});
    QStringList leido;
    for (RecordsetPtr rs = Consulta(QStringLiteral("SELECT Nombre FROM N ORDER BY Nombre COLLATE ESPANOL")); !rs->IsEOF();
         rs->MoveNext())
        leido << rs->Text(QStringLiteral("Nombre"));
    EXPECT_EQ(leido, esperado);
}
