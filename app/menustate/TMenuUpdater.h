#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class TMenuState;

// Puts a menu state on the window's items and actions. An item that shows
// an action (its "actionName") takes the action's state with it. The
// window's actions are indexed once, as the menus never change after they
// are built.
class TMenuUpdater {
public:
    explicit TMenuUpdater(QWidget& form);

    void Apply(const TMenuState& state);
    // The items and actions of that name, and the items that show it.
    QList<QAction*> Actions(const QString& name) const { return FActions.value(name); }

private:
    QHash<QString, QList<QAction*>> FActions;
};

// The pop-up menus of the window (not the menu bar's menus).
bool IsPopupMenu(const QMenu& menu);
