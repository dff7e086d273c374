// The send-file import and the clients-only import, run as the program runs them (each opens,
// commits and undoes its own transaction): any bytes must give incidences, counters or a
// refused run, never a crash. A run that ends in error must leave the tables as it found them
// and no transaction open; after every run the harness puts the tables back as they were, so
// each input finds the same database.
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
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepararFuzz();
    static const bool preparado = [] {
        gstrIdOrdenante = QStringLiteral("B12345674");
        gstrFicheroTiposDoc = QDir(CarpetaFuzz()).filePath(QStringLiteral("TiposDocumento.ini"));
        QFile f(gstrFicheroTiposDoc);
        if (f.open(QIODevice::WriteOnly)) f.write("[TIPOS]\r\nT1=42\r\nT2=82\r\nT3=77\r\nT4=90\r\n[TIPOS VISIBLES]\r\n");
        // The session's company, which a run checks is still there before it stores anything.
        gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false,
                               {gstrIdOrdenante, gstrIdOrdenante});
        return TablasImportacionIntactas();  // the tables as every input finds them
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
    bool deshecha = false;
    try {
        ServiciosImportacionBBDD servicios(gstrIdOrdenante, 1);
        SalidaImportacionMemoria salida;
        if (modo & 0x80)
            ImportacionEnvio::Importacion_Benef(servicios, salida, ctx, ruta);
        else
            ImportacionEnvio::Importacion_global(servicios, salida, ctx, ruta, QStringLiteral("REMESA"),
                                                 QLatin1String(kTipos[modo & 3]));
    } catch (const AppError& e) {
        // A run that ends in error says it was undone.
        if (!e.Description.endsWith(kMsgDeshecha)) std::abort();
        deshecha = true;
    }
    if (gobjConexion().InTransaction()) std::abort();  // the run left its transaction open
    const bool intactas = TablasImportacionIntactas();
    if (deshecha && !intactas) std::abort();  // an undone run kept something
    if (!intactas) RestaurarTablasImportacion();
    return 0;
}
