// Entry lines of a part: laid out one at a time on the measuring device
// of the main text, split when the page runs out of room, kept together
// by the keep rules of their paragraphs.
#include "print/pages/TDateiPrint.h"

#include "core/sections/TAbschnitt.h"
#include "document/text/entries/TAppNotFile.h"
#include "print/lines/AddSpZeile.h"
#include "print/lines/TMainLineMeasure.h"
#include "print/pages/TPageLayoutSteps.h"
#include "print/parts/TeilPageText.h"

using namespace TeilPageText;

namespace {

// The arrangement places the blocks; this only measures how much room is
// left.
constexpr int32_t ArrangeMode = 1;

// Entry lines carry no synchronisation value and start no section.
constexpr int32_t NoSync = -1;

// Entry lines are not set in the main text's columns.
const TAbschnitt& EntrySection()
{
    static const TAbschnitt section;
    return section;
}

bool AtTextEnd(TTeil& T, const TTextStatus& St)
{
    return St.ActPos >= T.Fl->PosLast() - TTeil::ClosingFraming;
}

void DropLastLine(TSpBlockInfo& Block)
{
    Block.ResizeSpB(Block.nZ() - 1);
}

}  // namespace

bool TDateiPrint::LayoutTeilLine(TTeil& T)
{
    TAppNotL& S = T.L0[0];
    if (AtTextEnd(T, S.StB))
        return true;
    TAppNotFile& AN = *T.AN();
    TTextStatus next = S.StB;
    const TLineHeight height = LineMeasure->Measure(*T.Fl, next, AN.Ab, FHeaderRefs);
    // A line that takes no text would be laid out again and again.
    if (next.ActPos <= S.StB.ActPos)
        return true;
    T.llStB = T.lStB;
    T.lStB = S.StB;
    S.StB = next;
    T.LstSPBlock = S.SpBlock;
    TAbsatz paragraph;
    T.Fl->Pos2AbsatzFormat(T.lStB.ActPos, paragraph);
    AddSpZeile(S.SpBlock, paragraph, 0, NoSync, 0, height, S.StB, EntrySection(), nullptr, nullptr);
    FSteps->BalanceColumns(*this, S.SpBlock, false, 0);
    Arrange(ArrangeMode);

    const bool result = GesamtHoehe <= 0 || AtTextEnd(T, S.StB);
    if (GesamtHoehe < 0 && S.SpBlock.nZ() > 1) {
        Unvollstaendig = true;
        S.StB = T.lStB;
        S.Unvollst = true;
        DropLastLine(S.SpBlock);
        // The status before the second-last line must be the one kept: after
        // the entry step laid its last line out again, both saved statuses
        // are that line's start, and going back to it would drop the text
        // of the line before.
        const int32_t n = S.SpBlock.nZ();
        if (n > 1 && T.llStB.ActPos >= 0 && T.llStB.ActPos == S.SpBlock.Z(n - 1).A && TeilNeedsStepBack(T)) {
            DropLastLine(S.SpBlock);
            S.StB = T.llStB;
        }
        FSteps->BalanceColumns(*this, S.SpBlock, false, 0);
        Arrange(ArrangeMode);
    }
    return result;
}

bool TDateiPrint::TeilNeedsStepBack(TTeil& T)
{
    const TAppNotL& S = T.L0[0];
    const TSpBlockInfo& block = S.SpBlock;
    if (!S.Unvollst || block.nZ() < 1)
        return false;
    const TSpZeile& L = block.Z(block.nZ());
    const bool atParagraphEnd = S.StB.Absatz;
    // Whether the line after the block ends its paragraph.
    bool N = false;
    if (!atParagraphEnd && !AtTextEnd(T, S.StB)) {
        TTextStatus next = S.StB;
        LineMeasure->Measure(*T.Fl, next, T.AN()->Ab, FHeaderRefs);
        N = next.Absatz;
    }
    const uint16_t f = L.Flags;
    const bool firstOfParagraph = block.nZ() == 1 || (f & LineFlags::ParagraphStart) != 0;
    const bool widow = (f & LineFlags::NoWidows) != 0 && N;
    const bool orphan = (f & LineFlags::NoOrphans) != 0 && !atParagraphEnd && firstOfParagraph;
    const bool withNext = atParagraphEnd && (f & LineFlags::KeepWithNext) != 0;
    const bool together = !atParagraphEnd && (f & LineFlags::KeepTogether) != 0;
    return widow || orphan || withNext || together;
}

void TDateiPrint::RelayoutChangedTeil(TTeil& T)
{
    if (T.AbsatzChanged < 0)
        return;
    TAppNotL& S = T.L0[0];
    S.StB = S.StA;
    S.SpBlock.ResizeSpB(0);
    S.SpBlock.Hoehe = 0;
    T.LstSPBlock = S.SpBlock;
    while (S.StB.ActPos < T.AbsatzChanged && !LayoutTeilLine(T)) {
    }
    T.AbsatzChanged = -1;
}

void TDateiPrint::LayoutEntryLinesOfTeile()
{
    const std::vector<TTeil*> parts = TeileOnPage();
    for (bool more = true; more;) {
        more = false;
        for (TTeil* T : parts)
            if (!T->L0[0].Unvollst && !LayoutTeilLine(*T))
                more = true;
    }
}
