#pragma once

#include "app/mainwindow/ShowCommands.h"

#include <functional>

class QWidget;

// The items of Tools > Show commands on a TShowCommands: each click
// changes the state, then apply runs (which shows it with ShowItems).
void WireShowCommandsMenu(QWidget& form, TShowCommands& state, std::function<void()> apply);
// The items' checks, and the kind items enabled only while neither All nor None is checked.
void ShowShowCommandsItems(QWidget& form, const TShowCommands& state);
