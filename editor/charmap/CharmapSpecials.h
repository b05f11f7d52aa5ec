#pragma once

#include <QString>
#include <cstdint>
#include <span>

// The editor's special characters and the search wildcards as the
// character map lists them. A special inserts either one character
// (Character, typed and remembered as used) or a text (Text, the markup
// escape it stands for).
struct TCharmapSpecial {
    const char* Item;
    char32_t Character;  // 0: Text is inserted
    const char16_t* Text;
};

struct TCharmapWildcard {
    const char* Item;
    char Letter;  // inserted after "^"
};

std::span<const TCharmapSpecial> CharmapSpecials();
std::span<const TCharmapWildcard> CharmapWildcards();

// The character an escape "^x" stands for in the block search, given x.
char32_t EscapedCharacter(char32_t letter);
// The place of a character (escaped: the letter after "^") among the
// specials; -1 when it is none of them.
int32_t SpecialPlace(char32_t c, bool escaped);
// Whether setting a character that is this special turns to the specials
// page (the markup escapes and the breaks); the others leave the page.
bool SpecialShowsPage(int32_t place);
