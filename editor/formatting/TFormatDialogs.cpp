/*
 * Keeps the one installed set of dialogs, starting with the cancelling defaults; Install destroys
 * the previous set, so references from Current() must not be kept.
 */
#include "editor/formatting/TFormatDialogs.h"

namespace {

std::unique_ptr<TFormatDialogs>& FormatDialogsInstalled()
{
    static std::unique_ptr<TFormatDialogs> dialogs = std::make_unique<TFormatDialogs>();
    return dialogs;
}

}  // namespace

TFormatDialogs& TFormatDialogs::Current()
{
    return *FormatDialogsInstalled();
}

void TFormatDialogs::Install(std::unique_ptr<TFormatDialogs> dialogs)
{
    FormatDialogsInstalled() = dialogs ? std::move(dialogs) : std::make_unique<TFormatDialogs>();
}
