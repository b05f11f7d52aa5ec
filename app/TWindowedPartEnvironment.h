#pragma once

#include "document/text/TPartEnvironment.h"

// The parts' view of the main window: its redraw lock and the colours of
// part windows. Part windows themselves come with the editor.
class TWindowedPartEnvironment : public TPartEnvironment {
public:
    void LockRedraw() override;
    void UnlockRedraw() override;
    uint32_t WindowColor(bool readOnly) override;
};
