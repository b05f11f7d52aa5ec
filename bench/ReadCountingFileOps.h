#pragma once

#include "platform/storage/TFileOps.h"

#include <cstdint>

// Counts the bytes read through the file seam, so that a benchmark can
// report what an operation reads of the stores.
class TReadCountingFileOps : public TFileOps {
public:
    ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override
    {
        const ssize_t done = TFileOps::PRead(fd, buffer, count, offset);
        if (done > 0)
            Read += done;
        ++Reads;
        return done;
    }
    int64_t Read = 0;
    int64_t Reads = 0;
};
