/*
 * Holds the replaceable set of dialogs that the format dialog opens, one set per application
 * context, starting with the base class.
 */
#include "dialogs/documentformat/TFormatSubDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "platform/TAppContext.h"

namespace {

struct TFormatSubDialogsSlot {
    std::unique_ptr<TFormatSubDialogs> Dialogs = std::make_unique<TFormatSubDialogs>();
};

constexpr int32_t NoGrayedStates = 0;

}  // namespace

bool TWindowedFormatSubDialogs::SchriftDlg(QWidget* Owner, TSchrift& Schrift, bool OpenType)
{
    return ExecuteSchriftDlg(Owner, Schrift, OpenType ? 1 : 0, NoGrayedStates);
}

TFormatSubDialogs& FormatSubDialogs()
{
    return *TAppContext::Current().Global<TFormatSubDialogsSlot>().Dialogs;
}

// Destroys the former set, so references to it end here; null is not allowed, since
// FormatSubDialogs dereferences the pointer.
void SetFormatSubDialogs(std::unique_ptr<TFormatSubDialogs> dialogs)
{
    TAppContext::Current().Global<TFormatSubDialogsSlot>().Dialogs = std::move(dialogs);
}
