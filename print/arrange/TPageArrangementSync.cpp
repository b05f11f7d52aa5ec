/*
 * Levels the text blocks of parallel documents on a page: lines with matching synchronisation
 * values are pushed down to a common height, shared page and chapter line numbers are raised to
 * match, and block bottoms are evened out. Synchronise leaves each document's last aligned line in
 * FLastSynced and its alignment points with the room added there in FSyncSpace. AlignBottoms,
 * ExpandInternally and ReceivedSyncSpace read these, so it has to run before them; their size
 * checks treat vectors that were not filled as no synchronisation.
 */
#include "print/arrange/TPageArrangement.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "print/arrange/ArrangeLines.h"
#include "print/arrange/TPrintOuts.h"
#include "print/lines/AddSpZeile.h"
#include "print/pages/TDateiPrint.h"

#include <algorithm>
#include <limits>

namespace {

bool PageArrangementSyncHas(const TDateiFormat* F, TEnumAssocOptions o)
{
    return F != nullptr && F->HasAssocOption(o);
}

// A line's synchronisation value climbs by at most one from line to line.
void SyncValues(const TSpBlockInfo& Block, std::vector<int32_t>& Values)
{
    // Slot 0 is a filler, so that an index is a line number; an empty block gives a vector of size
    // 1.
    Values.assign(size_t(Block.nZ() + 1), 0);
    for (int32_t l = 1; l <= Block.nZ(); ++l) {
        int32_t v = Block.Z(l).IntSync;
        // The cap works on the value already capped: 3, 7, 9 become 3, 4, 5. The first line is
        // taken as it is, and a falling value passes unchanged.
        if (l > 1)
            v = std::min(v, Values[size_t(l - 1)] + 1);
        Values[size_t(l)] = v;
    }
}

// The first line whose value passes Last; 0 none.
int32_t FirstLineAbove(const std::vector<int32_t>& Values, int64_t Last)
{
    for (size_t l = 1; l < Values.size(); ++l)
        if (Values[l] > Last)
            return int32_t(l);
    return 0;
}

// The first line whose value equals Value (Exact) or reaches it; 0 none.
int32_t LineWith(const std::vector<int32_t>& Values, int32_t Value, bool Exact)
{
    for (size_t l = 1; l < Values.size(); ++l)
        if (Exact ? Values[l] == Value : Values[l] >= Value)
            return int32_t(l);
    return 0;
}

}  // namespace

bool TPageArrangement::SyncActive() const
{
    if (Outs.nPO() <= 1)
        return false;
    // The two roles may be held by different documents or by the same one.
    bool master = false;
    bool commands = false;
    for (int32_t j = 1; j <= Outs.nPO(); ++j) {
        master = master || PageArrangementSyncHas(Fmt(j), aoMaster);
        commands = commands || PageArrangementSyncHas(Fmt(j), aoCommands);
    }
    return master && commands;
}

// Line tops compared across documents are taken from the page tops their
// formats ask for.
int32_t TPageArrangement::CorrectedY(int32_t j, int32_t l) const
{
    const TDateiFormat* F = Fmt(j);
    return Doc(j).TxtSpB().Z(l).Y + Doc(j).PageTop - TmmToFine(F != nullptr ? F->PageTop : 0);
}

bool TPageArrangement::MayAlignAt(int32_t j, int32_t l) const
{
    const TDateiFormat* F = Fmt(j);
    const TSpBlockInfo& block = Doc(j).TxtSpB();
    if (PageArrangementSyncHas(F, aoLines))
        return true;
    if (PageArrangementSyncHas(F, aoParagraphs) && (l == 1 || (block.Z(l - 1).Flags & LineFlags::ParagraphEnd) != 0))
        return true;
    return PageArrangementSyncHas(F, aoCommands) && (block.Z(l).Flags & LineFlags::ArrangeHint) != 0;
}

// Reference documents (masters) in turn set the next synchronisation value;
// the lowest of their lines with it is where the clients' lines with it
// start.
void TPageArrangement::Synchronise()
{
    const int32_t n = Outs.nPO();
    std::vector<std::vector<int32_t>> values(size_t(n + 1));
    int32_t start = 0;
    for (int32_t j = 1; j <= n; ++j) {
        SyncValues(Doc(j).TxtSpB(), values[size_t(j)]);
        // The document with the lowest value on its first line starts; on a tie the lower number
        // keeps the place. Documents without lines cannot start.
        if (values[size_t(j)].size() > 1
            && (start == 0 || values[size_t(j)][1] < values[size_t(start)][1]))
            start = j;
    }
    if (start == 0)
        return;
    std::vector<int32_t> masters;
    for (int32_t k = 0; k < n; ++k) {
        // Counts round from the start document: with n = 3 and start = 2 the order is 2, 3, 1.
        // This order decides which master is asked first below.
        const int32_t j = (start - 1 + k) % n + 1;
        if (PageArrangementSyncHas(Fmt(j), aoMaster))
            masters.push_back(j);
    }
    FLastSynced.assign(size_t(n + 1), 0);
    FSyncSpace.assign(size_t(n + 1), {});
    std::vector<int32_t> syncedAt(size_t(n + 1), 0);
    int64_t last = std::numeric_limits<int64_t>::min();
    for (;;) {
        int32_t value = 0;
        bool found = false;
        for (const int32_t j : masters) {
            // The first master in order that still has a larger value sets it, even when a later
            // master's next value is smaller; that smaller value is then passed over. The value
            // rises with every pass, so the loop ends.
            if (const int32_t l = FirstLineAbove(values[size_t(j)], last)) {
                value = values[size_t(j)][size_t(l)];
                found = true;
                break;
            }
        }
        if (!found)
            break;
        int32_t refDoc = 0;
        int32_t refLine = 0;
        int32_t refY = std::numeric_limits<int32_t>::min();
        for (const int32_t j : masters) {
            const int32_t l = LineWith(values[size_t(j)], value, true);
            // The value came from a master's line, so a reference is found. Among the masters'
            // lines with this value the one furthest down wins, because lines can be moved down
            // but not up; on a tie the earlier master stays.
            if (l > 0 && CorrectedY(j, l) > refY) {
                refDoc = j;
                refLine = l;
                refY = CorrectedY(j, l);
            }
        }
        std::fill(syncedAt.begin(), syncedAt.end(), 0);
        for (int32_t j = 1; j <= n; ++j) {
            if (!PageArrangementSyncHas(Fmt(j), aoCommands))
                continue;
            // A client may lack the exact value, so its first line that reaches it is taken; the
            // reference document keeps the very line that was measured.
            const int32_t l = j == refDoc ? refLine : LineWith(values[size_t(j)], value, false);
            if (l == 0 || !MayAlignAt(j, l))
                continue;
            // With refY 500 and a client line at 420, that line and those after it move down by 80
            // and the block grows by 80. A line already at or below the reference stays, as does
            // the reference line itself.
            const int32_t need = std::max(0, refY - CorrectedY(j, l));
            TSpBlockInfo& block = Doc(j).TxtSpB();
            if (need > 0) {
                block.Hoehe += need;
                for (int32_t m = l; m <= block.nZ(); ++m)
                    block.Zeile(m).Y += need;
            }
            FLastSynced[size_t(j)] = l;
            // Points that needed no room are recorded too, since they bound the stretch of lines
            // over which ExpandInternally spreads the room of the next point.
            FSyncSpace[size_t(j)].push_back({l, need});
            syncedAt[size_t(j)] = l;
        }
        RaiseSharedLines(syncedAt);
        last = value;
    }
}

// Neighbours that share page lines go on from the largest page line at a
// synchronisation point; chapter lines follow while they run on by one.
void TPageArrangement::RaiseSharedLines(const std::vector<int32_t>& SyncedAt)
{
    if (!RestartPageLine())
        return;
    const int32_t n = Outs.nPO();
    for (int32_t j = 1; j < n;) {
        int32_t end = j;
        // A run grows while the next document shares page lines and both neighbours were aligned
        // at this value; one that was not aligned ends the run. The option is asked of the
        // following document, not of the first.
        while (end < n && PageArrangementSyncHas(Fmt(end + 1), aoSharePageLines) && SyncedAt[size_t(end)] > 0
               && SyncedAt[size_t(end + 1)] > 0)
            ++end;
        if (end == j) {
            ++j;
            continue;
        }
        int32_t pageLine = std::numeric_limits<int32_t>::min();
        int32_t chapterLine = std::numeric_limits<int32_t>::min();
        for (int32_t k = j; k <= end; ++k) {
            const TSpZeile& z = Doc(k).TxtSpB().Z(SyncedAt[size_t(k)]);
            pageLine = std::max(pageLine, z.nPZ);
            chapterLine = std::max(chapterLine, z.nKZ);
        }
        const bool chapters = PageArrangementSyncHas(Fmt(j), aoShareChapterLines);
        for (int32_t k = j; k <= end; ++k) {
            TSpBlockInfo& block = Doc(k).TxtSpB();
            const int32_t from = SyncedAt[size_t(k)];
            const int32_t pageRaise = pageLine - block.Z(from).nPZ;
            const int32_t chapterRaise = chapterLine - block.Z(from).nKZ;
            bool chapterRun = chapters && chapterRaise > 0;
            for (int32_t m = from; m <= block.nZ(); ++m) {
                // The line before has already been raised, so the raise is taken off again before
                // comparing. With a raise of 2 and a previous line gone from 7 to 9, this line
                // must be 8 to continue; a restart at 1 ends the run for good.
                if (chapterRun && m > from && block.Z(m).nKZ != block.Z(m - 1).nKZ - chapterRaise + 1)
                    chapterRun = false;
                if (pageRaise == 0 && !chapterRun)
                    break;
                TSpZeile& z = block.Zeile(m);
                z.nPZ += pageRaise;
                if (chapterRun)
                    z.nKZ += chapterRaise;
            }
        }
        j = end + 1;
    }
}

// The text blocks that are not exempt end level with the tallest: in the
// layouts that align bottoms the difference goes to the lines after the
// last synchronised one.
void TPageArrangement::AlignBottoms()
{
    const int32_t n = Outs.nPO();
    int32_t h = 0;
    for (int32_t j = 1; j <= n; ++j)
        if (!ExemptFromAlign(j))
            h = std::max(h, Doc(j).TxtSpB().Hoehe);
    for (int32_t j = 1; j <= n; ++j)
        if (!ExemptFromAlign(j) && PageArrangementSyncHas(Fmt(j), aoExpandInternal))
            ExpandInternally(j);
    if (!(FC == 4 || FC == 7 || FC == 8 || FC == 9 || FC == 12))
        return;
    for (int32_t j = 1; j <= n; ++j) {
        if (ExemptFromAlign(j))
            continue;
        TSpBlockInfo& block = Doc(j).TxtSpB();
        const int32_t from = (FLastSynced.size() > size_t(j) ? FLastSynced[size_t(j)] : 0) + 1;
        DistributeSpace(block, from, block.nZ(), h - block.Hoehe, false, false);
        block.Hoehe = h;
    }
}

// The room a synchronised line was given is spread over the lines since the
// previous synchronised one instead of opening above it; a single line in
// between, or a synchronised last line, takes half of it.
void TPageArrangement::ExpandInternally(int32_t j)
{
    if (FSyncSpace.size() <= size_t(j))
        return;
    TSpBlockInfo& block = Doc(j).TxtSpB();
    int32_t previous = 0;
    for (const std::array<int32_t, 2>& point : FSyncSpace[size_t(j)]) {
        const int32_t from = previous + 1;
        const int32_t to = point[0] - 1;
        previous = point[0];
        if (point[1] <= 0 || from > to)
            continue;
        if (from == to || point[0] == block.nZ())
            DistributeSpace(block, from, to, point[1] / 2, false, false);
        else
            DistributeSpace(block, from, to, point[1], false, true);
    }
}

bool TPageArrangement::ReceivedSyncSpace(int32_t j) const
{
    if (FSyncSpace.size() <= size_t(j) || !PageArrangementSyncHas(Fmt(j), aoCommands))
        return false;
    // A point recorded with no room does not count: the document was aligned there without being
    // moved.
    for (const std::array<int32_t, 2>& point : FSyncSpace[size_t(j)])
        if (point[1] > 0)
            return true;
    return false;
}

bool TPageArrangement::TakesPartInSync(int32_t j) const
{
    return PageArrangementSyncHas(Fmt(j), aoMaster) || PageArrangementSyncHas(Fmt(j), aoCommands);
}
