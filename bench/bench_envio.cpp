// Cost of the send-file generation against a bare join + format + write of the same rows.
//
// For each N: a fresh copy of the first-run database with N active documents in remittances
// of 100, each with its client (name and phone: a 2556 record) and two invoice references.
//   * generation: CExportImport::Exportacion_global over every remittance (layout tables,
//     key normalisation, temporary files renamed at the end, dates and history in one
//     transaction);
//   * bare: one prepared join of documents, accounts, clients and references, each row
//     formatted with snprintf into 150-character lines and written to one file.
//
//   bench_envio [N ...]   (default: 10000 100000)
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "sendfile/CExportImport.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {
using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

void Paso(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Fills the open database with `n` documents; returns the remittance list "1~2~...~".
QString Poblar(int n) {
    sqlite3* db = gdbBBDD;
    Paso(db, "BEGIN");
    Paso(db, "INSERT INTO Ordenantes (Idordenante, Nombre) VALUES ('B12345674', 'EMPRESA')");
    Paso(db, "INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES ('09990001121234567890', 'B12345674', 'ES12')");
    sqlite3_stmt *rem, *cli, *cta, *tal, *ref;
    sqlite3_prepare_v2(db, "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Referencia12, Referencia16, Importe) VALUES (?, 'B12345674', ?, '2026-12-01', 'OET', 'R12', 'R16', 0)", -1, &rem, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Clientes (IdCliente, Nombre, Telefono) VALUES (?, ?, '912345678')", -1, &cli, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, 'ES34')", -1, &cta, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado) VALUES (?, ?, ?, '8201', '3', '2027-01-15', 'N', ?, 'REF', ?, '5', 1)", -1, &tal, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, ?, ?, 'Concepto de la factura', ?)", -1, &ref, nullptr);
    QString lista;
    const int remesas = (n + 99) / 100;
    for (int r = 1; r <= remesas; ++r) {
        const QByteArray d = "Remesa " + QByteArray::number(r);
        sqlite3_bind_int(rem, 1, r);
        sqlite3_bind_text(rem, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(rem);
        sqlite3_reset(rem);
        lista += QString::number(r) + QLatin1Char('~');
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
    return lista;
}

// The bare road: one join, snprintf, one buffered file.
[[gnu::noinline]] long long Desnudo(const QString& ruta) {
    FILE* f = std::fopen(QFile::encodeName(ruta).constData(), "wb");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(gdbBBDD,
                       "SELECT T.IdRemesa, T.IdTalon, C.IdCliente, T.NumDoc, T.ChkDoc, CC.IBAN, CC.Cuenta, T.CodDoc, T.CCDoc,"
                       " T.Importe, T.FecVto, T.IndCobroTimbre, C.Nombre, C.Telefono, M.NumFact, M.Concepto, M.Importe"
                       " FROM Clientes C JOIN Cuentas_Cliente CC ON C.IdCliente = CC.IdCliente"
                       " JOIN Talones T ON CC.IdCuentaCliente = T.IdCuentaCliente"
                       " LEFT JOIN Multireferencia M ON M.IdTalon = T.IdTalon"
                       " WHERE T.Estado = 1 ORDER BY T.IdRemesa, T.IdTalon, M.Posicion",
                       -1, &st, nullptr);
    char linea[512];
    long long filas = 0;
    double talonPrevio = -1;
    auto txt = [&](int c) { const unsigned char* t = sqlite3_column_text(st, c); return t ? reinterpret_cast<const char*>(t) : ""; };
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++filas;
        const double talon = sqlite3_column_double(st, 1);
        if (talon != talonPrevio) {
            talonPrevio = talon;
            const char* cuenta = txt(6);
            std::snprintf(linea, sizeof linea, "2056%-10s%-12s%07d%-1s%-4s%.4s%.4s%.10s%.2s%-4s%-1s%013lld%-6s%-1s%-12s%55s\r\n",
                          "B12345674", txt(2), std::atoi(txt(3)), txt(4), txt(5), cuenta, cuenta + 4, cuenta + 10,
                          cuenta + 8, txt(7), txt(8), (long long)(sqlite3_column_double(st, 9) * 100 + 0.5), "150127",
                          txt(11), txt(14), "");
            std::fputs(linea, f);
            std::snprintf(linea, sizeof linea, "2556%-10s%-12s%-35s%9s%9s%-62s%9s\r\n", "B12345674", txt(2), txt(12),
                          txt(13), "", "", "");
            std::fputs(linea, f);
        }
        const double imp = sqlite3_column_double(st, 16);
        std::snprintf(linea, sizeof linea, "3056%-10s%-12s%-12s%-50s%c%013lld%48s\r\n", "B12345674", txt(2), txt(14), txt(15),
                      imp < 0 ? '-' : '+', (long long)((imp < 0 ? -imp : imp) * 100 + 0.5), "");
        std::fputs(linea, f);
    }
    sqlite3_finalize(st);
    std::fclose(f);
    return filas;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i) tamanos << QByteArray(argv[i]).toInt();
    if (tamanos.isEmpty()) tamanos = {10000, 100000};

    std::printf("%10s %14s %14s %8s %16s\n", "documentos", "generacion s", "desnudo s", "razon", "us/documento");
    for (int n : tamanos) {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("bench.mcr"));
        QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), db);
        QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        gobjConexion().openConnection(db, gstrPwdBBDD);
        const QString lista = Poblar(n);
        QDir().mkpath(dir.filePath(QStringLiteral("exp")));
        QDir().mkpath(dir.filePath(QStringLiteral("hist")));

        auto t0 = Reloj::now();
        Desnudo(dir.filePath(QStringLiteral("desnudo.csb")));
        const double desnudo = Segundos(t0);

        AjustesEnvio a;
        a.rutaExportacion = dir.filePath(QStringLiteral("exp/"));
        a.rutaHistorico = dir.filePath(QStringLiteral("hist/"));
        t0 = Reloj::now();
        CExportImport exp(a);
        const auto totales = exp.Exportacion_global({QStringLiteral("B12345674"), QString::fromUtf8("0999·0001·12·1234567890")},
                                                    lista, QDate::currentDate());
        const double generacion = Segundos(t0);
        if (!totales || totales->Talones != n) std::printf("  (la generación no escribió %d documentos)\n", n);

        std::printf("%10d %14.3f %14.3f %8.2f %16.2f\n", n, generacion, desnudo, generacion / desnudo,
                    generacion * 1e6 / n);
        gobjConexion().closeConnection();
    }
    return 0;
}
