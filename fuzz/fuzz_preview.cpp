// The send-file preview: any bytes must give nodes and rows, never a crash, and what it
// gives must hold together: labels "R1".."Rn" in order, every row in a block that has a node
// (or in none), its texts within their fields. The first byte chooses the type asked for
// and whether every block is shown.
#include "sendfile/PreviewEnvio.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kTipos[] = {"QVT", "QVN", "OET", "OEN"};
    const int modo = size > 0 ? data[0] : 0;
    QByteArray contenido(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), qsizetype(size > 0 ? size - 1 : 0));
    QBuffer entrada(&contenido);
    entrada.open(QIODevice::ReadOnly);
    ContenidoPreview c;
    PreviewEnvio(c, QDate(2026, 12, 14))
        .LeerImportacionPreview(entrada, QString(), QString(), QLatin1String(kTipos[modo & 3]), (modo & 0x80) != 0);

    for (int i = 0; i < c.nodos.size(); ++i) {
        const NodoPreview& n = c.nodos[i];
        if (n.etiqueta != QLatin1Char('R') + QString::number(i + 1) || !n.clave.startsWith(n.etiqueta + QLatin1Char('|')))
            std::abort();
    }
    for (const FilaPreview& f : c.filas) {
        if (f.lNumDoc > FilaPreview::kNumDoc || f.lNombre > FilaPreview::kNombre || f.lCuenta > FilaPreview::kCuenta ||
            f.importe < 0)
            std::abort();
        if (!f.bloque.isEmpty()) {
            bool conNodo = false;
            for (const NodoPreview& n : c.nodos) conNodo = conNodo || n.etiqueta == f.bloque;
            if (!conNodo) std::abort();
        }
        (void)f.NumDoc().size();
        (void)f.Nombre().size();
        (void)f.Cuenta().size();
    }
    return 0;
}
