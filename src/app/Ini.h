#pragma once
// INI files, read and written with the classic profile-file rules:
//  - sections "[name]" and lines "key=value"; section and key names compare without case;
//  - names and values are trimmed; a value wrapped in a pair of matching quotes loses them;
//  - the first section of a name and the first key of a name in it are the ones used;
//  - a read returns at most 254 characters;
//  - the file is windows-1252 text; writing keeps every other line as it was, replaces the
//    key's line, appends a missing key at the end of its section and a missing section at
//    the end of the file (a missing file is created).
#include <QString>

// One key of one section, at most 254 characters, trimmed; the empty text when the file,
// the section or the key is missing.
// The key "Importe Validacion" must hold a number: when it does not (empty included), the
// critical message titled "Leer datos Ini" is shown and gblnFinInmediato is set; the caller
// must then end the program at once (no orderly exit).
QString LeerIni(const QString& strFichero, const QString& strSeccion, const QString& strClave);

// Writes one key into the section "Datos Ventalio" of the file. False (after the error
// message) when the file cannot be written.
bool EscribirIni(const QString& strFichero, const QString& strClave, const QString& strValor);

// The general profile-file operations below the two procedures (any section, no messages).
// LeerPerfil: the platform's reader with a buffer of `intTamano` characters (at most
// intTamano - 1 are returned), `strDefecto` when the key is missing.
QString LeerPerfil(const QString& strFichero, const QString& strSeccion, const QString& strClave,
                   const QString& strDefecto = {}, int intTamano = 255);
// Raises AppError when the file cannot be written.
void EscribirPerfil(const QString& strFichero, const QString& strSeccion, const QString& strClave,
                    const QString& strValor);

// The section that EscribirIni writes into.
inline QString SeccionDatosVentalio() { return QStringLiteral("Datos Ventalio"); }

// `s` without the spaces and tabs at its ends (other white space is kept), the way names and
// values of the settings files are trimmed.
QString QuitarBlancos(const QString& s);
