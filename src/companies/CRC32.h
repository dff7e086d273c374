#pragma once
// CRC-32 (ISO-HDLC, as zip and zlib compute it: reflected polynomial 0xEDB88320, initial
// value and final XOR 0xFFFFFFFF). Check value: "123456789" -> 0xCBF43926.
// The stored form of a file's checksum is Hex32(crc).toLower().
#include <QByteArray>
#include <QString>
#include <cstdint>

// The table is built once, on first use, and kept: these two stay for callers that follow
// the build/compute/release order; calling them is harmless and not required.
void InicializarTablaCRC();
void LiberarTablaCRC();
// Entry i (0-255) of the table (entry 1 is 0x77073096, entry 128 0xEDB88320).
uint32_t EntradaTablaCRC(int i);

// The lowest n bits (1 to 32) of the value in reverse order.
uint32_t ReflejarBits(uint32_t valor, uint8_t n);

// Checksum of raw bytes; the empty input gives 0.
uint32_t CalcularCRC32(const QByteArray& datos);
// Checksum of a text, over its windows-1252 bytes.
uint32_t CalcularCRC32(const QString& texto);
// Checksum of a file's bytes, read in chunks. Raises AppError 53 when the file does not
// exist and 75 when it cannot be opened or read.
uint32_t CalcularCRC32Fichero(const QString& ruta);
