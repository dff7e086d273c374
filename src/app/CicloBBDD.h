#pragma once
// Life cycle of the database file: the first-run template becomes the working file, the
// working file is compacted and encrypted at every orderly exit, and the main window's
// maintenance commands (compact, repair, backup) rewrite it.
//
// Every file is replaced only once its new content is complete: the new copy is written
// beside the target under a derived name and renamed over it. Replacing the working file
// needs the exclusive lock on the database (BloqueoBBDD); while another running copy holds
// the database open the operation does not happen and nothing changes.
//
// None of these procedures raises: they report through message boxes.
#include <QString>

#include <functional>

// At every start, before the database is opened: renames "inicio.mcr" of the database
// folder to the working file's ".mcr" form when neither the working file nor that form
// exists, and deletes a template left beside an existing working file. When the configured
// name ends in ".mdb" and only its ".mcr" form exists, gstrRutaBBDD becomes that form.
void PrepararBBDDInicial();
// Test hook: the next PrepararBBDDInicial that finds no working file calls it once, before it
// makes one of the template (none: nothing).
void FijarGanchoPruebaPrimerArranque(std::function<void()> gancho);

// At every orderly exit, after closeConnection: compacts the working file with encryption
// into gstrRutaBBDDTemp, which then replaces the ".mcr" form. Skipped silently while
// another copy has the database open.
void GuardarBBDDCifrada();

// The main window's "Com&pactar Base de datos" (mode "") and "&Reparar Base de datos"
// (mode "R"): closes the database, compacts it in place and opens it again.
void CompactarRepararBBDD(const QString& strModo);

// The main window's "&Copia de Seguridad": the compacted database is written to the
// backup path ("Copia BBDD", stored under its ".mcr" form) and also replaces the working file.
void CopiaSeguridadBBDD();

// Last step of the backup: the backup copy takes its ".mcr" form when its path holds ".mdb".
void RenombrarCopiaMCR();

// --- file names -------------------------------------------------------------------------
// Folder of a path, up to and including its last "/" (empty when it holds none).
QString CarpetaDeRuta(const QString& strRuta);
// Every ".mdb" (lower case, compared with case) replaced by ".mcr".
QString RutaFormaMCR(const QString& strRuta);
// The first-run template beside the database: the file of the database folder whose name
// is "inicio.mcr" in any case, or folder + "inicio.mcr" when there is none.
QString RutaPlantillaBBDD(const QString& strRutaBBDD);
// Temporary file of the exit compaction: the database file's name up to its first ".",
// followed by "temp.mcr", in the database's folder ("/datos/vtl.mcr" -> "/datos/vtltemp.mcr").
QString RutaTemporalBBDD(const QString& strRutaBBDD);
// Scratch file of compact and repair: the same form with "bd1.mcr".
QString RutaIntermediaBBDD(const QString& strRutaBBDD);

// Why `strRutaCopia` cannot hold the backup copy of the database `strRutaBBDD`, or the empty
// text when it can. Refused: the working file and its ".mcr" form, the first-run template,
// and every file the life cycle creates and deletes beside the database (its scratch copies,
// journal and lock file), whatever the spelling of the path; and a backup whose own scratch
// copy would be the working file. A backup there would be deleted as a leftover.
QString MotivoCopiaNoValida(const QString& strRutaCopia, const QString& strRutaBBDD);

// Writes a compacted copy of the database `strOrigen` (keyed with `strClave`) into
// `strDestino` under the same key: the copy is complete and checked when this returns.
// A file at `strDestino` is replaced. Raises AppError; leaves no partial `strDestino`.
void CompactarBBDDCifrada(const QString& strOrigen, const QString& strDestino, const QString& strClave);
