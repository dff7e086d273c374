// Cost of the sequential import.
//
// For each N (lines of the user file): a seeded generator writes one header line and then
// documents of two lines each (a detail line with the drawer and its account, and an invoice
// reference line); a fifth of the documents are erroneous (a wrong check digit of the number).
//   * engine with a null store against parse-only: the whole run (recognition, cutting, the
//     records, the group flushes, every rule) storing nothing, against reading the file,
//     recognising every line and cutting all its fields;
//   * import into an encrypted database (a fresh copy of the first-run database) against a
//     bare insert of the same clients, accounts, documents and references in one transaction.
// The cost per line at both sizes shows whether it grows with the file.
//
//   bench_secuencial [N ...]   (default: 10000 100000)
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "seqimport/cImportSecuencial.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {
using Reloj = std::chrono::steady_clock;
double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

const QString kEmpresa = QStringLiteral("B12345674");

const char* kPlantilla =
    "[LINEAS]\r\nH=H,1,1/Cabecera<2>0\\\r\nD=D,1,1/Linea<0>9\\\r\nR=R,1,1/Linea<0>3\\\r\n[CAMPOS]\r\n[H]\r\n"
    "Desc=2,10,ALFANUMERICO,[7-Remesas].Descripcion\r\nFEmi=12,6,FECHA_DDMMAA,[7-Remesas].FEmision\r\n"
    "[D]\r\nCod=2,4,NUMERICO,[8-Talones].CodDoc\r\nCC=6,1,NUMERICO,[8-Talones].CCDoc\r\n"
    "Num=7,7,NUMERICO,[8-Talones].NumDoc\r\nChk=14,1,NUMERICO,[8-Talones].ChkDoc\r\n"
    "Imp=15,10,NUMERICO,[8-Talones].Importe\r\nCli=25,9,ALFANUMERICO,[6-Clientes].IdCliente\r\n"
    "Nom=34,20,ALFANUMERICO,[6-Clientes].Nombre\r\nEnt=54,4,NUMERICO,[9-Cuentas_Cliente].Entidad\r\n"
    "Ofi=58,4,NUMERICO,[9-Cuentas_Cliente].Oficina\r\nDC=62,2,NUMERICO,[9-Cuentas_Cliente].DC\r\n"
    "Cta=64,10,NUMERICO,[9-Cuentas_Cliente].Cuenta\r\n"
    "[R]\r\nNumFact=2,10,ALFANUMERICO,[10-Multireferencia].NumFact\r\nImp=12,10,NUMERICO,[10-Multireferencia].Importe\r\n"
    "Conc=22,22,ALFANUMERICO,[10-Multireferencia].Concepto\r\n";
const char* kOpciones = "Separador Decimal = ,\r\nNumero de decimales = 2\r\n";

struct Doc {
    QString cliente, cuenta, numDoc, chk;
    qint64 importe;
};

QList<Doc> Documentos(int n) {
    QRandomGenerator azar(20261214);
    QList<Doc> docs;
    for (int i = 1; i <= n; ++i) {
        Doc d;
        d.cliente = QStringLiteral("C%1").arg(i);
        const QString numero = QString::number(i).rightJustified(10, QLatin1Char('0'));
        d.cuenta = QStringLiteral("09990002") + CalcularDC(QStringLiteral("09990002"), numero) + numero;
        d.numDoc = QString::number(i).rightJustified(7, QLatin1Char('0'));
        d.chk = Mod7Largo(QStringLiteral("4201") + d.numDoc);
        if (i % 5 == 0) d.chk = QStringLiteral("9");  // erroneous
        d.importe = 100 + azar.bounded(250000);
        docs << d;
    }
    return docs;
}

QString Campo(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }
QString Importe(qint64 c) {
    return (QString::number(c / 100) + QLatin1Char(',') + QString::number(c % 100).rightJustified(2, QLatin1Char('0')))
        .rightJustified(10, QLatin1Char(' '));
}

QByteArray Fichero(const QList<Doc>& docs) {
    QString f = QStringLiteral("H") + Campo(QStringLiteral("DESTINO"), 10) + QStringLiteral("141226\r\n");
    for (const Doc& d : docs) {
        f += QStringLiteral("D4201") + Mod7(QStringLiteral("4201")) + d.numDoc + d.chk + Importe(d.importe) +
             Campo(d.cliente, 9) + Campo(QStringLiteral("Cliente ") + d.cliente, 20) + d.cuenta.left(8) +
             d.cuenta.mid(8, 2) + d.cuenta.mid(10) + QStringLiteral("\r\n");
        f += QStringLiteral("R") + Campo(QStringLiteral("FA-") + d.numDoc, 10) + Importe(d.importe) +
             Campo(QStringLiteral("Concepto de la factura"), 22) + QStringLiteral("\r\n");
    }
    return CodePages::TextoAAnsi(f);
}

// A store that stores nothing.
class ServiciosNulos : public ServiciosImportacion {
public:
    double BuscarRemesa(const QString&, const QString&) override { return 0; }
    double InsertarRemesa(const Remesa&) override { return 1; }
    double ActualizarRemesa(const Remesa& r) override { return r.id; }
    void SumarImporteRemesa(double, qint64) override {}
    void VaciarRemesa(double) override {}
    bool GuardarOrdenante(const Ordenante&, const CuentaOrdenante&) override { return true; }
    bool CuentaCorvantaValida(const QString&, const QString&, const QString&) override { return true; }
    double GuardarCliente(ClienteImportado&) override { return ++m_cuentas; }
    double InsertarTalon(const Talon&) override { return ++m_talones; }
    bool InsertarReferencia(double, const Referencia&) override { return true; }
    void BorrarReferencias(double) override {}
    QString ExisteDocumento(const QString&, const QString&) override { return {}; }
    long SiguienteOrdenLog(const QDate&) override { return 1; }
    void InsertarLog(const QDate&, long, double, double, const QString&) override {}

private:
    double m_cuentas = 0, m_talones = 0;
};

ContextoImportacion Contexto() {
    ContextoImportacion c;
    c.idOrdenanteSesion = kEmpresa;
    c.hoy = QDate(2026, 12, 14);
    c.importeTruncable = 3000;
    c.strImporteTruncable = QStringLiteral("3.000");
    c.strImporteValidacion = QStringLiteral("3000");
    c.familiasValidas = QStringLiteral("42~");
    return c;
}

QString Escribir(const QString& carpeta, const char* nombre, const QByteArray& datos) {
    const QString ruta = QDir(carpeta).filePath(QLatin1String(nombre));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(datos);
    return ruta;
}

[[gnu::noinline]] double SoloLectura(const QString& ruta, const PlantillaMotor& p) {
    const auto t0 = Reloj::now();
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    qint64 cortados = 0;
    for (const QString& linea : CodePages::DividirLineas(CodePages::AnsiATexto(f.readAll()))) {
        for (const LineaMotor& l : p.Lineas) {
            if (Zona(linea, l.Inicio, l.Longitud) != l.Valor) continue;
            for (const CampoMotor& c : p.Campos.value(l.Nombre)) cortados += Zona(linea, c.Inicio, c.Longitud).size();
            break;
        }
    }
    const double t = Segundos(t0);
    if (cortados == 0) std::fprintf(stderr, "nada cortado\n");
    return t;
}

[[gnu::noinline]] double Motor(const QString& ruta, const Secuencial::DefinicionSecuencial& def, ServiciosImportacion& s,
                               const char* que) {
    SalidaImportacionMemoria salida;
    salida.txtRemesa = QStringLiteral("DESTINO");
    const auto t0 = Reloj::now();
    cImportSecuencial motor(s, salida, Contexto());
    motor.ImportacionSecuencial(def, ruta, QStringLiteral("QVT"));
    const double t = Segundos(t0);
    if (salida.contadores.TalonesImportados == 0) std::fprintf(stderr, "%s: nada importado\n", que);
    return t;
}

void BaseNueva(const QString& ruta) {
    QFile::remove(ruta);
    QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), ruta);
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    gobjConexion().openConnection(ruta, gstrPwdBBDD);
    gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false,
                           {kEmpresa, kEmpresa});
}

[[gnu::noinline]] double Bare(const QString& carpeta, const QList<Doc>& docs) {
    BaseNueva(QDir(carpeta).filePath(QStringLiteral("bare.mcr")));
    sqlite3* db = gdbBBDD;
    const auto t0 = Reloj::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo, Importe) VALUES (1, 'B12345674', "
                     "'DESTINO', 'QVT', 0)", nullptr, nullptr, nullptr);
    sqlite3_stmt *cli, *cta, *tal, *ref;
    sqlite3_prepare_v2(db, "INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)", -1, &cli, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)", -1, &cta, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, NumDoc, ChkDoc, "
                           "Estado) VALUES (?, 1, ?, '4201', '1', ?, ?, ?, ?)", -1, &tal, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, 1, ?, "
                           "'Concepto de la factura', ?)", -1, &ref, nullptr);
    int i = 0;
    for (const Doc& d : docs) {
        ++i;
        const QByteArray cliente = d.cliente.toUtf8(), nombre = ("Cliente " + d.cliente).toUtf8(), cuenta = d.cuenta.toUtf8(),
                         num = d.numDoc.toUtf8(), chk = d.chk.toUtf8(), fact = ("FA-" + d.numDoc).toUtf8();
        sqlite3_bind_text(cli, 1, cliente.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(cli, 2, nombre.constData(), -1, SQLITE_STATIC);
        sqlite3_step(cli);
        sqlite3_reset(cli);
        sqlite3_bind_int(cta, 1, i);
        sqlite3_bind_text(cta, 2, cuenta.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(cta, 3, cliente.constData(), -1, SQLITE_STATIC);
        sqlite3_step(cta);
        sqlite3_reset(cta);
        sqlite3_bind_int(tal, 1, i);
        sqlite3_bind_int(tal, 2, i);
        sqlite3_bind_double(tal, 3, double(d.importe) / 100);
        sqlite3_bind_text(tal, 4, num.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(tal, 5, chk.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int(tal, 6, i % 5 == 0 ? 3 : 1);
        sqlite3_step(tal);
        sqlite3_reset(tal);
        sqlite3_bind_int(ref, 1, i);
        sqlite3_bind_text(ref, 2, fact.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_double(ref, 3, double(d.importe) / 100);
        sqlite3_step(ref);
        sqlite3_reset(ref);
    }
    for (sqlite3_stmt* s : {cli, cta, tal, ref}) sqlite3_finalize(s);
    sqlite3_exec(db, "UPDATE Remesas SET Importe = 1 WHERE IdRemesa = 1", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = Segundos(t0);
    gobjConexion().closeConnection();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    QTemporaryDir carpeta;
    gstrIdOrdenante = kEmpresa;
    glngIdUsuario = 1;
    const QString plantilla = Escribir(carpeta.path(), "p.sec", kPlantilla);
    const QString opciones = Escribir(carpeta.path(), "p.opc", kOpciones);
    const Secuencial::DefinicionSecuencial def = cImportSecuencial::CargarDefinicion(plantilla, opciones);

    QList<int> tamanos;
    for (int i = 1; i < argc; ++i) tamanos << QByteArray(argv[i]).toInt();
    if (tamanos.isEmpty()) tamanos = {10000, 100000};
    std::printf("%8s %10s %10s %7s %10s %10s %7s %9s\n", "lineas", "motor", "lectura", "ratio", "importar", "bare",
                "ratio", "us/linea");
    for (int n : tamanos) {
        const QList<Doc> docs = Documentos((n - 1) / 2);
        const QString ruta = Escribir(carpeta.path(), "datos.txt", Fichero(docs));
        const double lectura = SoloLectura(ruta, def.Plantilla);
        ServiciosNulos nulos;
        const double motor = Motor(ruta, def, nulos, "motor");
        BaseNueva(carpeta.filePath(QStringLiteral("imp.mcr")));
        ServiciosImportacionBBDD bbdd(kEmpresa, 1);
        const double importar = Motor(ruta, def, bbdd, "importar");
        gobjConexion().closeConnection();
        const double bare = Bare(carpeta.path(), docs);
        std::printf("%8d %9.3fs %9.3fs %6.2fx %9.3fs %9.3fs %6.2fx %9.1f\n", n, motor, lectura, motor / lectura, importar,
                    bare, importar / bare, importar * 1e6 / n);
    }
    return 0;
}
