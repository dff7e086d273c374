#pragma once
// Import of the users-and-companies file: fixed-width records (windows-1252), each a user,
// his company and one account of it (layout kRegistroUsuarioEmpresa). Each record is written
// in one transaction; the file's CRC-32 is stored afterwards as the INI key "CRC" so the logon
// window knows when it changed.
//
// The users belong to logon/, which this folder never includes: the caller hands in how a
// user is stored (GrabadorUsuario).
#include "app/Rechazo.h"
#include "app/RegistroFijo.h"

#include <QString>
#include <functional>

// Stores the user of one record (insert by code, or the new name of the code's row): answers
// the user's id, 0 when the database refused him.
using GrabadorUsuario = std::function<long(const QString& strCodUsuario, const QString& strNombre)>;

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

class CImportacionOrdenantes {
public:
    explicit CImportacionOrdenantes(GrabadorUsuario grabarUsuario = {});

    // Reads the file and stores every valid record; refused records (short, bad CIF, no
    // company name, bad account or an account outside `strPrefijosValidos`) are reported with
    // their line number and the message the user reads. Asks and shows nothing; writes no CRC.
    // Raises AppError 75 when the file cannot be read.
    InformeImportacion Importar(const QString& StrFicheroImp, const QString& strPrefijosValidos);

    // The whole run and what the logon window shows of it, in order (title 10771 "Importación
    // de usuarios"): the missing file and the missing prefix list stop it with a message; then
    // one message per refused record and the closing message. The CRC is stored in the INI
    // file named by the registry.
    QList<Rechazo> Importacion(const QString& StrFicheroImp);
    // CRC-32 of the file's bytes, eight lower-case hexadecimal digits.
    QString Comprobar_CRC(const QString& StrFicheroImpUsu);

private:
    GrabadorUsuario m_grabarUsuario;
};
