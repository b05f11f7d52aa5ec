#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A "hyph_*.dic" hyphenation dictionary, hyphenating words exactly as the
// engine these files are written for: its first line names the charset of
// the rest, every other line holds one pattern (up to the first blank) or
// a setting, "%" starts a comment, and "NEXTLEVEL" separates the compound
// level from the syllable level. A dictionary without "NEXTLEVEL" gets the
// engine's default compound level (breaks at hyphens and apostrophes only).
// The compound level finds the word's parts; each part is hyphenated again,
// and a part without compound breaks goes to the syllable level with the
// compound minimums at its inner ends.
// Words and patterns are bytes in the dictionary's charset; break flags are
// one per character (UTF-8: per code point), entry q set: a break after
// character q. Each level matches with an automaton over the pattern words
// in which a state applies only its own pattern's values: the files are
// prepared for that, and unprepared ones break as the engine breaks them.
class THyphDictionary {
public:
    // An empty text gives a dictionary without patterns.
    explicit THyphDictionary(std::string_view fileText);

    const std::string& Charset() const { return FCharset; }
    bool IsUtf8() const { return FUtf8; }

    // flags gets one entry per character of word; minimums <= 0 mean 2.
    void Hyphenate(std::string_view word, int32_t minBefore, int32_t minAfter, std::vector<uint8_t>& flags) const;

private:
    struct TState {
        int32_t Fallback = -1;   // longest proper suffix that is a state; -1 for the root
        int32_t FirstTrans = 0;  // into FTrans, FTransCount entries
        int32_t TransCount = 0;
        int32_t Match = -1;  // into FMatches; -1: no pattern ends here
        int32_t Dense = -1;  // row of DenseTrans for a state of many transitions
        uint8_t MatchLength = 0;
    };
    struct TLevel {
        std::vector<TState> States;
        std::vector<std::pair<uint8_t, int32_t>> Trans;  // byte -> state, grouped by state
        std::vector<uint8_t> Matches;                    // pattern values 0...9, leading zeros dropped
        std::array<int32_t, 256> RootTrans{};           // the root's transitions; 0: none
        std::vector<int32_t> DenseTrans;                 // rows of 256 targets; 0: none
        int32_t MinBefore = 0, MinAfter = 0, CompoundMinBefore = 0, CompoundMinAfter = 0;
        std::vector<std::string> NoHyphen;
        const TLevel* Next = nullptr;
    };
    class TLevelBuilder;
    struct TScratch;

    void Load(std::string_view fileText);
    void AddDefaultCompoundLevel(TLevelBuilder& level);
    void Hyph(const TLevel& level, const uint8_t* word, int32_t n, uint8_t* hyphens, int32_t compoundMinBefore,
              int32_t compoundMinAfter, bool wordStart, bool wordEnd) const;
    static void MatchPatterns(const TLevel& level, const uint8_t* prepared, int32_t length, uint8_t* values);
    void ClearStart(const uint8_t* word, int32_t n, uint8_t* hyphens, int32_t count) const;
    void ClearEnd(const uint8_t* word, int32_t n, uint8_t* hyphens, int32_t count) const;
    void ClearNoHyphen(const TLevel& level, std::string_view word, uint8_t* hyphens) const;

    std::string FCharset;
    bool FUtf8 = false;
    std::array<TLevel, 2> FLevels;
    const TLevel* FTop = nullptr;
};
