#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// Conversions between the three forms of text: UTF-8 bytes (stored, marked
// up), UTF-16 (edited) and UCS-4 code points (reasoned about).
//
// Malformed input never reads past the buffer and never yields a value
// outside Unicode:
// - Utf8CharToUcs4 gives "?" (63) for a byte that cannot start a sequence
//   (80-BF, FE, FF: a stray continuation byte), and U+FFFD for a sequence that
//   starts with a lead byte but is not well-formed UTF-8 (over-long forms,
//   surrogates, values above U+10FFFF, 5- and 6-byte forms, missing
//   continuation bytes): one U+FFFD per maximal invalid subpart, so decoding
//   resumes at the first byte that cannot continue the subpart.
// - IsValidUtf8Char accepts exactly the well-formed sequences.
// - Ucs4ArrayToUtf8 writes U+FFFD for anything that is not a Unicode scalar
//   value, so it never produces bytes the decoder would reject.
// - Ucs4ToSurrogates and the string forms keep an element made by
//   StrToUcs4Array from an unpaired high surrogate (Hi shl 16 or Lo) as the
//   two units it came from; other values above U+10FFFF become U+FFFD.

// A dynamic array of 32-bit code points.
using TUCS4Array = std::vector<uint32_t>;

constexpr uint32_t ReplacementChar = 0xFFFD;

// One decoded UTF-8 character: its code point and the bytes it took (>= 1
// unless the text was empty).
struct TUtf8Char {
    uint32_t Cp;
    int32_t Length;
};

// UTF-8 at p, reading no further than end (exclusive). p == end gives
// {0, 0}.
TUtf8Char DecodeUtf8Char(const char* p, const char* end);

// UTF-8 ----------------------------------------------------------------------

// A byte value 0-255 as UTF-8: one byte below 128, else two.
QByteArray ByteToUtf8(uint8_t b);

// The code point at p; the NUL-terminated form stops at the terminator, the
// other at end.
uint32_t Utf8CharToUcs4(const char* p);
uint32_t Utf8CharToUcs4(const char* p, const char* end);

// True when p starts with a well-formed UTF-8 character.
bool IsValidUtf8Char(const char* p);
bool IsValidUtf8Char(const char* p, const char* end);

QByteArray Ucs4ArrayToUtf8(std::span<const uint32_t> codes);

// One code point as UTF-8 into bytes (U+FFFD for anything that is not a
// Unicode scalar value, as Ucs4ArrayToUtf8); returns the bytes written, 1 to
// 4. No allocation, for encoders that go one character at a time.
constexpr int32_t MaxUtf8CharBytes = 4;
int32_t EncodeUtf8Char(uint32_t cp, std::span<char, MaxUtf8CharBytes> bytes);
void AppendUtf8Char(QByteArray& out, uint32_t cp);

// Clears, from the end of a NUL-terminated byte string, every trailing byte of
// C0 or above (a lead byte whose sequence was cut off).
void CutTrailingUtf8Lead(char* p);

// UTF-16 and UCS-4 -------------------------------------------------------------

// For a valid pair, cp is the code point and the result true; otherwise cp is
// hi shl 16 or lo and the result false.
bool SurrogatesToUcs4(char16_t hi, char16_t lo, uint32_t& cp);

// Below U+10000: hi = cp, lo = 0, false. Otherwise the UTF-16 pair, true.
bool Ucs4ToSurrogates(uint32_t cp, char16_t& hi, char16_t& lo);

QString Ucs4ToStr(uint32_t cp);
QString Ucs4ArrayToStr(std::span<const uint32_t> codes);

// Each unit becomes one element; a high surrogate always takes the following
// unit with it (SurrogatesToUcs4).
TUCS4Array StrToUcs4Array(const QString& s);

// Copies count bytes as the UTF-16 units 0-255 into dest; returns dest.
char16_t* WidenBytes(char16_t* dest, const char* src, int32_t count);

// "U+" and the code point in upper-case hex, at least 4 digits.
QString UPlusStr(uint32_t cp);
