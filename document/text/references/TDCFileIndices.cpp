/*
 * Finds which occurrence of a lemma in its line or chapter context is meant, and writes such a
 * number as markup. PossToIndex fixes the stretch of main text to search, then has TReduction
 * bring the lemma and the text on both sides of it to comparable plain forms. CountOnBoundaries
 * counts whole-word matches in these. The result is 0 for a lemma that occurs once, otherwise its
 * 1-based place, which IndexToStr formats.
 */
#include "document/text/part/TDCFile.h"

#include "core/numbers/NumberFormatting.h"
#include "core/text/PlainText.h"
#include "core/text/WordChars.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

namespace {

constexpr int32_t LemmaPlainMode = 578;  // word characters, no sigla, punctuation codes kept
constexpr int32_t BeforeMode = 5;
constexpr int32_t AfterMode = 1;

// A part whose document offers no events gets one shared default object, so callers need no null
// check.
TDocumentEvents& EventsOf(TDateiBasic* D)
{
    static TDocumentEvents none;
    auto* events = dynamic_cast<TDocumentEvents*>(D);
    return events != nullptr ? *events : none;
}

bool IsWordDelimiter(uint8_t c)
{
    return c == ' ' || c == '\r' || c == '\t' || c == 29;
}

// The occurrences of word in text that stand on word boundaries.
int32_t CountOnBoundaries(const QByteArray& text, const QByteArray& word)
{
    int32_t n = 0;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        // Looking for "the" in "the other the", the match inside "other" fails here because an "o"
        // precedes it, which leaves 2. The word must not be empty; PossToIndex returns before
        // counting in that case.
        const bool startOk = at == 0 || text[at - 1] == ' ';
        const qsizetype end = at + word.size();
        const bool endOk = end == text.size() || text[end] == ' ';
        n += startOk && endOk ? 1 : 0;
    }
    return n;
}

class TReduction {
public:
    TReduction(TDCFile& text, TDocumentEvents& events)
        : FText(text), FMinus(events.InterpunktMinus()), FPlus(events.InterpunktPlus())
    {
    }

    // N..M of the main text as the index count compares it.
    QByteArray Reduced(int32_t N, int32_t M, int32_t keepMode, bool trimEnd)
    {
        // An empty range is normal: a lemma at the very start of the line has nothing before it.
        if (M < N)
            return QByteArray();
        QByteArray s = MarkupToPlain(FText.GetAnsiString(N, M), LemmaPlainMode, FMinus, FPlus);
        // Trimming is asked for only on the lemma, since a blank kept at its end would become part
        // of the word and spoil the boundary test after it.
        if (trimEnd)
            while (s.endsWith(' '))
                s.chop(1);
        KeepReferenceableChars(s, FMinus, FPlus, keepMode);
        return s;
    }

private:
    TDCFile& FText;
    QString FMinus;
    QString FPlus;
};

}  // namespace

// With two earlier occurrences the result is 3, with none earlier but one later it is 1, and with
// no other it is 0. Positions that make no range, or a missing main text, also give 0.
int32_t TDCFile::PossToIndex(int32_t W11, int32_t W12, int32_t W21, int32_t W22, uint8_t CAL)
{
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    if (text == nullptr || W11 < 1 || W22 < W11)
        return 0;
    const int32_t mode = CAL == 7 ? text->Pos2ChapterData(W11).EffChapterAndLine() : ChapterAndLine;
    int32_t start = 0, lineEnd = 0, contextEnd = 0;
    if (mode == 1 || mode == 4) {
        int32_t zl3 = 0;
        text->Pos2ChapterGrenzen(W12, start, lineEnd, zl3);
        // The limits were taken at W12, so they can begin after W11 when the lemma runs across
        // them.
        start = std::min(start, W11);
        contextEnd = lineEnd;
    } else {
        text->Pos2Zeile(W11 + 1, start, lineEnd, contextEnd, GetUsePageLines());
    }
    if (W21 < lineEnd && W22 > lineEnd)
        lineEnd = W22;
    contextEnd = std::max(contextEnd, W22);
    TMarkupWalker walker(*text);
    // Moves the line end on to the next delimiter so that a word running over it is compared
    // whole, but not past contextEnd. The loop also ends if the walker makes no headway.
    for (int guard = 0; lineEnd < contextEnd && !IsWordDelimiter(text->GetChar(lineEnd)) && guard < 100000; ++guard) {
        const int32_t next = walker.RightChar(lineEnd);
        if (next <= lineEnd)
            break;
        lineEnd = std::min(next, contextEnd);
    }

    TReduction reduction(*text, EventsOf(text->Datei()));
    const QByteArray lemma = reduction.Reduced(W11, W22, BeforeMode, true);
    if (lemma.isEmpty())
        return 0;
    // The range stops before W21, so the lemma itself lacks its last part and is not counted,
    // while an occurrence overlapping its start still can be.
    const int32_t before = CountOnBoundaries(reduction.Reduced(start, W21 - 1, BeforeMode, false), lemma);
    if (before > 0)
        return before + 1;
    int32_t afterEnd = lineEnd;
    // lineEnd lies one past the last character, so a closing line break is dropped by stepping
    // back over both of its characters.
    if (text->GetChar(afterEnd - 1) == '\n' && text->GetChar(afterEnd - 2) == '\r')
        afterEnd -= 2;
    const QByteArray after = reduction.Reduced(W12 + 1, afterEnd - 1, AfterMode, false);
    return CountOnBoundaries(after, lemma) > 0 ? 1 : 0;
}

// Appends to PC and keeps what it already holds. An index of 0 or less gets a fixed marker instead
// of a number, and the font group is written only if FIndices yields a font text.
void TDCFile::IndexToStr(int32_t Index, QByteArray& PC)
{
    if (Index <= 0) {
        PC += "{Fv+\\*\\F}";
        return;
    }
    const QByteArray number = FormatNumberMarked(Index, IndicesNrTyp);
    QByteArray font;
    FIndices.ToString(GetDateiFormat(), &Ab.A[0].Schrift, 0, font);
    if (font.isEmpty())
        PC += number;
    else
        PC += "{F" + font + "\\" + number + "\\F}";
}
