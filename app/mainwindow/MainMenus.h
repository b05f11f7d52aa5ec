#pragma once

#include <QKeySequence>

class QAction;
class QWidget;
class TMainForm;

// Builds the main window's menus and actions from MainMenuRows(): the menu
// bar, the never shown "Hidden1" menu whose shortcuts stay live, the
// pop-up menus "ChildPopupMenu", "PMParaVorl" and "PMFontVorl" (children of
// the window, found by name) and the actions without a menu item. Each
// action is named as its row and carries its command id in the property
// "commandId" and its tag as its data. An item with an id goes through
// PassMenuClick, a format action through PassFormatClick; the others get
// their handlers where their commands are made.
// Where several rows give the same shortcut, the first in the order the
// old platform searched (the main menu, then the actions, then the pop-up
// menus) takes the key; the others only show it.
void BuildMainMenus(TMainForm& form);

// The action or menu item of that name; none when there is none.
QAction* MenuAction(QWidget& form, const char* name);

// A shortcut as the table writes it ("Shift+Ctrl+F3", "Ctrl++", "Alt+Left");
// empty for an empty text. Throws std::invalid_argument for a key name it
// does not know.
QKeySequence ShortCutOf(const char* text);
