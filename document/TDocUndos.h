#pragma once

#include "document/text/TUndo.h"

#include <cstdint>
#include <memory>
#include <vector>

// A document's undo store, kept as a plain list of records until the
// editor's store takes its place: records are added and steps closed, and
// loading or saving can empty it.
class TDocUndos {
public:
    void Add(std::unique_ptr<TUndo> U, int32_t Stop);
    // Closes the current step under the string-table id ID.
    void SetUndo(int32_t ID);
    void Clear() { FRecords.clear(); }
    bool IsEmpty() const { return FRecords.empty(); }
    int32_t Count() const { return int32_t(FRecords.size()); }
    const TUndo& Record(int32_t i) const { return *FRecords[size_t(i)]; }
    // The caption id of the i-th closed step from the newest (0 the newest); -1 none.
    int32_t StepID(int32_t i) const;

private:
    std::vector<std::unique_ptr<TUndo>> FRecords;
};
