#include "print/pages/TPageLayoutSteps.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TSpBlockInfo.h"

namespace {

constexpr uint16_t ParagraphStart = 0x0010;
constexpr uint16_t ParagraphEnd = 0x0020;
constexpr uint16_t UncountedMarginLine = 0x0800;

}  // namespace

void TPageLayoutSteps::ResetPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::BeginPageOfPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::ClosePageOfPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::CompleteHeaderRefs(TDateiPrint&) {}

// One column: each line below the one before, paragraphs apart by the
// larger of their spacings. Lines change only where their place does, so
// that saved blocks keep sharing them.
int32_t TPageLayoutSteps::BalanceColumns(TDateiPrint&, TSpBlockInfo& Block, bool, int32_t)
{
    const int32_t before = Block.Hoehe;
    int32_t y = 0;
    int32_t counted = 0;
    for (int32_t i = 1; i <= Block.nZ(); ++i) {
        const TSpZeile& z = Block.Z(i);
        const int32_t height = z.Hoehe();
        if (i > 1 && (z.Flags & ParagraphStart) != 0)
            y += Block.Z(i - 1).AbstNach;
        if (i > 1)
            y += z.AbstVor;
        if ((z.Flags & UncountedMarginLine) == 0)
            ++counted;
        if (z.Y != y || z.Spalte != 1 || z.nSZ != counted) {
            TSpZeile& line = Block.Zeile(i);
            line.Y = y;
            line.Spalte = 1;
            line.nSZ = counted;
        }
        y += height;
    }
    const int32_t n = Block.nZ();
    if (n >= 1 && (Block.Z(n).Flags & ParagraphEnd) != 0)
        y += Block.Z(n).AbstNach;
    Block.Hoehe = y;
    return y - before;
}

// A page of text alone: the room between its text and the page bottom.
// The lines take the numbers they were laid out with.
int32_t TPageLayoutSteps::Arrange(TDateiPrint& P, int32_t)
{
    TSpBlockInfo& block = P.TxtSpB();
    for (int32_t i = 1; i <= block.nZ(); ++i) {
        const TSpZeile& z = block.Z(i);
        if (z.nPZ != z.nPZOrig || z.nKZ != z.nKZOrig) {
            TSpZeile& line = block.Zeile(i);
            line.nPZ = line.nPZOrig;
            line.nKZ = line.nKZOrig;
        }
    }
    TDateiFormat* format = P.Datei()->Format.get();
    const int32_t bottom = TmmToFine(format != nullptr ? format->PageBottom : 0);
    return bottom - (P.PageTop + block.Hoehe);
}

void TPageLayoutSteps::StepBackParts(TDateiPrint&) {}

void TPageLayoutSteps::AddEntriesOfLine(TDateiPrint&, int32_t) {}

void TPageLayoutSteps::InsertEndNotes(TDateiPrint&, bool) {}

void TPageLayoutSteps::RelayoutChangedParts(TDateiPrint&) {}

void TPageLayoutSteps::LayoutEntryLines(TDateiPrint&) {}

void TPageLayoutSteps::MovePartsOn(TDateiPrint&) {}

void TPageLayoutSteps::TakeBackEndNotes(TDateiPrint&) {}

void TPageLayoutSteps::PopPartLines(TDateiPrint&) {}

bool TPageLayoutSteps::PartNeedsStepBack(TDateiPrint&)
{
    return false;
}

bool TPageLayoutSteps::DropSplitEntryLines(TDateiPrint&)
{
    return false;
}

TPageLayoutSteps& TPageLayoutSteps::Default()
{
    static TPageLayoutSteps steps;
    return steps;
}
