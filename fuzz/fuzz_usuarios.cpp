// The users-and-companies file: any bytes must give messages and records, never a crash.
// The import is composed as the program composes it (users stored through the users' store).
// Each input is imported inside a transaction that is rolled back, so runs do not pile up.
#include "SoporteFuzz.h"

#include "base/AppError.h"
#include "data/cConexion.h"
#include "programa/Composicion.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepararFuzz();
    const QString ruta = EscribirEntrada(QByteArray(reinterpret_cast<const char*>(data), int(size)),
                                         QStringLiteral("Telvora_Empresa.INI"));
    cConexion& c = gobjConexion();
    c.BeginTransaction();
    try {
        ImportadorUsuariosEmpresas().Importacion(ruta);
    } catch (const AppError&) {
        // A refused file is an answer, not a fault.
    }
    c.RollbackTransaction();
    return 0;
}
