#pragma once

#include <array>
#include <cstdint>

class TDCFile;
class TFile;

// The language id of the character format in force at A: the governing
// "{F" span's language over the part's default paragraph format. Paragraph
// and margin formats are not consulted yet; 0 when nothing sets one.
int32_t LanguageAt(TDCFile& F, int32_t A);

// LanguageAt for asks that mostly move forward through a part: the last
// span opening found before the asked position is kept, so that the next
// ask further on searches only the text in between instead of all the
// text back to the part's start. Two parts are kept (a line breaker may
// alternate between windows); a part that changes or goes is forgotten.
class TWordLanguage {
public:
    TWordLanguage() = default;
    ~TWordLanguage();
    TWordLanguage(const TWordLanguage&) = delete;
    TWordLanguage& operator=(const TWordLanguage&) = delete;

    int32_t At(TDCFile& F, int32_t A);

private:
    struct TEntry {
        TFile* Part = nullptr;   // watched; cleared when the part goes
        bool Changed = false;    // set by the part when its text changes
        int32_t Asked = -1;      // openings starting before this were searched
        int32_t Opening = -1;    // the last "{F" found, -1 none
        int32_t Closing = -1;    // its "\F}", -1 none
        int32_t SpanLang = 0;    // the opening's language; NotSetInt when it sets none
        int64_t Used = 0;
    };

    TEntry& EntryOf(TDCFile& F);
    static void Forget(TEntry& e);
    static void Find(TDCFile& F, TEntry& e, int32_t from, int32_t A);

    std::array<TEntry, 2> FEntries;
    int64_t FUses = 0;
};
