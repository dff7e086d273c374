// The template designer's reading of a template: any bytes go through the format's designer
// reader and into the designer's trees (line keys, fields, association marks on the field
// tree of the test database), then are written back and read again. A refused template is an
// answer; a crash, a leak of the designer's state after a refusal, a hang, or a template the
// designer writes and then cannot open again as it wrote it is a fault.
#include "SoporteFuzz.h"

#include "base/AppError.h"
#include "data/cConexion.h"
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/designer/DisenadorPlantilla.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepararFuzz();
    static const CatalogoEsquema catalogo = CatalogoEsquema::Leer(gobjConexion());
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    DisenadorPlantilla d(catalogo);
    d.Cargar();
    const Plantilla vacia = d.RellenarFichero();
    try {
        d.AbrirPlantilla(LeerPlantilla(bytes, QStringLiteral("fuzz.sec")));
    } catch (const AppError&) {
        // Refused: the designer must be as it was.
        if (EscribirPlantilla(d.RellenarFichero()) != EscribirPlantilla(vacia)) std::abort();
        return 0;
    }
    // What the designer writes it opens again, and writes again the same.
    const QByteArray escrita = EscribirPlantilla(d.RellenarFichero());
    DisenadorPlantilla otra(catalogo);
    otra.Cargar();
    try {
        otra.AbrirPlantilla(LeerPlantilla(escrita, QStringLiteral("fuzz.sec")));
    } catch (const AppError&) {
        std::abort();
    }
    if (EscribirPlantilla(otra.RellenarFichero()) != escrita) std::abort();
    otra.AvisosObligatorios();
    return 0;
}
