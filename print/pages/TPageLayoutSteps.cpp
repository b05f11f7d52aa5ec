/*
 * Passes the steps of a page on to the layout of the document P it is given, to the free
 * entry-text function, to a TEndNotes made for the call, or to the group that arranges the page.
 * The object holds no data of its own, so one shared instance can serve several layouts. Some
 * steps walk just the parts on the page, others walk TlApp and then TlNot whole.
 */
#include "print/pages/TPageLayoutSteps.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/arrange/TPrintOuts.h"
#include "print/endnotes/EndNotes.h"
#include "print/entries/EntryTexts.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TSpBlockInfo.h"

namespace {

// Parts on the page and end-note parts that merge paragraphs follow the
// main text to their next entry.
bool MovesOnWithTheText(TTeil& T)
{
    const TAppNotFile* AN = T.AN();
    if (AN == nullptr)
        return false;
    // Either on-page bit is enough, while an end-note bit also needs paragraph processing: PrintAs
    // 4 gives true, PrintAs 8 gives true only when GetProcessParagraphs is not 0.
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

// The page of a document of a group is the group's page; a document laid
// out on its own is a group of one.
int32_t TPageLayoutSteps::Arrange(TDateiPrint& P, int32_t Mode)
{
    // A null Owner, or one of another type, fails the cast and takes the path below, where the
    // temporary group ends with the call.
    if (auto* group = dynamic_cast<TPrintOuts*>(P.Owner))
        return group->Arrange(Mode);
    TPrintOuts alone;
    alone.AttachPO(&P);
    return alone.Arrange(Mode);
}

void TPageLayoutSteps::StepBackParts(TDateiPrint& P)
{
    for (TTeil* T : P.TeileOnPage())
        P.TeilStepBack(*T);
}

// The leading :: in the call picks the free function; without it the name would find this member,
// which would call itself without end.
void TPageLayoutSteps::AddEntriesOfLine(TDateiPrint& P, int32_t W, const std::vector<TKapitel>& K)
{
    ::AddEntriesOfLine(P, W, K);
}

void TPageLayoutSteps::InsertEndNotes(TDateiPrint& P, bool AfterParagraph)
{
    TEndNotes(P).InsertAfterLine(AfterParagraph);
}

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
    // Parts that are not on the page are walked too, because an end-note part may have to move on.
    for (auto* parts : {&P.TlApp, &P.TlNot})
        for (auto& T : *parts)
            if (MovesOnWithTheText(*T))
                P.TeilNextSPos(*T);
}

void TPageLayoutSteps::TakeBackEndNotes(TDateiPrint& P)
{
    TEndNotes(P).TakeBackLine();
}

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
