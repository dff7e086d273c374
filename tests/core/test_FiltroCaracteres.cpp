// The character filter: loading the filter file and filtering texts through its lists.
#include "app/CodePages.h"
#include "app/FiltroCaracteres.h"
#include "app/Globals.h"
#include "support/FicherosPrueba.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test starts and ends with ReiniciarGlobales, so the filter path a test sets inside its
// temporary folder never reaches the next test.
class FiltroCaracteresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarGlobales();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { ReiniciarGlobales(); }

    // Writes the filter file in windows-1252 and points the setting at it.
    void Fichero(const QString& contenido) {
        // CargarFiltroCaracteres reads the file named by this global; the tests never pass it a
        // path.
        gstrFicheroFiltro = dir.filePath(QStringLiteral("filtro.txt"));
        // An ASSERT inside this helper only returns from the helper, so the calling test goes on
        // even if the file was not written.
        ASSERT_TRUE(EscribirFichero(gstrFicheroFiltro, CodePages::TextoAAnsi(contenido)));
    }

    // The text is taken by copy, so unlike a direct FiltrarCaracteres call the caller's string
    // keeps its value.
    QString Filtrar(FiltroCaracteres& filtro, QString texto) { return FiltrarCaracteres(texto, filtro); }

    QTemporaryDir dir;
    // The tests check that nothing is shown through it: a failed load reports only through aviso.
    ScriptedMessages mensajes;
    Comprobacion aviso;  // what a load has to tell
};

// The first line passes as header when it holds "FILTRO" and "caracteres" in either case, here
// inside a longer line. " 0165 =  N  " is trimmed to code 165 and "N". 167, with nothing after
// "=", is listed as invalid. The "[FIN]" line ends the reading, so 168 is never loaded.
TEST_F(FiltroCaracteresTest, MapsAndBlanksByOemCode) {
    Fichero(QStringLiteral("Fichero de FILTRO caracteres\r\n164=n\r\n 0165 =  N  \r\n167=\r\n"
                           "[FIN]\r\n168=X\r\n"));
    FiltroCaracteres filtro;
    ASSERT_TRUE(CargarFiltroCaracteres(filtro, aviso));
    EXPECT_FALSE(aviso);

    // Only conversions become combo items, two here; the invalid 167 shows up only in
    // lblInvalidos.
    ASSERT_EQ(filtro.cboCaracteres().size(), 2);
    EXPECT_EQ(filtro.cboCaracteres().at(0).texto, QStringLiteral("'164'"));
    EXPECT_EQ(filtro.cboCaracteres().at(0).datos, int('n'));
    EXPECT_EQ(filtro.cboCaracteres().at(1).texto, QStringLiteral("'165'"));
    EXPECT_EQ(filtro.lblConversion(), QStringLiteral("con Conversion164/165/"));
    EXPECT_EQ(filtro.lblInvalidos(), QStringLiteral("Invalidos167/"));

    QString texto = QStringLiteral("Año ÑANDÚ nº¿");
    // As the result shows, ñ and Ñ are looked up as 164 and 165, and º as 167, which is blanked; Ú
    // and ¿ are not listed and pass unchanged.
    EXPECT_EQ(FiltrarCaracteres(texto, filtro), QStringLiteral("Ano NANDÚ n ¿"));
    EXPECT_EQ(texto, QStringLiteral("Ano NANDÚ n ¿"));  // also stored into the caller's text
    // Ñ is the last character converted through a combo item, hence item 1.
    EXPECT_EQ(filtro.cboCaracteresListIndex(), 1);      // the item used last is selected
}

// Codes are compared whole: 13 is not 130, 64 is not 164.
TEST_F(FiltroCaracteresTest, WholeCodesOnly) {
    Fichero(QStringLiteral("FILTRO CARACTERES\n130=\n164=n\n"));
    FiltroCaracteres filtro;
    ASSERT_TRUE(CargarFiltroCaracteres(filtro, aviso));
    // "\r" is 13 and "@" is 64, so neither is touched; é matches 130 and becomes a blank, and ñ
    // matches 164.
    EXPECT_EQ(Filtrar(filtro, QStringLiteral("a\rb@é\n1ñ")), QStringLiteral("a\rb@ \n1n"));
}

// lblConversion shows both 165 conversions and lblInvalidos the blank one, yet Ñ becomes "N": the
// first entry for a code is the one applied.
TEST_F(FiltroCaracteresTest, ReplacementInAnsiAndFirstEntryWins) {
    // "?" (63) becomes "¿" (windows-1252 0xBF); 165 is listed twice and also as invalid.
    Fichero(QStringLiteral("FILTRO CARACTERES\r\n63=¿\r\n165=N\r\n165=\r\n165=x\r\n\r\nsin igual\r\n7=\r\n"));
    FiltroCaracteres filtro;
    ASSERT_TRUE(CargarFiltroCaracteres(filtro, aviso));
    EXPECT_EQ(filtro.lblConversion(), QStringLiteral("con Conversion63/165/165/"));
    // Lines without "=" are no entries; the last line (no "[" line) is loaded.
    EXPECT_EQ(filtro.lblInvalidos(), QStringLiteral("Invalidos165/7/"));
    // "?" becomes "¿" through entry 63 and "\a" (code 7) becomes a blank, while the input "¿" and
    // the null character stay.
    EXPECT_EQ(Filtrar(filtro, QStringLiteral("¿Ñ?\a") + QChar(0)), QStringLiteral("¿N¿ ") + QChar(0));
    // A character outside windows-1252 goes through its best fit: "?" here.
    EXPECT_EQ(Filtrar(filtro, QString::fromUcs4(U"x\U0001F600y")), QStringLiteral("x¿y"));
}

// An empty path, a missing file and a folder each fail the same way.
TEST_F(FiltroCaracteresTest, MissingFileGivesItsMessageAndFalse) {
    for (const QString& ruta : {QString(), dir.filePath(QStringLiteral("no_existe.txt")), dir.path()}) {
        gstrFicheroFiltro = ruta;
        FiltroCaracteres filtro;
        EXPECT_FALSE(CargarFiltroCaracteres(filtro, aviso)) << ruta.toStdString();
        ASSERT_TRUE(aviso);
        EXPECT_EQ(aviso->texto, QStringLiteral("Error al abrir los ficheros"));
        EXPECT_EQ(aviso->titulo, QStringLiteral("Error"));
        EXPECT_EQ(aviso->icono, MsgIcon::Information);
        EXPECT_TRUE(mensajes.shown.isEmpty());
        // Without a filter file the text is unchanged.
        EXPECT_EQ(Filtrar(filtro, QStringLiteral("Año")), QStringLiteral("Año"));
    }
}

TEST_F(FiltroCaracteresTest, FileWithoutHeaderLoadsNothing) {
    // A first line without "FILTRO" and an empty file both load with true but add no entry,
    // leaving the labels at their bare prefixes.
    for (const QString& contenido : {QStringLiteral("CARACTERES\r\n164=n\r\n"), QString()}) {
        Fichero(contenido);
        FiltroCaracteres filtro;
        EXPECT_TRUE(CargarFiltroCaracteres(filtro, aviso));
        EXPECT_TRUE(filtro.cboCaracteres().isEmpty());
        EXPECT_EQ(filtro.lblConversion(), QStringLiteral("con Conversion"));
        EXPECT_EQ(filtro.lblInvalidos(), QStringLiteral("Invalidos"));
        EXPECT_EQ(Filtrar(filtro, QStringLiteral("Año")), QStringLiteral("Año"));
    }
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

// Filtering depends on the file at gstrFicheroFiltro when it is called: once that file is removed,
// the same loaded filter returns the text unchanged.
TEST_F(FiltroCaracteresTest, DeletedFileLeavesTextsUnchanged) {
    Fichero(QStringLiteral("FILTRO CARACTERES\n164=n\n"));
    FiltroCaracteres filtro;
    ASSERT_TRUE(CargarFiltroCaracteres(filtro, aviso));
    EXPECT_EQ(Filtrar(filtro, QStringLiteral("ñ")), QStringLiteral("n"));
    ASSERT_TRUE(QFile::remove(gstrFicheroFiltro));
    EXPECT_EQ(Filtrar(filtro, QStringLiteral("ñ")), QStringLiteral("ñ"));
}

TEST_F(FiltroCaracteresTest, LoadingTwiceAppendsAndSignals) {
    Fichero(QStringLiteral("FILTRO CARACTERES\n164=n\n167=\n"));
    // The constructor arguments replace the label prefixes "con Conversion" and "Invalidos" seen
    // in the other tests.
    FiltroCaracteres filtro(QStringLiteral("C:"), QStringLiteral("I:"));
    int listas = 0;
    QList<int> seleccion;
    QObject::connect(&filtro, &FiltroCaracteres::listasCambiadas, [&] { ++listas; });
    QObject::connect(&filtro, &FiltroCaracteres::seleccionCambiada, [&](int i) { seleccion << i; });
    ASSERT_TRUE(CargarFiltroCaracteres(filtro, aviso));
    ASSERT_TRUE(CargarFiltroCaracteres(filtro, aviso));
    // A second load appends instead of replacing, so each code is listed twice in the labels and
    // the combo holds 164 twice.
    EXPECT_EQ(filtro.cboCaracteres().size(), 2);
    EXPECT_EQ(filtro.lblConversion(), QStringLiteral("C:164/164/"));
    EXPECT_EQ(filtro.lblInvalidos(), QStringLiteral("I:167/167/"));
    // Each of the two loads emits listasCambiadas twice.
    EXPECT_EQ(listas, 4);
    EXPECT_EQ(Filtrar(filtro, QStringLiteral("ññ")), QStringLiteral("nn"));
    // Both ñ are converted through item 0, yet seleccionCambiada arrives only once.
    EXPECT_EQ(seleccion, QList<int>{0});
}

}  // namespace
