#pragma once

#include <QString>
#include <cstdint>

// Windows-1252 characters and the adaptation of text written by older
// versions, which kept Windows-1252 punctuation in the C1 control range.

// The code point of a Windows-1252 code for 0x82-0x84, 0x86-0x8C, 0x8E,
// 0x91-0x9C, 0x9E and 0x9F; every other value, 0x80 and 0x85 too, as it is.
char16_t Cp1252ToUnicode(char16_t code);

// The character of a Windows-1252 byte; the five bytes the code page leaves
// unassigned stand for themselves.
char16_t AnsiCharToWide(uint8_t b);

// s as the current version writes it. Versions above 90100 need nothing;
// up to 80600 U+200B stood for the word joiner U+2060; then every C1
// character is taken as Windows-1252, U+0085 as the ellipsis.
QString UpgradeLegacyText(int32_t vers, const QString& s);
