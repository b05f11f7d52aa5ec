#include "app/menustate/NotBuiltItems.h"

#include "app/menustate/TMenuUpdater.h"
#include "core/TPreferences.h"

#include <QAction>

// Every item's work is built: the list is empty.
std::span<const char* const> NotBuiltItems()
{
    return {};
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
