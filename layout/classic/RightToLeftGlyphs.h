#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

// The glyph choices of the classic engine for right-to-left text: Hebrew
// letters with points composed into presentation forms, holam pairs and
// joining Arabic letter pairs, and mirrored characters. The Arabic forms
// and the mirror pairs are generated from the Unicode character database
// at build time.

struct TMirrorPair {
    char16_t Ch;
    char16_t Mirror;
};

// A joining Arabic letter and its presentation forms (0: none).
struct TArabicRow {
    char16_t Base, Isolated, Final, Initial, Medial;
};

namespace RightToLeftGlyphs {

std::span<const TMirrorPair> MirrorPairs();
std::span<const TArabicRow> ArabicRows();
const char* UnicodeVersion();  // of the data the tables were made from

bool IsHebrewLetter(char32_t c);             // U+05D0..U+05EE
bool IsHebrewOrArabic(char32_t c);           // the blocks the pair rules look at
bool IsMark(char32_t c);                     // any of the three mark categories
bool IsMirrored(char32_t c);

}  // namespace RightToLeftGlyphs

// The presentation form of a Hebrew letter (or composed form) with a
// point; none when they do not compose.
std::optional<char32_t> ComposeHebrew(char32_t letter, char32_t point);

// The pair a and b become: a Hebrew letter with holam takes sin dot
// instead, joining Arabic letters take their joined forms; none when
// nothing changes.
std::optional<std::pair<char32_t, char32_t>> ReplacePointPair(char32_t a, char32_t b);

// The mirror of Ch from the mirror pairs, or Ch itself.
char32_t MirrorChar(char32_t Ch);
