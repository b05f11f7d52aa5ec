#include "app/automation/objects/TWindow.h"

#include "editor/window/TDChild.h"

TWindow::TWindow(TDChild* window) : TWindow("Window", window) {}

// Without a window (a TextWindow made by its class object) the object is
// gone from the start.
TWindow::TWindow(const char* coClass, TDChild* window) : TAutoObject(coClass, nullptr), FFrm(window)
{
    if (FFrm == nullptr)
        ObjectGone();
}

TWindow::~TWindow()
{
    if (FFrm != nullptr)
        FFrm->CoClass.Clear();
}
