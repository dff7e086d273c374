// The users-and-companies file: any bytes must give messages and records, never a crash.
// Each input is imported inside a transaction that is rolled back, so runs do not pile up.
#include "SoporteFuzz.h"

#include "base/AppError.h"
#include "companies/CImportacionOrdenantes.h"
#include "data/cConexion.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepararFuzz();
    const QString ruta = EscribirEntrada(QByteArray(reinterpret_cast<const char*>(data), int(size)),
                                         QStringLiteral("Telvora_Empresa.INI"));
    cConexion& c = gobjConexion();
    c.BeginTransaction();
    try {
        CImportacionOrdenantes().Importacion(ruta);
    } catch (const AppError&) {
        // A refused file is an answer, not a fault.
    }
    c.RollbackTransaction();
    return 0;
}
