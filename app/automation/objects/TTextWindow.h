#pragma once

#include "app/automation/objects/TWindow.h"

// The main-text window as an automation client sees it: ITextWindow, with
// the members of IWindow. The class object /TextWindow makes them without
// a window; such an object does nothing and succeeds.
class TTextWindow : public TWindow {
public:
    explicit TTextWindow(TDChild* window) : TWindow("TextWindow", window) {}
};
