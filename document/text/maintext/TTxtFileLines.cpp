/*
 * Finds the line that holds a text position, together with its number within the chapter. Laid-out
 * lines are cached in order from the start of the text in FLinePositions; GetLinePositions extends
 * that cache and DropLinesFrom cuts it back from an edit on. Pos2Zeile asks the page-break state,
 * then the window, then the cache, and lays out from a nearby start only when none of them knows
 * the line. That last way keeps one status snapshot in KapitelZeile, so that later queries in a
 * long chapter need not begin at its tag.
 */
#include "document/text/maintext/TTxtFile.h"

#include "core/format/FormatAlgebra.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/maintext/TPageBreakState.h"
#include "document/text/part/TWindowLines.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t LineCacheStep = 1000;          // the cache grows by at least this many bytes
constexpr int32_t FarFromChapter = 30000;    // beyond this, layout starts at the paragraph
constexpr int32_t SnapshotStep = 8000;       // bytes between status snapshots
constexpr int32_t LongLineForChapterTags = 4096;  // from here a line's chapter tags are kept

// The number a cached line stands for.
int32_t CachedNumber(int32_t FKZ)
{
    return FKZ == 0 ? 1 : std::abs(FKZ);
}

}  // namespace

// An edit can pull a word of the line it touches back into the line
// before, so that line goes with those from the edit on.
void TTxtFile::DropLinesFrom(int32_t N)
{
    // A snapshot beyond the edit was laid out over the old text and is discarded.
    if (KapitelZeile.ActPos > N)
        KapitelZeile = TTextStatus();
    auto& lines = FLinePositions;
    if (lines.empty())
        return;
    const int32_t count = int32_t(lines.size());
    // A proportional guess, corrected by the two loops: with 101 lines ending at 10000 and N =
    // 2500 it starts at index 25. The 64-bit product avoids overflow in long texts.
    int32_t i = std::clamp(int32_t(int64_t(count - 1) * std::max(N, 0) / std::max(lines.back().A, 1)), 0,
                           count - 1);
    while (i > 0 && lines[size_t(i - 1)].A >= N)
        --i;
    while (i < count && lines[size_t(i)].A < N)
        ++i;
    // Here i is the first line ending at or after N. With line ends 100, 200, 300, 400 and N =
    // 250, i is 2 and only the line ending at 100 is kept.
    lines.resize(size_t(std::max(i - 1, 0)));
}

void TTxtFile::SetTextStatus(int32_t& A, TTextStatus& S, bool Relevant)
{
    TAbschnittFile::SetTextStatus(A, S, Relevant);
    int32_t nKZ = 0;
    // A count of 0 means the base class found none. The cache supplies it if it reaches A;
    // otherwise it stays 0.
    if (S.nKZeile == 0 && Pos2nKZeile(A, nKZ))
        S.nKZeile = nKZ;
}

// Index of the cached line holding A; -1 when the cache does not reach A.
// The lines are about evenly long, so the guess is close.
int32_t TTxtFile::CachedLineIndex(int32_t A) const
{
    const auto& lines = FLinePositions;
    if (lines.empty() || A >= lines.back().A || A < 0)
        return -1;
    const int32_t count = int32_t(lines.size());
    int32_t i = std::clamp(int32_t(int64_t(count - 1) * A / std::max(lines.back().A, 1)), 0, count - 1);
    while (i > 0 && lines[size_t(i - 1)].A > A)
        --i;
    // An entry's A is the end of its line and the start of the next, so the first end greater than
    // A is wanted. With ends 100, 200, 300, position 200 belongs to index 2.
    while (i < count - 1 && lines[size_t(i)].A <= A)
        ++i;
    return i;
}

// A line holding a chapter tag after A still counts in the chapter before.
int32_t TTxtFile::LineNumberOf(int32_t index, int32_t A)
{
    const TLinePosition& e = FLinePositions[size_t(index)];
    // Say the line before is 14 and this line has its first tag at 520, stored as -1: position 510
    // gets 15, position 520 gets 1.
    if (e.FKZ < 0) {
        const int32_t start = index > 0 ? FLinePositions[size_t(index - 1)].A : 1;
        if (SearchUntil(start, e.A - 1, "{C") > A)
            return index > 0 ? CachedNumber(FLinePositions[size_t(index - 1)].FKZ) + 1 : 1;
    }
    return CachedNumber(e.FKZ);
}

// Extends the cache until it covers A, which is first limited to the end of the text. The result
// tells whether it does; callers still have to handle false.
bool TTxtFile::GetLinePositions(int32_t A)
{
    const int32_t limit = PosLast() - 4;
    A = std::min(A, limit);
    auto& lines = FLinePositions;
    if (!lines.empty() && lines.back().A > A)
        return true;
    TMarkupWalker walker(*this, &FlagBuf);
    TTextStatus s;
    // Layout resumes where the last cached line ends, so the status must be rebuilt as if the
    // lines before had just been laid out: flags, font, paragraph start and the next line number.
    s.ActPos = lines.empty() ? 1 : lines.back().A;
    s.Flg = walker.Pos2Flag(s.ActPos);
    s.PosLastSchr = FontSpanAt(s.ActPos);
    s.PosBerSchr = -1;
    s.Absatz = s.ActPos <= 1 || (GetChar(s.ActPos - 2) == '\r' && GetChar(s.ActPos - 1) == '\n');
    s.nKZeile = lines.empty() ? 1 : CachedNumber(lines.back().FKZ) + 1;
    // Going at least to the end of A's paragraph, and LineCacheStep bytes past A, spares a new
    // start for each of the queries that follow nearby.
    const int32_t target = std::min(std::max(walker.ThisAbsatz(A) + 2, A + LineCacheStep), limit);
    TLineLayout& layout = TLineLayout::Current();
    while (s.ActPos < target && s.ActPos <= PosLast() - 5) {
        const int32_t start = s.ActPos;
        layout.NextLine(*this, s);
        if (s.ActPos <= start)
            s.ActPos = start + 1;  // a layout that does not move on must not stall the cache
        const bool hasTag = SearchUntil(start, s.ActPos - 1, "{C") >= 0;
        // NextLine leaves the status ready for the following line, so the line just laid out has
        // one less.
        const int32_t number = s.nKZeile - 1;
        lines.push_back({s.ActPos, hasTag ? -std::abs(number) : number});
    }
    return !lines.empty() && lines.back().A > A;
}

// When the cache does not reach A, this returns false and writes none of the results. The pointers
// are optional.
bool TTxtFile::Pos2nKZeile(int32_t A, int32_t& nKZ, int32_t* lA, int32_t* NextnKZ, int32_t* ActPos)
{
    const int32_t i = CachedLineIndex(A);
    if (i < 0)
        return false;
    nKZ = LineNumberOf(i, A);
    if (lA != nullptr)
        *lA = i > 0 ? FLinePositions[size_t(i - 1)].A : 1;
    if (ActPos != nullptr)
        *ActPos = FLinePositions[size_t(i)].A;
    if (NextnKZ != nullptr) {
        const size_t next = size_t(i) + 1;
        *NextnKZ = next < FLinePositions.size() ? CachedNumber(FLinePositions[next].FKZ)
                                                : CachedNumber(FLinePositions[size_t(i)].FKZ) + 1;
    }
    return true;
}

// Where layout for A starts: the chapter that starts the line count in
// force at A, a status snapshot after it, or A's paragraph when the
// chapter is far away.
int32_t TTxtFile::LayoutStartFor(int32_t A, TTextStatus& S)
{
    int32_t tag = Pos2ChapterPos(A);
    TChapter ch;
    // A negative LineNumber other than NotSetInt means the chapter does not start its own count,
    // so the search moves back to the tag before it.
    for (int guard = 0; tag >= 0 && guard < 100000; ++guard) {
        GetChapterData(tag + 2, ch);
        if (ch.LineNumber >= 0 || ch.LineNumber == FormatAlgebra::NotSetInt)
            break;
        tag = tag > 0 ? SearchChapterBack(tag - 1, 0) : -1;
    }
    int32_t start = tag < 0 ? 1 : tag;
    const int32_t paragraph = TMarkupWalker(*this, &FlagBuf).AbsatzBeginn(A);
    const bool far = paragraph - start >= FarFromChapter;
    if (far)
        start = paragraph;
    // The snapshot serves only if it lies after the counting tag and not beyond A; otherwise its
    // line count would belong to another stretch.
    if (!far && KapitelZeile.ActPos > start && KapitelZeile.ActPos <= A) {
        S = KapitelZeile;
        return tag;
    }
    SetTextStatus(start, S, false);
    // With -1 LayoutLineOf takes no snapshots, because this layout did not start at a counting
    // tag.
    return far ? -1 : tag;
}

void TTxtFile::LayoutLineOf(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3, int32_t& nKZ)
{
    TTextStatus s;
    const int32_t countingTag = LayoutStartFor(A, s);
    TLineLayout& layout = TLineLayout::Current();
    const int32_t end = PosLast() - 5;
    int32_t nextSnapshot = s.ActPos + SnapshotStep;
    for (;;) {
        const int32_t start = s.ActPos;
        // This is the number the line has before any tag in it takes effect. It is the right one
        // for A when the first tag of the line comes after A.
        const int32_t before = s.nKZeile;
        layout.NextLine(*this, s);
        if (s.ActPos <= start)
            s.ActPos = start + 1;
        if (s.ActPos > A || s.ActPos > end) {
            Zl1 = start;
            Zl2 = s.ActPos;
            const int32_t firstTag = SearchUntil(start, s.ActPos - 1, "{C");
            nKZ = firstTag > A ? before : s.nKZeile - 1;
            break;
        }
        if (countingTag >= 0 && s.ActPos >= nextSnapshot) {
            KapitelZeile = s;
            nextSnapshot = s.ActPos + SnapshotStep;
        }
    }
    // On the last line there is no next line to lay out, so Zl3 is derived from the end of the
    // text. Otherwise it is the last position of the line after A's.
    if (Zl2 > end) {
        Zl3 = std::max(Zl2, PosLast() - 3) - 1;
        return;
    }
    layout.NextLine(*this, s);
    Zl3 = std::max(s.ActPos, Zl2 + 1) - 1;
}

const std::vector<int32_t>& TTxtFile::ChapterTagsOfLine(int32_t from, int32_t to)
{
    TLineChapterTags& kept = FLineChapterTags;
    // The list is reused while the change counter and both bounds are the same. The returned
    // reference shows other tags after a call with a different range.
    if (kept.Changes != Changes() || kept.From != from || kept.To != to) {
        kept = {Changes(), from, to, {}};
        for (int32_t tag = SearchUntil(from, to, "{C"); tag >= 0; tag = SearchUntil(tag + 2, to, "{C"))
            kept.Tags.push_back(tag);
    }
    return kept.Tags;
}

// Narrows the line to the stretch between the tags around A. For a line from 100 to 200 with tags
// at 130 and 160, position 140 gives 130 to 160 and position 120 gives 100 to 130. The branch for
// long lines gives the same result by binary search.
void TTxtFile::Pos2ZeileCheckChapter(int32_t A, int32_t& Zl1, int32_t& Zl2)
{
    const int32_t from = std::max(Zl1, 0), to = Zl2 - 1;
    if (to - from >= LongLineForChapterTags) {
        const std::vector<int32_t>& tags = ChapterTagsOfLine(from, to);
        const auto after = std::upper_bound(tags.begin(), tags.end(), A);
        if (after != tags.begin())
            Zl1 = *std::prev(after);
        if (after != tags.end())
            Zl2 = *after;
        return;
    }
    for (int32_t tag = SearchUntil(from, to, "{C"); tag >= 0; tag = SearchUntil(tag + 2, to, "{C")) {
        if (A < tag) {
            Zl2 = tag;
            return;
        }
        Zl1 = tag;
    }
}

void TTxtFile::Pos2Zeile(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3, bool UsePage)
{
    A = std::clamp(A, 1, std::max(PosLast() - 5, 1));
    bool found = false;
    if (UsePage) {
        if (TPageBreakState* state = Events().PageBreakState())
            found = state->StoredLine(A, Zl1, Zl2, Zl3);
    }
    if (!found) {
        if (auto* window = dynamic_cast<TWindowLines*>(Wnd))
            found = window->WindowPos2Zeile(A, Zl1, Zl2, Zl3);
    }
    if (!found) {
        // The cache grows here only while an update is running; at other times a position beyond
        // it is laid out singly below.
        if (Events().Updating())
            GetLinePositions(A);
        const int32_t i = CachedLineIndex(A);
        if (i >= 0) {
            Zl1 = i > 0 ? FLinePositions[size_t(i - 1)].A : 1;
            Zl2 = FLinePositions[size_t(i)].A;
            // Zl3 needs the following line, so the cache is extended by it first. This may move
            // the vector's storage, which is why lines are addressed by index.
            if (size_t(i) + 1 >= FLinePositions.size() && Zl2 <= PosLast() - 5)
                GetLinePositions(Zl2);
            Zl3 = size_t(i) + 1 < FLinePositions.size() ? FLinePositions[size_t(i) + 1].A - 1
                                                         : std::max(Zl2, PosLast() - 3) - 1;
        } else {
            int32_t nKZ = 0;
            LayoutLineOf(A, Zl1, Zl2, Zl3, nKZ);
        }
    }
    if (!UsePage)
        Pos2ZeileCheckChapter(A, Zl1, Zl2);
}

// Returns A when the window shows no line numbers or the cache covers A, extending it if
// necessary. Failing that, it returns the chapter tag in force, or 1 without one.
int32_t TTxtFile::Pos2EstablishChapterLinePos(int32_t A)
{
    auto* window = dynamic_cast<TWindowLines*>(Wnd);
    if (window == nullptr || !window->ShowsLineNumbers() || CachedLineIndex(A) >= 0)
        return A;
    if (GetLinePositions(A) && CachedLineIndex(A) >= 0)
        return A;
    const int32_t tag = Pos2ChapterPos(A);
    return tag < 0 ? 1 : tag;
}
