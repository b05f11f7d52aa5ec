#pragma once

#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"

#include <memory>
#include <vector>

// Keeps a run of changes apart from the caller's earlier undo records in a
// frozen section, so that a failed or stopped run can be taken back exactly
// while the caller's step stays as it was. A document that is not shown
// gets an undo store for the time of the run.
class TFrozenUndoSection {
public:
    explicit TFrozenUndoSection(TDatei& D) : FD(D), FQueue(D.ChangeWordQueue()), FDirty(D.IsDirty)
    {
        if (!FD.Undos) {
            FD.Undos = std::make_unique<TDocUndos>(FD);
            FTemporary = true;
        }
        FD.Undos->Freeze();
    }
    ~TFrozenUndoSection()
    {
        if (FTemporary)
            FD.Undos.reset();
        else
            FD.Undos->Unfreeze();
    }
    TFrozenUndoSection(const TFrozenUndoSection&) = delete;
    TFrozenUndoSection& operator=(const TFrozenUndoSection&) = delete;

    // Takes back every record made since the section began, with the queue
    // of word changes and the dirty flag as they were.
    void RollBack()
    {
        FD.Undos->RollBackFrozen();
        FD.RestoreChangeWordQueue(FQueue);
        FD.OnFormatChange();
        FD.IsDirty = FDirty;
    }

private:
    TDatei& FD;
    std::vector<TChangeWord> FQueue;
    bool FDirty;
    bool FTemporary = false;
};
