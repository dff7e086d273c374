// Cost of the send-file import against the least work that leaves the same database.
//
// For each N: a send file of one block with N documents, each with a client record (2556) and
// two invoice references (3056), the document's own reference replaced by the first of them;
// imported into the empty remittance "DESTINO" of a copy of a prepared database (the
// first-run database with the company, its account and that remittance):
//   * nuestro: ImportacionEnvio::Importacion_global as the import window runs it (the line
//     reader, every rule, the client upsert, the duplicate search, the keys, the import log,
//     the err file), one transaction;
//   * justo: the least work giving the same rows and the same err file: the file read with
//     read(2) in 1 MB blocks, each line's record kind from its first bytes and only the fields
//     stored cut from it, and per document one insert each of the client, its account, the
//     document and its two references, prepared once, with keys counted from the highest
//     keys given (the program's key rule) read once; the company's account, the remittance's
//     header fields and its amount written once; the err file written and synced beside the
//     input before the one commit.
// Each road runs in a process of its own (bench/Banco.h) and must leave the same digest of
// every row of the tables an import writes, ids included, and of its err file.
//
//   bench_importacion [--repeticiones R] [N ...]   (default: 10000 100000)
//   bench_importacion --preparar N <folder>        (then --camino nuestro|justo N <folder>, for a profiler)
#include "BancoImportacion.h"

#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/RegistrosEnvio.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <unistd.h>
#include <vector>

namespace {
using namespace BancoImportacion;

const QString kEmpresa = QStringLiteral("B12345674");
const QDate kHoy(2026, 12, 14);

QString Cuenta(const QString& entOfi, long i) {
    const QString numero = QString::number(i).rightJustified(10, QLatin1Char('0'));
    return entOfi + CalcularDC(entOfi, numero) + numero;
}
const QString kCuentaEmpresa = Cuenta(QStringLiteral("09990001"), 12345678);

QString Ruta(const QString& dir, const char* nombre) { return QDir(dir).filePath(QLatin1String(nombre)); }

// The send file: one QVT block of n documents, written by the generation's record writers.
QByteArray Fichero(long n) {
    const QByteArray empresa = kEmpresa.toUtf8(), cuentaEmpresa = kCuentaEmpresa.toUtf8(),
                     ibanEmpresa = CalcularDCIBAN(kCuentaEmpresa).toUtf8();
    Envio::CabeceraEnvio cabecera;
    cabecera.tipo = "QVT";
    cabecera.fechaGeneracion = cabecera.fechaProceso = kHoy;
    cabecera.iban = ibanEmpresa;
    cabecera.cuenta = cuentaEmpresa;
    QByteArray f;
    Envio::AnadirRegistro1056(f, empresa, cabecera);
    const QByteArray chkCodDoc = Mod7(QStringLiteral("4201")).toUtf8();
    qint64 suma = 0;
    for (long i = 1; i <= n; ++i) {
        const QString cuenta = Cuenta(QStringLiteral("09990002"), i);
        const QString numDoc = QString::number(i).rightJustified(7, QLatin1Char('0'));
        const QByteArray cliente = QByteArray("C") + QByteArray::number(qlonglong(i)), nombre = "Cliente " + cliente,
                         cta = cuenta.toUtf8(), iban = CalcularDCIBAN(cuenta).toUtf8(), num = numDoc.toUtf8(),
                         chkNumDoc = Mod7Largo(QStringLiteral("4201") + numDoc).toUtf8();
        const Envio::DocumentoEnvio d{.codCliente = cliente, .numDoc = num, .chkNumDoc = chkNumDoc, .codDoc = "4201",
                                      .chkCodDoc = chkCodDoc, .refTal = "FA1", .iban = iban, .cuenta = cta,
                                      .importe = 1000 + i % 50000, .nombre = nombre, .telefono = "912345678"};
        Envio::AnadirRegistro2056(f, empresa, d);
        Envio::AnadirRegistro2556(f, empresa, d);
        for (const char* numFact : {"FA1", "FA2"})
            Envio::AnadirRegistro3056(f, empresa, cliente, {numFact, "Concepto de la factura", d.importe / 2});
        suma += d.importe;
    }
    Envio::AnadirRegistro4056(f, empresa, suma, n, qint64(n) * 4 + 2);
    return f;
}

// The settings files the import reads (valid account prefixes, document types).
void Ajustes(const QString& dir) {
    gstrFicheroCuentas = Ruta(dir, "CuentasValidas.ini");
    gstrFicheroTiposDoc = Ruta(dir, "TiposDocumento.ini");
    gstrIdOrdenante = kEmpresa;
    glngIdUsuario = 1;
}

void PrepararEntradas(long n, const QString& dir) {
    auto escribir = [&](const char* nombre, const QByteArray& datos) {
        QFile f(Ruta(dir, nombre));
        f.open(QIODevice::WriteOnly);
        f.write(datos);
    };
    escribir("entrada.csb", Fichero(n));
    escribir("CuentasValidas.ini", "[CUENTAS VALIDAS]\r\nPrefijo1=001\r\nPrefijo2=123\r\n");
    escribir("TiposDocumento.ini", "[TIPOS]\r\nT1=42\r\n[TIPOS VISIBLES]\r\n");
    BasePreparada(dir, "base.mcr", [](cConexion& c) {
        c.Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false, {kEmpresa, kEmpresa});
        c.Execute(QStringLiteral("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante) VALUES (?, ?)"), false,
                  {kCuentaEmpresa, kEmpresa});
        c.Execute(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo, Importe)"
                                 " VALUES (1, ?, 'DESTINO', 'QVT', 0)"),
                  false, {kEmpresa});
    });
}

Banco::Resultado Nuestro(long, const QString& dir) {
    Ajustes(dir);
    const QString base = Copia(dir, "base.mcr", "nuestro.mcr");
    gobjConexion().openConnection(base, gstrPwdBBDD);
    ContextoImportacion ctx = ContextoBanco(kEmpresa, kHoy);
    ImportacionEnvio::CompletarContexto(ctx);
    ServiciosImportacionBBDD s(kEmpresa, 1);
    Salida salida;
    const auto t0 = Reloj::now();
    ImportacionEnvio::Importacion_global(s, salida, ctx, Ruta(dir, "entrada.csb"), QStringLiteral("DESTINO"),
                                         QStringLiteral("QVT"));
    const double t = Segundos(t0);
    if (salida.contadores.TalonesImportados == 0) std::fprintf(stderr, "nada importado:\n%s\n", qPrintable(salida.incidencias));
    gobjConexion().closeConnection();
    return {t, Huella(base, Ruta(dir, "entrada.err"))};
}

// The position of a field of a record table.
const CampoFijo& Pos(std::span<const CampoFijo> tabla, const char* nombre) {
    for (const CampoFijo& c : tabla)
        if (std::strcmp(c.nombre, nombre) == 0) return c;
    std::fprintf(stderr, "sin campo %s\n", nombre);
    std::exit(1);
}

// A ddmmyy field as an ISO date of this century.
std::string FechaIso(const std::string& ddmmaa) {
    if (ddmmaa.size() != 6) return {};
    return "20" + ddmmaa.substr(4, 2) + '-' + ddmmaa.substr(2, 2) + '-' + ddmmaa.substr(0, 2);
}

// Whole cents of a digits field (a leading '-' in `signo` negates them).
qint64 Centimos(const std::string& digitos) {
    qint64 v = 0;
    for (char c : digitos) v = v * 10 + (c - '0');
    return v;
}

Banco::Resultado Justo(long, const QString& dir) {
    const QString base = Copia(dir, "base.mcr", "justo.mcr");
    sqlite3* db = Sqlc::OpenKeyed(base, gstrPwdBBDD, false);
    using namespace Envio;
    const CampoFijo &hTipo = Pos(kRegistro1056, "IdTipo"), &hProceso = Pos(kRegistro1056, "FechaProceso"),
                    &hIban = Pos(kRegistro1056, "IBAN"), &hEnt = Pos(kRegistro1056, "Entidad"),
                    &hOfi = Pos(kRegistro1056, "Oficina"), &hCta = Pos(kRegistro1056, "Cuenta"),
                    &hDc = Pos(kRegistro1056, "DC"), &hR12 = Pos(kRegistro1056, "Referencia12"),
                    &hR16 = Pos(kRegistro1056, "Referencia16"), &hEmp = Pos(kRegistro1056, "IdOrdenante");
    const CampoFijo &dCli = Pos(kRegistro2056, "CodCliente"), &dNum = Pos(kRegistro2056, "NumDoc"),
                    &dChk = Pos(kRegistro2056, "ChkNumDoc"), &dIban = Pos(kRegistro2056, "IBAN"),
                    &dEnt = Pos(kRegistro2056, "Entidad"), &dOfi = Pos(kRegistro2056, "Oficina"),
                    &dCta = Pos(kRegistro2056, "Cuenta"), &dDc = Pos(kRegistro2056, "DC"),
                    &dCod = Pos(kRegistro2056, "CodDoc"), &dCc = Pos(kRegistro2056, "ChkCodDoc"),
                    &dImp = Pos(kRegistro2056, "Importe"), &dRef = Pos(kRegistro2056, "RefTal");
    const CampoFijo &cNom = Pos(kRegistro2556, "Nombre"), &cTel = Pos(kRegistro2556, "Telefono"),
                    &cMov = Pos(kRegistro2556, "Movil"), &cMail = Pos(kRegistro2556, "Email");
    const CampoFijo &rFact = Pos(kRegistro3056, "NumFact"), &rConc = Pos(kRegistro3056, "Concepto"),
                    &rSigno = Pos(kRegistro3056, "Signo"), &rImp = Pos(kRegistro3056, "Importe");

    const auto t0 = Reloj::now();
    Ejecutar(db, "BEGIN IMMEDIATE");
    const double remesa = Valor(db, "SELECT IdRemesa FROM Remesas WHERE Descripcion = 'DESTINO' AND IdTipo = 'QVT'");
    double idCuenta = MaximoDado(db, "Cuentas_Cliente", "IdCuentaCliente");
    double idTalon = MaximoDado(db, "Talones", "IdTalon");
    sqlite3_stmt* cli = Preparar(db, "INSERT INTO Clientes (IdCliente, Nombre, Referencia, Telefono, Movil, Email)"
                                     " VALUES (?, ?, NULL, ?, ?, ?)");
    sqlite3_stmt* cta = Preparar(db, "INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (?, ?, ?, ?)");
    sqlite3_stmt* tal = Preparar(db, "INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto,"
                                     " IndCobroTimbre, Importe, RefTal, NumDoc, ChkDoc, Estado)"
                                     " VALUES (?, ?, ?, ?, ?, NULL, '', ?, ?, ?, ?, 1)");
    sqlite3_stmt* ref = Preparar(db, "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe)"
                                     " VALUES (?, ?, ?, ?, ?)");

    std::string cliente, nombre, telefono, movil, email, cuenta, iban, cod, cc, num, chk, reftal, campo, fact, concepto;
    std::string empresa, cuentaEmpresa, ibanEmpresa, proceso, tipo, ref12, ref16;
    bool documento = false;
    int referencias = 0;
    qint64 suma = 0, importe = 0;
    auto escribirDocumento = [&] {
        if (!documento) return;
        documento = false;
        Texto(cli, 1, cliente);
        Texto(cli, 2, nombre, true);
        Texto(cli, 3, telefono, true);
        Texto(cli, 4, movil, true);
        Texto(cli, 5, email, true);
        Paso(db, cli);
        sqlite3_bind_double(cta, 1, ++idCuenta);
        Texto(cta, 2, cuenta);
        Texto(cta, 3, cliente);
        Texto(cta, 4, iban);
        Paso(db, cta);
        sqlite3_bind_double(tal, 1, idTalon);
        sqlite3_bind_double(tal, 2, remesa);
        sqlite3_bind_double(tal, 3, idCuenta);
        Texto(tal, 4, cod);
        Texto(tal, 5, cc);
        sqlite3_bind_double(tal, 6, double(importe) / 100);
        Texto(tal, 7, reftal);
        Texto(tal, 8, num);
        Texto(tal, 9, chk);
        Paso(db, tal);
        if (referencias == 0 && !reftal.empty()) {  // the document's own reference stands alone
            sqlite3_bind_double(ref, 1, idTalon);
            sqlite3_bind_double(ref, 2, 1);
            Texto(ref, 3, reftal);
            sqlite3_bind_null(ref, 4);
            sqlite3_bind_double(ref, 5, 0);
            Paso(db, ref);
        }
        suma += importe;
    };

    Lineas lineas(Ruta(dir, "entrada.csb"));
    const char* l = nullptr;
    size_t n = 0;
    // The field of the current line at its place in the layout.
    auto Corta = [&](const CampoFijo& c, std::string& destino) { Campo(l, n, c.inicio, c.longitud, destino); };
    while (lineas.Siguiente(l, n)) {
        if (n < 2) continue;
        if (l[0] == '2' && l[1] == '0') {
            escribirDocumento();
            documento = true;
            ++idTalon;
            referencias = 0;
            Corta(dCli, cliente);
            Corta(dNum, num);
            Corta(dChk, chk);
            Corta(dIban, iban);
            cuenta.clear();
            for (const CampoFijo* c : {&dEnt, &dOfi, &dDc, &dCta}) {
                Corta(*c, campo);
                cuenta += campo;
            }
            Corta(dCod, cod);
            Corta(dCc, cc);
            Corta(dImp, campo);
            importe = Centimos(campo);
            Corta(dRef, reftal);
            nombre.clear(), telefono.clear(), movil.clear(), email.clear();
        } else if (l[0] == '2' && l[1] == '5') {
            Corta(cNom, nombre);
            Corta(cTel, telefono);
            Corta(cMov, movil);
            Corta(cMail, email);
        } else if (l[0] == '3' && l[1] == '0') {
            Corta(rFact, fact);
            Corta(rConc, concepto);
            Corta(rSigno, campo);
            const bool negativo = campo == "-";
            Corta(rImp, campo);
            const qint64 c = Centimos(campo);
            sqlite3_bind_double(ref, 1, idTalon);
            sqlite3_bind_double(ref, 2, ++referencias);
            Texto(ref, 3, fact);
            Texto(ref, 4, concepto);
            sqlite3_bind_double(ref, 5, double(negativo ? -c : c) / 100);
            Paso(db, ref);
        } else if (l[0] == '1' && l[1] == '0') {
            Corta(hEmp, empresa);
            Corta(hTipo, tipo);
            Corta(hProceso, campo);
            proceso = FechaIso(campo);
            Corta(hIban, ibanEmpresa);
            cuentaEmpresa.clear();
            for (const CampoFijo* c : {&hEnt, &hOfi, &hDc, &hCta}) {
                Corta(*c, campo);
                cuentaEmpresa += campo;
            }
            Corta(hR12, ref12);
            Corta(hR16, ref16);
        } else if (l[0] == '4' && l[1] == '0') {
            escribirDocumento();
        }
    }
    escribirDocumento();
    for (sqlite3_stmt* st : {cli, cta, tal, ref}) sqlite3_finalize(st);

    // The remittance's header fields and amount, the company's account and the user's links.
    sqlite3_stmt* st = Preparar(db, "UPDATE Remesas SET FEmision = ?, IdTipo = ?, Referencia12 = ?, Referencia16 = ?,"
                                    " Importe = ? WHERE IdRemesa = ?");
    Texto(st, 1, proceso);
    Texto(st, 2, tipo);
    Texto(st, 3, ref12);
    Texto(st, 4, ref16);
    sqlite3_bind_double(st, 5, double(suma) / 100);
    sqlite3_bind_double(st, 6, remesa);
    Paso(db, st);
    sqlite3_finalize(st);
    st = Preparar(db, "UPDATE Cuentas_Ordenantes SET AliasCuenta = '', DescCuenta = '', IBAN = ?"
                      " WHERE IdCuenta = ? AND IdOrdenante = ?");
    Texto(st, 1, ibanEmpresa);
    Texto(st, 2, cuentaEmpresa);
    Texto(st, 3, empresa);
    Paso(db, st);
    sqlite3_finalize(st);
    st = Preparar(db, "INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) VALUES (?, 1)");
    Texto(st, 1, empresa);
    Paso(db, st);
    sqlite3_finalize(st);
    st = Preparar(db, "INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (1, ?, ?)");
    Texto(st, 1, empresa);
    Texto(st, 2, cuentaEmpresa);
    Paso(db, st);
    sqlite3_finalize(st);

    FicheroErr err(Ruta(dir, "entrada.err"));
    err.Escribir("** COMENZANDO LA IMPORTACI\xD3N **\r\n\r\n\r\n\r\n** IMPORTACI\xD3N FINALIZADA **\r\n\r\n");
    err.Cerrar();
    Ejecutar(db, "COMMIT");
    const double t = Segundos(t0);
    Sqlc::Close(db);
    return {t, Huella(base, Ruta(dir, "entrada.err"))};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    // For a profiler: the inputs of one size into a folder, then `--camino <road> <N> <folder>`.
    if (argc == 4 && std::strcmp(argv[1], "--preparar") == 0) {
        PrepararEntradas(std::atol(argv[2]), QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    Banco::Bench b;
    b.titulo = "send-file import";
    b.unidad = "documentos";
    b.tamanos = {10000, 100000};
    b.preparar = PrepararEntradas;
    b.caminos = {{"nuestro", Nuestro}, {"justo", Justo}};
    return Banco::Principal(argc, argv, b);
}
