/*
 * Passes new references and cross-references to the part's window, which is opened for it. Without
 * a TAppNotWnd, a reference goes to the base class and a cross-reference is dropped.
 */
#include "editor/apparatus/TAppNotEntryTarget.h"

#include "document/text/entries/TAppNotFile.h"
#include "editor/apparatus/TAppNotWnd.h"

namespace {

TAppNotWnd* OpenedWindow(TAppNotFile& part)
{
    // Null covers both no window and one of another kind.
    return dynamic_cast<TAppNotWnd*>(part.OpenWindow());
}

}  // namespace

void TAppNotEntryTarget::NewReference(TAppNotFile& part, int32_t W1, int32_t W2, int32_t Flags)
{
    if (TAppNotWnd* window = OpenedWindow(part))
        window->NewReference(W1, W2, Flags);
    else
        TEntryTargetWindow::NewReference(part, W1, W2, Flags);
}

void TAppNotEntryTarget::NewCrossRef(TAppNotFile& part, int32_t W1, int32_t W2)
{
    if (TAppNotWnd* window = OpenedWindow(part))
        window->NewCrossRef(W1, W2);
}
