#pragma once
// The two single-byte code pages of the program, as tables of our own:
//  - "ANSI" is windows-1252 (texts the program reads and writes: INI files, send files,
//    import files, the character filter file);
//  - "OEM" is code page 850 (the codes of the character filter).
// Fixed-width fields are measured in these bytes, one byte per character.
//
// Conversions to bytes never fail: a character the code page lacks gets a best-fit byte
// (see CodePages.cpp for the choice) or '?'. A character is one code point: a surrogate pair
// gives one byte.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace CodePages {

// windows-1252: byte -> character. The five bytes windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) give the C1 control character of the same value, so every byte survives
// a round trip.
char16_t AnsiACaracter(unsigned char byte);
// The same as a table of 256 characters by byte, for decoding fields without a call a byte.
const char16_t* CaracteresAnsi();
// Character -> windows-1252 byte, with best fit ('?' when nothing fits).
unsigned char CaracterAAnsi(char32_t caracter);
// Whether `caracter` has a byte of its own in windows-1252 (no best fit needed).
bool EsCaracterAnsi(char32_t caracter);

// Code page 850: byte -> character (bytes 0x00-0x1F and 0x7F are the control characters).
char16_t OemACaracter(unsigned char byte);
// Character -> code page 850 byte, with best fit ('?' when nothing fits).
unsigned char CaracterAOem(char32_t caracter);
bool EsCaracterOem(char32_t caracter);

// The platform's ANSI-to-OEM conversion of one byte (CharToOem): windows-1252 byte ->
// code page 850 byte, with the same best fit.
unsigned char AnsiAOem(unsigned char ansi);
unsigned char OemAAnsi(unsigned char oem);

// Whole texts.
QByteArray TextoAAnsi(const QString& texto);
QString AnsiATexto(const QByteArray& bytes);
// The same into `destino`, whose room serves again when no one else shares it.
void AnsiATexto(QByteArrayView bytes, QString& destino);
// UTF-8 text to windows-1252, as TextoAAnsi(QString::fromUtf8(utf8)) without the text between.
QByteArray Utf8AAnsi(QByteArrayView utf8);
QByteArray TextoAOem(const QString& texto);
QString OemATexto(const QByteArray& bytes);

// Splits a text file's content into lines: a line ends at CR LF, at LF or at CR alone.
// A final line without an end is kept; an end at the very end of the content adds no line.
QStringList DividirLineas(const QString& contenido);

}  // namespace CodePages
