#pragma once

#include <QString>
#include <cstdint>

// Number-to-text routines of the numbering styles, and their readers. All
// are pure and locale-independent; values outside a routine's range give an
// empty text (or "?" where a script has no form), never an error.

// Roman numerals. ASCII letters with the apostrophus forms ("|", "(", ")")
// from the thousands up: 4000 "M|))", 5000 "|))", 10000 "((|))".
QString IntToRoman(int32_t n);
// Unicode Roman numeral characters; values up to 12 left at the top are one
// character (U+2160..U+216B).
QString IntToRomanUnicode(int32_t n);
QString IntToRomanUnicodeLower(int32_t n);
// -1 when the text holds a character that is not a Roman numeral; 0 for "".
int32_t RomanToInt(const QString& s);
int32_t RomanUnicodeToInt(const QString& s);

// Counting letters (bijective: 26 is Z, 27 AA); empty below 1.
QString IntToAlpha(int32_t n);
QString IntToGreekAlpha(int32_t n, bool lower);
QString IntToHebrewAlpha(int32_t n);
QString IntToAbjadAlpha(int32_t n);
// One character base + (n - 1) mod 26, no repetition.
QString IntToSymbolLetter(int32_t n, char16_t base);

// Letter numerals. Hebrew hundreds above 400 are composed with tav (500 is
// tav qof), thousands are the thousands value followed by a geresh.
QString IntToHebrewNumeral(int32_t n);
// The same, but 15 and 16 written tet vav and tet zayin.
QString IntToHebrewNumeralTetVav(int32_t n);
// Greek alphabetic numerals: a keraia after the units group, the lower
// numeral sign before each thousands group (1001 is "͵αα" + keraia).
QString IntToGreekNumeral(int32_t n);
QString IntToSyriacNumeral(int32_t n);

// Digits.
QString IntToSuperscript(int32_t n);
// The decimal digits of n written from the zero code point of a script.
QString IntToScriptDigits(int32_t n, char32_t zero);
// No validation: each unit adds (unit - zero) to value * 10.
int32_t ScriptDigitsToInt(const QString& s, char32_t zero);
