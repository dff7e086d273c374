// Send-file generation on a real database: names and counters, the whole file of several
// remittances and its history copy, and runs that fail leaving nothing behind.
#include "app/Globals.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "sendfile/CExportImport.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives n blanks for the fixed-width padding below; for example, Bl(12) stands for an empty
// 12-character reference.
QByteArray Bl(int n) { return QByteArray(n, ' '); }
// Each record must be exactly 150 bytes and gets CRLF appended, so every line in the file takes
// 152 bytes. The sizes 2 * 152 and 4 * 152 and the offsets such as 152 + 14 below rest on this. On
// a wrong length, the record is printed so the misplaced field can be seen.
QByteArray Linea(const QByteArray& r) {
    EXPECT_EQ(r.size(), 150) << r.constData();
    return r + "\r\n";
}

// An unreadable file yields a marker text instead of an empty array, so a comparison with the
// expected bytes fails visibly.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

// Each test gets a fresh TestDb, a temporary directory and a ScriptedMessages. Members are built
// in declaration order before SetUp runs, so the database exists when SetUp inserts into it.
class GeneracionEnvio : public ::testing::Test {
protected:
    // Creates the exp/ and hist/ folders and the company B12345674 with one account linked to user
    // 1. The account key is the digits of the one Peticion writes with separators.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Exp()));
        ASSERT_TRUE(QDir().mkpath(Hist()));
        Sql("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)", {"B12345674", "EMPRESA"});
        Sql("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES (?, ?, ?)",
            {"09990001121234567890", "B12345674", "ES12"});
        Sql("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (1, ?, ?)",
            {"B12345674", "09990001121234567890"});
    }

    // Both paths end in a slash, so the expected file paths are plain concatenations such as Exp()
    // + "141226.csb".
    QString Exp() const { return dir.path() + QStringLiteral("/exp/"); }
    QString Hist() const { return dir.path() + QStringLiteral("/hist/"); }

    static void Sql(const char* sql, const Params& p) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
    // The null ref12/ref16 defaults come out as blanks in the header; remittance 2's header
    // carries Bl(12) + Bl(16) where remittance 1 carries R12 and R16.
    static void Remesa(double id, const QString& desc, const QVariant& ref12 = {}, const QVariant& ref16 = {}) {
        Sql("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Referencia12, Referencia16, Importe)"
            " VALUES (?, 'B12345674', ?, '2026-12-01', 'OET', ?, ?, 0)",
            {id, desc, ref12, ref16});
    }
    // The client row and its account are inserted together; nombre and tel may be null, as for
    // CLI2.
    static void Cliente(const QString& id, const QVariant& nombre, const QVariant& tel, double idCta, const QString& cuenta,
                        const QString& iban) {
        Sql("INSERT INTO Clientes (IdCliente, Nombre, Telefono) VALUES (?, ?, ?)", {id, nombre, tel});
        Sql("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, ?)",
            {idCta, cuenta, id, iban});
    }
    // estado 1 is the only state the expected files write; Datos marks 2 as deactivated and 3 as
    // erroneous.
    static void Talon(double id, double remesa, double cta, const QString& codDoc, const QString& cc, const QVariant& vto,
                      const QVariant& ind, double importe, const QString& ref, const QString& num, const QString& chk,
                      int estado) {
        Sql("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe,"
            " RefTal, NumDoc, ChkDoc, Estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, remesa, cta, codDoc, cc, vto, ind, importe, ref, num, chk, estado});
    }
    // Datos inserts position 2 before position 1, yet the file lists FAC1 first, so the written
    // order follows Posicion and not insertion.
    static void Ref(double talon, int pos, const QString& num, const QString& concepto, double importe) {
        Sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, ?, ?, ?, ?)",
            {talon, pos, num, concepto, importe});
    }

    // Two remittances with documents, and one whose only document is deactivated (and has no
    // client account).
    void Datos() {
        // Of its three documents only 10 is active, so this block holds one 2056 line, one 2556
        // line and two 3056 lines.
        Remesa(1, QStringLiteral("Remesa uno"), QStringLiteral("R12"), QStringLiteral("R16"));
        Cliente(QStringLiteral("12345678z"), QStringLiteral("Ana"), QStringLiteral("912345678"), 11,
                QStringLiteral("00111234561234567890"), QStringLiteral("ES34"));
        // 100.50 is written as 13 digits of cents, "0000000010050"; its references add up to the
        // same amount, 60.50 + 40.00.
        Talon(10, 1, 11, "8201", "3", "2026-12-20", "N", 100.50, "PROPIA", "1234", "5", 1);
        Ref(10, 2, QStringLiteral("FAC2"), QStringLiteral("Concepto 2"), 40.00);
        Ref(10, 1, QStringLiteral("FAC1"), QStringLiteral("Concepto 1"), 60.50);
        Talon(11, 1, 11, "8201", "3", "2026-12-20", "N", 5.00, "BAJA", "1235", "6", 2);   // deactivated
        Talon(12, 1, 11, "8201", "3", "2026-12-20", "N", 7.00, "ERROR", "1236", "7", 3);  // erroneous

        Remesa(2, QStringLiteral("Remesa dos"));
        // With no name and no phone, CLI2's block has no 2556 line.
        Cliente(QStringLiteral("CLI2"), {}, {}, 21, QStringLiteral("00241111220000000001"), QStringLiteral("ES56"));
        Talon(20, 2, 21, "9001", "7", {}, {}, 8.40, "R2", "7654321", "0", 1);

        Remesa(3, QStringLiteral("Remesa vacía"));
        // The missing account row does not refuse the run, because the document is not active; the
        // refusal test below makes the same gap fatal for an active one.
        Talon(30, 3, 999, "8201", "3", {}, {}, 1.00, "X", "1", "1", 2);  // its account row does not exist
    }

    // hoy fixes the generation date at 14 Dec 2026. That gives the names 141226.csb and
    // hist141226.csb, the header's "141226" and Historicos.FechaGeneracion. The date passed to
    // Exportacion_global gives "151226" and FEmision instead.
    AjustesEnvio Ajustes() const {
        AjustesEnvio a;
        a.rutaExportacion = Exp();
        a.rutaHistorico = Hist();
        a.hoy = [] { return QDate(2026, 12, 14); };
        return a;
    }
    static PeticionEnvio Peticion() {
        return {QStringLiteral("B12345674"), QString::fromUtf8("0999·0001·12·1234567890"), 1};
    }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // still be caught.
    static QStringList Ficheros(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files | QDir::Hidden); }
    // NadaQueda expects an invalid QVariant here for each remittance, meaning FEmision stayed
    // null.
    static QVariant Emision(double id) {
        return gobjConexion().Scalar(QStringLiteral("SELECT FEmision FROM Remesas WHERE IdRemesa = ?"), {id});
    }
    // The table name is concatenated into the SQL; it is only ever called with literal names.
    static qlonglong Cuenta(const char* tabla) {
        return gobjConexion().Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)).toLongLong();
    }
    // The state a refused or failed run must leave: no file in either folder, no remittance dated,
    // and no rows in Historicos or Remesas_Historico.
    void NadaQueda() {
        EXPECT_TRUE(Ficheros(Exp()).isEmpty()) << Ficheros(Exp()).join(u',').toStdString();
        EXPECT_TRUE(Ficheros(Hist()).isEmpty()) << Ficheros(Hist()).join(u',').toStdString();
        for (double id : {1.0, 2.0, 3.0}) EXPECT_FALSE(Emision(id).isValid()) << id;
        EXPECT_EQ(Cuenta("Historicos"), 0);
        EXPECT_EQ(Cuenta("Remesas_Historico"), 0);
    }

    TestDb db;
    QTemporaryDir dir;
    ScriptedMessages mensajes;
};

// Shared header start: 4 + 10 + 12 + 3 + 6 + 6 + 4 + 4 + 4 + 10 + 2 = 65 bytes. The account's 20
// digits are reordered so the two digits "12" come last. Each header then adds 12 + 16 + 57 = 85
// more, reaching 150.
const QByteArray k1056 = QByteArray("1056") + "B12345674 " + Bl(12) + "OET" + "141226" + "151226" + "ES12" + "0999" +
                         "0001" + "1234567890" + "12";

}  // namespace

TEST_F(GeneracionEnvio, WholeFileOfSeveralRemittancesAndItsHistoryCopy) {
    Datos();
    CExportImport exp(Ajustes());
    // Keys are tilde-separated; 99 names no remittance and produces nothing.
    const auto totales = exp.Exportacion_global(Peticion(), QStringLiteral("1~99~2~3~"), QDate(2026, 12, 15));
    ASSERT_TRUE(totales);
    // Only documents 10 and 20 are active.
    EXPECT_EQ(totales->Talones, 2);
    EXPECT_EQ(totales->ImporteCentimos, 10050 + 840);  // equal to the sum of the footers below

    // Footers hold the amount in 15 digits, the document count, and the record count with header
    // and footer included: 6 for remittance 1, 3 for remittance 2 and 2 for remittance 3. The
    // 12-character reference slot in a 2056 line holds the first reference's number when there is
    // one (FAC1), otherwise RefTal ("R2").
    const QByteArray esperado =
        // remittance 1: one active document with a client record and two references
        Linea(k1056 + "R12" + Bl(9) + "R16" + Bl(13) + Bl(57)) +
        Linea(QByteArray("2056") + "B12345674 " + "12345678Z   " + "0001234" + "5" + "ES34" + "0011" + "1234" +
              "1234567890" + "56" + "8201" + "3" + "0000000010050" + "201226" + "N" + "FAC1" + Bl(8) + Bl(55)) +
        Linea(QByteArray("2556") + "B12345674 " + "12345678Z   " + "Ana" + Bl(32) + "912345678" + Bl(9) + Bl(62) + Bl(9)) +
        Linea(QByteArray("3056") + "B12345674 " + "12345678Z   " + "FAC1" + Bl(8) + "Concepto 1" + Bl(40) + "+" +
              "0000000006050" + Bl(48)) +
        Linea(QByteArray("3056") + "B12345674 " + "12345678Z   " + "FAC2" + Bl(8) + "Concepto 2" + Bl(40) + "+" +
              "0000000004000" + Bl(48)) +
        Linea(QByteArray("4056") + "B12345674" + Bl(13) + "000000000010050" + "0000000001" + "0000000006" + Bl(89)) +
        // remittance 2: no client data, no references, no due date, no indicator
        Linea(k1056 + Bl(12) + Bl(16) + Bl(57)) +
        Linea(QByteArray("2056") + "B12345674 " + "CLI2" + Bl(8) + "7654321" + "0" + "ES56" + "0024" + "1111" +
              "0000000001" + "22" + "9001" + "7" + "0000000000840" + Bl(6) + " " + "R2" + Bl(10) + Bl(55)) +
        Linea(QByteArray("4056") + "B12345674" + Bl(13) + "000000000000840" + "0000000001" + "0000000003" + Bl(89)) +
        // remittance 3: nothing written but its header and footer
        Linea(k1056 + Bl(12) + Bl(16) + Bl(57)) +
        Linea(QByteArray("4056") + "B12345674" + Bl(13) + "000000000000000" + "0000000000" + "0000000002" + Bl(89));

    // Both names are ddMMyy from hoy plus .csb; the history copy is prefixed with "hist".
    EXPECT_EQ(exp.RutaEnvio(), Exp() + QStringLiteral("141226.csb"));
    EXPECT_EQ(exp.RutaHistorico(), Hist() + QStringLiteral("hist141226.csb"));
    EXPECT_EQ(Leer(exp.RutaEnvio()), esperado);
    EXPECT_EQ(Leer(exp.RutaHistorico()), esperado);
    EXPECT_EQ(Ficheros(Exp()), QStringList{QStringLiteral("141226.csb")});  // no temporary file left
    EXPECT_EQ(Ficheros(Hist()), QStringList{QStringLiteral("hist141226.csb")});

    // Remittance 3, with nothing active, is dated as well, and with the date passed rather than
    // hoy.
    for (double id : {1.0, 2.0, 3.0}) EXPECT_EQ(Emision(id).toString(), QStringLiteral("2026-12-15")) << id;
    // One history row is written, and its description is the history copy's path.
    RecordsetPtr h = Consulta(QStringLiteral("SELECT IdHistorico, FechaGeneracion, Descripcion FROM Historicos"));
    ASSERT_FALSE(h->IsEOF());
    EXPECT_EQ(h->Text(QStringLiteral("FechaGeneracion")), QStringLiteral("2026-12-14"));
    EXPECT_EQ(h->Text(QStringLiteral("Descripcion")), exp.RutaHistorico());
    // One link per remittance written: none for 99, which names no remittance (a remittance
    // that takes that key later was never sent).
    EXPECT_EQ(Cuenta("Remesas_Historico"), 3);
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The window listed remittance 2; another copy deleted it and gave its key to a remittance of
// another company, with an active document. The generation writes only the company's own
// remittance 1: the other company's is neither written, nor dated, nor marked as sent.
TEST_F(GeneracionEnvio, AKeyNowOfAnotherCompanysRemittanceIsNeitherSentNorTouched) {
    Datos();
    // Moves remittance 2 to another company and gives it an existing FEmision, so an untouched
    // date can be told apart from a null one.
    Sql("UPDATE Remesas SET Idordenante = 'A87654321', FEmision = '2026-12-01' WHERE IdRemesa = 2", {});
    CExportImport exp(Ajustes());
    const auto totales = exp.Exportacion_global(Peticion(), QStringLiteral("1~2~"), QDate(2026, 12, 15));
    ASSERT_TRUE(totales);
    EXPECT_EQ(totales->Talones, 1);
    EXPECT_EQ(totales->ImporteCentimos, 10050);
    EXPECT_FALSE(Leer(exp.RutaEnvio()).contains("7654321"));
    EXPECT_EQ(Emision(2).toString(), QStringLiteral("2026-12-01"));
    // The CAST makes key 1.0 read as "1"; only remittance 1 gets a link.
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT group_concat(CAST(IdRemesa AS INTEGER)) FROM Remesas_Historico")).toString(),
              QStringLiteral("1"));
}

// Each folder counts on its own. Exp already has 141226, 1412261 and 1412262, so the next name is
// 1412263; hist has only hist141226, so the next is hist1412261.
TEST_F(GeneracionEnvio, CountersPerFolder) {
    Remesa(1, QStringLiteral("R"));
    for (const char* n : {"141226.csb", "1412261.csb", "1412262.csb"}) {
        QFile f(Exp() + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier file");
    }
    {
        QFile f(Hist() + QStringLiteral("hist141226.csb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier file");
    }
    CExportImport exp(Ajustes());
    ASSERT_TRUE(exp.Exportacion_global(Peticion(), QStringLiteral("1~"), QDate(2026, 12, 15)));
    EXPECT_EQ(exp.RutaEnvio(), Exp() + QStringLiteral("1412263.csb"));
    EXPECT_EQ(exp.RutaHistorico(), Hist() + QStringLiteral("hist1412261.csb"));
    // A remittance with no documents writes only its header and footer, 2 * 152 bytes.
    EXPECT_EQ(Leer(exp.RutaEnvio()).size(), 2 * 152);
}

TEST_F(GeneracionEnvio, MissingFolderGivesItsRefusalAndCreatesNothing) {
    Datos();
    // Each round points exactly one of the two folders at a path that does not exist.
    for (bool faltaExportacion : {true, false}) {
        AjustesEnvio a = Ajustes();
        (faltaExportacion ? a.rutaExportacion : a.rutaHistorico) = dir.path() + QStringLiteral("/no/");
        CExportImport exp(a);
        // The refusal is returned, not thrown, and no file is made in the folder that does exist.
        EXPECT_FALSE(exp.Exportacion_global(Peticion(), QStringLiteral("1~"), QDate(2026, 12, 15)));
        ASSERT_TRUE(exp.RechazoCarpetas());
        EXPECT_EQ(exp.RechazoCarpetas()->texto, faltaExportacion ? QStringLiteral("No existe el directorio de Exportación")
                                                                 : QStringLiteral("No existe el directorio de Histórico"));
        EXPECT_EQ(exp.RechazoCarpetas()->titulo, QStringLiteral("Cheques Quorvel"));
        EXPECT_EQ(exp.RechazoCarpetas()->icono, MsgIcon::Exclamation);
        EXPECT_TRUE(mensajes.shown.isEmpty());  // the window shows it
        NadaQueda();
    }
}

// An active document the file cannot hold (no client account, an account row that is not
// there, an account whose client row is not there) is never left out of its block: the run
// writes nothing and names it.
TEST_F(GeneracionEnvio, AnActiveDocumentWithoutItsAccountOrClientRowRefusesTheRun) {
    Datos();
    // Each case breaks document 20's account data, then its deshacer restores it, so the next case
    // starts again from the Datos rows.
    const struct {
        const char* nombre;
        const char* sql;
        const char* deshacer;
        const char* texto;
    } casos[] = {
        {"no account", "UPDATE Talones SET IdCuentaCliente = NULL WHERE IdTalon = 20",
         "UPDATE Talones SET IdCuentaCliente = 21 WHERE IdTalon = 20",
         "El documento nº 7654321 de la remesa «Remesa dos» no tiene cuenta de cliente"},
        {"its account row gone", "DELETE FROM Cuentas_Cliente WHERE IdCuentaCliente = 21",
         "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (21, '00241111220000000001', 'CLI2',"
         " 'ES56')",
         "El documento nº 7654321 de la remesa «Remesa dos» no tiene cuenta de cliente"},
        {"its client row gone", "DELETE FROM Clientes WHERE IdCliente = 'CLI2'",
         "INSERT INTO Clientes (IdCliente) VALUES ('CLI2')",
         "El documento nº 7654321 de la entidad 0024, en la remesa «Remesa dos», tiene una cuenta de cliente sin su "
         "cliente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql(c.sql, {});
        CExportImport exp(Ajustes());
        std::optional<TotalesExportacion> totales;
        // The refusal comes back through RechazoRemesa as an empty result, not as an exception.
        EXPECT_NO_THROW(totales = exp.Exportacion_global(Peticion(), QStringLiteral("1~2~3~"), QDate(2026, 12, 15)));
        EXPECT_FALSE(totales);
        ASSERT_TRUE(exp.RechazoRemesa());
        EXPECT_EQ(exp.RechazoRemesa()->texto.toStdString(),
                  QString::fromUtf8(c.texto).toStdString() +
                      " y no se puede escribir en el fichero de envío.\r\nEl fichero de exportación no se generará");
        EXPECT_EQ(exp.RechazoRemesa()->titulo, QStringLiteral("Generar ficheros de envío"));
        EXPECT_EQ(exp.RechazoRemesa()->icono, MsgIcon::Exclamation);
        EXPECT_TRUE(mensajes.shown.isEmpty());  // the window shows it
        NadaQueda();
        // No row is left in EnviosEnCurso after the refusal.
        EXPECT_EQ(Cuenta("EnviosEnCurso"), 0);
        // The client-row undo reinserts CLI2 with only its key, so its name and phone are null
        // again, as Datos left them.
        Sql(c.deshacer, {});
    }
    // Written whole once the document can be.
    CExportImport exp(Ajustes());
    const auto totales = exp.Exportacion_global(Peticion(), QStringLiteral("1~2~3~"), QDate(2026, 12, 15));
    ASSERT_TRUE(totales);
    EXPECT_EQ(totales->Talones, 2);
}

// Each case throws AppError, and NadaQueda checks that nothing was written, dated or linked, even
// for a failure in the second block or after the first reference. If no exception is thrown, error
// stays empty and the contains check fails.
TEST_F(GeneracionEnvio, FailuresLeaveNothingBehind) {
    Datos();
    struct Caso {
        const char* nombre;
        std::function<void(AjustesEnvio&, PeticionEnvio&)> preparar;
        const char* mensaje;  // part of the error's description
    } casos[] = {
        {"overlong client name in the second block",
         [](AjustesEnvio&, PeticionEnvio&) {
             // 40 characters exceed the 35-character client-name field of the 2556 line.
             gobjConexion().Execute(QStringLiteral("UPDATE Clientes SET Nombre = ? WHERE IdCliente = 'CLI2'"), false,
                                    {QString(40, QLatin1Char('N'))});
         },
         "Remesa «Remesa dos» (2), documento nº 7654321: El campo Nombre"},
        {"unwritable history folder", [](AjustesEnvio& a, PeticionEnvio&) { a.rutaHistorico = QStringLiteral("/proc/"); },
         "/proc/hist141226.csb"},
        {"account not of the company",
         [](AjustesEnvio&, PeticionEnvio& p) { p.IdCuenta = QString::fromUtf8("0999·0001·12·0000000000"); },
         "no tiene la cuenta"},
        {"overlong concept in the second reference of a document",
         [](AjustesEnvio&, PeticionEnvio&) {
             // 51 characters exceed the 50-character concept field of the 3056 line.
             gobjConexion().Execute(QStringLiteral("UPDATE Multireferencia SET Concepto = ? WHERE NumFact = 'FAC2'"), false,
                                    {QString(51, QLatin1Char('C'))});
         },
         "Remesa «Remesa uno» (1), documento nº 1234: El campo Concepto"},
        {"negative document amount",
         [](AjustesEnvio&, PeticionEnvio&) {
             // A negative document amount is refused, whereas a negative reference amount is
             // written with a "-" sign in the last test.
             gobjConexion().Execute(QStringLiteral("UPDATE Talones SET Importe = -1 WHERE IdTalon = 20"), false, {});
         },
         "Remesa «Remesa dos» (2), documento nº 7654321: El campo Importe"},
    };
    for (const Caso& c : casos) {
        AjustesEnvio a = Ajustes();
        PeticionEnvio p = Peticion();
        c.preparar(a, p);
        QString error;
        try {
            CExportImport exp(a);
            exp.Exportacion_global(p, QStringLiteral("1~2~3~"), QDate(2026, 12, 15));
        } catch (const AppError& e) {
            error = e.Description;
        }
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mensaje))) << c.nombre << ": " << error.toStdString();
        NadaQueda();
        // Resets every value a case may have changed, whether or not it did. The folder and
        // account cases only alter a and p, which are rebuilt each round.
        gobjConexion().Execute(QStringLiteral("UPDATE Clientes SET Nombre = NULL WHERE IdCliente = 'CLI2'"), false, {});
        gobjConexion().Execute(QStringLiteral("UPDATE Talones SET Importe = 8.40 WHERE IdTalon = 20"), false, {});
        gobjConexion().Execute(QStringLiteral("UPDATE Multireferencia SET Concepto = 'Concepto 2' WHERE NumFact = 'FAC2'"),
                               false, {});
    }
}

TEST_F(GeneracionEnvio, ClientKeyIsNormalisedOnceCifAsReadThenNif) {
    Remesa(1, QStringLiteral("R"));
    // A leading blank: the CIF test on the key as read refuses it, the NIF test trims it and
    // refuses it too, so it is written trimmed and as stored (a second pass would upper-case it).
    Cliente(QStringLiteral(" b1234567d"), QStringLiteral("Ana"), {}, 11, QStringLiteral("00111234561234567890"),
            QStringLiteral("ES34"));
    Talon(10, 1, 11, "8201", "3", {}, {}, 1.00, "R", "1", "1", 1);
    CExportImport exp(Ajustes());
    // Uses the overload that takes a list of keys instead of a tilde-separated string.
    ASSERT_TRUE(exp.Exportacion_global(Peticion(), QList<double>{1}, QDate(2026, 12, 15)));
    const QByteArray f = Leer(exp.RutaEnvio());
    ASSERT_EQ(f.size(), 4 * 152);
    // Offset 14 skips "2056" (4) and the company key (10); the 12-character client key follows.
    EXPECT_EQ(f.mid(152 + 14, 12), QByteArray("b1234567d   "));  // 2056
    EXPECT_EQ(f.mid(2 * 152 + 14, 12), QByteArray("b1234567d   "));  // 2556
}

// Values off the usual road: letters outside ASCII (with and without a byte of their own in
// the file's code page) in keyed and filtered fields, an account with such a letter, amounts
// that are not whole cents, a due date with a time and one that is no date, an indicator of a
// tab, references without position. Each goes into the file as its windows-1252 bytes, the
// filter sees the file's characters, and amounts are read with two decimals as the engine
// writes them (0.125 gives 13 cents and 2.675 gives 267).
TEST_F(GeneracionEnvio, UnusualValuesAreWrittenAsTheFileHoldsThem) {
    const auto U = [](const char* s) { return QString::fromUtf8(s); };
    Remesa(1, U("Remesa ñ"), U("Réf€"));
    Cliente(QStringLiteral("12345678z"), U("José Ω 😀"), QStringLiteral("912345678"), 11, U("0011ñ23456123456789"),
            U("ÉS"));
    Cliente(QStringLiteral("k6"), QStringLiteral("   "), {}, 12, QStringLiteral("0011123456"), QString());
    // The time is dropped from the due date, which is written as "201226". The tab indicator is
    // written as a single blank.
    Talon(10, 1, 11, "8201", "3", "2026-12-20 10:00:00", "\t", 0.125, "PROPIA", "12", "5", 1);
    // A due date that is not a date leaves its six places blank.
    Talon(11, 1, 12, "9001", "7", "no es fecha", "S", 2.675, "R", "7654321", "0", 1);
    // The references are written as N1, N2, then P1: the two without a position come before
    // position 1. The null concept and amount become blanks and "+0000000000000". N1, as the
    // first, also fills the 2056 reference slot.
    Sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (10, 1, 'P1', NULL, NULL)", {});
    Sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (10, NULL, 'N1', ?, -0.125)",
        {U("Concepto ñ")});
    // 1.005 is written as 101 cents.
    Sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (10, NULL, 'N2', NULL, 1.005)",
        {});

    const QByteArray empresa = "B12345674 ", cliente = "12345678Z   ";
    struct Caso {
        const char* nombre;
        FiltroTexto filtro;
        QByteArray ref12, nombreCliente, concepto;
    } casos[] = {
        {"without filter", {}, "R\xE9" "f\x80", "Jos\xE9 ? ?", "Concepto \xF1"},
        {"with a filter that blanks every letter beyond ASCII and upper-cases the e",
         [](const QString& s) {
             QString r = s;
             for (QChar& c : r) c = c.unicode() >= 0x80 ? QLatin1Char(' ') : c == QLatin1Char('e') ? QLatin1Char('E') : c;
             return r;
         },
         "R f ", "Jos  ? ?", "ConcEpto  "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray esperado =
            Linea(k1056 + c.ref12 + Bl(12 - c.ref12.size()) + Bl(16) + Bl(57)) +
            Linea("2056" + empresa + cliente + "0000012" + "5" + "\xC9S  " + "0011" + "\xF1" "234" + "123456789 " + "56" +
                  "8201" + "3" + "0000000000013" + "201226" + " " + "N1" + Bl(10) + Bl(55)) +
            Linea("2556" + empresa + cliente + c.nombreCliente + Bl(35 - c.nombreCliente.size()) + "912345678" + Bl(9) +
                  Bl(62) + Bl(9)) +
            Linea("3056" + empresa + cliente + "N1" + Bl(10) + c.concepto + Bl(50 - c.concepto.size()) + "-" +
                  "0000000000013" + Bl(48)) +
            Linea("3056" + empresa + cliente + "N2" + Bl(10) + Bl(50) + "+" + "0000000000101" + Bl(48)) +
            Linea("3056" + empresa + cliente + "P1" + Bl(10) + Bl(50) + "+" + "0000000000000" + Bl(48)) +
            // no client record: a blank name and nothing else
            Linea("2056" + empresa + "k6" + Bl(10) + "7654321" + "0" + Bl(4) + "0011" + "1234" + Bl(10) + "56" + "9001" +
                  "7" + "0000000000267" + Bl(6) + "S" + "R" + Bl(11) + Bl(55)) +
            Linea(QByteArray("4056") + "B12345674" + Bl(13) + "000000000000280" + "0000000002" + "0000000008" + Bl(89));
        // The folders are emptied each round so the first case's files do not push the counter on,
        // and both cases get the plain names.
        QDir(Exp()).removeRecursively();
        QDir(Hist()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Exp()) && QDir().mkpath(Hist()));
        AjustesEnvio a = Ajustes();
        a.filtro = c.filtro;
        CExportImport exp(a);
        const auto totales = exp.Exportacion_global(Peticion(), QStringLiteral("1~"), QDate(2026, 12, 15));
        ASSERT_TRUE(totales);
        // 13 + 267 = 280. The footer counts 2 documents and 8 records, because k6's blank name
        // leaves no 2556 line.
        EXPECT_EQ(totales->ImporteCentimos, 280);
        EXPECT_EQ(Leer(exp.RutaEnvio()), esperado);
        EXPECT_EQ(Leer(exp.RutaHistorico()), esperado);
    }
}
