#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Between UTF-16 text (as edited) and marked-up text (UTF-8 bytes with caret
// escapes, as stored), and the hexadecimal character escapes both may hold:
// "^" + hex digits + ";" and the older byte 30 + hex digits + byte 31.
//
// Malformed input is never an error: an escape that does not fit its pattern
// stays text, and a UTF-8 sequence that is not well-formed decodes to one
// U+FFFD per maximal invalid subpart.

// UTF-16 to marked-up text ----------------------------------------------------
//
// Each character is first normalised (NormalizeSpecialChar); then "^" or byte
// 30 with four hex digits and ";" or byte 31 is the one character of that
// value; an LF not preceded by a CR in the source gets one; "\", "{", "}"
// become "^/", "^[", "^]"; a "^" before a caret-code letter stays a caret code
// (both kept), any other "^" becomes the escaped caret; with bar "|" becomes
// "^'"; characters from 128 up are written in UTF-8, surrogate pairs joined,
// unpaired surrogates as U+FFFD.

// Into buf of size bytes, NUL-terminated. A character from 128 up needs four
// bytes of room, anything else its own bytes; when the room is not there the
// conversion stops after the last whole element. Returns the bytes written,
// the NUL not counted.
int32_t StrToMarkupBuf(const QString& s, char* buf, int32_t size, bool bar);
QByteArray StrToMarkup(const QString& s, bool bar);

// Marked-up text to UTF-16 ----------------------------------------------------
//
// Decodes UTF-8 and resolves the hex escapes (DecodeHexEscapes); every caret
// code stays as it is ("^/" and the others): MarkupCodesToPlain reduces them
// where plain characters are wanted.
QString MarkupToStr(const QByteArray& s, bool bar);
QString MarkupBufToStr(const char* p, bool bar);  // p NUL-terminated

// With bar every "^'" becomes "|" first; then "^" + two or more hex digits +
// ";" becomes the UTF-16 unit of that value (cut to its low 16 bits), and
// after that byte 30 + two or more hex digits + byte 31 likewise. Anything
// else stays.
QString DecodeHexEscapes(const QString& s, bool bar);

// Byte strings ----------------------------------------------------------------

// Every byte 30 with the four bytes after it read as a hex number (U+FFFF
// when one is no hex digit) and the terminator after them: the six bytes
// become the UTF-8 form of that value.
QByteArray DecodeHexEscapesA(const QByteArray& s);

// Text of older versions (Latin-1 bytes with byte-30 escapes) to UTF-8. An
// escape's value of 32 or less becomes "!"; two escapes forming a surrogate
// pair are joined; a surrogate left alone becomes "?".
QByteArray LegacyToUtf8(const QByteArray& s);
