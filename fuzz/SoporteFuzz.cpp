#include "SoporteFuzz.h"

#include "app/Globals.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
struct Entorno {
    int argc = 1;
    char nombre[8] = "fuzz";
    char* argv[2] = {nombre, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir carpeta;
    TestDb db;
    Entorno() {
        const QString registro = carpeta.filePath(QStringLiteral("registro.reg"));
        const QString ini = carpeta.filePath(QStringLiteral("ventalio.ini"));
        QFile r(registro);
        if (r.open(QIODevice::WriteOnly))
            r.write(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ventalio]\r\n\"PathINI\"=\"%1\"\r\n").arg(ini).toUtf8());
        QFile i(ini);
        if (i.open(QIODevice::WriteOnly)) i.write("[Datos Ventalio]\r\n");
        qputenv("VENTALIO_REGISTRY", registro.toLocal8Bit());
        // Valid account prefixes, so that account checks run as in an installation.
        gstrFicheroCuentas = carpeta.filePath(QStringLiteral("CuentasValidas.ini"));
        QFile c(gstrFicheroCuentas);
        if (c.open(QIODevice::WriteOnly)) c.write("[CUENTAS VALIDAS]\r\nPrefijo1=012\r\nPrefijo2=345\r\nPrefijo3=999\r\n");
    }
};
Entorno* g_entorno = nullptr;
}  // namespace

void PrepararFuzz() {
    if (g_entorno) return;
    g_entorno = new Entorno;  // lives for the whole run
    // The runs commit as the program does; a fuzz run needs no commit on the disk, and goes
    // many times faster without waiting for it.
    Sqlc::Exec(gdbBBDD, QStringLiteral("PRAGMA synchronous = OFF"));
}

QString CarpetaFuzz() { return g_entorno->carpeta.path(); }

QString EscribirEntrada(const QByteArray& datos, const QString& nombre) {
    const QString ruta = QDir(CarpetaFuzz()).filePath(nombre);
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(datos);
    return ruta;
}

namespace {
// The tables an import writes, children after parents.
const char* const kTablasImportacion[] = {"Remesas", "Talones", "Multireferencia", "LogImportaciones", "Clientes",
                                          "Cuentas_Cliente", "Ordenantes", "Cuentas_Ordenantes", "ordenantes_Usuarios",
                                          "Cuentas_ordenantes_Usuarios"};

QList<QList<QVariantList>> FilasImportacion() {
    QList<QList<QVariantList>> tablas;
    for (const char* t : kTablasImportacion) {
        QList<QVariantList> filas;
        ParaCadaFila(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)), {}, [&](cRecordset& rs) {
            QVariantList fila;
            for (int i = 0; i < rs.FieldCount(); ++i) fila << rs.Field(i);
            filas << fila;
        });
        tablas << filas;
    }
    return tablas;
}

const QList<QList<QVariantList>>& FilasIniciales() {
    static const QList<QList<QVariantList>> iniciales = FilasImportacion();
    return iniciales;
}
}  // namespace

bool TablasImportacionIntactas() { return FilasImportacion() == FilasIniciales(); }

void RestaurarTablasImportacion() {
    const QList<QList<QVariantList>>& iniciales = FilasIniciales();
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    for (int i = 0; i < iniciales.size(); ++i) {
        const QString tabla = QLatin1String(kTablasImportacion[i]);
        c.Execute(QStringLiteral("DELETE FROM %1").arg(tabla), false);
        for (const QVariantList& fila : iniciales[i]) {
            QStringList marcas;
            for (int k = 0; k < fila.size(); ++k) marcas << QStringLiteral("?");
            c.Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabla, marcas.join(QLatin1Char(','))), false, fila);
        }
    }
    t.Commit();
}
