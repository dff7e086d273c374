// Cost of the sequential import against the least work that leaves the same database.
//
// For each N (lines of the user file): a seeded generator writes one header line and then
// documents of two lines each (a detail line with the drawer and its account, and an invoice
// reference line); a fifth of the documents are erroneous (a wrong check digit of the
// number). The file is imported through a template into a copy of a prepared database (the
// first-run database with the company):
//   * nuestro: cImportSecuencial::ImportacionSecuencial as the run dialog runs it (line
//     recognition, field cutting, the records, the group flushes, every rule, the client
//     upsert, the duplicate search, the keys, the err file), one transaction, with the run
//     window itself (frmImportar, not shown) as its output: its incidences box takes and keeps
//     the incidences as the run hands them over;
//   * justo: the least work giving the same rows and the same err file: the file read with
//     read(2) in 1 MB blocks, each line's kind from its first byte and its fields cut at the
//     template's positions, the number's check digit computed, and per document one insert
//     each of the client, its account, the document and its reference, prepared once, with
//     keys counted from the highest keys given (the program's key rule) read once; the
//     remittance inserted once with its amount; the err file streamed beside the input and
//     synced before the one commit.
// Each road runs in a process of its own (bench/Banco.h) and must leave the same digest of
// every row of the tables an import writes, ids included, and of its err file.
//
//   bench_secuencial [--repeticiones R] [N ...]   (default: 10000 100000)
//   bench_secuencial --preparar N <folder>        (then --camino nuestro|justo N <folder>, for a profiler)
//   bench_secuencial --ver N                      (the run window after a run of N lines, on a display)
#include "BancoImportacion.h"

#include "app/Arranque.h"
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "seqimport/cImportSecuencial.h"
#include "seqimport/frmImportar.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {
using namespace BancoImportacion;

const QString kEmpresa = QStringLiteral("B12345674");
const QDate kHoy(2026, 12, 14);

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

QString Ruta(const QString& dir, const char* nombre) { return QDir(dir).filePath(QLatin1String(nombre)); }

QString Relleno(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }
QString Importe(qint64 c) {
    return (QString::number(c / 100) + QLatin1Char(',') + QString::number(c % 100).rightJustified(2, QLatin1Char('0')))
        .rightJustified(10, QLatin1Char(' '));
}

// The user file of `lineas` lines: a header, then (lineas - 1) / 2 documents.
void EscribirDatos(const QString& ruta, long lineas) {
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    QRandomGenerator azar(20261214);
    f.write(CodePages::TextoAAnsi(QStringLiteral("H") + Relleno(QStringLiteral("DESTINO"), 10) + QStringLiteral("141226\r\n")));
    const QString codigo = QStringLiteral("4201") + Mod7(QStringLiteral("4201"));
    for (long i = 1; i <= (lineas - 1) / 2; ++i) {
        const QString cliente = QStringLiteral("C%1").arg(i);
        const QString numero = QString::number(i).rightJustified(10, QLatin1Char('0'));
        const QString cuenta = QStringLiteral("09990002") + CalcularDC(QStringLiteral("09990002"), numero) + numero;
        const QString numDoc = QString::number(i).rightJustified(7, QLatin1Char('0'));
        const QString chk = i % 5 == 0 ? QStringLiteral("9") : Mod7Largo(QStringLiteral("4201") + numDoc);  // a fifth erroneous
        const qint64 importe = 100 + azar.bounded(250000);
        const QString lineasDoc = QStringLiteral("D") + codigo + numDoc + chk + Importe(importe) + Relleno(cliente, 9) +
                                  Relleno(QStringLiteral("Cliente ") + cliente, 20) + cuenta.left(8) + cuenta.mid(8, 2) +
                                  cuenta.mid(10) + QStringLiteral("\r\nR") + Relleno(QStringLiteral("FA-") + numDoc, 10) +
                                  Importe(importe) + Relleno(QStringLiteral("Concepto de la factura"), 22) +
                                  QStringLiteral("\r\n");
        f.write(CodePages::TextoAAnsi(lineasDoc));
    }
}

void PrepararEntradas(long n, const QString& dir) {
    auto escribir = [&](const char* nombre, const QByteArray& datos) {
        QFile f(Ruta(dir, nombre));
        f.open(QIODevice::WriteOnly);
        f.write(datos);
    };
    escribir("p.sec", kPlantilla);
    escribir("p.opc", kOpciones);
    EscribirDatos(Ruta(dir, "datos.txt"), n);
    BasePreparada(dir, "base.mcr", [](cConexion& c) {
        c.Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false, {kEmpresa, kEmpresa});
    });
}

// The run's questions answered "No" (the target remittance is empty anyway), and any other
// box told on the standard error, for it means the bench went wrong.
class Mensajes final : public MessageService {
public:
    Mensajes() { Install(this); }
    ~Mensajes() override { Install(nullptr); }
    MsgAnswer Show(const MsgRequest& p) override {
        if (p.buttons == MsgButtons::YesNo) return MsgAnswer::No;
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(p.text));
        return MsgAnswer::Ok;
    }
    QString OpenFile(const FileRequest&) override { return {}; }
    QString SaveFile(const FileRequest&) override { return {}; }
};

Banco::Resultado Nuestro(long, const QString& dir, bool ver) {
    gstrIdOrdenante = kEmpresa;
    glngIdUsuario = 1;
    const QString base = Copia(dir, "base.mcr", "nuestro.mcr");
    gobjConexion().openConnection(base, gstrPwdBBDD);
    const Secuencial::DefinicionSecuencial def = cImportSecuencial::CargarDefinicion(Ruta(dir, "p.sec"), Ruta(dir, "p.opc"));
    ContextoImportacion ctx = ContextoBanco(kEmpresa, kHoy);
    ctx.familiasValidas = QStringLiteral("42~");
    ServiciosImportacionBBDD s(kEmpresa, 1);
    Mensajes mensajes;
    // The run window itself is the run's output: its incidences box keeps what it is given.
    ConstruirEtiquetasRemesa(true);
    frmImportar ventana(nullptr, {});
    ventana.txtRemesa->setText(QStringLiteral("DESTINO"));
    const auto t0 = Reloj::now();
    cImportSecuencial motor(s, ventana, ctx);
    motor.ImportacionSecuencial(def, Ruta(dir, "datos.txt"), QStringLiteral("QVT"));
    const double t = Segundos(t0);
    if (ventana.LblTalonesImp->text() == QLatin1String("0")) std::fprintf(stderr, "nada importado\n");
    if (ver) ventana.exec();
    gobjConexion().closeConnection();
    return {t, Huella(base, Ruta(dir, "datos.err"))};
}

// The cents of an amount field "  1688,23".
qint64 Centimos(const std::string& texto) {
    qint64 v = 0;
    for (char c : texto)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return v;
}

// The field as the line holds it (the template's zone, untrimmed), for the texts stored so.
void Zona(const char* l, size_t n, int inicio, int largo, std::string& destino) {
    destino.assign(l + std::min(n, size_t(inicio - 1)), l + std::min(n, size_t(inicio - 1 + largo)));
}

Banco::Resultado Justo(long, const QString& dir) {
    const QString base = Copia(dir, "base.mcr", "justo.mcr");
    sqlite3* db = Sqlc::OpenKeyed(base, gstrPwdBBDD, false);
    const auto t0 = Reloj::now();
    Ejecutar(db, "BEGIN IMMEDIATE");
    double idCuenta = MaximoDado(db, "Cuentas_Cliente", "IdCuentaCliente");
    double idTalon = MaximoDado(db, "Talones", "IdTalon");
    const double remesa = MaximoDado(db, "Remesas", "IdRemesa") + 1;
    sqlite3_stmt* cli = Preparar(db, "INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)");
    sqlite3_stmt* cta = Preparar(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, '')");
    sqlite3_stmt* tal = Preparar(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto,"
                                     " IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado)"
                                     " VALUES (?, ?, ?, ?, ?, NULL, 'N', ?, '', ?, ?, ?)");
    sqlite3_stmt* ref = Preparar(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe)"
                                     " VALUES (?, 1, ?, ?, ?)");
    FicheroErr err(Ruta(dir, "datos.err"));
    err.Escribir("Incidencias\r\n");
    std::string cod, cc, num, chk, cliente, nombre, cuenta, campo, descripcion, emision;
    qint64 suma = 0;
    long documentos = 0;
    Lineas lineas(Ruta(dir, "datos.txt"));
    const char* l = nullptr;
    size_t n = 0;
    while (lineas.Siguiente(l, n)) {
        if (n == 0) continue;
        if (l[0] == 'D') {
            Campo(l, n, 2, 4, cod);
            Campo(l, n, 6, 1, cc);
            Campo(l, n, 7, 7, num);
            Campo(l, n, 14, 1, chk);
            Campo(l, n, 15, 10, campo);
            const qint64 importe = Centimos(campo);
            Campo(l, n, 25, 9, cliente);
            Zona(l, n, 34, 20, nombre);
            cuenta.clear();
            for (const auto& [inicio, largo] : {std::pair{54, 4}, {58, 4}, {62, 2}, {64, 10}}) {
                Campo(l, n, inicio, largo, campo);
                cuenta += campo;
            }
            // The number's check digit: the code and the number as one number, modulo 7.
            qint64 codigoYNumero = 0;
            for (char c : cod + num) codigoYNumero = codigoYNumero * 10 + (c - '0');
            const bool erroneo = chk != std::string(1, char('0' + codigoYNumero % 7));
            ++documentos;
            if (erroneo) {
                err.Escribir("\r\nError en el documento n\xBA ");
                err.Escribir(QByteArray::number(qlonglong(documentos)));
                err.Escribir(" - El d\xEDgito de control del N\xFAmero de documento es incorrecto.");
            }
            Texto(cli, 1, cliente);
            Texto(cli, 2, nombre);
            Paso(db, cli);
            sqlite3_bind_double(cta, 1, ++idCuenta);
            Texto(cta, 2, cuenta);
            Texto(cta, 3, cliente);
            Paso(db, cta);
            sqlite3_bind_double(tal, 1, ++idTalon);
            sqlite3_bind_double(tal, 2, remesa);
            sqlite3_bind_double(tal, 3, idCuenta);
            Texto(tal, 4, cod);
            Texto(tal, 5, cc);
            sqlite3_bind_double(tal, 6, double(importe) / 100);
            Texto(tal, 7, num);
            Texto(tal, 8, chk);
            sqlite3_bind_int(tal, 9, erroneo ? 3 : 1);
            Paso(db, tal);
            suma += importe;
        } else if (l[0] == 'R') {
            std::string fact, concepto;
            Zona(l, n, 2, 10, fact);
            Campo(l, n, 12, 10, campo);
            Zona(l, n, 22, 22, concepto);
            sqlite3_bind_double(ref, 1, idTalon);
            Texto(ref, 2, fact);
            Texto(ref, 3, concepto);
            sqlite3_bind_double(ref, 4, double(Centimos(campo)) / 100);
            Paso(db, ref);
        } else if (l[0] == 'H') {
            Campo(l, n, 2, 10, descripcion);
            Campo(l, n, 12, 6, campo);
            emision = "20" + campo.substr(4, 2) + '-' + campo.substr(2, 2) + '-' + campo.substr(0, 2);
        }
    }
    for (sqlite3_stmt* st : {cli, cta, tal, ref}) sqlite3_finalize(st);
    sqlite3_stmt* st = Preparar(db, "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo,"
                                    " Referencia12, Referencia16, Importe) VALUES (?, 'B12345674', ?, '2026-12-14', ?,"
                                    " 'QVT', '', '', ?)");
    sqlite3_bind_double(st, 1, remesa);
    Texto(st, 2, descripcion);
    Texto(st, 3, emision);
    sqlite3_bind_double(st, 4, double(suma) / 100);
    Paso(db, st);
    sqlite3_finalize(st);
    err.Escribir("\r\n");
    err.Cerrar();
    Ejecutar(db, "COMMIT");
    const double t = Segundos(t0);
    Sqlc::Close(db);
    return {t, Huella(base, Ruta(dir, "datos.err"))};
}

}  // namespace

int main(int argc, char** argv) {
    const bool ver = argc >= 3 && std::strcmp(argv[1], "--ver") == 0;
    if (!ver) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    if (ver) {
        QTemporaryDir dir;
        PrepararEntradas(std::atol(argv[2]), dir.path());
        Nuestro(0, dir.path(), true);
        return 0;
    }
    // For a profiler: the inputs of one size into a folder, then `--camino <road> <N> <folder>`.
    if (argc == 4 && std::strcmp(argv[1], "--preparar") == 0) {
        PrepararEntradas(std::atol(argv[2]), QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    Banco::Bench b;
    b.titulo = "sequential import";
    b.unidad = "lineas";
    b.tamanos = {10000, 100000};
    b.preparar = PrepararEntradas;
    b.caminos = {{"nuestro", [](long n, const QString& dir) { return Nuestro(n, dir, false); }}, {"justo", Justo}};
    return Banco::Principal(argc, argv, b);
}
