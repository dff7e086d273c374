// The document-types file: valid families and the visible document codes.
#include "app/CodePages.h"
#include "app/Globals.h"
#include "app/TiposDocumento.h"
#include "support/FicherosPrueba.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test starts and ends with the globals reset. The settings file lives in a temporary
// directory owned by the fixture, so it is removed when the fixture is destroyed.
class TiposDocumentoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarGlobales();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { ReiniciarGlobales(); }

    // Writes the text in the encoding CodePages::TextoAAnsi gives into tipos.ini. It stores the
    // path wrapped in spaces, so every reading also checks that the path is trimmed before the
    // file is opened.
    void Fichero(const QString& contenido) {
        const QString ruta = dir.filePath(QStringLiteral("tipos.ini"));
        ASSERT_TRUE(EscribirFichero(ruta, CodePages::TextoAAnsi(contenido)));
        gstrFicheroTiposDoc = QStringLiteral("  ") + ruta + QStringLiteral(" ");  // trimmed
    }

    QTemporaryDir dir;
    ScriptedMessages mensajes;
    Comprobacion aviso;  // what a reading has to tell
};

TEST_F(TiposDocumentoTest, FamiliesBeforeTheMarkerAndCodesAfterIt) {
    Fichero(QStringLiteral("[Tipos]\r\n; remark\r\nA=42\r\nB= 7 \r\nC=123\r\nD=\r\nE=82\r\n"
                           "[tipos visibles]\r\n4201=Cheque\r\n 4202 = Pagaré \r\nsin igual\r\nF=99\r\n"));
    // Before the [tipos visibles] marker only key=value lines count and the remark is skipped.
    // "42" and "82" are kept, " 7 " is trimmed and padded to "07", and "123" and the empty D are
    // left out; each kept family ends with "~".
    EXPECT_EQ(GetTiposDocumentoValidos(aviso), QStringLiteral("42~07~82~"));
    const QList<TipoDocumentoVisible> visibles = GetTiposDocumentoVisibles();
    // After the marker, each line with "=" gives a trimmed code and description. "sin igual" has
    // no "=" and is skipped, while "F=99" is taken as a visible code.
    ASSERT_EQ(visibles.size(), 3);
    EXPECT_EQ(visibles.at(0).codigo, QStringLiteral("4201"));
    EXPECT_EQ(visibles.at(0).descripcion, QStringLiteral("Cheque"));
    EXPECT_EQ(visibles.at(1).codigo, QStringLiteral("4202"));
    EXPECT_EQ(visibles.at(1).descripcion, QStringLiteral("Pagaré"));
    EXPECT_EQ(visibles.at(2).codigo, QStringLiteral("F"));
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(TiposDocumentoTest, WithoutMarkerEveryLineCounts) {
    Fichero(QStringLiteral("A=42\nB=7\nC=75"));
    EXPECT_EQ(GetTiposDocumentoValidos(aviso), QStringLiteral("42~07~75~"));
    EXPECT_TRUE(GetTiposDocumentoVisibles().isEmpty());
    // A file with no text gives an empty family string.
    Fichero(QString());
    EXPECT_EQ(GetTiposDocumentoValidos(aviso), QString());
}

TEST_F(TiposDocumentoTest, MissingFileGivesItsMessage) {
    // A null path, a blank one that trims to nothing, and a file that does not exist each give the
    // same notice through aviso.
    for (const QString& ruta : {QString(), QStringLiteral("   "), dir.filePath(QStringLiteral("no.ini"))}) {
        gstrFicheroTiposDoc = ruta;
        EXPECT_EQ(GetTiposDocumentoValidos(aviso), QString());
        ASSERT_TRUE(aviso);
        EXPECT_EQ(aviso->texto, QStringLiteral("No se ha definido un ini para la comprobación de Tipos de Documento Validos"));
        EXPECT_EQ(aviso->titulo, QStringLiteral("Validación de Tipos de Documento"));
        EXPECT_EQ(aviso->icono, MsgIcon::Information);
        EXPECT_TRUE(GetTiposDocumentoVisibles().isEmpty());
        EXPECT_TRUE(mensajes.shown.isEmpty());  // nothing is shown here
    }
    // A reading that finds the file clears the aviso filled by the earlier failed readings.
    Fichero(QStringLiteral("A=42\r\n"));
    EXPECT_EQ(GetTiposDocumentoValidos(aviso), QStringLiteral("42~"));
    EXPECT_FALSE(aviso);
}

}  // namespace
