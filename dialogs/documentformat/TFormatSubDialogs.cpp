#include "dialogs/documentformat/TFormatSubDialogs.h"

#include "platform/TAppContext.h"

namespace {

struct TFormatSubDialogsSlot {
    std::unique_ptr<TFormatSubDialogs> Dialogs = std::make_unique<TFormatSubDialogs>();
};

}  // namespace

TFormatSubDialogs& FormatSubDialogs()
{
    return *TAppContext::Current().Global<TFormatSubDialogsSlot>().Dialogs;
}

void SetFormatSubDialogs(std::unique_ptr<TFormatSubDialogs> dialogs)
{
    TAppContext::Current().Global<TFormatSubDialogsSlot>().Dialogs = std::move(dialogs);
}
