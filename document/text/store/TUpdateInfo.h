#pragma once

#include <cstdint>
#include <vector>

// What one undo or redo run touched, so that the windows are brought up to
// date once at its end instead of record by record.
class TUpdateInfo {
public:
    struct TFileInfo {
        bool Upd = false;    // repaint the part's window whole; its WindowUpdate was raised
        int32_t Crt = -1;    // caret to set in the part's window; -1 none
        int32_t Mrk = -1;    // mark to set with it
    };

    // One entry per part of the document, in part order.
    explicit TUpdateInfo(int32_t partCount) : Files(size_t(partCount > 0 ? partCount : 0)) {}

    // The entry of part i, or none beyond the parts known when the run began.
    TFileInfo* File(int32_t i) { return i >= 0 && i < int32_t(Files.size()) ? &Files[size_t(i)] : nullptr; }

    bool Doc = false;   // redraw every window of the document at the end
    int32_t nUR = 0;    // records read so far in this run
    std::vector<TFileInfo> Files;
};
