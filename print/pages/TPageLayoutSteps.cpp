#include "print/pages/TPageLayoutSteps.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/entries/EntryTexts.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TSpBlockInfo.h"

namespace {

// A block's height reaches its lowest baseline; the page needs the room
// of its last line's descent below that too.
int32_t HeightOnPage(const TSpBlockInfo& Block)
{
    return Block.nZ() > 0 ? Block.Hoehe + Block.Z(Block.nZ()).Descent() : Block.Hoehe;
}

// The blocks of the parts below the text, one under the other.
int32_t EntryBlocksHeight(TDateiPrint& P)
{
    int32_t height = 0;
    for (TTeil* T : P.TeileOnPage())
        height += HeightOnPage(T->SpB());
    return height;
}

// Parts on the page and end-note parts that merge paragraphs follow the
// main text to their next entry.
bool MovesOnWithTheText(TTeil& T)
{
    const TAppNotFile* AN = T.AN();
    if (AN == nullptr)
        return false;
    constexpr uint8_t OnPage = 2 | 4;
    constexpr uint8_t EndNotes = 8 | 16;
    return (AN->PrintAs & OnPage) != 0 || ((AN->PrintAs & EndNotes) != 0 && AN->GetProcessParagraphs() != 0);
}

}  // namespace

void TPageLayoutSteps::ResetPart(TDateiPrint& P, TTeil& T)
{
    P.ResetTeil(T);
}

void TPageLayoutSteps::BeginPageOfPart(TDateiPrint& P, TTeil& T)
{
    P.BeginTeilPage(T);
}

void TPageLayoutSteps::ClosePageOfPart(TDateiPrint& P, TTeil& T)
{
    P.FinishTeilPage(T);
}

void TPageLayoutSteps::CompleteHeaderRefs(TDateiPrint& P)
{
    P.CompleteHeaderRefs();
}

int32_t TPageLayoutSteps::BalanceColumns(TDateiPrint& P, TSpBlockInfo& Block, bool Justify, int32_t Extra)
{
    return P.BalanceColumns(*P.TxtFile(), Block, Justify, Extra);
}

// The text with the entry blocks stacked below it: the room left above the
// page bottom. The lines take the numbers they were laid out with.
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
    return bottom - (P.PageTop + HeightOnPage(block) + EntryBlocksHeight(P));
}

void TPageLayoutSteps::StepBackParts(TDateiPrint& P)
{
    for (TTeil* T : P.TeileOnPage())
        P.TeilStepBack(*T);
}

void TPageLayoutSteps::AddEntriesOfLine(TDateiPrint& P, int32_t W, const std::vector<TKapitel>& K)
{
    ::AddEntriesOfLine(P, W, K);
}

void TPageLayoutSteps::InsertEndNotes(TDateiPrint&, bool) {}

void TPageLayoutSteps::RelayoutChangedParts(TDateiPrint& P)
{
    for (TTeil* T : P.TeileOnPage())
        P.RelayoutChangedTeil(*T);
}

void TPageLayoutSteps::LayoutEntryLines(TDateiPrint& P)
{
    P.LayoutEntryLinesOfTeile();
}

void TPageLayoutSteps::MovePartsOn(TDateiPrint& P)
{
    for (auto* parts : {&P.TlApp, &P.TlNot})
        for (auto& T : *parts)
            if (MovesOnWithTheText(*T))
                P.TeilNextSPos(*T);
}

void TPageLayoutSteps::TakeBackEndNotes(TDateiPrint&) {}

void TPageLayoutSteps::PopPartLines(TDateiPrint& P)
{
    for (auto* parts : {&P.TlApp, &P.TlNot})
        for (auto& T : *parts)
            P.PopTeilLine(*T);
}

bool TPageLayoutSteps::PartNeedsStepBack(TDateiPrint& P)
{
    for (TTeil* T : P.TeileOnPage())
        if (P.TeilNeedsStepBack(*T))
            return true;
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
