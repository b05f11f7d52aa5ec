/*
 * Hands out the installed set of dialogs, or a built-in fallback whose dialogs report that they
 * are not available and answer false, as if cancelled. Install destroys the set before it, so
 * references from Current must not be kept across it.
 */
#include "editor/maintext/TMainTextDialogs.h"

#include "resources/NotAvailable.h"

namespace {

std::unique_ptr<TMainTextDialogs>& MainTextDialogsInstalled()
{
    static std::unique_ptr<TMainTextDialogs> dialogs;
    return dialogs;
}

}  // namespace

TMainTextDialogs& TMainTextDialogs::Current()
{
    static TMainTextDialogs fallback;
    return MainTextDialogsInstalled() ? *MainTextDialogsInstalled() : fallback;
}

void TMainTextDialogs::Install(std::unique_ptr<TMainTextDialogs> dialogs)
{
    MainTextDialogsInstalled() = std::move(dialogs);
}

bool TMainTextDialogs::ChapterDialog(TChapter&)
{
    SayNotAvailable();
    return false;
}

bool TMainTextDialogs::SectionDialog(TAbschnitt&, bool)
{
    SayNotAvailable();
    return false;
}

bool TMainTextDialogs::FootnoteDialog(TFootnote&)
{
    SayNotAvailable();
    return false;
}
