#pragma once

#include "editor/TEditorPartEnvironment.h"

// The parts' view of the main window: the editor's part windows, with the
// main window's redraw lock, its idle state and the colours of part windows.
class TWindowedPartEnvironment : public TEditorPartEnvironment {
public:
    void LockRedraw() override;
    void UnlockRedraw() override;
    uint32_t WindowColor(bool readOnly) override;
    void NotIdle() override;
};
