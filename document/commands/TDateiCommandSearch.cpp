#include "document/TDatei.h"

#include "core/TPreferences.h"
#include "document/TDateien.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "platform/TUserInteraction.h"

#include <algorithm>

namespace {

// "SearchWithin": this window, this document, its combination, all documents.
enum : int32_t { swWindow = 0, swDocument = 1, swCombination = 2, swAll = 3 };

// Where a selection ends: the larger of caret and mark.
int32_t SelectionEnd(const TDChildBas& W)
{
    return std::max(W.PosAtCaret(), W.PosAtMark());
}

// The search's start: the caret, or the mark when it lies before the caret.
int32_t SearchStart(const TDChildBas& W)
{
    const int32_t mark = W.PosAtMark();
    return mark > 0 && mark < W.PosAtCaret() ? mark : W.PosAtCaret();
}

// Searches W from the start of its part; in the part the search started
// from, a hit at or after Start was found before and counts as nothing.
int32_t SearchFromTop(TDChildBas& W, int32_t SrchType, TDChildBas& Frm, int32_t Start)
{
    int32_t R = DocumentCommandHost().SearchWindow(W, SrchType, false);
    if (R != 0 && &W == &Frm && SelectionEnd(W) >= Start)
        R = 0;
    return R;
}

// The parts of the documents in search order: each document's parts in
// part order (main text, header/footer, apparatus, notes).
std::vector<TDCFile*> SearchRing(const std::vector<TDatei*>& documents)
{
    std::vector<TDCFile*> ring;
    for (TDatei* D : documents)
        for (int32_t i = 0; i < D->Format->DCFileCount(); ++i)
            if (TDCFile* part = D->Format->DCFile(i))
                ring.push_back(part);
    return ring;
}

}  // namespace

int32_t TDatei::Search(TDChildBas& Frm, int32_t SrchType)
{
    TDocumentCommandHost& host = DocumentCommandHost();
    const bool silent = host.SearchingSilently();
    if (!silent)
        host.HistoryStorePos(Frm);
    const int32_t Start = SearchStart(Frm);
    int32_t R = host.SearchWindow(Frm, SrchType, true);
    const int32_t within = Preferences().SearchWithin;
    if (R == 0 && within == swWindow && Frm.File() != nullptr && Frm.File()->Pos2LeftPos(Start) > 1 && !silent &&
        ResMessageBox(281, 280, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes)
        R = SearchFromTop(Frm, SrchType, Frm, Start);
    // A check stopped with Esc (-1) ends the search too.
    if (R != 0 || within == swWindow)
        return R;

    std::vector<TDatei*> documents;
    if (within == swDocument)
        documents = {this};
    else if (within == swCombination)
        GetCombGroup(documents);
    else
        documents = Dateien().GetAll();
    const std::vector<TDCFile*> ring = SearchRing(documents);
    const auto own = std::find(ring.begin(), ring.end(), Frm.File());
    if (own == ring.end())
        return R;
    // Round the ring once: back in the starting part, the search ends there.
    size_t k = size_t(own - ring.begin());
    for (size_t steps = 0; steps < ring.size(); ++steps) {
        k = (k + 1) % ring.size();
        TDChildBas* W = ring[k]->Wnd;
        if (W == nullptr)
            continue;
        R = SearchFromTop(*W, SrchType, Frm, Start);
        if (R != 0 || W == &Frm)
            break;
    }
    return R;
}
