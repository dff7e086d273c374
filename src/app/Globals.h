#pragma once
// Process-wide state, in two structs: the settings read at start-up (gAjustes) and the working
// session (gSesion: who is logged on, for which company, and the run's flags). Set during
// start-up and logon, read by windows and logic; data classes never read them, they take the
// company and the user as arguments.
//
// The old global names stay usable as references to the fields, so code written against them
// keeps working; new code may use either.
#include <QString>

// Settings (registry and INI file).
struct Ajustes {
    QString gstrImporteTruncable;   // threshold formatted "##,##0"
    long glngImporteTruncable = 0;  // threshold in whole euros
    QString gstrImporteValidacion;
    QString gstrRutaExportacion;
    QString gstrRutaHistorico;
    QString gstrRutaBBDD;
    QString gstrRutaBBDDTemp;
    QString gstrRutaCopiaBBDD;
    QString gstrURL;
    QString gstrFicheroFiltro;
    QString gstrFicheroCuentas;
    QString gstrFicheroTiposDoc;
    QString gstrFicheroEmpresa;
    QString gstrCRCEmpresa;
    QString gstrLectora;
    QString gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    QString gstrSeparadorFecha = QStringLiteral("/");
    QString gstrPwdBBDD;  // database key: never logged or shown

    // The covering letter's instruction lines 2 to 4 for the types below the threshold
    // ("Carta Linea 2" to "Carta Linea 4" of the INI file; these defaults when missing).
    QString gstrCartaLinea2 = QStringLiteral("con destino al Centro de Proceso de Remesas Corvanta,");
    QString gstrCartaLinea3 = QStringLiteral("Calle de la Remesa, 1 - 28001 Madrid.");
    QString gstrCartaLinea4 = QStringLiteral("Sólo el Centro de Proceso de Remesas puede autorizar esta remesa.");

    // Remittance type captions, built once a run.
    QString gstrEtiquetaQVT;
    QString gstrEtiquetaQVN;
    QString gstrEtiquetaOET;
    QString gstrEtiquetaOEN;
};

// The working session.
struct Sesion {
    int gintIdioma = 1;
    long glngIdUsuario = 0;    // the logged-on user (0: nobody)
    QString gstrIdOrdenante;   // the session's company
    bool gblnSalir = false;
    // Set when a setting that the program cannot run without is wrong ("Importe Validacion"):
    // the program ends at once, without the orderly exit.
    bool gblnFinInmediato = false;
    bool gblnModificandoTalon = false;
    bool gblnNoRecargarRemesas = false;

    // Inactivity watch.
    long glngInactividad = 0;
    long glngContadorInactividad = 0;
    bool gblnActividad = false;

    // Sort direction shared by every grid (OrdenarSpread): 0 the next sort is ascending, 1 descending.
    int gintOrdenSpread = 0;
};

inline Ajustes gAjustes;
inline Sesion gSesion;

// The established names, as references to the fields.
inline QString& gstrImporteTruncable = gAjustes.gstrImporteTruncable;
inline long& glngImporteTruncable = gAjustes.glngImporteTruncable;
inline QString& gstrImporteValidacion = gAjustes.gstrImporteValidacion;
inline QString& gstrRutaExportacion = gAjustes.gstrRutaExportacion;
inline QString& gstrRutaHistorico = gAjustes.gstrRutaHistorico;
inline QString& gstrRutaBBDD = gAjustes.gstrRutaBBDD;
inline QString& gstrRutaBBDDTemp = gAjustes.gstrRutaBBDDTemp;
inline QString& gstrRutaCopiaBBDD = gAjustes.gstrRutaCopiaBBDD;
inline QString& gstrURL = gAjustes.gstrURL;
inline QString& gstrFicheroFiltro = gAjustes.gstrFicheroFiltro;
inline QString& gstrFicheroCuentas = gAjustes.gstrFicheroCuentas;
inline QString& gstrFicheroTiposDoc = gAjustes.gstrFicheroTiposDoc;
inline QString& gstrFicheroEmpresa = gAjustes.gstrFicheroEmpresa;
inline QString& gstrCRCEmpresa = gAjustes.gstrCRCEmpresa;
inline QString& gstrLectora = gAjustes.gstrLectora;
inline QString& gstrFormatoFecha = gAjustes.gstrFormatoFecha;
inline QString& gstrSeparadorFecha = gAjustes.gstrSeparadorFecha;
inline QString& gstrPwdBBDD = gAjustes.gstrPwdBBDD;
inline QString& gstrCartaLinea2 = gAjustes.gstrCartaLinea2;
inline QString& gstrCartaLinea3 = gAjustes.gstrCartaLinea3;
inline QString& gstrCartaLinea4 = gAjustes.gstrCartaLinea4;
inline QString& gstrEtiquetaQVT = gAjustes.gstrEtiquetaQVT;
inline QString& gstrEtiquetaQVN = gAjustes.gstrEtiquetaQVN;
inline QString& gstrEtiquetaOET = gAjustes.gstrEtiquetaOET;
inline QString& gstrEtiquetaOEN = gAjustes.gstrEtiquetaOEN;

inline int& gintIdioma = gSesion.gintIdioma;
inline long& glngIdUsuario = gSesion.glngIdUsuario;
inline QString& gstrIdOrdenante = gSesion.gstrIdOrdenante;
inline bool& gblnSalir = gSesion.gblnSalir;
inline bool& gblnFinInmediato = gSesion.gblnFinInmediato;
inline bool& gblnModificandoTalon = gSesion.gblnModificandoTalon;
inline bool& gblnNoRecargarRemesas = gSesion.gblnNoRecargarRemesas;
inline long& glngInactividad = gSesion.glngInactividad;
inline long& glngContadorInactividad = gSesion.glngContadorInactividad;
inline bool& gblnActividad = gSesion.gblnActividad;
inline int& gintOrdenSpread = gSesion.gintOrdenSpread;

// Puts every global back to its state at program start (tests).
void ReiniciarGlobales();
