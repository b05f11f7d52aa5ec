#pragma once

#include "layout/hyphenation/THyphenationDefinition.h"
#include "layout/hyphenation/WordLanguage.h"

#include <cstdint>
#include <utility>
#include <memory>
#include <string>
#include <vector>

class TDCFile;
class TFile;

using THyphArray = std::vector<int32_t>;  // document positions

// The one hyphenation service: finds the word around asked positions of a
// part, keeps breaks out of character clusters, lets the definition of the
// word's language mark the breaks, applies the minimum letter counts and
// answers document positions. Owns every definition; at most five keep a
// library or pattern table bound. One word is cached: asks inside it are
// answered without the mechanism, until the part changes or goes (a change
// watch and a gone watch on the part, moved with the cache).
class THyphenation {
public:
    THyphenation();
    ~THyphenation();
    THyphenation(const THyphenation&) = delete;
    THyphenation& operator=(const THyphenation&) = delete;

    static constexpr int32_t MaxLoaded = 5;

    // The permitted breaks p with Min <= p <= Max, ascending.
    void GetHyphenation(TDCFile& F, int32_t Min, int32_t Max, THyphArray& H);
    int32_t GetHyphenationPos(TDCFile& F, int32_t Min, int32_t Max);  // the last, or -1
    bool IsHyphenationPos(TDCFile& F, int32_t A);
    bool IsAutoHyphenationPos(TDCFile& F, int32_t A);
    // Of the language of the word last asked for; 45 when there is none.
    uint32_t HyphenationChar() const;
    // How many times breaks were asked for: a line that asked depends on
    // dictionaries and settings that change without its text.
    uint64_t Queries() const { return FQueries; }

    THyphenationDefinition& GetHyphenationDefinition(int32_t LangID);
    THyphenationDefinition& HyphenationDefinition(int32_t LangID) { return GetHyphenationDefinition(LangID); }
    void ReadIni();
    void WriteIni();
    void ReleaseAll();
    void RemapIni();
    bool TeXHyphInstalled() const { return true; }
    bool Editing() const { return FEditing; }
    void SetEditing(bool editing) { FEditing = editing; }

    const std::vector<std::unique_ptr<THyphenationDefinition>>& Definitions() const { return FDefinitions; }
    const std::vector<int32_t>& AbsentLanguages() const { return FAbsentLanguages; }

private:
    uint64_t FQueries = 0;

    friend class THyphenationDefinition;
    void AddDefinition(THyphenationDefinition* D);
    void RemoveDefinition(THyphenationDefinition* D);
    void LimitLoaded(THyphenationDefinition* D);
    bool SearchDictionary(THyphenationDefinition& candidate, int32_t langID);
    bool IsAbsent(int32_t langID) const;
    void ForgetActiveDefinition();

    // The cached word.
    void DropWordIfStale();
    void DropWord();
    void Watch(TDCFile& F);
    void Unwatch();
    void FindWord(TDCFile& F, int32_t Min, int32_t Max);
    int32_t WordStart(TDCFile& F, int32_t Min);
    int32_t WordEnd(TDCFile& F, int32_t Max);
    void ReadWord(TDCFile& F);
    int32_t ReadCharacter(TDCFile& F, int32_t e, int32_t pending);
    void ApplyClusterRule(uint8_t rendering);
    void MarkBreaks(TDCFile& F, int32_t Min);
    void ApplyMinimumCounts(TDCFile& F);
    std::pair<int32_t, int32_t> MinimumCounts(TDCFile& F) const;  // before, after
    void Collect(int32_t Min, int32_t Max, THyphArray& H) const;

    int32_t FLang = THyphenationDefinition::UnsetLangID;
    std::vector<uint8_t> HPos;   // break flags of the cached word, one per code unit
    std::vector<int32_t> CP;     // position of each code unit; -1: no break before it
    std::u16string FWord;        // the cached word's text
    TWordLanguage FWordLanguage;
    TDCFile* SFile = nullptr;    // part of the cached word; null: none
    int32_t SMin = 0, SMax = -1; // range the cached word covers
    bool Auto = false;           // the word's language hyphenates automatically
    bool Manuell = false;        // the word holds "^-"
    bool FEditing = false;
    bool FPartChanged = false;   // change watch on SFile
    TFile* FWatched = nullptr;   // SFile while watched; cleared by the part when it goes
    std::vector<std::unique_ptr<THyphenationDefinition>> FDefinitions;  // mechanism != 0
    std::unique_ptr<THyphenationDefinition> EmptyDefinition;
    THyphenationDefinition* ActDefinition = nullptr;  // of FLang; not owned
    std::vector<int32_t> FAbsentLanguages;
};

// The current application context's service.
THyphenation& Hyphenation();
