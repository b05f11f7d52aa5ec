/*
 * Turns index records, handed over one at a time, into headings, sub-entries and references on an
 * output. Outside KWIC mode Write splits a record into levels, compares them with the previous
 * record's and prints only what differs. A reference waits in FPending, because a later record may
 * still turn it into a range: CloseRange first appends the end of a grown range, then WritePending
 * sends the text out. FParagraphOpen tracks whether the current paragraph has content, so steps
 * that write past Put must set it themselves. Finish has to come last, or the final reference
 * stays unwritten.
 */
#include "reference/index/build/TIndexEntryWriter.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "reference/index/TIndexBuildFields.h"
#include "reference/index/TIndexOutput.h"
#include "reference/index/TIndexOutputDCFile.h"
#include "reference/index/build/TIndexKwicContext.h"

namespace {

constexpr int32_t EntryModeIndividual = 1;
constexpr int32_t EntryModeKwic = 2;
constexpr int32_t EntryPrintLetters = 2;
// Negative, so that it cannot collide with the level numbers from 0 up that entries pass to
// SetParagraphType.
constexpr int32_t EntryLetterHeading = -1;

// The columns of a level's text: each up to and including a TAB, the last
// one the rest.
QStringList EntryColumns(const QString& Text)
{
    // The list is never empty: "a", TAB, "b" gives two columns, and a text ending in a TAB gets an
    // empty last column.
    QStringList columns;
    qsizetype from = 0;
    for (qsizetype tab = Text.indexOf(u'\t'); tab >= 0; tab = Text.indexOf(u'\t', from)) {
        columns << Text.mid(from, tab - from + 1);
        from = tab + 1;
    }
    columns << Text.mid(from);
    return columns;
}

}  // namespace

TIndexEntryWriter::TIndexEntryWriter(TIndexBuildFields& AInd, TIndexOutput& AOut, int32_t Depth)
    : Ind(AInd), Out(AOut), FDepth(std::max(Depth, 0))
{
    // A negative Depth has become 0, so an entry has at least one level. MinDigits keeps its
    // default when there is no document format.
    FFormat.Sequens = Ind.Sequens;
    FFormat.BisZeichen = Ind.BisZeichen;
    FFormat.KapitelBeistrich = Ind.KapitelBeistrich;
    if (Ind.Datei != nullptr && Ind.Datei->Format)
        FFormat.MinDigits = Ind.Datei->Format->minDigits;
    FIntoPart = dynamic_cast<TIndexOutputDCFile*>(&Out) != nullptr;
}

// ---- writing to the output ----

void TIndexEntryWriter::Put(const QString& S)
{
    if (S.isEmpty())
        return;
    Out.Write(S);
    FParagraphOpen = true;
}

// An index begins, and every heading and entry begins, with the end of the
// paragraph before: an empty one is not ended, so that no empty lines come
// between the paragraphs of a text file.
void TIndexEntryWriter::EndParagraph()
{
    if (!FParagraphOpen)
        return;
    Out.EndParagraph();
    FParagraphOpen = false;
}

void TIndexEntryWriter::WritePending()
{
    // With a custom form the text comes from FValues and FPendingU, and FPending only decides
    // whether anything is due. Clearing it makes a second call do nothing.
    if (FPending.isEmpty())
        return;
    Put(Ind.CustomReference.isEmpty() ? FPending : FFormat.Custom(Ind.CustomReference, FValues, FPendingU));
    FPending.clear();
}

void TIndexEntryWriter::CloseRange(const TIndexRecord* RangeEnd)
{
    // Only a range that has grown gets an end. With pages 5, 6 and 7 the start is "5", the growth
    // 2 and FPrevRef "7", so BisZeichen and the abbreviated "7" are appended; a growth of 1 takes
    // Sequens instead if that is set.
    if (FRangeOpen && FRangeGrowth > 0) {
        if (!FFormat.Sequens.isEmpty() && FRangeGrowth == 1)
            FPending += FFormat.Sequens;
        else
            FPending += FFormat.BisZeichen + FFormat.Abbreviated(FRangeStart, FPrevRef);
    }
    // For an explicit range end FPrevRef survives, because WriteRangeEnd still compares against
    // it. Otherwise the previous reference is forgotten and the next one starts afresh.
    if (RangeEnd != nullptr) {
        FValues.C2 = RangeEnd->Chapter;
        FValues.P2 = RangeEnd->PageNumber;
        FValues.CL2 = RangeEnd->ChapterLine;
        FValues.PL2 = RangeEnd->Line;
    } else {
        FHasPrevRef = false;
        FPrevRef.clear();
    }
    FRangeOpen = false;
    FRangeGrowth = 0;
    FRangeStart.clear();
    FPrevPage = -1;
}

void TIndexEntryWriter::Heading(const QString& Letter)
{
    // The previous entry must be complete before NewLetter, or its waiting reference would land
    // under the new letter.
    CloseRange(nullptr);
    WritePending();
    EndParagraph();
    Out.NewLetter();
    if (Ind.Alphabet == EntryPrintLetters) {
        Out.Write(Letter);
        Out.SetParagraphType(EntryLetterHeading);
        Out.EndParagraph();
        FParagraphOpen = false;
    }
}

void TIndexEntryWriter::Finish()
{
    CloseRange(nullptr);
    WritePending();
    EndParagraph();
}

// ---- one record ----

bool TIndexEntryWriter::ToApparatus(const TIndexRecord& R) const
{
    // A negative chapter line means the record has none, which matters only when chapters are
    // cited.
    return Ind.CBChaptersChecked && R.ChapterLine < 0;
}

void TIndexEntryWriter::Reference(const TIndexRecord& R, QString& Ref, int32_t& Line) const
{
    // Records without a chapter line fall back to page and page line even when chapters are cited.
    if (!Ind.CBChaptersChecked || ToApparatus(R)) {
        Ref = R.PageNumber;
        Line = R.Line;
    } else {
        Ref = R.Chapter;
        Line = R.ChapterLine;
    }
}

QString TIndexEntryWriter::Cited(const QString& Ref, int32_t Line, int32_t U, bool ToApp) const
{
    QString s = Ref;
    if (U >= 0)
        s += FFormat.KapitelBeistrich + TIndexReferenceFormat::Number(Line, U);
    if (ToApp) {
        // The first "%s" takes the reference; without one the text is put in front. Both "app. %s"
        // and "app. " turn "12" into "app. 12".
        QString wrapped = Ind.ToApparatus;
        const qsizetype at = wrapped.indexOf(QStringLiteral("%s"));
        s = at < 0 ? wrapped + s : wrapped.replace(at, 2, s);
    }
    return s;
}

void TIndexEntryWriter::MakePending(const TIndexRecord& R, const QString& Ref, int32_t Line, bool ToApp)
{
    FPending = Cited(Ref, Line, R.UseLineNr, ToApp);
    FPendingU = R.UseLineNr;
    // Both ends start out as the same record; CloseRange replaces the second when an explicit
    // range end arrives.
    FValues.C1 = FValues.C2 = R.Chapter;
    FValues.P1 = FValues.P2 = R.PageNumber;
    FValues.CL1 = FValues.CL2 = R.ChapterLine;
    FValues.PL1 = FValues.PL2 = R.Line;
}

int32_t TIndexEntryWriter::NarrowAt(const TIndexRecord& R, const TLevel& L, QChar Sep, TLevel& Before,
                                    TLevel& After) const
{
    // Splits at the first separator only. Before and After must not be the same object as L, which
    // is read again after Before has been assigned.
    const qsizetype at = L.Text.indexOf(Sep);
    if (at < 0)
        return -1;
    Before = {L.Text.left(at), -1, -1};
    After = {L.Text.mid(at + 1), -1, -1};
    if (R.File == nullptr || L.A1 < 0 || L.A2 < L.A1)
        return int32_t(at);
    // Text offsets are not used as part positions, so the separator is looked up again in the
    // part. The ranges include both ends: 10 to 20 with a separator at 14 becomes 10 to 13 and 15
    // to 20. If it is not found, the positions stay -1 and the plain text is used.
    const int32_t sep = R.File->SearchUntil(L.A1, L.A2, QByteArray(1, char(Sep.unicode())).constData());
    if (sep >= 0) {
        Before.A1 = L.A1;
        Before.A2 = sep - 1;
        After.A1 = sep + 1;
        After.A2 = L.A2;
    }
    return int32_t(at);
}

TIndexEntryWriter::TEntry TIndexEntryWriter::Split(const TIndexRecord& R) const
{
    TEntry e;
    e.Levels.resize(size_t(FDepth) + 1);
    e.Levels[0] = {R.Word, R.File != nullptr ? R.A1 : -1, R.File != nullptr ? R.A2 : -1};
    e.Filled = 1;
    TLevel before, after;
    // The cross-reference is cut off first, so a ":" after the ";" does not create a level.
    if (NarrowAt(R, e.Levels[0], u';', before, after) >= 0) {
        e.Levels[0] = before;
        e.X = after;
        e.HasX = true;
    }
    // Each round splits the rest left by the one before. At depth 2 "Bach:life;see Music" gives
    // "Bach", "life" and an empty level, with Filled 2 and "see Music" in X. At most FDepth splits
    // are made, so the level vector is not overrun.
    for (int32_t k = 0; k < FDepth; ++k) {
        if (NarrowAt(R, e.Levels[size_t(k)], u':', before, after) < 0)
            break;
        e.Levels[size_t(k)] = before;
        e.Levels[size_t(k) + 1] = after;
        e.Filled = k + 2;
    }
    return e;
}

int32_t TIndexEntryWriter::EqualLevels(const TEntry& E) const
{
    if (!FHasPrevious)
        return 0;
    // A result of FDepth + 1 means that all levels agree, empty ones included; the cross-reference
    // is not compared.
    int32_t m = 0;
    while (m <= FDepth && E.Levels[size_t(m)].Text == FPrevious.Levels[size_t(m)].Text)
        ++m;
    return m;
}

void TIndexEntryWriter::Write(const TIndexRecord& R, int64_t SameText)
{
    QString ref;
    int32_t line = 0;
    Reference(R, ref, line);
    // KWIC lines neither group nor build ranges, so only the word is kept for the next record.
    if (Ind.OutputMode == EntryModeKwic) {
        WriteKwic(R, ref, line);
        FPrevWord = R.Word;
        FHasPrevious = true;
        return;
    }
    TEntry e = Split(R);
    if (R.SecondEntry) {
        const int32_t U = R.UseLineNr;
        // A range end counts only directly after a record with the same levels, and only if it
        // cites another place; otherwise the start stands as a single reference.
        const bool same = EqualLevels(e) == FDepth + 1;
        if (same && (ref != FPrevRef || (U >= 0 && line != FPrevLine)))
            WriteRangeEnd(R, ref, line);
    } else {
        WriteOccurrence(R, e, ref, line, SameText);
    }
    // Must follow the writing, which still needs the previous record's values. Range ends are
    // remembered too, so a following page can extend them.
    Remember(R, e, ref, line);
}

void TIndexEntryWriter::Remember(const TIndexRecord& R, const TEntry& E, const QString& Ref, int32_t Line)
{
    FPrevious = E;
    FHasPrevious = true;
    FPrevRef = Ref;
    FHasPrevRef = true;
    FPrevLine = Line;
    FPrevPage = R.Page;
}

void TIndexEntryWriter::WriteRangeEnd(const TIndexRecord& R, const QString& Ref, int32_t Line)
{
    const int32_t U = R.UseLineNr;
    // Page ranges without line numbers are only counted here and stay open, so that later pages
    // can still join them. Other ranges are written at once below.
    if (Ind.BuildRanges && !Ind.CBChaptersChecked && U < 0) {
        if (!FRangeOpen) {
            FRangeOpen = true;
            FRangeStart = FPrevRef;
            FRangeGrowth = 0;
        }
        if (FPrevPage >= 0)
            FRangeGrowth += R.Page - FPrevPage;
        return;
    }
    CloseRange(&R);
    if (Ref == FPrevRef && U >= 0 && Line == FPrevLine + 1 && !FFormat.Sequens.isEmpty()) {
        FPending += FFormat.Sequens;
    } else {
        FPending += FFormat.BisZeichen;
        if (Ref != FPrevRef)
            FPending += U < 0 ? FFormat.Abbreviated(FPrevRef, Ref) : Ref;
        if (U >= 0) {
            const QString lineText = (Ref != FPrevRef ? FFormat.KapitelBeistrich : QString())
                + TIndexReferenceFormat::Number(Line, U);
            FPending += ToApparatus(R) ? Cited(lineText, Line, -1, true) : lineText;
        }
    }
    WritePending();
}

// How many leading columns of the last level equal the previous entry's,
// at most the set number; Limit tells that the set number stopped it.
int32_t TIndexEntryWriter::SkippedColumns(const QString& Now, const QString& Before) const
{
    const QStringList now = EntryColumns(Now);
    const QStringList before = EntryColumns(Before);
    // With SkipTabs 2, two entries of three columns that differ only in the third give 2. A
    // negative SkipTabs gives 0.
    int32_t n = 0;
    while (n < Ind.SkipTabs && n < now.size() && n < before.size()) {
        const bool last = n == now.size() - 1 || n == before.size() - 1;
        if (last ? now[n] != before[n] || now.size() != before.size() : now[n] != before[n])
            break;
        ++n;
    }
    return n;
}

void TIndexEntryWriter::WriteLevel(const TIndexRecord& R, const TLevel& L, int32_t SkipColumns)
{
    if (SkipColumns > 0) {
        const QStringList columns = EntryColumns(L.Text);
        // A skipped column ending in a TAB yields an indent only if it is the last one SkipTabs
        // allows: skipping two such columns with SkipTabs 2 writes one indent.
        int32_t indents = 0;
        for (int32_t i = 0; i < SkipColumns && i < columns.size(); ++i)
            if (!columns[i].endsWith(u'\t') || i == Ind.SkipTabs - 1)
                ++indents;
        for (int32_t i = 0; i < indents; ++i)
            Out.WriteIndent();
        Put(columns.mid(SkipColumns).join(QString()));
        // Put leaves the flag alone for an empty text, although indents may have been written.
        FParagraphOpen = true;
        return;
    }
    // Formatted text needs known positions in the part; without them the plain text is written.
    if (Ind.GrabFormats && R.File != nullptr && L.A1 >= 0 && L.A2 >= L.A1) {
        Out.WriteFromFile(*R.File, L.A1, L.A2);
        FParagraphOpen = true;
        return;
    }
    Put(L.Text);
}

void TIndexEntryWriter::WriteHeadingLines(const TIndexRecord& R, const TEntry& E, int32_t m, int32_t Skip)
{
    const int32_t k = E.Filled - 1;
    auto indents = [this](int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            Out.WriteIndent();
        if (n > 0)
            FParagraphOpen = true;
    };
    // In a document part each outer level gets a paragraph typed by its level, and the last filled
    // one stays open for its references. "Bach:works" after "Bach:life" at depth 1 has m and k
    // both 1, so only "works" is written, after one indent.
    if (FIntoPart) {
        for (int32_t j = m; j < k; ++j) {
            indents(j);
            WriteLevel(R, E.Levels[size_t(j)], 0);
            Out.SetParagraphType(j);
            EndParagraph();
        }
        if (k >= m) {
            indents(k);
            WriteLevel(R, E.Levels[size_t(k)], k == FDepth ? Skip : 0);
            Out.WriteAfterLemma();
            FParagraphOpen = true;
        } else {
            // All filled levels were already printed, so indents alone stand in for them: one per
            // level plus one per TAB in its text.
            for (int32_t j = 1; j <= m && j <= FDepth; ++j)
                indents(1 + int32_t(E.Levels[size_t(j)].Text.count(u'\t')));
        }
        Out.SetParagraphType(k);
        return;
    }
    // Elsewhere all levels share one line. Indents replace the m equal levels, and empty levels
    // are written through as well, so references start after the same number of indents.
    indents(m);
    for (int32_t j = m; j <= FDepth; ++j) {
        WriteLevel(R, E.Levels[size_t(j)], j == FDepth ? Skip : 0);
        if (j < FDepth)
            Out.WriteIndent();
        else
            Out.WriteAfterLemma();
        FParagraphOpen = true;
    }
}

// The share of all records, in per cent: the count times 100 over the
// total ("0.0150%" for 3 of 200 would be the bare share).
void TIndexEntryWriter::WriteStatistics(int64_t SameText)
{
    // Without a total nothing is printed, which also avoids dividing by zero. 3 of 200 gives
    // "3=1.5000%".
    if (FTotal <= 0)
        return;
    const double share = double(SameText) * 100.0 / double(FTotal);
    Put(QStringLiteral(" (%1=%2%)").arg(SameText).arg(share, 0, 'f', 4));
}

void TIndexEntryWriter::WriteOccurrence(const TIndexRecord& R, TEntry& E, const QString& Ref, int32_t Line,
                                        int64_t SameText)
{
    const int32_t U = R.UseLineNr;
    int32_t m = EqualLevels(E);
    bool same = FHasPrevious && m == FDepth + 1;
    // A repeated entry is treated here as a new line that differs in its last level, so that the
    // column skipping applies to it.
    if (Ind.SkipTabs >= 0 && same && Ind.OutputMode == EntryModeIndividual) {
        m = FDepth;
        same = false;
    }
    int32_t skip = 0;
    if (FHasPrevious && m == FDepth && Ind.SkipTabs > 0)
        skip = SkippedColumns(E.Levels[size_t(FDepth)].Text, FPrevious.Levels[size_t(FDepth)].Text);
    if (!same) {
        // The old entry's reference has to be out before its paragraph ends and the new heading
        // begins.
        CloseRange(nullptr);
        WritePending();
        EndParagraph();
        WriteHeadingLines(R, E, m, skip);
        if (Ind.Statistics)
            WriteStatistics(SameText);
    }
    // A page that follows the previous one (or repeats it) extends a range
    // that began at the previous reference; the range is written when it
    // closes.
    const bool extends = Ind.BuildRanges && !Ind.CBChaptersChecked && U < 0 && same && !E.HasX && FPrevPage >= 0
        && (R.Page == FPrevPage + 1 || (R.Page == FPrevPage && !Ind.BRepeatChecked));
    if (extends) {
        if (!FRangeOpen) {
            FRangeOpen = true;
            FRangeStart = FPrevRef;
            FRangeGrowth = 0;
        }
        // The first page already waits in FPending, so only the growth is counted. A repeated page
        // adds 0, and a range that never grows prints no end.
        FRangeGrowth += R.Page - FPrevPage;
        return;
    }
    // A repeated reference is dropped before anything is closed, so the pending text remains open
    // to a range.
    if (!(Ind.BRepeatChecked || !same || E.HasX || Ref != FPrevRef || (U >= 0 && Line != FPrevLine)))
        return;
    // A new heading has cleared FHasPrevRef, so this concerns further references of the same
    // entry.
    if (FHasPrevRef) {
        CloseRange(nullptr);
        WritePending();
    }
    if (same) {
        if (Ind.OutputMode == EntryModeIndividual) {
            EndParagraph();
            const int32_t k = E.Filled - 1;
            for (int32_t i = 0; i <= k; ++i)
                Out.WriteIndent();
            Out.SetParagraphType(k);
        }
        Out.WriteSeparator();
        FParagraphOpen = true;
    }
    // A cross-reference is written at once; only page or chapter references wait for a possible
    // range.
    if (E.HasX) {
        if (Ind.GrabFormats && R.File != nullptr && E.X.A1 >= 0 && E.X.A2 >= E.X.A1) {
            Out.WriteFromFile(*R.File, E.X.A1, E.X.A2);
            FParagraphOpen = true;
        } else {
            Put(E.X.Text);
        }
    } else {
        MakePending(R, Ref, Line, ToApparatus(R));
    }
}

// ---- KWIC ----

void TIndexEntryWriter::WriteKwic(const TIndexRecord& R, const QString& Ref, int32_t Line)
{
    if (Ind.KWICLemma) {
        if (!FHasPrevious || R.Word != FPrevWord) {
            if (Ind.GrabFormats && R.File != nullptr && R.A2 >= R.A1)
                Out.WriteFromFile(*R.File, R.A1, R.A2);
            else
                Out.Write(R.Word);
        }
        // Also after a lemma not written again: a text file then shows an
        // empty line before the context of a repeated lemma.
        Out.EndParagraph();
        Out.WriteIndent();
        FParagraphOpen = true;
    }
    // No range can grow in KWIC mode, so the reference is written immediately.
    MakePending(R, Ref, Line, ToApparatus(R));
    WritePending();
    Out.WriteAfterLemma();
    FParagraphOpen = true;
    TDCFile* F = R.File;
    if (F == nullptr) {
        EndParagraph();
        return;
    }
    int32_t pos = R.A1;
    TDCFile* mainText = nullptr;
    int32_t first = 0, last = 0;
    // A record from a source part shows the main text around the words it refers to. If no
    // main-text position is found, the context comes from the part itself.
    if (Ind.IsSource(F)) {
        auto* D = dynamic_cast<TDatei*>(F->Datei());
        first = F->TextFilePos1(R.A1);
        last = F->TextFilePos2(R.A1);
        if (D != nullptr && D->Format && first >= 0) {
            mainText = D->Format->TxtFile.get();
            F = mainText;
            pos = first;
        }
    }
    pos = TIndexKwicContext::SkipDelimiters(*F, pos);
    Put(TIndexKwicContext::Left(*F, pos, Ind.KWICBefore, Ind.KWICEntireWords));
    Out.StartKWICCore();
    // The core runs to the end of the last word referred to. WordEnd gives the position after it,
    // hence end - 1, and the right context continues from there. Without a main text pos stays at
    // the keyword.
    if (mainText != nullptr) {
        const int32_t end = TIndexKwicContext::WordEnd(*mainText, std::max(last, first));
        if (end > pos)
            Out.WriteFromFile(*mainText, pos, end - 1);
        pos = end;
    }
    Put(TIndexKwicContext::Right(*F, pos, Ind.KWICFromStart, Ind.KWICEntireWords));
    Out.EndParagraph();
    FParagraphOpen = false;
}
