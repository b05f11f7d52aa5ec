#pragma once

#include <functional>

class QWidget;

// The windows the Help menu opens that other parts of the program bring:
// the manual update check and the about box. One global object of the
// application context; a member left empty stands for a window not built
// yet, and its item does nothing.
struct THelpLaunchers {
    std::function<void(QWidget* owner)> InternetUpdate;
    std::function<void(QWidget* owner)> About;
};

THelpLaunchers& HelpLaunchers();
