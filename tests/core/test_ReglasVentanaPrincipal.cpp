// The main window's rules that need no window: keys, type fit, the grid amount check, the
// command states and the proportional column widths.
#include "app/Arranque.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "mainwindow/EstadoComandos.h"
#include "mainwindow/ReglasVentanaPrincipal.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace RV = ReglasVentanaPrincipal;

namespace {
// Each test runs after the same global setup.
class ReglasVentanaPrincipalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected texts below, such as "6.000,00", use Spanish number formatting.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        gstrImporteTruncable = QStringLiteral("3.000");
        // This fills the gstrEtiqueta globals that the key and label tests compare against.
        ConstruirEtiquetasRemesa(true);
    }
};
}  // namespace

// A key is built as backslash, label, backslash, id, and both parts can be taken back out of it.
TEST_F(ReglasVentanaPrincipalTest, KeysCarryTheCaptionAndTheId) {
    const QString clave = RV::ClaveRemesa(gstrEtiquetaQVT, 12);
    EXPECT_EQ(clave, QStringLiteral("\\") + gstrEtiquetaQVT + QStringLiteral("\\12"));
    EXPECT_EQ(RV::EtiquetaDeClave(clave), gstrEtiquetaQVT);
    EXPECT_EQ(RV::IdDeClave(clave), 12.0);
    // A type key has no id part, so the id read from it is 0.
    EXPECT_EQ(RV::IdDeClave(RV::ClaveTipo(gstrEtiquetaOEN)), 0.0);
    EXPECT_EQ(RV::CodigoDeEtiqueta(RV::EtiquetaDeClave(clave)), QStringLiteral("QVT"));
    // The tree lists the labels in this order: OET, OEN, QVT, QVN.
    EXPECT_EQ(RV::EtiquetasArbol(), (QStringList{gstrEtiquetaOET, gstrEtiquetaOEN, gstrEtiquetaQVT, gstrEtiquetaQVN}));
    EXPECT_EQ(RV::CodigoDeEtiqueta(QStringLiteral("otra")), QString());
}

// Amounts are in cents and the threshold is in euros, so 300000 is exactly 3000,00. QVT and OET
// accept amounts up to and including the threshold, QVN and OEN only amounts above it. An empty
// type accepts neither.
TEST_F(ReglasVentanaPrincipalTest, TheThresholdBelongsToTheAtMostTypes) {
    for (const char* t : {"QVT", "OET"}) {
        EXPECT_TRUE(RV::blnImporteEnTipoRemesa(300000, QString::fromLatin1(t), 3000));
        EXPECT_FALSE(RV::blnImporteEnTipoRemesa(300001, QString::fromLatin1(t), 3000));
    }
    for (const char* t : {"QVN", "OEN"}) {
        EXPECT_FALSE(RV::blnImporteEnTipoRemesa(300000, QString::fromLatin1(t), 3000));
        EXPECT_TRUE(RV::blnImporteEnTipoRemesa(300001, QString::fromLatin1(t), 3000));
    }
    EXPECT_FALSE(RV::blnImporteEnTipoRemesa(100, QString(), 3000));
}

TEST_F(ReglasVentanaPrincipalTest, GridAmountsAreCheckedAsTheEntryWindowChecksThem) {
    struct Caso {
        qint64 centimos;
        const char* tipo;
        const char* codDoc;
        long mensaje;  // 0: accepted
    };
    // Each case expects a message number or 0. Zero and negative amounts each get their own
    // message, and so do 10^14 cents and an amount on the wrong side of the threshold for its
    // type. The "6000" limit gives a message only in the QVN case with document 4300 at 600000.
    // One cent less with document 7700 is accepted.
    const Caso casos[] = {
        {0, "QVT", "4200", 17901},           {-100, "QVT", "4200", 17902},
        {100000000000000LL, "QVN", "4200", 17903}, {300001, "QVT", "4200", 17904},
        {300000, "QVN", "4200", 17904},      {300000, "QVT", "4200", 0},
        {600000, "QVN", "4300", 17905},      {599999, "QVN", "7700", 0},
        {900000, "OEN", "4200", 0},          {1, "OET", "9100", 0},
    };
    for (const Caso& c : casos) {
        const Comprobacion r = RV::ValidarImporteGrid(c.centimos, QString::fromLatin1(c.tipo), QString::fromLatin1(c.codDoc),
                                                      3000, QStringLiteral("6000"));
        if (c.mensaje == 0) {
            EXPECT_FALSE(r.has_value()) << c.centimos << ' ' << c.tipo;
        } else {
            ASSERT_TRUE(r.has_value()) << c.centimos << ' ' << c.tipo;
            // Only the start is compared because the message goes on with more text after the
            // resource.
            EXPECT_TRUE(r->texto.startsWith(CargarRecurso(c.mensaje))) << r->texto.toStdString();
        }
    }
    const Comprobacion limite = RV::ValidarImporteGrid(600000, QStringLiteral("QVN"), QStringLiteral("4300"), 3000,
                                                       QStringLiteral("6000"));
    // At the limit, the message is resource 17905, then the limit formatted as 6.000,00, then
    // resource 17906.
    EXPECT_EQ(limite->texto, CargarRecurso(17905) + QStringLiteral("6.000,00") + CargarRecurso(17906));
}

TEST_F(ReglasVentanaPrincipalTest, CommandStatesOfEachView) {
    const EstadoComandos vacia = EstadoComandos::ListaVacia();
    EXPECT_TRUE(vacia.blnImportar && vacia.blnAlta && vacia.blnClientes && vacia.blnordenantes && vacia.blnEurocalc &&
                vacia.blnAyuda && vacia.blnUsuario && vacia.blnSalir);
    EXPECT_FALSE(vacia.blnExportar || vacia.blnBaja || vacia.blnModificacion || vacia.blnBuscar || vacia.blnHistoricos);
    EXPECT_TRUE(EstadoComandos::Carga().blnHistoricos);
    EXPECT_TRUE(EstadoComandos::RemesasConFilas(true).blnHistoricos);
    EXPECT_FALSE(EstadoComandos::RemesasConFilas(false).blnHistoricos);
    // Remittance rows enable the historic view but not marking. Cheque rows enable marking but not
    // the historic view.
    EXPECT_FALSE(EstadoComandos::RemesasConFilas(true).blnMarcar);
    const EstadoComandos talones = EstadoComandos::TalonesConFilas();
    EXPECT_TRUE(talones.blnMarcar && talones.blnDesmarcar && talones.blnModifMasiva && talones.blnBuscar);
    EXPECT_FALSE(talones.blnHistoricos || talones.blnCambiamoneda);
}

TEST_F(ReglasVentanaPrincipalTest, ColumnWidthsFollowTheGridWidth) {
    // Remittances: description and amount always take the width less the reserve.
    for (double ancho : {4000.0, 8025.0, 12000.0}) {
        const QList<double> a = RV::AnchosColumnas(0, ancho);
        // For view 0, columns 2 and 3 always share the width less 820, whatever the width.
        EXPECT_NEAR(a[2] + a[3], ancho - 820, 1e-9);
    }
    const QList<double> amplio = RV::AnchosColumnas(1, 9000);
    // View 1 scales by width/8330: column 2's 1800 becomes about 1944.5 at 9000, and column 6 is
    // hidden at 0.
    EXPECT_NEAR(amplio[2], 1800 * 9000 / 8330.0, 1e-9);
    EXPECT_EQ(amplio[6], 0.0);
    const QList<double> base = RV::AnchosColumnas(1, 8000);
    // At 8000, a sixth of the scaled 815 (about 130.5) is taken from column 3 (about 1824.7,
    // leaving about 1694.3) and from column 8 (about 782.7, leaving about 652.3).
    const double sexto = 815 * 8000 / 8330.0 / 6;
    EXPECT_NEAR(base[3], 1900 * 8000 / 8330.0 - sexto, 1e-9);
    EXPECT_NEAR(base[8], 815 * 8000 / 8330.0 - sexto, 1e-9);
}

// The columns share the width in their proportions; one whose share is below its minimum gets
// the minimum, taken from the others in their proportions (one of which may then fall below
// its own); when even the minimums do not fit, each gets its minimum.
TEST_F(ReglasVentanaPrincipalTest, ColumnWidthsKeepTheirMinimums) {
    // Traces for the cases. 2:1:1 of 400 with a 150 minimum on the last gives 150, and the other
    // 250 splits 2:1 into 166.7 and 83.3, truncated. 4:1:1 gives 150 to the last, then 200 and 50;
    // 50 is below 60, so that column gets 60 and 190 is left for the first. Zero or negative
    // proportions get 0.
    const struct {
        const char* caso;
        QList<double> proporciones;
        QList<int> minimos;
        int disponible;
        QList<int> anchos;
    } casos[] = {
        {"in proportion", {0, 0, 2, 1, 1}, {0, 0, 10, 10, 10}, 400, {0, 0, 200, 100, 100}},
        {"not shared", {0, -1, 1, 0, 1}, {}, 300, {0, 0, 150, 0, 150}},
        {"one minimum", {0, 0, 2, 1, 1}, {0, 0, 0, 0, 150}, 400, {0, 0, 166, 83, 150}},
        {"a second one falls below", {0, 0, 4, 1, 1}, {0, 0, 0, 60, 150}, 400, {0, 0, 190, 60, 150}},
        {"minimums do not fit", {0, 0, 1, 1}, {0, 0, 80, 90}, 100, {0, 0, 80, 90}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(RV::RepartirAnchos(c.proporciones, c.minimos, c.disponible), c.anchos);
    }
}
