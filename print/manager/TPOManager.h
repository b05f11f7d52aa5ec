#pragma once

#include "document/seams/TPOManagerBasic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDatei;
class TDateiPrint;
class TPrintOuts;

// The page-layout manager: one page layout per group of associated
// documents, in the order of creation, and the background pagination that
// gives one group one step per tick while the user pauses. Ticks are read
// from the monotonic 64-bit clock (ms), so no counter wrap can hold the
// steps back.
//
// Invariants: a document counts as held by the first group that has it;
// BGPOLayout is -1 or a valid index into the groups, and -1 again whenever
// a group goes or the user is active.
class TPOManager : public TPOManagerBasic {
public:
    using TMakeGroup = std::function<std::unique_ptr<TPrintOuts>(TDatei*)>;

    // MakeGroup makes the layout of a new group; a plain one unless given.
    explicit TPOManager(TMakeGroup MakeGroup = {});
    ~TPOManager() override;
    TPOManager(const TPOManager&) = delete;
    TPOManager& operator=(const TPOManager&) = delete;

    // The manager the program installed; null when another one is.
    static TPOManager* Installed();

    // The group holding D, made when none does; with Flags bit 0 the user
    // is asked once whether outdated references are to be updated first.
    TPrintOutsBasic* GetPO(TDatei* D, int32_t Flags) override;
    TPrintOuts* GetPrintOuts(TDatei* D, bool AAskUpdate);
    // The layout of D in any group; makes nothing.
    TDateiPrint* GetExistingDateiPrint(TDatei* D) const;
    // Frees every group that holds D.
    void DeletePO(TDatei* D) override;
    void OnChangeDocumentFormat(TDatei* D) override;
    // Makes D's group again, without asking.
    void ResetPO(TDatei* D) override;
    // User input: no step for the next 1000 ms, and the next choice
    // starts from the first group.
    void NotIdle() override;
    // One tick of the background timer.
    void Timer() override;

    int32_t IndexOfPO(TDatei* D) const;
    // Picks the group of the next step and when it may run: the pauses
    // count from TickStart, the tick the step began at (now when not given).
    void ChooseBGPOLayout(bool StepDone);
    void ChooseBGPOLayout(bool StepDone, uint64_t TickStart);

    int32_t Count() const { return int32_t(PO.size()); }
    TPrintOuts& Group(int32_t i) const { return *PO[size_t(i)]; }

    std::vector<std::unique_ptr<TPrintOuts>> PO;  // owned, in order of creation
    int32_t BGPOLayout = -1;                       // the group of the next step; -1 none chosen
    uint64_t TickAct = 0;                          // ms, monotonic: no step before

private:
    uint64_t Now() const;
    bool StepFirstWilling();
    int32_t ChooseFastest(bool ValidPass, uint64_t now) const;
    void GiveEveryShownDocumentAGroup();

    TMakeGroup FMakeGroup;
};
