#include "app/menustate/NotBuiltItems.h"

#include "app/menustate/TMenuUpdater.h"
#include "core/TPreferences.h"

#include <QAction>

#include <iterator>

namespace {

constexpr const char* Items[] = {
    "HelpInternetUpdate", "EditHyphenation",
    "MIInsertBiblioRef", "MIInsertBiblio",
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
