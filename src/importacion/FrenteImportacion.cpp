#include "importacion/FrenteImportacion.h"

#include "app/CEnlacesUsuarioEmpresa.h"
#include "importacion/RunImportacion.h"
#include "remittances/CRemesasCtrl.h"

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

void ComprobarFrente(ServiciosImportacion& servicios, const QString& remesa, const QString& tipo, double idElegida) {
    const QString fuente = QStringLiteral("ComprobarFrente");
    if (!servicios.ExisteEmpresa()) throw ImportacionSinDestino(CEnlacesUsuarioEmpresa::EmpresaNoExiste(), fuente);
    if (idElegida != 0 && servicios.BuscarRemesa(remesa, tipo) != idElegida)
        throw ImportacionSinDestino(CRemesasCtrl::RemesaNoExiste().texto, fuente);
}
