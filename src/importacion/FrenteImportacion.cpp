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

QString RemesaCreadaPorOtroUsuario(const QString& remesa) {
    return QStringLiteral("Otro usuario acaba de crear la remesa «%1» de este tipo.\r\nNo se ha importado nada: vuelva "
                          "a importar el fichero.")
        .arg(remesa);
}

void ComprobarFrente(ServiciosImportacion& servicios, ContextoImportacion& contexto, const QString& remesa,
                     const QString& tipo, double idElegida) {
    const QString fuente = QStringLiteral("ComprobarFrente");
    if (!servicios.ExisteEmpresa()) throw ImportacionSinDestino(CEnlacesUsuarioEmpresa::EmpresaNoExiste(), fuente);
    const double ahora = servicios.BuscarRemesa(remesa, tipo);
    if (ahora == idElegida) {
        contexto.puedeAdministrarEmpresas = servicios.PuedeAdministrarEmpresas();
        return;
    }
    // The one asked about is gone (perhaps another stands under its name), or one appeared
    // where none was: the clerk was asked nothing about it.
    throw ImportacionSinDestino(idElegida != 0 ? CRemesasCtrl::RemesaNoExiste().texto : RemesaCreadaPorOtroUsuario(remesa),
                                fuente);
}
