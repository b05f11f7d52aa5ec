// The Deflate64 inflater over arbitrary streams: output or EDamagedData.
#include "core/files/Deflate64.h"
#include "core/files/FileCompression.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    try {
        InflateDeflate64(
            [&](uint8_t* buffer, size_t count) {
                // Hands out at most what is left. As at never passes size, the subtraction cannot
                // wrap, and once the input is used up each further call returns 0.
                const size_t n = std::min(count, size - at);
                memcpy(buffer, data + at, n);
                at += n;
                return n;
            },
            [](const uint8_t*, size_t) {});
    } catch (const EDamagedData&) {
    }
    return 0;
}
