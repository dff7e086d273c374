/*
 * Derives and checks salted password hashes with OpenSSL's PBKDF2-HMAC-SHA256. CalcularHashClave
 * draws a 16-byte random salt and returns "pbkdf2-sha256$60000$salt$hash" with both byte strings
 * in Base64. That text is 89 characters in all: 24 for the salt and 44 for the 32-byte hash.
 * EsHashClave tells that form apart from older stored passwords. VerificarHashClave recomputes the
 * hash using the salt and iteration count read from the stored text.
 */
#include "logon/HashClave.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr int kIteraciones = 60000;
constexpr int kLongSal = 16;
constexpr int kLongHash = 32;
const QString kPrefijo = QStringLiteral("pbkdf2-sha256");

// The password is hashed as its UTF-8 bytes.
QByteArray Derivar(const QString& clave, const QByteArray& sal, int iteraciones) {
    const QByteArray texto = clave.toUtf8();
    QByteArray salida(kLongHash, '\0');
    PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
                      int(sal.size()), iteraciones, EVP_sha256(), kLongHash,
                      reinterpret_cast<unsigned char*>(salida.data()));
    return salida;
}
}  // namespace

QString CalcularHashClave(const QString& clave) {
    QByteArray sal(kLongSal, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kLongSal);
    return QStringList{kPrefijo, QString::number(kIteraciones), QString::fromLatin1(sal.toBase64()),
                       QString::fromLatin1(Derivar(clave, sal, kIteraciones).toBase64())}
        .join(QLatin1Char('$'));
}

bool EsHashClave(const QString& almacenada) {
    const QStringList partes = almacenada.split(QLatin1Char('$'));
    // Only the shape is checked: four parts, the prefix, and a positive iteration count. For
    // example, "pbkdf2-sha256$0$a$b" is not taken as a hash.
    return partes.size() == 4 && partes[0] == kPrefijo && partes[1].toInt() > 0;
}

bool VerificarHashClave(const QString& clave, const QString& almacenada) {
    if (!EsHashClave(almacenada)) return false;
    const QStringList partes = almacenada.split(QLatin1Char('$'));
    const QByteArray sal = QByteArray::fromBase64(partes[2].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes[3].toLatin1());
    // A hash part that does not decode to exactly 32 bytes never matches. The check also keeps the
    // fixed-length comparison inside both buffers.
    if (esperado.size() != kLongHash) return false;
    // The stored count is used, so a hash made with another iteration count still verifies.
    const QByteArray calculado = Derivar(clave, sal, partes[1].toInt());
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(calculado.constData(), esperado.constData(), kLongHash) == 0;
}
