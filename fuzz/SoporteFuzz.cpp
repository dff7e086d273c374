#include "SoporteFuzz.h"

#include "app/Globals.h"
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
    if (!g_entorno) g_entorno = new Entorno;  // lives for the whole run
}

QString CarpetaFuzz() { return g_entorno->carpeta.path(); }

QString EscribirEntrada(const QByteArray& datos, const QString& nombre) {
    const QString ruta = QDir(CarpetaFuzz()).filePath(nombre);
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(datos);
    return ruta;
}
