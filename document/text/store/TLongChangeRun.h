#pragma once

#include <cstdint>

// While one exists, every store lets 16 times as many pending changes
// gather before it folds them into its file. A pass that changes a long
// part once per entry (the reference refresh) makes its changes in order,
// each after the last, so a long piece table costs it nothing, while each
// fold rewrites the whole part. Main thread only.
class TLongChangeRun {
public:
    static constexpr int32_t Widening = 16;

    TLongChangeRun() { ++FRuns; }
    ~TLongChangeRun() { --FRuns; }
    TLongChangeRun(const TLongChangeRun&) = delete;
    TLongChangeRun& operator=(const TLongChangeRun&) = delete;

    // How many times the usual limits apply now.
    static int32_t LimitFactor() { return FRuns > 0 ? Widening : 1; }

private:
    static inline int32_t FRuns = 0;
};
