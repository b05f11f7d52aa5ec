#include "document/text/part/TLocation.h"

#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"

// Showing a place is a convenience after the work is done: whatever goes
// wrong on the way, the caller only learns that nothing was shown.
bool TLocation::Show() const
{
    if (F == nullptr)
        return false;
    try {
        if (F->Wnd == nullptr)
            F->OpenWindow();
        if (F->Wnd == nullptr)
            return false;
        F->Wnd->GotoPos(N, M);
        F->Wnd->Show();
        return true;
    } catch (...) {
        return false;
    }
}
