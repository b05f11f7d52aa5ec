#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TLanguageArray;

// Which alphabet letter an index entry starts with, for the letter
// headings of an index in key order. With a sort alphabet (the language
// table's letters, longest match first) headings follow the alphabet and
// stop for good at its last letter or at the first entry that starts with
// none of its letters; without one, each new first letter of an entry
// starts a heading.
class TIndexAlphabet {
public:
    // Language: the sort language, for its lower case; Letters: the
    // alphabet set for it (not owned).
    TIndexAlphabet(int32_t Language, const TLanguageArray& Letters);

    // Whether Entry begins a new heading; Heading then holds its letter
    // (empty when headings end here).
    bool NewHeading(const QString& Entry, QString& Heading);

    // Whether a code point of a key is matched against letters (not white
    // space, a combining mark, a modifier letter or a diacritic).
    static bool CountsAsLetter(char32_t c);
    // Entry in lower case, compatibility-decomposed, as code points.
    std::vector<char32_t> Key(const QString& Entry) const;

private:
    bool Matches(int32_t Letter, const std::vector<char32_t>& Key) const;
    int32_t Search(const std::vector<char32_t>& Key) const;
    bool AlphabetHeading(const std::vector<char32_t>& Key, QString& Heading);
    bool PlainHeading(const std::vector<char32_t>& Key, QString& Heading);

    int32_t FLanguage;
    const TLanguageArray& FLetters;
    int32_t FCurrent = -1;   // alphabet index, or code point without an alphabet
    bool FEnded = false;
};
