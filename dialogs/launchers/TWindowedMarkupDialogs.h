#pragma once

#include "editor/markup/TMarkupDialogs.h"

// The markup commands' dialogs in the running program, owned by the active
// window. What is not overridden here still cancels until its dialog
// exists.
class TWindowedMarkupDialogs : public TMarkupDialogs {
public:
    bool TagDialog(QString& Tag, int32_t Kind) override;
    bool LocationDialog(QString& Caption, int32_t& Line) override;
    // On the document of the active window.
    bool IndexEntryDialog(QString& Text, int32_t& Number, bool& Range) override;
    bool LineReferenceDialog(uint16_t& Flags, uint16_t& Mask) override;
};
