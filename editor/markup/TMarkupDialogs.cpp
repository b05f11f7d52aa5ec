/*
 * Hands out the installed dialogs or, while none are installed, a built-in fallback whose every
 * dialog reports the command as unavailable and answers false, which callers take as a cancel.
 */
#include "editor/markup/TMarkupDialogs.h"

#include "resources/NotAvailable.h"

namespace {

std::unique_ptr<TMarkupDialogs>& MarkupDialogsInstalled()
{
    static std::unique_ptr<TMarkupDialogs> dialogs;
    return dialogs;
}

}  // namespace

TMarkupDialogs& TMarkupDialogs::Current()
{
    // The fallback lives apart from the installed slot, so emptying the slot is enough to bring it
    // back.
    static TMarkupDialogs fallback;
    return MarkupDialogsInstalled() ? *MarkupDialogsInstalled() : fallback;
}

void TMarkupDialogs::Install(std::unique_ptr<TMarkupDialogs> dialogs)
{
    MarkupDialogsInstalled() = std::move(dialogs);
}

bool TMarkupDialogs::TagDialog(QString&, int32_t)
{
    // The output arguments stay as the caller set them.
    SayNotAvailable();
    return false;
}

bool TMarkupDialogs::IndexEntryDialog(QString&, int32_t&, bool&)
{
    SayNotAvailable();
    return false;
}

bool TMarkupDialogs::LocationDialog(QString&, int32_t&)
{
    SayNotAvailable();
    return false;
}

bool TMarkupDialogs::LineReferenceDialog(uint16_t&, uint16_t&)
{
    SayNotAvailable();
    return false;
}
