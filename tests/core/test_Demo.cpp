// The demo installation that run.sh prepares starts cleanly: settings, first run, key.
#include "app/CicloBBDD.h"
#include "app/CodePages.h"
#include "app/Configuracion.h"
#include "app/Globals.h"
#include "app/TiposDocumento.h"
#include "data/cConexion.h"
#include "documents/ReglasDocumento.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Path to the preparation script under the source folder fixed at build time; each test skips,
// rather than fails, when it is absent.
QString ScriptDemo() {
    return QDir(QStringLiteral(VENTALIO_SOURCE_DIR)).absoluteFilePath(QStringLiteral("demo/preparar-demo.sh"));
}

// Runs the script through bash with two arguments in this order: the folder holding the test's
// starting database, then the target demo folder. It succeeds only if the script finishes within
// 60 seconds, exits normally and returns code 0; a timeout, crash or nonzero code counts as
// failure.
bool Preparar(const QString& demo) {
    QProcess p;
    p.start(QStringLiteral("bash"), {ScriptDemo(), QFileInfo(TestDb::InicioPath()).absolutePath(), demo});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
}  // namespace

TEST(DemoTest, PreparedInstallationPassesTheStartUpChecksAndIsKeptOnASecondRun) {
    if (!QFileInfo::exists(ScriptDemo())) GTEST_SKIP() << "no demo script beside the sources";
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo"));
    ASSERT_TRUE(Preparar(demo));

    // qgetenv gives a null array for an unset variable, so the end of the test can tell unsetting
    // apart from restoring an empty value.
    const QByteArray regPrevio = qgetenv("VENTALIO_REGISTRY");
    const QByteArray appPrevio = qgetenv("VENTALIO_APPDIR");
    qputenv("VENTALIO_REGISTRY", QFile::encodeName(demo + QStringLiteral("/registro.reg")));
    qputenv("VENTALIO_APPDIR", QFile::encodeName(demo));
    // Runs after both variables point at the demo and before LeerConfiguracion, which fills the
    // globals checked below.
    ReiniciarGlobales();
    // Collects every message the code shows; after the database is saved it must still be empty,
    // and its last text is printed otherwise.
    ScriptedMessages msgs;
    QString usuario, empresa;
    Comprobacion aviso;
    EXPECT_EQ(LeerConfiguracion(usuario, empresa, aviso), ResultadoConfiguracion::Correcta);
    EXPECT_FALSE(aviso);
    EXPECT_EQ(glngInactividad, 10);
    EXPECT_EQ(gstrImporteTruncable, QStringLiteral("30.000"));
    EXPECT_EQ(gstrRutaBBDD, demo + QStringLiteral("/datos/vtl.mcr"));
    EXPECT_TRUE(QFileInfo(gstrRutaExportacion).isDir());
    EXPECT_TRUE(QFileInfo(gstrRutaHistorico).isDir());
    for (const QString& f : {gstrFicheroFiltro, gstrFicheroCuentas, gstrFicheroTiposDoc, gstrFicheroEmpresa})
        EXPECT_TRUE(QFileInfo(f).isFile()) << qPrintable(f);

    // Users-and-companies records: fixed width, each ended by a line feed alone.
    QFile empresas(gstrFicheroEmpresa);
    ASSERT_TRUE(empresas.open(QIODevice::ReadOnly));
    const QByteArray contenido = empresas.readAll();
    EXPECT_FALSE(contenido.contains('\r'));
    // The content ends with a line feed, so splitting adds one empty piece after the records:
    // "A\nB\n" gives A, B and an empty piece, so size 3 means exactly two records.
    const QList<QByteArray> registros = contenido.split('\n');
    ASSERT_EQ(registros.size(), 3);
    EXPECT_TRUE(registros.last().isEmpty());
    for (int i = 0; i < 2; ++i) EXPECT_GE(CodePages::AnsiATexto(registros.at(i)).size(), 109);

    // The key is read before the initial database is prepared. Opening with it shows that database
    // and key match, and the connection is closed before the encrypted copy is saved.
    gstrPwdBBDD = LeerClaveBBDD();
    PrepararBBDDInicial();
    EXPECT_TRUE(QFileInfo(gstrRutaBBDD).isFile());
    EXPECT_NO_THROW(gobjConexion().openConnection(gstrRutaBBDD, gstrPwdBBDD));
    gobjConexion().closeConnection();
    GuardarBBDDCifrada();
    EXPECT_TRUE(msgs.shown.isEmpty()) << qPrintable(msgs.LastText());
    // Releases the shared connection before the script runs a second time on the same folder.
    LiberarConexion();

    // The reader's folder holds nothing for it to read; its explanation lies beside it. An
    // explanation left inside by an earlier installation moves out at the next run.
    EXPECT_TRUE(QDir(demo + QStringLiteral("/lectora")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFileInfo(demo + QStringLiteral("/LEEME-lectora.txt")).isFile());
    {
        // Plants an explanation inside the reader folder, as an earlier installation would; the
        // block closes the file before the script runs again.
        QFile viejo(demo + QStringLiteral("/lectora/LEEME-lectora.txt"));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("Lectora de cheques simulada\n");
    }

    // A second run keeps the installation (the working database included).
    const QByteArray ini = [&] { QFile f(demo + QStringLiteral("/ventalio.ini")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The second run on an existing folder must keep the working database, leave no inicio.mcr in
    // datos, keep ventalio.ini byte for byte, and move the planted file out of lectora.
    ASSERT_TRUE(Preparar(demo));
    EXPECT_TRUE(QFileInfo(gstrRutaBBDD).isFile());
    EXPECT_FALSE(QFileInfo::exists(demo + QStringLiteral("/datos/inicio.mcr")));
    QFile f(demo + QStringLiteral("/ventalio.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ini);
    EXPECT_TRUE(QDir(demo + QStringLiteral("/lectora")).entryList(QDir::Files).isEmpty());

    ReiniciarGlobales();
    if (regPrevio.isNull()) qunsetenv("VENTALIO_REGISTRY"); else qputenv("VENTALIO_REGISTRY", regPrevio);
    if (appPrevio.isNull()) qunsetenv("VENTALIO_APPDIR"); else qputenv("VENTALIO_APPDIR", appPrevio);
}

// The demo's document codes are labelled by their family, every family offered is a valid
// one, and a promissory note (a code that takes a due date) is among them.
TEST(DemoTest, DocumentTypesAreLabelledByTheirFamily) {
    if (!QFileInfo::exists(ScriptDemo())) GTEST_SKIP() << "no demo script beside the sources";
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo"));
    ASSERT_TRUE(Preparar(demo));
    // The global points at the demo's table only while the two readings run; it is restored before
    // any ASSERT can end the test early.
    const QString previo = gstrFicheroTiposDoc;
    gstrFicheroTiposDoc = demo + QStringLiteral("/config/TiposDocumento.ini");
    Comprobacion aviso;
    const QStringList familias = GetTiposDocumentoValidos(aviso).split(QLatin1Char('~'), Qt::SkipEmptyParts);
    EXPECT_FALSE(aviso.has_value());
    const QList<TipoDocumentoVisible> tipos = GetTiposDocumentoVisibles();
    gstrFicheroTiposDoc = previo;

    // What a description of each family starts with (and what it must not: a banker's cheque
    // is no plain cheque).
    struct Familia {
        QString familia;
        QStringList empieza;
        QString nunca;
    };
    // Every family met must have a row here; a code of any other family stops the test at the
    // ASSERT below.
    const QList<Familia> rotulos{
        {QStringLiteral("42"), {QStringLiteral("Cheque")}, QStringLiteral("Cheque bancario")},
        {QStringLiteral("75"), {QStringLiteral("Cheque bancario")}, {}},
        {QStringLiteral("82"), {QString::fromUtf8("Pagaré"), QStringLiteral("Pago certificado")}, {}},
    };
    ASSERT_FALSE(tipos.isEmpty());
    bool pagare = false;
    for (const TipoDocumentoVisible& t : tipos) {
        const QString familia = ReglasDocumento::Familia(t.codigo);
        EXPECT_TRUE(familias.contains(familia)) << qPrintable(t.codigo);
        const auto r = std::find_if(rotulos.begin(), rotulos.end(), [&](const Familia& f) { return f.familia == familia; });
        ASSERT_NE(r, rotulos.end()) << qPrintable(t.codigo);
        EXPECT_TRUE(std::any_of(r->empieza.begin(), r->empieza.end(), [&](const QString& e) { return t.descripcion.startsWith(e); }))
            << qPrintable(t.codigo + QLatin1Char('=') + t.descripcion);
        // Needed because "Cheque bancario" also starts with "Cheque", so the prefix check alone
        // would accept a family 42 code labelled as a banker's cheque.
        if (!r->nunca.isEmpty()) EXPECT_FALSE(t.descripcion.startsWith(r->nunca)) << qPrintable(t.codigo + QLatin1Char('=') + t.descripcion);
        // Only a code labelled Pagaré whose family ConVencimiento accepts counts as the promissory
        // note.
        if (t.descripcion.startsWith(QString::fromUtf8("Pagaré")) && ReglasDocumento::ConVencimiento(familia)) pagare = true;
    }
    EXPECT_TRUE(pagare);
}
