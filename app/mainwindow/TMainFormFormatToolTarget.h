#pragma once

#include "editor/formattool/TFormatToolTarget.h"

// The formatting tool window sends to the main window's command target
// while the active document may be formatted directly.
class TMainFormFormatToolTarget : public TFormatToolTarget {
public:
    bool MayFormat() override;
    void Command(int32_t id, int32_t value) override;
    void FocusDocument() override;
};
