#include "app/Globals.h"

void ReiniciarGlobales() {
    gstrImporteTruncable.clear();
    glngImporteTruncable = 0;
    gstrImporteValidacion.clear();
    gstrRutaExportacion.clear();
    gstrRutaHistorico.clear();
    gstrRutaBBDD.clear();
    gstrRutaBBDDTemp.clear();
    gstrRutaCopiaBBDD.clear();
    gstrURL.clear();
    gstrFicheroFiltro.clear();
    gstrFicheroCuentas.clear();
    gstrFicheroTiposDoc.clear();
    gstrFicheroEmpresa.clear();
    gstrCRCEmpresa.clear();
    gstrLectora.clear();
    gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    gstrSeparadorFecha = QStringLiteral("/");
    gstrPwdBBDD.clear();
    gstrEtiquetaQVT.clear();
    gstrEtiquetaQVN.clear();
    gstrEtiquetaOET.clear();
    gstrEtiquetaOEN.clear();
    gintIdioma = 1;
    glngIdUsuario = 0;
    gstrIdOrdenante.clear();
    gblnSalir = false;
    gblnFinInmediato = false;
    gblnModificandoTalon = false;
    gblnNoRecargarRemesas = false;
    glngInactividad = 0;
    glngContadorInactividad = 0;
    gblnActividad = false;
    gintOrdenSpread = 0;
}
