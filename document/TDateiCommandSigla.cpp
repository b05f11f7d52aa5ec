#include "document/TDatei.h"

#include "document/format/TDateiFormat.h"
#include "document/text/TDCFile.h"
#include "document/text/TUndoSteps.h"

// Every part re-renders its sigla; the first part that fails has reported
// its error, and no step closes over a half-refreshed document.
bool TDatei::M_SiglaRefresh()
{
    if (!Format->SiglaVorhanden)
        return true;
    for (int32_t i = 0; i < Format->DCFileCount(); ++i)
        if (TDCFile* part = Format->DCFile(i); part != nullptr && !part->RefreshSigla())
            return false;
    Update();
    SetUndo(TUndoSteps::RefreshSigla, false);
    return true;
}
