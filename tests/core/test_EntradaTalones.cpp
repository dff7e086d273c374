// The entry window's checks without a window, and the cheque reader plugin.
#include "app/CarpetasLectoras.h"
#include "app/DigitosControl.h"
#include "entry/Comunica.h"
#include "entry/DatosLectora.h"
#include "entry/ValidacionTalon.h"
#include "support/LectoraPrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

// A document of family 82 in a QVT remittance that passes every check.
DocumentoEntrada Valido() {
    // Every derived value is computed from its inputs (account check digits, code check digit,
    // number check digit), so a case that changes an input must recompute the derived values to
    // get past the checks that use them.
    DocumentoEntrada d;
    d.tipoRemesa = QStringLiteral("QVT");
    d.entidad = QStringLiteral("0999");
    d.oficina = QStringLiteral("0001");
    d.numCuenta = QStringLiteral("1234567890");
    d.dc = CalcularDC(d.entidad + d.oficina, d.numCuenta);
    // 1.500,25 is under the 30.000 threshold and non-zero, and family 82 has no amount limit among
    // the cases below, so the base amount passes.
    d.importe = QStringLiteral("1.500,25");
    d.codDoc = QStringLiteral("8201");
    d.chkCodDoc = Mod7(d.codDoc);
    d.numDoc = QStringLiteral("0001234");
    d.chkDocumento = Mod7Largo(d.codDoc + d.numDoc);
    d.fecha = QDate(2021, 6, 10);
    // The due date equals the process date in Contexto, which the date checks accept.
    d.tapa = EstadoTapaFecha::Oculta;
    d.alPortador = true;
    d.claveCli = QStringLiteral("C1");
    return d;
}

ContextoValidacion Contexto() {
    ContextoValidacion c;
    c.fechaProceso = QDate(2021, 6, 10);
    // Families are separated by tildes; 82 is listed, while 91 is not, which the "family not in
    // the file" case relies on.
    c.tiposValidos = QStringLiteral("42~43~75~77~82~90~");
    // The threshold is compared in euros (30.000,01 refused, 30.000,00 accepted in QVT), and its
    // display text appears in the messages; importeValidacion is the family 43 limit shown as
    // "3.000,00".
    c.importeTruncable = 30000;
    c.strImporteTruncable = QStringLiteral("30.000");
    c.importeValidacion = QStringLiteral("3000");
    return c;
}

// Each case makes one change to the valid base and names the message and focus control of the
// refusal it must cause.
struct Caso {
    const char* nombre;
    std::function<void(DocumentoEntrada&)> cambio;
    QString mensaje;
    QString campo;
};

}  // namespace

// The letters case recomputes the check digits so that only the non-digit account is wrong; the
// two check-digit cases add 1 mod 7 so the digit always differs from the correct one; "abc" counts
// as a zero amount.
TEST(ValidacionTalonTest, EachCheckOfTheChainRefusesWithItsMessageAndFocus) {
    const QString cuentaMala = QString::fromUtf8("La Cuenta Bancaria introducida no es una Cuenta válida.");
    const QString ent = QStringLiteral("txtEntidad");
    const QList<Caso> casos = {
        {"entity of three digits", [](auto& d) { d.entidad = QStringLiteral("099"); }, cuentaMala, ent},
        {"other bank in QVT", [](auto& d) { d.entidad = QStringLiteral("0049"); },
         QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo Corvanta."), ent},
        {"0999 in OET", [](auto& d) { d.tipoRemesa = QStringLiteral("OET"); },
         QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo 'Otras Entidades'."), ent},
        {"office of two digits", [](auto& d) { d.oficina = QStringLiteral("01"); }, QString::fromUtf8("La Cuenta no es válida."), ent},
        {"short account number", [](auto& d) { d.numCuenta = QStringLiteral("123"); }, cuentaMala, ent},
        {"wrong check digits", [](auto& d) { d.dc = d.dc == QLatin1String("00") ? QStringLiteral("11") : QStringLiteral("00"); }, cuentaMala, ent},
        {"letters in the account", [](auto& d) { d.numCuenta = QStringLiteral("12345678AB"); d.dc = CalcularDC(d.entidad + d.oficina, d.numCuenta); }, cuentaMala, ent},
        {"empty amount", [](auto& d) { d.importe = QString(); }, QString::fromUtf8("El Importe del Talón no es válido."), QStringLiteral("txtNumImporte")},
        {"zero amount", [](auto& d) { d.importe = QStringLiteral("0,00"); }, QString::fromUtf8("El Importe del Talón no puede ser 0."), QStringLiteral("txtNumImporte")},
        {"amount not a number", [](auto& d) { d.importe = QStringLiteral("abc"); }, QString::fromUtf8("El Importe del Talón no puede ser 0."), QStringLiteral("txtNumImporte")},
        {"above the threshold in QVT", [](auto& d) { d.importe = QStringLiteral("30.000,01"); },
         QString::fromUtf8("El Importe del Talón no es válido, tiene que ser menor o igual que 30.000 €"), QStringLiteral("txtNumImporte")},
        {"at the threshold in QVN", [](auto& d) { d.tipoRemesa = QStringLiteral("QVN"); d.importe = QStringLiteral("30.000,00"); },
         QString::fromUtf8("El Importe del Talón no es válido, tiene que ser mayor que 30.000 €"), QStringLiteral("txtNumImporte")},
        {"family 43 at the validation limit", [](auto& d) { d.codDoc = QStringLiteral("4301"); d.importe = QStringLiteral("3.000,00"); },
         QString::fromUtf8("El Importe del Talón es incorrecto, tiene que ser menor que 3.000,00 € para este código de Documento"), QStringLiteral("txtNumImporte")},
        {"empty code", [](auto& d) { d.codDoc = QString(); }, QString::fromUtf8("El Código de Documento del Talón no es válido."), QStringLiteral("cboCodDoc")},
        {"family not in the file", [](auto& d) { d.codDoc = QStringLiteral("9101"); d.chkCodDoc = Mod7(d.codDoc); },
         QString::fromUtf8("El Código de Documento del Talón no es válido."), QStringLiteral("cboCodDoc")},
        {"family 77 in QVT", [](auto& d) { d.codDoc = QStringLiteral("7701"); d.importe = QStringLiteral("100"); },
         QString::fromUtf8("El código de Documento del Talón es incorrecto si la remesa es Corvanta"), QStringLiteral("cboCodDoc")},
        {"wrong code check digit", [](auto& d) { d.chkCodDoc = QString::number((Mod7(d.codDoc).toInt() + 1) % 7); },
         QString::fromUtf8("El dígito de control del Código de Documento no es válido."), QStringLiteral("txtChkCodDoc")},
        {"number of six digits", [](auto& d) { d.numDoc = QStringLiteral("123456"); },
         QString::fromUtf8("El Número de Documento del Talón no es válido."), QStringLiteral("txtNumDoc")},
        {"number with a letter", [](auto& d) { d.numDoc = QStringLiteral("123456A"); },
         QString::fromUtf8("El Número de Documento del Talón no es válido."), QStringLiteral("txtNumDoc")},
        {"missing number check digit", [](auto& d) { d.chkDocumento = QString(); },
         QString::fromUtf8("Debe rellenar el dígito de control del Número de Documento."), QStringLiteral("txtChkDocumento")},
        {"wrong number check digit", [](auto& d) { d.chkDocumento = QString::number((d.chkDocumento.toInt() + 1) % 7); },
         QString::fromUtf8("El dígito de control del Número de Documento no es válido."), QStringLiteral("txtChkDocumento")},
        {"due date not taken", [](auto& d) { d.tapa = EstadoTapaFecha::FechaPendiente; },
         QString::fromUtf8("La Fecha de Vencimiento del Talón no es válida."), QStringLiteral("dtpFecha")},
        {"due date after the process date", [](auto& d) { d.fecha = QDate(2021, 6, 11); },
         QString::fromUtf8("La Fecha de Vencimiento del Talón es incorrecta, no puede ser superior\ra la fecha de proceso de la remesa."), QStringLiteral("dtpFecha")},
        {"no note type", [](auto& d) { d.alPortador = false; },
         QString::fromUtf8("Debe seleccionar el Tipo de Pagaré (Al portador u Otros)."), QString()},
        {"references without first amount", [](auto& d) { d.filasReferencias = 2; },
         QString::fromUtf8("Debe especificar el Importe de la Factura."), QStringLiteral("txtImporteFactura")},
    };
    // If the base did not pass, every case below would pass for the wrong reason.
    ASSERT_FALSE(ComprobarTalon(Valido(), Contexto())) << "the base document must pass";
    for (const Caso& c : casos) {
        DocumentoEntrada d = Valido();
        c.cambio(d);
        const auto r = ComprobarTalon(d, Contexto());
        ASSERT_TRUE(r.has_value()) << c.nombre;
        EXPECT_EQ(r->rechazo.texto, c.mensaje) << c.nombre;
        EXPECT_EQ(r->rechazo.campo, c.campo) << c.nombre;
        // Every refusal in the chain carries the same window title.
        EXPECT_EQ(r->rechazo.titulo, kTituloTalones) << c.nombre;
    }
}

TEST(ValidacionTalonTest, ChecksNameWhatTheWindowMustChange) {
    DocumentoEntrada d = Valido();
    d.entidad = QStringLiteral("0049");
    // Another bank in a QVT remittance also asks the window to unlock the entity box.
    EXPECT_TRUE(ComprobarTalon(d, Contexto())->desbloquearEntidad);
    d = Valido();
    d.importe = QStringLiteral("30.000,01");
    // The amount offered back for editing drops the thousands point: "30.000,01" becomes
    // "30000,01".
    EXPECT_EQ(ComprobarTalon(d, Contexto())->importeEdicion, QStringLiteral("30000,01"));
    // Passing edges: the threshold itself in QVT, half a euro, the limit minus a cent, 8299.
    d = Valido();
    d.importe = QStringLiteral("30.000,00");
    EXPECT_FALSE(ComprobarTalon(d, Contexto()));
    d.importe = QStringLiteral("0,50");
    EXPECT_FALSE(ComprobarTalon(d, Contexto()));
    d = Valido();
    d.codDoc = QStringLiteral("4301");
    // The check digits are recomputed for the new code, so only the amount is tested against the
    // family 43 limit of 3.000,00.
    d.chkCodDoc = Mod7(d.codDoc);
    d.chkDocumento = Mod7Largo(d.codDoc + d.numDoc);
    d.importe = QStringLiteral("2.999,99");
    EXPECT_FALSE(ComprobarTalon(d, Contexto()));
    d = Valido();
    d.codDoc = QStringLiteral("8299");
    d.chkCodDoc = Mod7(d.codDoc);
    // For code 8299 an empty number check digit is not refused, while for 8201 it is; whether that
    // digit is required depends on the code.
    d.chkDocumento = QString();
    EXPECT_FALSE(ComprobarTalon(d, Contexto()));
}

TEST(ValidacionTalonTest, DueDateLimitsNextWorkingDayAndFortyFiveDays) {
    ContextoValidacion c = Contexto();
    DocumentoEntrada d = Valido();
    d.tipoRemesa = QStringLiteral("OET");
    d.entidad = QStringLiteral("0049");
    // In OET, 0049 is an accepted entity, and the check digits are recomputed for it so the
    // account passes.
    d.dc = CalcularDC(d.entidad + d.oficina, d.numCuenta);
    c.fechaProceso = QDate(2021, 12, 24);  // a Friday: the limit is Monday 27
    d.fecha = QDate(2021, 12, 27);
    EXPECT_FALSE(ComprobarTalon(d, c));
    d.fecha = QDate(2021, 12, 28);
    EXPECT_EQ(ComprobarTalon(d, c)->rechazo.texto,
              QString::fromUtf8("La Fecha de Vencimiento del Talón es incorrecta, no puede ser superior\r"
                                "al siguiente día habil de la fecha de proceso de la remesa."));

    // The check digits are recomputed for family 77, which OET accepts, so the date is the only
    // thing tested.
    d.codDoc = QStringLiteral("7701");
    d.chkCodDoc = Mod7(d.codDoc);
    d.chkDocumento = Mod7Largo(d.codDoc + d.numDoc);
    d.importe = QStringLiteral("100");
    c.fechaProceso = QDate(2021, 3, 1);
    // The day counts in the comments are measured from fechaProceso77: from 30 January to 15 March
    // is 44 days, and from 29 January it is 45, while from 1 March they would be 30 and 31.
    c.fechaProceso77 = QDate(2021, 3, 15);  // read again from the store
    d.fecha = QDate(2021, 1, 30);           // 44 days before
    EXPECT_FALSE(ComprobarTalon(d, c));
    d.fecha = QDate(2021, 1, 29);  // 45 days before
    const auto r = ComprobarTalon(d, c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rechazo.texto, QString::fromUtf8("Fecha de vencimiento del talón es incorrecta.\r\n"
                                                  "La fecha de proceso menos la fecha de vencimiento menos uno no puede ser mayor a 45 dias"));
    EXPECT_EQ(r->rechazo.campo, QStringLiteral("dtpFecha"));
}

TEST(ValidacionTalonTest, ClientChecksAndReferencesWarning) {
    DocumentoEntrada d = Valido();
    d.claveCli = QString();
    // Without a key, and with Valido setting no other client data, the client counts as empty.
    EXPECT_TRUE(ClienteVacio(d));
    d.nombreCli = QStringLiteral("Ana");
    EXPECT_FALSE(ClienteVacio(d));
    // A name alone makes the client non-empty, so the missing key is then refused, with the focus
    // on txtClaveCli.
    EXPECT_EQ(ComprobarCliente(d)->campo, QStringLiteral("txtClaveCli"));
    d.claveCli = QStringLiteral("C1");
    d.emailCli = QStringLiteral("ana@@x.es");
    EXPECT_EQ(ComprobarCliente(d)->texto, QString::fromUtf8("La dirección de correo electrónico no es válida."));
    d.emailCli = QStringLiteral("ana@x.es");
    EXPECT_FALSE(ComprobarCliente(d));

    d.filasReferencias = 2;
    d.importe = QStringLiteral("20,00");
    // The total is given in cents: 20,00 is 2000, so an equal total gives no warning and 1999
    // gives one.
    EXPECT_FALSE(AvisoTotalReferencias(d, 2000));
    EXPECT_TRUE(AvisoTotalReferencias(d, 1999));  // one cent counts
    d.filasReferencias = 0;
    // With no reference rows there is nothing to compare, so even a total of 0 gives no warning.
    EXPECT_FALSE(AvisoTotalReferencias(d, 0));
}

TEST(DatosLectoraTest, KeysWithoutCaseAndTheDueDate) {
    // The keys arrive in three different cases and are still found, and "2021-06-10" is read as an
    // ISO date.
    const DatosLectora d = DatosLectora::DesdeMapa({{QStringLiteral("ENTIDAD"), QStringLiteral("0999")},
                                                    {QStringLiteral("numdoc"), QStringLiteral("1234567")},
                                                    {QStringLiteral("FechaVto"), QStringLiteral("2021-06-10")}});
    EXPECT_EQ(d.entidad, QStringLiteral("0999"));
    EXPECT_EQ(d.numDoc, QStringLiteral("1234567"));
    EXPECT_EQ(d.fechaVto, QDate(2021, 6, 10));
    // A key that is not in the map leaves its field empty.
    EXPECT_TRUE(d.tipoDoc.isEmpty());
}

namespace {

class LectoraTest : public ::testing::Test {
protected:
    // The temporary folder becomes the application folder through VENTALIO_APPDIR, so the reader
    // plugin is installed into it and looked up there; the test is skipped when no simulated
    // reader is available.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        m_anterior = qgetenv("VENTALIO_APPDIR");
        // A set but empty variable and an unset one differ, so TearDown uses this flag to restore
        // the right one.
        m_habia = qEnvironmentVariableIsSet("VENTALIO_APPDIR");
        qputenv("VENTALIO_APPDIR", QFile::encodeName(dir.path()));
        entrada = InstalarLectoraSimulada(dir.path());
        if (entrada.isEmpty()) GTEST_SKIP() << "the simulated reader is not built";
    }
    void TearDown() override {
        if (m_habia) qputenv("VENTALIO_APPDIR", m_anterior);
        else qunsetenv("VENTALIO_APPDIR");
    }
    // Runs events until `cond` holds (or a generous deadline passes).
    static bool Esperar(const std::function<bool()>& cond) {
        // The wait allows 20 s, handling events for at most 50 ms per pass; cond is checked once
        // more at the end so a condition met just at expiry still counts.
        QDeadlineTimer limite(20000);
        while (!cond() && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return cond();
    }

    QTemporaryDir dir;
    QString entrada;

private:
    QByteArray m_anterior;
    bool m_habia = false;
};

}  // namespace

TEST_F(LectoraTest, DroppedCodeLinesArriveAsChequesAndErrors) {
    Comunica lectora;
    QString error;
    // Creating the reader loads the "Simulada" model from the folder prepared in SetUp.
    ASSERT_TRUE(lectora.Crear(QStringLiteral("Simulada"), &error)) << error.toStdString();
    EXPECT_TRUE(lectora.LectorActivo());
    QList<QVariantMap> datos;
    QList<QPair<int, QString>> errores;
    QObject::connect(&lectora, &Comunica::LectoraDatos, [&](const QVariantMap& m) { datos << m; });
    QObject::connect(&lectora, &Comunica::LectoraError, [&](int n, const QString& t) { errores << qMakePair(n, t); });

    // A line with the number, entity, office, account, code, amount and due date, separated by
    // spaces, must come back as one LectoraDatos map.
    ASSERT_TRUE(SoltarLineaCodigo(entrada, QStringLiteral("a"), QStringLiteral("1234567 0999 0001 1234567890 4201 150.25 10/06/2021")));
    ASSERT_TRUE(Esperar([&] { return !datos.isEmpty(); }));
    const DatosLectora d = DatosLectora::DesdeMapa(datos.first());
    EXPECT_EQ(d.numDoc, QStringLiteral("1234567"));
    EXPECT_EQ(d.entidad, QStringLiteral("0999"));
    EXPECT_EQ(d.oficina, QStringLiteral("0001"));
    EXPECT_EQ(d.cuenta, QStringLiteral("1234567890"));
    EXPECT_EQ(d.tipoDoc, QStringLiteral("4201"));
    EXPECT_EQ(d.importe, QStringLiteral("150,25"));  // the locale's separator
    EXPECT_EQ(d.fechaVto, QDate(2021, 6, 10));
    // The dropped file is renamed with .leido once read, so it is not read again.
    EXPECT_TRUE(QFile::exists(entrada + QStringLiteral("/a.txt.leido")));  // read once

    // An "ERROR n text" line arrives as LectoraError with n and the rest of the line.
    ASSERT_TRUE(SoltarLineaCodigo(entrada, QStringLiteral("b"), QStringLiteral("ERROR 5 Atasco de papel")));
    ASSERT_TRUE(Esperar([&] { return !errores.isEmpty(); }));
    EXPECT_EQ(errores.first(), qMakePair(5, QStringLiteral("Atasco de papel")));
    ASSERT_TRUE(SoltarLineaCodigo(entrada, QStringLiteral("c"), QStringLiteral("basura")));
    ASSERT_TRUE(Esperar([&] { return errores.size() == 2; }));
    // An unreadable line becomes error 2 and adds no data, so exactly one cheque has arrived.
    EXPECT_EQ(errores.last().first, 2);
    EXPECT_EQ(datos.size(), 1);
}

TEST_F(LectoraTest, AModelWhosePluginDoesNotLoadIsRefused) {
    // A model is accepted only when its plugin loads; "Rota" has the folder, a library file with
    // the expected name and an empty Config.ini, yet must be refused with an error text.
    EXPECT_TRUE(Comunica::ComprobarModelo(QStringLiteral("Simulada")));
    const QString rota = dir.path() + QStringLiteral("/Lectoras/Rota");
    ASSERT_TRUE(QDir().mkpath(rota));
    QFile lib(rota + u'/' + NombreLibreriaLectora());
    ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
    lib.write("no es una biblioteca");
    lib.close();
    QFile cfg(rota + QStringLiteral("/Config.ini"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.close();
    QString error;
    EXPECT_FALSE(Comunica::ComprobarModelo(QStringLiteral("Rota"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A model with no folder is refused as well; the error pointer is optional.
    EXPECT_FALSE(Comunica::ComprobarModelo(QStringLiteral("NoExiste")));
    Comunica sin;
    EXPECT_FALSE(sin.LectorActivo());  // no reader object: nothing active
}
