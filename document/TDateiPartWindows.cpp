#include "document/TDatei.h"

#include "document/format/TDateiFormat.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"

int32_t TDatei::nOpenChildren(bool OnlyVisible) const
{
    if (!Format)
        return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < Format->DCFileCount(); ++i) {
        TDCFile* part = Format->DCFile(i);
        if (part != nullptr && part->Wnd != nullptr && (!OnlyVisible || !part->Wnd->IsMinimized()))
            ++n;
    }
    return n;
}

// The window lets go of the part at once (Free clears Wnd), so a window
// that is already closing is not freed a second time.
void TDatei::ClosePartWindow(TDCFile& part)
{
    if (part.Wnd != nullptr)
        part.Wnd->Free();
}
