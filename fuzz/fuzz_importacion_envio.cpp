// The send-file import and the clients-only import: any bytes must give incidences, counters
// or a refused run, never a crash. Each input runs inside a transaction that is rolled back.
#include "SoporteFuzz.h"

#include "app/Globals.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "sendfile/ImportacionEnvio.h"
#include "importacion/ServiciosImportacionBBDD.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepararFuzz();
    static const bool preparado = [] {
        gstrIdOrdenante = QStringLiteral("B12345674");
        gstrFicheroTiposDoc = QDir(CarpetaFuzz()).filePath(QStringLiteral("TiposDocumento.ini"));
        QFile f(gstrFicheroTiposDoc);
        if (f.open(QIODevice::WriteOnly)) f.write("[TIPOS]\r\nT1=42\r\nT2=82\r\nT3=77\r\nT4=90\r\n[TIPOS VISIBLES]\r\n");
        return true;
    }();
    (void)preparado;
    // The first byte chooses the run and the remittance type; the rest is the file.
    const int modo = size > 0 ? data[0] : 0;
    const QByteArray contenido(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), int(size > 0 ? size - 1 : 0));
    const QString ruta = EscribirEntrada(contenido, QStringLiteral("remesa.csb"));
    static const char* const kTipos[] = {"QVT", "QVN", "OET", "OEN"};

    ContextoImportacion ctx;
    ctx.idOrdenanteSesion = gstrIdOrdenante;
    ctx.importeTruncable = 3000;
    ctx.strImporteTruncable = QStringLiteral("3.000");
    ctx.strImporteValidacion = QStringLiteral("3000");
    ImportacionEnvio::CompletarContexto(ctx);
    cConexion& c = gobjConexion();
    c.BeginTransaction();
    try {
        ServiciosImportacionBBDD servicios(gstrIdOrdenante, 1);
        SalidaImportacionMemoria salida;
        if (modo & 0x80)
            ImportacionEnvio::Importacion_Benef(servicios, salida, ctx, ruta);
        else
            ImportacionEnvio::Importacion_global(servicios, salida, ctx, ruta, QStringLiteral("REMESA"),
                                                 QLatin1String(kTipos[modo & 3]));
    } catch (const AppError&) {
        // A refused run is an answer, not a fault.
    }
    c.RollbackTransaction();
    return 0;
}
