#include "app/menustate/NotBuiltItems.h"

#include "app/menustate/TMenuUpdater.h"
#include "core/TPreferences.h"

#include <QAction>

#include <iterator>

namespace {

constexpr const char* Items[] = {
    "FileSearchFiles",    "MIFileCollate",       "FileExportTei",     "FileExportRTF",
    "FileExportHTML",     "FileIndex",           "FileExportPhylip",  "FileExportSalemans",
    "FileStatistics",     "MFindReplace",        "MIDocNavigator",    "MIManualCollation",
    "OptionsShortcuts",   "OptionsPreferences",  "OptionHyphenation", "HelpInternetUpdate",
    "HelpAbout",          "MIUndoRedo",          "EditHyphenation",   "KeyboardShowMap",
    "MIGraphicsviewer",   "MIInsertCounter",     "MIInsertBiblioRef", "MIInsertBiblio",
    "OptionsSigla",       "MIGoto",              "ZoomOther",         "OptionsStemma",
    "DontCombine",        "Keyboard0",           "Keyboard1",         "Keyboard2",
    "Keyboard3",          "Keyboard4",           "Keyboard5",         "MIExpPlainText",
    "FileExportManuscript", "FindDeleteMss",
};

}  // namespace

std::span<const char* const> NotBuiltItems()
{
    return {std::begin(Items), std::end(Items)};
}

// Like every disabled item, hidden when the preference hides them.
void GreyNotBuiltItems(const TMenuUpdater& updater)
{
    const bool hide = Preferences().MenuHideDisabled;
    for (const char* name : NotBuiltItems())
        for (QAction* action : updater.Actions(QLatin1String(name))) {
            action->setEnabled(false);
            if (hide)
                action->setVisible(false);
        }
}
