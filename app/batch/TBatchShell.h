#pragma once

#include "app/TWindowedShell.h"

// The document road's view of the windows in a batch run: the windowed
// shell, whose status line nobody watches, so every notice on it goes to
// stderr as well (what an import left out, for one).
class TBatchShell : public TWindowedShell {
public:
    void SetStatusLine(const QString& text) override;
};
