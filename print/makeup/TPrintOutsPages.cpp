// Bringing a page of the group back: from the page histories where they
// are still valid, by laying out the pages after the last valid one, and
// after an edit by taking the stored pages back once a page made again
// meets its stored one.
#include "print/arrange/TPrintOuts.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "print/pages/TDateiPrint.h"

namespace {

// Esc waiting in the queue; other input meanwhile is dropped.
constexpr int32_t EscapeDropsInput = 1;

bool EscapePressed(bool AllowEsc)
{
    return AllowEsc && PeekEscape(EscapeDropsInput);
}

}  // namespace

void TPrintOuts::ResetPages()
{
    UpdateShareLines();
    if (FSeite == 0)
        return;
    FSeite = 0;
    LastPrintedPage = -3;
    for (int32_t i = 1; i <= nPO(); ++i)
        PO(i).ResetLayout();
}

// Entries name their words by the numbers the words had before the
// queued word changes; laid out against the words' numbers now, an entry
// beside a moved word lands on another line, and its page takes other
// lines than the printed page. Whoever reads pages reads them as they
// print: with the queue applied, which cuts the history where the entries
// change. The background layout and a layout in progress leave the queue
// to the edit it belongs to.
void TPrintOuts::ApplyQueuedWordChanges()
{
    if (FBackgroundActivity || IsLayouting())
        return;
    for (int32_t i = 1; i <= nPO(); ++i)
        if (TDatei* D = PO(i).Datei())
            D->UpdateWordChanges();
}

bool TPrintOuts::GetPage(int32_t Nr, bool AllowEsc)
{
    if (Nr < 0 || nPO() < 1)
        return false;
    ApplyQueuedWordChanges();
    const int32_t V = ValidHistory();
    const int32_t printed = nPrintedPages();
    if (printed < Nr && V == printed && !HasNextPage())
        return false;
    if (Nr == FSeite && V >= FSeite && V > 0)
        return true;

    if (V < printed) {
        LastCutHistory = TAppContext::Current().Clock().GetTickCount64();
        SetAsideStoredPages(V);
    }
    if (V > 0) {
        for (int32_t i = 1; i <= nPO(); ++i)
            PO(i).CutHistory(V);
    } else {
        ResetPages();
    }
    if (V < Nr) {
        if (V > 0)
            for (int32_t i = 1; i <= nPO(); ++i)
                PO(i).GetPageFromHistory(V);
        FSeite = std::max(V, 0);
        while (FSeite < Nr && HasNextPage() && !EscapePressed(AllowEsc)) {
            CalcPage();
            if (RejoinStoredPages())
                ShowStoredPage(std::min(Nr, nPrintedPages()));
        }
        if (!HasNextPage())
            MarkComplete();
    } else {
        for (int32_t i = 1; i <= nPO(); ++i)
            PO(i).GetPageFromHistory(Nr);
        FSeite = Nr;
    }
    return FSeite == Nr;
}

// The last page is made: the page-break data are complete and the
// references can be brought up to date.
void TPrintOuts::MarkComplete()
{
    for (int32_t i = 1; i <= nPO(); ++i) {
        TDatei* D = PO(i).Datei();
        if (D == nullptr)
            continue;
        if (D->Umbruch != nullptr)
            D->Umbruch->SetNeed(TUmbruch::NeedComplete);
        D->InitUpdateTimer();
    }
}

int32_t TPrintOuts::PositionToPage(int32_t A, bool AllowEsc)
{
    if (nPO() < 1)
        return -1;
    GetPage(ValidHistory(), false);
    const int32_t r = PO(1).PositionToPage(A);
    if (r > 0)
        return r;
    while (HasNextPage() && !EscapePressed(AllowEsc)) {
        CalcPage();
        if (RejoinStoredPages()) {
            const int32_t found = PO(1).PositionToPage(A);
            ShowStoredPage(found > 0 ? found : nPrintedPages());
            if (found > 0)
                return found;
            continue;
        }
        if (A < PO(1).ReachedMainTextPos())
            return FSeite;
    }
    return r;
}

void TPrintOuts::SetAsideStoredPages(int32_t V)
{
    for (int32_t i = 1; i <= nPO(); ++i) {
        if (nPO() == 1)
            PO(i).SetAsideStoredPages(V);
        else
            PO(i).DropStoredPages();
    }
}

bool TPrintOuts::RejoinStoredPages()
{
    return nPO() == 1 && PO(1).RejoinStoredPages();
}

// Page Nr is in the history again; the last one when the pages go on
// beyond it, so that the layout goes on from there.
void TPrintOuts::ShowStoredPage(int32_t Nr)
{
    for (int32_t i = 1; i <= nPO(); ++i)
        PO(i).GetPageFromHistory(Nr);
    FSeite = Nr;
}
