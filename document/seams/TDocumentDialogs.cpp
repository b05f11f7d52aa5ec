/*
 * Looks the dialogs up in the application context on each call, so a replacement counts from the
 * next DocumentDialogs().
 */
#include "document/seams/TDocumentDialogs.h"

#include "platform/TAppContext.h"

namespace {

struct TDocumentDialogsSlot {
    std::unique_ptr<TDocumentDialogs> Dialogs = std::make_unique<TDocumentDialogs>();
};

}  // namespace

TDocumentDialogs& DocumentDialogs()
{
    return *TAppContext::Current().Global<TDocumentDialogsSlot>().Dialogs;
}

// Takes ownership; dialogs must not be null, because DocumentDialogs() dereferences the slot
// unchecked.
void SetDocumentDialogs(std::unique_ptr<TDocumentDialogs> dialogs)
{
    TAppContext::Current().Global<TDocumentDialogsSlot>().Dialogs = std::move(dialogs);
}
