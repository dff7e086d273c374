// Cheque-reader model folders beside the program.
#include "app/CarpetasLectoras.h"
#include "support/FicherosPrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Points VENTALIO_APPDIR at a fresh temporary folder so the functions under test look for Lectoras
// beneath it. The variable's earlier value, and whether it was set at all, are kept so TearDown
// can put back either state.
class CarpetasLectorasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp stops the test before its body runs, so no test works against
        // a folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        m_anterior = qgetenv("VENTALIO_APPDIR");
        m_habia = qEnvironmentVariableIsSet("VENTALIO_APPDIR");
        qputenv("VENTALIO_APPDIR", QFile::encodeName(dir.path()));
    }
    void TearDown() override {
        // Unsetting when nothing was set before, rather than writing back an empty value, leaves
        // the environment exactly as the test found it.
        if (m_habia) qputenv("VENTALIO_APPDIR", m_anterior);
        else qunsetenv("VENTALIO_APPDIR");
    }

    // Creates Lectoras/<nombre> with one file per given name. The ASSERTs here only return from
    // this helper, so the calling test goes on after a failure.
    void Modelo(const QString& nombre, const QStringList& ficheros) {
        const QString carpeta = dir.filePath(QStringLiteral("Lectoras/") + nombre);
        ASSERT_TRUE(QDir().mkpath(carpeta));
        for (const QString& f : ficheros) ASSERT_TRUE(EscribirFichero(carpeta + u'/' + f));
    }

    QTemporaryDir dir;

private:
    QByteArray m_anterior;
    bool m_habia = false;
};

// A folder counts as a model only with both the library and the config: A has only the library and
// C only the config, so neither makes blnHayLectoras true. blnExisteConfigLectora checks the
// config alone, so C still reports true.
TEST_F(CarpetasLectorasTest, ModelNeedsLibraryAndConfig) {
    EXPECT_EQ(CarpetaLectoras(), dir.path() + QStringLiteral("/Lectoras"));
    EXPECT_FALSE(blnHayLectoras());  // no Lectoras folder at all

    Modelo(QStringLiteral("A"), {NombreLibreriaLectora()});
    Modelo(QStringLiteral("C"), {NombreConfigLectora()});
    EXPECT_FALSE(blnHayLectoras());
    EXPECT_FALSE(blnExisteConfigLectora(QStringLiteral("A")));
    EXPECT_TRUE(blnExisteConfigLectora(QStringLiteral("C")));

    // The config is written as "CONFIG.INI", which is still accepted, and RutaConfigLectora
    // returns that exact spelling.
    Modelo(QStringLiteral("B"), {NombreLibreriaLectora(), QStringLiteral("CONFIG.INI")});
    EXPECT_TRUE(blnHayLectoras());
    EXPECT_EQ(ListaLectoras(), QStringList{QStringLiteral("B")});
    EXPECT_TRUE(blnExisteConfigLectora(QStringLiteral("B")));
    EXPECT_EQ(RutaConfigLectora(QStringLiteral("B")), CarpetaLectoras() + QStringLiteral("/B/CONFIG.INI"));
    EXPECT_EQ(RutaLibreriaLectora(QStringLiteral("B")), CarpetaLectoras() + QStringLiteral("/B/") + NombreLibreriaLectora());
}

// A config file is also placed directly in Lectoras, so any name that resolves to Lectoras itself
// ("", ".", "B/..") would find one unless rejected. ".." and "../Lectoras/B" step outside the
// folder or come back round to the real model B; each must give false.
TEST_F(CarpetasLectorasTest, NamesThatAreNoModelFolder) {
    Modelo(QStringLiteral("B"), {NombreLibreriaLectora(), NombreConfigLectora()});
    ASSERT_TRUE(EscribirFichero(dir.filePath(QStringLiteral("Lectoras/") + NombreConfigLectora())));
    for (const QString& nombre : {QString(), QStringLiteral("Z"), QStringLiteral("."), QStringLiteral(".."),
                                  QStringLiteral("B/.."), QStringLiteral("../Lectoras/B")})
        EXPECT_FALSE(blnExisteConfigLectora(nombre)) << nombre.toStdString();
}

}  // namespace
