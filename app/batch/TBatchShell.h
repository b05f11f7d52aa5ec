#pragma once

#include "app/TWindowedShell.h"

// The document road's view of the windows in a batch run: the windowed
// shell, whose status line nobody watches. Its progress and its hints for
// a click stay there; an outcome (what an import left out) goes to stderr.
class TBatchShell : public TWindowedShell {
public:
    void Notice(const QString& text) override;
};
