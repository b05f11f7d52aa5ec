#include "print/columns/ColumnBalancing.h"

#include "core/text/ValueRoutines.h"
#include "print/lines/AddSpZeile.h"
#include "print/pagestate/TSpBlockInfo.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t MaxColumns = 8;
// Lines that find no column fall below any page, so that the arrangement
// sees the block as too high and the line layout takes lines back.
constexpr int32_t BelowAnyPage = 0x3FFFFFFF;

struct TPlace {
    int32_t Y = 0;
    int32_t Spalte = 0;
    int32_t nSZ = 0;
};

struct TColumn {
    int32_t Number = 0;  // from 1
    int32_t First = 0;
    int32_t Last = 0;
    int32_t Bottom = 0;  // baseline plus paragraph space
};

// Lines s..e that share one column layout.
struct TGroup {
    int32_t s = 0;
    int32_t e = 0;
    int32_t Columns = 1;
    int32_t RunFirst = 1;  // first column of the last run of balanced columns
    int32_t Pending = 0;   // forced breaks not reached
    int32_t Lowest = 0;
    std::vector<TColumn> Filled;
};

// One balancing of a block: the new places are worked out on a copy of
// the lines' places (FPlace) and written back to the lines that changed.
// Groups are taken top down; each is filled into its columns, then, when
// asked, justified.
class TBalancer {
public:
    TBalancer(TSpBlockInfo& B, const TColumnHeaderHeight& HeaderHeight)
        : FB(B), FHeaderHeight(HeaderHeight), n(B.nZ()), FPlace(size_t(B.nZ()) + 1)
    {
        for (int32_t j = 1; j <= n; ++j)
            FPlace[size_t(j)] = {B.Z(j).Y, B.Z(j).Spalte, B.Z(j).nSZ};
    }

    int32_t Run(bool Justify, int32_t Extra);

private:
    const TSpZeile& Z(int32_t j) const { return FB.Z(j); }
    bool EndsParagraph(int32_t j) const { return (Z(j).Flags & LineFlags::ParagraphEnd) != 0; }
    bool IsForcedBreak(int32_t j) const { return EndsParagraph(j) && Z(j).Spaltenumbruch; }
    int32_t ColumnsOf(int32_t j) const { return std::clamp(Z(j).nSpalten, 1, MaxColumns); }
    bool IsKeptWithFollowing(int32_t k) const;
    int32_t SumLineHeights(int32_t from, int32_t to) const;
    int32_t GroupEnd(int32_t s, uint16_t flag) const;
    int32_t CountForcedBreaks(int32_t s, int32_t e) const;

    void ComputeShares(int32_t Extra);
    TGroup FillGroup(int32_t s, int32_t e, int32_t R, bool FirstGroup);
    bool ContinuesColumn(const TGroup& g, int32_t j, int32_t c, int32_t nextTop, int32_t T) const;
    bool OrphanWouldRemain(const TGroup& g, int32_t j) const;
    int32_t KeepBack(int32_t j, int32_t colFirst) const;
    int32_t ShareOf(const TGroup& g) const;
    int32_t Take(int32_t wanted);
    void JustifyGroup(const TGroup& g, int32_t Index, bool LastGroup);
    int32_t SpreadOverGaps(const TColumn& col, int32_t F, int32_t t, int32_t& largest);
    int32_t SpreadCapped(const TColumn& col, int32_t largest);
    void Commit();

    TSpBlockInfo& FB;
    const TColumnHeaderHeight& FHeaderHeight;
    const int32_t n;
    std::vector<TPlace> FPlace;          // 1..n; entry 0 unused
    std::vector<int32_t> FShareOfLine;   // share of the section that starts at a line
    bool FWithShares = false;
    int32_t FExtra = 0;                  // free space not given yet
    int32_t FShift = 0;                  // how far the group being justified moves down
    int32_t FMaxBase = 0;                // lowest column bottom so far
};

bool TBalancer::IsKeptWithFollowing(int32_t k) const
{
    const uint16_t f = Z(k).Flags;
    const bool ends = (f & LineFlags::ParagraphEnd) != 0;
    return ((f & LineFlags::KeepTogether) != 0 && !ends) || (ends && (f & LineFlags::KeepWithNext) != 0);
}

// Heights of lines from..to with the paragraph spacing between them.
int32_t TBalancer::SumLineHeights(int32_t from, int32_t to) const
{
    int32_t sum = 0;
    for (int32_t j = from; j <= to; ++j) {
        sum += Z(j).Hoehe();
        if (j < to && EndsParagraph(j))
            sum += Z(j + 1).AbstVor + Z(j).AbstNach;
    }
    return sum;
}

// The last line before the next line (after s) that carries flag.
int32_t TBalancer::GroupEnd(int32_t s, uint16_t flag) const
{
    int32_t e = s;
    while (e < n && (Z(e + 1).Flags & flag) == 0)
        ++e;
    return e;
}

int32_t TBalancer::CountForcedBreaks(int32_t s, int32_t e) const
{
    int32_t G = 0;
    for (int32_t j = s; j <= e; ++j)
        if (IsForcedBreak(j))
            ++G;
    return G;
}

// The free space is shared among the sections of the block by how many
// gaps their tallest column has. Shares belong to sections (cut at each
// section change); a group of one column layout takes the shares of the
// sections that start in it.
void TBalancer::ComputeShares(int32_t Extra)
{
    FShareOfLine.assign(size_t(n) + 1, 0);
    std::vector<std::pair<int32_t, int32_t>> weights;  // first line, weight
    int32_t total = 0;
    for (int32_t s = 1; s <= n;) {
        const int32_t e = GroupEnd(s, LineFlags::SectionChange);
        int32_t count = 0;
        int32_t largest = 0;
        bool broken = false;
        for (int32_t j = s; j <= e; ++j) {
            ++count;
            if (IsForcedBreak(j)) {
                largest = std::max(largest, count);
                count = 0;
                broken = true;
            }
        }
        largest = std::max(largest, count);
        const int32_t columns = ColumnsOf(s);
        const int32_t lines = e - s + 1;
        const int32_t m = broken ? largest : std::max(1, (lines + columns - 1) / columns);
        const int32_t weight = std::max(1, m - 1);
        weights.emplace_back(s, weight);
        total += weight;
        s = e + 1;
    }
    for (const auto& [first, weight] : weights)
        FShareOfLine[size_t(first)] = int32_t(RoundRatio(int64_t(Extra) * weight, total));
}

int32_t TBalancer::Run(bool Justify, int32_t Extra)
{
    const int32_t before = FB.Hoehe;
    FB.Hoehe = 0;
    FWithShares = Extra > 0;
    FExtra = Extra;
    if (FWithShares)
        ComputeShares(Extra);
    int32_t R = 0;
    int32_t index = 0;
    for (int32_t s = 1; s <= n; ++index) {
        const int32_t e = GroupEnd(s, LineFlags::ColumnLayoutChange);
        const TGroup g = FillGroup(s, e, R, index == 0);
        R = g.Lowest;
        if ((Justify && g.Pending == 0) || FWithShares)
            JustifyGroup(g, index, e == n);
        s = e + 1;
    }
    Commit();
    return FB.Hoehe - before;
}

TGroup TBalancer::FillGroup(int32_t s, int32_t e, int32_t R, bool FirstGroup)
{
    TGroup g;
    g.s = s;
    g.e = e;
    g.Columns = ColumnsOf(s);
    const bool inColumns = g.Columns > 1;
    if (!FirstGroup)
        R += Z(s).AbstVor;
    if (inColumns && (Z(s).Flags & LineFlags::ColumnHeader) != 0 && FHeaderHeight)
        R += FHeaderHeight(Z(s).A);
    g.Pending = CountForcedBreaks(s, e);

    int32_t total = SumLineHeights(s, e);
    if (inColumns && s != n)
        total = (total - 1) / g.Columns + 1;
    int32_t T = R + total;

    int32_t c = 1;
    int32_t Y = R;
    int32_t counter = 1;
    int32_t colFirst = s;
    // The bottom of each line as placed last: lines that a keep rule moves
    // on leave no trace in the column they left.
    std::vector<int32_t> lineBottom(size_t(e - s) + 1, R);
    g.Lowest = R;
    for (int32_t j = s; j <= e; ++j) {
        const TSpZeile& z = Z(j);
        TPlace& p = FPlace[size_t(j)];
        p.Y = Y;
        p.nSZ = counter;
        if ((z.Flags & LineFlags::UncountedMarginLine) == 0)
            ++counter;
        p.Spalte = c;
        if (j > colFirst && EndsParagraph(j - 1)) {
            Y += z.AbstVor;
            p.Y = Y;
        }
        Y += z.Hoehe();
        lineBottom[size_t(j - s)] = Y;
        int32_t bottom = Y - z.Descent();
        if (EndsParagraph(j) && j != n) {
            Y += z.AbstNach;
            bottom += z.AbstNach;
        }
        const int32_t nextTop = Y + (EndsParagraph(j) && j < n ? Z(j + 1).AbstVor : 0);
        if (j < e && !IsForcedBreak(j) && ContinuesColumn(g, j, c, nextTop, T))
            continue;

        int32_t last = j;
        if (IsForcedBreak(j)) {
            // The columns after a forced break share the rest of the group.
            --g.Pending;
            g.RunFirst = c;
            const int32_t rest = j < e ? SumLineHeights(j + 1, e) : 0;
            const int32_t remaining = g.Columns - c;
            T = R + (remaining > 0 ? (rest - 1) / remaining + 1 : rest);
        } else if (j < e) {
            last = KeepBack(j, colFirst);
            if (last < j)
                bottom = FPlace[size_t(last) + 1].Y - Z(last).Descent();
        }
        for (int32_t k = colFirst; k <= last; ++k)
            g.Lowest = std::max(g.Lowest, lineBottom[size_t(k - s)]);
        FB.Hoehe = std::max(FB.Hoehe, bottom);
        FMaxBase = std::max(FMaxBase, bottom);
        g.Filled.push_back({c, colFirst, last, bottom});
        ++c;
        Y = c > g.Columns ? BelowAnyPage : R;
        counter = 1;
        colFirst = last + 1;
        j = last;
    }
    if (EndsParagraph(e) && e != n)
        g.Lowest += Z(e).AbstNach;
    return g;
}

// Whether line j + 1 still goes into column c: while a forced break is
// ahead, in the last column, while the next line's top stays above the
// target (which shrinks a little from column to column), or where a break
// would leave one line of a paragraph with orphan control alone.
bool TBalancer::ContinuesColumn(const TGroup& g, int32_t j, int32_t c, int32_t nextTop, int32_t T) const
{
    if (g.Pending > 0 || c >= g.Columns)
        return true;
    const int32_t K = g.Columns - g.RunFirst + 1;
    const int32_t H = Z(j + 1).Hoehe();
    if (nextTop < T - (H / K) * (c - 1))
        return true;
    return OrphanWouldRemain(g, j);
}

bool TBalancer::OrphanWouldRemain(const TGroup& g, int32_t j) const
{
    if ((Z(j).Flags & LineFlags::NoOrphans) == 0 || EndsParagraph(j))
        return false;
    if (EndsParagraph(j + 1))
        return true;
    const bool firstOfParagraph = (Z(j).Flags & LineFlags::ParagraphStart) != 0;
    return firstOfParagraph && j > g.s + 1;
}

// The column ends after the last line before j that is not kept with the
// line after it; the column keeps at least its first line, so that the
// lines always move on.
int32_t TBalancer::KeepBack(int32_t j, int32_t colFirst) const
{
    int32_t k = j;
    while (k > colFirst && IsKeptWithFollowing(k))
        --k;
    return k;
}

// The group's share of the free space: the shares of the sections that
// start in it.
int32_t TBalancer::ShareOf(const TGroup& g) const
{
    int32_t sum = 0;
    for (int32_t j = g.s; j <= g.e; ++j)
        sum += FShareOfLine[size_t(j)];
    return sum;
}

// Space given out never exceeds what is left, whatever the rounding of the
// shares.
int32_t TBalancer::Take(int32_t wanted)
{
    const int32_t taken = std::clamp(wanted, 0, std::max(FExtra, 0));
    FExtra -= taken;
    return taken;
}

void TBalancer::JustifyGroup(const TGroup& g, int32_t Index, bool LastGroup)
{
    int32_t share = FWithShares ? ShareOf(g) : 0;
    if (FWithShares && Index > 0) {
        const int32_t lines = g.e - g.s + 1;
        const int32_t used = std::min(int32_t(g.Filled.size()), g.Columns);
        FShift += Take(int32_t(RoundRatio(int64_t(share) * used, lines)));
    }
    // Every line of the group moves with the space added above it.
    if (FShift != 0)
        for (int32_t j = g.s; j <= g.e; ++j)
            if (FPlace[size_t(j)].Y < BelowAnyPage)
                FPlace[size_t(j)].Y += FShift;

    int32_t groupBase = 0;
    for (const TColumn& col : g.Filled)
        if (col.Number <= g.Columns)
            groupBase = std::max(groupBase, col.Bottom);
    int32_t lowest = groupBase;
    int32_t runAdd = 0;
    int32_t largest = 0;
    bool firstOfRun = true;
    for (const TColumn& col : g.Filled) {
        if (col.Number < g.RunFirst || col.Number > g.Columns)
            continue;
        int32_t F = FMaxBase - col.Bottom;
        int32_t t = 0;
        for (int32_t i = col.First + 1; i <= col.Last; ++i)
            t += Z(i).maxAdd;
        if (FWithShares && firstOfRun) {
            if (LastGroup)
                share = std::max(FExtra, 0);
            if (F < t)
                runAdd = Take(std::min(t - F, share));
        }
        firstOfRun = false;
        F += runAdd;
        int32_t moved = 0;
        if (t >= F)
            moved = SpreadOverGaps(col, F, t, largest);
        else if (largest > 0)
            moved = SpreadCapped(col, largest);
        lowest = std::max(lowest, col.Bottom + moved);
    }
    // The groups below move by as much as this one grew beyond its lowest
    // column, so that no group runs into the next.
    FShift += lowest - groupBase;
}

// Gap i (before line i) receives maxAdd_i / t * F; the rounding remainder
// goes on to the next gap (kept exactly, in units of 1/t), so the gaps
// receive F in all and a gap that may take nothing receives nothing.
int32_t TBalancer::SpreadOverGaps(const TColumn& col, int32_t F, int32_t t, int32_t& largest)
{
    if (F <= 0)
        return 0;
    int64_t carry = 0;
    int32_t moved = 0;
    for (int32_t i = col.First + 1; i <= col.Last; ++i) {
        const int64_t num = int64_t(Z(i).maxAdd) * F + carry;
        const int32_t add = int32_t(RoundRatio(num, t));
        carry = num - int64_t(add) * t;
        largest = std::max(largest, add);
        moved += add;
        FPlace[size_t(i)].Y += moved;
    }
    return moved;
}

// A column that cannot reach the others' baseline opens its gaps as far as
// the column before opened its widest one.
int32_t TBalancer::SpreadCapped(const TColumn& col, int32_t largest)
{
    int32_t moved = 0;
    for (int32_t i = col.First + 1; i <= col.Last; ++i) {
        moved += std::min(largest, std::max(Z(i).maxAdd, 0));
        FPlace[size_t(i)].Y += moved;
    }
    return moved;
}

void TBalancer::Commit()
{
    for (int32_t j = 1; j <= n; ++j) {
        const TPlace& p = FPlace[size_t(j)];
        const TSpZeile& z = Z(j);
        if (z.Y == p.Y && z.Spalte == p.Spalte && z.nSZ == p.nSZ)
            continue;
        TSpZeile& line = FB.Zeile(j);
        line.Y = p.Y;
        line.Spalte = p.Spalte;
        line.nSZ = p.nSZ;
    }
}

}  // namespace

int32_t BalanceBlockColumns(TSpBlockInfo& Block, bool Justify, int32_t Extra,
                            const TColumnHeaderHeight& ColumnHeaderHeight)
{
    return TBalancer(Block, ColumnHeaderHeight).Run(Justify, Extra);
}
