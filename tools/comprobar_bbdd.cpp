// Checks a database file of the program soundly: the engine's full check, made with the
// program's own text orders and the installation's key, without writing to the file.
//   comprobar-bbdd <fichero.mcr>
// The key is the one the program uses: the registry value "ClaveBBDD" of the registry store
// (VENTALIO_REGISTRY names it), else the build's default. Exit status: 0 sound, 1 damaged,
// 2 not checked (wrong use, a file that cannot be opened with the key).
#include "app/Configuracion.h"
#include "base/AppError.h"
#include "data/ComprobacionBBDD.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: comprobar-bbdd fichero.mcr\n");
        return 2;
    }
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo(ruta).isFile()) {
        std::fprintf(stderr, "comprobar-bbdd: no existe el fichero %s\n", argv[1]);
        return 2;
    }
    try {
        const QStringList hallazgos = ComprobarIntegridadBBDD(ruta, LeerClaveBBDD());
        if (hallazgos == QStringList{QStringLiteral("ok")}) {
            std::printf("%s: correcta\n", argv[1]);
            return 0;
        }
        std::printf("%s: dañada\n", argv[1]);
        for (const QString& h : hallazgos) std::printf("  %s\n", h.toUtf8().constData());
        return 1;
    } catch (const AppError& e) {
        std::fprintf(stderr, "comprobar-bbdd: %s\n", e.Description.toUtf8().constData());
        return 2;
    }
}
