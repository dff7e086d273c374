// The Spanish order of names and descriptions (the collation ESPANOL of every connection):
// accents and case do not count, "Ñ" comes after every "N" and before "O"; texts that differ
// only in accents or case still come in one fixed order.
#include "app/Arranque.h"
#include "app/Globals.h"
#include "data/Colaciones.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "logon/CUsuariosCtrl.h"
#include "remittances/CLogCtrl.h"
#include "remittances/CLogDb.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/CRemesasDB.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

// Comparar asks the database rather than Qt for the order of a and b under ESPANOL. The CASE turns
// the comparison into -1, 0 or 1, so a result can be checked against an expected sign. The
// numbered placeholders ?1 and ?2 each appear twice, so the single binding {a, b} fills all four
// uses.
int Comparar(const QString& a, const QString& b) {
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT CASE WHEN ?1 COLLATE ESPANOL < ?2 THEN -1"
                                              " WHEN ?1 COLLATE ESPANOL = ?2 THEN 0 ELSE 1 END AS r"),
                               {a, b});
    // The query always yields exactly one row, so column r is read without a check for end of
    // data.
    return int(rs->Integer(QStringLiteral("r")));
}

}  // namespace

TEST(OrdenEspanol, ComparaSinAcentosNiMayusculasConLaEneTrasLaEne) {
    // The test database stays open for the whole test; Comparar runs its query through it.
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
        // Checking both argument orders proves the comparison is antisymmetric, not just right in
        // one direction.
        EXPECT_EQ(Comparar(a, b), c.signo) << c.a << " / " << c.b;
        EXPECT_EQ(Comparar(b, a), -c.signo) << c.b << " / " << c.a;
    }
    // Equal but for accents or case: never equal, and always in the same order.
    const std::pair<const char*, const char*> parecidos[] = {{"Ecija", "ÉCIJA"}, {"ñandu", "Ñandú"}, {"alvarez", "ALVAREZ"}};
    // These pairs would tie if accents and case were ignored entirely. They must compare unequal,
    // and swapping the arguments must flip the sign, so one fixed order results.
    for (const auto& [pa, pb] : parecidos) {
        const QString a = QString::fromUtf8(pa), b = QString::fromUtf8(pb);
        EXPECT_NE(Comparar(a, b), 0) << pa;
        EXPECT_EQ(Comparar(a, b), -Comparar(b, a)) << pa;
    }
}

TEST(OrdenEspanol, OrdenaUnaListaDeNombres) {
    TestDb db;
    // The expected order shows the rules at work: "Abad" < "ábside" (A-B-A against A-B-S, accent
    // ignored), "Núñez" < "Nuño" (E before O after "nuñ"), and every Ñ name after all N names and
    // before "Ochoa".
    const QStringList esperado = {"Abad", "ábside", "ÁLVAREZ", "álvaro", "Ávila", "Carreño", "Castro", "Chacón", "Cuesta",
                                  "Muñiz", "Muñoz", "Nadal", "Núñez", "Nuño", "Ñandú", "ñoño", "Ochoa", "Úbeda", "Zapata"};
    gobjConexion().Execute(QStringLiteral("CREATE TEMP TABLE N (Nombre VARCHAR(40))"), false);
    // For 19 names this loop inserts indexes 18, 16, …, 0 and the next loop inserts 17, …, 1. The
    // stored order is therefore neither the expected order nor its reverse, so only ORDER BY can
    // produce the expected result.
    for (int i = esperado.size() - 1; i >= 0; i -= 2)
        gobjConexion().Execute(QStringLiteral("INSERT INTO N (Nombre) VALUES (?)"), false, {esperado[i]});
    for (int i = esperado.size() - 2; i >= 0; i -= 2)
        gobjConexion().Execute(QStringLiteral("INSERT INTO N (Nombre) VALUES (?)"), false, {esperado[i]});
    QStringList leido;
    // Rows are read in the order the query returns them, one name per row.
    for (RecordsetPtr rs = Consulta(QStringLiteral("SELECT Nombre FROM N ORDER BY Nombre COLLATE ESPANOL")); !rs->IsEOF();
         rs->MoveNext())
        leido << rs->Text(QStringLiteral("Nombre"));
    EXPECT_EQ(leido, esperado);
}

// The lists that order by a description or a name (the remittance tree and grids, the
// import-log viewer, the users) use the same order as the reports.
TEST(OrdenEspanol, LasListasPorDescripcionONombreUsanElMismoOrden) {
    ReiniciarGlobales();
    gstrImporteTruncable = QStringLiteral("30.000");
    ConstruirEtiquetasRemesa(true);
    TestDb db;
    const QString empresa = QStringLiteral("B12345674");
    // All remittances and user links below belong to this single company.
    gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Empresa')"), false, {empresa});
    const QStringList esperado = {"abad", "Ávila", "Nuño", "Ñandú", "Zapata"};
    // The stored order is a shuffle of esperado, so a list that merely kept insertion order would
    // fail.
    const QStringList guardado = {"Zapata", "Ñandú", "abad", "Nuño", "Ávila"};
    QList<LineaLog> log;
    // For each name the loop creates one remittance with that description, one Talones row for it,
    // one log line, and one user with that name linked to the company.
    for (int i = 0; i < guardado.size(); ++i) {
        Remesa r;
        r.idOrdenante = empresa;
        r.descripcion = guardado[i];
        r.tipo = TipoRemesa::QVT;
        r.alta = r.emision = QDate(2024, 5, 1);
        // The id UpdateRemesa returns keys both the Talones row and the log line, tying them to
        // this remittance.
        const double remesa = CRemesasDB().UpdateRemesa(r);
        gobjConexion().Execute(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, Importe, Estado) VALUES (?, ?, '8201', 1, 1)"),
                               false, {i + 1, remesa});
        log << LineaLog{{}, 0, remesa, double(i + 1), QStringLiteral("aviso")};
        gobjConexion().Execute(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES (?, ?, '0000', -1)"),
                               false, {QStringLiteral("U%1").arg(i), guardado[i]});
        gobjConexion().Execute(QStringLiteral("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario)"
                                              " SELECT ?, IdUsuario FROM Usuarios WHERE CodUsuario = ?"),
                               false, {empresa, QStringLiteral("U%1").arg(i)});
    }
    const QDate dia(2024, 5, 10);
    // A single run dated dia holds all five log lines; the log viewer later reads it back with the
    // same date.
    CLogDb().InsertarEjecucion(dia, log);

    // Each entry pairs a label, printed when it fails, with a lambda that reads one list's texts
    // in display order.
    const std::pair<const char*, std::function<QStringList()>> listas[] = {
        {"arbol de remesas",
         [&] {
             QStringList l;
             for (const NodoArbolRemesa& n : CRemesasCtrl().LoadArbolRemesas(empresa))
                 if (n.idRemesa > 0) l << n.texto;
             return l;
         }},
        {"rejilla de remesas",
         [&] {
             QStringList l;
             for (const FilaRemesa& f : CRemesasCtrl().LoadSprRemesas(empresa, TipoRemesa::QVT)) l << f.descripcion;
             return l;
         }},
        {"remesas para enviar",
         [&] {
             QStringList l;
             for (const FilaSeleccionRemesa& f : CRemesasCtrl().LoadSpreadRemesasTalones(empresa, TipoRemesa::QVT)) l << f.descripcion;
             return l;
         }},
        {"visor del log",
         [&] {
             QStringList l;
             for (const FilaLog& f : CLogCtrl().LoadLineasImp(empresa, dia, 1)) l << f.remesa;
             return l;
         }},
        {"usuarios",
         [&] {
             QStringList l;
             for (const FilaUsuario& f : CUsuariosCtrl().loadSpreadUsuarios(QString()))
                 if (guardado.contains(f.strNombre)) l << f.strNombre;
             return l;
         }},
        {"usuarios de la empresa",
         [&] {
             QStringList l;
             for (const FilaUsuario& f : CUsuariosCtrl().loadSpreadUsuarios(empresa)) l << f.strNombre;
             return l;
         }},
    };
    // The lists are joined into strings so that a failure prints each whole list for comparison.
    for (const auto& [lista, leer] : listas) EXPECT_EQ(leer().join(", ").toStdString(), esperado.join(", ").toStdString()) << lista;
}

// The comparison the grids sort their texts by is the collation's own: for every pair of a
// table of texts (accents, case, "ñ", texts alike but for accents or case, one text the
// beginning of another, long common beginnings that end inside an accented letter, letters
// beyond Latin, characters beyond the 16-bit range) it says what the database says.
TEST(OrdenEspanol, LaComparacionDeLasRejillasEsLaDeLaColacion) {
    TestDb db;
    // The table holds 46 texts, so the nested loops check 2116 ordered pairs, each text against
    // itself included.
    const QStringList textos = {
        "",          "a",          "A",          "á",          "Á",          "ab",         "aB",          "ñ",
        "Ñ",         "nz",         "o",          "Ñandú",      "ñandu",      "Nuño",       "nube",        "Ωmega",
        "ωmega",     "zeta",       "Zoe",        "Álvaro",     "árbol",      "😀",         "a😀",         "a\uFFFD",
        "ﬁn",        "fin",        "Çà",         "cb",         "2",          "10",         "a b",         "ab",
        "ÉCIJA",     "Ecija",      "pingüino",   "pinguinos",  "Cliente número 12, S.A.", "Cliente número 120, S.A.",
        "aaaaaaaaé", "aaaaaaaae",  "aaaaaaaaÉ",  "aaaaaaaaf",  "𐐀",          "𐐨",          "ａ",          "Ｚ",
    };
    // CompararEspanol may return any negative or positive number; signo reduces it to -1, 0 or 1
    // to match Comparar.
    auto signo = [](int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); };
    for (const QString& a : textos)
        for (const QString& b : textos)
            EXPECT_EQ(signo(CompararEspanol(a, b)), Comparar(a, b)) << a.toStdString() << " / " << b.toStdString();
}
