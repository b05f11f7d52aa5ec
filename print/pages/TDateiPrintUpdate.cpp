// Bringing outdated references up to date before a group is paginated.
#include "print/pages/TDateiPrint.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TUmbruch.h"
#include "platform/TUserInteraction.h"
#include "print/pages/TPageGroup.h"

namespace {

constexpr int32_t TextChangedSinceUpdate = 89;
constexpr int32_t PrintingCaption = 43;
// Needs that only a pass through the page layout can satisfy.
constexpr uint32_t NeedsLayoutPass = 0x008 | 0x020 | 0x100;

}  // namespace

// The flags are shared by the documents of a group, so the user is asked
// once: a No, or an update that fails, stops the asking for the others.
void TDateiPrint::DoAskUpdate(bool& AskUpdate, bool& DoUpdate)
{
    if (!AskUpdate && !DoUpdate)
        return;
    if (!FDatei->IsAuf() || FDatei->IsUpdating)
        return;
    const int32_t W = FDatei->NeedUpdate();
    if (W < 0)
        return;
    if (!DoUpdate) {
        const bool busy = Owner != nullptr && Owner->BackgroundActivity();
        if (!AskUpdate || busy)
            return;
        if (ResMessageBox(TextChangedSinceUpdate, PrintingCaption, MsgBox::YesNo | MsgBox::IconQuestion)
            != MsgBox::IdYes) {
            AskUpdate = false;
            return;
        }
    }
    Dateien().ResetNeedUmbruch();
    FDatei->Umbruch->GetNeed(false);
    if ((FDatei->Umbruch->Need() & NeedsLayoutPass) != 0) {
        DoUpdate = FDatei->M_UpdReferences(false);
    } else {
        FDatei->Umbruch->Get();
        DoUpdate = FDatei->UpdReferences(nullptr, W);
    }
    if (!DoUpdate)
        AskUpdate = false;
}
