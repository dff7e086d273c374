#pragma once
// The program's registry: a small typed key/value store of our own kept in one text file.
// Keys form paths under a root ("SOFTWARE\Ventalio" under HKEY_LOCAL_MACHINE); key and value
// names compare without case, so "Software\ventalio" and "SOFTWARE\Ventalio" are one key.
//
// The file is named by the environment variable VENTALIO_REGISTRY; without it, it is
// "registro.reg" in the user's configuration folder (~/.config/ventalio/registro.reg).
// Every change rewrites the file as a whole through a temporary file in the same folder.
//
// File layout (readable and editable by hand):
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Ventalio]
//   "PathINI"="/opt/ventalio/ventalio.ini"     string value (\\ \" \0 \n \r \t escaped)
//   "Contador"=dword:0000000a                  32-bit number, hexadecimal
//   "Otro"=hex(2):61,00                        any other type: type number and raw bytes
// A string or a number may also come as raw bytes (hex(1): UTF-16, hex(4): four bytes, low
// first): it reads as in its own form. A line that cannot be read is kept as it is when the
// file is written again, and its value reads as unreadable (TipoValor).
//
// A new store file is private to its owner (0600), and so is one that holds a secret
// ("ClaveBBDD", "ClaveAdministrador"); otherwise a rewrite keeps the file's mode.
//
// The class keeps no state: create an instance for each use. It shows nothing and raises
// nothing; failures come back as false or as the empty text.
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

using HKEY = qint32;
constexpr HKEY HKEY_CLASSES_ROOT = HKEY(0x80000000u);
constexpr HKEY HKEY_CURRENT_USER = HKEY(0x80000001u);
constexpr HKEY HKEY_LOCAL_MACHINE = HKEY(0x80000002u);
constexpr HKEY HKEY_USERS = HKEY(0x80000003u);

// Value types, numbered as the platform numbers them.
constexpr int REG_SZ = 1;
constexpr int REG_EXPAND_SZ = 2;
constexpr int REG_BINARY = 3;
constexpr int REG_DWORD = 4;

// The program's own key.
inline QString RutaRegistroVentalio() { return QStringLiteral("SOFTWARE\\Ventalio"); }

class ClassRegistry {
public:
    // True when the key exists (a key also exists when one of its sub-keys does).
    bool ExistKey(HKEY hKey, const QString& strRegKeyPath);
    // A string value up to its first NUL (QString), a DWORD value as a number (qint32), and
    // the empty text for any other type, a missing value or a missing key.
    QVariant QueryKey(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey);
    // The type of a value: REG_SZ, REG_DWORD or any other number the store holds; 0 when the
    // value or its key is missing, ValorIlegible when its line cannot be read.
    int TipoValor(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey);
    static constexpr int ValorIlegible = -1;
    // Creates the key when needed and writes `varRegData` as text, blanks removed at both ends.
    bool CreateKeyValue(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey,
                        const QVariant& varRegData);
    // The same, only while `condicion` holds for the value stored (as QueryKey reads it), looked
    // at under the store's lock together with the write: what another copy wrote before is
    // never undone by a write meant for the value this copy saw. False when not written.
    bool CreateKeyValueSi(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey,
                          const QVariant& varRegData, const std::function<bool(const QVariant& guardado)>& condicion);
    bool CreateKey(HKEY hKey, const QString& strRegKeyPath);
    // Deletes the sub-key `strRegKeyName` of the key (refused while it has sub-keys of its own).
    bool DeleteKey(HKEY hKey, const QString& strRegKeyPath, const QString& strRegKeyName);
    // Deletes the value `strRegSubKey` of the key.
    bool DeleteSubKey(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey);

    // Writes a DWORD value, or a value of any type given by its raw bytes (installation, tests).
    bool CreateDwordValue(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey, quint32 value);
    bool CreateRawValue(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey, int type,
                        const QByteArray& data);

    // The file that holds the store.
    static QString RutaAlmacen();

    // Test hook: the next change of the store calls it once, before it takes the store's lock
    // (none: nothing).
    static void FijarGanchoPruebaEscritura(std::function<void()> gancho);
};
