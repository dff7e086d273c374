#include "importacion/FrenteImportacion.h"

QString NombreRemesaImportacion(SalidaImportacion& salida, const QString& texto) { return salida.Filtrar(texto.trimmed()); }

FrenteImportacion PrepararFrenteImportacion(ServiciosImportacion& servicios, SalidaImportacion& salida,
                                            const QString& texto, const QString& tipo) {
    FrenteImportacion f;
    f.remesa = NombreRemesaImportacion(salida, texto);
    f.idRemesa = servicios.BuscarRemesa(f.remesa, tipo);
    if (f.idRemesa != 0)
        f.pregunta = MsgRequest{QStringLiteral("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?"),
                                MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Importación")};
    return f;
}
