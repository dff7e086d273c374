#pragma once
// Unsigned 32-bit bit operations on native arithmetic.
#include <QString>
#include <cstdint>

// value * 2^n modulo 2^32; the value itself when n <= 0 (0 when n >= 32).
uint32_t ShiftLeft32(uint32_t valor, int16_t n);
// The whole part of value / 2^n; the value itself when n <= 0 (0 when n >= 32).
uint32_t ShiftRight32(uint32_t valor, int16_t n);
uint32_t And32(uint32_t a, uint32_t b);
uint32_t Or32(uint32_t a, uint32_t b);
uint32_t Xor32(uint32_t a, uint32_t b);
// Eight upper-case hexadecimal digits; "#OVERFLOW#" when the value is below 0 or above
// 2^32 - 1.
QString Hex32(int64_t valor);
