/*
 * Runs one Generar: the checks with the clerk's answers first, then the generation of the
 * remittances the checks return. The refusal shown comes from whichever generation step stopped
 * it.
 */
#include "sendfile/RunExportacion.h"

ResultadoExportacion EjecutarExportacion(const PeticionExportacion& p,
                                         const std::function<QString(const PreguntaCuadre&)>& cuadre,
                                         const std::function<AjustesEnvio()>& alGenerar) {
    ResultadoExportacion r;
    r.comprobacion =
        ComprobarRemesasExportacion(p.filas, p.fechaProceso, p.hoy, p.titulo, p.umbralTexto, p.umbral, cuadre);
    // A refusal or a choice to review ends the run here, before alGenerar is ever called.
    if (r.comprobacion.rechazo || r.comprobacion.revisar) return r;
    r.generacion = true;
    CExportImport exportacion(alGenerar());
    r.totales = exportacion.Exportacion_global(p.cuenta, r.comprobacion.remesas, p.fechaProceso);
    if (r.totales) {
        r.rutaEnvio = exportacion.RutaEnvio();
        r.rutaHistorico = exportacion.RutaHistorico();
    } else {
        // Recorded apart so the window knows to read its list of accounts again.
        r.cuentaPerdida = bool(exportacion.RechazoCuenta());
        // Precedence when several are set: folders, then the lost account, then the date, then the
        // remittance's own refusal.
        r.rechazo = exportacion.RechazoCarpetas() ? exportacion.RechazoCarpetas()
                    : r.cuentaPerdida             ? exportacion.RechazoCuenta()
                    : exportacion.RechazoFecha()  ? exportacion.RechazoFecha()
                                                  : exportacion.RechazoRemesa();
    }
    return r;
}
