// Laying out every page of a group with a progress window, so that the
// documents' page-break data (page and line of every place, tags) are
// complete.
#include "print/arrange/TPrintOuts.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "print/pages/TDateiPrint.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t PleaseStandBy = 11;
constexpr int32_t AbortUpdatingReferences = 32;
constexpr int32_t Repagination = 59;
// Need bits: pages to lay out (0x02), references that wait for the
// pages (0x08), lines kept for the references (0x20).
constexpr uint32_t NeedPages = 0x02 | 0x08;
constexpr uint32_t NeedReferences = 0x08 | 0x20;
constexpr uint32_t NeedLineStore = 0x20;

// Window updates of the group's documents stay suspended while it lives,
// however the pagination ends.
class TSuspendedWindows {
public:
    explicit TSuspendedWindows(const std::vector<TDatei*>& DD) : FDD(DD)
    {
        for (TDatei* D : FDD)
            D->IncWindowUpdates(1);
    }
    ~TSuspendedWindows()
    {
        for (TDatei* D : FDD) {
            D->IncWindowUpdates(-1);
            D->Update();
        }
    }
    TSuspendedWindows(const TSuspendedWindows&) = delete;
    TSuspendedWindows& operator=(const TSuspendedWindows&) = delete;

private:
    std::vector<TDatei*> FDD;
};

}  // namespace

bool TPrintOuts::GetUmbruch(bool)
{
    return GetUmbruch(int32_t(1));
}

bool TPrintOuts::GetUmbruch(int32_t FromPage)
{
    UpdateShareLines();
    std::vector<TDatei*> docs;
    for (int32_t i = 1; i <= nPO(); ++i)
        if (TDatei* D = PO(i).Datei(); D != nullptr && D->Umbruch != nullptr)
            docs.push_back(D);
    if (FromPage <= 1)
        for (TDatei* D : docs)
            D->Umbruch->Prepare();

    bool ok = true;
    {
        const TSuspendedWindows suspended(docs);
        uint32_t needs = 0;
        for (TDatei* D : docs) {
            D->UpdateWordChanges();
            needs |= D->Umbruch->Need();
        }
        if ((needs & NeedPages) != 0)
            ok = PaginateWithProgress(FromPage, needs);
    }
    if (ok)
        for (TDatei* D : docs)
            D->Umbruch->SetNeed(TUmbruch::NeedComplete);
    DateiShell().SetStatusLine(QString());
    return ok;
}

// Abort stops at once unless references wait for the pages: then the
// user is asked first.
bool TPrintOuts::PaginateWithProgress(int32_t FromPage, uint32_t Needs)
{
    TUserInteraction& ui = TAppContext::Current().UI();
    std::unique_ptr<TProgress> progress = ui.OpenProgress(LoadStr(PleaseStandBy), LoadStr(Repagination), true);
    WndLengthy = progress.get();
    bool completed = false;
    bool aborted = false;
    const double length = std::max(PO(1).TxtFile()->PosLast(), 1);
    try {
        for (int32_t p = std::max(FromPage, 0);; ++p) {
            if (progress->Aborted()) {
                if ((Needs & NeedReferences) == 0
                    || ResMessageBox(AbortUpdatingReferences, Repagination, MsgBox::YesNo | MsgBox::IconQuestion)
                           == MsgBox::IdYes) {
                    aborted = true;
                    break;
                }
            }
            progress->ClearAborted();
            if (!GetPage(p, false)) {
                completed = true;
                break;
            }
            progress->Check();
            progress->SetProzent(ActPos1() / length);
            for (int32_t i = 1; i <= nPO(); ++i)
                PO(i).StoreUmbruchPage();
        }
        if ((Needs & NeedLineStore) != 0 && progress->Aborted())
            aborted = true;
    } catch (...) {
        WndLengthy = nullptr;
        throw;
    }
    WndLengthy = nullptr;
    return completed && !aborted;
}
