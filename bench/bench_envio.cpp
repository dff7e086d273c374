// Cost of the send-file generation against the fairest baseline, on the shared bench harness.
//
// For each N: a copy of the first-run database with N active documents in remittances of 100,
// each with its own client (name and phone: a 2556 record) and two invoice references (one of
// them negative). Each road runs in a process of its own on a fresh copy of that database and
// empty folders, and gives back a digest of both files and of the rows it left.
//   * generacion: CExportImport::Exportacion_global over every remittance, as the export window
//     calls it (the run's key and names committed first, both files under temporary names and
//     synced, the process dates, the history entry with its links and the pending pair in one
//     transaction, the renames, the folders synced, the pair forgotten);
//   * justo: the least work that leaves the same bytes, rows and syncs: one join of every
//     document with its account, client and references read as the engine gives it, each
//     record put together in place in a byte buffer (the one non-ASCII letter of the names
//     mapped to its windows-1252 byte), both files written under temporary names with their
//     CRC-32 and synced, and the same three commits (the run's key; dates, history, links and
//     pending pair; the pair forgotten) around the renames and folder syncs. The keys of this
//     data need no normalising, so it does none.
//
//   bench_envio [--repeticiones R] [N ...]   (default: 10000 100000)
//   bench_envio --preparar N <folder>        (then --camino generacion|justo N <folder>, for a profiler)
#include "Banco.h"

#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "sendfile/CExportImport.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {
using Reloj = std::chrono::steady_clock;

const QDate kHoy(2026, 12, 14);
const QDate kProceso(2026, 12, 15);

QString Base(const QString& dir) { return dir + QStringLiteral("/base.mcr"); }
QString Trabajo(const QString& dir) { return dir + QStringLiteral("/trabajo.mcr"); }
QString Exp(const QString& dir) { return dir + QStringLiteral("/exp/"); }
QString Hist(const QString& dir) { return dir + QStringLiteral("/hist/"); }
int Remesas(long n) { return int((n + 99) / 100); }

void Paso(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The prepared database: `n` documents.
void Preparar(long n, const QString& dir) {
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), Base(dir));
    QFile(Base(dir)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    gobjConexion().openConnection(Base(dir), gstrPwdBBDD);
    sqlite3* db = gdbBBDD;
    Paso(db, "BEGIN");
    Paso(db, "INSERT INTO Ordenantes (Idordenante, Nombre) VALUES ('B12345674', 'EMPRESA')");
    Paso(db, "INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES ('09990001121234567890', 'B12345674', 'ES12')");
    Paso(db, "INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (1, 'B12345674', '09990001121234567890')");
    sqlite3_stmt *rem, *cli, *cta, *tal, *ref;
    sqlite3_prepare_v2(db, "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Referencia12, Referencia16, Importe) VALUES (?, 'B12345674', ?, '2026-12-01', 'OET', 'R12', 'R16', 0)", -1, &rem, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Clientes (IdCliente, Nombre, Telefono) VALUES (?, ?, '912345678')", -1, &cli, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, 'ES34')", -1, &cta, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado) VALUES (?, ?, ?, '8201', '3', '2027-01-15', 'N', ?, 'REF', ?, '5', 1)", -1, &tal, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, ?, ?, 'Concepto de la factura', ?)", -1, &ref, nullptr);
    for (int r = 1; r <= Remesas(n); ++r) {
        const QByteArray d = "Remesa " + QByteArray::number(r);
        sqlite3_bind_int(rem, 1, r);
        sqlite3_bind_text(rem, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(rem);
        sqlite3_reset(rem);
    }
    for (int i = 1; i <= n; ++i) {
        const QByteArray id = "C" + QByteArray::number(i);
        const QByteArray nombre = "Cliente número " + QByteArray::number(i);
        char cuenta[21];
        std::snprintf(cuenta, sizeof cuenta, "0011123456%010d", i);
        sqlite3_bind_text(cli, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(cli, 2, nombre.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(cli);
        sqlite3_reset(cli);
        sqlite3_bind_int(cta, 1, i);
        sqlite3_bind_text(cta, 2, cuenta, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(cta, 3, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(cta);
        sqlite3_reset(cta);
        const QByteArray num = QByteArray::number(i % 10000000);
        sqlite3_bind_int(tal, 1, i);
        sqlite3_bind_int(tal, 2, (i - 1) / 100 + 1);
        sqlite3_bind_int(tal, 3, i);
        sqlite3_bind_double(tal, 4, 10 + (i % 5000) / 100.0);
        sqlite3_bind_text(tal, 5, num.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(tal);
        sqlite3_reset(tal);
        for (int p = 1; p <= 2; ++p) {
            const QByteArray fact = "F" + QByteArray::number(i) + "-" + QByteArray::number(p);
            sqlite3_bind_int(ref, 1, i);
            sqlite3_bind_int(ref, 2, p);
            sqlite3_bind_text(ref, 3, fact.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ref, 4, p == 1 ? 5.0 : -1.25);
            sqlite3_step(ref);
            sqlite3_reset(ref);
        }
    }
    for (sqlite3_stmt* s : {rem, cli, cta, tal, ref}) sqlite3_finalize(s);
    Paso(db, "COMMIT");
    gobjConexion().closeConnection();
}

// A fresh copy of the prepared database, opened, and empty folders (not timed).
void Empezar(const QString& dir) {
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    QFile::remove(Trabajo(dir));
    QFile::copy(Base(dir), Trabajo(dir));
    QFile(Trabajo(dir)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The copy on the disk before the road starts: its syncs are not to wait for it.
    const int fd = ::open(QFile::encodeName(Trabajo(dir)).constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
    for (const QString& c : {Exp(dir), Hist(dir)}) {
        QDir(c).removeRecursively();
        QDir().mkpath(c);
    }
    gobjConexion().openConnection(Trabajo(dir), gstrPwdBBDD);
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the road left: both folders' files (names and bytes, read in pieces) and the rows of
// the run.
Banco::Resultado Terminar(const QString& dir, double segundos) {
    QCryptographicHash huella(QCryptographicHash::Sha1);
    for (const QString& c : {Exp(dir), Hist(dir)})
        for (const QString& f : QDir(c).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            huella.addData(f.toUtf8() + '\n');
            QFile fichero(c + f);
            if (!fichero.open(QIODevice::ReadOnly)) continue;
            while (!fichero.atEnd()) huella.addData(fichero.read(1 << 20));
        }
    for (const char* sql : {"SELECT IdRemesa, FEmision FROM Remesas ORDER BY IdRemesa",
                            "SELECT IdHistorico, FechaGeneracion, Descripcion FROM Historicos",
                            "SELECT IdRemesa, IdHistorico FROM Remesas_Historico ORDER BY IdRemesa",
                            "SELECT COUNT(*) FROM EnviosPendientes", "SELECT COUNT(*) FROM EnviosEnCurso"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(gdbBBDD, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                huella.addData(QByteArray(t ? reinterpret_cast<const char*>(t) : "~") + '|');
            }
        sqlite3_finalize(st);
    }
    gobjConexion().closeConnection();
    return {segundos, huella.result().toHex().left(16)};
}

double Desde(Reloj::time_point t0) { return std::chrono::duration<double>(Reloj::now() - t0).count(); }

Banco::Resultado Generacion(long n, const QString& dir) {
    Empezar(dir);
    QList<double> ids;
    for (int r = 1; r <= Remesas(n); ++r) ids << r;
    AjustesEnvio a;
    a.rutaExportacion = Exp(dir);
    a.rutaHistorico = Hist(dir);
    a.hoy = [] { return kHoy; };
    const auto t0 = Reloj::now();
    CExportImport exp(a);
    const auto totales =
        exp.Exportacion_global({QStringLiteral("B12345674"), QString::fromUtf8("0999·0001·12·1234567890"), 1}, ids, kProceso);
    const double s = Desde(t0);
    if (!totales || totales->Talones != n) std::fprintf(stderr, "la generación no escribió %ld documentos\n", n);
    return Terminar(dir, s);
}

// ---- the baseline --------------------------------------------------------------------------

struct Sentencia {
    sqlite3_stmt* st = nullptr;
    explicit Sentencia(const char* sql) { sqlite3_prepare_v2(gdbBBDD, sql, -1, &st, nullptr); }
    ~Sentencia() { sqlite3_finalize(st); }
    const char* Texto(int c) const {
        const unsigned char* t = sqlite3_column_text(st, c);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    int Bytes(int c) const { return sqlite3_column_bytes(st, c); }
};

// One record of 150 bytes and CR LF, filled field by field at its positions.
struct Registro {
    char b[152];
    explicit Registro(const char* codigo) {
        std::memset(b, ' ', 150);
        std::memcpy(b, codigo, 4);
        b[150] = '\r';
        b[151] = '\n';
    }
    // Text left-aligned (UTF-8 in: a two-byte Latin letter becomes its windows-1252 byte).
    void Izq(int inicio, const char* s, int n) {
        char* p = b + inicio - 1;
        for (int i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == 0xC3 && i + 1 < n) *p++ = char(0x40 + static_cast<unsigned char>(s[++i]));
            else *p++ = char(c);
        }
    }
    void Der(int inicio, int ancho, const char* s, int n) { std::memcpy(b + inicio - 1 + ancho - n, s, size_t(n)); }
    void Ceros(int inicio, int ancho, long long v) {
        for (char* p = b + inicio - 1 + ancho - 1; ancho-- > 0; --p, v /= 10) *p = char('0' + v % 10);
    }
};

struct Salida {
    int fd[2];
    QByteArray bufer;
    quint32 crc = quint32(crc32(0, nullptr, 0));
    qint64 longitud = 0;
    void Poner(const Registro& r) {
        bufer.append(r.b, 152);
        if (bufer.size() >= 256 * 1024) Volcar();
    }
    void Volcar() {
        for (int f : fd) (void)!::write(f, bufer.constData(), size_t(bufer.size()));
        crc = quint32(crc32(crc, reinterpret_cast<const Bytef*>(bufer.constData()), uInt(bufer.size())));
        longitud += bufer.size();
        bufer.resize(0);  // keeps its room (clear() gives it back, and every chunk grows from empty)
    }
};

void SincronizarCarpeta(const QString& c) {
    const int fd = ::open(QFile::encodeName(c).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(fd);
    ::close(fd);
}

Banco::Resultado Justo(long n, const QString& dir) {
    Empezar(dir);
    const int remesas = Remesas(n);
    const QByteArray envio = QFile::encodeName(Exp(dir) + QStringLiteral("141226.csb"));
    const QByteArray copia = QFile::encodeName(Hist(dir) + QStringLiteral("hist141226.csb"));
    const QByteArray tmpEnvio = QFile::encodeName(Exp(dir) + QStringLiteral(".141226.csb.0000000000000001.tmp"));
    const QByteArray tmpCopia = QFile::encodeName(Hist(dir) + QStringLiteral(".hist141226.csb.0000000000000001.tmp"));
    const auto t0 = Reloj::now();
    sqlite3* db = gdbBBDD;

    // The run's key and names, committed first.
    Paso(db, "BEGIN IMMEDIATE");
    {
        Sentencia s("INSERT INTO EnviosEnCurso (Clave, RutaEnvio, RutaHistorico) VALUES ('0000000000000001', ?, ?)");
        sqlite3_bind_text(s.st, 1, envio.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s.st, 2, copia.constData(), -1, SQLITE_STATIC);
        sqlite3_step(s.st);
    }
    Paso(db, "COMMIT");
    Paso(db, "BEGIN IMMEDIATE");

    Salida salida;
    salida.fd[0] = ::open(tmpEnvio.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    salida.fd[1] = ::open(tmpCopia.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    salida.bufer.reserve(256 * 1024 + 1024);
    Registro cabecera("1056");
    {
        Sentencia o("SELECT CO.IBAN, CO.IdCuenta FROM Ordenantes O JOIN Cuentas_Ordenantes CO ON CO.IdOrdenante = O.Idordenante");
        sqlite3_step(o.st);
        const char* cuenta = o.Texto(1);
        cabecera.Izq(5, "B12345674", 9);
        cabecera.Izq(30, "141226151226", 12);
        cabecera.Izq(42, o.Texto(0), o.Bytes(0));
        cabecera.Izq(46, cuenta, 8);
        cabecera.Izq(54, cuenta + 10, 10);
        cabecera.Izq(64, cuenta + 8, 2);
    }
    {
    Sentencia rem("SELECT IdRemesa, IdTipo, Referencia12, Referencia16 FROM Remesas ORDER BY IdRemesa");
    Sentencia doc("SELECT T.IdRemesa, T.IdTalon, C.IdCliente, T.NumDoc, T.ChkDoc, CC.IBAN, CC.Cuenta, T.CodDoc, T.CCDoc,"
                  " T.Importe, T.FecVto, T.IndCobroTimbre, C.Nombre, C.Telefono, M.NumFact, M.Concepto, M.Importe"
                  // The documents in the order of their remittance's index, each joined once. The
                  // rowid tells the engine that the index gives each document once, so the
                  // references come by position from theirs, without a sort.
                  " FROM Talones T CROSS JOIN Cuentas_Cliente CC ON CC.IdCuentaCliente = T.IdCuentaCliente"
                  " CROSS JOIN Clientes C ON C.IdCliente = CC.IdCliente LEFT JOIN Multireferencia M ON M.IdTalon = T.IdTalon"
                  " WHERE T.Estado = 1 ORDER BY T.IdRemesa, T.IdTalon, T.rowid, M.Posicion");
    bool hayDoc = sqlite3_step(doc.st) == SQLITE_ROW;
    while (sqlite3_step(rem.st) == SQLITE_ROW) {
        const long long idRemesa = sqlite3_column_int64(rem.st, 0);
        Registro r = cabecera;
        r.Izq(27, rem.Texto(1), rem.Bytes(1));
        r.Izq(66, rem.Texto(2), rem.Bytes(2));
        r.Izq(78, rem.Texto(3), rem.Bytes(3));
        salida.Poner(r);
        long long suma = 0, docs = 0, registros = 1;
        while (hayDoc && sqlite3_column_int64(doc.st, 0) == idRemesa) {
            const double talon = sqlite3_column_double(doc.st, 1);
            const long long importe = llround(sqlite3_column_double(doc.st, 9) * 100);
            Registro d("2056"), c("2556");
            for (Registro* x : {&d, &c}) {
                x->Izq(5, "B12345674", 9);
                x->Izq(15, doc.Texto(2), doc.Bytes(2));
            }
            std::memset(d.b + 26, '0', 7);  // the number over zeros
            d.Der(27, 7, doc.Texto(3), doc.Bytes(3));
            d.Izq(34, doc.Texto(4), doc.Bytes(4));
            d.Izq(35, doc.Texto(5), doc.Bytes(5));
            const char* cuenta = doc.Texto(6);
            d.Izq(39, cuenta, 8);
            d.Izq(47, cuenta + 10, 10);
            d.Izq(57, cuenta + 8, 2);
            d.Izq(59, doc.Texto(7), doc.Bytes(7));
            d.Izq(63, doc.Texto(8), doc.Bytes(8));
            d.Ceros(64, 13, importe);
            const char* vto = doc.Texto(10);  // yyyy-mm-dd
            const char fecha[6] = {vto[8], vto[9], vto[5], vto[6], vto[2], vto[3]};
            d.Izq(77, fecha, 6);
            d.Izq(83, doc.Texto(11), doc.Bytes(11));
            d.Izq(84, doc.Texto(14), doc.Bytes(14));  // the first reference's invoice
            c.Izq(27, doc.Texto(12), doc.Bytes(12));
            c.Der(62, 9, doc.Texto(13), doc.Bytes(13));
            salida.Poner(d);
            salida.Poner(c);
            registros += 2;
            suma += importe;
            ++docs;
            do {
                Registro m("3056");
                m.Izq(5, "B12345674", 9);
                m.Izq(15, doc.Texto(2), doc.Bytes(2));
                m.Izq(27, doc.Texto(14), doc.Bytes(14));
                m.Izq(39, doc.Texto(15), doc.Bytes(15));
                const long long centimos = llround(sqlite3_column_double(doc.st, 16) * 100);
                m.b[88] = centimos < 0 ? '-' : '+';
                m.Ceros(90, 13, centimos < 0 ? -centimos : centimos);
                salida.Poner(m);
                ++registros;
                hayDoc = sqlite3_step(doc.st) == SQLITE_ROW;
            } while (hayDoc && sqlite3_column_double(doc.st, 1) == talon);
        }
        Registro pie("4056");
        pie.Izq(5, "B12345674", 9);
        pie.Ceros(27, 15, suma);
        pie.Ceros(42, 10, docs);
        pie.Ceros(52, 10, registros + 1);
        salida.Poner(pie);
    }
    }
    salida.Volcar();
    for (int f : salida.fd) {
        ::fsync(f);
        ::close(f);
    }

    // Dates, history entry and links, the pending pair: one commit.
    {
        Sentencia fecha("UPDATE Remesas SET FEmision = '2026-12-15' WHERE IdRemesa = ?");
        for (int r = 1; r <= remesas; ++r) {
            sqlite3_bind_double(fecha.st, 1, r);
            sqlite3_step(fecha.st);
            sqlite3_reset(fecha.st);
        }
        Sentencia h("INSERT INTO Historicos (IdHistorico, FechaGeneracion, Descripcion) VALUES (1.0, '2026-12-14', ?)");
        sqlite3_bind_text(h.st, 1, copia.constData(), -1, SQLITE_STATIC);
        sqlite3_step(h.st);
        Sentencia enlace("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (?, 1.0)");
        for (int r = 1; r <= remesas; ++r) {
            sqlite3_bind_double(enlace.st, 1, r);
            sqlite3_step(enlace.st);
            sqlite3_reset(enlace.st);
        }
        Sentencia par("INSERT INTO EnviosPendientes (IdHistorico, RutaEnvio, RutaHistorico, Longitud, CRC, Clave) VALUES "
                      "(1.0, ?, ?, ?, ?, '0000000000000001')");
        sqlite3_bind_text(par.st, 1, envio.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(par.st, 2, copia.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_double(par.st, 3, double(salida.longitud));
        sqlite3_bind_double(par.st, 4, double(salida.crc));
        sqlite3_step(par.st);
        Paso(db, "DELETE FROM EnviosEnCurso");
    }
    Paso(db, "COMMIT");
    // Both under their names, the folders synced, the pair forgotten.
    Paso(db, "BEGIN IMMEDIATE");
    ::rename(tmpEnvio.constData(), envio.constData());
    ::rename(tmpCopia.constData(), copia.constData());
    SincronizarCarpeta(Exp(dir));
    SincronizarCarpeta(Hist(dir));
    Paso(db, "DELETE FROM EnviosPendientes");
    Paso(db, "COMMIT");
    return Terminar(dir, Desde(t0));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // For a profiler: the inputs of one size into a folder, then `--camino <road> <N> <folder>`.
    if (argc == 4 && std::strcmp(argv[1], "--preparar") == 0) {
        Preparar(std::atol(argv[2]), QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    Banco::Bench b;
    b.titulo = "send-file generation";
    b.unidad = "documentos";
    b.tamanos = {10000, 100000};
    b.repeticiones = 5;
    b.preparar = Preparar;
    b.caminos = {{"generacion", Generacion}, {"justo", Justo}};
    return Banco::Principal(argc, argv, b);
}
