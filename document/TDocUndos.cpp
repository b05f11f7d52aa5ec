/*
 * Appends undo records to one list in which a Stop above 0 marks the last record of a step, and
 * finds steps by walking that list backwards.
 */
#include "document/TDocUndos.h"

void TDocUndos::Add(std::unique_ptr<TUndo> U, int32_t Stop)
{
    if (!U)
        return;
    if (Stop > 0)
        U->Stop = Stop;
    FRecords.push_back(std::move(U));
}

// An empty store has no step to close.
void TDocUndos::SetUndo(int32_t ID)
{
    if (!FRecords.empty() && FRecords.back()->Stop == 0)
        FRecords.back()->Stop = ID;
}

int32_t TDocUndos::StepID(int32_t i) const
{
    // Only closing records count i down: with Stops 5, 0, 7 an i of 1 gives 5.
    for (auto it = FRecords.rbegin(); it != FRecords.rend(); ++it)
        if ((*it)->Stop > 0 && i-- == 0)
            return (*it)->Stop;
    return -1;
}
