#pragma once
// Import of the users-and-companies file: fixed-width records (windows-1252), each a user,
// his company and one account of it (layout kRegistroUsuarioEmpresa). Each record is written
// in one transaction; the CRC-32 of the bytes read is stored afterwards as the INI key "CRC"
// so the logon window knows when the file changed.
//
// The users belong to logon/, which this folder never includes: the caller hands in how a
// user is stored (GrabadorUsuario) and how a system administrator is told (ComprobadorAdministrador).
#include "app/ImportacionUsuarios.h"
#include "app/Rechazo.h"
#include "app/RegistroFijo.h"

#include <QString>
#include <functional>

// Stores the user of one record (insert by code, or the new name of the code's row): answers
// the user's id, 0 when the database refused him.
using GrabadorUsuario = std::function<long(const QString& strCodUsuario, const QString& strNombre)>;
// Whether the user of that id is an active system administrator, as the database holds him
// within the transaction it is asked in.
using ComprobadorAdministrador = std::function<bool(long idUsuario)>;

// The record: positions from 1. A line shorter than the first part (109 characters) is refused;
// description and alias are read as far as the line reaches.
inline constexpr CampoFijo kRegistroUsuarioEmpresa[] = {
    {1, 7, "CodUsuario", TipoCampo::Texto},
    {8, 12, "reservado1", TipoCampo::Blancos},
    {20, 30, "NombreUsuario", TipoCampo::Texto},
    {50, 10, "CIF", TipoCampo::Texto},
    {60, 30, "NombreEmpresa", TipoCampo::Texto},
    {90, 4, "Entidad", TipoCampo::Texto},
    {94, 4, "Oficina", TipoCampo::Texto},
    {98, 2, "Cuenta1", TipoCampo::Texto},
    {100, 7, "Cuenta2", TipoCampo::Texto},
    {107, 3, "reservado2", TipoCampo::Blancos},
    // Optional part.
    {110, 30, "DescCuenta", TipoCampo::Texto},
    {140, 30, "AliasCuenta", TipoCampo::Texto},
};
inline constexpr int kCamposObligatoriosUsuarioEmpresa = 10;

// The error that stops a run whose administrator is no longer one (permission denied).
inline constexpr long kImportacionSinAdministrador = 70;

class CImportacionOrdenantes {
public:
    explicit CImportacionOrdenantes(GrabadorUsuario grabarUsuario = {}, ComprobadorAdministrador esAdministrador = {});

    // Reads the file and stores every valid record; refused records (short, bad CIF, no
    // company name, bad account or an account outside `strPrefijosValidos`) are reported with
    // their line number and the message the user reads. Asks and shows nothing; writes no CRC.
    // Raises AppError 75 when the file cannot be read. With `idAdministrador`, each record's
    // transaction first checks that he is still an active system administrator: when he is not,
    // the run stops there, the records before it kept, raising kImportacionSinAdministrador.
    // `huella`, when given, receives the CRC-32 of the bytes read (as Comprobar_CRC writes it).
    InformeImportacion Importar(const QString& StrFicheroImp, const QString& strPrefijosValidos, long idAdministrador = 0,
                                QString* huella = nullptr);

    // The whole run and what the logon window shows of it, in order (title 10771 "Importación
    // de usuarios"): the missing file and the missing prefix list stop it with a message; then
    // one message per refused record and the closing message. The CRC of the bytes the records
    // were read from is stored in the INI file named by the registry. Runs of several copies
    // take turns, each holding the lock file beside the INI ("<INI>.bloqueo") from its start to
    // the CRC it stores (a lock file made but not lockable stops the run with a message): with
    // `peticion.soloSiNueva` a file whose CRC is stored by then (another copy has just imported
    // it) is not imported again, and nothing is said. A run whose administrator
    // (`peticion.idAdministrador`) is no longer one stops with the import command's refusal
    // and stores no CRC.
    QList<Rechazo> Importacion(const QString& StrFicheroImp, const PeticionImportacionUsuarios& peticion = {});
    // CRC-32 of the file's bytes, eight lower-case hexadecimal digits.
    QString Comprobar_CRC(const QString& StrFicheroImpUsu);

private:
    GrabadorUsuario m_grabarUsuario;
    ComprobadorAdministrador m_esAdministrador;
};
