/*
 * Works on the lines of one block: counts those that take a page number, decides where the block
 * may be split, spreads spare height over it and measures it. DistributeSpace alone changes the
 * block, moving line tops through Zeile; the rest read through Z.
 */
#include "print/arrange/ArrangeLines.h"

#include "core/text/ValueRoutines.h"
#include "print/lines/AddSpZeile.h"
#include "print/pagestate/TSpBlockInfo.h"

#include <algorithm>

namespace {

// The flags the split rules read; a split after a column end is what the
// keep rules of the columns are about.
constexpr uint16_t KeepWithPrevious = 0x0001;
constexpr uint16_t KeepWithNextLine = 0x0002;
constexpr uint16_t KeepTogether = 0x0004;
constexpr uint16_t KeepColumnWithNext = 0x0008;
constexpr uint16_t ColumnEnd = 0x0020;

bool IsColumnEnd(const TSpBlockInfo& Block, int32_t k)
{
    return k >= 1 && k <= Block.nZ() && (Block.Z(k).Flags & ColumnEnd) != 0;
}

}  // namespace

int32_t CountNumberedLines(const TSpBlockInfo& Block)
{
    int32_t n = 0;
    for (int32_t i = 1; i <= Block.nZ(); ++i)
        if ((Block.Z(i).Flags & LineFlags::UncountedMarginLine) == 0)
            ++n;
    return n;
}

bool LineMayEndPage(const TSpBlockInfo& Block, int32_t n, int32_t k)
{
    if (k <= 0 || k >= n)
        return true;
    const uint16_t flags = Block.Z(k).Flags;
    if ((flags & ColumnEnd) != 0)
        return (flags & KeepColumnWithNext) == 0;
    if ((flags & KeepWithNextLine) != 0 && (k + 1 == n || IsColumnEnd(Block, k + 1)))
        return false;
    if ((flags & KeepWithPrevious) != 0 && IsColumnEnd(Block, k - 1))
        return false;
    return (flags & KeepTogether) == 0;
}

void DistributeSpace(TSpBlockInfo& Block, int32_t From, int32_t To, int32_t Extra, bool Cap, bool Proportional)
{
    From = std::max(From, 1);
    To = std::min(To, Block.nZ());
    if (Extra <= 0 || From > To)
        return;
    int64_t sum = 0;
    for (int32_t i = From; i <= To; ++i)
        sum += Block.Z(i).maxAdd;
    if (sum <= 0)
        return;
    if (Proportional)
        Extra -= RoundToInt(double(Block.Z(To).maxAdd) / double(sum) * Extra);
    if (Cap)
        Extra = int32_t(std::min<int64_t>(Extra, sum));
    // Without Cap, an Extra beyond what the lines may take moves nothing at all.
    if (Extra <= 0 || sum < Extra)
        return;
    double carry = 0;
    int32_t total = 0;
    for (int32_t i = From; i <= To; ++i) {
        const int32_t maxAdd = Block.Z(i).maxAdd;
        if (maxAdd > 0) {
            const double share = double(maxAdd) / double(sum) * Extra + carry;
            const int32_t given = RoundToInt(share);
            // Carrying the rounding error keeps the sum exact. For maxAdd 1, 2, 1 and 3 units to
            // share, the shares come to 0.75, 1.25 and 1, give 1 each, and move the tops by 1, 2
            // and 3.
            carry = share - given;
            total += given;
        }
        if (total != 0)
            Block.Zeile(i).Y += total;
    }
}

int32_t HeightOnPage(const TSpBlockInfo& Block)
{
    return Block.nZ() > 0 ? Block.Hoehe + Block.Z(Block.nZ()).Descent() : Block.Hoehe;
}
