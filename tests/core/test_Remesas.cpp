// Remittance store and rules against a real encrypted database: keys and their retries,
// texts stored as typed, the type captions, counts, the send-file checks, the tree and the
// lists, and the deletion cascade.
#include "app/Arranque.h"
#include "app/Globals.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "documents/CTalonesCtrl.h"
#include "remittances/CHistoricosCtrl.h"
#include "remittances/CHistoricosDB.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/CRemesasDB.h"
#include "support/LocalePrueba.h"
#include "support/OtraCopia.h"
#include "support/OtraCopiaPrueba.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"
#include "support/VolcadosPrueba.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The company most tests act for; kOtra, the second company NuevaBase inserts, lets tests check
// that lookups, lists, the tree and dates of one company leave out the other's remittances.
const QString kEmpresa = QStringLiteral("B12345674");
const QString kOtra = QStringLiteral("A87654321");

// The key a store is about to insert with, taken meanwhile. No other copy can take it: the
// store reads it under the write lock, on whose connection it is taken here.
void TomarClave(double id) {
    // Inserts a row under the candidate key with company 'X', type QVT and the description 'otra
    // copia'. The store's own insert under that key then collides and must try again, and tests
    // find the row later by that description.
    gobjConexion().Execute(
        QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo) VALUES (?, 'X', 'otra copia', 'QVT')"),
        false, {id});
}

// A store whose candidate key is taken by someone else before it inserts.
class RemesasConCompetencia : public CRemesasDB {
public:
    // Called with each candidate key just before the store inserts. When left empty, the store
    // runs without interference.
    std::function<void(double)> antes;
    // Counts every call of AntesDeInsertar on this object and is never reset between saves. Three
    // refused saves of six attempts each therefore leave it at 18.
    int intentos = 0;

protected:
    // Counts first and then calls the hook, so a lambda can tell the attempts apart by intentos.
    // For example, `intentos == 1` holds only on the first attempt of the object's first save.
    void AntesDeInsertar(double clave) override {
        ++intentos;
        if (antes) antes(clave);
    }
};

// The remittance the competition tests save. It has no key set, so UpdateRemesa inserts it as new.
// Its description 'Nuestra' lets the tests find the row afterwards.
Remesa Nuestra() {
    Remesa r;
    r.idOrdenante = kEmpresa;
    r.descripcion = QStringLiteral("Nuestra");
    r.alta = QDate(2024, 3, 1);
    r.emision = QDate(2024, 3, 5);
    r.tipo = TipoRemesa::QVT;
    return r;
}

// The remittance a row of the company's list of that type shows.
RemesaMostrada Fila(double id, const QString& tipo = TipoRemesa::QVT, const QString& empresa = kEmpresa) {
    return RemesaMostrada{id, empresa, tipo};
}

// Cuenta converts through QVariant::toInt, so a Null or missing result counts as 0.
QVariant Valor(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p); }
int Cuenta(const QString& sql, const Params& p = {}) { return Valor(sql, p).toInt(); }

class RemesasTest : public ::testing::Test {
protected:
    // The threshold is set in both its text and numeric forms before the captions are built,
    // because the QVT caption embeds the text "30.000". The database comes last, after the globals
    // are reset.
    void SetUp() override {
        ReiniciarGlobales();
        gstrImporteTruncable = QStringLiteral("30.000");
        glngImporteTruncable = 30000;
        ConstruirEtiquetasRemesa(true);
        NuevaBase();
    }
    // A fresh database with the two companies.
    void NuevaBase() {
        // The previous TestDb is destroyed before the new one is built, so two never exist at
        // once. Loop cases call NuevaBase to start each case empty.
        db.reset();
        db = std::make_unique<TestDb>();
        // Every remittance the tests create through the stores belongs to one of these two
        // companies.
        for (const QString& empresa : {kEmpresa, kOtra})
            gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Empresa')"), false,
                                   {empresa});
    }
    // Destroys the database after each test, in the same way NuevaBase drops the previous one.
    void TearDown() override { db.reset(); }

    // Saves through the store with no key, so each call inserts under the next key. The amount is
    // in cents and defaults to 0; nullopt is stored as 0 (see FormRecordEdgeCases). A refused save
    // fails the EXPECT but still returns its 0.
    double NuevaRemesa(const QString& descripcion, const QString& tipo = TipoRemesa::QVT,
                       const QString& empresa = kEmpresa, std::optional<qint64> importe = 0) {
        Remesa r;
        r.idOrdenante = empresa;
        r.descripcion = descripcion;
        r.alta = QDate(2024, 3, 1);
        r.emision = QDate(2024, 3, 5);
        r.tipo = tipo;
        r.importeCentimos = importe;
        const double id = CRemesasDB().UpdateRemesa(r);
        EXPECT_GT(id, 0);
        return id;
    }
    // A document: state, code, due date (invalid: none) and amount (nullopt: Null).
    double Talon(double remesa, int estado, const QString& codDoc = QStringLiteral("8201"), const QDate& vto = {},
                 std::optional<double> importe = 10.0) {
        // IFNULL turns the MAX of an empty table (Null) into 0, so the first document gets key 1.
        // With keys 1 to 3 already present, the next one gets 4.
        const double id = Valor(QStringLiteral("SELECT IFNULL(MAX(IdTalon), 0) + 1 FROM Talones")).toDouble();
        // Written straight into the table, bypassing the stores, with no client account. The
        // amount binds a Null QVariant when nullopt is given.
        gobjConexion().Execute(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe, Estado)"
                                              " VALUES (?, ?, NULL, ?, ?, ?, ?)"),
                               false,
                               {id, remesa, codDoc, FechaBBDD(vto), importe ? QVariant(*importe) : QVariant(), estado});
        return id;
    }
    // Records one send of the listed remittances on the given day with a fixed file path. The new
    // history key comes back through the out parameter; it stays 0 if the store does not set it.
    double Historico(const QList<double>& remesas, const QDate& dia = QDate(2024, 5, 10)) {
        double id = 0;
        CHistoricosDB().UpdateHistorico({0, dia, QStringLiteral("/hist/hist100524.csb")}, remesas, &id);
        return id;
    }

    // Owned by the fixture and replaced by NuevaBase. The stores reach the database through
    // gobjConexion, not through this pointer.
    std::unique_ptr<TestDb> db;
    // Captures what would be shown to the user. Tests expect it to stay empty, so stores and
    // controllers return refusals instead of showing them; busyDepth tracks busy indicators.
    ScriptedMessages mensajes;
};

}  // namespace

// --- Keys ---------------------------------------------------------------------------------

TEST_F(RemesasTest, KeyIsOneInAnEmptyTableThenHighestEverGivenOfEveryCompanyPlusOne) {
    // GetMaxIdRemesa gives 0 on an empty table. Keys are shared by both companies: ours gets 1,
    // kOtra's gets 2, and ours gets 3 next.
    EXPECT_EQ(CRemesasDB().GetMaxIdRemesa(), 0.0);
    EXPECT_EQ(NuevaRemesa(QStringLiteral("Primera")), 1.0);
    EXPECT_EQ(NuevaRemesa(QStringLiteral("De la otra"), TipoRemesa::OEN, kOtra), 2.0);
    const double tercera = NuevaRemesa(QStringLiteral("Tercera"));
    EXPECT_EQ(tercera, 3.0);
    // Deleting 3 and then 1 leaves 2 as the highest stored key, yet the next save gets 4. The key
    // therefore follows the highest key ever given, not the current maximum.
    CRemesasCtrl().DeleteRemesa(Fila(tercera), BorrarDocumentosRemesa);
    CRemesasCtrl().DeleteRemesa(Fila(1), BorrarDocumentosRemesa);
    EXPECT_EQ(NuevaRemesa(QStringLiteral("Cuarta")), 4.0);  // the deleted 3 is never given again
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

// On the empty table the first candidate is 1. The hook takes it on the first attempt only, the
// insert collides, and the second attempt reads the fresh maximum 1 and inserts under 2.
TEST_F(RemesasTest, KeyTakenMeanwhileIsTakenAgainWithAFreshMaximum) {
    RemesasConCompetencia store;
    store.antes = [&](double clave) {
        if (store.intentos == 1) TomarClave(clave);
    };
    const Remesa r = Nuestra();
    EXPECT_EQ(store.UpdateRemesa(r), 2.0);
    EXPECT_EQ(store.intentos, 2);
    // The competing row keeps its own description; the retry wrote nothing over it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM Remesas WHERE IdRemesa = 1")).toString(), QStringLiteral("otra copia"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM Remesas WHERE IdRemesa = 2")).toString(), QStringLiteral("Nuestra"));
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The hook takes every candidate in turn (keys 1 to 6). After the sixth collision the store gives
// up and returns 0.
TEST_F(RemesasTest, SixRefusalsShowOneMessageReturnZeroAndTheNextSaveCountsAfresh) {
    RemesasConCompetencia store;
    store.antes = [&](double clave) { TomarClave(clave); };
    const Remesa r = Nuestra();
    EXPECT_EQ(store.UpdateRemesa(r), 0.0);
    EXPECT_EQ(store.intentos, 6);
    // The store shows nothing: its caller shows the refusal.
    EXPECT_TRUE(mensajes.shown.isEmpty());
    // The refusal is a static value built for callers to show: its text, its title and an
    // information icon.
    const Rechazo rechazo = CRemesasDB::RechazoSolapamiento();
    EXPECT_EQ(rechazo.texto, CRemesasDB::MensajeSolapamiento());
    EXPECT_EQ(rechazo.titulo, QStringLiteral("Grabar Remesa"));
    EXPECT_EQ(rechazo.icono, MsgIcon::Information);
    EXPECT_TRUE(rechazo.texto.endsWith(QStringLiteral("acción ")));
    // No attempt left the remittance written under any key.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas WHERE Descripcion = 'Nuestra'")), 0);
    // The same object again gets six attempts; so does the importers' insert.
    EXPECT_EQ(store.UpdateRemesa(r), 0.0);
    EXPECT_EQ(store.InsertRemesaImportacion(r), 0.0);
    EXPECT_EQ(store.intentos, 18);
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

// Another copy acts while a new remittance is being saved, between the reading of its key and
// its insert: it stores a remittance (taking that key) and deletes it again, or deletes the
// company. The save holds the write lock from its check of the company to its insert, so the
// other copy is refused once its wait is over: what the save wrote is a remittance of a company
// that is there, under a key never given before. Afterwards the other copy works again.
TEST_F(RemesasTest, ANewRemittanceIsWrittenUnderTheKeyAndCompanyItReadUnderTheWriteLock) {
    // One case has the other copy take the key and delete it again; the other has it delete our
    // company.
    const struct {
        const char* caso;
        bool borraEmpresa;
    } casos[] = {{"key given and deleted", false}, {"company deleted", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        NuevaBase();
        // kOtra's remittance holds key 1, so our save reads maximum 1 and inserts under 2.
        NuevaRemesa(QStringLiteral("Anterior"), TipoRemesa::QVT, kOtra);  // ours is the company's first
        const QString ruta = db->Path();
        // Passed first to the other copy in both its commands below, as given.
        const QString espera = QStringLiteral("espera:300");
        QStringList dadas;  // the keys the other copy gave
        bool rechazada = false;
        RemesasConCompetencia store;
        // Runs only on the first attempt, while the save holds the write lock. The other copy
        // blocks on that lock, and the test counts it as refused only if its whole output is
        // exactly "error".
        store.antes = [&](double) {
            if (store.intentos > 1) return;
            if (c.borraEmpresa) {
                rechazada = OtraCopiaPrograma(ruta, {espera, QStringLiteral("borrar-empresa:") + kEmpresa}) ==
                            QStringList{QStringLiteral("error")};
                return;
            }
            // When not refused, dadas holds the key the other copy printed, and that remittance is
            // deleted right away with a third run.
            dadas = OtraCopiaPrograma(ruta, {espera, QStringLiteral("nueva-remesa:%1:QVT").arg(kEmpresa)});
            rechazada = dadas == QStringList{QStringLiteral("error")};
            if (!rechazada)
                OtraCopiaPrograma(ruta, {QStringLiteral("borrar-remesa:%1:%2:QVT").arg(dadas.value(0), kEmpresa)});
        };
        // Both cases must end with our remittance under 2, a key the other copy never gave.
        const double id = store.UpdateRemesa(Nuestra());
        EXPECT_TRUE(rechazada);
        EXPECT_EQ(id, 2.0);
        EXPECT_FALSE(dadas.contains(QString::number(id)));
        // The join to Ordenantes proves that the company row still exists for the saved
        // remittance, in the company-deleted case as well.
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas R JOIN Ordenantes O ON O.Idordenante = R.Idordenante"
                                        " WHERE R.IdRemesa = ? AND R.Descripcion = 'Nuestra'"),
                         {id}),
                  1);
        // The save leaves no transaction open, whether or not the other copy was refused.
        EXPECT_FALSE(gobjConexion().InTransaction());
        // Once the save is over, the other copy's remittance takes the next key.
        if (!c.borraEmpresa)
            EXPECT_EQ(OtraCopiaPrograma(ruta, {QStringLiteral("nueva-remesa:%1:QVT").arg(kEmpresa)}), QStringList{"3"});
    }
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The form's new remittance of a company another copy deleted (a session's company, chosen
// at the logon): nothing is written, and the form is told so.
TEST_F(RemesasTest, TheFormsNewRemittanceOfACompanyGoneIsRefused) {
    // The company is gone before the form saves. The id "0" in the form data makes this a new
    // remittance.
    OtraCopiaPrograma(db->Path(), {QStringLiteral("borrar-empresa:") + kEmpresa});
    DatosFormRemesa frm{QStringLiteral("0"), QStringLiteral("Nueva"), QDate(2024, 4, 1), 0, {}, {}, {}};
    Rechazo rechazo;
    // Returns 0, and the out parameter receives the text and the form's title. Nothing is
    // inserted.
    EXPECT_EQ(CRemesasCtrl().UpdateRemesa(frm, kEmpresa, QDate(2024, 4, 1), &rechazo), 0.0);
    EXPECT_EQ(rechazo.texto, QStringLiteral("La empresa no existe."));
    EXPECT_EQ(rechazo.titulo, QStringLiteral("Mantenimiento de Remesas"));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas")), 0);
    EXPECT_FALSE(gobjConexion().InTransaction());
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(RemesasTest, ChangingARemittanceAnotherUserDeletedIsNotReportedAsSaved) {
    const double id = NuevaRemesa(QStringLiteral("Borrada"));
    // Deletes the row directly. The form below still carries its old key.
    gobjConexion().Execute(QStringLiteral("DELETE FROM Remesas"), false);
    DatosFormRemesa frm{QString::number(id), QStringLiteral("Cambiada"), QDate(2024, 4, 1), 1, {}, {}, {}};
    // The update finds no row and returns 0. The count below shows it did not turn into an insert.
    EXPECT_EQ(CRemesasCtrl().UpdateRemesa(frm, kEmpresa, QDate(2024, 4, 1)), 0.0);
    EXPECT_TRUE(mensajes.shown.isEmpty());  // 0: the form shows CRemesasDB::RechazoSolapamiento
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas")), 0);
}

// --- Record, texts, dates ------------------------------------------------------------------

TEST_F(RemesasTest, FormTextsAreStoredOnceAsTypedAndShownBackTheSame) {
    // Fields in order: id, description, emission date, type option, amount text, Referencia12,
    // Referencia16. The description is padded and holds an apostrophe and '|'.
    DatosFormRemesa frm{QStringLiteral("0"),          QStringLiteral("  O'Neil | norte  "), QDate(2024, 3, 5), 3,
                        QStringLiteral("1.234,5"),    QStringLiteral(" Ref'12 "),           QStringLiteral("R|16")};
    // A static build with no database access: "0" becomes key 0, the description is trimmed with
    // its '|' kept, option 3 becomes OEN, and "1.234,5" becomes 123450 cents.
    const Remesa col = CRemesasCtrl::ConstruirCol(frm, kEmpresa, QDate(2024, 3, 1));
    EXPECT_EQ(col.id, 0.0);
    EXPECT_EQ(col.descripcion, QStringLiteral("O'Neil | norte"));
    EXPECT_EQ(col.tipo, TipoRemesa::OEN);
    EXPECT_EQ(col.importeCentimos, std::optional<qint64>(123450));
    const double id = CRemesasCtrl().UpdateRemesa(frm, kEmpresa, QDate(2024, 3, 1));
    ASSERT_EQ(id, 1.0);
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT Descripcion, Referencia12, Referencia16, FAlta, FEmision, Importe, IdTipo,"
                                              " Idordenante FROM Remesas WHERE IdRemesa = 1"));
    // On save, '|' becomes '/' in the description and in Referencia16, and apostrophes are stored
    // as typed. Referencia12 keeps its spaces, unlike the description.
    EXPECT_EQ(rs->Text(QStringLiteral("Descripcion")), QStringLiteral("O'Neil / norte"));
    EXPECT_EQ(rs->Text(QStringLiteral("Referencia12")), QStringLiteral(" Ref'12 "));
    EXPECT_EQ(rs->Text(QStringLiteral("Referencia16")), QStringLiteral("R/16"));
    // Dates are stored as ISO text. The amount is stored in units, 123450 cents read back as
    // 1234.5.
    EXPECT_EQ(rs->Text(QStringLiteral("FAlta")), QStringLiteral("2024-03-01"));
    EXPECT_EQ(rs->Text(QStringLiteral("FEmision")), QStringLiteral("2024-03-05"));
    EXPECT_DOUBLE_EQ(rs->Number(QStringLiteral("Importe")), 1234.5);
    EXPECT_EQ(rs->Text(QStringLiteral("Idordenante")), kEmpresa);

    // Returns the form's texts: the key as text, the option number and the amount in the locale
    // with two decimals.
    const std::optional<DatosFormRemesa> leido = CRemesasCtrl().GetRemesa(id);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->idRemesa, QStringLiteral("1"));
    EXPECT_EQ(leido->descripcion, QStringLiteral("O'Neil / norte"));
    EXPECT_EQ(leido->fEmision, QDate(2024, 3, 5));
    EXPECT_EQ(leido->opcionTipo, 3);
    EXPECT_EQ(leido->importe, QStringLiteral("1.234,50"));
    EXPECT_EQ(leido->referencia12, QStringLiteral(" Ref'12 "));
    // Saved again unchanged: the same texts, the creation day kept.
    EXPECT_EQ(CRemesasCtrl().UpdateRemesa(*leido, kEmpresa, QDate(2024, 9, 9)), 1.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM Remesas")).toString(), QStringLiteral("O'Neil / norte"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT FAlta FROM Remesas")).toString(), QStringLiteral("2024-03-01"));

    // The lookup by description finds the text as typed, trimmed store side, case ignored.
    CRemesasCtrl ctrl;
    // Case is ignored. A doubled apostrophe does not match, because texts are not doubled. Type
    // and company must both match. The result is the key, or 0 when nothing matches.
    EXPECT_EQ(ctrl.lngBuscarDescripcion(kEmpresa, QStringLiteral("o'neil / NORTE"), TipoRemesa::OEN), 1.0);
    EXPECT_EQ(ctrl.lngBuscarDescripcion(kEmpresa, QStringLiteral("O''Neil / norte"), TipoRemesa::OEN), 0.0);
    EXPECT_EQ(ctrl.lngBuscarDescripcion(kEmpresa, QStringLiteral("O'Neil / norte"), TipoRemesa::QVT), 0.0);
    EXPECT_EQ(ctrl.lngBuscarDescripcion(kOtra, QStringLiteral("O'Neil / norte"), TipoRemesa::OEN), 0.0);
    // Renames through the displayed row; the lookup then finds the new name under the same key.
    EXPECT_TRUE(ctrl.SaveDescRemesa(QStringLiteral("D'Artagnan"), Fila(id, TipoRemesa::OEN)));
    EXPECT_EQ(ctrl.lngBuscarDescripcion(kEmpresa, QStringLiteral("D'Artagnan"), TipoRemesa::OEN), 1.0);
}

TEST_F(RemesasTest, FormRecordEdgeCases) {
    struct Caso {
        QString id;
        double esperado;
    } casos[] = {{QStringLiteral("0"), 0}, {QString(), 0}, {QStringLiteral("abc"), 0}, {QStringLiteral("12"), 12},
                 {QStringLiteral("-3"), 0}};
    for (const Caso& c : casos) {
        DatosFormRemesa frm;
        frm.idRemesa = c.id;
        EXPECT_EQ(CRemesasCtrl::ConstruirCol(frm, kEmpresa, QDate(2024, 1, 1)).id, c.esperado) << c.id.toStdString();
    }
    // A default-built form gives no amount at all and an empty type code.
    DatosFormRemesa vacio;
    const Remesa r = CRemesasCtrl::ConstruirCol(vacio, kEmpresa, QDate(2024, 1, 1));
    EXPECT_FALSE(r.importeCentimos);
    EXPECT_TRUE(r.tipo.isEmpty());
    // An empty amount is stored as 0, new or changed; a Null amount opens as an empty box and
    // a Null type as the first option.
    const double id = NuevaRemesa(QStringLiteral("Sin importe"), TipoRemesa::QVT, kEmpresa, std::nullopt);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Importe FROM Remesas")).toDouble(), 0.0);
    // Nulls are written directly, since the forms never store them, to exercise reading them back.
    gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET Importe = NULL, IdTipo = NULL, FEmision = NULL"), false);
    const std::optional<DatosFormRemesa> d = CRemesasCtrl().GetRemesa(id);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->importe.isEmpty());
    EXPECT_EQ(d->opcionTipo, 0);
    // A Null emission date still opens as a valid date.
    EXPECT_TRUE(d->fEmision.isValid());
    // Saving the reopened form keeps its key. Its empty amount box is stored as 0 again.
    EXPECT_EQ(CRemesasCtrl().UpdateRemesa(*d, kEmpresa, QDate(2024, 1, 1)), id);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Importe FROM Remesas")).toDouble(), 0.0);

    Rechazo rechazo;
    // A missing key gives nullopt with the refusal filled in. The type comes back empty and the
    // process date invalid.
    EXPECT_FALSE(CRemesasCtrl().GetRemesa(99, &rechazo));
    EXPECT_EQ(rechazo.texto, QStringLiteral("La remesa no existe."));
    EXPECT_EQ(rechazo.titulo, QStringLiteral("Mantenimiento de Remesas"));
    EXPECT_TRUE(CRemesasCtrl().GetTipoRemesa(99).isEmpty());
    EXPECT_FALSE(CRemesasCtrl().GetFechaProcesoRemesa(99).isValid());
}

TEST_F(RemesasTest, AmountsFollowTheLocaleBothWays) {
    const struct {
        QLocale locale;
        QString escrito, mostrado;
    } casos[] = {{kEspanol, QStringLiteral("1.234,5"), QStringLiteral("1.234,50")},
                 {kIngles, QStringLiteral("1,234.5"), QStringLiteral("1,234.50")}};
    for (const auto& c : casos) {
        // The default locale is switched for as long as this object lives in the loop body.
        LocalePorDefecto locale(c.locale);
        DatosFormRemesa frm;
        frm.descripcion = QStringLiteral("R");
        // Option 0 is QVT. The empty id makes each case insert a new remittance.
        frm.opcionTipo = 0;
        frm.fEmision = QDate(2024, 3, 5);
        frm.importe = c.escrito;
        const double id = CRemesasCtrl().UpdateRemesa(frm, kEmpresa, QDate(2024, 3, 1));
        // Both spellings store the same 1234.5. Only the shown text swaps separators, always with
        // two decimals.
        EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT Importe FROM Remesas WHERE IdRemesa = ?"), {id}).toDouble(), 1234.5);
        EXPECT_EQ(CRemesasCtrl().GetRemesa(id)->importe, c.mostrado);
    }
}

TEST_F(RemesasTest, ImportersChangeOnceKeepTheAmountWhenZeroAndAddDocumentAmounts) {
    Remesa r = Nuestra();
    r.descripcion = QStringLiteral("Importada");
    r.tipo = TipoRemesa::OET;
    r.importeCentimos = 5000;
    CRemesasDB store;
    // 5000 cents are stored as 50.00, and the first key is 1.
    const double id = store.InsertRemesaImportacion(r);
    ASSERT_EQ(id, 1.0);
    r.id = id;
    r.importeCentimos = 0;
    r.descripcion = QStringLiteral("Cambiada");
    // An amount of 0 on the importers' update leaves the stored 50.00 as it was.
    EXPECT_EQ(store.UpdateRemesaImportacion(r), id);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT Importe FROM Remesas")).toDouble(), 50.0);
    // These calls add cents to the stored amount: 50.00 + 12.50 + 0.01 = 62.51.
    store.UpdateImporteRemesaImport(1250, id);
    store.UpdateImporteRemesaImport(1, id);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT Importe FROM Remesas")).toDouble(), 62.51);
    // Unlike the importers' addition, UpdateImporteRemesa replaces the amount, here with 0.
    store.UpdateImporteRemesa(0, id);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT Importe FROM Remesas")).toDouble(), 0.0);
    r.id = 0;
    // Key 0 matches no row, so the update returns 0.
    EXPECT_EQ(store.UpdateRemesaImportacion(r), 0.0);
    store.UpdateFechaRemesa(QDate(2024, 12, 31), id);
    EXPECT_EQ(Valor(QStringLiteral("SELECT FEmision FROM Remesas")).toString(), QStringLiteral("2024-12-31"));
    // The process date read back is the FEmision just set, found only under the owning company.
    EXPECT_EQ(CRemesasCtrl().GetFProcesoRemesa(kEmpresa, id), QDate(2024, 12, 31));
    EXPECT_FALSE(CRemesasCtrl().GetFProcesoRemesa(kOtra, id).isValid());
}

// --- Captions and the tree ------------------------------------------------------------------

TEST_F(RemesasTest, CaptionsCodesOptionsAndTreeKeys) {
    // The caption embeds the threshold text set in SetUp.
    EXPECT_EQ(gstrEtiquetaQVT, QStringLiteral("CORVANTA <= 30.000 €"));
    const struct {
        QString etiqueta, codigo;
        int opcion;
    } tabla[] = {{gstrEtiquetaQVT, TipoRemesa::QVT, 0},
                 {gstrEtiquetaQVN, TipoRemesa::QVN, 1},
                 {gstrEtiquetaOET, TipoRemesa::OET, 2},
                 {gstrEtiquetaOEN, TipoRemesa::OEN, 3}};
    // Options 0 to 3 map in order to QVT, QVN, OET and OEN, and each caption converts to its code
    // and back.
    for (const auto& t : tabla) {
        EXPECT_EQ(CodigoDeEtiqueta(t.etiqueta), t.codigo);
        EXPECT_EQ(EtiquetaDeCodigo(t.codigo), t.etiqueta);
        EXPECT_EQ(TipoRemesa::CodigoDeOpcion(t.opcion), t.codigo);
        EXPECT_EQ(TipoRemesa::OpcionDeCodigo(t.codigo), t.opcion);
    }
    // Text that is not a caption comes back unchanged, a code included. Matching is
    // case-sensitive, so a lowercased caption is not recognized.
    EXPECT_EQ(CodigoDeEtiqueta(QStringLiteral("OET")), QStringLiteral("OET"));
    EXPECT_EQ(CodigoDeEtiqueta(gstrEtiquetaQVN.toLower()), gstrEtiquetaQVN.toLower());
    EXPECT_TRUE(EtiquetaDeCodigo(QStringLiteral("XYZ")).isEmpty());
    EXPECT_EQ(TipoRemesa::OpcionDeCodigo(QStringLiteral("XYZ")), -1);
    // The tree order differs from the option order.
    EXPECT_EQ(TipoRemesa::OrdenArbol(), (QList<QString>{TipoRemesa::OET, TipoRemesa::OEN, TipoRemesa::QVT, TipoRemesa::QVN}));
    EXPECT_TRUE(TipoRemesa::EsMayor(TipoRemesa::QVN) && TipoRemesa::EsMayor(TipoRemesa::OEN));
    EXPECT_FALSE(TipoRemesa::EsMayor(TipoRemesa::QVT) || TipoRemesa::EsMayor(TipoRemesa::OET));

    // The key is a backslash, the caption, a backslash and the remittance id.
    const QString clave = ClaveNodoRemesa(gstrEtiquetaQVT, 12);
    EXPECT_EQ(clave, QStringLiteral("\\CORVANTA <= 30.000 €\\12"));
    EXPECT_EQ(IdRemesaDeClave(clave), 12.0);
    EXPECT_EQ(EtiquetaDeClave(clave), gstrEtiquetaQVT);
    // Only a key of the remittance-node shape yields an id; a type node's key and a bare number
    // give 0.
    EXPECT_EQ(IdRemesaDeClave(ClaveNodoTipo(gstrEtiquetaQVT)), 0.0);
    EXPECT_EQ(IdRemesaDeClave(QStringLiteral("12")), 0.0);
}

TEST_F(RemesasTest, TreeHasTheFourTypesInOrderWithTheCompanysRemittancesByDescription) {
    // With no remittances the tree still has the four type nodes in tree order, each a root with
    // the type image.
    const QList<NodoArbolRemesa> vacio = CRemesasCtrl().LoadArbolRemesas(kEmpresa);
    ASSERT_EQ(vacio.size(), 4);
    const QString orden[] = {gstrEtiquetaOET, gstrEtiquetaOEN, gstrEtiquetaQVT, gstrEtiquetaQVN};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vacio[i].texto, orden[i]);
        EXPECT_EQ(vacio[i].clave, ClaveNodoTipo(orden[i]));
        EXPECT_EQ(vacio[i].imagen, kImagenNodoTipo);
        EXPECT_TRUE(vacio[i].clavePadre.isEmpty());
    }
    NuevaRemesa(QStringLiteral("Zeta"), TipoRemesa::QVT);
    const double alfa = NuevaRemesa(QStringLiteral("alfa O'Neil"), TipoRemesa::QVT);
    NuevaRemesa(QStringLiteral("Ajena"), TipoRemesa::QVT, kOtra);
    NuevaRemesa(QStringLiteral("Otras"), TipoRemesa::OEN);
    const QList<NodoArbolRemesa> n = CRemesasCtrl().LoadArbolRemesas(kEmpresa);
    QStringList textos;
    for (const NodoArbolRemesa& x : n) textos << x.texto;
    // Each remittance follows its type node. Uppercase letters sort before lowercase ones in
    // character codes, yet "alfa" comes before "Zeta", so the order is not by raw codes. kOtra's
    // "Ajena" is left out.
    EXPECT_EQ(textos, (QStringList{gstrEtiquetaOET, gstrEtiquetaOEN, QStringLiteral("Otras"), gstrEtiquetaQVT,
                                   QStringLiteral("alfa O'Neil"), QStringLiteral("Zeta"), gstrEtiquetaQVN}));
    // Index 4 is alfa: OET, OEN, Otras, QVT, alfa.
    EXPECT_EQ(n[4].clave, ClaveNodoRemesa(gstrEtiquetaQVT, alfa));
    EXPECT_EQ(n[4].clavePadre, ClaveNodoTipo(gstrEtiquetaQVT));
    EXPECT_EQ(n[4].imagen, kImagenNodoRemesa);
    EXPECT_EQ(n[4].idRemesa, alfa);
}

TEST_F(RemesasTest, ListsByCaptionOrCodeWithSentMarkAmountsAndCounts) {
    const double a = NuevaRemesa(QStringLiteral("A"), TipoRemesa::QVN, kEmpresa, 123456);
    const double b = NuevaRemesa(QStringLiteral("B"), TipoRemesa::QVN, kEmpresa, std::nullopt);
    NuevaRemesa(QStringLiteral("C"), TipoRemesa::OET);
    NuevaRemesa(QStringLiteral("Ajena"), TipoRemesa::QVN, kOtra);
    // B is saved with amount 0 and then set to Null directly, so the list is shown reading a Null
    // amount.
    gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET Importe = NULL WHERE IdRemesa = ?"), false, {b});
    Talon(a, 1, QStringLiteral("8201"), {}, 100.10);
    Talon(a, 2, QStringLiteral("8201"), {}, 5);
    Talon(a, 3, QStringLiteral("8201"), {}, 7);
    // A send history that includes A marks A as sent.
    Historico({a});

    CRemesasCtrl ctrl;
    const QList<FilaRemesa> filas = ctrl.LoadSprRemesas(kEmpresa, gstrEtiquetaQVN);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(filas[0].enviada);
    EXPECT_EQ(filas[0].imagen, kImagenEnviada);
    // 123456 cents are shown as "1.234,56". The document count includes every state.
    EXPECT_EQ(filas[0].importe, QStringLiteral("1.234,56"));
    EXPECT_EQ(filas[0].numTalones, 3);
    EXPECT_EQ(filas[1].imagen, kImagenNoEnviada);
    EXPECT_EQ(filas[1].importe, QStringLiteral("0,00"));
    EXPECT_EQ(filas[1].numTalones, 0);
    // A code matches like its caption, and an empty text lists all three of our company's
    // remittances.
    EXPECT_EQ(ctrl.LoadSprRemesas(kEmpresa, QStringLiteral("QVN")).size(), 2);  // a code works too
    EXPECT_EQ(ctrl.LoadSprRemesas(kEmpresa, gstrEtiquetaQVN.toLower()).size(), 0);
    EXPECT_EQ(ctrl.LoadSprRemesas(kEmpresa, QString()).size(), 3);
    // Any busy indicator the lists opened has been closed again.
    EXPECT_EQ(mensajes.busyDepth, 0);

    // This list takes only a code; given a caption, it returns nothing. Ids come as integer text.
    const QList<FilaSeleccionRemesa> sel = ctrl.LoadSpreadRemesasTalones(kEmpresa, TipoRemesa::QVN);
    ASSERT_EQ(sel.size(), 2);
    EXPECT_EQ(sel[0].etiqueta, gstrEtiquetaQVN);
    EXPECT_EQ(sel[0].id, QString::number(qint64(a)));
    EXPECT_EQ(sel[0].sumaActivos, QStringLiteral("100,10"));  // deactivated and erroneous not summed
    EXPECT_EQ(sel[1].importe, QStringLiteral("0,00"));
    EXPECT_EQ(sel[1].sumaActivos, QStringLiteral("0,00"));
    EXPECT_TRUE(ctrl.LoadSpreadRemesasTalones(kEmpresa, gstrEtiquetaQVN).isEmpty());
    EXPECT_TRUE(ctrl.LoadSpreadRemesasTalones(kEmpresa, TipoRemesa::OEN).isEmpty());
}

// --- Counts and send-file checks --------------------------------------------------------------

TEST_F(RemesasTest, CountsAndTotalsOverEveryState) {
    const double r = NuevaRemesa(QStringLiteral("R"));
    const double vacia = NuevaRemesa(QStringLiteral("Vacía"));
    // Three state-1 documents of 1000.25 make 3000.75 active. State 2 with 1 and state 3 with Null
    // make up the two others, for a total of 3001.75.
    for (int i = 0; i < 3; ++i) Talon(r, 1, QStringLiteral("8201"), {}, 1000.25);
    Talon(r, 2, QStringLiteral("8201"), {}, 1);
    Talon(r, 3, QStringLiteral("8201"), {}, std::nullopt);
    CRemesasDB store;
    EXPECT_EQ(store.lngCountActivos(r), 3);
    // Neither date changes the count here, since these documents have no due date.
    EXPECT_EQ(store.lngCountActivosExport(r, QDate(2000, 1, 1)), 3);
    EXPECT_EQ(CRemesasCtrl().GetNumActivosExport(r, QDate(2030, 1, 1)), 3);
    EXPECT_EQ(store.NumTalones(r), 5);
    const TotalesRemesa t = CRemesasCtrl().GetTotalesRemesa(r);
    EXPECT_EQ(t.NumTalones(), QStringLiteral("5"));
    EXPECT_EQ(t.ImporteTotal(), QStringLiteral("3.001,75"));
    EXPECT_EQ(t.Activos(), QStringLiteral("3"));
    EXPECT_EQ(t.ImporteActivos(), QStringLiteral("3.000,75"));
    EXPECT_EQ(t.Otros(), QStringLiteral("2"));
    const TotalesRemesa z = CRemesasCtrl().GetTotalesRemesa(vacia);
    // The five texts of an empty remittance are joined: "0" + "0,00" + "0" + "0,00" + "0".
    EXPECT_EQ(z.NumTalones() + z.ImporteTotal() + z.Activos() + z.ImporteActivos() + z.Otros(),
              QStringLiteral("00,0000,000"));
    // A missing remittance counts 0 and raises no error.
    EXPECT_EQ(store.lngCountActivos(999), 0);
}

TEST_F(RemesasTest, DueDateCheckAgainstADayAtItsEdges) {
    const QDate dia(2024, 5, 10);
    const struct {
        int estado;
        const char* cod;
        QDate vto;
        bool pasa;
    } casos[] = {
        {1, "8201", QDate(2024, 5, 11), false}, {1, "8201", dia, true},  {2, "8201", QDate(2024, 5, 11), true},
        {1, "4201", QDate(2024, 5, 11), true},  {1, "8201", {}, true},   {1, "7701", QDate(2024, 5, 11), false},
        {1, "9001", QDate(2024, 5, 11), false}, {1, "9101", QDate(2024, 5, 11), false},
        {1, "8301", QDate(2024, 5, 11), false},
    };
    // Each case gets its own remittance and deletes it afterwards. Codes 8201, 7701, 9001, 9101
    // and 8301 with an active due date after the day fail; 4201, state 2 and a missing due date
    // pass.
    for (const auto& c : casos) {
        const double r = NuevaRemesa(QStringLiteral("R%1").arg(c.cod));
        Talon(r, c.estado, QString::fromLatin1(c.cod), c.vto);
        EXPECT_EQ(CTalonesCtrl().ComprobarFecVto_Export(r, dia), c.pasa)
            << c.estado << " " << c.cod << " " << c.vto.toString(Qt::ISODate).toStdString();
        CRemesasCtrl().DeleteRemesa(Fila(r), BorrarDocumentosRemesa);
    }
    // A remittance with no documents passes.
    EXPECT_TRUE(CTalonesCtrl().ComprobarFecVto_Export(999, dia));
}

TEST_F(RemesasTest, FortyFiveDayRuleAtItsEdges) {
    const QDate proceso(2024, 2, 15);
    const struct {
        int estado;
        const char* cod;
        QDate vto;
        bool pasa;
    } casos[] = {
        {1, "7701", QDate(2024, 1, 1), false},  // 45 days before
        {1, "7701", QDate(2024, 1, 2), true},   // 44 days before
        {1, "7701", QDate(2024, 3, 1), true},   // after the process date
        {1, "7701", {}, false},                 // no due date
        {2, "7701", QDate(2024, 1, 1), true},   // deactivated
        {1, "8201", QDate(2024, 1, 1), true},   // other family
    };
    // The process date goes first here and the remittance second, the opposite of
    // ComprobarFecVto_Export. From 2024-01-01 to 2024-02-15 is 31 + 14 = 45 days. A missing due
    // date fails here, whereas it passed the due date check.
    for (const auto& c : casos) {
        const double r = NuevaRemesa(QStringLiteral("R"));
        Talon(r, c.estado, QString::fromLatin1(c.cod), c.vto);
        EXPECT_EQ(CTalonesCtrl().Comp_Fec_Proc_Emi_export(proceso, r), c.pasa)
            << c.estado << " " << c.cod << " " << c.vto.toString(Qt::ISODate).toStdString();
        CRemesasCtrl().DeleteRemesa(Fila(r), BorrarDocumentosRemesa);
    }
}

TEST_F(RemesasTest, AboveTheThresholdRemittanceRefusesAnAmountEqualToTheThreshold) {
    const struct {
        int estado;
        std::optional<double> importe;
        bool pasa;
    } casos[] = {
        {1, 29999.99, false}, {1, 30000.00, false}, {1, 30000.01, true},
        {1, std::nullopt, false}, {2, 100.0, true},
    };
    // The 45000 active document always passes. The result depends on the case's document: an
    // active amount must be strictly above 30000, so equal or Null fails, while a deactivated one
    // is ignored.
    for (const auto& c : casos) {
        const double r = NuevaRemesa(QStringLiteral("R"), TipoRemesa::QVN);
        Talon(r, 1, QStringLiteral("8201"), {}, 45000.0);
        Talon(r, c.estado, QStringLiteral("8201"), {}, c.importe);
        EXPECT_EQ(CRemesasCtrl().Comprobar_Importes_Doc_Remesa(r, 30000), c.pasa) << c.importe.value_or(-1);
        CRemesasCtrl().DeleteRemesa(Fila(r, TipoRemesa::QVN), BorrarDocumentosRemesa);
    }
    const double sinActivos = NuevaRemesa(QStringLiteral("Sin activos"), TipoRemesa::OEN);
    // With no active documents there is nothing to refuse.
    EXPECT_TRUE(CRemesasCtrl().Comprobar_Importes_Doc_Remesa(sinActivos, 30000));
}

// --- Deletion cascade ----------------------------------------------------------------------------

TEST_F(RemesasTest, DeletionRemovesEverythingThatHangsOnTheRemittanceAndOrphanedHistoryEntries) {
    const double r = NuevaRemesa(QStringLiteral("Borrar"));
    const double vecina = NuevaRemesa(QStringLiteral("Vecina"));
    const double t1 = Talon(r, 1);
    const double t2 = Talon(r, 2);
    const double tv = Talon(vecina, 1);
    cConexion& c = gobjConexion();
    // Each document gets one Multireferencia row, so the counts show which rows went with the
    // deletion.
    for (const double t : {t1, t2, tv})
        c.Execute(QStringLiteral("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (?, 1, 'F')"), false, {t});
    // Log rows of the remittance, of one of its documents under another remittance id, and of the neighbour.
    const QString log = QStringLiteral("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon,"
                                       " Descripcion) VALUES ('2024-05-10', 1, ?, ?, ?, 'aviso')");
    c.Execute(log, false, {0, r, t1});
    // The log row of t2 is filed under key 77, not under r. Its removal below shows that log rows
    // also go by document.
    c.Execute(log, false, {1, 77.0, t2});
    c.Execute(log, false, {2, vecina, tv});
    // Two histories only of r, and one shared with the neighbour.
    const double soloEsta1 = Historico({r});          // sent alone...
    const double soloEsta2 = Historico({r});          // ...twice
    const double compartida = Historico({r, vecina});  // and together with the neighbour

    EXPECT_TRUE(CRemesasCtrl().DeleteRemesa(Fila(r), BorrarDocumentosRemesa));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas WHERE IdRemesa = ?"), {r}), 0);
    // Only the neighbour's document, its Multireferencia row and its log row remain.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Talones")), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Multireferencia")), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM LogImportaciones")), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas_Historico WHERE IdRemesa = ?"), {r}), 0);
    // Histories left with no remittance are deleted. The shared one stays, still linked to the
    // neighbour.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Historicos WHERE IdHistorico IN (?, ?)"), {soloEsta1, soloEsta2}), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Historicos WHERE IdHistorico = ?"), {compartida}), 1);
    EXPECT_EQ(CRemesasDB().GetRemesasHist(compartida), 1.0);
    EXPECT_EQ(CRemesasDB().GetRemesaHist(vecina), compartida);
    // A remittance that does not exist: nothing deleted, no error.
    EXPECT_FALSE(CRemesasCtrl().DeleteRemesa(Fila(12345), BorrarDocumentosRemesa));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas")), 1);
}

TEST_F(RemesasTest, DeletionThatFailsPartWayLeavesEverythingAsItWas) {
    const double r = NuevaRemesa(QStringLiteral("Borrar"));
    const double t = Talon(r, 1);
    gobjConexion().Execute(QStringLiteral("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (?, 1, 'F')"), false, {t});
    gobjConexion().Execute(QStringLiteral("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon)"
                                          " VALUES ('2024-05-10', 1, 0, ?, ?)"),
                           false, {r, t});
    // One row in each of the six tables, so a full rollback leaves every count at 1.
    const double h = Historico({r});
    // The last step, the remittance row itself, is refused.
    gobjConexion().Execute(QStringLiteral("CREATE TEMP TRIGGER NoBorrar BEFORE DELETE ON main.Remesas"
                                          " BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"),
                           false);
    try {
        CRemesasCtrl().DeleteRemesa(Fila(r), BorrarDocumentosRemesa);
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& e) {
        // The Source text keeps its surrounding spaces as given.
        EXPECT_EQ(e.Source, QStringLiteral(" CRemesasCtrl.DeleteRemesa "));
    }
    // The earlier steps are undone with the failed transaction, and none stays open.
    EXPECT_FALSE(gobjConexion().InTransaction());
    for (const char* tabla : {"Remesas", "Talones", "Multireferencia", "LogImportaciones", "Remesas_Historico", "Historicos"})
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabla)), 1) << tabla;
    EXPECT_EQ(CRemesasDB().GetRemesaHist(r), h);
}

TEST_F(RemesasTest, StoreErrorsCarryTheOperationAsSource) {
    // Once the database is closed, every store call fails and throws.
    db->Close();
    try {
        CRemesasDB().GetMaxIdRemesa();
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& e) {
        // The source names class and operation with no spaces, unlike the deletion's source.
        EXPECT_EQ(e.Source, QStringLiteral("CRemesasDB.GetMaxIdRemesa"));
    }
    try {
        CRemesasCtrl().GetTotalesRemesa(1);
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Source, QStringLiteral("CRemesasCtrl.GetTotalesRemesa"));
    }
}

// --- Rows that are gone ----------------------------------------------------------------------------

// A list shows our remittance; another copy (of an older release, which gives the highest key
// stored plus one) deletes it and gives its key to a remittance of another company, or of ours
// under another type. Every command of the stale row finds no remittance of its own: nothing
// changes anywhere (the new remittance, its documents, log rows and send files included) and
// the form is refused.
TEST_F(RemesasTest, AStaleRowsCommandsLeaveTheRemittanceNowUnderItsKeyAlone) {
    const struct {
        const char* caso;
        QString empresa, tipo;
    } casos[] = {{"another company, same type", kOtra, TipoRemesa::QVT},
                 {"same company, another type", kEmpresa, TipoRemesa::OEN}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        NuevaBase();
        // The neighbour takes key 1, so ours is 2, the highest stored key.
        NuevaRemesa(QStringLiteral("Vecina"));
        const double id = NuevaRemesa(QStringLiteral("Nuestra"));
        const RemesaMostrada fila = Fila(id);
        std::optional<DatosFormRemesa> abierta = CRemesasCtrl().GetRemesa(fila);  // the form, opened before
        ASSERT_TRUE(abierta);

        OtraCopia otra(db->Path());
        otra.Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = ?"), {id});
        // After the delete, the other copy gives highest stored plus one, 1 + 1, which is our old
        // key.
        ASSERT_EQ(otra.CrearRemesa(c.empresa, c.tipo, QStringLiteral("Ajena")), id);
        // Documents, log rows and a send history are added under the reused key, so any command
        // that wrongly acted on it would change them.
        const double talon = Talon(id, 1);
        gobjConexion().Execute(QStringLiteral("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon,"
                                              " Descripcion) VALUES ('2026-12-01', 1, 0, ?, ?, 'aviso')"),
                               false, {id, talon});
        Historico({id});
        const QString antes = VolcadoTablas(
            {"Remesas", "Talones", "Multireferencia", "LogImportaciones", "Remesas_Historico", "Historicos"});

        CRemesasCtrl ctrl;
        // Each command matches key, company and type against the row, and none finds ours.
        EXPECT_FALSE(ctrl.ExisteRemesa(fila));
        EXPECT_FALSE(ctrl.DeleteRemesa(fila, BorrarDocumentosRemesa));
        EXPECT_FALSE(ctrl.SaveDescRemesa(QStringLiteral("Renombrada"), fila));
        abierta->descripcion = QStringLiteral("Cambiada en el formulario");
        EXPECT_EQ(ctrl.UpdateRemesa(*abierta, kEmpresa, QDate(2026, 12, 1)), 0.0);
        Rechazo rechazo;
        EXPECT_FALSE(ctrl.GetRemesa(fila, &rechazo));
        EXPECT_EQ(rechazo.texto, QStringLiteral("La remesa no existe."));
        EXPECT_FALSE(CHistoricosCtrl().LoadSpreadHistorico(fila));
        // The dump of all six tables is unchanged by every command above.
        EXPECT_EQ(VolcadoTablas({"Remesas", "Talones", "Multireferencia", "LogImportaciones", "Remesas_Historico", "Historicos"}),
                  antes);
        EXPECT_FALSE(gobjConexion().InTransaction());
        EXPECT_TRUE(mensajes.shown.isEmpty());
    }
}

// The same commands on a row that is still its remittance act on it, also when another copy
// renamed it meanwhile: the row stands for the remittance, not for its texts. The form, though,
// writes back what it showed: one that read the old description writes nothing (another copy
// changed the remittance); read again, it writes.
TEST_F(RemesasTest, ARowThatIsStillItsRemittanceIsActedOn) {
    const double id = NuevaRemesa(QStringLiteral("Nuestra"), TipoRemesa::OEN);
    const RemesaMostrada fila = Fila(id, TipoRemesa::OEN);
    std::optional<DatosFormRemesa> abierta = CRemesasCtrl().GetRemesa(fila);
    ASSERT_TRUE(abierta);
    // The other copy renames the remittance after the form has read it.
    OtraCopia(db->Path()).Ejecutar(QStringLiteral("UPDATE Remesas SET Descripcion = 'Renombrada por otra' WHERE IdRemesa = ?"), {id});
    CRemesasCtrl ctrl;
    // The row matches by key, company and type, not by description, so the rename does not stop
    // it.
    EXPECT_TRUE(ctrl.SaveDescRemesa(QStringLiteral("Nueva"), fila));
    abierta->descripcion = QStringLiteral("Del formulario");
    Rechazo rechazo;
    // The form carries the description it showed. That no longer matches the stored one, so
    // nothing is written and the refusal is RemesaCambiada.
    EXPECT_EQ(ctrl.UpdateRemesa(*abierta, kEmpresa, QDate(2026, 12, 1), &rechazo), 0.0);
    EXPECT_EQ(rechazo.texto, CRemesasCtrl::RemesaCambiada().texto);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM Remesas WHERE IdRemesa = ?"), {id}).toString(), QStringLiteral("Nueva"));
    // Read again, the form carries "Nueva" and its save writes.
    abierta = ctrl.GetRemesa(fila);
    ASSERT_TRUE(abierta);
    abierta->descripcion = QStringLiteral("Del formulario");
    EXPECT_EQ(ctrl.UpdateRemesa(*abierta, kEmpresa, QDate(2026, 12, 1)), id);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM Remesas WHERE IdRemesa = ?"), {id}).toString(),
              QStringLiteral("Del formulario"));
    // True for an existing remittance even though no send history was recorded for it.
    EXPECT_TRUE(CHistoricosCtrl().LoadSpreadHistorico(fila));
    EXPECT_TRUE(ctrl.DeleteRemesa(fila, BorrarDocumentosRemesa));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT count(*) FROM Remesas")), 0);
}
