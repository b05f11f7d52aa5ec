#include "print/pages/TPageLayoutSteps.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TSpBlockInfo.h"

void TPageLayoutSteps::ResetPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::BeginPageOfPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::ClosePageOfPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::CompleteHeaderRefs(TDateiPrint& P)
{
    P.CompleteHeaderRefs();
}

int32_t TPageLayoutSteps::BalanceColumns(TDateiPrint& P, TSpBlockInfo& Block, bool Justify, int32_t Extra)
{
    return P.BalanceColumns(*P.TxtFile(), Block, Justify, Extra);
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
