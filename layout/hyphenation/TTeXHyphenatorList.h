#pragma once

#include "layout/hyphenation/TTeXHyphenator.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The pattern hyphenators of the program, one per language id, in the order
// they were made. At most a few tables stay in memory: those idle for five
// minutes are unloaded, and when another is needed the oldest beyond five.
// An unloaded hyphenator keeps its place and loads again on its next use.
class TTeXHyphenatorList {
public:
    static constexpr int64_t IdleMs = 5 * 60 * 1000;
    static constexpr int32_t MaxLoaded = 5;

    ~TTeXHyphenatorList();

    TTeXHyphenator* Find(int32_t LangID) const;
    void Limit(int32_t LangID);
    TTeXHyphenator& Append();
    void Remove(TTeXHyphenator& item);  // re-links the hyphenators that use its table
    const std::vector<std::unique_ptr<TTeXHyphenator>>& Items() const { return FItems; }

private:
    std::vector<std::unique_ptr<TTeXHyphenator>> FItems;
};

// The current application context's list.
TTeXHyphenatorList& TeXHyphenators();

// Binds LangID to the pattern file (and macro file, and code page of an
// 8-bit file; -1 none); false when the file cannot be read.
bool InitTeXHyphenator(int32_t LangID, const QString& FileName, int32_t Codepage, const QString& MacroFile);
// The hyphenation procedure of bound languages: marks the breaks of the
// words of S in PH (all lS entries are set); PH is left alone for a
// language that is not bound.
void TeXHyphProc(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH);
// The same with the letters kept before and after a break.
void TeXHyphenate(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH, int32_t minBefore, int32_t minAfter);
void ReleaseTeXHyphenator(int32_t LangID);
TTeXHyphenator* FindTeXHyphenator(int32_t LangID);
void LimitTeXHyphenators(int32_t LangID);
