#pragma once

#include "editor/intext/TTextObjectHost.h"

// What in-text objects ask of the running program beyond the defaults: a
// window command performed by the part's window on the object's area, the
// location history, so that a jump from a reference can be walked back, and
// the main window's background pagination, during which fields wait.
class TWindowedTextObjectHost : public TTextObjectHost {
public:
    void StoreLocation(TDCFile& F) override;
    bool WindowCommand(TDCFile& F, int32_t Command, int32_t A, int32_t B) override;
    bool BackgroundActivity() override;
};
