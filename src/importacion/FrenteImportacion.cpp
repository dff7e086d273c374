/*
 * Finds an import's target remittance before a run and checks it again inside the run's
 * transaction. PrepararFrenteImportacion filters the typed name, looks it up by name and type and,
 * when it exists, readies the question and fingerprints its documents. The window turns the answer
 * into a RemesaElegida. ComprobarFrente then compares a fresh lookup and fingerprint with it and
 * raises ImportacionSinDestino on any difference.
 */
#include "importacion/FrenteImportacion.h"

#include "app/CEnlacesUsuarioEmpresa.h"
#include "importacion/RunImportacion.h"
#include "remittances/CRemesasCtrl.h"

QString NombreRemesaImportacion(SalidaImportacion& salida, const QString& texto) { return salida.Filtrar(texto.trimmed()); }

FrenteImportacion PrepararFrenteImportacion(ServiciosImportacion& servicios, SalidaImportacion& salida,
                                            const QString& texto, const QString& tipo) {
    FrenteImportacion f;
    // The lookup uses the same trimmed, filtered name the run stores, so a name the filter alters
    // is found as it was stored.
    f.remesa = NombreRemesaImportacion(salida, texto);
    f.idRemesa = servicios.BuscarRemesa(f.remesa, tipo);
    if (f.idRemesa != 0) {
        f.pregunta = MsgRequest{QStringLiteral("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?"),
                                MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Importación")};
        // Taken with the question, so that ComprobarFrente can tell whether the documents changed
        // between the answer and the run.
        f.documentos = servicios.HuellaDocumentosRemesa(f.idRemesa);
    }
    return f;
}

QString RemesaCreadaPorOtroUsuario(const QString& remesa) {
    return QStringLiteral("Otro usuario acaba de crear la remesa «%1» de este tipo.\r\nNo se ha importado nada: vuelva "
                          "a importar el fichero.")
        .arg(remesa);
}

QString DocumentosCambiadosPorOtroUsuario(const QString& remesa) {
    return QStringLiteral("Otro usuario acaba de cambiar los documentos de la remesa «%1».\r\nNo se ha importado nada: "
                          "vuelva a importar el fichero.")
        .arg(remesa);
}

void ComprobarFrente(ServiciosImportacion& servicios, ContextoImportacion& contexto, const QString& remesa,
                     const QString& tipo, const RemesaElegida& elegida) {
    const QString fuente = QStringLiteral("ComprobarFrente");
    if (!servicios.ExisteEmpresa()) throw ImportacionSinDestino(CEnlacesUsuarioEmpresa::EmpresaNoExiste(), fuente);
    // Example: the window found none (id 0) and another copy has since stored one with id 17; 17
    // differs from 0, so the run stops with RemesaCreadaPorOtroUsuario.
    const double ahora = servicios.BuscarRemesa(remesa, tipo);
    if (ahora != elegida.id) {
        // The one asked about is gone (perhaps another stands under its name), or one appeared
        // where none was: the clerk was asked nothing about it.
        throw ImportacionSinDestino(elegida.id != 0 ? CRemesasCtrl::RemesaNoExiste().texto : RemesaCreadaPorOtroUsuario(remesa),
                                    fuente);
    }
    // "Sí" agreed to empty the documents it held then, and no other.
    if (elegida.id != 0 && elegida.vaciar && elegida.documentos &&
        servicios.HuellaDocumentosRemesa(elegida.id) != *elegida.documentos)
        throw ImportacionSinDestino(DocumentosCambiadosPorOtroUsuario(remesa), fuente);
    // Read only after every check passed, so a run that stops above leaves the context's
    // permission untouched.
    contexto.puedeAdministrarEmpresas = servicios.PuedeAdministrarEmpresas();
}
