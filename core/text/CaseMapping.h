#pragma once

#include "core/text/Utf8.h"

#include <QString>
#include <cstdint>

// Case mapping with the full mappings of the Unicode character database
// (ICU's; a mapping may give several code points) and the Turkish dotted and
// dotless i. Languages are Windows language ids (1055 Turkish); negative ids
// are the system's own languages. Results are UTF-16, code points above
// U+FFFF as surrogate pairs. An element above U+10FFFF (an unpaired high
// surrogate joined with its neighbour, see StrToUcs4Array) maps to itself.

// Every element replaced by its full lower-case mapping; the array grows where
// a mapping has several code points.
void Ucs4ArrayToLower(TUCS4Array& codes);

// Lower case code point by code point, without context (a final capital sigma
// gives the ordinary small sigma).
QString LowerCaseFull(const QString& s);

// Turkish: "I" -> U+0131, U+0130 -> "i"; else the full lower-case mapping.
QString LowerCharLang(uint32_t cp, int32_t lang);

// Turkish: "I" -> U+0131 and U+0130 -> "i" first; then the lower-case mapping
// of the whole string (with the context rules such as the final sigma).
QString LowerCaseLang(const QString& s, int32_t lang);

// Turkish: "i" -> U+0130; else the full upper-case mapping.
QString UpperCharLang(uint32_t cp, int32_t lang);

// The locale's own upper-casing (ICU's rules for the locale of the language
// id; the root locale for a negative id). For an id ICU does not know:
// Turkish "i" -> U+0130 and U+0131 -> "I", then the full upper-case mapping.
QString UpperCaseLang(const QString& s, int32_t lang);

// Turkish: "i" -> U+0130; else the full title-case mapping.
QString TitleCharLang(uint32_t cp, int32_t lang);
