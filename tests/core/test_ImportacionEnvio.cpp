// The send-file import's reader, staging rules and flush, against a recording double of the
// stores (the database-backed runs are tested in test_ImportacionEnvioBBDD.cpp).
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "sendfile/ImportacionEnvio.h"

#include <QBuffer>
#include <QMap>
#include "support/ContextoImportacionPrueba.h"
#include <gtest/gtest.h>

namespace {

const QDate kHoy(2026, 12, 14);

// One recorded InsertarLog call: the run's order number, the remittance and document ids, and the
// message text that ReglasDelDocumento matches back against MensajeError.
struct LogFila {
    long orden;
    double idRemesa;
    double idTalon;
    QString texto;
};

// Records what the import stores.
class ServiciosFalsos : public ServiciosImportacion {
public:
    // Remittances by id; InsertarRemesa hands out ids as the count plus one and nothing removes an
    // entry, so the first stored remittance is always 1 and 0 stays free to mean "none".
    QMap<double, Remesa> remesas;
    // Running cents per remittance id: SumarImporteRemesa adds, VaciarRemesa sets back to 0, so
    // after one 840-cent document the entry for id 1 reads 840.
    QMap<double, qint64> importes;
    QList<Ordenante> ordenantes;
    QList<ClienteImportado> clientes;
    QList<Talon> talones;  // index = id - 1
    // Per document id, each reference flattened as "numFact|concepto|cents"; BorrarReferencias
    // drops the whole list, which is how a provisional reference can be seen replaced.
    QMap<double, QStringList> referencias;
    QList<LogFila> log;
    QString documentoExistente;   // what ExisteDocumento answers
    double cuentaCliente = 77;    // id GuardarCliente answers for a client with an account
    // Makes InsertarRemesa answer 0, the refused-insert case of RemesaQueNoSePuedeGrabar.
    bool fallarInsertRemesa = false;

    // Linear search on description and type; 0 when nothing matches, which no stored id can be.
    double BuscarRemesa(const QString& d, const QString& t) override {
        for (auto it = remesas.begin(); it != remesas.end(); ++it)
            if (it->descripcion == d && it->tipo == t) return it.key();
        return 0;
    }
    double ActualizarRemesa(const Remesa& r) override {
        remesas[r.id] = r;
        return r.id;
    }
    // Ids follow insertion order: 1, 2, 3... The stored copy gets the id written back, so
    // BuscarRemesa and ActualizarRemesa see it.
    double InsertarRemesa(const Remesa& r) override {
        if (fallarInsertRemesa) return 0;
        const double id = remesas.size() + 1;
        remesas[id] = r;
        remesas[id].id = id;
        return id;
    }
    void SumarImporteRemesa(double id, qint64 c) override { importes[id] += c; }
    void VaciarRemesa(double id) override { importes[id] = 0; }
    bool GuardarOrdenante(const Ordenante& o, const CuentaOrdenante&) override {
        ordenantes << o;
        return true;
    }
    // Any entity other than 0999, or an empty prefix list, passes; for 0999 the first three
    // account digits must equal one of the '~'-separated prefixes, skipping the empty piece after
    // the trailing '~'. With "012~345~999~", account 0123456789 passes on "012" and 7771234567
    // fails.
    bool CuentaCorvantaValida(const QString& ent, const QString& cta, const QString& prefijos) override {
        if (prefijos.isEmpty() || ent != QLatin1String("0999")) return true;
        for (const QString& p : prefijos.split(QLatin1Char('~')))
            if (!p.isEmpty() && cta.left(3) == p) return true;
        return false;
    }
    // Answers cuentaCliente (77) for a client with an account and 0 without one, so a document's
    // idCuentaCliente shows whether its account reached the client.
    ClienteGuardado GuardarCliente(ClienteImportado& c) override {
        clientes << c;
        return {c.cuenta.isEmpty() ? 0 : cuentaCliente, true};
    }
    // The id is the list size after appending, so document ids start at 1 and match the index
    // comment above.
    double InsertarTalon(const Talon& t) override {
        talones << t;
        return talones.size();
    }
    // A reference with no amount is recorded with 0 cents, so "F1|Uno|-725" carries the sign the
    // file gave.
    bool InsertarReferencia(double id, const Referencia& r) override {
        referencias[id] << r.numFact + QLatin1Char('|') + r.concepto + QLatin1Char('|') +
                               QString::number(r.importeCentimos.value_or(0));
        return true;
    }
    void BorrarReferencias(double id) override { referencias.remove(id); }
    // Every document is reported as existing exactly when documentoExistente is non-empty; empty
    // by default.
    QString ExisteDocumento(const QString&, const QString&) override { return documentoExistente; }
    // A fixed run number, so every log row can be checked for orden 3.
    long SiguienteOrdenLog(const QDate&) override { return 3; }
    void InsertarLog(const QDate&, long orden, double r, double t, const QString& d) override { log << LogFila{orden, r, t, d}; }
};

// A line with `campos` (position from 1, text) laid over blanks, cut at `longitud`.
QString Linea(std::initializer_list<std::pair<int, QString>> campos, int longitud = 150) {
    // Starts all blanks; each replace overwrites as many characters as the text has, from the
    // 1-based position. A field running past the end grows the string, and left() cuts it back.
    // For example, {1,"2056"} fills columns 1-4.
    QString s(longitud, QLatin1Char(' '));
    for (const auto& [pos, texto] : campos) s.replace(pos - 1, texto.size(), texto);
    return s.left(longitud);
}

// Account 0999 0001 DC 0123456789 (DC computed by the program's own helper is not used here:
// the digits below are the account's real check digits).
const QString kEnt = QStringLiteral("0999"), kOfi = QStringLiteral("0001"), kCta = QStringLiteral("0123456789");
// The check digits come from CalcularDC over entity+office and account, so the header and default
// document carry a valid account; "cuenta mala" overrides them with "00".
const QString kDC = CalcularDC(kEnt + kOfi, kCta);

// The 1056 header: company key at 5, type at 27, generation date at 30 and process date at 36
// (both 14-12-26, kHoy), the company account in columns 46-65, and at 66 the reference that ends
// up as the remittance's referencia12.
QString Cabecera(const QString& tipo = QStringLiteral("QVT"), const QString& clave = QStringLiteral("B12345674"),
                 const QString& proceso = QStringLiteral("141226")) {
    return Linea({{1, QStringLiteral("1056")}, {5, clave}, {27, tipo}, {30, QStringLiteral("141226")}, {36, proceso},
                  {46, kEnt}, {50, kOfi}, {54, kCta}, {64, kDC}, {66, QStringLiteral("REF12")}});
}

// The defaults make a valid QVT document of 840 cents (13 digits) with a blank due date and
// indicator, on the same 0999 account.
struct Doc {
    QString cliente = QStringLiteral("CLI1");
    QString num = QStringLiteral("1234567");
    QString chkNum;  // computed when empty
    QString cod = QStringLiteral("4201");
    QString chkCod;  // computed when empty
    QString importe = QStringLiteral("0000000000840");
    QString vto = QStringLiteral("      ");
    QString ind = QStringLiteral(" ");
    QString ref;
    QString ent = kEnt, ofi = kOfi, cta = kCta, dc = kDC;
};

// A check digit is computed only when its field is empty; a test that wants it missing passes " ",
// which is non-empty and lays a blank.
QString Documento(const Doc& d) {
    const QString chkCod = d.chkCod.isEmpty() ? Mod7(d.cod) : d.chkCod;
    const QString chkNum = d.chkNum.isEmpty() ? Mod7Largo(d.cod + d.num) : d.chkNum;
    return Linea({{1, QStringLiteral("2056")}, {15, d.cliente}, {27, d.num}, {34, chkNum}, {39, d.ent}, {43, d.ofi},
                  {47, d.cta}, {57, d.dc}, {59, d.cod}, {63, chkCod}, {64, d.importe}, {77, d.vto}, {83, d.ind},
                  {84, d.ref}});
}

// The 4056 footer: sum of cents in 15 digits at 27, document count at 42 and record count at 52,
// each zero-padded to 10. Records include header and footer, so header+document+footer is Pie(1,
// 3).
QString Pie(int docs, int registros, const QString& suma = QStringLiteral("000000000000840")) {
    return Linea({{1, QStringLiteral("4056")}, {27, suma}, {42, QString::number(docs).rightJustified(10, QLatin1Char('0'))},
                  {52, QString::number(registros).rightJustified(10, QLatin1Char('0'))}});
}

// Fresh per test: the fake stores, the message window, and a context built from two '~'-separated
// lists.
struct LectorEnvio : ::testing::Test {
    ServiciosFalsos s;
    SalidaImportacionMemoria salida;
    ContextoImportacion ctx =
        ContextoImportacionPrueba(QStringLiteral("42~75~82~77~43~76~83~90~91~"), QStringLiteral("012~345~999~"));
    ImportacionEnvio Leer(const QStringList& lineas, const QString& tipo = QStringLiteral("QVT"),
                          const QString& fin = QStringLiteral("\r\n")) {
        // A new reader each call, returned after reading, so a test checks Incidencias and
        // contadores of that run only; the stores in s accumulate unless reset.
        ImportacionEnvio run(s, salida, ctx);
        QByteArray bytes;
        // Each line goes out in Latin-1 followed by `fin`, the last one included.
        for (const QString& l : lineas) bytes += l.toLatin1() + fin.toLatin1();
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        run.LeerImportacion(b, QStringLiteral("REMESA A"), tipo);
        return run;
    }
};




}  // namespace

TEST(ImportacionEnvioAyudas, FechasNumerosContadoresYFicheroErr) {
    // kHoy fixes the century of two-digit years: against 14-12-2026, 30 reads as 2030 and 80 as
    // 1980.
    EXPECT_EQ(FechaEnvio(QStringLiteral("311230"), kHoy), QDate(2030, 12, 31));  // within fifty years
    EXPECT_EQ(FechaEnvio(QStringLiteral("010180"), kHoy), QDate(1980, 1, 1));
    // 30 February does not exist, so the date is invalid rather than rolled over.
    EXPECT_FALSE(FechaEnvio(QStringLiteral("300226"), kHoy).isValid());
    EXPECT_FALSE(FechaEnvio(QStringLiteral("      "), kHoy).isValid());
    EXPECT_FALSE(FechaEnvio(QStringLiteral("1a1226"), kHoy).isValid());
    EXPECT_TRUE(EsNumeroEnvio(QStringLiteral("  0012 ")));
    // Only digits with surrounding blanks count: no sign, exponent, comma or inner blank.
    for (const char* no : {"", "   ", "-12", "1e5", "1,5", "12 3"}) EXPECT_FALSE(EsNumeroEnvio(QLatin1String(no))) << no;
    // The counter reads 12 from the spaced digits with a trailing letter, and 0 when there are no
    // digits.
    EXPECT_EQ(ValorContador(QStringLiteral(" 00 12x")), 12);
    EXPECT_EQ(ValorContador(QStringLiteral("abc")), 0);
    // Only the last extension is swapped, so the dot in the folder name is kept; a path with no
    // extension gets ".err" added, and an ".err" path gets a second one.
    EXPECT_EQ(RutaFicheroErr(QStringLiteral("/d/envios.ant/remesa.csb")), QStringLiteral("/d/envios.ant/remesa.err"));
    EXPECT_EQ(RutaFicheroErr(QStringLiteral("/d/datos")), QStringLiteral("/d/datos.err"));
    EXPECT_EQ(RutaFicheroErr(QStringLiteral("/d/x.err")), QStringLiteral("/d/x.err.err"));
}

TEST_F(LectorEnvio, UnBloqueCompletoSeGrabaSinIncidencias) {
    Doc d;
    d.ref = QStringLiteral("FACT-1");
    // Five records: header, document, client data (2556), reference (3056) and footer.
    auto run = Leer({Cabecera(), Documento(d),
                     Linea({{1, QStringLiteral("2556")}, {15, QStringLiteral("CLI1")}, {27, QStringLiteral("ANA")},
                            {62, QStringLiteral("   912345")}}),
                     Linea({{1, QStringLiteral("3056")}, {27, QStringLiteral("F1")}, {39, QStringLiteral("Uno")},
                            {89, QStringLiteral("-")}, {90, QStringLiteral("0000000000725")}}),
                     Pie(1, 5)});
    EXPECT_EQ(run.Incidencias(), QString());
    ASSERT_EQ(s.remesas.size(), 1);
    EXPECT_EQ(s.remesas.first().descripcion, QStringLiteral("REMESA A"));
    EXPECT_EQ(s.remesas.first().referencia12, QStringLiteral("REF12"));
    ASSERT_EQ(s.talones.size(), 1);
    // State 1 marks a document stored without errors; ReglasDelDocumento expects 3 when any rule
    // fails.
    EXPECT_EQ(s.talones[0].estado, 1);
    EXPECT_EQ(s.talones[0].importeCentimos.value_or(0), 840);
    EXPECT_EQ(s.talones[0].idCuentaCliente.value_or(0), 77);
    EXPECT_EQ(s.clientes.at(0).nombre, QStringLiteral("ANA"));
    EXPECT_EQ(s.clientes.at(0).telefono, QStringLiteral("912345"));
    // The file's reference replaced the provisional one made of the document's own.
    EXPECT_EQ(s.referencias[1], QStringList{QStringLiteral("F1|Uno|-725")});
    // The remittance total is the document's 840 cents, with the reference's amount not added.
    EXPECT_EQ(s.importes[1], 840);
    EXPECT_EQ(run.contadores.TalonesImportados, 1);
    EXPECT_EQ(run.contadores.ClientesImportados, 1);
    EXPECT_EQ(run.contadores.OrdenantesImportados, 1);
    // A clean run writes no log rows.
    EXPECT_TRUE(s.log.isEmpty());
}

// One row per rule: what to change in a valid QVT document, and the errors expected.
TEST_F(LectorEnvio, ReglasDelDocumento) {
    struct Caso {
        const char* nombre;
        std::function<void(Doc&)> cambio;
        QString tipo;
        QList<int> errores;
    };
    // Each case changes one default and names the rule numbers expected; the OE cases swap in a
    // non-0999 account because type OET refuses the 0999 one.
    const QList<Caso> casos = {
        {"valido", [](Doc&) {}, "QVT", {}},
        {"pagare sin vencimiento", [](Doc& d) { d.cod = "8201"; d.ind = "N"; }, "QVT", {1}},
        {"vencimiento igual al proceso", [](Doc& d) { d.cod = "8201"; d.ind = "N"; d.vto = "141226"; }, "QVT", {}},
        {"vencimiento un dia despues", [](Doc& d) { d.cod = "8201"; d.ind = "N"; d.vto = "151226"; }, "QVT", {2}},
        {"OE siguiente dia habil pasa", [](Doc& d) { d.cod = "8201"; d.ind = "N"; d.vto = "151226"; d.ent = "2100"; d.ofi = "0418"; d.cta = "0200051332"; d.dc = "45"; }, "OET", {}},
        {"OE un dia mas", [](Doc& d) { d.cod = "8201"; d.ind = "N"; d.vto = "161226"; d.ent = "2100"; d.ofi = "0418"; d.cta = "0200051332"; d.dc = "45"; }, "OET", {3}},
        {"77 a 44 dias", [](Doc& d) { d.cod = "7701"; d.vto = "311026"; d.ent = "2100"; d.ofi = "0418"; d.cta = "0200051332"; d.dc = "45"; }, "OET", {}},
        {"77 a 45 dias", [](Doc& d) { d.cod = "7701"; d.vto = "301026"; d.ent = "2100"; d.ofi = "0418"; d.cta = "0200051332"; d.dc = "45"; }, "OET", {33}},
        {"90 con S", [](Doc& d) { d.cod = "9001"; d.vto = "141226"; d.ind = "S"; }, "QVT", {31}},
        {"90 con s", [](Doc& d) { d.cod = "9001"; d.vto = "141226"; d.ind = "s"; }, "QVT", {5}},
        {"sin numero", [](Doc& d) { d.num = ""; d.chkNum = " "; }, "QVT", {8, 9}},
        {"8299 sin check", [](Doc& d) { d.cod = "8299"; d.chkNum = " "; d.vto = "141226"; d.ind = "N"; }, "QVT", {}},
        {"familia no valida", [](Doc& d) { d.cod = "5501"; }, "QVT", {24}},
        {"familia de un digito", [](Doc& d) { d.cod = "8"; }, "QVT", {24}},
        {"77 en Corvanta", [](Doc& d) { d.cod = "7701"; d.vto = "141226"; }, "QVT", {32}},
        {"numero no numerico", [](Doc& d) { d.num = "12A4567"; d.chkNum = "1"; }, "QVT", {27}},
        {"check de codigo malo", [](Doc& d) { d.chkCod = QString::number((Mod7("4201").toInt() + 1) % 7); }, "QVT", {18}},
        {"check de numero malo", [](Doc& d) { d.chkNum = QString::number((Mod7Largo("42011234567").toInt() + 1) % 7); }, "QVT", {17}},
        {"umbral en QVT", [](Doc& d) { d.importe = "0000000300000"; }, "QVT", {}},
        {"umbral mas un centimo en QVT", [](Doc& d) { d.importe = "0000000300001"; }, "QVT", {21}},
        {"umbral en QVN", [](Doc& d) { d.importe = "0000000300000"; }, "QVN", {20}},
        {"umbral mas un centimo en QVN", [](Doc& d) { d.importe = "0000000300001"; }, "QVN", {}},
        {"limite de validacion", [](Doc& d) { d.cod = "4301"; d.importe = "0000000300000"; }, "QVT", {30}},
        {"limite menos un centimo", [](Doc& d) { d.cod = "4301"; d.importe = "0000000299999"; }, "QVT", {}},
        {"cuenta no Corvanta en QV", [](Doc& d) { d.ent = "2100"; d.ofi = "0418"; d.cta = "0200051332"; d.dc = "45"; }, "QVT", {22}},
        {"cuenta Corvanta en OE", [](Doc&) {}, "OET", {23}},
        {"cuenta mala", [](Doc& d) { d.dc = "00"; }, "QVT", {19, 6}},
    };
    // s is reset per case so talones[0] and log hold this case only.
    for (const Caso& c : casos) {
        s = ServiciosFalsos{};
        Doc d;
        c.cambio(d);
        // The footer's sum is the document's own amount padded to 15 digits, so no total error
        // mixes into the rule's errors.
        auto run = Leer({Cabecera(c.tipo), Documento(d), Pie(1, 3, d.importe.rightJustified(15, QLatin1Char('0')))}, c.tipo);
        ASSERT_EQ(s.talones.size(), 1) << c.nombre << "\n" << run.Incidencias().toStdString();
        // A failing rule still stores the document, with state 3.
        EXPECT_EQ(s.talones[0].estado, c.errores.isEmpty() ? 1 : 3) << c.nombre;
        // Each log row as the first number with its message (6 and 19 share one).
        QList<int> vistos;
        // Each log text is mapped to the first rule number from 1 to 33 with that message; two
        // rules with the same text give the lower number, hence 19 is expected as 6 below.
        for (const LogFila& f : s.log)
            for (int n = 1; n <= 33; ++n)
                if (run.MensajeError(n) == f.texto) {
                    vistos << n;
                    break;
                }
        QList<int> esperados;
        for (int n : c.errores) esperados << (n == 19 ? 6 : n);
        EXPECT_EQ(vistos, esperados) << c.nombre << "\n" << run.Incidencias().toStdString();
    }
}

TEST_F(LectorEnvio, DuplicadoYFilasDeLogConNumeroDeEjecucion) {
    // Any non-empty answer makes the document count as already existing.
    s.documentoExistente = QStringLiteral("OTRA");
    Doc d;
    // Blank number and blank checks of both number and code trigger several rules on one document.
    d.num = "";
    d.chkNum = " ";
    d.chkCod = " ";
    auto run = Leer({Cabecera(), Documento(d), Pie(1, 3)});
    EXPECT_TRUE(run.Incidencias().contains(QStringLiteral(
        "Error en el documento nº 1 - Falta el Numero de Talon\r\n"
        "Error en el documento nº 1 - Falta el Check del Numero de Talon\r\n")));
    EXPECT_TRUE(run.Incidencias().contains(
        QStringLiteral("Error en el documento nº 1 - El Número de Documento ya existe para la Entidad.\r\n")));
    ASSERT_EQ(s.log.size(), 4);  // 8, 9, 11, 26 in rule order
    EXPECT_EQ(s.log[0].texto, QStringLiteral("Falta el Numero de Talon"));
    EXPECT_EQ(s.log[3].texto, QStringLiteral("El Número de Documento ya existe para la Entidad."));
    for (const LogFila& f : s.log) {
        // Every row carries the fake's run number 3, the first remittance and the first document.
        EXPECT_EQ(f.orden, 3);
        EXPECT_EQ(f.idTalon, 1);
        EXPECT_EQ(f.idRemesa, 1);
    }
    // The erroneous document is still imported: it counts in both counters.
    EXPECT_EQ(run.contadores.TalonesErroneos, 1);
    EXPECT_EQ(run.contadores.TalonesImportados, 1);
}

TEST_F(LectorEnvio, LectorSecuenciasLineasYTotales) {
    Doc d;
    // A file that starts with a document, a blank line, a short line, a wrong footer.
    auto run = Leer({Documento(d), QString(), QStringLiteral("2056 corta"), Pie(5, 9, QStringLiteral("000000000000001"))});
    // Incidences come in file order: the missing header, the sequence error of a document without
    // header, then one line per bad line, then the three footer checks.
    EXPECT_EQ(run.Incidencias(),
              QStringLiteral("Falta la cabecera, Se grabará la remesa con valores por defecto \r\n"
                             "Error en secuencia \r\n"
                             "La linea 2 es una linea en blanco\r\n"
                             "La linea 3 es una linea incompleta, le faltan datos obligatorios\r\n"
                             "El total de registros de la linea de totales no es correcto\r\n"
                             "El numero de registros 2056 de la linea de totales no es correcto\r\n"
                             "La suma total de importes no es correcta\r\n"));
    // Only the first, complete document is stored; the short line gives none.
    EXPECT_EQ(s.talones.size(), 1);
    // With no header there is no reference to carry.
    EXPECT_TRUE(s.remesas.first().referencia12.isEmpty());
}

TEST_F(LectorEnvio, FicheroVacioYFinalesDeLineaCrOLf) {
    auto vacio = Leer({});
    // An empty file reports only the missing footer, with the leading and trailing blanks kept.
    EXPECT_EQ(vacio.Incidencias(), QStringLiteral(" Falta Linea de Totales "));
    EXPECT_EQ(s.remesas.size(), 1);  // the one flush stores the target
    // A lone CR and a lone LF each end a line as CRLF does.
    for (const char* fin : {"\r", "\n"}) {
        s = ServiciosFalsos{};
        auto run = Leer({Cabecera(), Documento(Doc{}), Pie(1, 3)}, QStringLiteral("QVT"), QLatin1String(fin));
        EXPECT_EQ(run.Incidencias(), QString()) << fin;
        EXPECT_EQ(s.talones.size(), 1);
    }
}


// A file cut inside a record never reads in silence: a record cut before the footer leaves the
// footer missing, and a footer cut before the end of its totals gives totals that do not match.
TEST_F(LectorEnvio, UnFicheroCortadoNuncaSeLeeEnSilencio) {
    Doc d;
    d.ref = QStringLiteral("FACT-1");
    const QString todo = QStringList{Cabecera(), Documento(d),
                                     Linea({{1, QStringLiteral("2556")}, {15, QStringLiteral("CLI1")},
                                            {27, QString::fromUtf8("Muñoz Peña")}}),
                                     Linea({{1, QStringLiteral("3056")}, {27, QStringLiteral("F1")},
                                            {89, QStringLiteral("+")}, {90, QStringLiteral("0000000000725")}}),
                                     Pie(1, 5)}
                             .join(QStringLiteral("\r\n"));
    // The footer is the last 150 characters, with no line end after it; adding 61 reaches the end
    // of the record count (columns 52-61). Every cut below finTotales loses at least that last
    // digit.
    const qsizetype finTotales = todo.size() - 150 + 61;  // the footer's last read position
    // Each cut length gets its own stores and window, so no earlier run hides a missing incidence.
    for (qsizetype corte = 1; corte < finTotales; ++corte) {
        ServiciosFalsos almacen;
        SalidaImportacionMemoria ventana;
        ImportacionEnvio run(almacen, ventana, ctx);
        QByteArray bytes = todo.left(corte).toLatin1();
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        run.LeerImportacion(b, QStringLiteral("REMESA A"), QStringLiteral("QVT"));
        EXPECT_FALSE(run.Incidencias().isEmpty()) << corte;
    }
}
TEST_F(LectorEnvio, BloqueDeOtroTipoSeSaltaEntero) {
    // The QVN block comes before a QVT block while QVT is chosen; only the second block's document
    // is stored.
    auto run = Leer({Cabecera(QStringLiteral("QVN")), Documento(Doc{}), Pie(1, 3), Cabecera(), Documento(Doc{}), Pie(1, 3)});
    EXPECT_EQ(run.Incidencias(),
              QStringLiteral("Error en la remesa Nº 1 No se importará ni la remesa ni sus Documentos por ser de un tipo "
                             "distinto al elegido para la importación\r\n"));
    EXPECT_EQ(s.talones.size(), 1);
    // Within one run the same company and the client are counted as repeated the second time.
    EXPECT_EQ(run.contadores.OrdenantesRepetidos, 0);
    EXPECT_EQ(run.contadores.ClientesRepetidos, 0);
}

TEST_F(LectorEnvio, ReferenciaTrasUnaCabeceraNuevaSeDescarta) {
    const QString ref = Linea({{1, QStringLiteral("3056")}, {27, QStringLiteral("F9")}, {89, QStringLiteral("+")},
                              {90, QStringLiteral("0000000000100")}});
    // The reference follows a header with no document before it; the footer declares no documents
    // and a zero sum.
    auto run = Leer({Cabecera(), Documento(Doc{}), Pie(1, 3), Cabecera(), ref, Pie(0, 3, QStringLiteral("000000000000000"))});
    EXPECT_TRUE(run.Incidencias().contains(QStringLiteral("Error en secuencia \r\n")));
    EXPECT_TRUE(run.Incidencias().contains(
        QStringLiteral("No se pudieron importar las Referencias porque el talon es erroneo\r\n")));
    EXPECT_TRUE(s.referencias.isEmpty());
    // The second header repeats the first one's company; its block has no client, so none is
    // repeated.
    EXPECT_EQ(run.contadores.OrdenantesRepetidos, 1);
    EXPECT_EQ(run.contadores.ClientesRepetidos, 0);
}

TEST_F(LectorEnvio, ReglasDeLaEmpresa) {
    struct Caso {
        QString clave;
        QString cuenta;   // entity+office+account+dc as laid in the header
        bool admin;
        QString linea;    // expected incidence, empty: stored
    };
    // A lowercase key with a hyphen is stored upper-cased without the hyphen. Another company is
    // refused unless the context may administer companies. The last case refuses the header's
    // account.
    const QList<Caso> casos = {
        {"B12345674", "", false, ""},
        {"b-12345674", "", false, ""},
        {"", "", false, "Error en el ordenante nº 1 - Falta el Idordenante \r\n"},
        {"X1", "", false, "Error en el ordenante nº 1 - La Clave del ordenante debe ser un NIF/CIF\r\n"},
        {"A58818501", "", false, "Error en el ordenante nº 1 - La empresa no coincide con la de la sesión\r\n"},
        {"A58818501", "", true, ""},
        {"B12345674", "09990001000123456789", false, "Error en el ordenante nº 1 - Cuenta Incorrecta\r\n"},
    };
    for (const Caso& c : casos) {
        s = ServiciosFalsos{};
        ctx.puedeAdministrarEmpresas = c.admin;
        // The key is padded to the 10 columns the header has before the type at 27.
        QString cab = Cabecera(QStringLiteral("QVT"), c.clave.leftJustified(10, QLatin1Char(' ')));
        // Only whether c.cuenta is empty matters. Characters 45-64 (columns 46-65) are replaced by
        // entity 0999, office 0001, account 7771234567 and DC 00.
        if (!c.cuenta.isEmpty()) cab.replace(45, 20, QStringLiteral("0999") + QStringLiteral("0001") + QStringLiteral("7771234567") + QStringLiteral("00"));
        // Header and footer only: two records, no documents.
        auto run = Leer({cab, Pie(0, 2, QStringLiteral("000000000000000"))});
        EXPECT_EQ(run.Incidencias(), c.linea) << c.clave.toStdString();
        EXPECT_EQ(s.ordenantes.size(), c.linea.isEmpty() ? 1 : 0) << c.clave.toStdString();
        if (c.linea.isEmpty()) EXPECT_EQ(s.ordenantes.at(0).idOrdenante, c.clave.toUpper().remove(QLatin1Char('-')));
        // Even a refused company leaves one remittance stored.
        EXPECT_EQ(s.remesas.size(), 1);  // the remittance is the session company's whatever the header says
    }
}

TEST_F(LectorEnvio, ReglasDelCliente) {
    Doc d;
    // Stored as B12345674: upper-cased, hyphens removed (checked below).
    d.cliente = QStringLiteral("b-1234567-4");
    // Client data: name at 27, phone at 62, mobile at 71, email at 80. The bad phone and email are
    // reported and left empty, while the mobile is kept.
    const QString datos = Linea({{1, QStringLiteral("2556")}, {15, QStringLiteral("x")}, {27, QStringLiteral("ANA")},
                                 {62, QStringLiteral("91-234")}, {71, QStringLiteral("600")},
                                 {80, QStringLiteral("ana@@x.es")}});
    auto run = Leer({Cabecera(), Documento(d), datos, Pie(1, 4)});
    EXPECT_EQ(run.Incidencias(),
              QStringLiteral("Error en el documento nº 1 -  Email del Cliente incorrecto, no se actualizará este campo \r\n"
                             "Error en el documento nº 1 -  Telefono del Cliente incorrecto, no se actualizará este campo \r\n"));
    ASSERT_EQ(s.clientes.size(), 1);
    EXPECT_EQ(s.clientes[0].codCliente, QStringLiteral("B12345674"));
    EXPECT_TRUE(s.clientes[0].email.isEmpty());
    EXPECT_TRUE(s.clientes[0].telefono.isEmpty());
    EXPECT_EQ(s.clientes[0].movil, QStringLiteral("600"));

    // A blank key with an account: refused in the filled test, the document without account.
    s = ServiciosFalsos{};
    d.cliente = QString();
    // A blank client key with an account on the document.
    auto sinClave = Leer({Cabecera(), Documento(d), Pie(1, 3)});
    EXPECT_TRUE(sinClave.Incidencias().startsWith(
        QStringLiteral("Error en el documento nº 1 -  Clave de Cliente incorrecta \r\n")));
    EXPECT_TRUE(s.clientes.isEmpty());
    // The document is still stored, with no client account id.
    EXPECT_EQ(s.talones.at(0).idCuentaCliente.value_or(0), 0);
    // The refused blank key counts both as erroneous and as repeated.
    EXPECT_EQ(sinClave.contadores.ClientesErroneos, 1);
    EXPECT_EQ(sinClave.contadores.ClientesRepetidos, 1);  // the blank key counts as repeated
}

TEST_F(LectorEnvio, RemesaQueNoSePuedeGrabar) {
    s.fallarInsertRemesa = true;
    auto run = Leer({Cabecera(), Documento(Doc{}), Pie(1, 3)});
    EXPECT_TRUE(run.Incidencias().contains(
        QStringLiteral("No se pudieron importar los Talones porque la remesa es erronea\r\n")));
    // With no remittance id there is nowhere to hang documents, so none are stored.
    EXPECT_TRUE(s.talones.isEmpty());
}

TEST_F(LectorEnvio, ImportacionSoloClientes) {
    ImportacionEnvio run(s, salida, ctx);
    Doc d;
    QByteArray bytes;
    // An OEN header, a document for CLI1, client data for CLI2, the footer, then one more document
    // after the footer.
    for (const QString& l : {Cabecera(QStringLiteral("OEN")), Documento(d),
                             Linea({{1, QStringLiteral("2556")}, {15, QStringLiteral("CLI2")}, {27, QStringLiteral("LUIS")}}),
                             Pie(1, 4), Documento(d)})
        bytes += l.toLatin1() + "\r\n";
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    // This reader stores clients only, and no documents.
    run.LeerImportacion_benef(b);
    ASSERT_EQ(s.clientes.size(), 2);  // the client after the last footer is stored too
    // The client-data record's key and name come first; the document after the footer adds CLI1.
    EXPECT_EQ(s.clientes[0].codCliente, QStringLiteral("CLI2"));
    EXPECT_EQ(s.clientes[0].nombre, QStringLiteral("LUIS"));
    EXPECT_EQ(s.clientes[1].codCliente, QStringLiteral("CLI1"));
    EXPECT_EQ(run.Incidencias(), QString());
    EXPECT_EQ(run.contadores.ClientesImportados, 2);
    EXPECT_TRUE(s.talones.isEmpty());
}

// Bytes the file may hold anywhere: high windows-1252 bytes and NUL in fields, digits that are
// not digits, and a line of 50 MB (kept only as far as a record reaches).
TEST_F(LectorEnvio, EntradaDanada) {
    Doc d;
    // Only the last amount digit position is 8A0's letter; the other fields keep the Doc defaults.
    d.importe = QStringLiteral("00000000008A0");  // not a number: the amount reads as 0
    QByteArray bytes = (Cabecera() + QStringLiteral("\r\n")).toLatin1();
    QByteArray doc = Documento(d).toLatin1();
    // A NUL inside the client key field (columns 15-26).
    doc[20] = '\0';
    // A high byte at column 91, inside the reference zone that starts at 84.
    doc[90] = char(0xF1);
    bytes += doc + "\r\n";
    QByteArray larga = Documento(Doc{}).toLatin1();
    // A valid document followed by 50 MB of 'x' and ended by a bare LF; the test expects it read
    // as a normal document.
    larga.append(50 * 1024 * 1024, 'x');
    bytes += larga + "\n";
    bytes += "\r";
    // The footer sums only 840 cents over two documents and five records, so it matches only if
    // the unreadable amount reads as 0.
    bytes += Pie(2, 5).toLatin1();  // no line end after the footer
    ImportacionEnvio run(s, salida, ctx);
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    run.LeerImportacion(b, QStringLiteral("REMESA A"), QStringLiteral("QVT"));
    ASSERT_EQ(s.talones.size(), 2) << run.Incidencias().toStdString();
    EXPECT_EQ(s.talones[0].importeCentimos.value_or(0), 0);
    EXPECT_EQ(s.talones[1].importeCentimos.value_or(0), 840);
    // The footer's sum (8.40) is the block's: the unreadable amount counted as 0.
    EXPECT_EQ(run.Incidencias().toStdString(), "La linea 4 es una linea en blanco\r\n");
}
