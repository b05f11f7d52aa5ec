#pragma once

#include <QAction>
#include <QKeySequence>
#include <QVariant>

// Where several menu rows give one key, a single action holds it (see
// BuildMainMenus); the others hold none and only show it, named by this
// property.
inline constexpr const char* ShownShortCutProperty = "shownShortCut";

// The key shown beside an item: its own, else the one it shows for another.
inline QKeySequence ShownShortCut(const QAction& action)
{
    if (!action.shortcut().isEmpty())
        return action.shortcut();
    return action.property(ShownShortCutProperty).value<QKeySequence>();
}
