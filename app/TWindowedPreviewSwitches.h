#pragma once

#include "print/draw/TPreviewSwitches.h"

// The preview switches as the main window shows them.
class TWindowedPreviewSwitches : public TPreviewSwitches {
public:
    bool ParagraphAreas() const override;
};
