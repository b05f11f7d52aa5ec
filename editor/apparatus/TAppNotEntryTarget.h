#pragma once

#include "editor/maintext/TEntryTargetWindow.h"

// The entries and cross references the main-text window asks for are made
// by the window of the apparatus or notes part, which opens or comes to
// the front for it. Installed at the windowed start.
class TAppNotEntryTarget : public TEntryTargetWindow {
public:
    void NewReference(TAppNotFile& part, int32_t W1, int32_t W2, int32_t Flags) override;
    void NewCrossRef(TAppNotFile& part, int32_t W1, int32_t W2) override;
};
