#include "print/arrange/TPageArrangement.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/arrange/ArrangeLines.h"
#include "print/arrange/TPrintOuts.h"
#include "print/lines/AddSpZeile.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"

#include <algorithm>

namespace {

bool PageArrangementFillHas(const TDateiFormat* F, TEnumAssocOptions o)
{
    return F != nullptr && F->HasAssocOption(o);
}

// Layouts whose text blocks end level on both sides of the spread.
bool PageArrangementFillAlignsBothSides(uint8_t fc)
{
    return fc == 7 || fc == 8 || fc == 9 || fc == 12;
}

// Layouts that stretch the text blocks of a side with gaps to the tallest.
bool StretchesToTallest(uint8_t fc)
{
    return (fc >= 4 && fc <= 9) || fc == 11 || fc == 12;
}

}  // namespace

// A side has gaps when a notes block stands on it, when text blocks stand
// one under the other, or when a document on it has notes or shares its
// line numbers with another.
bool TPageArrangement::SideHasGaps(int32_t S) const
{
    int32_t texts = 0;
    for (int32_t j = 1; j <= Outs.nPO(); ++j) {
        for (const TTeil* T : Doc(j).TeileOnPage())
            if (T->L0[0].ExistsOnPage() && T->PrintHoehe[size_t(S - 1)] >= 0)
                return true;
        if (Outs.nPOtoSeite(j) != S)
            continue;
        const TDateiFormat* F = Fmt(j);
        if (Doc(j).nAbstaende > 0 || PageArrangementFillHas(F, aoSharePageLines) || PageArrangementFillHas(F, aoShareChapterLines))
            return true;
        if (Outs.HasTextOnPage(j))
            ++texts;
    }
    return texts > 1 && (FC == 2 || FC == 3 || FC == 10);
}

// A side without gaps has its texts justified down to the page bottom;
// where the side has gaps, the layouts that line their texts up stretch
// the shorter text blocks to the tallest. Texts that keep their place for
// the synchronisation are left alone, and so are the texts of pages still
// being laid out: the line layout places after every line, and a block
// stretched then would only be laid out again with the next line.
void TPageArrangement::Fill()
{
    const int32_t n = Outs.nPO();
    const bool sync = SyncActive();
    TArrangeVar::TSides tallest{};
    for (int32_t j = 1; j <= n; ++j) {
        const size_t S = size_t(Outs.nPOtoSeite(j));
        if (Doc(j).TxtSpB().nZ() > 0)
            tallest[S] = std::max(tallest[S], Doc(j).TxtSpB().Hoehe);
    }
    for (int32_t S = 1; S <= 2; ++S) {
        const bool gaps = SideHasGaps(S);
        if (gaps && !StretchesToTallest(FC))
            continue;
        const int32_t target = PageArrangementFillAlignsBothSides(FC) ? std::max(tallest[1], tallest[2]) : tallest[size_t(S)];
        for (int32_t j = 1; j <= n; ++j) {
            if (Outs.nPOtoSeite(j) != S || !Doc(j).SeiteFertig)
                continue;
            TSpBlockInfo& block = Doc(j).TxtSpB();
            if (gaps) {
                if (!(sync && ReceivedSyncSpace(j)))
                    StretchText(j, target - block.Hoehe);
                continue;
            }
            if (block.nZ() <= 1 || Doc(j).nAbstaende > 0 || (sync && TakesPartInSync(j)))
                continue;
            if ((block.Z(block.nZ()).Flags & (LineFlags::SectionBoundary | LineFlags::PageBreakAfter)) != 0)
                continue;
            const int32_t top = Doc(j).TxtPrintHoehe()[size_t(S - 1)];
            if (top >= 0)
                StretchText(j, PageBottom(j) - (top + HeightOnPage(block)));
        }
    }
}

void TPageArrangement::StretchText(int32_t j, int32_t Extra)
{
    TDateiPrint& P = Doc(j);
    if (Extra <= 0 || P.TxtFile() == nullptr || P.TxtSpB().nZ() == 0)
        return;
    P.BalanceColumns(*P.TxtFile(), P.TxtSpB(), true, Extra);
}
