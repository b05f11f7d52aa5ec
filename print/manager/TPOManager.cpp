#include "print/manager/TPOManager.h"

#include "document/BackgroundLevel.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDocumentOutput.h"
#include "platform/TAppContext.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"

namespace {

constexpr uint64_t PauseAfterInputMs = 1000;
constexpr uint64_t PollMs = 100;
constexpr uint64_t CutHistoryRestMs = 10000;
constexpr uint64_t PauseFactor = 3;  // times the last page's time before a slow group goes on
constexpr uint8_t LevelRequested = 1, LevelAlways = 2;

// The group's step runs as background work, so that its status goes to
// the background panel and no question is asked meanwhile.
class TBackgroundStep {
public:
    explicit TBackgroundStep(TPrintOuts& Outs) : FOuts(Outs) { FOuts.SetBackgroundActivity(true); }
    ~TBackgroundStep() { FOuts.SetBackgroundActivity(false); }
    TBackgroundStep(const TBackgroundStep&) = delete;
    TBackgroundStep& operator=(const TBackgroundStep&) = delete;

private:
    TPrintOuts& FOuts;
};

// A preview shows the group's pages through the group itself, so it must
// go before the group does.
void ClosePreviewOf(TPrintOuts& Outs)
{
    for (int32_t n = 1; n <= Outs.nPO(); ++n) {
        TDatei* D = Outs.PO(n).Datei();
        if (D != nullptr && D->PrintPrevWnd != nullptr) {
            DocumentOutput().ClosePrintPreview(*D);
            return;
        }
    }
}

bool StepOf(TPrintOuts& Outs)
{
    const TBackgroundStep step(Outs);
    return Outs.Timer();
}

}  // namespace

TPOManager::TPOManager(TMakeGroup MakeGroup) : FMakeGroup(std::move(MakeGroup))
{
    if (!FMakeGroup)
        FMakeGroup = [](TDatei* D) { return std::make_unique<TPrintOuts>(D); };
}

TPOManager::~TPOManager() = default;

TPOManager* TPOManager::Installed()
{
    return dynamic_cast<TPOManager*>(&TPOManagerBasic::Current());
}

uint64_t TPOManager::Now() const
{
    return TAppContext::Current().Clock().GetTickCount64();
}

TPrintOutsBasic* TPOManager::GetPO(TDatei* D, int32_t Flags)
{
    return GetPrintOuts(D, (Flags & 1) != 0);
}

// The flags go through the whole group: after one No nobody is asked
// again, after a Yes the later documents are updated without asking.
TPrintOuts* TPOManager::GetPrintOuts(TDatei* D, bool AAskUpdate)
{
    if (D == nullptr)
        return nullptr;
    int32_t i = IndexOfPO(D);
    if (i < 0) {
        PO.push_back(FMakeGroup(D));
        i = Count() - 1;
    }
    TPrintOuts* outs = PO[size_t(i)].get();
    bool ask = AAskUpdate;
    bool updated = false;
    for (int32_t n = 1; n <= outs->nPO(); ++n)
        outs->PO(n).DoAskUpdate(ask, updated);
    return outs;
}

TDateiPrint* TPOManager::GetExistingDateiPrint(TDatei* D) const
{
    for (const auto& outs : PO)
        for (int32_t n = 1; n <= outs->nPO(); ++n)
            if (outs->PO(n).Datei() == D)
                return &outs->PO(n);
    return nullptr;
}

int32_t TPOManager::IndexOfPO(TDatei* D) const
{
    for (int32_t i = 0; i < Count(); ++i)
        for (int32_t n = 1; n <= PO[size_t(i)]->nPO(); ++n)
            if (PO[size_t(i)]->PO(n).Datei() == D)
                return i;
    return -1;
}

void TPOManager::DeletePO(TDatei* D)
{
    for (int32_t i = IndexOfPO(D); i >= 0; i = IndexOfPO(D)) {
        BGPOLayout = -1;
        ClosePreviewOf(*PO[size_t(i)]);
        std::unique_ptr<TPrintOuts> gone = std::move(PO[size_t(i)]);
        PO.erase(PO.begin() + i);
    }
}

void TPOManager::OnChangeDocumentFormat(TDatei* D)
{
    DeletePO(D);
}

void TPOManager::ResetPO(TDatei* D)
{
    if (IndexOfPO(D) < 0)
        return;
    DeletePO(D);
    GetPrintOuts(D, false);
}

void TPOManager::NotIdle()
{
    TickAct = Now() + PauseAfterInputMs;
    BGPOLayout = -1;
}

// Without a chosen group every group is offered a step in turn, the first
// that has work takes it; a chosen group's step passes its exception on,
// after the next choice is made.
//
// The pause before the next step counts from this tick, not from the
// step's end: counted from the end, a step of a few ms made the next 100 ms
// tick come too early, and every page waited two ticks.
void TPOManager::Timer()
{
    const uint64_t tick = Now();
    if (tick < TickAct)
        return;
    if (BackgroundLayoutLevel() == 0)
        return;
    if (BGPOLayout < 0) {
        DateiShell().SetBackgroundStatus(QString());
        ChooseBGPOLayout(StepFirstWilling(), tick);
        return;
    }
    try {
        StepOf(*PO[size_t(BGPOLayout)]);
    } catch (...) {
        ChooseBGPOLayout(true, tick);
        throw;
    }
    ChooseBGPOLayout(true, tick);
}

bool TPOManager::StepFirstWilling()
{
    bool stepDone = false;
    for (int32_t i = 0; i < Count() && !stepDone; ++i)
        stepDone = StepOf(*PO[size_t(i)]);
    return stepDone;
}

void TPOManager::ChooseBGPOLayout(bool StepDone)
{
    ChooseBGPOLayout(StepDone, Now());
}

void TPOManager::ChooseBGPOLayout(bool StepDone, uint64_t TickStart)
{
    const uint8_t level = BackgroundLayoutLevel();
    if (level == LevelAlways)
        GiveEveryShownDocumentAGroup();
    BGPOLayout = -1;
    if (level < LevelRequested)
        return;
    BGPOLayout = ChooseFastest(true, Now());
    if (BGPOLayout < 0 && level == LevelAlways)
        BGPOLayout = ChooseFastest(false, Now());
    if (StepDone || BGPOLayout < 0)
        TickAct = TickStart + PollMs;
    else
        TickAct = TickStart + PauseFactor * PO[size_t(BGPOLayout)]->CalcPageTime;
}

// The first pass takes groups with a valid history and pages to go; the
// second, groups whose history was cut, but not within the last 10 s, so
// that typing does not start a full layout at every pause. Among them the
// one that pages fastest, the earlier on a tie.
int32_t TPOManager::ChooseFastest(bool ValidPass, uint64_t now) const
{
    int32_t chosen = -1;
    for (int32_t i = 0; i < Count(); ++i) {
        const TPrintOuts& outs = *PO[size_t(i)];
        const uint64_t sinceCut = now > outs.LastCutHistory ? now - outs.LastCutHistory : outs.LastCutHistory - now;
        const bool qualifies = ValidPass ? outs.HasNextPage() && outs.IsValidHistory()
                                         : !outs.IsValidHistory() && sinceCut > CutHistoryRestMs;
        if (!qualifies)
            continue;
        if (chosen < 0 || PO[size_t(chosen)]->CalcPageTime > outs.CalcPageTime)
            chosen = i;
    }
    return chosen;
}

void TPOManager::GiveEveryShownDocumentAGroup()
{
    for (TDatei* D : Dateien().GetAll())
        if (D->IsAuf())
            GetPrintOuts(D, false);
}
