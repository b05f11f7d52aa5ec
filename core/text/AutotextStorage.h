#pragma once

#include <QByteArray>

// The stored form of autotext entries in the settings: 8-bit text in which a
// character the code page cannot hold is written U+001E + its UTF-16 code in
// four hexadecimal digits + U+001F.

// s, UTF-8 marked-up text, in its stored form. Characters from U+0100 up are
// written as codes; so is a character from U+0080 to U+00FF that the legacy
// code page does not hold as the byte of the same value, because the reader
// takes every other byte as that character.
QByteArray AutotextToIni(const QByteArray& s);

// The stored form back to UTF-8 marked-up text, read from the end to the
// start: U+001E with at least five characters after it whose first four are
// a hexadecimal value of 32 or more stands with them and the closing
// character for that value; any other U+001E is removed; every other byte
// from 0x80 up is the character of that value. Codes of a surrogate pair
// give their one character; a surrogate left alone gives U+FFFD.
QByteArray AutotextFromIni(const QByteArray& s);
