#pragma once

#include <functional>

class QAction;
class TMainForm;

// A menu item's or action's handler is the edge where failures reach the
// user: a silent abort shows nothing, any other exception its message in
// the standard error box, and the program goes on.
void RunReporting(const std::function<void()>& handler);

// Connects handler to the item or action of that name, guarded as above;
// the action, or none when the menus have no such name.
QAction* OnMenuItem(TMainForm& form, const char* name, std::function<void()> handler);
