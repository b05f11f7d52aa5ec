#pragma once

#include "core/text/Utf8.h"

#include <QString>
#include <cstdint>
#include <span>

// What the system asks of the Unicode character database (ICU's), and the
// character routines built on it: categories, white space, compatibility
// decomposition, normalisation of special spaces and word separators.
// Code points outside Unicode (above U+10FFFF) have no properties: category
// Cn, no decomposition.

enum class TUnicodeCategory : uint8_t {
    Lu, Ll, Lt, Lm, Lo,
    Mn, Mc, Me,
    Nd, Nl, No,
    Pc, Pd, Ps, Pe, Pi, Pf, Po,
    Sm, Sc, Sk, So,
    Zs, Zl, Zp,
    Cc, Cf, Cs, Co, Cn,
};

TUnicodeCategory GeneralCategory(uint32_t cp);

// Zs, or the bidirectional classes segment separator (S) and white space (WS).
bool IsUnicodeWhiteSpace(uint32_t cp);

// U+2000 -> U+2002, U+2001 -> U+2003, U+2011 -> "-", U+2028 -> CR,
// U+2029 -> LF, U+202F -> U+2005; everything else unchanged.
uint32_t NormalizeSpecialChar(uint32_t cp);

// Every element with a compatibility decomposition replaced by it (the full
// decomposition, so a letter with two marks gives its base and both marks).
void Ucs4ArrayDecompose(TUCS4Array& codes);

// Removes count elements at index (0-based); the range is clipped to the
// array.
void Ucs4ArrayDelete(TUCS4Array& codes, int32_t index, int32_t count);

// 1-based position of the UTF-16 text of codes within s; 0 when absent or
// when codes is empty.
int32_t PosUcs4(std::span<const uint32_t> codes, const QString& s);

// The first code point of the compatibility decomposition of cp (the base
// letter of a precomposed letter); cp itself when it has none.
uint32_t BaseChar(uint32_t cp);

// True below 33, and for space and segment separators, white space, control
// and format characters.
bool IsWordSeparator(char16_t ch);

// The start of s through its first word: the leading separators, then up to
// the next separator. With remove, that part and the one separator after it
// are deleted from s.
QString SplitOffWord(QString& s, bool remove);
