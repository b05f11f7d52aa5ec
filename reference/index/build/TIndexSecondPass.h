#pragma once

#include "reference/index/build/TIndexRecord.h"

#include <cstdint>
#include <vector>

class TIndexBuildFields;
class TIndexStore;
class TProgress;

// The second pass of an index build: the entries read in key order from
// the build's database (or, without one, in the order found) and written
// through the build's writer, with alphabet headings and statistics from
// the database. The progress window is pumped between records; Abort,
// confirmed, ends the index early and what was written stays.
class TIndexSecondPass {
public:
    // Progress may be null.
    TIndexSecondPass(TIndexBuildFields& Ind, int32_t Depth, TProgress* Progress);

    void WriteFromStore(TIndexStore& Store);
    void WriteInOrderFound(const std::vector<TIndexRecord>& Records);

private:
    bool AbortConfirmed(int64_t Done, int64_t Total);

    TIndexBuildFields& Ind;   // not owned
    int32_t FDepth;
    TProgress* FProgress;     // not owned
};
