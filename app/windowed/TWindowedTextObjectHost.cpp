#include "app/windowed/TWindowedTextObjectHost.h"

#include "app/mainwindow/TMainForm.h"
#include "app/timers/TMainTimers.h"
#include "document/text/part/TDCFile.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/textops/GlyphAndReferenceTags.h"
#include "editor/window/TDChild.h"

namespace {

TDChild* WindowOf(TDCFile& F)
{
    return dynamic_cast<TDChild*>(F.Wnd);
}

}  // namespace

void TWindowedTextObjectHost::StoreLocation(TDCFile& F)
{
    if (TDChild* W = WindowOf(F))
        W->HistoryStorePos();
}

// The tag commands take the tag's own position; every other command acts
// on the selection, so the object's area is selected first and the window
// performs the command as if chosen from its menu.
bool TWindowedTextObjectHost::WindowCommand(TDCFile& F, int32_t Command, int32_t A, int32_t B)
{
    TDChild* W = WindowOf(F);
    if (W == nullptr || A < 0)
        return false;
    switch (Command) {
    case ObjectMenuCommands::FormatHeaderRef: GlyphAndReferenceTags::EditHeaderRef(*W, A); return true;
    case ObjectMenuCommands::ObjectScale: GlyphAndReferenceTags::ScaleObject(*W, A); return true;
    default: break;
    }
    if (B >= 0)
        W->SetCaretMark(B, A);
    else
        W->SetCaretMark(A, -1);
    W->PerformCommand(Command, 0);
    return true;
}

bool TWindowedTextObjectHost::BackgroundActivity()
{
    TMainForm* form = MainForm();
    return form != nullptr && form->Timers().BackgroundActivity();
}
