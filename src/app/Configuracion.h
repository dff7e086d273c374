#pragma once
// The program's settings: the registry values of the key SOFTWARE\Ventalio and the INI file
// they name (section "Datos Ventalio"), read into the settings globals and checked.
#include "app/Rechazo.h"

#include <QString>

enum class ResultadoConfiguracion {
    Correcta,      // the program may go on starting
    Detenida,      // a check failed (its message, if any, in the refusal): the start stops
    FinInmediato,  // "Importe Validacion" missing or not a number: end at once, no orderly exit
};

// Reads every setting into its global and checks them; the first check that fails stops with
// its message in `aviso` (the logon window shows it). Fills `strUltimoUsuario` and
// `strUltimaEmpresa` from the registry values "Usuario" and "Empresa". Called by the logon
// window's start-up before anything else.
ResultadoConfiguracion LeerConfiguracion(QString& strUltimoUsuario, QString& strUltimaEmpresa, Comprobacion& aviso);

// The program's folder: VENTALIO_APPDIR when set, else the folder of the executable.
QString CarpetaPrograma();

// Whether `ruta` names an existing file (not a folder); false for the empty text.
bool ExisteFichero(const QString& ruta);

// The secret settings: registry values "ClaveBBDD" (the database key, for gstrPwdBBDD) and
// "ClaveAdministrador" (the built-in administrator's password); their defaults when the
// value is missing or blank. Never log or show them.
QString LeerClaveBBDD();
QString LeerClaveAdministrador();
