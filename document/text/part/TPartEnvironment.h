#pragma once

#include <cstdint>
#include <memory>

class TDCFile;
class TDChildBas;

// The kinds of window that show a part.
enum class TWindowClass : uint8_t { None, TxtWnd, HdlWnd, AppNotWnd, AppWnd, NotWnd, NotWndXML };

// The program-wide services a part calls in the layers above it: the main
// window, the window classes and the location history. Until those layers
// install theirs, every call does nothing and no window is ever made.
class TPartEnvironment {
public:
    virtual ~TPartEnvironment() = default;

    // The part goes: forget it as the last active part and drop its places
    // from the location history.
    virtual void PartClosing(TDCFile& part) {}
    // A new window of the class for the part, owned by the main window,
    // shown when asked; none when the class cannot be made.
    virtual TDChildBas* CreateWindow(TDCFile& part, TWindowClass cls, bool show) { return nullptr; }
    virtual TDChildBas* ActiveWindow() { return nullptr; }
    virtual void ActivateWindow(TDChildBas& window) {}
    virtual void LockRedraw() {}
    virtual void UnlockRedraw() {}
    // The user is busy: background work waits.
    virtual void NotIdle() {}
    // Background colour of part windows, normal or read-only.
    virtual uint32_t WindowColor(bool readOnly) { return 0xFFFFFF; }

    // The one installed in the application context.
    static TPartEnvironment& Current();
    static void Install(std::unique_ptr<TPartEnvironment> environment);
};
