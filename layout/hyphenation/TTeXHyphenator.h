#pragma once

#include "layout/hyphenation/TDictionaryHyphenator.h"
#include "layout/hyphenation/TParser.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TTeXHyphenatorList;

// One language's hyphenation by Liang's patterns, read from a TeX pattern
// file or a "hyph_*.dic" dictionary. A dictionary breaks as its own engine
// does (TDictionaryHyphenator). A TeX file's patterns form a trie: a node per
// letter path with the values of the pattern made of that path (none: all
// zero); its first level is kept sorted by letter and searched by bisection,
// children keep the order they were made in. Exception words map to their
// break flags. A table is loaded on first need, unloaded when idle, and
// shared through Link with other languages that use the same file.
// Time stamps are milliseconds of the hyphenation clock.
class TTeXHyphenator {
public:
    using TCodeList = TParser::TCodeList;

    explicit TTeXHyphenator(TTeXHyphenatorList& list);
    ~TTeXHyphenator();
    TTeXHyphenator(const TTeXHyphenator&) = delete;
    TTeXHyphenator& operator=(const TTeXHyphenator&) = delete;

    bool Initialize(int32_t ALangID, const QString& AFileName, int32_t Codepage, const QString& ADefinitionFile);
    bool LoadTable();
    void Unload();
    bool Loaded() const { return Exceptions != nullptr || FDictionary != nullptr; }
    // The table that Hyphenate would use is not in memory.
    bool NeedsTable() const { return Link != nullptr ? Link->NeedsTable() : !Loaded(); }

    // Sets HyphPattern[i] to 1 before each unit of phrase where a word may
    // break; leaves every other entry as it is. The counts are the letters
    // kept before and after a break: a TeX file's words keep at least 2, a
    // dictionary's words what its engine keeps for these counts.
    void Hyphenate(const char16_t* phrase, int32_t lphrase, uint8_t* HyphPattern);
    void Hyphenate(const char16_t* phrase, int32_t lphrase, int32_t remain_count, int32_t push_count,
                   uint8_t* HyphPattern);

    int32_t LangID() const { return FLangID; }
    int64_t TimeStamp() const { return FTimeStamp; }
    const QString& PatternFile() const { return FileName; }
    const QString& MacroFile() const { return DefinitionFile; }
    const TCodeList& Codes() const { return CodeList; }

    int32_t ReferenceCount = 0;
    TTeXHyphenator* Link = nullptr;  // not owned; the list clears it before the target goes

private:
    struct TNode {
        char16_t Letter = 0;
        uint16_t Depth = 0;       // letters on the path; the values count Depth + 1
        int32_t Values = -1;      // start in FValues; -1: all zero
        int32_t FirstChild = -1;  // node indexes; -1: none
        int32_t LastChild = -1;
        int32_t Next = -1;        // next sibling
    };

    bool IsDictionary() const;
    void MakeCodeList(int32_t codePage);
    TTeXHyphenator* FindTableToShare() const;
    std::vector<std::pair<char16_t, int32_t>>::const_iterator EntryAt(char16_t character) const;
    int32_t FindChild(int32_t node, char16_t letter) const;
    int32_t EntryList(char16_t character, bool create);
    int32_t Child(int32_t node, char16_t letter, bool create);
    void AddPattern(const TParser& parser);
    void AddException(const TParser& parser);
    void HyphenateWord(const char16_t* word, int32_t n, int32_t remain_count, int32_t push_count,
                       uint8_t* HyphPattern) const;
    void ApplyPatterns(const std::u16string& dotted, std::vector<uint8_t>& values) const;

    TTeXHyphenatorList& FList;
    // Exception words (lower-cased) to their flags: entry q set is a break
    // after letter q. Null while no table is loaded.
    std::unique_ptr<std::unordered_map<std::u16string, std::vector<uint8_t>>> Exceptions;
    std::unique_ptr<TDictionaryHyphenator> FDictionary;  // a dictionary's table instead of the trie
    std::vector<std::pair<char16_t, int32_t>> FEntrytab;  // first letter -> node, ascending
    std::vector<TNode> FNodes;
    std::vector<uint8_t> FValues;
    int32_t FLangID = 0;
    TCodeList CodeList{};
    QString FileName;
    QString DefinitionFile;
    int64_t FTimeStamp = 0;
};
