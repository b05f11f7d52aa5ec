#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

// Writing a number in a numbering style: the style codes stored in formats
// (page numbers, line numbers, chapters, footnote marks, counters). Codes
// with rules of their own are dispatched to the number systems; any other
// code names a digit set of the numbering-style table, and a code that names
// none writes plain decimal digits. Nothing here fails.

// Styles with rules of their own.
namespace NumberStyle {
constexpr uint8_t Decimal = 1;
constexpr uint8_t RomanLower = 2;
constexpr uint8_t RomanUpper = 3;
constexpr uint8_t AlphaLower = 4;
constexpr uint8_t AlphaUpper = 5;
constexpr uint8_t LetterLower = 6;          // one letter, cycling
constexpr uint8_t LetterUpper = 7;
constexpr uint8_t GreekAlphaLower = 8;
constexpr uint8_t GreekAlphaUpper = 9;
constexpr uint8_t GreekLetterLower = 10;    // one letter, cycling
constexpr uint8_t GreekLetterUpper = 11;
constexpr uint8_t HebrewAlpha = 12;
constexpr uint8_t HebrewLetter = 13;        // one letter, cycling
constexpr uint8_t GreekNumeral = 34;
constexpr uint8_t GreekNumeralUpper = 35;
constexpr uint8_t HebrewNumeral = 36;
constexpr uint8_t AbjadAlpha = 37;
constexpr uint8_t AbjadLetter = 38;         // one letter, cycling
constexpr uint8_t HebrewNumeralTetVav = 39;
constexpr uint8_t SyriacNumeral = 40;
constexpr uint8_t Superscript = 41;
constexpr uint8_t ParenthesizedLetter = 43;
constexpr uint8_t CircledUpper = 44;
constexpr uint8_t CircledLower = 45;
constexpr uint8_t RomanUnicode = 68;
constexpr uint8_t RomanUnicodeLower = 69;
}  // namespace NumberStyle

// The size of the buffer FormatNumberToPChar fills, its NUL included.
constexpr size_t FormatNumberBufferSize = 41;

QString FormatNumber(int32_t n, uint8_t style);

// The same as 8-bit marked-up text (UTF-8 with the reserved characters
// escaped).
QByteArray FormatNumberMarked(int32_t n, uint8_t style);

// The same into a NUL-terminated buffer. A text too long for it ends at the
// last character that fits whole; a character beyond ASCII is written only
// while four bytes of room are left.
void FormatNumberToPChar(int32_t n, uint8_t style, std::span<char, FormatNumberBufferSize> buffer);
