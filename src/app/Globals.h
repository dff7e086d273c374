#pragma once
// Process-wide state: settings read at start-up, the session's identity and the
// inactivity counters. Set during start-up and logon, read everywhere.
#include <QString>

// Settings (registry and INI file).
inline QString gstrImporteTruncable;   // threshold formatted "##,##0"
inline long glngImporteTruncable = 0;  // threshold in whole euros
inline QString gstrImporteValidacion;
inline QString gstrRutaExportacion;
inline QString gstrRutaHistorico;
inline QString gstrRutaBBDD;
inline QString gstrRutaBBDDTemp;
inline QString gstrRutaCopiaBBDD;
inline QString gstrURL;
inline QString gstrFicheroFiltro;
inline QString gstrFicheroCuentas;
inline QString gstrFicheroTiposDoc;
inline QString gstrFicheroEmpresa;
inline QString gstrCRCEmpresa;
inline QString gstrLectora;
inline QString gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
inline QString gstrSeparadorFecha = QStringLiteral("/");
inline QString gstrPwdBBDD;  // database key: never logged or shown

// Remittance type captions, built once a run.
inline QString gstrEtiquetaQVT;
inline QString gstrEtiquetaQVN;
inline QString gstrEtiquetaOET;
inline QString gstrEtiquetaOEN;

// Session.
inline int gintIdioma = 1;
inline long glngIdUsuario = 0;
inline QString gstrIdOrdenante;
inline bool gblnSalir = false;
// Set when a setting that the program cannot run without is wrong ("Importe Validacion"):
// the program ends at once, without the orderly exit.
inline bool gblnFinInmediato = false;
inline bool gblnModificandoTalon = false;
inline bool gblnNoRecargarRemesas = false;

// Inactivity watch.
inline long glngInactividad = 0;
inline long glngContadorInactividad = 0;
inline bool gblnActividad = false;

// Sort direction shared by every grid (OrdenarSpread): 0 the next sort is ascending, 1 descending.
inline int gintOrdenSpread = 0;

// Puts every global back to its state at program start (tests).
void ReiniciarGlobales();
