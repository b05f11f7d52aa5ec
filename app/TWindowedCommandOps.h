#pragma once

#include "editor/window/TDChildCommandOps.h"

// The document window's command work as the windowed program does it. So
// far it opens the spell check; every other id keeps the defaults.
class TWindowedCommandOps : public TDChildCommandOps {
public:
    bool Operation(TDChild& W, int32_t id, const TCommandArg& arg) override;
};
