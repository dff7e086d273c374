#pragma once
// Import of the users-and-companies file: fixed-width records (windows-1252), each a user,
// his company and one account of it. Each record is written in one transaction; the file's
// CRC-32 is stored afterwards as the INI key "CRC" so the logon window knows when it changed.
#include <QString>

class CImportacionOrdenantes {
public:
    // The whole run with its messages (title 10771 "Importación de usuarios").
    void Importacion(const QString& StrFicheroImp);
    // CRC-32 of the file's bytes, eight lower-case hexadecimal digits.
    QString Comprobar_CRC(const QString& StrFicheroImpUsu);
};
