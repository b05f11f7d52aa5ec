#pragma once

#include "editor/counters/TCounterDialog.h"

// The "Numbering" dialog, modal over the active window.
class TWindowedCounterDialog : public TCounterDialog {
public:
    bool Execute(TCounter& Counter) override;
};
