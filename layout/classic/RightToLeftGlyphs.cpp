/*
 * Chooses replacement characters for right-to-left text by looking them up in fixed Hebrew tables
 * and generated Arabic and mirror tables. ComposeHebrew merges a letter and a point into one
 * character, while ReplacePointPair keeps two characters and changes one or both, trying the holam
 * rule before Arabic joining. The lookups keep no state, so longer sequences are handled by
 * passing earlier results back in.
 */
#include "layout/classic/RightToLeftGlyphs.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace {

#include "layout/GlyphTables.inc"

struct THebrewComposition {
    char16_t Letter, Point, Form;
};

// A result can be the letter of another row, so points compose in steps: 05E9 with 05BC gives
// FB49, and FB49 with 05C1 gives FB2C. The order matters, as FB2A has no row with 05BC. E802 to
// E805 are private-use codes, which show properly only in a font that has glyphs for them.
constexpr THebrewComposition HebrewCompositions[] = {
    {0x05E9, 0x05C1, 0xFB2A}, {0x05E9, 0x05C2, 0xFB2B}, {0xFB49, 0x05C1, 0xFB2C}, {0xFB49, 0x05C2, 0xFB2D},
    {0x05D0, 0x05B7, 0xFB2E}, {0x05D0, 0x05B8, 0xFB2F}, {0x05D0, 0x05B4, 0xFB30}, {0x05D0, 0x05BC, 0xFB30},
    {0x05D1, 0x05BC, 0xFB31}, {0x05D2, 0x05BC, 0xFB32}, {0x05D3, 0x05BC, 0xFB33}, {0x05D4, 0x05BC, 0xFB34},
    {0x05D5, 0x05BC, 0xFB35}, {0x05D6, 0x05BC, 0xFB36}, {0x05D8, 0x05BC, 0xFB38}, {0x05D9, 0x05BC, 0xFB39},
    {0x05DA, 0x05BC, 0xFB3A}, {0x05DB, 0x05BC, 0xFB3B}, {0x05DC, 0x05BC, 0xFB3C}, {0x05DE, 0x05BC, 0xFB3E},
    {0x05E0, 0x05BC, 0xFB40}, {0x05E1, 0x05BC, 0xFB41}, {0x05E3, 0x05BC, 0xFB43}, {0x05E4, 0x05BC, 0xFB44},
    {0x05E6, 0x05BC, 0xFB46}, {0x05E7, 0x05BC, 0xFB47}, {0x05E8, 0x05BC, 0xFB48}, {0x05E9, 0x05BC, 0xFB49},
    {0x05EA, 0x05BC, 0xFB4A}, {0x05D5, 0x05B9, 0xFB4B}, {0x05D1, 0x05BF, 0xFB4C}, {0x05DB, 0x05BF, 0xFB4D},
    {0x05E4, 0x05BF, 0xFB4E}, {0x05DA, 0x05B0, 0xE802}, {0x05DA, 0x05B8, 0xE803}, {0x05DC, 0x05B9, 0xE804},
    {0xFB3C, 0x05B9, 0xE805},
};

// Letters whose holam is shown as a sin dot.
constexpr char16_t HolamLetters[] = {
    0x05D0, 0x05D1, 0x05D3, 0x05D4, 0x05D7, 0x05D8, 0x05DB, 0x05DE, 0x05E1, 0x05E2, 0x05E4, 0x05E6, 0x05E7,
    0x05E8, 0x05E9, 0x05EA, 0xFB20, 0xFB2A, 0xFB2B, 0xFB2C, 0xFB2D, 0xFB2E, 0xFB2F, 0xFB30, 0xFB31, 0xFB33,
    0xFB34, 0xFB38, 0xFB3B, 0xFB3C, 0xFB3E, 0xFB41, 0xFB44, 0xFB46, 0xFB47, 0xFB48, 0xFB49, 0xFB4A, 0xFB4F,
};
static_assert(std::size(HolamLetters) == 39);

constexpr char32_t Holam = 0x05B9, SinDot = 0x05C2;

enum class TForm { None, Isolated, Final, Initial, Medial };

struct TArabicLookup {
    const TArabicRow* Row = nullptr;
    TForm Form = TForm::None;
};

// The first row the character belongs to, and its form there.
TArabicLookup FindArabic(char32_t c)
{
    // A form of 0 in a row means there is none, so 0 must be refused here or it would match such a
    // gap.
    if (c == 0 || c > 0xFFFF)
        return {};
    for (const TArabicRow& row : GeneratedArabicRows) {
        if (c == row.Base || c == row.Isolated)
            return {&row, TForm::Isolated};
        if (c == row.Final)
            return {&row, TForm::Final};
        if (c == row.Initial)
            return {&row, TForm::Initial};
        if (c == row.Medial)
            return {&row, TForm::Medial};
    }
    return {};
}

// Joins to the following letter.
bool JoinsLeft(const TArabicLookup& l)
{
    // An isolated or final letter can still join onward if its row has the form it would change
    // to; an alef has no initial form, so it does not join to what follows.
    return l.Form == TForm::Initial || l.Form == TForm::Medial ||
           (l.Form == TForm::Isolated && l.Row->Initial != 0) || (l.Form == TForm::Final && l.Row->Medial != 0);
}

// Joins to the preceding letter.
bool JoinsRight(const TArabicLookup& l)
{
    return l.Form == TForm::Final || l.Form == TForm::Medial ||
           (l.Form == TForm::Isolated && l.Row->Final != 0) || (l.Form == TForm::Initial && l.Row->Medial != 0);
}

// Called pair by pair, this builds up a word: two behs, 0628 and 0628, become FE91 and FE90.
// Passing that FE90 with a third 0628 turns it into the medial FE92, followed by a final FE90.
std::optional<std::pair<char32_t, char32_t>> JoinArabic(char32_t a, char32_t b)
{
    const TArabicLookup first = FindArabic(a), second = FindArabic(b);
    // These checks also ensure that the forms substituted below exist, so neither result can be 0.
    if (first.Row == nullptr || second.Row == nullptr || !JoinsLeft(first) || !JoinsRight(second))
        return std::nullopt;
    char32_t a2 = a, b2 = b;
    if (first.Form == TForm::Isolated)
        a2 = first.Row->Initial;
    else if (first.Form == TForm::Final)
        a2 = first.Row->Medial;
    if (second.Form == TForm::Isolated)
        b2 = second.Row->Final;
    else if (second.Form == TForm::Initial)
        b2 = second.Row->Medial;
    // Letters already in their joined forms count as no change, so repeating the call on its own
    // result gives none.
    if (a2 == a && b2 == b)
        return std::nullopt;
    return std::make_pair(a2, b2);
}

}  // namespace

namespace RightToLeftGlyphs {

std::span<const TMirrorPair> MirrorPairs()
{
    return GeneratedMirrorPairs;
}

std::span<const TArabicRow> ArabicRows()
{
    return GeneratedArabicRows;
}

const char* UnicodeVersion()
{
    return GlyphTablesUnicodeVersion;
}

bool IsHebrewLetter(char32_t c)
{
    return c >= 0x05D0 && c <= 0x05EE;
}

bool IsHebrewOrArabic(char32_t c)
{
    // The ranges include points, signs and digits as well as letters.
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB00 && c <= 0xFB4F) || (c >= 0x0600 && c <= 0x06FF) ||
           (c >= 0xFE00 && c <= 0xFF00);
}

bool IsMark(char32_t c)
{
    // The macro gives one bit for the character's category, and the mask holds the bits of the
    // nonspacing, enclosing and spacing marks.
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK) != 0;
}

bool IsMirrored(char32_t c)
{
    return u_isMirrored(UChar32(c));
}

}  // namespace RightToLeftGlyphs

std::optional<char32_t> ComposeHebrew(char32_t letter, char32_t point)
{
    for (const THebrewComposition& c : HebrewCompositions)
        if (c.Letter == letter && c.Point == point)
            return char32_t(c.Form);
    return std::nullopt;
}

std::optional<std::pair<char32_t, char32_t>> ReplacePointPair(char32_t a, char32_t b)
{
    // Only the point changes here: 05D0 with 05B9 becomes 05D0 with 05C2.
    if (b == Holam && std::find(std::begin(HolamLetters), std::end(HolamLetters), a) != std::end(HolamLetters))
        return std::make_pair(a, SinDot);
    return JoinArabic(a, b);
}

char32_t MirrorChar(char32_t Ch)
{
    const auto* end = std::end(GeneratedMirrorPairs);
    // The binary search needs the generated pairs in ascending order of Ch. It stops at the first
    // pair not below Ch, which may belong to a larger character, hence the equality test
    // afterwards.
    const auto* found = std::lower_bound(std::begin(GeneratedMirrorPairs), end, Ch,
                                         [](const TMirrorPair& p, char32_t c) { return p.Ch < c; });
    return found != end && found->Ch == Ch ? char32_t(found->Mirror) : Ch;
}
