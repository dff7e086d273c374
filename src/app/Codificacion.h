#pragma once
// Password scrambling of the module Tools. New passwords are stored as salted hashes
// (logon/HashClave.h); these functions only recognise passwords stored in the two old forms
// and show a stored scrambled password in clear.
//
// Each character is handled by its windows-1252 code; a character without a code of its own
// in windows-1252 has no partner and passes unchanged.
#include <QString>
#include <QVariant>

// The current scheme: a fixed pairing of character codes, so the function is its own
// inverse. The result has the argument's length; "|" is never produced nor changed.
// An invalid QVariant (Null) raises AppError 94 "Uso no válido de Null".
QString CodificarPassword(const QVariant& texto);

// The old scheme (one-way): a-z and 0-8 become what CodificarPassword gives them, every
// other character is dropped. The built-in administrator's default password
// (the setting "ClaveAdministrador") is returned unchanged. Null raises like CodificarPassword.
QString CodificarPasswordAnt(const QVariant& texto);

// CodificarPassword with every error suppressed: the empty text instead.
QString CodificarPasswordSeguro(const QVariant& texto) noexcept;
