/*
 * Connects the menu's items to a TShowCommands and shows its state on them. One table pairs item
 * names with state values, and both wiring and showing walk through it. A click runs one way: the
 * state changes first, then the caller's apply runs, and the marks are set from the state by
 * ShowShowCommandsItems. Items missing from the menu are skipped.
 */
#include "app/menustate/ShowCommandsMenu.h"

#include "app/mainwindow/MainMenus.h"

#include <QAction>
#include <QWidget>

namespace {

using TItem = TShowCommands::TItem;

struct TItemRow {
    const char* name;
    TItem item;
};

const TItemRow ShowCommandsMenuItems[] = {
    {"ShowCommandsAll", TItem::All}, {"ShowCommandsNone", TItem::None}, {"ShowCommandsH", TItem::Html},
    {"ShowCommandsI", TItem::Index}, {"ShowCommandsS", TItem::Sync},    {"ShowCommandsT", TItem::Xml},
    {"ShowCommandsR", TItem::Ref},
};

bool Checked(const TShowCommands& s, TItem item)
{
    switch (item) {
    case TItem::All: return s.All;
    case TItem::None: return s.None;
    case TItem::Html: return s.Html;
    case TItem::Index: return s.Index;
    case TItem::Sync: return s.Sync;
    case TItem::Xml: return s.Xml;
    case TItem::Ref: return s.Ref;
    }
    return false;
}

}  // namespace

// The lambdas keep a reference to state, which must outlive the connections, but each has its own
// copy of apply.
void WireShowCommandsMenu(QWidget& form, TShowCommands& state, std::function<void()> apply)
{
    for (const TItemRow& row : ShowCommandsMenuItems) {
        QAction* action = MenuAction(form, row.name);
        if (action == nullptr)
            continue;
        action->setCheckable(true);
        // The state decides the check, not Qt's own toggle.
        QObject::connect(action, &QAction::triggered, &form, [&state, apply, item = row.item] {
            // Qt has already flipped the item's check when triggered arrives. Apply must therefore
            // run after Click and show the state again, or the mark could differ from it.
            state.Click(item);
            apply();
        });
    }
    ShowShowCommandsItems(form, state);
}

void ShowShowCommandsItems(QWidget& form, const TShowCommands& state)
{
    for (const TItemRow& row : ShowCommandsMenuItems) {
        QAction* action = MenuAction(form, row.name);
        if (action == nullptr)
            continue;
        // setChecked does not emit triggered, so showing the state cannot start another click.
        action->setChecked(Checked(state, row.item));
        // All and None stay enabled, so a state that greys the kind items can still be left from
        // the menu.
        if (row.item != TItem::All && row.item != TItem::None)
            action->setEnabled(state.KindItemsEnabled());
    }
}
