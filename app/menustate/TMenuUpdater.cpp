/*
 * Carries a computed menu state over to the real actions of a window. The constructor indexes the
 * window's named actions once, and Apply walks the state and looks each name up in that index.
 * Actions created after construction are not found.
 */
#include "app/menustate/TMenuUpdater.h"

#include "app/mainwindow/MainMenuTable.h"
#include "app/menustate/TMenuState.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TMenuUpdater::TMenuUpdater(QWidget& form)
{
    for (QAction* action : form.findChildren<QAction*>()) {
        if (!action->objectName().isEmpty())
            FActions[action->objectName()].append(action);
        // An action can be listed under its own name and under the name of the action it shows, so
        // either entry of a state reaches it.
        const QString shown = action->property("actionName").toString();
        if (!shown.isEmpty())
            FActions[shown].append(action);
    }
}

void TMenuUpdater::Apply(const TMenuState& state)
{
    for (auto it = state.Items().cbegin(); it != state.Items().cend(); ++it) {
        const TMenuItemState& item = it.value();
        // A name without actions yields an empty list and is passed over.
        for (QAction* action : FActions.value(it.key())) {
            action->setEnabled(item.Enabled);
            action->setVisible(item.Visible);
            if (item.Caption)
                action->setText(*item.Caption);
            if (item.Checked) {
                // Made checkable first, as only a checkable action shows a tick.
                action->setCheckable(true);
                action->setChecked(*item.Checked);
            }
        }
    }
}

// Compares the menu's object name with the roots in the menu table, leaving out the menu bar and
// the action list, which are roots but no pop-ups.
bool IsPopupMenu(const QMenu& menu)
{
    const QString name = menu.objectName();
    for (const TMenuRow& row : MainMenuRows()) {
        const QLatin1String root(row.Root);
        if (root != QLatin1String("MainMenu") && root != QLatin1String("ActionList") && name == root)
            return true;
    }
    return false;
}
