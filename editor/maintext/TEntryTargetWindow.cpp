#include "editor/maintext/TEntryTargetWindow.h"

#include "document/text/entries/TAppNotFile.h"
#include "editor/window/TDChild.h"

#include <cstdlib>

namespace {

std::unique_ptr<TEntryTargetWindow>& Installed()
{
    static std::unique_ptr<TEntryTargetWindow> target;
    return target;
}

}  // namespace

// The entry goes where the part's order of words puts it, and the caret of
// the part's window goes to it (to the entry already there for the same
// words, whose position comes back negated).
void TEntryTargetWindow::NewReference(TAppNotFile& part, int32_t W1, int32_t W2, int32_t Flags)
{
    part.OpenWindow();
    auto* window = dynamic_cast<TDChild*>(part.Wnd);
    const int32_t from = window != nullptr ? window->GetPosCaret() : 1;
    const int32_t at = part.NewReference(from, W1, W2, true, uint16_t(Flags > 0 ? Flags : 0));
    if (window != nullptr && at != 0)
        window->SetCaretMark(std::abs(at), -1);
}

void TEntryTargetWindow::NewCrossRef(TAppNotFile& part, int32_t W1, int32_t W2)
{
    part.OpenWindow();
}

TEntryTargetWindow& TEntryTargetWindow::Current()
{
    static TEntryTargetWindow fallback;
    return Installed() ? *Installed() : fallback;
}

void TEntryTargetWindow::Install(std::unique_ptr<TEntryTargetWindow> target)
{
    Installed() = std::move(target);
}
