/*
 * Builds the context menu of one in-text object and routes the chosen command. Two function-local
 * statics are shared by all callers: the list of pending items and the last menu built. A caller
 * either passes command ids to PopupActions, or clears and fills the pending list and then passes
 * no ids. The menu outlives the call that shows it, so a triggered action can still reach the
 * object through PassMenuClick.
 */
#include "editor/intext/TObjPopupMenu.h"

#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTextObject.h"
#include "editor/intext/TTextObjectHost.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

namespace {

// Showing a menu does not empty this list. Whoever fills it must call ClearActions first, or items
// of an earlier menu come back.
std::vector<TObjPopupMenu::TItem>& Pending()
{
    static std::vector<TObjPopupMenu::TItem> pending;
    return pending;
}

std::unique_ptr<TObjPopupMenu>& CurrentMenu()
{
    static std::unique_ptr<TObjPopupMenu> menu;
    return menu;
}

}  // namespace

TObjPopupMenu::TObjPopupMenu() : FMenu(std::make_unique<QMenu>())
{
}

TObjPopupMenu::~TObjPopupMenu() = default;

void TObjPopupMenu::AddAction(const QString& ACaption, int32_t ACmd, bool AChecked)
{
    Pending().push_back({ACmd, ACaption, AChecked, true});
}

void TObjPopupMenu::AddActions(const std::vector<int32_t>& Commands)
{
    for (const int32_t c : Commands)
        Pending().push_back({c, ObjectMenuCommands::Caption(c), false, false});
}

void TObjPopupMenu::ClearActions()
{
    Pending().clear();
}

const std::vector<TObjPopupMenu::TItem>& TObjPopupMenu::PendingActions()
{
    return Pending();
}

TObjPopupMenu* TObjPopupMenu::Current()
{
    return CurrentMenu().get();
}

void TObjPopupMenu::Reset()
{
    CurrentMenu().reset();
}

void TObjPopupMenu::SetTextObject(std::unique_ptr<TTextObject> Object)
{
    FTextObject = std::move(Object);
}

void TObjPopupMenu::AddItem(const TItem& Item)
{
    if (Item.Command == ObjectMenuCommands::Separator) {
        FMenu->addSeparator();
        return;
    }
    QAction* action = FMenu->addAction(Item.Caption);
    action->setData(Item.Command);
    action->setProperty("commandId", Item.Command);
    if (Item.Checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    // Items show exactly when their commands are enabled.
    action->setVisible(action->isEnabled());
    // The id is copied for the lambda because Item may be a temporary of PopupActions. Capturing
    // this is sound since the menu, and with it the action, is owned by this object.
    const int32_t command = Item.Command;
    QObject::connect(action, &QAction::triggered, [this, command] { PassMenuClick(command); });
}

bool TObjPopupMenu::PopupActions(QPoint P, std::unique_ptr<TTextObject> TextObject,
                                 const std::vector<int32_t>& Commands)
{
    // Hooks the application once. Without an application object the flag stays false and the next
    // call tries again.
    static bool quitHooked = false;
    if (!quitHooked && QCoreApplication::instance()) {
        // The menu is a widget: it must go before the application does.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { Reset(); });
        quitHooked = true;
    }
    // Destroys the previous menu together with its text object. The private constructor is out of
    // reach of make_unique, hence the plain new.
    CurrentMenu().reset(new TObjPopupMenu());
    TObjPopupMenu& menu = *CurrentMenu();
    menu.SetTextObject(std::move(TextObject));
    if (!Commands.empty()) {
        for (const int32_t c : Commands)
            menu.AddItem({c, ObjectMenuCommands::Caption(c), false, false});
    } else {
        for (const TItem& item : Pending())
            menu.AddItem(item);
    }
    // The empty menu and its object stay in Current() until the next menu or Reset. A separator
    // counts as an action, so a list of separators alone is not empty here.
    if (menu.FMenu->actions().isEmpty())
        return false;
    const QPoint at = (P.x() < 0 || P.y() < 0) ? QCursor::pos() : P;
    TTextObjectHost::Current().PopupMenu(*menu.FMenu, at);
    return true;
}

void TObjPopupMenu::PassMenuClick(int32_t Command)
{
    // Nonzero means the object took the command. DeleteCommand on a TTOTCommand stops here, while
    // EditCopy gets 0 from it and goes on to the window of the object's file.
    if (FTextObject && FTextObject->Perform(Command) != 0)
        return;
    if (FTextObject && FTextObject->File())
        TTextObjectHost::Current().PassCommand(*FTextObject->File(), Command);
}
