// The background work of a group, one small step per call: lay out the
// next page, then bring the references of each document up to date slice
// by slice, then consolidate the shared line counts and go round again
// until no page loses lines.
#include "print/arrange/TPrintOuts.h"

#include "document/BackgroundLevel.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TUmbruch.h"
#include "document/seams/TDateiShell.h"
#include "print/pages/TDateiPrint.h"

#include <limits>

namespace {

// At most one preview exists; while it shows pages, the references that
// would change them stay as they are.
bool PreviewExists()
{
    for (TDatei* D : Dateien().GetAll())
        if (D->PrintPrevWnd != nullptr)
            return true;
    return false;
}

bool Paginated(const TDatei* D)
{
    return D != nullptr && D->IsAuf() && D->Umbruch != nullptr
           && (D->Umbruch->Need() & TUmbruch::NeedComplete) != 0;
}

}  // namespace

bool TPrintOuts::Timer()
{
    if (Update.Stage < 0 && (!IsValidHistory() || HasNextPage()))
        Update.Stage = 0;
    switch (Update.Stage) {
    case 0:
        StartBackgroundRound();
        break;
    case 1:
        Update.HasChanged = TLocation{};
        UpdateShareLines();
        Update.Stage = 2;
        break;
    case 2:
        BackgroundPage();
        break;
    case 3:
        BackgroundReferences();
        break;
    case 4:
        BackgroundConsolidation();
        break;
    case 5:
        StoreConsolidation();
        DateiShell().SetBackgroundStatus(QString());
        Update.Stage = -1;
        break;
    default:
        return false;
    }
    return true;
}

void TPrintOuts::StartBackgroundRound()
{
    Update.HasChangedAll = TLocation{};
    Dateien().ResetNeedUmbruch();
    GetNeed(false);
    Update.FromPage = 1;
    FConsolidatedPages = LowestConsolidatedPages();
    Update.Stage = 1;
}

int32_t TPrintOuts::LowestConsolidatedPages() const
{
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (int32_t i = 1; i <= nPO(); ++i)
        if (const TDatei* D = PO(i).Datei())
            lowest = std::min(lowest, D->ConsolidatedPages());
    return lowest;
}

void TPrintOuts::BackgroundPage()
{
    const int32_t next = IsValidHistory() ? nPrintedPages() + 1 : ValidHistory() + 1;
    if (GetPage(next, false))
        return;
    if (BackgroundReferencesLevel() == 0) {
        Update.Stage = -1;
        return;
    }
    Update.iPO = 1;
    if (TDatei* D = PO(1).Datei())
        D->InitUpdateTimer();
    Update.Stage = 3;
}

// The update's own edits are no user changes: a change registered by the
// slice when none was pending before is forgotten.
void TPrintOuts::BackgroundReferences()
{
    if (PreviewExists())
        return;
    if (Update.iPO > nPO()) {
        Update.Stage = 4;
        return;
    }
    TDatei* D = PO(Update.iPO).Datei();
    if (D == nullptr || ReferenceSlice(*D)) {
        if (D != nullptr)
            D->TextChanged = -1;
        NextDocumentToUpdate();
    }
}

// A slice that fails counts as unfinished: the next one tries again.
bool TPrintOuts::ReferenceSlice(TDatei& D)
{
    D.IsUpdating = true;
    const int32_t before = D.TextChanged;
    bool finished = false;
    try {
        finished = D.UpdateTimer(&Update.HasChanged);
    } catch (...) {
        finished = false;
    }
    if (before == -1 && D.TextChanged != -1)
        D.TextChanged = -1;
    D.IsUpdating = false;
    return finished;
}

void TPrintOuts::NextDocumentToUpdate()
{
    ++Update.iPO;
    while (Update.iPO <= nPO() && !Paginated(PO(Update.iPO).Datei()))
        ++Update.iPO;
    if (Update.iPO <= nPO())
        PO(Update.iPO).Datei()->InitUpdateTimer();
}

void TPrintOuts::BackgroundConsolidation()
{
    if (Update.HasChangedAll.F == nullptr)
        Update.HasChangedAll = Update.HasChanged;
    if (Update.HasChanged.F == nullptr || !KeepsLineCounts()) {
        Update.Stage = 5;
        return;
    }
    ConsolidateLines();
    Update.Stage = FConsolidatedPages < nSeite() ? 1 : 5;
}

bool TPrintOuts::KeepsLineCounts() const
{
    const TDatei* D = nPO() > 0 ? PO(1).Datei() : nullptr;
    return D != nullptr && !D->ConsolidatedNZeile.empty();
}

// A page whose count fell against the round before keeps the smaller
// count, so that the next round does not swing back; the pages before it
// are settled.
void TPrintOuts::ConsolidateLines()
{
    FConsolidatedPages = std::numeric_limits<int32_t>::max();
    for (int32_t i = 1; i <= nPO(); ++i) {
        TDatei* D = PO(i).Datei();
        if (D == nullptr)
            continue;
        FConsolidatedPages = std::min(FConsolidatedPages, PO(i).ConsolidationChangedFrom());
        const size_t page = size_t(FConsolidatedPages);
        std::vector<int32_t>& now = D->ConsolidatedNZeile;
        const std::vector<int32_t>& before = D->LConsolidatedNZeile;
        if (FConsolidatedPages > 0 && before.size() >= page && now.size() >= page)
            now[page - 1] = std::min(now[page - 1], before[page - 1]);
        D->LConsolidatedNZeile = now;
    }
    Update.FromPage = std::max(FConsolidatedPages, 1);
}

// A document keeps the counts of the pages the group settled, made for
// this master.
void TPrintOuts::StoreConsolidation()
{
    const TDatei* master = nPO() > 0 ? PO(1).Datei() : nullptr;
    const QString masterPath = master != nullptr ? master->PathName() : QString();
    for (int32_t i = 1; i <= nPO(); ++i) {
        TDatei* D = PO(i).Datei();
        if (D == nullptr)
            continue;
        D->SetConsolidatedPages(FConsolidatedPages);
        D->ConsolidateMaster = masterPath;
    }
}
