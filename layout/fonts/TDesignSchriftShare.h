#pragma once

#include "core/format/TSchrift.h"

#include <memory>
#include <utility>
#include <vector>

class TDesignSchrift;
class TFontStore;

// The design fonts of the last few formats, shared read-only by the
// shaping machines: a line makes a machine per run, mostly in one format,
// and loading the design metrics for each was a sixth of the line layout.
// Keyed by the whole format. One per application context
// (Global<TDesignSchriftShare>()), main thread only.
class TDesignSchriftShare {
public:
    TDesignSchriftShare();
    // Throws EFontError as TDesignSchrift does.
    std::shared_ptr<const TDesignSchrift> For(TFontStore& fonts, const TSchrift& format);
    // Off: every call makes its own (for comparing the two).
    static void SetEnabled(bool on);

    static constexpr size_t Capacity = 16;

private:
    std::vector<std::pair<TSchrift, std::shared_ptr<const TDesignSchrift>>> FShared;  // most recent last
};
