/*
 * Turns the events of one walk over a part into five running figures. CountPart hooks the handlers
 * to a walker and runs it; characters, escaped codes and paragraph ends all pass through
 * CharEvent, which drops what IsExcluded rejects. The command handlers keep the hidden and entry
 * states that IsExcluded reads, so a span's start has to arrive before its text.
 */
#include "witnesses/statistics/TStatisticsCounter.h"

#include "core/format/TSchrift.h"
#include "core/text/UnicodeText.h"
#include "document/text/markup/TDCFileDispatcher.h"
#include "document/text/part/TDCFile.h"

namespace {

constexpr uint32_t StatisticsHiddenFlag = 1024;

bool IsStatisticsWhite(char32_t C)
{
    if (C < 128)
        return C == 32 || C == 13 || C == 9 || C == 29;
    return IsUnicodeWhiteSpace(uint32_t(C));
}

bool IsStatisticsPunctuation(char32_t C)
{
    // Symbols are not punctuation: "a+b" is one word, while "a-b" is two.
    switch (GeneralCategory(uint32_t(C))) {
    case TUnicodeCategory::Pc:
    case TUnicodeCategory::Pd:
    case TUnicodeCategory::Ps:
    case TUnicodeCategory::Pe:
    case TUnicodeCategory::Pi:
    case TUnicodeCategory::Pf:
    case TUnicodeCategory::Po: return true;
    default: return false;
    }
}

// Escaped codes that stand for marks between words rather than letters.
bool IsStatisticsBreakingEscape(char32_t C)
{
    switch (C) {
    case '"':
    case '+':
    case '.':
    case '/':
    case '@':
    case '[':
    case ']':
    case '_': return true;
    default: return false;
    }
}

}  // namespace

TStatisticsCounts TStatisticsCounter::CountPart(TDCFile& Part)
{
    TDCFileDispatcher walker(Part);
    IsWhiteW = true;
    IsWhiteP = true;
    NPHidden = false;
    NPHiddenMrg = false;
    Counts = TStatisticsCounts();
    walker.OnChar = [this](char32_t C, int32_t, int32_t) { CharEvent(C); };
    walker.OnExtChar = [this](char32_t C, int32_t, int32_t) { ExtCharEvent(C); };
    walker.OnParagraph = [this](int32_t, int32_t) { ParagraphEvent(); };
    walker.OnCommand = [this](char C, int32_t A, int32_t) { return CommandEvent(C, A); };
    walker.OnCommandEnd = [this](char C, int32_t, int32_t) { CommandEndEvent(C); };
    // The handlers ask the walker for its margin and command state, so FD is set before Run and
    // cleared on both ways out, as the walker dies with this call.
    FD = &walker;
    try {
        walker.Run();
    } catch (...) {
        FD = nullptr;
        throw;
    }
    FD = nullptr;
    return Counts;
}

bool TStatisticsCounter::IsExcluded() const
{
    // Body and margin keep separate hidden states, so a margin note inside hidden body text is
    // judged by its own format.
    const bool margin = FD->Margin();
    const bool hidden = margin ? NPHiddenMrg : NPHidden;
    const bool command = FD->Command();
    if ((HiddenState & ExcludeReferences) != 0 && NPTextReference)
        return true;
    if (hidden && (HiddenState & IncludeHidden) == 0)
        return true;
    return command && (HiddenState & IncludeCommands) == 0;
}

void TStatisticsCounter::CharEvent(char32_t C)
{
    if (IsExcluded())
        return;
    ++Counts.Values[TStatisticsCounts::Characters];
    if (IsStatisticsWhite(C)) {
        IsWhiteW = true;
        return;
    }
    ++Counts.Values[TStatisticsCounts::NonWhite];
    IsWhiteP = false;
    // Punctuation counts as non-white but ends the word: "don't" gives 5 characters, 5 non-white
    // and 2 words.
    if (IsStatisticsPunctuation(C)) {
        IsWhiteW = true;
        return;
    }
    if (IsWhiteW)
        ++Counts.Values[TStatisticsCounts::Words];
    IsWhiteW = false;
}

void TStatisticsCounter::ExtCharEvent(char32_t C)
{
    CharEvent(C <= 255 && IsStatisticsBreakingEscape(C) ? U' ' : U'A');
}

// A counted paragraph end is also one character, a white one.
void TStatisticsCounter::ParagraphEvent()
{
    if (IsExcluded())
        return;
    // A paragraph of nothing but white space adds its end character but no paragraph.
    if (!IsWhiteP)
        ++Counts.Values[TStatisticsCounts::Paragraphs];
    IsWhiteP = true;
    CharEvent(U' ');
}

bool TStatisticsCounter::CommandEvent(char C, int32_t A)
{
    if (C == 'F') {
        TSchrift format;
        FD->F().GetSchrift(A + 1, format);
        const bool hidden = (format.Flags & StatisticsHiddenFlag) != 0;
        (FD->Margin() ? NPHiddenMrg : NPHidden) = hidden;
    } else if (C == 'W') {
        NPTextReference = true;
        // Counted without asking IsExcluded, so entries inside hidden text or with references
        // excluded still add up.
        ++Counts.Values[TStatisticsCounts::Entries];
    }
    return true;
}

void TStatisticsCounter::CommandEndEvent(char C)
{
    if (C == 'F')
        (FD->Margin() ? NPHiddenMrg : NPHidden) = false;
    else if (C == 'W')
        NPTextReference = false;
}
