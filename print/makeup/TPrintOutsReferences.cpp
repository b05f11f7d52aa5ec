// The full update of page and line references with a progress window:
// lay out, update every document's references, and go round again from
// the first page that lost lines until the line counts hold.
#include "print/arrange/TPrintOuts.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TUmbruch.h"
#include "document/seams/TDateiShell.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "print/pages/TDateiPrint.h"
#include "resources/StringTable.h"

#include <limits>

namespace {

constexpr int32_t NoTextualDifferences = 291;
constexpr int32_t ClickForFirstChange = 321;

// The documents' windows wait for the update, however it ends.
class TWindowsWaiting {
public:
    explicit TWindowsWaiting(std::vector<TDatei*> DD) : FDD(std::move(DD))
    {
        for (TDatei* D : FDD)
            D->IncWindowUpdates(1);
    }
    ~TWindowsWaiting()
    {
        for (TDatei* D : FDD) {
            D->IncWindowUpdates(-1);
            D->Update();
        }
    }
    TWindowsWaiting(const TWindowsWaiting&) = delete;
    TWindowsWaiting& operator=(const TWindowsWaiting&) = delete;

private:
    std::vector<TDatei*> FDD;
};

class TLayoutSection {
public:
    explicit TLayoutSection(TPrintOuts& Outs) : FOuts(Outs) { FOuts.PushIsLayouting(); }
    ~TLayoutSection() { FOuts.PopIsLayouting(); }
    TLayoutSection(const TLayoutSection&) = delete;
    TLayoutSection& operator=(const TLayoutSection&) = delete;

private:
    TPrintOuts& FOuts;
};

}  // namespace

std::vector<TDatei*> TPrintOuts::Documents() const
{
    std::vector<TDatei*> docs;
    for (int32_t i = 1; i <= nPO(); ++i)
        if (TDatei* D = PO(i).Datei())
            docs.push_back(D);
    return docs;
}

bool TPrintOuts::FullUpdateReferences(bool DoComplain)
{
    const std::vector<TDatei*> docs = Documents();
    bool ok = false;
    {
        const std::unique_ptr<TProgress> progress = TAppContext::Current().UI().OpenProgress(QString(), QString(), false);
        Update.HasChangedAll = TLocation{};
        StartFullUpdate(docs);
        const TWindowsWaiting waiting(docs);
        ok = UpdateRounds(docs);
        StoreConsolidation();
    }
    if (ok && DoComplain)
        Dateien().Complain();
    Dateien().ClearComplaints();
    // Closing a step with nothing in it would rename the step before.
    for (TDatei* D : docs)
        if (D->HasOpenUndoStep())
            D->SetUndo(TUndoSteps::UpdateReferences, false);
    ReportUpdate();
    return ok;
}

// The first round compares against nothing: it only sets the baseline of
// the line counts.
void TPrintOuts::StartFullUpdate(const std::vector<TDatei*>& docs)
{
    TDateien& dateien = Dateien();
    dateien.ResetNeedUmbruch();
    dateien.ClearComplaints();
    dateien.GatherComplaints();
    for (TDatei* D : docs) {
        if (D->Umbruch != nullptr)
            D->Umbruch->GetNeed(true);
        D->LConsolidatedNZeile.clear();
    }
    Update.FromPage = 1;
    FConsolidatedPages = LowestConsolidatedPages();
}

bool TPrintOuts::UpdateRounds(const std::vector<TDatei*>& docs)
{
    bool ok = true;
    do {
        Update.HasChanged = TLocation{};
        ok = GetUmbruch(Update.FromPage);
        for (size_t i = 0; ok && i < docs.size(); ++i) {
            const TLayoutSection section(*this);
            ok = docs[i]->UpdReferences(&Update.HasChanged, 0);
        }
        if (Update.HasChangedAll.F == nullptr)
            Update.HasChangedAll = Update.HasChanged;
        if (!ok || Update.HasChanged.F == nullptr || !KeepsLineCounts())
            break;
        ConsolidateLines();
    } while (FConsolidatedPages < nSeite());
    return ok;
}

void TPrintOuts::ReportUpdate()
{
    TDateiShell& shell = DateiShell();
    if (Update.HasChangedAll.F != nullptr) {
        shell.SetStatusLine(LoadStr(ClickForFirstChange));
        shell.SetStatusClick(Update.HasChangedAll);
    } else {
        shell.SetStatusLine(LoadStr(NoTextualDifferences));
    }
}
