#pragma once

#include <cstdint>
#include <span>

// One menu item or action of the main window, as the menus are built.
// The command ids are a stored format: recorded macros replay them, and
// the macro server and the automation interface send them, so a value here
// never changes.
struct TMenuRow {
    const char* Root;     // "MainMenu", "ChildPopupMenu", "PMParaVorl", "PMFontVorl" or "ActionList"
    const char* Name;     // unique object name
    const char* Caption;  // with "&" before the access key, "&&" for an ampersand
    int32_t Id;           // command id; 0: the item has a handler of its own
    int32_t Tag;          // what the handler reads (a list entry, a mode); -1: none
    const char* ShortCut; // key names joined by "+", empty for none
    const char* Parent;   // the submenu's row, or the root for a top level item
    const char* Action;   // the action whose caption, id and handler the item shows; empty for none
    bool Hidden;          // not shown until something shows it
};

// Every row, parents before their children, each submenu's items in order.
std::span<const TMenuRow> MainMenuRows();
