#include "witnesses/collation/TCollationClassifier.h"

#include "core/compare/Levenshtein.h"
#include "core/compare/TWordDiffData.h"
#include "core/markup/MarkupConversion.h"
#include "core/text/CaseMapping.h"
#include "core/text/PunctuationMarks.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/LemmaBounds.h"
#include "document/text/maintext/TTxtFile.h"
#include "witnesses/collation/CollationWordText.h"
#include "witnesses/collation/KeywordReading.h"
#include "witnesses/collation/ParagraphEnds.h"

#include <algorithm>
#include <utility>

namespace {

// How many words of others, from start on, joined without spaces read as
// word; 0 when fewer than two do.
int32_t JoinedWordCount(const QString& word, const QStringList& others, int32_t start, int32_t end)
{
    if (word.isEmpty())
        return 0;
    QString joined;
    for (int32_t k = start; k <= end; ++k) {
        joined += others[k];
        if (joined.size() > word.size() || !word.startsWith(joined))
            return 0;
        if (joined == word)
            return k - start + 1 >= 2 ? k - start + 1 : 0;
    }
    return 0;
}

// The same from the back: how many words of others, ending at end, joined
// read as word.
int32_t JoinedWordCountBack(const QString& word, const QStringList& others, int32_t start, int32_t end)
{
    if (word.isEmpty())
        return 0;
    QString joined;
    for (int32_t k = end; k >= start; --k) {
        joined.prepend(others[k]);
        if (joined.size() > word.size() || !word.endsWith(joined))
            return 0;
        if (joined == word)
            return end - k + 1 >= 2 ? end - k + 1 : 0;
    }
    return 0;
}

// Both ranges [i1, i2] of a and [j1, j2] of b narrowed from the front;
// true when a start moved.
bool NarrowFront(const QStringList& a, int32_t& i1, int32_t i2, const QStringList& b, int32_t& j1, int32_t j2)
{
    bool movedAny = false;
    for (bool moved = true; moved;) {
        moved = false;
        while (i1 <= i2 && j1 <= j2 && a[i1] == b[j1]) {
            ++i1;
            ++j1;
            moved = true;
        }
        if (i1 <= i2 && j1 <= j2) {
            if (const int32_t k = JoinedWordCount(a[i1], b, j1, j2); k > 0) {
                ++i1;
                j1 += k;
                moved = true;
            } else if (const int32_t m = JoinedWordCount(b[j1], a, i1, i2); m > 0) {
                ++j1;
                i1 += m;
                moved = true;
            }
        }
        movedAny = movedAny || moved;
    }
    return movedAny;
}

bool NarrowBack(const QStringList& a, int32_t i1, int32_t& i2, const QStringList& b, int32_t j1, int32_t& j2)
{
    bool movedAny = false;
    for (bool moved = true; moved;) {
        moved = false;
        while (i1 <= i2 && j1 <= j2 && a[i2] == b[j2]) {
            --i2;
            --j2;
            moved = true;
        }
        if (i1 <= i2 && j1 <= j2) {
            if (const int32_t k = JoinedWordCountBack(a[i2], b, j1, j2); k > 0) {
                --i2;
                j2 -= k;
                moved = true;
            } else if (const int32_t m = JoinedWordCountBack(b[j2], a, i1, i2); m > 0) {
                --j2;
                i2 -= m;
                moved = true;
            }
        }
        movedAny = movedAny || moved;
    }
    return movedAny;
}

}  // namespace

bool IsOrthographicVariant(const QString& a, const QString& b)
{
    // Letter case alone is a spelling whatever the word's length.
    if (LowerCaseFull(a) == LowerCaseFull(b))
        return true;
    const int32_t d = LevenshteinDistance(a, b);
    const int32_t shorter = int32_t(std::min(a.size(), b.size()));
    return d <= std::min(3, (shorter + 1) / 3) && d <= 2;
}

QString AdjustWordDivision(QString reading, const QString& L, int32_t extraWords, int32_t missingWords)
{
    if (extraWords > 0) {
        for (qsizetype p = reading.size() - 1; p >= 0; --p) {
            if (reading[p] != u' ')
                continue;
            QString candidate = reading;
            candidate.remove(p, 1);
            if (LevenshteinDistance(candidate, L) < LevenshteinDistance(reading, L))
                reading = candidate;
        }
        return reading;
    }
    for (int32_t n = 0; n < missingWords; ++n) {
        const int32_t d0 = LevenshteinDistance(reading, L);
        qsizetype best = -1;
        int32_t bestGain = 0;
        for (qsizetype p = 1; p < reading.size(); ++p) {
            if (reading[p - 1] == u' ' || reading[p] == u' ')
                continue;
            QString candidate = reading;
            candidate.insert(p, u' ');
            const int32_t gain = d0 - LevenshteinDistance(candidate, L);
            if (gain > 0 && (best < 0 || gain < bestGain)) {
                best = p;
                bestGain = gain;
            }
        }
        if (best < 0)
            break;
        reading.insert(best, u' ');
    }
    return reading;
}

TCollationClassifier::TCollationClassifier(TTextData& T1, TTextData& T2, TTxtFile& mainText, TTxtFile& witnessText,
                                           const TDateiFormat& format, const TNormalisationOptions& options)
    : FT1(T1), FT2(T2), FMain(mainText), FWitness(witnessText), FFormat(format), FOptions(options)
{
}

QString TCollationClassifier::MainText(int32_t a1, int32_t a2)
{
    return a1 < 0 ? QString() : CollationWordText(FMain, a1, std::max(a1, a2));
}

QString TCollationClassifier::WitnessText(int32_t b1, int32_t b2)
{
    return b1 < 0 ? QString() : CollationWordText(FWitness, b1, std::max(b1, b2));
}

TCollationDraft TCollationClassifier::Classify(const TCollationDifference& diff)
{
    TCollationDraft draft;
    draft.Diff = diff;
    TCollationDifference& d = draft.Diff;
    Trim(d);
    // A replaced word that is empty in the main text is an addition after
    // the word before it.
    if (d.Kind == TDifferenceKind::Mixed && d.A1 == d.A2 && IsEmptyWord(FT1, d.A1)) {
        d.Kind = TDifferenceKind::Addition;
        while (d.A1 >= 0 && IsEmptyWord(FT1, d.A1))
            --d.A1;
        d.A2 = d.A1;
    }
    draft.Reading = WitnessText(d.B1, d.B2);
    draft.Markup = StrToMarkup(draft.Reading, false);
    ClassifyInto(draft);
    if (draft.Diff.A1 < 0)
        draft.Cancelled = true;
    return draft;
}

bool TCollationClassifier::IsEmptyWord(TTextData& T, int32_t i)
{
    return i < 0 || T.GetWort(i).trimmed().isEmpty();
}

void TCollationClassifier::Trim(TCollationDifference& d)
{
    while (d.A1 < d.A2 && IsEmptyWord(FT1, d.A1))
        ++d.A1;
    while (d.A1 < d.A2 && IsEmptyWord(FT1, d.A2))
        --d.A2;
    while (d.B1 < d.B2 && IsEmptyWord(FT2, d.B1))
        ++d.B1;
    while (d.B1 < d.B2 && IsEmptyWord(FT2, d.B2))
        --d.B2;
}

void TCollationClassifier::ClassifyInto(TCollationDraft& draft)
{
    switch (draft.Diff.Kind) {
    case TDifferenceKind::Addition:
        ClassifyAddition(draft);
        break;
    case TDifferenceKind::Omission:
        ClassifyOmission(draft);
        break;
    case TDifferenceKind::Mixed:
        ClassifyMixed(draft);
        break;
    case TDifferenceKind::None:
        draft.Cancelled = true;
        break;
    }
}

void TCollationClassifier::ClassifyAddition(TCollationDraft& draft)
{
    TCollationDifference& d = draft.Diff;
    const TFormatAppComm& comm = FFormat.AppComm;
    if (draft.Reading.trimmed().isEmpty()) {
        draft.Cancelled = true;
        return;
    }
    if (int32_t firstCopy = -1; !Blank(comm.iter) && TakeRepetition(d, firstCopy)) {
        if (!RepeatsWithItsMarks(draft, firstCopy))
            SetKeyword(draft, comm.iter);
        return;
    }
    if (AddedAfterAMark(draft) || ReadsWithTheMarkBefore(draft))
        return;
    if (StartsPrefix(d)) {
        d.A1 = NextWord(d.A1);
        d.A2 = std::max(d.A2, d.A1);
        if (!Blank(comm.praem)) {
            Compose(draft, comm.praem);
        } else {
            draft.Reading += u' ' + MainText(d.A1, d.A2);
            draft.Markup = StrToMarkup(draft.Reading, false);
        }
        return;
    }
    if (!Blank(comm.add)) {
        Compose(draft, comm.add);
    } else {
        draft.Reading = MainText(d.A1, d.A2) + u' ' + draft.Reading;
        draft.Markup = StrToMarkup(draft.Reading, false);
    }
}

// Words added at the start of a phrase of both texts stand before the
// next word rather than after the last one; so do words that open a
// paragraph of the witness where the main text opens one. An addition
// behind the last word of the main text has no next word to stand before.
bool TCollationClassifier::StartsPrefix(const TCollationDifference& d)
{
    if (d.A1 < 0)
        return true;
    const int32_t next = NextWord(d.A1);
    if (next >= FT1.Count())
        return false;
    if (EndsParagraph(FMain, d.A2) && EndsParagraph(FWitness, WitnessWordBefore(d.B1)))
        return true;
    return FMain.WordStartsPhrase(next) && FWitness.WordStartsPhrase(d.B1) && !FWitness.WordStartsPhrase(d.B2 + 1);
}

// The first non-empty main-text word after a: a double blank holds an
// empty word, which no entry may stand on.
int32_t TCollationClassifier::NextWord(int32_t a)
{
    int32_t next = std::max(a + 1, 0);
    while (next + 1 < FT1.Count() && IsEmptyWord(FT1, next))
        ++next;
    return next;
}

// The marks after a word (its tail, which no lemma holds), as plain text.
QString TCollationClassifier::Tail(TTxtFile& text, int32_t w)
{
    if (w < 0)
        return QString();
    int32_t p1 = 0, p2 = 0;
    text.Wort2Pos(w, p1, p2);
    const int32_t from = LemmaEnd(text, w, w);
    return from <= p2 ? text.GetPlainWideString(from, p2, 0).trimmed() : QString();
}

// The marks before a word (its head), as plain text.
QString TCollationClassifier::Head(TTxtFile& text, int32_t w)
{
    const int32_t from = text.Wort2Pos(w);
    const int32_t to = LemmaStart(text, w, w);
    return to > from ? text.GetPlainWideString(from, to - 1, 0).trimmed() : QString();
}

// Words that the witness adds after the mark that follows main-text word
// A2 (main "b, c", witness "b, x c") stand after that mark, not before it
// as an addition to b reads: before a next word of the same paragraph
// without marks of its own they are its prefix, with the witness's marks
// around them.
bool TCollationClassifier::AddedAfterAMark(TCollationDraft& draft)
{
    TCollationDifference& d = draft.Diff;
    const QString& praem = FFormat.AppComm.praem;
    const int32_t before = WitnessWordBefore(d.B1);
    if (Blank(praem) || d.A1 < 0 || before < 0 || Tail(FMain, d.A2).isEmpty() || Tail(FWitness, before).isEmpty() ||
        !NextWordStandsBare(d.A2))
        return false;
    d.A1 = d.A2 = NextWord(d.A2);
    draft.Reading = Head(FWitness, d.B1) + WitnessText(d.B1, d.B2) + Tail(FWitness, d.B2);
    draft.Markup = StrToMarkup(draft.Reading, false);
    Compose(draft, praem);
    return true;
}

// Words the witness adds after that mark, in its paragraph, where no next
// word can take them as its prefix (the paragraph or the text ends there,
// or the next word opens with a mark of its own), make a reading of A2
// that holds its marks and says it has no others: "b.] b. x", where an
// addition would read "b x.".
bool TCollationClassifier::ReadsWithTheMarkBefore(TCollationDraft& draft)
{
    TCollationDifference& d = draft.Diff;
    const int32_t before = WitnessWordBefore(d.B1);
    if (d.A1 < 0 || before < 0 || Tail(FMain, d.A2).isEmpty() || Tail(FWitness, before).isEmpty() ||
        FWitness.SearchUntil(LemmaEnd(FWitness, before, before), FWitness.Wort2Pos(d.B1) - 1, "\r") >= 0)
        return false;
    draft.Reading = WitnessText(before, before) + Tail(FWitness, before) + u' ' + Head(FWitness, d.B1) +
                    WitnessText(d.B1, d.B2) + Tail(FWitness, d.B2);
    draft.Markup = StrToMarkup(draft.Reading, false) + NoMarkCode;
    d.Kind = TDifferenceKind::Mixed;
    d.A1 = d.A2;
    d.B1 = before;
    return true;
}

// A repetition keeps the lemma's marks outside both copies ("b b,"); a
// witness that repeats them with the words ("b, b,") has a reading of the
// lemma that holds both copies and the marks between them.
bool TCollationClassifier::RepeatsWithItsMarks(TCollationDraft& draft, int32_t firstCopy)
{
    TCollationDifference& d = draft.Diff;
    const int32_t n = d.A2 - d.A1 + 1;
    const int32_t last = firstCopy + 2 * n - 1;
    if (Tail(FWitness, firstCopy + n - 1).isEmpty() || last >= FT2.Count())
        return false;
    QStringList words;
    for (int32_t w = firstCopy; w <= last; ++w) {
        words << (w > firstCopy ? Head(FWitness, w) : QString()) + WitnessText(w, w) +
                     (w < last ? Tail(FWitness, w) : QString());
    }
    draft.Reading = words.join(u' ');
    draft.Markup = StrToMarkup(draft.Reading, false);
    d.Kind = TDifferenceKind::Mixed;
    return true;
}

// The first non-empty witness word before b (-1 when none).
int32_t TCollationClassifier::WitnessWordBefore(int32_t b)
{
    int32_t before = b - 1;
    while (before >= 0 && IsEmptyWord(FT2, before))
        --before;
    return before;
}

// A next word in the same paragraph, with no mark before it.
bool TCollationClassifier::NextWordStandsBare(int32_t a)
{
    const int32_t next = NextWord(a);
    if (next >= FT1.Count() || IsEmptyWord(FT1, next))
        return false;
    const int32_t start = FMain.Wort2Pos(next);
    return FMain.SearchUntil(LemmaEnd(FMain, a, a), start - 1, "\r") < 0 && LemmaStart(FMain, next, next) == start;
}

void TCollationClassifier::ClassifyOmission(TCollationDraft& draft)
{
    if (MainText(draft.Diff.A1, draft.Diff.A2).trimmed().isEmpty()) {
        draft.Cancelled = true;
        return;
    }
    // The witness's gap moves with the omission.
    const int32_t before = draft.Diff.B1 - SlideOntoTheWitnessMarks(draft.Diff);
    SetOmission(draft, before, before + 1);
}

// Words left out from a word to the same word further on may be either
// run: a copy that went on at the later word has its marks, and the
// omission starts at the earlier one ("a b, c b. e" read "a b. e": "b, c"
// left out, not "c b."). Returns how many words it moved.
int32_t TCollationClassifier::SlideOntoTheWitnessMarks(TCollationDifference& d)
{
    const int32_t before = WitnessWordBefore(d.B1 + 1);
    if (before < 0)
        return 0;
    const QString marks = Tail(FWitness, before);
    int32_t moved = 0;
    while (d.A1 > 0 && !IsEmptyWord(FT1, d.A1 - 1) && !IsEmptyWord(FT1, d.A2 - 1) &&
           FT1.GetWort(d.A1 - 1).trimmed() == FT1.GetWort(d.A2).trimmed() && Tail(FMain, d.A2) == marks &&
           Tail(FMain, d.A1 - 1) != marks) {
        --d.A1;
        --d.A2;
        ++moved;
    }
    return moved;
}

// An omission keeps the lemma's marks unless it says it has none: the
// witness that has, between the words around the gap, only the marks the
// main text has outside the lemma ("a b, c" read "a c") left them out too.
void TCollationClassifier::SetOmission(TCollationDraft& draft, int32_t witnessBefore, int32_t witnessAfter)
{
    const TCollationDifference& d = draft.Diff;
    SetKeyword(draft, FFormat.AppComm.om);
    draft.Flag &= uint16_t(~TCollationDraft::Bracket);
    const QString lemmaMarks = Head(FMain, d.A1) + Tail(FMain, d.A2);
    if (lemmaMarks.isEmpty())
        return;
    const auto gap = [this](TTextData& T, TTxtFile& text, int32_t before, int32_t after) {
        while (before >= 0 && IsEmptyWord(T, before))
            --before;
        while (after < T.Count() && IsEmptyWord(T, after))
            ++after;
        QString marks = Tail(text, before) + (after < T.Count() ? Head(text, after) : QString());
        marks.remove(u' ');
        return marks;
    };
    if (gap(FT2, FWitness, witnessBefore, witnessAfter) == gap(FT1, FMain, d.A1 - 1, d.A2 + 1))
        draft.Markup += NoMarkCode;
}

void TCollationClassifier::ClassifyMixed(TCollationDraft& draft)
{
    if (draft.Reading.trimmed().isEmpty()) {
        SetOmission(draft, draft.Diff.B1 - 1, draft.Diff.B2 + 1);
        return;
    }
    // The same words, one text joining two of them with a dash where the
    // other parts them with a blank: only a mark differs.
    if (Words(FT1, draft.Diff.A1, draft.Diff.A2).join(u' ') == Words(FT2, draft.Diff.B1, draft.Diff.B2).join(u' ')) {
        draft.Cancelled = true;
        return;
    }
    if (FOptions.NormalizedEntries && Normalise(draft))
        return;
    if (IsSwapOfTwoWords(draft.Diff) && !Blank(FFormat.AppComm.tr)) {
        SetKeyword(draft, FFormat.AppComm.tr);
        return;
    }
    if (AllWordsSimilar(draft.Diff))
        draft.Flag &= uint16_t(~TCollationDraft::Visible);
}

// True when the draft is settled: cancelled, or classified again after
// its ranges were narrowed.
bool TCollationClassifier::Normalise(TCollationDraft& draft)
{
    if (FOptions.IgnoreWhitespace && NarrowOverWhitespace(draft))
        return true;
    const TCollationDifference& d = draft.Diff;
    QString main = Joined(FT1, d.A1, d.A2);
    QString witness = Joined(FT2, d.B1, d.B2);
    if (FOptions.IgnoreWhitespace) {
        main.remove(u' ');
        witness.remove(u' ');
    }
    if (main == witness) {
        draft.Cancelled = true;
        return true;
    }
    if (FOptions.IgnoreWhitespace && d.A2 - d.A1 != d.B2 - d.B1)
        AdjustReading(draft);
    return false;
}

bool TCollationClassifier::NarrowOverWhitespace(TCollationDraft& draft)
{
    TCollationDifference& d = draft.Diff;
    const QStringList main = Forms(FT1, d.A1, d.A2);
    const QStringList witness = Forms(FT2, d.B1, d.B2);
    int32_t i1 = 0, i2 = int32_t(main.size()) - 1, j1 = 0, j2 = int32_t(witness.size()) - 1;
    bool moved = NarrowFront(main, i1, i2, witness, j1, j2);
    moved = NarrowBack(main, i1, i2, witness, j1, j2) || moved;
    if (!moved)
        return false;
    const bool mainEmpty = i1 > i2;
    const bool witnessEmpty = j1 > j2;
    if (mainEmpty && witnessEmpty) {
        draft.Cancelled = true;
        return true;
    }
    const int32_t a1 = d.A1 + i1, a2 = d.A1 + i2, b1 = d.B1 + j1, b2 = d.B1 + j2;
    TCollationDifference narrowed;
    if (mainEmpty) {
        narrowed = {TDifferenceKind::Addition, a1 - 1, a1 - 1, b1, b2};
    } else if (witnessEmpty) {
        narrowed = {TDifferenceKind::Omission, a1, a2, b1 - 1, b1 - 1};
    } else {
        narrowed = {TDifferenceKind::Mixed, a1, a2, b1, b2};
    }
    // A narrowed addition may start before the first word; Classify
    // cancels only what stays before it after the prefix rule.
    const TCollationDraft again = Classify(narrowed);
    draft = again;
    return true;
}

void TCollationClassifier::AdjustReading(TCollationDraft& draft)
{
    const TCollationDifference& d = draft.Diff;
    QStringList words;
    for (int32_t a = d.A1; a <= d.A2; ++a)
        words << FT1.GetWort(a).trimmed();
    const QString L = words.join(u' ').trimmed();
    const int32_t mainCount = d.A2 - d.A1 + 1;
    const int32_t witnessCount = d.B2 - d.B1 + 1;
    draft.Reading = AdjustWordDivision(draft.Reading, L, witnessCount - mainCount, mainCount - witnessCount);
    draft.Markup = StrToMarkup(draft.Reading, false);
}

// Hidden only when the words pair off in order, each with a spelling of
// itself: a word more on either side, or the same words in another order,
// is a reading of its own.
bool TCollationClassifier::AllWordsSimilar(const TCollationDifference& d)
{
    const QStringList main = Words(FT1, d.A1, d.A2);
    const QStringList witness = Words(FT2, d.B1, d.B2);
    if (main.isEmpty() || main.size() != witness.size())
        return false;
    for (qsizetype k = 0; k < main.size(); ++k) {
        if (!IsOrthographicVariant(main[k], witness[k]))
            return false;
    }
    QStringList sorted1 = main, sorted2 = witness;
    sorted1.sort();
    sorted2.sort();
    return main == witness || sorted1 != sorted2;
}

bool TCollationClassifier::IsSwapOfTwoWords(const TCollationDifference& d)
{
    const QStringList main = Words(FT1, d.A1, d.A2);
    return main.size() == 2 && d.A2 - d.A1 == 1 && main[0] != main[1] &&
           Words(FT2, d.B1, d.B2) == QStringList{main[1], main[0]};
}

// Added words that the main text has right before or right after the
// place, and the witness there too, repeat those words: the entry moves
// onto them. An equally short comparison may have put the added words on
// either side of their twin. firstCopy: the witness's first word of the
// two copies.
bool TCollationClassifier::TakeRepetition(TCollationDifference& d, int32_t& firstCopy)
{
    const QStringList added = Words(FT2, d.B1, d.B2);
    const auto n = int32_t(added.size());
    if (n == 0 || n != d.B2 - d.B1 + 1)
        return false;
    auto repeats = [&](int32_t a1, int32_t b1) {
        return a1 >= 0 && b1 >= 0 && a1 + n <= FT1.Count() && b1 + n <= FT2.Count() &&
               Words(FT1, a1, a1 + n - 1) == added && Words(FT2, b1, b1 + n - 1) == added;
    };
    for (const auto& [a1, b1] : {std::pair{d.A1 - n + 1, d.B1 - n}, std::pair{d.A1 + 1, d.B2 + 1}}) {
        if (repeats(a1, b1)) {
            firstCopy = std::min(b1, d.B1);
            d.A1 = a1;
            d.A2 = a1 + n - 1;
            return true;
        }
    }
    return false;
}

// The non-empty words i1..i2 as read.
QStringList TCollationClassifier::Words(TTextData& T, int32_t i1, int32_t i2)
{
    QStringList words;
    for (int32_t i = std::max(i1, 0); i <= i2; ++i) {
        const QString word = T.GetWort(i).trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

QStringList TCollationClassifier::Forms(TTextData& T, int32_t i1, int32_t i2)
{
    QStringList forms;
    for (int32_t i = std::max(i1, 0); i <= i2; ++i)
        forms << T.WortKind(i, FOptions.WordKind()).trimmed();
    return forms;
}

QString TCollationClassifier::Joined(TTextData& T, int32_t i1, int32_t i2)
{
    QString joined;
    for (const QString& form : Forms(T, i1, i2))
        joined += u' ' + form;
    return joined;
}

void TCollationClassifier::SetKeyword(TCollationDraft& draft, const QString& keyword)
{
    draft.Reading = keyword;
    draft.Markup = FFormat.FormatAppComm(keyword);
}

void TCollationClassifier::Compose(TCollationDraft& draft, const QString& keyword)
{
    const TReadingText composed = ComposeKeywordReading(FFormat, keyword, {draft.Reading, draft.Markup});
    draft.Reading = composed.Plain;
    draft.Markup = composed.Markup;
}
