#pragma once

#include "document/text/store/TTextBlocks.h"

#include <cstdint>
#include <functional>

// Passes over the plain characters of a text that cannot begin a match,
// reading the store's bytes in blocks instead of one character at a time.
// It stops, and leaves the step to the careful walk, at every byte it
// does not read as one plain character for certain: markup, escapes, line
// ends, control bytes and any malformed UTF-8. A character is passed only
// when MayStart says no match begins with it; both answers are kept, so
// each character is asked about once.
class TStartSkipper {
public:
    TStartSkipper(TFile& f, std::function<bool(char32_t)> mayStart, std::function<bool(char32_t)> isWord);

    // From p, which must begin a character or markup, the first position
    // where a unit starts that may begin a match or that only the careful
    // walk reads; p itself when there is none to pass, and at most end
    // (units starting at end or later are never passed). AfterWord tells
    // whether the last character passed was part of a word; unchanged when
    // none was passed.
    int32_t Skip(int32_t p, int32_t end, bool& afterWord);

    // Off, every skipper passes nothing and the careful walk reads all:
    // only for comparing the two.
    static void SetEnabled(bool on);

private:
    enum TAnswer : int8_t { Unknown, Stop, PassWord, PassOther };

    TAnswer AnswerFor(char32_t c);
    TAnswer Ask(char32_t c);

    TFile& FF;
    TTextBlocks FBlocks;
    std::function<bool(char32_t)> FMayStart;
    std::function<bool(char32_t)> FIsWord;
    TAnswer FAscii[128] = {};
    struct TWideAnswer {
        char32_t Cp = 0;
        TAnswer Answer = Unknown;
    };
    TWideAnswer FWide[256];         // the last character asked about of each value modulo 256
    bool FDirect = true;            // false while skipping is switched off
};
