#pragma once

#include "layout/hyphenation/THyphDictionary.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A hyphenation dictionary ("hyph_*.dic") asked with UTF-16 words: each
// word is lower-cased letter by letter, written in the dictionary's charset
// and broken as the dictionary's own engine breaks it. Characters the
// charset cannot hold split the word into pieces hyphenated one by one.
// Main thread only: the buffers of the last word are reused.
class TDictionaryHyphenator {
public:
    // Null when the file cannot be read or its charset is unknown.
    static std::unique_ptr<TDictionaryHyphenator> Load(const QString& fileName);

    // Sets PH[i] to 1 before each unit of the word where it may break, with
    // at least minBefore and minAfter characters on each side (<= 0: 2);
    // leaves every other entry as it is.
    void Hyphenate(const char16_t* word, int32_t length, int32_t minBefore, int32_t minAfter, uint8_t* PH);

private:
    explicit TDictionaryHyphenator(std::unique_ptr<THyphDictionary> dictionary);
    bool MakeEncoder();
    // Appends the character's bytes; false when the charset has none.
    bool Encode(char32_t c, std::string& bytes) const;
    void HyphenatePiece(int32_t minBefore, int32_t minAfter, uint8_t* PH);

    std::unique_ptr<THyphDictionary> FDictionary;
    std::vector<uint8_t> FByteOf;  // 8-bit charsets: UTF-16 unit -> byte, 0 = none
    std::string FBytes;            // the piece being hyphenated
    std::vector<int32_t> FUnits;   // unit index of each of its characters
    std::vector<uint8_t> FFlags;
};
