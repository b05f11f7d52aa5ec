#pragma once

#include "document/text/part/TPartEnvironment.h"

// The parts' view of the document windows: a part's window is made in the
// host's MDI area (a TDChild for every window class until the windows of
// the part kinds exist), the active window is the host's active document
// window, and a part that goes is forgotten as the last used part and in
// the location history. The main window extends it with its redraw lock.
class TEditorPartEnvironment : public TPartEnvironment {
public:
    void PartClosing(TDCFile& part) override;
    TDChildBas* CreateWindow(TDCFile& part, TWindowClass cls, bool show) override;
    TDChildBas* ActiveWindow() override;
    void ActivateWindow(TDChildBas& window) override;
    // White, and for read-only parts a greyer white.
    uint32_t WindowColor(bool readOnly) override;
};
