// The index build over a group's page layout: the first pass makes the
// pages up one by one, as printing does, and collects the entries of each
// into the build's database; the second pass writes them in key order.
// Without a database the entries are written in the order found.
#include "print/arrange/TPrintOuts.h"

#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "print/pages/TDateiPrint.h"
#include "reference/index/TIndexBuildFields.h"
#include "reference/index/build/TIndexCollector.h"
#include "reference/index/build/TIndexSecondPass.h"
#include "reference/index/build/TIndexStore.h"
#include "resources/StringTable.h"

#include <memory>
#include <vector>

namespace {

constexpr int32_t MakeIndexStandBy = 11;
constexpr int32_t MakeIndexCaption = 65;
constexpr int32_t MakeIndexAbortText = 66;
constexpr int32_t MakeIndexNoDatabase = 127;
constexpr int32_t MakeIndexKwic = 2;

// What a build leaves behind in every case: the status line cleared and the
// progress window detached from the layout; the database goes with its
// owner.
class TMakeIndexCleanUp {
public:
    explicit TMakeIndexCleanUp(TPrintOuts& PO) : FPO(PO) {}
    ~TMakeIndexCleanUp()
    {
        FPO.WndLengthy = nullptr;
        DateiShell().SetStatusLine(QString());
    }

private:
    TPrintOuts& FPO;
};

std::unique_ptr<TIndexStore> CreateIndexStore(const TIndexBuildFields& Ind)
{
    try {
        return std::make_unique<TIndexStore>(Ind.GrabFormats || Ind.OutputMode == MakeIndexKwic);
    } catch (const EQrxError&) {
        ResMessageBox(MakeIndexNoDatabase, MakeIndexCaption, MsgBox::Ok | MsgBox::IconWarning);
        return nullptr;
    }
}

bool MakeIndexAbortConfirmed(TProgress& Progress, TIndexBuildFields& Ind)
{
    if (!Progress.Aborted())
        return false;
    Progress.ClearAborted();
    Ind.Aborted =
        ResMessageBox(MakeIndexAbortText, MakeIndexCaption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
    return Ind.Aborted;
}

}  // namespace

void TPrintOuts::MakeIndex(TIndexBuildFields& Ind)
{
    if (Ind.OutFile == nullptr || nPO() < 1)
        return;
    std::unique_ptr<TIndexStore> store = CreateIndexStore(Ind);
    std::vector<TIndexRecord> found;
    std::unique_ptr<TProgress> progress =
        TAppContext::Current().UI().OpenProgress(LoadStr(MakeIndexStandBy), LoadStr(MakeIndexCaption), true);
    const TMakeIndexCleanUp cleanUp(*this);
    WndLengthy = progress.get();

    TIndexCollector collector(Ind, *this, [&](const TIndexRecord& R) {
        if (store)
            store->Append(R);
        else
            found.push_back(R);
    });
    const double last = std::max(1, PO(1).TxtFile() != nullptr ? PO(1).TxtFile()->PosLast() : 1);
    // Page by page until GetPage finds none: HasNextPage tells whether the
    // layout goes on past its last page made, not past the page shown, so
    // after a complete layout it is false on every page from the history.
    for (int32_t page = 1; GetPage(page, false); ++page) {
        progress->ClearAborted();
        progress->Check();
        progress->SetProzent(std::min(1.0, double(ActPos1()) / last));
        collector.ReadPage();
        if (MakeIndexAbortConfirmed(*progress, Ind))
            break;
    }

    TIndexSecondPass second(Ind, collector.Depth(), progress.get());
    if (store)
        second.WriteFromStore(*store);
    else
        second.WriteInOrderFound(found);
}
