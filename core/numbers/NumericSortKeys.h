#pragma once

#include <QString>
#include <cstdint>

// Numbers inside texts: recognising one in any of the digit systems the
// numbering styles write, and rewriting every number of a text so that a
// plain comparison of texts orders them by their numbers.
//
// A number is a run of ASCII digits, or of Unicode Roman numeral characters
// (U+2160..U+2188), or of the ten digits of one digit set of the
// numbering-style table (the first row whose range holds the first
// character decides the set).

// Recognises the number that starts at index (1-based). On success value is
// its value and last the position of its last UTF-16 unit; otherwise both
// are left alone. A digit run beyond the Integer range gives the largest
// Integer, so that one long number cannot abort a whole sort. Roman
// numerals take RomanUnicodeToInt's value (-1 for a character without one).
bool ScanNumber(const QString& s, int32_t index, int32_t& last, int32_t& value);

// The widest key written, in digits: longer numbers count as the largest
// number of this width. A sort key holds at most 240 bytes anyway, and the
// bound keeps one absurd digit run from blowing every key of a text up.
constexpr int32_t MaxSortKeyWidth = 240;

// Rewrites s for sorting. Every number becomes its value padded with zeros to
// the key width; its complement to the number of key-width nines, also
// padded, follows the text so that a range sorts before the single number it
// starts with, and a longer range before a shorter one. The first dash
// (hyphen-minus, U+2013, U+2014) after a number starts the range end: it
// becomes a blank and the numbers after it are written as complements, a
// short end ("3.12-14") completed with the leading parts of the start.
// The key width is width, widened to hold the longest number of s (at most
// MaxSortKeyWidth). A text without numbers stays as it is.
void NumbersToSortKeys(QString& s, int32_t width);
