/*
 * Unsigned 32-bit shifts, bitwise operations and hex formatting, as free functions with no shared
 * state.
 */
#include "companies/modBits.h"

uint32_t ShiftLeft32(uint32_t valor, int16_t n) {
    if (n <= 0) return valor;
    // A native shift by 32 or more is undefined behaviour in C++, so such counts return 0 here.
    if (n >= 32) return 0;
    return valor << n;
}

uint32_t ShiftRight32(uint32_t valor, int16_t n) {
    if (n <= 0) return valor;
    if (n >= 32) return 0;
    return valor >> n;
}

uint32_t And32(uint32_t a, uint32_t b) { return a & b; }

uint32_t Or32(uint32_t a, uint32_t b) { return a | b; }

uint32_t Xor32(uint32_t a, uint32_t b) { return a ^ b; }

QString Hex32(int64_t valor) {
    if (valor < 0 || valor > int64_t(0xFFFFFFFFu)) return QStringLiteral("#OVERFLOW#");
    return QStringLiteral("%1").arg(static_cast<qulonglong>(valor), 8, 16, QLatin1Char('0')).toUpper();
}
