#pragma once
// User passwords are stored as salted PBKDF2-HMAC-SHA256 hashes:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
#include <QString>

QString CalcularHashClave(const QString& clave);
// True when `clave` produces the stored hash. False for anything that is not a hash.
bool VerificarHashClave(const QString& clave, const QString& almacenada);
// Whether a stored password text is in the hashed form.
bool EsHashClave(const QString& almacenada);
