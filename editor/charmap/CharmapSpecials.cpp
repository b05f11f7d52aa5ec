/*
 * Holds the lists of special characters and search wildcards and maps a character back to its row
 * in the specials. The row number in Specials is the "place" used throughout, so both place tables
 * and the ranges in SpecialShowsPage must be changed together with the order of that list.
 */
#include "editor/charmap/CharmapSpecials.h"

namespace {

// A row with a nonzero Character has no Text, and a row with Character 0 must have one.
constexpr TCharmapSpecial Specials[] = {
    {"Zero-width word separator (nonbr.)", 0x1D, nullptr},
    {"Nonbreaking space (justifying)", 0, u"^_"},
    {"Hard nonbreaking space", 0, u"^."},
    {"Optional hyphen", 0, u"^-"},
    {"Breaking hyphen", 0, u"^+"},
    {"Non-breaking hyphen", 0, u"-"},
    {"Abbreviation dot", 0, u"^*"},
    {"Justification space, exclusive", 0, u"^@"},
    {"Justification space, additional (nonbr.)", 0x2060, nullptr},
    {"Justification space, additional (breaking)", 0x200B, nullptr},
    {"Possible line break", 0, u"^!"},
    {"Don't print previous character at line-end", 0, u"^#"},
    {"En dash", 0, u"\u2013"},
    {"Em dash", 0, u"\u2014"},
    {"Horizontal bar", 0x2015, nullptr},
    {"Em space (nonbr.)", 0x2003, nullptr},
    {"En space (nonbr.)", 0x2002, nullptr},
    {"Three-per-Em space (nonbr.)", 0x2004, nullptr},
    {"Four-per-Em space (nonbr.)", 0x2005, nullptr},
    {"Five-per-Em space (nonbr.)", 0x2009, nullptr},
    {"Six-per-Em space (nonbr.)", 0x2006, nullptr},
    {"Hair space (nonbr.)", 0x200A, nullptr},
    {"Figure space (nonbr.)", 0x2007, nullptr},
    {"Punctuation space (nonbr.)", 0x2008, nullptr},
    {"Line break", 0x0D, nullptr},
    {"Line break, no word break", 0x85, nullptr},
    {"Paragraph break", 0, u"\r\n"},
    {"Tab", 0x09, nullptr},
    {"Zero-width non-joiner", 0x200C, nullptr},
    {"Zero-width joiner", 0x200D, nullptr},
};

// In the order of the search's wildcard codes.
constexpr TCharmapWildcard Wildcards[] = {
    {"Character", '?'}, {"Word delimiter", 'd'}, {"Digit", '1'},
    {"Alphabetical character", 'A'}, {"Uppercase character", 'B'}, {"Lowercase character", 'b'},
    {"Text reference", 'R'}, {"Cross reference", 'L'}, {"Object", 'G'},
    {"Footnote", 'F'}, {"Siglum", 'S'}, {"Whitespace character", 'w'},
};

// Pairs a character with its row in Specials, counted from 0.
struct TPlace {
    char32_t c;
    int32_t place;
};

// Keyed by the letter after "^". An escaped '-' gives 3, the optional hyphen, while a plain '-' is
// not in CharacterPlaces and gives -1.
constexpr TPlace EscapePlaces[] = {
    {'!', 10}, {'#', 11}, {'*', 6}, {'+', 4}, {'-', 3}, {'.', 2}, {'@', 7}, {'_', 1},
};

// Keyed by the character itself, in no order that matters. U+2014 gives 13, the em dash; U+000D is
// listed under 26, the paragraph break.
constexpr TPlace CharacterPlaces[] = {
    {0x1D, 0}, {0x09, 27}, {0x0D, 26}, {0x85, 25}, {0x200B, 9}, {0x2060, 8}, {0x2013, 12},
    {0x2014, 13}, {0x2015, 14}, {0x2003, 15}, {0x2002, 16}, {0x2004, 17}, {0x2005, 18},
    {0x2009, 19}, {0x2006, 20}, {0x200A, 21}, {0x2007, 22}, {0x2008, 23}, {0x200C, 28}, {0x200D, 29},
};

int32_t Find(std::span<const TPlace> table, char32_t c)
{
    for (const TPlace& p : table)
        if (p.c == c)
            return p.place;
    return -1;
}

}  // namespace

std::span<const TCharmapSpecial> CharmapSpecials()
{
    return Specials;
}

std::span<const TCharmapWildcard> CharmapWildcards()
{
    return Wildcards;
}

char32_t EscapedCharacter(char32_t letter)
{
    // Four letters stand in for characters that differ from them; for example, the escape with '['
    // means '{'. Other letters stand for themselves.
    switch (letter) {
    case '"': return '^';
    case '/': return '\\';
    case '[': return '{';
    case ']': return '}';
    default: return letter;
    }
}

int32_t SpecialPlace(char32_t c, bool escaped)
{
    return escaped ? Find(EscapePlaces, c) : Find(CharacterPlaces, c);
}

bool SpecialShowsPage(int32_t place)
{
    // Places 12 to 23, the dashes and the fixed-width spaces, give false, and so does -1 for a
    // character that is no special.
    return (place >= 0 && place <= 11) || (place >= 24 && place <= 29);
}
